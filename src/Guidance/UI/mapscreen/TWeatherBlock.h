#ifndef TWEATHERBLOCK_H
#define TWEATHERBLOCK_H

#include "NMEA2000Types.h"
#include "TDashboardBlock.h"

class TDashboard;

// The dashboard block of the weather station.
class TWeatherBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    explicit TWeatherBlock(TDashboard *dashboard);

public slots:
    void OnEnabledStatusChanged(bool enabled);
    void OnNoCommsAlarmTriggered();
    void OnWind(NMEA2000::wind_reference_t reference, float speed, float angle);
    void OnTemperature(NMEA2000::temperature_instance_t instance, float temperature);
    void OnHumidity(NMEA2000::humidity_instance_t instance, float humidity);
    void OnSpeed(double speed);
    void OnHeading(double heading);
};

#endif
