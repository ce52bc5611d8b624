#include "TProcessLauncher.h"
#include "TSystemRoot.h"

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

TEST(TSystemRoot, ResolvesAbsolutePathsUnderTheRootOnly)
{
    {
        TestSupport::SystemRootGuard guard(QString{});
        EXPECT_EQ(TSystemRoot::Resolve("/dev/watchdog"), "/dev/watchdog");
    }
    TestSupport::SystemRootGuard guard("/tmp/root");
    EXPECT_EQ(TSystemRoot::Resolve("/dev/watchdog"), "/tmp/root/dev/watchdog");
    EXPECT_EQ(TSystemRoot::Resolve("relative/file"), "relative/file");
}

TEST(TProcessLauncher, ProgramUnderTheRootReplacesTheSystemOneAndGetsItsArgumentsVerbatim)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString script = root.path() + "/usr/bin/tar";
    ASSERT_TRUE(TestSupport::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\nexit 3\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    TestSupport::SystemRootGuard guard(root.path());
    EXPECT_EQ(TProcessLauncher::Program("tar"), script);

    // A shell would split, expand and run these; an argument list passes them as they are.
    const auto result = TProcessLauncher::Run("tar", {"a b", "$(touch x)", ";ls"}, 10000);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.output, QByteArray("[a b][$(touch x)][;ls]"));
}

TEST(TProcessLauncher, ReportsMissingProgramsAndTimeOuts)
{
    TestSupport::SystemRootGuard guard(QString{});
    EXPECT_FALSE(TProcessLauncher::Run("agterm-no-such-program", {}, 5000).started);

    // A time shorter than the program's run, and one shorter even than its start (as a busy
    // machine makes it): both are a time-out, not a missing program.
    for (const int timeoutMs : {200, 1}) {
        const auto slow = TProcessLauncher::Run("sleep", {"5"}, timeoutMs);
        EXPECT_TRUE(slow.started) << timeoutMs;
        EXPECT_FALSE(slow.finished) << timeoutMs;
        EXPECT_FALSE(slow.Succeeded()) << timeoutMs;
    }

    EXPECT_TRUE(TProcessLauncher::Run("true", {}, 5000).Succeeded());
}

// A program's output goes to the file the console opened and handed over: both channels
// of one program, or the end of a pipeline; the console's own descriptor stays its own.
TEST(TProcessLauncher, OutputGoesToTheDescriptorHandedOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TestSupport::SystemRootGuard guard(QString{});
    const QString single = folder.filePath("single.log");
    const int out = ::open(QFile::encodeName(single).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    const auto result = TProcessLauncher::RunInto(out, "sh", {"-c", "echo out; echo error >&2; exit 0"}, 10000);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_TRUE(result.output.isEmpty());
    // Still the console's to write to and close.
    EXPECT_EQ(::write(out, "after\n", 6), 6);
    EXPECT_EQ(::close(out), 0);
    EXPECT_EQ(TestSupport::ReadFile(single), QByteArray("out\nerror\nafter\n"));

    const QString piped = folder.filePath("piped.gz");
    const int end = ::open(QFile::encodeName(piped).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(end, 0);
    QProcess first;
    TOutputProcess second;
    ASSERT_TRUE(TProcessLauncher::StartPipeline(first, "printf", {"frames"}, second, "tr", {"a-z", "A-Z"}, end));
    ::close(end);
    EXPECT_TRUE(first.waitForFinished(10000));
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(TestSupport::ReadFile(piped), QByteArray("FRAMES"));
    EXPECT_FALSE(TProcessLauncher::StartPipeline(first, "printf", {"x"}, second, "tr", {"a", "b"}, -1));
}
