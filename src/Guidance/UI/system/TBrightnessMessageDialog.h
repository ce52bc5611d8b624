#ifndef TBRIGHTNESSMESSAGEDIALOG_H
#define TBRIGHTNESSMESSAGEDIALOG_H

#include "TWindow.h"

#include <QTimer>

class QLabel;
class QProgressBar;

// The pop-up that shows the brightness mode and level while the operator changes them.
class TBrightnessMessageDialog : public TWindow
{
    Q_OBJECT

public:
    explicit TBrightnessMessageDialog(QWidget *parent);

    // Shows the pop-up and hides it after that many milliseconds; a new call while it is
    // shown starts the time again.
    void ShowTimed(int milliseconds);

    void SetModeText(const QString &text);
    void SetModeVisible(bool visible);
    void SetLevelVisible(bool visible);
    void SetLevel(int level);

    QLabel *GetModeLabel() const { return m_ModeLabel; }
    QProgressBar *GetLevelBar() const { return m_LevelBar; }

signals:
    void NotifyBrightnessMessageDialog(bool visible);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *m_ModeLabel;
    QProgressBar *m_LevelBar;
    QTimer m_HideTimer;
};

#endif
