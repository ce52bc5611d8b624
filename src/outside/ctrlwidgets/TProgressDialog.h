#ifndef TPROGRESSDIALOG_H
#define TPROGRESSDIALOG_H

#include "TPopupWindow.h"

class QLabel;
class QPushButton;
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
    // With false the dialog stays up at 100 per cent with an OK button, which the operator
    // presses to close it (Ok()); by default it takes itself down.
    void SetClosesAtEnd(bool closes);
    // The answer buttons, for a dialog that shows or disables them itself; the OK button
    // exists once the dialog stays up at the end, and it is enabled again at 100 per cent.
    QPushButton *GetOkButton() const { return m_OkButton; }
    QPushButton *GetCancelButton() const { return m_CancelButton; }

private:
    TProgressBar *m_Bar;
    QLabel *m_Message = nullptr;
    QPushButton *m_OkButton = nullptr;
    QPushButton *m_CancelButton = nullptr;
    bool m_ClosesAtEnd = true;
};

#endif
