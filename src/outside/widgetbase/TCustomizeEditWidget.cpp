#include "TCustomizeEditWidget.h"

TCustomizeEditWidget::TCustomizeEditWidget(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

void TCustomizeEditWidget::AppendElement(const QString &label, bool state)
{
    m_Labels.append(label);
    m_States.append(state);
}

bool TCustomizeEditWidget::GetElementState(int index) const
{
    return m_States.value(index, false);
}

QString TCustomizeEditWidget::GetElementLabel(int index) const
{
    return m_Labels.value(index);
}

void TCustomizeEditWidget::SetElementState(int index, bool state)
{
    if (index < 0 || index >= m_States.size() || m_States.at(index) == state)
        return;
    m_States[index] = state;
    emit ElementStateChanged(index, state);
}

void TCustomizeEditWidget::SetElementLabel(int index, const QString &label)
{
    if (index >= 0 && index < m_Labels.size())
        m_Labels[index] = label;
}
