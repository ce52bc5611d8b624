/*
 * Works out tank mix quantities from one set of inputs, keeping nothing between calls. Planning
 * comes first, because Purchase and LastFill take the water rate per area from its result. Refill
 * needs the inputs alone and finds the water as what is left of each filling. Divisions by the
 * application rate or the tank capacity run only when the divisor is positive; a skipped result
 * keeps the value its struct was constructed with.
 */
#include "TPlanningCalculator.h"

#include "TUnitAbbreviations.h"
#include "TUnits.h"

namespace {

// The unit entries of the two liquid agent units: a volume per area.
constexpr int LiquidRateUnit = 30;
constexpr int SecondLiquidRateUnit = 33;

} // namespace

TConversionFactor TPlanningCalculator::DefaultFactor()
{
    return [](const QString &unitText) { return TUnits::GetConversionFactor(unitText); };
}

// Takes the part before the slash: "l/ha" gives "l". An empty text gives an empty unit, since
// value(0) tolerates an empty list.
QString TPlanningCalculator::AgentAmountUnit(const QString &rateUnit)
{
    return rateUnit.split(QLatin1Char('/'), Qt::SkipEmptyParts).value(0);
}

bool TPlanningCalculator::IsLiquidAgentUnit(const QString &unitText)
{
    // An empty text names no unit, even while the abbreviations are not filled in yet.
    return !unitText.isEmpty()
        && (unitText == TUnitAbbreviations::UnitAbbreviations[LiquidRateUnit]
            || unitText == TUnitAbbreviations::UnitAbbreviations[SecondLiquidRateUnit]);
}

bool TPlanningCalculator::FertilizerRate(double nQuantity, double concentration, double specificWeight, double &rate)
{
    // A specific weight of 0 would divide by zero: the last rate stays, as for a
    // concentration of 0.
    if (concentration <= 0.0 || specificWeight <= 0.0)
        return false;
    // A specific weight of 100 leaves the quotient as it is; quantity 60, concentration 30 and
    // specific weight 125 give 60 / 30 * 0.8 = 1.6.
    rate = nQuantity / concentration * (100.0 / specificWeight);
    return true;
}

// The sum has the basis of the amounts passed in: per area when Planning hands over rates, per
// filling when RefillForResidual hands over totals. Agents in other units add nothing, and no
// factor is asked for them.
double TPlanningCalculator::LiquidAgentVolume(const SPlanningInputs &inputs,
                                              const double (&amounts)[PlanningAgentCount],
                                              const TConversionFactor &factor)
{
    double volume = 0.0;
    for (int j = 0; j < PlanningAgentCount; ++j) {
        if (IsLiquidAgentUnit(inputs.agentUnits[j]))
            volume += amounts[j] * factor(inputs.agentUnits[j]);
    }
    return volume;
}

TPlanningInfo TPlanningCalculator::Planning(const SPlanningInputs &inputs, const TConversionFactor &factor)
{
    const double R = inputs.applicationRate;
    const double C = inputs.tankCapacity;
    const double A = inputs.fieldArea;
    const double F = inputs.fertilizerRate;
    TPlanningInfo planning;
    planning.m_FieldArea = A;
    // An area of 10, a rate of 200 and a capacity of 1000 give 2 fillings of area 5 each.
    if (C > 0.0)
        planning.m_Fillings = A * R / C;
    if (R > 0.0)
        planning.m_AreaPerFilling = C / R;
    planning.m_FertilizerRate = F;
    const double V = LiquidAgentVolume(inputs, inputs.agentRates, factor);
    // A rate of 200 with 50 of fertilizer and 2 of liquid agents leaves 148 of water per area.
    if (F > 0.0 && V > 0.0 && R > 0.0)
        planning.m_WaterRate = R - F - V;
    return planning;
}

// The planning must stem from the same inputs, or the water will not match the other products.
TProductInfo TPlanningCalculator::Purchase(const SPlanningInputs &inputs, const TPlanningInfo &planning)
{
    const double A = inputs.fieldArea;
    TProductInfo purchase;
    purchase.m_Water = planning.m_WaterRate * A;
    purchase.m_LiquidFertilizer = inputs.fertilizerRate * A;
    for (int j = 0; j < PlanningAgentCount; ++j)
        purchase.m_Agents[j] = inputs.agentRates[j] * A;
    return purchase;
}

TLastFillInfo TPlanningCalculator::LastFill(const SPlanningInputs &inputs, const TPlanningInfo &planning)
{
    TLastFillInfo lastFill;
    lastFill.m_AreaToTreat = inputs.areaToTreat;
    lastFill.m_ResidualAmount = inputs.residualAmount;
    if (inputs.applicationRate > 0.0) {
        // The area the residual liquid does not cover; a residual that covers more gives
        // negative quantities, which tell the operator to add nothing.
        const double W = inputs.areaToTreat - inputs.residualAmount / inputs.applicationRate;
        // An area of 3 with a residual of 200 at a rate of 200 leaves W = 2, so a water rate of
        // 148 gives 296.
        lastFill.m_Water = W * planning.m_WaterRate;
        lastFill.m_LiquidFertilizer = W * inputs.fertilizerRate;
        for (int j = 0; j < PlanningAgentCount; ++j)
            lastFill.m_Agents[j] = W * inputs.agentRates[j];
    }
    return lastFill;
}

TRefillInfo TPlanningCalculator::Refill(const SPlanningInputs &inputs,
                                        const int (&levels)[PlanningResidualLevelCount],
                                        const TConversionFactor &factor)
{
    TRefillInfo refill;
    for (int i = 0; i < PlanningResidualLevelCount; ++i) {
        TProductInfo column;
        // Success depends on the rate and the capacity, not on the level, so a failure comes at
        // the first level and no column is filled.
        if (!RefillForResidual(inputs, levels[i], column, factor))
            break;
        refill.m_Water[i] = column.m_Water;
        refill.m_LiquidFertilizer[i] = column.m_LiquidFertilizer;
        for (int j = 0; j < PlanningAgentCount; ++j)
            refill.m_Agents[j][i] = column.m_Agents[j];
    }
    return refill;
}

bool TPlanningCalculator::RefillForResidual(const SPlanningInputs &inputs, double residual,
                                            TProductInfo &quantities, const TConversionFactor &factor)
{
    const double R = inputs.applicationRate;
    const double C = inputs.tankCapacity;
    if (R <= 0.0 || C <= 0.0)
        return false;
    // Capacity 1000, residual 200 and rate 200 refill 800 for an area of 4. Fertilizer at 50 takes
    // 200, a liquid agent at 0.5 with factor 1 takes 2, and 598 remains for water.
    const double refilled = C - residual;
    const double area = refilled / R;
    TProductInfo result;
    for (int j = 0; j < PlanningAgentCount; ++j)
        result.m_Agents[j] = area * inputs.agentRates[j];
    result.m_LiquidFertilizer = area * inputs.fertilizerRate;
    // Uses the agent totals computed above, not the rates, so this must follow the loop.
    result.m_Water = refilled - result.m_LiquidFertilizer - LiquidAgentVolume(inputs, result.m_Agents, factor);
    quantities = result;
    return true;
}
