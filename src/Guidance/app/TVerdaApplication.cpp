#include "TVerdaApplication.h"

#include "Element.h"
#include "Element_widget.h"
#include "FeatureQueries.h"
#include "Isoman_thread_name_proxy.h"
#include "Power_button_interface_client.h"
#include "ScreenGlobals.h"
#include "TABLine.h"
#include "TASCSections.h"
#include "TASCSetup.h"
#include "TASCTiming.h"
#include "TMasterStatus.h"
#include "TAlarm.h"
#include "TAppConfigurationFeatureFilter.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TBinarySerializer.h"
#include "TAppliedRateManager.h"
#include "TBoundaryController.h"
#include "TBrandSpecifics.h"
#include "TCameraFullView.h"
#include "TControlledTrafficAsDrivenWizard.h"
#include "TControlledTrafficConfig.h"
#include "TControlledTrafficImportOptimalLines.h"
#include "TControlledTrafficNewProjectLines.h"
#include "TControlledTrafficOffsetLinesWizard.h"
#include "TControlledTrafficSplitLinesWizard.h"
#include "TCameraManager.h"
#include "TCanvas.h"
#include "TCheckedSettings.h"
#include "TColorSettingsProxy.h"
#include "TConfigManager.h"
#include "TConfirmPowerDown.h"
#include "TConsoleCharacteristics.h"
#include "TControlledTrafficManager.h"
#include "TDashboard.h"
#include "TFieldController.h"
#include "TFileSystemHelper.h"
#include "TGPSBlock.h"
#include "TGPSCoordinator.h"
#include "TGPSQualityManager.h"
#include "TGlobalHomeScreenManager.h"
#include "TGuidanceBlock.h"
#include "TGuidelineController.h"
#include "TIncorrectPowerDown.h"
#include "TAntennaSetup.h"
#include "TCorrectionSource2.h"
#include "TGPS.h"
#include "TGPSAdvOptions.h"
#include "TGPSDriftOptions.h"
#include "TGPSOutput.h"
#include "TGPSReceiver.h"
#include "TInsertUSBMessage.h"
#include "TJobExportFailedMessage.h"
#include "TISO_Manager.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TJobAssistGuideWidget.h"
#include "TJobController.h"
#include "TLLAdapter.h"
#include "TFeatureManager.h"
#include "TLegal.h"
#include "TLightbarWidth.h"
#include "TMMIBlock.h"
#include "TMMICapableWidgetNavigator.h"
#include "TMMIDef.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TMMIManager.h"
#include "TMapCanvas.h"
#include "TMapView.h"
#include "TMapWidget.h"
#include "TMultiChannelLinkInlineEdit.h"
#include "TNH3AcknowledgeDialog.h"
#include "TNudgeOptions.h"
#include "TNudgePatternFailedMessage.h"
#include "TStevraHPInitSeeding.h"
#include "TStevraLineWarning.h"
#include "TStevraMaxPointsExceeded.h"
#include "TNewISOECUDialog.h"
#include "TOffScreenButtons.h"
#include "TPermanentToolBar.h"
#include "TPushButton.h"
#include "TProductSetup.h"
#include "TQuickStartSetup.h"
#include "Prescription_wizard.h"
#include "TRemoteAssistanceManager.h"
#include "TRemoteDataManager.h"
#include "TRemoteViewECUManager.h"
#include "TRegionSettingsProxy.h"
#include "TRemoteViewCameraManager.h"
#include "TRemoteViewManager.h"
#include "TSceneCoordinator.h"
#include "TSeederGranularSettingsControl.h"
#include "TSeederGranularSettingsDrive.h"
#include "TSeederLiquidSettingsControlValve.h"
#include "TSeederNH3SettingsControlValve.h"
#include "TSelectProfile.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSignalsBlock.h"
#include "TSwitchBox.h"
#include "TSystemRoot.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTarget.h"
#include "TTimeBlock.h"
#include "TUSBErrorMessage.h"
#include "TVehImplementState.h"
#include "TVerdaController.h"
#include "TVerdaEventManager.h"
#include "TVirtualTerminal.h"
#include "TVirtualTerminalCanvas.h"
#include "TVncBlock.h"
#include "TVncPopupWindow.h"
#include "TWeatherAPI.h"
#include "TWeatherBlock.h"
#include "TWeatherStation.h"
#include "TTaskTotals.h"
#include "TPointOfInterest.h"
#include "TWorkToZeroManager.h"
#include "TWorkToZeroMiniView.h"
#include "TSmartRefillView.h"
#include "THeadlandOptions.h"
#include "TActionEditor.h"
#include "TWorkerThread.h"
#include "ThreadNameProxy.h"
#include "Task_chooser.h"
#include "ThreadNaming.h"
#include "UICommonOptions.h"
#include "TSteeringAlarms.h"
#include "TSteeringStatus.h"
#include "TStevraCalibration.h"
#include "TStevraCompassCalibration.h"
#include "TStevraTiltCalibration.h"
#include "TStevraTuning.h"
#include "TStevraAdvancedTuning.h"
#include "TStevraWASTuning.h"
#include "TStevraTestValidation.h"
#include "TStevraMINSCalibration.h"
#include "TStevraWASCalibration.h"
#include "TStevraSteeringControllerSetup.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QResource>
#include <QSettings>

#include <functional>
#include <tuple>


namespace {

EFeature Feature(int number)
{
    return static_cast<EFeature>(number);
}

template <typename T>
void DeleteAndClear(T *&object)
{
    delete object;
    object = nullptr;
}

// A block of an earlier screen set goes once the events in hand are processed.
template <typename TBlock>
void Replace(TBlock *&block, TBlock *replacement)
{
    if (block)
        block->deleteLater();
    block = replacement;
}

constexpr int CoreConsoleFeature = 0;
constexpr int RateControlFeature = 2;
constexpr int CamerasFeature = 26;
constexpr int HardKeyFunctionsFeature = 44;
constexpr int AssignableGlobalHomeFeature = 45;
constexpr int SignalsBlockFeature = 57;
constexpr int SprayerFeature = 5;
constexpr int SeederFeature = 8;
constexpr int VirtualTerminalFeature = 15;
constexpr int ProductsFeature = 66;
constexpr int WorkToZeroFeature = 74;
constexpr int GuidelineFeature = 79;
constexpr int ClientFarmHierarchyFeature = 87;
constexpr int WeatherFeature = 100;
constexpr int ClientFarmLayoutFeature = 102;
constexpr int HeadlandFeature = 69;
constexpr int GPSOutputFeature = 19;
constexpr int ControlledTrafficFeature = 18;
constexpr int SectionControlFeature = 14;

constexpr EParamID ConsoleStringParam = EParamID(16435);
constexpr EParamID ExitCodeParam = EParamID(16436);
constexpr EParamID GlobalHomeKeyGroupParam = EParamID(14475);
constexpr EParamID GlobalHomeKeyFunctionParam = EParamID(14479);

// The dashboard keeps each block's settings under these parameters.
constexpr int FirstGuidanceBlockParam = 13428;
constexpr EParamID GPSBlockParam = EParamID(13457);
constexpr EParamID SignalsBlockParam = EParamID(13461);
constexpr EParamID TimeBlockParam = EParamID(13710);
constexpr EParamID MMIBlockParam = EParamID(13713);
constexpr EParamID WeatherBlockParam = EParamID(13718);
constexpr int FirstRemoteViewBlockParam = 13726;

constexpr int MapViewScreen = 0;
constexpr int VirtualTerminalScreen = 11;
constexpr int CameraFullViewScreen = 13;
constexpr int ProductTypeCount = 3;
constexpr int FlagPointTaskScreen = 36;
constexpr int EditFlagPointScreen = 38;
constexpr int BoundaryEditScreen = 39;
constexpr int LegalNoticeScreen = 46;
constexpr int ConfirmPowerDownScreen = 47;
constexpr int IncorrectPowerDownScreen = 48;
constexpr int NH3AcknowledgeScreen = 49;
constexpr int InsertUSBScreen = 51;
constexpr int USBErrorScreen = 52;
constexpr int SectionSetupScreen = 95;
constexpr int VehicleProfileScreen = 104;
constexpr int ImplementProfileScreen = 105;
constexpr int SwitchBoxScreen = 108;
constexpr int LiquidControlValveScreen = 124;
constexpr int NH3ControlValveScreen = 128;
constexpr int GranularProductScreen = 150;
constexpr int QuickStartScreen = 155;
constexpr int QuickStartFeature = 29;
constexpr int GranularDriveScreen = 162;
constexpr int GranularControlScreen = 163;
constexpr int FirstTaskElementScreen = 185;
constexpr int TaskElementScreens = 3;
constexpr int TaskChooserScreen = 188;
constexpr int PrescriptionWizardScreen = 190;
constexpr int NewISOECUScreen = 195;
constexpr int JobExportFailedScreen = 53;
constexpr int WeatherStationScreen = 10;
constexpr int TaskTotalsScreen = 66;
constexpr int MapOptionsScreen = 107;
// The remote views' windows: index 0 and index 1 follow each other.
constexpr int FirstRemoteViewPopupScreen = 18;
constexpr int RemoteViewCount = 2;
constexpr int ASCSetupScreen = 4;
constexpr int MasterStatusScreen = 63;
constexpr int StartTaskStatusScreen = 65;
constexpr int SectionTimingScreen = 96;
constexpr int TimeDateSetupScreen = 81;
constexpr int GPSReceiverSetupScreen = 83;
constexpr int ECUSetupScreen = 130;
constexpr int AlarmSetupScreen = 142;

constexpr int GlobalHomeScreensFeature = 4;
// The navigation buttons of the two remote views follow each other.
constexpr int FirstRemoteViewButton = 20;

constexpr int MainMapView = 0;
constexpr int MiniMapView = 1;

constexpr int CameraCount = 16;
// Separates the levels of a hard-key function's menu path.
constexpr char MenuLevelSeparator = '\x07';

constexpr int BackgroundPicture = 171;
constexpr int SetupMenuButtonInterval = 250;

const QString brandResourceTemplate = QStringLiteral("/usr/share/lumora/%1");
const QString factoryFolderTemplate = QStringLiteral("/usr/share/.%1");
const QString oemProfileFile = QStringLiteral("oem_profile.conf");

// The GUI plug-ins and the farm-data service library. Each stays empty until its
// loader gives it a file name; an empty one resolves nothing.
QLibrary KinletPanelLibrary;
QLibrary SprayPanelLibrary;
QLibrary SpreadPanelLibrary;
QLibrary SeedPanelLibrary;
QLibrary ScraperPanelLibrary;
QLibrary ISOECUPanelLibrary;
QLibrary YieldPanelLibrary;
QLibrary FarmDataServiceLibrary;

using TPluginFinalise = void (*)();

void FinaliseGUIPlugins()
{
    QLibrary *const plugins[] = {&KinletPanelLibrary, &SprayPanelLibrary,   &SpreadPanelLibrary, &SeedPanelLibrary,
                                 &ScraperPanelLibrary, &ISOECUPanelLibrary, &YieldPanelLibrary};
    for (QLibrary *plugin : plugins) {
        if (plugin->fileName().isEmpty())
            continue;
        if (auto finalise = reinterpret_cast<TPluginFinalise>(plugin->resolve("Finalise")))
            finalise();
    }
}

void UnloadFarmDataServiceLibrary()
{
    if (!FarmDataServiceLibrary.isLoaded())
        return;
    // Nobody may reach the service's interface once its code is about to go.
    if (VerdaControllerPtr)
        VerdaControllerPtr->m_thessorLink = nullptr;
    if (auto finalise = reinterpret_cast<TPluginFinalise>(FarmDataServiceLibrary.resolve("Finalise")))
        finalise();
    // What the library scheduled for deletion goes while its code is still mapped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FarmDataServiceLibrary.unload();
}

using TPanelInitialise = void (*)(QWidget *, TFeatureManager *, TConfigManager *, TScreen *, TAppUserLevels *,
                                  TAppFeatures *);
using TScraperInitialise = void (*)(QWidget *, TFeatureManager *, TConfigManager *, TScreen *, TAppUserLevels *);
using TSetLLAdapter = void (*)(TLLAdapter *);
using TFarmDataInitialise = void (*)(QWidget *, TConfigManager *, TScreen *, QObject *, const QString &,
                                     TAppUserLevels *, TAppFeatures *);
using TGetThessorInterface = TThessorLink *(*)();

// Loads the plug-in by its file name when the feature manager says the implement uses
// it; a missing file or entry point leaves it out without a word.
bool LoadPanelLibrary(QLibrary &library, const char *name, bool (TFeatureManager::*uses)())
{
    TFeatureManager *const features = VerdaControllerPtr->m_featureManager;
    if (!(features->*uses)())
        return false;
    library.setFileName(QLatin1String(name) + QStringLiteral(".so.1"));
    return library.load();
}

void LoadPanel(QLibrary &library, const char *name, bool (TFeatureManager::*uses)(), QWidget *parent,
               TAppUserLevels *userLevels, TAppFeatures *features)
{
    if (!LoadPanelLibrary(library, name, uses))
        return;
    if (auto initialise = reinterpret_cast<TPanelInitialise>(library.resolve("Initialise")))
        initialise(parent, VerdaControllerPtr->m_featureManager, ConfigManager, MainScreen, userLevels, features);
}

// The scraper and yield-monitor panels take no feature set.
void LoadFivePanel(QLibrary &library, const char *name, bool (TFeatureManager::*uses)(), QWidget *parent,
                   TAppUserLevels *userLevels, bool setAdapter)
{
    if (!LoadPanelLibrary(library, name, uses))
        return;
    if (setAdapter) {
        if (auto set = reinterpret_cast<TSetLLAdapter>(library.resolve("SetLLAdapter")))
            set(TLLAdapter::Instance());
    }
    if (auto initialise = reinterpret_cast<TScraperInitialise>(library.resolve("Initialise")))
        initialise(parent, VerdaControllerPtr->m_featureManager, ConfigManager, MainScreen, userLevels);
}

void LoadKinletPanel(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
{
    LoadPanel(KinletPanelLibrary, "libkinletpanel", &TFeatureManager::UsesKinletPanel, parent, userLevels, features);
}

void LoadSprayPanel(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
{
    LoadPanel(SprayPanelLibrary, "libspraypanel", &TFeatureManager::UsesSprayerPanel, parent, userLevels, features);
}

void LoadSpreadPanel(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
{
    LoadPanel(SpreadPanelLibrary, "libspreadpanel", &TFeatureManager::UsesSpreaderPanel, parent, userLevels,
              features);
}

void LoadSeedPanel(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
{
    LoadPanel(SeedPanelLibrary, "libseedpanel", &TFeatureManager::UsesSeederPanel, parent, userLevels, features);
}

void LoadISOECUPanel(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
{
    LoadPanel(ISOECUPanelLibrary, "libisoecupanel", &TFeatureManager::UsesISOBUSPanel, parent, userLevels, features);
}

void LoadScraperPanel(QWidget *parent, TAppUserLevels *userLevels)
{
    LoadFivePanel(ScraperPanelLibrary, "libscraperpanel", &TFeatureManager::UsesScraperPanel, parent, userLevels,
                  true);
}

void LoadYieldPanel(QWidget *parent, TAppUserLevels *userLevels)
{
    LoadFivePanel(YieldPanelLibrary, "libyieldpane", &TFeatureManager::UsesYieldMonitorPanel, parent, userLevels,
                  false);
}

// At most once per run.
void LoadFarmDataServiceLibrary(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
{
    if (FarmDataServiceLibrary.isLoaded())
        return;
    FarmDataServiceLibrary.setFileName(QStringLiteral("libthessorlink.so.1"));
    if (!FarmDataServiceLibrary.load())
        return;
    auto initialise = reinterpret_cast<TFarmDataInitialise>(FarmDataServiceLibrary.resolve("Initialise"));
    if (!initialise)
        return;
    const QString version = features && features->GetBrandSpecifics()
                                ? features->GetBrandSpecifics()->GetSoftwareVersionBeautified()
                                : QString();
    initialise(parent, ConfigManager, MainScreen, VerdaControllerPtr->m_gpsCoordinator, version, userLevels,
               features);
    auto getInterface = reinterpret_cast<TGetThessorInterface>(FarmDataServiceLibrary.resolve("GetThessorInterface"));
    if (getInterface)
        VerdaControllerPtr->m_thessorLink = getInterface();
}

// A multi-channel page takes its property group as soon as it is registered.
void AddMultiChannelPage(int id, QWidget *parent, TBaseChannelInlineProperty *(*makeGroup)())
{
    TScreenNavigator::AddScreen<TMultiChannelLinkInlineEdit>(id, parent);
    static_cast<TMultiChannelLinkInlineEdit *>(TScreenNavigator::GetScreen(id))->SetGroup(makeGroup());
}

template <typename TGroup>
TBaseChannelInlineProperty *NewGroup()
{
    return new TGroup;
}

} // namespace

QString GetIncorrectPowerDownMarkerPath()
{
    return TSystemSettings::GetInternalDrivePath() + QStringLiteral("/.incorrect-power-down");
}

TVerdaApplication::TVerdaApplication(int &argc, char **argv)
    : TGen2Application(argc, argv)
{
    InstallThreadNameRegistry();
    CheckInternalDrive();
    QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    m_ConsoleCharacteristics = new TConsoleCharacteristics;
    DetermineBrand();
    RegisterBrandResources();
    CreateFeatureSet();

    SetUICommonOptions(m_AppFeatures->IsAvailable(Feature(CamerasFeature)),
                       !m_ConsoleCharacteristics->HasOffscreenButtons(),
                       m_AppFeatures->UseMaximiseMiniviewSoundEffect(),
                       m_AppFeatures->IsAvailable(Feature(ClientFarmLayoutFeature)),
                       m_AppFeatures->IsAvailable(Feature(ClientFarmHierarchyFeature)));

    CreateMainScreen();

    switch (SCREEN_HEIGHT) {
    case 272: m_ApplicationName = QStringLiteral("Tamsel"); break;
    case 600: m_ApplicationName = QStringLiteral("Orla"); break;
    case 768: m_ApplicationName = QStringLiteral("Vanta"); break;
    default: break;
    }
    m_SoftwareVersion = m_BrandSpecifics->GetSoftwareVersion();
    BackgroundPtr->setWindowTitle(m_ApplicationName);

    connect(this, &TGen2Application::RequestPowerDown, this, &TVerdaApplication::OnRequestPowerDown);
    connect(this, &TGen2Application::TermSignal, this, &TVerdaApplication::OnTermSignal);
}

TVerdaApplication::~TVerdaApplication()
{
    DeleteAndClear(m_GlobalHomeScreenManager);
    QApplication::restoreOverrideCursor();
}

void TVerdaApplication::InstallThreadNameRegistry()
{
    static Iso::Isoman_thread_name_proxy registry;
    ThreadNameProxy::proxy() = &registry;
}

void TVerdaApplication::CheckInternalDrive()
{
    const QFileInfo drive = TSystemSettings::GetInternalDrive();
    const QByteArray path = drive.filePath().toLocal8Bit();
    if (path.isEmpty())
        qFatal("No internal drive path specified");
    if (!drive.exists())
        qFatal("Invalid internal drive path: `%s' does not exist", path.constData());
    if (!drive.isDir())
        qFatal("Invalid internal drive path: `%s' is not a directory", path.constData());
    if (!drive.isWritable())
        qFatal("Invalid internal drive path: `%s' is not writeable", path.constData());
}

void TVerdaApplication::DetermineBrand()
{
    TCheckedSettings console(TSystemSettings::GetInternalDrivePath() + QStringLiteral("Console.ini"));
    int brand = console.value(QStringLiteral("Console/Brand"), 0).toInt();
    const int status = TTarget::instantiate().GetBrandStatus(brand, 1);
    m_BrandSpecifics = new TBrandSpecifics(m_ConsoleCharacteristics->GetConsoleType(), brand, status);
    console.setValue(QStringLiteral("Console/Brand"), brand);
}

void TVerdaApplication::RegisterBrandResources()
{
    const bool brandRegistered = QResource::registerResource(
        TSystemRoot::Resolve(brandResourceTemplate.arg(m_BrandSpecifics->GetBrandResource())));
    const bool genericRegistered = QResource::registerResource(
        TSystemRoot::Resolve(brandResourceTemplate.arg(QStringLiteral("qrc_BrandingGeneric.rcc"))));
    if (!brandRegistered || !genericRegistered)
        m_BrandSpecifics->SetBrandMismatch();

    // A real folder in a template's place survives: QFile::remove takes links and
    // files only, and the link then cannot be made.
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const std::pair<QString, QString> factoryFolders[] = {
        {TSystemSettings::FactoryVehiclesFolder, m_BrandSpecifics->GetFactoryVehiclesFolder()},
        {TSystemSettings::FactoryImplementsFolder, m_BrandSpecifics->GetFactoryImplementsFolder()},
        {TSystemSettings::FactoryImplementsPartBFolder, m_BrandSpecifics->GetFactoryImplementsPartBFolder()},
        {TSystemSettings::FactoryProductsFolder, m_BrandSpecifics->GetFactoryProductsFolder()},
    };
    for (const auto &[folder, brandFolder] : factoryFolders) {
        QFile::remove(drive + folder);
        QFile::link(TSystemRoot::Resolve(factoryFolderTemplate.arg(brandFolder)), drive + folder);
    }

    QFile::remove(drive + oemProfileFile);
    const QString profile = TSystemRoot::Resolve(brandResourceTemplate.arg(m_BrandSpecifics->GetBrandProfile()));
    if (QFile::exists(profile) && m_BrandSpecifics->GetBrandStatus() == TTarget::BrandOEM)
        QFile::link(profile, drive + oemProfileFile);
}

void TVerdaApplication::CreateFeatureSet()
{
    m_AppFeatures = new TAppFeatures(m_ConsoleCharacteristics, m_BrandSpecifics,
                                     std::make_unique<TAppConfigurationFeatureFilter>());
    connect(m_AppFeatures, &TAppFeatures::FeaturesEnabledChanged, this, &TVerdaApplication::OnFeaturesEnabledChanged);
    SetAppFeatures(m_AppFeatures);
}

void TVerdaApplication::CreateMainScreen()
{
    MainScreen = new TScreen;
    MainScreen->GetWindowManager()->SetDefaultView(m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)) ? 1 : 0);
    MainScreen->Setup();
    // The busy screen stays the base class's until its destructor.
    BackgroundPtr->deleteLater();
    BackgroundPtr = MainScreen;

    m_BackgroundCanvas = new TCanvas(MainScreen);
    m_BackgroundCanvas->setObjectName(QStringLiteral("Background Canvas"));
    m_BackgroundCanvas->SetBackground(BackgroundPicture, 0, 0);
    m_BackgroundCanvas->SetBackgroundColor(QColor(255, 255, 255, 0));
    m_BackgroundCanvas->m_IsPublic = false;
    MainScreen->AddCanvas(m_BackgroundCanvas, 0);
    MainScreen->show();
}

void TVerdaApplication::PreInitialise()
{
    ApplyPendingInventoryOverwrites();
    TGen2Application::PreInitialise();
    m_AppFeatures->SetConfigManagerAvailable(true);
    m_UserLevels = new TAppUserLevels(m_AppFeatures);
}

void TVerdaApplication::ApplyPendingInventoryOverwrites()
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const QString pending = drive + QStringLiteral("PendingInventoryOverwrites");
    if (!QFileInfo::exists(pending))
        return;
    // A failed copy leaves the folder for the next start.
    if (TFileSystemHelper::CopyDir(pending, drive))
        TFileSystemHelper::DeleteDirGeneric(pending, true, true);
}

void TVerdaApplication::Initialise()
{
    NameCurrentThread(QStringLiteral("Main GUI Thread"));
    PreInitialise();
    TGen2Application::Initialise();
    ConfigManager->SetParam(ConsoleStringParam, m_ConsoleCharacteristics->GetConsoleString(), true);
    MarkPowerDown();
    // The event manager's periodic check reports the failure; nothing else is built.
    if (m_VerdaController->HasStartupFailure())
        return;

    m_GlobalHomeScreenManager = new TGlobalHomeScreenManager;
    if (m_AppFeatures->IsAvailable(Feature(HardKeyFunctionsFeature)))
        RegisterHardKeyFunctions();
    MainScreen->HardKeyFunctionsRegistered();
    // The feature set tells only of changes: the hard keys start from its present state.
    OnFeaturesEnabledChanged();
    installEventFilter(this);
    BuildMainScreenFurniture();
    WireMapView();
    TRegionSettingsProxy::Restore();

    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::Base, QBrush(TColorSettingsProxy::GetBackgroundColor()));
    QApplication::setPalette(palette);

    ConnectSystemSignals();

    m_PowerButtonClient = new Power_button_interface_client(
        QStringLiteral("com.belvor.system"), QStringLiteral("/com/belvor/system/power/button"),
        QDBusConnection::systemBus());
    connect(m_PowerButtonClient, &Power_button_interface_client::short_press, this,
            &TVerdaApplication::OnRequestPowerDown);

    connect(&m_DoubleClickTimer, &QTimer::timeout, this, &TVerdaApplication::OnDoubleClickTimeoutMMIFunction);
    connect(&m_HoldTimer, &QTimer::timeout, this, &TVerdaApplication::OnHoldMMIFunction);
    connect(&m_HoldBackTimer, &QTimer::timeout, this, &TVerdaApplication::OnMMIHoldBack);
    connect(&m_SetupMenuButtonTimer, &QTimer::timeout, this, &TVerdaApplication::OnSetupMenuButtonUpdateTimeout);

    connect(m_UserLevels, &TAppUserLevels::UserLevelChanged, this, &TVerdaApplication::OnUserLevelOrControlChanged);
    connect(m_UserLevels, &TAppUserLevels::ControlLevelChanged, this,
            &TVerdaApplication::OnUserLevelOrControlChanged);
    OnUserLevelOrControlChanged();

    OnStartupComplete();
    ConnectRemoteViews();

    m_SetupMenuButtonTimer.start(SetupMenuButtonInterval);
    m_SystemLoaded = true;
}

void TVerdaApplication::MarkPowerDown()
{
    const QString marker = GetIncorrectPowerDownMarkerPath();
    m_PowerDownMarkerFound = QFile::exists(marker);
    QFile file(marker);
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

void TVerdaApplication::RegisterHardKeyFunctions()
{
    TMMIFunctionManager *functions = m_VerdaController->m_mmiFunctionManager;
    if (!functions)
        return;

    // Without a free choice the home-screen function sits on its fixed key.
    const bool assignable = m_AppFeatures->IsAvailable(Feature(AssignableGlobalHomeFeature));
    if (!assignable) {
        ConfigManager->SetParam(GlobalHomeKeyGroupParam, QStringLiteral("GLOBALHOMESCREEN"), true);
        ConfigManager->SetParam(GlobalHomeKeyFunctionParam, QStringLiteral("SAVELOAD"), true);
    }
    const QString globalHome = tr("Global Home");
    functions->AddFunction(QStringLiteral("GLOBALHOMESCREEN"), QStringLiteral("SAVELOAD"), globalHome, globalHome,
                                QStringLiteral("GlobalHomeScreenMode"), m_GlobalHomeScreenManager, true, assignable);

    if (!m_AppFeatures->IsAvailable(Feature(CamerasFeature)))
        return;
    auto *cameraView = dynamic_cast<TCameraFullView *>(TScreenNavigator::GetScreen(CameraFullViewScreen));
    TCameraManager *cameras = m_VerdaController->m_cameraManager;
    if (!cameraView || !cameras)
        return;
    const TMMIDef cameraMenu(tr("Camera"), QStringLiteral("Camera"));
    for (int camera = 0; camera < CameraCount; ++camera) {
        const TMMIDef entry(cameras->GetCameraName(camera), QStringLiteral("Camera %1").arg(camera + 1));
        const QString path = (cameraMenu + entry).ToPath(true, MenuLevelSeparator);
        functions->AddFunction(QStringLiteral("CAMERA"), cameras->GetSettingsGroup(camera), path, path,
                                    QStringLiteral("NavVideoCamera"), cameraView, true,
                                    cameras->IsCameraConnected(camera));
    }
}

namespace {

constexpr EParamID SystemInformationIconParam = EParamID(14482);
constexpr int DiagnosticsCanvasFeature = 62;
constexpr int ASCFeature = 14;
constexpr int SmartRefillFeature = 92;
constexpr int CropvaneFeature = 13;
constexpr int OffScreenButtonSize = 1;

TCanvas *NewCanvas(const char *name)
{
    auto *canvas = new TCanvas(MainScreen);
    if (name)
        canvas->setObjectName(QLatin1String(name));
    MainScreen->AddCanvas(canvas, 0);
    return canvas;
}

TWindow *Screen(int id)
{
    return TScreenNavigator::GetScreen(id);
}

} // namespace

void TVerdaApplication::BuildMainScreenFurniture()
{
    const bool core = m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature));
    if (core) {
        m_MapCanvas = new TMapCanvas(MainScreen, m_UserLevels, m_AppFeatures);
        MainScreen->AddCanvas(m_MapCanvas, 0);
    }
    m_PermanentToolBar = new TPermanentToolBar(MainScreen);
    MainScreen->SetPermanentToolBar(m_PermanentToolBar);
    m_PermanentToolBar->hide();

    TMMIFunctionManager *const functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr;
    if (core && functions && m_VerdaController->m_mmiGuidanceFunctions)
        m_VerdaController->m_mmiGuidanceFunctions->Attach(m_MapCanvas, m_PermanentToolBar, m_GuidelineController);
    // The console's own ISO client offers the toolbar's master switch and the hard keys
    // to the implements.
    constexpr int ConsoleISOClientFeature = 17;
    TISO_Manager *const iso = m_VerdaController ? m_VerdaController->m_isoManager : nullptr;
    if (iso && iso->isRunning() && m_AppFeatures->IsAvailable(Feature(ConsoleISOClientFeature))) {
        iso->GetMainThreadAPI()->SetPermanentToolBar(m_PermanentToolBar);
        iso->GetMainThreadAPI()->SetMMIFunctionManager(functions);
    }

    m_OffScreenButtonPanel = new TOffScreenButtons(MainScreen);
    if (!m_ConsoleCharacteristics->HasOffscreenButtons())
        BuildOffScreenButtons();

    // The canvases in which the navigation buttons open their windows.
    const bool cameras = m_AppFeatures->IsAvailable(Feature(CamerasFeature));
    if (cameras)
        m_CameraCanvas = NewCanvas("Camera Canvas");
    TCanvas *const systemInfo = NewCanvas("System Info Canvas");
    auto *const virtualTerminal = new TVirtualTerminalCanvas(MainScreen, m_AppFeatures);
    virtualTerminal->setObjectName(QStringLiteral("Virtual Terminal Canvas"));
    MainScreen->AddCanvas(virtualTerminal, 0);
    TCanvas *const inventory = NewCanvas("Inventory Manager Canvas");
    TCanvas *const general = USE_MINI_VIEWS ? nullptr : NewCanvas(nullptr);
    systemInfo->SetBackground(173, 0, 0);
    const int navigationOffset = SCREEN_HEIGHT == 600 ? NAVBAR_WIDTH + MINI_WINDOW_SIZE : 0;
    TCanvas *diagnostics = general;
    if (m_AppFeatures->IsAvailable(Feature(DiagnosticsCanvasFeature))) {
        diagnostics = NewCanvas("Diagnostics Canvas");
        diagnostics->SetBackground(175, navigationOffset, 0);
        diagnostics->m_IsPublic = false;
    }
    virtualTerminal->SetBackground(174, navigationOffset, 0);
    virtualTerminal->m_IsPublic = false;
    if (auto *terminal = dynamic_cast<TVirtualTerminal *>(Screen(VirtualTerminalScreen)))
        terminal->AttachCanvas(virtualTerminal);
    inventory->SetBackground(174, 0, 0);
    if (cameras)
        m_CameraCanvas->SetBackground(173, NAVBAR_WIDTH + MINI_WINDOW_SIZE, 0);

    constexpr int JobAssistGroup = 0;
    constexpr int JobAssistSteps = 12;
    for (int step = 0; step < JobAssistSteps; ++step)
        MainScreen->AddGuideWidget(JobAssistGroup, new TJobAssistGuideWidget(nullptr, JobAssistGroup, step));

    RegisterNavigationButtons(systemInfo, general, diagnostics, inventory);

    m_SetupCanvas = NewCanvas("Setup Canvas");
    m_SetupCanvas->SetBackground(177, 0, 0);
    m_SetupCanvas->m_IsPublic = false;
    MainScreen->AddSetupNavigationButton(23, QStringLiteral("NavSetup"), m_SetupCanvas, m_SetupManager,
                                         tr("Setup", "ToolTip"));
    MainScreen->NavigationButtonsAdded();
}

void TVerdaApplication::BuildOffScreenButtons()
{
    connect(m_OffScreenButtonPanel, &TOffScreenButtons::ShowButtons, this, &TVerdaApplication::OnUpdateOffScreenButtons);
    MainScreen->SetOffScreenButtons(m_OffScreenButtonPanel);
    MainScreen->GetWindowManager()->SetOffScreenButtons(m_OffScreenButtonPanel);
    const bool homeScreens = m_AppFeatures->IsAvailable(Feature(GlobalHomeScreensFeature));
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
        TPushButton *&member = m_OffScreenButtons[slot++];
        if (!row.present)
            continue;
        member = new TPushButton(m_OffScreenButtonPanel, QString(), SharedPixmapId(9), SharedPixmapId(10),
                                 OffScreenButtonSize, row.tooltip);
        member->setObjectName(QLatin1String(row.name));
        m_OffScreenButtonPanel->AddOffScreenButton(member, row.receiver, row.slot, row.flags[0], row.flags[1],
                                                   row.flags[2]);
    }
}

void TVerdaApplication::RegisterNavigationButtons(TCanvas *systemInfo, TCanvas *general, TCanvas *diagnostics,
                                                  TCanvas *inventory)
{
    const bool core = m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature));
    const auto available = [this](int feature) { return m_AppFeatures->IsAvailable(Feature(feature)); };
    MainScreen->AddNavigationButton(0, QStringLiteral("NavSystemInformation"), Screen(1), systemInfo, Screen(2),
                                    tr("System Information", "ToolTip"), false);
    const QString icon = ConfigManager->GetParam(SystemInformationIconParam).toString();
    if (!icon.isEmpty() && QFileInfo::exists(icon)) {
        const QImage image(icon);
        if (!image.isNull())
            MainScreen->SetNavigationButtonIcon(0, image);
    }
    if (core) {
        MainScreen->AddNavigationButton(1, QStringLiteral("NavGuidance"), Screen(MapViewScreen), m_MapCanvas, nullptr,
                                        tr("Guidance", "ToolTip"), false);
        MainScreen->AddNavigationButton(2, QStringLiteral("NavGPS"), Screen(3), general, nullptr,
                                        tr("GPS Information", "ToolTip"), false);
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
    MainScreen->AddNavigationButton(3, QStringLiteral("NavDiagnostics"), Screen(8), diagnostics, Screen(9),
                                    tr("System Diagnostics", "ToolTip"), false);
    if (available(WeatherFeature))
        MainScreen->AddNavigationButton(18, QStringLiteral("NavWeather"), Screen(10), general, nullptr,
                                        tr("Weather Station", "ToolTip"), false);
    if (available(SmartRefillFeature))
        MainScreen->AddNavigationButton(14, QStringLiteral("NavSmartRefill"), Screen(20), nullptr, nullptr,
                                        tr("Smart Refill", "ToolTip"), false);
    if (available(WorkToZeroFeature))
        MainScreen->AddNavigationButton(17, QStringLiteral("NavWorkToZero"), Screen(5), nullptr, nullptr,
                                        tr("Work to Zero", "ToolTip"), false);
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
void ConnectRemoteViewToolTips(TRemoteViewManager *remoteViews, TRemoteViewPopupWindow *window)
{
    QObject::connect(remoteViews, SIGNAL(NewTooltip(int, int, int, int, int, int, QString)), window,
                     SLOT(OnNewTooltip(int, int, int, int, int, int, QString)));
    QObject::connect(remoteViews, SIGNAL(NewTooltip(int, int, int, int, int, int, QString, QImage)), window,
                     SLOT(OnNewTooltip(int, int, int, int, int, int, QString, QImage)));
    QObject::connect(remoteViews, &TRemoteViewManager::ClearAllToolTips, window,
                     &TRemoteViewPopupWindow::OnClearAllToolTips);
}

} // namespace

void TVerdaApplication::RegisterRemoteViewButtons(TCanvas *systemInfo)
{
    TRemoteViewManager *const remoteViews = m_VerdaController->m_remoteViewManager;
    if (!remoteViews)
        return;
    for (int index = 0; index < RemoteViewCount; ++index) {
        if (!remoteViews->HasMiniView(index))
            continue;
        for (int id : {16 + index, FirstRemoteViewPopupScreen + index}) {
            if (auto *window = dynamic_cast<TRemoteViewPopupWindow *>(Screen(id))) {
                window->SetNumber(index);
                ConnectRemoteViewToolTips(remoteViews, window);
                if (id == 16 + index)
                    connect(remoteViews, &TRemoteViewManager::RemoteViewTitleChange, window,
                            &TRemoteViewPopupWindow::OnRemoteViewTitleChange);
            }
        }
        const QString name = QStringLiteral("NavExtApp%1").arg(index);
        if (remoteViews->HasFullView(index)) {
            if (auto *full = dynamic_cast<TRemoteViewPopupWindow *>(Screen(14 + index))) {
                full->SetNumber(index);
                connect(remoteViews, &TRemoteViewManager::MaximizeFullView, full,
                        &TRemoteViewPopupWindow::OnMaximizeFullView);
                ConnectRemoteViewToolTips(remoteViews, full);
            }
            MainScreen->AddNavigationButtonWithIcon(FirstRemoteViewButton + index, QStringLiteral("REQ_ICON"), name,
                                                    Screen(16 + index), systemInfo, Screen(14 + index), QString());
        } else {
            MainScreen->AddNavigationButtonWithIcon(FirstRemoteViewButton + index, QStringLiteral("REQ_ICON"), name,
                                                    Screen(16 + index), nullptr, nullptr, QString(), false);
        }
    }
}

TMapWidget *TVerdaApplication::GetMapWidget() const
{
    return m_MapCanvas ? m_MapCanvas->GetMapWidget() : nullptr;
}

void TVerdaApplication::WireMapView()
{
    auto *mapView = dynamic_cast<TMapView *>(TScreenNavigator::GetScreen(MapViewScreen));
    if (!mapView)
        return;

    if (TSceneCoordinator *mainMap = m_VerdaController->GetSceneCoordinator(MainMapView)) {
        connect(mainMap, &TSceneCoordinator::SceneReady, mapView, &TMapView::RefreshMap);
        if (const TMapWidget *widget = GetMapWidget()) {
            // A press is handled as a move. The points reach the rendering thread in the
            // order they were given.
            connect(widget, &TMapWidget::TouchModePressed, mainMap, &TSceneCoordinator::OnTouchModeMoved,
                    Qt::QueuedConnection);
            connect(widget, &TMapWidget::TouchModeMoved, mainMap, &TSceneCoordinator::OnTouchModeMoved,
                    Qt::QueuedConnection);
            connect(widget, &TMapWidget::TouchModeReleased, mainMap, &TSceneCoordinator::OnTouchModeReleased,
                    Qt::QueuedConnection);
            connect(widget, &TMapWidget::PanModeMoved, mainMap, &TSceneCoordinator::OnPanModeMoved,
                    Qt::QueuedConnection);
            connect(widget, &TMapWidget::MapRecentre, mainMap, &TSceneCoordinator::OnMapRecentre,
                    Qt::QueuedConnection);
        }
        if (TWindow *boundaryEdit = TScreenNavigator::GetScreen(BoundaryEditScreen))
            mainMap->SetPickHandler(TLayer::ActiveBoundaryLayer, boundaryEdit);
        if (TWindow *flagPointEdit = TScreenNavigator::GetScreen(EditFlagPointScreen))
            mainMap->SetPickHandler(TLayer::FlagPointLayer, flagPointEdit);
        if (TWindow *flagPointTask = TScreenNavigator::GetScreen(FlagPointTaskScreen)) {
            connect(flagPointTask, SIGNAL(BlockPickForLayer(TLayer::ELayerType)), mainMap,
                    SLOT(OnBlockPickForLayer(TLayer::ELayerType)));
            connect(flagPointTask, SIGNAL(UnblockPickForLayer(TLayer::ELayerType)), mainMap,
                    SLOT(OnUnblockPickForLayer(TLayer::ELayerType)));
        }
        if (TControlledTrafficManager *traffic = m_VerdaController->m_controlledTrafficManager)
            mainMap->SetPickHandler(TLayer::ControlledTrafficLinesLayer, traffic);
    }
    if (TSceneCoordinator *miniMap = m_VerdaController->GetSceneCoordinator(MiniMapView))
        connect(miniMap, &TSceneCoordinator::SceneReady, mapView, &TMapView::RefreshMiniMap);
}

void TVerdaApplication::ConnectSystemSignals()
{
    if (TWindow *confirmPowerDown = TScreenNavigator::GetScreen(ConfirmPowerDownScreen))
        connect(confirmPowerDown, SIGNAL(Ok()), this, SLOT(OnPowerDownConfirmed()));
    if (m_EventManager) {
        connect(m_EventManager, &TVerdaEventManager::USBPresent, this, &TVerdaApplication::OnUSBInsert);
        connect(this, &TGen2Application::showBrightnessMessage, m_EventManager,
                &TVerdaEventManager::showBrightnessMessage);
    }
    if (TBrightnessController *brightness = m_VerdaController->m_brightnessController) {
        connect(this, qOverload<double>(&TGen2Application::increaseBrightness), brightness,
                &TBrightnessController::increaseBrightness);
        connect(this, qOverload<double>(&TGen2Application::decreaseBrightness), brightness,
                &TBrightnessController::decreaseBrightness);
        connect(this, &TGen2Application::cycleBrightnessMode, brightness, &TBrightnessController::cycleBrightnessMode);
        const auto modeAndLevel = qOverload<TBrightnessController::Mode, double>(&TBrightnessController::brightnessChanged);
        if (m_EventManager)
            connect(brightness, modeAndLevel, m_EventManager, &TVerdaEventManager::onBrightnessChanged);
        connect(brightness, modeAndLevel, this, &TVerdaApplication::OnBrightnessChanged);
    }
    if (m_EventManager)
        connect(m_EventManager, &TVerdaEventManager::LegalAcknowledged, this, &TVerdaApplication::OnLegalAcknowledged);
}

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
    if (TRemoteViewCameraManager *remoteCameras = m_VerdaController->m_remoteViewCameraManager) {
        connect(remoteCameras, &TRemoteViewCameraManager::ShowCameraFullView, this,
                &TVerdaApplication::OnShowCameraFullView);
        connect(remoteCameras, &TRemoteViewCameraManager::ShowCameraRestore, this,
                &TVerdaApplication::OnShowCameraRestore);
    }
    remoteViews->Start();
}

void TVerdaApplication::InitialiseSettings()
{
    TGen2Application::InitialiseSettings();
    const bool core = m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature));
    if (core) {
        CreateNavigationSettings();
        m_BoundaryController = new TBoundaryController(m_AppFeatures);
    }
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
    if (m_BoundaryController)
        m_BoundaryController->SetWorkerThread(m_VerdaController->m_workerThread);

    const std::tuple<TAlarm *, int, QString> goToScreens[] = {
        {m_VerdaController->m_timeEntryAlarm, TimeDateSetupScreen, tr("Go To Time/Date Setup")},
        {m_VerdaController->m_gpsFirmwareMismatchAlarm, GPSReceiverSetupScreen, tr("Go To GPS Receiver Setup")},
        {m_VerdaController->m_tarkelFirmwareMismatchAlarm, ECUSetupScreen, tr("Go To ECU Setup")},
        {m_VerdaController->m_wirelessConnectionLostAlarm, AlarmSetupScreen, tr("Go To Alarm Setup")},
    };
    for (const auto &[alarm, screen, text] : goToScreens) {
        if (alarm) {
            alarm->m_GoToScreenId = screen;
            alarm->m_GoToButtonText = text;
        }
    }

    if (m_GuidelineController) {
        connect(m_GuidelineController, &TGuidelineController::NudgeChanged, m_VerdaController,
                &TVerdaController::UpdateSwaths);
        connect(m_GuidelineController, &TGuidelineController::GuidelineModeChanged, m_VerdaController,
                &TVerdaController::UpdateSwaths);
    }
}

void TVerdaApplication::ApplyConfigurationDefaults()
{
    // Without mini views their assignments and the view they open are cleared.
    if (!USE_MINI_VIEWS) {
        for (int id : {12828, 12829, 12830})
            ConfigManager->SetParam(EParamID(id), -1, true);
        ConfigManager->SetParam(EParamID(12834), 0, true);
        if (ConfigManager->GetParam(EParamID(12831)).toInt() != 1)
            ConfigManager->SetParam(EParamID(12831), 23, true);
    }
    constexpr int DefaultComPortsFeature = 21;
    if (m_AppFeatures->IsAvailable(Feature(DefaultComPortsFeature))) {
        ConfigManager->SetParam(EParamID(12568), m_ConsoleCharacteristics->GetDefaultGPSInputComPort(), true);
        ConfigManager->SetParam(EParamID(12608), m_ConsoleCharacteristics->GetDefaultGPSOutputComPort(), true);
        ConfigManager->SetParam(EParamID(12674), m_ConsoleCharacteristics->GetDefaultKINLETSComPort(), true);
    }
    constexpr EParamID KeepAliveEnabledParam = EParamID(12576);
    constexpr EParamID MMINoComsAlarmParam = EParamID(13425);
    if (m_BrandSpecifics) {
        const bool keepAlive = m_BrandSpecifics->GetGPSInputKeepAliveTimeEnabledDefault();
        if (!ConfigManager->HasParam(KeepAliveEnabledParam) || keepAlive)
            ConfigManager->SetParam(KeepAliveEnabledParam, keepAlive, true);
        if (!ConfigManager->HasParam(MMINoComsAlarmParam))
            ConfigManager->SetParam(MMINoComsAlarmParam, m_BrandSpecifics->GetAlarmMMINoComsEnabledDefault(), true);
    }
    // A guidance mode the features no longer enable gives way to the first one they do.
    constexpr EParamID GuidanceModeParam = EParamID(12730);
    constexpr EParamID LastGuidanceModeParam = EParamID(12819);
    if (m_AppFeatures->IsAvailable(Feature(GuidelineFeature))) {
        const QList<int> modes = m_AppFeatures->GetEnabledGuidanceModes();
        const int current = ConfigManager->GetParam(GuidanceModeParam).toInt();
        if (!modes.isEmpty() && !modes.contains(current)) {
            ConfigManager->SetParam(GuidanceModeParam, modes.first(), true);
            if (ConfigManager->GetParam(LastGuidanceModeParam).toInt() == current)
                ConfigManager->SetParam(LastGuidanceModeParam, modes.first(), true);
        }
    }
    // Feature 96 excludes feature 97.
    if (m_AppFeatures->IsEnabled(Feature(96)))
        m_AppFeatures->SetEnabled(Feature(97), false);
}

void TVerdaApplication::RecreateScreens()
{
    if (m_Dashboard)
        m_Dashboard->deleteLater();
    m_Dashboard = new TDashboard;
    MainScreen->SetDashboard(m_Dashboard);

    if (m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature))) {
        const int guidanceBlocks = DASHBOARD_NUM_PANELS_IS_CONFIGURABLE ? 4 : 3;
        for (int index = 0; index < guidanceBlocks; ++index) {
            const EParamID id = EParamID(FirstGuidanceBlockParam + index);
            Replace(m_GuidanceBlocks[index], new TGuidanceBlock(index, id));
            m_Dashboard->RegisterBlock(m_GuidanceBlocks[index], id);
        }
        Replace(m_GPSBlock, new TGPSBlock);
        m_Dashboard->RegisterBlock(m_GPSBlock, GPSBlockParam);
    }
    if (m_AppFeatures->IsAvailable(Feature(SignalsBlockFeature))
        || m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature))) {
        Replace(m_SignalsBlock, new TSignalsBlock);
        m_Dashboard->RegisterBlock(m_SignalsBlock, SignalsBlockParam);
    }
    if (m_AppFeatures->IsAvailable(Feature(WorkToZeroFeature)))
        TWorkToZeroManager::Instance()->SetBlockRegistered(m_AppFeatures->IsEnabled(Feature(WorkToZeroFeature)));
    if (DASHBOARD_NUM_PANELS_IS_CONFIGURABLE) {
        if (!DASHBOARD_ALWAYS_FULL_WIDTH) {
            m_TimeBlock = new TTimeBlock;
            m_Dashboard->RegisterBlock(m_TimeBlock, TimeBlockParam);
        }
        if (m_AppFeatures->IsEnabled(Feature(HardKeyFunctionsFeature))) {
            m_MMIBlock = new TMMIBlock;
            m_Dashboard->RegisterBlock(m_MMIBlock, MMIBlockParam);
        }
    }
    if (m_AppFeatures->IsAvailable(Feature(WeatherFeature)))
        CreateWeatherBlock();
    if (TRemoteViewManager *remoteViews = m_VerdaController->m_remoteViewManager) {
        for (int index = 0; index < 2; ++index) {
            if (!remoteViews->HasMiniView(index))
                continue;
            m_RemoteViewBlocks[index] = new TVncBlock;
            m_RemoteViewBlocks[index]->SetNumber(index);
            m_Dashboard->RegisterBlock(m_RemoteViewBlocks[index], EParamID(FirstRemoteViewBlockParam + index));
        }
    }

    TGen2Application::RecreateScreens();

    if (m_SetupManager)
        m_SetupManager->FinishScreenSetup();
    if (m_VerdaController->m_featureManager)
        LoadGUIPlugins();
}

void TVerdaApplication::CreateWeatherBlock()
{
    auto *weather = new TWeatherBlock(m_Dashboard);
    m_WeatherBlock = weather;
    m_Dashboard->RegisterBlock(weather, WeatherBlockParam);
    TWeatherAPI *station = m_VerdaController->m_weatherAPI;
    if (!station)
        return;
    connect(station, &TWeatherAPI::EnabledStatusChanged, weather, &TWeatherBlock::OnEnabledStatusChanged);
    m_Dashboard->SetBlockVisibility(weather, station->GetStatus() >= 0);
    connect(station, &TWeatherAPI::NoCommsAlarmTriggered, weather, &TWeatherBlock::OnNoCommsAlarmTriggered);
    connect(station, &TWeatherAPI::Wind, weather, &TWeatherBlock::OnWind);
    connect(station, &TWeatherAPI::Temperature, weather, &TWeatherBlock::OnTemperature);
    connect(station, &TWeatherAPI::Humidity, weather, &TWeatherBlock::OnHumidity);
    connect(station, &TWeatherAPI::Speed, weather, &TWeatherBlock::OnSpeed);
    connect(station, &TWeatherAPI::Heading, weather, &TWeatherBlock::OnHeading);
}

void TVerdaApplication::LoadGUIPlugins()
{
    LoadKinletPanel(BackgroundPtr, m_UserLevels, m_AppFeatures);
    LoadSprayPanel(BackgroundPtr, m_UserLevels, m_AppFeatures);
    LoadSpreadPanel(BackgroundPtr, m_UserLevels, m_AppFeatures);
    LoadSeedPanel(BackgroundPtr, m_UserLevels, m_AppFeatures);
    LoadScraperPanel(BackgroundPtr, m_UserLevels);
    LoadISOECUPanel(BackgroundPtr, m_UserLevels, m_AppFeatures);
    LoadYieldPanel(BackgroundPtr, m_UserLevels);
}

void TVerdaApplication::CreateScreens()
{
    QCoreApplication::processEvents();
    // The managers of an earlier screen set go once the events in hand are processed.
    Replace(m_SetupManager, new TSetupManager(nullptr, m_UserLevels, m_AppFeatures));
    m_SetupManager->Setup();
    Replace(m_EventManager, new TVerdaEventManager(m_AppFeatures));
    m_EventManager->SetUp();
    ActivateRemoteServices();

    BackgroundPtr = m_SetupManager;
    QCoreApplication::processEvents();
    CreateSetupPages();
    QCoreApplication::processEvents();
    BackgroundPtr = nullptr;

    CreateMainWindows();
    if (m_AppFeatures->IsEnabled(Feature(VirtualTerminalFeature)))
        TScreenNavigator::SetupScreen(VirtualTerminalScreen);
    m_SetupManager->UpdateMenus();
    m_EventManager->ConnectWindows();
}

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
    const bool seeder = m_AppFeatures->IsAvailable(Feature(SeederFeature));
    if (m_AppFeatures->IsAvailable(Feature(GPSOutputFeature)))
        TScreenNavigator::AddScreen<TGPSOutput>(TGPSOutput::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraSteeringControllerSetup>(TStevraSteeringControllerSetup::ScreenId, BackgroundPtr,
                                                                m_UserLevels);
    TScreenNavigator::AddScreen<TLightbarWidth>(TLightbarWidth::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TASCSections>(SectionSetupScreen, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TASCTiming>(SectionTimingScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TGPSReceiver>(TGPSReceiver::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TGPSAdvOptions>(TGPSAdvOptions::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TCorrectionSource2>(TCorrectionSource2::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSelectProfile>(VehicleProfileScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TSelectProfile>(ImplementProfileScreen, BackgroundPtr);
    if (seeder) {
        AddMultiChannelPage(LiquidControlValveScreen, BackgroundPtr, NewGroup<TSeederLiquidSettingsControlValve>);
        AddMultiChannelPage(NH3ControlValveScreen, BackgroundPtr, NewGroup<TSeederNH3SettingsControlValve>);
    }
    if (m_AppFeatures->IsAvailable(Feature(QuickStartFeature)))
        TScreenNavigator::AddScreen<TQuickStartSetup>(QuickStartScreen, BackgroundPtr, m_AppFeatures);
    TScreenNavigator::AddScreen<TAntennaSetup>(TAntennaSetup::ScreenId, BackgroundPtr);
    if (seeder) {
        AddMultiChannelPage(GranularDriveScreen, BackgroundPtr, NewGroup<TSeederGranularSettingsDrive>);
        AddMultiChannelPage(GranularControlScreen, BackgroundPtr, NewGroup<TSeederGranularSettingsControl>);
    }
    if (m_AppFeatures->IsAvailable(Feature(ProductsFeature))) {
        for (int type = 0; type < ProductTypeCount; ++type) {
            TScreenNavigator::AddScreen<TProductSetup>(GranularProductScreen + type, BackgroundPtr);
            static_cast<TProductSetup *>(TScreenNavigator::GetScreen(GranularProductScreen + type))
                ->SetProductType(type);
        }
    }
}

// The main windows, without parent, in the order the console has always built them.
void TVerdaApplication::CreateMainWindows()
{
    TScreenNavigator::AddScreen<TInsertUSBMessage>(InsertUSBScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TUSBErrorMessage>(USBErrorScreen, BackgroundPtr);
    if (m_BrandSpecifics->HasLegalDisclaimer())
        TScreenNavigator::AddScreen<TLegal>(LegalNoticeScreen, BackgroundPtr, m_BrandSpecifics->GetSupportedLanguages());
    TScreenNavigator::AddScreen<TConfirmPowerDown>(ConfirmPowerDownScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TIncorrectPowerDown>(IncorrectPowerDownScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TNH3AcknowledgeDialog>(NH3AcknowledgeScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TGPSDriftOptions>(TGPSDriftOptions::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TABLine>(TABLine::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraTuning>(TStevraTuning::ScreenId, BackgroundPtr, m_UserLevels);
    TScreenNavigator::AddScreen<TStevraAdvancedTuning>(TStevraAdvancedTuning::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraWASTuning>(TStevraWASTuning::ScreenId, BackgroundPtr);
    if (m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        TScreenNavigator::AddScreen<TMapView>(MapViewScreen, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        TScreenNavigator::AddScreen<TGPS>(TGPS::ScreenId, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(SectionControlFeature)))
        TScreenNavigator::AddScreen<TASCSetup>(ASCSetupScreen, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(RateControlFeature)))
        TScreenNavigator::AddScreen<TSwitchBox>(SwitchBoxScreen, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(CamerasFeature)))
        TScreenNavigator::AddScreen<TCameraFullView>(CameraFullViewScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TVirtualTerminal>(VirtualTerminalScreen, BackgroundPtr, m_UserLevels);
    if (m_AppFeatures->IsAvailable(Feature(WorkToZeroFeature)))
        TScreenNavigator::AddScreen<TWorkToZeroMiniView>(TWorkToZeroMiniView::ScreenId, BackgroundPtr, m_UserLevels);
    CreateRemoteViewWindows();
    // The editor first: the options window fills it with the actions when it is set up.
    if (m_AppFeatures->IsAvailable(Feature(HeadlandFeature))) {
        TScreenNavigator::AddScreen<TActionEditor>(TActionEditor::ScreenId, BackgroundPtr);
        TScreenNavigator::AddScreen<THeadlandOptions>(THeadlandOptions::ScreenId, BackgroundPtr);
    }
    if (m_AppFeatures->IsAvailable(Feature(SmartRefillFeature)))
        TScreenNavigator::AddScreen<TSmartRefillView>(TSmartRefillView::ScreenId, BackgroundPtr, m_UserLevels);

    const TC::Task_data::Elements::Client::Element noElement;
    for (int index = 0; index < TaskElementScreens; ++index)
        TScreenNavigator::AddScreen<TC::Task_data::UI::Element_widget>(FirstTaskElementScreen + index, BackgroundPtr,
                                                                      noElement);
    TScreenNavigator::AddScreen<TC::Task_data::UI::Task_chooser>(TaskChooserScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TC::Task_data::UI::Prescription_wizard>(PrescriptionWizardScreen, BackgroundPtr, true);
    TScreenNavigator::AddScreen<TNewISOECUDialog>(NewISOECUScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraCalibration>(TStevraCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraTiltCalibration>(TStevraTiltCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraCompassCalibration>(TStevraCompassCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraWASCalibration>(TStevraWASCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraMINSCalibration>(TStevraMINSCalibration::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TStevraTestValidation>(TStevraTestValidation::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSteeringStatus>(TSteeringStatus::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TSteeringAlarms>(TSteeringAlarms::ScreenId, BackgroundPtr);
    TScreenNavigator::AddScreen<TMasterStatus>(MasterStatusScreen, BackgroundPtr);
    TScreenNavigator::AddScreen<TMasterStatus>(StartTaskStatusScreen, BackgroundPtr);
    // Every export result ends here; the texts of its table are filled as it is built.
    TScreenNavigator::AddScreen<TJobExportFailedMessage>(JobExportFailedScreen, BackgroundPtr);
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

void TVerdaApplication::CreateRemoteViewWindows()
{
    const TRemoteViewManager *remoteViews = m_VerdaController->m_remoteViewManager;
    if (!remoteViews)
        return;
    for (int index = 0; index < RemoteViewCount; ++index) {
        if (remoteViews->HasMiniView(index))
            TScreenNavigator::AddScreen<TVncPopupWindow>(FirstRemoteViewPopupScreen + index, BackgroundPtr);
    }
}

namespace {

constexpr EParamID LanguageParam = EParamID(12823);
constexpr int LanguageCount = 28;

// The on-screen keyboard's primary layout for each language index.
constexpr int KeyboardLayouts[LanguageCount] = {0, 1, 3,  4,  22, 2,  5,  0,  7,  8,  9,  9,  10, 7,
                                               0, 11, 12, 13, 14, 16, 17, 18, 19, 0, 20, 18, 21, 18};

// The layouts of scripts other than the Latin one come with the Latin layout 0 as a
// second choice.
int SecondaryKeyboardLayout(int primary)
{
    switch (primary) {
    case 5:
    case 6:
    case 13:
    case 14:
    case 15:
        return 0;
    default:
        return TKeyboard::NoLayout;
    }
}

} // namespace

void TVerdaApplication::SetupLanguages()
{
    const QStringList supported = m_BrandSpecifics ? m_BrandSpecifics->GetSupportedLanguages() : QStringList();
    int language = ConfigManager->GetParam(LanguageParam).toInt();
    // Negative indexes fail the unsigned comparison as well.
    if (unsigned(language) >= unsigned(LanguageCount)
        || !supported.contains(TRegionSettingsProxy::GetLanguageExtension(language).mid(1))) {
        language = 0;
        ConfigManager->SetParam(LanguageParam, language, true);
    }
    const QString extension = TRegionSettingsProxy::GetLanguageExtension();
    // Qt searches the translator installed last first: the ISOBUS stack's texts win.
    LoadModuleLanguage(QStringLiteral(":/Translations/pellmar") + extension);
    LoadModuleLanguage(QStringLiteral(":/Translations/ISOMAN") + extension);
    if (MainScreen) {
        const int primary = KeyboardLayouts[language];
        MainScreen->GetKeyboard()->SetLayout(primary, SecondaryKeyboardLayout(primary));
    }
}

void TVerdaApplication::OnStartupComplete()
{
    MainScreen->setUpdatesEnabled(false);
    MainScreen->DisplayStartupFullView();
    MainScreen->setUpdatesEnabled(true);
    ShowScreen(GetStartScreenId());
    emit SystemHasLoaded();
    // Nothing to acknowledge: the console goes on as though the operator had.
    if (!m_BrandSpecifics->HasLegalDisclaimer() && m_EventManager)
        m_EventManager->OnLegalAcknowledged();
}

void TVerdaApplication::Finalise()
{
    m_SystemLoaded = false;
    FinaliseGUIPlugins();
    UnloadFarmDataServiceLibrary();
    DeleteAndClear(m_VerdaController);
    DeleteAndClear(m_FieldController);
    DeleteAndClear(m_BoundaryController);
    DeleteAndClear(m_GuidelineController);
    DeleteAndClear(m_JobController);
    DeleteAndClear(m_AppliedRateManager);
    DeleteAndClear(m_GPSQualityManager);
    TGen2Application::Finalise();
    if (MainScreen) {
        MainScreen->deleteLater();
        MainScreen = nullptr;
    }
    // Start-up made a vehicle state of its own only for the core console.
    if (m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        DestroyNavigationSettings();
    DeleteAndClear(m_UserLevels);
    SetAppFeatures(nullptr);
    DeleteAndClear(m_AppFeatures);
    DeleteAndClear(m_ConsoleCharacteristics);
    DeleteAndClear(ConfigManager);
    DeleteAndClear(m_PowerButtonClient);
}

void TVerdaApplication::ShutDownAndExit(int code)
{
    if (ConfigManager)
        ConfigManager->SetParam(ExitCodeParam, code, true);
    if (VerdaControllerPtr)
        VerdaControllerPtr->ShutDown(false);
    RemoveIncorrectPowerDownMarker();
    QCoreApplication::exit(code);
}

void TVerdaApplication::RemoveIncorrectPowerDownMarker()
{
    QFile::remove(GetIncorrectPowerDownMarkerPath());
}

int TVerdaApplication::GetStartScreenId()
{
    return LegalNoticeScreen;
}

TSetupManager *TVerdaApplication::GetSetupManager()
{
    return m_SetupManager;
}

TVerdaEventManager *TVerdaApplication::GetEventManager()
{
    return m_EventManager;
}

TGlobalHomeScreenManager *TVerdaApplication::GetGlobalHomeScreenManager()
{
    return m_GlobalHomeScreenManager;
}

TMenuManager *TVerdaApplication::GetMapMenuManager()
{
    return m_MapCanvas ? m_MapCanvas->GetMenuManager() : nullptr;
}

int TVerdaApplication::GetMapRootMenuID()
{
    return m_MapCanvas ? m_MapCanvas->GetRootMenuID() : 0;
}

TBrandSpecifics *TVerdaApplication::GetBrandSpecifics()
{
    return m_BrandSpecifics;
}

TAppFeatures *TVerdaApplication::GetAppFeatures()
{
    return m_AppFeatures;
}

TAppUserLevels *TVerdaApplication::GetUserLevels()
{
    return m_UserLevels;
}

void TVerdaApplication::OnTermSignal()
{
    // A second SIGTERM during the shut-down is not handled again.
    disconnect(this, &TGen2Application::TermSignal, this, &TVerdaApplication::OnTermSignal);
    ShutDownAndExit(6);
}

void TVerdaApplication::OnRequestPowerDown()
{
    // A setup screen with changes asks the operator first and answers false.
    if (!m_SetupManager || !m_SetupManager->CanPowerDown())
        return;
    if (TWindow *confirm = TScreenNavigator::GetScreen(ConfirmPowerDownScreen))
        confirm->ShowWindow(true);
}

void TVerdaApplication::OnPowerDownConfirmed()
{
    ShutDownAndExit(2);
}

namespace {

constexpr int DoubleClickInterval = 300;
constexpr int HoldInterval = 500;
constexpr int HoldBackInterval = 500;
constexpr int NoKey = -1;
constexpr int NoCamera = 0xFFFFFF;
constexpr int RemoteAssistanceFeature = 60;
constexpr EParamID GlobalHomeKeyModeParam = EParamID(12766);
// The camera's navigation index, the mini view the full view maximises.
constexpr int CameraMiniView = 19;
constexpr int DayOrAutoBackground = 177;
constexpr int NightBackground = 179;

bool IsRemoteViewNumber(int number)
{
    return unsigned(number) < unsigned(RemoteViewCount);
}

bool IsPointerOrKeyInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

// The function keys F1 to F4 as hard-key function keys 0 to 3; NoKey for any other.
int FunctionKeyIndex(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F4 ? key - Qt::Key_F1 : NoKey;
}

} // namespace

bool TVerdaApplication::HasViewSnapshot()
{
    const bool common = m_DashboardSnapshot && !m_WindowLayoutSnapshot.isNull() && m_FullViewSnapshot;
    if (!m_AppFeatures || !m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        return common;
    return common && m_MiniMapViewSnapshot && m_MainMapViewSnapshot;
}

bool TVerdaApplication::IsViewSnapshotAllowed() const
{
    return !(m_SetupManager && m_SetupManager->isVisible()) && m_LegalAcknowledged;
}

namespace {

// Runs write or read over the buffer opened in mode, when it opens.
void OverBuffer(QIODevice *buffer, QIODevice::OpenMode mode, const std::function<void(TSerializer &)> &use)
{
    if (!buffer || !buffer->open(mode))
        return;
    TBinarySerializer serializer(buffer);
    use(serializer);
    buffer->close();
}

} // namespace

void TVerdaApplication::SaveViewSnapshot()
{
    if (!IsViewSnapshotAllowed())
        return;
    ClearViewSnapshot();
    const bool mapViews = m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature));
    m_DashboardSnapshot = new QBuffer;
    m_FullViewSnapshot = new QBuffer;
    if (mapViews) {
        m_MiniMapViewSnapshot = new QBuffer;
        m_MainMapViewSnapshot = new QBuffer;
    }
    TWindowManager *const windows = MainScreen->GetWindowManager();
    OverBuffer(m_DashboardSnapshot, QIODevice::WriteOnly, [](TSerializer &out) {
        if (TDashboard *dashboard = MainScreen->GetDashboard())
            dashboard->SaveDashboardStateSnapshot(out);
    });
    m_WindowLayoutSnapshot = windows->GetStateSnapshotXML();
    OverBuffer(m_FullViewSnapshot, QIODevice::WriteOnly,
               [windows](TSerializer &out) { windows->SaveFullViewStateSnapshot(out); });
    if (!mapViews)
        return;
    OverBuffer(m_MiniMapViewSnapshot, QIODevice::WriteOnly,
               [this](TSerializer &out) { m_VerdaController->StoreViewSettings(out, MiniMapView); });
    OverBuffer(m_MainMapViewSnapshot, QIODevice::WriteOnly,
               [this](TSerializer &out) { m_VerdaController->StoreViewSettings(out, MainMapView); });
}

void TVerdaApplication::RestoreViewSnapshot()
{
    if (!IsViewSnapshotAllowed() || !HasViewSnapshot())
        return;
    TWindowManager *const windows = MainScreen->GetWindowManager();
    const bool restored = windows->RestoreStateFromSnapShot(m_WindowLayoutSnapshot);
    m_WindowLayoutSnapshot = QString();
    if (!restored)
        return;
    OverBuffer(m_DashboardSnapshot, QIODevice::ReadOnly, [](TSerializer &in) {
        if (TDashboard *dashboard = MainScreen->GetDashboard())
            dashboard->RestoreDashboardStateFromSnapshot(in);
    });
    OverBuffer(m_FullViewSnapshot, QIODevice::ReadOnly,
               [windows](TSerializer &in) { windows->RestoreFullViewStateFromSnapShot(in); });
    if (!m_AppFeatures->IsAvailable(Feature(CoreConsoleFeature)))
        return;
    OverBuffer(m_MiniMapViewSnapshot, QIODevice::ReadOnly,
               [this](TSerializer &in) { m_VerdaController->ApplyViewSettings(in, MiniMapView); });
    OverBuffer(m_MainMapViewSnapshot, QIODevice::ReadOnly,
               [this](TSerializer &in) { m_VerdaController->ApplyViewSettings(in, MainMapView); });
}

bool TVerdaApplication::ClearViewSnapshot()
{
    bool held = false;
    const auto drop = [&held](QIODevice *&buffer) {
        if (buffer) {
            held = true;
            DeleteAndClear(buffer);
        }
    };
    drop(m_DashboardSnapshot);
    if (!m_WindowLayoutSnapshot.isNull()) {
        held = true;
        m_WindowLayoutSnapshot = QString();
    }
    drop(m_FullViewSnapshot);
    drop(m_MiniMapViewSnapshot);
    drop(m_MainMapViewSnapshot);
    return held;
}

bool TVerdaApplication::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool keyEvent = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    auto *const key = keyEvent ? static_cast<QKeyEvent *>(event) : nullptr;

    // A remote-view client watches what the operator does, and may lock the panel.
    TRemoteViewManager *const remoteViews = m_VerdaController ? m_VerdaController->m_remoteViewManager : nullptr;
    TRemoteViewCameraManager *const remoteCameras =
        m_VerdaController ? m_VerdaController->m_remoteViewCameraManager : nullptr;
    if (remoteViews && remoteCameras && m_SystemLoaded) {
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
            && ClearViewSnapshot()) {
            emit remoteCameras->LastActiveWindowInvalid();
            if (type != QEvent::KeyPress)
                m_ShownCamera = NoCamera;
        }
        if (!remoteViews->IsTouchScreenEnabled() && IsPointerOrKeyInput(type))
            return true;
    }

    // The hard keys move the main screen's hard-key navigator and drive the hard-key
    // functions. F1 to F4 count as hard keys only as the hard-key manager sends them to
    // itself: the same keys from an input device (a remote-support session can inject
    // them) would otherwise engage the steering past the remote-assistance check below.
    if (m_HardKeysInUse && m_SystemLoaded && key && !key->isAutoRepeat()) {
        const int pressed = key->key();
        TMMICapableWidgetNavigator *const navigator = MainScreen ? MainScreen->GetMMINavigator() : nullptr;
        const bool fromHardKeys = !event->spontaneous() && m_VerdaController
                                  && watched == static_cast<QObject *>(m_VerdaController->m_mmiManager);
        const int functionKey = fromHardKeys ? FunctionKeyIndex(pressed) : NoKey;
        if (type == QEvent::KeyPress) {
            if ((pressed == Qt::Key_Escape || pressed == Qt::Key_F5) && navigator) {
                m_HoldBackTimer.start(HoldBackInterval);
                if (!navigator->OnBack() && pressed == Qt::Key_Escape)
                    OnRequestPowerDown();
            } else if ((pressed == Qt::Key_Return || pressed == Qt::Key_Enter) && navigator) {
                navigator->OnEnter();
            } else if ((pressed == Qt::Key_Left || pressed == Qt::Key_Up) && navigator) {
                navigator->OnWheelLeft();
            } else if ((pressed == Qt::Key_Right || pressed == Qt::Key_Down) && navigator) {
                navigator->OnWheelRight();
            } else if (functionKey != NoKey) {
                HandleMMIKeyPress(functionKey);
            }
        } else if (type == QEvent::KeyRelease) {
            if (pressed == Qt::Key_Escape || pressed == Qt::Key_F5)
                m_HoldBackTimer.stop();
            else if (functionKey != NoKey)
                HandleMMIKeyRelease(functionKey);
        }
    }

    // Consoles without keys beside the panel bring up the off-screen buttons on a press.
    if (m_OffScreenButtonPanel && !m_ConsoleCharacteristics->HasOffscreenButtons()) {
        if (type == QEvent::MouseButtonPress)
            m_OffScreenButtonPanel->MousePress(static_cast<QMouseEvent *>(event));
        else if (type == QEvent::MouseButtonRelease)
            m_OffScreenButtonPanel->MouseRelease();
    }

    if (!m_SystemLoaded || !event->spontaneous() || !key)
        return QApplication::eventFilter(watched, event);

    const bool repeat = key->isAutoRepeat();
    const bool homeKeyMode = m_AppFeatures->IsAvailable(Feature(GlobalHomeScreensFeature))
                             && ConfigManager->GetParam(GlobalHomeKeyModeParam).toInt() == 1;
    if (type == QEvent::KeyRelease) {
        if (key->key() != Qt::Key_F9 || !homeKeyMode)
            return QApplication::eventFilter(watched, event);
        if (m_LegalAcknowledged && m_GlobalHomeScreenManager)
            m_GlobalHomeScreenManager->OnMultiFunctionKey(false, repeat);
        return true;
    }

    if (m_AppFeatures->IsAvailable(Feature(RemoteAssistanceFeature))) {
        TRemoteAssistanceManager *const assistance = m_VerdaController->m_remoteAssistanceManager;
        if (assistance && assistance->HandleKeyEvent(key))
            return true;
    }
    switch (key->key()) {
    case Qt::Key_Escape:
        // With hard keys the back key is the navigator's.
        if (!m_HardKeysInUse && !repeat)
            OnRequestPowerDown();
        return true;
    case Qt::Key_F7:
        if (!repeat)
            MainScreen->ToggleToolTips();
        return true;
    case Qt::Key_F8:
        if (!repeat)
            MainScreen->OnUSBButtonClick();
        return true;
    case Qt::Key_F9:
        if (repeat)
            return true;
        if (homeKeyMode) {
            if (m_LegalAcknowledged && m_GlobalHomeScreenManager)
                m_GlobalHomeScreenManager->OnMultiFunctionKey(true, false);
        } else {
            MainScreen->TakeScreenShot();
        }
        return true;
    case Qt::Key_F10:
        OnBrightnessDecreaseKeyPressed();
        return true;
    case Qt::Key_F11:
        OnBrightnessIncreaseKeyPressed();
        return true;
    case Qt::Key_F12:
    case Qt::Key_VolumeMute:
        if (!repeat)
            OnBrightnessModeCycleKeyPressed();
        return true;
    default:
        return QApplication::eventFilter(watched, event);
    }
}

void TVerdaApplication::HandleMMIKeyPress(int key)
{
    if (!IsSystemReadyForMMI() || m_HeldMMIKey != NoKey)
        return;
    m_HeldMMIKey = key;
    TMMIFunctionManager *const functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr;
    if (m_DoubleClickTimer.isActive() && m_LastPressedMMIKey == key) {
        m_LastPressedMMIKey = NoKey;
        m_DoubleClickTimer.stop();
        m_HoldTimer.stop();
        if (functions) {
            functions->OnKeyPress(key);
            functions->OnKeyDoubleClick(key);
        }
        return;
    }
    m_LastPressedMMIKey = key;
    m_DoubleClickTimer.start(DoubleClickInterval);
    m_HoldTimer.start(HoldInterval);
    if (functions)
        functions->OnKeyPress(key);
}

void TVerdaApplication::HandleMMIKeyRelease(int key)
{
    if (m_HeldMMIKey == NoKey || m_HeldMMIKey != key)
        return;
    m_HeldMMIKey = NoKey;
    const bool beforeHold = m_HoldTimer.isActive() && m_LastPressedMMIKey == key;
    m_HoldTimer.stop();
    if ((m_SetupManager && m_SetupManager->isVisible()) || !m_LegalAcknowledged)
        return;
    TMMIFunctionManager *const functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr;
    if (!functions)
        return;
    functions->OnKeyRelease(key);
    if (beforeHold)
        functions->OnKeyHoldTimeout(key);
}

void TVerdaApplication::OnDoubleClickTimeoutMMIFunction()
{
    m_DoubleClickTimer.stop();
    if (TMMIFunctionManager *functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr)
        functions->OnKeyDoubleClickTimeout(m_LastPressedMMIKey);
}

void TVerdaApplication::OnHoldMMIFunction()
{
    m_HoldTimer.stop();
    if (TMMIFunctionManager *functions = m_VerdaController ? m_VerdaController->m_mmiFunctionManager : nullptr)
        functions->OnKeyHold(m_LastPressedMMIKey);
}

void TVerdaApplication::OnMMIHoldBack()
{
    // Repeats every half second until the back key is released.
    if (TMMICapableWidgetNavigator *navigator = MainScreen ? MainScreen->GetMMINavigator() : nullptr)
        navigator->OnHoldBack();
}

bool TVerdaApplication::IsSystemReadyForMMI()
{
    if ((m_SetupManager && m_SetupManager->isVisible()) || !m_LegalAcknowledged)
        return false;
    return !m_GlobalHomeScreenManager || !m_GlobalHomeScreenManager->IsWindowShown();
}

bool TVerdaApplication::IsQuickStartActive()
{
    return m_MapCanvas && m_MapCanvas->IsQuickStartRunning();
}

void TVerdaApplication::ShowCameraFullView(uint camera, bool force)
{
    auto *const view = dynamic_cast<TCameraFullView *>(TScreenNavigator::GetScreen(CameraFullViewScreen));
    if (!view)
        return;
    if (!view->isVisible()) {
        view->ShowCamera(int(camera));
        MainScreen->GetWindowManager()->OnMaximizeMiniView(CameraMiniView);
        m_ShownCamera = int(camera);
    } else if (force || int(camera) != m_ShownCamera) {
        view->ShowCamera(int(camera));
        m_ShownCamera = int(camera);
    } else {
        view->ShowNextCamera();
    }
}

void TVerdaApplication::OnUSBInsert(bool present)
{
    // A drive pulled or ejected while the off-screen row is up takes its eject button along.
    constexpr int USBEjectButton = 2;
    if (TPushButton *eject = m_OffScreenButtons[USBEjectButton])
        eject->setVisible(present);
}

void TVerdaApplication::OnBrightnessChanged(TBrightnessController::Mode mode, double)
{
    if (!m_SetupCanvas)
        return;
    switch (mode) {
    case TBrightnessController::Mode(0):
    case TBrightnessController::DayMode:
        m_SetupCanvas->SetBackground(DayOrAutoBackground, 0, 0);
        break;
    case TBrightnessController::NightMode:
        m_SetupCanvas->SetBackground(NightBackground, 0, 0);
        break;
    default:
        break;
    }
}

void TVerdaApplication::OnUpdateOffScreenButtons()
{
    constexpr int USBEjectButton = 2;
    constexpr int HomeSetupButton = 4;
    constexpr int HomeButton = 5;
    constexpr int InventoryManagerScreen = 103;
    if (TPushButton *eject = m_OffScreenButtons[USBEjectButton])
        eject->setVisible(TSystemSettingsProxy().IsExternalDrivePresent());
    TPushButton *const homeSetup = m_OffScreenButtons[HomeSetupButton];
    TPushButton *const home = m_OffScreenButtons[HomeButton];
    if (!homeSetup || !home)
        return;
    const TWindow *inventory = TScreenNavigator::GetScreen(InventoryManagerScreen);
    const bool shown = IsViewSnapshotAllowed() && !(inventory && inventory->isVisible());
    homeSetup->setVisible(shown);
    home->setVisible(shown);
}
void TVerdaApplication::OnLegalAcknowledged()
{
    constexpr EParamID IncorrectPowerDownMessageParam = EParamID(14483);
    constexpr int FarmDataServiceFeature = 12;

    m_LegalAcknowledged = true;

    if (m_EventManager) {
        TWindow *const message = TScreenNavigator::GetScreen(IncorrectPowerDownScreen);
        if (m_PowerDownMarkerFound && ConfigManager->GetParam(IncorrectPowerDownMessageParam).toBool()
            && !m_VerdaController->m_newCrashReportFound && message) {
            // The crash-report step follows the operator's OK.
            connect(message, SIGNAL(Ok()), m_EventManager, SLOT(OnIncorrectPowerDownAcknowledged()),
                    Qt::UniqueConnection);
            message->ShowWindow(true);
        } else {
            m_EventManager->OnIncorrectPowerDownAcknowledged();
        }
    }

    if (m_AppFeatures->IsEnabled(Feature(FarmDataServiceFeature)))
        LoadFarmDataServiceLibrary(BackgroundPtr, m_UserLevels, m_AppFeatures);

    // The NH3 hazard warning, for a seeder that applies NH3 (a rate channel of type 8).
    TFeatureManager *const features = m_VerdaController->m_featureManager;
    if (m_EventManager && features && features->UsesSeederPanel() && m_VerdaController->HasRateChannelOfType()) {
        if (TWindow *warning = TScreenNavigator::GetScreen(NH3AcknowledgeScreen)) {
            connect(warning, SIGNAL(Ok()), m_EventManager, SLOT(OnNH3Acknowledge()), Qt::UniqueConnection);
            warning->Setup();
            warning->ShowWindow(true);
        }
    }
}

void TVerdaApplication::OnRemoteViewTooltipChange(int number, QString tooltip)
{
    if (IsRemoteViewNumber(number))
        MainScreen->SetNavigationButtonToolTip(FirstRemoteViewButton + number, tooltip);
}

void TVerdaApplication::OnRemoteViewIconChange(int number, QImage icon)
{
    if (IsRemoteViewNumber(number))
        MainScreen->SetNavigationButtonIcon(FirstRemoteViewButton + number, icon);
}

void TVerdaApplication::OnRemoteViewShowPopup(int number, QString title, bool modal, int width, int height)
{
    if (!IsRemoteViewNumber(number))
        return;
    auto *const popup =
        dynamic_cast<TRemoteViewPopupWindow *>(TScreenNavigator::GetScreen(FirstRemoteViewPopupScreen + number));
    if (!popup)
        return;
    if (popup->isVisible())
        popup->HideWindow();
    popup->setWindowTitle(title);
    popup->SetContentSize(width, height);
    popup->ShowWindow(modal);
}

void TVerdaApplication::OnRemoteViewHidePopup(int number)
{
    if (!IsRemoteViewNumber(number))
        return;
    if (TWindow *popup = TScreenNavigator::GetScreen(FirstRemoteViewPopupScreen + number))
        popup->HideWindow();
}

bool TVerdaApplication::IsCameraFullViewAllowed() const
{
    return IsViewSnapshotAllowed() && m_AppFeatures->IsEnabled(Feature(CamerasFeature));
}

void TVerdaApplication::OnShowCameraFullView(uint number)
{
    if (!IsCameraFullViewAllowed())
        return;
    SaveViewSnapshot();
    ShowCameraFullView(number, true);
}

void TVerdaApplication::OnShowCameraRestore()
{
    if (!IsCameraFullViewAllowed())
        return;
    RestoreViewSnapshot();
    ClearViewSnapshot();
}

void TVerdaApplication::OnBrightnessDecreaseKeyPressed()
{
    emit decreaseBrightness(0.0);
    emit showBrightnessMessage();
}

void TVerdaApplication::OnBrightnessIncreaseKeyPressed()
{
    emit increaseBrightness(0.0);
    emit showBrightnessMessage();
}

void TVerdaApplication::OnBrightnessModeCycleKeyPressed()
{
    emit cycleBrightnessMode();
    emit showBrightnessMessage();
}

void TVerdaApplication::OnFeaturesEnabledChanged()
{
    m_HardKeysInUse = m_AppFeatures->IsEnabled(Feature(HardKeyFunctionsFeature));
}

void TVerdaApplication::OnSetupMenuButtonUpdateTimeout()
{
    // The setup button follows the master switch and the setup lock.
    constexpr int SetupButton = 23;
    if (m_SetupManager && MainScreen)
        MainScreen->SetNavigationButtonEnabled(SetupButton, m_SetupManager->IsSetupAvailable());
}

void TVerdaApplication::OnUserLevelOrControlChanged()
{
    constexpr int InventoryManagerButton = 24;
    MainScreen->SetNavigationButtonEnabled(InventoryManagerButton, m_UserLevels->IsControlAccessible(EControl(173)));
    if (m_Dashboard)
        m_Dashboard->SetEditable(m_UserLevels->IsControlAccessible(EControl(176)));
    if (TISO_Manager *iso = m_VerdaController ? m_VerdaController->m_isoManager : nullptr)
        iso->GetMainThreadAPI()->RequestAuxConfig(m_UserLevels->IsControlAccessible(EControl(112)));
}

void ConnectJobFieldOrTaskDataOperationWindow(QObject *window, QObject *receiver)
{
    DisconnectJobFieldOrTaskDataOperationWindow(window, receiver);
    QObject::connect(window, SIGNAL(WindowShown()), receiver, SLOT(OnJobFieldOrTaskDataOperationStarted()),
                     Qt::DirectConnection);
    QObject::connect(window, SIGNAL(WindowHidden()), receiver, SLOT(OnJobFieldOrTaskDataOperationFinished()),
                     Qt::DirectConnection);
}

void DisconnectJobFieldOrTaskDataOperationWindow(QObject *window, QObject *receiver)
{
    QObject::disconnect(window, SIGNAL(WindowShown()), receiver, SLOT(OnJobFieldOrTaskDataOperationStarted()));
    QObject::disconnect(window, SIGNAL(WindowHidden()), receiver, SLOT(OnJobFieldOrTaskDataOperationFinished()));
}
