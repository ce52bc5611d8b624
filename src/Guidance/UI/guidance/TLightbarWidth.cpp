/*
 * Shows three editable rows for the light bar and passes each finished edit straight to the
 * controller. The rows in m_rows are described once by setProperties, and Load fills in their
 * values from the feature state, the controller and the configuration. Each show loads them again
 * before display. The spacing and mode rows can be edited only while the light bar is enabled.
 */
#include "TLightbarWidth.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "TConfigManager.h"
#include "TVerdaController.h"

#include <QShowEvent>

namespace {

constexpr EParamID LightbarModeParam = EParamID(12735);
constexpr EUnitsType LightbarWidthWidthUnits = EUnitsType(1);
constexpr EUnitsType InchUnits = EUnitsType(7);
const QString Diagram = QStringLiteral("LightbarDiagram.png");

// Sets up a two-way choice whose value is the option's index, 0 or 1. The illustration keys must
// follow the order of the options, since each option has its own.
void LightbarWidthSetChoice(TEditProperty &row, const QString &caption, const QStringList &options, const QStringList &keys)
{
    row.Label = caption;
    row.Title = caption;
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    row.Options.clear();
    row.Texts.clear();
    for (const QString &option : options) {
        row.Options.append(option);
        row.Texts.append(option);
    }
    row.Minimum = 0;
    row.Maximum = 1;
    row.Step = 1;
    row.IllustrationPerOption = true;
    row.IllustrationKeys = keys;
}

} // namespace

TLightbarWidth::TLightbarWidth(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

void TLightbarWidth::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("Lightbar Setup"));
}

void TLightbarWidth::setProperties()
{
    // Starts from blank rows so that nothing from an earlier call remains.
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    TEditProperty &enabled = m_rows[EnabledRow];
    LightbarWidthSetChoice(enabled, tr("Light Bar"), {tr("Disabled"), tr("Enabled")},
              {QStringLiteral("LightbarDisable"), QStringLiteral("LightbarEnable")});
    enabled.IllustrationFile = Diagram;

    TEditProperty &spacing = m_rows[SpacingRow];
    spacing.Label = tr("LED Spacing:");
    spacing.Title = spacing.Label;
    spacing.Kind = TEditItem::NumberKind;
    spacing.Minimum = 0.0;
    spacing.Maximum = 2.0;
    spacing.Step = 0.01;
    spacing.Precision = -1;
    spacing.SignedEntry = true;
    spacing.UnitsType = LightbarWidthWidthUnits;
    // Gives the inch unit its own increment of 1.0 beside the general step of 0.01.
    spacing.UnitIncrements = {TUnitIncrement(InchUnits, 1.0)};
    spacing.IllustrationFile = Diagram;
    spacing.IllustrationKeys = QStringList {QStringLiteral("LightbarWidth")};

    TEditProperty &mode = m_rows[ModeRow];
    LightbarWidthSetChoice(mode, tr("LED Mode:"), {tr("Drive Away"), tr("Drive Towards")},
              {QStringLiteral("LightbarDriveAway"), QStringLiteral("LightbarDriveTowards")});
    mode.Precision = 0;
    mode.UnitText = QString();

    // The values are loaded before the rows are handed to the base class.
    Load(false);
    TInlineEdit::setProperties(m_rows, RowCount);
}

// Without a controller the spacing reads as 0, and without a configuration the mode reads as drive
// away. The spacing and mode reference values always follow the loaded ones.
void TLightbarWidth::Load(bool reference)
{
    const bool enabled = IsFeatureEnabled(LightbarFeature);
    m_spacing = VerdaControllerPtr ? VerdaControllerPtr->GetLightbarLEDWidth() : 0.0f;
    m_driveTowards = ConfigManager && ConfigManager->GetParam(LightbarModeParam).toBool();
    m_rows[EnabledRow].Value = enabled ? 1 : 0;
    if (reference)
        m_rows[EnabledRow].ReferenceValue = m_rows[EnabledRow].Value;
    m_rows[SpacingRow].Value = m_rows[SpacingRow].ReferenceValue = double(m_spacing);
    m_rows[ModeRow].Value = m_rows[ModeRow].ReferenceValue = m_driveTowards ? 1 : 0;
    // Both dependent rows follow the feature state, so a disabled light bar leaves only its own
    // switch open to edits.
    m_rows[SpacingRow].Enabled = m_rows[ModeRow].Enabled = enabled;
}

void TLightbarWidth::showEvent(QShowEvent *event)
{
    // Another page or a profile may have changed the state meanwhile.
    if (GetPropertyCount() == 0)
        setProperties();
    Load(true);
    RefreshProperties();
    TInlineEdit::showEvent(event);
}

double TLightbarWidth::OnFinishedEditing()
{
    // The row is read before the base class finishes the edit, as that may end the row's edited
    // state.
    const int row = GetEditedRow();
    const double value = TInlineEdit::OnFinishedEditing();
    TVerdaController *controller = VerdaControllerPtr;
    switch (row) {
    case EnabledRow: {
        const bool on = value != 0.0;
        if (controller)
            controller->SetLightbarEnabled(on);
        // Switching the light bar on gives value 1, so the other two rows open at once; 0 closes
        // them. The refresh then brings the change to the screen.
        m_rows[SpacingRow].Enabled = m_rows[ModeRow].Enabled = on;
        RefreshProperties();
        break;
    }
    case SpacingRow:
        m_spacing = float(value);
        if (controller)
            controller->SetLightbarLEDSpacing(m_spacing);
        break;
    case ModeRow:
        m_driveTowards = value != 0.0;
        if (controller)
            controller->SetLightbarLEDMode(m_driveTowards);
        break;
    default:
        break;
    }
    return 0.0;
}
