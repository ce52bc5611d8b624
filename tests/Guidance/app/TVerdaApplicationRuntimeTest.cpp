#include "AppProcess.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The started console of a brand without a legal disclaimer, so that the notice counts
// as acknowledged at once, through one runtime case of the test host.
SAppRun RunRuntime(const char *which, const QByteArray &available, const QByteArray &enabled)
{
    QTemporaryDir drive;
    EXPECT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Features.ini"),
                                       "[Features]\nAvailable=" + available + "\nEnabled=" + enabled + "\n"));
    EXPECT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Console.ini"), "[Console]\nBrand=2\n"));
    const SAppRun run = RunAppHost({QStringLiteral("runtime"), QLatin1String(which)}, drive.path());
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.Lines().value(QStringLiteral("legal_acknowledged")), QStringLiteral("1"));
    return run;
}

TEST(TVerdaApplicationRuntime, LanguagesOutsideTheBrandsListFallBackToTheFirst)
{
    const SAppRun run = RunRuntime("languages", "0", "");
    const auto lines = run.Lines();
    // Stored language, primary and secondary keyboard layout. The brand offers the first
    // ten languages.
    EXPECT_EQ(lines.value(QStringLiteral("language_0")), QStringLiteral("0 0 -1"));
    EXPECT_EQ(lines.value(QStringLiteral("language_1")), QStringLiteral("1 1 -1"));
    EXPECT_EQ(lines.value(QStringLiteral("language_5")), QStringLiteral("5 2 -1"));
    EXPECT_EQ(lines.value(QStringLiteral("language_3")), QStringLiteral("3 4 -1"));
    for (const char *refused : {"language_27", "language_28", "language_-1"})
        EXPECT_EQ(lines.value(QLatin1String(refused)), QStringLiteral("0 0 -1")) << refused;
    // Reloading replaces the program's and the ISOBUS stack's translators.
    EXPECT_EQ(lines.value(QStringLiteral("translators")), QStringLiteral("2"));
}

TEST(TVerdaApplicationRuntime, FunctionKeysAreTimedIntoPressesDoubleClicksAndHolds)
{
    const SAppRun run = RunRuntime("hardkeys", "0,44", "44");
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("hard_keys_in_use")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("keys_double_click")),
              QStringLiteral("press 0,release 0,hold-timeout 0,press 0,double 0,release 0"));
    EXPECT_EQ(lines.value(QStringLiteral("keys_held")), QStringLiteral("press 1,double-timeout 1,hold 1,release 1"));
    EXPECT_EQ(lines.value(QStringLiteral("keys_early_release")),
              QStringLiteral("press 2,release 2,hold-timeout 2,double-timeout 2"));
    // A second key while one is held is ignored, its release too.
    EXPECT_EQ(lines.value(QStringLiteral("keys_second_key")),
              QStringLiteral("press 0,release 0,hold-timeout 0,double-timeout 0"));
    EXPECT_EQ(lines.value(QStringLiteral("posted_f10")), QStringLiteral("0"));
    EXPECT_EQ(lines.value(QStringLiteral("pressed_f10")), QStringLiteral("1"));
}

TEST(TVerdaApplicationRuntime, ConsoleKeysAskForPowerDownToggleTipsCycleBrightnessAndTakeScreenshots)
{
    const SAppRun run = RunRuntime("consolekeys", "0", "");
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("escape_confirm_shown")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("f7_toggles")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("mode_cycles")), QStringLiteral("2 2"));
    EXPECT_EQ(lines.value(QStringLiteral("f9_screenshots")), QStringLiteral("1"));
}

TEST(TVerdaApplicationRuntime, RemoteViewsChangeOnlyTheirOwnButtons)
{
    const SAppRun run = RunRuntime("remoteview", "0", "");
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("tooltips")), QStringLiteral("19= 20=tip_0 21=tip_1 22= 23="));
    EXPECT_EQ(lines.value(QStringLiteral("icons")), QStringLiteral("110"));
}

TEST(TVerdaApplicationRuntime, TheViewSnapshotIsTakenRestoredOnceAndHeldBackWhileTheSetupShows)
{
    for (const char *features : {"0", "2"}) {
        SCOPED_TRACE(features);
        const SAppRun run = RunRuntime("snapshot", features, "");
        const auto lines = run.Lines();
        EXPECT_EQ(lines.value(QStringLiteral("snapshot_before")), QStringLiteral("0"));
        EXPECT_EQ(lines.value(QStringLiteral("snapshot_saved")), QStringLiteral("1"));
        // The restore consumes the layout, so a second one would do nothing.
        EXPECT_EQ(lines.value(QStringLiteral("snapshot_after_restore")), QStringLiteral("0"));
        EXPECT_EQ(lines.value(QStringLiteral("snapshot_cleared")), QStringLiteral("10"));
        EXPECT_EQ(lines.value(QStringLiteral("snapshot_full_view")), QStringLiteral("7"));
        EXPECT_EQ(lines.value(QStringLiteral("snapshot_with_setup")), QStringLiteral("0"));
    }
}

TEST(TVerdaApplicationRuntime, ConfigurationDefaultsClearTheMiniViewsWhereThereAreNone)
{
    const SAppRun run = RunRuntime("defaults", "0", "");
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("param_12828")), QStringLiteral("-1"));
    EXPECT_EQ(lines.value(QStringLiteral("param_12829")), QStringLiteral("-1"));
    EXPECT_EQ(lines.value(QStringLiteral("param_12830")), QStringLiteral("-1"));
    EXPECT_EQ(lines.value(QStringLiteral("param_12834")), QStringLiteral("0"));
    EXPECT_EQ(lines.value(QStringLiteral("param_12831")), QStringLiteral("23"));
}

} // namespace
