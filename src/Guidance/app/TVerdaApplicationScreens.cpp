/*
 * Builds the console's user interface in stages: controllers and stored defaults, dashboard
 * blocks, setup pages, main windows, then canvases, navigation buttons and signal connections.
 * Windows are registered with TScreenNavigator under numeric ids and found again by id, so a
 * window has to be added before the code that wires it runs. Feature checks decide at each stage
 * what is built, and most lookups tolerate a window that was left out. BackgroundPtr is shared
 * between the stages and carries the parent for the windows being made.
 */
#include "TVerdaApplication.h"
#include "TVerdaApplicationShared.h"

#include "Element.h"
#include "Element_widget.h"
#include "FeatureQueries.h"
#include "Prescription_wizard.h"
#include "ScreenGlobals.h"
#include "TABLine.h"
#include "TAbout.h"
#include "TActionEditor.h"
#include "TAlarm.h"
#include "TAntennaSetup.h"
#include "TAppFeatures.h"
#include "TAppliedRateManager.h"
#include "TAppUserLevels.h"
#include "TASCSections.h"
#include "TASCSetup.h"
#include "TASCTiming.h"
#include "Task_chooser.h"
#include "TBoundaryController.h"
#include "TBrandSpecifics.h"
#include "TCameraFullView.h"
#include "TCameraManager.h"
#include "TCameraMiniView.h"
#include "TCameraNetworkSettings.h"
#include "TCameraSettings.h"
#include "TCameraTriggerSettings.h"
#include "TMaxCamerasExceededDialog.h"
#include "TCanvas.h"
#include "TConfigManager.h"
#include "TConfirmPowerDown.h"
#include "TConsoleCharacteristics.h"
#include "TControlledTrafficAsDrivenWizard.h"
#include "TControlledTrafficConfig.h"
#include "TControlledTrafficImportOptimalLines.h"
#include "TControlledTrafficManager.h"
#include "TControlledTrafficNewProjectLines.h"
#include "TControlledTrafficOffsetLinesWizard.h"
#include "TControlledTrafficSplitLinesWizard.h"
#include "TCorrectionSource2.h"
#include "TCropvaneMiniView.h"
#include "TDiagnostics.h"
#include "TDiagnosticsFullView.h"
#include "TDashboard.h"
#include "TECUAdd.h"
#include "TECUUpgrade.h"
#include "TExportTaskData.h"
#include "TFeatureManager.h"
#include "TFieldController.h"
#include "TBoundaryEditWindow.h"
#include "TBoundaryOffset.h"
#include "TEditFlagPointTask.h"
#include "TFlagPointEditor.h"
#include "TFlagPointTask.h"
#include "TJobBoundaryRegions.h"
#include "TJobInfoEdit.h"
#include "TGlobalHomeScreenManager.h"
#include "TGPS.h"
#include "TGPSAdvOptions.h"
#include "TGPSBlock.h"
#include "TGPSDriftOptions.h"
#include "TGPSOutput.h"
#include "TGPSQualityManager.h"
#include "TGPSReceiver.h"
#include "TGuidanceBlock.h"
#include "TGuidelineController.h"
#include "THeadlandOptions.h"
#include "TImplement.h"
#include "TImplementType.h"
#include "TASCSettingsLocation.h"
#include "TVehicleSetup.h"
#include "TVehicleSpeedOutputSetup.h"
#include "TIncorrectPowerDown.h"
#include "TImportTaskData.h"
#include "TInsertUSBMessage.h"
#include "TInventoryManager.h"
#include "TISO_Manager.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TFieldReferencePointFailureMsgDialog.h"
#include "TECUSetup.h"
#include "TECUSimulationSettings.h"
#include "TFlagPointSetup.h"
#include "TJobsFullView.h"
#include "TJobAssistGuideWidget.h"
#include "TJobController.h"
#include "TJobExportFailedMessage.h"
#include "TJobZenfa.h"
#include "TJobZenfaResults.h"
#include "TLanguage.h"
#include "TLegal.h"
#include "TLightbarWidth.h"
#include "TLoadImplementConfirmationDialog.h"
#include "TSelectImplementDialog.h"
#include "TMapCanvas.h"
#include "TMapView.h"
#include "TMapWidget.h"
#include "TMasterStatus.h"
#include "TMMIBlock.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TMMIManager.h"
#include "TJobs.h"
#include "TNewField.h"
#include "TNewFactoryImplement.h"
#include "TNewFile.h"
#include "TNewISOECUDialog.h"
#include "TNewISOImplementWizard.h"
#include "TNH3AcknowledgeDialog.h"
#include "TNudgeOptions.h"
#include "TNudgePatternFailedMessage.h"
#include "TOffScreenButtons.h"
#include "TPermanentToolBar.h"
#include "TPointOfInterest.h"
#include "TProductSetup.h"
#include "TPushButton.h"
#include "TQuickStartSetup.h"
#include "TRemoteDataManager.h"
#include "TRemoteViewCameraManager.h"
#include "TRemoteViewECUManager.h"
#include "TRemoteViewECUSetup.h"
#include "TRemoteViewManager.h"
#include "TVncFullView.h"
#include "TVncMiniView.h"
#include "TRTKDiagnostics.h"
#include "TRestoreCoverageProgress.h"
#include "TRTKGPRSSetup.h"
#include "TRTKUHFSetup.h"
#include "TRadar.h"
#include "TSatellites.h"
#include "TSceneCoordinator.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TDrillFoldSetup.h"
#include "TSeederAlarmSetup.h"
#include "TSeederGranularSettingsControl.h"
#include "TSeederGranularSectionSense.h"
#include "TSeederGranularSettingsDrive.h"
#include "TSeederSettingsBlockedHead.h"
#include "TSeederSettingsDownforce.h"
#include "TSeederSettingsDownforcePackingFixed.h"
#include "TSeederSettingsDownforceValve.h"
#include "TSeederSettingsDrillControl.h"
#include "TSeederGranularSettingsTank.h"
#include "TSeederLiquidSettingsControlValve.h"
#include "TSeederLiquidSettingsFlow.h"
#include "TSeederLiquidSettingsPressure.h"
#include "TSeederLiquidSettingsTank.h"
#include "TSeederNH3SettingsControlValve.h"
#include "TSeederNH3SettingsFlow.h"
#include "TSeederNH3SettingsPressure.h"
#include "TSeederNH3SettingsTank.h"
#include "TSeederSettingsFan.h"
#include "TSeederSettingsPackForceSetup.h"
#include "TSeederSettingsPump.h"
#include "TSeederTankGrouping.h"
#include "TSpreaderAlarmSetup.h"
#include "TSpreaderSectionTiming.h"
#include "TSpreaderSettingsActuatorSetup.h"
#include "TSpreaderSettingsBin.h"
#include "TSpreaderSettingsControlValve.h"
#include "TSpreaderSettingsSpinner.h"
#include "TSelectFile.h"
#include "TSerialPortSetup.h"
#include "TSectionSwitchSetup.h"
#include "TSelectProfile.h"
#include "TNewVehicle.h"
#include "TVehicleType.h"
#include "TSetupManager.h"
#include "TGeneralAlarmSetup.h"
#include "THarvesterAlarmSetup.h"
#include "THarvesterSettingsYield.h"
#include "TImplementAlarmSetup.h"
#include "TImplementEventAudio.h"
#include "TSignalsBlock.h"
#include "TSmartRefillView.h"
#include "TSpeedSetup.h"
#include "TSprayerAlarmSetup.h"
#include "TEncoderSetup.h"
#include "TEnvironment.h"
#include "TISOBUSImpFunctionSettings.h"
#include "TImplementInputSetup.h"
#include "TKeypadSetup.h"
#include "TSensorSetup.h"
#include "TSprayerSettingsControlValve.h"
#include "TSprayerSettingsFlow.h"
#include "TSprayerSettingsPressure.h"
#include "TSprayerSettingsPressureControl.h"
#include "TSprayerSettingsPumpSpeed.h"
#include "TSprayerSettingsTank.h"
#include "TSteeringAlarms.h"
#include "TTimeDateSetup.h"
#include "TUnitsSetup.h"
#include "TSteeringStatus.h"
#include "TStevraAdvancedTuning.h"
#include "TStevraCalibration.h"
#include "TStevraCompassCalibration.h"
#include "TStevraHPInitSeeding.h"
#include "TStevraLineWarning.h"
#include "TStevraMaxPointsExceeded.h"
#include "TStevraMINSCalibration.h"
#include "TStevraSteeringControllerSetup.h"
#include "TStevraTestValidation.h"
#include "TStevraTiltCalibration.h"
#include "TStevraTuning.h"
#include "TStevraWASCalibration.h"
#include "TStevraWASTuning.h"
#include "TSwitchBox.h"
#include "TSwitchBoxSetup.h"
#include "TSelectFeatureConsole.h"
#include "TSelectFeatureGuidance.h"
#include "TSelectFeatureImplement.h"
#include "TSelectFeatureKinlets.h"
#include "TSelectFeatureMMI.h"
#include "TSelectFeatureWireless.h"
#include "TSystemInfomation.h"
#include "TTaskControllerSetup.h"
#include "TTaskTotals.h"
#include "TTimeBlock.h"
#include "TUSBErrorMessage.h"
#include "TUserAccessLevel.h"
#include "TUserControls.h"
#include "TUtilities.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"
#include "TVerdaEventManager.h"
#include "TVirtualTerminal.h"
#include "TVirtualTerminalCanvas.h"
#include "TVirtualTerminalSetup.h"
#include "TVncBlock.h"
#include "TVncPopupWindow.h"
#include "TVRCLoadFiles.h"
#include "TVRCWizard.h"
#include "TWeatherAPI.h"
#include "TWeatherBlock.h"
#include "TWeatherStation.h"
#include "TWorkerThread.h"
#include "TWorkToZeroManager.h"
#include "TWorkToZeroMiniView.h"

#include <QFileInfo>

#include <tuple>

using namespace VerdaApplicationShared;

namespace {

constexpr EParamID SystemInformationIconParam = EParamID(14482);
constexpr int DiagnosticsCanvasFeature = 62;
constexpr int ASCFeature = 14;
constexpr int SmartRefillFeature = 92;
constexpr int CropvaneFeature = 13;
constexpr int PlanningRecordFeature = 91;
constexpr int OffScreenButtonSize = 1;

// Creates a canvas and adds it to the main screen at once, so callers only set its background and
// flags. A null name leaves the object name unset, as for the general canvas.
TCanvas *NewCanvas(const char *name)
{
    auto *canvas = new TCanvas(MainScreen);
    if (name)
        canvas->setObjectName(QLatin1String(name));
    MainScreen->AddCanvas(canvas, 0);
    return canvas;
}

// Shorthand for the lookup by id. The result depends on what has been added so far, so it is meant
// for the stages after CreateScreens or for a window added just before.
TWindow *Screen(int id)
{
    return TScreenNavigator::GetScreen(id);
}

} // namespace

// Needs the windows of CreateScreens, because the navigation buttons and the virtual terminal look
// them up by id. Within the method the canvases come first, since RegisterNavigationButtons hands
// them to the buttons.
void TVerdaApplication::BuildMainScreenFurniture()
{
    const bool core = m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature));
    if (core) {
        // Made only with the core console feature, which is why GetMapWidget and
        // IsQuickStartActive test m_MapCanvas before using it.
        m_MapCanvas = new TMapCanvas(MainScreen, m_UserLevels, m_AppFeatures);
        MainScreen->AddCanvas(m_MapCanvas, 0);
    }
    m_PermanentToolBar = new TPermanentToolBar(MainScreen);
    MainScreen->SetPermanentToolBar(m_PermanentToolBar);
    // The toolbar starts hidden; adding it to the main screen does not put it on display.
    m_PermanentToolBar->hide();

    // Null without a controller. The condition below tests functions before it goes through
    // m_VerdaController, so a set value also proves that the controller exists.
    TMMIFunctionManager *const functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr;
    if (core && functions && m_VerdaController->m_mmiGuidanceFunctions)
        m_VerdaController->m_mmiGuidanceFunctions->Attach(m_MapCanvas, m_PermanentToolBar, m_GuidelineController);
    // The console's own ISO client offers the toolbar's master switch and the hard keys
    // to the implements.
    constexpr int ConsoleISOClientFeature = 17;
    TISO_Manager *const iso = m_VerdaController ? m_VerdaController->m_isoManager : nullptr;
    // The main-thread interface is given the toolbar and the function manager only while the ISO
    // manager is running and the console's own client is available. Otherwise neither is offered
    // to the implements.
    if (iso && iso->isRunning() && m_AppFeatures->IsAvailable(Feature(ConsoleISOClientFeature))) {
        iso->GetMainThreadAPI()->SetPermanentToolBar(m_PermanentToolBar);
        iso->GetMainThreadAPI()->SetMMIFunctionManager(functions);
    }

    // The panel exists on every console, but its buttons are built only where the console has none
    // of its own. eventFilter forwards mouse presses to the panel under the same condition, so the
    // two tests have to stay alike.
    m_OffScreenButtonPanel = new TOffScreenButtons(MainScreen);
    if (!m_ConsoleCharacteristics->HasOffscreenButtons())
        BuildOffScreenButtons();

    // The canvases in which the navigation buttons open their windows.
    const bool cameras = m_AppFeatures->IsAvailable(Feature(CamerasFeature));
    // The camera canvas depends on the same feature as the camera windows and the camera
    // navigation button. cameras is read once so that the canvas and its background below agree.
    if (cameras)
        m_CameraCanvas = NewCanvas("Camera Canvas");
    TCanvas *const systemInfo = NewCanvas("System Info Canvas");
    auto *const virtualTerminal = new TVirtualTerminalCanvas(MainScreen, m_AppFeatures);
    virtualTerminal->setObjectName(QStringLiteral("Virtual Terminal Canvas"));
    MainScreen->AddCanvas(virtualTerminal, 0);
    TCanvas *const inventory = NewCanvas("Inventory Manager Canvas");
    // Null when mini views are in use. The buttons that are given this canvas then have none to
    // open their window in.
    TCanvas *const general = USE_MINI_VIEWS ? nullptr : NewCanvas(nullptr);
    systemInfo->SetBackground(173, 0, 0);
    // Only a screen 600 high shifts the backgrounds of the diagnostics and terminal canvases, by
    // the navigation bar plus one mini window. Any other height, such as 768, gives an offset of
    // 0.
    const int navigationOffset = SCREEN_HEIGHT == 600 ? NAVBAR_WIDTH + MINI_WINDOW_SIZE : 0;
    // Diagnostics shares the general canvas, which may be null, unless its feature gives it a
    // canvas of its own below.
    TCanvas *diagnostics = general;
    if (m_AppFeatures->IsAvailable(Feature(DiagnosticsCanvasFeature))) {
        diagnostics = NewCanvas("Diagnostics Canvas");
        diagnostics->SetBackground(175, navigationOffset, 0);
        diagnostics->m_IsPublic = false;
    }
    virtualTerminal->SetBackground(174, navigationOffset, 0);
    virtualTerminal->m_IsPublic = false;
    // The terminal window is added by CreateMainWindows whether or not its feature is enabled, so
    // it is normally found here. If it is missing, the canvas is still added but stays unattached.
    if (auto *terminal = dynamic_cast<TVirtualTerminal *>(Screen(VirtualTerminalScreen)))
        terminal->AttachCanvas(virtualTerminal);
    inventory->SetBackground(174, 0, 0);
    if (cameras)
        m_CameraCanvas->SetBackground(173, NAVBAR_WIDTH + MINI_WINDOW_SIZE, 0);

    constexpr int JobAssistGroup = 0;
    constexpr int JobAssistSteps = 12;
    // Makes guides for steps 0 to 11 of group 0. Each is set up before the main screen receives
    // it, and has no parent when it is created.
    for (int step = 0; step < JobAssistSteps; ++step) {
        auto *guide = new TJobAssistGuideWidget(nullptr, JobAssistGroup, step);
        guide->Setup();
        MainScreen->AddGuideWidget(JobAssistGroup, guide);
    }

    // Called once the canvases above exist and before the setup button, which is registered
    // separately because it uses its own call and the setup manager as its window.
    RegisterNavigationButtons(systemInfo, general, diagnostics, inventory);

    // Kept in a member, unlike most canvases here, because OnBrightnessChanged changes its
    // background later. Its starting background, 177, is the one that slot also sets for day mode.
    m_SetupCanvas = NewCanvas("Setup Canvas");
    m_SetupCanvas->SetBackground(177, 0, 0);
    m_SetupCanvas->m_IsPublic = false;
    // The id 23 is the one OnSetupMenuButtonUpdateTimeout uses to enable or disable the button, so
    // the two must stay equal.
    MainScreen->AddSetupNavigationButton(23, QStringLiteral("NavSetup"), m_SetupCanvas, m_SetupManager,
                                         tr("Setup", "ToolTip"));
    // Tells the main screen that the set is complete, so a button added later in this method would
    // come after the notice.
    MainScreen->NavigationButtonsAdded();
}

// Builds the row from a table, one entry per button. An entry's position is its index in
// m_OffScreenButtons, and OnUSBInsert and OnUpdateOffScreenButtons reach the eject and home
// buttons by that index.
void TVerdaApplication::BuildOffScreenButtons()
{
    // Visibility is worked out anew each time the row asks to be shown, because the drive, the
    // setup state and the legal notice may have changed since the last time.
    connect(m_OffScreenButtonPanel, &TOffScreenButtons::ShowButtons, this, &TVerdaApplication::OnUpdateOffScreenButtons);
    MainScreen->SetOffScreenButtons(m_OffScreenButtonPanel);
    MainScreen->GetWindowManager()->SetOffScreenButtons(m_OffScreenButtonPanel);
    // The two home buttons act on m_GlobalHomeScreenManager, so their rows are marked present only
    // when the home screens feature is available.
    const bool homeScreens = m_AppFeatures->IsAvailable(Feature(GlobalHomeScreensFeature));
    // The slots are given as text because the receivers are of different classes and are held here
    // as plain QObject pointers. Such connections are matched by name at run time, so a renamed
    // slot has to be changed here too; the compiler will not point it out.
    const struct
    {
        const char *name;
        QString tooltip;
        QObject *receiver;
        const char *slot;
        bool flags[3];
        bool present;
    } rows[] = {
        {"OffscreenPowerIcon", tr("Power Down"), this, SLOT(OnRequestPowerDown()), {false, true, true}, true},
        {"OffscreenHintIcon", QString(), MainScreen, SLOT(ToggleToolTips()), {false, true, true}, true},
        {"OffscreenUSBEjectIcon", tr("Eject USB Media"), MainScreen, SLOT(OnUSBButtonClick()), {false, true, true}, true},
        {"OffscreenScreenshotIcon", tr("Take Screenshot"), MainScreen, SLOT(TakeScreenShot()), {false, true, false},
         true},
        {"OffscreenHomeSetup", tr("Configure Home Screens"), m_GlobalHomeScreenManager, SLOT(Save()),
         {false, true, true}, homeScreens},
        {"OffscreenHome", tr("Go to Home Screen"), m_GlobalHomeScreenManager, SLOT(Load()), {false, true, true},
         homeScreens},
        {"OffscreenBrightnessDecreaseIcon", tr("Decrease Screen Brightness"), this,
         SLOT(OnBrightnessDecreaseKeyPressed()), {true, false, true}, true},
        {"OffscreenBrightnessIncreaseIcon", tr("Increase Screen Brightness"), this,
         SLOT(OnBrightnessIncreaseKeyPressed()), {true, false, true}, true},
        {"OffscreenBrightnessAutoIcon", tr("Toggle Brightness Mode"), this, SLOT(OnBrightnessModeCycleKeyPressed()),
         {false, false, true}, true},
    };
    int slot = 0;
    for (const auto &row : rows) {
        // The position advances for absent rows as well. Without home screens the entries 4 and 5
        // are passed over and the brightness decrease button is still number 6. The reference
        // makes the assignment below fill the array itself.
        TPushButton *&member = m_OffScreenButtons[slot++];
        if (!row.present)
            continue;
        member = new TPushButton(m_OffScreenButtonPanel, QString(), SharedPixmapId(9), SharedPixmapId(10),
                                 OffScreenButtonSize, row.tooltip);
        member->setObjectName(QLatin1String(row.name));
        // The three flags go to the panel unchanged. Take care to keep their order when adding a
        // row.
        m_OffScreenButtonPanel->AddOffScreenButton(member, row.receiver, row.slot, row.flags[0], row.flags[1],
                                                   row.flags[2]);
    }
}

// Gives each window its button. The first argument is a fixed button id, which other methods use
// again to change icon, tool tip or state; where both window arguments are used, the first is the
// mini view and the second the full view. A button whose feature is absent leaves its id unused,
// and the others are not renumbered.
void TVerdaApplication::RegisterNavigationButtons(TCanvas *systemInfo, TCanvas *general, TCanvas *diagnostics,
                                                  TCanvas *inventory)
{
    const bool core = m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature));
    const auto available = [this](int feature) { return m_AppFeatures->IsAvailable(Feature(feature)); };
    MainScreen->AddNavigationButton(0, QStringLiteral("NavSystemInformation"), Screen(1), systemInfo, Screen(2),
                                    tr("System Information", "ToolTip"), false);
    // A configured image can replace the standard icon of button 0. An empty setting, a path that
    // does not exist or a file that cannot be read as an image each leave the standard icon in
    // place.
    const QString icon = ConfigManager->GetParam(SystemInformationIconParam).toString();
    if (!icon.isEmpty() && QFileInfo::exists(icon)) {
        const QImage image(icon);
        if (!image.isNull())
            MainScreen->SetNavigationButtonIcon(0, image);
    }
    if (core) {
        // The map canvas and the map view window both exist only with the core console feature, so
        // this button has to stay inside the test.
        MainScreen->AddNavigationButton(1, QStringLiteral("NavGuidance"), Screen(MapViewScreen), m_MapCanvas, nullptr,
                                        tr("Guidance", "ToolTip"), false);
        MainScreen->AddNavigationButton(2, QStringLiteral("NavGPS"), Screen(3), general, nullptr,
                                        tr("GPS Information", "ToolTip"), false);
        // The canvas follows the full view: if window 7 was created the button opens in the system
        // information canvas, otherwise in the general one and without a full view.
        MainScreen->AddNavigationButton(4, QStringLiteral("NavJobReport"), Screen(6),
                                        Screen(7) ? systemInfo : general, Screen(7),
                                        tr("Job Information", "ToolTip"), false);
        MainScreen->AddNavigationButton(1, QStringLiteral("NavGuidance"), tr("Guidance", "ToolTip"));
    }
    if (available(ASCFeature))
        MainScreen->AddNavigationButton(5, QStringLiteral("NavASC"), Screen(4), general, nullptr,
                                        tr("Auto Section Control Configuration", "ToolTip"), false);
    if (available(RateControlFeature))
        MainScreen->AddNavigationButton(10, QStringLiteral("NavSwitchbox"), Screen(SwitchBoxScreen), general,
                                        nullptr, tr("Virtual Switchbox", "ToolTip"), false);
    // Registered without a feature check. The canvas handed in is either the separate diagnostics
    // canvas or the general one, as chosen by the caller.
    MainScreen->AddNavigationButton(3, QStringLiteral("NavDiagnostics"), Screen(8), diagnostics, Screen(9),
                                    tr("System Diagnostics", "ToolTip"), false);
    if (available(WeatherFeature))
        MainScreen->AddNavigationButton(18, QStringLiteral("NavWeather"), Screen(10), general, nullptr,
                                        tr("Weather Station", "ToolTip"), false);
    // Smart refill, like work to zero below, has neither canvas nor full view, so its button works
    // with the mini view alone.
    if (available(SmartRefillFeature))
        MainScreen->AddNavigationButton(14, QStringLiteral("NavSmartRefill"), Screen(20), nullptr, nullptr,
                                        tr("Smart Refill", "ToolTip"), false);
    if (available(WorkToZeroFeature))
        MainScreen->AddNavigationButton(17, QStringLiteral("NavWorkToZero"), Screen(5), nullptr, nullptr,
                                        tr("Work to Zero", "ToolTip"), false);
    // The remote views register their own buttons, because how many there are and whether they
    // have a full view is known only from the remote view manager.
    RegisterRemoteViewButtons(systemInfo);
    if (available(CropvaneFeature))
        MainScreen->AddNavigationButton(15, QStringLiteral("NavCropvane"), Screen(102), general, nullptr,
                                        tr("Cropvane", "ToolTip"), false);
    if (available(CamerasFeature))
        MainScreen->AddNavigationButtonWithIcon(19, QStringLiteral("NavVideoCamera"), QStringLiteral("NavVideoCamera"),
                                                Screen(12), m_CameraCanvas, Screen(CameraFullViewScreen),
                                                tr("Camera Display", "ToolTip"), false);
    if (core)
        MainScreen->AddCanvasNavigationButton(24, QStringLiteral("NavInventoryManager"), inventory, Screen(103),
                                              tr("Inventory Manager", "ToolTip"));
}

namespace {

// The application's tool tips, with and without an icon, and their clearing.
void ConnectRemoteViewToolTips(TRemoteViewManager *remoteViews, QWidget *window)
{
    // Connected by text because the mini view, the popup and the full view reach this function as
    // plain widgets, whose class does not declare the slots. Each of the three must therefore have
    // slots with exactly these signatures; a mismatch shows up only as a warning at run time.
    QObject::connect(remoteViews, SIGNAL(NewTooltip(int, int, int, int, int, int, QString)), window,
                     SLOT(OnNewTooltip(int, int, int, int, int, int, QString)));
    // The second form of the signal carries an image after the text. Both forms are needed, since
    // a tool tip is announced through one or the other.
    QObject::connect(remoteViews, SIGNAL(NewTooltip(int, int, int, int, int, int, QString, QImage)), window,
                     SLOT(OnNewTooltip(int, int, int, int, int, int, QString, QImage)));
    QObject::connect(remoteViews, SIGNAL(ClearAllToolTips(int)), window, SLOT(OnClearAllToolTips(int)));
}

} // namespace

// Numbers the windows made by CreateRemoteViewWindows, connects them and gives each view a button.
// For index 1 the full view is window 15 and the mini view window 17. The two ranges start at 14
// and 16, so a third view would need other ids.
void TVerdaApplication::RegisterRemoteViewButtons(TCanvas *systemInfo)
{
    TRemoteViewManager *const remoteViews = m_VerdaController->m_remoteViewManager;
    if (!remoteViews)
        return;
    for (int index = 0; index < RemoteViewCount; ++index) {
        // The mini view decides whether there is a button at all. A view that has only a full view
        // is skipped here, even though its window was created.
        if (!remoteViews->HasMiniView(index))
            continue;
        // The windows were added as TVncMiniView, TVncPopupWindow and TVncFullView but are sought
        // here through their remote-view types. A window of another kind under the id gives null
        // and is left unconnected, while the button is still added.
        if (auto *mini = dynamic_cast<TRemoteViewMiniView *>(Screen(16 + index))) {
            // Each window is told its number before it is connected, so it knows which remote view
            // it stands for when the first signal arrives.
            mini->SetNumber(index);
            connect(remoteViews, &TRemoteViewManager::RemoteViewTitleChange, mini,
                    &TRemoteViewMiniView::OnRemoteViewTitleChange);
            ConnectRemoteViewToolTips(remoteViews, mini);
        }
        if (auto *popup = dynamic_cast<TRemoteViewPopupWindow *>(Screen(FirstRemoteViewPopupScreen + index))) {
            popup->SetNumber(index);
            ConnectRemoteViewToolTips(remoteViews, popup);
        }
        // Gives NavExtApp0 for the first view and NavExtApp1 for the second.
        const QString name = QStringLiteral("NavExtApp%1").arg(index);
        if (remoteViews->HasFullView(index)) {
            if (auto *full = dynamic_cast<TRemoteViewFullView *>(Screen(14 + index))) {
                full->SetNumber(index);
                connect(remoteViews, &TRemoteViewManager::MaximizeFullView, full,
                        &TRemoteViewFullView::OnMaximizeFullView);
                ConnectRemoteViewToolTips(remoteViews, full);
            }
            // The id follows the same sum as in OnRemoteViewIconChange and
            // OnRemoteViewTooltipChange, which later replace the icon and tool tip of this button.
            MainScreen->AddNavigationButtonWithIcon(FirstRemoteViewButton + index, QStringLiteral("REQ_ICON"), name,
                                                    Screen(16 + index), systemInfo, Screen(14 + index), QString());
        } else {
            // Without a full view there is nothing to maximise, so the button gets neither canvas
            // nor second window.
            MainScreen->AddNavigationButtonWithIcon(FirstRemoteViewButton + index, QStringLiteral("REQ_ICON"), name,
                                                    Screen(16 + index), nullptr, nullptr, QString(), false);
        }
    }
}

// Null on a console without the map canvas, so callers have to test the result, as WireMapView
// does.
TMapWidget *TVerdaApplication::GetMapWidget() const
{
    return m_MapCanvas ? m_MapCanvas->GetMapWidget() : nullptr;
}

// Connects the map window, the touch input and the editors to the two scene coordinators. It needs
// the windows of CreateMainWindows and the canvas of BuildMainScreenFurniture. Whatever is missing
// is passed over, and without the map window nothing at all is connected.
void TVerdaApplication::WireMapView()
{
    auto *mapView = dynamic_cast<TMapView *>(TScreenNavigator::GetScreen(MapViewScreen));
    if (!mapView)
        return;

    if (TSceneCoordinator *mainMap = m_VerdaController->GetSceneCoordinator(MainMapView)) {
        // The map window redraws when the coordinator reports a finished scene, not when a touch
        // is received.
        connect(mainMap, &TSceneCoordinator::SceneReady, mapView, &TMapView::RefreshMap);
        if (const TMapWidget *widget = GetMapWidget()) {
            // A press is handled as a move. The points reach the rendering thread in the
            // order they were given.
            connect(widget, &TMapWidget::TouchModePressed, mainMap, &TSceneCoordinator::OnTouchModeMoved,
                    Qt::QueuedConnection);
            connect(widget, &TMapWidget::TouchModeMoved, mainMap, &TSceneCoordinator::OnTouchModeMoved,
                    Qt::QueuedConnection);
            // The release is queued like the moves, so it cannot overtake a move that was sent
            // before it and end a drag too early.
            connect(widget, &TMapWidget::TouchModeReleased, mainMap, &TSceneCoordinator::OnTouchModeReleased,
                    Qt::QueuedConnection);
            connect(widget, &TMapWidget::PanModeMoved, mainMap, &TSceneCoordinator::OnPanModeMoved,
                    Qt::QueuedConnection);
            connect(widget, &TMapWidget::MapRecentre, mainMap, &TSceneCoordinator::OnMapRecentre,
                    Qt::QueuedConnection);
        }
        // A pick handler is set for each layer whose window exists. Picks on boundaries go to the
        // boundary editor and those on flag points to the flag point editor.
        if (TWindow *boundaryEdit = TScreenNavigator::GetScreen(BoundaryEditScreen))
            mainMap->SetPickHandler(TLayer::ActiveBoundaryLayer, boundaryEdit);
        if (TWindow *flagPointEdit = TScreenNavigator::GetScreen(EditFlagPointScreen))
            mainMap->SetPickHandler(TLayer::FlagPointLayer, flagPointEdit);
        if (TWindow *flagPointTask = TScreenNavigator::GetScreen(FlagPointTaskScreen)) {
            // Connected by text because the window is held as a TWindow, which does not offer
            // these signals. While the flag point task runs it can block picking on a layer, and
            // it must unblock that layer again through the second connection.
            connect(flagPointTask, SIGNAL(BlockPickForLayer(TLayer::ELayerType)), mainMap,
                    SLOT(OnBlockPickForLayer(TLayer::ELayerType)));
            connect(flagPointTask, SIGNAL(UnblockPickForLayer(TLayer::ELayerType)), mainMap,
                    SLOT(OnUnblockPickForLayer(TLayer::ELayerType)));
        }
        // For the controlled traffic lines the manager itself takes the picks, not a window, so
        // this does not depend on a screen having been created.
        if (TControlledTrafficManager *traffic = m_VerdaController->m_controlledTrafficManager)
            mainMap->SetPickHandler(TLayer::ControlledTrafficLinesLayer, traffic);
    }
    // The mini map is only refreshed. It gets no touch connections and no pick handlers, so input
    // on the map widget acts on the main map alone.
    if (TSceneCoordinator *miniMap = m_VerdaController->GetSceneCoordinator(MiniMapView))
        connect(miniMap, &TSceneCoordinator::SceneReady, mapView, &TMapView::RefreshMiniMap);
}

// Links the application with the power-down window, the event manager and the brightness
// controller. It looks up a window and uses m_EventManager, so it has work to do only after
// CreateScreens.
void TVerdaApplication::ConnectSystemSignals()
{
    // The confirmation window is found by id and held as a TWindow, so its Ok signal is connected
    // by text.
    if (TWindow *confirmPowerDown = TScreenNavigator::GetScreen(ConfirmPowerDownScreen))
        connect(confirmPowerDown, SIGNAL(Ok()), this, SLOT(OnPowerDownConfirmed()));
    // These connections belong to the event manager of the moment. CreateScreens puts a new one in
    // place, and the connections do not move over to it.
    if (m_EventManager) {
        connect(m_EventManager, &TVerdaEventManager::USBPresent, this, &TVerdaApplication::OnUSBInsert);
        connect(this, &TGen2Application::showBrightnessMessage, m_EventManager,
                &TVerdaEventManager::showBrightnessMessage);
    }
    // Completes the path of the brightness keys: the key handlers emit a signal on the
    // application, the controller changes the level, and its brightnessChanged signal returns to
    // the event manager and to OnBrightnessChanged.
    if (TBrightnessController *brightness = m_VerdaController->m_brightnessController) {
        connect(this, qOverload<double>(&TGen2Application::increaseBrightness), brightness,
                &TBrightnessController::increaseBrightness);
        connect(this, qOverload<double>(&TGen2Application::decreaseBrightness), brightness,
                &TBrightnessController::decreaseBrightness);
        connect(this, &TGen2Application::cycleBrightnessMode, brightness, &TBrightnessController::cycleBrightnessMode);
        // brightnessChanged is overloaded, so the form with mode and level has to be picked by
        // name. It is kept in a variable because both receivers below connect to the same form.
        const auto modeAndLevel = qOverload<TBrightnessController::Mode, double>(&TBrightnessController::brightnessChanged);
        if (m_EventManager)
            connect(brightness, modeAndLevel, m_EventManager, &TVerdaEventManager::onBrightnessChanged);
        // Connected outside the event manager test, so the setup background follows the mode even
        // without an event manager.
        connect(brightness, modeAndLevel, this, &TVerdaApplication::OnBrightnessChanged);
    }
    if (m_EventManager)
        connect(m_EventManager, &TVerdaEventManager::LegalAcknowledged, this, &TVerdaApplication::OnLegalAcknowledged);
}

// Passes the remote view manager's requests to the slots of this class. Each slot checks the view
// number itself, so the connections need no filter.
void TVerdaApplication::ConnectRemoteViews()
{
    TRemoteViewManager *remoteViews = m_VerdaController->m_remoteViewManager;
    if (!remoteViews)
        return;
    connect(remoteViews, &TRemoteViewManager::RemoteViewToolTipChange, this,
            &TVerdaApplication::OnRemoteViewTooltipChange);
    connect(remoteViews, &TRemoteViewManager::RemoteViewIconChange, this, &TVerdaApplication::OnRemoteViewIconChange);
    connect(remoteViews, &TRemoteViewManager::RemoteViewShowPopup, this, &TVerdaApplication::OnRemoteViewShowPopup);
    connect(remoteViews, &TRemoteViewManager::RemoteViewHidePopup, this, &TVerdaApplication::OnRemoteViewHidePopup);
    // The camera manager is optional. Its two signals form a pair: the first saves the present
    // view and shows a camera, the second puts the saved view back.
    if (TRemoteViewCameraManager *remoteCameras = m_VerdaController->m_remoteViewCameraManager) {
        connect(remoteCameras, &TRemoteViewCameraManager::ShowCameraFullView, this,
                &TVerdaApplication::OnShowCameraFullView);
        connect(remoteCameras, &TRemoteViewCameraManager::ShowCameraRestore, this,
                &TVerdaApplication::OnShowCameraRestore);
    }
    // Started last, so that a signal sent during or right after the start already finds its slot
    // connected.
    remoteViews->Start();
}

// Creates the controllers in the order in which they depend on one another. The base class goes
// first, then the navigation settings, and the objects that only some features need are left
// uncreated when the feature is absent.
void TVerdaApplication::InitialiseSettings()
{
    TGen2Application::InitialiseSettings();
    const bool core = m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature));
    if (core) {
        CreateNavigationSettings();
        // Made before the main controller, although its worker thread comes from that controller.
        // The thread is therefore handed over further down, once the main controller exists.
        m_BoundaryController = new TBoundaryController(m_AppFeatures);
    }
    // Must exist before the alarms, the worker thread and the swath connections below, which all
    // go through it.
    m_VerdaController = new TVerdaController(m_UserLevels, m_AppFeatures);
    if (core)
        m_FieldController = new TFieldController;
    if (m_AppFeatures->IsAvailable(Feature(GuidelineFeature)))
        m_GuidelineController = new TGuidelineController(m_AppFeatures);
    if (core)
        m_JobController = new TJobController(m_AppFeatures);
    if (m_AppFeatures->IsAvailable(Feature(RateControlFeature)))
        m_AppliedRateManager = new TAppliedRateManager;
    if (core)
        m_GPSQualityManager = new TGPSQualityManager;
    // The pointer stands in for the feature check: only the core console feature creates the
    // boundary controller.
    if (m_BoundaryController)
        m_BoundaryController->SetWorkerThread(m_VerdaController->m_workerThread);

    // Gives certain alarms a button that leads to the screen where the cause can be dealt with.
    // The texts are translated when this runs, so the language has to be settled by then.
    const std::tuple<TAlarm *, int, QString> goToScreens[] = {
        {m_VerdaController->m_timeEntryAlarm, TimeDateSetupScreen, tr("Go To Time/Date Setup")},
        {m_VerdaController->m_gpsFirmwareMismatchAlarm, GPSReceiverSetupScreen, tr("Go To GPS Receiver Setup")},
        {m_VerdaController->m_tarkelFirmwareMismatchAlarm, ECUSetupScreen, tr("Go To ECU Setup")},
        {m_VerdaController->m_wirelessConnectionLostAlarm, AlarmSetupScreen, tr("Go To Alarm Setup")},
    };
    for (const auto &[alarm, screen, text] : goToScreens) {
        // An alarm that was not created is passed over, and the remaining rows are still applied.
        if (alarm) {
            alarm->m_GoToScreenId = screen;
            alarm->m_GoToButtonText = text;
        }
    }

    if (m_GuidelineController) {
        // A nudge and a change of guideline mode both move the lines to follow, so each has the
        // swaths updated by the same slot.
        connect(m_GuidelineController, &TGuidelineController::NudgeChanged, m_VerdaController,
                &TVerdaController::UpdateSwaths);
        connect(m_GuidelineController, &TGuidelineController::GuidelineModeChanged, m_VerdaController,
                &TVerdaController::UpdateSwaths);
    }
}

// Brings stored settings into line with what this console and its features offer. Some values are
// overwritten on each call and others filled in only when missing, so check which kind applies
// before adding one.
void TVerdaApplication::ApplyConfigurationDefaults()
{
    // Without mini views their assignments and the view they open are cleared.
    if (!USE_MINI_VIEWS) {
        for (int id : {12828, 12829, 12830})
            ConfigManager->SetParam(EParamID(id), -1, true);
        ConfigManager->SetParam(EParamID(12834), 0, true);
        // A stored 1 is kept. Any other value, for example 5, is replaced by 23.
        if (ConfigManager->GetParam(EParamID(12831)).toInt() != 1)
            ConfigManager->SetParam(EParamID(12831), 23, true);
    }
    constexpr int DefaultComPortsFeature = 21;
    // Written whenever the feature is available, without looking at what is stored, so ports
    // chosen earlier are replaced by the console's own on each call.
    if (m_AppFeatures->IsAvailable(Feature(DefaultComPortsFeature))) {
        ConfigManager->SetParam(EParamID(12568), m_ConsoleCharacteristics->GetDefaultGPSInputComPort(), true);
        ConfigManager->SetParam(EParamID(12608), m_ConsoleCharacteristics->GetDefaultGPSOutputComPort(), true);
        ConfigManager->SetParam(EParamID(12674), m_ConsoleCharacteristics->GetDefaultKINLETSComPort(), true);
    }
    constexpr EParamID KeepAliveEnabledParam = EParamID(12576);
    constexpr EParamID MMINoComsAlarmParam = EParamID(13425);
    if (m_BrandSpecifics) {
        const bool keepAlive = m_BrandSpecifics->GetGPSInputKeepAliveTimeEnabledDefault();
        // A missing value takes the brand's default, whatever it is. A stored value is replaced
        // only when that default is true: stored false with default true becomes true, while
        // stored true with default false stays true.
        if (!ConfigManager->HasParam(KeepAliveEnabledParam) || keepAlive)
            ConfigManager->SetParam(KeepAliveEnabledParam, keepAlive, true);
        // Here a stored value is kept in both cases; the brand's default serves only when there is
        // none.
        if (!ConfigManager->HasParam(MMINoComsAlarmParam))
            ConfigManager->SetParam(MMINoComsAlarmParam, m_BrandSpecifics->GetAlarmMMINoComsEnabledDefault(), true);
    }
    // A guidance mode the features no longer enable gives way to the first one they do.
    constexpr EParamID GuidanceModeParam = EParamID(12730);
    constexpr EParamID LastGuidanceModeParam = EParamID(12819);
    if (m_AppFeatures->IsAvailable(Feature(GuidelineFeature))) {
        const QList<int> modes = m_AppFeatures->GetEnabledGuidanceModes();
        const int current = ConfigManager->GetParam(GuidanceModeParam).toInt();
        // With modes 2 and 5 enabled and 3 stored, the mode becomes 2. An empty list leaves the
        // stored mode alone, since there would be no first entry to take.
        if (!modes.isEmpty() && !modes.contains(current)) {
            ConfigManager->SetParam(GuidanceModeParam, modes.first(), true);
            // The remembered last mode is changed only if it named the same lost mode. If it was 5
            // in the example above, it stays 5.
            if (ConfigManager->GetParam(LastGuidanceModeParam).toInt() == current)
                ConfigManager->SetParam(LastGuidanceModeParam, modes.first(), true);
        }
    }
    // Feature 96 excludes feature 97.
    if (m_AppFeatures->IsEnabled(Feature(96)))
        m_AppFeatures->SetEnabled(Feature(97), false);
}

// Builds a fresh dashboard with its blocks, lets the base class go on, and then finishes the setup
// menus and plugins. The blocks are registered under parameter ids, so each id ties a block to its
// stored setting.
void TVerdaApplication::RecreateScreens()
{
    // The old dashboard is deleted from the event loop and not on the spot, so events and calls
    // still under way on it can end first. The main screen is given the new one right after.
    if (m_Dashboard)
        m_Dashboard->deleteLater();
    m_Dashboard = new TDashboard;
    MainScreen->SetDashboard(m_Dashboard);

    if (m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature))) {
        // Four guidance blocks where the number of panels can be configured, otherwise three.
        // Their parameters follow one another, so block 2 uses FirstGuidanceBlockParam plus 2.
        const int guidanceBlocks = DASHBOARD_NUM_PANELS_IS_CONFIGURABLE ? 4 : 3;
        for (int index = 0; index < guidanceBlocks; ++index) {
            const EParamID id = EParamID(FirstGuidanceBlockParam + index);
            // Replace puts the new block in the place of the one from an earlier screen set. The
            // same id goes to the block and to its registration, so the two must match.
            Replace(m_GuidanceBlocks[index], new TGuidanceBlock(index, id));
            m_Dashboard->RegisterBlock(m_GuidanceBlocks[index], id);
        }
        Replace(m_GPSBlock, new TGPSBlock);
        m_Dashboard->RegisterBlock(m_GPSBlock, GPSBlockParam);
    }
    // Either feature is enough for the signals block, so it also appears on a console that has
    // wireless but not the core functions.
    if (m_AppFeatures->IsAvailable(Feature(WirelessFeature))
        || m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature))) {
        Replace(m_SignalsBlock, new TSignalsBlock);
        m_Dashboard->RegisterBlock(m_SignalsBlock, SignalsBlockParam);
    }
    // The work-to-zero block belongs to its own manager. Here it is only told whether the block
    // counts as registered, which follows the enabled state and not mere availability.
    if (m_AppFeatures->IsAvailable(Feature(WorkToZeroFeature)))
        TWorkToZeroManager::Instance()->SetBlockRegistered(m_AppFeatures->IsEnabled(Feature(WorkToZeroFeature)));
    if (DASHBOARD_NUM_PANELS_IS_CONFIGURABLE) {
        // The time block needs both a configurable number of panels and a dashboard that is not
        // always at full width.
        if (!DASHBOARD_ALWAYS_FULL_WIDTH) {
            m_TimeBlock = new TTimeBlock;
            m_Dashboard->RegisterBlock(m_TimeBlock, TimeBlockParam);
        }
        // Tests whether the feature is enabled now, not merely available, so switching the
        // hard-key functions on or off takes effect here only when the screens are recreated.
        if (m_AppFeatures->IsEnabled(Feature(HardKeyFunctionsFeature))) {
            m_MMIBlock = new TMMIBlock;
            m_Dashboard->RegisterBlock(m_MMIBlock, MMIBlockParam);
        }
    }
    if (m_AppFeatures->IsAvailable(Feature(WeatherFeature)))
        CreateWeatherBlock();
    if (TRemoteViewManager *remoteViews = m_VerdaController->m_remoteViewManager) {
        for (int index = 0; index < 2; ++index) {
            // A remote view without a dashboard part gets no block, and its entry in the array is
            // left as it was.
            if (!remoteViews->HasDashboardView(index))
                continue;
            m_RemoteViewBlocks[index] = new TVncBlock;
            m_RemoteViewBlocks[index]->SetNumber(index);
            m_Dashboard->RegisterBlock(m_RemoteViewBlocks[index], EParamID(FirstRemoteViewBlockParam + index));
        }
    }

    // The dashboard and its blocks are in place before the base class continues with the screens.
    // The setup manager is finished only afterwards, when the pages it refers to have been made.
    TGen2Application::RecreateScreens();

    if (m_SetupManager)
        m_SetupManager->FinishScreenSetup();
    if (m_VerdaController->m_featureManager)
        LoadGUIPlugins();
}

// Registers the weather block and connects it to the station's readings. Without a weather
// interface the block is still registered but receives nothing.
void TVerdaApplication::CreateWeatherBlock()
{
    auto *weather = new TWeatherBlock(m_Dashboard);
    m_WeatherBlock = weather;
    m_Dashboard->RegisterBlock(weather, WeatherBlockParam);
    TWeatherAPI *station = m_VerdaController->m_weatherAPI;
    if (!station)
        return;
    connect(station, &TWeatherAPI::EnabledStatusChanged, weather, &TWeatherBlock::OnEnabledStatusChanged);
    // Sets the starting visibility from the present status: 0 or more shows the block, a negative
    // value such as -1 hides it. The status signal is connected first, so a later change also
    // reaches the block.
    m_Dashboard->SetBlockVisibility(weather, station->GetStatus() >= 0);
    connect(station, &TWeatherAPI::NoCommsAlarmTriggered, weather, &TWeatherBlock::OnNoCommsAlarmTriggered);
    connect(station, &TWeatherAPI::Wind, weather, &TWeatherBlock::OnWind);
    connect(station, &TWeatherAPI::Temperature, weather, &TWeatherBlock::OnTemperature);
    connect(station, &TWeatherAPI::Humidity, weather, &TWeatherBlock::OnHumidity);
    connect(station, &TWeatherAPI::Speed, weather, &TWeatherBlock::OnSpeed);
    connect(station, &TWeatherAPI::Heading, weather, &TWeatherBlock::OnHeading);
}

// Creates the managers and then all windows. The order is fixed: the setup manager has to exist
// before its pages, the pages before the menus are updated, and every window before the event
// manager connects to them.
void TVerdaApplication::CreateScreens()
{
    QCoreApplication::processEvents();
    // The managers of an earlier screen set go once the events in hand are processed.
    Replace(m_SetupManager, new TSetupManager(nullptr, m_UserLevels, m_AppFeatures));
    // Set up before any page is added, because the pages are created as its children.
    m_SetupManager->Setup();
    Replace(m_EventManager, new TVerdaEventManager(m_AppFeatures));
    m_EventManager->SetUp();
    // The remote services are made ready before the windows exist, so the remote view windows find
    // the device state when they are set up.
    ActivateRemoteServices();

    // For the length of CreateSetupPages this makes the setup manager the parent of each new page.
    // A page added after the reset to null would become a separate window.
    BackgroundPtr = m_SetupManager;
    QCoreApplication::processEvents();
    CreateSetupPages();
    QCoreApplication::processEvents();
    // From here on the windows are created without a parent. Leaving the pointer set would make
    // the main windows children of the setup manager.
    BackgroundPtr = nullptr;

    CreateMainWindows();
    // The terminal window is added in any case, but set up only while its feature is enabled.
    if (m_AppFeatures->IsEnabled(Feature(VirtualTerminalFeature)))
        TScreenNavigator::SetupScreen(VirtualTerminalScreen);
    // The feature pages are set up at this point, before the menus are updated below.
    for (int screen : {TSelectFeatureConsole::ScreenId, TSelectFeatureGuidance::ScreenId,
                       TSelectFeatureImplement::ScreenId})
        TScreenNavigator::SetupScreen(screen);
    TScreenNavigator::SetupScreen(TDiagnostics::ScreenId);
    // Repeats the condition under which CreateMainWindows adds this window, so an id without a
    // window is not set up.
    if (m_AppFeatures->IsAvailable(Feature(DiagnosticsCanvasFeature)))
        TScreenNavigator::SetupScreen(TDiagnosticsFullView::ScreenId);
    // Only now do all pages exist that the menus can refer to.
    m_SetupManager->UpdateMenus();
    // Comes last because it connects to windows made in both stages above.
    m_EventManager->ConnectWindows();
}

// Each manager is optional and tested separately, so a console with only some of the services
// activates just those.
void TVerdaApplication::ActivateRemoteServices()
{
    if (TRemoteDataManager *remoteData = m_VerdaController->m_remoteDataManager)
        remoteData->Initialise();
    if (TRemoteViewManager *remoteViews = m_VerdaController->m_remoteViewManager)
        remoteViews->InitialiseDeviceState();
    if (TRemoteViewECUManager *remoteECU = m_VerdaController->m_remoteViewECUManager)
        remoteECU->SetReady();
    if (TRemoteViewCameraManager *remoteCameras = m_VerdaController->m_remoteViewCameraManager)
        remoteCameras->SetReady();
}

// The setup pages, children of the setup manager, in the order of the setup menus.
void TVerdaApplication::CreateSetupPages()
{
    // Read once and tested in several places, because the seeder pages are spread through the
    // menus. Gathering them in one block would change the order in which the pages are created.
    const bool seeder = m_AppFeatures->IsAvailable(Feature(SeederFeature));
    // The pages are tied to IsAvailable and not to IsEnabled, so a page exists even while its
    // feature is available but switched off.
    if (m_AppFeatures->IsAvailable(Feature(GPSOutputFeature)))
        TScreenNavigator::AddScreen<TGPSOutput>(TGPSOutput::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraSteeringControllerSetup>(TStevraSteeringControllerSetup::ScreenId, BackgroundPtr,
                                                                m_UserLevels);
    TScreenNavigator::AddScreen<TLightbarWidth>(TLightbarWidth::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TLanguage>(TLanguage::ScreenId, BackgroundPtr, m_BrandSpecifics->GetSupportedLanguages());
    // Some pages are registered under a shared constant and not under an id of their class. Other
    // code looks them up by that constant, so both places have to use the same one.
    TScreenNavigator::AddScreen<TASCSections>(SectionSetupScreen, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TASCTiming>(SectionTimingScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TSpreaderSectionTiming>(TSpreaderSectionTiming::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TImplementType>(TImplementType::ScreenId, BackgroundPtr);
    if (seeder)
        TScreenNavigator::AddScreen<TNewFactoryImplement>(TNewFactoryImplement::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TGPSReceiver>(TGPSReceiver::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TGPSAdvOptions>(TGPSAdvOptions::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TCorrectionSource2>(TCorrectionSource2::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TRTKGPRSSetup>(TRTKGPRSSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TRTKUHFSetup>(TRTKUHFSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TRadar>(TRadar::ScreenId, BackgroundPtr);
    // One class serves the vehicle and the implement profiles. The two pages are separate objects,
    // told apart by the id they are registered under.
    TScreenNavigator::AddScreen<TSelectProfile>(VehicleProfileScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TSelectProfile>(ImplementProfileScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TVehicleType>(TVehicleType::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TNewVehicle>(TNewVehicle::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TImplement>(TImplement::ScreenId, BackgroundPtr, m_BrandSpecifics);
    TScreenNavigator::AddScreen<TVehicleSetup>(TVehicleSetup::ScreenId, BackgroundPtr, m_BrandSpecifics);
    TScreenNavigator::AddScreen<TKeypadSetup>(TKeypadSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSwitchBoxSetup>(TSwitchBoxSetup::ScreenId, BackgroundPtr, m_UserLevels);
    // Needs only the feature; whether a remote view manager for the device exists is not tested
    // here.
    if (m_AppFeatures->IsAvailable(Feature(RemoteViewECUFeature)))
        TScreenNavigator::AddScreen<TRemoteViewECUSetup>(TRemoteViewECUSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSectionSwitchSetup>(TSectionSwitchSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSpeedSetup>(TSpeedSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TECUSetup>(TECUSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TECUAdd>(TECUAdd::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TECUUpgrade>(TECUUpgrade::ScreenId, BackgroundPtr, m_UserLevels, m_AppFeatures);
    TScreenNavigator::AddScreen<TECUSimulationSettings>(TECUSimulationSettings::ScreenId, BackgroundPtr);
    // The encoder and sensor pages belong between the ECU pages and the sprayer pages, hence a
    // separate seeder test.
    if (seeder) {
        TScreenNavigator::AddScreen<TEncoderSetup>(TEncoderSetup::ScreenId, BackgroundPtr, m_UserLevels);
        TScreenNavigator::AddScreen<TSensorSetup>(TSensorSetup::ScreenId, BackgroundPtr);
    }
    // The sprayer pages are added as one group, with the sprayer's alarm page ahead of its
    // settings.
    if (m_AppFeatures->IsAvailable(Feature(SprayerFeature))) {
        TScreenNavigator::AddScreen<TSprayerAlarmSetup>(TSprayerAlarmSetup::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSprayerSettingsFlow>(TSprayerSettingsFlow::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSprayerSettingsPressure>(TSprayerSettingsPressure::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSprayerSettingsPressureControl>(TSprayerSettingsPressureControl::ScreenId,
                                                                     BackgroundPtr);
        TScreenNavigator::AddScreen<TSprayerSettingsControlValve>(TSprayerSettingsControlValve::ScreenId,
                                                                  BackgroundPtr);
        TScreenNavigator::AddScreen<TSprayerSettingsPumpSpeed>(TSprayerSettingsPumpSpeed::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSprayerSettingsTank>(TSprayerSettingsTank::ScreenId, BackgroundPtr,
                                                          m_UserLevels);
    }
    if (seeder) {
        TScreenNavigator::AddScreen<TSeederLiquidSettingsTank>(TSeederLiquidSettingsTank::ScreenId, BackgroundPtr,
                                                               m_UserLevels);
        TScreenNavigator::AddScreen<TSeederLiquidSettingsFlow>(TSeederLiquidSettingsFlow::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSeederLiquidSettingsPressure>(TSeederLiquidSettingsPressure::ScreenId,
                                                                   BackgroundPtr);
        // For a page with several channels the function that makes one group of controls is handed
        // over, where the other pages name their own class.
        AddMultiChannelPage(LiquidControlValveScreen, BackgroundPtr, NewGroup<TSeederLiquidSettingsControlValve>);
        TScreenNavigator::AddScreen<TSeederNH3SettingsTank>(TSeederNH3SettingsTank::ScreenId, BackgroundPtr,
                                                            m_UserLevels);
        TScreenNavigator::AddScreen<TSeederNH3SettingsFlow>(TSeederNH3SettingsFlow::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSeederNH3SettingsPressure>(TSeederNH3SettingsPressure::ScreenId, BackgroundPtr);
        AddMultiChannelPage(NH3ControlValveScreen, BackgroundPtr, NewGroup<TSeederNH3SettingsControlValve>);
        // The granular tank page stands here with the liquid and ammonia pages, while the granular
        // drive and control pages follow much later. Both places depend on the same feature.
        TScreenNavigator::AddScreen<TSeederGranularSettingsTank>(TSeederGranularSettingsTank::ScreenId,
                                                                 BackgroundPtr, m_UserLevels);
        TScreenNavigator::AddScreen<TSeederSettingsBlockedHead>(TSeederSettingsBlockedHead::ScreenId, BackgroundPtr,
                                                                m_UserLevels);
        TScreenNavigator::AddScreen<TSeederGranularSectionSense>(TSeederGranularSectionSense::ScreenId,
                                                                 BackgroundPtr, m_UserLevels);
        TScreenNavigator::AddScreen<TSeederSettingsDrillControl>(TSeederSettingsDrillControl::ScreenId,
                                                                 BackgroundPtr, m_UserLevels);
        TScreenNavigator::AddScreen<TSeederSettingsDownforce>(TSeederSettingsDownforce::ScreenId, BackgroundPtr,
                                                              m_UserLevels);
        TScreenNavigator::AddScreen<TSeederSettingsDownforceValve>(TSeederSettingsDownforceValve::ScreenId,
                                                                   BackgroundPtr, m_UserLevels);
        TScreenNavigator::AddScreen<TSeederSettingsDownforcePackingFixed>(
            TSeederSettingsDownforcePackingFixed::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TASCSettingsLocation>(TASCSettingsLocation::ScreenId, BackgroundPtr, m_UserLevels);
    }
    // The pages for access levels, features and utilities are needed on any console, so most of
    // this group carries no feature test.
    TScreenNavigator::AddScreen<TUserAccessLevel>(TUserAccessLevel::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TUserControls>(TUserControls::ScreenId, BackgroundPtr, m_UserLevels,
                                               m_AppFeatures);
    TScreenNavigator::AddScreen<TSelectFeatureConsole>(TSelectFeatureConsole::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TSelectFeatureGuidance>(TSelectFeatureGuidance::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSelectFeatureImplement>(TSelectFeatureImplement::ScreenId, BackgroundPtr,
                                                         m_UserLevels);
    TScreenNavigator::AddScreen<TUtilities>(TUtilities::ScreenId, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(KinletsFeature)))
        TScreenNavigator::AddScreen<TSelectFeatureKinlets>(TSelectFeatureKinlets::ScreenId, BackgroundPtr);
    if (m_AppFeatures->IsAvailable(Feature(WirelessFeature)))
        TScreenNavigator::AddScreen<TSelectFeatureWireless>(TSelectFeatureWireless::ScreenId, BackgroundPtr);
    // The third large group of seeder pages: alarms, fan, pump, tank grouping, pack force and
    // drill folding.
    if (seeder) {
        TScreenNavigator::AddScreen<TSeederAlarmSetup>(TSeederAlarmSetup::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSeederSettingsFan>(TSeederSettingsFan::ScreenId, BackgroundPtr, m_UserLevels);
        TScreenNavigator::AddScreen<TSeederSettingsPump>(TSeederSettingsPump::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSeederTankGrouping>(TSeederTankGrouping::ScreenId, BackgroundPtr, m_UserLevels);
        TScreenNavigator::AddScreen<TSeederSettingsPackForceSetup>(TSeederSettingsPackForceSetup::ScreenId,
                                                                   BackgroundPtr);
        TScreenNavigator::AddScreen<TDrillFoldSetup>(TDrillFoldSetup::ScreenId, BackgroundPtr);
    }
    TScreenNavigator::AddScreen<TVirtualTerminalSetup>(TVirtualTerminalSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TTaskControllerSetup>(TTaskControllerSetup::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TFlagPointSetup>(TFlagPointSetup::ScreenId, BackgroundPtr);
    // Registered under the shared id QuickStartScreen and only when the feature is available.
    if (m_AppFeatures->IsAvailable(Feature(QuickStartFeature)))
        TScreenNavigator::AddScreen<TQuickStartSetup>(QuickStartScreen, BackgroundPtr, m_AppFeatures);
    TScreenNavigator::AddScreen<TAntennaSetup>(TAntennaSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TVehicleSpeedOutputSetup>(TVehicleSpeedOutputSetup::ScreenId, BackgroundPtr);
    if (m_AppFeatures->IsAvailable(Feature(HardKeyFunctionsFeature)))
        TScreenNavigator::AddScreen<TSelectFeatureMMI>(TSelectFeatureMMI::ScreenId, BackgroundPtr);
    if (seeder) {
        // The drive page comes before the control page; both are built from groups, one function
        // for each.
        AddMultiChannelPage(GranularDriveScreen, BackgroundPtr, NewGroup<TSeederGranularSettingsDrive>);
        AddMultiChannelPage(GranularControlScreen, BackgroundPtr, NewGroup<TSeederGranularSettingsControl>);
        TScreenNavigator::AddScreen<TImplementInputSetup>(TImplementInputSetup::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TImplementOutputSetup>(TImplementOutputSetup::ScreenId, BackgroundPtr);
    }
    if (m_AppFeatures->IsAvailable(Feature(SpreaderFeature))) {
        // One class for both pages; the setup manager flags the spinner's once every
        // screen exists.
        TScreenNavigator::AddScreen<TSpreaderSettingsControlValve>(TSpreaderSettingsControlValve::BinScreenId,
                                                                   BackgroundPtr);
        TScreenNavigator::AddScreen<TSpreaderSettingsControlValve>(TSpreaderSettingsControlValve::SpinnerScreenId,
                                                                   BackgroundPtr);
        TScreenNavigator::AddScreen<TSpreaderSettingsSpinner>(TSpreaderSettingsSpinner::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSpreaderSettingsBin>(TSpreaderSettingsBin::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSpreaderAlarmSetup>(TSpreaderAlarmSetup::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TSpreaderSettingsActuatorSetup>(TSpreaderSettingsActuatorSetup::ScreenId,
                                                                    BackgroundPtr);
    }
    TScreenNavigator::AddScreen<TISOBUSImpFunctionSettings>(TISOBUSImpFunctionSettings::ScreenId, BackgroundPtr);
    if (m_AppFeatures->IsAvailable(Feature(ProductsFeature))) {
        // One class shows every product type. The ids follow on from GranularProductScreen, so
        // type 0 has that id itself and type 2 the id two higher; ProductTypeCount ids have to be
        // kept free there.
        for (int type = 0; type < ProductTypeCount; ++type) {
            TScreenNavigator::AddScreen<TProductSetup>(GranularProductScreen + type, BackgroundPtr);
            // The type is set right after the page is added. The cast relies on the line above
            // having put a TProductSetup under this very id.
            static_cast<TProductSetup *>(TScreenNavigator::GetScreen(GranularProductScreen + type))
                ->SetProductType(type);
        }
    }
    TScreenNavigator::AddScreen<TSerialPortSetup>(TSerialPortSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TEnvironment>(TEnvironment::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TImplementEventAudio>(TImplementEventAudio::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TTimeDateSetup>(TTimeDateSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TUnitsSetup>(TUnitsSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TGeneralAlarmSetup>(TGeneralAlarmSetup::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TImplementAlarmSetup>(TImplementAlarmSetup::ScreenId, BackgroundPtr);
    // The yield settings and the harvester alarms depend on one feature, so they appear or are
    // missing together.
    if (m_AppFeatures->IsAvailable(Feature(YieldMonitorFeature))) {
        TScreenNavigator::AddScreen<THarvesterSettingsYield>(THarvesterSettingsYield::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<THarvesterAlarmSetup>(THarvesterAlarmSetup::ScreenId, BackgroundPtr);
    }
    // These pages depend on the same feature as the camera canvas, the camera windows and the
    // navigation button, so that a console has either all of them or none.
    if (m_AppFeatures->IsAvailable(Feature(CamerasFeature))) {
        TScreenNavigator::AddScreen<TCameraGeneralSettings>(TCameraGeneralSettings::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TCameraColourSettings>(TCameraColourSettings::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TCameraEnhanceSettings>(TCameraEnhanceSettings::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TCameraOptionSettings>(TCameraOptionSettings::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TCameraNetworkSettings>(TCameraNetworkSettings::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TCameraTriggerSettings>(TCameraTriggerSettings::ScreenId, BackgroundPtr);
    }
}

// The main windows, without parent, in the order the console has always built them.
void TVerdaApplication::CreateMainWindows()
{
    // BackgroundPtr is null when CreateScreens calls this method, so the windows become separate
    // ones. Called with the pointer set, nearly all of them would turn into children of that
    // widget.
    TScreenNavigator::AddScreen<TSystemInfomation>(TSystemInfomation::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TSatellites>(TSatellites::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TRTKDiagnostics>(TRTKDiagnostics::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TInsertUSBMessage>(InsertUSBScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TUSBErrorMessage>(USBErrorScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TFieldReferencePointFailureMsgDialog>(TFieldReferencePointFailureMsgDialog::ScreenId,
                                                                      BackgroundPtr);
    // Without a disclaimer there is no legal window under this id, so a lookup has to allow for
    // its absence.
    if (m_BrandSpecifics->HasLegalDisclaimer())
        TScreenNavigator::AddScreen<TLegal>(LegalNoticeScreen, BackgroundPtr, m_BrandSpecifics->GetSupportedLanguages());
    // This window and the next pass null outright, so they stay without a parent whatever
    // BackgroundPtr holds.
    TScreenNavigator::AddScreen<TRestoreCoverageProgress>(TRestoreCoverageProgress::ScreenId, nullptr);
    TScreenNavigator::AddScreen<TConfirmPowerDown>(ConfirmPowerDownScreen, nullptr);
    TScreenNavigator::AddScreen<TIncorrectPowerDown>(IncorrectPowerDownScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TNH3AcknowledgeDialog>(NH3AcknowledgeScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TGPSDriftOptions>(TGPSDriftOptions::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSelectFile>(SelectFileScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TInventoryManager>(TInventoryManager::ScreenId, BackgroundPtr, m_UserLevels);
    // Goes with the separate diagnostics canvas: both depend on this feature, and CreateScreens
    // sets the window up under the same condition.
    if (m_AppFeatures->IsAvailable(Feature(DiagnosticsCanvasFeature)))
        TScreenNavigator::AddScreen<TDiagnosticsFullView>(TDiagnosticsFullView::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TABLine>(TABLine::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TNewFile>(NewFileScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TNewFileWithMessage>(NewFileWithMessageScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TNewField>(NewFieldScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TJobInfoEdit>(JobInfoEditScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TBoundaryOffset>(BoundaryOffsetScreen, BackgroundPtr);
    // WireMapView later connects the flag point and boundary windows to the main map. They have to
    // be registered under these ids by then, or the map would have no one to hand its picks to.
    TScreenNavigator::AddScreen<TFlagPointTask>(FlagPointTaskScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TFlagPointEditor>(FlagPointEditorScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TEditFlagPointTask>(EditFlagPointScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TBoundaryEditWindow>(BoundaryEditScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TJobBoundaryRegions>(JobRegionsScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TVRCLoadFiles>(TVRCLoadFiles::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TVRCWizard>(TVRCWizard::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraTuning>(TStevraTuning::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TStevraAdvancedTuning>(TStevraAdvancedTuning::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraWASTuning>(TStevraWASTuning::ScreenId, BackgroundPtr);
    // The test is repeated for each of the three core windows in place of one block.
    // RegisterNavigationButtons looks the windows up under the same feature.
    if (m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        TScreenNavigator::AddScreen<TMapView>(MapViewScreen, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        TScreenNavigator::AddScreen<TGPS>(TGPS::ScreenId, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        TScreenNavigator::AddScreen<TJobs>(JobsScreen, BackgroundPtr, m_UserLevels);
    // With this window present the task totals have a full view; it has a feature of its own,
    // apart from the jobs window.
    if (m_AppFeatures->IsAvailable(Feature(TaskTotalsViewFeature)))
        TScreenNavigator::AddScreen<TJobsFullView>(TJobsFullView::ScreenId, BackgroundPtr);
    if (m_AppFeatures->IsAvailable(Feature(SectionControlFeature)))
        TScreenNavigator::AddScreen<TASCSetup>(ASCSetupScreen, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(RateControlFeature))) {
        TScreenNavigator::AddScreen<TSwitchBox>(SwitchBoxScreen, BackgroundPtr, m_UserLevels);
        // The switches work the booms of whichever implement the feature manager holds.
        if (auto *box = qobject_cast<TSwitchBox *>(Screen(SwitchBoxScreen)))
            box->SetBoomSource([](int boom) -> TBaseECULogic * {
                // The feature manager is fetched on each call and not captured once, so the
                // switches keep working when another one takes its place. Without a controller or
                // manager the answer is null, which means no boom.
                TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
                return features ? features->GetECULogic(boom) : nullptr;
            });
    }
    // Added without a feature test, and CreateScreens likewise sets it up without one.
    TScreenNavigator::AddScreen<TDiagnostics>(TDiagnostics::ScreenId, BackgroundPtr, m_UserLevels);
    // Without these windows ShowCameraFullView finds nothing and returns. The screenshot
    // connection is a unique one because this method runs again for each new screen set while the
    // main screen and the camera manager stay: a second plain connection would make the slot run
    // twice per screenshot.
    if (m_AppFeatures->IsAvailable(Feature(CamerasFeature))) {
        TScreenNavigator::AddScreen<TCameraFullView>(CameraFullViewScreen, BackgroundPtr);
        TScreenNavigator::AddScreen<TCameraMiniView>(TCameraMiniView::ScreenId, BackgroundPtr, m_UserLevels);
        TScreenNavigator::AddScreen<TMaxCamerasExceededDialog>(TMaxCamerasExceededDialog::ScreenId, BackgroundPtr);
        // Pictures that XVideo draws straight onto the display are missing from a
        // screenshot unless converted for it.
        if (TCameraManager *cameras = m_VerdaController->m_cameraManager)
            connect(MainScreen, &TScreen::NotifyScreenShot, cameras, &TCameraManager::OnNotifyScreenShot,
                    Qt::UniqueConnection);
    }
    // Always added, even with the feature disabled, so BuildMainScreenFurniture can attach its
    // canvas. Setting it up is left to CreateScreens.
    TScreenNavigator::AddScreen<TVirtualTerminal>(VirtualTerminalScreen, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(WorkToZeroFeature)))
        TScreenNavigator::AddScreen<TWorkToZeroMiniView>(TWorkToZeroMiniView::ScreenId, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(CropvaneFeature)))
        TScreenNavigator::AddScreen<TCropvaneMiniView>(TCropvaneMiniView::ScreenId, BackgroundPtr, m_UserLevels);
    // Remote view windows are added and set up in one go, unlike most of the windows here.
    CreateRemoteViewWindows();
    // The editor first: the options window fills it with the actions when it is set up.
    if (m_AppFeatures->IsAvailable(Feature(HeadlandFeature))) {
        TScreenNavigator::AddScreen<TActionEditor>(TActionEditor::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<THeadlandOptions>(THeadlandOptions::ScreenId, BackgroundPtr);
    }
    if (m_AppFeatures->IsAvailable(Feature(SmartRefillFeature)))
        TScreenNavigator::AddScreen<TSmartRefillView>(TSmartRefillView::ScreenId, BackgroundPtr, m_UserLevels);

    // An empty element that all the editors start with; it only has to live until the loop is done
    // if they do not keep a reference to it.
    const TC::Task_data::Elements::Client::Element noElement;
    // The editors take consecutive ids that end just before the task chooser.
    // CancelOpenTaskDataWindow walks this range on the back key and asserts that the two meet, so
    // a change in the number of editors has to keep them together.
    for (int index = 0; index < TaskElementScreens; ++index)
        TScreenNavigator::AddScreen<TC::Task_data::UI::Element_widget>(FirstTaskElementScreen + index, BackgroundPtr,
                                                                      noElement);
    TScreenNavigator::AddScreen<TImportTaskData>(TImportTaskData::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TExportTaskData>(ExportTaskDataScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TC::Task_data::UI::Task_chooser>(TaskChooserScreen, BackgroundPtr);
    // A second window of the export class under its own id. That id lies within the range searched
    // for the back key, where it is skipped on purpose.
    TScreenNavigator::AddScreen<TExportTaskData>(SecondExportTaskDataScreen, BackgroundPtr);
    // The last id of the range the back key searches, so a further task-data window placed after
    // it would not be closed by that key.
    TScreenNavigator::AddScreen<TC::Task_data::UI::Prescription_wizard>(PrescriptionWizardScreen, BackgroundPtr, true);
    TScreenNavigator::AddScreen<TNewISOECUDialog>(NewISOECUScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TNewISOImplementWizard>(NewISOImplementWizardScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TLoadImplementConfirmationDialog>(LoadImplementConfirmationScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TSelectImplementDialog>(TSelectImplementDialog::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraCalibration>(TStevraCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraTiltCalibration>(TStevraTiltCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraCompassCalibration>(TStevraCompassCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraWASCalibration>(TStevraWASCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraMINSCalibration>(TStevraMINSCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraTestValidation>(TStevraTestValidation::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSteeringStatus>(TSteeringStatus::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSteeringAlarms>(TSteeringAlarms::ScreenId, BackgroundPtr);
    // One class under two ids, giving the general master status and the one for starting a task as
    // separate windows.
    TScreenNavigator::AddScreen<TMasterStatus>(MasterStatusScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TMasterStatus>(StartTaskStatusScreen, BackgroundPtr);
    // Every export result ends here; the texts of its table are filled as it is built.
    TScreenNavigator::AddScreen<TJobExportFailedMessage>(JobExportFailedScreen, BackgroundPtr);
    // The results window's blocks connect to the planning record window as they are
    // built, and its export to the failure message above.
    if (m_AppFeatures->IsAvailable(Feature(PlanningRecordFeature))) {
        TScreenNavigator::AddScreen<TJobZenfa>(TJobZenfa::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TJobZenfaResults>(TJobZenfaResults::ScreenId, BackgroundPtr);
    }
    TScreenNavigator::AddScreen<TAbout>(TAbout::ScreenId, BackgroundPtr, m_UserLevels);
    // The same feature creates the weather block on the dashboard and the weather button.
    if (m_AppFeatures->IsAvailable(Feature(WeatherFeature)))
        TScreenNavigator::AddScreen<TWeatherStation>(WeatherStationScreen, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TTaskTotalsPopup>(TaskTotalsScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TPointOfInterest>(MapOptionsScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TNudgeOptions>(TNudgeOptions::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TNudgePatternFailedMessage>(TNudgePatternFailedMessage::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraLineWarning>(TStevraLineWarning::ScreenId, BackgroundPtr);
    // So that the operator learns that path recording stopped at the controller's limit.
    TScreenNavigator::AddDynamicScreen(new TStevraMaxPointsExceeded(BackgroundPtr));
    TScreenNavigator::AddScreen<TStevraHPInitSeeding>(TStevraHPInitSeeding::ScreenId, BackgroundPtr);
    // The controlled traffic windows are created as a group. The manager that receives picks on
    // the lines is not made here, so its presence is tested separately in WireMapView.
    if (m_AppFeatures->IsAvailable(Feature(ControlledTrafficFeature))) {
        TScreenNavigator::AddScreen<TControlledTrafficConfig>(TControlledTrafficConfig::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<TControlledTrafficNewProjectLines>(TControlledTrafficNewProjectLines::ScreenId,
                                                                       BackgroundPtr);
        TScreenNavigator::AddScreen<TControlledTrafficAsDrivenWizard>(TControlledTrafficAsDrivenWizard::ScreenId,
                                                                      BackgroundPtr);
        TScreenNavigator::AddScreen<TControlledTrafficSplitLinesWizard>(TControlledTrafficSplitLinesWizard::ScreenId,
                                                                        BackgroundPtr);
        TScreenNavigator::AddScreen<TControlledTrafficOffsetLinesWizard>(TControlledTrafficOffsetLinesWizard::ScreenId,
                                                                         BackgroundPtr);
        TScreenNavigator::AddScreen<TControlledTrafficImportOptimalLines>(
            TControlledTrafficImportOptimalLines::ScreenId, BackgroundPtr);
    }
}

// Creates the windows of each remote view that the manager reports. RegisterRemoteViewButtons
// later finds them by the same sums, 14, 16 and the popup base plus the index, so the numbers have
// to be changed in both places together.
void TVerdaApplication::CreateRemoteViewWindows()
{
    const TRemoteViewManager *remoteViews = m_VerdaController->m_remoteViewManager;
    if (!remoteViews)
        return;
    for (int index = 0; index < RemoteViewCount; ++index) {
        // Set up at once: they follow the remote display from then on.
        if (remoteViews->HasMiniView(index)) {
            TScreenNavigator::AddScreen<TVncMiniView>(16 + index, BackgroundPtr);
            TScreenNavigator::SetupScreen(16 + index);
            // The popup comes with the mini view. A view without a mini view therefore has none,
            // and OnRemoteViewShowPopup and OnRemoteViewHidePopup then find no window and do
            // nothing.
            TScreenNavigator::AddScreen<TVncPopupWindow>(FirstRemoteViewPopupScreen + index, BackgroundPtr);
            TScreenNavigator::SetupScreen(FirstRemoteViewPopupScreen + index);
        }
        // Tested apart from the mini view, so a view can have either window or both. For index 0
        // the full view is window 14.
        if (remoteViews->HasFullView(index)) {
            TScreenNavigator::AddScreen<TVncFullView>(14 + index, BackgroundPtr);
            TScreenNavigator::SetupScreen(14 + index);
        }
    }
}
