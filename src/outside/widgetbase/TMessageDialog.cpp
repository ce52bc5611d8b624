/*
 * Builds a message box from its type: an optional picture, the text and the answer buttons of that
 * type. AddAnswer ties each button to one signal, which a click emits after hiding the window, and
 * files the button in m_Answers, the map behind the lookup and enabling calls. Hiding the window
 * also raises MessageHidden, on which a passing dialog deletes itself.
 */
#include "TMessageDialog.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TMessageDialog::TMessageDialog(QWidget *parent, const QString &title, const QString &text, EMessageDialogType type,
                               bool flag, const QPixmap &pixmap)
    : TPopupWindow(parent)
    , m_Type(type)
    , m_Message(new QLabel(text, this))
{
    SetTitle(title);
    if (!pixmap.isNull()) {
        m_Picture = new QLabel(this);
        m_Picture->setPixmap(pixmap);
        GetContentLayout()->addWidget(m_Picture);
    }
    connect(this, &TWindow::WindowHidden, this, &TMessageDialog::MessageHidden);
    // deleteLater waits for the event loop, so an answer emitted right after HideWindow still has
    // a living dialog. A dialog with a parent is left to that parent. The creator must not use its
    // pointer once a self-deleting dialog has been hidden.
    if (!parent && flag)
        connect(this, &TMessageDialog::MessageHidden, this, &QObject::deleteLater);
    m_Message->setWordWrap(true);
    GetContentLayout()->addWidget(m_Message);
    switch (type) {
    case NoticeDialog:
        break;
    case OkCancelDialog:
        // Ok and Cancel are inherited signals; their member pointers convert to the derived
        // class's type that AddAnswer takes.
        AddAnswer(OkButton, tr("OK"), &TMessageDialog::Ok);
        AddAnswer(CancelButton, tr("Cancel"), &TMessageDialog::Cancel);
        break;
    case YesNoDialog:
        AddAnswer(YesButton, tr("Yes"), &TMessageDialog::Yes);
        AddAnswer(NoButton, tr("No"), &TMessageDialog::No);
        break;
    case YesNoCancelDialog:
        AddAnswer(YesButton, tr("Yes"), &TMessageDialog::Yes);
        AddAnswer(NoButton, tr("No"), &TMessageDialog::No);
        AddAnswer(CancelButton, tr("Cancel"), &TMessageDialog::Cancel);
        break;
    case ContinueCancelDialog:
        AddAnswer(ContinueButton, tr("Continue"), &TMessageDialog::Continue);
        AddAnswer(CancelButton, tr("Cancel"), &TMessageDialog::Cancel);
        break;
    case ContinueCancelRetryDialog:
        AddAnswer(ContinueButton, tr("Continue"), &TMessageDialog::Continue);
        AddAnswer(CancelButton, tr("Cancel"), &TMessageDialog::Cancel);
        AddAnswer(RetryButton, tr("Retry"), &TMessageDialog::Retry);
        break;
    case CancelDialog:
        AddAnswer(CancelButton, tr("Cancel"), &TMessageDialog::Cancel);
        break;
    case YesNoAllDialog:
        AddAnswer(YesButton, tr("Yes"), &TMessageDialog::Yes);
        AddAnswer(NoButton, tr("No"), &TMessageDialog::No);
        AddAnswer(AllButton, tr("All"), &TMessageDialog::All);
        break;
    case YesNoYesAllNoAllDialog:
        AddAnswer(YesButton, tr("Yes"), &TMessageDialog::Yes);
        AddAnswer(NoButton, tr("No"), &TMessageDialog::No);
        AddAnswer(YesAllButton, tr("Yes to All"), &TMessageDialog::YesAll);
        AddAnswer(NoAllButton, tr("No to All"), &TMessageDialog::NoAll);
        break;
    // Takes OkDialog and any value without a case of its own, so that such a dialog can still be
    // answered.
    default:
        AddAnswer(OkButton, tr("OK"), &TMessageDialog::Ok);
        break;
    }
}

void TMessageDialog::SetMessage(const QString &text)
{
    m_Message->setText(text);
}

QString TMessageDialog::GetMessage() const
{
    return m_Message->text();
}

void TMessageDialog::EnableButton(EMessageDialogButton button, bool enabled)
{
    if (QPushButton *answer = m_Answers.value(button, nullptr))
        answer->setEnabled(enabled);
}

QPushButton *TMessageDialog::GetAnswerButton(EMessageDialogButton button) const
{
    return m_Answers.value(button, nullptr);
}

void TMessageDialog::AddAnswer(EMessageDialogButton button, const QString &text, void (TMessageDialog::*answer)())
{
    QPushButton *pushButton = AddButton(text);
    m_Answers.insert(button, pushButton);
    connect(pushButton, &QPushButton::clicked, this, [this, answer] {
        HideWindow();
        emit(this->*answer)();
    });
}

void TMessageDialog::OnYes()
{
    // Yes is emitted even when the dialog has no Yes button or that button is disabled.
    HideWindow();
    emit Yes();
}

void TMessageDialog::SetPixmap(const QPixmap &pixmap)
{
    if (!m_Picture) {
        m_Picture = new QLabel(this);
        // Inserted at the message's own index, which pushes the message back: with the message at
        // 0, the picture takes 0 and the message moves to 1.
        GetContentLayout()->insertWidget(GetContentLayout()->indexOf(m_Message), m_Picture);
    }
    m_Picture->setPixmap(pixmap);
    // An emptied label stays in the layout, hidden, ready for the next picture.
    m_Picture->setVisible(!pixmap.isNull());
}

QPixmap TMessageDialog::GetPixmap() const
{
    // The label exists only once a picture was given, and its pixmap() is a pointer that may be
    // null, so both are tested before it is followed.
    return m_Picture && m_Picture->pixmap() ? *m_Picture->pixmap() : QPixmap();
}

void TMessageDialog::SetTextFormat(Qt::Alignment alignment, bool wrap, const QFont &font)
{
    m_Message->setAlignment(alignment);
    m_Message->setWordWrap(wrap);
    m_Message->setFont(font);
}

Qt::Alignment TMessageDialog::GetTextAlignment() const
{
    return m_Message->alignment();
}

bool TMessageDialog::IsTextWrapped() const
{
    return m_Message->wordWrap();
}

QFont TMessageDialog::GetTextFont() const
{
    return m_Message->font();
}
