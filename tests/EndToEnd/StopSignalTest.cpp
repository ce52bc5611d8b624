#include "ConsoleDrive.h"
#include "ConsoleSystemService.h"
#include "PrivateBus.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace stop_signal_test {

namespace {

// The console as a launcher that may stop it at once starts it: with SIGTERM and SIGINT
// blocked until the console can take them. A signal sent before the program's first
// instruction (under the sanitizers the loader takes tens of milliseconds) then waits for
// it, instead of ending the process as the signal's default does.
class TLaunchedConsole : public TestSupport::ChildProcess
{
protected:
    void setupChildProcess() override
    {
        TestSupport::ChildProcess::setupChildProcess();
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGTERM);
        sigaddset(&stops, SIGINT);
        ::sigprocmask(SIG_BLOCK, &stops, nullptr);
    }
};

// Whether the console shows its legal notice, as the widget-tree plug-in tells.
bool ShowsTheLegalNotice(const QString &treeFile, const QProcess &console)
{
    const QString request = treeFile + QStringLiteral(".request");
    QFile(request).open(QIODevice::WriteOnly);
    if (!TestSupport::WaitUntil([&] { return !QFile::exists(request) || console.state() == QProcess::NotRunning; },
                                60000)
        || QFile::exists(request)) {
        QFile::remove(request);
        return false;
    }
    return TestSupport::ReadFile(treeFile).startsWith("TLegal\t")
        || TestSupport::ReadFile(treeFile).contains("\nTLegal\t");
}

struct SMoment
{
    const char *what;
    // After the program's start; negative: once the legal notice shows.
    int afterStartMs;
    int signal;
};

// Starts the console, stops it with the signal at the moment and checks that it ended in
// order.
void StopAt(const SMoment &moment)
{
    SCOPED_TRACE(std::string(moment.what) + (moment.signal == SIGTERM ? ", SIGTERM" : ", SIGINT"));
    const QString build = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    QTemporaryDir drive;
    QTemporaryDir sysroot;
    ASSERT_TRUE(drive.isValid() && sysroot.isValid());
    const bool notice = moment.afterStartMs < 0;
    ASSERT_TRUE(ConsoleDrive::WriteForTheProgram(drive.path()));
    // The run command's brand shows the notice.
    if (notice)
        ASSERT_TRUE(ConsoleDrive::SetBrand(drive.path(), 0));
    PrivateBus bus;
    ASSERT_FALSE(bus.GetAddress().isEmpty());
    ConsoleSystemService service(bus.GetAddress());
    ASSERT_TRUE(service.IsValid());
    service.SetInputAnswer(false);
    ASSERT_TRUE(QDir(sysroot.path()).mkpath(QStringLiteral("tmp")));

    const QString tree = QDir(sysroot.path()).filePath(QStringLiteral("tmp/widgets.txt"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("AGTERM_SYSROOT"), sysroot.path());
    environment.insert(QStringLiteral("AGTERM_INTERNAL_DRIVE"), drive.path());
    environment.insert(QStringLiteral("TMPDIR"), QDir(sysroot.path()).filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.GetAddress());
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QDir(build).filePath(QStringLiteral("plugins")));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("widgettree"));
    environment.insert(QStringLiteral("AGTERM_WIDGET_TREE"), tree);
    TLaunchedConsole agterm;
    agterm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agterm.setProcessEnvironment(environment);
    QElapsedTimer sinceStart;
    sinceStart.start();
    agterm.start(QCoreApplication::applicationDirPath() + QStringLiteral("/agterm"), QStringList());
    ASSERT_TRUE(agterm.waitForStarted(60000));
    if (notice) {
        // Under the sanitizers on two busy cores a console took minutes to show it.
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return agterm.state() == QProcess::NotRunning || ShowsTheLegalNotice(tree, agterm); }, 300000));
    } else {
        TestSupport::WaitUntil([&] { return sinceStart.elapsed() >= moment.afterStartMs; }, 60000);
    }
    ASSERT_EQ(agterm.state(), QProcess::Running);
    ASSERT_EQ(::kill(pid_t(agterm.processId()), moment.signal), 0);
    // Generous: the console may still be starting; none may hang.
    ASSERT_TRUE(agterm.waitForFinished(300000)) << "the console does not end";
    EXPECT_EQ(agterm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agterm.exitCode(), 6);
    EXPECT_FALSE(QFile::exists(QDir(drive.path()).filePath(QStringLiteral(".incorrect-power-down"))));
    const QSettings parameters(QDir(drive.path()).filePath(QStringLiteral("Parameters.ini")),
                               QSettings::IniFormat);
    EXPECT_EQ(parameters.value(QStringLiteral("Parameters/16436")).toInt(), 6);
    // The stop waits for the controller that was being built, which then saves.
    const QString log = QString::fromUtf8(TestSupport::ReadFile(QDir(drive.path()).filePath(QStringLiteral("UserLog.txt"))));
    const int started = log.indexOf(QStringLiteral("TVerdaController::Start: Starting"));
    EXPECT_GE(started, 0) << log.toStdString();
    EXPECT_GT(log.indexOf(QStringLiteral("TVerdaController::ShutDown: Data Saved")), started) << log.toStdString();
}

} // namespace

// A stop asked at any moment of the console's start, its controller still being built or
// already running, ends it in order: exit code 6 stored, its controller shut down with its
// data saved, its drive no longer marked in use.
TEST(AgtermStopSignal, EndsTheConsoleInOrderAtAnyMomentOfItsStart)
{
    // On an idle machine the console's construction, where a stop once was lost, lies
    // about 0.1 s after its start, on a loaded one up to a second or more.
    const SMoment moments[] = {
        {"0.05 s", 50, SIGTERM}, {"0.1 s", 100, SIGINT},  {"0.15 s", 150, SIGTERM}, {"0.2 s", 200, SIGINT},
        {"0.5 s", 500, SIGTERM}, {"1 s", 1000, SIGINT},   {"2 s", 2000, SIGTERM},   {"5 s", 5000, SIGINT},
    };
    for (const SMoment &moment : moments)
        StopAt(moment);
}

// So does one asked while the legal notice waits for the operator.
TEST(AgtermStopSignal, EndsTheConsoleInOrderWhileTheLegalNoticeWaits)
{
    for (const int signal : {SIGTERM, SIGINT})
        StopAt({"the legal notice shown", -1, signal});
}

} // namespace stop_signal_test
