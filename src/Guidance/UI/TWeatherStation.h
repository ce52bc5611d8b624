#ifndef TWEATHERSTATION_H
#define TWEATHERSTATION_H

#include "TWindow.h"

class TAppUserLevels;

// The weather-station mini view: wind, temperature and humidity.
class TWeatherStation : public TWindow
{
    Q_OBJECT

public:
    TWeatherStation(QWidget *parent, TAppUserLevels *userLevels);
};

#endif
