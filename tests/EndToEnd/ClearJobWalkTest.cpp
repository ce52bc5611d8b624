#include "RenameByTouch.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <gtest/gtest.h>

namespace clear_job_walk_test {

using namespace Walking;
using namespace RenameByTouch;

namespace {

// The operator works ground, switches the master off and clears the job (Job menu > Clear
// Job Data > Yes): the job is no longer in progress, so a new implement may be made
// (Setup > Implement > New > OK goes on to the implement's name).
class ClearJobByTouch : public TouchWalk<ClearJobByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("clearjob-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    QString SessionFolder() const { return m_Build.filePath(Session()); }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

} // namespace

TEST_P(ClearJobByTouch, AfterClearJobDataANewImplementIsMade)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    WorkedArea(m_Console, m_Pictures, QStringLiteral("working"), 0.01);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(MasterIs(SessionFolder(), true)) << "the session did not put the master switch on";
    SwitchTheMaster(SessionFolder(), false);
    ASSERT_FALSE(HasFatalFailure());
    // The last of the coverage is in once the area stands still.
    WorkedArea(m_Console, m_Pictures, QStringLiteral("stopped"));
    ASSERT_FALSE(HasFatalFailure());

    TShownWidgets widgets;
    OpenStepWindow(m_Console, {"Job/Clear", "Guidance/JobMenu", EOutcome::Window, "TMessageDialog", "Clear Job", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("clear-question.png")));
    Touch(m_Console, QStringLiteral("QPushButton"), QStringLiteral("Yes"), widgets, QStringLiteral("TMessageDialog"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TMessageDialog")); },
                                  &widgets, 60000))
        << "the question stays: " << Describe(widgets).toStdString();
    BackToTheMap(m_Console, "Clear Job Data");
    ASSERT_FALSE(HasFatalFailure());

    OpenStepWindow(m_Console, {"New", "Setup>Implement", EOutcome::Window, "TImplementType", "New Implement Type", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    // The type and controller as offered; a question that a restart may follow is answered.
    bool refused = false;
    for (int step = 0; step < 3 && !refused && !widgets.Find(QStringLiteral("TNewFile")); ++step) {
        const bool asked = Shown(widgets, QStringLiteral("QPushButton"), QStringLiteral("OK")) != nullptr;
        Touch(m_Console, asked ? QStringLiteral("QPushButton") : QStringLiteral("TPushButton"), QStringLiteral("OK"),
              widgets);
        ASSERT_FALSE(HasFatalFailure());
        m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                refused = now.ShowsTextWithin(QRect(QPoint(0, 0), GetParam()), QStringLiteral("Operation Not Permitted"));
                return refused || now.Find(QStringLiteral("TNewFile"))
                       || Shown(now, QStringLiteral("QPushButton"), QStringLiteral("OK"));
            },
            &widgets, 5000);
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("implement-step%1.png").arg(step)));
    }
    EXPECT_FALSE(refused) << "the job cleared is still in progress: " << Describe(widgets).toStdString();
    EXPECT_NE(widgets.Find(QStringLiteral("TNewFile")), nullptr)
        << "no name entry for the new implement: " << Describe(widgets).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, ClearJobByTouch, ::testing::ValuesIn(WalkPanels), WalkPanelName);

} // namespace clear_job_walk_test
