/*
 * Tests the shared state of the global world model: its paths, the request to cancel a load and
 * the map of field values. A cancel request lasts until it is queried or a reset drops it, and
 * clearing the map does not touch it. The fixture therefore resets both after each test.
 */
#include "PatternTestSupport.h"
#include "TColorMapper.h"
#include "TWorldModel.h"

#include <gtest/gtest.h>

namespace {

// The world model is the program's one global: every test leaves it as it found it.
class TWorldModelStateTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        WorldModel.ResetPPDLoad();
        WorldModel.ClearFieldValueMap();
    }
};

TEST_F(TWorldModelStateTest, SixPathsArePublishedByBoomNumber)
{
    for (int i = 0; i < TPath::BoomCount; ++i) {
        // Stops the test on a null path, because the checks after it read through the pointer.
        ASSERT_NE(WorldModel.m_Paths[i], nullptr);
        EXPECT_EQ(PathPtr[i], WorldModel.m_Paths[i]);
        EXPECT_EQ(PathPtr[i]->index, i);
    }
}

TEST_F(TWorldModelStateTest, OneCancelStopsOneLoad)
{
    WorldModel.CancelPPDLoad();
    // Asking also uses the request up, so the second query answers false. Code that asks must act
    // on the first answer.
    EXPECT_TRUE(TWorldModel::IsPPDLoadCancelled());
    EXPECT_FALSE(TWorldModel::IsPPDLoadCancelled());

    // Clearing the map alone leaves a request standing.
    WorldModel.CancelPPDLoad();
    WorldModel.ClearFieldValueMap();
    EXPECT_TRUE(TWorldModel::IsPPDLoadCancelled());
}

TEST_F(TWorldModelStateTest, ResetForANewLoadEmptiesTheMapAndDropsTheRequest)
{
    TPatternEnvironment environment;
    environment.SetReference(52.0, 13.0, 40.0);
    WorldModel.AddFieldValue(TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, 5.0f), 5.0f);
    WorldModel.AddFieldValue(TWorldPoint(0.0f, 5.0f), TWorldPoint(0.0f, 10.0f), 2.0f);
    WorldModel.AddFieldValue(TWorldPoint(0.0f, 10.0f), TWorldPoint(0.0f, 15.0f), 9.0f);
    // The values 5, 2 and 9 arrive out of order, so neither limit is simply the first or the last
    // one added.
    EXPECT_EQ(WorldModel.GetFieldValueMinimum(), 2.0f);
    EXPECT_EQ(WorldModel.GetFieldValueMaximum(), 9.0f);
    WorldModel.GetFlagPoints();
    EXPECT_TRUE(WorldModel.m_FieldValueMap.IsValid());

    WorldModel.CancelPPDLoad();
    WorldModel.ResetPPDLoad();
    EXPECT_FALSE(TWorldModel::IsPPDLoadCancelled());
    EXPECT_FALSE(WorldModel.m_FieldValueMap.IsValid());
    // A minimum above the maximum marks the empty range.
    EXPECT_GT(WorldModel.GetFieldValueMinimum(), WorldModel.GetFieldValueMaximum());
}

TEST_F(TWorldModelStateTest, ColourScaleCanBeSetOnAnEmptyMap)
{
    TColorMapper mapper(10.0);
    mapper.SetAllMappings({{0.0, 50.0, Qt::red}, {50.0, 100.0, Qt::green}}, 2);
    WorldModel.SetFieldValueColorMapper(mapper);
    WorldModel.SetFieldValueDataType(6.0f);
    // Setting colours and a data type adds no values, so the map must stay invalid.
    EXPECT_FALSE(WorldModel.m_FieldValueMap.IsValid());
}

} // namespace
