#ifndef TCOLORMAPPERHELPERS_H
#define TCOLORMAPPERHELPERS_H

#include "EUnitsContext.h"
#include "EUnitsType.h"
#include "TColorMapper.h"

#include <vector>

// Where the ranges of a colour scale lie, and how finely they are shown and edited in
// display units.
class TColorMapperHelpers
{
public:
    // The boundary of step i of count equal steps from low (step 0) to high (step
    // count); high itself for the last one.
    static double GetValue(double low, double high, unsigned count, unsigned i);
    // Decimals that tell the bounds of the ranges apart once shown in the unit: none
    // for whole numbers, up to 3 for the narrowest ranges.
    static int GetRequiredPrecision(const std::vector<TColorMapping> &mappings, EUnitsType type,
                                    EUnitsContext context, float factor);
    // The step of the editor: one unit of the last shown decimal, in shown units; with
    // inStoredUnits false, in stored units (divided by the factor).
    static double GetIncrement(const std::vector<TColorMapping> &mappings, EUnitsType type, EUnitsContext context,
                               float factor, bool inShownUnits);
};

#endif
