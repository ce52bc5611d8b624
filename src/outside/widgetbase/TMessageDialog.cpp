#include "TMessageDialog.h"

#include <QLabel>
#include <QVBoxLayout>

TMessageDialog::TMessageDialog(QWidget *parent, const QString &title, const QString &text)
    : TWindow(parent)
    , m_Title(new QLabel(title, this))
    , m_Text(new QLabel(text, this))
{
    m_Text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Title);
    layout->addWidget(m_Text);
}

void TMessageDialog::SetTitle(const QString &title)
{
    m_Title->setText(title);
}

void TMessageDialog::SetText(const QString &text)
{
    m_Text->setText(text);
}

QString TMessageDialog::GetTitle() const
{
    return m_Title->text();
}

QString TMessageDialog::GetText() const
{
    return m_Text->text();
}
