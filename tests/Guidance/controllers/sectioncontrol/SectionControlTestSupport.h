#ifndef SECTIONCONTROLTESTSUPPORT_H
#define SECTIONCONTROLTESTSUPPORT_H

#include "BoundaryHelpers.h"
#include "TBoundaryController.h"
#include "TCelledQuadBuffer.h"
#include "TFieldBoundarySet.h"
#include "TGPSInfoProxy.h"
#include "TPath.h"

#include "TBoomSectionState.h"

#include <QString>

#include <string>

#include <memory>
#include <vector>

namespace SectionControlTest {

// The sections as a string, '1' for on, section 0 first.
inline std::string Text(const TBoomSectionState &state)
{
    std::string text;
    for (unsigned i = 0; i < state.Size(); ++i)
        text += state.Get(i) ? '1' : '0';
    return text;
}

// Clockwise with y pointing south, as the field plane is drawn.
inline std::vector<TWorldPoint> Rectangle(float x0, float y0, float x1, float y1)
{
    return {TWorldPoint(x0, y0), TWorldPoint(x1, y0), TWorldPoint(x1, y1), TWorldPoint(x0, y1)};
}

// Adds full-detail coverage to the path and widens its bounds around it.
inline void AddCoverage(TPath &path, const std::vector<TWorldPoint> &rectangle)
{
    if (!path.sharedBuffer)
        path.sharedBuffer = std::make_unique<TCelledQuadBuffer>(1);
    const float value = 1.0f;
    path.sharedBuffer->AddQuad(rectangle, &value);
    for (const TWorldPoint &corner : rectangle)
        corner.ExtendRect(path.bounds);
}

// A path whose full-detail coverage holds the given rectangles.
inline std::unique_ptr<TPath> CoveredPath(const std::vector<std::vector<TWorldPoint>> &rectangles)
{
    auto path = std::make_unique<TPath>(0);
    for (const std::vector<TWorldPoint> &rectangle : rectangles)
        AddCoverage(*path, rectangle);
    return path;
}

// Stores a square field boundary from (0, 0) as a real shapefile under folder and makes
// it the controller's active field. False when the file cannot be written.
inline bool LoadSquareField(TBoundaryController &controller, const QString &folder, float side)
{
    TFieldBoundarySet set;
    set.SetReferencePoint(TGPSInfoProxy().GetReferencePosition());
    set.AddBoundaryFromRing(Rectangle(0.0f, 0.0f, side, side), TFieldBoundaryAttributes());
    if (!BoundaryHelpers::SaveBoundaryToShapeFile(set, folder + QStringLiteral("/Boundaries/field.shp")))
        return false;
    controller.LoadField(folder);
    return controller.HasActiveBoundary();
}

// Makes path the coverage path of a boom for the lifetime of the object.
class ScopedBoomPath
{
public:
    ScopedBoomPath(int boom, TPath *path) : m_Boom(boom), m_Previous(PathPtr[boom]) { PathPtr[boom] = path; }
    ~ScopedBoomPath() { PathPtr[m_Boom] = m_Previous; }
    ScopedBoomPath(const ScopedBoomPath &) = delete;
    ScopedBoomPath &operator=(const ScopedBoomPath &) = delete;

private:
    int m_Boom;
    TPath *m_Previous;
};

} // namespace SectionControlTest

#endif
