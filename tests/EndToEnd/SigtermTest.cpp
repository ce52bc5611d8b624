#include "ConsoleDrive.h"
#include "ConsoleProcess.h"
#include "ConsoleSystemService.h"
#include "DrivenProgram.h"
#include "LocalPlaneConversion.h"
#include "PpdTestFile.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"
#include "TCoverageSegment.h"
#include "TSystemSettings.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <vector>

namespace sigterm_test {

// The real program on an offscreen display, with its receiver on a pseudo-terminal, is
// told to stop by SIGTERM while the drive comes in: it shuts down in order, saves what
// it holds and ends with exit code 6. The console is of a brand without a legal notice,
// so that it gets ready without an operator: once it has a GPS position and the GPS
// time it brings back the job that its drive's settings name as active, and stores
// that job as it shuts down. The console works the sprayer's sections, and its master
// switch follows the console's digital input 1 on the system bus: the test plays the
// console's system service and switches the input on once the job is back, so that
// each epoch goes into the job's per-point data and the booms' coverage.
TEST(AgtermSigterm, StopsInOrderInTheMiddleOfADrive)
{
    QTemporaryDir drive;
    QTemporaryDir sysroot;
    PseudoTerminal receiver;
    const RecordedDrive track(TestSupport::TestDataFile(QStringLiteral("overlapping-passes-10hz.nmea")));
    ASSERT_TRUE(drive.isValid() && sysroot.isValid() && receiver.IsValid() && track.IsValid());
    ASSERT_TRUE(ConsoleDrive::WriteForTheProgram(drive.path()));

    ConsoleProcess agterm(drive.path(), sysroot.path(), receiver);
    ASSERT_TRUE(agterm.IsValid());
    ConsoleSystemService &console = agterm.Service();
    ASSERT_TRUE(agterm.Start());
    const QString marker = agterm.PowerDownMarker();

    // The console asked for the input at start, after it had switched output 1 off.
    EXPECT_EQ(console.DisableCalls(), 1);
    EXPECT_EQ(console.IsOnCalls(), 1);

    // Thirty seconds of the drive at receiver pace, then the signal. The master switch
    // goes on once the job is back.
    const int epochs = 300;
    const QString jobFile = ConsoleDrive::JobFolder(drive.path()) + QLatin1Char('/')
        + QLatin1String(ConsoleDrive::JobName) + QStringLiteral(".ini");
    int masterOnEpoch = -1;
    for (int i = 0; i < epochs && i < track.Epochs().size(); ++i) {
        const QByteArray bytes = QByteArray(track.Epochs()[i].bytes).replace("\n", "\r\n");
        ASSERT_TRUE(receiver.WriteToMaster(bytes));
        TestSupport::WaitUntil([] { return false; }, 100);
        if (masterOnEpoch < 0 && agterm.UserLog().contains(QStringLiteral("RestoreJob: ") + jobFile)) {
            console.SendChanged(true);
            masterOnEpoch = i;
        }
    }
    ASSERT_EQ(agterm.Process().state(), QProcess::Running);
    ASSERT_GE(masterOnEpoch, 0);
    ASSERT_LT(masterOnEpoch, epochs / 2);
    const QString beforeSignal = agterm.UserLog();
    const int reference = beforeSignal.indexOf(QStringLiteral("TGPSCoordinator::OnReferenceData: 1st GPS Position: "));
    EXPECT_GE(reference, 0) << beforeSignal.toStdString();
    EXPECT_GT(beforeSignal.indexOf(QStringLiteral("RestoreJob: ") + jobFile), reference) << beforeSignal.toStdString();
    ASSERT_TRUE(agterm.Signal(SIGTERM));
    EXPECT_EQ(agterm.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agterm.Process().exitCode(), 6);

    const QString log = agterm.UserLog();
    const int shuttingDown = log.indexOf(QStringLiteral("TVerdaController::ShutDown: Shutting Down"));
    const int saved = log.indexOf(QStringLiteral("TVerdaController::ShutDown: Data Saved"));
    const int stopping = log.indexOf(QStringLiteral("TVerdaController::StopThreads: Stopping"));
    // The job's first coverage stores it during the drive already; the shut-down stores
    // it last.
    const int stored = log.lastIndexOf(QStringLiteral("StoreJob: ") + jobFile);
    EXPECT_GE(shuttingDown, 0) << log.toStdString();
    EXPECT_GT(stored, shuttingDown);
    EXPECT_GT(saved, stored);
    EXPECT_GT(stopping, saved);
    EXPECT_FALSE(QFile::exists(marker));

    // The job's per-point data is whole and reaches the last epoch written before the
    // signal: its position trails the receiver's by the position filter's three epochs
    // at this speed, and up to two epochs may still have been on their way.
    const PpdTestFile::SFile file = PpdTestFile::Decode(
        ConsoleDrive::JobFolder(drive.path()) + QLatin1Char('/') + QLatin1String(ConsoleDrive::JobName)
        + QStringLiteral("_PPD.pbz"));
    ASSERT_TRUE(file.valid);
    ASSERT_FALSE(file.elements.isEmpty());
    EXPECT_TRUE(file.elements[0].has_initial_setup());
    const QVector<PbfJobPpd> points = PpdTestFile::Points(file);
    ASSERT_GT(points.size(), epochs / 2);
    const PpdTestFile::SSteerPoint last = PpdTestFile::SteerPoints(points).last();
    const double latitude = last.latitude;
    const double longitude = last.longitude;
    const int lastWritten = epochs - 1;
    constexpr int FilterLag = 3;
    EXPECT_GE(track.NearestEpoch(latitude, longitude), lastWritten - FilterLag - 2);
    EXPECT_LE(track.NearestEpoch(latitude, longitude), lastWritten);

    // Each boom's coverage reads back and holds samples of the drive since the master
    // went on, with every section applying. The console keeps a sample each time the boom
    // has moved on by its width, so the last one lies at most a boom width of travel, and
    // the lag above, before the last epoch written.
    const QString coverage = ConsoleDrive::JobFolder(drive.path()) + QLatin1Char('/')
        + QLatin1String(ConsoleDrive::JobName) + TSystemSettings::CoverageExtension;
    for (int boom = 0; boom < ConsoleDrive::Booms; ++boom) {
        SCOPED_TRACE(boom);
        TGeographicPoint origin;
        const std::vector<TCoverageSegment> samples = DrivenProgram::BoomCoverage(coverage, boom, origin);
        ASSERT_FALSE(samples.empty());
        const auto local = [&](int epoch) {
            const RecordedDrive::SEpoch &at = track.Epochs()[epoch];
            return GeoToLocal(TGeographicPoint(at.latitude, at.longitude, origin.height), origin);
        };
        const auto travel = [&](int from, int to) {
            double metres = 0.0;
            for (int i = from + 1; i <= to; ++i)
                metres += (local(i) - local(i - 1)).Length();
            return metres;
        };
        const double driven = travel(masterOnEpoch, lastWritten);
        ASSERT_GE(double(samples.size()), std::floor(driven / ConsoleDrive::BoomWidth));
        for (const TCoverageSegment &sample : samples)
            EXPECT_EQ(sample.sectionMask, (1u << ConsoleDrive::Sections) - 1u);
        const TGeographicPoint last = LocalToGeo(samples.back().Midpoint(), origin);
        const int lastSampled = track.NearestEpoch(last.latitude, last.longitude);
        EXPECT_LE(lastSampled, lastWritten);
        EXPECT_LE(travel(lastSampled, lastWritten - FilterLag - 2), ConsoleDrive::BoomWidth);
    }
}

} // namespace sigterm_test
