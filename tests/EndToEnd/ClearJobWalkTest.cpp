#include "RenameByTouch.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QSettings>

#include <functional>

#include <gtest/gtest.h>

namespace clear_job_walk_test {

using namespace Walking;
using namespace RenameByTouch;

namespace {

// The operator works ground, switches the master off and clears the job (Job menu > Clear
// Job Data > Yes): the job is no longer in progress, so a new implement may be made
// (Setup > Implement > New > OK goes on to the implement's name). Its name typed on the
// on-screen keyboard and its set-up wizard taken as offered, the console starts again with
// it; chosen in Setup > Implement > Select, it is the implement in use, on the screen and in
// the settings, also after a restart.
class ClearJobByTouch : public TouchWalk<ClearJobByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("clearjob-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    static QString NewImplement() { return QStringLiteral("Disc 6"); }
    // The implement in use as the drive's settings keep it.
    QString ActiveImplement() const
    {
        return QSettings(m_Console.DrivePath(QStringLiteral("SystemSettings.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Active/Implement"))
            .toString();
    }
    // The alarms a start raises: the clock's, until a start has taken the receiver's time.
    QStringList StartAlarms() const
    {
        const bool receiverTime = QSettings(m_Console.DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat)
                                      .value(QStringLiteral("Parameters/12741"))
                                      .toBool();
        return receiverTime ? QStringList() : QStringList{QStringLiteral("Time not set")};
    }
    // Job Information's tab shows under the label what the operator wants to see (with the
    // labels in capitals where they fit so); the window is left by the Guidance button.
    bool JobInformationShows(const QString &tab, const QString &label, const std::function<bool(const QString &)> &wanted)
    {
        TShownWidgets widgets;
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) { return FindElement(now, QStringLiteral("Job Information")) != nullptr; },
            &widgets))
            << Describe(widgets).toStdString();
        if (!FindElement(widgets, QStringLiteral("Job Information")))
            return false;
        m_Console.Tap(Centre(*FindElement(widgets, QStringLiteral("Job Information"))));
        Touch(m_Console, QStringLiteral("QPushButton"), tab, widgets, QStringLiteral("TJobs"));
        if (HasFatalFailure())
            return false;
        QString shown;
        const bool found = m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                shown = ShownUnder(now, label.toUpper());
                if (shown.isEmpty())
                    shown = ShownUnder(now, label);
                return wanted(shown);
            },
            &widgets, 60000);
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("job-information-%1.png").arg(++m_Shown)));
        EXPECT_TRUE(found) << "Job Information shows " << label.toStdString() << " \"" << shown.toStdString() << "\"";
        BackToTheMap(m_Console, "Job Information");
        return found;
    }
    // The new implement is the one in use, as Job Information shows it.
    bool ShowsTheNewImplement()
    {
        return JobInformationShows(QStringLiteral("Guidance Settings"), QStringLiteral("Implement"),
                                   [](const QString &shown) { return shown.compare(NewImplement(), Qt::CaseInsensitive) == 0; });
    }
    QString SessionFolder() const { return m_Build.filePath(Session()); }

    int m_Shown = 0;
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

// The value of the window's row whose label is the name, touched once it is offered.
void TouchRowValue(TWalkedConsole &console, const QString &window, const QString &name, TShownWidgets &widgets)
{
    const auto value = [&](const TShownWidgets &now) -> const SShownWidget * {
        const SShownWidget *label = Shown(now, QStringLiteral("QLabel"), name, window);
        const SShownWidget *row = nullptr;
        for (const SShownWidget &widget : now.All()) {
            if (label && widget.type == QLatin1String("TPropertyWidget") && widget.area.contains(label->area))
                row = &widget;
        }
        const SShownWidget *button = nullptr;
        for (const SShownWidget &widget : now.All()) {
            if (row && widget.type == QLatin1String("QPushButton") && row->area.contains(widget.area) && widget.enabled)
                button = &widget;
        }
        return button;
    };
    ASSERT_TRUE(console.WaitFor([&](const TShownWidgets &now) { return value(now) != nullptr; }, &widgets, 60000))
        << "no row " << name.toStdString() << " is offered: " << Describe(widgets).toStdString();
    console.Tap(Centre(*value(widgets)));
}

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
    // The worked ground is gone from the job.
    EXPECT_TRUE(JobInformationShows(QStringLiteral("Job Statistics"), WorkedLabel(),
                                    [](const QString &shown) { return !shown.isEmpty() && Hectares(shown) <= 0.0; }));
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
    ASSERT_FALSE(refused) << "the job cleared is still in progress: " << Describe(widgets).toStdString();
    ASSERT_NE(widgets.Find(QStringLiteral("TNewFile")), nullptr)
        << "no name entry for the new implement: " << Describe(widgets).toStdString();

    TouchRowValue(m_Console, QStringLiteral("TNewFile"), QStringLiteral("Implement Name"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    const SShownWidget *editor = nullptr;
    const SShownWidget *field = nullptr;
    const SShownWidget *keys = nullptr;
    ASSERT_TRUE(
        m_Console.WaitFor([&](const TShownWidgets &now) { return OpenTextEditor(now, &editor, &field, &keys); }, &widgets))
        << "the name opens no on-screen keyboard: " << Describe(widgets).toStdString();
    TypeOnTheKeyboard(m_Console, NewImplement(), widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("implement-named.png")));
    Touch(m_Console, QStringLiteral("QPushButton"), QStringLiteral("OK"), widgets, QStringLiteral("TNewFile"));
    ASSERT_FALSE(HasFatalFailure());
    // The set-up wizard of the new implement, each step as it offers itself, to its end.
    const QString wizard = QStringLiteral("TECUSetupWizard");
    // Its last step ends with OK (a plain button), the others go on with Next.
    const auto button = [&wizard](const TShownWidgets &now) -> const SShownWidget * {
        const SShownWidget *ok = Shown(now, QStringLiteral("QPushButton"), QStringLiteral("OK"), wizard);
        if (ok && ok->enabled)
            return ok;
        const SShownWidget *next = Shown(now, QStringLiteral("TPushButton"), QStringLiteral("Next"), wizard);
        return next && next->enabled ? next : nullptr;
    };
    for (int step = 0; step < 10; ++step) {
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !now.Find(wizard) || button(now); },
                                      &widgets, 60000))
            << "the wizard offers neither Next nor OK: " << Describe(widgets).toStdString();
        if (!widgets.Find(wizard))
            break;
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("wizard-step%1.png").arg(step)));
        QString before;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("QLabel") && widget.text.startsWith(QLatin1String("Step ")))
                before = widget.text;
        }
        m_Console.Tap(Centre(*button(widgets)));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                if (!now.Find(wizard))
                    return true;
                for (const SShownWidget &widget : now.All()) {
                    if (widget.type == QLatin1String("QLabel") && widget.text.startsWith(QLatin1String("Step "))
                        && widget.text != before)
                        return true;
                }
                return false;
            },
            &widgets, 60000))
            << "the wizard stays on " << before.toStdString() << ": " << Describe(widgets).toStdString();
    }
    ASSERT_EQ(widgets.Find(wizard), nullptr) << "the wizard does not end: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("implement-made.png")));
    // The console starts again with the implement set up.
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, StartAlarms());
    EXPECT_EQ(ActiveImplement(), NewImplement());
    EXPECT_TRUE(ShowsTheNewImplement());
    ASSERT_FALSE(HasFatalFailure());
    // Setup comes back on the new implement's pages; it is left from its contents.
    ASSERT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) { return now.FindNamed(QStringLiteral("NavSetup")) != nullptr; }, &widgets))
        << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("NavSetup"))));
    LeaveSetupPage(m_Console);
    ASSERT_FALSE(HasFatalFailure());

    OpenStepWindow(m_Console, {"Select", "Setup>Implement", EOutcome::Window, "TSelectProfile", "Select Implement", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("select.png")));
    TStillness stillness;
    ASSERT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            return stillness.Holds(Shown(now, QStringLiteral("QListWidgetItem"), NewImplement(), QStringLiteral("TSelectProfile")));
        },
        &widgets, 60000))
        << "the chooser lists no " << NewImplement().toStdString() << ": " << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*Shown(widgets, QStringLiteral("QListWidgetItem"), NewImplement(), QStringLiteral("TSelectProfile"))));
    Touch(m_Console, QStringLiteral("TPushButton"), QStringLiteral("OK"), widgets, QStringLiteral("TSelectProfile"));
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("chosen.png")));
    LeaveSetupPage(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ActiveImplement(), NewImplement());
    EXPECT_TRUE(ShowsTheNewImplement());
    ASSERT_FALSE(HasFatalFailure());

    // The implement in use chosen again restarts nothing: the console started twice, the
    // second time for the new implement.
    EXPECT_EQ(m_Console.UserLog().count(QStringLiteral("TVerdaController::Start: Starting")), 2);

    RestartAtTheMap(m_Console, m_Pictures, StartAlarms());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ActiveImplement(), NewImplement());
    EXPECT_TRUE(ShowsTheNewImplement());
}

INSTANTIATE_TEST_SUITE_P(Panels, ClearJobByTouch, ::testing::ValuesIn(WalkPanels), WalkPanelName);

} // namespace clear_job_walk_test
