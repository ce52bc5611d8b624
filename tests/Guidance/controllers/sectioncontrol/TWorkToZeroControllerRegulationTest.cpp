/*
 * Drives the controller through settings, tank contents, area and fix, then checks the rate it
 * computes, the rate it requests and the status it reports per channel. Inputs go in before
 * OnSetActive(true), because activation itself records the original rate and does the first
 * regulation. Later changes take effect on OnUpdate, or on the controller's own periodic run in
 * the thread test. Deactivation clears status and original rate, which lets the table-driven tests
 * reuse one controller.
 */
#include "WorkToZeroTestSupport.h"

#include <QThread>
#include "TestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// One update: the tank holds tank (one hectare left, no reserve, so the ideal rate is
// the tank's contents), and what the channel shows afterwards.
struct Step
{
    float tank;
    float requested;
    // 0 is inactive, 1 active, 2 active with a warning.
    int status;
};

struct Case
{
    std::string name;
    int mode;
    float minimumDeviation;
    // Limits in percent, with the lower ones negative. The warning pair is measured from the
    // original rate: with 100 and 15, 120 warns and 110 does not.
    float autoUpper, autoLower, warnUpper, warnLower;
    float requestedAtStart;
    std::vector<Step> steps;
};

} // namespace

TEST_F(WorkToZeroTest, RegulatesTowardsTheIdealRate)
{
    // In the auto case 105 stays inside the 10 % band, so 100 stands; 89 is 11 % below and starts
    // regulation. The final 100 is back at the original rate, yet it is still written, because the
    // band only gates the start.
    const std::vector<Case> cases = {
        {"normal mode: 3 % off is left alone, 6 % off is written", 0, 5, 10, -10, 50, -50, 100,
         {{103, 100, 1}, {106, 106, 1}}},
        {"auto mode waits for the threshold and then keeps regulating", 1, 5, 10, -10, 50, -50, 100,
         {{105, 100, 1}, {89, 89, 1}, {100, 100, 1}}},
        {"warning outside the band around the original rate", 0, 5, 50, -50, 15, -15, 100,
         {{103, 100, 1}, {120, 120, 2}, {110, 110, 1}}},
        {"nothing requested at activation: normal mode regulates but never writes", 0, 5, 10, -10, 15, -15, 0,
         {{50, 0, 1}, {80, 0, 1}}},
        {"nothing requested at activation: auto mode never starts", 1, 5, 10, -10, 15, -15, 0,
         {{50, 0, 1}}},
    };
    for (const Case &c : cases) {
        Set(14372, c.mode);
        Set(14374, c.minimumDeviation);
        Set(14375, c.autoUpper);
        Set(14376, c.autoLower);
        Set(14377, c.warnUpper);
        Set(14378, c.warnLower);
        Rate().SetPrescribedRate(c.requestedAtStart, 0);
        Rate().SetTankContents(c.steps.front().tank);
        Controller()->OnSetActive(true);
        ASSERT_TRUE(Controller()->IsActive()) << c.name;
        EXPECT_FLOAT_EQ(Controller()->GetOriginalRate(0), c.requestedAtStart) << c.name;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step &step = c.steps[i];
            // Step 0 is already covered by activation, so only later steps change the tank and
            // update.
            if (i > 0) {
                Rate().SetTankContents(step.tank);
                Controller()->OnUpdate();
            }
            EXPECT_FLOAT_EQ(Controller()->GetIdealRate(0), step.tank) << c.name << ", step " << i;
            EXPECT_FLOAT_EQ(Requested(), step.requested) << c.name << ", step " << i;
            EXPECT_EQ(Controller()->GetChannelValue(0), step.status) << c.name << ", step " << i;
        }
        // Without this reset the next case would start with regulation already running and an old
        // original rate.
        Controller()->OnSetActive(false);
        EXPECT_EQ(Controller()->GetChannelValue(0), 0) << c.name;
        EXPECT_FLOAT_EQ(Controller()->GetOriginalRate(0), 0.0f) << c.name;
    }
}

TEST_F(WorkToZeroTest, TheIdealRateSpendsTheProductAboveTheReserveOverTheRemainingArea)
{
    struct AreaCase
    {
        const char *name;
        double capacity;
        double factor;
        float reservePercent;
        float tank;
        float boundary;
        float covered;
        float ideal;
    };
    // Areas are in square metres. First row: 50000 - 10000 leaves 4 ha, the reserve is 10 % of
    // 1000, and (500 - 100) / 4 gives 100. A tank below its reserve, or no area left, must give 0
    // rather than a negative or infinite rate.
    const std::vector<AreaCase> cases = {
        {"500 with 100 kept over 4 ha", 1000, 1, 10, 500, 50000, 10000, 100},
        {"3000 x 1 at 10 % keeps 300", 3000, 1, 10, 400, 10000, 0, 100},
        {"nothing above the reserve", 3000, 1, 10, 250, 10000, 0, 0},
        {"capacity times factor", 1000, 2, 10, 400, 10000, 0, 200},
        {"no area left", 0, 1, 0, 500, 10000, 10000, 0},
        // The covered pixels can add up to a little more than the field.
        {"covered beyond the field", 0, 1, 0, 500, 10000, 10050, 0},
    };
    Set(14374, 5);
    for (const AreaCase &c : cases) {
        Set(6888, c.capacity);
        Set(7005, c.factor);
        Set(14373, c.reservePercent);
        SetArea(c.boundary, c.covered);
        Rate().SetTankContents(c.tank);
        // Set anew each round, since the previous case may have overwritten the requested rate.
        Rate().SetPrescribedRate(150, 0);
        Controller()->OnSetActive(true);
        EXPECT_FLOAT_EQ(Controller()->GetIdealRate(0), c.ideal) << c.name;
        EXPECT_GE(Requested(), 0.0f) << c.name;
        Controller()->OnSetActive(false);
    }
}

TEST_F(WorkToZeroTest, ChannelsBeyondTheNinthAnswerNothing)
{
    Rate().SetPrescribedRate(100, 0);
    Rate().SetTankContents(100);
    Controller()->OnSetActive(true);
    // 9 is the first index past the end. The huge value would turn negative as a 32-bit signed int
    // and slip past a check of the upper bound alone.
    for (unsigned channel : {9u, 10u, 4000000000u}) {
        EXPECT_EQ(Controller()->GetChannelValue(channel), 0);
        EXPECT_EQ(Controller()->GetOriginalRate(channel), 0.0f);
        EXPECT_EQ(Controller()->GetIdealRate(channel), 0.0f);
    }
    EXPECT_EQ(Controller()->GetChannelValue(8), 1) << "every channel is active, with a logic or not";
}

TEST_F(WorkToZeroTest, ActivationWithoutAJobOrABoundarySwitchesStraightOff)
{
    m_Controller.SetJobActiveFlag(false);
    Controller()->OnSetActive(true);
    EXPECT_FALSE(Controller()->IsActive());

    m_Controller.SetJobActiveFlag(true);
    // Loading a folder without a field drops the boundary; the assertion confirms that
    // precondition before activation is tried.
    m_Boundary.LoadField(m_Folder.filePath("none"));
    ASSERT_FALSE(m_Boundary.HasActiveBoundary());
    Controller()->OnSetActive(true);
    EXPECT_FALSE(Controller()->IsActive());
    EXPECT_EQ(Controller()->GetChannelValue(0), 0);
}

TEST_F(WorkToZeroTest, WithoutAFixTheLastFiguresStand)
{
    Set(14374, 5);
    Rate().SetPrescribedRate(100, 0);
    Rate().SetTankContents(120);
    Controller()->OnSetActive(true);
    ASSERT_FLOAT_EQ(Requested(), 120);
    // With a fix, the update would bring the ideal rate down to 60.
    SetFix(0);
    Rate().SetTankContents(60);
    Controller()->OnUpdate();
    EXPECT_FLOAT_EQ(Controller()->GetIdealRate(0), 120);
    EXPECT_FLOAT_EQ(Requested(), 120);
}

TEST_F(WorkToZeroTest, TaskDataHandsTheChannelOverWhileActive)
{
    m_Features.SetEnabledSet({61});
    Rate().SetTaskDataRateControl(true);
    Controller()->OnSetActive(true);
    // Activation takes the flag away from task data, and switching off gives it back.
    EXPECT_FALSE(Rate().IsTaskDataRateControl());
    EXPECT_TRUE(Rate().IsPrescriptionMissing());
    Controller()->OnToggleActive();
    EXPECT_FALSE(Controller()->IsActive());
    EXPECT_TRUE(Rate().IsTaskDataRateControl());
    EXPECT_FALSE(Rate().IsPrescriptionMissing());
}

TEST_F(WorkToZeroTest, RunsOnceASecondInItsOwnThread)
{
    QThread worker;
    worker.start();
    Controller()->moveToThread(&worker);
    Set(14374, 5);
    Rate().SetPrescribedRate(100, 0);
    Rate().SetTankContents(100);
    // Queued, so that activation runs in the worker's event loop, where the controller now lives.
    QMetaObject::invokeMethod(Controller(), "OnSetActive", Qt::QueuedConnection, Q_ARG(bool, true));
    ASSERT_TRUE(TestSupport::WaitUntil([] { return Controller()->IsActive(); }));
    Rate().SetTankContents(200);
    // Nothing here calls OnUpdate, so 200 can only come from the controller's own cycle; 2500 ms
    // leaves room for two one-second periods.
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Requested() == 200.0f; }, 2500));
    QMetaObject::invokeMethod(Controller(), "OnToggleActive", Qt::BlockingQueuedConnection);
    EXPECT_FALSE(Controller()->IsActive());
    // Qt lets an object be pushed only out of the thread it lives in, so the move back runs in the
    // worker, and before quit() ends the event loop that has to process it.
    QMetaObject::invokeMethod(Controller(), [] { Controller()->moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}
