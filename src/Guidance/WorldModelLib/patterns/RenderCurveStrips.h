#ifndef RENDERCURVESTRIPS_H
#define RENDERCURVESTRIPS_H

#include "TDelegate.h"

class TCurve;
class TFrustum;
class TSegmentStrip;

// Hands the runs of the curve that the frustum can see to the sink, one strip per run.
// A run longer than a strip goes out in several strips, each continuing from the last
// two points the sink drew. The strip lives on this function's stack (tens of KB).
void RenderCurveStrips(const TCurve &curve, const TFrustum &frustum, TDelegate<TSegmentStrip> &sink);

#endif
