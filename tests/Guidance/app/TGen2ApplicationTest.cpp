#include "AppProcess.h"

#include <gtest/gtest.h>

// SIGTERM reaches the event loop as one TermSignal per signal; other bytes on the
// channel are swallowed; a flood of them neither stops the program nor is lost.
TEST(TGen2Application, EachSigTermGivesOneTermSignal)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    const SAppRun run = RunAppHost({QStringLiteral("sigterm")}, drive.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QMap<QString, QString> seen = run.Lines();
    EXPECT_EQ(seen.value(QStringLiteral("after_signal_1")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("after_signal_2")), QStringLiteral("2"));
    EXPECT_EQ(seen.value(QStringLiteral("after_signal_3")), QStringLiteral("3"));
    EXPECT_EQ(seen.value(QStringLiteral("other_byte")), QStringLiteral("0"));
    EXPECT_EQ(seen.value(QStringLiteral("flood_sent")), QStringLiteral("1")) << "the handler blocked the program";
    EXPECT_EQ(seen.value(QStringLiteral("flood_taken")), QStringLiteral("1"));
}
