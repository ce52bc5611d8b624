#ifndef TSEEDERNH3SETTINGSFLOW_H
#define TSEEDERNH3SETTINGSFLOW_H

#include "TImplementSettingsFlow.h"

// The flow of the seeder's NH3 tanks; it opens on the NH3 tank last chosen on any NH3
// page. The calibration factor of an NH3 flow meter is always edited in whole steps of
// its own unit.
class TSeederNH3SettingsFlow : public TImplementSettingsFlow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 126;

    explicit TSeederNH3SettingsFlow(QWidget *parent) : TImplementSettingsFlow(parent) { m_productKind = 3; }

    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12096); }

    void SetCalibrationFactorProperty(float factor) override
    {
        TEditProperty &row = m_rows[CalibrationFactorRow];
        row.Value = factor;
        row.ReferenceValue = factor;
        row.UnitsType = EUnitsType(124);
        row.Step = 1.0;
    }
};

#endif
