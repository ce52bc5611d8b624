#include "TestPaths.h"
#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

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

// A test program killed in the middle of a walk leaves its session without a caller. The
// session then ends its console as Ctrl-C does, the console saving and ending with exit
// code 6, instead of running on to answer what the next walk in the same folder asks.
TEST(ConsoleSessionOrphaned, EndsItsConsoleInOrderWhenItsCallerIsKilled)
{
    const QString missing = Walking::MissingProgram();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    const QString build = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    const QString folder = QDir(build).filePath(QStringLiteral("orphaned-session"));
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString said = QDir(folder).filePath(QStringLiteral("session.txt"));
    // The console marks its drive in use while it runs and takes the mark away as it ends in order.
    const QString inUse = QDir(folder).filePath(QStringLiteral("internal-drive/.incorrect-power-down"));

    // The caller starts the session as a test program does, tells its id and waits for it.
    QProcess caller;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("AGTERM_SESSION_DIR"), folder);
    caller.setProcessEnvironment(environment);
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

} // namespace console_session_orphan_test
