/*
 * Computes evenly spaced bounds between two ends, and finds how many decimals a scale's bounds
 * need in the shown unit, from which the step for changing them follows.
 */
#include "TColorMapperHelpers.h"

#include "TUnits.h"

#include <cmath>

namespace {

constexpr int MaximumPrecision = 3;

// The value shown for a stored one.
double Shown(double value, EUnitsType type, float factor)
{
    return TUnits::GetValueString(value, type, MaximumPrecision + 3, TUnits::NoThreshold, factor).toDouble();
}

bool IsWhole(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    // The tolerance absorbs binary rounding, which would otherwise ask for needless decimals.
    return std::fabs(scaled - std::round(scaled)) < 1e-6;
}

} // namespace

double TColorMapperHelpers::GetValue(double low, double high, unsigned count, unsigned i)
{
    if (count == 0 || i >= count)
        return i == 0 ? low : high;
    // From 0 to 10 in 4 steps, i = 1 gives 2.5; i = 4 has already returned high exactly.
    return low + (high - low) * double(i) / double(count);
}

int TColorMapperHelpers::GetRequiredPrecision(const std::vector<TColorMapping> &mappings, EUnitsType type,
                                              EUnitsContext, float factor)
{
    int precision = 0;
    for (const TColorMapping &mapping : mappings) {
        for (double bound : {mapping.lowerBound, mapping.upperBound}) {
            const double shown = Shown(bound, type, factor);
            // The precision only grows, so the most demanding bound decides: 0.5 raises it to 1,
            // then 0.25 to 2.
            while (precision < MaximumPrecision && !IsWhole(shown, precision))
                ++precision;
        }
    }
    return precision;
}

double TColorMapperHelpers::GetIncrement(const std::vector<TColorMapping> &mappings, EUnitsType type,
                                         EUnitsContext context, float factor, bool inShownUnits)
{
    const double step = std::pow(10.0, -GetRequiredPrecision(mappings, type, context, factor));
    // A shown step of 0.1 with factor 2 is 0.05 in stored units.
    return inShownUnits || factor == 0.0f ? step : step / double(factor);
}
