#include "MapScreenEnvironment.h"
#include "ScreenGlobals.h"
#include "TMapView.h"
#include "TMapViewSettings.h"
#include "TMapWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SViewState
{
    int mode;
    float zoom;
    int layers;
    bool operator==(const SViewState &other) const
    {
        return mode == other.mode && zoom == other.zoom && layers == other.layers;
    }
};

SViewState State(int view)
{
    const TMapViewSettings settings = VerdaControllerPtr->GetViewManager()->GetViewSettings(view);
    return {settings.GetViewMode(), settings.GetZoomMode0(), settings.GetLayerFlags()};
}

void SetState(int view, const SViewState &state)
{
    TMapViewSettings settings = VerdaControllerPtr->GetViewManager()->GetViewSettings(view);
    settings.SetViewMode(state.mode);
    settings.SetZoomMode0(state.zoom);
    settings.SetLayerFlags(state.layers);
}

} // namespace

// Maximising the map view brings the mini map's settings to the main map and
// minimising brings both back; without mini views there is no mini map, yet the
// settings are swapped all the same.
TEST(TMapViewTest, MaximiseAndMinimiseSwapTheMapsAndBack)
{
    const bool savedMiniViews = USE_MINI_VIEWS;
    for (bool miniViews : {true, false}) {
        SCOPED_TRACE(miniViews);
        USE_MINI_VIEWS = miniViews;
        TMapScreenEnvironment env;
        const SViewState main {0, 2.5f, 0x10 | 0x1};
        const SViewState mini {2, 7.5f, 0x20 | 0x4};
        SetState(0, main);
        SetState(1, mini);
        auto view = std::make_unique<TMapView>(MainScreen, nullptr);
        view->Setup();
        EXPECT_EQ(view->GetTitle(), QStringLiteral("Guidance"));
        EXPECT_EQ(view->GetMiniMap() != nullptr, miniViews);
        if (TMapWidget *miniMap = view->GetMiniMap()) {
            EXPECT_EQ(miniMap->GetViewIndex(), 1);
            EXPECT_TRUE(miniMap->IsMini());
            EXPECT_EQ(miniMap->size(), QSize(MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT));
        }

        view->OnMaximize();
        EXPECT_EQ(State(0), mini);
        EXPECT_EQ(State(1), main);
        view->OnMinimize();
        EXPECT_EQ(State(0), main);
        EXPECT_EQ(State(1), mini);
        // Without a mini map these do nothing, and never fail.
        view->RefreshMiniMap(100, 100);
        view->RefreshMiniMapLegends();
        view.reset();
    }
    USE_MINI_VIEWS = savedMiniViews;
}

// The window may not change size while the mini map's colours are being edited.
TEST(TMapViewTest, NoSizeChangeWhileTheMiniMapColoursAreEdited)
{
    TMapScreenEnvironment env;
    TMapView view(MainScreen, nullptr);
    EXPECT_TRUE(view.IsAvailable());
    const struct
    {
        int editingView;
        bool canChange;
    } cases[] = {{-1, true}, {0, true}, {1, false}};
    for (const auto &c : cases) {
        env.m_Colors.SetEditingView(c.editingView);
        EXPECT_EQ(view.CanChangeSize(), c.canChange) << c.editingView;
    }
}
