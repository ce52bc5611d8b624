#include "TVerdaApplication.h"

#include "ConsoleLayers.h"
#include "FarmDataServiceLibrary.h"
#include "TVerdaApplicationShared.h"

#include "FeatureQueries.h"
#include "Isoman_thread_name_proxy.h"
#include "Power_button_interface_client.h"
#include "ScreenGlobals.h"
#include "TAppConfigurationFeatureFilter.h"
#include "TAppFeatures.h"
#include "TAppliedRateManager.h"
#include "TAppUserLevels.h"
#include "TBoundaryController.h"
#include "TBrandSpecifics.h"
#include "TCameraFullView.h"
#include "TCameraManager.h"
#include "TCanvas.h"
#include "TCheckedSettings.h"
#include "TColorSettingsProxy.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TDashboard.h"
#include "TFeatureManager.h"
#include "TFieldController.h"
#include "TFileSystemHelper.h"
#include "TGlobalHomeScreenManager.h"
#include "TGPSCoordinator.h"
#include "TGPSQualityManager.h"
#include "TGuidanceBlock.h"
#include "TGuidelineController.h"
#include "ThreadNameProxy.h"
#include "ThreadNaming.h"
#include "TISO_Manager.h"
#include "TInventoryManager.h"
#include "TJobController.h"
#include "TLLAdapter.h"
#include "TMapCanvas.h"
#include "TMMIDef.h"
#include "TMMIFunctionManager.h"
#include "TRegionSettingsProxy.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSystemRoot.h"
#include "TSystemSettings.h"
#include "TTarget.h"
#include "TUserLogAccessor.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"
#include "TVerdaEventManager.h"
#include "UICommonOptions.h"

#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QResource>

using namespace VerdaApplicationShared;

namespace {

const QString brandResourceTemplate = QStringLiteral("/usr/share/lumora/%1");
const QString factoryFolderTemplate = QStringLiteral("/usr/share/.%1");
const QString oemProfileFile = QStringLiteral("oem_profile.conf");

// The GUI plug-ins. Each stays empty until its loader gives it a file name; an empty one
// resolves nothing.
QLibrary KinletPanelLibrary;
QLibrary SprayPanelLibrary;
QLibrary SpreadPanelLibrary;
QLibrary SeedPanelLibrary;
QLibrary ScraperPanelLibrary;
QLibrary ISOECUPanelLibrary;
QLibrary YieldPanelLibrary;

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

using TPanelInitialise = void (*)(QWidget *, TFeatureManager *, TConfigManager *, TScreen *, TAppUserLevels *,
                                  TAppFeatures *);
using TScraperInitialise = void (*)(QWidget *, TFeatureManager *, TConfigManager *, TScreen *, TAppUserLevels *);
using TSetLLAdapter = void (*)(TLLAdapter *);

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

} // namespace

QString GetIncorrectPowerDownMarkerPath()
{
    return TSystemSettings::GetInternalDrivePath() + QStringLiteral("/.incorrect-power-down");
}

TVerdaApplication::TVerdaApplication(int &argc, char **argv)
    : TGen2Application(argc, argv)
{
    // First: the construction below may handle events, a stop among them.
    connect(this, &TGen2Application::TermSignal, this, &TVerdaApplication::OnTermSignal);
    HandDownConsoleLayers();
    THandedDown<TApplicationServices>::Register(this);
    // Every screen is laid out for the panel the console runs on.
    TakePanelFromDisplay();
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
}

TVerdaApplication::~TVerdaApplication()
{
    DeleteAndClear(m_GlobalHomeScreenManager);
    QApplication::restoreOverrideCursor();
    THandedDown<TApplicationServices>::Register(nullptr);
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
    // The receiver's and the reverse detection's traces come with every epoch (7 MB an
    // hour): a console in the field keeps them out of its user log, or they would fill the
    // internal drive in a season. A technician may switch them on again.
    constexpr int TraceKind = 1;
    constexpr int TraceFlag = 0;
    for (int level : {7, 8, 9})
        ConfigManager->SetUserLogEntryEnabled(TraceKind, TraceFlag, level, false);
    m_AppFeatures->SetConfigManagerAvailable(true);
    m_UserLevels = new TAppUserLevels(m_AppFeatures);
}

void TVerdaApplication::ApplyPendingInventoryOverwrites()
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const QString pending = drive + QStringLiteral("PendingInventoryOverwrites");
    if (!QFileInfo::exists(pending))
        return;
    // A restore cut short after its copy (a power cut) is taken in here: its settings are
    // checked as at the restore's end, and settings that would send the console's files off
    // its own drive refuse the whole restore, named.
    const QString offDrive =
        TInventoryManager::PathOffTheDrive(pending + QStringLiteral("/SystemSettings.ini"), drive);
    if (!offDrive.isEmpty()) {
        qWarning("Restore User Settings: refused at the start, a path off the internal drive: %s",
                 qPrintable(offDrive));
        TFileSystemHelper::DeleteDirGeneric(pending, true, true);
        return;
    }
    // The access levels come from a drive here: they are taken in only as far as this
    // console allows, and not at all when that cannot be written down.
    const QString levels = pending + QLatin1Char('/') + QFileInfo(TAppUserLevels::GetStoreFile()).fileName();
    if (!TAppUserLevels::VetRestoredStore(levels)) {
        if (!QFile::remove(levels))
            TFileSystemHelper::DeleteDirGeneric(levels, true, true);
        // What can be neither vetted nor removed holds the whole restore back.
        if (QFileInfo::exists(levels))
            return;
    }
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
    const QColor ground = TColorSettingsProxy::GetBackgroundColor();
    palette.setBrush(QPalette::Base, QBrush(ground));
    // What lists and fields show on that ground is written light where the ground is dark.
    if (ground.lightness() < 128) {
        palette.setColor(QPalette::Active, QPalette::Text, QColor(235, 235, 235));
        palette.setColor(QPalette::Inactive, QPalette::Text, QColor(235, 235, 235));
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
    }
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
    // Read while the console is still being built (start-up handles events here and there):
    // shutting the controller down in the middle of its construction, and leaving a loop
    // that has not begun, would leave a console that drives nothing and never ends.
    if (!m_MainLoopRunning) {
        m_StopPending = true;
        return;
    }
    ShutDownAndExit(6);
}

int TVerdaApplication::Run()
{
    // The first thing the loop does.
    QTimer::singleShot(0, this, [this] {
        m_MainLoopRunning = true;
        if (m_StopPending)
            ShutDownAndExit(6);
    });
    return exec();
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

void TVerdaApplication::OnLegalAcknowledged()
{
    constexpr EParamID IncorrectPowerDownMessageParam = EParamID(14483);
    constexpr int FarmDataServiceFeature = 12;

    m_LegalAcknowledged = true;
    // Told whatever the log's filter: a launcher that acknowledges for the operator waits
    // for it.
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, 1, 2, QStringLiteral("Legal notice acknowledged"),
                                QStringLiteral("TVerdaApplication::OnLegalAcknowledged"));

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
