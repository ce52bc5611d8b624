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

void TWeatherAPI::OnWind(uint32_t, quint64, uint16_t angle, float speed, NMEA2000::wind_reference_t reference)
{
    emit Wind(reference, speed, float(angle));
}

void TWeatherAPI::OnEnvironment(uint32_t, quint64, float temperature, NMEA2000::temperature_instance_t instance,
                                float humidity, NMEA2000::humidity_instance_t humidityInstance, float)
{
    emit Temperature(instance, temperature);
    emit Humidity(humidityInstance, humidity);
}

void TWeatherAPI::OnSpeed(uint32_t, quint64, uint8_t, uint32_t, double speed, bool valid)
{
    if (valid)
        emit Speed(speed);
}

void TWeatherAPI::OnHeading(uint32_t, quint64, uint8_t, uint32_t, double heading, bool valid)
{
    if (valid)
        emit Heading(heading);
}
