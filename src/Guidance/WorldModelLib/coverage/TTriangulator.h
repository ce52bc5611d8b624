#ifndef TTRIANGULATOR_H
#define TTRIANGULATOR_H

#include <QPointF>

#include <array>
#include <utility>
#include <vector>

// Quality triangulation of a planar straight-line graph: the points, the segments
// joining them (which may cross) and hole seeds. Triangles reachable from outside the
// graph or from a hole seed without crossing a segment are removed; the rest is refined
// towards a minimum angle.
class TTriangulator
{
public:
    struct STriangle
    {
        std::array<QPointF, 3> corners;  // counter-clockwise
        std::array<int, 3> neighbours;   // index of the triangle opposite each corner, -1 for none
    };

    // Answers the triangles in a stable order for the same input. On failure (non-finite
    // input, an error of the geometry library) logs a warning and answers false with no
    // triangles; it never throws.
    static bool Triangulate(const std::vector<QPointF> &points, const std::vector<std::pair<int, int>> &segments,
                            const std::vector<QPointF> &holes, double minimumAngleDegrees, int maxAddedPoints,
                            std::vector<STriangle> &triangles);
};

#endif
