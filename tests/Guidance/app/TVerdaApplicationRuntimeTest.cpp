#include "AppProcess.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

// The started console of a brand without a legal disclaimer, so that the notice counts
// as acknowledged at once, through one runtime case of the test host.
SAppRun RunRuntime(const char *which, const QByteArray &available, const QByteArray &enabled,
                   const std::function<void(const QString &drive)> &prepare = {}, bool acknowledged = true,
                   const QStringList &options = {})
{
    QTemporaryDir drive;
    if (prepare)
        prepare(drive.path());
    EXPECT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Features.ini"),
                                       "[Features]\nAvailable=" + available + "\nEnabled=" + enabled + "\n"));
    // Brand 2 has no legal disclaimer, brand 0 one that waits for the operator.
    EXPECT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Console.ini"),
                                       acknowledged ? "[Console]\nBrand=2\n" : "[Console]\nBrand=0\n"));
    const SAppRun run = RunAppHost(QStringList {QStringLiteral("runtime"), QLatin1String(which)} + options, drive.path());
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.Lines().value(QStringLiteral("legal_acknowledged")), acknowledged ? QStringLiteral("1") : QStringLiteral("0"));
    return run;
}

// The calls that the fixture plug-ins recorded while run ran.
QStringList PluginCalls(const std::function<void()> &run)
{
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(QStringLiteral("calls.log"));
    qputenv("AGTERM_PLUGIN_LOG", log.toLocal8Bit());
    run();
    qunsetenv("AGTERM_PLUGIN_LOG");
    return QString::fromUtf8(TestSupport::ReadFile(log)).split('\n', Qt::SkipEmptyParts);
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
    // The ISOBUS stack's file, loaded second, wins for a text both translate.
    ASSERT_EQ(lines.value(QStringLiteral("translations_registered")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("translated_shared")), QStringLiteral("shared,_ISOBUS"));
    EXPECT_EQ(lines.value(QStringLiteral("translated_own")), QStringLiteral("own,_program"));
}

TEST(TVerdaApplicationRuntime, TheLanguagePageAsksInTheNewLanguageAndCancelPutsTheOldOneBack)
{
    const SAppRun run = RunRuntime("languagepage", "0", "");
    const auto lines = run.Lines();
    ASSERT_EQ(lines.value(QStringLiteral("german_registered")), QStringLiteral("1"));
    ASSERT_EQ(lines.value(QStringLiteral("page")), QStringLiteral("1"));
    ASSERT_EQ(lines.value(QStringLiteral("shown")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("closes")), QStringLiteral("0"));
    EXPECT_EQ(lines.value(QStringLiteral("leave_stored")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("leave_row")), QStringLiteral("Sprache"));
    EXPECT_EQ(lines.value(QStringLiteral("leave_warning")), QStringLiteral("Neustart_erforderlich 1"));
    EXPECT_EQ(lines.value(QStringLiteral("cancel_stored")), QStringLiteral("0"));
    EXPECT_EQ(lines.value(QStringLiteral("cancel_row")), QStringLiteral("Language"));
}

TEST(TVerdaApplicationRuntime, TheLegalNoticeIsReadInAnotherLanguageThenAcknowledged)
{
    const SAppRun run = RunRuntime("legallanguage", "0", "", {}, false);
    const auto lines = run.Lines();
    ASSERT_EQ(lines.value(QStringLiteral("german_registered")), QStringLiteral("1"));
    ASSERT_EQ(lines.value(QStringLiteral("notice_shown")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("picker_shown")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("picked_stored")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("picked_warning")), QStringLiteral("Neustart_erforderlich 1"));
    EXPECT_EQ(lines.value(QStringLiteral("restart_pending")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("acknowledged")), QStringLiteral("1 0"));
}

TEST(TVerdaApplicationRuntime, FunctionKeysAreTimedIntoPressesDoubleClicksAndHolds)
{
    const SAppRun run = RunRuntime("hardkeys", "0,44", "44");
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("hard_keys_in_use")), QStringLiteral("1"));
    ASSERT_EQ(lines.value(QStringLiteral("hard_key_manager")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("keys_from_keyboard")), QStringLiteral("0"));
    EXPECT_EQ(lines.value(QStringLiteral("navigator")), QStringLiteral("right,left,enter,back"));
    EXPECT_GE(lines.value(QStringLiteral("navigator_hold_backs")).toInt(), 1) << "a held back key repeats";
    EXPECT_EQ(lines.value(QStringLiteral("keys_double_click")),
              QStringLiteral("press 0,release 0,hold-timeout 0,press 0,double 0,release 0"));
    EXPECT_EQ(lines.value(QStringLiteral("keys_held")), QStringLiteral("press 1,double-timeout 1,hold 1,release 1"));
    EXPECT_EQ(lines.value(QStringLiteral("keys_early_release")),
              QStringLiteral("press 2,release 2,hold-timeout 2,double-timeout 2"));
    // F4 is the last of the four function keys.
    EXPECT_EQ(lines.value(QStringLiteral("keys_last_key")),
              QStringLiteral("press 3,release 3,hold-timeout 3,double-timeout 3"));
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
    EXPECT_EQ(lines.value(QStringLiteral("tooltips")), QStringLiteral("19= 20=tip_0 21=tip_1 22= 23=Setup"));
    EXPECT_EQ(lines.value(QStringLiteral("icons")), QStringLiteral("110"));
}

// The windows that only the mini-view strip shows, reached as the operator does: About
// from the System Information full view's minimise and back by its title, the Smart
// Refill and remote-view mini views of buttons without a canvas by a press (a second
// one closes them), and the remote view's and the camera's full views minimised into
// the strip. (Work to Zero needs a single-tank sprayer under rate control: its own test
// presses its button.)
TEST(TVerdaApplicationRuntime, TheMiniViewStripShowsTheWindowsOfItsButtons)
{
    const SAppRun run = RunRuntime("ministrip", "0,26,74,92,93", "", [](const QString &drive) {
        // Remote view 0 with a full view, remote view 1 with a mini view only.
        EXPECT_TRUE(TestSupport::WriteFile(drive + QStringLiteral("/RemoteView/1.ini"),
                                           "[Parameters]\n13728=true\n13729=true\n13730=false\n13731=fieldapp\n"
                                           "13734=2\n"));
        EXPECT_TRUE(TestSupport::WriteFile(drive + QStringLiteral("/RemoteView/2.ini"),
                                           "[Parameters]\n13728=true\n13729=false\n13730=false\n13731=rowapp\n"
                                           "13734=2\n"));
    });
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("about_minimised")), QStringLiteral("1 0 TAbout"));
    EXPECT_TRUE(lines.value(QStringLiteral("about_version")).startsWith(QLatin1String("Software_Version:|")))
        << lines.value(QStringLiteral("about_version")).toStdString();
    EXPECT_FALSE(lines.value(QStringLiteral("about_time")).isEmpty());
    EXPECT_EQ(lines.value(QStringLiteral("about_notice")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("about_maximised")), QStringLiteral("1 1 none"));
    EXPECT_EQ(lines.value(QStringLiteral("strip_14")), QStringLiteral("TSmartRefillView none"));
    EXPECT_EQ(lines.value(QStringLiteral("strip_21")), QStringLiteral("TVncMiniView none"));
    EXPECT_EQ(lines.value(QStringLiteral("minimised_20")), QStringLiteral("1 1 0 TVncMiniView"));
    EXPECT_EQ(lines.value(QStringLiteral("minimised_19")), QStringLiteral("1 1 0 TCameraMiniView"));
}

// A remote-view application whose profile asks for a dashboard block gets one on the main
// screen's dashboard; the operator gives it room by leaving another block out, and a tap
// on it opens its list of the application's items, where the item ticked is the
// application's choice, kept in its profile.
TEST(TVerdaApplicationRuntime, TheRemoteViewBlockIsOnTheDashboardAndATapOpensItsItems)
{
    const SAppRun run = RunRuntime("dashboardblock", "0,93", "", [](const QString &drive) {
        EXPECT_TRUE(TestSupport::WriteFile(drive + QStringLiteral("/RemoteView/1.ini"),
                                           "[Parameters]\n13728=true\n13729=true\n13730=true\n13731=fieldapp\n"
                                           "13734=2\n"));
    });
    const auto lines = run.Lines();
    EXPECT_TRUE(lines.value(QStringLiteral("dashboard_blocks")).split(QLatin1Char(' ')).contains(QStringLiteral("13726")))
        << lines.value(QStringLiteral("dashboard_blocks")).toStdString();
    EXPECT_EQ(lines.value(QStringLiteral("dashboard_editable")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("gps_list")), QStringLiteral("11"));
    EXPECT_EQ(lines.value(QStringLiteral("block_list")), QStringLiteral("11"));
    EXPECT_EQ(lines.value(QStringLiteral("block_shown")), QStringLiteral("1")) << run.output.toStdString();
    EXPECT_EQ(lines.value(QStringLiteral("list")), QStringLiteral("1 2"));
    EXPECT_EQ(lines.value(QStringLiteral("selected")), QStringLiteral("01"));
    EXPECT_EQ(lines.value(QStringLiteral("stored")), QStringLiteral("01"));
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

TEST(TVerdaApplicationRuntime, ConfigurationDefaultsFillPortsBrandDefaultsAndAnEnabledGuidanceMode)
{
    struct SCase
    {
        const char *what;
        bool partnerBrand;  // keeps the receiver link alive by default
        QByteArray available;
        QByteArray parameters;
        std::map<int, QString> expected;
    };
    const SCase cases[] = {
        {"default ports, brand defaults, a mode no longer enabled",
         true,
         "0,21,79,82,83",
         "12576=false\n13425=false\n12730=0\n12819=0\n",
         {{12568, "1"}, {12608, "2"}, {12674, "3"}, {12576, "true"}, {13425, "false"}, {12730, "2"}, {12819, "2"}}},
        {"stored choices kept, the last mode only replaced when it was the current one",
         false,
         "0,79,82,83",
         "12568=7\n12576=false\n12730=9\n12819=5\n",
         {{12568, "7"}, {12576, "false"}, {13425, "true"}, {12730, "2"}, {12819, "5"}}},
        {"an enabled mode stays",
         true,
         "0,79,82,83",
         "12730=3\n12819=0\n",
         {{12576, "true"}, {12730, "3"}, {12819, "0"}}},
        {"without the guidance patterns the mode is left alone",
         true,
         "0,82,83",
         "12730=9\n",
         {{12730, "9"}}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        const SAppRun run = RunRuntime(
            "defaults", c.available, "82,83",
            [&c](const QString &drive) {
                TestSupport::WriteFile(drive + QStringLiteral("/Parameters.ini"), "[Parameters]\n" + c.parameters);
            },
            c.partnerBrand);
        const auto lines = run.Lines();
        for (const auto &expected : c.expected)
            EXPECT_EQ(lines.value(QStringLiteral("param_%1").arg(expected.first)), expected.second) << expected.first;
    }
}

TEST(TVerdaApplicationRuntime, TheCameraFullViewKeepsASnapshotAndMovesOnForTheSameCamera)
{
    const SAppRun run = RunRuntime("camera", "0,26", "26");
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("camera_shown")), QStringLiteral("3 19 1"));
    EXPECT_EQ(lines.value(QStringLiteral("camera_again")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("camera_other")), QStringLiteral("4"));
    EXPECT_EQ(lines.value(QStringLiteral("camera_forced")), QStringLiteral("4"));
    EXPECT_EQ(lines.value(QStringLiteral("camera_restored")), QStringLiteral("-1 0"));
}

TEST(TVerdaApplicationRuntime, BeforeTheLegalNoticeTheHomeKeyAndTheFunctionKeysDoNothing)
{
    const SAppRun run = RunRuntime(
        "earlykeys", "0,4,44", "44",
        [](const QString &drive) {
            TestSupport::WriteFile(drive + QStringLiteral("/Parameters.ini"), "[Parameters]\n12766=1\n");
        },
        false);
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("hard_keys_in_use")), QStringLiteral("1"));
    // With the hard keys the back key belongs to the navigator: no power-down question.
    EXPECT_EQ(lines.value(QStringLiteral("escape_confirm_shown")), QStringLiteral("0"));
    EXPECT_EQ(lines.value(QStringLiteral("f9_screenshots")), QStringLiteral("0"));
    EXPECT_EQ(lines.value(QStringLiteral("ready_for_mmi")), QStringLiteral("0"));
}

TEST(TVerdaApplicationRuntime, TheLegalNoticeStartsTheFarmDataLibraryOnceAndThePowerDownMessage)
{
    struct SCase
    {
        const char *what;
        bool marker;
        const char *showMessage;  // parameter 14483, none when null
        const char *shown;
    };
    const SCase cases[] = {
        {"marker and message wanted", true, "true", "1"},
        {"marker, message not wanted", true, "false", "0"},
        {"no marker", false, "true", "0"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        SAppRun run;
        const QStringList calls = PluginCalls([&run, &c] {
            run = RunRuntime("legal", "0,12", "12", [&c](const QString &drive) {
                QByteArray parameters = "[Parameters]\n6565=17\n";
                if (c.showMessage)
                    parameters += QByteArray("14483=") + c.showMessage + "\n";
                TestSupport::WriteFile(drive + QStringLiteral("/Parameters.ini"), parameters);
                if (c.marker)
                    TestSupport::WriteFile(drive + QStringLiteral("/.incorrect-power-down"), "");
            });
        });
        const auto lines = run.Lines();
        EXPECT_EQ(lines.value(QStringLiteral("incorrect_power_down_shown")), QLatin1String(c.shown));
        // The harvester's yield-monitor panel is loaded by its file name.
        EXPECT_EQ(lines.value(QStringLiteral("yieldpane_mapped")), QStringLiteral("1"));
        // The service's interface is the controller's to use.
        EXPECT_EQ(lines.value(QStringLiteral("thessor_logged_in")), QStringLiteral("1"));

        // Loaded once although the notice came twice; what it left for deletion went
        // before it was unloaded at exit.
        ASSERT_EQ(calls.size(), 3) << calls.join(';').toStdString();
        EXPECT_TRUE(calls[0].startsWith(QStringLiteral("initialise "))) << calls[0].toStdString();
        EXPECT_TRUE(calls[0].endsWith(QStringLiteral("11111"))) << calls[0].toStdString();
        EXPECT_EQ(calls[1], QStringLiteral("finalise"));
        EXPECT_EQ(calls[2], QStringLiteral("deleted"));
    }
}

TEST(TVerdaApplicationRuntime, GUIPluginsAreLoadedForTheirImplementAndFinalisedAtExit)
{
    struct SCase
    {
        const char *what;
        QByteArray parameters;
        QStringList calls;
    };
    const SCase cases[] = {
        // The parent is the framework's background, null once the screens exist.
        {"spreader", "6565=0\n6564=1\n",
         {QStringLiteral("spreadpanel initialise 011111"), QStringLiteral("spreadpanel finalise")}},
        // Without "SetLLAdapter" the scraper's panel is initialised all the same.
        {"scraper", "6565=14\n6564=5\n",
         {QStringLiteral("scraperpanel initialise 01111"), QStringLiteral("scraperpanel finalise")}},
        // The ISOBUS panel's file is missing: start-up goes on without it.
        {"ISOBUS ECU", "6565=1\n", {}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList calls = PluginCalls([&c] {
            RunRuntime("defaults", "0,2", "", [&c](const QString &drive) {
                TestSupport::WriteFile(drive + QStringLiteral("/Parameters.ini"), "[Parameters]\n" + c.parameters);
            });
        });
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(TVerdaApplicationRuntime, TheMainScreenGetsItsCanvasesOffScreenButtonsAndNavigationButtons)
{
    QTemporaryDir pictures;
    const QString icon = pictures.filePath(QStringLiteral("info.png"));
    QImage(8, 8, QImage::Format_ARGB32).save(icon, "PNG");
    const auto furnish = [](const QString &iconPath, const QStringList &options, const QByteArray &features) {
        return RunRuntime(
                   "furniture", features, "26",
                   [&iconPath](const QString &drive) {
                       TestSupport::WriteFile(drive + QStringLiteral("/Parameters.ini"),
                                              "[Parameters]\n14482=" + iconPath.toUtf8() + "\n");
                   },
                   true, options)
            .Lines();
    };

    const auto lines = furnish(icon, {}, "0,2,4,26,62");
    // Picture, offset, public: at 600 lines the camera, terminal and diagnostics canvases
    // are offset.
    EXPECT_EQ(lines.value(QStringLiteral("canvas_CameraCanvas")), QStringLiteral("173 264 1"));
    EXPECT_EQ(lines.value(QStringLiteral("canvas_SystemInfoCanvas")), QStringLiteral("173 0 1"));
    EXPECT_EQ(lines.value(QStringLiteral("canvas_VirtualTerminalCanvas")), QStringLiteral("174 264 0"));
    EXPECT_EQ(lines.value(QStringLiteral("canvas_InventoryManagerCanvas")), QStringLiteral("174 0 1"));
    EXPECT_EQ(lines.value(QStringLiteral("canvas_DiagnosticsCanvas")), QStringLiteral("175 264 0"));
    EXPECT_EQ(lines.value(QStringLiteral("canvas_SetupCanvas")), QStringLiteral("177 0 0"));
    EXPECT_EQ(lines.value(QStringLiteral("canvas_General")), QStringLiteral("-1 0 1"));
    EXPECT_EQ(lines.value(QStringLiteral("offscreen")),
              QStringLiteral("OffscreenPowerIcon,OffscreenHintIcon,OffscreenUSBEjectIcon,OffscreenScreenshotIcon,"
                             "OffscreenHomeSetup,OffscreenHome,OffscreenBrightnessDecreaseIcon,"
                             "OffscreenBrightnessIncreaseIcon,OffscreenBrightnessAutoIcon"));
    EXPECT_EQ(lines.value(QStringLiteral("navigation")).toStdString(),
              (QStringList {
                  QStringLiteral("0 A NavSystemInformation SystemInfoCanvas 1 2 System_Information"),
                  QStringLiteral("1 A NavGuidance MapCanvas 0 - Guidance"),
                  QStringLiteral("2 A NavGPS General 3 - GPS_Information"),
                  QStringLiteral("4 A NavJobReport General 6 - Job_Information"),
                  QStringLiteral("1 B NavGuidance - - - Guidance"),
                  QStringLiteral("10 A NavSwitchbox General 108 - Virtual_Switchbox"),
                  QStringLiteral("3 A NavDiagnostics DiagnosticsCanvas 8 9 System_Diagnostics"),
                  QStringLiteral("19 D NavVideoCamera CameraCanvas 12 13 Camera_Display"),
                  QStringLiteral("24 E NavInventoryManager InventoryManagerCanvas - 103 Inventory_Manager"),
                  QStringLiteral("23 F NavSetup SetupCanvas - other Setup"),
              })
                  .join(';')
                  .toStdString());
    EXPECT_EQ(lines.value(QStringLiteral("navigation_closed")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("job_assist_steps")), QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11"));
    // The virtual terminal is shown on its own canvas, its terminal menu closed.
    EXPECT_EQ(lines.value(QStringLiteral("terminal_canvas")), QStringLiteral("VirtualTerminalCanvas 0"));
    EXPECT_EQ(lines.value(QStringLiteral("icon_0")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("panel_shown")), QStringLiteral("1 1"));
    EXPECT_EQ(lines.value(QStringLiteral("panel_with_setup")), QStringLiteral("1 0"));
    // Without a drive, with one, and once it is pulled while the row is up.
    EXPECT_EQ(lines.value(QStringLiteral("usb_eject_shown")), QStringLiteral("0,1,0"));

    // A missing icon file keeps the standard icon; at 600 lines the virtual terminal's
    // and the diagnostics' backgrounds are offset too; with mini views there is no
    // general canvas and the diagnostics button, without its own canvas, has none.
    const auto tall = furnish(pictures.filePath(QStringLiteral("missing.png")), {QStringLiteral("height=600"),
                              QStringLiteral("minis=1")}, "0,2,26,62");
    EXPECT_EQ(tall.value(QStringLiteral("icon_0")), QStringLiteral("0"));
    EXPECT_EQ(tall.value(QStringLiteral("canvas_VirtualTerminalCanvas")), QStringLiteral("174 264 0"));
    EXPECT_EQ(tall.value(QStringLiteral("canvas_DiagnosticsCanvas")), QStringLiteral("175 264 0"));
    EXPECT_FALSE(tall.contains(QStringLiteral("canvas_General")));
    EXPECT_TRUE(tall.value(QStringLiteral("navigation")).contains(QStringLiteral("2 A NavGPS - 3 -")));
    // Without the home-screen feature the two home buttons are left out.
    EXPECT_FALSE(tall.value(QStringLiteral("offscreen")).contains(QStringLiteral("OffscreenHome")));
    const auto noDiagnostics = furnish(icon, {QStringLiteral("minis=1")}, "0");
    EXPECT_TRUE(noDiagnostics.value(QStringLiteral("navigation")).contains(QStringLiteral("3 A NavDiagnostics - 8 -")));
    // With the task totals view the job information button opens it, on the system
    // information canvas.
    const auto totalsView = furnish(icon, {}, "0,63");
    EXPECT_TRUE(totalsView.value(QStringLiteral("navigation"))
                    .contains(QStringLiteral("4 A NavJobReport SystemInfoCanvas 6 7 Job_Information")));

    // The small console has buttons of its own: no off-screen buttons.
    const auto small = furnish(icon, {QStringLiteral("height=272")}, "0");
    EXPECT_TRUE(small.value(QStringLiteral("offscreen")).isEmpty());
    EXPECT_FALSE(small.contains(QStringLiteral("panel_shown")));
    EXPECT_EQ(small.value(QStringLiteral("canvas_VirtualTerminalCanvas")), QStringLiteral("174 0 0"));
}

} // namespace

// The setup window open while the setup is kept closed during application holds section
// control back; otherwise the window does not matter.
TEST(TVerdaApplicationRuntime, TheOpenSetupHoldsSectionControlBackWhereItIsKeptClosed)
{
    const SAppRun run = RunRuntime("sectionpermission", "0", "");
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("permitted_shown_0")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("permitted_hidden_0")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("permitted_shown_1")), QStringLiteral("0"));
    EXPECT_EQ(lines.value(QStringLiteral("permitted_hidden_1")), QStringLiteral("1"));
}

// The setup button closes while the master switch is on where the setup is kept closed
// during application, and opens again when that lock is lifted.
TEST(TVerdaApplicationRuntime, TheSetupButtonFollowsTheSetupLock)
{
    const SAppRun run = RunRuntime("setupbutton", "0,2", "");
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("setup_button_0")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("setup_button_1")), QStringLiteral("0"));
}

// An alarm raised on a worker thread shows in the alarm bar at the next check, with its
// sound; the bar's Setup button opens the setup window on the general alarm page with
// that alarm chosen, and its Hide button takes the alarm out of the queue.
TEST(TVerdaApplicationRuntime, TheAlarmBarShowsARaisedAlarmAndItsSetupButtonOpensItsAlarmPage)
{
    const SAppRun run = RunRuntime("alarmbar", "0,2", "");
    const auto lines = run.Lines();
    ASSERT_EQ(lines.value(QStringLiteral("alarm_parts")), QStringLiteral("1")) << run.errors.toStdString();
    EXPECT_EQ(lines.value(QStringLiteral("alarm_raised")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("alarm_shown")), QStringLiteral("1")) << run.output.toStdString();
    EXPECT_EQ(lines.value(QStringLiteral("alarm_sounded")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("alarm_setup_enabled")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("alarm_page")), QStringLiteral("1 142"));
    EXPECT_EQ(lines.value(QStringLiteral("alarm_chosen")), QStringLiteral("13042"));
    EXPECT_EQ(lines.value(QStringLiteral("alarm_setup_closed")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("alarm_most_urgent")), QStringLiteral("0"));
    EXPECT_EQ(lines.value(QStringLiteral("alarm_unqueued")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("alarm_bar_left")), QStringLiteral("1"));
}

// The System Information navigation button opens the information window, which shows
// the blocks of the console's features and keeps its rows current.
TEST(TVerdaApplicationRuntime, TheSystemInformationButtonOpensTheInformationWindow)
{
    const SAppRun run = RunRuntime("systeminfo", "0,2", "");
    const auto lines = run.Lines();
    EXPECT_EQ(lines.value(QStringLiteral("sysinfo_registered")), QStringLiteral("1")) << run.errors.toStdString();
    EXPECT_EQ(lines.value(QStringLiteral("sysinfo_hidden_before")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("sysinfo_shown")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("sysinfo_title")), QStringLiteral("System_Information"));
    EXPECT_EQ(lines.value(QStringLiteral("sysinfo_blocks")),
              QStringLiteral("Console,GPS_Receiver,Steering_Controller,Implement,Zephon_RK-62_1"));
    EXPECT_FALSE(lines.value(QStringLiteral("sysinfo_brand")).isEmpty());
    EXPECT_EQ(lines.value(QStringLiteral("sysinfo_refreshed")), QStringLiteral("1"));
}

// The System Diagnostics button opens the full view. The view snapshot brings back the
// tab shown when it was taken, and the implement page's two per-section values open
// their section dialogs, which store the section chosen.
TEST(TVerdaApplicationRuntime, TheDiagnosticsButtonOpensTheFullViewWithItsTabsAndSectionDialogs)
{
    // An ISOBUS implement with one channel, so that a channel can be chosen.
    const SAppRun run = RunRuntime("diagnosticsview", "0,2,62", "", [](const QString &drive) {
        TestSupport::WriteFile(drive + QStringLiteral("/Parameters.ini"),
                               "[Parameters]\n6565=1\n6571=1\n6834=1\n");
    });
    const auto lines = run.Lines();
    ASSERT_EQ(lines.value(QStringLiteral("full_view_registered")), QStringLiteral("1")) << run.errors.toStdString();
    EXPECT_EQ(lines.value(QStringLiteral("full_view_shown")), QStringLiteral("1"));
    EXPECT_TRUE(lines.value(QStringLiteral("console_rows")).startsWith(QStringLiteral("1 "))) << run.output.toStdString();
    EXPECT_EQ(lines.value(QStringLiteral("full_view_restored")), QStringLiteral("Implement_Diagnostics"));
    for (const char *value : {"monitor", "cycles"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(lines.value(QLatin1String(value) + QStringLiteral("_dialog")), QStringLiteral("Set_Section_Number"));
        EXPECT_EQ(lines.value(QLatin1String(value) + QStringLiteral("_reachable")), QStringLiteral("1 1"));
        EXPECT_EQ(lines.value(QLatin1String(value) + QStringLiteral("_stored")), QStringLiteral("6 0"));
    }
}

// Without the full view the same button opens the small diagnostics window, on its
// memory page, and its tabs switch its pages.
TEST(TVerdaApplicationRuntime, WithoutTheFullViewTheDiagnosticsButtonOpensTheSmallWindow)
{
    const SAppRun run = RunRuntime("diagnosticsmini", "0,2", "");
    const auto lines = run.Lines();
    ASSERT_EQ(lines.value(QStringLiteral("mini_registered")), QStringLiteral("1 0")) << run.errors.toStdString();
    EXPECT_EQ(lines.value(QStringLiteral("mini_offered")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("mini_shown")), QStringLiteral("1"));
    EXPECT_EQ(lines.value(QStringLiteral("mini_title")), QStringLiteral("Diagnostics"));
    EXPECT_EQ(lines.value(QStringLiteral("mini_page")), QStringLiteral("0 1"));
    EXPECT_EQ(lines.value(QStringLiteral("mini_console")), QStringLiteral("Console_Diagnostics 1 INTERNAL_TEMPERATURE"));
}

// The console's own ISO client gets the permanent toolbar and the hard-key functions
// only where the features offer it; whether auxiliary controls may be configured
// follows the user level in any case.
TEST(TVerdaApplicationRuntime, TheISOBUSClientGetsTheToolbarTheHardKeysAndTheAuxiliaryControls)
{
    const auto withClient = RunRuntime("isoclient", "0,17,44", "44").Lines();
    EXPECT_EQ(withClient.value(QStringLiteral("iso_toolbar")), QStringLiteral("1"));
    EXPECT_EQ(withClient.value(QStringLiteral("iso_functions")), QStringLiteral("1"));
    EXPECT_EQ(withClient.value(QStringLiteral("iso_aux_allowed")), QStringLiteral("1"));
    EXPECT_EQ(withClient.value(QStringLiteral("guidance_functions")), QStringLiteral("1"));

    const auto withoutClient = RunRuntime("isoclient", "0,44", "44").Lines();
    EXPECT_EQ(withoutClient.value(QStringLiteral("iso_toolbar")), QStringLiteral("0"));
    EXPECT_EQ(withoutClient.value(QStringLiteral("iso_functions")), QStringLiteral("0"));
    EXPECT_EQ(withoutClient.value(QStringLiteral("iso_aux_allowed")), QStringLiteral("1"));
}

// The NH3 warning follows the legal notice only for a seeder on its own controller with an
// NH3 rate channel; its OK leaves the switch-on pending.
TEST(TVerdaApplicationRuntime, TheNH3WarningFollowsTheLegalNoticeForSeedersApplyingNH3)
{
    struct SCase
    {
        const char *what;
        QByteArray parameters;
        const char *shown;
    };
    const SCase cases[] = {
        {"seeder with an NH3 channel", "6565=3\n6564=4\n9182=2\n6816=1\n6817=8\n", "1"},
        {"seeder without one", "6565=3\n6564=4\n9182=2\n6816=1\n6817=1\n", "0"},
        {"NH3 channel beyond the channel count", "6565=3\n6564=4\n9182=1\n6816=1\n6817=8\n", "0"},
        {"not a seeder", "6565=3\n6564=1\n9182=1\n6816=8\n", "0"},
        {"another controller", "6565=0\n6564=4\n9182=1\n6816=8\n", "0"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        const SAppRun run = RunRuntime("nh3", "0", "", [&c](const QString &drive) {
            TestSupport::WriteFile(drive + QStringLiteral("/Parameters.ini"), "[Parameters]\n" + c.parameters);
        });
        const auto lines = run.Lines();
        EXPECT_EQ(lines.value(QStringLiteral("nh3_shown")), QLatin1String(c.shown));
        if (lines.value(QStringLiteral("nh3_shown")) == QLatin1String("1")) {
            EXPECT_EQ(lines.value(QStringLiteral("pending_before")), QStringLiteral("0"));
            EXPECT_EQ(lines.value(QStringLiteral("nh3_after_ok")), QStringLiteral("0 1"));
        }
    }
}
