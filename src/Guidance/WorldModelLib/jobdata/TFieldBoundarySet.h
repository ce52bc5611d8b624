#ifndef TFIELDBOUNDARYSET_H
#define TFIELDBOUNDARYSET_H

#include "TFieldBoundary.h"

#include <QSet>
#include <QStringList>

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

    // Operations by id answer false, 0 or empty attributes for an id the set does not hold.
    bool RemoveBoundary(int id);
    bool SetBoundaryAttributes(int id, const TFieldBoundaryAttributes &attributes);
    TFieldBoundaryAttributes GetBoundaryAttributes(int id) const;
    float GetBoundaryArea(int id) const;

    int GetBoundaryCount() const { return int(m_Boundaries.size()); }
    std::vector<int> GetBoundaryIds() const;
    std::vector<TFieldBoundary> GetBoundaries() const { return m_Boundaries; }
    std::vector<std::vector<TWorldPoint>> GetLocalRings() const;
    // The distinct non-empty categories, in no particular order.
    QStringList GetCategories() const;

    // Re-projects every boundary's ring from its geographic points into the plane of
    // reference; the orientation is left as the points give it.
    void SetReferencePoint(const TGeographicPoint &reference);

    bool IsPointInAnyBoundary(const TWorldPoint &point) const;
    // The largest float while there is no edge.
    float DistanceToNearestEdge(const TWorldPoint &point) const;

    // The work region is what the included boundaries enclose less the excluded ones. A
    // categorised boundary is included when its category is a work category (even when it
    // is an excluded one too), excluded when it is only an excluded category.
    bool IsPointInsideRegion(const TWorldPoint &point, const QSet<QString> &workCategories,
                             const QSet<QString> &excludedCategories) const;
    // The work region shrunk by a positive offset (the headland), as polygons. Excluded
    // boundaries with the exclusion-headland flag are cut out before the offset, so the
    // headland runs round them too; the others are cut out afterwards along their rings,
    // unless subtractAllBeforeOffset treats them like the flagged ones or
    // ignorePlainExclusions leaves them out. ringOwners receives, per result ring, the
    // index of the outer polygon it belongs to.
    std::vector<std::vector<TWorldPoint>> ComputeRegion(const QSet<QString> &workCategories,
                                                        const QSet<QString> &excludedCategories, float offset,
                                                        bool subtractAllBeforeOffset, bool ignorePlainExclusions,
                                                        std::vector<int> *ringOwners = nullptr) const;

    // Whether a boundary of about the same area already covers the ring but for less than
    // fraction of the ring's area. A clockwise ring is never a duplicate.
    bool IsDuplicateBoundary(const std::vector<TWorldPoint> &ring, float fraction) const;

private:
    // The boundary's place in m_Boundaries; -1 when there is none with that id.
    int IndexOf(int id) const;

    int m_NextId = 0;
    std::vector<TFieldBoundary> m_Boundaries;
    TGeographicPoint m_ReferencePoint;
};

#endif
