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

// A test program killed in the middle of a walk leaves its session without a caller. The
// session then ends its console as Ctrl-C does, the console saving and ending with exit
// code 6, instead of running on to answer what the next walk in the same folder asks.
TEST(ConsoleSessionOrphaned, EndsItsConsoleInOrderWhenItsCallerIsKilled)
{
    const QString missing = Walking::MissingProgram();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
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
TEST(ConsoleSessionDetached, OutlivesALauncherThatReturnsAndEndsInOrderWhenStopped)
{
    const QString missing = Walking::MissingProgram();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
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

// A launcher that starts the session attached (without AGTERM_SESSION_DETACHED) and
// returns at once leaves it to whoever adopts orphans: the session, which ends with its
// caller, ends at once then and leaves nothing running. The session starts once the
// launcher has gone, as on a loaded machine.
TEST(ConsoleSessionOrphaned, EndsAtOnceWhenItsCallerWasGoneBeforeItStarted)
{
    const QString missing = Walking::MissingProgram();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    const SSessionFolder folder("gone-caller-session");
    ASSERT_TRUE(folder.made);

    QProcess launcher;
    launcher.setProcessEnvironment(folder.Environment());
    launcher.start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("launcher=$$; (while kill -0 \"$launcher\" 2>/dev/null; do sleep 0.1; done; "
                                   "exec \"$0\" \"$1\" > \"$2\" 2>&1) & echo $!"),
                    QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/console-session"),
                    folder.build, folder.said});
    ASSERT_TRUE(launcher.waitForFinished(30000));
    const qint64 session = launcher.readLine().trimmed().toLongLong();
    ASSERT_GT(session, 0);

    const bool ended = TestSupport::WaitUntil([&] { return !IsSession(session); }, 120000);
    // A session that outlived its caller is ended here, so that it leaves nothing running.
    if (!ended) {
        ::kill(pid_t(session), SIGTERM);
        TestSupport::WaitUntil([&] { return !IsSession(session); }, 120000);
    }
    const bool alone = TestSupport::WaitUntil([&] { return ProcessesOf(folder.folder).isEmpty(); }, 120000);
    const QString output = QString::fromUtf8(TestSupport::ReadFile(folder.said));
    EXPECT_TRUE(ended) << "the session outlived its caller:\n" << output.toStdString();
    EXPECT_TRUE(alone) << ProcessesOf(folder.folder).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("the program that started the session has ended"))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(folder.inUse)) << "a console was started";
}

// The run command started again on the drive the last session left (AGTERM_KEEP_DRIVE=1),
// without a display: the notice of each start is acknowledged, not taken for done by the
// earlier start's acknowledgement in the log, and each console goes on to its job.
TEST(ConsoleSessionKeptDrive, AcknowledgesTheNoticeOfEachStart)
{
    const QString missing = Walking::MissingProgram();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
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

} // namespace console_session_orphan_test
