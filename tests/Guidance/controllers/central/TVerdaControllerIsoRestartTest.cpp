#include "ControllerConsole.h"

#include "TISO_Manager.h"
#include "TestSupport.h"

namespace {

class TVerdaControllerIsoRestart : public ControllerConsole
{
protected:
    // The ISO manager's thread has run its initialisation for the type.
    static bool InitialisedFor(TISO_Manager *manager, int type)
    {
        return TestSupport::WaitUntil(
            [manager, type] { return manager->isRunning() && manager->GetControllerType() == type; });
    }
};

} // namespace

TEST_F(TVerdaControllerIsoRestart, ARestartRunsTheManagerAgainForTheOverridingType)
{
    m_Config.SetParam(EParamID(6565), 2, false);
    TVerdaController &controller = Build({});
    TISO_Manager *manager = controller.m_isoManager;
    ASSERT_NE(manager, nullptr);

    controller.RestartIsoManager(3);
    EXPECT_TRUE(InitialisedFor(manager, 3));
    EXPECT_NE(manager->GetJINClient(1), nullptr) << "the seeder master's link comes with the restart";
    // The override holds once: a negative type keeps the configured one.
    controller.RestartIsoManager(-1);
    EXPECT_TRUE(InitialisedFor(manager, 2));
    // Two restarts in a row: the second override replaces the first.
    controller.RestartIsoManager(0);
    controller.RestartIsoManager(1);
    EXPECT_TRUE(InitialisedFor(manager, 1));
    EXPECT_NE(controller.m_featureManager, nullptr);
}

TEST_F(TVerdaControllerIsoRestart, WithoutAnISOManagerNothingHappens)
{
    TVerdaController &controller = Build({});
    TISO_Manager *manager = controller.m_isoManager;
    controller.m_isoManager = nullptr;
    controller.RestartIsoManager(3);
    controller.SetIsoManagerState(0);
    controller.m_isoManager = manager;
    // Type 1 starts no single-frame link.
    controller.SetIsoManagerState(1);
    EXPECT_EQ(manager->GetJINClient(1), nullptr);
}
