#ifndef ESRIPOLYLINESHAPE_H
#define ESRIPOLYLINESHAPE_H

#include "EsriPolygonShape.h"

// A polyline shape: parts that are lines, not rings. It is built and written like a
// polygon; the file's shape type tells readers which of the two it holds.
class EsriPolyLineShape : public EsriPolygonShape
{
};

#endif
