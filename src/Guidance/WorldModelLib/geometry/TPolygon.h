#ifndef TPOLYGON_H
#define TPOLYGON_H

#include "TWorldPoint.h"

#include <QMetaType>
#include <QVector>

// A free polygon of the field plane: a ring of vertices, the last joined to the first.
// The y of each vertex is kept negated; every accessor gives it back as it was added.
// A value: copies travel through queued signals. Contains and IntersectsSegment close
// the ring first and so change the polygon.
class TPolygon
{
public:
    TPolygon();
    TPolygon(const TPolygon &) = default;
    TPolygon &operator=(const TPolygon &) = default;
    virtual ~TPolygon() = default;

    void Clear();
    // Refused (false) once MaxPoints() − 1 vertices are held: the last place is kept
    // for the closing vertex.
    bool AddPoint(float x, float y);
    int Count() const { return m_Xs.size(); }
    static int MaxPoints() { return MaxVertexCount; }
    TWorldPoint PointAt(int index) const;

    // Reading the vertices in order: First, then Next until it answers false.
    bool First(float &x, float &y);
    bool Next(float &x, float &y);

    // Appends a copy of the first vertex unless the last one is already exactly it.
    void Close();

    // Crossing test with a ray towards +x. On an axis-parallel ring the west side and
    // the side of largest y count as inside, the east side and the side of smallest y
    // as outside.
    bool Contains(float x, float y);
    bool IntersectsSegment(float x1, float y1, float x2, float y2);
    // Whole percent of the segment inside, measured at its first crossing only.
    int PercentInside(float x1, float y1, float x2, float y2);
    // Cuts the first self-intersection loop out of this polygon into loop. Repeated
    // calls take the loops out one by one.
    bool ExtractLoop(TPolygon &loop);
    void RemoveRange(int index, int count);

    bool operator==(const TPolygon &other) const;
    bool operator!=(const TPolygon &other) const { return !(*this == other); }

    // Crossing of segment 1 → 2 with segment 3 → 4, end points included; segments that
    // share an end point exactly do not cross there.
    static bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                  float &outX, float &outY);
    // The crossing test of Contains over plain coordinate arrays of count vertices.
    static bool PointInRing(const float *xs, const float *ys, int count, float x, float y);
    static float Distance(float x1, float y1, float x2, float y2);

private:
    static constexpr int MaxVertexCount = 3000;

    float YAt(int index) const { return -m_NegYs.at(index); }
    void Append(float x, float y);
    // First crossing of the given segment with an edge between neighbouring vertices.
    bool FirstEdgeCrossing(float x1, float y1, float x2, float y2, float &outX, float &outY) const;

    QVector<float> m_Xs;
    QVector<float> m_NegYs;
    int m_Cursor = 0;
};

Q_DECLARE_METATYPE(TPolygon)

#endif
