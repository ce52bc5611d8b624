/*
 * Checks that the land-levelling layers exist only for a levelling implement, outlast the start of
 * the rendering thread and show survey data handed over from another thread. The fixture sets the
 * view's parameters first and makes the coordinator on first use, so a test can still choose the
 * implement type. Survey data goes through the TLLAdapter singleton, whose perimeters and contours
 * are emptied after each test. Results are read from copies of the front image by counting pixels
 * of an exact colour.
 */
#include "TSceneCoordinator.h"

#include "MapLayerEnvironment.h"
#include "SignalRecord.h"
#include "TLLAdapter.h"
#include "TLLCutFillLayer.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TestSupport.h"

#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int ImplementTypeParam = 6565;
constexpr int LevellingImplement = 14;

const TLayer::ELayerType LevellingLayers[] = {TLayer::LevellingPerimeterLayer, TLayer::LevellingSurveyPointsLayer,
                                              TLayer::LevellingCutFillLayer, TLayer::LevellingBenchmarkLayer,
                                              TLayer::LevellingImplementLayer};

// The main map of a 200 × 100 view at ten pixels per metre, north up, over the field
// origin.
class SceneCoordinatorLevellingTest : public ::testing::Test
{
protected:
    SceneCoordinatorLevellingTest()
    {
        // The width 197 becomes 200, the next multiple of four; the height 100 already is one.
        const std::pair<int, QVariant> params[] = {
            {12852, 197}, {12854, 100}, {12850, 0}, {12844, 10.0}, {12923, 2.0}, {12856, 0x11},
            {12920, 1.0}, {12918, 3.0}, {3, 1}, {16475, 0.05}, {16476, 1},
        };
        for (const auto &param : params)
            m_Env.SetParam(param.first, param.second);
        // At ten pixels per metre 0.05 m is half a pixel. World y grows southwards, so (0, -1)
        // heads north.
        m_Env.PlaceVehicle(TWorldPoint(0.05f, 0.05f), TWorldPoint(0, -1));
    }

    ~SceneCoordinatorLevellingTest() override
    {
        // A failed ASSERT leaves the test early with the thread still running, and Qt aborts when
        // a running QThread is destroyed.
        if (m_Coordinator && m_Coordinator->isRunning()) {
            m_Coordinator->Stop();
            m_Coordinator->wait();
        }
        m_Coordinator.reset();
        TLLAdapter::Instance()->SetPerimeters({});
        TLLAdapter::Instance()->SetCutFillContourLines({}, {});
    }

    TSceneCoordinator &Coordinator()
    {
        if (!m_Coordinator)
            m_Coordinator = std::make_unique<TSceneCoordinator>(QStringLiteral("SceneCoordinator"), 0, false, nullptr,
                                                               nullptr);
        return *m_Coordinator;
    }

    QImage Front()
    {
        const std::shared_ptr<TRenderSurface> surface = Coordinator().GetSurface();
        // The deep copy lets the caller read pixels after the unlock, while the rendering thread
        // goes on drawing.
        const QImage image = surface->LockFrontImage()->copy();
        surface->UnlockFrontImage();
        return image;
    }

    TMapLayerEnvironment m_Env;
    std::unique_ptr<TSceneCoordinator> m_Coordinator;
};

TEST_F(SceneCoordinatorLevellingTest, LevellingLayersAreMadeOnceAndOnlyForALevellingImplement)
{
    struct Case
    {
        int implementType;
        bool made;
    };
    for (const Case &c : {Case {3, false}, Case {LevellingImplement, true}}) {
        m_Env.SetParam(ImplementTypeParam, c.implementType);
        // Drops the coordinator of the previous case, so that the next call makes one for the
        // implement type just set.
        m_Coordinator.reset();
        for (TLayer::ELayerType type : LevellingLayers) {
            TLayer *layer = Coordinator().GetLayer(type);
            ASSERT_EQ(layer != nullptr, c.made) << c.implementType << " " << type;
            if (!layer)
                continue;
            EXPECT_EQ(layer->GetLayerType(), type);
            EXPECT_TRUE(layer->IsVisible()) << type;
            // Qt runs a layer's queued slots in the thread the layer belongs to, so it must share
            // the coordinator's.
            EXPECT_EQ(layer->thread(), Coordinator().thread()) << "on the rendering thread: " << type;
        }
    }

    // The rendering thread sets the view up again when it starts: the same layers stay.
    std::vector<TLayer *> before;
    // The loop above ends with the levelling implement, so these pointers are not null.
    for (TLayer::ELayerType type : LevellingLayers)
        before.push_back(Coordinator().GetLayer(type));
    Coordinator().start(QThread::LowPriority);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Coordinator().isRunning(); }));
    Coordinator().Stop();
    Coordinator().wait();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Coordinator().GetLayer(LevellingLayers[i]), before[i]) << LevellingLayers[i];
}

// The plug-in hands over survey data from its own thread while the map renders: the
// layers take it on the rendering thread and every frame still finishes.
TEST_F(SceneCoordinatorLevellingTest, SurveyDataFromAnotherThreadReachesTheFramesWithoutDeadlock)
{
    m_Env.SetParam(ImplementTypeParam, LevellingImplement);
    TLLAdapter *adapter = TLLAdapter::Instance();
    adapter->SetPerimeters({});
    adapter->SetCutFillContourLines({}, {});
    // The frames show the perimeter in white and the contour in the green band, which
    // the rest of the map uses little or not at all.
    auto count = [](const QImage &image, QRgb colour) {
        int pixels = 0;
        // The mask drops the alpha byte: 0xFF00FF00 counts as 0x00FF00. A blended pixel of nearly
        // that colour does not count.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                pixels += (image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
        return pixels;
    };
    // Attached before the thread starts, so the first frame cannot be missed.
    TestSupport::SignalRecord frames(&Coordinator(), &TSceneCoordinator::SceneReady);
    Coordinator().start(QThread::LowPriority);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return frames.count() > 0; }));
    // Other parts of the map may draw white, so the final check needs a rise over this count;
    // green has to start at zero.
    const int whiteBefore = count(Front(), 0xFFFFFF);
    EXPECT_EQ(count(Front(), 0x00FF00), 0);
    std::atomic<bool> done {false};
    std::thread plugin([&] {
        for (int i = 0; i < 200; ++i) {
            // Moves one corner from x = -5 to x = -1 in steps of a metre, so successive perimeters
            // differ.
            const float shift = float(i % 5);
            adapter->SetPerimeters({{{-5 + shift, -3}, {5, -3}, {5, 3}, {-5, 3}}});
            adapter->SetCutFillPoints({0.01 * i, -0.02 * i}, {{1, 1}, {2, 2}});
            adapter->SetCutFillContourLines({{0, 1, 0.0, 0.0}}, {{-8, 4}, {8, 4}});
            adapter->SetBenchmarks({{i, {0, 0}, QStringLiteral("BM"), QString()}});
            adapter->SetTopopoints({{1, 1}}, i % 2 == 0);
            // Emits the signal by name in this thread; receivers with an automatic connection that
            // live in another thread get it queued.
            QMetaObject::invokeMethod(adapter, "ElevationOffsetForCutFillLayerChangedSignal", Qt::DirectConnection,
                                      Q_ARG(double, 0.001 * (i % 3)));
        }
        // The last survey: a square of 10 × 6 m and a green contour along y = 4 m.
        adapter->SetPerimeters({{{-5, -3}, {5, -3}, {5, 3}, {-5, 3}}});
        adapter->SetCutFillContourLines({{0, 1, 0.0, 0.0}}, {{-8, 4}, {8, 4}});
        QMetaObject::invokeMethod(adapter, "ElevationOffsetForCutFillLayerChangedSignal", Qt::DirectConnection,
                                  Q_ARG(double, 0.0));
        // Set last, so the loop below ends only after the final survey has been handed over.
        done = true;
    });
    // Frames are asked for all the while.
    while (!done) {
        // Queued, so the slot runs in the coordinator's own thread and not in this one.
        QMetaObject::invokeMethod(&Coordinator(), "OnGPSData", Qt::QueuedConnection);
        QThread::msleep(2);
    }
    plugin.join();
    const bool shown = TestSupport::WaitUntil(
        [&] {
            // Each poll asks for another frame, because one drawn before the layers took the last
            // survey would not show it.
            QMetaObject::invokeMethod(&Coordinator(), "OnGPSData", Qt::QueuedConnection);
            const QImage image = Front();
            // At ten pixels per metre the square's outline is about 320 pixels long and the
            // contour 160, so both limits leave ample room for covered or blended pixels.
            return count(image, 0xFFFFFF) > whiteBefore + 50 && count(image, 0x00FF00) > 10;
        },
        5000);
    EXPECT_TRUE(shown);
    // The thread must end before the local frame recorder, which listens to its signal, is
    // destroyed.
    Coordinator().Stop();
    Coordinator().wait();
}

} // namespace
