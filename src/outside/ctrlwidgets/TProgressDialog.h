#ifndef TPROGRESSDIALOG_H
#define TPROGRESSDIALOG_H

#include "TPopupWindow.h"

class QLabel;
class TProgressBar;

// A pop-up that shows how far a long operation has come, with a Cancel button. At
// 100 per cent the operation is done and the dialog takes itself down.
class TProgressDialog : public TPopupWindow
{
    Q_OBJECT

public:
    // type 0 is the makers' plain progress dialog, the only kind the console uses.
    TProgressDialog(QWidget *parent, const QString &title, int type);

    // Clamped to 0 to 100.
    void SetProgress(int percent);
    int GetProgress() const;
    // A line of text above the bar; empty shows none.
    void SetMessage(const QString &text);
    QString GetMessage() const;

private:
    TProgressBar *m_Bar;
    QLabel *m_Message = nullptr;
};

#endif
