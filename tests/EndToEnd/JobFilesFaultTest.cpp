#include "ConsoleCore.h"

#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TPath.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QReadLocker>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace job_files_fault_test {

namespace {

// The first minute of the recorded drive, fed more than three times as fast as the
// receiver sent it and well inside the GPS coordinator's loss timer.
constexpr int FedEpochs = 600;
constexpr int EpochIntervalMs = 30;

const QString WriterSource = QStringLiteral("TPerPointDataIoJob::Write");

// How the job's per-point data file is kept from being written. Both work as root too.
struct SFault
{
    const char *name;
    std::function<bool(const QString &path)> make;
    bool makesADevice = false; // only root may
};

const SFault Faults[] = {
    {"full drive", [](const QString &path) { return TestSupport::MakeFullDevice(path); }, true},
    {"file cannot be made", [](const QString &path) { return QDir().mkpath(path); }},
};

void PrintTo(const SFault &fault, std::ostream *out)
{
    *out << fault.name;
}

// Where the vehicle is now and how far north and south boom 0's coverage reaches.
struct SProgress
{
    TWorldPoint position;
    float coverageLength = 0.0f;
};

SProgress Progress()
{
    TPath *path = PathPtr[0];
    QReadLocker locker(&path->lock);
    return {TGPSInfoProxy().GetPosition(), path->GetCoverageBounds()->Height()};
}

// The console's core recording the drive while the job's per-point data file cannot be
// written.
class JobFilesFaultTest : public ::testing::TestWithParam<SFault>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Core.Prepare());
        ASSERT_GE(m_Core.Track().Epochs().size(), FedEpochs);
        m_PerPointDataPath = TSystemSettingsProxy().GetActivePerPointDataJobPath();
        if (GetParam().makesADevice && ::geteuid() != 0)
            GTEST_SKIP() << "only root may make the full device in the job's folder";
        ASSERT_TRUE(GetParam().make(m_PerPointDataPath));
        m_Core.Start();
    }

    ConsoleCore m_Core;
    QString m_PerPointDataPath;
};

} // namespace

TEST_P(JobFilesFaultTest, RecordingGoesOnAndTheWriterTellsTheUserLogOnce)
{
    TVerdaController &controller = m_Core.Controller();
    ASSERT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();
    controller.ReloadField();
    controller.GetFeatureManager()->GetDeviceLogic()->SetMasterSwitchOn(true);
    m_Core.StartFeed(FedEpochs, EpochIntervalMs);

    // The pending per-point data passes what is written without being asked well inside
    // the stretch: its first write fails while the drive goes on.
    const int feedMs = FedEpochs * EpochIntervalMs;
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Core.LogMessages(WriterSource).isEmpty(); }, feedMs + 5000));
    const int failedAt = m_Core.Fed();
    const SProgress atFailure = Progress();
    EXPECT_LT(failedAt, FedEpochs - 50) << "the failure came too late to show the drive going on";

    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Core.Fed() == FedEpochs; }, feedMs + 5000));
    // The last epochs pass through the receiver's thread and section control.
    TestSupport::WaitUntil([] { return false; }, 500);
    const SProgress atEnd = Progress();
    {
        SCOPED_TRACE("epochs and sections went on after the failure");
        const TWorldPoint moved = atEnd.position - atFailure.position;
        EXPECT_GT(std::hypot(moved.x, moved.y), 50.0);
        EXPECT_GT(atEnd.coverageLength, atFailure.coverageLength + 50.0f);
        EXPECT_TRUE(controller.IsMasterSwitchOn());
    }

    controller.ShutDown(false);
    {
        SCOPED_TRACE("an orderly shut-down");
        EXPECT_EQ(m_Core.LogMessages(QStringLiteral("TVerdaController::ShutDown")),
                  QStringList({QStringLiteral("Shutting Down"), QStringLiteral("Data Saved")}));
        EXPECT_EQ(m_Core.LogMessages(QStringLiteral("TVerdaController::StopThreads")).size(), 1);
    }
    {
        SCOPED_TRACE("the failure is told once per run of failures, with the job's file");
        EXPECT_EQ(m_Core.LogMessages(WriterSource),
                  QStringList({QStringLiteral("Per-point data cannot be written to %1").arg(m_PerPointDataPath)}));
        struct stat fault {};
        ASSERT_EQ(::lstat(QFile::encodeName(m_PerPointDataPath).constData(), &fault), 0);
        EXPECT_TRUE(S_ISCHR(fault.st_mode) || S_ISDIR(fault.st_mode))
            << "the fault is still in place, nothing replaced it";
    }
}

INSTANTIATE_TEST_SUITE_P(JobFiles, JobFilesFaultTest, ::testing::ValuesIn(Faults),
                         [](const ::testing::TestParamInfo<SFault> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
                         });

} // namespace job_files_fault_test
