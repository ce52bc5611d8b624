#include "ConsoleDrive.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"

#include "FeatureQueries.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBoundaryController.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TPath.h"
#include "TStevraAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVehImplementState.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QReadLocker>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

#include <unistd.h>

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
};

const SFault Faults[] = {
    {"full drive", [](const QString &path) { return QFile::link(QStringLiteral("/dev/full"), path); }},
    {"file cannot be made", [](const QString &path) { return QDir().mkpath(path); }},
};

void PrintTo(const SFault &fault, std::ostream *out)
{
    *out << fault.name;
}

// The console's core as the program builds it at start-up, on the internal drive of the
// recorded drive, with the receiver on a pseudo-terminal the test feeds; the job's
// per-point data file cannot be written.
class JobFilesFaultTest : public ::testing::TestWithParam<SFault>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid() && m_Temp.isValid() && m_Receiver.IsValid() && m_Track.IsValid());
        ASSERT_GE(m_Track.Epochs().size(), FedEpochs);
        ASSERT_TRUE(ConsoleDrive::Write(m_Drive.path()));
        const QString sysroot = m_Temp.filePath(QStringLiteral("root"));
        ASSERT_TRUE(QDir().mkpath(sysroot + QStringLiteral("/dev")));
        ASSERT_TRUE(QFile::link(m_Receiver.SlavePath(), sysroot + QStringLiteral("/dev/ttyS0")));
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        qputenv("AGTERM_SYSROOT", sysroot.toLocal8Bit());
        qputenv("TMPDIR", m_Temp.path().toLocal8Bit());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray("unix:path=") + m_Temp.filePath("no-bus").toLocal8Bit());

        m_Config.SetStoreFile(TSystemSettings::GetInternalDrivePath() + QStringLiteral("Parameters.ini"));
        m_Config.Restore();
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");
        TVerdaController::m_shutDownInProgress = false;
        TSystemSettingsProxy settings;
        settings.SetActiveImplement(QLatin1String(ConsoleDrive::ImplementName));
        settings.SetActiveFieldPath(ConsoleDrive::FieldFolder(m_Drive.path()) + QStringLiteral("/North.ini"));
        settings.SetActiveJobFolder(ConsoleDrive::JobFolder(m_Drive.path()));
        m_PerPointDataPath = settings.GetActivePerPointDataJobPath();
        ASSERT_TRUE(GetParam().make(m_PerPointDataPath));

        m_Brand = std::make_unique<TBrandSpecifics>(0, TBrandSpecifics::BrandGeneric, 0);
        m_Features = std::make_unique<TAppFeatures>(&m_Console, m_Brand.get(), nullptr);
        SetAppFeatures(m_Features.get());
        CreateNavigationSettings();
        m_Boundary = std::make_unique<TBoundaryController>(m_Features.get());
        m_Controller = std::make_unique<TVerdaController>(nullptr, m_Features.get());
    }

    void TearDown() override
    {
        m_StopFeed = true;
        if (m_Feeder.joinable())
            m_Feeder.join();
        m_Controller.reset();
        m_Boundary.reset();
        DestroyNavigationSettings();
        SetAppFeatures(nullptr);
        TSystemSettingsProxy settings;
        settings.SetActiveJobFolder(QString());
        settings.SetActiveFieldPath(QString());
        settings.SetActiveImplement(QString());
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        for (const char *name : {"AGTERM_INTERNAL_DRIVE", "AGTERM_SYSROOT", "TMPDIR", "DBUS_SYSTEM_BUS_ADDRESS"})
            qunsetenv(name);
    }

    // Writes the first FedEpochs epochs into the receiver's terminal in a thread of its
    // own, so that the test's event loop keeps serving the controller.
    void StartFeed()
    {
        m_Feeder = std::thread([this] {
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < FedEpochs && !m_StopFeed; ++i) {
                const QByteArray bytes = QByteArray(m_Track.Epochs()[i].bytes).replace("\n", "\r\n");
                for (int written = 0; written < bytes.size() && !m_StopFeed;) {
                    const ssize_t n = ::write(m_Receiver.Master(), bytes.constData() + written,
                                              size_t(bytes.size() - written));
                    if (n > 0)
                        written += int(n);
                    else
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                m_Fed = i + 1;
                next += std::chrono::milliseconds(EpochIntervalMs);
                std::this_thread::sleep_until(next);
            }
        });
    }

    QStringList LogMessages(const QString &source) const
    {
        QStringList messages;
        for (const SUserLogEntry &entry : m_Log.GetEntries()) {
            if (entry.source == source)
                messages.append(entry.message);
        }
        return messages;
    }

    // Where the vehicle is now and how far north and south boom 0's coverage reaches.
    struct SProgress
    {
        TWorldPoint position;
        float coverageLength = 0.0f;
    };
    static SProgress Progress()
    {
        TPath *path = PathPtr[0];
        QReadLocker locker(&path->lock);
        return {TGPSInfoProxy().GetPosition(), path->GetCoverageBounds()->Height()};
    }

    QTemporaryDir m_Drive;
    QTemporaryDir m_Temp;
    PseudoTerminal m_Receiver;
    RecordedDrive m_Track {QStringLiteral(AGTERM_TEST_DATA "/overlapping-passes-10hz.nmea")};
    QString m_PerPointDataPath;
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TConsoleCharacteristics m_Console;
    std::unique_ptr<TBrandSpecifics> m_Brand;
    std::unique_ptr<TAppFeatures> m_Features;
    std::unique_ptr<TBoundaryController> m_Boundary;
    std::unique_ptr<TVerdaController> m_Controller;
    std::thread m_Feeder;
    std::atomic<bool> m_StopFeed {false};
    std::atomic<int> m_Fed {0};
};

} // namespace

TEST_P(JobFilesFaultTest, RecordingGoesOnAndTheWriterTellsTheUserLogOnce)
{
    TVerdaController &controller = *m_Controller;
    ASSERT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();
    controller.ReloadField();
    controller.GetFeatureManager()->GetDeviceLogic()->SetMasterSwitchOn(true);
    StartFeed();

    // The pending per-point data passes what is written without being asked well inside
    // the stretch: its first write fails while the drive goes on.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !LogMessages(WriterSource).isEmpty(); },
                                       FedEpochs * EpochIntervalMs + 5000));
    const int failedAt = m_Fed;
    const SProgress atFailure = Progress();
    EXPECT_LT(failedAt, FedEpochs - 50) << "the failure came too late to show the drive going on";

    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Fed == FedEpochs; }, FedEpochs * EpochIntervalMs + 5000));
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
        EXPECT_EQ(LogMessages(QStringLiteral("TVerdaController::ShutDown")),
                  QStringList({QStringLiteral("Shutting Down"), QStringLiteral("Data Saved")}));
        EXPECT_EQ(LogMessages(QStringLiteral("TVerdaController::StopThreads")).size(), 1);
    }
    {
        SCOPED_TRACE("the failure is told once per run of failures, with the job's file");
        EXPECT_EQ(LogMessages(WriterSource),
                  QStringList({QStringLiteral("Per-point data cannot be written to %1").arg(m_PerPointDataPath)}));
        const QFileInfo file(m_PerPointDataPath);
        EXPECT_TRUE(file.isSymLink() || file.isDir()) << "the fault is still in place, nothing replaced it";
    }
}

INSTANTIATE_TEST_SUITE_P(JobFiles, JobFilesFaultTest, ::testing::ValuesIn(Faults),
                         [](const ::testing::TestParamInfo<SFault> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
                         });
