#ifndef TJOBWEATHERSUMMARY_H
#define TJOBWEATHERSUMMARY_H

#include "TSummary.h"

// The job's weather record: wind speed and direction, temperature, humidity and sky,
// read from and written to the job information.
class TJobWeatherSummary : public TSummary
{
    Q_OBJECT

public:
    explicit TJobWeatherSummary(QObject *parent = nullptr);

    void Restore() override;
    void Store() override;
};

#endif
