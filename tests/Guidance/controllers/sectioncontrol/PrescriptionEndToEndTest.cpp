#include "PrescriptionTestSupport.h"
#include "TConfigManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TJobInfoScope.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVRCThread.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QWriteLocker>

#include <gtest/gtest.h>

namespace {


// An implement whose one rate channel may take prescriptions.
class TPrescriptionImplement : public PrescriptionTest::TRateImplement
{
public:
    TPrescriptionImplement() : TRateImplement(1) {}
    bool IsVRCAvailable(QString *) override { return true; }
};

// A job with one shapefile prescription on channel 0, in a real job folder; the feature
// manager runs the prescription thread, the job's entries are assigned by a queued pass
// and GPS epochs arrive as queued calls while the vehicle drives north at 5 m/s.
TEST(PrescriptionEndToEndTest, TheChannelGetsThePolygonRateAheadAndTheDefaultAfterGPSLoss)
{
    TConfigManager config;
    TUserLogAccessor log;
    TJobInfo job;
    ConfigManager = &config;
    UserLogAccessorPtr = &log;
    const TJobInfoScope ownJob(&job);
    PrescriptionTest::SetReference();
    TVerdaController controller;
    TPrescriptionImplement implement;
    controller.m_featureManager = &implement;
    // The rate change takes 2 s to reach the ground; 80 per hectare outside the map.
    config.SetParam(EParamID(6942), 3.0, false);
    config.SetParam(EParamID(6951), 1.0, false);
    config.SetParam(EParamID(14064), 1.0, false);
    config.SetParam(EParamID(14073), 80.0, false);

    QTemporaryDir folder;
    ASSERT_TRUE(PrescriptionTest::MakeSeedMapJob(job, folder.filePath(QStringLiteral("North"))));
    TVRCThread *thread = PrescriptionTest::StartWithJobMaps(implement);
    ASSERT_NE(thread, nullptr);

    // 8 m south of the map's edge, where the implement is in 2 s, 10 m on.
    PrescriptionTest::TRecordingRateLogic &logic = implement.Logic(0);
    PrescriptionTest::SetVehicle(TWorldPoint(50.0f, -12.0f), 5.0f, 4);
    QMetaObject::invokeMethod(thread, "OnGPSDataAvailable", Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    while (logic.Rates().isEmpty() && clock.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_EQ(logic.Rates().size(), 1);
    EXPECT_FLOAT_EQ(logic.Rates().first(), 150.0f);

    // GPS is lost: within a few seconds the timer sends the default rate.
    PrescriptionTest::SetVehicle(TWorldPoint(50.0f, -12.0f), 5.0f, 0);
    QMetaObject::invokeMethod(thread, "OnGPSDataAvailable", Qt::QueuedConnection);
    clock.restart();
    while (logic.Rates().size() < 2 && clock.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_GE(logic.Rates().size(), 2);
    EXPECT_FLOAT_EQ(logic.Rates().at(1), 80.0f);

    implement.DeleteVRCThread();
    *NavigationSettings = TVehImplementState();
    TGPSInfoProxy().Reset();
    UserLogAccessorPtr = nullptr;
    ConfigManager = nullptr;
}

} // namespace
