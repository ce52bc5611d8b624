#include "ControllerConsole.h"

#include "TInformation.h"
#include "TJobInfo.h"
#include "TSmartRefillManager.h"
#include "FeatureNumbers.h"

#include <functional>

namespace {


class TVerdaControllerSmartRefill : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        JobInfoPtr = &m_JobInfo;
    }

    void TearDown() override
    {
        ControllerConsole::TearDown();
        JobInfoPtr = m_ProcessJobInfo;
    }

    TJobInfo m_JobInfo;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
};

// A job started over or brought in again never carries on a smart refill of the work
// before; the manager switches it off in its own thread, after the job operation.
TEST_F(TVerdaControllerSmartRefill, AResetOrRestoredJobSwitchesSmartRefillOff)
{
    const struct
    {
        const char *name;
        std::function<void(TVerdaController &)> run;
    } cases[] = {
        {"reset", [](TVerdaController &controller) { controller.ResetJob(); }},
        {"restore", [](TVerdaController &controller) { controller.RestoreJob(false); }},
    };
    TVerdaController &controller = Build({0, SmartRefillFeature});
    TSmartRefillManager *refill = controller.m_smartRefillManager;
    ASSERT_NE(refill, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        refill->SetSmartRefillActive(true);
        ASSERT_TRUE(refill->IsSmartRefillActive());
        c.run(controller);
        EXPECT_TRUE(refill->IsSmartRefillActive()) << "switched off queued";
        EXPECT_TRUE(TestSupport::WaitUntil([refill] { return !refill->IsSmartRefillActive(); }));
    }
}

TEST_F(TVerdaControllerSmartRefill, WithoutTheFeatureThereIsNothingToSwitchOff)
{
    TVerdaController &controller = Build({0});
    EXPECT_EQ(controller.m_smartRefillManager, nullptr);
    controller.DeactivateSmartRefill();
    controller.ResetJob();
}

} // namespace
