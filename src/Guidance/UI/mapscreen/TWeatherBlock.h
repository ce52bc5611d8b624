#ifndef TWEATHERBLOCK_H
#define TWEATHERBLOCK_H

#include "NMEA2000Types.h"
#include "TDashboardBlock.h"

#include <QPixmap>

class TDashboard;

// The dashboard block of the weather station: outside temperature, relative humidity,
// wind speed and direction, delta T, and the vehicle's speed and heading. The values
// arrive by the station's signals and show at the dashboard's next refresh.
class TWeatherBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    explicit TWeatherBlock(TDashboard *dashboard);

    void refreshData() override;

public slots:
    void OnEnabledStatusChanged(bool enabled);
    void OnNoCommsAlarmTriggered();
    void OnWind(NMEA2000::wind_reference_t reference, float speed, float angle);
    void OnTemperature(NMEA2000::temperature_instance_t instance, float temperature);
    void OnHumidity(NMEA2000::humidity_instance_t instance, float humidity);
    void OnSpeed(double speed);
    void OnHeading(double heading);

private:
    struct SIcons
    {
        QPixmap loaded;
        QPixmap medium;
        QPixmap small;
    };

    SIcons m_icons[7];
    TDashboard *m_dashboard;
    bool m_windValid = false;
    bool m_temperatureValid = false;
    bool m_humidityValid = false;
    bool m_speedValid = false;
    bool m_headingValid = false;
    float m_windSpeed = -1.0f;
    float m_windDirection = -1.0f;
    float m_temperature = -1.0f;
    float m_humidity = -1.0f;
    float m_speed = 0.0f;
    float m_heading = 0.0f;
};

#endif
