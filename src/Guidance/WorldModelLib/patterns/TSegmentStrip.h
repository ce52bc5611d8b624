#ifndef TSEGMENTSTRIP_H
#define TSEGMENTSTRIP_H

#include "TTriangleStripBase.h"

// Strips drawn as connected line segments; the type picks the delegate and the drawing
// function that receive them.
class TSegmentStrip : public TTriangleStrip
{
};

class TSegmentStripF : public TTriangleStripF
{
};

#endif
