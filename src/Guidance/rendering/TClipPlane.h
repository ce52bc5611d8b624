#ifndef TCLIPPLANE_H
#define TCLIPPLANE_H

#include "TWorldPoint.h"

// A border of the visible ground area: a point on it and the unit normal into the view.
// A point p lies inside when (p - point) · normal is positive.
struct TClipPlane
{
    TWorldPoint point;
    TWorldPoint normal;
};

#endif
