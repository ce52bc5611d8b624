/*
 * Checks the handle through which a map view reads and writes its settings, using a real
 * configuration store. Each setting has a pair of neighbouring parameters, the even number for set
 * 0 and the odd one above it for set 1, and the view manager decides which set a view uses. The
 * tests write through the handle and read back through its getters or straight from the store. One
 * test also attaches two scene coordinators to the controller and counts the redraws that the
 * writes request.
 */
#include "TMapViewSettings.h"

#include "TConfigManager.h"
#include "TCountingSceneCoordinator.h"
#include "TVerdaController.h"
#include "TViewManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

// A configuration store, a central controller and its view manager, identity mapped.
class MapViewSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Controller.m_viewManager = &m_ViewManager;
    }

    // The global points at a member of the fixture, so it is cleared while that member still
    // exists.
    void TearDown() override { ConfigManager = nullptr; }

    double Stored(int id) const { return m_Config.GetParam(EParamID(id)).toDouble(); }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TViewManager m_ViewManager {nullptr};
};

// Modes 0 and 1 accept 0.22 to 40, mode 2 accepts 1.4 to 40. A zoom that is not a number fails
// every comparison, so it needs a defined result of its own: the lower limit of the mode.
TEST_F(MapViewSettingsTest, ZoomSettersKeepEachModeWithinItsLimits)
{
    struct Case
    {
        int mode;
        float zoom;
        float stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {2, 1.0f, 1.4f},    {0, 1.0f, 1.0f},     {1, 100.0f, 40.0f}, {0, 0.22f, 0.22f},
        {1, 0.1f, 0.22f},   {2, nan, 1.4f},      {0, nan, 0.22f},    {2, 40.0f, 40.0f},
        {2, 40.01f, 40.0f}, {1, 0.23f, 0.23f},
    };
    // These are the zoom parameters of set 0, indexed by mode. View 1 uses the number above, so a
    // zoom of 1.0 in mode 2 must arrive in 12849 as 1.4.
    const int bases[] = {12844, 12846, 12848};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " zoom " << c.zoom);
        TMapViewSettings settings = m_ViewManager.GetViewSettings(1);
        settings.SetViewMode(c.mode);
        // SetZoom writes the zoom of the current mode, so the mode has to be set first.
        settings.SetZoom(c.zoom);
        EXPECT_FLOAT_EQ(float(Stored(bases[c.mode] + 1)), c.stored);
        EXPECT_FLOAT_EQ(settings.GetZoom(), c.stored);
    }
}

// The bits are combined with OR: adding 0x1 to 0x11 changes nothing, and adding 0x4 gives 0x15.
TEST_F(MapViewSettingsTest, AddingLayerBitsKeepsTheOthers)
{
    TMapViewSettings settings = m_ViewManager.GetViewSettings(0);
    settings.SetLayerFlags(0x11);
    settings.AddLayerFlags(0x1);
    EXPECT_EQ(settings.GetLayerFlags(), 0x11);
    settings.AddLayerFlags(0x4);
    EXPECT_EQ(settings.GetLayerFlags(), 0x15);
}

// A step in multiplies by 1.1 and a step out by 0.9, so the two do not cancel: 10 becomes 9 and
// then 9.9. From 39 a step in would reach 42.9 and is cut to 40.
TEST_F(MapViewSettingsTest, ZoomingStepsByATenthWithinTheLimits)
{
    TMapViewSettings settings = m_ViewManager.GetViewSettings(0);
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        settings.SetViewMode(mode);
        settings.SetZoom(39.0f);
        settings.ZoomIn();
        EXPECT_FLOAT_EQ(settings.GetZoom(), 40.0f);
        settings.SetZoom(10.0f);
        settings.ZoomOut();
        EXPECT_FLOAT_EQ(settings.GetZoom(), 10.0f * 0.9f);
        settings.ZoomIn();
        EXPECT_FLOAT_EQ(settings.GetZoom(), 10.0f * 0.9f * 1.1f);
    }
    // A mode without a zoom reads 0 and keeps every stored zoom.
    settings.SetViewMode(3);
    // Neither this write nor the step after it may reach a stored zoom, so each of the three modes
    // still holds the 9.9 left by the loop.
    settings.SetZoom(20.0f);
    settings.ZoomIn();
    EXPECT_EQ(settings.GetZoom(), 0.0f);
    EXPECT_FLOAT_EQ(settings.GetZoomMode0(), 9.9f);
    EXPECT_FLOAT_EQ(settings.GetZoomMode1(), 9.9f);
    EXPECT_FLOAT_EQ(settings.GetZoomMode2(), 9.9f);
}

// The cycle is 1, 2, 0 and back to 1. A stored mode outside it, such as 5 or -1, enters the cycle
// at 1.
TEST_F(MapViewSettingsTest, CyclingTheViewModeRunsTopPerspectiveNorthUp)
{
    const struct
    {
        int from;
        int to;
    } cases[] = {{1, 2}, {2, 0}, {0, 1}, {5, 1}, {-1, 1}};
    TMapViewSettings settings = m_ViewManager.GetViewSettings(0);
    for (const auto &c : cases) {
        settings.SetViewMode(c.from);
        settings.CycleViewMode();
        EXPECT_EQ(settings.GetViewMode(), c.to) << c.from;
    }
}

// An overlay of -1 means off. Switching on from there selects 0, but switching on while 3 is
// selected must keep 3, or a repeated request would lose the operator's choice.
TEST_F(MapViewSettingsTest, OverlaySwitchWritesOnlyWhenTheWishDiffers)
{
    TMapViewSettings settings = m_ViewManager.GetViewSettings(0);
    settings.SetOverlay(-1);
    EXPECT_FALSE(settings.HasOverlay());
    settings.SetOverlayEnabled(false);
    EXPECT_EQ(settings.GetOverlay(), -1);
    settings.SetOverlayEnabled(true);
    EXPECT_EQ(settings.GetOverlay(), 0);
    settings.SetOverlay(3);
    settings.SetOverlayEnabled(true);
    EXPECT_EQ(settings.GetOverlay(), 3);
    EXPECT_TRUE(settings.HasOverlay());
    settings.SetOverlayEnabled(false);
    EXPECT_EQ(settings.GetOverlay(), -1);
}

// With 0x10 set the data is the layer selection, even if 0x40 is set too. With 0x40 and no 0x10 it
// is the path number stored for the selected channel, and the remaining rows give 0.
TEST_F(MapViewSettingsTest, LayerDataFollowsTheBaseLayer)
{
    TMapViewSettings settings = m_ViewManager.GetViewSettings(1);
    settings.SetLayerSelection(3);
    settings.SetLayerIndex(2);
    // The layer index is 2, so the path number is looked up at 6843 + 2. It differs from both the
    // index and the selection, so a mix-up of the three would show.
    m_Config.SetParam(EParamID(6843 + 2), 4, false);
    const struct
    {
        int flags;
        int data;
    } cases[] = {{0x10 | 0x40, 3}, {0x40 | 0x1, 4}, {0x20, 0}, {0x200, 0}, {0x0, 0}};
    for (const auto &c : cases) {
        settings.SetLayerFlags(c.flags);
        EXPECT_EQ(settings.GetLayerData(), c.data) << c.flags;
    }
}

// View 1 writes to set 1, so the values are expected under odd numbers. The check at the end asks
// whether the even ones exist at all, since a default read from the store could hide a stray
// write.
TEST_F(MapViewSettingsTest, EachSettingLivesInItsOwnParameterOfTheSet)
{
    TMapViewSettings settings = m_ViewManager.GetViewSettings(1);
    settings.SetViewMode(1);
    settings.SetZoomMode0(3.0f);
    settings.SetZoomMode1(4.0f);
    settings.SetZoomMode2(5.0f);
    settings.SetLayerFlags(0x41);
    settings.SetOverlay(2);
    settings.SetLayerIndex(6);
    settings.SetLayerSelection(5);
    settings.SetLayerOption(-3);
    const struct
    {
        int id;
        double value;
    } expected[] = {{12851, 1},    {12845, 3.0}, {12847, 4.0}, {12849, 5.0}, {12857, 0x41},
                    {12859, 2},    {12861, 6},   {12863, 5},   {12865, -3}};
    for (const auto &e : expected)
        EXPECT_EQ(Stored(e.id), e.value) << e.id;
    // Set 0 is untouched.
    for (int id : {12850, 12844, 12856, 12858, 12860, 12862, 12864})
        EXPECT_FALSE(m_Config.HasParam(EParamID(id))) << id;
}

// The steps build on each other and must stay in order: the zoom of mode 1 is at 40 when the step
// at the limit runs, so its one frame comes from setting the mode. Setting the same mode or
// channel again still costs a frame, while the same zoom, the same layer bits or an overlay
// already off cost none.
TEST_F(MapViewSettingsTest, EveryWriteAsksEachMapViewForExactlyOneFrame)
{
    // Both map views render; a write of a setting that did not change asks for nothing.
    TCountingSceneCoordinator mainMap(0);
    TCountingSceneCoordinator miniMap(1);
    m_Controller.m_sceneCoordinators.insert(0, &mainMap);
    m_Controller.m_sceneCoordinators.insert(1, &miniMap);
    TMapViewSettings settings = m_ViewManager.GetViewSettings(0);
    const struct
    {
        const char *what;
        std::function<void()> write;
        int frames;
    } steps[] = {
        {"view mode", [&] { settings.SetViewMode(0); }, 1},
        {"same view mode", [&] { settings.SetViewMode(0); }, 1},
        {"cycle", [&] { settings.CycleViewMode(); }, 1},
        {"zoom", [&] { settings.SetZoomMode0(5.0f); }, 1},
        {"same zoom", [&] { settings.SetZoomMode0(5.0f); }, 0},
        {"zoom clamped to the stored value", [&] { settings.SetZoomMode1(40.0f); settings.SetZoomMode1(90.0f); }, 1},
        {"zoom in at the limit", [&] { settings.SetViewMode(1); settings.ZoomIn(); }, 1},
        {"layer bits", [&] { settings.SetLayerFlags(0x11); }, 1},
        {"same layer bits", [&] { settings.AddLayerFlags(0x1); }, 0},
        {"channel", [&] { settings.SetLayerIndex(2); }, 1},
        {"same channel", [&] { settings.SetLayerIndex(2); }, 1},
        {"boom", [&] { settings.SetLayerSelection(1); }, 1},
        {"task prescription", [&] { settings.SetLayerOption(3); }, 1},
        {"overlay off", [&] { settings.SetOverlay(-1); }, 1},
        {"overlay already off", [&] { settings.SetOverlayEnabled(false); }, 0},
        {"overlay on", [&] { settings.SetOverlayEnabled(true); }, 1},
    };
    // The coordinators never reset their counts, so the expected number is a running total.
    int expected = 0;
    for (const auto &step : steps) {
        step.write();
        expected += step.frames;
        // Requests() waits until the coordinator's thread has served what was queued before, so a
        // surplus frame shows up at the step that caused it.
        EXPECT_EQ(mainMap.Requests(), expected) << step.what;
        EXPECT_EQ(miniMap.Requests(), expected) << step.what;
    }
    // The controller belongs to the fixture and outlives the two local coordinators, so it must
    // drop their pointers before they are destroyed.
    m_Controller.m_sceneCoordinators.clear();
}

} // namespace

// A console whose store has never held a zoom shows each view mode of both views at a
// zoom inside that mode's limits (a zoom of 0 would draw an empty map), and lets the
// operator pan the map.
TEST_F(MapViewSettingsTest, AFreshConsoleHasAZoomForEveryViewModeAndPans)
{
    // Only the view mode is written in this test, so the zooms read here are the ones the handle
    // gives without any stored zoom.
    for (int view : {0, 1}) {
        TMapViewSettings settings = m_ViewManager.GetViewSettings(view);
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(view * 10 + mode);
            settings.SetViewMode(mode);
            EXPECT_GE(settings.GetZoom(), mode == 2 ? 1.4f : 0.22f);
            EXPECT_LE(settings.GetZoom(), 40.0f);
        }
    }
    // Nothing has stored this parameter, so the check reads its default.
    EXPECT_TRUE(m_Config.GetParam(EParamID(12840)).toBool());
}
