#ifndef TOFFSCREENBUTTONS_H
#define TOFFSCREENBUTTONS_H

#include <QList>
#include <QTimer>
#include <QWidget>

class QMouseEvent;
class TPushButton;

// The row of buttons that stands in for the keys beside the panel on consoles that have
// none: a press on the screen brings it up.
class TOffScreenButtons : public QWidget
{
    Q_OBJECT

public:
    explicit TOffScreenButtons(QWidget *parent);

    // The button's clicks go to receiver's slot (a SLOT() signature). The three flags
    // belong to the panel's layout and are kept with the button.
    void AddOffScreenButton(TPushButton *button, QObject *receiver, const char *slot, bool flag1, bool flag2,
                            bool flag3);
    QList<TPushButton *> GetButtons() const;

    // A press on the band along the panel's top edge brings the row up (ShowButtons
    // first, so that the buttons are set as they should show) for a few seconds, longer
    // while its keys are pressed; its release changes nothing.
    void MousePress(QMouseEvent *event);
    void MouseRelease();

signals:
    void ShowButtons();

private:
    // The shown keys side by side.
    void LayOut();

    QTimer m_HideTimer;
    struct SEntry
    {
        TPushButton *button;
        bool flags[3];
    };
    QList<SEntry> m_Buttons;
};

#endif
