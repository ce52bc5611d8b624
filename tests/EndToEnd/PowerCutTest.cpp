#include "ConsoleDrive.h"
#include "DrivenProgram.h"
#include "LocalPlaneConversion.h"
#include "PpdTestFile.h"
#include "SyncedCut.h"
#include "TCoverageSegment.h"
#include "TSystemSettings.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <ostream>
#include <vector>

namespace {

using namespace SyncedCut;

// The receiver's epochs come ten a second.
constexpr int EpochsPerSecond = 10;
// What a power cut may take of the recording, in seconds of the drive: what waits for
// the once-a-second write, the position filter's three epochs and the epoch or two on
// their way through the receiver's thread.
constexpr double LossBoundSeconds = 2.0;
// Killed in the middle of the first pass, long past the master going on.
constexpr int KilledAtEpoch = 400;

// Where each boom's stored worked strip ends along the pass, in metres from the vehicle at
// epoch last (negative behind it), the pass's direction taken over the two seconds before.
std::vector<double> BoomEnds(const DrivenProgram &console, int last)
{
    const RecordedDrive &track = console.Track();
    const RecordedDrive::SLocal from =
        track.Local(track.Epochs()[last - 20].latitude, track.Epochs()[last - 20].longitude);
    const RecordedDrive::SLocal to = track.Local(track.Epochs()[last].latitude, track.Epochs()[last].longitude);
    const double length = std::hypot(to.east - from.east, to.north - from.north);
    std::vector<double> ends;
    const QString coverage = console.JobFile(TSystemSettings::CoverageExtension);
    for (int boom = 0; boom < ConsoleDrive::Booms && length > 1.0; ++boom) {
        TGeographicPoint reference;
        const std::vector<TCoverageSegment> samples = DrivenProgram::BoomCoverage(coverage, boom, reference);
        // The last sample with a section on: a switch-off copy or a sample of the sections
        // off after the restart marks no worked ground.
        const auto worked = std::find_if(samples.rbegin(), samples.rend(), [](const TCoverageSegment &sample) {
            return sample.sectionMask != 0 || !sample.edgeOffsets.empty();
        });
        if (worked == samples.rend())
            return {};
        const TGeographicPoint end = LocalToGeo(worked->Midpoint(), reference);
        const RecordedDrive::SLocal at = track.Local(end.latitude, end.longitude);
        ends.push_back(((at.east - to.east) * (to.east - from.east) + (at.north - to.north) * (to.north - from.north))
                       / length);
    }
    return ends;
}

// Starts the program so that it cuts itself (SIGKILL) the moment it has flushed file,
// once armed exists: a kill from the test would land wherever a loaded machine let it.
bool StartCutAfterFlush(DrivenProgram &console, const QString &file, const QString &armed)
{
    qputenv("LD_PRELOAD", TestSupport::TestPath("CutAfterFlush"));
    qputenv("AGTERM_CUT_AFTER_FLUSH", file.toLocal8Bit());
    qputenv("AGTERM_CUT_ARMED", armed.toLocal8Bit());
    const bool started = console.Start();
    qunsetenv("LD_PRELOAD");
    qunsetenv("AGTERM_CUT_AFTER_FLUSH");
    qunsetenv("AGTERM_CUT_ARMED");
    return started;
}

// Starts the program again after a cut with its master switch still on, and feeds the
// drive until the job is back and every boom's stored coverage and the per-point data
// reach five seconds of the drive past the restart (a loaded machine's console runs
// behind its feed); cut is the last epoch fed before the cut.
void ExpectTheRestartGoesOnRecording(DrivenProgram &console, int cut)
{
    const QString firstPosition = QStringLiteral("TGPSCoordinator::OnReferenceData: 1st GPS Position: ");
    const int positionsBefore = console.Program().UserLog().count(firstPosition);
    ASSERT_TRUE(console.Start(true));
    while (console.Program().UserLog().count(firstPosition) == positionsBefore
           && console.Fed() < cut + 120 * EpochsPerSecond)
        ASSERT_TRUE(console.FeedUntil(console.Fed() + EpochsPerSecond));
    ASSERT_GT(console.Program().UserLog().count(firstPosition), positionsBefore)
        << console.Program().UserLog().toStdString();
    const RecordedDrive &track = console.Track();
    const int reached = console.Fed() + 5 * EpochsPerSecond;
    const QString coverage = console.JobFile(TSystemSettings::CoverageExtension);
    const auto lastWorkedEpochs = [&] {
        std::vector<int> epochs;
        for (int boom = 0; boom < ConsoleDrive::Booms; ++boom) {
            TGeographicPoint reference;
            const std::vector<TCoverageSegment> samples = DrivenProgram::BoomCoverage(coverage, boom, reference);
            const auto worked = std::find_if(samples.rbegin(), samples.rend(), [](const TCoverageSegment &sample) {
                return sample.sectionMask != 0 || !sample.edgeOffsets.empty();
            });
            const TGeographicPoint end =
                worked == samples.rend() ? TGeographicPoint() : LocalToGeo(worked->Midpoint(), reference);
            epochs.push_back(worked == samples.rend() ? -1 : track.NearestEpoch(end.latitude, end.longitude));
        }
        return epochs;
    };
    const auto allReached = [&] {
        const std::vector<int> epochs = lastWorkedEpochs();
        return std::all_of(epochs.begin(), epochs.end(), [&](int epoch) { return epoch >= reached; });
    };
    while (!allReached() && console.Fed() < reached + 120 * EpochsPerSecond)
        ASSERT_TRUE(console.FeedUntil(console.Fed() + EpochsPerSecond));
    ASSERT_TRUE(console.Program().Signal(SIGTERM));

    for (int epoch : lastWorkedEpochs())
        EXPECT_GE(epoch, reached) << "the coverage of every boom goes on past the restart";
    const PpdTestFile::SFile file = PpdTestFile::Decode(console.JobFile(QStringLiteral("_PPD.pbz")));
    ASSERT_TRUE(file.valid) << console.Program().UserLog().toStdString();
    const QVector<PbfJobPpd> points = PpdTestFile::Points(file);
    ASSERT_FALSE(points.isEmpty());
    const PpdTestFile::SSteerPoint last = PpdTestFile::SteerPoints(points).last();
    EXPECT_GE(track.NearestEpoch(last.latitude, last.longitude), reached) << "the per-point data goes on too";
    // A flush mark left open would undo the booms' next batches at every start.
    QFile mark(console.JobFile(QStringLiteral(".cvj")));
    if (mark.open(QIODevice::ReadOnly))
        EXPECT_NE(mark.read(5).mid(4), QByteArray(1, '\0')) << "the coverage's flush mark is left open";
}

struct SSyncedCut
{
    // When the power goes, in epochs of the drive after the master switch went on.
    int epochsAfterMaster;
    bool zeroed;
    // The job's settings lock left behind as a cut inside a settings write leaves it.
    bool emptyLock;
    // The whole drive cut back, the console's settings with the job's files.
    bool wholeDrive = false;
};

std::ostream &operator<<(std::ostream &out, const SSyncedCut &cut)
{
    return out << cut.epochsAfterMaster << " epochs after the master switch, never-synced files "
               << (cut.zeroed ? "empty" : "absent") << (cut.emptyLock ? ", the settings lock left empty" : "")
               << (cut.wholeDrive ? ", the whole drive cut" : "");
}

class PowerCutSynced : public ::testing::TestWithParam<SSyncedCut>
{
};

} // namespace

// The console works the recorded drive, its master switch on, and loses its power at
// once (SIGKILL: nothing runs after it). What its job files hold reaches to within two
// seconds of the last epoch the receiver sent: the per-point data and every boom's
// coverage. The three booms' coverage ends at the same place along the pass: one flush
// writes them together.
TEST(PowerCut, TheJobFilesKeepTheDriveToWithinTwoSeconds)
{
    DrivenProgram console;
    ASSERT_TRUE(console.Start());
    ASSERT_TRUE(console.FeedUntil(KilledAtEpoch));
    ASSERT_GE(console.MasterOnEpoch(), 0) << "the job never came back";
    ASSERT_LT(console.MasterOnEpoch(), KilledAtEpoch / 2);
    ASSERT_TRUE(console.Program().Signal(SIGKILL));

    const RecordedDrive &track = console.Track();
    const int lastWritten = KilledAtEpoch - 1;
    const int bound = int(LossBoundSeconds * EpochsPerSecond);
    // The direction of travel at the cut, east and north.
    const RecordedDrive::SLocal from = track.Local(track.Epochs()[lastWritten - 20].latitude,
                                                   track.Epochs()[lastWritten - 20].longitude);
    const RecordedDrive::SLocal to =
        track.Local(track.Epochs()[lastWritten].latitude, track.Epochs()[lastWritten].longitude);
    const double length = std::hypot(to.east - from.east, to.north - from.north);
    ASSERT_GT(length, 1.0) << "the vehicle does not move at the cut";
    const auto along = [&](double latitude, double longitude) {
        const RecordedDrive::SLocal at = track.Local(latitude, longitude);
        return ((at.east - to.east) * (to.east - from.east) + (at.north - to.north) * (to.north - from.north)) / length;
    };
    // How far the vehicle went in the bound's time before the cut.
    const RecordedDrive::SEpoch &boundStart = track.Epochs()[lastWritten - bound];
    const double boundMetres = -along(boundStart.latitude, boundStart.longitude);

    {
        SCOPED_TRACE("per-point data");
        const PpdTestFile::SFile file = PpdTestFile::Decode(console.JobFile(QStringLiteral("_PPD.pbz")));
        ASSERT_TRUE(file.valid);
        const QVector<PbfJobPpd> points = PpdTestFile::Points(file);
        ASSERT_FALSE(points.isEmpty());
        const PpdTestFile::SSteerPoint last = PpdTestFile::SteerPoints(points).last();
        const int lastKept = track.NearestEpoch(last.latitude, last.longitude);
        RecordProperty("PerPointDataEpochsLost", lastWritten - lastKept);
        EXPECT_GE(lastKept, lastWritten - bound) << points.size() << " points kept";
    }

    const QString coverage = console.JobFile(TSystemSettings::CoverageExtension);
    std::vector<double> boomEnds;
    for (int boom = 0; boom < ConsoleDrive::Booms; ++boom) {
        SCOPED_TRACE(boom);
        TGeographicPoint reference;
        const std::vector<TCoverageSegment> samples = DrivenProgram::BoomCoverage(coverage, boom, reference);
        ASSERT_FALSE(samples.empty());
        const TGeographicPoint end = LocalToGeo(samples.back().Midpoint(), reference);
        boomEnds.push_back(along(end.latitude, end.longitude));
        RecordProperty(QStringLiteral("Boom%1CoverageCentimetresLost").arg(boom).toStdString(),
                       int(-100.0 * boomEnds.back()));
        EXPECT_GE(boomEnds.back(), -boundMetres) << samples.size() << " samples kept";
    }
    for (double end : boomEnds)
        EXPECT_NEAR(end, boomEnds.front(), 0.5) << "the booms disagree on how far the pass went";
}

// Cut in the middle of a coverage flush, once the first boom has written its batch and
// before the others have: the booms' files then end a second apart. The restart brings
// every boom back to the point that all of them reached, so that no boom holds as
// unworked a strip that the others hold as worked (the next pass would spray it again),
// and none loses more than a power cut at any other moment takes.
TEST(PowerCut, ACutInsideACoverageFlushLeavesTheBoomsAgreeingAfterTheRestart)
{
    DrivenProgram console;
    ASSERT_TRUE(console.Prepare());
    // The first boom's last file of a flush is its main file: cut right after it, the
    // other booms have not written yet.
    QTemporaryDir switches;
    const QString armed = switches.filePath(QStringLiteral("armed"));
    ASSERT_TRUE(StartCutAfterFlush(console, console.JobFile(TSystemSettings::CoverageExtension), armed));
    ASSERT_TRUE(console.FeedUntil(KilledAtEpoch));
    ASSERT_GE(console.MasterOnEpoch(), 0) << "the job never came back";
    ASSERT_TRUE(TestSupport::WriteFile(armed, QByteArray()));
    EXPECT_FALSE(console.FeedUntil(KilledAtEpoch + 5 * EpochsPerSecond)) << "the program outlived the flush";
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return console.Program().Process().state() == QProcess::NotRunning; }));
    ASSERT_EQ(console.Program().Process().exitStatus(), QProcess::CrashExit) << "the program was not cut";
    const int lastWritten = console.Fed() - 1;

    const std::vector<double> atCut = BoomEnds(console, lastWritten);
    ASSERT_EQ(atCut.size(), std::size_t(ConsoleDrive::Booms));
    const double reachedByAll = *std::min_element(atCut.begin(), atCut.end());
    const double reachedByOne = *std::max_element(atCut.begin(), atCut.end());
    ASSERT_GT(reachedByOne - reachedByAll, 1.0) << "the cut missed the flush: the booms' files end together";

    // The restart, until the job's coverage is back (it waits for the first position) and
    // a few seconds more. The user log goes on from the first start.
    const QString firstPosition = QStringLiteral("TGPSCoordinator::OnReferenceData: 1st GPS Position: ");
    const int positionsBefore = console.Program().UserLog().count(firstPosition);
    ASSERT_TRUE(console.Start());
    while (console.Program().UserLog().count(firstPosition) == positionsBefore
           && console.Fed() < lastWritten + 120 * EpochsPerSecond)
        ASSERT_TRUE(console.FeedUntil(console.Fed() + EpochsPerSecond));
    ASSERT_GT(console.Program().UserLog().count(firstPosition), positionsBefore)
        << console.Program().UserLog().toStdString();
    ASSERT_TRUE(console.FeedUntil(console.Fed() + 5 * EpochsPerSecond));
    ASSERT_TRUE(console.Program().Signal(SIGTERM));

    const std::vector<double> restarted = BoomEnds(console, lastWritten);

    ASSERT_EQ(restarted.size(), std::size_t(ConsoleDrive::Booms));
    // The bound counts from what the console had recorded at the cut, the leading boom's
    // batch, not from the epochs fed: a loaded machine's console runs behind its feed.
    const RecordedDrive &track = console.Track();
    const RecordedDrive::SEpoch &boundStart = track.Epochs()[lastWritten - int(LossBoundSeconds * EpochsPerSecond)];
    const RecordedDrive::SLocal boundAt = track.Local(boundStart.latitude, boundStart.longitude);
    const RecordedDrive::SLocal cutAt =
        track.Local(track.Epochs()[lastWritten].latitude, track.Epochs()[lastWritten].longitude);
    const double boundMetres = std::hypot(cutAt.east - boundAt.east, cutAt.north - boundAt.north);
    for (int boom = 0; boom < ConsoleDrive::Booms; ++boom) {
        SCOPED_TRACE(boom);
        RecordProperty(QStringLiteral("Boom%1CentimetresLostAtTheCut").arg(boom).toStdString(),
                       int(100.0 * (reachedByOne - restarted[std::size_t(boom)])));
        EXPECT_NEAR(restarted[std::size_t(boom)], reachedByAll, 0.5)
            << "every boom back at the point all reached, none short of it";
        EXPECT_GE(restarted[std::size_t(boom)], reachedByOne - boundMetres);
    }
}


// Cut at the job's first write of coverage, just after its master switch went on, and
// started again with the switch still on: the job comes back, and recording goes on within
// the first seconds, in its coverage and its per-point data alike.
TEST(PowerCut, AJobCutAtItsFirstCoverageComesBackAndGoesOnRecording)
{
    DrivenProgram console;
    ASSERT_TRUE(console.Prepare());
    QTemporaryDir switches;
    const QString armed = switches.filePath(QStringLiteral("armed"));
    ASSERT_TRUE(TestSupport::WriteFile(armed, QByteArray()));
    ASSERT_TRUE(StartCutAfterFlush(console, console.JobFile(TSystemSettings::CoverageExtension), armed));
    EXPECT_FALSE(console.FeedUntil(120 * EpochsPerSecond)) << "the program outlived its first coverage";
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return console.Program().Process().state() == QProcess::NotRunning; }));
    ASSERT_EQ(console.Program().Process().exitStatus(), QProcess::CrashExit) << "the program was not cut";
    ASSERT_GE(console.MasterOnEpoch(), 0) << "the job never came back";
    const int cut = console.Fed() - 1;

    ExpectTheRestartGoesOnRecording(console, cut);
}

// A power cut as the medium sees it, at moments from just after the master switch went
// on to five seconds later: every file the program wrote into the job's folder is cut
// back to what it had synced of it. The job is opened without its information file; the
// console writes it, and it reaches the medium before the first record, so the restart
// finds the job, resumes it and goes on recording into it.
TEST_P(PowerCutSynced, TheJobComesBackFromWhatReachedTheMediumAndGoesOnRecording)
{
    const SSyncedCut cut = GetParam();
    DrivenProgram console;
    ASSERT_TRUE(console.Prepare());
    QTemporaryDir journalFolder;
    const QString journal = journalFolder.filePath(QStringLiteral("journal"));
    const QString jobFolder = ConsoleDrive::JobFolder(console.DrivePath());
    const QString cutFolder = cut.wholeDrive ? console.DrivePath() : jobFolder;
    const auto before = DriveFiles(cutFolder);
    qputenv("LD_PRELOAD", TestSupport::TestPath("CutAfterFlush"));
    qputenv("AGTERM_SYNC_JOURNAL", journal.toLocal8Bit());
    const bool started = console.Start();
    qunsetenv("LD_PRELOAD");
    qunsetenv("AGTERM_SYNC_JOURNAL");
    ASSERT_TRUE(started);
    ASSERT_TRUE(console.FeedUntil(120 * EpochsPerSecond, true));
    ASSERT_GE(console.MasterOnEpoch(), 0) << "the job never came back";
    ASSERT_TRUE(console.FeedUntil(console.MasterOnEpoch() + cut.epochsAfterMaster));
    // Every settings file but the open job's (which the job syncs where a restart depends
    // on it) reaches the medium as the console last wrote it: its settings, the
    // implement's, the active job's name. The cut comes once each has: on two loaded cores
    // a cut between a file's writing and its sync, which a power cut may also hit, found
    // the console's settings file, first written at that moment, not on the medium yet.
    const auto settingsOnTheMedium = [&] {
        const SModelledCut journalled = ReadJournal(journal, cut.zeroed);
        QDirIterator files(console.DrivePath(), {QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories);
        while (cut.wholeDrive && files.hasNext()) {
            const QFileInfo file(files.next());
            const QString path = file.canonicalFilePath();
            // Left as it was before the start, or synced at its size since.
            if (!path.startsWith(QFileInfo(jobFolder).canonicalFilePath() + QLatin1Char('/'))
                && before.value(path) != qMakePair(file.size(), file.lastModified())
                && journalled.synced.value(Canonical(file.absoluteFilePath()), -1) != file.size())
                return false;
        }
        return true;
    };
    EXPECT_TRUE(TestSupport::WaitUntil(settingsOnTheMedium, 60000)) << "a settings file never reached the medium";
    ASSERT_TRUE(console.Program().Signal(SIGKILL));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return console.Program().Process().state() == QProcess::NotRunning; }));

    QHash<QString, QByteArray> settings;
    QDirIterator files(console.DrivePath(), {QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories);
    while (cut.wholeDrive && files.hasNext()) {
        const QString file = QFileInfo(files.next()).canonicalFilePath();
        if (!file.startsWith(QFileInfo(jobFolder).canonicalFilePath() + QLatin1Char('/')))
            settings.insert(file, TestSupport::ReadFile(file));
    }
    ASSERT_TRUE(ApplyCut(cutFolder, before, ReadJournal(journal, cut.zeroed)));
    for (auto file = settings.constBegin(); file != settings.constEnd(); ++file)
        EXPECT_EQ(TestSupport::ReadFile(file.key()), file.value()) << qPrintable(file.key()) << " was not on the medium";
    if (cut.wholeDrive)
        ASSERT_FALSE(settings.isEmpty());
    if (cut.emptyLock)
        ASSERT_TRUE(TestSupport::WriteFile(console.JobFile(QStringLiteral(".ini.lock")), QByteArray()));
    ExpectTheRestartGoesOnRecording(console, console.Fed() - 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, PowerCutSynced,
                         ::testing::Values(SSyncedCut {1, false, false}, SSyncedCut {6, true, false},
                                           SSyncedCut {12, false, true}, SSyncedCut {20, true, false},
                                           SSyncedCut {50, false, false}, SSyncedCut {20, false, false, true}));
