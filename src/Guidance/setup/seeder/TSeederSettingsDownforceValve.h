#ifndef TSEEDERSETTINGSDOWNFORCEVALVE_H
#define TSEEDERSETTINGSDOWNFORCEVALVE_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <array>

class TAppUserLevels;

// How the seeder ECU drives the down force valve: dither, the PWM duty cycle limits, the
// controller response, the maximum pressure, the sensor's voltage range and its ADC
// offset. The two PWM limits together may not exceed 125 %: choosing one lowers the
// other's highest option. Read when shown, written when the page is left.
class TSeederSettingsDownforceValve : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 167;
    enum ERow
    {
        AddDitherRow,
        MinimumPwmRow,
        MaximumPwmRow,
        ControllerResponseRow,
        MaximumPressureRow,
        MinimumVoltageRow,
        MaximumVoltageRow,
        AdcOffsetRow,
        RowCount
    };

    TSeederSettingsDownforceValve(QWidget *parent, TAppUserLevels *userLevels);

    using TInlineEdit::setProperties;
    void setProperties();
    void RefreshProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    // Leaving the page confirms it.
    bool SafeToCloseWindow() override;

    int GetAdcOffset() const { return m_AdcOffset; }

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateMaxPwmLimit();
    void UpdateMinPwmLimit();
    void SetMaxPwmLimit(int index);
    void SetMinPwmLimit(int index);

    std::array<TEditProperty, RowCount> m_Rows;
    bool m_RowsBuilt = false;
    bool m_AddDither = false;
    int m_MinPwm = 0;
    int m_MaxPwm = 0;
    int m_ControllerResponse = 0;
    float m_MaxPressure = 0;
    float m_MinVoltage = 0;
    float m_MaxVoltage = 0;
    int m_AdcOffset = 29;
    TAppUserLevels *m_UserLevels;
};

#endif
