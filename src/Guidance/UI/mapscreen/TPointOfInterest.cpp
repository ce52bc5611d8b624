/*
 * Presents six map options as rows of an inline editor and stores each finished edit in its
 * console parameter. Rows, parameters and edited values are tied together by the row number alone.
 * The rows are filled anew from the parameters at each showing, and OnFinishedEditing writes back
 * only the row that was edited.
 */
#include "TPointOfInterest.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"

namespace {

// These numbers index both m_Rows and RowParams, so a new row needs its place in each. The
// parameter numbers do not rise with the rows: PanningRow is 1 and uses 12840. The on/off rows
// must stay together before ReferenceLineRow, because saving tests them as one range.
enum EPointOfInterestRow
{
    PointOfFocusRow,
    PanningRow,
    AutoShiftRow,
    HighlightCoverageRow,
    PauseBoundaryRow,
    ReferenceLineRow,
};

// The parameters of the rows, in row order.
constexpr int RowParams[TPointOfInterest::RowCount] = {12835, 12840, 12837, 12836, 12839, 12838};
// The panned flags of the three view modes.
constexpr int FirstPannedParam = 12841;
constexpr int ViewModes = 3;
constexpr double MaxReferenceLineLength = 20.0;

// Sets up a row with two options whose value, 0 or 1, is the option's index. One icon serves both
// options; with two, each option shows its own.
void FillChoice(TEditProperty &row, const QString &label, const QStringList &options, const QStringList &icons,
                double value)
{
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    row.Label = label;
    row.Title = label;
    // The rows are reused at each showing; without this the two options would become four the
    // second time.
    row.Options.clear();
    for (const QString &option : options)
        row.Options.append(option);
    row.Minimum = 0.0;
    row.Maximum = 1.0;
    row.Step = 1.0;
    row.IllustrationKeys = icons;
    row.IllustrationPerOption = icons.size() > 1;
    row.Value = value;
    row.ReferenceValue = value;
}

} // namespace

TPointOfInterest::TPointOfInterest(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

void TPointOfInterest::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("Map Options Setup"));
}

// Ignores its arguments and always fills the object's own rows.
void TPointOfInterest::setProperties(TEditProperty *, int)
{
    const QStringList onOff = {tr("Disabled"), tr("Enabled")};
    const auto flag = [](int row) { return ConsoleParam(RowParams[row]).toBool() ? 1.0 : 0.0; };
    FillChoice(m_Rows[PointOfFocusRow], tr("Point Of Focus"), {tr("Vehicle"), tr("Implement")},
               {QStringLiteral("point-of-focus")}, flag(PointOfFocusRow));
    FillChoice(m_Rows[PanningRow], tr("Map Panning"), onOff, {QStringLiteral("panning-toggle")}, flag(PanningRow));
    FillChoice(m_Rows[AutoShiftRow], tr("Map Focus Auto-Shift"), onOff, {QStringLiteral("MapAutoShift")},
               flag(AutoShiftRow));
    // Only panels that move the map's focus beside docked panels offer the auto-shift.
    m_Rows[AutoShiftRow].Enabled = USE_MAP_FOCUS_AUTO_SHIFT;
    FillChoice(m_Rows[HighlightCoverageRow], tr("Highlight Loaded Coverage"), onOff,
               {QStringLiteral("MarkLoadedCoverage")}, flag(HighlightCoverageRow));
    FillChoice(m_Rows[PauseBoundaryRow], tr("Pause Boundary Recording with Master"), onOff,
               {QStringLiteral("PauseBoundarywithMaster_disabled"), QStringLiteral("PauseBoundarywithMaster_enabled")},
               flag(PauseBoundaryRow));

    TEditProperty &length = m_Rows[ReferenceLineRow];
    length.Kind = TEditItem::NumberKind;
    length.Numeric = true;
    length.Label = tr("Visual Reference Line Length");
    length.Title = length.Label;
    length.Minimum = 0.0;
    length.Maximum = MaxReferenceLineLength;
    length.Step = 1.0;
    length.Precision = 0;
    length.IllustrationKeys = QStringList(QStringLiteral("VisualReferenceLineLength"));
    // Read as a whole number, matching the rounding done when it is saved.
    length.Value = ConsoleParam(RowParams[ReferenceLineRow]).toInt();
    length.ReferenceValue = length.Value;

    TInlineEdit::setProperties(m_Rows, RowCount);
}

void TPointOfInterest::showEvent(QShowEvent *event)
{
    // Another part of the system may have changed a parameter since the last showing.
    setProperties(m_Rows, RowCount);
    RefreshProperties();
    TInlineEdit::showEvent(event);
}

double TPointOfInterest::OnFinishedEditing()
{
    // Asked before the base class finishes the edit, since the answer may differ afterwards.
    // Without an edit the row becomes -1 and nothing is stored.
    const bool editing = IsEditing();
    const double value = TInlineEdit::OnFinishedEditing();
    const int row = editing ? GetEditedRow() : -1;
    if (row >= PointOfFocusRow && row <= PauseBoundaryRow) {
        ConsoleSetParam(RowParams[row], value != 0.0);
        // Without panning every map follows its point of focus again.
        if (row == PanningRow && value == 0.0) {
            // Clears parameters 12841 to 12843, one for each view mode.
            for (int mode = 0; mode < ViewModes; ++mode)
                ConsoleSetParam(FirstPannedParam + mode, false);
        }
    } else if (row == ReferenceLineRow) {
        // Stores a whole length, so 7.6 is saved as 8, while the caller still gets the value
        // unrounded.
        ConsoleSetParam(RowParams[row], double(qRound(value)));
    }
    return value;
}
