/*
 * Passes decoded weather station readings on as Qt signals, and turns readings into display text
 * and Delta T. The slots keep nothing between messages, so a message leads to signals at once or
 * to none. The formatters and CalculateDeltaT use only their arguments.
 */
#include "TWeatherAPI.h"

#include <cmath>

TWeatherAPI::TWeatherAPI(TAlarmManager *, QObject *parent)
    : QObject(parent)
{
    // A queued connection, as between threads, can carry these enums only once they are
    // registered, under the names the signals are declared with.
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
    // An invalid reading emits nothing, not a zero; OnHeading does the same.
    if (valid)
        emit Speed(speed);
}

void TWeatherAPI::OnHeading(uint32_t, quint64, uint8_t, uint32_t, double heading, bool valid)
{
    if (valid)
        emit Heading(heading);
}

QString TWeatherAPI::FormatHumidity(float humidity)
{
    return QString::number(qRound(humidity)) + QLatin1Char('%');
}

QString TWeatherAPI::FormatWindDirection(float direction)
{
    static const char *const Points[16] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                           "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    // fmod keeps the sign of its input, so -10 stays -10 and becomes 350 below.
    double degrees = std::fmod(double(direction), 360.0);
    if (degrees < 0)
        degrees += 360.0;
    // Each point covers 22.5 degrees centred on its direction: 350 gives floor(16.06) = 16, which
    // the modulo wraps to N.
    const int point = int(std::floor(degrees / 22.5 + 0.5)) % 16;
    // 359.7 rounds to 360 and is shown as 0.
    return QStringLiteral("%1 %2\u00B0").arg(QLatin1String(Points[point])).arg(qRound(degrees) % 360);
}

bool CalculateDeltaT(const double &temperature, const double &humidity, double &deltaT)
{
    // On false, deltaT keeps the caller's value.
    if (!std::isfinite(temperature) || !std::isfinite(humidity) || temperature < -20.0 || temperature > 50.0
        || humidity < 5.0 || humidity > 99.0)
        return false;
    // Stull's wet bulb temperature at sea-level pressure.
    const double t = temperature;
    const double rh = humidity;
    // 20 °C at 50 percent gives about 13.7, so Delta T is about 6.3.
    const double wetBulb = t * std::atan(0.151977 * std::sqrt(rh + 8.313659)) + std::atan(t + rh)
                           - std::atan(rh - 1.676331) + 0.00391838 * std::pow(rh, 1.5) * std::atan(0.023101 * rh)
                           - 4.686035;
    deltaT = t - wetBulb;
    return true;
}
