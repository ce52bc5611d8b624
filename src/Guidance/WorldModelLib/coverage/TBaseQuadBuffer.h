#ifndef TBASEQUADBUFFER_H
#define TBASEQUADBUFFER_H

#include "TWorldPoint.h"

#include <vector>

// What producers of filled geometry add to, without knowing how it is stored. Every quad
// made by one call gets a copy of the same values (the store's count of floats per quad).
class TBaseQuadBuffer
{
public:
    // A simple polygon (one ring), triangulated into quads.
    virtual void AddPolygon(const std::vector<TWorldPoint> &ring, const float *values) = 0;
    // One quad exactly as passed: the first four points.
    virtual void AddQuad(const std::vector<TWorldPoint> &quad, const float *values) = 0;
    // A four-point outline that may be concave, self-intersecting or clockwise: cleaned
    // and split into valid quads first.
    virtual void AddArbitraryQuad(const std::vector<TWorldPoint> &quad, const float *values) = 0;
    virtual void Clear() = 0;

protected:
    // Stores are always destroyed through their own type.
    ~TBaseQuadBuffer() = default;
};

#endif
