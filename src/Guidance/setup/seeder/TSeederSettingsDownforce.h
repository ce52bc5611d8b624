#ifndef TSEEDERSETTINGSDOWNFORCE_H
#define TSEEDERSETTINGSDOWNFORCE_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QList>

#include <array>

class TAppUserLevels;
class TMessageDialog;

// The seeder's down force control: on or off, two presets and an increment (hydraulic
// pressures or pack forces, by the control type), the pack force sensor, the second
// display value, the map value, the drive output and the calibration mode. Switching the
// control, the control type, the pack force sensor and the drive take effect at once;
// the rest is written when the page is left. The map value is also kept for the open job
// and is not changed while a job is in progress.
class TSeederSettingsDownforce : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 166;
    enum ERow
    {
        EnabledRow,
        ChannelCountRow,
        Preset1Row,
        Preset2Row,
        IncrementRow,
        PackForceSensorRow,
        ControlTypeRow,
        SecondDisplayRow,
        MapValueRow,
        DriveRow,
        CalibrationModeRow,
        RowCount
    };
    // Options of the second display and map value rows.
    enum EDisplayValue
    {
        HydraulicPressure,
        PackForce,
        DraftForce,
        NoDisplayValue
    };

    TSeederSettingsDownforce(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    using TInlineEdit::setProperties;
    void setProperties();
    void RefreshProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    // Leaving the page confirms it.
    bool SafeToCloseWindow() override;

    TMessageDialog *GetInfoDialog() const { return m_InfoDialog; }
    // Null until a map value change was first refused.
    TMessageDialog *GetJobDialog() const { return m_JobDialog; }
    int GetMapValue() const { return m_MapValue; }

public slots:
    void OnEditOptionCustom(int row) override;
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // False, with a message when asked, while a job is in progress.
    bool SetMapValueIfNoJob(int value, bool showMessage);
    void StoreMapValue();
    void SetPackForceSensor(int sensor);
    void LoadPresets();

    std::array<TEditProperty, RowCount> m_Rows;
    bool m_RowsBuilt = false;
    bool m_Enabled = true;
    int m_ChannelCount = 1;
    float m_Preset1 = 0;
    float m_Preset2 = 0;
    float m_Increment = 0;
    bool m_PackForceControl = false;
    int m_PackForceSensor = 0;
    int m_SecondDisplayValue = NoDisplayValue;
    int m_MapValue = 0;
    bool m_CalibrationMode = false;
    QList<int> m_DriveIds;
    TMessageDialog *m_InfoDialog = nullptr;
    TMessageDialog *m_JobDialog = nullptr;
    TAppUserLevels *m_UserLevels;
};

#endif
