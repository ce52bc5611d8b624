#ifndef TPLANNINGCALCULATOR_H
#define TPLANNINGCALCULATOR_H

#include "TPlanningRecords.h"

#include <QString>

#include <functional>

// The planning inputs one computation works from, as the pages hold them once they
// have been stored into the job.
struct SPlanningInputs
{
    double applicationRate = 0.0;
    double tankCapacity = 0.0;
    double fieldArea = 0.0;
    double fertilizerRate = 0.0;
    double areaToTreat = 0.0;
    double residualAmount = 0.0;
    double agentRates[PlanningAgentCount] = {};
    QString agentUnits[PlanningAgentCount];
};

// Turns an agent's rate or amount in its unit into the volume unit of the application rate.
using TConversionFactor = std::function<double(const QString &unitText)>;

// The spray plan's formulas, one per record, on plain inputs, so that the planning
// window and its checks share one piece of arithmetic. Every agent number enters the
// sums, named or not: an unnamed row still holds its rate.
class TPlanningCalculator
{
public:
    // The units library's own conversion.
    static TConversionFactor DefaultFactor();

    // The unit an agent's amount is counted in: the first part of its rate unit
    // ("L/ha" gives "L", "/ha" gives "ha"), empty for an empty text.
    static QString AgentAmountUnit(const QString &rateUnit);

    // An agent whose rate is a volume per area takes room in the tank.
    static bool IsLiquidAgentUnit(const QString &unitText);

    // The liquid fertilizer's rate from its N-quantity, concentration (%) and specific
    // weight; false, and rate untouched, unless both the concentration and the specific
    // weight are above 0.
    static bool FertilizerRate(double nQuantity, double concentration, double specificWeight, double &rate);

    static TPlanningInfo Planning(const SPlanningInputs &inputs, const TConversionFactor &factor = DefaultFactor());
    static TProductInfo Purchase(const SPlanningInputs &inputs, const TPlanningInfo &planning);
    static TLastFillInfo LastFill(const SPlanningInputs &inputs, const TPlanningInfo &planning);
    // levels: the residual volumes in litres, one per column of the record.
    static TRefillInfo Refill(const SPlanningInputs &inputs, const int (&levels)[PlanningResidualLevelCount],
                              const TConversionFactor &factor = DefaultFactor());
    // What to add to a tank holding residual litres; false, and quantities untouched,
    // without a positive application rate and tank capacity.
    static bool RefillForResidual(const SPlanningInputs &inputs, double residual, TProductInfo &quantities,
                                  const TConversionFactor &factor = DefaultFactor());

private:
    // The volume the liquid agents of these amounts take.
    static double LiquidAgentVolume(const SPlanningInputs &inputs, const double (&amounts)[PlanningAgentCount],
                                    const TConversionFactor &factor);
};

#endif
