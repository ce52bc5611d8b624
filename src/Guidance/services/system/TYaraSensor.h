#ifndef TYARASENSOR_H
#define TYARASENSOR_H

#include "TSensorIF.h"

#include <QMutex>

// A Yara N-Sensor as one of the console's crop sensors. The console does not talk to
// the sensor: an outside application hands its application rate in through the remote
// data service, and this object holds that rate as its one value.
class TYaraSensor : public TSensorIF
{
    Q_OBJECT

public:
    explicit TYaraSensor(QObject *parent = nullptr);

    int GetSensorKind() const override;
    QString GetName() const override;
    bool IsOnline() const override;
    int GetValueCount() const override;
    QString GetValueNames(int index) const override;
    float GetValue(int index) const override;
    quint8 GetValueUnitCode(int index) const override;

public slots:
    void SetApplicationRate(double rate);

private:
    mutable QMutex m_mutex;
    float m_rate = 0.0f;
};

#endif
