#ifndef SPPDCHANGESET_H
#define SPPDCHANGESET_H

#include <QVector>

// One change flag per element of a list (tanks, section words of a boom), and whether
// any of them is set.
struct SPpdChangeVector
{
    bool any = false;
    QVector<bool> flags;

    // count flags, all set: every element is written.
    void SetAll(int count);
    // Recomputes any from the flags; false for an empty list.
    void UpdateAny();
};

// Which parts of a per-point sample differ from the previous sample and are written.
struct SPpdChangeSet
{
    bool write = false;
    bool date = false;
    // Any of the ten GPS flags that follow.
    bool gps = false;
    bool steerPointLatitude = false;
    bool steerPointLongitude = false;
    bool geoidAltitude = false;
    bool vehicleHeading = false;
    bool implementLatitude = false;
    bool implementLongitude = false;
    bool implementHeading = false;
    bool speed = false;
    bool distance = false;
    bool accuracy = false;
    // Console data is written; follows the master switch flag.
    bool console = false;
    bool masterSwitch = false;
    SPpdChangeVector targetRates;
    SPpdChangeVector actualRates;
    // Any boom has a changed word.
    bool boomsChanged = false;
    QVector<SPpdChangeVector> booms;
    // Sensor data is written.
    bool sensor = false;
    QVector<bool> sensorValues;
    // Only the flagged values are written, each with its index; otherwise the value list
    // is complete.
    bool sensorSparse = false;
};

#endif
