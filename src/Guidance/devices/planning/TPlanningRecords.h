#ifndef TPLANNINGRECORDS_H
#define TPLANNINGRECORDS_H

#include <QMetaType>

// The figures of a spray plan, computed from the planning inputs of the job each time
// the operator confirms them and sent by value to the result blocks; never stored.
// Volumes are in litres, areas in hectares, rates in litres per hectare; an agent's
// amount is in its own rate unit times hectares. Agents are numbered 0 to 5 as the rows
// of the planning record.

constexpr int PlanningAgentCount = 6;
// The residual volumes in the tank, in litres, that the refill plan is worked out for.
constexpr int PlanningResidualLevelCount = 7;

// The application rates, the number of tank fillings and the area one filling treats.
struct TPlanningInfo
{
    double m_WaterRate = 0.0;
    double m_FertilizerRate = 0.0;
    double m_Fillings = 0.0;
    double m_AreaPerFilling = 0.0;
    double m_FieldArea = 0.0;
};

// What to buy for the whole field, or what to add for one residual volume.
struct TProductInfo
{
    double m_Water = 0.0;
    double m_LiquidFertilizer = 0.0;
    double m_Agents[PlanningAgentCount] = {};
};

// What goes into the tank for the last filling.
struct TLastFillInfo
{
    double m_Water = 0.0;
    double m_LiquidFertilizer = 0.0;
    double m_AreaToTreat = 0.0;
    double m_ResidualAmount = 0.0;
    double m_Agents[PlanningAgentCount] = {};
};

// What to add at each residual level; m_Agents[j][i] is agent j at level i.
struct TRefillInfo
{
    double m_Water[PlanningResidualLevelCount] = {};
    double m_LiquidFertilizer[PlanningResidualLevelCount] = {};
    double m_Agents[PlanningAgentCount][PlanningResidualLevelCount] = {};
};

Q_DECLARE_METATYPE(TPlanningInfo)
Q_DECLARE_METATYPE(TProductInfo)
Q_DECLARE_METATYPE(TLastFillInfo)
Q_DECLARE_METATYPE(TRefillInfo)

#endif
