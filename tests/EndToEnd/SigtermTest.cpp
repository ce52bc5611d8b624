#include "ConsoleDrive.h"
#include "PpdTestFile.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The user log the program keeps on its internal drive.
QString UserLog(const QTemporaryDir &drive)
{
    return QString::fromUtf8(TestSupport::ReadFile(drive.filePath(QStringLiteral("UserLog.txt"))));
}

} // namespace

// The real program on an offscreen display, with its receiver on a pseudo-terminal, is
// told to stop by SIGTERM while the drive comes in: it shuts down in order, saves what
// it holds and ends with exit code 6. The console is of a brand without a legal notice,
// so that it gets ready without an operator: once it has a GPS position and the GPS
// time it brings back the job that its drive's settings name as active, and stores
// that job as it shuts down. Its sprayer leaves the sections to itself, so the master
// switch counts as on and each epoch goes into the job's per-point data.
TEST(AgtermSigterm, StopsInOrderInTheMiddleOfADrive)
{
    QTemporaryDir drive;
    QTemporaryDir sysroot;
    PseudoTerminal receiver;
    const RecordedDrive track(QStringLiteral(AGTERM_TEST_DATA "/overlapping-passes-10hz.nmea"));
    ASSERT_TRUE(drive.isValid() && sysroot.isValid() && receiver.IsValid() && track.IsValid());
    ASSERT_TRUE(ConsoleDrive::Write(drive.path()));
    ASSERT_TRUE(ConsoleDrive::SetBrand(drive.path(), ConsoleDrive::BrandWithoutLegalNotice));
    ASSERT_TRUE(ConsoleDrive::LeaveSectionsToTheImplement(drive.path()));
    ASSERT_TRUE(QDir().mkpath(sysroot.filePath(QStringLiteral("dev"))));
    ASSERT_TRUE(QDir().mkpath(sysroot.filePath(QStringLiteral("tmp"))));
    ASSERT_TRUE(QFile::link(receiver.SlavePath(), sysroot.filePath(QStringLiteral("dev/ttyS0"))));

    QProcess agterm;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("AGTERM_SYSROOT"), sysroot.path());
    environment.insert(QStringLiteral("AGTERM_INTERNAL_DRIVE"), drive.path());
    environment.insert(QStringLiteral("TMPDIR"), sysroot.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + sysroot.filePath(QStringLiteral("no-bus")));
    agterm.setProcessEnvironment(environment);
    agterm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agterm.start(QCoreApplication::applicationDirPath() + QStringLiteral("/agterm"), QStringList());
    ASSERT_TRUE(agterm.waitForStarted(10000));
    const QString marker = drive.filePath(QStringLiteral(".incorrect-power-down"));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return QFile::exists(marker); }, 20000));

    // Thirty seconds of the drive at receiver pace, then the signal.
    const int epochs = 300;
    for (int i = 0; i < epochs && i < track.Epochs().size(); ++i) {
        const QByteArray bytes = QByteArray(track.Epochs()[i].bytes).replace("\n", "\r\n");
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return receiver.WriteToMaster(bytes); }, 2000));
        TestSupport::WaitUntil([] { return false; }, 100);
    }
    ASSERT_EQ(agterm.state(), QProcess::Running);
    const QString beforeSignal = UserLog(drive);
    const int reference = beforeSignal.indexOf(QStringLiteral("TGPSCoordinator::OnReferenceData: 1st GPS Position: "));
    EXPECT_GE(reference, 0) << beforeSignal.toStdString();
    const QString jobFile = ConsoleDrive::JobFolder(drive.path()) + QLatin1Char('/')
        + QLatin1String(ConsoleDrive::JobName) + QStringLiteral(".ini");
    EXPECT_GT(beforeSignal.indexOf(QStringLiteral("RestoreJob: ") + jobFile), reference) << beforeSignal.toStdString();
    ::kill(pid_t(agterm.processId()), SIGTERM);
    ASSERT_TRUE(agterm.waitForFinished(30000));
    EXPECT_EQ(agterm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agterm.exitCode(), 6);

    const QString log = UserLog(drive);
    const int shuttingDown = log.indexOf(QStringLiteral("TVerdaController::ShutDown: Shutting Down"));
    const int saved = log.indexOf(QStringLiteral("TVerdaController::ShutDown: Data Saved"));
    const int stopping = log.indexOf(QStringLiteral("TVerdaController::StopThreads: Stopping"));
    const int stored = log.indexOf(QStringLiteral("StoreJob: ") + jobFile);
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
    double latitude = 0.0;
    double longitude = 0.0;
    for (const PbfJobPpd &point : points) {
        // A record carries only what changed since the one before.
        if (point.gps_data().has_vehicle_steerpoint_latitude_degrees())
            latitude = point.gps_data().vehicle_steerpoint_latitude_degrees();
        if (point.gps_data().has_vehicle_steerpoint_longitude_degrees())
            longitude = point.gps_data().vehicle_steerpoint_longitude_degrees();
    }
    const int lastWritten = epochs - 1;
    constexpr int FilterLag = 3;
    EXPECT_GE(track.NearestEpoch(latitude, longitude), lastWritten - FilterLag - 2);
    EXPECT_LE(track.NearestEpoch(latitude, longitude), lastWritten);

}
