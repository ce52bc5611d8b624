#ifndef TSTEVRATUNING_H
#define TSTEVRATUNING_H

#include "TConfigManager.h"
#include "TTaskWindow.h"

#include <array>

class TAppUserLevels;
class TPropertySliderWidget;

// The steering tuning window: how firmly the steering holds the line once on it and
// while approaching it, the largest turning angle, the smoothing of curved waylines,
// and the settings of the steering hardware in use (the RVC-70 motor, a direct-spool
// valve, the HMV-7's disengage sensor). Each slider writes at once and, but for the
// smoothing radius, pushes the steering settings to the controller at once, so that
// the driver feels the change; Cancel writes back what the window found when shown.
// Steering may stay engaged meanwhile.
class TStevraTuning : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 25;
    static constexpr int RowHeight = 55;

    // The rows, in their order on the window.
    enum ERow
    {
        OnlineAggressivenessRow,
        ApproachAggressivenessRow,
        MaxTurningAngleRow,
        SmoothingRadiusRow,
        BrenvikSensitivityRow,
        BrenvikDeadbandRow,
        BrenvikDisengageThresholdRow,
        DirectSpoolSensitivityRow,
        DirectSpoolDeadbandRow,
        DisengageThresholdRow,
        RowCount
    };

    TStevraTuning(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;

    TPropertySliderWidget *GetRow(ERow row) const { return m_Rows[row]; }
    double GetWorkingValue(ERow row) const { return m_Values[row]; }
    // The parameter the disengage threshold row edits; -1 without one.
    int GetDisengageThresholdParam() const { return m_DisengageThresholdParam; }

public slots:
    void OnOk() override;
    void OnCancel() override;
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void HideWindow() override;
    void OnVehicleProfileLoadedSlot();
    void OnOnlineAggressivenessChanged(float newValue);
    void OnApproachAggressivenessChanged(float newValue);
    void OnMaxTurningAngleChanged(float newValue);
    void OnBrenvikDeadbandChanged(float newValue);
    void OnBrenvikSensitivityChanged(float newValue);
    void OnBrenvikDisengageThresholdChanged(float newValue);
    void OnSteeringDisengageThresholdChanged(float newValue);
    void OnSteeringDisengageTypeChanged();
    void OnSmoothingRadiusChanged(float newValue);
    void OnDirectSpoolDeadbandChanged(float newValue);
    void OnDirectSpoolSensitivityChanged(float newValue);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadValues();
    int GetDisengageSensorType() const;
    int DisengageThresholdParamFor(int type) const;
    void RefreshDisengageThreshold();
    bool IsDisengageThresholdAvailable() const;
    // A slider's value in the type of the row's working value.
    double AsRowValue(ERow row, float value) const;
    void OnRowChanged(ERow row, float value);
    void Load(ERow row);
    void Store(ERow row, double value);
    void PushToController();
    void SetRowsVisible(std::initializer_list<ERow> rows, bool visible);

    // Working values and values on entry, by row, in the units the rows show.
    std::array<double, RowCount> m_Values {50, 50, 1, 5, 100, 20, 30, 100, 20, 1};
    std::array<double, RowCount> m_EntryValues {};
    int m_DisengageThresholdParam = -1;
    std::array<TPropertySliderWidget *, RowCount> m_Rows {};
    TAppUserLevels *m_UserLevels;
};

#endif
