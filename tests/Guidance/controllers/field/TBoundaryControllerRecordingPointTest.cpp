#include "TBoundaryController.h"

#include "TConfigManager.h"
#include "TGlobalVehImplementState.h"
#include "TVehImplementState.h"

#include <gtest/gtest.h>

namespace {

// The vehicle at the origin heading north; its implement 4 m behind with two booms:
// boom 0, 6 m wide, 1 m behind the implement point and 2 m long; boom 1, 2 m wide and
// 4 m to the right, 0.5 m behind and only 0.2 m long.
class RecordingPointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Previous = NavigationSettings;
        NavigationSettings = &m_State;
        const std::pair<int, double> params[] = {
            {12570, 2}, {12917, 2}, {12923, 0}, {1, 4}, {3, 1}, {6572, 2}, {12, 6},
            {13, 2},    {42, 0},    {43, 4},    {36, 1}, {37, 0.5}, {24, 2}, {25, 0.2},
        };
        for (const auto &param : params)
            Set(param.first, param.second);
        TGlobalVehImplementState().UpdatePosition(TWorldPoint(0, 0), TWorldPoint(0, -1));
        TGlobalVehImplementState().UpdateImplementPosition(TWorldPoint(0, -1), true, true);
    }

    void TearDown() override
    {
        NavigationSettings = m_Previous;
        ConfigManager = nullptr;
    }

    void Set(int id, double value) { m_Config.SetParam(EParamID(id), value, false); }

    TConfigManager m_Config;
    TVehImplementState m_State;
    TVehImplementState *m_Previous = nullptr;
};

TEST_F(RecordingPointTest, LiesAtTheChosenPositionOnTheChosenSide)
{
    struct Case
    {
        const char *name;
        int position;
        int side;
        double sideOffset;
        double frontOffset;
        TWorldPoint point;
    };
    const Case cases[] = {
        // At the antenna, on the implement's left edge (3 m west) or right edge (5 m
        // east), the side offset moving outwards.
        {"vehicle, left", 0, 0, 0.0, 0.0, {-3, 0}},
        {"vehicle, right", 0, 1, 0.5, 0.0, {5.5, 0}},
        {"vehicle, left, offset", 0, 0, 0.5, 2.0, {-3.5, -2}},
        // The short boom counts 0.5 m long, from 0.35 m behind the implement point.
        {"implement front", 1, 0, 0.0, 0.0, {-3, 4.35f}},
        {"implement rear", 2, 1, 0.0, 0.0, {5, 7}},
    };
    TBoundaryController controller(nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Set(12678, c.position);
        Set(12676, c.side);
        Set(12677, c.sideOffset);
        Set(12679, c.frontOffset);
        const TBoundaryRecordingPoint point = controller.GetVehicleBoundaryPoint();
        EXPECT_EQ(point.position, c.position);
        EXPECT_NEAR(point.point.x, c.point.x, 1e-5);
        EXPECT_NEAR(point.point.y, c.point.y, 1e-5);
        EXPECT_EQ(point.direction, TWorldPoint(0, -1));
    }
}

TEST_F(RecordingPointTest, AnImplementWithoutBoomsHasNoLateralEdge)
{
    Set(6572, 0);
    TBoundaryController controller(nullptr);
    EXPECT_EQ(controller.GetImplementLateralEdge(true), 0.0f);
    EXPECT_EQ(controller.GetImplementLateralEdge(false), 0.0f);
}

} // namespace
