/*
 * Runs the prescription thread and checks which rate reaches the implement for a given job and
 * position. SetJob fills the job table, Pass lets the thread load the named maps and attach them
 * to channels, and Epoch gives it a position, after which the rates sent are read from
 * m_Implement. Pass and Epoch block until the thread has finished, so results can be read at once,
 * and a channel has no source before a pass. The second fixture extends the first and takes its
 * rates from the selected ISO XML task instead of shape files.
 */
#include "TVRCThread.h"

#include "PrescriptionTestSupport.h"
#include "SignalRecord.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TestSupport.h"
#include "TConfigManager.h"
#include "TDbfFileProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TShapeFile.h"
#include "TSystemSettingsProxy.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"
#include "TFixedFeatures.h"
#include "TISO_Manager.h"
#include "Task.h"
#include "Treatment_helper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using PrescriptionTest::Rectangle;
using PrescriptionTest::TFixedSensor;
using PrescriptionTest::TRateImplement;
using PrescriptionTest::WriteMap;

namespace {

// Used twice in SetUp: the alarm is created with this parameter, and the parameter itself is then
// set to true.
constexpr int LoadAlarmParam = 13410;

// One row of the job's table. The kind chooses the source: the tests use 1 for a shape file set, 3
// for Nitrova and 4 for Yara sensors. The channel is a value of its own and not the row's
// position, so several rows can feed different channels from the same map. For a map, the source
// is its name below the job folder without extension.
struct SEntry
{
    int kind;
    int channel;
    QString source;
    QString units = QStringLiteral("l/ha");
    int column = 0;
};

// A job folder with a prescription map of two adjoining polygons, rates 120 west of
// x = 50 and -40 east of it (north of the reference point), and a prescription thread
// running on its own thread for an implement with three rate channels.
class TVRCThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TroubleCodeManager = &m_Codes;
        JobInfoPtr = &m_Job;
        PrescriptionTest::SetReference();
        m_Controller.m_featureManager = &m_Implement;
        m_Controller.m_prescriptionMapLoadAlarm =
            new TAlarm(LoadAlarmParam, QStringLiteral("Prescription Map Load Fail"), 2, 1, -1, EDiagnosticComponent(3),
                       50434, EDTCSeverity(1), QString(), -999, -1, QString(), QString(), false, 0);
        m_Controller.m_alarmManager->AddAlarm(m_Controller.m_prescriptionMapLoadAlarm);
        Set(LoadAlarmParam, true);
        // Three parameters in a row hold the rescale factors of channels 0 to 2. A factor of 1
        // lets the map's rates through unchanged.
        for (int c = 0; c < 3; ++c)
            Set(14064 + c, 1.0);
        // The default rates of channels 0 and 1, sent where the map has no polygon. They differ
        // from each other and from the map's 120, so a test can tell which one arrived.
        Set(14073, 80.0);
        Set(14074, 60.0);

        m_JobFolder = m_Folder.filePath(QStringLiteral("North"));
        QDir().mkpath(m_JobFolder);
        TSystemSettingsProxy().SetActiveJobFolder(m_JobFolder);
        // North is towards negative y, so the map reaches from y = 0 to -100 and a vehicle at y =
        // 10 is still 10 m south of it.
        ASSERT_TRUE(WriteMap(m_JobFolder + QStringLiteral("/rx"),
                             {Rectangle(0.0f, -100.0f, 50.0f, 0.0f), Rectangle(50.0f, -100.0f, 100.0f, 0.0f)},
                             {120.0, -40.0}));
        m_Thread.start(QThread::LowPriority);
    }

    void TearDown() override
    {
        // The thread is stopped and waited for before anything is reset, because it reads the job,
        // the configuration and the vehicle state through the pointers cleared below.
        m_Thread.Stop();
        m_Thread.wait();
        *NavigationSettings = TVehImplementState();
        TGPSInfoProxy().Reset();
        JobInfoPtr = m_ProcessJobInfo;
        TroubleCodeManager = nullptr;
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    void SetJob(const std::vector<SEntry> &entries)
    {
        // The lock is held for the whole table, so the thread cannot see a job that is half old
        // and half new.
        QWriteLocker locker(&m_Job.GetLock());
        m_Job.SetVRCJob(true);
        // An empty list sets the count to 0 while the job stays marked as a prescription job.
        m_Job.SetVRCChannelCount(int(entries.size()));
        for (int i = 0; i < int(entries.size()); ++i) {
            m_Job.SetVRCMapSource(i, entries[size_t(i)].source);
            m_Job.SetVRCMapSourceKind(i, entries[size_t(i)].kind);
            m_Job.SetVRCChannelIndex(i, entries[size_t(i)].channel);
            m_Job.SetVRCMapUnits(i, entries[size_t(i)].units);
            m_Job.SetVRCChannelValue(i, entries[size_t(i)].column);
        }
    }

    // Runs work on the thread "VRCThread" and waits for it.
    void InThread(const std::function<void()> &work)
    {
        // The work runs in the event loop of the thread, which keeps calls that touch its loaded
        // files off the test's thread. Called from that thread itself, this would wait for ever.
        QMetaObject::invokeMethod(&m_Thread, work, Qt::BlockingQueuedConnection);
    }

    void Pass()
    {
        // One pass over the job table: maps that are needed are loaded, and channels get their
        // sources.
        QMetaObject::invokeMethod(&m_Thread, "OnAssignFilesToVRC", Qt::BlockingQueuedConnection);
    }

    void Epoch(const TWorldPoint &position, float speed = 0.0f, int fix = 4)
    {
        // The vehicle state is set first, as the slot takes position, speed and fix from there and
        // not from arguments. A speed of 0 makes look-ahead times irrelevant; a fix of 0 means
        // that GPS is missing.
        PrescriptionTest::SetVehicle(position, speed, fix);
        QMetaObject::invokeMethod(&m_Thread, "OnGPSDataAvailable", Qt::BlockingQueuedConnection);
    }

    // The last user-log entry with that message; an empty one when there is none.
    SUserLogEntry LogEntry(const QString &message) const
    {
        const QVector<SUserLogEntry> entries = m_Log.GetEntries();
        // Searches from the newest entry backwards. A missing message fails the test without
        // ending it, so the caller still gets an entry to compare.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            if (entry->message == message)
                return *entry;
        }
        ADD_FAILURE() << "no entry " << message.toStdString();
        return SUserLogEntry();
    }

    bool AlarmRaised() const { return m_Controller.m_prescriptionMapLoadAlarm->IsAlarmTriggered(); }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TTroubleCodeManager m_Codes;
    TJobInfo m_Job;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
    TVerdaController m_Controller;
    // The sensors belong to the implement only after a test has added them. Until then a sensor
    // channel keeps its source type but does not count as loaded.
    TFixedSensor m_Nitrova {0, 17.0f};
    TFixedSensor m_Yara {1, 5.0f};
    TRateImplement m_Implement {3};
    QTemporaryDir m_Folder;
    QString m_JobFolder;
    TVRCThread m_Thread;
};

TEST_F(TVRCThreadTest, APassLoadsEachPairOnceAndAttachesItsChannels)
{
    // Channels 0 and 1 name the same map in different units. Units belong to the channel and not
    // to the file, so one pair is read. The announced total is 2 because table and shapes are
    // counted as separate files, the table first.
    SetJob({{1, 0, "rx"}, {1, 1, "rx", "gal/ac"}, {3, 2, ""}});
    TestSupport::SignalRecord started(&m_Thread, &TVRCThread::VRCLoadStarted);
    TestSupport::SignalRecord results(&m_Thread, &TVRCThread::LoadFileListElementResult);
    TestSupport::SignalRecord connected(&m_Thread, &TVRCThread::VRCThreadConnected);
    Pass();

    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toInt(), 2);
    ASSERT_EQ(results.count(), 2);
    EXPECT_EQ(results.at(0).at(0).toString(), m_JobFolder + "/rx.dbf");
    EXPECT_TRUE(results.at(0).at(1).toBool());
    EXPECT_EQ(results.at(1).at(0).toString(), m_JobFolder + "/rx.shp");
    EXPECT_TRUE(results.at(1).at(1).toBool());
    EXPECT_EQ(connected.count(), 1);
    EXPECT_TRUE(m_Thread.IsChannelLoaded(0));
    EXPECT_TRUE(m_Thread.IsChannelLoaded(1));
    EXPECT_EQ(m_Thread.GetChannelSourceType(2), TVRCThread::NitrovaSource);
    EXPECT_FALSE(m_Thread.IsChannelLoaded(2)) << "no sensor of that kind";
    EXPECT_EQ(m_Thread.GetChannelDbfProxy(0), m_Thread.GetChannelDbfProxy(1));
    ASSERT_NE(m_Thread.FindLoadedFile(m_JobFolder + "/rx"), nullptr);
    EXPECT_EQ(m_Thread.GetChannelShapeFile(1), m_Thread.FindLoadedFile(m_JobFolder + "/rx")->shapefile);
    // A channel number beyond the table gives null instead of reading past its end.
    EXPECT_EQ(m_Thread.GetChannelShapeFile(9), nullptr);
    EXPECT_FALSE(AlarmRaised());

    // Cached pairs are attached again without being read.
    Pass();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(results.count(), 2);
    EXPECT_TRUE(m_Thread.IsAnyChannelLoaded());
}

TEST_F(TVRCThreadTest, WithoutShapefileEntriesNothingIsLoadedAndNoEntriesClearTheAlarm)
{
    m_Controller.m_alarmManager->ActivateAlarm(m_Controller.m_prescriptionMapLoadAlarm);
    ASSERT_TRUE(AlarmRaised());
    TestSupport::SignalRecord started(&m_Thread, &TVRCThread::VRCLoadStarted);
    // Both rows are sensors, so there is no file to read and no load is announced, though the
    // source types are still set.
    SetJob({{3, 0, ""}, {4, 1, ""}});
    Pass();
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(m_Thread.GetChannelSourceType(1), TVRCThread::YaraSource);

    // The empty job needs no map, so the earlier load failure no longer matters and the alarm goes
    // out.
    SetJob({});
    Pass();
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(AlarmRaised());
}

TEST_F(TVRCThreadTest, ATableThatDoesNotOpenFailsBothFilesAndRaisesTheAlarmWithItsName)
{
    SetJob({{1, 0, "missing"}, {1, 1, "rx"}});
    TestSupport::SignalRecord results(&m_Thread, &TVRCThread::LoadFileListElementResult);
    Pass();

    // Two files for each of the two pairs. The shape file of the missing pair is reported as
    // failed together with its table, and the failure does not keep the second pair from loading.
    ASSERT_EQ(results.count(), 4);
    EXPECT_EQ(results.at(0).at(0).toString(), m_JobFolder + "/missing.dbf");
    EXPECT_FALSE(results.at(0).at(1).toBool());
    EXPECT_EQ(results.at(1).at(0).toString(), m_JobFolder + "/missing.shp");
    EXPECT_FALSE(results.at(1).at(1).toBool());
    EXPECT_FALSE(m_Thread.IsChannelLoaded(0));
    EXPECT_EQ(m_Thread.FindLoadedFile(m_JobFolder + "/missing"), nullptr);
    EXPECT_TRUE(m_Thread.IsChannelLoaded(1));

    EXPECT_TRUE(AlarmRaised());
    // The alarm names the source as written in the job, not the full path.
    EXPECT_EQ(m_Controller.m_prescriptionMapLoadAlarm->GetAlarmLongString(),
              QStringLiteral("The following prescription Map(s) could not be loaded:  \"missing\" "));
    // LogEntry compares whole messages. The log text has no full stop at the end while the trouble
    // code's text has one, so the two strings are not interchangeable.
    const SUserLogEntry entry = LogEntry(QStringLiteral("VRC Prescription Map load failed"));
    EXPECT_EQ(entry.source, QStringLiteral("missing"));
    EXPECT_EQ(entry.level, 20002);
    const QVector<STroubleCodeReport> reports = m_Codes.GetReports();
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last().code, 20002);
    EXPECT_EQ(reports.last().type, QStringLiteral("E"));
    EXPECT_EQ(reports.last().text, QStringLiteral("VRC Prescription Map load failed."));

    // A corrected job clears the alarm.
    SetJob({{1, 0, "rx"}});
    Pass();
    EXPECT_FALSE(AlarmRaised());
}

TEST_F(TVRCThreadTest, ChannelsOutsideTheTableNeverReachIt)
{
    // Beyond the implement's channels: skipped without a message. Negative: refused
    // like a map that does not load. Sensors: ignored.
    SetJob({{1, 3, "rx"}, {1, -1, "rx"}, {3, -2, ""}, {4, 12, ""}});
    Pass();
    EXPECT_TRUE(AlarmRaised());
    EXPECT_EQ(m_Controller.m_prescriptionMapLoadAlarm->GetAlarmLongString(),
              QStringLiteral("The following prescription Map(s) could not be loaded:  \"rx\" "));
    for (int c = 0; c < TVRCThread::ChannelCount; ++c)
        EXPECT_EQ(m_Thread.GetChannelSourceType(c), TVRCThread::NoSource) << c;
    // Direct calls are guarded like the job's rows: a sensor channel beyond the table is refused,
    // and reading a negative channel gives false or 0.
    EXPECT_FALSE(m_Thread.AssignNitrovaChannel(9));
    EXPECT_FALSE(m_Thread.IsChannelLoaded(-1));
    EXPECT_EQ(m_Thread.GetChannelRateColumn(-3), 0);
}

TEST_F(TVRCThreadTest, EachEpochSendsTheRateWhereTheImplementWillBe)
{
    SetJob({{1, 0, "rx"}, {1, 1, "rx", "gal/ac"}});
    Pass();
    // Set after the pass, so the factor has to be read when a rate is sent and must not be fixed
    // while loading.
    Set(14064 + 1, 2.0);
    const double galPerAcre = TUnits::GetConversionFactor("gal/ac");
    // Channel 1 gets 120 x 2 times the unit factor inside the first polygon, but 60 times the unit
    // factor outside. The second polygon holds -40, which must come out as 0 for both channels and
    // not as a negative rate.
    const struct
    {
        float x;
        float y;
        float rate0;
        float rate1;
    } cases[] = {
        {25.0f, -50.0f, 120.0f, float(120.0 * 2.0 * galPerAcre)},
        // Outside every polygon: the default times the factor, neither rescaled nor limited.
        {25.0f, 50.0f, 80.0f, float(60.0 * galPerAcre)},
        // A negative map value times the rescale factor gives 0.
        {75.0f, -50.0f, 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        // Clears what earlier cases recorded, so the sizes below count the calls of this epoch.
        for (int channel = 0; channel < 3; ++channel)
            m_Implement.Logic(channel).Forget();
        Epoch(TWorldPoint(c.x, c.y));
        ASSERT_EQ(m_Implement.Logic(0).Rates().size(), 1) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(m_Implement.Logic(0).Rates().first(), c.rate0) << c.x << "," << c.y;
        ASSERT_EQ(m_Implement.Logic(1).Rates().size(), 1);
        EXPECT_NEAR(m_Implement.Logic(1).Rates().first(), c.rate1, 1e-3) << c.x << "," << c.y;
        EXPECT_EQ(m_Implement.Logic(2).MissingCalls(), 1) << "a channel without a source";
    }

    // Locked channels are left alone; the rate mode goes with every rate.
    m_Implement.Logic(1).SetPrescriptionLocked(true);
    m_Thread.SetPrescriptionRateMode(true);
    Epoch(TWorldPoint(25.0f, -50.0f));
    // Still the one rate of the last case, so the locked channel got nothing in this epoch.
    EXPECT_EQ(m_Implement.Logic(1).Rates().size(), 1);
    EXPECT_EQ(m_Implement.Logic(0).modes.last(), 2);
}

TEST_F(TVRCThreadTest, ChannelsAreServedByPredictionTimeThenChannelWithThePredictorMovingForward)
{
    SetJob({{1, 0, "rx"}, {1, 1, "rx"}, {1, 2, "rx"}});
    Pass();
    // Channel 0 looks 3 s ahead, channels 1 and 2 none: at 10 m/s north from just south
    // of the map the first polygon is 30 m ahead.
    Set(6942, 4.0);
    // The look-ahead is the mean of the channel's two delays, (4 + 2) / 2 = 3 s. At 10 m/s this
    // takes y from 10 to -20, inside the map, so channel 0 gets 120. Channels 1 and 2 stay at y =
    // 10 and get their defaults, 60 and 33.
    Set(6951, 2.0);
    Set(14075, 33.0);
    Epoch(TWorldPoint(25.0f, 10.0f), 10.0f);
    ASSERT_EQ(m_Implement.Logic(0).Rates().size(), 1);
    EXPECT_FLOAT_EQ(m_Implement.Logic(0).Rates().first(), 120.0f);
    EXPECT_FLOAT_EQ(m_Implement.Logic(1).Rates().first(), 60.0f);
    EXPECT_FLOAT_EQ(m_Implement.Logic(2).Rates().first(), 33.0f);
    // Order numbers the calls across the channels. Channels 1 and 2 share a time of 0 s and are
    // served by number; channel 0 comes last because it looks furthest ahead, so the predictor
    // never has to go back.
    const int first = m_Implement.Logic(1).Order().first();
    EXPECT_EQ(m_Implement.Logic(2).Order().first(), first + 1);
    EXPECT_EQ(m_Implement.Logic(0).Order().first(), first + 2);

    const QList<QPair<float, int>> times = m_Thread.TankPredictionTimes();
    ASSERT_EQ(times.size(), 3);
    // This list is in channel order, not in the order of service: its first entry is channel 0
    // with the longest time.
    EXPECT_FLOAT_EQ(times.at(0).first, 3.0f);
}

// Each channel gets the rate where its own look-ahead puts it, also when an earlier
// channel has moved the predictor already: at 10 m/s north from 5 m south of the map,
// channel 1 looks 9 s (90 m) ahead and channel 0 10 s (100 m), both inside the 100 m
// deep map; the look-aheads added up (190 m) would put channel 0 beyond it.
TEST_F(TVRCThreadTest, ChannelsOfDifferentLookAheadEachGetTheRateOfTheirOwnPoint)
{
    SetJob({{1, 0, "rx"}, {1, 1, "rx"}});
    Pass();
    Set(6942, 20.0); // channel 0 on and off: 20 s and 0 s
    Set(6951, 0.0);
    Set(6943, 18.0); // channel 1: 18 s and 0 s
    Set(6952, 0.0);
    const QList<QPair<float, int>> times = m_Thread.TankPredictionTimes();
    ASSERT_GE(times.size(), 2);
    ASSERT_FLOAT_EQ(times.at(0).first, 10.0f);
    ASSERT_FLOAT_EQ(times.at(1).first, 9.0f);

    // The points are y = 5 - 90 = -85 for channel 1 and y = 5 - 100 = -95 for channel 0, both
    // short of the map's end at -100. Channel 1 is served first, so the predictor may move only
    // the remaining 1 s for channel 0.
    Epoch(TWorldPoint(25.0f, 5.0f), 10.0f);
    ASSERT_EQ(m_Implement.Logic(1).Rates().size(), 1);
    EXPECT_FLOAT_EQ(m_Implement.Logic(1).Rates().first(), 120.0f);
    ASSERT_EQ(m_Implement.Logic(0).Rates().size(), 1);
    EXPECT_FLOAT_EQ(m_Implement.Logic(0).Rates().first(), 120.0f) << "channel 0 at its own 100 m";

    // From 5 m inside the map channel 0's point lies 5 m beyond it, channel 1's inside.
    for (int channel = 0; channel < 2; ++channel)
        m_Implement.Logic(channel).Forget();
    // Now channel 1 looks at y = -95 and still gets 120, while channel 0 looks at y = -105 and
    // gets its default.
    Epoch(TWorldPoint(25.0f, -5.0f), 10.0f);
    EXPECT_FLOAT_EQ(m_Implement.Logic(1).Rates().first(), 120.0f);
    EXPECT_FLOAT_EQ(m_Implement.Logic(0).Rates().first(), 80.0f) << "the default outside the map";
}

TEST_F(TVRCThreadTest, WhileGPSIsMissingTheTimerSendsDefaultsToMapChannelsOnly)
{
    m_Implement.AddSensor(&m_Nitrova);
    SetJob({{1, 0, "rx", "gal/ac"}, {3, 2, ""}});
    Pass();
    // An epoch with a fix is needed first, since it starts the timer that notices when fixes stop.
    Epoch(TWorldPoint(25.0f, -50.0f));
    EXPECT_FLOAT_EQ(m_Implement.Logic(2).Rates().last(), 17.0f) << "a sensor's value, unfactored";
    for (int c = 0; c < 3; ++c)
        m_Implement.Logic(c).Forget();

    // Epochs without a fix send nothing; the timer started by the last fix takes over.
    Epoch(TWorldPoint(25.0f, -50.0f), 0.0f, 0);
    QElapsedTimer clock;
    clock.start();
    // The timer runs in the thread, so the test polls instead of assuming a period. It waits for
    // two rates to show that the defaults are repeated and not sent just once, and gives up after
    // 10 s.
    while (m_Implement.Logic(0).Rates().size() < 2 && clock.elapsed() < 10000)
        QThread::msleep(50);
    ASSERT_GE(m_Implement.Logic(0).Rates().size(), 2);
    // The default is converted from the row's units, as it is for an epoch outside the map.
    EXPECT_NEAR(m_Implement.Logic(0).Rates().first(), 80.0 * TUnits::GetConversionFactor("gal/ac"), 1e-3);
    EXPECT_GE(m_Implement.Logic(1).MissingCalls(), 2);
    // The sensor channel gets nothing from the timer; its value arrives with epochs that have a
    // fix.
    EXPECT_TRUE(m_Implement.Logic(2).Rates().isEmpty());
}

TEST_F(TVRCThreadTest, AnUnusedPairIsDeletedInItsFifthIdlePass)
{
    const QString key = m_JobFolder + "/rx";
    InThread([&] { m_Thread.OnLoadFileListElement(key, QString(), key + ".shp", key + ".dbf"); });
    ASSERT_NE(m_Thread.FindLoadedFile(key), nullptr);
    // The pair moves to the new key, so the second rename finds nothing under the old one and
    // reports false.
    EXPECT_TRUE(m_Thread.RenameLoadedFile(key, key + "2"));
    EXPECT_FALSE(m_Thread.RenameLoadedFile(key, key + "3"));
    SetJob({});
    // With an empty job no channel uses the pair, and each pass counts as idle. It has to survive
    // four of them, so that a map dropped for a short time need not be read again.
    for (int pass = 1; pass <= 4; ++pass) {
        Pass();
        EXPECT_NE(m_Thread.FindLoadedFile(key + "2"), nullptr) << pass;
    }
    Pass();
    EXPECT_EQ(m_Thread.FindLoadedFile(key + "2"), nullptr);
}

// A set on a drive is read through the walk from the drive's folder: a link anywhere on
// the way is not followed, though what it points to is a sound set that would load.
TEST_F(TVRCThreadTest, AMapOnADriveLoadsOnlyWithoutALinkOnTheWay)
{
    struct SCase
    {
        const char *name;
        const char *folder; // below the drive
        const char *shp;
        const char *shx;
        const char *dbf;
        // The file of the set, or the folder, that is a link to the set outside the drive.
        const char *link;
        bool loads;
    };
    const SCase cases[] = {
        {"lower case", "Maps", "rx.shp", "rx.shx", "rx.dbf", "", true},
        {"upper case", "Maps", "RX.SHP", "RX.SHX", "RX.DBF", "", true},
        {"cases mixed across the set", "Maps", "rx.shp", "rx.SHX", "rx.DBF", "", true},
        {"table links out", "Maps", "rx.shp", "rx.shx", "rx.dbf", "rx.dbf", false},
        {"map links out", "Maps", "rx.shp", "rx.shx", "rx.dbf", "rx.shp", false},
        {"folder links out", "Maps", "rx.shp", "rx.shx", "rx.dbf", "Maps", false},
        {"deeper folder links out", "Maps/North", "rx.shp", "rx.shx", "rx.dbf", "Maps", false},
    };
    // A console's drive with room for the copies, whose bound the reads keep, whatever the
    // host's disk holds.
    const TestSupport::SystemRootGuard root(m_Folder.filePath(QStringLiteral("root")));
    const TestSupport::DriveSpaceGuard space;
    ASSERT_TRUE(QDir().mkpath(m_Folder.filePath(QStringLiteral("root/media/internal"))));
    const QString outside = m_Folder.filePath(QStringLiteral("outside"));
    // The set is copied to two depths. When Maps is a link to this folder, both Maps/rx and
    // Maps/North/rx lead to a complete set, so a missing file cannot be the reason for a refusal.
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/North")));
    for (const QString &ext : {QStringLiteral(".shp"), QStringLiteral(".shx"), QStringLiteral(".dbf")}) {
        ASSERT_TRUE(QFile::copy(m_JobFolder + QStringLiteral("/rx") + ext, outside + QStringLiteral("/rx") + ext));
        ASSERT_TRUE(QFile::copy(m_JobFolder + QStringLiteral("/rx") + ext,
                                outside + QStringLiteral("/North/rx") + ext));
    }
    int index = 0;
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh drive for each case, so files and links of an earlier one cannot take part.
        const QString drive = m_Folder.filePath(QStringLiteral("drive%1").arg(index++));
        const QString folder = drive + QLatin1Char('/') + QLatin1String(c.folder);
        const QString link(QLatin1String(c.link));
        if (link == QLatin1String("Maps")) {
            ASSERT_TRUE(QDir().mkpath(drive));
            // QFile::link takes the existing target first and the name of the new link second.
            // Here the folder is the link, and the files behind it are ordinary ones.
            ASSERT_TRUE(QFile::link(outside, drive + QStringLiteral("/Maps")));
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString names[] = {QLatin1String(c.shp), QLatin1String(c.shx), QLatin1String(c.dbf)};
            const QString sources[] = {QStringLiteral("rx.shp"), QStringLiteral("rx.shx"), QStringLiteral("rx.dbf")};
            for (int f = 0; f < 3; ++f) {
                const QString target = folder + QLatin1Char('/') + names[f];
                // One file at most becomes a link and the others are real copies. The sources keep
                // their lower-case names; just the copies on the drive vary in case.
                ASSERT_TRUE(names[f] == link ? QFile::link(outside + QLatin1Char('/') + sources[f], target)
                                             : QFile::copy(m_JobFolder + QLatin1Char('/') + sources[f], target));
            }
        }
        // The key stays in lower case even when the files are named in upper case, as it
        // identifies the pair and is not opened itself.
        const QString key = folder + QStringLiteral("/rx");
        const QString shp = folder + QLatin1Char('/') + QLatin1String(c.shp);
        const QString dbf = folder + QLatin1Char('/') + QLatin1String(c.dbf);
        // Ordinary file access follows links and finds both files. If the load then fails, it is
        // because of the link and not because the files are out of reach.
        ASSERT_TRUE(QFileInfo(shp).isFile() && QFileInfo(dbf).isFile());
        TestSupport::SignalRecord results(&m_Thread, &TVRCThread::LoadFileListElementResult);
        InThread([&] { m_Thread.OnLoadFileListElement(key, drive, shp, dbf); });
        ASSERT_FALSE(results.isEmpty());
        EXPECT_EQ(results.last().at(1).toBool(), c.loads);
        const TVRCLoadedFile *loaded = m_Thread.FindLoadedFile(key);
        EXPECT_EQ(loaded != nullptr, c.loads);
        if (loaded && c.loads)
            EXPECT_TRUE(loaded->dbf->IsLoaded() && loaded->shapefile->IsOpen());
    }
}

TEST_F(TVRCThreadTest, UnloadingDetachesMapsButKeepsTheSourceType)
{
    m_Implement.AddSensor(&m_Yara);
    SetJob({{1, 0, "rx"}, {4, 1, ""}});
    Pass();
    ASSERT_TRUE(m_Thread.IsChannelLoaded(1));
    QMetaObject::invokeMethod(&m_Thread, "OnUnLoadVRCChannel", Qt::BlockingQueuedConnection, Q_ARG(int, 1));
    // The request to unload concerns maps, so a channel fed by a sensor stays loaded.
    EXPECT_TRUE(m_Thread.IsChannelLoaded(1));
    QMetaObject::invokeMethod(&m_Thread, "OnUnLoadVRCChannel", Qt::BlockingQueuedConnection, Q_ARG(int, 0));
    EXPECT_FALSE(m_Thread.IsChannelLoaded(0));
    EXPECT_EQ(m_Thread.GetChannelSourceType(0), TVRCThread::ShapefileSource);
    EXPECT_EQ(m_Thread.GetChannelDbfProxy(0), nullptr);
    Epoch(TWorldPoint(25.0f, -50.0f));
    // A channel whose map was detached is reported as missing. It does not fall back to the
    // default rate, which belongs to places outside an attached map.
    EXPECT_EQ(m_Implement.Logic(0).MissingCalls(), 1);
    EXPECT_TRUE(m_Implement.Logic(0).Rates().isEmpty());
}

TEST_F(TVRCThreadTest, ProgressIsAPercentageAndZeroWithoutAMaximum)
{
    TestSupport::SignalRecord progress(&m_Thread, &TVRCThread::PercentProgress);
    // 3 of 12 gives 25 percent. Without a positive maximum there is nothing to divide by, and 0 is
    // reported.
    m_Thread.HandleProgress(3, 12);
    m_Thread.HandleProgress(5, 0);
    m_Thread.HandleProgress(5, -2);
    ASSERT_EQ(progress.count(), 3);
    EXPECT_EQ(progress.at(0).at(0).toInt(), 25);
    EXPECT_EQ(progress.at(1).at(0).toInt(), 0);
    EXPECT_EQ(progress.at(2).at(0).toInt(), 0);
}

// The task controller's selected task, as the test chooses it.
class TTaskController : public TISO_Manager
{
public:
    TC::Task_data::Elements::Client::Task GetSelectedTask() const override { return selected; }
    // A default-constructed task stands for no selection.
    TC::Task_data::Elements::Client::Task selected;
};

// The same, with a task whose prescription has two products (DDI 6 from 0 to 100, and
// DDI 1 from 10 to 20) over one zone north of the reference point with values 37 and 15.
class TVRCThreadIsoXmlTest : public TVRCThreadTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because it sets the reference point from which the zone's corners
        // are converted below.
        TVRCThreadTest::SetUp();
        using namespace TC::Task_data::Elements::Enhanced;
        Geo_prescription prescription;
        prescription.products = {{6, 0, 100}, {1, 10, 20}};
        Treatment_zone zone;
        const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
        for (const TWorldPoint &corner : Rectangle(0.0f, -100.0f, 100.0f, 0.0f)) {
            const TGeographicPoint place = LocalToGeo(corner, reference);
            // Outline points hold the longitude as x and the latitude as y.
            zone.outline.append(QPointF(place.longitude, place.latitude));
        }
        // One value for each product, in the order of the products: 37 belongs to DDI 6 and 15 to
        // DDI 1. The default values follow the same order.
        zone.values = {37, 15};
        prescription.zones = {zone};
        prescription.default_values = {0, 0};
        Treatment_helper::set_prescription(m_Task, prescription);
        m_Iso.selected = m_Task;
        m_Controller.m_isoManager = &m_Iso;
    }
    void TearDown() override
    {
        // The base stops the thread before the task controller is taken away. The pointer must
        // then be cleared, as m_Iso is destroyed earlier than m_Controller, which belongs to the
        // base.
        TVRCThreadTest::TearDown();
        m_Controller.m_isoManager = nullptr;
    }

    void UpdateHelper() { QMetaObject::invokeMethod(&m_Thread, "UpdateTreatmentHelper", Qt::BlockingQueuedConnection); }
    void LoadImage(uint channel, const QColor &colour, double exponent = 1.0)
    {
        QMetaObject::invokeMethod(&m_Thread, "OnLoadImage", Qt::BlockingQueuedConnection, Q_ARG(uint, channel),
                                  Q_ARG(QColor, colour), Q_ARG(int, 16), Q_ARG(int, 16), Q_ARG(double, exponent));
    }
    void SetIsoJob(int product, int channel = 0)
    {
        // SetJob marks the job and empties its table under a lock of its own, so it has to return
        // before the lock is taken here. Map option 3 then makes the pass take the row as ISO XML,
        // with product as an index into the task's products.
        SetJob({});
        QWriteLocker locker(&m_Job.GetLock());
        m_Job.SetVRCChannelCount(1);
        m_Job.SetVRCChannelISOXMLEntry(0, product);
        m_Job.SetVRCChannelIndex(0, channel);
        m_Job.SetVRCMapOption(3);
    }

    TC::Task_data::Elements::Client::Task m_Task {QStringLiteral("Spraying")};
    TTaskController m_Iso;
};

TEST_F(TVRCThreadIsoXmlTest, TheProductValueIsRescaledTruncatedAndFactoredByItsDDI)
{
    SetIsoJob(0);
    Set(14064, 1.5);
    Pass();
    ASSERT_EQ(m_Thread.GetChannelSourceType(0), TVRCThread::IsoXmlSource);
    EXPECT_TRUE(m_Thread.IsChannelLoaded(0));
    Epoch(TWorldPoint(50.0f, -50.0f));
    ASSERT_EQ(m_Implement.Logic(0).Rates().size(), 1);
    // 37 x 1.5 = 55.5, truncated to 55, times 0.01 for a mass per area.
    EXPECT_FLOAT_EQ(m_Implement.Logic(0).Rates().first(), 0.55f);
    // Outside every zone the task's default zone gives 0.
    Epoch(TWorldPoint(50.0f, 50.0f));
    EXPECT_FLOAT_EQ(m_Implement.Logic(0).Rates().last(), 0.0f);

    // Product 0 runs from 0 to 100, which the factor of 0.01 turns into 0 to 1. The rescale factor
    // of 1.5 has no part in the range.
    const QPair<double, double> range = m_Thread.GetChannelIsoXmlRateRange(0);
    EXPECT_DOUBLE_EQ(range.first, 0.0);
    EXPECT_DOUBLE_EQ(range.second, 1.0);
    EXPECT_EQ(m_Thread.GetChannelIsoXmlRateRange(9), qMakePair(0.0, 0.0));
    ASSERT_NE(m_Thread.GetTreatmentBounds(), nullptr);
    EXPECT_GT(m_Thread.GetTreatmentBounds()->width(), 0.0);

    // No GPS: ISO XML channels receive nothing.
    const int sent = m_Implement.Logic(0).Rates().size();
    // The slot is called directly instead of waiting for the timer. Map channels would get their
    // defaults at this point.
    InThread([&] { m_Thread.OnGPSTimeout(); });
    EXPECT_EQ(m_Implement.Logic(0).Rates().size(), sent);
}

// A prescribed value near the top of the int range times a factor above 1 does not fit
// an int: the rate is held at the largest, never wrapped to a negative one and sent as 0.
TEST_F(TVRCThreadIsoXmlTest, ARescaledRateBeyondTheIntRangeIsHeldAtItsTop)
{
    using namespace TC::Task_data::Elements::Enhanced;
    Geo_prescription prescription;
    prescription.products = {{6, 0, std::numeric_limits<int>::max()}};
    Treatment_zone zone;
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    for (const TWorldPoint &corner : Rectangle(0.0f, -100.0f, 100.0f, 0.0f)) {
        const TGeographicPoint place = LocalToGeo(corner, reference);
        zone.outline.append(QPointF(place.longitude, place.latitude));
    }
    zone.values = {std::numeric_limits<int>::max()};
    prescription.zones = {zone};
    prescription.default_values = {0};
    // The task selected in SetUp is not assigned again, so the test relies on the new prescription
    // being found through that earlier copy of m_Task.
    Treatment_helper::set_prescription(m_Task, prescription);
    SetIsoJob(0);
    // The value is limited before the factor of 0.01 is applied, so the top is 2147483647 x 0.01.
    // With 1.5 the product is about 3.2e9 and no longer fits an int; the three factors therefore
    // give the same rate.
    const double top = std::numeric_limits<int>::max() * 0.01;
    for (const double rescale : {1.0, 1.5, 1e12}) {
        Set(14064, rescale);
        Pass();
        Epoch(TWorldPoint(50.0f, -50.0f));
        ASSERT_FALSE(m_Implement.Logic(0).Rates().isEmpty());
        EXPECT_FLOAT_EQ(m_Implement.Logic(0).Rates().last(), float(top)) << rescale;
    }
}

TEST_F(TVRCThreadIsoXmlTest, WithTheTaskDataFeatureTheRangeIsAProductsInDisplayUnits)
{
    TFixedFeatures features({61}, {61});
    m_Controller.m_features = &features;
    SetIsoJob(0);
    Pass();
    // The argument is now taken as a product index and not as a channel: the job has just channel
    // 0, yet 1 gives the second product, 10 to 20 times 0.01. There is no third product, so 2
    // gives zeros.
    const QPair<double, double> range = m_Thread.GetChannelIsoXmlRateRange(1);
    EXPECT_DOUBLE_EQ(range.first, 0.1);
    EXPECT_DOUBLE_EQ(range.second, 0.2);
    EXPECT_EQ(m_Thread.GetChannelIsoXmlRateRange(2), qMakePair(0.0, 0.0));
    // The features are a local object, so the controller must let go of them before the test
    // returns.
    m_Controller.m_features = nullptr;
}

TEST_F(TVRCThreadIsoXmlTest, AProductTheTaskLacksFailsWithTheTaskAndProductNamed)
{
    // The task has products 0 and 1, so index 2 is the first that does not exist.
    SetIsoJob(2);
    Pass();
    EXPECT_TRUE(AlarmRaised());
    EXPECT_EQ(m_Controller.m_prescriptionMapLoadAlarm->GetAlarmLongString(),
              QStringLiteral("The following prescription Map(s) could not be loaded:  \"ISOXML: Task 3, Product 2\" "));
    EXPECT_EQ(LogEntry(QStringLiteral("Failed loading the VRC ISOXML Prescription Map")).source,
              QStringLiteral("ISOXML: Task 3, Product 2"));
    EXPECT_EQ(m_Codes.GetReports().last().text, QStringLiteral("Failed loading the VRC ISOXML Prescription Map"));

    // Product 1 does exist, which leaves the channel number as the sole reason for the failure.
    SetIsoJob(1, -1);
    Pass();
    EXPECT_TRUE(m_Controller.m_prescriptionMapLoadAlarm->GetAlarmLongString().contains("Task 3, Product 1"))
        << "a negative channel is refused";
}

TEST_F(TVRCThreadIsoXmlTest, ImagesAreRenderedOnlyWhenTheirParametersChange)
{
    // No pass runs in this test, so the helper that draws the images has to be built from the
    // selected task first.
    UpdateHelper();
    TestSupport::SignalRecord started(&m_Thread, &TVRCThread::VRCLoadStarted);
    TestSupport::SignalRecord results(&m_Thread, &TVRCThread::LoadFileListElementResult);
    TestSupport::SignalRecord images(&m_Thread, &TVRCThread::ImageLoaded);
    const struct
    {
        uint channel;
        QColor colour;
        double exponent;
        int renders;
    } steps[] = {
        {0, Qt::red, 1.0, 1},
        {0, Qt::red, 1.0, 1},
        {1, Qt::blue, 1.0, 2},
        // One set of parameters serves all images: channel 0 in red is drawn again.
        {0, Qt::red, 1.0, 3},
        {0, Qt::red, 0.5, 4},
        {0, Qt::red, 0.5, 4},
        // No such image: a null image, nothing drawn.
        {9, Qt::red, 0.5, 4},
    };
    int shown = 0;
    // The number of renders is a running total. An unchanged request starts no load but is still
    // answered with an image, so ImageLoaded grows by one in every step.
    for (const auto &step : steps) {
        LoadImage(step.channel, step.colour, step.exponent);
        EXPECT_EQ(started.count(), step.renders) << step.channel;
        EXPECT_EQ(results.count(), step.renders);
        EXPECT_EQ(images.count(), ++shown);
    }
    EXPECT_EQ(results.last().at(0).toString(), QStringLiteral("ISO XML"));
    // Pixel (8, 8) is near the middle of the 16 x 16 image, well inside the zone, and so must not
    // be transparent.
    EXPECT_TRUE(images.at(0).at(0).value<QImage>().pixelColor(8, 8).alpha() > 0);
    EXPECT_TRUE(images.last().at(0).value<QImage>().isNull());
}

TEST_F(TVRCThreadIsoXmlTest, WithoutASelectedTaskIsoXmlChannelsAreMissingEveryEpoch)
{
    SetIsoJob(0);
    Pass();
    // Drawn while a task is selected, so that there is a last image to fall back on at the end.
    LoadImage(0, Qt::red);
    TestSupport::SignalRecord updated(&m_Thread, &TVRCThread::TreatmentHelperUpdated);
    m_Iso.selected = TC::Task_data::Elements::Client::Task();
    UpdateHelper();
    EXPECT_EQ(updated.count(), 1);
    EXPECT_FALSE(m_Thread.IsChannelLoaded(0));
    // The missing call is repeated with each epoch and not sent just once when the task
    // disappears.
    for (int epoch = 1; epoch <= 2; ++epoch) {
        Epoch(TWorldPoint(50.0f, -50.0f));
        EXPECT_EQ(m_Implement.Logic(0).MissingCalls(), epoch);
    }
    EXPECT_TRUE(m_Implement.Logic(0).Rates().isEmpty());
    EXPECT_EQ(m_Thread.GetChannelIsoXmlRateRange(0), qMakePair(0.0, 0.0));
    EXPECT_EQ(m_Thread.GetTreatmentBounds(), nullptr);

    TestSupport::SignalRecord started(&m_Thread, &TVRCThread::VRCLoadStarted);
    TestSupport::SignalRecord images(&m_Thread, &TVRCThread::ImageLoaded);
    // Green differs from the earlier red and would normally cause a new drawing. Without a helper
    // there is nothing to draw from, so no load starts, but the caller still gets its one answer.
    LoadImage(0, Qt::green);
    EXPECT_EQ(started.count(), 0);
    ASSERT_EQ(images.count(), 1);
    EXPECT_FALSE(images.at(0).at(0).value<QImage>().isNull()) << "the last image again";
}

} // namespace
