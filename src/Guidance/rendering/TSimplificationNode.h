#ifndef TSIMPLIFICATIONNODE_H
#define TSIMPLIFICATIONNODE_H

// One span of a line string in its simplification tree: the point that deviates most
// from the chord between the span's end points splits it in two.
struct TSimplificationNode
{
    // Strictly between the span's first and last point.
    int split = 0;
    // The largest distance of a point of the span from its chord, metres.
    float maxDeviation = 0.0f;
    // Nodes of the same string, by position in its node list; -1 where the half span
    // has no interior point.
    int left = -1;
    int right = -1;
};

#endif
