#include "AppProcess.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>

namespace {

struct SDriveCase
{
    const char *name;
    // Prepares the drive under the temporary folder and answers its path.
    std::function<QString(const QString &folder)> prepare;
    // The fatal text, %1 standing for the path.
    const char *message;
    bool needsNonRoot;
};

QString StartupValue(const SAppRun &run, const char *key)
{
    return run.Lines().value(QLatin1String(key));
}

// The console's feature list on the internal drive.
bool WriteFeatures(const QString &drive, const char *available, const char *enabled)
{
    return TestSupport::WriteFile(drive + QStringLiteral("/Features.ini"),
                                  QByteArray("[Features]\nAvailable=") + available + "\nEnabled=" + enabled + "\n");
}

} // namespace

TEST(TVerdaApplication, UnusableInternalDriveEndsTheProgram)
{
    const SDriveCase cases[] = {
        {"empty", [](const QString &) { return QStringLiteral(""); }, "No internal drive path specified", false},
        {"missing", [](const QString &folder) { return folder + QStringLiteral("/missing"); },
         "Invalid internal drive path: `%1' does not exist", false},
        {"file",
         [](const QString &folder) {
             const QString path = folder + QStringLiteral("/drive.img");
             TestSupport::WriteFile(path, "not a folder");
             return path;
         },
         "Invalid internal drive path: `%1' is not a directory", false},
        {"read-only",
         [](const QString &folder) {
             const QString path = folder + QStringLiteral("/locked");
             QDir().mkpath(path);
             QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return path;
         },
         "Invalid internal drive path: `%1' is not writeable", true},
    };
    for (const SDriveCase &drive : cases) {
        SCOPED_TRACE(drive.name);
        if (drive.needsNonRoot && ::geteuid() == 0)
            continue; // root writes everywhere
        QTemporaryDir folder;
        QTemporaryDir sysroot;
        const QString path = drive.prepare(folder.path());
        const SAppRun run = RunProgram(QStringLiteral("agterm"), {}, AppEnvironment(sysroot.path(), path));
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(run.crashed || run.exitCode != 0);
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(drive.message).arg(path))) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("/.incorrect-power-down")));
    }
}

// SIGTERM is the start-up environment's way to stop the console: an orderly exit
// with code 6 that stores the code and leaves no power-down marker behind.
TEST(TVerdaApplication, SigTermEndsWithCodeSix)
{
    QTemporaryDir drive;
    QTemporaryDir sysroot;
    const QString marker = drive.path() + QStringLiteral("/.incorrect-power-down");
    QProcess agterm;
    agterm.setProcessEnvironment(AppEnvironment(sysroot.path(), drive.path()));
    agterm.start(QCoreApplication::applicationDirPath() + QStringLiteral("/agterm"), QStringList());
    ASSERT_TRUE(agterm.waitForStarted(60000));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return QFile::exists(marker); }, 60000));
    QThread::msleep(300);

    agterm.terminate();
    // A second SIGTERM during the shut-down is not handled again.
    agterm.terminate();
    ASSERT_TRUE(agterm.waitForFinished(60000));
    EXPECT_EQ(agterm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agterm.exitCode(), 6);
    EXPECT_FALSE(QFile::exists(marker));
    const QSettings parameters(drive.path() + QStringLiteral("/Parameters.ini"), QSettings::IniFormat);
    EXPECT_EQ(parameters.value(QStringLiteral("Parameters/16436")).toInt(), 6);
}

TEST(TVerdaApplication, StartsUpToSystemLoaded)
{
    QTemporaryDir drive;
    const SAppRun run = RunAppHost({QStringLiteral("startup")}, drive.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    EXPECT_EQ(StartupValue(run, "gui_thread"), QStringLiteral("Main GUI Thread"));
    EXPECT_EQ(StartupValue(run, "console_string"), QStringLiteral("Orla 800x600"));
    EXPECT_EQ(StartupValue(run, "startup_error"), QStringLiteral("0"));
    EXPECT_EQ(StartupValue(run, "marker_found"), QStringLiteral("0"));
    EXPECT_EQ(StartupValue(run, "marker_exists"), QStringLiteral("1"));
    EXPECT_EQ(StartupValue(run, "home_screen_manager"), QStringLiteral("1"));
    EXPECT_EQ(StartupValue(run, "system_has_loaded"), QStringLiteral("1"));
    // Announced before the handlers are let in.
    EXPECT_EQ(StartupValue(run, "system_loaded_when_announced"), QStringLiteral("0"));
    EXPECT_EQ(StartupValue(run, "system_loaded"), QStringLiteral("1"));

    // No brand stored: brand 0, and the key is written for the next start.
    const QSettings console(drive.path() + QStringLiteral("/Console.ini"), QSettings::IniFormat);
    EXPECT_TRUE(console.contains(QStringLiteral("Console/Brand")));
    EXPECT_EQ(console.value(QStringLiteral("Console/Brand")).toInt(), 0);

    // The run did not end in order, so the next start finds the marker.
    const SAppRun next = RunAppHost({QStringLiteral("startup")}, drive.path());
    EXPECT_EQ(StartupValue(next, "marker_found"), QStringLiteral("1"));
    EXPECT_EQ(StartupValue(next, "marker_exists"), QStringLiteral("1"));
}

// The configuration and logs exist before the languages are set up, the settings
// before the parameter defaults, and the controllers before the screens.
TEST(TVerdaApplication, GlobalsAppearInStartUpOrder)
{
    QTemporaryDir drive;
    ASSERT_TRUE(WriteFeatures(drive.path(), "0,2,79", ""));
    const SAppRun run = RunAppHost({QStringLiteral("startup")}, drive.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    EXPECT_EQ(StartupValue(run, "globals_at_languages"),
              QStringLiteral("ConfigManager UserLogAccessorPtr TroubleCodeManager"));
    EXPECT_EQ(StartupValue(run, "globals_at_defaults"),
              QStringLiteral("ConfigManager UserLogAccessorPtr TroubleCodeManager Settings"));
    EXPECT_EQ(StartupValue(run, "globals_at_screens"),
              QStringLiteral("ConfigManager UserLogAccessorPtr TroubleCodeManager Settings NavigationSettings "
                             "VerdaControllerPtr BoundaryControllerPtr GuidelineControllerPtr JobControllerPtr "
                             "AppliedRateManagerPtr GPSQualityManagerPtr"));
    EXPECT_EQ(StartupValue(run, "inclusion_cache_thread"), QStringLiteral("worker"));
    // The screens, the controllers and the services find the application's own objects.
    EXPECT_EQ(StartupValue(run, "handed_down"), QStringLiteral("application setup_manager map_menus events"));
}

struct SFeatureCase
{
    const char *name;
    const char *available;
    const char *enabled;
    QStringList options;
    const char *globals;
    const char *blocks;
    const char *swathConnections;
};

TEST(TVerdaApplication, StartUpBuildsWhatTheFeaturesAllow)
{
    const QString always = QStringLiteral("ConfigManager UserLogAccessorPtr TroubleCodeManager Settings ");
    const SFeatureCase cases[] = {
        {"core console", "0", "", {},
         "NavigationSettings VerdaControllerPtr BoundaryControllerPtr JobControllerPtr GPSQualityManagerPtr",
         "13428 13429 13430 13457 13461", "0"},
        {"nothing available", "", "", {}, "VerdaControllerPtr", "", "0"},
        {"guideline controller", "79", "", {}, "VerdaControllerPtr GuidelineControllerPtr", "", "2"},
        {"rate control", "2", "", {}, "VerdaControllerPtr AppliedRateManagerPtr", "", "0"},
        {"signals block alone", "57", "", {}, "VerdaControllerPtr", "13461", "0"},
        {"configurable panels", "0,44", "44", {QStringLiteral("configurable=1")},
         "NavigationSettings VerdaControllerPtr BoundaryControllerPtr JobControllerPtr GPSQualityManagerPtr",
         "13428 13429 13430 13431 13457 13461 13710 13713", "0"},
        {"panels always full width, hard keys not enabled", "0,44", "",
         {QStringLiteral("configurable=1"), QStringLiteral("fullwidth=1")},
         "NavigationSettings VerdaControllerPtr BoundaryControllerPtr JobControllerPtr GPSQualityManagerPtr",
         "13428 13429 13430 13431 13457 13461", "0"},
        {"weather station", "100", "", {}, "VerdaControllerPtr", "13718", "0"},
    };
    for (const SFeatureCase &features : cases) {
        SCOPED_TRACE(features.name);
        QTemporaryDir drive;
        ASSERT_TRUE(WriteFeatures(drive.path(), features.available, features.enabled));
        const SAppRun run = RunAppHost(QStringList{QStringLiteral("startup")} + features.options, drive.path());
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(StartupValue(run, "globals_at_screens"), always + QLatin1String(features.globals));
        EXPECT_EQ(StartupValue(run, "blocks"), QLatin1String(features.blocks));
        EXPECT_EQ(StartupValue(run, "swath_connections"), QLatin1String(features.swathConnections));
        // The moving map comes with the core console only.
        EXPECT_EQ(StartupValue(run, "map_widget"),
                  QString::number(int(QString::fromLatin1(features.available).split(QLatin1Char(',')).contains("0"))));
        EXPECT_EQ(StartupValue(run, "system_loaded"), QStringLiteral("1"));
    }
}

// The virtual terminal's hard-key functions as the host lists them.
static std::string VTHardKeyFunctions()
{
    std::string functions;
    const std::pair<const char *, const char *> entries[] = {{"MVTF_OK OK", "UtOk"},
                                                             {"MVTF_ESC Escape", "UtEsc"},
                                                             {"MVTF_NEXT Next", "DownArrow"},
                                                             {"MVTF_PREVIOUS Previous", "UpArrow"},
                                                             {"MVTF_WS_CYCLE Cycle", "ChangeValueLarge"}};
    for (const auto &[function, icon] : entries) {
        const std::string idAndText(function);
        const std::size_t space = idAndText.find(' ');
        if (!functions.empty())
            functions += "; ";
        functions += "Universal Terminal/Universal Terminal\x07" + idAndText.substr(0, space)
                     + " Universal Terminal\x07" + idAndText.substr(space + 1) + " " + icon + " 0 1";
    }
    return functions;
}

struct SHardKeyCase
{
    const char *name;
    const char *available;
    const char *enabled;
    const char *functions;
    const char *homeKeyGroup;
    const char *homeKeyFunction;
};

TEST(TVerdaApplication, HardKeyFunctionsFollowTheFeatures)
{
    // The terminal's five functions come first, whatever the features: usable while the
    // terminal is shown, so not yet.
    const std::string terminal = VTHardKeyFunctions();
    // Each of the sixteen cameras gets its function on the camera full view, under the
    // menu path "Camera", "Camera n"; none is connected, so none can be chosen.
    std::string cameraFunctions = terminal + "; GLOBALHOMESCREEN/SAVELOAD Global Home GlobalHomeScreenMode 1 1";
    for (int camera = 0; camera < 16; ++camera)
        cameraFunctions += "; CAMERA/Camera\x07" "CAMERA_" + std::to_string(camera) + " Camera\x07" "Camera "
                           + std::to_string(camera + 1) + " NavVideoCamera 1 0";
    const std::string fixedHome = terminal + "; GLOBALHOMESCREEN/SAVELOAD Global Home GlobalHomeScreenMode 1 0";
    const std::string assignableHome = terminal + "; GLOBALHOMESCREEN/SAVELOAD Global Home GlobalHomeScreenMode 1 1";
    const SHardKeyCase cases[] = {
        // Not freely assignable: the function sits on its fixed key.
        {"fixed home key", "44", "", fixedHome.c_str(), "GLOBALHOMESCREEN", "SAVELOAD"},
        {"assignable home key", "44,45", "", assignableHome.c_str(), "", ""},
        // The manager exists for the ISOBUS keys; without 44 only the terminal's are there.
        {"no hard-key functions", "26,45", "15", terminal.c_str(), "", ""},
        {"cameras on their full view", "26,44,45", "", cameraFunctions.c_str(), "", ""},
    };
    for (const SHardKeyCase &keys : cases) {
        SCOPED_TRACE(keys.name);
        QTemporaryDir drive;
        ASSERT_TRUE(WriteFeatures(drive.path(), keys.available, keys.enabled));
        const SAppRun run = RunAppHost({QStringLiteral("startup")}, drive.path());
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(StartupValue(run, "function_manager"), QStringLiteral("1"));
        EXPECT_EQ(StartupValue(run, "hard_key_functions").toStdString(), std::string(keys.functions));
        EXPECT_EQ(StartupValue(run, "param_14475"), QLatin1String(keys.homeKeyGroup));
        EXPECT_EQ(StartupValue(run, "param_14479"), QLatin1String(keys.homeKeyFunction));
    }
}

TEST(TVerdaApplication, UnsupportedBrandStopsStartUpAfterTheMarker)
{
    QTemporaryDir drive;
    ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Console.ini"), "[Console]\nBrand=9\n"));
    ASSERT_TRUE(WriteFeatures(drive.path(), "0,44", ""));
    const SAppRun run = RunAppHost({QStringLiteral("startup")}, drive.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    EXPECT_EQ(StartupValue(run, "startup_error"), QStringLiteral("13"));
    // Steps up to the marker ran: configuration, settings, controllers and dashboard.
    EXPECT_EQ(StartupValue(run, "console_string"), QStringLiteral("Orla 800x600"));
    EXPECT_EQ(StartupValue(run, "marker_exists"), QStringLiteral("1"));
    EXPECT_EQ(StartupValue(run, "blocks"), QStringLiteral("13428 13429 13430 13457 13461"));
    // Nothing after it.
    EXPECT_EQ(StartupValue(run, "home_screen_manager"), QStringLiteral("0"));
    // The toolbar's functions, registered with the central controller before it, and the
    // terminal window's.
    EXPECT_EQ(StartupValue(run, "hard_key_functions").toStdString(),
              std::string("GUIDANCE_PT/MASTER_SWITCH Master Switch SwitchOn 1 1; "
                          "GUIDANCE_PT/TOGGLE_GUIDANCE_MODE Toggle Guidance Mode GuidanceMode 1 1; ")
                  + VTHardKeyFunctions());
    EXPECT_EQ(StartupValue(run, "system_has_loaded"), QStringLiteral("0"));
    EXPECT_EQ(StartupValue(run, "system_loaded"), QStringLiteral("0"));
}

// The remote views start last, once the console has announced that it loaded; a start-up
// failure leaves them waiting.
TEST(TVerdaApplication, RemoteViewsStartWithTheConsole)
{
    const std::pair<const char *, const char *> brands[] = {{"0", "started"}, {"9", "waiting"}};
    for (const auto &[brand, state] : brands) {
        SCOPED_TRACE(brand);
        QTemporaryDir drive;
        ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Console.ini"),
                                           QByteArray("[Console]\nBrand=") + brand + "\n"));
        ASSERT_TRUE(WriteFeatures(drive.path(), "93", ""));
        const SAppRun run = RunAppHost({QStringLiteral("startup")}, drive.path());
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(StartupValue(run, "remote_views"), QLatin1String(state));
    }
}

TEST(TVerdaApplication, FactoryTemplatesLinkToTheBrandFolders)
{
    QTemporaryDir drive;
    QTemporaryDir sysroot;
    // A real folder where a link belongs, and a profile link of an earlier brand.
    ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/FactoryProducts/own.csv"), "kept"));
    ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/oem_profile.conf"), "old"));
    ASSERT_TRUE(TestSupport::WriteFile(sysroot.path() + QStringLiteral("/usr/share/lumora/oem_profile_generic.conf"), "p"));

    const SAppRun run = RunAppHost({QStringLiteral("startup")}, drive.path(), sysroot.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const std::pair<const char *, const char *> links[] = {
        {"FactoryVehicles", "factory_vehicles_generic"},
        {"FactoryImplements", "factory_implements_generic"},
        {"FactoryImplementsPartB", "factory_implements_b_generic"},
    };
    for (const auto &[entry, target] : links) {
        SCOPED_TRACE(entry);
        const QFileInfo link(drive.path() + QLatin1Char('/') + QLatin1String(entry));
        EXPECT_TRUE(link.isSymLink());
        EXPECT_EQ(link.symLinkTarget(), sysroot.path() + QStringLiteral("/usr/share/.") + QLatin1String(target));
    }
    const QFileInfo products(drive.path() + QStringLiteral("/FactoryProducts"));
    EXPECT_FALSE(products.isSymLink());
    EXPECT_EQ(TestSupport::ReadFile(products.filePath() + QStringLiteral("/own.csv")), QByteArray("kept"));

    // Brand status 0: the profile is removed and not linked, though the file exists.
    EXPECT_FALSE(QFileInfo(drive.path() + QStringLiteral("/oem_profile.conf")).exists());
    EXPECT_FALSE(QFileInfo(drive.path() + QStringLiteral("/oem_profile.conf")).isSymLink());
}

TEST(TVerdaApplication, NamedAfterTheScreenHeight)
{
    const std::pair<const char *, const char *> heights[] = {
        {"272", "Tamsel"}, {"600", "Orla"}, {"768", "Vanta"}, {"480", "Gen2Application"}};
    for (const auto &[height, name] : heights) {
        SCOPED_TRACE(height);
        QTemporaryDir drive;
        const SAppRun run = RunAppHost({QStringLiteral("startup"), QStringLiteral("height=") + QLatin1String(height)}, drive.path());
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(StartupValue(run, "name"), QLatin1String(name));
    }
}

TEST(TVerdaApplication, PendingInventoryOverwritesAreApplied)
{
    QTemporaryDir drive;
    const QString pending = drive.path() + QStringLiteral("/PendingInventoryOverwrites");
    ASSERT_TRUE(TestSupport::WriteFile(pending + QStringLiteral("/Products/urea.csv"), "new"));
    ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Products/urea.csv"), "old"));

    ASSERT_EQ(RunAppHost({QStringLiteral("startup")}, drive.path()).exitCode, 0);
    EXPECT_EQ(TestSupport::ReadFile(drive.path() + QStringLiteral("/Products/urea.csv")), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(pending));
}

TEST(TVerdaApplication, PendingInventoryOverwritesThatFailStayForTheNextStart)
{
    QTemporaryDir drive;
    const QString pending = drive.path() + QStringLiteral("/PendingInventoryOverwrites");
    // A file on the drive where the copy needs a folder.
    ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Vehicles"), "in the way"));
    ASSERT_TRUE(TestSupport::WriteFile(pending + QStringLiteral("/Vehicles/tractor.conf"), "v"));

    ASSERT_EQ(RunAppHost({QStringLiteral("startup")}, drive.path()).exitCode, 0);
    EXPECT_EQ(TestSupport::ReadFile(pending + QStringLiteral("/Vehicles/tractor.conf")), QByteArray("v"));
}

// A restore cut short after its copy is taken in at the next start, and checked there as at
// its end: settings whose paths lead off the console's drive once joined refuse the whole
// restore, named in the log, and nothing of it comes in.
TEST(TVerdaApplication, PendingSettingsThatLeadOffTheDriveAreRefusedAtTheStart)
{
    for (const char *setting : {"CFFRoot=..", "JobFolder=a/../..", "FieldPath=."}) {
        SCOPED_TRACE(setting);
        QTemporaryDir drive;
        const QString pending = drive.path() + QStringLiteral("/PendingInventoryOverwrites");
        ASSERT_TRUE(TestSupport::WriteFile(pending + QStringLiteral("/SystemSettings.ini"),
                                           QByteArray("[Active]\n") + setting + "\n"));
        ASSERT_TRUE(TestSupport::WriteFile(pending + QStringLiteral("/Products/urea.csv"), "new"));
        ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/Products/urea.csv"), "old"));

        const SAppRun run = RunAppHost({QStringLiteral("startup")}, drive.path());
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(TestSupport::ReadFile(drive.path() + QStringLiteral("/Products/urea.csv")), QByteArray("old"));
        EXPECT_FALSE(TestSupport::ReadFile(drive.path() + QStringLiteral("/SystemSettings.ini")).contains(setting));
        EXPECT_FALSE(QFileInfo::exists(pending));
        const QString named = QStringLiteral("Active/") + QString::fromLatin1(setting).replace('=', " = ");
        EXPECT_TRUE(run.errors.contains("refused at the start, a path off the internal drive: " + named))
            << run.errors.toStdString();
    }
}

// The access levels of a restore come in only as the console vetted them: a restored
// entry that cannot be vetted is left out, and the rest of the restore still applies.
TEST(TVerdaApplication, PendingAccessLevelsThatCannotBeVettedAreLeftOut)
{
    QTemporaryDir drive;
    const QString pending = drive.path() + QStringLiteral("/PendingInventoryOverwrites");
    ASSERT_TRUE(TestSupport::WriteFile(drive.path() + QStringLiteral("/UserLevels.ini"), "[Levels]\nCurrent=1\n"));
    // A folder in the file's place, with records inside.
    ASSERT_TRUE(TestSupport::WriteFile(pending + QStringLiteral("/UserLevels.ini/UserLevels.ini"),
                                       "[Passwords]\n3=pbkdf2-sha256$20000$00$11\n"));
    ASSERT_TRUE(TestSupport::WriteFile(pending + QStringLiteral("/Products/urea.csv"), "new"));

    ASSERT_EQ(RunAppHost({QStringLiteral("startup")}, drive.path()).exitCode, 0);
    EXPECT_TRUE(QFileInfo(drive.path() + QStringLiteral("/UserLevels.ini")).isFile());
    EXPECT_TRUE(TestSupport::ReadFile(drive.path() + QStringLiteral("/UserLevels.ini")).contains("Current=1"));
    EXPECT_EQ(TestSupport::ReadFile(drive.path() + QStringLiteral("/Products/urea.csv")), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(pending));
}
