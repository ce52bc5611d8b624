#include "TTextEditWidget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TTextEditWidget::TTextEditWidget(QWidget *parent)
    : QWidget(parent)
    , m_Edit(new QLineEdit(this))
{
    // OK and Cancel beside the field, for a finger as for the Enter key.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Edit, 1);
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("TextEditOK"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("TextEditCancel"));
    layout->addWidget(ok);
    layout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &TTextEditWidget::Finish);
    connect(cancel, &QPushButton::clicked, this, &TTextEditWidget::CancelEdit);
    setAutoFillBackground(true);
    connect(m_Edit, &QLineEdit::returnPressed, this, &TTextEditWidget::Finish);
    connect(m_Edit, &QLineEdit::textEdited, this, &TTextEditWidget::OnTextEdited);
    hide();
}

void TTextEditWidget::SetValue(const QString &text)
{
    m_Edit->setText(text);
    m_LastText = m_Edit->text();
}

QString TTextEditWidget::GetValue() const
{
    return m_Edit->text();
}

void TTextEditWidget::SetMaxLength(int length)
{
    m_Edit->setMaxLength(length);
}

int TTextEditWidget::GetMaxLength() const
{
    return m_Edit->maxLength();
}

void TTextEditWidget::ValidateEdit(QChar)
{
}

void TTextEditWidget::Finish()
{
    if (m_Edit->text().isEmpty() && !m_AllowEmpty)
        return;
    hide();
    emit NewText(m_Edit->text());
}

void TTextEditWidget::CancelEdit()
{
    hide();
    emit Cancel();
}

// One character more, just before the cursor, was typed; anything else came without a key.
void TTextEditWidget::OnTextEdited(const QString &text)
{
    QChar key;
    const int cursor = m_Edit->cursorPosition();
    if (text.size() == m_LastText.size() + 1 && cursor > 0
        && text.left(cursor - 1) + text.mid(cursor) == m_LastText)
        key = text.at(cursor - 1);
    ValidateEdit(key);
    m_LastText = m_Edit->text();
}

void TTextEditWidget::SetHideButtonPress(bool hide)
{
    m_HideButtonPress = hide;
    m_Edit->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
}
