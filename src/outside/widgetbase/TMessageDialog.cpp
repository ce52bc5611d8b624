#include "TMessageDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TMessageDialog::TMessageDialog(QWidget *parent, const QString &title, const QString &text, EMessageDialogType type,
                               bool, const QPixmap &pixmap)
    : TPopupWindow(parent)
    , m_Type(type)
    , m_Message(new QLabel(text, this))
{
    SetTitle(title);
    if (!pixmap.isNull()) {
        auto *picture = new QLabel(this);
        picture->setPixmap(pixmap);
        GetContentLayout()->addWidget(picture);
    }
    m_Message->setWordWrap(true);
    GetContentLayout()->addWidget(m_Message);
    switch (type) {
    case NoticeDialog:
        break;
    case OkCancelDialog:
        AddAnswer(tr("OK"), &TMessageDialog::Ok);
        AddAnswer(tr("Cancel"), &TMessageDialog::Cancel);
        break;
    case YesNoCancelDialog:
        AddAnswer(tr("Yes"), &TMessageDialog::Yes);
        AddAnswer(tr("No"), &TMessageDialog::No);
        AddAnswer(tr("Cancel"), &TMessageDialog::Cancel);
        break;
    default:
        AddAnswer(tr("OK"), &TMessageDialog::Ok);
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

void TMessageDialog::AddAnswer(const QString &text, void (TMessageDialog::*answer)())
{
    connect(AddButton(text), &QPushButton::clicked, this, [this, answer] {
        HideWindow();
        emit(this->*answer)();
    });
}
