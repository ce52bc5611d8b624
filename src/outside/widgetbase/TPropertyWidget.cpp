#include "TPropertyWidget.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

TPropertyWidget::TPropertyWidget(QWidget *parent, int)
    : QWidget(parent), m_Name(new QLabel(this)), m_Button(new QPushButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Name, 1);
    layout->addWidget(m_Button, 1);
    connect(m_Button, &QPushButton::clicked, this, &TPropertyWidget::OnButtonClicked);
}

void TPropertyWidget::SetPropertyType(int kind, QWidget *)
{
    m_Kind = kind;
}

void TPropertyWidget::SetPropertyName(const QString &name)
{
    m_Name->setText(name);
}

QString TPropertyWidget::GetPropertyName() const
{
    return m_Name->text();
}

void TPropertyWidget::SetProperties(const TEditItem &item)
{
    m_Item = item;
}

void TPropertyWidget::SetPropertyValue(const QString &text)
{
    m_Button->setText(text);
}

QString TPropertyWidget::GetPropertyValue() const
{
    return m_Button->text();
}

void TPropertyWidget::SetNumericalValue(double value)
{
    m_Value = value;
    if (m_Kind == ListProperty) {
        const int index = int(value);
        if (index >= 0 && index < m_Item.Options.size())
            m_Button->setText(m_Item.Options.value(index));
    } else if (m_Kind == NumberProperty) {
        m_Button->setText(QString::number(value));
    }
}

void TPropertyWidget::SetButtonText(const QString &text, int size)
{
    QFont font = m_Button->font();
    font.setPixelSize(size);
    m_Button->setFont(font);
    m_Button->setText(text);
}

void TPropertyWidget::OnButtonClicked()
{
    emit Clicked();
    if (m_EditOnClick)
        OnEditProperty();
}

void TPropertyWidget::OnEditProperty()
{
    if (isEnabled())
        m_EditorOpen = true;
}

void TPropertyWidget::ChooseOption(int index)
{
    m_EditorOpen = false;
    if (index < 0 || index >= m_Item.Options.size() || !m_Item.OptionsAvailable.value(index))
        return;
    SetNumericalValue(index);
    emit ValueChanged();
    emit NewValue();
}

void TPropertyWidget::EnterNumber(double value)
{
    m_EditorOpen = false;
    if (!std::isfinite(value))
        return;
    if (m_Item.Maximum > m_Item.Minimum)
        value = std::clamp(value, m_Item.Minimum, m_Item.Maximum);
    SetNumericalValue(value);
    emit ValueChanged();
    emit NewValue();
}

void TPropertyWidget::EnterText(const QString &text)
{
    m_EditorOpen = false;
    SetPropertyValue(text);
    emit ValueChanged();
    emit NewValue();
}
