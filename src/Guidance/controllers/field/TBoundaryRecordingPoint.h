#ifndef TBOUNDARYRECORDINGPOINT_H
#define TBOUNDARYRECORDINGPOINT_H

#include "TWorldPoint.h"

// Where a boundary is recorded now, from the vehicle and implement and the boundary
// offset settings.
struct TBoundaryRecordingPoint
{
    // 0 at the vehicle, 1 at the implement's front, 2 at its rear.
    int position = 0;
    TWorldPoint point;
    // The unit direction of travel used.
    TWorldPoint direction;
};

#endif
