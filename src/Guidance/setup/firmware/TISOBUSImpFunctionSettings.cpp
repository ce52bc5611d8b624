#include "TISOBUSImpFunctionSettings.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TFeatureManager.h"
#include "TSystemSettingsProxy.h"

namespace {

constexpr int LowSpeedShutoffParam = 12276;

} // namespace

TISOBUSImpFunctionSettings::TISOBUSImpFunctionSettings(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

void TISOBUSImpFunctionSettings::Setup()
{
    TInlineEdit::Setup();
    setProperties();
}

void TISOBUSImpFunctionSettings::setProperties()
{
    GPSSetupRows::MakeNumber(m_row, tr("Low Speed Shutoff"), 0.0, 50.0, QStringLiteral("LowSpeedShutoff"));
    m_row.Step = 0.1;
    m_row.Precision = 1;
    m_row.UnitsType = EUnitsType(SpeedUnits);
    m_row.NumericEntry = true;
    m_row.KeyboardEntry = true;
    GPSSetupRows::SetValue(m_row, m_lowSpeedShutoff);
    TInlineEdit::setProperties(&m_row, 1);
}

void TISOBUSImpFunctionSettings::RestoreSettings()
{
    m_lowSpeedShutoff = ConsoleParam(LowSpeedShutoffParam).toDouble();
    RefreshProperties();
}

void TISOBUSImpFunctionSettings::RefreshProperties()
{
    GPSSetupRows::SetValue(m_row, m_lowSpeedShutoff);
    TInlineEdit::RefreshProperties();
}

double TISOBUSImpFunctionSettings::OnFinishedEditing()
{
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineEdit::OnFinishedEditing();
    if (row == 0)
        m_lowSpeedShutoff = value;
    RefreshProperties();
    return 0.0;
}

void TISOBUSImpFunctionSettings::StoreSettings()
{
    GPSSetupRows::SetParam(LowSpeedShutoffParam, m_lowSpeedShutoff);
}

QString TISOBUSImpFunctionSettings::Title() const
{
    // A variant comparison: a type stored as text or as a number means the same.
    const QVariant type = ConsoleParam(ImplementTypeParam);
    QString kind;
    if (type == QVariant(0))
        kind = tr("Sprayer Setup");
    else if (type == QVariant(1))
        kind = tr("Spreader Setup");
    else if (type == QVariant(3))
        kind = tr("Planter Setup");
    else if (TFeatureManager *features = ConsoleFeatures(); features && features->IsHarvesterController())
        kind = tr("Harvester Setup");
    return kind + QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement();
}

bool TISOBUSImpFunctionSettings::SafeToCloseWindow()
{
    if (!validate())
        return false;
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}

void TISOBUSImpFunctionSettings::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    setWindowTitle(Title());
    RestoreSettings();
    TInlineEdit::showEvent(event);
}
