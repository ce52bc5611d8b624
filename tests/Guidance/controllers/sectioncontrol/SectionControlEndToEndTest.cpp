#include "TASCCoordinator.h"

#include "SectionControlTestSupport.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TConfigManager.h"
#include "TCoverageFile.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSUTMPosition.h"
#include "TGlobalVehImplementState.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include "FsyncSpy.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace section_control_end_to_end_test {

using SectionControlTest::CoveredPath;
using SectionControlTest::Rectangle;
using SectionControlTest::ScopedBoomPath;
using SectionControlTest::Text;

namespace {

constexpr int Sections = 8;
const TWorldPoint South(0.0f, 1.0f);

// One boom of the simulated implement with one rate channel.
class TOneBoomImplement : public TFeatureManager
{
public:
    TOneBoomImplement() : TFeatureManager(nullptr, nullptr, nullptr, nullptr) {}
    TBaseECULogic *GetECULogic(int boom) override { return boom == 0 ? &boomLogic : nullptr; }
    TBaseECURateLogic *GetRateLogic(int channel) override { return channel == 0 ? &rateLogic : nullptr; }
    QList<int> GetRateChannels(bool) override { return {0}; }

    TBaseECULogic boomLogic {0};
    TBaseECURateLogic rateLogic {0};
};

// A square field of 100 m from the origin, limited to its boundary; an eight-section
// boom of 1.5 m sections driving south along x = 50, each section switching off 0.4 s
// after the decision; a strip covered on an earlier pass over the boom's eastern half
// from y = 40 to 60; a recorded job with a prescribed rate of 120 on the boom's channel.
class SectionControlEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        m_Controller.m_featureManager = &m_Implement;
        m_Controller.SetJobActiveFlag(true);
        TSystemSettingsProxy().SetActiveJobFolder(QStringLiteral("/jobs/North"));
        m_Boundary.GetInclusionRegionCache()->StoreInclusionRegion({Rectangle(0.0f, 0.0f, 100.0f, 100.0f)});

        Set(12917, 2);
        Set(3, 1);
        Set(6572, 1);
        Set(48, Sections);
        Set(73, 50);
        Set(79, 50);
        Set(9131, 1);
        Set(6843, 0);
        // Valves that open 0.4 s late and close at once: the decision to switch on is
        // passed on at once, the decision to switch off 0.4 s later.
        for (int section = 0; section < Sections; ++section) {
            m_Config.SetParamIndexed(EParamID(1633), 0, section, 1.5, false);
            m_Config.SetParamIndexed(EParamID(4033), 0, section, 0.4, false);
            m_Config.SetParamIndexed(EParamID(5233), 0, section, 0.0, false);
        }
        m_Implement.rateLogic.SetPrescribedRate(120.0f, 0);
        {
            QWriteLocker locker(&JobInfoPtr->GetLock());
            JobInfoPtr->SetJobName(QStringLiteral("North"));
        }
    }
    void TearDown() override
    {
        {
            QWriteLocker locker(&JobInfoPtr->GetLock());
            JobInfoPtr->SetJobName(QString());
        }
        TSystemSettingsProxy().SetActiveJobFolder(QString());
        m_Controller.m_featureManager = nullptr;
        *NavigationSettings = TVehImplementState();
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    // One GPS epoch with the vehicle at y on its line, as the GPS coordinator would
    // leave the vehicle state and the GPS information.
    void Epoch(float y)
    {
        const TWorldPoint position(50.0f, y);
        TGlobalVehImplementState global;
        global.UpdatePosition(position, South);
        global.UpdateImplementPosition(South, true, true);
        TGPSInfoProxy gps;
        TGPSUTMPosition local;
        local.LocalX = position.x;
        local.LocalY = position.y;
        gps.SetUTMPosition(local);
        TGPSDataEx record;
        record.FixQuality = 4;
        record.Heading = float(M_PI);
        gps.SetGPSDataEx(record, true);
        m_Coordinator->OnGPSData();
    }

    // Epochs at y every 20 ms until the condition holds; the milliseconds it took, or -1.
    int EpochsUntil(float y, const std::function<bool()> &condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            Epoch(y);
            if (condition())
                return int(clock.elapsed());
            QThread::msleep(20);
        }
        return -1;
    }

    std::string Scheduled() const { return Text(m_Implement.boomLogic.GetScheduledSectionStates()); }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    ScopedFixedFeatures m_Features {{0}, {14}};
    TVerdaController m_Controller;
    TOneBoomImplement m_Implement;
    TBoundaryController m_Boundary {nullptr};
    std::unique_ptr<TPath> m_Path = CoveredPath({Rectangle(50.0f, 40.0f, 70.0f, 60.0f)});
    ScopedBoomPath m_Scope {0, m_Path.get()};
    std::unique_ptr<TASCCoordinator> m_Coordinator = std::make_unique<TASCCoordinator>();
};

} // namespace

TEST_F(SectionControlEndToEndTest, SectionsGoOffOverCoverageAndAtTheBoundaryAfterTheirDelay)
{
    EXPECT_GE(EpochsUntil(20.0f, [this] { return Scheduled() == "11111111"; }), 0);
    EXPECT_TRUE(m_Implement.boomLogic.IsAutoControlActive());
    // Sections 0 to 3 lie on the eastern half of the boom.
    EXPECT_EQ(Text(m_Implement.rateLogic.GetChannelSectionStates()), "11111111");

    const int overStrip = EpochsUntil(50.0f, [this] { return Scheduled() == "00001111"; });
    EXPECT_GE(overStrip, 300) << "the off command waits for the section's delay";
    const int beyondStrip = EpochsUntil(70.0f, [this] { return Scheduled() == "11111111"; });
    EXPECT_GE(beyondStrip, 0);
    EXPECT_LT(beyondStrip, 200) << "switching on is passed on without the delay";

    const int beyondField = EpochsUntil(105.0f, [this] { return Scheduled() == "00000000"; });
    EXPECT_GE(beyondField, 300);
}

TEST_F(SectionControlEndToEndTest, AppliedRatesReachTheJob)
{
    EXPECT_GE(EpochsUntil(20.0f, [this] { return Scheduled() == "11111111"; }), 0);
    // The rate logic applies its rate once its sections are on, and the next recorded
    // epoch takes it into the job.
    Epoch(20.5f);
    QReadLocker locker(&JobInfoPtr->GetLock());
    EXPECT_FLOAT_EQ(JobInfoPtr->GetMaximumAppliedRate(0), 120.0f);
}

// The boom's coverage is written once a second and then put on the medium, not left to
// the system until the job closes: a power cut takes at most the last second of it.
TEST_F(SectionControlEndToEndTest, RecordedCoverageReachesTheMediumAtEachFlush)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    const QByteArray savedDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toUtf8());
    const QString job = drive.filePath(QStringLiteral("North.cov"));
    {
        QWriteLocker locker(&m_Path->lock);
        m_Path->SetProfile(QStringLiteral("Sprayer"), QStringLiteral("Tractor"));
        m_Path->fileName = job;
    }
    const QString file = TCoverageFile::BoomFileName(job, 0);

    FsyncSpy::Reset();
    float y = 10.0f;
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(file) && clock.elapsed() < 5000) {
        Epoch(y += 0.5f);
        QThread::msleep(20);
    }
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(FsyncSpy::WasSynced(file)) << "the first flush";

    // The next flush, a second later, appends what the pass worked since and syncs again.
    const qint64 first = QFileInfo(file).size();
    FsyncSpy::Reset();
    clock.restart();
    while (QFileInfo(file).size() == first && clock.elapsed() < 5000) {
        Epoch(y += 0.5f);
        QThread::msleep(20);
    }
    EXPECT_GT(QFileInfo(file).size(), first);
    EXPECT_TRUE(FsyncSpy::WasSynced(file)) << "a later flush";

    {
        QWriteLocker locker(&m_Path->lock);
        m_Path->Close();
    }
    if (savedDrive.isNull())
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    else
        qputenv("AGTERM_INTERNAL_DRIVE", savedDrive);
}

} // namespace section_control_end_to_end_test
