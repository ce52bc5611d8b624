#ifndef TSENSORIF_H
#define TSENSORIF_H

#include <QObject>
#include <QString>

// A crop sensor as the rest of the console sees it: a table of named values with unit
// codes, an online state and a kind (0 the maker's own ISOBUS sensor, 1 the Yara
// N-Sensor). Any thread may ask; each sensor guards its own table.
class TSensorIF : public QObject
{
    Q_OBJECT

public:
    virtual int GetSensorKind() const = 0;
    // The display name of the sensor kind.
    virtual QString GetName() const = 0;
    // The sensor delivers complete, current data.
    virtual bool IsOnline() const = 0;
    virtual int GetValueCount() const = 0;
    // Outside 0 .. count - 1: an empty key, a value of 0, unit code 0.
    virtual QString GetValueNames(int index) const = 0;
    virtual float GetValue(int index) const = 0;
    virtual quint8 GetValueUnitCode(int index) const = 0;
    // The unscaled reading behind a value, for sensors that have one.
    virtual int GetValueLabel(int index) const;

signals:
    void IsOnlineChanged(bool isOnline);
};

#endif
