#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "TGPS.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSUTMPosition.h"
#include "TMiniWindow.h"
#include "TPopupWindow.h"
#include "TPushButton.h"
#include "ScreenGlobals.h"
#include "TRTKDiagnostics.h"
#include "TSatelliteInfoProxy.h"
#include "TStevraAPI.h"
#include "TScreenNavigator.h"
#include "TSharedPixmapManager.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"

#include <QTableWidget>

#include <cmath>

namespace {

const QString Placeholder = TMiniWindow::GetPlaceholderText();

// The GPS window beside the central controller, whose receiver and steering interfaces
// the test chooses; the diagnostics pop-up registered under its screen id.
class TGPSTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        TVerdaController &controller = Build({});
        controller.m_gpsAPI = &m_Receiver;
        controller.m_steeringAPI = nullptr;
        m_Config.SetParam(EParamID(12570), 3, false);
        m_Config.SetParam(EParamID(12571), 0, false);
        m_Config.SetParam(EParamID(12664), false, false);
        m_Config.SetParam(EParamID(12742), true, false);
        TScreenNavigator::AddScreen<TRTKDiagnostics>(TRTKDiagnostics::ScreenId, nullptr);
        Fix(4, 60);
    }

    void TearDown() override
    {
        m_Window.reset();
        TScreenNavigator::RemoveScreen(TRTKDiagnostics::ScreenId);
        m_Controller->m_gpsAPI = nullptr;
        m_Controller->m_steeringAPI = nullptr;
        TGPSInfoProxy().SetGPSDataEx(TGPSDataEx(), true);
        TSatelliteInfoProxy().SetSatelliteSummary(SSatelliteSummary());
        ControllerConsole::TearDown();
    }

    TGPS &Window()
    {
        if (!m_Window) {
            m_Window = std::make_unique<TGPS>(nullptr, nullptr);
            m_Window->Setup();
        }
        return *m_Window;
    }

    void Fix(int quality, int accuracy, float speed = 0.0f, bool reversing = false)
    {
        TGPSDataEx record;
        record.FixQuality = quality;
        record.Accuracy = quint8(accuracy);
        record.Latitude = 52.5;
        record.Longitude = 5.25;
        record.Speed = speed;
        record.Reversing = reversing;
        // Without a fresh course the information keeps the record's travel direction.
        TGPSInfoProxy().SetGPSDataEx(record, false);
    }

    void Northing(double northing)
    {
        TGPSUTMPosition utm;
        utm.Northing = northing;
        utm.Easting = 500000.0;
        utm.Zone = 31;
        TGPSInfoProxy().SetUTMPosition(utm);
    }

    void Satellites(int used, int age, float hdop)
    {
        SSatelliteSummary summary;
        summary.SatellitesUsed = quint8(used);
        summary.CorrectionAge = age;
        summary.HDOP = hdop;
        TSatelliteInfoProxy().SetSatelliteSummary(summary);
    }

    TWindow *Diagnostics() const { return TScreenNavigator::GetScreen(TRTKDiagnostics::ScreenId); }

    TScriptedReceiver m_Receiver;
    TScriptedSteering m_Steering;
    std::unique_ptr<TGPS> m_Window;
};

TEST_F(TGPSTest, NorthingCarriesTheHemisphereInTheEastingRow)
{
    struct SCase
    {
        double northing;
        QString shown;
        QString easting;
    };
    const SCase cases[] = {
        {10000000.0, QStringLiteral("10000000.00"), QStringLiteral("500000.00 (31 S)")},
        {10000000.01, QStringLiteral("0.01"), QStringLiteral("500000.00 (31 N)")},
        {5800000.0, QStringLiteral("5800000.00"), QStringLiteral("500000.00 (31 S)")},
    };
    for (const SCase &c : cases) {
        Northing(c.northing);
        Window().RefreshData();
        EXPECT_EQ(Window().GetValueText(TGPS::PositionPage, 3), c.shown) << c.northing;
        EXPECT_EQ(Window().GetValueText(TGPS::PositionPage, 2), c.easting) << c.northing;
    }
}

TEST_F(TGPSTest, WithoutAFixThePositionAndOrientationShowNothing)
{
    Northing(10000000.01);
    Satellites(9, 3, 0.8f);
    Fix(0, 0);
    Window().RefreshData();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Window().GetValueText(TGPS::PositionPage, row), Placeholder) << row;
        EXPECT_EQ(Window().GetValueText(TGPS::OrientationPage, row), Placeholder) << row;
    }
    EXPECT_EQ(Window().GetSatellitesButton()->GetIconName(), QStringLiteral("Dashboard_gps_SATicon_Gray"));
    EXPECT_EQ(Window().GetSatellitesButton()->text(), QStringLiteral("0"));
    EXPECT_EQ(Window().GetValueText(TGPS::AccuracyPage, 1), Placeholder);
    EXPECT_EQ(Window().GetValueText(TGPS::AccuracyPage, 2), Placeholder);
    EXPECT_EQ(Window().GetCurrentRtkIcon(), TGPS::GrayIcon);
}

TEST_F(TGPSTest, TheTravelArrowNeedsAnIntegratedReceiverOrReverseDetectionAndMovement)
{
    struct SCase
    {
        int type;
        bool reverseDetection;
        float speed;
        bool reversing;
        QString suffix;
    };
    const QString up = QStringLiteral("   ") + QChar(0x25B2);
    const QString down = QStringLiteral("   ") + QChar(0x25BC);
    const SCase cases[] = {
        {5, false, 2.0f, false, up},   {2, false, 2.0f, true, down}, {3, true, 2.0f, true, down},
        {3, false, 2.0f, true, {}},    {5, false, 0.0f, true, {}},   {4, true, -0.5f, false, up},
    };
    m_Steering.roll = 1.5;
    m_Steering.pitch = -0.25;
    for (const SCase &c : cases) {
        m_Config.SetParam(EParamID(12570), c.type, false);
        m_Config.SetParam(EParamID(12664), c.reverseDetection, false);
        m_Controller->m_steeringAPI = &m_Steering;
        Fix(4, 60, c.speed, c.reversing);
        Window().RefreshData();
        const QString speed = Window().GetValueText(TGPS::OrientationPage, 2);
        const bool withArrow = speed.endsWith(up) || speed.endsWith(down);
        EXPECT_EQ(withArrow ? speed.right(4) : QString(), c.suffix) << c.type << " " << c.speed;
        const bool oriented = c.type == 5 || c.type == 2 || c.reverseDetection;
        EXPECT_EQ(Window().GetValueText(TGPS::OrientationPage, 3),
                  oriented ? QStringLiteral("1.50° / -0.25°") : Placeholder)
            << c.type;
    }
}

TEST_F(TGPSTest, AnIntegratedReceiverWithoutSteeringShowsLevelRollAndKeepsTheIcon)
{
    m_Config.SetParam(EParamID(12571), 14, false);
    Fix(4, 60);
    Window().RefreshData();
    ASSERT_EQ(Window().GetCurrentRtkIcon(), TGPS::GreenIcon);

    m_Config.SetParam(EParamID(12570), 5, false);
    Fix(1, 60);
    Window().RefreshData();
    EXPECT_EQ(Window().GetValueText(TGPS::OrientationPage, 3), QStringLiteral("0.00° / 0.00°"));
    EXPECT_EQ(Window().GetCurrentRtkIcon(), TGPS::GreenIcon);
}

TEST_F(TGPSTest, HeadingIsShownInDegreesAsReported)
{
    TGPSDataEx record;
    record.FixQuality = 1;
    record.Heading = float(-M_PI / 2);
    TGPSInfoProxy().SetGPSDataEx(record, false);
    Window().RefreshData();
    EXPECT_EQ(Window().GetValueText(TGPS::OrientationPage, 1), QStringLiteral("-90.0°"));
}

TEST_F(TGPSTest, SatellitesIconFollowsTheAccuracy)
{
    const std::pair<int, const char *> cases[] = {
        {50, "Dashboard_gps_SATicon"},        {49, "Dashboard_gps_SATicon_Yellow"},
        {10, "Dashboard_gps_SATicon_Yellow"}, {9, "Dashboard_gps_SATicon_Red"},
        {0, "Dashboard_gps_SATicon_Red"},
    };
    Satellites(11, 0, 0.9f);
    for (const auto &c : cases) {
        Fix(1, c.first);
        Window().RefreshData();
        EXPECT_EQ(Window().GetSatellitesButton()->GetIconName(), QLatin1String(c.second)) << c.first;
        EXPECT_EQ(Window().GetSatellitesButton()->text(), QStringLiteral("11"));
    }
}

// Each satellites icon the window shows is a picture: a flat stand-in would have the
// button print the picture's file name over it.
TEST_F(TGPSTest, EverySatellitesIconIsAPicture)
{
    for (const char *name : {"Dashboard_gps_SATicon", "Dashboard_gps_SATicon_Yellow", "Dashboard_gps_SATicon_Red",
                             "Dashboard_gps_SATicon_Gray"}) {
        SCOPED_TRACE(name);
        const QPixmap picture = TSharedPixmapManager::GetNamedPixmap(QLatin1String(name));
        ASSERT_FALSE(picture.isNull());
        EXPECT_FALSE(TSharedPixmapManager::IsPlainStandIn(picture));
    }
}

TEST_F(TGPSTest, CorrectionAgeNeedsADifferentialFixAndAPlausibleAge)
{
    const QString seconds = TUnitAbbreviations::UnitAbbreviations[128];
    struct SCase
    {
        int quality;
        int age;
        QString shown;
    };
    const SCase cases[] = {
        {2, 998, QStringLiteral("998 ") + seconds},
        {2, 999, Placeholder},
        {1, 3, Placeholder},
        {4, 0, QStringLiteral("0 ") + seconds},
    };
    for (const SCase &c : cases) {
        Satellites(8, c.age, 1.26f);
        Fix(c.quality, 60);
        Window().RefreshData();
        EXPECT_EQ(Window().GetValueText(TGPS::AccuracyPage, 1), c.shown) << c.quality << " " << c.age;
        EXPECT_EQ(Window().GetValueText(TGPS::AccuracyPage, 2), QStringLiteral("1.3"));
    }
}

TEST_F(TGPSTest, FixNameComesFromTheReceiverOrTheWindowsOwnTable)
{
    m_Receiver.fixName = QStringLiteral("OmniSTAR HP/XP");
    m_Config.SetParam(EParamID(12571), 18, false);
    Fix(5, 60);
    Window().RefreshData();
    EXPECT_EQ(Window().GetValueText(TGPS::AccuracyPage, 0), QStringLiteral("OmniSTAR G2/G2"));
    m_Config.SetParam(EParamID(12571), 9, false);
    Window().RefreshData();
    EXPECT_EQ(Window().GetValueText(TGPS::AccuracyPage, 0), QStringLiteral("OmniSTAR HP/XP"));

    m_Controller->m_gpsAPI = nullptr;
    const std::pair<int, const char *> fallback[] = {
        {0, "Invalid"}, {2, "DGPS"}, {5, "Float RTK"}, {8, "Simulation"}, {9, "Unknown"},
    };
    for (const auto &c : fallback) {
        Fix(c.first, 60);
        Window().RefreshData();
        EXPECT_EQ(Window().GetValueText(TGPS::AccuracyPage, 0), QLatin1String(c.second)) << c.first;
    }
}

TEST_F(TGPSTest, CorrectionIconFollowsSourceQualityAndTheSteeringVerdict)
{
    struct SCase
    {
        int type;
        int source;
        int quality;
        bool accuracyGood;
        TGPS::ERtkIcon icon;
    };
    const SCase cases[] = {
        {3, 0, 4, true, TGPS::GrayIcon},    {3, 14, 0, true, TGPS::GrayIcon},   {3, 23, 4, true, TGPS::GrayIcon},
        {3, 1, 1, true, TGPS::RedIcon},     {3, 1, 2, true, TGPS::GreenIcon},   {5, 2, 4, false, TGPS::YellowIcon},
        {3, 14, 4, true, TGPS::GreenIcon},  {3, 14, 5, true, TGPS::RedIcon},    {3, 9, 5, true, TGPS::GreenIcon},
        {3, 22, 2, true, TGPS::RedIcon},    {3, 3, 2, true, TGPS::GreenIcon},   {3, 20, 4, true, TGPS::RedIcon},
        {5, 16, 4, false, TGPS::YellowIcon}, {5, 16, 5, false, TGPS::RedIcon},  {5, 16, 4, true, TGPS::GreenIcon},
        {2, 8, 5, false, TGPS::YellowIcon}, {4, 14, 4, false, TGPS::GreenIcon},
    };
    m_Controller->m_steeringAPI = &m_Steering;
    for (const SCase &c : cases) {
        m_Config.SetParam(EParamID(12570), c.type, false);
        m_Config.SetParam(EParamID(12571), c.source, false);
        m_Steering.accuracyGood = c.accuracyGood;
        Fix(c.quality, 60);
        Window().RefreshData();
        EXPECT_EQ(Window().GetCurrentRtkIcon(), c.icon)
            << "type " << c.type << " source " << c.source << " quality " << c.quality;
    }
}

TEST_F(TGPSTest, DiagnosticsButtonsFollowTheSourceAndTheReceiversCapabilities)
{
    struct SCase
    {
        int source;
        bool rtk;
        bool lband;
        bool cellular;
    };
    const SCase cases[] = {
        {14, true, false, false}, {15, true, false, false}, {16, true, false, true}, {20, true, false, false},
        {21, true, false, true},  {7, false, true, false},  {18, false, true, false}, {22, false, true, false},
        {3, false, false, false}, {23, false, false, false},
    };
    m_Receiver.rtk = m_Receiver.lband = m_Receiver.cellular = true;
    for (const SCase &c : cases) {
        m_Config.SetParam(EParamID(12571), c.source, false);
        Window().show();
        EXPECT_EQ(Window().IsRtkAvailable(), c.rtk) << c.source;
        EXPECT_EQ(Window().IsLBandAvailable(), c.lband) << c.source;
        EXPECT_EQ(Window().IsCellularAvailable(), c.cellular) << c.source;
        EXPECT_EQ(Window().GetRtkButton()->isHidden(), !c.rtk) << c.source;
        EXPECT_EQ(Window().GetCellularButton()->isHidden(), !c.cellular) << c.source;
        Window().hide();
    }
    m_Config.SetParam(EParamID(12571), 22, false);
    Window().show();
    EXPECT_EQ(Window().GetLBandButton()->text(), QStringLiteral("TerraSTAR"));
    EXPECT_EQ(Window().GetLBandButton()->toolTip(), QStringLiteral("Open TerraSTAR Diagnostics"));
    Window().hide();

    // A receiver that offers no diagnostics shows no button for any source.
    m_Receiver.rtk = m_Receiver.lband = m_Receiver.cellular = false;
    m_Config.SetParam(EParamID(12571), 16, false);
    Window().show();
    EXPECT_FALSE(Window().IsRtkAvailable() || Window().IsLBandAvailable() || Window().IsCellularAvailable());
}

TEST_F(TGPSTest, ButtonsOpenThePopUpForTheirSourceAndLosingOneClosesIt)
{
    m_Receiver.rtk = m_Receiver.cellular = true;
    m_Config.SetParam(EParamID(12571), 16, false);
    Window().show();
    auto *diagnostics = static_cast<TRTKDiagnostics *>(Diagnostics());
    Window().GetCellularButton()->click();
    EXPECT_EQ(diagnostics->GetSourceName(), QStringLiteral("Cellular"));
    Window().GetRtkButton()->click();
    EXPECT_EQ(diagnostics->GetSourceName(), QStringLiteral("RTK"));
    EXPECT_TRUE(diagnostics->isVisible());

    // The next check of the buttons finds the cellular one gone and closes the pop-up.
    Window().hide();
    m_Config.SetParam(EParamID(12571), 14, false);
    Window().show();
    EXPECT_FALSE(diagnostics->isVisible());
}

TEST_F(TGPSTest, SatellitesOpenModalOnANarrowScreen)
{
    TScreenNavigator::AddScreen<TPopupWindow>(TGPS::SatellitesScreen, nullptr);
    TWindow *satellites = TScreenNavigator::GetScreen(TGPS::SatellitesScreen);
    const int width = SCREEN_WIDTH;
    for (const auto &[screenWidth, modal] : {std::pair(800, true), std::pair(1024, false)}) {
        SCREEN_WIDTH = screenWidth;
        Window().GetSatellitesButton()->click();
        EXPECT_TRUE(satellites->isVisible()) << screenWidth;
        EXPECT_EQ(satellites->isModal(), modal) << screenWidth;
        satellites->hide();
    }
    SCREEN_WIDTH = width;
    TScreenNavigator::RemoveScreen(TGPS::SatellitesScreen);
}

TEST_F(TGPSTest, ChangingTheCorrectionSourceClosesTheDiagnostics)
{
    m_Receiver.rtk = true;
    m_Config.SetParam(EParamID(12571), 14, false);
    Window().show();
    Window().GetRtkButton()->click();
    ASSERT_TRUE(Diagnostics()->isVisible());
    m_Config.SetParam(EParamID(12571), 15, true);
    EXPECT_FALSE(Diagnostics()->isVisible());
    // The buttons themselves wait for the next check.
    EXPECT_TRUE(Window().IsRtkAvailable());
}

TEST_F(TGPSTest, HRMSRowIsDecidedOnceAtSetUp)
{
    m_Receiver.hrmsSupported = true;
    m_Receiver.hrmsKnown = true;
    m_Receiver.hrms = 0.05f;
    Window().RefreshData();
    EXPECT_TRUE(Window().IsHRMSRowShown());
    EXPECT_EQ(Window().GetValueText(TGPS::AccuracyPage, 3), TUnits::GetDistanceString(0.05f, false, -1, nullptr));
    m_Receiver.hrmsKnown = false;
    Window().RefreshData();
    EXPECT_EQ(Window().GetValueText(TGPS::AccuracyPage, 3), Placeholder);

    m_Receiver.hrmsSupported = false;
    EXPECT_TRUE(Window().IsHRMSRowShown());
    m_Window.reset();
    EXPECT_FALSE(Window().IsHRMSRowShown());
    m_Controller->m_gpsAPI = nullptr;
    m_Window.reset();
    EXPECT_FALSE(Window().IsHRMSRowShown());
}

TEST_F(TGPSTest, TabsSwitchPageAndTitle)
{
    Window().OnTabButtonClicked(TGPS::AccuracyPage);
    EXPECT_EQ(Window().GetCurrentTab(), TGPS::AccuracyPage);
    EXPECT_EQ(Window().GetTitle(), QStringLiteral("GPS Accuracy"));
    Window().OnTabButtonClicked(7);
    EXPECT_EQ(Window().GetCurrentTab(), TGPS::AccuracyPage);
    Window().show();
    EXPECT_EQ(Window().GetTitle(), QStringLiteral("GPS Accuracy"));
}

// The Sable-4 through the steering link over the stand-in controller library, whose
// status reports the position accuracy as good.
TEST_F(TGPSTest, TheIntegratedReceiverTakesTheAccuracyVerdictFromTheSteeringLink)
{
    TStevraAPI stevra(5);
    ASSERT_TRUE(stevra.IsSteeringLinkAvailable());
    m_Controller->m_gpsAPI = &stevra;
    m_Controller->m_steeringAPI = &stevra;
    m_Config.SetParam(EParamID(12570), 5, false);
    m_Config.SetParam(EParamID(12571), 16, false);
    for (const auto &[quality, icon] : {std::pair(4, TGPS::GreenIcon), std::pair(5, TGPS::RedIcon)}) {
        Fix(quality, 60);
        Window().RefreshData();
        EXPECT_EQ(Window().GetCurrentRtkIcon(), icon) << quality;
    }
    Window().show();
    EXPECT_EQ(Window().IsRtkAvailable(), stevra.HasRTKDiagnostics());
    EXPECT_EQ(Window().IsCellularAvailable(), stevra.HasCellularDiagnostics());
    Window().hide();
    m_Controller->m_gpsAPI = nullptr;
    m_Controller->m_steeringAPI = nullptr;
}

} // namespace
