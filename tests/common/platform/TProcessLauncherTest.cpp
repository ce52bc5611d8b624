#include "TProcessLauncher.h"
#include "TSystemRoot.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

    const auto slow = TProcessLauncher::Run("sleep", {"5"}, 200);
    EXPECT_TRUE(slow.started);
    EXPECT_FALSE(slow.finished);
    EXPECT_FALSE(slow.Succeeded());

    EXPECT_TRUE(TProcessLauncher::Run("true", {}, 5000).Succeeded());
}
