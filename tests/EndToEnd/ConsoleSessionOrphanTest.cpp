#include "TestPaths.h"
#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <QStringList>

#include <csignal>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace console_session_orphan_test {

// Whether the process of that id still runs (and is no zombie left for its parent).
bool IsSession(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = status.readAll();
    return !stat.mid(stat.lastIndexOf(')') + 1).trimmed().startsWith('Z');
}

// The processes still running with that session folder in their environment: the session
// and whatever it started (its display, bus, receiver, console).
QStringList ProcessesOf(const QString &folder)
{
    const QByteArray mark = "AGTERM_SESSION_DIR=" + folder.toLocal8Bit();
    QStringList found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || !IsSession(pid))
            continue;
        const QList<QByteArray> environment =
            TestSupport::ReadFile(QStringLiteral("/proc/%1/environ").arg(entry)).split('\0');
        if (environment.contains(mark))
            found << entry + QLatin1Char(' ')
                         + QString::fromLocal8Bit(TestSupport::ReadFile(QStringLiteral("/proc/%1/comm").arg(entry)).trimmed());
    }
    return found;
}

// A session's own folder under the build folder, emptied, and what the session and its
// console write there.
struct SSessionFolder
{
    explicit SSessionFolder(const char *name)
        : build(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath())
        , folder(QDir(build).filePath(QLatin1String(name)))
        , said(QDir(folder).filePath(QStringLiteral("session.txt")))
        , inUse(QDir(folder).filePath(QStringLiteral("internal-drive/.incorrect-power-down")))
        , userLog(QDir(folder).filePath(QStringLiteral("internal-drive/UserLog.txt")))
    {
        QDir(folder).removeRecursively();
        made = QDir().mkpath(folder);
    }
    // The session's environment: no display (it starts one of its own), this folder.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("AGTERM_SESSION_DIR"), folder);
        return environment;
    }

    const QString build;
    const QString folder;
    const QString said;
    // The console marks its drive in use while it runs and takes the mark away as it ends
    // in order.
    const QString inUse;
    const QString userLog;
    bool made = false;
};

// Ends whatever of a session is still running, so that a failed case leaves nothing behind.
void EndProcessesOf(const QString &folder)
{
    for (const QString &process : ProcessesOf(folder))
        ::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toLongLong()), SIGKILL);
}

// What a session says as it ends because its caller has ended.
const char *const CallerGoneHint =
    "the program that started the session has ended (a launcher that returns at once starts it with "
    "AGTERM_SESSION_DETACHED=1)";

QString SessionScript()
{
    return QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/console-session");
}

// A session runs the console under a virtual display and its own system bus: without
// their programs its tests are skipped.
template <typename TBase>
class TSessionTest : public TBase
{
protected:
    void SetUp() override
    {
        const QString missing = Walking::MissingProgram();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed";
    }
};
using ConsoleSessionOrphaned = TSessionTest<::testing::Test>;
using ConsoleSessionDetached = TSessionTest<::testing::Test>;
using ConsoleSessionKeptDrive = TSessionTest<::testing::Test>;
using ConsoleSessionWithoutDevFd = TSessionTest<::testing::Test>;

// A test program killed in the middle of a walk leaves its session without a caller. The
// session then ends its console as Ctrl-C does, the console saving and ending with exit
// code 6, instead of running on to answer what the next walk in the same folder asks.
TEST_F(ConsoleSessionOrphaned, EndsItsConsoleInOrderWhenItsCallerIsKilled)
{
    const SSessionFolder folder("orphaned-session");
    ASSERT_TRUE(folder.made);
    const QString &build = folder.build;
    const QString &said = folder.said;
    const QString &inUse = folder.inUse;

    // The caller starts the session as a test program does, tells its id and waits for it.
    QProcess caller;
    caller.setProcessEnvironment(folder.Environment());
    caller.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\" > \"$2\" 2>&1 & echo $!; wait"),
                  QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/console-session"), build,
                  said});
    ASSERT_TRUE(caller.waitForStarted(10000));
    ASSERT_TRUE(caller.waitForReadyRead(30000));
    const qint64 session = caller.readLine().trimmed().toLongLong();
    ASSERT_GT(session, 0);

    const bool started = TestSupport::WaitUntil([&] { return QFile::exists(inUse) || !IsSession(session); }, 120000)
        && QFile::exists(inUse);
    caller.kill();
    caller.waitForFinished(10000);
    const bool ended = started && TestSupport::WaitUntil([&] { return !IsSession(session); }, 120000);
    // A session that outlived its caller is ended here, so that it leaves nothing running.
    if (IsSession(session)) {
        ::kill(pid_t(session), SIGTERM);
        TestSupport::WaitUntil([&] { return !IsSession(session); }, 120000);
    }
    const QString output = QString::fromUtf8(TestSupport::ReadFile(said));
    ASSERT_TRUE(started) << "the console did not start:\n" << output.toStdString();
    EXPECT_TRUE(ended) << "the session outlived its caller:\n" << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("The console ended with exit code 6."))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(inUse)) << "the console did not end in order";
}

// A launcher that returns once it has started the session (a start script, a service
// manager's forking unit) starts it detached: the console outlives the launcher, has its
// legal notice acknowledged once it is on screen, and ends in order when the session is
// told to stop.
TEST_F(ConsoleSessionDetached, OutlivesALauncherThatReturnsAndEndsInOrderWhenStopped)
{
    const SSessionFolder folder("detached-session");
    ASSERT_TRUE(folder.made);
    const QString &build = folder.build;
    const QString &said = folder.said;
    const QString &inUse = folder.inUse;
    const QString &userLog = folder.userLog;

    QProcess launcher;
    QProcessEnvironment environment = folder.Environment();
    environment.insert(QStringLiteral("AGTERM_SESSION_DETACHED"), QStringLiteral("1"));
    launcher.setProcessEnvironment(environment);
    // The launcher returns once the console is up: its drive marked in use (or after ten
    // minutes, a console that never came up).
    launcher.start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("\"$0\" \"$1\" > \"$2\" 2>&1 & echo $!; "
                                   "for i in $(seq 6000); do [ -e \"$3\" ] && break; sleep 0.1; done"),
                    QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/console-session"), build,
                    said, inUse});
    ASSERT_TRUE(launcher.waitForFinished(660000));
    const qint64 session = launcher.readLine().trimmed().toLongLong();
    ASSERT_GT(session, 0);

    // Under the sanitizers on two busy cores a console took minutes to show its notice.
    const bool acknowledged = TestSupport::WaitUntil(
        [&] {
            return TestSupport::ReadFile(userLog).contains("Legal notice acknowledged") || !IsSession(session);
        },
        600000)
        && IsSession(session);
    // Acknowledged, the notice gives way: the drive's job comes back.
    const bool restored = acknowledged && TestSupport::WaitUntil([&] {
        return TestSupport::ReadFile(userLog).contains("RestoreJob: ") || !IsSession(session);
    }, 600000);
    const bool running = QFile::exists(inUse);
    // SIGINT, which a launcher's background start ignores at first, as Ctrl-C would.
    if (IsSession(session))
        ::kill(pid_t(session), SIGINT);
    const bool ended = TestSupport::WaitUntil([&] { return !IsSession(session); }, 120000);
    if (!ended)
        ::kill(pid_t(session), SIGKILL);
    const QString output = QString::fromUtf8(TestSupport::ReadFile(said));
    ASSERT_TRUE(acknowledged) << "the session ended, or the notice was not acknowledged:\n" << output.toStdString();
    EXPECT_TRUE(running) << output.toStdString();
    ASSERT_TRUE(ended) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("The console ended with exit code 6."))) << output.toStdString();
    EXPECT_TRUE(restored) << TestSupport::ReadFile(userLog).constData();
    EXPECT_FALSE(QFile::exists(inUse)) << "the console did not end in order";
}

// Ctrl-C pressed again and again, from while the notice waits for the operator until the
// console has saved: each press is taken as the first was, the session says how the
// console ended and leaves nothing running. (A shell that takes a signal in the middle of
// a $( ) can fail to read its own trap, and then dies or hangs without a word.)
using ConsoleSessionInterrupted = TSessionTest<::testing::Test>;
TEST_F(ConsoleSessionInterrupted, EndsInOrderHoweverOftenCtrlCIsPressed)
{
    const SSessionFolder folder("interrupted-session");
    ASSERT_TRUE(folder.made);

    QProcess session;
    session.setProcessEnvironment(folder.Environment());
    session.setStandardOutputFile(folder.said);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(SessionScript(), {folder.build});
    ASSERT_TRUE(session.waitForStarted(10000));
    const qint64 pid = session.processId();
    const bool started =
        TestSupport::WaitUntil([&] { return QFile::exists(folder.inUse) || !IsSession(pid); }, 600000)
        && QFile::exists(folder.inUse);
    // The presses keep coming while the console saves and ends, as long as the session runs.
    for (int press = 0; press < 60000 && IsSession(pid); ++press) {
        ::kill(pid_t(pid), SIGINT);
        ::usleep(2000);
    }
    const bool ended = session.waitForFinished(120000);
    // What the session started goes with it (a helper's last pause may outlive it a little).
    const bool alone = TestSupport::WaitUntil([&] { return ProcessesOf(folder.folder).isEmpty(); }, 120000);
    const QStringList left = ProcessesOf(folder.folder);
    EndProcessesOf(folder.folder);
    const QString said = QString::fromUtf8(TestSupport::ReadFile(folder.said));
    ASSERT_TRUE(started) << "the console did not start:\n" << said.toStdString();
    ASSERT_TRUE(ended) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("The console ended with exit code 6."))) << said.toStdString();
    EXPECT_EQ(session.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(alone) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(folder.inUse)) << "the console did not end in order";
}

// A launcher that starts the session attached (without AGTERM_SESSION_DETACHED) and
// returns leaves it to whoever adopts orphans, however it started it: the session, which
// ends with its caller, ends then, says why with the hint, and leaves nothing running. Each
// launcher returns either before the session starts (as on a loaded machine) or once the
// session runs (its system bus made). The adopter is init, or a child subreaper that ran
// the launcher in a session of its own, as a desktop's service manager runs a unit: the
// session must not take it for its caller.
struct SLauncher
{
    const char *name;
    const char *script;
};
class ConsoleSessionLaunchers : public TSessionTest<::testing::TestWithParam<std::tuple<SLauncher, bool>>>
{
};

TEST_P(ConsoleSessionLaunchers, EndTheSessionWithTheHintWhenTheyReturn)
{
    const SLauncher launcherKind = std::get<0>(GetParam());
    const bool underSubreaper = std::get<1>(GetParam());
    const SSessionFolder folder(
        ("launcher-" + std::string(launcherKind.name) + (underSubreaper ? "-subreaper" : "")).c_str());
    ASSERT_TRUE(folder.made);

    QProcess launcher;
    launcher.setProcessEnvironment(folder.Environment());
    // $0 the session, $1 the build, $2 what the session says, $3 what shows that it runs.
    const QStringList shell = {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QString::fromLatin1(launcherKind.script),
                               SessionScript(), folder.build, folder.said,
                               QDir(folder.folder).filePath(QStringLiteral("sysroot/tmp/bus"))};
    if (underSubreaper)
        launcher.start(QString::fromUtf8(TestSupport::TestPath("ChildSubreaper")), shell);
    else
        launcher.start(shell.first(), shell.mid(1));
    ASSERT_TRUE(launcher.waitForStarted(10000));
    // The subreaper stays as long as anything it adopted runs: it tells when the launcher
    // has returned.
    const bool returned = underSubreaper
        ? TestSupport::WaitUntil(
              [&] { return launcher.canReadLine() || (launcher.waitForReadyRead(100) && launcher.canReadLine()); },
              660000)
        : launcher.waitForFinished(660000);

    const auto said = [&] { return QString::fromUtf8(TestSupport::ReadFile(folder.said)); };
    const bool told =
        returned && TestSupport::WaitUntil([&] { return said().contains(QLatin1String(CallerGoneHint)); }, 120000);
    const bool alone = returned && TestSupport::WaitUntil([&] { return ProcessesOf(folder.folder).isEmpty(); }, 120000);
    const QStringList left = ProcessesOf(folder.folder);
    EndProcessesOf(folder.folder);
    if (launcher.state() != QProcess::NotRunning) {
        launcher.kill();
        launcher.waitForFinished(30000);
    }
    ASSERT_TRUE(returned) << "the launcher did not return";
    EXPECT_TRUE(told) << said().toStdString();
    EXPECT_TRUE(alone) << left.join(QLatin1Char('\n')).toStdString() << "\n" << said().toStdString();
    EXPECT_FALSE(QFile::exists(folder.inUse)) << "a console was left as if it still ran";
}

// The launchers that return before the session starts wait in the background for their
// shell to be gone.
#define AGTERM_AFTER_LAUNCHER "launcher=$$; (while kill -0 \"$launcher\" 2>/dev/null; do sleep 0.1; done; "
// Those that return once it runs wait for its system bus, ten minutes at most, or for the
// session's end.
#define AGTERM_ONCE_RUNNING \
    " session=$!; for i in $(seq 6000); do [ -e \"$3\" ] && break; kill -0 \"$session\" 2>/dev/null || break; sleep 0.1; done"
const SLauncher Launchers[] = {
    {"child_gone_before", AGTERM_AFTER_LAUNCHER "exec \"$0\" \"$1\" > \"$2\" 2>&1) &"},
    {"child_gone_once_running", "\"$0\" \"$1\" > \"$2\" 2>&1 &" AGTERM_ONCE_RUNNING},
    {"setsid_gone_before", AGTERM_AFTER_LAUNCHER "exec setsid \"$0\" \"$1\" > \"$2\" 2>&1) &"},
    {"setsid_gone_once_running", "setsid \"$0\" \"$1\" > \"$2\" 2>&1 &" AGTERM_ONCE_RUNNING},
    {"nohup_gone_before", AGTERM_AFTER_LAUNCHER "exec nohup \"$0\" \"$1\" > \"$2\" 2>&1) &"},
    {"nohup_gone_once_running", "nohup \"$0\" \"$1\" > \"$2\" 2>&1 &" AGTERM_ONCE_RUNNING},
    // The middle process returns at once: the session is an orphan from its first moments.
    {"double_fork", "(\"$0\" \"$1\" > \"$2\" 2>&1 &)"},
    {"double_fork_setsid", "(setsid \"$0\" \"$1\" > \"$2\" 2>&1 &)"},
    {"setsid_fork", "setsid -f \"$0\" \"$1\" > \"$2\" 2>&1"}};
#undef AGTERM_AFTER_LAUNCHER
#undef AGTERM_ONCE_RUNNING
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConsoleSessionLaunchers, ::testing::Combine(::testing::ValuesIn(Launchers), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<SLauncher, bool>> &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_under_a_subreaper" : "");
    });

// The options come in any order, each once; an unknown or repeated one, or one without its
// value, is refused with the usage before anything starts (the run command checks them the
// same way before it builds).
TEST(ConsoleSessionOptions, TakenInAnyOrderAndRefusedWithTheUsage)
{
    const QString options = QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/session-options");
    struct SCase
    {
        QStringList arguments;
        const char *taken; // panel, picture's name, seed, bus folder's name; null: refused
        const char *refusal;
        bool usage = true; // whether the refusal shows the usage
    };
    const QString noFolder = QDir(QDir::currentPath()).filePath(QStringLiteral("no-such-folder"));
    const QString aFile = QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/session-options");
    const std::vector<SCase> cases = {
        {{}, "800x600 - - -", nullptr},
        {{"--picture", "F.png", "--panel", "1024x768"}, "1024x768 F.png - -", nullptr},
        {{"--panel", "1024x768", "--picture", "F.png"}, "1024x768 F.png - -", nullptr},
        {{"--picture", "F.png", "--seed", "drill", "--iso-bus", "bus", "--panel", "1024x768"},
         "1024x768 F.png drill bus", nullptr},
        {{"--iso-bus", "bus", "--seed", "seeder"}, "800x600 - seeder bus", nullptr},
        {{"--panel", "1024x768", "--panel", "800x600"}, nullptr, "--panel is given twice"},
        {{"--picture", "a.png", "--seed", "drill", "--picture", "b.png"}, nullptr, "--picture is given twice"},
        {{"--pannel", "1024x768"}, nullptr, "unknown option --pannel"},
        {{"1024x768"}, nullptr, "unknown option 1024x768"},
        {{"--panel", "1024x768", "--seed"}, nullptr, "--seed needs a value"},
        {{"--panel", "640x480"}, nullptr, "not 640x480", false},
        {{"--seed", "tractor"}, nullptr, "unknown seed tractor", false},
        // A value forgotten is not taken from the next option, nor a place that cannot be
        // written found out after the build and the drive.
        {{"--picture", "--panel", "1024x768"}, nullptr, "--picture needs a value"},
        {{"--picture", noFolder + "/p.png"}, nullptr, "does not exist or cannot be written", false},
        {{"--picture", QDir::currentPath()}, nullptr, "is a folder, not a picture's file", false},
        {{"--iso-bus", aFile}, nullptr, "is not a folder", false},
    };
    for (const SCase &test : cases) {
        SCOPED_TRACE(test.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess parse;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("AGTERM_ISO_BUS"));
        environment.remove(QStringLiteral("AGTERM_CONSOLE_SEED"));
        environment.insert(QStringLiteral("SESSION_OPTIONS"), options);
        parse.setProcessEnvironment(environment);
        parse.start(QStringLiteral("bash"),
                    QStringList{QStringLiteral("-c"),
                                QStringLiteral("set -eu; source \"$SESSION_OPTIONS\"; session_options \"$@\"; "
                                               "name=\"${picture##*/}\"; echo \"$panel ${name:--} ${seed:--} ${iso_bus:--}\""),
                                QStringLiteral("run-console")}
                        + test.arguments);
        ASSERT_TRUE(parse.waitForFinished(30000));
        const QString out = QString::fromUtf8(parse.readAllStandardOutput()).trimmed();
        const QString err = QString::fromUtf8(parse.readAllStandardError());
        if (test.taken) {
            EXPECT_EQ(parse.exitCode(), 0) << err.toStdString();
            EXPECT_EQ(out.toStdString(), test.taken);
        } else {
            EXPECT_EQ(parse.exitCode(), 2);
            EXPECT_TRUE(err.contains(QLatin1String(test.refusal))) << err.toStdString();
            if (test.usage)
                EXPECT_TRUE(err.contains(QStringLiteral("usage: run-console [--iso-bus FOLDER] [--seed NAME] "
                                                        "[--panel WxH] [--picture FILE]")))
                    << err.toStdString();
        }
    }

    // The session refuses them the same way, with its own usage, and starts nothing.
    const SSessionFolder folder("refused-options-session");
    ASSERT_TRUE(folder.made);
    QProcess session;
    session.setProcessEnvironment(folder.Environment());
    session.start(SessionScript(), {folder.build, QStringLiteral("--picture"), QStringLiteral("F.png"),
                                    QStringLiteral("--picture"), QStringLiteral("G.png")});
    ASSERT_TRUE(session.waitForFinished(60000));
    EXPECT_EQ(session.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(session.readAllStandardError())
                    .contains(QStringLiteral("usage: console-session BUILD [--iso-bus FOLDER]")));
    EXPECT_FALSE(QDir(folder.folder).exists(QStringLiteral("sysroot")));
}

// The run command started again on the drive the last session left (AGTERM_KEEP_DRIVE=1),
// without a display: the notice of each start is acknowledged, not taken for done by the
// earlier start's acknowledgement in the log, and each console goes on to its job.
TEST_F(ConsoleSessionKeptDrive, AcknowledgesTheNoticeOfEachStart)
{
    const SSessionFolder folder("kept-drive-session");
    ASSERT_TRUE(folder.made);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the first start" : "started again on the kept drive");
        // What the log held before this start, its lines of the earlier one.
        const int before = TestSupport::ReadFile(folder.userLog).size();
        const auto logged = [&](const char *line) {
            return TestSupport::ReadFile(folder.userLog).indexOf(line, before) >= 0;
        };
        QProcess session;
        QProcessEnvironment environment = folder.Environment();
        if (start > 0)
            environment.insert(QStringLiteral("AGTERM_KEEP_DRIVE"), QStringLiteral("1"));
        session.setProcessEnvironment(environment);
        session.setProcessChannelMode(QProcess::MergedChannels);
        session.start(QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/console-session"),
                      {folder.build});
        ASSERT_TRUE(session.waitForStarted(10000));
        const auto running = [&] { return session.state() != QProcess::NotRunning; };
        // Under the sanitizers on two busy cores a console took minutes to show its notice.
        const bool acknowledged =
            TestSupport::WaitUntil([&] { return logged("Legal notice acknowledged") || !running(); }, 600000)
            && logged("Legal notice acknowledged");
        const bool restored = acknowledged
            && TestSupport::WaitUntil([&] { return logged("RestoreJob: ") || !running(); }, 600000)
            && logged("RestoreJob: ");
        if (running())
            ::kill(pid_t(session.processId()), SIGINT);
        const bool ended = session.waitForFinished(120000);
        if (!ended) {
            session.kill();
            session.waitForFinished(30000);
        }
        const QString output = QString::fromLocal8Bit(session.readAll());
        ASSERT_TRUE(acknowledged) << "the notice was not acknowledged:\n" << output.toStdString();
        EXPECT_TRUE(restored) << TestSupport::ReadFile(folder.userLog).mid(before).constData();
        ASSERT_TRUE(ended) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("The console ended with exit code 6."))) << output.toStdString();
        EXPECT_FALSE(QFile::exists(folder.inUse)) << "the console did not end in order";
    }
}

// A minimal init's device tree has no /dev/fd: the session runs there as anywhere, its
// console's notice acknowledged and its job brought back. The session runs in a mount
// namespace of its own, where a fresh /dev holds the few devices it uses and no /dev/fd,
// so that nothing of the machine's own tree changes.
TEST_F(ConsoleSessionWithoutDevFd, AcknowledgesTheNoticeAndRestoresTheJob)
{
    const SSessionFolder folder("no-dev-fd-session");
    ASSERT_TRUE(folder.made);
    const auto logged = [&](const char *line) { return TestSupport::ReadFile(folder.userLog).contains(line); };
    // $0 a folder for the old tree (with the terminals' tree mounted in it), $1 the session, $2 its build. Exit code 77: no mount
    // namespace here (as root, or as root of a user namespace of its own).
    const QString hideDevFd = QStringLiteral(
        "old=\"$0\"; mkdir -p \"$old\" && mount --rbind /dev \"$old\" && mount -t tmpfs -o mode=755 none /dev || exit 77; "
        "set -e; for node in null zero full random urandom tty; do "
        "  touch \"/dev/$node\"; mount --bind \"$old/$node\" \"/dev/$node\"; done; "
        "mkdir /dev/pts /dev/shm; mount --bind \"$old/pts\" /dev/pts; mount -t tmpfs -o mode=1777 none /dev/shm; "
        "ln -s pts/ptmx /dev/ptmx; umount -l \"$old\"; "
        "if [ -e /dev/fd ]; then echo '/dev/fd is still there' >&2; exit 97; fi; "
        "exec \"$1\" \"$2\"");
    const QString old = QDir(folder.folder).filePath(QStringLiteral("old-dev"));
    const QStringList script = {QStringLiteral("sh"), QStringLiteral("-c"), hideDevFd, old, SessionScript(), folder.build};
    QProcess session;
    session.setProcessEnvironment(folder.Environment());
    session.setProcessChannelMode(QProcess::MergedChannels);
    // Without --fork the shell and the session are the test's own children, as they are
    // when the run command starts them.
    if (::geteuid() == 0)
        session.start(QStringLiteral("unshare"), QStringList{QStringLiteral("--mount")} + script);
    else
        session.start(QStringLiteral("unshare"), QStringList{QStringLiteral("--map-root-user"), QStringLiteral("--mount")}
                                                     + script);
    ASSERT_TRUE(session.waitForStarted(10000));
    const auto running = [&] { return session.state() != QProcess::NotRunning; };
    const bool acknowledged =
        TestSupport::WaitUntil([&] { return logged("Legal notice acknowledged") || !running(); }, 600000)
        && logged("Legal notice acknowledged");
    if (!acknowledged && !running()) {
        const QByteArray said = session.readAll();
        if (session.exitCode() == 77 || said.contains("unshare failed"))
            GTEST_SKIP() << "no mount namespace of its own here: " << said.constData();
    }
    const bool restored = acknowledged
        && TestSupport::WaitUntil([&] { return logged("RestoreJob: ") || !running(); }, 600000) && logged("RestoreJob: ");
    if (running())
        ::kill(pid_t(session.processId()), SIGINT);
    const bool ended = session.waitForFinished(120000);
    if (!ended) {
        session.kill();
        session.waitForFinished(30000);
    }
    EndProcessesOf(folder.folder);
    const QString output = QString::fromLocal8Bit(session.readAll());
    ASSERT_TRUE(acknowledged) << "the notice was not acknowledged:\n" << output.toStdString();
    EXPECT_TRUE(restored) << TestSupport::ReadFile(folder.userLog).constData();
    ASSERT_TRUE(ended) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("/dev/fd"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("The console ended with exit code 6."))) << output.toStdString();
}

} // namespace console_session_orphan_test
