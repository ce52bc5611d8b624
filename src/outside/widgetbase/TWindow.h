#ifndef TWINDOW_H
#define TWINDOW_H

#include <QWidget>

// A full-screen window of the console. Windows are created hidden and shown by their
// screen id.
class TWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TWindow(QWidget *parent = nullptr);

    // Shows the window; with restore, it comes back in the state it was left in.
    virtual void ShowWindow(bool restore);
    virtual void HideWindow();
};

#endif
