#include "GPSCoordinatorHarness.h"

#include "TDiagnosticAddressManager.h"
#include "TQuillonAPI.h"
#include "TUnitAbbreviations.h"

namespace {

// The diagnostics' GPS rows read what the receiver sent through the real port, parser,
// coordinator and information object.
using TDiagnosticGPSValuesTest = GPSCoordinatorTest;

QString ValueText(int code, int *status = nullptr)
{
    QString text;
    TDiagnosticAddressManager::GetValue(DiagnosticGPS, code, &text, nullptr, status);
    return text;
}

TEST_F(TDiagnosticGPSValuesTest, TheReceiversSentencesGiveThePositionSatelliteAndFixRows)
{
    TUnitAbbreviations::Initialize();
    TQuillonAPI receiver;
    m_Controller.m_gpsAPI = &receiver;
    StartCoordinator();
    EXPECT_EQ(ValueText(1), QStringLiteral("---")) << "no fix yet";
    EXPECT_EQ(ValueText(0), QStringLiteral("Disconnected"));

    Send(GSV("GP", 9, 1) + GSV("GL", 7, 65));
    Acquire();
    int status = -1;
    // 48 deg 07.038 min north, 11 deg 31 min east: UTM zone 32 north, eight satellites.
    const double latitude = TDiagnosticAddressManager::GetValue(DiagnosticGPS, 1, nullptr, nullptr, nullptr);
    EXPECT_NEAR(latitude, 48.0 + 7.038 / 60.0, 1e-6);
    EXPECT_EQ(ValueText(1), QStringLiteral("48.1173"));
    EXPECT_EQ(ValueText(3, &status), QStringLiteral("32N"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ValueText(12, &status), QStringLiteral("8"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ValueText(13), QStringLiteral("9"));
    EXPECT_EQ(ValueText(14), QStringLiteral("7"));
    EXPECT_EQ(ValueText(15, &status), QStringLiteral("GPS"));
    EXPECT_EQ(status, 0);

    // The receiver answers once it has named its firmware.
    receiver.HandleReply("RE%1%2.45");
    EXPECT_EQ(ValueText(0, &status), QStringLiteral("Connected"));
    EXPECT_EQ(status, 0);

    Send(GGA(NextTime(), "4807.038", "01131.000", 0) + VTG());
    EXPECT_EQ(ValueText(1), QStringLiteral("---"));
    EXPECT_EQ(ValueText(15, &status), QStringLiteral("No GPS"));
    EXPECT_EQ(status, 3);
    m_Controller.m_gpsAPI = nullptr;
}

} // namespace
