/*
 * Turns a finished edit on a feature page into its effect on the console. OnFinishedEditing takes
 * the edited row and value and hands them to ApplyRow, which either stores the feature or
 * parameter itself or passes the value to a Change method that can refuse it first. A refusal
 * redraws the rows and opens a dialog saying why. A change that has to wait for a restart is not
 * applied here: it raises the restart warning, and apart from auto steer it sets a pending flag
 * that tells which change the answer belongs to.
 */
#include "TSelectFeature.h"

#include "ConsoleApplicationAccess.h"
#include "FarmDataServiceLibrary.h"
#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TApplicationServices.h"
#include "TConfigManager.h"
#include "TGen2Component.h"
#include "TISO_Manager.h"
#include "TMessageDialog.h"
#include "TNitrovaManager.h"
#include "TRemoteAssistanceWizard.h"
#include "TRestartWarningMessage.h"
#include "TScreenNavigator.h"
#include "TSelectFeatureShared.h"
#include "TSetupManager.h"
#include "TSmartRefillManager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TVirtualTerminal.h"
#include "TWirelessNetworkWizard.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QtGlobal>

#include <cstdint>

namespace {

constexpr int VirtualTerminalScreen = 11;
// The guidance modes of the AB lines, adaptive curves, identical curves, pivots and
// guidelock rows.
constexpr int GuidanceModes[] = {0, 1, 2, 3, 6};
constexpr int HighestVTFunctionInstance = 31;

// Called after changes to the cameras, job helper and virtual terminal rows, so that the set-up
// menus follow the new feature state. Without an application or set-up manager it does nothing.
void RefreshSetupMenus()
{
    TApplicationServices *application = ConsoleApplication();
    if (TSetupManager *setup = application ? application->GetSetupManager() : nullptr)
        setup->UpdateMenus();
}

// Whether the implement profile in use was chosen and loaded: named, not the default
// one, and the file the configuration holds for the implement.
bool IsImplementProfileLoaded()
{
    // An empty name, the default profile or a missing ConfigManager all count as not loaded.
    // Otherwise the implement's name has to occur somewhere in the profile path, with matching
    // case: "Boom1" is found in a path holding "Boom1", not in one holding "boom1".
    const QString implement = TSystemSettingsProxy().GetActiveImplement();
    if (implement.isEmpty() || implement == TSystemSettings::DefaultImplementProfile || !ConfigManager)
        return false;
    return ConfigManager->GetProfilePath(TConfigManager::ImplementProfile).contains(implement, Qt::CaseSensitive);
}

} // namespace

// Returns 0 once an edit was passed to ApplyRow, and the base's own result when no edit was in
// hand. IsEditing has to be asked before the base call, because that call ends the edit.
double TSelectFeature::OnFinishedEditing()
{
    // The edited row stays named after its editing ended: only an editing in hand counts.
    if (!IsEditing())
        return TInlineEdit::OnFinishedEditing();
    const int row = GetEditedRow();
    const double value = TInlineEdit::OnFinishedEditing();
    // The base's redraw read the rows again from what is stored; the edited row shows
    // the new value until its change is applied, refused or answered.
    if (TEditProperty *edited = GetProperty(row))
        edited->Value = value;
    ApplyRow(row, value);
    return 0;
}

// One dialog serves these refusals, so title and text are set anew before it is shown.
// m_noticeDialog must exist by then, as it is not checked. Callers refresh the rows first, so the
// page behind the dialog already shows the stored state.
void TSelectFeature::ShowNotice(const QString &title, const QString &text)
{
    m_noticeDialog->SetTitle(title);
    m_noticeDialog->SetMessage(text);
    m_noticeDialog->ShowWindow(true);
}

// Kinlet and guidance mode rows are ranges and are handled before the switch, which takes the
// single rows. Switch rows use the value as on or off, while rows with several options read it as
// an option number through int(value).
void TSelectFeature::ApplyRow(int row, double value)
{
    const bool on = value != 0;
    if (row >= FirstKinletRow && row <= LastKinletRow) {
        m_editedKinletRow = row;
        ChangeKinlet(on);
        return;
    }
    if (row >= FirstGuidanceModeRow && row <= LastGuidanceModeRow) {
        ChangeGuidanceMode(row, on);
        return;
    }
    switch (row) {
    case ConfigurationRow:
        m_configurationPending = true;
        ShowRestartWarning();
        break;
    case AutoSteerRow:
        // No flag: the confirmation with nothing pending is the auto steer's.
        if (on != SelectFeature::Param(SelectFeature::AutoSteerParam).toBool())
            ShowRestartWarning();
        break;
    case ReverseDetectionRow:
        SelectFeature::SetParam(SelectFeature::ManualReverseParam, on);
        break;
    case AutoSectionControlRow:
        ChangeAutoSectionControl(on);
        break;
    case VariableRateControlRow:
        if (!GetFeatureDisabledParents(SelectFeature::Feature(SelectFeature::VariableRateControlFeature)).empty()) {
            RefreshProperties();
            ShowNotice(tr("Operation Not Permitted"), tr("Please enable Advanced Mode before enabling VRC."));
        } else {
            ApplyVariableRateControl(on);
        }
        break;
    case TaskDataRow:
        ChangeTaskData(on);
        break;
    case AreaCountersRow:
        SelectFeature::SetParam(SelectFeature::AreaCounterModeParam, int(value));
        // The mode is stored before the refresh because TSelectFeatureImplement decides from the
        // stored mode whether the row for resetting job counters is shown. Going from mode 1 to
        // mode 2 hides that row at once.
        RefreshProperties();
        break;
    case ResetJobAreaCountersRow:
        SelectFeature::SetParam(SelectFeature::AreaCounterResetParam, int(value));
        break;
    case SmartRefillRow:
        if (TSmartRefillManager *refill = VerdaControllerPtr ? VerdaControllerPtr->m_smartRefillManager : nullptr)
            refill->SetFeatureEnabled(on);
        break;
    case WorkToZeroRow:
        if (IsFeatureAvailable(SelectFeature::Feature(SelectFeature::WorkToZeroFeature)) && on != IsFeatureEnabled(SelectFeature::Feature(SelectFeature::WorkToZeroFeature))) {
            // The values differ at this point, so an enabled feature is about to be switched off.
            // Work to zero is made inactive through the signal while its feature is still enabled,
            // and only then is the feature cleared.
            if (IsFeatureEnabled(SelectFeature::Feature(SelectFeature::WorkToZeroFeature)))
                emit SetWorkToZeroActive(false);
            SetFeatureEnabled(SelectFeature::Feature(SelectFeature::WorkToZeroFeature), on);
            OnSelectedFeaturesChanged();
        }
        break;
    case VirtualTerminalRow:
        if (on != IsFeatureEnabled(SelectFeature::Feature(SelectFeature::VirtualTerminalFeature)))
            ChangeVirtualTerminal(on);
        break;
    case ControlledTrafficRow:
        if (VerdaControllerPtr)
            VerdaControllerPtr->SetControlledTrafficEnabled(on);
        break;
    case FileServerRow:
        if (on != IsFeatureEnabled(SelectFeature::Feature(SelectFeature::FileServerFeature))) {
            m_fileServerPending = true;
            ShowRestartWarning();
        }
        break;
    case CamerasRow:
        SetFeatureEnabled(SelectFeature::Feature(SelectFeature::CamerasFeature), on);
        RefreshSetupMenus();
        break;
    case WaterConservationRow:
        ChangeInUseFeature(on, SelectFeature::ScraperController, SelectFeature::WaterConservationFeature);
        break;
    case JobHelperModeRow:
        // An option not offered has no index and leaves its feature off.
        SetFeatureEnabled(SelectFeature::Feature(SelectFeature::JobAssistFeature), m_jobAssistIndex >= 0 && int(value) == m_jobAssistIndex);
        // Both features are written on each change, so picking one option clears the other. With
        // quick start at index 1 and job assist at index 2, a value of 2 sets job assist and
        // clears quick start, and a value of 0 clears both.
        SetFeatureEnabled(SelectFeature::Feature(SelectFeature::QuickStartFeature), m_quickStartIndex >= 0 && int(value) == m_quickStartIndex);
        RefreshSetupMenus();
        break;
    case NitrogenSensingRow:
        // Only the pending flag is set here; the features keep their state until
        // ApplyNitrogenSensingMode runs. Choosing the mode already in use raises no warning.
        if (int(value) != m_nitrogenSensingMode) {
            m_nitrogenSensingPending = true;
            ShowRestartWarning();
        }
        break;
    case PerPointDataLoggingRow:
        if (on != IsFeatureEnabled(SelectFeature::Feature(SelectFeature::PerPointDataLoggingFeature)))
            SetFeatureEnabled(SelectFeature::Feature(SelectFeature::PerPointDataLoggingFeature), on);
        break;
    case WirelessNetworkRow:
        if (!m_wirelessNetworkWizard)
            break;
        // Switching on only opens the wizard and leaves the feature flag alone at this point.
        // Switching off disconnects first and then clears the flag.
        if (on) {
            m_wirelessNetworkWizard->ShowWindow(true);
        } else {
            m_wirelessNetworkWizard->Disconnect();
            SetFeatureEnabled(SelectFeature::Feature(SelectFeature::WirelessClientFeature), false);
        }
        break;
    case RemoteAssistanceRow:
        if (!m_remoteAssistanceWizard)
            break;
        if (on)
            m_remoteAssistanceWizard->ShowWindow(true);
        else
            m_remoteAssistanceWizard->StopRemoteAssistance();
        break;
    case CloudServicesRow:
        ChangeCloudServices(int(value));
        break;
    case HardKeySupportRow:
        // The flag is assigned rather than just set, so choosing the stored state again also
        // clears a request left pending earlier.
        m_hardKeySupportPending = on != IsFeatureEnabled(SelectFeature::Feature(SelectFeature::HardKeySupportFeature));
        if (m_hardKeySupportPending)
            ShowRestartWarning();
        break;
    case YieldMonitoringRow:
        ChangeInUseFeature(on, SelectFeature::HarvesterController, SelectFeature::YieldMonitoringFeature);
        break;
    case WeatherStationRow:
        // The value is both switch and port: 2 enables the feature and stores port 2, while 0
        // disables it and stores port 0. TSelectFeatureConsole reads a stored port of 1 or more as
        // a station in use.
        m_weatherStationSelection = int(value);
        SetFeatureEnabled(SelectFeature::Feature(SelectFeature::WeatherStationFeature), on);
        SelectFeature::SetParam(SelectFeature::WeatherStationPortParam, on ? m_weatherStationSelection : 0);
        break;
    case LockSetupMenuRow:
        SelectFeature::SetParam(SelectFeature::LockSetupMenuParam, on);
        break;
    default:
        break;
    }
}

// Keeps the feature flag and the controller's VRC thread in step. An unchanged value returns
// early, so the thread is not connected or disconnected twice. The check for disabled parent
// features is made in ApplyRow, not here, so ApplyTaskData does not pass through it.
void TSelectFeature::ApplyVariableRateControl(bool on)
{
    if (on == IsFeatureEnabled(SelectFeature::Feature(SelectFeature::VariableRateControlFeature)))
        return;
    SetFeatureEnabled(SelectFeature::Feature(SelectFeature::VariableRateControlFeature), on);
    if (VerdaControllerPtr)
        VerdaControllerPtr->ConnectVRCThread(on);
}

// Task data may change only with the master switch off and no task active, and these are checked
// before the restart question so that a refused change never leaves m_taskDataPending set. An
// unchanged value or a missing controller ends the call without a message.
void TSelectFeature::ChangeTaskData(bool on)
{
    if (!VerdaControllerPtr || on == VerdaControllerPtr->IsTaskDataEnabled())
        return;
    if (VerdaControllerPtr->IsMasterSwitchOn()) {
        RefreshProperties();
        ShowNotice(tr("Operation Not Permitted"),
                   tr("Please turn off the master switch before enabling or disabling Task Data."));
        return;
    }
    if (VerdaControllerPtr->IsTaskActive()) {
        RefreshProperties();
        ShowNotice(tr("Operation Not Permitted"), tr("Please stop the task before enabling or disabling Task Data."));
        return;
    }
    // A task controller server started without task management takes task data only
    // after a restart.
    TISO_Manager *iso = VerdaControllerPtr->GetISOManager();
    if (on && !(iso && iso->IsTaskControllerStarted())) {
        m_taskDataPending = true;
        ShowRestartWarning();
        return;
    }
    // Reached when switching off, or when switching on with the task controller already started;
    // neither needs a restart.
    ApplyTaskData(on);
}

void TSelectFeature::ApplyTaskData(bool on)
{
    if (!VerdaControllerPtr || on == VerdaControllerPtr->IsTaskDataEnabled())
        return;
    // Task data brings variable rate control with it, enabled before the mode is set. Switching
    // task data off leaves variable rate control as it is.
    if (on)
        ApplyVariableRateControl(true);
    VerdaControllerPtr->SetTaskDataMode(on);
    RefreshProperties();
}

void TSelectFeature::ChangeAutoSectionControl(bool on)
{
    if (on && !IsImplementProfileLoaded()) {
        if (TMessageDialog *dialog = GetSharedRefusalDialog()) {
            dialog->SetMessage(tr("Auto Section Control cannot be enabled if no implement profile has been selected "
                                  "and loaded successfully."));
            dialog->ShowWindow(true);
        }
        // The refusal also clears the stored feature, so section control cannot stay enabled
        // without a loaded profile. This happens even when no shared dialog is available. Only
        // this one row is redrawn.
        m_rows[AutoSectionControlRow].Value = 0;
        SetFeatureEnabled(SelectFeature::Feature(SelectFeature::AutoSectionControlFeature), false);
        OnSelectedFeaturesChanged();
        RefreshProperty(AutoSectionControlRow);
        return;
    }
    if (on == IsFeatureEnabled(SelectFeature::Feature(SelectFeature::AutoSectionControlFeature)))
        return;
    SetFeatureEnabled(SelectFeature::Feature(SelectFeature::AutoSectionControlFeature), on);
    // Either way every boom's automatic section control is armed again.
    if (VerdaControllerPtr)
        VerdaControllerPtr->EnableASC(true);
    OnSelectedFeaturesChanged();
}

void TSelectFeature::ChangeKinlet(bool on)
{
    // The offset from the first Kinlet row picks both the controller type and the feature, so the
    // three sequences must keep the same order. The third row gives offset 2, hence
    // FirstKinletController + 2 and FirstKinletFeature + 2.
    const int kinlet = m_editedKinletRow - FirstKinletRow;
    if (!on && SelectFeature::Param(SelectFeature::ControllerTypeParam).toInt() == SelectFeature::FirstKinletController + kinlet) {
        RefreshProperties();
        ShowNotice(tr("Operation Not Permitted"),
                   tr("Cannot disable this feature while it is in use. Select a different implement."));
        return;
    }
    SetFeatureEnabled(SelectFeature::Feature(SelectFeature::FirstKinletFeature + kinlet), on);
    OnSelectedFeaturesChanged();
}

// Shared by the water conservation and yield monitoring rows. Switching off is refused while the
// selected controller type is the one that depends on the feature; switching on is never refused.
void TSelectFeature::ChangeInUseFeature(bool on, int controllerType, int feature)
{
    if (!on && SelectFeature::Param(SelectFeature::ControllerTypeParam).toInt() == controllerType) {
        RefreshProperties();
        ShowNotice(tr("Operation Not Permitted"),
                   tr("Cannot disable this feature whilst it is in use. Select a different implement first."));
        return;
    }
    SetFeatureEnabled(SelectFeature::Feature(feature), on);
    OnSelectedFeaturesChanged();
}

void TSelectFeature::ChangeVirtualTerminal(bool on)
{
    SetFeatureEnabled(SelectFeature::Feature(SelectFeature::VirtualTerminalFeature), on);
    RefreshSetupMenus();
    // The cast gives null both when the screen does not exist and when it is of another type. The
    // feature and the menus are updated by then, so only the terminal's own settings are skipped.
    auto *terminal = dynamic_cast<TVirtualTerminal *>(TScreenNavigator::GetScreen(VirtualTerminalScreen));
    if (!terminal)
        return;
    if (on)
        terminal->SetupIfRequired();
    // The stored instance is clamped to 0 to 31 before it is narrowed to uint8_t: -1 becomes 0 and
    // 40 becomes 31. Without the clamp, -1 would turn into 255.
    const int instance = qBound(0, SelectFeature::Param(SelectFeature::VTFunctionInstanceParam).toInt(), HighestVTFunctionInstance);
    terminal->SetCommsOptions(on, uint8_t(instance), int32_t(SelectFeature::Param(SelectFeature::VTIdentityParam).toInt()));
}

// Mode 1 is Nitrova, mode 2 is Yara, and other values switch both off, so the two are never
// requested together. The Nitrova manager is disabled before the configuration is refreshed.
void TSelectFeature::ApplyNitrogenSensingMode(int mode)
{
    SetFeatureEnabled(SelectFeature::Feature(SelectFeature::NitrovaFeature), mode == 1);
    SetFeatureEnabled(SelectFeature::Feature(SelectFeature::YaraFeature), mode == 2);
    if (!VerdaControllerPtr)
        return;
    if (TNitrovaManager *nitrova = VerdaControllerPtr->m_nitrovaManager; nitrova && mode != 1)
        nitrova->SetEnabled(false);
    VerdaControllerPtr->RefreshConfiguration(true);
}

// Service 1 is Cropvane, 2 is Thessor, and 0 leaves both off. The Cropvane flag is written before
// its thread is updated. For Thessor the flag is read back after being set, and that state, not
// the request, decides whether the farm data library is loaded or unloaded.
void TSelectFeature::ChangeCloudServices(int service)
{
    SetFeatureEnabled(SelectFeature::Feature(SelectFeature::CropvaneFeature), service == 1);
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateCropvaneThread();
    OnSelectedFeaturesChanged();
    SetFeatureEnabled(SelectFeature::Feature(SelectFeature::ThessorFeature), service == 2);
    if (IsFeatureEnabled(SelectFeature::Feature(SelectFeature::ThessorFeature))) {
        TApplicationServices *application = ConsoleApplication();
        LoadFarmDataServiceLibrary(TGen2Component::BackgroundPtr, application ? application->GetUserLevels() : nullptr,
                                   GetAppFeatures());
    } else {
        UnloadFarmDataServiceLibrary();
    }
}

void TSelectFeature::ChangeGuidanceMode(int row, bool on)
{
    // The mode number is looked up because it is not always the row offset: the fifth row has
    // offset 4 but mode 6. The row must lie in the guidance mode range, or the index leaves the
    // table.
    const int mode = GuidanceModes[row - FirstGuidanceModeRow];
    if (!on) {
        TAppFeatures *features = GetAppFeatures();
        const QList<int> enabled = features ? features->GetEnabledGuidanceModes() : QList<int>();
        // The last enabled mode cannot be switched off. With modes 0 and 3 enabled, 3 may go, but
        // 0 is then refused.
        if (enabled.size() == 1 && enabled.first() == mode) {
            RefreshProperties();
            // One dialog, reused at each refusal.
            if (!m_guidanceModeDialog)
                m_guidanceModeDialog = new TMessageDialog(nullptr, tr("Error"), tr("Cannot disable all guidance modes."),
                                                          TMessageDialog::OkDialog, false, QPixmap());
            m_guidanceModeDialog->ShowWindow(true);
            return;
        }
    }
    SetFeatureEnabled(SelectFeature::Feature(SelectFeature::FirstGuidanceModeFeature + mode), on);
}
