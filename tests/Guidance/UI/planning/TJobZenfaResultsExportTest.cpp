/*
 * Presses the export button of a results window and follows the request out to the controller and
 * the answer back. The fixture's Build supplies the controller, which becomes the global one
 * before the window is created.
 */
#include "ControllerConsole.h"

#include "TJobZenfaResults.h"
#include "TPushButton.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"
#include "FeatureNumbers.h"

#include <QSignalSpy>

namespace {


using TJobZenfaResultsExportTest = ControllerConsole;

} // namespace

// The export button posts one request to the logging coordinator per press, and only
// then puts up the notice; the controller's answer takes it down again.
TEST_F(TJobZenfaResultsExportTest, APressPostsOneRequestBeforeTheNoticeAndTheAnswerEndsIt)
{
    TUnitAbbreviations::Initialize();
    TVerdaController &controller = Build({PlanningRecordFeature}, {PlanningRecordFeature});
    TVerdaController *previous = VerdaControllerPtr;
    VerdaControllerPtr = &controller;
    {
        // The inner scope destroys the window before the previous controller pointer is put back.
        TJobZenfaResults results(nullptr);
        results.ShowWindow(false);
        QList<std::pair<int, int>> posted;
        QList<bool> noticeUpWhenPosted;
        QObject::connect(&controller, &TVerdaController::LoggingCoordinatorSignal, [&](int domain, int type) {
            posted << std::make_pair(domain, type);
            // The handler runs inside the emit, so it catches the notice's state at the moment of
            // posting; checking after the click could not tell the order.
            noticeUpWhenPosted << results.GetProgressDialog().isVisible();
        });
        QSignalSpy failures(&results, &TJobZenfaResults::JobExportFailed);

        results.GetControlButton(0)->click();
        ASSERT_EQ(posted.size(), 1);
        EXPECT_EQ(posted.first(), std::make_pair(3, 8));
        EXPECT_FALSE(noticeUpWhenPosted.first());
        EXPECT_TRUE(results.GetProgressDialog().isVisible());

        // Code 0 counts as a failure: it takes the notice down and is also passed on once through
        // JobExportFailed.
        emit controller.ZenfaJobExportComplete(0);
        EXPECT_FALSE(results.GetProgressDialog().isVisible());
        ASSERT_EQ(failures.count(), 1);
        EXPECT_EQ(failures.first().first().toInt(), 0);
        results.HideWindow();
    }
    VerdaControllerPtr = previous;
}
