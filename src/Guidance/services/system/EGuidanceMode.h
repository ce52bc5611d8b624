#ifndef EGUIDANCEMODE_H
#define EGUIDANCEMODE_H

#include <QMetaType>

// The guidance pattern the vehicle follows, as configuration parameter 12730 keeps it.
enum EGuidanceMode : int
{
    AB_LINE_PATTERN = 0,
    CURVE_PATTERN = 1,
    IDENTICAL_CURVE_PATTERN = 2,
    PIVOT_PATTERN = 3,
    OPTIMAL_LINES_PATTERN = 4,
    PROJECT_LINES_PATTERN = 5,
    GUIDELOCK_PATTERN = 6,
};

Q_DECLARE_METATYPE(EGuidanceMode)

#endif
