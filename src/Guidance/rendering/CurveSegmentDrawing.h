#ifndef CURVESEGMENTDRAWING_H
#define CURVESEGMENTDRAWING_H

#include "CurveSegmentVector.h"

class TRenderSurface;
class TScene;
class TView;

// Draws the path into the scene's surface in pieces about step pixels long.
void DrawCurveSegmentVector(const TCurveSegmentVector &vector, TScene &scene, int step);
// The same through a given view onto a given surface.
void DrawCurveSegmentVector(const TCurveSegmentVector &vector, const TView &view, TRenderSurface &surface,
                            int step);

#endif
