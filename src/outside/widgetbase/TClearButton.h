#ifndef TCLEARBUTTON_H
#define TCLEARBUTTON_H

#include <QPushButton>

// A button that draws nothing: laid over a widget, it makes the whole of it a touch
// target while the widget below stays visible.
class TClearButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TClearButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
