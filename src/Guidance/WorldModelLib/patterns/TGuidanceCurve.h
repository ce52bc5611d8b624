#ifndef TGUIDANCECURVE_H
#define TGUIDANCECURVE_H

#include "TSegment.h"
#include "TWorldPoint.h"

#include <vector>

// Working data of the offset for one vertex of the polyline.
struct SVertexRecord
{
    TWorldPoint vertex;
    // vertex + unit vector to the previous vertex + unit vector to the next one.
    TWorldPoint bisector;
    int previous = -1;
    int next = -1;
    bool collapsed = false;
};

// A place where an edge vanishes once the offset grows past the room between the
// bisectors of its two vertices.
struct SCollapseCandidate
{
    TWorldPoint meeting;
    int first = 0;
    int second = 0;
    float distanceSquared = 0.0f;
};

// One recorded piece of a curved guidance line in the field plane, with the chord and
// deviation band that tell cheaply whether the piece is anywhere near, and the same
// piece moved sideways by a signed distance.
class TGuidanceCurve
{
public:
    // The offset of a curve whose offset points have not been built.
    static constexpr float NoOffset = 3.4028235e38f;

    TGuidanceCurve() = default;
    TGuidanceCurve(const TGuidanceCurve &) = default;
    TGuidanceCurve &operator=(const TGuidanceCurve &) = default;
    virtual ~TGuidanceCurve() = default;

    const std::vector<TWorldPoint> &GetPoints() const { return m_Points; }
    int GetPointCount() const { return int(m_Points.size()); }
    const std::vector<TWorldPoint> &GetOffsetPoints() const { return m_OffsetPoints; }

    // Adds a recorded point; unless raw, points under 2 m from the last one are dropped
    // and a point still on the line of the last edge replaces the last point. True when
    // the point was appended.
    bool AddPoint(const TWorldPoint &p, bool raw);
    bool AppendPoint(const TWorldPoint &p) { return AddPoint(p, true); }
    void ClearPoints() { m_Points.clear(); }
    void Reset();
    // Appends source[first .. last − 1].
    void SetPoints(const std::vector<TWorldPoint> &source, int first, int last);
    void GetSegment(int i, TSegment &out) const;
    // The edge (i − 1, i) nearest to p, written to out; −1 with fewer than 2 points.
    int NearestSegment(const TWorldPoint &p, TSegment &out) const;
    bool DistanceSquaredTo(const TWorldPoint &p, float &out) const;
    // Whether p lies within radius of the band around the chord's line.
    bool IsNear(const TWorldPoint &p, float radius) const;
    TSegment GetChord() const { return m_Chord; }
    void UpdateChord(const TWorldPoint &p);
    // Closes the piece: the chord spans it from end to end.
    void Finalise();
    // Whether p lies ahead of the second-to-last point along the chord.
    bool ContinuesForward(const TWorldPoint &p) const;
    // Positive offsets lie on the side of TSegment::RightNormal of the recording
    // direction. Built again only for a new offset value.
    void BuildOffset(float offset, bool force);

private:
    void BuildVertexRecords();
    bool FindCandidate(int q, SCollapseCandidate &out) const;
    void BuildJoinedOffset();
    float LargestDistanceFromChord() const;

    std::vector<TWorldPoint> m_Points;
    std::vector<TWorldPoint> m_Vertices;
    std::vector<TWorldPoint> m_OffsetPoints;
    float m_Offset = NoOffset;
    std::vector<SVertexRecord> m_VertexRecords;
    std::vector<SCollapseCandidate> m_Candidates;
    TSegment m_LastSegment;
    TSegment m_Chord;
    float m_Deviation = 0.0f;
    float m_DeviationSquared = 0.0f;
};

#endif
