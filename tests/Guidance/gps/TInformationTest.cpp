#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TVerdaController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(TInformationTest, JobPartIsReachableFromTheStart)
{
    // Static initialisation has built the information object before main.
    ASSERT_NE(JobInfoPtr, nullptr);
    QWriteLocker locker(&JobInfoPtr->GetLock());
    JobInfoPtr->SetJobName(QStringLiteral("North field"));
    EXPECT_EQ(JobInfoPtr->GetJobName(), QStringLiteral("North field"));
    JobInfoPtr->SetJobName(QString());
}

TEST(TInformationTest, AlphaFirmwareNoticeReachesTheControllerWhenThereIsOne)
{
    ASSERT_EQ(VerdaControllerPtr, nullptr);
    NotifyReceiverAlphaFirmware(); // nobody to tell: nothing happens

    TVerdaController controller;
    QSignalSpy spy(&controller, &TVerdaController::GPSReceiverAlphaFirmwareVersion);
    NotifyReceiverAlphaFirmware();
    EXPECT_EQ(spy.count(), 1);
}
