/*
 * Changes the weather-station setting while the controller runs and polls until the weather
 * interface reports the expected bus.
 */
#include "ControllerConsole.h"

#include "TISO_Manager.h"
#include "TWeatherAPI.h"
#include "TestSupport.h"

namespace {

constexpr int WeatherFeature = 100;
constexpr int HardKeyBoxFeature = 44;

} // namespace

// The weather-station setting picks the bus the station is on: 0 none, 2 the ECU bus,
// 3 the box bus, any other the ISO bus.
TEST_F(ControllerConsole, TheWeatherStationSettingChoosesTheStationsBus)
{
    m_Config.SetParam(EParamID(6565), 0, false);
    m_Config.SetParam(EParamID(16446), 2, false);
    TVerdaController &controller = Build({WeatherFeature}, {HardKeyBoxFeature});
    TISO_Manager *manager = controller.m_isoManager;
    TWeatherAPI *weather = controller.GetWeatherAPI();
    ASSERT_NE(weather, nullptr);
    // The flag counts only when the try succeeds; bus numbers are read after that.
    ASSERT_TRUE(TestSupport::WaitUntil([manager] {
        bool initialised = false;
        return manager->TryIsInitialised(initialised) && initialised;
    }));
    EXPECT_EQ(weather->GetBusNo(), manager->GetBusNumber(1)) << "applied once at start";
    // Indexed by the setting: 3 expects bus number 2, while 1 and 4 both expect bus number 0.
    const int expected[] = {-1, manager->GetBusNumber(0), manager->GetBusNumber(1), manager->GetBusNumber(2),
                            manager->GetBusNumber(0)};
    // With -1 here, setting 3 could not be told from no bus.
    ASSERT_NE(expected[3], -1);
    for (int value : {0, 1, 2, 3, 4}) {
        m_Config.SetParam(EParamID(16446), value, true);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return weather->GetBusNo() == expected[value]; })) << value;
    }
}
