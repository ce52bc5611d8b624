#ifndef TWINDOW_H
#define TWINDOW_H

#include <QWidget>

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

    // Runs Setup unless it ran already.
    void SetupIfRequired();
    bool IsSetUp() const { return m_SetUp; }

private:
    bool m_SetUp = false;
};

#endif
