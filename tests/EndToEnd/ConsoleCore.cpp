#include "ConsoleCore.h"

#include "ConsoleDrive.h"

#include "FeatureQueries.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBoundaryController.h"
#include "TBrandSpecifics.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TPerPointDataProxyJob.h"
#include "TStevraAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <chrono>

#include <unistd.h>

QString ConsoleCore::DefaultDrive()
{
    return TestSupport::TestDataFile(QStringLiteral("overlapping-passes-10hz.nmea"));
}

ConsoleCore::ConsoleCore(const QString &recordedDrive) : m_Track(recordedDrive)
{
    m_Clock.start();
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(8);
    m_Console.SetBusNameDefaults(QStringLiteral("iso-") + unique, QStringLiteral("ecu-") + unique);
}

ConsoleCore::~ConsoleCore()
{
    StopFeed();
    m_Controller.reset();
    // The process's per-point data job outlives the console: left open, the next core's
    // job would first write what this one left pending into this core's file, and tell
    // the user log of that failure too.
    TPerPointDataProxyJob().Close(true);
    m_Boundary.reset();
    if (m_JobInfo)
        JobInfoPtr = m_ProcessJobInfo;
    if (m_Features) {
        DestroyNavigationSettings();
        SetAppFeatures(nullptr);
    }
    TSystemSettingsProxy settings;
    settings.SetActiveABLinePath(QString());
    settings.SetActiveJobFolder(QString());
    settings.SetActiveFieldPath(QString());
    settings.SetActiveImplement(QString());
    TGPSInfoProxy().Reset();
    UserLogAccessorPtr = nullptr;
    ConfigManager = nullptr;
    for (const char *name : {"AGTERM_INTERNAL_DRIVE", "AGTERM_SYSROOT", "TMPDIR", "DBUS_SYSTEM_BUS_ADDRESS"})
        qunsetenv(name);
}

bool ConsoleCore::Prepare()
{
    if (!m_Drive.isValid() || !m_Temp.isValid() || !m_Receiver.IsValid() || !m_Track.IsValid() ||
        !ConsoleDrive::Write(m_Drive.path()))
        return false;
    const QString sysroot = m_Temp.filePath(QStringLiteral("root"));
    if (!QDir().mkpath(sysroot + QStringLiteral("/dev")) ||
        !QFile::link(m_Receiver.SlavePath(), sysroot + QStringLiteral("/dev/ttyS0")))
        return false;
    qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
    qputenv("AGTERM_SYSROOT", sysroot.toLocal8Bit());
    qputenv("TMPDIR", m_Temp.path().toLocal8Bit());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray("unix:path=") + m_Temp.filePath("no-bus").toLocal8Bit());

    // As the application's start-up does: the store, the log and the settings that
    // survive restarts.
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
    return true;
}

void ConsoleCore::Start()
{
    m_Brand = std::make_unique<TBrandSpecifics>(0, TBrandSpecifics::BrandGeneric, 0);
    m_Features = std::make_unique<TAppFeatures>(&m_Console, m_Brand.get(), nullptr);
    SetAppFeatures(m_Features.get());
    CreateNavigationSettings();
    m_ProcessJobInfo = JobInfoPtr;
    m_JobInfo = std::make_unique<TJobInfo>();
    JobInfoPtr = m_JobInfo.get();
    m_Boundary = std::make_unique<TBoundaryController>(m_Features.get());
    m_Controller = std::make_unique<TVerdaController>(nullptr, m_Features.get());
}

void ConsoleCore::StartFeed(int count, int intervalMs)
{
    StartFeed(count, [intervalMs](int) { return intervalMs; });
}

void ConsoleCore::StartFeed(int count, std::function<int(int)> intervalMs)
{
    std::vector<int> epochs;
    for (int i = 0; i < std::min(count, int(m_Track.Epochs().size())); ++i)
        epochs.push_back(i);
    StartFeedOf(std::move(epochs), std::move(intervalMs));
}

void ConsoleCore::StartFeedOf(std::vector<int> epochs, std::function<int(int)> intervalMs)
{
    m_Feeder = std::thread([this, epochs = std::move(epochs), intervalMs = std::move(intervalMs)] {
        auto next = std::chrono::steady_clock::now();
        const int last = int(epochs.size()) - 1;
        for (int i = 0; i <= last && !m_StopFeed; ++i) {
            const QByteArray bytes = QByteArray(m_Track.Epochs()[epochs[std::size_t(i)]].bytes).replace("\n", "\r\n");
            for (int written = 0; written < bytes.size() && !m_StopFeed;) {
                const ssize_t n =
                    ::write(m_Receiver.Master(), bytes.constData() + written, size_t(bytes.size() - written));
                if (n > 0)
                    written += int(n);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            m_LastWriteAt = m_Clock.elapsed();
            {
                std::lock_guard<std::mutex> lock(m_WriteTimesLock);
                m_WriteTimes.push_back(m_LastWriteAt);
            }
            m_Fed = i + 1;
            if (i < last) {
                next += std::chrono::milliseconds(intervalMs(i + 1));
                std::this_thread::sleep_until(next);
            }
        }
    });
}

int ConsoleCore::FeedPauses(qint64 atLeastMs) const
{
    std::lock_guard<std::mutex> lock(m_WriteTimesLock);
    int pauses = 0;
    for (std::size_t i = 1; i < m_WriteTimes.size(); ++i)
        pauses += m_WriteTimes[i] - m_WriteTimes[i - 1] >= atLeastMs ? 1 : 0;
    return pauses;
}

void ConsoleCore::StopFeed()
{
    m_StopFeed = true;
    if (m_Feeder.joinable())
        m_Feeder.join();
}

QStringList ConsoleCore::LogMessages(const QString &source) const
{
    return TestSupport::LogMessages(m_Log, source);
}
