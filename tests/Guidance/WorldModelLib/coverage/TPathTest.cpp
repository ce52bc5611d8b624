#include "PathTestSupport.h"
#include "PatternTestSupport.h"
#include "RecordingStorage.h"
#include "TCoverageFile.h"
#include "TGuidelock.h"
#include "TLocalTime.h"
#include "TSystemSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace path_test {

using namespace PathTest;

namespace {

const TGeographicPoint Origin(52.0, 13.0, 40.0);
const float NoValues[TCoverageSegment::ValueCount] = {};
constexpr int RecordBytes = 20; // a main record without channel values

// A path of boom 0 with four sections of 3 m, its job open on a coverage file that does
// not exist yet.
class TPathTest : public ::testing::Test
{
protected:
    void SetUp() override { OpenJob(env.FilePath("job/field.cov")); }
    void TearDown() override { RecordingStorage::RemoveFailureListener(this); }

    void OpenJob(const QString &file)
    {
        fileName = file;
        path.SetSectionWidths({3.0f, 3.0f, 3.0f, 3.0f});
        bool hadCoverage = true;
        EXPECT_FALSE(path.Open(fileName, Implement, Vehicle, Origin, 11, hadCoverage, nullptr));
        EXPECT_FALSE(hadCoverage);
    }

    // One section-control tick with the boom centred at (x, 0), driving east.
    void Tick(float x, float gpsQuality = 0.25f, float delay = 0.0f, bool sectionsOn = true)
    {
        path.SetBoomLine(TWorldPoint(x, 0.0f), East, TBoomSectionState(4, sectionsOn));
        // The timed flush comes at the first tick, as at the console's first update, and
        // where a test makes it due by moving the last flush back; never from the test's own
        // pace, since on a loaded machine two ticks may lie more than the interval apart.
        const bool flushDue = path.lastFlushTime == 0
                              || (path.lastFlushTime != seenFlushTime && path.lastUpdateTime - path.lastFlushTime >= 1000);
        path.Update(NoValues, gpsQuality, delay, flushDue);
        if (flushDue)
            path.FlushSegments(false, false);
        path.SyncSegments();
        seenFlushTime = path.lastFlushTime;
    }

    qint64 seenFlushTime = -1;

    qint64 StoredRecords() const { return (QFileInfo(fileName).size() - TCoverageFile::HeaderSize) / RecordBytes; }

    TPathEnvironment env;
    TPath path {0};
    QString fileName;
};

TEST_F(TPathTest, BoomLineRunsFromTheRightEndToTheLeftWithTheBoomsOwnDepth)
{
    env.SetProfileParam(24, 0.5);
    env.SetProfileParam(25, 0.7); // depth of boom 1
    TPath boom1(1);
    boom1.SetSectionWidths({3.0f, 3.0f, 3.0f, 3.0f});
    boom1.SetProfile(Implement, Vehicle);
    TBoomSectionState state(4, true);
    state.Set(2, false);

    boom1.SetBoomLine(TWorldPoint(100.0f, 50.0f), East, state);

    // Driving east, the right-hand end lies south, at larger y.
    EXPECT_EQ(boom1.boomSample.Start(), TWorldPoint(100.0f, 56.0f));
    EXPECT_EQ(boom1.boomSample.End(), TWorldPoint(100.0f, 44.0f));
    EXPECT_EQ(boom1.boomSample.edgeOffsets, (std::vector<float> {0.0f, 6.0f, 9.0f, 12.0f}));
    EXPECT_EQ(boom1.boomSample.sectionMask, 0b1011u);
    EXPECT_FLOAT_EQ(boom1.boomSample.depth, 0.7f);
}

TEST_F(TPathTest, NothingIsRecordedWithoutAJob)
{
    path.Close();
    int added = 0;
    QObject::connect(&path, &TPath::CoverageAdded, [&] { ++added; });
    Tick(0.0f);
    Tick(20.0f);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(path.filter.lastInput, TCoverageSegment());
}

TEST_F(TPathTest, StraightDriveKeepsOneSamplePerBoomWidth)
{
    std::vector<float> kept;
    QObject::connect(&path, &TPath::CoverageAdded, [&] { kept.push_back(path.pending.back().Midpoint().x); });
    for (int x = 0; x <= 30; ++x)
        Tick(float(x));
    // The first move sets the direction of travel; from there on one sample each time
    // more than the 12 m width has been travelled.
    EXPECT_EQ(kept, (std::vector<float> {0.0f, 1.0f, 14.0f, 27.0f}));
}

TEST_F(TPathTest, ThirtyThirdPendingSampleFlushesInTheSameTick)
{
    Tick(0.0f);
    path.FlushSegments(false);
    ASSERT_TRUE(path.pending.empty());
    const qint64 stored = StoredRecords();

    // A second passing between two ticks flushes as well; never more than 32 wait.
    for (int i = 1; i <= 33; ++i) {
        Tick(13.0f * i);
        EXPECT_LE(path.pending.size(), 32u) << i;
        EXPECT_EQ(StoredRecords() + qint64(path.pending.size()), stored + i) << i;
    }
}

TEST_F(TPathTest, CoverageReachesItsFileOnceASecondHasPassed)
{
    Tick(0.0f);
    path.FlushSegments(false);
    const qint64 stored = StoredRecords();
    Tick(13.0f);
    // The last flush a second back.
    path.lastFlushTime = path.lastUpdateTime - 1000;
    Tick(26.0f);
    EXPECT_TRUE(path.pending.empty());
    EXPECT_EQ(StoredRecords(), stored + 2);
}

// On a straight pass the filter keeps a sample only every boom width; a flush also stores
// the strip worked since the last record, so a power cut takes no more than the flush
// interval of it, and the records go on from there. With the sections off since the
// last record there is no strip to store.
TEST_F(TPathTest, AFlushStoresTheStripWorkedSinceTheLastRecord)
{
    struct SCase
    {
        const char *what;
        bool sectionsOn;
        std::vector<float> kept;
    };
    const SCase cases[] = {
        {"sections on", true, {0.0f, 1.0f, 6.0f, 19.0f}},
        {"sections off", false, {0.0f, 1.0f}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        path.DeleteCoverage();
        OpenJob(env.FilePath(QStringLiteral("job/%1.cov").arg(c.sectionsOn)));
        std::vector<float> kept;
        const QMetaObject::Connection counting =
            QObject::connect(&path, &TPath::CoverageAdded, [&] { kept.push_back(path.pending.back().Midpoint().x); });
        // A flush is due at 6 m alone: the last one was a second back there, and only
        // just before each of the other ticks.
        for (int x = 0; x <= 20; ++x) {
            path.lastFlushTime = x == 6 ? path.lastUpdateTime - 1000 : path.lastUpdateTime;
            Tick(float(x), 0.25f, 0.0f, x == 0 || c.sectionsOn);
        }
        QObject::disconnect(counting);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(TPathTest, FailedFlushKeepsTheSamplesForTheNextOneAndIsLoggedOnce)
{
    const TCapturedUserLog log;
    // The alarm is raised, and logged, on another thread as soon as the listener is told.
    int loggedWhenTold = -1;
    RecordingStorage::SetFailureListener(
        this, [&log, &loggedWhenTold] { loggedWhenTold = log.Messages("TPath::FlushSegments").size(); });
    // The job's folder cannot be made while a plain file holds its name.
    ASSERT_TRUE(TestSupport::WriteFile(env.FilePath("blocked"), "x"));
    path.Close();
    OpenJob(env.FilePath("blocked/field.cov"));
    Tick(0.0f);
    Tick(13.0f);
    Tick(26.0f);
    path.FlushSegments(false);
    ASSERT_EQ(path.pending.size(), 3u);

    EXPECT_FALSE(path.FlushSegments(true));
    EXPECT_EQ(path.pending.size(), 3u);
    const QString file = TCoverageFile::BoomFileName(env.FilePath("blocked/field.cov"), 0);
    EXPECT_EQ(log.Messages("TPath::FlushSegments"), QStringList({"Coverage cannot be written to " + file}))
        << "as the per-point data's writer tells of it";
    EXPECT_TRUE(RecordingStorage::IsFailing());
    EXPECT_EQ(loggedWhenTold, 1) << "the failure is in the log before its alarm";

    ASSERT_TRUE(QFile::remove(env.FilePath("blocked")));
    EXPECT_TRUE(path.FlushSegments(true));
    EXPECT_TRUE(path.pending.empty());
    EXPECT_EQ(StoredRecords(), 3);
    EXPECT_FALSE(RecordingStorage::IsFailing());
}

TEST_F(TPathTest, ADriveAtItsReserveStoresNoMoreCoverageButKeepsWhatItHasReadable)
{
    Tick(0.0f);
    path.FlushSegments(false);
    const QByteArray before = TestSupport::ReadFile(fileName);
    const TCapturedUserLog log;
    // A reserve beyond what the drive has free stands for a full drive.
    RecordingStorage::SetReserveBytes(std::numeric_limits<qint64>::max() / 2);
    Tick(13.0f);
    const bool flushed = path.FlushSegments(false);
    RecordingStorage::SetReserveBytes(RecordingStorage::DefaultReserveBytes);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(TestSupport::ReadFile(fileName), before) << "nothing torn";
    EXPECT_EQ(log.Messages("TPath::FlushSegments").size(), 1);
    EXPECT_TRUE(path.FlushSegments(false)) << "stored once there is room";
    EXPECT_EQ(StoredRecords(), 2);
}

TEST_F(TPathTest, FlushWithNothingPendingAnswersFalse)
{
    EXPECT_FALSE(path.FlushSegments(true));
    path.Close();
    EXPECT_FALSE(path.FlushSegments(true));
}

// Ticks 200 ms apart by the console clock, so every tick advances the delay line by
// exactly two quanta, as long as the test is not held up for half a quantum.
class TDelayLineTest : public TPathTest
{
protected:
    // False when the tick came late enough to count as three quanta.
    bool TimedTick(float x, float delay)
    {
        const qint64 previous = path.lastUpdateTime;
        while (TLocalTime::getCurrentTime() < previous + 200)
            QThread::usleep(200);
        Tick(x, 0.25f, delay);
        return previous == 0 || path.lastUpdateTime - previous < 250;
    }
};

TEST_F(TDelayLineTest, FirstUpdateSetsUpTheLineEvenWithoutDelay)
{
    ASSERT_EQ(path.delayMs, -1);
    Tick(5.0f, 0.25f, 0.0f);
    EXPECT_EQ(path.delayMs, 0);
    EXPECT_EQ(path.filter.lastInput.Midpoint(), TWorldPoint(5.0f, 0.0f));
}

TEST_F(TDelayLineTest, OutputLagsByTheDelayAndRestartsWhenItChanges)
{
    std::vector<float> output;
    std::vector<bool> degenerate;
    // A run held up by a busy machine is driven again on a fresh job.
    for (int attempt = 0; attempt < 5; ++attempt) {
        path.Close();
        path.delayMs = -1;
        path.lastUpdateTime = 0;
        OpenJob(env.FilePath(QStringLiteral("job/field%1.cov").arg(attempt)));
        output.clear();
        degenerate.clear();
        bool steady = true;
        // 0.4 s at 0.2 s a tick: two ticks behind once the line has filled.
        for (int tick = 0; tick < 6; ++tick) {
            steady = TimedTick(13.0f * tick, 0.4f) && steady;
            output.push_back(path.filter.lastInput.Midpoint().x);
        }
        // A longer delay empties the line: the empty sample until 0.6 s have passed.
        for (int tick = 6; tick < 10; ++tick) {
            steady = TimedTick(13.0f * tick, 0.6f) && steady;
            degenerate.push_back(path.filter.lastInput.IsDegenerate());
        }
        if (steady)
            break;
    }
    EXPECT_EQ(output, (std::vector<float> {0.0f, 0.0f, 0.0f, 13.0f, 26.0f, 39.0f}));
    EXPECT_EQ(degenerate, (std::vector<bool> {true, true, true, false}));
    EXPECT_EQ(path.filter.lastInput.Midpoint(), TWorldPoint(78.0f, 0.0f));
}

TEST(TSegmentFilterTest, ValueChanged)
{
    struct Case
    {
        float oldValue, newValue;
        bool changed;
    };
    const Case cases[] = {
        {0.0f, 0.0f, false},  {0.0f, 1.0f, true},       {1.0f, 0.0f, true},   {100.0f, 104.9f, false},
        {100.0f, 105.1f, true}, {100.0f, 94.0f, true},  {-1.0f, -2.0f, false}, {0.0f, 0.000009f, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TSegmentFilter::ValueChanged(c.oldValue, c.newValue), c.changed)
            << c.oldValue << " -> " << c.newValue;
}

TEST(TSegmentFilterTest, KeepsWhatShowsSomethingNew)
{
    const std::vector<float> allOn {0.0f, 12.0f};
    const auto at = [&](float x, std::vector<float> offsets = {0.0f, 12.0f}) {
        return BoomLine(TWorldPoint(x, 0.0f), 12.0f, East, offsets);
    };
    const auto turned = [&](float degrees) {
        const float a = degrees * float(M_PI) / 180.0f;
        return BoomLine(TWorldPoint(0.0f, 0.0f), 12.0f, TWorldPoint(std::cos(a), std::sin(a)), allOn);
    };
    const auto withQuality = [&](TCoverageSegment sample, float quality) {
        sample.gpsQuality = quality;
        return sample;
    };

    struct Step
    {
        const char *what;
        TCoverageSegment sample;
        bool accepted;
    };
    const std::vector<std::vector<Step>> runs = {
        {{"first sample with sections on", at(0.0f), true},
         {"first move sets the direction of travel", at(1.0f), true},
         {"a metre on", at(2.0f), false},
         {"reversing", at(1.5f), true}},
        {{"start", at(0.0f), true},
         {"sections switch", at(0.0f, {0.0f, 6.0f}), true},
         {"same sections, same place", at(0.0f, {0.0f, 6.0f}), false}},
        {{"start", at(0.0f), true},
         {"quality change within a tenth of the width", withQuality(at(0.0f), 0.5f), false},
         {"boom turned by 5 degrees on the spot", turned(5.0f), false},
         {"boom turned by 15 degrees on the spot", turned(15.0f), true}},
        {{"no sections on", at(0.0f, {}), false}, {"far away, still none on", at(500.0f, {}), false}},
    };
    for (const std::vector<Step> &run : runs) {
        TSegmentFilter filter;
        for (const Step &step : run) {
            EXPECT_EQ(filter.Accept(step.sample), step.accepted) << step.what;
            EXPECT_EQ(filter.lastInput, step.sample) << step.what;
        }
    }

    // Beyond a tenth of the 12 m width a change of GPS quality alone is kept.
    TSegmentFilter filter;
    filter.Accept(at(0.0f));
    filter.Accept(at(0.5f));
    EXPECT_FALSE(filter.Accept(withQuality(at(1.0f), 0.26f)));
    EXPECT_FALSE(filter.Accept(withQuality(at(1.5f), 0.5f)));
    EXPECT_TRUE(filter.Accept(withQuality(at(2.0f), 0.5f)));
}

TEST_F(TPathTest, LoadingReportsProgressAndStoresTheMissingSwitchOff)
{
    path.Close();
    {
        TCoverageFile writer(fileName, 11, 0, 0, {});
        writer.SetSectionOffsets({3.0f, 3.0f, 3.0f, 3.0f}, 0.0f, TWorldPoint());
        std::vector<TCoverageSegment> samples;
        for (int i = 0; i < 1000; ++i) {
            samples.push_back(BoomLine(TWorldPoint(13.0f * i, 0.0f), 12.0f, East, {0.0f, 12.0f}));
            samples.back().sectionMask = 0b1111;
        }
        ASSERT_TRUE(writer.Append(samples, Origin, true));
    }

    std::vector<int> progress;
    QObject::connect(&path, &TPath::UpdateLoadingCoverageProgress, [&](int boom, int percent) {
        EXPECT_EQ(boom, 0);
        progress.push_back(percent);
    });
    bool hadCoverage = false;
    EXPECT_TRUE(path.Open(fileName, Implement, Vehicle, Origin, 11, hadCoverage, nullptr));
    EXPECT_TRUE(hadCoverage);

    std::vector<int> expected {0, 10, 50};
    for (int percent = 50; percent < 100; percent += 10)
        expected.insert(expected.end(), 20, percent);
    expected.push_back(100);
    EXPECT_EQ(progress, expected);

    // The stored coverage ends with sections on: the next flush stores the switch-off.
    ASSERT_EQ(path.pending.size(), 1u);
    EXPECT_TRUE(path.FlushSegments(true));
    TCoverageFile reader(fileName, 11, 0, 0, {});
    reader.SetSectionOffsets({3.0f, 3.0f, 3.0f, 3.0f}, 0.0f, TWorldPoint());
    std::vector<TCoverageSegment> stored;
    reader.ReadAll(false, Origin, stored);
    ASSERT_EQ(stored.size(), 1001u);
    EXPECT_EQ(static_cast<const TSegment &>(stored.back()), static_cast<const TSegment &>(stored[999]));
    EXPECT_TRUE(stored.back().edgeOffsets.empty());
    EXPECT_EQ(stored.back().sectionMask, 0u);
}

TEST_F(TPathTest, LoadedTrackFeedsTheGuidelock)
{
    path.Close();
    {
        TCoverageFile writer(fileName, 11, 0, 0, {});
        std::vector<TCoverageSegment> samples;
        for (float x : {0.0f, 20.0f, 40.0f})
            samples.push_back(BoomLine(TWorldPoint(x, 0.0f), 12.0f, East, {0.0f, 12.0f}));
        samples.back().edgeOffsets.clear();
        ASSERT_TRUE(writer.Append(samples, Origin, true));
    }
    TGuidelock guide;
    bool hadCoverage = false;
    ASSERT_TRUE(path.Open(fileName, Implement, Vehicle, Origin, 11, hadCoverage, &guide));

    // The midpoints of the samples, long steps filled every 5 m; the last sample has its
    // sections off and ends the piece.
    // Opening reset the guide-lock: the track is its first piece.
    std::vector<float> xs;
    for (const TWorldPoint &point : guide.GetPiecePoints(0))
        xs.push_back(point.x);
    EXPECT_EQ(xs, (std::vector<float> {0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f, 35.0f, 40.0f}));
    EXPECT_TRUE(path.guidelockRestart);
    EXPECT_TRUE(path.pending.empty());
}

TEST_F(TPathTest, ReopenedJobRedrawsTheRecordedCoverage)
{
    for (int i = 0; i < 10; ++i)
        Tick(13.0f * i);
    Tick(13.0f * 10, 0.25f, 0.0f, false);
    const auto drawn = [&] {
        TQuadBuffer uncommitted(2);
        path.AddCoverageQuad(&uncommitted, 0, false);
        return CelledArea(path.GetSectionQuadBuffer(0)) + CelledArea(path.GetQuadBufferRoot()) + uncommitted.m_Area;
    };
    const double recorded = drawn();
    const TRect recordedBounds = *path.GetCoverageBounds();
    EXPECT_NEAR(recorded, 12.0 * 130.0, 1e-3);
    ASSERT_TRUE(path.FlushSegments(true));

    path.Close();
    EXPECT_EQ(drawn(), 0.0);
    bool hadCoverage = false;
    EXPECT_TRUE(path.Open(fileName, Implement, Vehicle, Origin, 11, hadCoverage, nullptr));
    EXPECT_NEAR(drawn(), recorded, 1e-3);
    EXPECT_EQ(*path.GetCoverageBounds(), recordedBounds);
    // Coverage read back is flagged as loaded, not live.
    ASSERT_FALSE(path.GetSectionQuadBuffer(0)->m_Cells.empty());
    const TQuadBuffer *cell = path.GetSectionCellBuffer(path.GetSectionQuadBuffer(0)->m_Cells.front(), 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_Values[path.GetFlagValueIndex()], 1.0f);
}

// The console lost power while the last batch reached the disk: the edge-offset file
// ends inside the third sample's entry, the main file holds a fourth sample as well.
TEST_F(TPathTest, JobWhoseEdgeFileWasCutShortReopensWithTheSamplesInStep)
{
    path.Close();
    const QString edgeFile = TCoverageFile::WithoutExtension(fileName, TSystemSettings::CoverageExtension) +
                             TCoverageFile::EdgeOffsetExtension;
    {
        TCoverageFile writer(fileName, 11, 0, 0, {});
        std::vector<TCoverageSegment> samples;
        for (int i = 0; i < 4; ++i)
            samples.push_back(BoomLine(TWorldPoint(13.0f * i, 0.0f), 12.0f, East, {0.0f, 12.0f}));
        ASSERT_TRUE(writer.Append(samples, Origin, true));
    }
    // An entry: depth, count and two offsets.
    ASSERT_TRUE(QFile::resize(edgeFile, 2 * 16 + 12));

    bool hadCoverage = false;
    ASSERT_TRUE(path.Open(fileName, Implement, Vehicle, Origin, 11, hadCoverage, nullptr));
    TQuadBuffer uncommitted(2);
    path.AddCoverageQuad(&uncommitted, 0, false);
    EXPECT_NEAR(CelledArea(path.GetSectionQuadBuffer(0)) + CelledArea(path.GetQuadBufferRoot()) + uncommitted.m_Area,
                12.0 * 13.0, 1e-3);

    // The switch-off that the reopened job stores follows the second sample in every file.
    ASSERT_EQ(path.pending.size(), 1u);
    ASSERT_TRUE(path.FlushSegments(true));
    EXPECT_EQ(StoredRecords(), 3);
    EXPECT_EQ(QFileInfo(edgeFile).size(), 2 * 16 + 8);
    TCoverageFile reader(fileName, 11, 0, 0, {});
    std::vector<TCoverageSegment> stored;
    reader.ReadAll(false, Origin, stored);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].edgeOffsets, (std::vector<float> {0.0f, 12.0f}));
    EXPECT_EQ(static_cast<const TSegment &>(stored[2]), static_cast<const TSegment &>(stored[1]));
    EXPECT_TRUE(stored[2].edgeOffsets.empty());
}

// The console was stopped or lost power with the sections on, and went on elsewhere after
// the restart: in every format the job can be kept in, the pass before the restart and
// the pass after it read back as two strips, with no strip from one to the other.
TEST_F(TPathTest, RestartWithTheSectionsOnReadsBackAsABreakInEveryFormat)
{
    const auto drawn = [&] {
        TQuadBuffer uncommitted(2);
        path.AddCoverageQuad(&uncommitted, 0, false);
        return CelledArea(path.GetSectionQuadBuffer(0)) + CelledArea(path.GetQuadBufferRoot()) + uncommitted.m_Area;
    };
    const auto pass = [&](float y) {
        for (int i = 0; i < 10; ++i) {
            path.SetBoomLine(TWorldPoint(13.0f * i, y), East, TBoomSectionState(4, true));
            path.Update(NoValues, 0.25f, 0.0f);
        }
    };
    for (int version = 1; version <= 11; ++version) {
        SCOPED_TRACE(version);
        const QString job = env.FilePath(QStringLiteral("job/v%1.cov").arg(version));
        bool hadCoverage = true;
        path.Close();
        EXPECT_FALSE(path.Open(job, Implement, Vehicle, Origin, version, hadCoverage, nullptr));
        pass(0.0f);
        ASSERT_TRUE(path.FlushSegments(true));
        // Nine steps of 13 m of a 12 m boom.
        const double onePass = 12.0 * 13.0 * 9;

        path.Close();
        ASSERT_TRUE(path.Open(job, Implement, Vehicle, Origin, version, hadCoverage, nullptr));
        EXPECT_NEAR(drawn(), onePass, 1e-3);
        pass(-50.0f);
        ASSERT_TRUE(path.FlushSegments(true));
        EXPECT_NEAR(drawn(), 2 * onePass, 1e-3) << "while recording on";

        path.Close();
        ASSERT_TRUE(path.Open(job, Implement, Vehicle, Origin, version, hadCoverage, nullptr));
        EXPECT_NEAR(drawn(), 2 * onePass, 1e-3) << "read back";
    }
}

TEST_F(TPathTest, MissingCoverageFileOpensAnEmptyJob)
{
    EXPECT_FALSE(fileName.isEmpty());
    EXPECT_EQ(path.fileName, fileName);
    EXPECT_EQ(*path.GetCoverageBounds(), TRect());
    EXPECT_EQ(path.GetQuadBufferRoot(), nullptr);
}

TEST_F(TPathTest, DeletedCoverageStartsNewFilesWithTheNextSample)
{
    Tick(0.0f);
    Tick(13.0f);
    ASSERT_TRUE(path.FlushSegments(true));
    ASSERT_TRUE(QFileInfo::exists(fileName));
    const int clears = path.GetClearCount();

    path.DeleteCoverage();
    EXPECT_FALSE(QFileInfo::exists(fileName));
    EXPECT_EQ(path.GetClearCount(), clears + 1);
    EXPECT_TRUE(path.pending.empty());

    Tick(26.0f);
    ASSERT_TRUE(path.FlushSegments(true));
    EXPECT_EQ(StoredRecords(), 1);
    // A new file is written in the current format: with the edge-offset file.
    EXPECT_TRUE(QFileInfo::exists(TCoverageFile::WithoutExtension(fileName, TSystemSettings::CoverageExtension)
                                  + TCoverageFile::EdgeOffsetExtension));
}

TEST_F(TPathTest, ReadersDrawLiveCoverageWhileTheWriterRecords)
{
    std::atomic<bool> done {false};
    std::atomic<int> draws {0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                QReadLocker locker(&path.lock);
                TQuadBuffer buffer(2);
                path.AddLiveCoverage(&buffer, 0, path.boomSample.Midpoint(), East);
                // The live piece never reaches beyond the recorded track.
                EXPECT_LE(buffer.m_Area + path.GetCoveredArea(), 12.0 * 13.0 * 200 + 1.0);
                ++draws;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        QWriteLocker locker(&path.lock);
        Tick(13.0f * i);
    }
    TestSupport::WaitUntil([&] { return draws > 100; }, 5000);
    done = true;
    for (std::thread &reader : readers)
        reader.join();

    QReadLocker locker(&path.lock);
    TQuadBuffer uncommitted(2);
    path.AddCoverageQuad(&uncommitted, 0, false);
    EXPECT_NEAR(path.GetCoveredArea() + uncommitted.m_Area, 12.0 * 13.0 * 199, 1e-1);
}

TEST(TPathFilesTest, CoverageFileSizesTellWhatAJobHolds)
{
    TPathEnvironment env;
    const QString job = env.FilePath("field") + TSystemSettings::IniExtension;
    const QString coverage = env.FilePath("field") + TSystemSettings::CoverageExtension;
    EXPECT_FALSE(TPath::HasCoverageFile(job));
    ASSERT_TRUE(TestSupport::WriteFile(coverage, QByteArray(64, '\0')));
    EXPECT_FALSE(TPath::HasCoverageFile(job));
    ASSERT_TRUE(TestSupport::WriteFile(coverage, QByteArray(65, '\0')));
    EXPECT_TRUE(TPath::HasCoverageFile(job));

    EXPECT_FALSE(TPath::IsLargeCoverageFile(coverage, 2));
    ASSERT_TRUE(TestSupport::WriteFile(TCoverageFile::BoomFileName(coverage, 2), QByteArray(300000, '\0')));
    EXPECT_FALSE(TPath::IsLargeCoverageFile(coverage, 2));
    ASSERT_TRUE(TestSupport::WriteFile(TCoverageFile::BoomFileName(coverage, 2), QByteArray(300001, '\0')));
    EXPECT_TRUE(TPath::IsLargeCoverageFile(coverage, 2));
    EXPECT_FALSE(TPath::IsLargeCoverageFile(coverage, 0));
}

class TGuidelockFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Wheelbase 3 m and 45 degrees: points closer than 2 × sqrt(3) m are left out.
        env.config.SetParam(12918, 30.0);
        env.config.SetParam(12956, 45.0);
        path.guidelock = &guide;
    }

    std::vector<float> RecordedX() const
    {
        std::vector<float> xs;
        // Piece 0 is the empty one a guide-lock starts with.
        for (const TWorldPoint &point : guide.GetPiecePoints(1))
            xs.push_back(point.x);
        return xs;
    }

    TPathEnvironment env;
    TGuidelock guide;
    TPath path {0};
};

TEST_F(TGuidelockFeedTest, LongStepsAreFilledAndCloseOnesLeftOut)
{
    path.RecordGuidelockPoint(TWorldPoint(0.0f, 0.0f), M_PI / 2, false);
    path.RecordGuidelockPoint(TWorldPoint(3.0f, 0.0f), M_PI / 2, false);
    path.RecordGuidelockPoint(TWorldPoint(20.0f, 0.0f), M_PI / 2, false);
    EXPECT_EQ(RecordedX(), (std::vector<float> {0.0f, 5.0f, 10.0f, 15.0f, 20.0f}));

    // Sections off end the piece; the next point starts afresh, however close.
    path.RecordGuidelockPoint(TWorldPoint(24.0f, 0.0f), M_PI / 2, true);
    EXPECT_TRUE(path.guidelockRestart);
    path.RecordGuidelockPoint(TWorldPoint(24.5f, 0.0f), M_PI / 2, false);
    EXPECT_FALSE(path.guidelockRestart);
    EXPECT_EQ(path.lastGuidelockPoint, TWorldPoint(24.5f, 0.0f));
    EXPECT_EQ(RecordedX(), (std::vector<float> {0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 24.0f}));
}

TEST_F(TGuidelockFeedTest, TurnsAreRecordedSoonerThanStraightTravel)
{
    path.RecordGuidelockPoint(TWorldPoint(0.0f, 0.0f), 0.0, false);
    // Within the spacing.
    path.RecordGuidelockPoint(TWorldPoint(0.0f, 2.9f), 0.0, false);
    EXPECT_EQ(RecordedX().size(), 1u);
    // Without a wheelbase there is no spacing, but 2.9 m straight on is not enough.
    env.config.SetParam(12918, 0.0);
    path.RecordGuidelockPoint(TWorldPoint(0.0f, 2.9f), 0.0, false);
    EXPECT_EQ(RecordedX().size(), 1u);
    path.RecordGuidelockPoint(TWorldPoint(0.0f, 2.9f), 0.2, false);
    EXPECT_EQ(RecordedX().size(), 2u);
}

} // namespace

} // namespace path_test
