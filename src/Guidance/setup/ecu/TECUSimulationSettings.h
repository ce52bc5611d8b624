#ifndef TECUSIMULATIONSETTINGS_H
#define TECUSIMULATIONSETTINGS_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <array>

// "ECU Simulation Setup": switches the feature manager's simulated ECU on and off and,
// for a seeder on the console's own controller, sets the values the simulation reports.
class TECUSimulationSettings : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 133;

    enum ERow
    {
        SimulationRow,
        FanSpeedRow,
        FanPressureRow,
        PumpSpeedRow,
        BlockedHeadSensorRow,
        RowCount,
    };

    explicit TECUSimulationSettings(QWidget *parent);

    using TInlineEdit::setProperties;
    void setProperties();
    void RefreshProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    bool validate() override { return true; }
    bool SafeToCloseWindow() override;

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::array<TEditProperty, RowCount> m_rows;
    bool m_rowsBuilt = false;
    bool m_simulationEnabled = false;
    float m_fanSpeed = 0.0f;
    float m_fanPressure = 0.0f;
    float m_pumpSpeed = 0.0f;
    // Counted from 1, as the operator numbers the sensors; the configuration counts from 0.
    float m_blockedHeadSensor = 1.0f;
};

#endif
