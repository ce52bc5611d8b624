#ifndef TABLINEPATTERNPROXY_H
#define TABLINEPATTERNPROXY_H

#include "TSegment.h"

#include <QMutex>

class QByteArray;
class QString;
class TABLinePattern;
class TWorldPoint;

// Short-lived stack object through which any thread reaches the world model's AB line.
// Each call holds the class-wide mutex for exactly one forwarded call, and values are
// copied while it is held; two calls give no joint consistency. The mutex is not
// recursive.
class TABLinePatternProxy
{
public:
    TABLinePatternProxy();
    virtual ~TABLinePatternProxy() = default;

    static QMutex Mutex;

    int GetState() const;
    bool SetNextPoint(const double &latitude, const double &longitude) const;
    void Reset(bool notInUse) const;
    void SetBaseSegment(const TSegment &segment, float width) const;
    TSegment GetBaseSegment() const;
    TSegment GetSwathSegment(int index) const;
    void SetSwathWidth(float width) const;
    float GetSwathWidth() const;
    void SetCurrentSwathIndex(int index) const;
    int GetCurrentSwathIndex() const;
    void SetShiftStep(float step) const;
    float GetShiftStep() const;
    void SetShiftDirection(int direction) const;
    int GetShiftDirection() const;
    void SetShift(float shift) const;
    float GetShift() const;
    // The position is taken for symmetry with the pivot; the line does not need it.
    void ApplyShiftStep(const TWorldPoint &position) const;
    float GetSwathOffset() const;
    void UpdateSwathFromPosition(const TWorldPoint &position, const TWorldPoint &heading) const;
    bool GetPointA(double &latitude, double &longitude) const;
    bool GetPointB(double &latitude, double &longitude) const;
    void SetCorrectionSource(int source) const;
    int GetCorrectionSource() const;
    void SetBasePosition(const QByteArray &position) const;
    bool GetBasePosition(QByteArray &out) const;
    void UpdateBasePosition() const;
    void SetModified(bool modified) const;
    bool IsModified() const;
    bool Load(const QString &file) const;
    bool Save(const QString &file) const;
    void SaveWithShift(const QString &file) const;
    bool ReadFile(const QString &file, double &aLatitude, double &aLongitude, double &bLatitude,
                  double &bLongitude) const;
    bool WriteFile(const QString &file, const double &aLatitude, const double &aLongitude, const double &bLatitude,
                   const double &bLongitude) const;

    // Marks the line changed, takes its geodetic points from its world points and saves
    // it to the file, which becomes a copy of it.
    bool SaveCopy(const QString &file) const;

private:
    TABLinePattern *m_Pattern;
};

#endif
