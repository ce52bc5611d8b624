#ifndef SJOBPERPOINTDATA_H
#define SJOBPERPOINTDATA_H

#include "SPerPointData.h"

#include <QDate>
#include <QTime>
#include <QVector>

// The crop-sensor reading of one epoch. Kind 0 is the makers' nitrogen sensor, kind 1
// the Yara N-Sensor; an offline sensor has no values.
struct SSensorData
{
    bool online = false;
    qint32 type = 0;
    QVector<float> values;
};

// One sample of a job, taken at one GPS epoch. Angles in degrees, distances in metres,
// speed in metres per second.
struct SJobPerPointData : SPerPointData
{
    QDate date;
    QTime time;
    double vehicleSteerPointLatitude = 0.0;
    double vehicleSteerPointLongitude = 0.0;
    // Above the geoid, as the GPS record holds it.
    double vehicleSteerPointAltitude = 0.0;
    float speed = 0.0f;
    float distance = 0.0f;
    float vehicleHeading = 0.0f;
    double implementMidPointLatitude = 0.0;
    double implementMidPointLongitude = 0.0;
    float implementHeading = 0.0f;
    bool masterSwitchStatus = false;
    // Per boom, its sections packed 32 to a word: bit k of word w is section 32w + k,
    // set when on. A boom of n sections has n/32 + 1 words.
    QVector<QVector<quint32>> boomMasks;
    // Per rate channel.
    QVector<float> tankTargetRates;
    QVector<float> tankActualRates;
    // -1 when the receiver gives none.
    float gpsHrms = 0.0f;
    SSensorData sensorData;
};

#endif
