#ifndef TWEATHERAPI_H
#define TWEATHERAPI_H

#include "NMEA2000Types.h"

#include <QObject>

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

private:
    int m_Status = -1;
};

#endif
