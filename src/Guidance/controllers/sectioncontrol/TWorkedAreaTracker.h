#ifndef TWORKEDAREATRACKER_H
#define TWORKEDAREATRACKER_H

#include "TCellPoint.h"

#include <map>
#include <memory>

class TCelledQuadBuffer;
class TPath;
class TQuadRasteriser;
class TRect;

// How much of the field's inclusion region one boom has covered, counting overlapping
// passes once: coverage and region are drawn into a 300 x 300-pixel grid at one pixel
// per square metre, a 3 x 3 block of 100 m cells at a time, and the covered pixels
// inside the region are kept per cell, so that each epoch only the block around the
// implement is counted again. The applied area is the plain sum of the coverage, with
// overlaps. Used on the section-control thread only.
class TWorkedAreaTracker
{
public:
    explicit TWorkedAreaTracker(int boom);
    ~TWorkedAreaTracker();
    TWorkedAreaTracker(const TWorkedAreaTracker &) = delete;
    TWorkedAreaTracker &operator=(const TWorkedAreaTracker &) = delete;

    // The region changed: the next update counts everything again.
    void MarkDirty() { m_Dirty = true; }
    // Keeps the per-cell figures current around the implement's cell.
    void Update(const TCellPoint &implementCell);
    // Square metres of the region covered.
    float GetCoveredArea() const;
    // Square metres of coverage, overlaps counted each time.
    float GetAppliedArea() const;

private:
    bool HasNoCoverageNear(int column, int row) const;
    void UpdateCellBlock(const TCellPoint &centre);
    void Rebuild(const TRect &bounds);
    TPath *Path() const;

    std::unique_ptr<TQuadRasteriser> m_Rasteriser;
    std::map<int, float> m_CellAreas;
    float m_AreaPerPixel = 1.0f;
    int m_ClearCountSeen = 0;
    bool m_Dirty = false;
    const int m_Boom;
    // Set for the span of an update: the region the cache holds, or null.
    const TCelledQuadBuffer *m_Region = nullptr;
};

#endif
