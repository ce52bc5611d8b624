#include "TGen2Application.h"

#include "TBusyScreenWidget.h"
#include "TConfigManager.h"
#include "TRegionSettings.h"
#include "TSettings.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"

#include <QSocketNotifier>
#include <QStyleFactory>

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

int TGen2Application::SigTermFd[2] = {-1, -1};

namespace {

// The stop signals' channel to the event loop, made once. Neither end blocks: stops that
// come faster than the event loop takes them (Ctrl-C pressed again and again, a launcher
// repeating its SIGTERM while the console saves) fill the channel, and a handler that then
// waited in write() would hold the thread it interrupted, the event loop's among them, for
// ever. One byte waiting is a stop to come; the ones that find the channel full are that
// same stop.
bool MakeStopChannel(int fds[2])
{
    return fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) == 0;
}

} // namespace

TGen2Application::TGen2Application(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_ApplicationName(QStringLiteral("Gen2Application"))
    , m_SoftwareVersion(QStringLiteral("N/A"))
{
    if (!BackgroundPtr)
        BackgroundPtr = new TBusyScreenWidget;

    if (!MakeStopChannel(SigTermFd))
        qFatal("Couldn't create TERM socketpair");
    m_SigTermNotifier = new QSocketNotifier(SigTermFd[1], QSocketNotifier::Read, this);
    connect(m_SigTermNotifier, &QSocketNotifier::activated, this, &TGen2Application::handleSigTerm);
}

TGen2Application::~TGen2Application()
{
    QApplication::restoreOverrideCursor();
    if (BackgroundPtr) {
        BackgroundPtr->deleteLater();
        BackgroundPtr = nullptr;
    }
    delete m_SigTermNotifier;
}

void TGen2Application::PreInitialise()
{
    ConfigManager = new TConfigManager(m_SoftwareVersion);
    ConfigManager->SetStoreFile(TSystemSettings::GetInternalDrivePath() + QStringLiteral("Parameters.ini"));
    ConfigManager->Restore();
    TSystemSettingsProxy::Restore();

    UserLogAccessorPtr = new TUserLogAccessor;
    UserLogAccessorPtr->SetLogFile(TSystemSettings::GetInternalDrivePath() + QStringLiteral("UserLog.txt"));
    ConfigManager->SetUserLogAccessor(UserLogAccessorPtr);
    TroubleCodeManager = new TTroubleCodeManager;
    ConfigManager->SetTroubleCodeManager(TroubleCodeManager);

    TRegionSettings::InitializeLanguageStrings();
    SetupLanguages();
}

void TGen2Application::Initialise()
{
    if (InstallSignalHandlers() < 0)
        qFatal("Couldn't install UNIX handlers");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QCoreApplication::setOrganizationName(QStringLiteral("Belvor"));
    QCoreApplication::setApplicationName(m_ApplicationName);
    BackgroundPtr->setWindowTitle(m_ApplicationName);
    BackgroundPtr->show();
    TGen2Component::Initialise();
}

void TGen2Application::InitialiseSettings()
{
    Settings = new TSettings;
    Settings->Initialise();
    Settings->Restore();
    ConfigManager->SetSettings(Settings);
    TGen2Component::InitialiseSettings();
    ApplyConfigurationDefaults();
}

void TGen2Application::ApplyConfigurationDefaults()
{
}

void TGen2Application::Finalise()
{
    if (ConfigManager)
        ConfigManager->SetSettings(nullptr);
    delete Settings;
    Settings = nullptr;
    TGen2Component::Finalise();
}

void TGen2Application::RecreateScreens()
{
    TGen2Component::RecreateScreens();
}

void TGen2Application::SetupLanguages()
{
}

void TGen2Application::handleSigTerm()
{
    m_SigTermNotifier->setEnabled(false);
    unsigned char received = 0;
    if (::read(SigTermFd[1], &received, sizeof(received)) == sizeof(received) && received == SigTermByte)
        emit TermSignal();
    m_SigTermNotifier->setEnabled(true);
}

bool TGen2Application::CatchStopSignals()
{
    if (!MakeStopChannel(SigTermFd))
        return false;
    if (InstallSignalHandlers() != 0)
        return false;
    // A launcher may start the console with the stops blocked, so that one asked before
    // the console could take it waits: it is taken now. Blocked, no stop would ever come.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    return ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr) == 0;
}

int TGen2Application::InstallSignalHandlers()
{
    struct sigaction term = {};
    term.sa_handler = SigTermHandler;
    sigemptyset(&term.sa_mask);
    term.sa_flags = SA_RESTART;
    // Ctrl-C on a terminal asks the same as a stop from the start-up environment.
    if (::sigaction(SIGTERM, &term, nullptr) != 0)
        return -1;
    return ::sigaction(SIGINT, &term, nullptr);
}

void TGen2Application::SigTermHandler(int)
{
    // Only async-signal-safe calls here; errno belongs to the interrupted code.
    const int savedErrno = errno;
    const unsigned char notice = SigTermByte;
    [[maybe_unused]] const ssize_t written = ::write(SigTermFd[0], &notice, sizeof(notice));
    errno = savedErrno;
}
