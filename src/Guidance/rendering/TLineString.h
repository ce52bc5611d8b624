#ifndef TLINESTRING_H
#define TLINESTRING_H

#include "TSimplificationNode.h"
#include "TWorldPoint.h"

#include <vector>

// A polyline of a line-string layer with its simplification tree, built once when the
// points are given. A closed ring repeats its first point at the end.
struct TLineString
{
    std::vector<TWorldPoint> points;
    // The root first; empty for fewer than three points. Held in one list rather than
    // by pointers so that neither building nor freeing a long string recurses.
    std::vector<TSimplificationNode> nodes;
};

#endif
