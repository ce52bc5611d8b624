#ifndef TBUTTONSURFACE_H
#define TBUTTONSURFACE_H

#include <QWidget>

// A plain surface that carries a row of buttons and reports presses on its free parts.
// With tool tips off neither it nor its children show any.
class TButtonSurface : public QWidget
{
    Q_OBJECT

public:
    // number: which surface of its owner this is.
    TButtonSurface(QWidget *parent, int number);

    int GetNumber() const { return m_Number; }
    void EnableToolTips(bool enable);
    bool AreToolTipsEnabled() const { return m_ToolTips; }

signals:
    void SurfacePressed();
    void SurfaceReleased();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_Number;
    bool m_ToolTips = true;
};

#endif
