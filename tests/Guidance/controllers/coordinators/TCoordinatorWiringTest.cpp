#include "ControllerConsole.h"
#include "CoordinatorTestSupport.h"
#include "TControlledTrafficManager.h"
#include "TDataLoader.h"
#include "TGPSCoordinator.h"
#include "TGuidanceCoordinator.h"
#include "TJobCoordinator.h"
#include "TLoggingCoordinator.h"
#include "TQueue.h"

namespace {

// The central controller as the console builds it, held before its threads start (the
// brand's status stops the start-up), so that its wiring can be looked at. A connection
// is there when it can be taken away.
class TCoordinatorWiringTest : public ControllerConsole
{
protected:
    void TearDown() override
    {
        ControllerConsole::TearDown();
        for (const QString &name : {TJobCoordinator::QueueName, TGuidanceCoordinator::QueueName, TDataLoader::QueueName})
            RemoveQueue(TQueue::FindQueue(name));
    }
};

} // namespace

TEST_F(TCoordinatorWiringTest, TheControllerDrivesTheLoggingCoordinatorAndHearsItsRelays)
{
    TVerdaController &controller = Build({0}, {}, 4);
    ASSERT_TRUE(controller.HasStartupFailure());
    TLoggingCoordinator *logging = controller.m_loggingCoordinator;
    ASSERT_NE(logging, nullptr);

    EXPECT_TRUE(QObject::disconnect(&controller, &TVerdaController::LoggingCoordinatorSignal, logging,
                                    &TLoggingCoordinator::HandleMessage));
    EXPECT_TRUE(QObject::disconnect(controller.m_gpsCoordinator, &TGPSCoordinator::GPSReferencePointAcquiredSignal,
                                    logging, &TLoggingCoordinator::OnReferencePointSet));
    EXPECT_TRUE(QObject::disconnect(logging, &TLoggingCoordinator::BoundaryRestored, &controller,
                                    &TVerdaController::BoundaryRestored));
    EXPECT_TRUE(QObject::disconnect(logging, &TLoggingCoordinator::JobExportComplete, &controller,
                                    &TVerdaController::OnJobExportComplete));
    EXPECT_TRUE(QObject::disconnect(logging, &TLoggingCoordinator::RestoreGuidanceShapeFile,
                                    controller.m_controlledTrafficManager,
                                    &TControlledTrafficManager::OnRestoreGuidanceShapefile));
    // Without their features the data-exchange, planning-record and guideline relays
    // stay away.
    EXPECT_FALSE(QObject::disconnect(logging, &TLoggingCoordinator::CropvaneJobExportComplete, &controller,
                                     &TVerdaController::OnCropvaneJobExportComplete));
    EXPECT_FALSE(QObject::disconnect(logging, &TLoggingCoordinator::ZenfaJobExportComplete, &controller,
                                     &TVerdaController::OnZenfaJobExportComplete));
    EXPECT_FALSE(QObject::disconnect(logging, &TLoggingCoordinator::NewPatternRestored, &controller,
                                     &TVerdaController::OnNewPatternRestored));
}

TEST_F(TCoordinatorWiringTest, EachRelayFollowsItsFeature)
{
    TVerdaController &controller = Build({0, 13, 79, 91}, {}, 4);
    TLoggingCoordinator *logging = controller.m_loggingCoordinator;
    EXPECT_TRUE(QObject::disconnect(logging, &TLoggingCoordinator::CropvaneJobExportComplete, &controller,
                                    &TVerdaController::OnCropvaneJobExportComplete));
    EXPECT_TRUE(QObject::disconnect(logging, &TLoggingCoordinator::ZenfaJobExportComplete, &controller,
                                    &TVerdaController::OnZenfaJobExportComplete));
    EXPECT_TRUE(QObject::disconnect(logging, &TLoggingCoordinator::NewPatternRestored, &controller,
                                    &TVerdaController::OnNewPatternRestored));
    EXPECT_TRUE(
        QObject::disconnect(logging, &TLoggingCoordinator::NewGuideline, &controller, &TVerdaController::OnNewGuideline));
}

TEST_F(TCoordinatorWiringTest, WithoutTheCoreFeatureTheCoordinatorsStayUnwired)
{
    TVerdaController &controller = Build({2}, {}, 4);
    EXPECT_FALSE(QObject::disconnect(&controller, &TVerdaController::LoggingCoordinatorSignal,
                                     controller.m_loggingCoordinator, &TLoggingCoordinator::HandleMessage));
    EXPECT_EQ(TQueue::FindQueue(TGuidanceCoordinator::QueueName), nullptr);
}
