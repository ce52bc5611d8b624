#ifndef TIMPLEMENTSETTINGSPRESSURE_H
#define TIMPLEMENTSETTINGSPRESSURE_H

#include "TEditProperty.h"
#include "TImplementInlineEdit.h"

#include <QPointer>

#include <array>

class TMessageDialog;

// The pressure sensor of one product channel: its type (none, 4-20 mA current or
// voltage), the voltage range, the pressure at full scale, the alarm range and the
// low-pressure hold. The makers' seeder ECUs (controller type 3) offer one sensor
// switch and the voltage sensor's rows only.
class TImplementSettingsPressure : public TImplementInlineEdit
{
    Q_OBJECT

public:
    explicit TImplementSettingsPressure(QWidget *parent);
    ~TImplementSettingsPressure() override;

    void Setup() override;
    void RefreshProperties() override;
    using TImplementInlineEdit::setProperties;
    void setProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    bool validate() override;
    QString GetScreenTitle(const QString &text) override;
    QString GetIndexedButtonTooltip(int index, const QString &text) override;

    TMessageDialog *GetVoltageRangeDialog() const;
    TMessageDialog *GetAlarmRangeDialog() const;

public slots:
    double OnFinishedEditing() override;

private:
    enum ERow
    {
        SensorTypeRow,
        GainRow,
        MaximumPressureRow,
        MinimumVoltageRow,
        MaximumVoltageRow,
        AlarmMinimumRow,
        AlarmMaximumRow,
        HoldSourceRow,
        PressureThresholdRow,
        SpeedThresholdRow,
    };

    static constexpr int RowCount = 10;
    // The sensor type as row 0 offers it: types 3 and 4 are options 1 and 2; the
    // types 1 and 2 that only the configuration holds show as themselves.
    int SensorTypeOption() const;

    std::array<TEditProperty, RowCount> m_rows;
    int m_sensorType = 0;
    int m_sensorGain = 0;
    float m_minimumVoltage = 0.0f;
    float m_maximumVoltage = 0.0f;
    float m_maximumPressureVoltage = 0.0f;
    float m_maximumPressureCurrent = 0.0f;
    int m_pressureControlMode = 0;
    int m_lowPressureHoldSource = 0;
    float m_pressureThreshold = 0.0f;
    float m_speedThreshold = 0.0f;
    float m_alarmMinimum = 0.0f;
    float m_alarmMaximum = 0.0f;
    // On the main screen, which may go first at exit.
    QPointer<TMessageDialog> m_voltageRangeDialog;
    QPointer<TMessageDialog> m_alarmRangeDialog;
};

#endif
