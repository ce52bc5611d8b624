#include "TInlineEdit.h"

#include "TEditProperty.h"

#include <algorithm>
#include <cmath>

TInlineEdit::TInlineEdit(QWidget *parent, bool tabBar)
    : TWindow(parent)
    , m_TabBar(tabBar)
{
}

void TInlineEdit::setProperties(TEditProperty *rows, int count)
{
    m_Rows = count > 0 ? rows : nullptr;
    m_Count = m_Rows ? count : 0;
    m_EditedRow = -1;
    m_Editing = false;
    RefreshProperties();
}

TEditProperty *TInlineEdit::GetProperty(int row) const
{
    return row >= 0 && row < m_Count ? &m_Rows[row] : nullptr;
}

void TInlineEdit::RefreshProperties()
{
    update();
}

void TInlineEdit::SetEditedValue(double value)
{
    m_EditedValue = value;
}

void TInlineEdit::StoreSettings()
{
}

void TInlineEdit::RestoreSettings()
{
}

void TInlineEdit::OnEditOption(int row)
{
    TEditProperty *property = GetProperty(row);
    if (!property || !property->Shown || !property->Enabled)
        return;
    if (property->EditableCheck && !property->EditableCheck()) {
        if (property->RefusalNotice)
            property->RefusalNotice();
        return;
    }
    m_EditedRow = row;
    m_Editing = true;
    m_EditedValue = property->Value;
}

double TInlineEdit::OnFinishedEditing()
{
    TEditProperty *property = m_Editing ? GetProperty(m_EditedRow) : nullptr;
    m_Editing = false;
    if (!property)
        return 0.0;
    double value = m_EditedValue;
    if (!std::isfinite(value))
        value = property->Value;
    if (property->Maximum > property->Minimum)
        value = std::clamp(value, property->Minimum, property->Maximum);
    property->Value = value;
    RefreshProperties();
    return value;
}

double TInlineEdit::OnCancelEditing()
{
    const TEditProperty *property = m_Editing ? GetProperty(m_EditedRow) : nullptr;
    m_Editing = false;
    return property ? property->Value : 0.0;
}
