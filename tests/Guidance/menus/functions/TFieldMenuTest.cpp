/*
 * Checks the field menu over real boundary, field and task functions: which elements are enabled,
 * visible or shortcuts in each state, and what the presses for recording, clearing and coverage
 * boundaries lead to. The state comes from console parameters, the GPS proxy, the chosen features
 * and the boundary controller. Controller signals make the menu refresh, so a test sets the other
 * inputs first and the signalling one last. The fixture lends its features to the environment's
 * controller and lets tests replace PathPtr[0]; TearDown undoes both.
 */
#include "FunctionsConsole.h"
#include "MenuElements.h"

#include "TAppUserLevels.h"
#include "TCommonFieldFunctions.h"
#include "TCoverageSegment.h"
#include "TFieldMenu.h"
#include "TMessageDialog.h"
#include "TPath.h"
#include "TProgressDialog.h"
#include "TTaskFunctions.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

// Enabled() reports in this order and the lists are compared with order, so expected lists must
// keep it. NewFieldTaskData is left out because it belongs to another group and is checked on its
// own.
const QStringList FieldElements = {"SelectField",          "NewField",
                                   "UnloadField",          "AddFlagPoint",
                                   "RecordFieldBoundary",  "CompleteFieldBoundary",
                                   "BoundaryRecordingOffset", "ClearFieldBoundary",
                                   "CreateBoundaryFromShapefile", "CreateBoundaryFromCoverage"};

class TFieldMenuTest : public FunctionsConsole
{
protected:
    void SetUp() override
    {
        FunctionsConsole::SetUp();
        // The controller gets a pointer to a fixture member. It is set before the menu is built
        // and cleared only after the menu is gone, so it never outlives the features.
        m_Env.m_Controller.m_features = &m_Features;
        m_Menu = std::make_unique<TFieldMenu>(nullptr, &m_Boundaries, &m_Fields, &m_Tasks, &m_Features, &m_Levels);
        m_SavedPath = PathPtr[0];
    }
    void TearDown() override
    {
        // The coverage test leaves the slot pointing to a path local to its body, which no longer
        // exists here, so the saved pointer goes back first.
        PathPtr[0] = m_SavedPath;
        m_Menu.reset();
        m_Env.m_Controller.m_features = nullptr;
        FunctionsConsole::TearDown();
    }

    const TElementState *Element(const QString &key) const
    {
        // NewFieldTaskData is the one key looked up under TaskData; the others are under Field.
        const QString group = key == "NewFieldTaskData" ? QStringLiteral("TaskData/") : QStringLiteral("Field/");
        return FindElement(*m_Menu, group + key);
    }

    QStringList Enabled() const
    {
        QStringList enabled;
        for (const QString &key : FieldElements) {
            if (Element(key)->IsEnabled())
                enabled << key;
        }
        return enabled;
    }

    // Skips hidden dialogs, so one that was answered and hidden earlier is not returned. Gives
    // null when none is visible, and the last one found when there are several.
    static TMessageDialog *ShownDialog()
    {
        TMessageDialog *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<TMessageDialog *>(widget); dialog && dialog->isVisible())
                shown = dialog;
        }
        return shown;
    }

    TChosenFeatures m_Features;
    TAppUserLevels m_Levels {nullptr};
    // The order matters: the task functions take the address of the field functions, and the menu,
    // declared after both, is destroyed before them.
    TCommonFieldFunctions m_Fields {&m_Boundaries};
    TTaskFunctions m_Tasks {&m_Fields, &m_Features};
    std::unique_ptr<TFieldMenu> m_Menu;
    TPath *m_SavedPath = nullptr;
};

} // namespace

// The elements follow the field, the GPS and the recording state: a recording or a
// pause shuts out every change of field and makes record and complete the shortcuts.
TEST_F(TFieldMenuTest, TheRefreshFollowsTheFieldGPSAndRecording)
{
    struct Case
    {
        const char *name;
        QString field;
        bool lost;
        // 2 is idle, 1 is recording and 0 is paused.
        int state;
        QStringList enabled;
        QString recordIcon;
    };
    const QStringList idleWithoutField = {"SelectField", "NewField"};
    // Losing the GPS takes away RecordFieldBoundary and CreateBoundaryFromShapefile, while
    // completing a paused boundary and building one from coverage stay possible. Without a field,
    // idle leaves only selecting and creating one, and a pause leaves nothing.
    const Case cases[] = {
        {"no field", QString(), false, 2, idleWithoutField, "BoundaryRecord"},
        {"field, idle", "North", false, 2,
         {"SelectField", "NewField", "UnloadField", "AddFlagPoint", "RecordFieldBoundary", "BoundaryRecordingOffset",
          "CreateBoundaryFromShapefile", "CreateBoundaryFromCoverage"},
         "BoundaryRecord"},
        {"field, GPS lost", "North", true, 2,
         {"SelectField", "NewField", "UnloadField", "AddFlagPoint", "BoundaryRecordingOffset",
          "CreateBoundaryFromCoverage"},
         "BoundaryRecord"},
        {"recording", "North", false, 1,
         {"AddFlagPoint", "RecordFieldBoundary", "CompleteFieldBoundary", "CreateBoundaryFromShapefile",
          "CreateBoundaryFromCoverage"},
         "BoundaryPause"},
        {"paused, GPS lost", "North", true, 0, {"AddFlagPoint", "CompleteFieldBoundary", "CreateBoundaryFromCoverage"},
         "BoundaryRecord"},
        {"paused, no field", QString(), false, 0, {}, "BoundaryRecord"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Field and GPS are set before the recording state because the refresh comes with the
        // latter; in the other order the menu would still show the previous row's values.
        m_Env.SetParam(12715, c.field);
        TGPSInfoProxy().SetGPSLost(c.lost);
        m_Boundaries.SetRecordingState(c.state); // refreshes through the controller's signal
        EXPECT_EQ(Enabled(), c.enabled);
        EXPECT_EQ(Element("RecordFieldBoundary")->GetIconName(), c.recordIcon);
        EXPECT_EQ(Element("RecordFieldBoundary")->GetName(),
                  c.state == 1 ? QStringLiteral("Pause field boundary recording") : QStringLiteral("Record field boundary"));
        EXPECT_EQ(Element("RecordFieldBoundary")->IsShortcut(), c.state != 2);
        EXPECT_EQ(Element("CompleteFieldBoundary")->IsShortcut(), c.state != 2);
        // Depends on the recording state alone: it is enabled in the idle rows with or without a
        // field or GPS.
        EXPECT_EQ(Element("NewFieldTaskData")->IsEnabled(), c.state == 2);
    }
}

// In task data the new field is the task data's; switching the mode refreshes at once.
TEST_F(TFieldMenuTest, TaskDataSwapsTheFieldElements)
{
    // On first and then off, so the second pass also proves the way back.
    for (bool taskData : {true, false}) {
        SCOPED_TRACE(taskData);
        // The feature changes before the signal, since the refresh that the signal sets off has to
        // find the new mode.
        m_Features.SetEnabled(EFeature(61), taskData);
        emit m_Env.m_Controller.TaskDataModeChanged(taskData);
        for (const char *key : {"NewField", "SelectField", "UnloadField"})
            EXPECT_EQ(Element(key)->IsVisible(), !taskData) << key;
        EXPECT_EQ(Element("NewFieldTaskData")->IsVisible(), taskData);
    }
    // The loop ends with task data off, so the element is hidden here; its receiver and method are
    // set all the same.
    EXPECT_EQ(Element("NewFieldTaskData")->GetActivationConfig().GetReceiver(), &m_Tasks);
    EXPECT_EQ(Element("NewFieldTaskData")->GetActivationConfig().GetMethod(), QByteArray("OnNewFieldTaskData"));
}

TEST_F(TFieldMenuTest, RecordStartsPausesAndResumes)
{
    // Each pass sets its own starting state, so the presses do not build on each other: 2 becomes
    // 1, 1 becomes 0 and 0 becomes 1.
    for (int state : {2, 1, 0}) {
        SCOPED_TRACE(state);
        m_Boundaries.SetRecordingState(state);
        ASSERT_TRUE(Press(*m_Menu, "Field/RecordFieldBoundary"));
        EXPECT_EQ(m_Boundaries.GetRecordingState(), state == 1 ? 0 : 1);
    }
}

// No keeps the boundaries and Yes clears them; both end the controller's operation.
TEST_F(TFieldMenuTest, ClearingAllBoundariesIsAskedFirst)
{
    QSignalSpy cleared(&m_Boundaries, &TBoundaryController::ActiveBoundaryChanged);
    // No comes first, so one spy serves both passes: the count is still 0 after No and reaches 1
    // after Yes.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        ASSERT_TRUE(Press(*m_Menu, "Field/ClearFieldBoundary"));
        TMessageDialog *question = ShownDialog();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->GetTitle(), QStringLiteral("Clear All Boundaries"));
        EXPECT_EQ(question->GetMessage(), QStringLiteral("Are you sure you want to clear all boundaries?"));
        // The operation counts as active for as long as the question is open, and either answer
        // has to end it.
        EXPECT_TRUE(m_Env.m_Controller.IsJobFieldOrTaskDataOperationActive());
        if (yes)
            question->OnYes();
        else
            emit question->No();
        EXPECT_FALSE(m_Env.m_Controller.IsJobFieldOrTaskDataOperationActive());
        EXPECT_EQ(cleared.count(), yes ? 1 : 0);
        // Hidden so that ShownDialog() cannot pick up this question in the next pass.
        question->HideWindow();
    }
}

// Boundaries from the coverage of the main map: two separate passes become two
// boundaries, the same again match them, and the words follow the display language.
TEST_F(TFieldMenuTest, BoundariesFromCoverageReportTheirCount)
{
    SetReferenceData(true);
    QSignalSpy complete(&m_Boundaries, &TBoundaryController::BoundaryFromCoverageComplete);
    emit m_Boundaries.BoundaryFromCoverageComplete(3); // before any request: ignored
    // The progress dialog does not exist until a request creates it, so null shows that the stray
    // signal was ignored.
    EXPECT_EQ(m_Menu->GetCoverageProgressDialog(), nullptr);

    TPath empty(0);
    TPath passes(0);
    passes.SetSectionWidths({6.0f, 6.0f});
    // Two strips along x, each 60 long and 12 wide around its y. They cover -6 to 6 and 94 to 106,
    // and the gap of 88 keeps them two separate areas.
    for (float y : {0.0f, 100.0f}) {
        const auto boomLine = [y](float x, std::vector<float> offsets) {
            TCoverageSegment sample;
            // The boom reaches 6 to each side, 12 in all, which matches the two section widths of
            // 6. Offsets of 0 and 12 cover it from edge to edge; an empty list covers nothing.
            sample.Set(TWorldPoint(x, y + 6.0f), TWorldPoint(x, y - 6.0f));
            sample.edgeOffsets = std::move(offsets);
            sample.live = true;
            return sample;
        };
        // A sample without coverage opens and closes each pass, so the end of the first strip at x
        // = 60 is not joined to the start of the second at x = 0.
        passes.AddSegment(boomLine(0.0f, {}));
        for (float x = 0.0f; x <= 60.0f; x += 5.0f)
            passes.AddSegment(boomLine(x, {0.0f, 12.0f}));
        passes.AddSegment(boomLine(60.0f, {}));
    }
    struct Case
    {
        TPath *path;
        int language;
        QString text;
    };
    // The order of the rows counts: the second finds the two boundaries made by the first and so
    // adds none. The last two share the empty path and differ only in language, which alone
    // changes the text.
    const Case cases[] = {
        {&passes, 0, QStringLiteral("2 Boundar(y/ies) added to Field")},
        {&passes, 1, QStringLiteral("All new boundaries matched existing boundaries - no new boundaries added")},
        {&empty, 2, QStringLiteral("No new boundaries could be generated from the coverage")},
        {&empty, 3, QStringLiteral("0 Boundar(y/ies) added to Field")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        m_Env.SetParam(12823, c.language);
        PathPtr[0] = c.path;
        // The count is taken anew for each row because the ignored signal above was recorded too:
        // the first row starts at 1 and waits for 2.
        const int before = complete.count();
        ASSERT_TRUE(Press(*m_Menu, "Field/CreateBoundaryFromCoverage"));
        TProgressDialog *dialog = m_Menu->GetCoverageProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return complete.count() == before + 1; }));
        EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Complete"));
        EXPECT_EQ(dialog->GetMessage(), c.text);
    }
}

// A layer index the six coverage paths do not have starts nothing.
TEST_F(TFieldMenuTest, ALayerWithoutCoveragePathStartsNothing)
{
    m_Env.SetParam(12862, 9);
    TMapViewSettings settings = m_Env.m_Views.GetViewSettings(0);
    settings.SetLayerFlags(settings.GetLayerFlags() | 0x10);
    // Confirms that the view really reports index 9, so that the missing dialog below is due to
    // the index and not to a setting that did not take effect.
    ASSERT_EQ(m_Env.m_Views.GetViewSettings(0).GetLayerData(), 9);
    ASSERT_TRUE(Press(*m_Menu, "Field/CreateBoundaryFromCoverage"));
    // The fixture builds a new menu for each test, so null means that this press created no
    // dialog.
    EXPECT_EQ(m_Menu->GetCoverageProgressDialog(), nullptr);
}
