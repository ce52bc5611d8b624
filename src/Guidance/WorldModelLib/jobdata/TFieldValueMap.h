#ifndef TFIELDVALUEMAP_H
#define TFIELDVALUEMAP_H

#include "TGeographicPoint.h"
#include "TWorldPoint.h"

#include <QMutex>
#include <QReadWriteLock>

#include <memory>

class TColorMapper;

// A map of one kind of sensor value over the field, painted through a colour scale.
// Every operation takes the map's own lock. For now the map keeps the range of the
// values and its state; cells and their image come with the map's drawing.
class TFieldValueMap
{
public:
    TFieldValueMap();
    ~TFieldValueMap();
    TFieldValueMap(const TFieldValueMap &) = delete;
    TFieldValueMap &operator=(const TFieldValueMap &) = delete;

    // Forgets every value: invalid, and the range empty (minimum above maximum).
    void Clear();
    void SetValid();
    bool IsValid() const;
    // Valid and holding at least one value.
    bool HasData() const;

    float GetMinimumValue() const;
    float GetMaximumValue() const;

    // Copies the whole scale into the map's own one.
    void SetColorMapper(const TColorMapper &mapper);
    // Repaints every filled cell in the current colours.
    void UpdateImage();
    // Takes one value of the track from position, spread along across.
    bool AddValue(const TGeographicPoint &reference, const TWorldPoint &position, const TWorldPoint &across,
                  float value);

    // The factor of the kind of value the map holds.
    void SetDataType(float dataType);

private:
    static constexpr float EmptyMinimum = 100000000.0f;
    static constexpr float EmptyMaximum = -100000000.0f;

    float m_Minimum = EmptyMinimum;
    float m_Maximum = EmptyMaximum;
    mutable QReadWriteLock m_Lock;
    QMutex m_Mutex;
    std::unique_ptr<TColorMapper> m_ColorMapper;
    bool m_Valid = false;
    float m_DataType = 0.0f;
};

#endif
