#ifndef TMESSAGEDIALOG_H
#define TMESSAGEDIALOG_H

#include "TPopupWindow.h"

class QLabel;
class QPixmap;

// A pop-up that tells the operator one thing or asks one question. Each answer
// hides the dialog and is then announced.
class TMessageDialog : public TPopupWindow
{
    Q_OBJECT

public:
    // The buttons a dialog offers.
    enum EMessageDialogType
    {
        // OK.
        OkDialog = 0,
        // OK and Cancel.
        OkCancelDialog = 2,
        // Yes, No and Cancel.
        YesNoCancelDialog = 5,
        // No buttons: a notice the program takes down itself.
        NoticeDialog = 12,
    };

    // flag is the makers' option of a compact layout, which this library draws no
    // differently; a null pixmap shows no picture.
    TMessageDialog(QWidget *parent, const QString &title, const QString &text, EMessageDialogType type, bool flag,
                   const QPixmap &pixmap);

    void SetMessage(const QString &text);
    QString GetMessage() const;
    EMessageDialogType GetType() const { return m_Type; }

signals:
    void Ok();
    void Cancel();
    void Yes();
    void No();

private:
    void AddAnswer(const QString &text, void (TMessageDialog::*answer)());

    EMessageDialogType m_Type;
    QLabel *m_Message;
};

#endif
