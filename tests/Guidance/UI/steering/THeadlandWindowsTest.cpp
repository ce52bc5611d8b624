/*
 * Takes the headland options window and the action editor through their rows and buttons, over a
 * headland manager and a shared job. Width changes go to the job, and offset and look-ahead go
 * straight to the configuration, while the editor changes the manager's actions and writes their
 * settings with OK. SetUp needs its order: globals and settings first, then the manager, then the
 * windows that work on it. The job info outlives a test, so TearDown puts its width back to 0.
 */
#include "SectionControlTestSupport.h"
#include "TAction.h"
#include "TActionEditor.h"
#include "TBoundaryController.h"
#include "TCommonJobFunctions.h"
#include "TConfigManager.h"
#include "TEditProperty.h"
#include "THeadlandManager.h"
#include "THeadlandOptions.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TPropertySliderWidget.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TTableWidget.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TZoomAction.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// An action that writes down what it was asked to do, with one property of each kind.
class TRecordingAction : public TAction
{
public:
    TRecordingAction()
    {
        SetName(QStringLiteral("Recorder"), QStringLiteral("Recorder"));
    }
    void Restore() override {}
    void Store() override { log += "S"; }
    void Do() override { log += "D"; }
    void Undo() override { log += "U"; }
    void OnRoad(bool) override {}

    // One letter for each call, in the order of the calls: "DU" is one Do followed by one Undo.
    // Restore and OnRoad leave no trace.
    std::string log;
};

// The two headland windows over a headland manager, registered as the application
// registers them, on a shown main screen.
class THeadlandWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        MainScreen = &m_Screen;
        m_Screen.show();
        m_Config.SetParam(EParamID(12850), 0, false);
        // Gives modes 0, 1 and 2 the zooms 5, 6 and 7, in 12844, 12846 and 12848.
        for (int mode = 0; mode < 3; ++mode)
            m_Config.SetParam(EParamID(12844 + 2 * mode), 5.0f + mode, false);
        m_Config.SetParam(EParamID(14323), 3.0, false);
        m_Config.SetParam(EParamID(72), 0, false);
        m_Config.SetParam(EParamID(12), 10.0, false);
        m_Manager = new THeadlandManager(&m_Controller);
        m_Controller.m_headlandManager = m_Manager;
        TScreenNavigator::AddScreen<TActionEditor>(TActionEditor::ScreenId, &m_Screen);
        TScreenNavigator::AddScreen<THeadlandOptions>(THeadlandOptions::ScreenId, &m_Screen);
        // Setting up the options window adds the two actions to the manager. The editor's tests
        // depend on it, as they open the editor without showing the options.
        Options()->SetupIfRequired();
        Options()->MakeSystemConnections();
        Editor()->MakeSystemConnections();
    }
    void TearDown() override
    {
        // The windows go first, while the main screen and the configuration they use are still
        // set.
        TScreenNavigator::RemoveAllScreens();
        SetJobSwaths(0.0);
        MainScreen = nullptr;
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    static THeadlandOptions *Options()
    {
        // Looked up at each call and not kept, since the navigator holds the windows and
        // RemoveAllScreens ends them. The cast gives null if the screen is not registered.
        return qobject_cast<THeadlandOptions *>(TScreenNavigator::GetScreen(THeadlandOptions::ScreenId));
    }
    static TActionEditor *Editor()
    {
        return qobject_cast<TActionEditor *>(TScreenNavigator::GetScreen(TActionEditor::ScreenId));
    }
    static void SetJobSwaths(double swaths)
    {
        // The job info is shared under a read-write lock; the locker holds it until the function
        // returns.
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetHeadlandWidth(swaths);
    }
    static double JobSwaths()
    {
        QReadLocker locker(&JobInfoPtr->GetLock());
        return JobInfoPtr->GetHeadlandWidth();
    }
    void SetJob(const QString &name) { m_Config.SetParam(EParamID(12700), name, false); }
    std::map<int, QVariant> ActionSettings() const
    {
        std::map<int, QVariant> settings;
        // A parameter that was never written comes back as an invalid QVariant, so the map also
        // tells unset from false.
        for (int id = 14322; id <= 14327; ++id)
            settings[id] = m_Config.GetParam(EParamID(id));
        return settings;
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TScreen m_Screen;
    TVerdaController m_Controller;
    THeadlandManager *m_Manager = nullptr;
};

} // namespace

TEST_F(THeadlandWindowsTest, ShowingReadsTheJobsWidthAndTheSettings)
{
    struct Case
    {
        const char *job;
        double swaths;
        const char *shown;
        bool rowsEnabled;
    };
    // Half a swath has a text of its own, and other widths show whole swaths: 2.7 is cut to 2, not
    // rounded to 3. A width of 0 and a missing job both read "Disabled", the latter even with 3
    // swaths in the job. Disabled greys the other rows, yet their numbers still show.
    const Case cases[] = {
        {"Job 1", 0.5, "0.5 swaths", true},
        {"Job 1", 3.0, "3 swath(s)", true},
        {"Job 1", 2.7, "2 swath(s)", true},
        {"Job 1", 0.0, "Disabled", false},
        {"", 3.0, "Disabled", false},
    };
    m_Config.SetParam(EParamID(14114), -2.5, false);
    m_Config.SetParam(EParamID(14115), 20.0, false);
    for (const Case &c : cases) {
        SetJob(QString::fromLatin1(c.job));
        SetJobSwaths(c.swaths);
        // The window is not hidden between the cases, so the values have to be read at every
        // ShowWindow and not just at the first.
        Options()->ShowWindow(false);
        EXPECT_EQ(Options()->GetWidthRow()->GetPropertyValue().toStdString(), c.shown) << c.swaths;
        EXPECT_EQ(Options()->GetOffsetRow()->isEnabled(), c.rowsEnabled) << c.swaths;
        EXPECT_EQ(Options()->GetLookAheadRow()->isEnabled(), c.rowsEnabled) << c.swaths;
        EXPECT_EQ(Options()->GetActionsButton()->isEnabled(), c.rowsEnabled) << c.swaths;
        EXPECT_DOUBLE_EQ(Options()->GetOffsetRow()->GetNumericalValue(), -2.5);
        EXPECT_DOUBLE_EQ(Options()->GetLookAheadRow()->GetNumericalValue(), 20.0);
    }
    EXPECT_EQ(Options()->GetTitle(), QStringLiteral("Headland Options"));
    EXPECT_TRUE(Options()->GetCancelButton()->isHidden());
    EXPECT_EQ(Options()->GetGuidePage(), 11);
}

TEST_F(THeadlandWindowsTest, AWidthNeedsAJobAndDisabledAlwaysSucceeds)
{
    SetJob(QString());
    Options()->ShowWindow(false);
    // The argument is the place in the list, not a width: option 3 stands for 2 swaths, as the
    // second try shows, and option 0 for "Disabled". Without a job the choice is refused, the row
    // falls back and the job keeps 0.
    Options()->GetWidthRow()->ChooseOption(3);
    EXPECT_TRUE(Options()->GetErrorDialog()->isVisible());
    EXPECT_EQ(Options()->GetErrorDialog()->GetMessage(),
              QStringLiteral("Please create or load a job before enabling headland."));
    EXPECT_EQ(Options()->GetWidthRow()->GetPropertyValue(), QStringLiteral("Disabled"));
    EXPECT_DOUBLE_EQ(JobSwaths(), 0.0);
    EXPECT_FALSE(Options()->GetOffsetRow()->isEnabled());

    SetJob(QStringLiteral("Job 1"));
    auto *recorder = new TRecordingAction;
    // Joins the manager's actions, so that its log shows what the manager asks of them.
    m_Manager->AddAction(recorder);
    Options()->GetWidthRow()->ChooseOption(3);
    EXPECT_DOUBLE_EQ(JobSwaths(), 2.0);
    EXPECT_TRUE(Options()->GetOffsetRow()->isEnabled());
    m_Config.SetParam(EParamID(14113), 2.0, false);
    Options()->RefreshHeadland();
    // The undo checked below needs a Do before it, so the headland must count as enabled when it
    // is entered.
    ASSERT_TRUE(m_Manager->IsHeadlandEnabled());
    m_Manager->OnEnterHeadland();

    // Disabled undoes the actions, inside the headland or not.
    Options()->GetWidthRow()->ChooseOption(0);
    EXPECT_DOUBLE_EQ(JobSwaths(), 0.0);
    EXPECT_FALSE(m_Manager->IsHeadlandEnabled());
    // The D comes from entering the headland, the U from choosing "Disabled" while inside.
    EXPECT_EQ(recorder->log, "DU");
    EXPECT_FALSE(Options()->GetOffsetRow()->isEnabled());
}

TEST_F(THeadlandWindowsTest, TheOffsetRefreshesTheHeadlandAndTheLookAheadDoesNot)
{
    TBoundaryController boundary(nullptr);
    QSignalSpy changed(&boundary, &TBoundaryController::HeadlandChanged);
    // The look-ahead comes first, so that the count can be seen to stay at 0 before the offset
    // raises it to 1. Both rows store their number at once, without an OK.
    Options()->GetLookAheadRow()->EnterNumber(30.0);
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(14115)).toDouble(), 30.0);
    EXPECT_EQ(changed.count(), 0);
    Options()->GetOffsetRow()->EnterNumber(-1.5);
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(14114)).toDouble(), -1.5);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(THeadlandWindowsTest, TheJobMenuOpensTheOptionsAndTheOptionsOpenTheEditor)
{
    TCommonJobFunctions functions;
    functions.ShowHeadlandSettingsWindow();
    EXPECT_TRUE(Options()->isVisible());
    // The job operation counts as active while these windows are up; it is checked as over once
    // both are hidden.
    EXPECT_TRUE(m_Controller.IsJobFieldOrTaskDataOperationActive());
    SetJob(QStringLiteral("Job 1"));
    Options()->OnEditActions();
    EXPECT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->GetTitle(), QStringLiteral("Configure Headland Actions"));
    Options()->HideWindow();
    Editor()->HideWindow();
    EXPECT_FALSE(m_Controller.IsJobFieldOrTaskDataOperationActive());
}

TEST_F(THeadlandWindowsTest, TheEditorShowsTheSelectedActionsEditors)
{
    Editor()->ShowWindow(false);
    // Two rows also show that the actions were not added again when the editor opened.
    ASSERT_EQ(Editor()->GetTable()->rowCount(), 2) << "the options window added the actions once";
    EXPECT_EQ(Editor()->GetTable()->item(0, 0)->text(), QStringLiteral("Auto Zoom"));
    EXPECT_EQ(Editor()->GetCurrentAction(), m_Manager->GetActions().at(0));
    // Showing the editor selects the first action. The zoom has a single row for its state, and
    // its slider stands in the pane without being a row.
    ASSERT_EQ(Editor()->GetPropertyRows().size(), 1);
    EXPECT_EQ(Editor()->GetPropertyRows().at(0)->GetPropertyName(), QStringLiteral("Action State"));
    EXPECT_EQ(Editor()->GetPropertyPane()->findChildren<TPropertySliderWidget *>().size(), 1);

    // Row 1 is the alarm, whose message and sound come as rows after the state.
    Editor()->ConfigureActionForItem(1, 0);
    const QList<TPropertyWidget *> rows = Editor()->GetPropertyRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1]->GetPropertyName(), QStringLiteral("Message"));
    EXPECT_EQ(rows[1]->GetPropertyType(), int(TPropertyWidget::TextProperty));
    EXPECT_EQ(rows[1]->GetPropertyValue(), QStringLiteral("Approaching headland"));
    EXPECT_EQ(rows[2]->GetPropertyName(), QStringLiteral("Audio Type"));
    EXPECT_EQ(rows[2]->GetPropertyType(), int(TPropertyWidget::ListProperty));
    EXPECT_EQ(rows[2]->GetProperties().Options.values(), (QList<QString> {"None", "Beep"}));
    EXPECT_TRUE(Editor()->GetPropertyPane()->findChildren<TPropertySliderWidget *>().isEmpty())
        << "the slider went with the zoom's pane";

    // An entry changes the action's property at once, so the manager's action already carries the
    // new text while the configuration is still unset. Option 1, "Beep", becomes the value 1.0.
    rows[1]->EnterText(QStringLiteral("Turn now"));
    rows[2]->ChooseOption(1);
    TAction *alarm = m_Manager->GetActions().at(1);
    EXPECT_EQ(alarm->PropertyForName(QStringLiteral("Message"))->Texts.value(0), QStringLiteral("Turn now"));
    EXPECT_DOUBLE_EQ(alarm->PropertyForName(QStringLiteral("Audio Type"))->Value, 1.0);
    EXPECT_FALSE(m_Config.GetParam(EParamID(14327)).isValid()) << "written only with OK";
}

TEST_F(THeadlandWindowsTest, DisablingAnActionGreysItsRowsAndItsIconUntilOK)
{
    Editor()->ShowWindow(false);
    Editor()->ConfigureActionForItem(1, 0);
    TAction *alarm = m_Manager->GetActions().at(1);
    ASSERT_TRUE(Editor()->GetTable()->IsItemIconEnabled(1, 0));
    // Option 0 of the state row switches the action off. The alarm's own rows and its table icon
    // turn grey, and the zoom's icon in row 0 stays as it is.
    Editor()->GetPropertyRows().at(0)->ChooseOption(0);
    EXPECT_FALSE(alarm->IsEnabled());
    EXPECT_FALSE(Editor()->GetPropertyRows().at(1)->isEnabled());
    EXPECT_FALSE(Editor()->GetPropertyRows().at(2)->isEnabled());
    EXPECT_FALSE(Editor()->GetTable()->IsItemIconEnabled(1, 0));
    EXPECT_TRUE(Editor()->GetTable()->IsItemIconEnabled(0, 0));
    EXPECT_FALSE(m_Config.GetParam(EParamID(14324)).isValid());

    // OK writes the settings of both actions: 14324 becomes false for the alarm, and 14322 is
    // written as true though the zoom was not touched.
    Editor()->OnOk();
    EXPECT_FALSE(Editor()->isVisible());
    const std::map<int, QVariant> first = ActionSettings();
    EXPECT_FALSE(first.at(14324).toBool());
    EXPECT_TRUE(first.at(14322).toBool());
    Editor()->ShowWindow(false);
    Editor()->OnOk();
    // Comparing all six parameters catches a value that changes on its way through the window,
    // such as a default message that would come back as a text of its own.
    EXPECT_EQ(ActionSettings(), first) << "a second OK writes the same values";
}

TEST_F(THeadlandWindowsTest, LeavingTheZoomPaneEndsItsPreview)
{
    Editor()->ShowWindow(false);
    auto *slider = Editor()->GetPropertyPane()->findChild<TPropertySliderWidget *>();
    ASSERT_NE(slider, nullptr);
    // Sent as the slider would send it. Modes 1 and 2 jump without animation, so their parameters
    // can be read right away; mode 0 would need a wait.
    emit slider->ValueChanged(9.0f);
    EXPECT_NE(m_Config.GetParam(EParamID(12846)).toFloat(), 6.0f) << "the other modes jump to the preview";
    // Choosing the alarm removes the zoom's pane, which has to end the preview and bring back 6
    // and 7.
    Editor()->ConfigureActionForItem(1, 0);
    EXPECT_FLOAT_EQ(m_Config.GetParam(EParamID(12846)).toFloat(), 6.0f);
    EXPECT_FLOAT_EQ(m_Config.GetParam(EParamID(12848)).toFloat(), 7.0f);
}

TEST_F(THeadlandWindowsTest, AClickDuringTheRebuildIsBuiltAfterIt)
{
    Editor()->ShowWindow(false);
    // Delivered by the rebuild's own event pass.
    QMetaObject::invokeMethod(Editor(), "ConfigureActionForItem", Qt::QueuedConnection, Q_ARG(int, 0),
                              Q_ARG(int, 0));
    // This call runs at once and rebuilds the pane for row 1; while it handles events, the queued
    // request for row 0 arrives. That request has to wait until the rebuild is done, or the rows
    // of two actions would mix in one pane. The later request wins: action 0 with one row and one
    // slider.
    Editor()->ConfigureActionForItem(1, 0);
    EXPECT_EQ(Editor()->GetCurrentAction(), m_Manager->GetActions().at(0));
    EXPECT_EQ(Editor()->GetPropertyRows().size(), 1) << "only the zoom's pane is left";
    EXPECT_EQ(Editor()->GetPropertyPane()->findChildren<TPropertySliderWidget *>().size(), 1);
}
