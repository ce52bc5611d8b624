#include "TWeatherBlock.h"

TWeatherBlock::TWeatherBlock(TDashboard *)
{
}

// The block shows no weather values yet.
void TWeatherBlock::OnEnabledStatusChanged(bool)
{
}

void TWeatherBlock::OnNoCommsAlarmTriggered()
{
}

void TWeatherBlock::OnWind(NMEA2000::wind_reference_t, float, float)
{
}

void TWeatherBlock::OnTemperature(NMEA2000::temperature_instance_t, float)
{
}

void TWeatherBlock::OnHumidity(NMEA2000::humidity_instance_t, float)
{
}

void TWeatherBlock::OnSpeed(double)
{
}

void TWeatherBlock::OnHeading(double)
{
}
