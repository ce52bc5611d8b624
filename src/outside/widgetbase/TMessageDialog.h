#ifndef TMESSAGEDIALOG_H
#define TMESSAGEDIALOG_H

#include "TPopupWindow.h"

#include <QMap>

class QFont;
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
        // Yes and No.
        YesNoDialog = 4,
        // Yes, No and Cancel.
        YesNoCancelDialog = 5,
        // Continue and Cancel.
        ContinueCancelDialog = 8,
        // Continue, Cancel and Retry.
        ContinueCancelRetryDialog = 9,
        // No buttons: a notice the program takes down itself.
        NoticeDialog = 12,
        // Cancel alone: a warning that something else than a button answers.
        CancelDialog = 1,
        // Yes, No and All.
        YesNoAllDialog = 6,
        // Yes, No, Yes to all and No to all.
        YesNoYesAllNoAllDialog = 7,
    };

    // The answers, as EnableButton names them.
    enum EMessageDialogButton
    {
        OkButton = 1,
        CancelButton = 2,
        YesButton = 4,
        RetryButton = 8,
        NoButton = 16,
        ContinueButton = 32,
        AllButton = 64,
        YesAllButton = 128,
        NoAllButton = 256,
    };

    // flag is the makers' option of a compact layout, which this library draws no
    // differently; a null pixmap shows no picture. A dialog without parent made with
    // flag true is one shown in passing, of which the creator keeps nothing: it deletes
    // itself once hidden.
    TMessageDialog(QWidget *parent, const QString &title, const QString &text, EMessageDialogType type, bool flag,
                   const QPixmap &pixmap);

    void SetMessage(const QString &text);
    QString GetMessage() const;
    EMessageDialogType GetType() const { return m_Type; }
    // A dialog without that answer ignores the call.
    void EnableButton(EMessageDialogButton button, bool enabled);
    // The answer's button; null when the dialog does not offer it.
    QPushButton *GetAnswerButton(EMessageDialogButton button) const;
    // The picture above the message; a null pixmap takes it away.
    void SetPixmap(const QPixmap &pixmap);
    QPixmap GetPixmap() const;
    // How the message is set: its alignment, whether it wraps at the dialog's width, and
    // its font.
    void SetTextFormat(Qt::Alignment alignment, bool wrap, const QFont &font);
    Qt::Alignment GetTextAlignment() const;
    bool IsTextWrapped() const;
    QFont GetTextFont() const;

public slots:
    // The Yes answer given by the program, as if the operator pressed Yes.
    void OnYes();

signals:
    // OK and Cancel are the window's own answers.
    void Yes();
    void No();
    void Continue();
    void Retry();
    void All();
    void YesAll();
    void NoAll();
    // The dialog was hidden, by an answer or otherwise.
    void MessageHidden();

private:
    void AddAnswer(EMessageDialogButton button, const QString &text, void (TMessageDialog::*answer)());

    EMessageDialogType m_Type;
    QMap<EMessageDialogButton, QPushButton *> m_Answers;
    QLabel *m_Message;
    QLabel *m_Picture = nullptr;
};

#endif
