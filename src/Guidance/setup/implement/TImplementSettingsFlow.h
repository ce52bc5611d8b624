#ifndef TIMPLEMENTSETTINGSFLOW_H
#define TIMPLEMENTSETTINGSFLOW_H

#include "TEditProperty.h"
#include "TImplementInlineEdit.h"

#include <array>

// The flow set-up of one product channel: its valves and their calibration factors, the
// minimum flows, the flow confirmation sensor and the valve options. The makers' seeder
// ECUs (controller type 3) show the calibration factor and their own options only.
class TImplementSettingsFlow : public TImplementInlineEdit
{
    Q_OBJECT

public:
    explicit TImplementSettingsFlow(QWidget *parent);

    using TImplementInlineEdit::setProperties;
    void setProperties() override;
    void RefreshProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    QString GetScreenTitle(const QString &text) override;
    QString GetIndexedButtonTooltip(int index, const QString &text) override;

    // Row 1 shows the factor in the channel's calibration units.
    virtual void SetCalibrationFactorProperty(float factor);
    void SetMinimumFlowProperty(float value);
    void SetMinimumNozzleFlowProperty(float value);

public slots:
    // The calibration factor cannot be calibrated on a tank without a product.
    void OnEditOption(int row) override;
    double OnFinishedEditing() override;

protected:
    static constexpr int RowCount = 13;
    static constexpr int CalibrationFactorRow = 1;
    std::array<TEditProperty, RowCount> m_rows;

    int m_valveOption = 1;
    std::array<float, 3> m_calibrationFactor {};
    float m_minimumFlow = 0.0f;
    float m_minimumNozzleFlow = 0.0f;
    int m_flowConfirmationSensor = 0;
    int m_switchedSensorOutput = 1;
    bool m_reverseDumpValve = false;
    bool m_flowConfirmationEnabled = false;
    bool m_injectionModeFlow = false;
    int m_autoCloseValveTime = 0;
    bool m_balancedValves = false;
    bool m_isControllerType3 = false;

private:
    enum ERow
    {
        ValvesRow,
        FactorRow,
        Factor2Row,
        Factor3Row,
        MinimumFlowRow,
        MinimumNozzleFlowRow,
        SensorRow,
        SwitchedOutputRow,
        ReverseDumpRow,
        FlowConfirmationRow,
        InjectionModeRow,
        AutoCloseRow,
        BalancedValvesRow,
    };

    // Whether the channel shown is a chemical injection channel.
    bool IsInjectionChannel() const;
};

#endif
