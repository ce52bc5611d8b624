#ifndef TSEEDERSETTINGSFAN_H
#define TSEEDERSETTINGSFAN_H

#include "TEditProperty.h"
#include "TImplementInlineEdit.h"

#include <QPointer>

#include <array>

class TAppUserLevels;
class TMessageDialog;

// The seeder's fans, one tab each: speed sensing, the pressure sensor (its type, range
// and the input it is wired to), the case drain alarm and the filter fan's RPM. Two
// fans never share a pressure input. A non-Vezirorev seeder on another controller than
// Zephon keeps one case drain alarm for the implement, on a general tab in front of two
// fans; with the master switch on the implement it refuses to switch that alarm on while
// the ladder down alarm or the auxiliary RPM is on.
class TSeederSettingsFan : public TImplementInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 157;
    // The per-fan parameters lie two apart: a third fan would write the first fan's
    // neighbours.
    static constexpr int MaxFans = 2;

    enum ERow
    {
        FanSpeedRow,
        PulsesRow,
        PressureSensorRow,
        MaximumPressureRow,
        MinimumVoltageRow,
        MaximumVoltageRow,
        PressureInputRow,
        CaseDrainAlarmRow,
        FilterFanRpmRow,
        RowCount,
    };

    TSeederSettingsFan(QWidget *parent, TAppUserLevels *userLevels);
    ~TSeederSettingsFan() override;

    void Setup() override;
    void RefreshProperties() override;
    using TImplementInlineEdit::setProperties;
    void setProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    void UpdateTabBar() override;
    QString GetScreenTitle(const QString &text) override;
    QString GetIndexedButtonTooltip(int index, const QString &text) override;

    // The fans the page serves: the configured count, at most MaxFans.
    static int FanCount();
    TMessageDialog *GetMessageDialog() const { return m_MessageDialog; }

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetCaseDrainAlarm(bool on);
    void ReadImplement();

    std::array<TEditProperty, RowCount> m_rows;
    bool m_FanSpeedEnabled = false;
    int m_PulsesPerRev = 0;
    bool m_CaseDrainAlarm = false;
    bool m_FilterFanRpm = true;
    int m_PressureSensorType = 0;
    float m_MaxVoltage = 0;
    float m_MinVoltage = 0;
    float m_MaxPressureVoltage = 0;
    float m_MaxPressureCurrent = 0;
    int m_PressureInput = 0;
    bool m_NotVezirorev = false;
    bool m_ShowPressureSensor = false;
    QPointer<TMessageDialog> m_MessageDialog;
    TAppUserLevels *m_UserLevels;
};

#endif
