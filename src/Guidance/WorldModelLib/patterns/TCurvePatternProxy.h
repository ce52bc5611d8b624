#ifndef TCURVEPATTERNPROXY_H
#define TCURVEPATTERNPROXY_H

#include "TDelegate.h"
#include "TGuidanceCurve.h"
#include "TSegment.h"
#include "TWorldPoint.h"

#include <QMutex>

#include <vector>

class QByteArray;
class QString;
class TCurvePattern;
class TSegmentStrip;
class TSegmentStripF;
struct TGeographicPoint;

// Short-lived stack object through which any thread reaches the world model's curve
// pattern. Each call holds the class-wide mutex for exactly one forwarded call, and
// points, pieces and segments are copied while it is held. The mutex is not recursive.
class TCurvePatternProxy
{
public:
    TCurvePatternProxy();
    virtual ~TCurvePatternProxy() = default;

    static QMutex Mutex;

    // Adds the points as raw points, without the direction check.
    void AddPoints(const std::vector<TWorldPoint> &points) const;
    void Reset() const;
    bool HasCurrentPiece() const;
    void Update(const TWorldPoint &position, const TWorldPoint &point, const TWorldPoint &heading) const;
    void Clear() const;
    void SetRecording(bool recording) const;
    int GetDirection() const;
    void SetDirection(int direction) const;
    bool GetBasePosition(QByteArray &out) const;
    int GetCorrectionSource() const;
    std::vector<TWorldPoint> GetPiecePoints(int index) const;
    // The first piece's points.
    std::vector<TWorldPoint> GetPoints() const;
    std::vector<TWorldPoint> GetLastPiecePoints() const;
    TSegment GetLookAheadSegment(const std::vector<TWorldPoint> &polyline) const;
    std::vector<TWorldPoint> BuildGuidanceLine() const;
    void AppendEmptyPiece() const;
    bool ReadFileReference(const QString &path, double &latitude, double &longitude) const;
    bool Load(const QString &path, const TGeographicPoint &worldFrame, bool raw) const;
    bool StoreCurve(bool close) const;
    void SetUnsaved(bool unsaved) const;
    bool IsUnsaved() const;
    int FindNearestPiece(const TWorldPoint &point, float maxDistance) const;
    int FindProjectLine(const TWorldPoint &position, const TWorldPoint &heading) const;
    TGuidanceCurve GetCurrentPiece() const;
    int GetCurrentPieceIndex() const;
    float GetSignedDistance() const;
    void SetSwathWidth(float width) const;
    // Sets the total nudge.
    void SetNewCurveOption(float nudge) const;
    float GetTotalNudge() const;

    // Hands the polyline to the sink as strips of at most TTriangleStripBase::MaxPoints
    // points, each continuing from the last two points the sink drew. The first and the
    // last point are always taken, in between every (step + 1)-th. Answers the sum of
    // the sink's answers; a polyline of fewer than two points is not drawn. Takes no
    // lock and touches no pattern.
    static int RenderSegmentStrips(const std::vector<TWorldPoint> &polyline, TDelegate<TSegmentStrip> &sink,
                                   int step);
    static int RenderSegmentStripsF(const std::vector<TWorldPoint> &polyline, TDelegate<TSegmentStripF> &sink,
                                    int step);

private:
    TCurvePattern *m_Pattern;
};

#endif
