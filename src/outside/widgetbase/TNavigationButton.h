#ifndef TNAVIGATIONBUTTON_H
#define TNAVIGATIONBUTTON_H

#include <QPushButton>

// One entry of the navigation bar. A tap opens its view; pulling it off the bar's right
// edge takes its mini view out of the strip.
class TNavigationButton : public QPushButton
{
    Q_OBJECT

public:
    TNavigationButton(int id, QWidget *parent);

    int GetID() const { return m_ID; }

signals:
    void Clicked(int id);
    void DraggedOffRight(int id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const int m_ID;
    bool m_Pressed = false;
};

#endif
