#ifndef TFIELDBOUNDARYSET_H
#define TFIELDBOUNDARYSET_H

#include "TFieldBoundary.h"

#include <vector>

// The boundaries of one field, held in the local plane of a geographic reference point.
// A value class without a lock: its owner serialises access.
class TFieldBoundarySet
{
public:
    // Empty, with an all-zero reference point.
    TFieldBoundarySet() = default;

    // Ids go on counting after a clear, and the reference point stays.
    void Clear();

    // Stores the ring as given, counter-clockwise: a clockwise ring is reversed, its
    // geographic points with it. Both lists are expected to have the same length.
    void AddBoundary(const std::vector<TGeographicPoint> &points, const std::vector<TWorldPoint> &ring,
                     const TFieldBoundaryAttributes &attributes);
    void AddBoundaryFromGeographic(const std::vector<TGeographicPoint> &points,
                                   const TFieldBoundaryAttributes &attributes);
    // Accepts a ring in either direction, even one that crosses itself: it is cleaned
    // into simple parts and each part of more than 0.5 m² becomes its own boundary.
    void AddBoundaryFromRing(const std::vector<TWorldPoint> &ring, const TFieldBoundaryAttributes &attributes);

    std::vector<TFieldBoundary> GetBoundaries() const { return m_Boundaries; }

    // Re-projects every boundary's ring from its geographic points into the plane of
    // reference; the orientation is left as the points give it.
    void SetReferencePoint(const TGeographicPoint &reference);

private:
    int m_NextId = 0;
    std::vector<TFieldBoundary> m_Boundaries;
    TGeographicPoint m_ReferencePoint;
};

#endif
