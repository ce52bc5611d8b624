#include "TSceneCoordinator.h"

#include <gtest/gtest.h>

namespace {

// A pick handler that can tell whether anything listens to its PickHandled().
class TPickHandler : public QObject
{
    Q_OBJECT

public:
    int Listeners() const { return receivers(SIGNAL(PickHandled())); }

signals:
    void PickHandled();
};

} // namespace

TEST(TSceneCoordinatorTest, KeepsAHandlerPerLayerTypeAndListensToIt)
{
    TSceneCoordinator coordinator(QStringLiteral("SceneCoordinatorTest"), 0, false, nullptr, nullptr);
    TPickHandler boundary;
    TPickHandler flags;

    coordinator.SetPickHandler(TLayer::ActiveBoundaryLayer, &boundary);
    coordinator.SetPickHandler(TLayer::FlagPointLayer, &flags);

    EXPECT_EQ(coordinator.GetPickHandler(TLayer::ActiveBoundaryLayer), &boundary);
    EXPECT_EQ(coordinator.GetPickHandler(TLayer::FlagPointLayer), &flags);
    EXPECT_EQ(coordinator.GetPickHandler(TLayer::ControlledTrafficLinesLayer), nullptr);
    EXPECT_EQ(boundary.Listeners(), 1);
    EXPECT_EQ(flags.Listeners(), 1);
}

TEST(TSceneCoordinatorTest, RefusesALayerTypeOutsideTheTable)
{
    TSceneCoordinator coordinator(QStringLiteral("SceneCoordinatorTest"), 1, true, nullptr, nullptr);
    TPickHandler handler;
    for (int type : {-1, TLayer::LayerTypeCount}) {
        coordinator.SetPickHandler(TLayer::ELayerType(type), &handler);
        EXPECT_EQ(coordinator.GetPickHandler(TLayer::ELayerType(type)), nullptr) << type;
    }
    EXPECT_EQ(handler.Listeners(), 0);
    EXPECT_EQ(coordinator.GetViewIndex(), 1);
    EXPECT_TRUE(coordinator.IsMiniView());
}

#include "TSceneCoordinatorTest.moc"
