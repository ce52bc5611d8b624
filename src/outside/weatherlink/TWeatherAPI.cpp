#include "TWeatherAPI.h"

TWeatherAPI::TWeatherAPI(TAlarmManager *, QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<NMEA2000::wind_reference_t>("NMEA2000::wind_reference_t");
    qRegisterMetaType<NMEA2000::temperature_instance_t>("NMEA2000::temperature_instance_t");
    qRegisterMetaType<NMEA2000::humidity_instance_t>("NMEA2000::humidity_instance_t");
}

void TWeatherAPI::OnGPSSpeedHeading(float, float)
{
    // No station is connected, so there is no wind to correct.
}
