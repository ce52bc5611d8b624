#include "TGPSDiagnosticInfo.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TLocalTime.h"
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

TEST(TGPSDiagnosticInfoTest, StartsEmptyAtTheConsoleTimeOfDay)
{
    // Two hours off the system clock, so the system's own time of day would show.
    const int offset = TLocalTime::GetOffset();
    TLocalTime::SetOffset(7200);
    const TGPSDiagnosticInfo info;
    const QTime consoleTime = TLocalTime::currentTime();
    TLocalTime::SetOffset(offset);

    EXPECT_EQ(info.GetValue1(), 0.0f);
    EXPECT_EQ(info.GetValue2(), 0.0f);
    EXPECT_EQ(info.GetValue3(), 0.0f);
    EXPECT_EQ(info.GetValue4(), 0.0f);
    EXPECT_EQ(info.GetCount(), 0);
    EXPECT_TRUE(info.GetText1().isEmpty());
    EXPECT_TRUE(info.GetText2().isEmpty());
    EXPECT_TRUE(info.GetText3().isEmpty());
    // Across midnight the two times of day lie almost a day apart.
    const int apart = std::abs(info.GetTime().secsTo(consoleTime));
    EXPECT_TRUE(apart <= 2 || apart >= 86398) << apart;
}
