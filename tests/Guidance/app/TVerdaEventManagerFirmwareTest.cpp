/*
 * Drives the event manager through its firmware jobs: comparing Tarkel ECU versions with the
 * installed package, reporting errors left in the loader log, and handing an ECU name to the
 * upgrade. Each test prepares input through a fake feature manager, a log file or environment
 * variables, calls the manager, then looks at the mismatch alarm, the visible dialogs and the
 * files left behind. The internal drive and the temporary folder are process-wide environment
 * variables, so the fixture removes them after each test. Some manager jobs run once per manager,
 * which is why the order of calls within a test matters.
 */
#include "TVerdaEventManagerFixture.h"

#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TFeatureManager.h"
#include "TTarkelFirmwareMismatchAlarm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int TarkelMismatchAlarm = 13072;

// A Tarkel implement whose channels' ECUs report the versions a test gives.
class TarkelFeatureManager : public TFeatureManager
{
public:
    // Takes the global ConfigManager, so an instance may be created only after the base fixture's
    // SetUp has pointed it at the test's store.
    TarkelFeatureManager()
        : TFeatureManager(ConfigManager, nullptr, nullptr, nullptr)
    {
    }

    bool IsRateControlAvailable() override { return true; }
    TBaseECURateLogic *GetRateLogic(int channel) override
    {
        // A channel outside the list yields null. The signed cast keeps a negative channel from
        // being compared as a huge unsigned number.
        return channel >= 0 && channel < int(m_Rates.size()) ? m_Rates[channel].get() : nullptr;
    }

    // Replaces all channels at once: the old logics are destroyed, so a pointer obtained earlier
    // from GetRateLogic is dangling after this call.
    void SetVersions(const QStringList &versions)
    {
        m_Rates.clear();
        for (int i = 0; i < versions.size(); ++i) {
            m_Rates.push_back(std::make_unique<TBaseECURateLogic>(i));
            m_Rates.back()->SetFirmwareVersion(versions.at(i));
        }
        // Keeps the configured channel count equal to the number of logics. With three versions
        // the parameter is 3 and channels 0 to 2 answer with a logic.
        ConfigManager->SetParam(EParamID(6571), versions.size(), false);
    }

    std::vector<std::unique_ptr<TBaseECURateLogic>> m_Rates;
};

// The alarm and the feature manager are handed to the controller as raw pointers and never deleted
// by the fixture; tests must not use them once TearDown has destroyed the controller.
class FirmwareTest : public EventManagerTest
{
protected:
    void SetUp() override
    {
        EventManagerTest::SetUp();
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        SetParam(TarkelMismatchAlarm, true);
        SetParam(6564, 0); // a sprayer
        m_Controller->m_featureManager = m_FeatureManager = new TarkelFeatureManager;
        m_Alarm = new TTarkelFirmwareMismatchAlarm;
        m_Controller->m_tarkelFirmwareMismatchAlarm = m_Alarm;
        // The folder exists even when a test writes no log, so a log wrongly created by the
        // manager would show up instead of failing for want of a folder.
        QDir(m_Drive.path()).mkpath(QStringLiteral("Diagnostics"));
    }

    void TearDown() override
    {
        // The manager and controller go first, while the drive variable still names the existing
        // temporary folder.
        EventManagerTest::TearDown();
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        // The tests that set this point it into a folder deleted at their end. Left set, the next
        // test's m_Drive would be created under a path that no longer exists.
        qunsetenv("TMPDIR");
    }

    QString LogPath() const { return m_Drive.path() + QStringLiteral("/Diagnostics/floader.log"); }

    void WriteLog(const QByteArray &text)
    {
        QFile log(LogPath());
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(text);
    }

    QTemporaryDir m_Drive;
    TarkelFeatureManager *m_FeatureManager = nullptr;
    TAlarm *m_Alarm = nullptr;
};

} // namespace

TEST_F(FirmwareTest, ECUFirmwareIsComparedPartByPartAsIntegers)
{
    // No Tarkel package is installed on the test machine: the installed version is 0.0.0,
    // which "00.000.0" equals part by part; "1.0" has no three parts and is not counted.
    m_FeatureManager->SetVersions({QStringLiteral("00.000.0"), QStringLiteral("1.0")});
    // Read as integers, "00.000.0" gives 0, 0, 0 and matches; compared as text it would differ
    // from "0.0.0" and raise the alarm.
    Manager().CheckTarkelFirmware();
    EXPECT_FALSE(m_Alarm->IsAlarmTriggered());
}

TEST_F(FirmwareTest, TheCheckRepeatsUntilAnECUReportsAVersionAndThenStops)
{
    m_FeatureManager->SetVersions({QStringLiteral("0.00.00"), QStringLiteral("0.00.00")});
    // Versions that are all zero do not use up the check: the next call still compares.
    Manager().CheckTarkelFirmware();
    EXPECT_FALSE(m_Alarm->IsAlarmTriggered());
    // One of the two ECUs now differs from 0.0.0, which gives the singular text below.
    m_FeatureManager->SetVersions({QStringLiteral("0.00.00"), QStringLiteral("2.05.11")});
    Manager().CheckTarkelFirmware();
    EXPECT_TRUE(m_Alarm->IsAlarmTriggered());
    EXPECT_EQ(m_Alarm->GetAlarmDisplayString(),
              QStringLiteral("Tarkel has incorrect firmware version and should be upgraded."));
    // Cleared by hand so that the last expectation can only fail if the third call raises the
    // alarm anew. Both ECUs differ by then, so a check that still ran would do so.
    Alarms()->DeactivateAlarm(m_Alarm);
    m_FeatureManager->SetVersions({QStringLiteral("3.0.0"), QStringLiteral("2.05.11")});
    Manager().CheckTarkelFirmware();
    EXPECT_FALSE(m_Alarm->IsAlarmTriggered());
}

TEST_F(FirmwareTest, SeveralOutdatedECUsAreCountedInThePluralText)
{
    // "1.0" is skipped for having two parts and the other three differ from 0.0.0, "0.0.1" in its
    // last part alone, hence the 3 in the text.
    m_FeatureManager->SetVersions(
        {QStringLiteral("2.05.11"), QStringLiteral("1.0"), QStringLiteral("3.1.1"), QStringLiteral("0.0.1")});
    Manager().CheckTarkelFirmware();
    EXPECT_TRUE(m_Alarm->IsAlarmTriggered());
    EXPECT_EQ(m_Alarm->GetAlarmDisplayString(),
              QStringLiteral("3 Tarkel ECUs have outdated firmware and should be upgraded."));
}

TEST_F(FirmwareTest, AnErrorLineEndsTheLogBeforeItsOwnLoadMarkIsNoted)
{
    // The middle line holds both the load mark and an error. The error is looked at first, so the
    // failure counts as an upgrade failure and not as a load failure; the line after it is not
    // reported.
    WriteLog("starting\nload_oaf: Error: flash write\nSegmentation fault\n");
    Manager().CheckFirmwareLoaderLog();
    TMessageDialog *dialog = ShownDialog(QStringLiteral("Firmware Upgrade Failed"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("The following error was reported during the upgrade process:  "
                                                   "flash write"));
    EXPECT_EQ(QFileInfo(LogPath()).size(), 0);
    // The first dialog has to be hidden, or the search after the second read would find it again.
    HideAllDialogs();
    // Read once per run.
    WriteLog("Error: again\n");
    Manager().CheckFirmwareLoaderLog();
    EXPECT_FALSE(ShownDialog(QStringLiteral("Firmware Upgrade Failed")));
}

TEST_F(FirmwareTest, AFailedOptionFileAfterTheLoadStartIsALoadFailure)
{
    // Here the mark stands on an earlier line, so the failure belongs to the load. The dialog
    // shows a fixed sentence in place of the logged path.
    WriteLog("load_oaf started\nCannot open '/tmp/digest.tpo'\n");
    Manager().CheckFirmwareLoaderLog();
    TMessageDialog *dialog = ShownDialog(QStringLiteral("OAF Load Failed"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("The following error was reported during the load process: "
                                                   "Cannot open option file. Please try again."));
    EXPECT_EQ(QFileInfo(LogPath()).size(), 0);
    HideAllDialogs();
}

TEST_F(FirmwareTest, AMissingLoaderLogShowsNothingAndIsNotCreated)
{
    Manager().CheckFirmwareLoaderLog();
    EXPECT_FALSE(QFileInfo::exists(LogPath()));
    EXPECT_FALSE(ShownDialog(QStringLiteral("OAF Load Failed")));
    EXPECT_FALSE(ShownDialog(QStringLiteral("Firmware Upgrade Failed")));
}

TEST_F(FirmwareTest, TheTarkelUpgradeHandsTheReversedNameToTheStartUpEnvironment)
{
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QString marker = temp.path() + QStringLiteral("/tarkel_iso_name");
    // Names of 15 and 17 characters, one short of and one beyond the 16 that are accepted.
    for (const char *name : {"A1B2C3D4E5F6070", "A1B2C3D4E5F607089"}) {
        SCOPED_TRACE(name);
        Manager().OnTarkelFirmwareUpgrade(QLatin1String(name));
        TMessageDialog *dialog = ShownDialog(QStringLiteral("Firmware Upgrade Failed"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Invalid ECU Selected."));
        EXPECT_FALSE(QFileInfo::exists(marker));
        HideAllDialogs();
    }
    Manager().OnTarkelFirmwareUpgrade(QStringLiteral("A1B2C3D4E5F60708"));
    EXPECT_FALSE(ShownDialog(QStringLiteral("Firmware Upgrade Failed")));
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The name is reversed by pairs of characters, not single ones: A1 B2 ... 07 08 becomes 08 07
    // ... B2 A1. The exact comparison also rules out a trailing line break.
    EXPECT_EQ(file.readAll(), QByteArray("0807F6E5D4C3B2A1"));
}

TEST_F(FirmwareTest, AnUnwritableTemporaryFolderKeepsTheConsoleRunning)
{
    // Created before TMPDIR is changed, because QTemporaryDir itself picks its place from that
    // variable.
    QTemporaryDir temp;
    const QString missing = temp.path() + QStringLiteral("/gone");
    qputenv("TMPDIR", missing.toLocal8Bit());
    Manager().OnTarkelFirmwareUpgrade(QStringLiteral("A1B2C3D4E5F60708"));
    TMessageDialog *dialog = ShownDialog(QStringLiteral("Firmware Upgrade Failed"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Upgrade process cannot be started."));
    EXPECT_FALSE(QFileInfo::exists(missing + QStringLiteral("/tarkel_iso_name")));
    HideAllDialogs();
}

TEST_F(FirmwareTest, TheTickChecksTarkelFirmwareOnlyForATarkelControllerWithTheCheckOn)
{
    // This version differs from 0.0.0, so a single check in any of the silent cases would raise
    // the alarm.
    m_FeatureManager->SetVersions({QStringLiteral("2.05.11")});
    Manager().OnLegalAcknowledged();
    const struct
    {
        int controllerType;
        int check;
    } silent[] = {{0, 1}, {1, 2}, {2, 2}};
    for (const auto &c : silent) {
        SCOPED_TRACE(c.controllerType);
        SetParam(6565, c.controllerType);
        SetParam(6578, c.check);
        // Eleven ticks are one more than the ten within which the last case must raise the alarm,
        // so a silent case cannot pass merely by ending too early.
        for (int tick = 0; tick < 11; ++tick)
            Manager().CheckEvents();
        EXPECT_FALSE(m_Alarm->IsAlarmTriggered());
    }
    SetParam(6565, 0);
    SetParam(6578, 2);
    for (int tick = 0; tick < 10; ++tick)
        Manager().CheckEvents();
    EXPECT_TRUE(m_Alarm->IsAlarmTriggered());
}
