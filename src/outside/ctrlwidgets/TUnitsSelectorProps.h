#ifndef TUNITSSELECTORPROPS_H
#define TUNITSSELECTORPROPS_H

#include "EUnitsType.h"

// One unit a table column may be shown in, with the decimals it is shown with there
// (-1: the formatter's default).
struct TUnitsSelectorProps
{
    TUnitsSelectorProps() = default;
    TUnitsSelectorProps(EUnitsType type, int precision)
        : Type(type)
        , Precision(precision)
    {
    }

    EUnitsType Type = EUnitsType(0);
    int Precision = -1;
};

#endif
