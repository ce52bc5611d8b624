#ifndef TUNITINCREMENT_H
#define TUNITINCREMENT_H

#include "EUnitsType.h"

// The step of an edited number while it is shown in one unit: a row that the operator
// reads in feet steps by a foot, not by the metre its value is stored in.
struct TUnitIncrement
{
    TUnitIncrement() = default;
    TUnitIncrement(EUnitsType type, double step)
        : Type(type)
        , Step(step)
    {
    }

    EUnitsType Type = EUnitsType(0);
    double Step = 1.0;
};

#endif
