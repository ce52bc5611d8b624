#ifndef TBOUNDARYFROMCOVERAGE_H
#define TBOUNDARYFROMCOVERAGE_H

#include "TWorldPoint.h"

#include <QObject>

#include <vector>

class TPath;
class TQuadBuffer;

namespace BoundaryHelpers {

// One four-point ring per quad, each corner moved about 1 cm away from the quad, so that
// the rings of neighbouring counter-clockwise quads overlap.
std::vector<std::vector<TWorldPoint>> QuadBufferToRings(const TQuadBuffer &quads);

// Turns the worked area of one coverage path into field boundaries: the outline of all
// coverage, cleared of parts narrower than twice the offset and left a few centimetres
// outside the covered edge, as counter-clockwise rings. One object serves one calculation: it is
// moved to a worker thread, Calculate is invoked queued, and after Complete() the owner
// takes the rings with GetResult.
class TBoundaryFromCoverage : public QObject
{
    Q_OBJECT

public:
    // path is not owned. Rings of minArea square metres or less are left out.
    TBoundaryFromCoverage(TPath *path, float offset, float minArea);

signals:
    void Progress(int percent);
    void Complete();

public slots:
    // Holds the path's read lock throughout, so recording waits for it.
    void Calculate();
    std::vector<std::vector<TWorldPoint>> GetResult() const { return m_Result; }

private:
    const float m_Offset;
    const float m_MinArea;
    std::vector<std::vector<TWorldPoint>> m_Result;
    TPath *const m_Path;
};

} // namespace BoundaryHelpers

#endif
