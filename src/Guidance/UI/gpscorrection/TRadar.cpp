#include "TRadar.h"

#include "ControllersNumbers.h"
#include "FeatureQueries.h"
#include "TConfigManager.h"

#include <QShowEvent>

namespace {

// Hz per m/s of ground speed.
constexpr EParamID CalibrationParam = EParamID(12625);
// The factor is shown per km/h. The single-precision constant is used both ways, so a
// stored factor read and written back unchanged stays what it was.
constexpr float KmhPerMs = 3.6f;
constexpr EUnitsType FactorUnits = EUnitsType(15);
constexpr EUnitsType FactorFineUnits = EUnitsType(85);
constexpr EUnitsType FactorCoarseUnits = EUnitsType(17);
constexpr EUnitsType FactorOtherUnits = EUnitsType(16);
constexpr int UnitsSelectorFlag = 1;
constexpr int UnitsSelectorAttribute = 70;

double StoredFactor()
{
    return ConfigManager ? ConfigManager->GetParam(CalibrationParam).toDouble() : 0.0;
}

} // namespace

TRadar::TRadar(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

void TRadar::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("Radar Output Setup"));
}

void TRadar::setProperties()
{
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    m_rows[HiddenRow].Shown = false;

    TEditProperty &output = m_rows[OutputRow];
    output.Label = output.Title = tr("Radar Output:");
    output.Kind = TEditItem::ChoiceKind;
    output.Numeric = false;
    for (const QString &option : {tr("Disabled"), tr("Enabled")}) {
        output.Options.append(option);
        output.Texts.append(option);
    }
    output.Minimum = 0.0;
    output.Maximum = 1.0;
    output.Step = 1.0;
    output.Precision = 0;
    output.UnitText = QString();
    output.IllustrationPerOption = true;
    output.IllustrationKeys = QStringList {QStringLiteral("radar_disabled"), QStringLiteral("radar_enabled")};

    TEditProperty &calibration = m_rows[CalibrationRow];
    calibration.Label = calibration.Title = tr("Calibration Factor:");
    calibration.Kind = TEditItem::NumberKind;
    calibration.Minimum = 1.0;
    calibration.Maximum = double(1000.0f / KmhPerMs);
    calibration.Step = 0.01;
    calibration.Precision = 3;
    calibration.UnitsType = FactorUnits;
    calibration.IllustrationKeys = QStringList {QStringLiteral("RTKChannel")};
    calibration.UnitsChoices = {FactorUnits, FactorCoarseUnits, FactorFineUnits, FactorOtherUnits};
    calibration.UnitsSelectorFlags = UnitsSelectorFlag;
    calibration.UnitsSelectorAttribute = UnitsSelectorAttribute;
    calibration.UnitIncrements = {TUnitIncrement(FactorFineUnits, 0.001), TUnitIncrement(FactorCoarseUnits, 1.0)};

    Load();
    TInlineEdit::setProperties(m_rows, RowCount);
}

void TRadar::Load()
{
    m_rows[OutputRow].Value = m_rows[OutputRow].ReferenceValue = IsFeatureEnabled(RadarOutputFeature) ? 1.0 : 0.0;
    m_rows[CalibrationRow].Value = m_rows[CalibrationRow].ReferenceValue = StoredFactor() / double(KmhPerMs);
}

void TRadar::showEvent(QShowEvent *event)
{
    // The switch or the factor may have been changed elsewhere since the last showing.
    if (GetPropertyCount() == 0)
        setProperties();
    Load();
    RefreshProperties();
    TInlineEdit::showEvent(event);
}

double TRadar::OnFinishedEditing()
{
    // Without an open editor the last edited row is only remembered, not edited again.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineEdit::OnFinishedEditing();
    switch (row) {
    case OutputRow:
        SetFeatureEnabled(RadarOutputFeature, value != 0.0);
        break;
    case CalibrationRow:
        if (ConfigManager)
            ConfigManager->SetParam(CalibrationParam, value * double(KmhPerMs), true);
        break;
    default:
        break;
    }
    return 0.0;
}
