/*
 * Feeds weather signals from a station object into two views, the dashboard block and the weather
 * window, and compares the texts they show. The fixture puts its station behind the controller's
 * weather pointer; the block is wired to it by hand through Connect, while the window tests emit
 * without connecting anything themselves. The block collects values and shows them at the next
 * refreshData, whereas the window updates its texts as each signal arrives. Expected delta T texts
 * come from CalculateDeltaT, whose own numbers are checked separately.
 */
#include "MapScreenEnvironment.h"

#include "EUnitsType.h"
#include "TAppUserLevels.h"
#include "TUnits.h"
#include "TDashboard.h"
#include "TWeatherAPI.h"
#include "TWeatherBlock.h"
#include "TWeatherStation.h"
#include "TestSupport.h"

#include <QListWidget>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace NMEA2000;

const QString None = QStringLiteral("---");

QStringList Repeated(int count, const QString &text)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << text;
    return texts;
}

// The central controller's weather interface, whose signals the test emits as a
// station on the bus would make it.
class TWeatherViewsTest : public ::testing::Test
{
protected:
    // The constructor body runs once both members exist, and the destructor body runs before
    // either is destroyed, so the controller does not keep a pointer to a station that is gone.
    TWeatherViewsTest() { m_Env.m_Controller.m_weatherAPI = &m_Station; }
    ~TWeatherViewsTest() override { m_Env.m_Controller.m_weatherAPI = nullptr; }

    // Call this before emitting anything a block should see. The signals are delivered directly,
    // so a handler has finished when the emit returns.
    void Connect(TWeatherBlock &block)
    {
        QObject::connect(&m_Station, &TWeatherAPI::EnabledStatusChanged, &block, &TWeatherBlock::OnEnabledStatusChanged);
        QObject::connect(&m_Station, &TWeatherAPI::NoCommsAlarmTriggered, &block,
                         &TWeatherBlock::OnNoCommsAlarmTriggered);
        QObject::connect(&m_Station, &TWeatherAPI::Wind, &block, &TWeatherBlock::OnWind);
        QObject::connect(&m_Station, &TWeatherAPI::Temperature, &block, &TWeatherBlock::OnTemperature);
        QObject::connect(&m_Station, &TWeatherAPI::Humidity, &block, &TWeatherBlock::OnHumidity);
        QObject::connect(&m_Station, &TWeatherAPI::Speed, &block, &TWeatherBlock::OnSpeed);
        QObject::connect(&m_Station, &TWeatherAPI::Heading, &block, &TWeatherBlock::OnHeading);
    }

    static QStringList Texts(const TWeatherBlock &block)
    {
        QStringList texts;
        for (int index = 0; index < block.GetInfoCount(); ++index)
            texts << block.GetInfo(index).text;
        return texts;
    }

    // Gives the expected text with one decimal. A pair outside the formula's range fails the
    // calling test here instead of silently producing the text for 0.
    static QString DeltaT(double temperature, double humidity)
    {
        double deltaT = 0.0;
        EXPECT_TRUE(CalculateDeltaT(temperature, humidity, deltaT));
        return TUnits::GetValueString(deltaT, EUnitsType(135), 1, TUnits::NoThreshold, 1.0f);
    }

    TMapScreenEnvironment m_Env;
    TWeatherAPI m_Station {nullptr};
};

} // namespace

TEST(TWeatherLinkTest, DeltaTIsTheWetBulbDepressionWithinTheFormulasRange)
{
    // The start value of -1 cannot pass for a result. Delta T is air temperature less wet bulb,
    // here 20 - 13.7 = 6.3.
    double deltaT = -1.0;
    ASSERT_TRUE(CalculateDeltaT(20.0, 50.0, deltaT));
    // Stull's wet bulb at 20 °C and 50 % is 13.7 °C.
    EXPECT_NEAR(deltaT, 6.3, 0.1);
    // Near saturation the wet bulb almost reaches the air temperature, so the difference is close
    // to 0.
    ASSERT_TRUE(CalculateDeltaT(30.0, 99.0, deltaT));
    EXPECT_NEAR(deltaT, 0.1, 0.2);
    // A refused input leaves the output argument untouched: neither 2 % humidity nor 55 °C may
    // overwrite the 7.
    double kept = 7.0;
    EXPECT_FALSE(CalculateDeltaT(20.0, 2.0, kept));
    EXPECT_FALSE(CalculateDeltaT(55.0, 50.0, kept));
    EXPECT_EQ(kept, 7.0);
    EXPECT_EQ(TWeatherAPI::FormatHumidity(47.6f), QStringLiteral("48%"));
    // A compass point covers 22.5 degrees centred on its direction, so NNE runs from 11.25 to
    // 33.75 and 22 falls inside. 359 wraps to N, and -90 is first brought to 270.
    EXPECT_EQ(TWeatherAPI::FormatWindDirection(22.0f), QStringLiteral("NNE 22\u00B0"));
    EXPECT_EQ(TWeatherAPI::FormatWindDirection(359.0f), QStringLiteral("N 359\u00B0"));
    EXPECT_EQ(TWeatherAPI::FormatWindDirection(-90.0f), QStringLiteral("W 270\u00B0"));
}

TEST_F(TWeatherViewsTest, TheBlockShowsWhatArrivedAndForgetsTheStationOnNoComms)
{
    TDashboard dashboard;
    auto *block = new TWeatherBlock(&dashboard);
    dashboard.RegisterBlock(block, EParamID(13718));
    Connect(*block);
    // The seven entries carry consecutive ids from 13719 to 13725, directly after the block's own
    // 13718.
    ASSERT_EQ(block->GetInfoCount(), 7);
    EXPECT_EQ(block->GetInfo(0).id, 13719);
    EXPECT_EQ(block->GetInfo(6).id, 13725);

    block->refreshData();
    EXPECT_EQ(Texts(*block), Repeated(7, None));

    // The inside temperature follows the outside one and the wind is apparent, so a handler that
    // ignored the source would show 30 degrees or fill the wind rows.
    emit m_Station.Temperature(TEMPERATURE_OUTSIDE, 20.0f);
    emit m_Station.Temperature(TEMPERATURE_INSIDE, 30.0f);
    emit m_Station.Wind(WIND_APPARENT, 99.0f, 10.0f);
    // Nothing shows before the next refresh.
    EXPECT_EQ(block->GetInfo(0).text, None);
    block->refreshData();
    EXPECT_EQ(block->GetInfo(0).text, TUnits::GetValueString(20.0, EUnitsType(135), 1, TUnits::NoThreshold, 1.0f));
    EXPECT_EQ(block->GetInfo(2).text, None);
    // Delta T needs the humidity too.
    EXPECT_EQ(block->GetInfo(4).text, None);

    emit m_Station.Humidity(HUMIDITY_OUTSIDE, 50.0f);
    emit m_Station.Wind(WIND_TRUE_NORTH, 12.0f, 22.0f);
    // The speed of 5.0 is shown as 18.0, a factor of 3.6. Speed and heading both get the suffix
    // -V.
    emit m_Station.Speed(5.0);
    emit m_Station.Heading(45.0);
    block->refreshData();
    const QStringList texts = Texts(*block);
    EXPECT_EQ(texts.at(1), QStringLiteral("50%"));
    EXPECT_EQ(texts.at(2), TUnits::GetValueString(12.0, EUnitsType(13), 1, TUnits::NoThreshold, 1.0f));
    EXPECT_EQ(texts.at(3), QStringLiteral("NNE 22\u00B0"));
    EXPECT_EQ(texts.at(4), DeltaT(20.0, 50.0));
    EXPECT_EQ(texts.at(5), TUnits::GetUnitValueString(EUnitsType(13), 18.0f, false, -1, nullptr) + "-V");
    EXPECT_TRUE(texts.at(5).endsWith(QStringLiteral("-V")));
    EXPECT_EQ(texts.at(6), TUnits::InternalToDisplayableFloatStr(QStringLiteral("45.0\u00B0")) + "-V");

    emit m_Station.NoCommsAlarmTriggered();
    block->refreshData();
    const QStringList lost = Texts(*block);
    // Losing communication clears the first five entries, delta T included; speed and heading keep
    // the texts they had before.
    EXPECT_EQ(lost.mid(0, 5), Repeated(5, None));
    EXPECT_EQ(lost.mid(5), texts.mid(5));

    emit m_Station.EnabledStatusChanged(false);
    EXPECT_TRUE(block->isHidden());
    emit m_Station.EnabledStatusChanged(true);
    EXPECT_FALSE(block->isHidden());
}

TEST_F(TWeatherViewsTest, TheStationShowsTheRowsAndRecomputesDeltaTOnlyOnAChange)
{
    TWeatherStation station(nullptr, nullptr);
    station.Setup();
    // The ten list items hold label and value apart: the value of row 4 sits in item 9, which is
    // why the test can overwrite that item below.
    ASSERT_EQ(station.GetList()->count(), 10);
    for (int row = 0; row < TWeatherStation::Rows; ++row)
        EXPECT_EQ(station.GetValueText(row), None) << row;

    emit m_Station.Temperature(TEMPERATURE_OUTSIDE, 20.0f);
    // Temperature alone gives no delta T. The humidity that follows completes the pair, and the
    // text appears without a refresh.
    EXPECT_EQ(station.GetValueText(4), None);
    emit m_Station.Humidity(HUMIDITY_OUTSIDE, 50.0f);
    EXPECT_EQ(station.GetValueText(1), QStringLiteral("50%"));
    EXPECT_EQ(station.GetValueText(4), DeltaT(20.0, 50.0));

    // The same temperature again leaves delta T alone; a new humidity recomputes it.
    station.GetList()->item(9)->setText(QStringLiteral("kept"));
    // The marker text would be lost if the repeated 20 degrees caused a new calculation.
    emit m_Station.Temperature(TEMPERATURE_OUTSIDE, 20.0f);
    EXPECT_EQ(station.GetValueText(4), QStringLiteral("kept"));
    emit m_Station.Humidity(HUMIDITY_OUTSIDE, 60.0f);
    EXPECT_EQ(station.GetValueText(4), DeltaT(20.0, 60.0));
    // Out of the formula's range: the last delta T stays.
    emit m_Station.Humidity(HUMIDITY_OUTSIDE, 1.0f);
    EXPECT_EQ(station.GetValueText(4), DeltaT(20.0, 60.0));

    emit m_Station.Wind(WIND_TRUE_NORTH, 12.0f, 180.0f);
    EXPECT_EQ(station.GetValueText(3), QStringLiteral("S 180\u00B0"));
    // Magnetic wind must not replace the true wind's direction, so the row still reads 180 degrees
    // after 90 arrives.
    emit m_Station.Wind(WIND_MAGNETIC_NORTH, 1.0f, 90.0f);
    EXPECT_EQ(station.GetValueText(3), QStringLiteral("S 180\u00B0"));

    emit m_Station.NoCommsAlarmTriggered();
    for (int row = 0; row < TWeatherStation::Rows; ++row)
        EXPECT_EQ(station.GetValueText(row), None) << row;
}

TEST_F(TWeatherViewsTest, TheRowsShareTheListsHeight)
{
    TWeatherStation station(nullptr, nullptr);
    station.Setup();
    for (int height : {330, 415}) {
        station.resize(220, height);
        station.show();
        // The resize reaches the list's layout through events, so they are handled before the
        // height is read.
        QCoreApplication::processEvents();
        // The division drops the remainder, so rows may leave up to nine pixels of the list
        // unused. The check for more than 0 keeps a list without height from passing trivially.
        const int row = station.GetList()->height() / 10;
        ASSERT_GT(row, 0);
        for (int index = 0; index < 10; ++index)
            EXPECT_EQ(station.GetList()->item(index)->sizeHint().height(), row) << height << " " << index;
    }
}

TEST_F(TWeatherViewsTest, InSimulationTheDirectionGoesRoundTheCompassInThirtyTwoSteps)
{
    // The simulation parameter is set before the window is built and set up, since the timer is
    // expected right after Setup.
    m_Env.SetParam(6581, true);
    TWeatherStation station(nullptr, nullptr);
    station.Setup();
    ASSERT_TRUE(station.GetTimer());
    EXPECT_EQ(station.GetTimer()->interval(), 2000);
    // The window's timer runs while the station is shown.
    station.ShowWindow(false);
    QSignalSpy ticks(station.GetTimer(), &QTimer::timeout);
    // With an interval of 2000 ms, a wait of up to 3000 ms covers the first tick and ends before a
    // second one is due.
    ASSERT_TRUE(ticks.wait(3000));
    EXPECT_EQ(station.GetValueText(3), TWeatherAPI::FormatWindDirection(5.625f));

    // The timer's slot, further round: each step 11.25 degrees, back at the start after 32.
    QStringList directions;
    for (int step = 1; step <= 32; ++step) {
        // The slot is called by name and runs at once, being in the same thread. The event loop
        // does not run between the calls, so the timer adds no step of its own.
        QMetaObject::invokeMethod(&station, "OnTimer");
        directions << station.GetValueText(3);
    }
    // The first tick already left 5.625. Step 1 gives 16.875, step 31 gives 5.625 + 31 * 11.25 =
    // 354.375, and step 32 passes 360 and returns to 5.625. List index n holds step n + 1.
    EXPECT_EQ(directions.at(0), TWeatherAPI::FormatWindDirection(16.875f));
    EXPECT_EQ(directions.at(30), TWeatherAPI::FormatWindDirection(354.375f));
    EXPECT_EQ(directions.at(31), TWeatherAPI::FormatWindDirection(5.625f));
}

TEST_F(TWeatherViewsTest, TheStationIsOpenOnlyWithABusChosen)
{
    TAppUserLevels levels(nullptr);
    TWeatherStation station(nullptr, &levels);
    EXPECT_FALSE(station.IsAccessible());
    // The user levels stay as they were, so parameter 16446 alone turns the answer from closed to
    // open.
    m_Env.SetParam(16446, 1);
    EXPECT_TRUE(station.IsAccessible());
}
