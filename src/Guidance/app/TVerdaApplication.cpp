#include "TVerdaApplication.h"

#include "FeatureQueries.h"
#include "Isoman_thread_name_proxy.h"
#include "Power_button_interface_client.h"
#include "ScreenGlobals.h"
#include "TAppConfigurationFeatureFilter.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TBrandSpecifics.h"
#include "TCanvas.h"
#include "TColorSettingsProxy.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TDashboard.h"
#include "TFileSystemHelper.h"
#include "TScreen.h"
#include "TSystemRoot.h"
#include "TSystemSettings.h"
#include "TTarget.h"
#include "TVerdaController.h"
#include "ThreadNameProxy.h"
#include "UICommonOptions.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QSettings>

#include <sys/prctl.h>

namespace {

EFeature Feature(int number)
{
    return static_cast<EFeature>(number);
}

constexpr int CoreConsoleFeature = 0;
constexpr int WorkToZeroFeature = 74;
constexpr int CamerasFeature = 26;
constexpr int ClientFarmLayoutFeature = 102;
constexpr int ClientFarmHierarchyFeature = 87;

constexpr EParamID ConsoleStringParam = EParamID(16435);
constexpr EParamID ExitCodeParam = EParamID(16436);

constexpr int BackgroundPicture = 171;
constexpr int LegalNoticeScreen = 46;
constexpr int SetupMenuButtonInterval = 250;

const QString brandResourceTemplate = QStringLiteral("/usr/share/lumora/%1");
const QString factoryFolderTemplate = QStringLiteral("/usr/share/.%1");
const QString oemProfileFile = QStringLiteral("oem_profile.conf");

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
    QSettings console(TSystemSettings::GetInternalDrivePath() + QStringLiteral("Console.ini"), QSettings::IniFormat);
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
    const char threadName[] = "Main GUI Thread";
    ::prctl(PR_SET_NAME, threadName, 0, 0, 0);
    if (ThreadNameProxy *registry = ThreadNameProxy::proxy())
        registry->SetThreadName(threadName);

    PreInitialise();
    TGen2Application::Initialise();
    ConfigManager->SetParam(ConsoleStringParam, m_ConsoleCharacteristics->GetConsoleString(), true);
    MarkPowerDown();
    if (m_VerdaController->HasStartupFailure())
        return;

    installEventFilter(this);

    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::Base, QBrush(TColorSettingsProxy::GetBackgroundColor()));
    QApplication::setPalette(palette);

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

void TVerdaApplication::InitialiseSettings()
{
    TGen2Application::InitialiseSettings();
    m_VerdaController = new TVerdaController(m_UserLevels, m_AppFeatures);
}

void TVerdaApplication::ApplyConfigurationDefaults()
{
}

void TVerdaApplication::RecreateScreens()
{
    if (m_Dashboard)
        m_Dashboard->deleteLater();
    m_Dashboard = new TDashboard;
    MainScreen->SetDashboard(m_Dashboard);

    TGen2Application::RecreateScreens();
}

void TVerdaApplication::CreateScreens()
{
}

void TVerdaApplication::SetupLanguages()
{
}

void TVerdaApplication::OnStartupComplete()
{
    MainScreen->setUpdatesEnabled(false);
    MainScreen->DisplayStartupFullView();
    MainScreen->setUpdatesEnabled(true);
    ShowScreen(GetStartScreenId());
    emit SystemHasLoaded();
}

void TVerdaApplication::Finalise()
{
    m_SystemLoaded = false;
    delete m_VerdaController;
    m_VerdaController = nullptr;
    TGen2Application::Finalise();
    if (MainScreen) {
        MainScreen->deleteLater();
        MainScreen = nullptr;
    }
    delete m_UserLevels;
    m_UserLevels = nullptr;
    SetAppFeatures(nullptr);
    delete m_AppFeatures;
    m_AppFeatures = nullptr;
    delete m_ConsoleCharacteristics;
    m_ConsoleCharacteristics = nullptr;
    delete ConfigManager;
    ConfigManager = nullptr;
    delete m_PowerButtonClient;
    m_PowerButtonClient = nullptr;
}

void TVerdaApplication::ShutDownAndExit(int code)
{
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

void TVerdaApplication::OnRequestPowerDown() {}
void TVerdaApplication::OnPowerDownConfirmed() {}
void TVerdaApplication::OnUSBInsert(bool) {}
void TVerdaApplication::OnUpdateOffScreenButtons() {}
void TVerdaApplication::OnDoubleClickTimeoutMMIFunction() {}
void TVerdaApplication::OnHoldMMIFunction() {}
void TVerdaApplication::OnMMIHoldBack() {}
bool TVerdaApplication::IsSystemReadyForMMI() { return m_SystemLoaded; }
void TVerdaApplication::OnLegalAcknowledged() {}
void TVerdaApplication::OnRemoteViewTooltipChange(int, QString) {}
void TVerdaApplication::OnRemoteViewIconChange(int, QImage) {}
void TVerdaApplication::OnRemoteViewShowPopup(int, QString, bool, int, int) {}
void TVerdaApplication::OnRemoteViewHidePopup(int) {}
void TVerdaApplication::OnShowCameraFullView(uint) {}
void TVerdaApplication::OnShowCameraRestore() {}
void TVerdaApplication::OnBrightnessDecreaseKeyPressed() {}
void TVerdaApplication::OnBrightnessIncreaseKeyPressed() {}
void TVerdaApplication::OnBrightnessModeCycleKeyPressed() {}
void TVerdaApplication::OnFeaturesEnabledChanged() {}
void TVerdaApplication::OnSetupMenuButtonUpdateTimeout() {}
void TVerdaApplication::OnUserLevelOrControlChanged() {}
