// Runs one application-object scenario in a process of its own and prints what it saw,
// one "key value" line each, for the app tests to check.
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TGen2Application.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"

#include <QElapsedTimer>
#include <QWidget>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

class THostApplication : public TGen2Application
{
public:
    using TGen2Application::TGen2Application;

    void CreateScreens() override {}
    int GetStartScreenId() override { return 0; }

    // Puts a byte on the channel as the signal handler would.
    static void SendByte(unsigned char byte)
    {
        [[maybe_unused]] const ssize_t written = ::write(SigTermFd[0], &byte, 1);
    }
};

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
    QObject::connect(&application, &TGen2Application::TermSignal, [&terms] { ++terms; });
    application.PreInitialise();
    application.Initialise();

    QTextStream out(stdout);
    for (int sent = 1; sent <= 3; ++sent) {
        ::kill(::getpid(), SIGTERM);
        ProcessEventsFor(2000, [&] { return terms >= sent; });
        ProcessEventsFor(100, [] { return false; });
        out << "after_signal_" << sent << ' ' << terms << '\n';
    }
    const int beforeOther = terms;
    THostApplication::SendByte(0x5A);
    ProcessEventsFor(300, [] { return false; });
    out << "other_byte " << terms - beforeOther << '\n';
    application.Finalise();
    return 0;
}

QString GuiThreadName()
{
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(::gettid()));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLatin1(comm.readAll()).trimmed() : QString();
}

// The console's start-up as the program entry runs it, up to the event loop.
int StartupScenario(int argc, char **argv)
{
    if (argc > 2)
        SCREEN_HEIGHT = QByteArray(argv[2]).toInt();
    TVerdaApplication application(argc, argv);
    QTextStream out(stdout);
    out << "name " << TGen2Component::BackgroundPtr->windowTitle() << '\n';
    bool hasLoaded = false;
    QObject::connect(&application, &TVerdaApplication::SystemHasLoaded, [&hasLoaded] { hasLoaded = true; });

    application.Initialise();
    out << "gui_thread " << GuiThreadName() << '\n';
    out << "console_string " << ConfigManager->GetParam(EParamID(16435)).toString() << '\n';
    out << "startup_error " << VerdaControllerPtr->GetStartupErrorCode() << '\n';
    out << "marker_found " << application.WasPowerDownMarkerFound() << '\n';
    out << "marker_exists " << QFile::exists(GetIncorrectPowerDownMarkerPath()) << '\n';
    out << "system_has_loaded " << hasLoaded << '\n';
    out << "system_loaded " << application.IsSystemLoaded() << '\n';
    out.flush();
    application.Finalise();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const char *scenario = argv[1];
    if (std::strcmp(scenario, "startup") == 0)
        return StartupScenario(argc, argv);
    if (std::strcmp(scenario, "sigterm") == 0) {
        THostApplication application(argc, argv);
        return SigTermScenario(application);
    }
    return 2;
}
