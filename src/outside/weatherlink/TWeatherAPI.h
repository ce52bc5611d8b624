#ifndef TWEATHERAPI_H
#define TWEATHERAPI_H

#include "NMEA2000Types.h"

#include <QtGlobal>

#include <cstdint>

#include <QObject>
#include <QString>

class TAlarmManager;

// The link to a weather station on the NMEA 2000 bus. Without a station on the bus it
// reports nothing: its status stays below zero and no value arrives.
class TWeatherAPI : public QObject
{
    Q_OBJECT

public:
    // The alarm manager receives the station's no-communication alarm.
    TWeatherAPI(TAlarmManager *alarmManager, QObject *parent = nullptr);

    // Zero or more while a station is enabled and talking; below zero otherwise.
    int GetStatus() const { return m_Status; }
    // The bus the station is on; -1 for none.
    void SetBusNo(int bus) { m_BusNo = bus; }
    int GetBusNo() const { return m_BusNo; }

signals:
    void EnabledStatusChanged(bool enabled);
    void NoCommsAlarmTriggered();
    void Wind(NMEA2000::wind_reference_t reference, float speed, float angle);
    void Temperature(NMEA2000::temperature_instance_t instance, float temperature);
    void Humidity(NMEA2000::humidity_instance_t instance, float humidity);
    void Speed(double speed);
    void Heading(double heading);

public slots:
    // The vehicle's own speed and heading, which the station needs for the true wind.
    void OnGPSSpeedHeading(float speed, float heading);
    // The NMEA 2000 messages of a station, as the ISOBUS stack decodes them.
    void OnWind(uint32_t source, quint64 name, uint16_t sid, float speed, NMEA2000::wind_reference_t reference);
    void OnEnvironment(uint32_t source, quint64 name, float temperature, NMEA2000::temperature_instance_t instance,
                       float humidity, NMEA2000::humidity_instance_t humidityInstance, float pressure);
    void OnSpeed(uint32_t source, quint64 name, uint8_t sid, uint32_t time, double speed, bool valid);
    void OnHeading(uint32_t source, quint64 name, uint8_t sid, uint32_t time, double heading, bool valid);

private:
    int m_Status = -1;
    int m_BusNo = -1;

public:
    // A relative humidity in percent as the views show it: "48%".
    static QString FormatHumidity(float humidity);
    // A wind direction in degrees as the views show it: the compass point of sixteen and
    // the whole degrees, "NNE 22°".
    static QString FormatWindDirection(float direction);
};

// Delta T, the dry bulb less the wet bulb temperature in °C, from the temperature in °C
// and the relative humidity in percent; false outside the range in which the wet bulb
// formula holds (-20 to 50 °C, 5 to 99 percent).
bool CalculateDeltaT(const double &temperature, const double &humidity, double &deltaT);

#endif
