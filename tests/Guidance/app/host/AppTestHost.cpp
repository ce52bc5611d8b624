// Runs one application-object scenario in a process of its own and prints what it saw,
// one "key value" line each, for the app tests to check.
#include "ScreenGlobals.h"
#include "RuntimeScenarios.h"
#include "ScreenScenarios.h"
#include "TAppliedRateManager.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TControllerScreens.h"
#include "TDashboard.h"
#include "TGPSQualityManager.h"
#include "TGen2Application.h"
#include "TGuidelineController.h"
#include "TJobController.h"
#include "TMMIFunctionManager.h"
#include "TRemoteViewManager.h"
#include "TScreen.h"
#include "TSetupManager.h"
#include "TSettings.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"
#include "TVerdaEventManager.h"
#include "TWorkerThread.h"

#include <QElapsedTimer>
#include <QWidget>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Bare application for the signal scenario: it makes no screens and names 0 as its start screen,
// which leaves the base class's start-up and signal channel to be exercised.
class THostApplication : public TGen2Application
{
public:
    using TGen2Application::TGen2Application;

    void CreateScreens() override {}
    int GetStartScreenId() override { return 0; }

    // Puts a byte on the channel as the signal handler would.
    static void SendByte(unsigned char byte)
    {
        // The variable exists only to take the result of write, which is not acted on; a byte that
        // was not written shows up as no reaction.
        [[maybe_unused]] const ssize_t written = ::write(SigTermFd[0], &byte, 1);
    }
};

// Runs the event loop until done() holds or the time is up. done() is asked first, so a condition
// already met processes no events. The clock is read only between calls, so the limit can be
// overrun by one call.
void ProcessEventsFor(int milliseconds, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

int SigTermScenario(THostApplication &application)
{
    int terms = 0;
    // Connected ahead of initialisation so that no stop taken during start-up escapes the count.
    QObject::connect(&application, &TGen2Application::TermSignal, [&terms] { ++terms; });
    application.PreInitialise();
    application.Initialise();

    QTextStream out(stdout);
    for (int sent = 1; sent <= 3; ++sent) {
        ::kill(::getpid(), SIGTERM);
        // Waits up to two seconds for this signal to be counted. The further 100 ms, whose
        // condition is never met, let a surplus emission show: one emission for each signal prints
        // 1, 2 and 3.
        ProcessEventsFor(2000, [&] { return terms >= sent; });
        ProcessEventsFor(100, [] { return false; });
        out << "after_signal_" << sent << ' ' << terms << '\n';
    }
    // A new baseline, so that the line printed gives only the emissions this byte caused: 0 if it
    // was ignored.
    const int beforeOther = terms;
    THostApplication::SendByte(0x5A);
    ProcessEventsFor(300, [] { return false; });
    out << "other_byte " << terms - beforeOther << '\n';
    // Stops far faster than the event loop takes them, which is busy elsewhere meanwhile:
    // the program goes on, and a stop is still taken.
    const int beforeFlood = terms;
    // No events are processed inside this loop, so nothing on the Qt side empties the channel
    // while the signals arrive.
    for (int sent = 0; sent < 20000; ++sent)
        ::kill(::getpid(), SIGTERM);
    // Flushed at once, so the reader learns that the process survived the flood even if the wait
    // below never finishes.
    out << "flood_sent 1\n";
    out.flush();
    ProcessEventsFor(60000, [&] { return terms > beforeFlood; });
    // Printed as 1 or 0 and not as a count, because pending signals of the same kind merge and the
    // number taken varies from run to run.
    out << "flood_taken " << (terms > beforeFlood ? 1 : 0) << '\n';
    application.Finalise();
    return 0;
}

// Reads the calling thread's name from the kernel, which keeps at most 15 characters and ends the
// file with a newline, hence the trim. Must be called on the GUI thread to live up to its name;
// gives an empty string if the file cannot be opened.
QString GuiThreadName()
{
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(::gettid()));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLatin1(comm.readAll()).trimmed() : QString();
}

// The vehicle state the process had before start-up made the console's own.
TVehImplementState *const InitialNavigationSettings = NavigationSettings;

// The start-up's globals that are set, in the order start-up sets them.
QString SetGlobals()
{
    // Built anew on each call, so it shows the state of that moment. NavigationSettings is
    // compared with the pointer saved at program load, since being non-null would not prove that
    // start-up had replaced it.
    const std::pair<const char *, bool> globals[] = {
        {"ConfigManager", ConfigManager != nullptr},
        {"UserLogAccessorPtr", UserLogAccessorPtr != nullptr},
        {"TroubleCodeManager", TroubleCodeManager != nullptr},
        {"Settings", Settings != nullptr},
        {"NavigationSettings", NavigationSettings != InitialNavigationSettings},
        {"VerdaControllerPtr", VerdaControllerPtr != nullptr},
        {"BoundaryControllerPtr", BoundaryControllerPtr != nullptr},
        {"GuidelineControllerPtr", GuidelineControllerPtr != nullptr},
        {"JobControllerPtr", JobControllerPtr != nullptr},
        {"AppliedRateManagerPtr", AppliedRateManagerPtr != nullptr},
        {"GPSQualityManagerPtr", GPSQualityManagerPtr != nullptr},
    };
    QStringList set;
    for (const auto &[name, isSet] : globals) {
        if (isSet)
            set << QLatin1String(name);
    }
    return set.join(QLatin1Char(' '));
}

// What the lower folders reach of the running application through what it handed down:
// the names of the objects they find, each the application's own.
QString HandedDown(TVerdaApplication &application)
{
    // Each entry compares identity, not mere presence. The leading null checks matter: two null
    // pointers would be equal and a missing manager would be reported as found.
    const std::pair<const char *, bool> reached[] = {
        {"application", TApplicationServices::Instance() == &application},
        {"setup_manager", application.GetSetupManager()
                              && ControllerScreens::SetupManager() == application.GetSetupManager()},
        {"map_menus", application.GetMapMenuManager()
                          && ControllerScreens::MapMenuManager() == application.GetMapMenuManager()},
        {"events", application.GetEventManager() && TConsoleEvents::Instance() == application.GetEventManager()},
    };
    QStringList names;
    for (const auto &[name, found] : reached) {
        if (found)
            names << QLatin1String(name);
    }
    return names.join(QLatin1Char(' '));
}

// The console's application, watched at the hooks of its start-up.
class TWatchedApplication : public TVerdaApplication
{
public:
    using TVerdaApplication::TVerdaApplication;

    // As in the other hooks below, the snapshot comes before the base call, so it holds what was
    // set on entering the step and nothing the step itself adds.
    void SetupLanguages() override
    {
        m_Seen.insert(QStringLiteral("globals_at_languages"), SetGlobals());
        TVerdaApplication::SetupLanguages();
    }

    void ApplyConfigurationDefaults() override
    {
        m_Seen.insert(QStringLiteral("globals_at_defaults"), SetGlobals());
        TVerdaApplication::ApplyConfigurationDefaults();
    }

    void CreateScreens() override
    {
        m_Seen.insert(QStringLiteral("globals_at_screens"), SetGlobals());
        TVerdaApplication::CreateScreens();
    }

    void OnStartupComplete() override
    {
        // Connected before the base call so that an announcement made inside it is not missed.
        // IsSystemLoaded is read in the slot, which records whether the state was already in place
        // when listeners were told.
        connect(this, &TVerdaApplication::SystemHasLoaded, this, [this] {
            m_Seen.insert(QStringLiteral("system_has_loaded"), QStringLiteral("1"));
            m_Seen.insert(QStringLiteral("system_loaded_when_announced"), QString::number(IsSystemLoaded()));
        });
        TVerdaApplication::OnStartupComplete();
    }

    // Starts with a 0 so that the key is printed even if the signal never comes. A QMap is ordered
    // by key, so the entries come out alphabetically and not in the order of the hooks.
    QMap<QString, QString> m_Seen {{QStringLiteral("system_has_loaded"), QStringLiteral("0")}};
};

// The dashboard's blocks by their parameter ids, in registration order.
QString RegisteredBlocks()
{
    // Needs the main screen and its dashboard, and neither is checked for null, so it may be
    // called only after Initialise.
    QStringList ids;
    for (const EParamID id : MainScreen->GetDashboard()->GetBlockIds())
        ids << QString::number(id);
    return ids.join(QLatin1Char(' '));
}

// Every registered hard-key function: "group/id text icon enabled selectable".
QString HardKeyFunctions()
{
    const TMMIFunctionManager *functions = VerdaControllerPtr->m_mmiFunctionManager;
    // Without a function manager the value is empty; the separate function_manager line tells this
    // apart from a manager with no functions.
    if (!functions)
        return QString();
    QStringList lines;
    for (const TMMIFunctionAssignment &function : functions->GetAssignments()) {
        if (function.m_ModuleName.isEmpty())
            continue; // the manager's own "Unassigned"
        lines << QStringLiteral("%1/%2 %3 %4 %5 %6")
                     .arg(function.m_ModuleName, function.m_FunctionName, function.m_Text, function.m_IconName)
                     .arg(function.m_Enabled)
                     .arg(function.m_Selectable);
    }
    return lines.join(QStringLiteral("; "));
}

// How many of the nudge and guidance-mode connections to the swath update exist.
int SwathConnections()
{
    if (!GuidelineControllerPtr)
        return 0;
    // Counts by removing: disconnect returns true if it broke something, so the sum is 0, 1 or 2.
    // The connections are gone afterwards and a second call would give 0. Duplicates of one
    // connection are broken together and count once.
    return int(QObject::disconnect(GuidelineControllerPtr, &TGuidelineController::NudgeChanged, VerdaControllerPtr,
                                   &TVerdaController::UpdateSwaths))
           + int(QObject::disconnect(GuidelineControllerPtr, &TGuidelineController::GuidelineModeChanged,
                                     VerdaControllerPtr, &TVerdaController::UpdateSwaths));
}

// Where the boundary controller's inclusion-region cache does its work.
QString InclusionCacheThread()
{
    if (!BoundaryControllerPtr)
        return QStringLiteral("none");
    const QThread *thread = BoundaryControllerPtr->GetInclusionRegionCache()->thread();
    // Compares the thread the cache object belongs to, which is where its queued slots run. The
    // worker is tested first, so "gui" is given only if the worker object itself belongs
    // elsewhere.
    if (thread == VerdaControllerPtr->m_workerThread->thread())
        return QStringLiteral("worker");
    return thread == QThread::currentThread() ? QStringLiteral("gui") : QStringLiteral("other");
}

// Options of the startup scenario, "name=value": height (the panel's), configurable
// (dashboard panels) and fullwidth (dashboard always full width).
void ApplyOptions(int argc, char **argv)
{
    // Starts at 2, after the program name and the scenario.
    for (int i = 2; i < argc; ++i) {
        const QList<QByteArray> option = QByteArray(argv[i]).split('=');
        // An option without "=value" reads as 0, so a bare "configurable" switches the setting
        // off, while "configurable=1" switches it on. Unknown names are passed over silently.
        const int value = option.value(1).toInt();
        if (option[0] == "height")
            SCREEN_HEIGHT = value;
        else if (option[0] == "configurable")
            DASHBOARD_NUM_PANELS_IS_CONFIGURABLE = value != 0;
        else if (option[0] == "fullwidth")
            DASHBOARD_ALWAYS_FULL_WIDTH = value != 0;
    }
}

// The console's start-up as the program entry runs it, up to the event loop.
int StartupScenario(int argc, char **argv)
{
    // The options change globals, so they are applied before the application is constructed and
    // can read them.
    ApplyOptions(argc, argv);
    TWatchedApplication application(argc, argv);
    QTextStream out(stdout);
    // Printed ahead of Initialise, so it shows the title as the constructor left it.
    out << "name " << TGen2Component::BackgroundPtr->windowTitle() << '\n';

    application.Initialise();
    for (auto seen = application.m_Seen.cbegin(); seen != application.m_Seen.cend(); ++seen)
        out << seen.key() << ' ' << seen.value() << '\n';
    out << "gui_thread " << GuiThreadName() << '\n';
    out << "console_string " << ConfigManager->GetParam(EParamID(16435)).toString() << '\n';
    out << "startup_error " << VerdaControllerPtr->GetStartupErrorCode() << '\n';
    out << "marker_found " << application.WasPowerDownMarkerFound() << '\n';
    out << "marker_exists " << QFile::exists(GetIncorrectPowerDownMarkerPath()) << '\n';
    out << "home_screen_manager " << (application.GetGlobalHomeScreenManager() != nullptr) << '\n';
    out << "function_manager " << (VerdaControllerPtr->m_mmiFunctionManager != nullptr) << '\n';
    out << "hard_key_functions " << HardKeyFunctions() << '\n';
    out << "param_14475 " << ConfigManager->GetParam(EParamID(14475)).toString() << '\n';
    out << "param_14479 " << ConfigManager->GetParam(EParamID(14479)).toString() << '\n';
    out << "blocks " << RegisteredBlocks() << '\n';
    out << "map_widget " << (application.GetMapWidget() != nullptr) << '\n';
    out << "handed_down " << HandedDown(application) << '\n';
    out << "inclusion_cache_thread " << InclusionCacheThread() << '\n';
    // This breaks the connections it counts, so nothing that relies on swath updates may be added
    // after it.
    out << "swath_connections " << SwathConnections() << '\n';
    const TRemoteViewManager *remoteViews = VerdaControllerPtr->m_remoteViewManager;
    // Three answers: no manager at all, one that has started, or one that exists but has yet to
    // start.
    out << "remote_views " << (!remoteViews ? "none" : remoteViews->IsStarted() ? "started" : "waiting") << '\n';
    out << "system_loaded " << application.IsSystemLoaded() << '\n';
    // Sends the results out before shutting down, so they reach the reader even if Finalise does
    // not return.
    out.flush();
    application.Finalise();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 stands for a missing or unknown scenario name, which keeps a mistyped call apart
    // from a scenario that ran and returned 0.
    if (argc < 2)
        return 2;
    const char *scenario = argv[1];
    if (std::strcmp(scenario, "startup") == 0)
        return StartupScenario(argc, argv);
    if (std::strcmp(scenario, "screens") == 0)
        return ScreensScenario(argc, argv);
    if (std::strcmp(scenario, "setup-path") == 0)
        return SetupPathScenario(argc, argv);
    if (std::strcmp(scenario, "exit") == 0)
        return ExitScenario(argc, argv);
    if (std::strcmp(scenario, "runtime") == 0)
        return RuntimeScenario(argc, argv);
    if (std::strcmp(scenario, "powerbutton") == 0)
        return PowerButtonScenario(argc, argv);
    if (std::strcmp(scenario, "isoimplement") == 0)
        return ISOImplementScenario(argc, argv);
    if (std::strcmp(scenario, "chooseimplement") == 0)
        return ChooseImplementScenario(argc, argv);
    if (std::strcmp(scenario, "sigterm") == 0) {
        // Constructed only in this branch: Qt allows one application object per process, and the
        // startup scenario makes its own.
        THostApplication application(argc, argv);
        return SigTermScenario(application);
    }
    return 2;
}
