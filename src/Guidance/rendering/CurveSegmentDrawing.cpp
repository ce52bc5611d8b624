/*
 * Draws a curve as short straight lines by projecting its points to the screen and cutting each
 * segment into pieces according to its on-screen length. The outer loop projects each knot once
 * and hands neighbouring pairs to DrawPiece, which interpolates and projects the points between
 * them. The projected weight travels with every point, because it decides whether the screen
 * position can be used.
 */
#include "CurveSegmentDrawing.h"

#include "TRenderSurface.h"
#include "TScene.h"
#include "TView.h"

#include <QPointF>
#include <cmath>

namespace {

// Projected weights at or below this lie behind the eye.
constexpr double WeightThreshold = 0.0001;
constexpr int MaxPiecesPerSegment = 100;

// Screen position of a point and its weight, divided through when the weight is usable.
struct SProjected
{
    QPointF point;
    double weight = 0.0;
};

// The view delivers the point still multiplied by its weight. At or below the threshold it stays
// undivided, so callers must look at the weight before they use the position.
SProjected Project(const TView &view, const TWorldPoint &p)
{
    SProjected projected;
    view.ProjectPoints(&p, &projected.point, &projected.weight, 1);
    if (projected.weight > WeightThreshold)
        projected.point /= projected.weight;
    return projected;
}

// A straight line whose ends both lie past the same edge cannot cross the surface. Ends past
// different edges are kept: (-5, 10) and (50, -3) may still cut a corner.
bool BothOutsideOneEdge(const QPointF &a, const QPointF &b, int width, int height)
{
    return (a.x() < 0 && b.x() < 0) || (a.x() > width && b.x() > width) || (a.y() < 0 && b.y() < 0)
           || (a.y() > height && b.y() > height);
}

void DrawPiece(const TCurveSegmentVector &vector, const TView &view, TRenderSurface &surface, int i,
               const SProjected &previous, const SProjected &current, int step)
{
    const double pw = previous.weight;
    const double cw = current.weight;
    const QPointF &p = previous.point;
    const QPointF &c = current.point;
    double dx;
    double dy;
    if (pw < WeightThreshold && cw < WeightThreshold)
        return;
    if (pw > WeightThreshold && cw > WeightThreshold) {
        if (BothOutsideOneEdge(p, c, surface.GetWidth(), surface.GetHeight()))
            return;
        dx = p.x() - c.x();
        dy = p.y() - c.y();
    } else if (cw < WeightThreshold && pw > WeightThreshold) {
        dx = p.x() - c.x() / cw;
        dy = p.y() - c.y() / cw;
    } else if (pw < WeightThreshold && cw > WeightThreshold) {
        dx = p.x() / cw - c.x();
        dy = p.y() / cw - c.y();
    } else {
        dx = p.x() - c.x();
        dy = p.y() - c.y();
    }

    // The step divides here, so it must be positive. With dx 30, dy 10 and step 8, n is 5 and t
    // advances by 0.2.
    int n = int((std::fabs(dx) + std::fabs(dy)) / step);
    if (n < 1) {
        surface.DrawLine(p, c, true);
        return;
    }
    float fraction = 1.0f / float(n);
    if (n > MaxPiecesPerSegment) {
        n = MaxPiecesPerSegment;
        fraction = 0.01f;
    }
    SProjected before = previous;
    double t = 0.0;
    for (int k = 1; k <= n; ++k) {
        t += fraction;
        const SProjected next = Project(view, InterpolateCurveSegment(vector, i - 1, t));
        if (next.weight > WeightThreshold && before.weight > WeightThreshold)
            surface.DrawLine(next.point, before.point, true);
        // Moves on even when nothing was drawn, so the line resumes after a hidden stretch without
        // bridging it.
        before = next;
    }
}

} // namespace

void DrawCurveSegmentVector(const TCurveSegmentVector &vector, TScene &scene, int step)
{
    DrawCurveSegmentVector(vector, *scene.GetView(), *scene.GetSurface(), step);
}

void DrawCurveSegmentVector(const TCurveSegmentVector &vector, const TView &view, TRenderSurface &surface,
                            int step)
{
    if (vector.isEmpty())
        return;
    SProjected previous = Project(view, vector[0].point);
    for (int i = 1; i < vector.size(); ++i) {
        const SProjected current = Project(view, vector[i].point);
        DrawPiece(vector, view, surface, i, previous, current, step);
        previous = current;
    }
}
