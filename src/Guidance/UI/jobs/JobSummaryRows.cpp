/*
 * Builds edit rows for text and for numbers; one shared helper fills the common fields, and each
 * public function then adds its own value.
 */
#include "JobSummaryRows.h"

namespace JobSummaryRows {

namespace {

// A text row is typed on the keyboard, a number on the number keys.
TEditProperty *Row(const QString &label, const QString &englishName, bool numeric, double minimum, double maximum)
{
    // Allocated without a parent or owner, so whoever receives the row has to take charge of it.
    auto *row = new TEditProperty;
    row->Label = label;
    row->Title = label;
    row->EnglishName = englishName;
    row->Numeric = numeric;
    row->Kind = numeric ? TEditItem::NumberKind : TEditItem::TextKind;
    row->KeyboardEntry = !numeric;
    row->Minimum = minimum;
    row->Maximum = maximum;
    return row;
}

} // namespace

TEditProperty *TextRow(const QString &label, const QString &englishName, double minimum, double maximum,
                       const QString &text)
{
    // The limits go into the same Minimum and Maximum fields that a number row uses.
    TEditProperty *row = Row(label, englishName, false, minimum, maximum);
    row->Texts.append(text);
    return row;
}

TEditProperty *NumberRow(const QString &label, const QString &englishName, double minimum, double maximum,
                         double value, int unitsType, const QString &unitText)
{
    TEditProperty *row = Row(label, englishName, true, minimum, maximum);
    row->Value = value;
    // Steps are whole units although two decimals are kept.
    row->Step = 1;
    row->Precision = 2;
    row->UnitsType = EUnitsType(unitsType);
    row->UnitText = unitText;
    row->ShowUnits = true;
    return row;
}

} // namespace JobSummaryRows
