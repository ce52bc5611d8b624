#include "TVTTextEditWidget.h"

#include <QLineEdit>
#include <QVBoxLayout>

TVTTextEditWidget::TVTTextEditWidget(QWidget *parent)
    : QWidget(parent)
    , m_Edit(new QLineEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Edit);
    connect(m_Edit, &QLineEdit::returnPressed, this, &TVTTextEditWidget::Finish);
    hide();
}

void TVTTextEditWidget::SetVTString(const Iso::VT_String &string)
{
    m_String = string;
    m_Edit->setText(string.text());
}

Iso::VT_String TVTTextEditWidget::GetVTString() const
{
    Iso::VT_String edited = m_String;
    edited.set_text(m_Edit->text());
    return edited;
}

QString TVTTextEditWidget::GetText() const
{
    return m_Edit->text();
}

void TVTTextEditWidget::SetText(const QString &text)
{
    m_Edit->setText(text);
}

void TVTTextEditWidget::Finish()
{
    if (m_Edit->text().isEmpty() && !m_AllowEmpty)
        return;
    hide();
    emit NewText(m_Edit->text());
}

void TVTTextEditWidget::CancelEdit()
{
    hide();
    emit Cancel();
}
