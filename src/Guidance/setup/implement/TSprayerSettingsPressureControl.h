#ifndef TSPRAYERSETTINGSPRESSURECONTROL_H
#define TSPRAYERSETTINGSPRESSURECONTROL_H

#include "TEditProperty.h"
#include "TImplementInlineEdit.h"

#include <array>

// The sprayer's "Pressure Control" page: per tank, whether the rate control works from
// the boom pressure, with the nozzle fitted (an ISO size or a custom nozzle), its flow
// at the reference pressure, the product's density and the fallback switch point.
class TSprayerSettingsPressureControl : public TImplementInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 117;
    static constexpr int IsoSizeCount = 15;
    static constexpr int CustomNozzle = 15;

    explicit TSprayerSettingsPressureControl(QWidget *parent);

    void RefreshProperties() override;
    using TImplementInlineEdit::setProperties;
    void setProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12097); }
    QString GetScreenTitle(const QString &text) override;
    QString GetIndexedButtonTooltip(int index, const QString &text) override;

public slots:
    double OnFinishedEditing() override;

protected:
    // The ISO sizes' texts follow the regional units of the moment.
    void showEvent(QShowEvent *event) override;

private:
    enum ERow
    {
        ModeRow,
        NozzleRow,
        ReferencePressureRow,
        CalibrationRow,
        ActualRateRow,
        DensityRow,
        SwitchPointRow,
    };

    static constexpr int RowCount = 7;
    // The ISO options' texts in the current units.
    void BuildNozzleTexts();
    // The switch point of a chemical injection channel is a smaller flow: the channel
    // shown decides, so the row follows each tab.
    void SetSwitchPointUnits();

    std::array<TEditProperty, RowCount> m_rows;
    int m_pressureSensorType = 0;
    unsigned m_mode = 0;
    float m_referencePressure = 0.0f;
    float m_switchPoint = 0.0f;
    float m_nozzleCalibration = 0.0f;
    int m_nozzle = 0;
    float m_density = 0.0f;
    std::array<float, IsoSizeCount> m_nominalFlow {};
    std::array<float, IsoSizeCount> m_actualFlow {};
};

#endif
