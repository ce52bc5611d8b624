#ifndef TWEATHERSTATION_H
#define TWEATHERSTATION_H

#include "NMEA2000Types.h"
#include "TMiniWindow.h"

#include <QFont>
#include <QString>

class QListWidget;
class QListWidgetItem;
class TAppUserLevels;

// The mini view of the weather station: temperature, relative humidity, wind speed and
// direction and delta T, one caption and one value row each.
class TWeatherStation : public TMiniWindow
{
    Q_OBJECT

public:
    static constexpr int Rows = 5;

    TWeatherStation(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Open to users who may see the weather station, while a bus is chosen for it.
    bool IsAccessible() override;

    QListWidget *GetList() const { return m_list; }
    QString GetValueText(int row) const;

private slots:
    void OnTimer();
    void OnNoCommsAlarmTriggered();
    void OnWind(NMEA2000::wind_reference_t reference, float speed, float angle);
    void OnTemperature(NMEA2000::temperature_instance_t instance, float temperature);
    void OnHumidity(NMEA2000::humidity_instance_t instance, float humidity);

private:
    void SetValue(int row, const QString &text);
    void UpdateDeltaT();

    QString m_captions[Rows];
    QString m_displayCaptions[Rows];
    QListWidgetItem *m_values[Rows] = {};
    QListWidget *m_list = nullptr;
    QFont m_smallFont;
    QFont m_standardFont;
    double m_lastTemperature = NotReported;
    double m_lastHumidity = NotReported;
    float m_demonstrationDirection = 5.625f;
    TAppUserLevels *m_userLevels;

    static constexpr double NotReported = -1000.0;
};

#endif
