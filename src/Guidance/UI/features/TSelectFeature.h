#ifndef TSELECTFEATURE_H
#define TSELECTFEATURE_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QPointer>

#include <array>

class TMessageDialog;
class TRemoteAssistanceWizard;
class TRestartWarningMessage;
class TWirelessNetworkWizard;

// The common page of the feature screens: the same 42 rows, one per switchable feature,
// all hidden until a screen shows its own. A change is checked first and refused with
// its reason where it cannot be made now; a change that takes effect only after a
// restart is confirmed first, and the rest is applied at once to the feature set, the
// configuration and the central controller.
class TSelectFeature : public TInlineEdit
{
    Q_OBJECT

public:
    // The rows, by the feature each switches.
    enum ERow
    {
        GuidanceRow,
        ConfigurationRow,
        AutoSteerRow,
        ReverseDetectionRow,
        AutoSectionControlRow,
        VariableRateControlRow,
        TaskDataRow,
        AreaCountersRow,
        ResetJobAreaCountersRow,
        SmartRefillRow,
        WorkToZeroRow,
        FirstKinletRow,
        LastKinletRow = FirstKinletRow + 9,
        VirtualTerminalRow,
        ControlledTrafficRow,
        FileServerRow,
        CamerasRow,
        WaterConservationRow,
        JobHelperModeRow,
        NitrogenSensingRow,
        PerPointDataLoggingRow,
        WirelessNetworkRow,
        RemoteAssistanceRow,
        ConsoleSoftwareUpgradeRow,
        CloudServicesRow,
        HardKeySupportRow,
        YieldMonitoringRow,
        WeatherStationRow,
        FirstGuidanceModeRow,
        LastGuidanceModeRow = FirstGuidanceModeRow + 4,
        LockSetupMenuRow,
        RowCount,
    };

    explicit TSelectFeature(QWidget *parent);
    ~TSelectFeature() override;

    void Setup() override;
    bool SafeToCloseWindow() override { return true; }

    using TInlineEdit::setProperties;
    // Fills the 42 rows, hands them to the base and brings the feature-dependent rows up
    // to date.
    virtual void setProperties();

    TEditProperty &Row(int row) { return m_rows[row]; }
    const TEditProperty &Row(int row) const { return m_rows[row]; }

    // What the page holds for the restart protocol and the wizards.
    TMessageDialog *GetNoticeDialog() const { return m_noticeDialog; }
    TRestartWarningMessage *GetRestartWarning() const;
    TRestartWarningMessage *GetUpgradeRestartWarning() const;
    // Null where the console offers no wireless networking or no remote assistance.
    TWirelessNetworkWizard *GetWirelessNetworkWizard() const;
    TRemoteAssistanceWizard *GetRemoteAssistanceWizard() const;
    bool IsAnyChangePending() const;
    int GetWeatherStationSelection() const { return m_weatherStationSelection; }
    int GetNitrogenSensingMode() const { return m_nitrogenSensingMode; }
    // The options of the job helper row: -1 for one this console does not offer.
    int GetJobAssistIndex() const { return m_jobAssistIndex; }
    int GetQuickStartIndex() const { return m_quickStartIndex; }

    // The refusal dialog that the feature screens share, titled "Operation Not
    // Permitted"; null before the first page is set up.
    static TMessageDialog *GetSharedRefusalDialog();

signals:
    void SetWorkToZeroActive(bool active);
    void ConsoleSoftwareUpgrade();

public slots:
    double OnFinishedEditing() override;
    virtual void OnSelectedFeaturesChanged();
    void OnRestartWarningMessageOK();
    void OnRestartWarningMessageCancel();
    void OnRemoteAssistanceWizardCancelled();
    void OnRemoteAssistanceRequresWireless();
    void OnWirelessNetworkWizardCancelled(bool connected);
    void OnWirelessNetworkWizardFinished();
    void OnWirelessDisconnecting(bool disconnecting);
    void OnConsoleSoftwareUpgradeClicked();
    void OnConsoleSoftwareUpgradeRestartWarningMessageOK();

    void RefreshProperties() override;
    void OnEditOptionCustom(int row) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The rows' contents, value sources and guards.
    void FillRows();
    void FillJobHelperModeRow();
    void FillNitrogenSensingRow();
    void InstallGuards();
    void RefreshValues();
    static int ReadNitrogenSensingMode();
    static bool IsTaskDataIncompatible();

    // The changes, row by row.
    void ApplyRow(int row, double value);
    void ShowNotice(const QString &title, const QString &text);
    void ShowRestartWarning();
    void ApplyVariableRateControl(bool on);
    void ChangeTaskData(bool on);
    void ApplyTaskData(bool on);
    void ChangeAutoSectionControl(bool on);
    void ChangeKinlet(bool on);
    void ChangeInUseFeature(bool on, int controllerType, int feature);
    void ChangeVirtualTerminal(bool on);
    void ApplyNitrogenSensingMode(int mode);
    void ChangeCloudServices(int service);
    void ChangeGuidanceMode(int row, bool on);
    void ClearPendingChanges();

    std::array<TEditProperty, RowCount> m_rows;

    TMessageDialog *m_noticeDialog = nullptr;
    QPointer<TRestartWarningMessage> m_restartWarning;
    QPointer<TRestartWarningMessage> m_upgradeRestartWarning;
    QPointer<TWirelessNetworkWizard> m_wirelessNetworkWizard;
    QPointer<TRemoteAssistanceWizard> m_remoteAssistanceWizard;
    QPointer<TMessageDialog> m_guidanceModeDialog;
    int m_editedKinletRow = FirstKinletRow;
    bool m_configurationPending = false;
    bool m_fileServerPending = false;
    bool m_nitrogenSensingPending = false;
    bool m_taskDataPending = false;
    bool m_hardKeySupportPending = false;
    int m_nitrogenSensingMode = 0;
    int m_weatherStationSelection = 0;
    int m_jobHelperDisabledIndex = 0;
    int m_jobAssistIndex = 0;
    int m_quickStartIndex = 0;
};

#endif
