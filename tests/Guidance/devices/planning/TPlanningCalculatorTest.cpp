/*
 * Checks the planning arithmetic of TPlanningCalculator on small jobs whose results can be worked
 * out by hand. The tests fill an SPlanningInputs, pass it to Planning, hand that result on to
 * Purchase or LastFill, and compare the columns of Refill with RefillForResidual. A unit-factor
 * function goes in with the inputs, so that an agent rate in another liquid unit is converted
 * before it is taken off the water. Unit names come from a shared table that the fixture
 * initialises before each test.
 */
#include "TPlanningCalculator.h"

#include "TUnitAbbreviations.h"

#include <gtest/gtest.h>

namespace {

// Volumes still in the tank when it is refilled; index 0 is an empty tank and index 6 one with 500
// left.
const int Levels[PlanningResidualLevelCount] = {0, 50, 100, 150, 200, 300, 500};

// A factor of 1 for litres per hectare and 0.5 for the second liquid unit, so a
// conversion that is left out shows.
double HalfForSecondLiquidUnit(const QString &unit)
{
    return unit == TUnitAbbreviations::UnitAbbreviations[33] ? 0.5 : 1.0;
}

class TPlanningCalculatorTest : public ::testing::Test
{
protected:
    void SetUp() override { TUnitAbbreviations::Initialize(); }

    // Rate 200 L/ha, tank 3000 L, fields of 10 and 5 ha.
    static SPlanningInputs SmallJob()
    {
        // 15 ha at 200 L/ha take 3000 L, exactly one tank, hence the single filling the plain job
        // expects. The tests add fertilizer and agents to this base.
        SPlanningInputs inputs;
        inputs.applicationRate = 200;
        inputs.tankCapacity = 3000;
        inputs.fieldArea = 15;
        return inputs;
    }

    static QString Liquid() { return TUnitAbbreviations::UnitAbbreviations[30]; }
    static QString SecondLiquid() { return TUnitAbbreviations::UnitAbbreviations[33]; }
    static QString Mass() { return TUnitAbbreviations::UnitAbbreviations[99]; }
};

} // namespace

TEST_F(TPlanningCalculatorTest, APlainWaterJobFillsTheTankOnceAndRefillsWithWaterOnly)
{
    const SPlanningInputs inputs = SmallJob();
    const TPlanningInfo planning = TPlanningCalculator::Planning(inputs, HalfForSecondLiquidUnit);
    EXPECT_DOUBLE_EQ(planning.m_FieldArea, 15);
    EXPECT_DOUBLE_EQ(planning.m_Fillings, 1);
    EXPECT_DOUBLE_EQ(planning.m_AreaPerFilling, 15);
    EXPECT_DOUBLE_EQ(planning.m_FertilizerRate, 0);
    // Without fertilizer the water rate stays 0, and so does the water to buy.
    EXPECT_DOUBLE_EQ(planning.m_WaterRate, 0);
    EXPECT_DOUBLE_EQ(TPlanningCalculator::Purchase(inputs, planning).m_Water, 0);

    const TRefillInfo refill = TPlanningCalculator::Refill(inputs, Levels, HalfForSecondLiquidUnit);
    EXPECT_DOUBLE_EQ(refill.m_Water[0], 3000);
    // With 500 left in a tank of 3000 there is room for 2500, all of it water because nothing else
    // is mixed in.
    EXPECT_DOUBLE_EQ(refill.m_Water[6], 2500);
}

TEST_F(TPlanningCalculatorTest, FertilizerAndLiquidAgentsTakeTheirVolumeOffTheWaterRate)
{
    double fertilizer = 0;
    // 30 units per hectare from a product of 30 percent and specific weight 1.25: 30 / (0.30 *
    // 1.25) = 80 litres per hectare.
    ASSERT_TRUE(TPlanningCalculator::FertilizerRate(30, 30, 1.25, fertilizer));
    EXPECT_DOUBLE_EQ(fertilizer, 80);

    const struct
    {
        const char *name;
        QString units[PlanningAgentCount];
        // Slots a row leaves out are zero or empty through aggregate initialisation, so the loops
        // can walk the full agent count.
        double rates[PlanningAgentCount];
        double waterRate;
    } cases[] = {
        {"litres per hectare", {Liquid()}, {1.5}, 200 - 80 - 1.5},
        {"second liquid unit, converted", {SecondLiquid()}, {4}, 200 - 80 - 2},
        // An agent row without a name still holds its rate.
        {"unnamed row counts", {QString(), QString(), Liquid()}, {0, 0, 3}, 200 - 80 - 3},
        // A mass takes no room in the tank, and without a liquid agent there is no water rate.
        {"mass only", {Mass()}, {2}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SPlanningInputs inputs = SmallJob();
        inputs.fertilizerRate = fertilizer;
        for (int j = 0; j < PlanningAgentCount; ++j) {
            inputs.agentUnits[j] = c.units[j];
            inputs.agentRates[j] = c.rates[j];
        }
        const TPlanningInfo planning = TPlanningCalculator::Planning(inputs, HalfForSecondLiquidUnit);
        EXPECT_DOUBLE_EQ(planning.m_WaterRate, c.waterRate);
        const TProductInfo purchase = TPlanningCalculator::Purchase(inputs, planning);
        // For the second liquid unit the water rate is 200 - 80 - 4 * 0.5 = 118, which makes 1770
        // over 15 ha.
        EXPECT_DOUBLE_EQ(purchase.m_Water, c.waterRate * 15);
        EXPECT_DOUBLE_EQ(purchase.m_LiquidFertilizer, 80 * 15);
        // Agent amounts stay in their own unit.
        for (int j = 0; j < PlanningAgentCount; ++j)
            EXPECT_DOUBLE_EQ(purchase.m_Agents[j], c.rates[j] * 15) << j;
    }
}

TEST_F(TPlanningCalculatorTest, AFertilizerRateNeedsAConcentrationAndASpecificWeight)
{
    // Concentration and specific weight are set to zero in turn, since each of them alone must be
    // enough to refuse the calculation.
    for (const auto &inputs : {std::make_pair(0.0, 1.25), std::make_pair(30.0, 0.0)}) {
        // A marker value: on failure the output has to keep what the caller put there.
        double rate = 42;
        EXPECT_FALSE(TPlanningCalculator::FertilizerRate(30, inputs.first, inputs.second, rate));
        EXPECT_DOUBLE_EQ(rate, 42);
    }
}

TEST_F(TPlanningCalculatorTest, AnEmptyTankGivesNoFillingsAndNoRefill)
{
    SPlanningInputs inputs = SmallJob();
    inputs.tankCapacity = 0;
    // With a rate above zero, the agent column can be 0 only because of the tank, not for lack of
    // an agent.
    inputs.agentRates[0] = 1;
    const TPlanningInfo planning = TPlanningCalculator::Planning(inputs);
    EXPECT_DOUBLE_EQ(planning.m_Fillings, 0);
    EXPECT_DOUBLE_EQ(planning.m_AreaPerFilling, 0);
    const TRefillInfo refill = TPlanningCalculator::Refill(inputs, Levels);
    for (int i = 0; i < PlanningResidualLevelCount; ++i) {
        EXPECT_DOUBLE_EQ(refill.m_Water[i], 0);
        EXPECT_DOUBLE_EQ(refill.m_Agents[0][i], 0);
    }
    // The 7 is a marker again; a refused refill must not touch the caller's product.
    TProductInfo custom;
    custom.m_Water = 7;
    EXPECT_FALSE(TPlanningCalculator::RefillForResidual(inputs, 100, custom));
    EXPECT_DOUBLE_EQ(custom.m_Water, 7);
}

TEST_F(TPlanningCalculatorTest, AResidualThatCoversTheRestGivesNegativeLastFillQuantities)
{
    SPlanningInputs inputs = SmallJob();
    inputs.areaToTreat = 2;
    inputs.residualAmount = 600;
    inputs.fertilizerRate = 80;
    inputs.agentRates[1] = 1.5;
    inputs.agentUnits[1] = Liquid();
    const TPlanningInfo planning = TPlanningCalculator::Planning(inputs);
    const TLastFillInfo lastFill = TPlanningCalculator::LastFill(inputs, planning);
    // W = 2 - 600 / 200 = -1.
    EXPECT_DOUBLE_EQ(lastFill.m_AreaToTreat, 2);
    EXPECT_DOUBLE_EQ(lastFill.m_ResidualAmount, 600);
    // Each quantity is W times its rate, so with W = -1 the negated rate is expected. The sign is
    // kept rather than cut off at 0, which tells how much too much is in the tank.
    EXPECT_DOUBLE_EQ(lastFill.m_Water, -planning.m_WaterRate);
    EXPECT_DOUBLE_EQ(lastFill.m_LiquidFertilizer, -80);
    EXPECT_DOUBLE_EQ(lastFill.m_Agents[1], -1.5);
}

TEST_F(TPlanningCalculatorTest, EachRefillLevelTreatsTheAreaOfTheVolumeAdded)
{
    // No field area is set, because a refill column depends on the tank, the rates and the
    // residual alone.
    SPlanningInputs inputs;
    inputs.applicationRate = 200;
    inputs.tankCapacity = 600;
    inputs.fertilizerRate = 20;
    inputs.agentRates[0] = 1.25;
    inputs.agentUnits[0] = Liquid();
    inputs.agentRates[2] = 4;
    inputs.agentUnits[2] = SecondLiquid();
    const TRefillInfo refill = TPlanningCalculator::Refill(inputs, Levels, HalfForSecondLiquidUnit);
    for (int i = 0; i < PlanningResidualLevelCount; ++i) {
        SCOPED_TRACE(Levels[i]);
        // At level 100 the 500 litres added treat 2.5 ha. That takes 50 of fertilizer, 3.125 of
        // the first agent and 10 of the third, which fill 5 litres after conversion, so 441.875 of
        // water remain.
        const double area = (600.0 - Levels[i]) / 200.0;
        EXPECT_DOUBLE_EQ(refill.m_Agents[0][i], area * 1.25);
        EXPECT_DOUBLE_EQ(refill.m_Agents[2][i], area * 4);
        EXPECT_DOUBLE_EQ(refill.m_LiquidFertilizer[i], area * 20);
        EXPECT_DOUBLE_EQ(refill.m_Water[i], (600.0 - Levels[i]) - area * 20 - area * 1.25 - area * 4 * 0.5);

        // The custom volume is the same column for any residual.
        TProductInfo custom;
        ASSERT_TRUE(TPlanningCalculator::RefillForResidual(inputs, Levels[i], custom, HalfForSecondLiquidUnit));
        EXPECT_DOUBLE_EQ(custom.m_Water, refill.m_Water[i]);
        EXPECT_DOUBLE_EQ(custom.m_Agents[2], refill.m_Agents[2][i]);
    }
}

// An empty leading part is skipped, so "/ha" gives "ha". A unit without a slash comes back whole,
// and an empty one stays empty.
TEST(TPlanningAgentUnitTest, TheAmountUnitIsTheFirstPartOfTheRateUnit)
{
    const struct
    {
        const char *rate;
        const char *amount;
    } cases[] = {{"L/ha", "L"}, {"kg/ha", "kg"}, {"/ha", "ha"}, {"L", "L"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(TPlanningCalculator::AgentAmountUnit(QString::fromUtf8(c.rate)), QString::fromUtf8(c.amount))
            << c.rate;
}
