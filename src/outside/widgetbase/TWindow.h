#ifndef TWINDOW_H
#define TWINDOW_H

#include <QWidget>

class QTimer;

// A window of the console. Windows are created hidden, registered by screen id and
// shown by it. A window builds its content in Setup: either when asked or, at the
// latest, the first time it is shown.
class TWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TWindow(QWidget *parent = nullptr);

    // Shows the window; with restore, it comes back in the state it was left in.
    virtual void ShowWindow(bool restore);
    virtual void HideWindow();
    // Builds the window's content; overrides call the base first.
    virtual void Setup();
    // Connects the window to the rest of the system once every window exists.
    virtual void MakeSystemConnections();
    // Brings the window's controls up to date with the system; nothing in the base.
    virtual void Refresh();
    // Whether the window may be closed now; a page that answers false stays open.
    virtual bool SafeToCloseWindow();
    // Whether the main screen may lead the operator to the window; a window that has
    // nothing to show yet answers false, and the button that would open it is not offered.
    virtual bool IsOffered() const { return true; }
    // Why a window that is not offered is not, for the operator who finds its button
    // greyed; empty while it is offered.
    virtual QString GetUnofferedReason() const { return QString(); }
    // Whether the operator sees the window now; a window that opens another of its own
    // may count that one as itself.
    virtual bool IsVisible() const { return isVisible(); }

    // Runs Setup unless it ran already.
    void SetupIfRequired();
    bool IsSetUp() const { return m_SetUp; }

    // Gives the window its own timer of that interval; the subclass connects its timeout
    // itself. A second call changes the interval, and an interval of 0 stops the timer.
    // The timer runs while the operator sees the window: one asked for while the window
    // is hidden starts when it is shown, and hiding the window pauses it until the next
    // showing, so a hidden window costs the event loop nothing.
    void UseTimer(int milliseconds);
    QTimer *GetTimer() const { return m_Timer; }

signals:
    // The window was shown by ShowWindow, and hidden again; each showing is announced
    // once, however often ShowWindow is called while it is up.
    void WindowShown();
    void WindowHidden();
    void Ok();
    void Cancel();

public slots:
    // The operator accepts or abandons the window: it closes and says so.
    virtual void OnOk();
    virtual void OnCancel();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Announces the showing unless it was announced already.
    void NoteShown();

private:
    bool m_SetUp = false;
    bool m_Shown = false;
    QTimer *m_Timer = nullptr;
    // The timer is to run again when the window is next shown.
    bool m_TimerResumes = false;
};

#endif
