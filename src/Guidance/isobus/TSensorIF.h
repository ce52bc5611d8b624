#ifndef TSENSORIF_H
#define TSENSORIF_H

// A crop sensor that can feed a channel's rate: 0 is the maker's own sensor, 1 the
// Yara N-Sensor.
class TSensorIF
{
public:
    virtual ~TSensorIF() = default;

    virtual int GetSensorKind() const = 0;
    // The sensor delivers complete, current data.
    virtual bool IsOnline() const = 0;
    virtual int GetValueCount() const = 0;
    virtual float GetValue(int index) const = 0;
};

#endif
