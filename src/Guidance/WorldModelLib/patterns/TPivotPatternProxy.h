#ifndef TPIVOTPATTERNPROXY_H
#define TPIVOTPATTERNPROXY_H

#include "TDelegate.h"
#include "TWorldPoint.h"

#include <QMutex>

class QByteArray;
class QString;
class TFrustum;
class TPivotPattern;
class TSegmentStrip;

// Short-lived stack object through which any thread reaches the world model's pivot.
// Each call holds the class-wide mutex for exactly one forwarded call, and values are
// copied while it is held. The mutex is not recursive.
class TPivotPatternProxy
{
public:
    TPivotPatternProxy();
    virtual ~TPivotPatternProxy() = default;

    static QMutex Mutex;

    int GetState() const;
    void Reset() const;
    void SetPattern(const TWorldPoint &centre, float innerRadius, float swathWidth) const;
    void StartRecording() const;
    void Update(const TWorldPoint &position, const TWorldPoint &heading) const;
    TWorldPoint GetCenter() const;
    float GetCenterDisplacement() const;
    float GetInnerPassRadius() const;
    float GetCurrentPassRadius() const;
    int GetCurrentPass() const;
    void SetCurrentPassFromRadius(float radius) const;
    void SetSwathWidth(float width) const;
    void SetOffset(float offset) const;
    float GetOffset() const;
    void SetDirection(int direction) const;
    int GetDirection() const;
    void SetShift(float shift) const;
    float GetShift() const;
    void SuppressRescale(bool suppress) const;
    bool IsRescaleSuppressed() const;
    void ApplyOffset(const TWorldPoint &position) const;
    void SetCompensationOff(bool off) const;
    int GetCorrectionSource() const;
    bool GetBasePosition(QByteArray &out) const;
    void SetModified(bool modified) const;
    bool IsModified() const;
    bool Load(const QString &file) const;
    bool Save(const QString &file) const;
    void SaveWithShift(const QString &file) const;
    bool ReadReference(const QString &file, double &latitude, double &longitude) const;
    int GetChordPoints(TWorldPoint &p1, TWorldPoint &p2, TWorldPoint &p3, const TWorldPoint &p4) const;

    // The circle of the current pass, of the pass inside it or of the pass outside it,
    // as the strips of it that the frustum sees. Always 0.
    //
    // The sink is called while TPivotPatternProxy::Mutex is held: it must not use a
    // pivot proxy itself (the mutex is not recursive, so the thread would block for
    // good). A map layer draws the strip and returns.
    int RenderCurrentPass(const TFrustum &frustum, TDelegate<TSegmentStrip> &sink) const;
    int RenderInnerPass(const TFrustum &frustum, TDelegate<TSegmentStrip> &sink) const;
    int RenderOuterPass(const TFrustum &frustum, TDelegate<TSegmentStrip> &sink) const;

    // Marks the pivot changed and saves it to the file, which becomes a copy of it.
    bool SaveCopy(const QString &file) const;

private:
    TPivotPattern *m_Pattern;
};

#endif
