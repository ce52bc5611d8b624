/*
 * Turns points, segments and hole seeds into a numbered list of triangles with neighbour links,
 * using CGAL's constrained Delaunay mesher. Triangulate checks the input, hands it to Build and
 * turns exceptions into a logged false result. Build inserts points and segments, marks what lies
 * outside or in a hole, refines within a point budget, then copies out the remaining faces. The
 * checks must come first, because Build indexes its vertices with the segment ends unchecked.
 */
#include "TTriangulator.h"

#include <QtGlobal>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Delaunay_mesh_criteria_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <cmath>
#include <exception>

namespace {

// Crossing segments are split at their exact intersection, which needs exact constructions.
using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using VertexBase = CGAL::Delaunay_mesh_vertex_base_2<Kernel>;
using IndexedFace = CGAL::Triangulation_face_base_with_info_2<int, Kernel>;
using ConstrainedFace = CGAL::Constrained_triangulation_face_base_2<Kernel, IndexedFace>;
using DelaunayFace = CGAL::Constrained_Delaunay_triangulation_face_base_2<Kernel, ConstrainedFace>;
using FaceBase = CGAL::Delaunay_mesh_face_base_2<Kernel, DelaunayFace>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Delaunay = CGAL::Constrained_Delaunay_triangulation_2<Kernel, DataStructure, CGAL::Exact_intersections_tag>;
// Keeps the input constraints apart from their pieces, so that constraints crossing several
// others are not intersected again and again.
using Triangulation = CGAL::Constrained_triangulation_plus_2<Delaunay>;
using Criteria = CGAL::Delaunay_mesh_criteria_2<Triangulation>;
using Mesher = CGAL::Delaunay_mesher_2<Triangulation, Criteria>;
using Point = Triangulation::Point;

// NaN and infinity have no exact representation in the kernel, so they are refused before a point
// is built from them. An empty list passes.
bool AllFinite(const std::vector<QPointF> &points)
{
    for (const QPointF &point : points) {
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
            return false;
    }
    return true;
}

// With 4 points the ends 0 to 3 pass, while 4 and -1 are refused.
bool ValidSegments(const std::vector<std::pair<int, int>> &segments, std::size_t pointCount)
{
    for (const auto &segment : segments) {
        if (segment.first < 0 || segment.second < 0 || std::size_t(segment.first) >= pointCount ||
            std::size_t(segment.second) >= pointCount)
            return false;
    }
    return true;
}

void Build(const std::vector<QPointF> &points, const std::vector<std::pair<int, int>> &segments,
           const std::vector<QPointF> &holes, double minimumAngleDegrees, int maxAddedPoints,
           std::vector<TTriangulator::STriangle> &triangles)
{
    Triangulation triangulation;
    std::vector<Triangulation::Vertex_handle> vertices;
    vertices.reserve(points.size());
    // Inserting a point at an occupied position returns the vertex already there, so vertices
    // keeps one entry per input point and the segment indices stay usable with duplicates.
    for (const QPointF &point : points)
        vertices.push_back(triangulation.insert(Point(point.x(), point.y())));
    for (const auto &segment : segments) {
        const Triangulation::Vertex_handle a = vertices[segment.first];
        const Triangulation::Vertex_handle b = vertices[segment.second];
        // Both ends are the same vertex when a segment repeats an index or joins duplicate points;
        // a constraint needs two distinct vertices.
        if (a != b)
            triangulation.insert_constraint(a, b);
    }
    // Fewer than three distinct points, or points all on one line, span no face. The list stays
    // empty and the caller still reports success.
    if (triangulation.dimension() < 2)
        return;

    // The mesher's domain marking is the carving wanted here: everything flooded from the
    // infinite face and from each seed without crossing a constraint is outside.
    const double sine = std::sin(minimumAngleDegrees * M_PI / 180.0);
    // The criterion takes the squared sine of the angle: 1 degree gives about 0.0175, squared
    // about 0.0003.
    Mesher mesher(triangulation, Criteria(sine * sine));
    std::vector<Point> seeds;
    seeds.reserve(holes.size());
    for (const QPointF &hole : holes)
        seeds.emplace_back(hole.x(), hole.y());
    // False marks the seeded regions as left out rather than kept. The seeds must be set before
    // init, which does the marking.
    mesher.set_seeds(seeds.begin(), seeds.end(), false);
    mesher.init();

    // Counted after the constraints went in, so vertices created where segments cross do not use
    // up the budget. When the budget runs out first, some angles may stay below the minimum; a
    // budget of 0 skips refinement.
    const std::size_t inputVertices = triangulation.number_of_vertices();
    while (!mesher.is_refinement_done() &&
           triangulation.number_of_vertices() < inputVertices + std::size_t(maxAddedPoints))
        mesher.step_by_step_refine_mesh();

    // Numbering needs its own pass, since a face can refer to a neighbour that is visited later.
    // Both passes use the same order and the same domain test, so the number equals the position
    // in triangles: faces inside, outside, inside get 0, -1, 1.
    int count = 0;
    for (const Triangulation::Face_handle face : triangulation.finite_face_handles())
        face->info() = face->is_in_domain() ? count++ : -1;

    triangles.reserve(count);
    for (const Triangulation::Face_handle face : triangulation.finite_face_handles()) {
        if (!face->is_in_domain())
            continue;
        TTriangulator::STriangle triangle;
        for (int i = 0; i < 3; ++i) {
            const Point &corner = face->vertex(i)->point();
            triangle.corners[i] = QPointF(CGAL::to_double(corner.x()), CGAL::to_double(corner.y()));
            // Neighbour i lies across the edge opposite vertex i. Infinite faces were not numbered
            // above, so they are tested before info is read.
            const Triangulation::Face_handle neighbour = face->neighbor(i);
            triangle.neighbours[i] =
                triangulation.is_infinite(neighbour) || !neighbour->is_in_domain() ? -1 : neighbour->info();
        }
        triangles.push_back(triangle);
    }
}

} // namespace

bool TTriangulator::Triangulate(const std::vector<QPointF> &points, const std::vector<std::pair<int, int>> &segments,
                                const std::vector<QPointF> &holes, double minimumAngleDegrees, int maxAddedPoints,
                                std::vector<STriangle> &triangles)
{
    triangles.clear();
    if (!AllFinite(points) || !AllFinite(holes)) {
        qWarning("TTriangulator::Triangulate(): input point is not finite");
        return false;
    }
    if (!ValidSegments(segments, points.size())) {
        qWarning("TTriangulator::Triangulate(): segment refers to a missing point");
        return false;
    }
    try {
        Build(points, segments, holes, minimumAngleDegrees, maxAddedPoints, triangles);
    } catch (const std::exception &error) {
        // Build may have thrown after adding some triangles.
        triangles.clear();
        qWarning("TTriangulator::Triangulate(): triangulation failed - %s", error.what());
        return false;
    } catch (...) {
        triangles.clear();
        qWarning("TTriangulator::Triangulate(): triangulation failed - unknown exception");
        return false;
    }
    return true;
}
