#include "AppProcess.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SExitCase
{
    const char *way;
    // Parameter 12570, the receiver type; empty for none.
    const char *receiverType;
    int code;
};

SAppRun RunExit(const QString &drive, const SExitCase &exit)
{
    QStringList arguments {QStringLiteral("exit"), QLatin1String(exit.way)};
    if (*exit.receiverType)
        arguments << QLatin1String(exit.receiverType);
    return RunAppHost(arguments, drive);
}

} // namespace

// Every orderly way out stores its code, shuts the central controller down once and
// removes the power-down marker.
TEST(TVerdaApplicationExit, EachWayOutEndsWithItsCode)
{
    const SExitCase cases[] = {
        {"power_down_ok", "", 2},
        {"fatal", "", 2},
        {"restart", "", 3},
        {"request_restart", "", 3},
        {"recalibrate", "", 9},
        {"sensitivity", "", 10},
        {"software", "", 19},
        {"feature_upgrade", "", 19},
        // No receiver answers on a build machine: each type takes its not-ready path.
        {"firmware", "2", 5},
        {"firmware", "5", 13},
        {"firmware", "3", 0},
        // The start-up environment restores the factory settings, or deletes them all.
        {"utilities_restore", "", 20},
        {"utilities_delete", "", 21},
        // The last code wins; the controller shuts down only once.
        {"twice", "", 3},
        // A stop from the start-up environment, also one taken while the console was
        // still being built, before its main loop ran.
        {"term", "", 6},
        {"term_while_starting", "", 6},
        {"environment_recalibrate", "", 9},
        {"environment_sensitivity", "", 10},
    };
    for (const SExitCase &exit : cases) {
        SCOPED_TRACE(std::string(exit.way) + " " + exit.receiverType);
        QTemporaryDir drive;
        const SAppRun run = RunExit(drive.path(), exit);
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QMap<QString, QString> lines = run.Lines();
        EXPECT_EQ(lines.value(QStringLiteral("exit_code")), QString::number(exit.code));
        EXPECT_EQ(lines.value(QStringLiteral("param_16436")), QString::number(exit.code));
        EXPECT_EQ(lines.value(QStringLiteral("marker_exists")), QStringLiteral("0"));
        EXPECT_EQ(lines.value(QStringLiteral("shut_downs")), QStringLiteral("1"));
        EXPECT_FALSE(QFile::exists(drive.path() + QStringLiteral("/.incorrect-power-down")));
    }
}

// Okay on the firmware description wizard's last page names the chosen file in the
// marker and ends the console into the ISOBUS firmware loader.
TEST(TVerdaApplicationExit, AChosenFirmwareDescriptionEndsIntoTheLoader)
{
    QTemporaryDir drive;
    const SAppRun run = RunExit(drive.path(), {"firmware_description", "", 17});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QMap<QString, QString> lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("finish_page")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("marker_names_file")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("exit_code")), QStringLiteral("17"));
    EXPECT_EQ(lines.value(QStringLiteral("param_16436")), QStringLiteral("17"));
    EXPECT_EQ(lines.value(QStringLiteral("shut_downs")), QStringLiteral("1"));
}

// A confirmed change on a feature screen restarts the console at the event manager's next
// check.
TEST(TVerdaApplicationExit, AConfirmedFeatureChangeRestarts)
{
    QTemporaryDir drive;
    const SAppRun run = RunExit(drive.path(), {"feature_restart", "", 3});
    ASSERT_TRUE(run.finished);
    const QMap<QString, QString> lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("warning_visible")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("exit_code")), QStringLiteral("3"));
}

// A confirmed change of receiver stores the new receiver's settings and restarts the
// console at the event manager's next check.
TEST(TVerdaApplicationExit, AConfirmedReceiverChangeRestarts)
{
    QTemporaryDir drive;
    // The console offers receiver 3 on its page.
    ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Features.ini"), "[Receivers]\nAvailable=3\n"));
    const SAppRun run = RunExit(drive.path(), {"receiver_change", "4", 3});
    ASSERT_TRUE(run.finished);
    const QMap<QString, QString> lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("warning_visible")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("receiver")), QStringLiteral("3"));
    EXPECT_EQ(lines.value(QStringLiteral("source")), QStringLiteral("2"));
    EXPECT_EQ(lines.value(QStringLiteral("baud")), QStringLiteral("19200"));
    EXPECT_EQ(lines.value(QStringLiteral("exit_code")), QStringLiteral("3"));
}

TEST(TVerdaApplicationExit, ThePowerKeyAsksFirst)
{
    QTemporaryDir drive;
    const SAppRun run = RunExit(drive.path(), {"power_down_ok", "", 2});
    EXPECT_EQ(run.Lines().value(QStringLiteral("confirm_visible")), QStringLiteral("1"));
}

// Finalise deletes what the application owns in a fixed order, with no GUI plug-in
// configured.
TEST(TVerdaApplicationExit, FinaliseDeletesInOrder)
{
    QTemporaryDir drive;
    ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Features.ini"),
                                       "[Features]\nAvailable=0,2,79\nEnabled=\n"));
    const SAppRun run = RunExit(drive.path(), {"restart", "", 3});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.Lines().value(QStringLiteral("finalise_order")),
              QStringLiteral("controller boundary guideline job applied_rate user_levels features config"));
}

TEST(TVerdaApplicationExit, TheLegalNoticesAcknowledgementReachesTheEventManager)
{
    QTemporaryDir drive;
    const SAppRun run = RunExit(drive.path(), {"legal", "", 2});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QMap<QString, QString> lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("legal_visible")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("legal_acknowledged")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("legal_hidden")), QStringLiteral("1"));
}
