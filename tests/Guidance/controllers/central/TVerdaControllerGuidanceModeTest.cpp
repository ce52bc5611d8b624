/*
 * Checks what the controller tells the steering, the log and the stored settings when the guidance
 * mode, the nudge or the pattern changes. A recording link stands in for the steering and writes
 * every command into one list, so the tests compare the order of the calls as well as their
 * arguments. The mode is a configuration parameter, which SetMode writes directly to arrange a
 * starting point without setting off the work of SetGuidanceMode. Calls and log entries pile up,
 * so tests that loop over cases clear them first.
 */
#include "PatternConsole.h"

#include "TABLinePatternProxy.h"
#include "TControlledTrafficManager.h"
#include "TCurvePatternProxy.h"
#include "TIdleSteeringLink.h"
#include "TPivotPatternProxy.h"

#include <QSignalSpy>

namespace verda_controller_guidance_mode_test {

namespace {

// A steering controller that writes down what it is asked.
class TRecordingSteering : public TIdleSteeringLink
{
public:
    void ApplyConfiguration() override { calls.append(QStringLiteral("Resend")); }
    void SetPatternStraight() override { calls.append(QStringLiteral("Straight")); }
    void SetPatternCurve(bool fixed, bool projectLines, bool identical) override
    {
        // Booleans are written as 0 or 1, so a fixed curve that is neither of project lines nor
        // identical reads Curve(1,0,0).
        calls.append(QStringLiteral("Curve(%1,%2,%3)").arg(fixed).arg(projectLines).arg(identical));
    }
    void SetPatternPivot() override { calls.append(QStringLiteral("Pivot")); }
    void SetPatternGuideLock() override { calls.append(QStringLiteral("GuideLock")); }
    void ClearPath() override { calls.append(QStringLiteral("ClearPath")); }
    void SetPathOffset(double distance, int side) override
    {
        // A whole distance is written without decimals, so no shift reads Nudge(0,...).
        calls.append(QStringLiteral("Nudge(%1,%2)").arg(distance).arg(side));
    }
    void SetSteeringSystemType(int type, bool swather) override
    {
        calls.append(QStringLiteral("SystemType(%1,%2)").arg(type).arg(swather));
    }
    bool HasPath() const override { return !recorded.empty(); }
    bool GetPathPoints(std::vector<TWorldPoint> &points) const override
    {
        points = recorded;
        // One recorded point already counts as a path for HasPath, but it takes at least two to
        // hand out a usable line.
        return recorded.size() > 1;
    }
    bool IsEngaged() const override { return engaged; }
    void Disengage() override
    {
        // Clears the state as well, so the controller finds the steering released if it asks
        // again.
        engaged = false;
        calls.append(QStringLiteral("Disengage"));
    }

    QStringList calls;
    bool engaged = false;
    std::vector<TWorldPoint> recorded;
};

class TVerdaControllerGuidanceModeTest : public PatternConsole
{
protected:
    void SetUp() override
    {
        PatternConsole::SetUp();
        TSystemSettingsProxy settings;
        // Gives each kind of pattern an active item for the stores and restores that a mode change
        // sets off.
        settings.SetActiveABLine(QStringLiteral("Line"));
        settings.SetActiveCurve(QStringLiteral("Curve"));
        settings.SetActivePivot(QStringLiteral("Pivot"));
        m_Controller->m_steeringAPI = &m_Steering;
    }

    void TearDown() override
    {
        // The link is a member of this fixture and is destroyed before those of the base, so the
        // controller must let go of it first.
        m_Controller->m_steeringAPI = nullptr;
        PatternConsole::TearDown();
    }

    void SetMode(int mode) { m_Config.SetParam(EParamID(12730), mode, false); }
    int Mode() const { return m_Config.GetParam(EParamID(12730)).toInt(); }

    TRecordingSteering m_Steering;
};

TEST_F(TVerdaControllerGuidanceModeTest, TheSameModeOnlyStoresAndRefreshes)
{
    SetMode(0);
    m_Controller->SetGuidanceMode(0);
    EXPECT_EQ(LogCount(QStringLiteral("Store AB line")), 1);
    EXPECT_TRUE(m_Steering.calls.isEmpty());
    EXPECT_EQ(LogCount(QStringLiteral("GuidancePattern changed")), 0);

    // 2 to 2 closes the curve file and restores nothing.
    SetMode(2);
    m_Controller->SetGuidanceMode(2);
    EXPECT_EQ(LogCount(QStringLiteral("Store curve")), 1);
    EXPECT_EQ(LogCount(QStringLiteral("Restore curve")), 0);
    EXPECT_TRUE(m_Steering.calls.isEmpty());
}

TEST_F(TVerdaControllerGuidanceModeTest, AChangeSelectsTheNewPathAndRestoresItsPattern)
{
    struct SCase
    {
        int from;
        int to;
        // The steering calls expected, in order.
        QStringList calls;
        const char *restored; // the restore's log source, or null
        const char *logged;   // the mode's log name, or null
    };
    // A change first clears the old path and then selects the new one. The flags of Curve are
    // fixed, project lines and identical, so mode 2 gives Curve(1,0,1) and mode 5 gives
    // Curve(1,1,0). Modes 7 and -1 have no pattern: the path is cleared and the mode stored, but
    // nothing is selected or logged.
    const QList<SCase> cases = {
        {3, 0, {"ClearPath", "Straight"}, "Restore AB line", "AB_LINE_PATTERN"},
        {0, 1, {"ClearPath", "Curve(0,0,0)"}, "Restore curve", "CURVE_PATTERN"},
        {0, 2, {"ClearPath", "Curve(1,0,1)"}, "Restore curve", "IDENTICAL_CURVE_PATTERN"},
        {0, 3, {"ClearPath", "Pivot"}, "Restore pivot", "PIVOT_PATTERN"},
        {0, 4, {"ClearPath", "Curve(1,0,0)"}, nullptr, "OPTIMAL_LINES_PATTERN"},
        {4, 5, {"ClearPath", "Curve(1,1,0)"}, nullptr, "PROJECT_LINES_PATTERN"},
        {0, 6, {"ClearPath", "GuideLock", "ClearPath"}, nullptr, "GUIDELOCK_PATTERN"},
        {0, 7, {"ClearPath"}, nullptr, nullptr},
        {0, -1, {"ClearPath"}, nullptr, nullptr},
    };
    for (const SCase &c : cases) {
        // Sets the starting mode without any side effects, then drops what the case before left
        // behind.
        SetMode(c.from);
        m_Steering.calls.clear();
        ClearLog();
        QSignalSpy markers(m_Controller.get(), &TVerdaController::ResetCurveLayerMarkers);
        m_Controller->SetGuidanceMode(c.to);
        const QString label = QStringLiteral("%1 -> %2").arg(c.from).arg(c.to);
        EXPECT_EQ(m_Steering.calls, c.calls) << qPrintable(label);
        EXPECT_EQ(Mode(), c.to) << qPrintable(label);
        // The markers are reset on leaving mode 4, also when the way leads to the other line mode,
        // 5.
        EXPECT_EQ(markers.count(), c.from == 4 ? 1 : 0) << qPrintable(label);
        if (c.restored) {
            EXPECT_EQ(LogCount(QLatin1String(c.restored)), 1) << qPrintable(label);
        }
        const QStringList logged = LogMessages(QStringLiteral("GuidancePattern changed"));
        EXPECT_EQ(logged, c.logged ? QStringList {QLatin1String(c.logged)} : QStringList()) << qPrintable(label);
    }
}

TEST_F(TVerdaControllerGuidanceModeTest, WithoutSteeringTheNewPatternWaitsButTheModeChanges)
{
    m_Controller->m_steeringAPI = nullptr;
    SetMode(0);
    m_Controller->SetGuidanceMode(3);
    EXPECT_EQ(Mode(), 3);
    // Without a steering link the change leaves the restore out, though the mode is stored and
    // logged.
    EXPECT_EQ(LogCount(QStringLiteral("Restore pivot")), 0);
    EXPECT_EQ(LogMessages(QStringLiteral("GuidancePattern changed")), QStringList {QStringLiteral("PIVOT_PATTERN")});
    // The field reload restores it all the same.
    m_Controller->RestoreActivePattern();
    EXPECT_EQ(LogCount(QStringLiteral("Restore pivot")), 1);
}

// The line modes bring their guidance shapefile in with the mode, also at a field
// reload, and clearing the mode's pattern closes it. The named file is not on the
// drive, which the restore takes as nothing to load.
TEST_F(TVerdaControllerGuidanceModeTest, TheLineModesRestoreAndClearTheirShapefile)
{
    TSystemSettingsProxy settings;
    settings.SetActiveOptimalLinesShapeFile(QStringLiteral("Optimal"));
    settings.SetActiveProjectLinesShapeFile(QStringLiteral("Project"));
    QSignalSpy reset(m_Controller.get(), &TVerdaController::GuidanceShapefilesReset);
    for (int mode : {4, 5}) {
        SCOPED_TRACE(mode);
        // The round before ended in a line mode; starting from 0 gives every round the same change
        // into one.
        SetMode(0);
        ClearLog();
        m_Controller->SetGuidanceMode(mode);
        EXPECT_EQ(LogCount(QStringLiteral("Restore guidance shapefile")), 1);

        // The link is taken away to show that this restore, unlike the one in SetGuidanceMode,
        // does not depend on it. It is put back at the end of the round.
        m_Controller->m_steeringAPI = nullptr;
        ClearLog();
        m_Controller->RestoreActivePattern();
        EXPECT_EQ(LogCount(QStringLiteral("Restore guidance shapefile")), 1) << "restored without steering too";

        ClearLog();
        reset.clear();
        m_Controller->OnGuidanceClearPattern();
        EXPECT_EQ(LogCount(QStringLiteral("Reset guidance shapefile")), 1);
        EXPECT_EQ(reset.count(), 1);
        m_Controller->m_steeringAPI = &m_Steering;
    }
}

// Leaving a line mode closes its shapefile only while controlled-traffic lines are in
// use; the curve markers are reset in any case.
TEST_F(TVerdaControllerGuidanceModeTest, LeavingALineModeWithoutLinesKeepsTheShapefile)
{
    TControlledTrafficManager manager;
    m_Controller->m_controlledTrafficManager = &manager;
    // A newly made manager has no lines in use, which is the condition this test is about.
    ASSERT_FALSE(manager.IsEnabled());
    SetMode(4);
    QSignalSpy markers(m_Controller.get(), &TVerdaController::ResetCurveLayerMarkers);
    m_Controller->SetGuidanceMode(0);
    EXPECT_EQ(LogCount(QStringLiteral("Reset guidance shapefile")), 0);
    EXPECT_EQ(markers.count(), 1);
    // The manager is local, so the controller must not keep the pointer.
    m_Controller->m_controlledTrafficManager = nullptr;
}

TEST_F(TVerdaControllerGuidanceModeTest, ALinkedEngagedSteeringIsDisengagedFirst)
{
    // Both conditions are set by hand: the steering is linked to the controller and is engaged.
    m_Controller->m_steeringLinked = true;
    m_Steering.engaged = true;
    SetMode(0);
    m_Controller->SetGuidanceMode(3);
    // Disengaging has to come before the path is cleared, or the steering would lose its path
    // while engaged. Reading with value gives an empty text instead of failing hard when no call
    // was made.
    EXPECT_EQ(m_Steering.calls.value(0), QStringLiteral("Disengage"));
    m_Controller->m_steeringLinked = false;
}

TEST_F(TVerdaControllerGuidanceModeTest, TheNudgeGoesToThePatternAndTheSteeringByMode)
{
    struct SCase
    {
        int mode;
        QString call;   // empty: nothing sent
        QString source; // empty: no log entry
        QString message;
    };
    // The second number sent is the mode itself. Modes 1 and 6 cannot take a shift, so they send a
    // distance of 0 and log that; modes 4 and 5 send and log nothing.
    const QList<SCase> cases = {
        {0, "Nudge(1.5,0)", "TotalNudge changed", "AB_LINE_PATTERN"},
        {1, "Nudge(0,1)", "TotalNudge: Nudge Adaptive Curves not Implemented", "CURVE_PATTERN"},
        {2, "Nudge(1.5,0)", "TotalNudge changed", "IDENTICAL_CURVE_PATTERN"},
        {3, "Nudge(1.5,3)", "TotalNudge changed", "PIVOT_PATTERN"},
        {6, "Nudge(0,6)", "TotalNudge: Nudge Guidelock not Implemented", "CURVE_PATTERN"},
        {4, QString(), QString(), QString()},
        {5, QString(), QString(), QString()},
    };
    // Only a defined line or pivot takes a shift.
    TABLinePatternProxy().SetBaseSegment(TSegment(0.0f, 0.0f, 0.0f, -100.0f), 6.0f);
    TPivotPatternProxy().SetPattern(TWorldPoint(0.0f, 0.0f), 20.0f, 6.0f);
    for (const SCase &c : cases) {
        // All three patterns go back to zero, so that the 1.5 of one case is not read as the
        // result of the next.
        TABLinePatternProxy().SetShift(0.0f);
        TCurvePatternProxy().SetNewCurveOption(0.0f);
        TPivotPatternProxy().SetShift(0.0f);
        SetMode(c.mode);
        m_Steering.calls.clear();
        ClearLog();
        m_Controller->UpdateTotalNudge(1.5f);
        EXPECT_EQ(m_Steering.calls, c.call.isEmpty() ? QStringList() : QStringList {c.call}) << c.mode;
        if (c.source.isEmpty()) {
            EXPECT_EQ(NewLogEntries(), 0) << c.mode;
        } else {
            EXPECT_EQ(LogMessages(c.source), QStringList {c.message}) << c.mode;
        }
        // The shift is kept in modes 0, 2 and 3; in the others the total still reads 0.
        const float expected = c.mode == 0 || c.mode == 2 || c.mode == 3 ? 1.5f : 0.0f;
        EXPECT_FLOAT_EQ(m_Controller->GetTotalNudge(), expected) << c.mode;
    }
    // The adaptive curve keeps its shift.
    TCurvePatternProxy().SetNewCurveOption(0.25f);
    SetMode(1);
    m_Controller->UpdateTotalNudge(2.0f);
    // The 2.0 asked for is dropped and the 0.25 from before stays.
    EXPECT_FLOAT_EQ(TCurvePatternProxy().GetTotalNudge(), 0.25f);
}

TEST_F(TVerdaControllerGuidanceModeTest, ClearingLogsTheCurveNameForBothCurveModes)
{
    SetMode(2);
    m_Controller->OnGuidanceClearPattern();
    EXPECT_EQ(LogMessages(QStringLiteral("OnGuidanceClearPattern")), QStringList {QStringLiteral("CURVE_PATTERN")});
    ClearLog();
    // A mode without a pattern leaves no log entry.
    SetMode(9);
    m_Controller->OnGuidanceClearPattern();
    EXPECT_EQ(NewLogEntries(), 0);
}

TEST_F(TVerdaControllerGuidanceModeTest, AResendGivesTheSteeringEverythingAgain)
{
    // System type 1 on vehicle type 5 is the pair that carries the swather flag, hence
    // SystemType(1,1) below.
    m_Config.SetParam(EParamID(12913), 1, false);
    m_Config.SetParam(EParamID(12917), 5, false);
    SetMode(3);
    TPivotPatternProxy().SetPattern(TWorldPoint(0.0f, 0.0f), 20.0f, 6.0f);
    TPivotPatternProxy().SetShift(0.5f);
    m_Controller->ResendGuidanceToSteering();
    // The order matters: configuration and system type first, then the old path is cleared, and
    // the stored shift of 0.5 is sent before the pivot is selected.
    EXPECT_EQ(m_Steering.calls, (QStringList {QStringLiteral("Resend"), QStringLiteral("SystemType(1,1)"),
                                              QStringLiteral("ClearPath"), QStringLiteral("Nudge(0.5,3)"),
                                              QStringLiteral("Pivot")}));
}

// The steering system goes to the controller with the swather's flag, which only a
// system of type 1 on a swather carries.
TEST_F(TVerdaControllerGuidanceModeTest, TheSteeringSystemCarriesTheSwathersFlagOnlyForTypeOne)
{
    // Only the first row meets both conditions; the second fails on the vehicle, the third on the
    // system type and the last on both.
    const struct
    {
        int type;
        int vehicle;
        const char *sent;
    } cases[] = {{1, 5, "SystemType(1,1)"}, {1, 2, "SystemType(1,0)"}, {2, 5, "SystemType(2,0)"},
                 {0, 0, "SystemType(0,0)"}};
    SetMode(1);
    for (const auto &c : cases) {
        m_Config.SetParam(EParamID(12913), c.type, false);
        m_Config.SetParam(EParamID(12917), c.vehicle, false);
        m_Steering.calls.clear();
        m_Controller->ResendGuidanceToSteering();
        // A resend makes other calls too, so only the one for the system type is picked out.
        EXPECT_EQ(m_Steering.calls.filter(QStringLiteral("SystemType")), QStringList {QLatin1String(c.sent)})
            << c.type << " on vehicle type " << c.vehicle;
    }
}

TEST_F(TVerdaControllerGuidanceModeTest, TheSelectionModeIsAnnouncedOnlyWhenItChanges)
{
    QSignalSpy spy(m_Controller.get(), &TVerdaController::GuidanceSelectionModeChangedSignal);
    // Automatic selection is off to begin with, so this call and the repeated true further down
    // announce nothing; one signal remains.
    m_Controller->SetGuidanceSelectionAuto(false);
    m_Controller->SetGuidanceSelectionAuto(true);
    m_Controller->SetGuidanceSelectionAuto(true);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(TVerdaControllerGuidanceModeTest, ACopiedCurveIsTheSteeringControllersRecordedPath)
{
    TSystemSettingsProxy settings;
    // Nothing is recorded yet, so the active curve stays as it was, although the attempt is
    // logged.
    m_Controller->CopyCurve(QStringLiteral("Nothing"));
    EXPECT_EQ(settings.GetActiveCurve(), QStringLiteral("Curve"));
    EXPECT_EQ(LogMessages(QStringLiteral("Copy curves")), QStringList {QStringLiteral("Nothing")});

    m_Steering.recorded = {TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, -50.0f), TWorldPoint(5.0f, -100.0f)};
    // The old curve's shift must not carry over: the copy is expected to start at 0.
    TCurvePatternProxy().SetNewCurveOption(2.0f);
    m_Controller->CopyCurve(QStringLiteral("Recorded"));
    EXPECT_EQ(settings.GetActiveCurve(), QStringLiteral("Recorded"));
    EXPECT_EQ(TCurvePatternProxy().GetPoints().size(), 3u);
    EXPECT_FLOAT_EQ(TCurvePatternProxy().GetTotalNudge(), 0.0f);
    // The log has not been cleared in between, so a count of one also shows that the first attempt
    // stored nothing.
    EXPECT_EQ(LogCount(QStringLiteral("Store curve")), 1);
    EXPECT_EQ(LogCount(QStringLiteral("Restore curve")), 1);
}

TEST_F(TVerdaControllerGuidanceModeTest, DefaultPatternsAreMadeForTheCurrentMode)
{
    TSystemSettingsProxy settings;
    SetMode(3);
    m_Controller->CreateDefaultPatterns();
    EXPECT_EQ(settings.GetActivePivot(), settings.GetDefaultPivotName());
    EXPECT_EQ(m_Steering.calls.value(0), QStringLiteral("Nudge(0,0)"));
    EXPECT_EQ(LogCount(QStringLiteral("StoreGuidancePattern")), 1);

    // Mode 5 takes its lines from a shapefile, so there is no default line or curve to make for
    // it.
    SetMode(5);
    m_Controller->CreateDefaultPatterns();
    // Counts cannot be negative, so a sum of 0 means that neither was made, in this mode or in
    // mode 3 before it.
    EXPECT_EQ(LogCount(QStringLiteral("New AB line")) + LogCount(QStringLiteral("New curve")), 0);
}

} // namespace

} // namespace verda_controller_guidance_mode_test
