#ifndef TQUADBUFFER_H
#define TQUADBUFFER_H

#include "AlignedFloatVector.h"
#include "TBaseQuadBuffer.h"

#include <cstdint>

// A flat store of quads with their values, their total signed area and their bounding
// box. A triangle is stored as a quad whose fourth corner repeats the first.
//
// The corners are kept as separate x and y arrays, so that the four x (and the four y) of
// one quad form one aligned 16-byte block. The fields are read directly by the
// rasteriser, section control and the world model.
class TQuadBuffer : public TBaseQuadBuffer
{
public:
    explicit TQuadBuffer(int valuesPerQuad = 1);
    TQuadBuffer(const TQuadBuffer &) = delete;
    TQuadBuffer &operator=(const TQuadBuffer &) = delete;

    void AddPolygon(const std::vector<TWorldPoint> &ring, const float *values) override;
    // Lists of fewer than four points are ignored.
    void AddQuad(const std::vector<TWorldPoint> &quad, const float *values) override;
    void AddArbitraryQuad(const std::vector<TWorldPoint> &quad, const float *values) override;
    // Keeps the storage and the old bounding box; the bounds are reset by the next quad.
    void Clear() override;
    virtual ~TQuadBuffer();

    // Adds a polygon set (outer rings counter-clockwise, holes clockwise, in any order)
    // as quads: triangulated, then neighbouring triangles paired into convex quads.
    void Triangulate(const std::vector<std::vector<TWorldPoint>> &rings, const float *values);

    // The signed area of the quads as added, square metres.
    float GetArea() const { return m_Area; }
    // Different for every buffer and after every Clear: with the quad count it tells a
    // reader that keeps quads it has seen whether the buffer only grew since.
    std::uint64_t GetGeneration() const { return m_Generation; }

    AlignedFloatVector m_Values;  // quad q owns elements q*n .. q*n+n-1
    int m_ValuesPerQuad;
    AlignedFloatVector m_X;       // quad q owns elements 4q .. 4q+3, in corner order
    AlignedFloatVector m_Y;
    int m_QuadCount = 0;
    float m_Area = 0.0f;          // sum of the signed areas of the quads as added
    // Bounding box of the corners since the last Clear; meaningful while m_QuadCount > 0.
    float m_MinX = 0.0f;
    float m_MaxX = 0.0f;
    float m_MinY = 0.0f;
    float m_MaxY = 0.0f;

private:
    std::uint64_t m_Generation;
};

#endif
