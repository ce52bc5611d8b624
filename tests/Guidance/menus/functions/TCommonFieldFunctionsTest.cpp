/*
 * Exercises the field functions the menus call: adding a flag point, opening the boundary offset
 * window and clearing the boundaries of the field in use. The first two answer true or false and
 * put the reason for a refusal in an optional string; their effects show in the windows and the
 * flag point list. Clearing goes straight through the boundary controller and is read back from a
 * running task-data stack. Navigation settings and flag points are shared by the whole process, so
 * the fixture replaces or empties them around each case.
 */
#include "FunctionsConsole.h"

#include "TCommonFieldFunctions.h"
#include "TFlagPointManager.h"
#include "TFlagPointTask.h"
#include "TGlobalVehImplementState.h"
#include "TVehImplementState.h"

#include <QSignalSpy>

namespace {

const QString NoGPS = QStringLiteral("New Flag Points can only be set when GPS data is available.");
const QString Recording = QStringLiteral("Operation not permitted. Boundary recording is in progress.");

class TCommonFieldFunctionsTest : public FunctionsConsole
{
protected:
    void SetUp() override
    {
        FunctionsConsole::SetUp();
        // Kept so that TearDown can put it back: m_State dies with the fixture and must not stay
        // reachable through the global pointer.
        m_SavedState = NavigationSettings;
        NavigationSettings = &m_State;
        // The list belongs to a singleton and outlives a case; a leftover point would upset the
        // counts and the lookup of point 0.
        TFlagPointManager::Instance()->m_FlagPoints.Clear();
    }
    void TearDown() override
    {
        TFlagPointManager::Instance()->m_FlagPoints.Clear();
        NavigationSettings = m_SavedState;
        FunctionsConsole::TearDown();
    }

    static int FlagPointCount() { return TFlagPointManager::Instance()->m_FlagPoints.GetFlagPoints().size(); }

    TVehImplementState m_State;
    TVehImplementState *m_SavedState = nullptr;
    TCommonFieldFunctions m_Functions {&m_Boundaries};
};

} // namespace

// A flag point needs the GPS reference and a live GPS; a refusal adds nothing, opens
// nothing and replaces an old reason, as success empties it.
TEST_F(TCommonFieldFunctionsTest, AFlagPointNeedsLiveGPSAndOpensItsWindowInAddMode)
{
    // RegisterMenuWindows makes no window 36, so it is added here with its real type, on which the
    // cast below relies.
    TScreenNavigator::AddScreen<TFlagPointTask>(36, MainScreen);
    auto *window = static_cast<TFlagPointTask *>(TScreenNavigator::GetScreen(36));
    // Starting in change mode makes the later title "Add Flag Point" proof that the call switched
    // the mode.
    window->SetMode(TFlagPointTask::ChangeMode);
    QList<TLayer::ELayerType> blocked;
    QObject::connect(window, &TFlagPointTask::BlockPickForLayer, window,
                     [&blocked](TLayer::ELayerType layer) { blocked.append(layer); });
    struct Case
    {
        bool reference;
        bool lost;
    };
    // Neither a live GPS alone (false, false) nor the reference alone (true, true) is enough. The
    // one combination left out is the success below.
    for (const Case c : {Case {false, false}, Case {false, true}, Case {true, true}}) {
        SCOPED_TRACE((QString::number(c.reference) + QString::number(c.lost)).toStdString());
        SetReferenceData(c.reference);
        TGPSInfoProxy().SetGPSLost(c.lost);
        QString reason = QStringLiteral("old");
        EXPECT_FALSE(m_Functions.NewFlagPoint(&reason));
        EXPECT_EQ(reason, NoGPS);
        EXPECT_FALSE(m_Functions.NewFlagPoint(nullptr));
    }
    EXPECT_EQ(FlagPointCount(), 0);
    EXPECT_FALSE(window->isVisible());

    // The reference is still set from the last round, so regaining the GPS is all that was
    // missing.
    TGPSInfoProxy().SetGPSLost(false);
    QString reason = QStringLiteral("old");
    ASSERT_TRUE(m_Functions.NewFlagPoint(&reason));
    EXPECT_TRUE(reason.isEmpty());
    ASSERT_EQ(FlagPointCount(), 1);
    EXPECT_EQ(window->GetFlagPointId(), TFlagPointManager::Instance()->m_FlagPoints.GetFlagPoints()[0].m_Id);
    EXPECT_EQ(window->GetTitle(), QStringLiteral("Add Flag Point"));
    EXPECT_TRUE(window->isVisible());
    // The list has grown since before the loop, so a count of one also shows that the six refused
    // calls sent no signal.
    ASSERT_EQ(blocked.count(), 1);
    EXPECT_EQ(blocked[0], TLayer::FlagPointLayer);
}

// Recording and paused both count as a boundary in progress; only then is the offset
// window refused.
TEST_F(TCommonFieldFunctionsTest, TheBoundaryOffsetWindowWaitsForTheRecordingToEnd)
{
    TScreenNavigator::AddScreen<TWindow>(35, MainScreen);
    TWindow *window = TScreenNavigator::GetScreen(35);
    // The idle state, 2, comes last: a window opened in an earlier round would still be visible
    // and spoil the check.
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        m_Boundaries.SetRecordingState(state);
        const bool idle = state == 2;
        QString reason = QStringLiteral("old");
        EXPECT_EQ(m_Functions.IsBoundaryRecordingIdle(&reason), idle);
        EXPECT_EQ(reason, idle ? QString() : Recording);
        reason = QStringLiteral("old");
        EXPECT_EQ(m_Functions.ShowBoundaryOffsetWindow(&reason), idle);
        EXPECT_EQ(reason, idle ? QString() : Recording);
        EXPECT_EQ(window->isVisible(), idle);
        EXPECT_EQ(m_Functions.ShowBoundaryOffsetWindow(nullptr), idle);
    }
}

// The boundaries of the field in use are the selected task's partfield's: clearing them
// reaches the live task data once the save is through, and the save waits for the thread
// that serves the task data rather than racing it.
TEST_F(TCommonFieldFunctionsTest, ClearedBoundariesLeaveTheSelectedTasksPartfield)
{
    const char bounded[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <PFD A="PFD1" C="North" D="10000">
    <PLN A="1" B="Outer">
      <LSN A="1"><PNT A="2" C="52.0" D="5.0"/><PNT A="2" C="52.001" D="5.0"/><PNT A="2" C="52.001" D="5.001"/></LSN>
    </PLN>
    <PLN A="6" B="Pond"/>
  </PFD>
  <TSK A="TSK1" B="Spraying" E="PFD1" G="1"/>
</ISO11783_TaskData>
)";
    // An ASSERT inside StartTaskData leaves only that function; the wrapper ends this case as
    // well.
    ASSERT_NO_FATAL_FAILURE(StartTaskData(bounded));
    // The task names PFD1 in its E attribute, which makes that partfield, with both polygons, the
    // field in use.
    m_Iso->SelectTask(Live().get_tasks(0));
    auto types = [this] {
        QList<int> found;
        const auto partfield = Live().get_partfields(0);
        for (int p = 0; p < partfield.num_polygons(); ++p)
            found.append(partfield.get_polygons(p).type().get());
        return found;
    };
    ASSERT_EQ(types(), QList<int>({1, 6}));

    m_Boundaries.ClearBoundaries();
    m_Boundaries.WaitForSaves();
    EXPECT_EQ(types(), QList<int>({6})) << "only the boundary polygons go";
}
