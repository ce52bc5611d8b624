/*
 * Keeps the last application rate it was given and offers it as value index 0; other indexes give
 * an empty name or 0. The mutex guards the rate, so SetApplicationRate and GetValue may run on
 * different threads.
 */
#include "TYaraSensor.h"

#include <QMutexLocker>

TYaraSensor::TYaraSensor(QObject *parent)
{
    setParent(parent);
}

int TYaraSensor::GetSensorKind() const
{
    return 1;
}

QString TYaraSensor::GetName() const
{
    return QStringLiteral("Yara N-Sensor");
}

bool TYaraSensor::IsOnline() const
{
    return true;
}

int TYaraSensor::GetValueCount() const
{
    return 1;
}

QString TYaraSensor::GetValueNames(int index) const
{
    return index == 0 ? QStringLiteral("yara_n_sensor_application_rate") : QString();
}

float TYaraSensor::GetValue(int index) const
{
    if (index != 0)
        return 0.0f;
    QMutexLocker locker(&m_mutex);
    return m_rate;
}

quint8 TYaraSensor::GetValueUnitCode(int) const
{
    return 0;
}

void TYaraSensor::SetApplicationRate(double rate)
{
    QMutexLocker locker(&m_mutex);
    m_rate = float(rate);
}
