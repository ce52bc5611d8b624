#ifndef TSPREADERSETTINGSCONTROLVALVE_H
#define TSPREADERSETTINGSCONTROLVALVE_H

#include "SpreaderBinTabs.h"
#include "TEditProperty.h"
#include "TInlineEdit.h"

class QHideEvent;
class QShowEvent;

// How the spreader's control valves are driven, one tab per valve: on the bin page
// (unflagged) the valves of the bin channels, regulator or proportional, two per bin
// with split belts; on the spinner page (flagged) the proportional valves of the
// spinners. Each setting is an option index in a parameter of the active tab; after
// storing, the implement logic of the affected channels is told.
class TSpreaderSettingsControlValve : public TInlineEdit
{
    Q_OBJECT

public:
    enum ERow
    {
        ValveTypeRow = 0,
        ControllerResponseRow = 1,
        AddDitherRow = 2,
        MinimumPWMRow = 3,
        MaximumPWMRow = 4,
        PWMFrequencyRow = 5,
        SoftStartRow = 6,
        SoftStopRow = 7,
        ValveSpeedRow = 8,
        CloseValveWhenOffRow = 9,
        ReverseValveRow = 10,
        MinimumOnTimeRow = 11,
        MaximumOnTimeRow = 12,
        GainSettingRow = 13,
        PWMSettingRow = 14,
        RowCount = 15,
    };

    // The most tabs the parameter blocks hold: bin valves and spinner valves.
    static constexpr int BinScreenId = 137;
    static constexpr int SpinnerScreenId = 138;
    static constexpr int MaxBinValves = SpreaderBinTabs::MaxTabs;
    static constexpr int MaxSpinnerValves = 2;

    explicit TSpreaderSettingsControlValve(QWidget *parent);
    ~TSpreaderSettingsControlValve() override;

    // The page of the spinners' valves; set once the screens exist, never cleared.
    void SetSpinnerFlag(bool spinner) { m_spinner = spinner; }
    bool IsSpinnerPage() const { return m_spinner; }

    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    void StoreSettings() override;
    void RestoreSettings() override;
    void UpdateTabBar() override;
    bool HasActivePropertyPageParameter() override;
    EParamID GetActivePropertyPageParameter() override;
    void OnActivePropertyPageLeaving() override;
    QString GetScreenTitle(const QString &suffix) override;
    QString GetIndexedButtonTooltip(int index, const QString &suffix) override;

public slots:
    double OnFinishedEditing() override;
    void OnActivePropertyPageChanged() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The title text of the tab: "Spinner" or "Bin", then the setup manager's title
    // with the flags given.
    QString ComposeTitle(int tab, int flags) const;
    void SetRowValue(int row, double value);
    void FillTimedOptions(int row, unsigned int speed);
    // Tells the implement logic of the page's channels that their settings changed.
    void NotifyChannels() const;

    bool m_spinner = false;
    int m_valveType = 1;
    bool m_addDither = false;
    int m_minimumPWM = 0;
    int m_maximumPWM = 0;
    int m_controllerResponse = 0;
    bool m_lowPWMFrequency = false;
    bool m_softStart = false;
    bool m_softStop = false;
    bool m_upperMinimumPWM = false;
    unsigned int m_valveSpeed = 0;
    bool m_closeValveWhenOff = false;
    bool m_reverseValve = false;
    int m_gainSetting = 0;
    int m_minimumOnTime = 0;
    int m_maximumOnTime = 0;
    int m_pwmSetting = 0;

    TEditProperty m_rows[RowCount];
};

#endif
