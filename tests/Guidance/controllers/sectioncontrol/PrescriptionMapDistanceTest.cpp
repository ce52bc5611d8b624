#include "PrescriptionTestSupport.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TJobInfoScope.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVRCThread.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"
#include "TVerdaEventManager.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWriteLocker>

#include <gtest/gtest.h>

namespace {


class TMapImplement : public PrescriptionTest::TRateImplement
{
public:
    TMapImplement() : TRateImplement(1) {}
    bool IsVRCAvailable(QString *) override { return true; }
};

// Only the core feature, under which the event manager registers its alarms.
class CoreFeatures : public TAppFeatures
{
public:
    bool IsAvailable(EFeature feature) const override { return int(feature) == 0; }
    bool IsEnabled(EFeature) const override { return false; }
};

TAlarm *AlarmById(TAlarmManager *alarms, int id)
{
    for (TAlarm *alarm : alarms->findChildren<TAlarm *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (alarm->GetParamID() == id)
            return alarm;
    }
    return nullptr;
}

// A loaded prescription map stays while the vehicle works near it; once the vehicle is
// more than 15 km from it, the once-a-second check unloads its channel and names it in
// the "Prescription Map Distant" alarm.
TEST(PrescriptionMapDistanceTest, AMapFarFromTheVehicleIsUnloadedAndNamed)
{
    TConfigManager config;
    TUserLogAccessor log;
    TJobInfo job;
    ConfigManager = &config;
    UserLogAccessorPtr = &log;
    const TJobInfoScope ownJob(&job);
    PrescriptionTest::SetReference();
    config.SetParam(EParamID(13057), true, false);
    TVerdaController controller;
    TMapImplement implement;
    controller.m_featureManager = &implement;

    QTemporaryDir folder;
    ASSERT_TRUE(PrescriptionTest::MakeSeedMapJob(job, folder.filePath(QStringLiteral("North"))));
    TVRCThread *thread = PrescriptionTest::StartWithJobMaps(implement);
    ASSERT_NE(thread, nullptr);

    CoreFeatures features;
    {
        TVerdaEventManager events(&features);
        // The map check waits for the first GPS reference data.
        events.CheckDriftCorrection();
        QSignalSpy unloaded(&controller, &TVerdaController::UnLoadVRCChannel);
        TAlarm *distant = AlarmById(controller.m_alarmManager, 13057);
        ASSERT_NE(distant, nullptr);

        PrescriptionTest::SetVehicle(TWorldPoint(50.0f, -12.0f), 5.0f, 4);
        events.CheckPrescriptionMapDistance();
        EXPECT_TRUE(unloaded.isEmpty());
        EXPECT_FALSE(distant->IsAlarmTriggered());

        // A jump that far is taken up from the second epoch on.
        for (int epoch = 0; epoch < 2; ++epoch)
            PrescriptionTest::SetVehicle(TWorldPoint(50.0f, 20000.0f), 5.0f, 4);
        ASSERT_GT(TGPSInfoProxy().GetPosition().y, 19000.0f);
        events.CheckPrescriptionMapDistance();
        ASSERT_EQ(unloaded.size(), 1);
        EXPECT_EQ(unloaded.first().first().toInt(), 0);
        EXPECT_TRUE(distant->IsAlarmTriggered());
        EXPECT_EQ(distant->GetAlarmLongString(),
                  QStringLiteral(" \"seed\"  Prescription map is very far from the current GPS position."));
    }

    implement.DeleteVRCThread();
    *NavigationSettings = TVehImplementState();
    TGPSInfoProxy().Reset();
    UserLogAccessorPtr = nullptr;
    ConfigManager = nullptr;
}

} // namespace
