/*
 * Runs the logging coordinator in its own thread and checks which restores and exports each
 * message starts, in what order, and what waits for the reference point. Send and
 * ReferencePointSet call into that thread and block until it is done, so a test can read the call
 * log straight afterwards. Signals of the coordinator and the controller and calls on the steering
 * link land in the one log, which makes their relative order testable. Paths, job info, pattern
 * and settings are shared beyond a single test; TearDown stops the thread first and then resets
 * them.
 */
#include "CoordinatorMessage.h"
#include "CoordinatorTestSupport.h"
#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TBoomSectionState.h"
#include "TBoundaryController.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TDataLoader.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLoggingCoordinator.h"
#include "TPath.h"
#include "TQueue.h"
#include "TRecordingSteeringLink.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TWorldModel.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QReadLocker>
#include <QTemporaryDir>
#include <QWriteLocker>

#include <memory>

namespace logging_coordinator_test {

namespace {

const TGeographicPoint Origin(52.0, 5.0, 40.0);

// The logging coordinator running in its thread beside the central controller, the
// boundary controller and a steering link, on an internal drive of the test's own with
// an active job. The coordinator's signals and the steering link's calls go to one log.
class TLoggingCoordinatorTest : public TCoordinatorEnvironment
{
protected:
    void SetUp() override
    {
        TCoordinatorEnvironment::SetUp();
        ASSERT_TRUE(m_Drive.isValid());
        // Kept so that TearDown can put the variable back; until then, files of the internal drive
        // go to the temporary folder.
        m_SavedDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        m_Controller.m_steeringAPI = &m_Steering;
        m_JobFolder = m_Drive.filePath(QStringLiteral("Fields/North/Jobs/Spring"));
        ASSERT_TRUE(QDir().mkpath(m_JobFolder));
        m_Settings.SetActiveJobFolder(m_JobFolder);

        // Builds a slot that notes a fixed name. The slot keeps only the pointer, so what must be
        // a string literal or live as long as the connection.
        const auto note = [this](const char *what) { return [this, what] { m_Log.Note(what); }; };
        // Direct connections run the slot in the emitting thread before the emission returns. The
        // log therefore keeps the order of emission and is complete when Send returns; queued
        // slots could arrive later.
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::NewPatternRestored, &m_Coordinator,
                         [this](int mode) { m_Log.Note(QStringLiteral("NewPatternRestored %1").arg(mode)); },
                         Qt::DirectConnection);
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::NewGuideline, &m_Coordinator, note("NewGuideline"),
                         Qt::DirectConnection);
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::RestoreGuidanceShapeFile, &m_Coordinator,
                         note("RestoreGuidanceShapeFile"), Qt::DirectConnection);
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::BoundaryRestored, &m_Coordinator,
                         note("BoundaryRestored"), Qt::DirectConnection);
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::RestoreCoverageInProgressSignal, &m_Coordinator,
                         note("CoverageInProgress"), Qt::DirectConnection);
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::RestoreCoverageCompletedSignal, &m_Coordinator,
                         note("CoverageCompleted"), Qt::DirectConnection);
        // This signal belongs to the controller, but it goes to the same log so that its place
        // after the coverage signals can be checked.
        QObject::connect(&m_Controller, &TVerdaController::JobLoadIsComplete, &m_Coordinator,
                         note("JobLoadIsComplete"), Qt::DirectConnection);
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::JobExportComplete, &m_Coordinator,
                         [this](int code) { m_Log.Note(QStringLiteral("JobExportComplete %1").arg(code)); },
                         Qt::DirectConnection);
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::CropvaneJobExportComplete, &m_Coordinator,
                         [this](int code) { m_Log.Note(QStringLiteral("CropvaneJobExportComplete %1").arg(code)); },
                         Qt::DirectConnection);
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::ZenfaJobExportComplete, &m_Coordinator,
                         [this](int code) { m_Log.Note(QStringLiteral("ZenfaJobExportComplete %1").arg(code)); },
                         Qt::DirectConnection);
        // Started only after the connections are made, so no signal goes unnoted.
        m_Coordinator.start(TLoggingCoordinator::ThreadPriority);
    }

    void TearDown() override
    {
        // The thread must be finished before the shared paths and settings below are reset under
        // it.
        m_Coordinator.Stop();
        m_Coordinator.wait();
        for (TPath *path : PathPtr) {
            QWriteLocker locker(&path->lock);
            path->Close();
            // A test may have lent the path a guidelock owned by its own feature manager, so no
            // path may carry that pointer into the next test.
            path->guidelock = nullptr;
        }
        TABLinePatternProxy().Reset(true);
        m_Settings.SetActiveJobFolder(QString());
        m_Settings.SetActiveABLinePath(QString());
        m_Settings.SetActiveFieldPath(QString());
        {
            QWriteLocker locker(&JobInfoPtr->GetLock());
            JobInfoPtr->SetJobInProgress(false);
        }
        qputenv("AGTERM_INTERNAL_DRIVE", m_SavedDrive);
        TCoordinatorEnvironment::TearDown();
    }

    // As the central controller's LoggingCoordinatorSignal delivers it; returns once
    // the coordinator has handled it.
    void Send(int domain, int type)
    {
        // The blocking call needs the coordinator's event loop to be running in another thread;
        // made from the coordinator's own thread it would deadlock. The method is looked up by
        // name at run time, so renaming HandleMessage breaks this without a compile error.
        QMetaObject::invokeMethod(&m_Coordinator, "HandleMessage", Qt::BlockingQueuedConnection, Q_ARG(int, domain),
                                  Q_ARG(int, type));
    }

    void ReferencePointSet()
    {
        // The reference is set before the coordinator is told, since the pending restores run
        // inside this call.
        SetReference(Origin);
        QMetaObject::invokeMethod(&m_Coordinator, "OnReferencePointSet", Qt::BlockingQueuedConnection);
    }

    // An AB line 111 m long running north from the origin, as the console stores one.
    QString WriteABLine()
    {
        const QString file = m_Drive.filePath(QStringLiteral("Fields/North/ABLines/Home.ini"));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        // A degree of latitude is about 111 km, so 0.001 degrees gives the 111 m; equal longitudes
        // make the line run due north.
        EXPECT_TRUE(TABLinePatternProxy().WriteFile(file, Origin.latitude, Origin.longitude, Origin.latitude + 0.001,
                                                    Origin.longitude));
        m_Settings.SetActiveABLinePath(file);
        return file;
    }

    // The coverage file of the active job for the boom, with records samples driven east,
    // and extraBytes of a record cut short after them.
    void WriteCoverage(int boom, int records, int extraBytes = 0)
    {
        const QString file = TCoverageFile::BoomFileName(m_Settings.GetActiveCoveragePath(), boom);
        {
            // The 11 matches the log number that SetUpPaths gives the job by default. The inner
            // scope ends the writer before the file is opened again for the extra bytes.
            TCoverageFile writer(m_Settings.GetActiveCoveragePath(), 11, boom, 0, {});
            writer.SetSectionOffsets({3.0f}, 0.0f, TWorldPoint());
            std::vector<TCoverageSegment> samples(static_cast<size_t>(records));
            for (int i = 0; i < records; ++i) {
                // Sample i is a boom line at x = 2i reaching from y = 1.5 to y = -1.5, which is
                // the full 3 m of the single section; i = 3 lies at x = 6.
                samples[size_t(i)].Set(TWorldPoint(2.0f * i, 1.5f), TWorldPoint(2.0f * i, -1.5f));
                samples[size_t(i)].edgeOffsets = {0.0f, 3.0f};
                // Bit 0 stands for the first section, which is on.
                samples[size_t(i)].sectionMask = 1;
            }
            ASSERT_TRUE(writer.Append(samples, Origin, true));
        }
        QFile stored(file);
        ASSERT_TRUE(stored.open(QIODevice::Append));
        // With fewer than the 20 bytes of a record, these leave an incomplete one at the end of
        // the file.
        stored.write(QByteArray(extraBytes, '\0'));
    }

    static qint64 FileSize(const QString &file) { return QFileInfo(file).size(); }

    // Booms of one 3 m section each, in the configuration only: the paths learn their
    // sections from the restore, as they do when section control has not run yet.
    void SetUpPaths(int booms, int logNumber = 11)
    {
        // SetUpPaths(2) sets parameters 48 and 49 to one section each and gives both booms a
        // section width of 3.0. The paths themselves are not touched.
        SetParam(6572, booms);
        for (int i = 0; i < booms; ++i) {
            SetParam(48 + i, 1);
            m_Config.SetParamIndexed(EParamID(1633), i, 0, 3.0, false);
        }
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetJobLogNumber(logNumber);
    }

    bool IsJobInProgress() const
    {
        QReadLocker locker(&JobInfoPtr->GetLock());
        return JobInfoPtr->IsJobInProgress();
    }

    QTemporaryDir m_Drive;
    QByteArray m_SavedDrive;
    QString m_JobFolder;
    TSystemSettingsProxy m_Settings;
    // Declared before the steering link, which is constructed with a reference to it.
    TCallLog m_Log;
    TRecordingSteeringLink m_Steering {m_Log};
    TVerdaController m_Controller;
    TBoundaryController m_Boundaries {nullptr};
    // Declared last, so it is destroyed first, while the log, the controller and the boundary
    // controller still exist.
    TLoggingCoordinator m_Coordinator;
};

} // namespace

TEST_F(TLoggingCoordinatorTest, AnABLineAskedForBeforeTheReferenceIsLoadedWhenItArrives)
{
    WriteABLine();
    int restoredNotices = 0;
    QObject::connect(&m_Controller, &TVerdaController::ABLineRestored, [&] { ++restoredNotices; });

    // Without a reference the pattern is announced at once, but the line stays pending and the
    // pattern undefined.
    Send(3, 2);
    EXPECT_EQ(m_Log.Calls(), QStringList {"NewPatternRestored 0"});
    EXPECT_NE(TABLinePatternProxy().GetState(), int(TABLinePattern::StateDefined));

    ReferencePointSet();
    EXPECT_EQ(TABLinePatternProxy().GetState(), int(TABLinePattern::StateDefined));
    // The late load clears the old path, sets the line and then reports the guideline. The pattern
    // is not announced a second time.
    EXPECT_EQ(m_Log.Calls(), (QStringList {"NewPatternRestored 0", "ClearPath", "SetStraightLine", "NewGuideline"}));
    // The controller's notice may arrive after the blocking call has returned, hence the wait.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return restoredNotices == 1; }));

    // Nothing is pending any more.
    ReferencePointSet();
    EXPECT_EQ(m_Log.Count("NewGuideline"), 1);
}

TEST_F(TLoggingCoordinatorTest, EachMessageRunsItsRestoreAndAnnouncesItsPattern)
{
    ReferencePointSet();
    SetParam(12730, 5);
    struct TCase
    {
        int domain;
        int type;
        QStringList calls;
    };
    // With the reference set, the restore comes before the announcement. The second row has type
    // 65536 + 2 and expects the same calls as type 2, so only the low 16 bits count. No AB line is
    // stored in this test, which is why SetStraightLine is missing, and type 4 announces two
    // patterns. The last four rows must leave no trace in the log.
    const TCase cases[] = {
        {3, 2, {"ClearPath", "NewGuideline", "NewPatternRestored 0"}},
        {3, 0x10002, {"ClearPath", "NewGuideline", "NewPatternRestored 0"}},
        {3, 3, {"ClearPath", "NewGuideline", "NewPatternRestored 3"}},
        {3, 4, {"ClearPath", "NewGuideline", "NewPatternRestored 1", "NewPatternRestored 2"}},
        {3, 10, {"RestoreGuidanceShapeFile", "NewPatternRestored 5"}},
        {5, 2, {"BoundaryRestored"}},
        {3, 11, {}},
        {3, 1, {}},
        {4, 2, {}},
        {3, 13, {}},
    };
    for (const TCase &c : cases) {
        // Cleared for each row, so that the comparison sees the calls of one message alone.
        m_Log.Clear();
        Send(c.domain, c.type);
        EXPECT_EQ(m_Log.Calls(), c.calls) << c.domain << "," << c.type;
    }
}

TEST_F(TLoggingCoordinatorTest, PendingRestoresRunInTheirFixedOrder)
{
    WriteABLine();
    // Sent in an order unlike the expected one, so plain first-in, first-out handling would fail.
    // The first pair is spelled out to give the braced ones after it their type.
    for (const auto &message : {std::make_pair(3, 5), {3, 10}, {3, 4}, {3, 3}, {3, 2}, {5, 2}})
        Send(message.first, message.second);
    // Drops the announcements made while sending; what follows comes from the arrival of the
    // reference alone.
    m_Log.Clear();

    ReferencePointSet();
    // Boundaries come first, then the AB line, recognisable by SetStraightLine, then two further
    // guidelines and the shape file. The job load completes last.
    EXPECT_EQ(m_Log.Calls(),
              (QStringList {"BoundaryRestored", "ClearPath", "SetStraightLine", "NewGuideline", "ClearPath",
                            "NewGuideline", "ClearPath", "NewGuideline", "RestoreGuidanceShapeFile",
                            "JobLoadIsComplete"}));
}

TEST_F(TLoggingCoordinatorTest, BoundariesComeFromTheActiveFieldsFolder)
{
    ReferencePointSet();
    // The file is never created, as only its folder matters: Fields/North/North.ini leads to
    // Fields/North.
    const QString fieldFile = m_Drive.filePath(QStringLiteral("Fields/North/North.ini"));
    m_Settings.SetActiveFieldPath(fieldFile);
    Send(5, 2);
    EXPECT_EQ(m_Boundaries.GetFieldFolder(), QFileInfo(fieldFile).absolutePath());

    // With no active field the folder becomes empty, yet the restore is still announced, which
    // brings the count to two.
    m_Settings.SetActiveFieldPath(QString());
    Send(5, 2);
    EXPECT_EQ(m_Boundaries.GetFieldFolder(), QString());
    EXPECT_EQ(m_Log.Count("BoundaryRestored"), 2);
}

TEST_F(TLoggingCoordinatorTest, CoverageLoadWaitsForTheReferenceAndCompletesTheJobLoad)
{
    SetUpPaths(2);
    // Boom 1 gets no file, and the load must complete all the same.
    WriteCoverage(0, 20);
    Send(3, 5);
    // Unlike the pattern messages, a coverage request that has to wait announces nothing.
    EXPECT_TRUE(m_Log.Calls().isEmpty());
    EXPECT_FALSE(m_Controller.IsJobLoadComplete());

    ReferencePointSet();
    // The file holds 64 + 20 * 20 = 464 bytes, too few for the progress signals.
    EXPECT_EQ(m_Log.Calls(), QStringList {"JobLoadIsComplete"});
    EXPECT_TRUE(m_Controller.IsJobLoadComplete());
    EXPECT_TRUE(IsJobInProgress());
}

// Coverage files of the oldest format keep only a section mask, which the file unfolds
// with the boom's sections: a path restored before section control gave it its sections
// stored every sample with none on.
TEST_F(TLoggingCoordinatorTest, ARestoredPathRecordsWithTheBoomsConfiguredSections)
{
    ReferencePointSet();
    SetUpPaths(1, 0);
    Send(3, 5);
    ASSERT_TRUE(m_Controller.IsJobLoadComplete());
    {
        TPath &path = *PathPtr[0];
        // The path is shared with the coordinator's thread, so it is changed only under its write
        // lock.
        QWriteLocker locker(&path.lock);
        const float values[TCoverageSegment::ValueCount] = {};
        for (float x : {0.0f, 5.0f}) {
            path.SetBoomLine(TWorldPoint(x, 0.0f), TWorldPoint(1.0f, 0.0f), TBoomSectionState(1, true));
            path.Update(values, 0.25f, 0.0f);
        }
        // The samples have to reach the file before the reader below opens it.
        ASSERT_TRUE(path.FlushSegments(true));
    }

    TCoverageFile reader(m_Settings.GetActiveCoveragePath(), 0, 0, 0, {});
    // The reader is given its section explicitly, so a mask without sections could only come from
    // what the path stored.
    reader.SetSectionOffsets({3.0f}, 0.0f, TWorldPoint());
    std::vector<TCoverageSegment> samples;
    reader.ReadAll(false, TGeographicPoint(), samples);
    // Without this an empty file would pass, because the loop would check nothing.
    ASSERT_FALSE(samples.empty());
    for (const TCoverageSegment &sample : samples)
        EXPECT_EQ(sample.sectionMask, 1u);
}

TEST_F(TLoggingCoordinatorTest, OnlyAFileAboveThreeHundredThousandBytesShowsLoadingProgress)
{
    ReferencePointSet();
    SetUpPaths(2);
    std::vector<int> progressBooms;
    QObject::connect(&m_Controller, &TVerdaController::LoadingCoverageProgress,
                     [&](int boom, int) { progressBooms.push_back(boom); });
    const QString boomFile = TCoverageFile::BoomFileName(m_Settings.GetActiveCoveragePath(), 1);

    // 64 header bytes, 14996 records of 20 bytes and 16 bytes of a record cut short.
    WriteCoverage(0, 20);
    WriteCoverage(1, 14996, 16);
    // 64 + 299920 + 16 = 300000, exactly at the limit, which does not yet count as above it.
    ASSERT_EQ(FileSize(boomFile), 300000);
    Send(3, 5);
    EXPECT_EQ(m_Log.Calls(), QStringList {"JobLoadIsComplete"});
    // Delivers notices still queued for this thread; otherwise the list could be empty merely
    // because they had not arrived.
    QCoreApplication::processEvents();
    EXPECT_TRUE(progressBooms.empty());

    // Removed so that the size comes from the next call alone: 64 + 299920 + 17 = 300001, one byte
    // above the limit.
    QFile::remove(boomFile);
    WriteCoverage(1, 14996, 17);
    ASSERT_EQ(FileSize(boomFile), 300001);
    m_Log.Clear();
    Send(3, 5);
    EXPECT_EQ(m_Log.Calls(), (QStringList {"CoverageInProgress", "CoverageCompleted", "JobLoadIsComplete"}));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return progressBooms.size() > 2 && progressBooms.back() == 1; }));
    // The first report is for boom 0, whose own file is small: one large file is enough to show
    // progress for the others too.
    EXPECT_EQ(progressBooms.front(), 0);
    EXPECT_TRUE(IsJobInProgress());
}

TEST_F(TLoggingCoordinatorTest, TheGuidelockGoesOnlyToTheActivePath)
{
    ReferencePointSet();
    ScopedFixedFeatures features({86});
    TFeatureManager featureManager(&m_Config, nullptr, nullptr, &features.features);
    SetParam(72, 0);
    ASSERT_TRUE(featureManager.EnsureGuidelock());
    m_Controller.m_featureManager = &featureManager;
    SetUpPaths(3);
    // Changed after the guidelock was made with the value 0. The restore has to go by the value at
    // load time, so path 1 gets it and path 0 does not.
    SetParam(72, 1);

    Send(3, 5);
    EXPECT_EQ(PathPtr[0]->guidelock, nullptr);
    EXPECT_EQ(PathPtr[1]->guidelock, featureManager.GetGuidelock());
    EXPECT_EQ(PathPtr[2]->guidelock, nullptr);
    // The feature manager ends with this test, but the controller lives on until the fixture is
    // destroyed.
    m_Controller.m_featureManager = nullptr;
}

TEST_F(TLoggingCoordinatorTest, WithoutBoomsTheJobLoadCompletesAndThePerPointMapsFollow)
{
    ReferencePointSet();
    ScopedFixedFeatures features({28});
    // The data loader's queue, as the data loader makes it.
    const std::unique_ptr<TQueue> loader(
        TQueue::CreateQueue(TCoordinator::MessageSize, TCoordinator::QueueDepth, TDataLoader::QueueName, nullptr));
    ASSERT_NE(loader, nullptr);
    SetUpPaths(0);
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        // Set beforehand, so that the check after the message proves the restore clears it when
        // there are no booms.
        JobInfoPtr->SetJobInProgress(true);
    }

    Send(3, 5);
    EXPECT_EQ(m_Log.Calls(), QStringList {"JobLoadIsComplete"});
    EXPECT_FALSE(IsJobInProgress());
    ASSERT_EQ(loader->GetWaitingMessageCount(), 1);
    quint16 message[36];
    unsigned int status = 0;
    // No waiting is needed: Send returned only after the coordinator had queued its message.
    ASSERT_EQ(loader->ReceiveMsg(message, sizeof message, TQueue::NoWait, &status), 4);
    // Domain 3 with type 11 is the request passed on to the data loader; sent to this coordinator
    // itself, the same pair causes no calls.
    EXPECT_EQ(CoordinatorMessage::GetMessageDomain(message), 3);
    EXPECT_EQ(CoordinatorMessage::GetMessageType(message), 11);
}

TEST_F(TLoggingCoordinatorTest, ExportsAnswerWhyTheyCannotRunYet)
{
    // With no active job folder an export still answers through its completion signal, so whoever
    // asked is not left waiting: code 2 for type 6, code 8 for types 8 and 9.
    m_Settings.SetActiveJobFolder(QString());
    Send(3, 6);
    Send(3, 8);
    WorldModel.ClearFieldValueMap();
    Send(3, 9);
    // Without a list of jobs the multi-job export says nothing.
    Send(3, 12);
    EXPECT_EQ(m_Log.Calls(), (QStringList {"JobExportComplete 2", "ZenfaJobExportComplete 8",
                                           "CropvaneJobExportComplete 8"}));
}

} // namespace logging_coordinator_test
