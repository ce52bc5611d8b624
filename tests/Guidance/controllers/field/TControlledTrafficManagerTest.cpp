/*
 * Exercises the loading, selection, locking, toggling, saving, appending and importing of guidance
 * lines through a manager that the fixture supplies. A test typically writes shapefiles and
 * settings to disk, makes the set active, sets the mode, and then calls
 * OnRestoreGuidanceShapefile, which reads the files into the manager. From there a line is
 * selected first and locked second, and m_Steering.calls shows in which order the steering was
 * told about it. Results are also read back from the files, from m_Config and through the proxies,
 * whose short-lived objects reach state that outlives them.
 */
#include "ControlledTrafficConsole.h"

#include "SignalRecord.h"
#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TCurvePattern.h"
#include "TGuidanceInfoProxy.h"
#include "TSystemSettings.h"
#include "ParamNumbers.h"

#include <QSignalSpy>

#include <cmath>

namespace {

// The parameter WriteRows stores with the set: 0 loads no offset lines, 1 loads RowsA and 2 loads
// RowsB as the second set.
constexpr EParamID OffsetVariantParam = EParamID(12629);

// Expected colour of lines in set 0; OffsetPurple is that of set 1.
const QColor MainBlue(102, 125, 255);
const QColor OffsetPurple(152, 0, 152);

} // namespace

// A project lines set "Rows" of three lines 10 m apart, with both offset variants.
class ControlledTrafficLines : public ControlledTrafficConsole
{
protected:
    // Writes the main file, its settings and the offset files, then activates the set. With
    // withVariantB false the settings still name RowsB but no such file exists, so variant 2
    // refers to a file that cannot be loaded. The caller still has to restore before the manager
    // is expected to hold lines.
    void WriteRows(int variant, bool withVariantB = true)
    {
        const QString rows = SetPath(TSystemSettings::ProjectLinesFolder, QStringLiteral("Rows"));
        WriteLines(rows, {NorthLine(0, 100), NorthLine(10, 100), NorthLine(20, 100)},
                   {{12628, 1}, {12629, variant}, {12630, "RowsA"}, {12631, "RowsB"}});
        // The offset files go beside the main file, because the settings name them without a
        // folder.
        const QString folder = QFileInfo(rows).path();
        WriteLines(folder + "/RowsA.shp", {NorthLine(5, 100), NorthLine(15, 100)});
        if (withVariantB)
            WriteLines(folder + "/RowsB.shp", {NorthLine(-5, 100), NorthLine(25, 100)});
        TSystemSettingsProxy().SetActiveProjectLinesShapeFile(QStringLiteral("Rows"));
        // Mode 5 works on the active project lines set, so the set's name is stored first.
        SetMode(5);
    }

    // An optimal lines set "Best" with the given lines.
    void WriteOptimal(const std::vector<Line> &lines)
    {
        WriteLines(SetPath(TSystemSettings::OptimalLinesFolder, QStringLiteral("Best")), lines, {{1, 1}});
        TSystemSettingsProxy().SetActiveOptimalLinesShapeFile(QStringLiteral("Best"));
        // Mode 4 is the optimal lines counterpart of mode 5 and takes its set from the other
        // active name.
        SetMode(4);
    }

    // Reads the alarm object held by m_Light, the same one a test can activate beforehand to see
    // whether a restore clears it.
    bool AlarmRaised() const { return m_Light.m_guidanceShapefileLoadAlarm->IsAlarmTriggered(); }
};

TEST_F(ControlledTrafficLines, AProjectSetWithoutOffsetLinesLoadsAsOneSetAndSwitchesToAutomaticSelection)
{
    WriteRows(0);
    TestSupport::SignalRecord lines(&m_Manager, &TControlledTrafficManager::RenderableLinesChanged);
    TestSupport::SignalRecord ends(&m_Manager, &TControlledTrafficManager::UpdateLineEndPoints);
    // The alarm is raised by hand before the restore, so the later check proves that a successful
    // load clears it and not merely that it was never set.
    m_Light.m_alarmManager->ActivateAlarm(m_Light.m_guidanceShapefileLoadAlarm);
    m_Manager.OnRestoreGuidanceShapefile();

    EXPECT_TRUE(m_Manager.AreLinesLoaded());
    EXPECT_EQ(m_Manager.GetLineCount(0), 3);
    EXPECT_EQ(m_Manager.GetLineCount(1), 0);
    EXPECT_EQ(m_Manager.GetLinePointCount(1, 0), 11);
    EXPECT_FALSE(AlarmRaised());
    EXPECT_TRUE(m_Light.m_guidanceSelectionAuto);
    EXPECT_EQ(lines.count(), 1);
    ASSERT_EQ(ends.count(), 1);
    // The signal carries one pair of first and last points per line. Entry 2 is the line at x =
    // 20, which runs towards negative y and ends at -100.
    const auto endPoints = ends.at(0).at(0).value<QVector<QPair<TWorldPoint, TWorldPoint>>>();
    ASSERT_EQ(endPoints.size(), 3);
    EXPECT_NEAR(endPoints[2].first.x, 20.0f, 0.01f);
    EXPECT_NEAR(endPoints[2].second.y, -100.0f, 0.01f);

    std::vector<std::vector<TWorldPoint>> drawn;
    std::vector<QColor> colours;
    m_Manager.GetRenderableLines(drawn, colours);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(colours, std::vector<QColor>(3, MainBlue));
    // The set's settings file is the one per-set parameters come from.
    EXPECT_EQ(m_Config.GetParam(OffsetVariantParam).toInt(), 0);
}

// Checks the order that drawing and global indexes share: the lines of set 0 come first, followed
// by those of set 1. With three main and two offset lines, drawn[3] is the first offset line, at x
// = 5.
TEST_F(ControlledTrafficLines, AnOffsetVariantIsTheSecondSetAndLineIndexesRunOnAcrossTheSets)
{
    WriteRows(1);
    m_Manager.OnRestoreGuidanceShapefile();
    ASSERT_EQ(m_Manager.GetLineCount(1), 2);

    std::vector<std::vector<TWorldPoint>> drawn;
    std::vector<QColor> colours;
    m_Manager.GetRenderableLines(drawn, colours);
    ASSERT_EQ(colours.size(), 5u);
    EXPECT_EQ(colours[2], MainBlue);
    EXPECT_EQ(colours[3], OffsetPurple);
    EXPECT_NEAR(drawn[3][0].x, 5.0f, 0.01f);

    const struct
    {
        int global;
        SLineRef expected;
    } cases[] = {{0, {0, 0, 0}}, {2, {2, 0, 2}}, {3, {3, 1, 0}}, {4, {4, 1, 1}}, {5, {5, 0, -1}}, {-1, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.global);
        EXPECT_TRUE(m_Manager.ResolveLineIndex(c.global) == c.expected);
    }
}

TEST_F(ControlledTrafficLines, OneSetResolvesEveryIndexWithinSetZero)
{
    WriteRows(0);
    m_Manager.OnRestoreGuidanceShapefile();
    EXPECT_TRUE(m_Manager.ResolveLineIndex(7) == (SLineRef {7, 0, 7}));
}

// A missing offset file fails the whole restore, so the readable main lines are not kept either.
// The alarm text names the main file of the set, not the offset file that is absent, and selection
// does not switch to automatic.
TEST_F(ControlledTrafficLines, AMissingVariantFailsTheRestoreAndRaisesTheAlarm)
{
    WriteRows(2, false);
    m_Manager.OnRestoreGuidanceShapefile();
    EXPECT_FALSE(m_Manager.AreLinesLoaded());
    EXPECT_TRUE(AlarmRaised());
    EXPECT_EQ(m_Light.m_guidanceShapefileLoadAlarm->GetAlarmLongString(),
              "The guidance shapefile (Rows.shp) is invalid and could not be loaded.");
    EXPECT_FALSE(m_Light.m_guidanceSelectionAuto);
}

TEST_F(ControlledTrafficLines, NothingLoadedDrawsNothing)
{
    // Both vectors start with one element, so a size of 1 afterwards shows that the call leaves
    // its outputs untouched when nothing is loaded. A caller that reuses vectors must not expect
    // them to be emptied.
    std::vector<std::vector<TWorldPoint>> drawn(1);
    std::vector<QColor> colours(1);
    m_Manager.GetRenderableLines(drawn, colours);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(colours.size(), 1u);
    EXPECT_EQ(m_Manager.GetLineCount(0), 0);
    EXPECT_EQ(m_Manager.GetLinePoints(0, 0), nullptr);
}

// The answer depends on the point count alone: two points give 0, while one or three give 1.
// Indexes outside the set also give 0, so a 0 does not prove that the line exists.
TEST_F(ControlledTrafficLines, OptimalLinesOfTwoPointsAreStraightAndAllOthersCurves)
{
    WriteOptimal({{TWorldPoint(0, 0), TWorldPoint(0, -100)},
                  {TWorldPoint(10, 0)},
                  {TWorldPoint(20, 0), TWorldPoint(21, -50), TWorldPoint(20, -100)}});
    m_Manager.OnRestoreGuidanceShapefile();
    ASSERT_TRUE(m_Manager.AreLinesLoaded());
    EXPECT_EQ(m_Manager.IsOptimalLineCurve(0), 0);
    EXPECT_EQ(m_Manager.IsOptimalLineCurve(1), 1);
    EXPECT_EQ(m_Manager.IsOptimalLineCurve(2), 1);
    EXPECT_EQ(m_Manager.IsOptimalLineCurve(3), 0);
    EXPECT_EQ(m_Manager.IsOptimalLineCurve(-1), 0);
}

TEST_F(ControlledTrafficLines, DensifyingPutsPointsEveryNineMetresOnLongGapsAndDropsStrayPoints)
{
    // Runs DensifyLine and reduces the result to x values rounded to centimetres, so that the
    // expected points can be compared exactly as floats.
    const auto densify = [](const std::vector<TWorldPoint> &points, bool enable = true) {
        std::vector<TWorldPoint> out;
        TControlledTrafficManager::DensifyLine(points.data(), int(points.size()), out, enable);
        std::vector<float> along;
        for (const TWorldPoint &p : out)
            along.push_back(std::round(p.x * 100.0f) / 100.0f);
        return along;
    };
    const TWorldPoint origin(0, 0);
    // Points are set 9 m apart from the start of the gap, and the original end point is kept: 9
    // and 18 are inserted, and the last 7 m stay as they are.
    EXPECT_EQ(densify({origin, TWorldPoint(25, 0)}), (std::vector<float> {0, 9, 18, 25}));
    // A gap of exactly 10 m is not divided, which avoids a 1 m remainder. For the same reason the
    // 19 m gap below gets a point at 9 but none at 18.
    EXPECT_EQ(densify({origin, TWorldPoint(10, 0)}), (std::vector<float> {0, 10}));
    EXPECT_EQ(densify({origin, TWorldPoint(19, 0)}), (std::vector<float> {0, 9, 19}));
    // The point 3000 m away is dropped, and the next one is measured from the last point kept, so
    // 5 is accepted as a neighbour of the origin.
    EXPECT_EQ(densify({origin, TWorldPoint(3000, 0), TWorldPoint(5, 0)}), (std::vector<float> {0, 5}));
    // With densifying disabled the 25 m gap passes through unchanged.
    EXPECT_EQ(densify({origin, TWorldPoint(25, 0)}, false), (std::vector<float> {0, 25}));

    // The steering controller takes three points more than the line has: the fourth gap
    // point is not inserted, and once the budget is spent stray points are kept too.
    m_Steering.maxPoints = 2 + 3;
    // Two original points leave room for three more, which go to 9, 18 and 27. The point due at 36
    // would be the sixth, so the line runs straight on to 45.
    EXPECT_EQ(densify({origin, TWorldPoint(45, 0)}), (std::vector<float> {0, 9, 18, 27, 45}));
    m_Steering.maxPoints = 3 + 1;
    // Three original points leave room for one. It is used at 9 in the 12 m gap, after which the
    // far point at 3100 is neither dropped nor approached with inserted points.
    EXPECT_EQ(densify({origin, TWorldPoint(12, 0), TWorldPoint(3100, 0)}), (std::vector<float> {0, 9, 12, 3100}));
}

TEST_F(ControlledTrafficLines, TogglingTheOffsetVariantUnlocksAnOffsetLineAndLoadsTheOtherVariant)
{
    WriteRows(1);
    m_Manager.OnRestoreGuidanceShapefile();
    m_Manager.SelectLine(3);
    m_Manager.LockToSelectedLine();
    ASSERT_EQ(m_Manager.GetLockedLineIndex(), 3);
    // Locking empties the selection, so a second offset line is selected to have both a lock and a
    // selection in the set that the toggle replaces.
    m_Manager.SelectLine(4);
    m_Steering.calls.clear();
    TestSupport::SignalRecord started(&m_Manager, &TControlledTrafficManager::SetOffsetLinesModeStarted);
    TestSupport::SignalRecord finished(&m_Manager, &TControlledTrafficManager::SetOffsetLinesModeFinished);

    m_Manager.OnToggleOffsetLinesMode();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_Manager.IsBusy());
    EXPECT_EQ(m_Config.GetParam(OffsetVariantParam).toInt(), 2);
    // Global index 3 would still be valid after the toggle but would mean a different line, at x =
    // -5 instead of 5. The lock and the selection are therefore dropped instead of being carried
    // over.
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), -1);
    EXPECT_EQ(m_Manager.GetSelectedLineIndex(), -1);
    EXPECT_TRUE(m_Steering.calls.contains("clear"));
    ASSERT_EQ(m_Manager.GetLinePointCount(0, 1), 11);
    EXPECT_NEAR(m_Manager.GetLinePoints(0, 1)[0].x, -5.0f, 0.01f);
    // The variant is the set's own setting.
    EXPECT_EQ(m_Config.GetParamFromFile(OffsetVariantParam, FieldFolder() + "/ProjectLines/Rows/Rows.ini").toInt(), 2);
}

TEST_F(ControlledTrafficLines, AMainLineStaysLockedAcrossTheToggle)
{
    WriteRows(1);
    m_Manager.OnRestoreGuidanceShapefile();
    m_Manager.SelectLine(1);
    m_Manager.LockToSelectedLine();
    m_Manager.OnToggleOffsetLinesMode();
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), 1);
}

TEST_F(ControlledTrafficLines, ClosingDropsTheSetsTheSelectionAndTheLock)
{
    WriteRows(0);
    m_Manager.OnRestoreGuidanceShapefile();
    m_Manager.SelectLine(0);
    m_Manager.LockToSelectedLine();
    m_Manager.SelectLine(2);
    TestSupport::SignalRecord selection(&m_Manager, &TControlledTrafficManager::LineSelectionChanged);
    m_Manager.CloseLines();
    EXPECT_FALSE(m_Manager.AreLinesLoaded());
    EXPECT_EQ(m_Manager.GetLineCount(0), 0);
    EXPECT_EQ(m_Manager.GetSelectedLineIndex(), -1);
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), -1);
    EXPECT_EQ(selection.count(), 1);
}

// Variant 1 is active, yet the RowsB files must be copied as well, otherwise the copy could not be
// toggled to variant 2. Saving also makes the copy the active set and moves profile 7 to its
// settings file.
TEST_F(ControlledTrafficLines, SavingAsANewNameCopiesTheSetItsSettingsAndBothVariants)
{
    WriteRows(1);
    m_Manager.OnRestoreGuidanceShapefile();
    m_Manager.SaveLinesAs(QStringLiteral("Copy"));
    const QString folder = FieldFolder() + "/ProjectLines/Copy/";
    EXPECT_EQ(TSystemSettingsProxy().GetActiveProjectLinesShapeFile(), "Copy");
    for (const char *file : {"Copy.shp", "Copy.shx", "Copy.dbf", "Copy.ini", "RowsA.shp", "RowsA.dbf", "RowsB.shp"})
        EXPECT_TRUE(QFileInfo::exists(folder + file)) << file;
    EXPECT_EQ(ReadLines(folder + "Copy.shp").size(), 3u);
    EXPECT_EQ(ReadLines(folder + "RowsB.shp").size(), 2u);
    EXPECT_EQ(m_Config.GetProfilePath(7), folder + "Copy.ini");

    // A name that leads out of the lines folder is refused: nothing is created there and the
    // active set remains "Copy".
    m_Manager.SaveLinesAs(QStringLiteral("../Elsewhere"));
    EXPECT_EQ(TSystemSettingsProxy().GetActiveProjectLinesShapeFile(), "Copy");
    EXPECT_FALSE(QFileInfo::exists(FieldFolder() + "/Elsewhere"));
}

// --- Selection ------------------------------------------------------------------------------

TEST_F(ControlledTrafficLines, TheSamePointIsStoredOnceButAnnouncedEveryTime)
{
    WriteOptimal({NorthLine(0, 100), NorthLine(20, 100)});
    m_Manager.OnRestoreGuidanceShapefile();
    TestSupport::SignalRecord received(&m_Manager, &TControlledTrafficManager::NewSelectionPointReceived);
    TestSupport::SignalRecord selection(&m_Manager, &TControlledTrafficManager::LineSelectionChanged);

    // A touch only stores a point and announces it; the line is chosen when
    // OnNewSelectionPointReceived takes that point. The test calls this slot itself, so the
    // pending state can be checked in between.
    m_Manager.OnNewTouchSelectionPoint(TWorldPoint(1, -50), 0.5);
    m_Manager.OnNewTouchSelectionPoint(TWorldPoint(1, -50), 0.5);
    EXPECT_EQ(received.count(), 2);
    EXPECT_TRUE(m_Manager.IsSelectionPointPending());
    m_Manager.OnNewSelectionPointReceived();
    EXPECT_FALSE(m_Manager.IsSelectionPointPending());
    EXPECT_EQ(m_Manager.GetSelectedLineIndex(), 0);
    // No point is pending any more, so this second call changes nothing and the selection signal
    // stays at one.
    m_Manager.OnNewSelectionPointReceived();
    EXPECT_EQ(selection.count(), 1);

    // The same touch again is not taken, until the selection mode changes.
    m_Manager.OnNewTouchSelectionPoint(TWorldPoint(1, -50), 0.5);
    EXPECT_FALSE(m_Manager.IsSelectionPointPending());
    // Changing the mode marks the record as forced, which lets an identical point through once
    // more. Accepting that point clears the mark again.
    m_Manager.OnGuidanceSelectionModeChangedSlot(false);
    EXPECT_TRUE(m_Manager.GetSelectionRecord().forced);
    m_Manager.OnNewTouchSelectionPoint(TWorldPoint(1, -50), 0.5);
    EXPECT_TRUE(m_Manager.IsSelectionPointPending());
    EXPECT_FALSE(m_Manager.GetSelectionRecord().forced);
}

TEST_F(ControlledTrafficLines, ATouchPicksTheNearestLineWithinFiftyPixelsAndTheHigherOneOfEqualLines)
{
    WriteOptimal({NorthLine(-5, 100), NorthLine(5, 100), NorthLine(40, 100)});
    m_Manager.OnRestoreGuidanceShapefile();
    const struct
    {
        float x;
        double resolution;
        int expected;
    } cases[] = {{0, 1.0, 1}, {-4, 1.0, 0}, {36, 0.1, 2}, {22, 0.1, -1}, {24, 1.0, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        // Each case starts without a selection, so an expected index has to come from its own
        // touch.
        m_Manager.ClearSelection();
        m_Manager.OnNewTouchSelectionPoint(TWorldPoint(c.x, -50), c.resolution);
        m_Manager.OnNewSelectionPointReceived();
        EXPECT_EQ(m_Manager.GetSelectedLineIndex(), c.expected);
    }
}

TEST_F(ControlledTrafficLines, ThePickedLineIsSelectedAndPickingTheLockedLineDeselects)
{
    WriteRows(0);
    m_Manager.OnRestoreGuidanceShapefile();
    TestSupport::SignalRecord handled(&m_Manager, &TControlledTrafficManager::PickHandled);
    m_Manager.OnLayerItemPicked(2);
    EXPECT_EQ(m_Manager.GetSelectedLineIndex(), 2);
    EXPECT_EQ(handled.count(), 1);
    EXPECT_TRUE(m_Manager.CanLockToSelectedLine());
    m_Manager.LockToSelectedLine();
    // Locking moves the line from selected to locked, which leaves nothing selected and therefore
    // nothing more to lock.
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), 2);
    EXPECT_EQ(m_Manager.GetSelectedLineIndex(), -1);
    EXPECT_FALSE(m_Manager.CanLockToSelectedLine());

    m_Manager.SelectLine(1);
    m_Manager.OnLayerItemPicked(2);
    EXPECT_EQ(m_Manager.GetSelectedLineIndex(), -1);
    // The three lines have indexes 0 to 2; index 3 must not be lockable even when it has been
    // requested as the selection.
    m_Manager.SelectLine(3);
    EXPECT_FALSE(m_Manager.CanLockToSelectedLine()) << "beyond the lines";
}

TEST_F(ControlledTrafficLines, AProjectLineLockedIsHandedToTheSteeringAsItsDensifiedCurve)
{
    WriteLines(SetPath(TSystemSettings::ProjectLinesFolder, "Long"), {{TWorldPoint(0, 0), TWorldPoint(0, -30)}});
    TSystemSettingsProxy().SetActiveProjectLinesShapeFile("Long");
    SetMode(5);
    m_Manager.OnRestoreGuidanceShapefile();
    // The restore has already switched to automatic selection. It is turned off here so that the
    // final check shows locking turns it on again.
    m_Light.SetGuidanceSelectionAuto(false);
    m_Manager.SelectLine(0);
    m_Manager.LockToSelectedLine();
    // The previous path is cleared before the new curve is handed over. The single 30 m gap is
    // divided on loading, so the steering receives five points from a line of two.
    EXPECT_EQ(m_Steering.calls, (QStringList {"clear", "curve"}));
    EXPECT_EQ(m_Steering.curve.size(), 5u) << "0, 9, 18, 27 and 30 m";
    EXPECT_TRUE(m_Light.m_guidanceSelectionAuto);
}

TEST_F(ControlledTrafficLines, NoLineChangesWhileTheSteeringIsEngaged)
{
    WriteRows(1);
    m_Manager.OnRestoreGuidanceShapefile();
    m_Manager.SelectLine(3);
    m_Manager.LockToSelectedLine();
    // A valid candidate is selected before engaging, so the refusal below can only be due to the
    // engaged steering.
    m_Manager.SelectLine(1);
    SetEngaged(true);
    ASSERT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), 1);
    EXPECT_FALSE(m_Manager.CanLockToSelectedLine());
    EXPECT_FALSE(m_Manager.CanToggleOffsetLines());
    m_Manager.LockToSelectedLine();
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), 3);

    SetEngaged(false);
    EXPECT_TRUE(m_Manager.CanToggleOffsetLines());
    m_Manager.LockToSelectedLine();
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), 1);
    SetEngaged(true);
    EXPECT_TRUE(m_Manager.CanToggleOffsetLines()) << "a main line is locked";
    SetEngaged(false);
}

TEST_F(ControlledTrafficLines, LockingAnOptimalLineFollowsItAsACurveOrAsAnABLine)
{
    WriteOptimal({{TWorldPoint(0, 0), TWorldPoint(0, -100)},
                  {TWorldPoint(20, 0), TWorldPoint(22, -50), TWorldPoint(20, -100)}});
    m_Manager.OnRestoreGuidanceShapefile();
    // The mode starts at 1, so that locking the three-point line has to change it to 0 for curves.
    // Locking the two-point line afterwards brings it back to 1.
    m_Config.SetParam(OptimalLinesModeParam, 1, false);
    TestSupport::SignalRecord modes(&m_Manager, &TControlledTrafficManager::OptimalLinesModeChanged);

    m_Manager.SelectLine(1);
    m_Manager.LockToSelectedLine();
    EXPECT_EQ(m_Config.GetParam(OptimalLinesModeParam).toInt(), 0);
    EXPECT_EQ(TABLinePatternProxy().GetState(), TABLinePattern::StateNone);
    // Switching the mode resets the steering first; the line itself is handed over last, after a
    // second clear.
    EXPECT_EQ(m_Steering.calls, (QStringList {"clear", "curve pattern 100", "clear", "curve"}));
    EXPECT_EQ(modes.count(), 1);

    m_Steering.calls.clear();
    m_Manager.SelectLine(0);
    m_Manager.LockToSelectedLine();
    EXPECT_EQ(m_Config.GetParam(OptimalLinesModeParam).toInt(), 1);
    // A straight line also becomes the base segment of the shared AB line pattern, which had no
    // line while the curve was locked.
    ASSERT_EQ(TABLinePatternProxy().GetState(), TABLinePattern::StateDefined);
    const TSegment base = TABLinePatternProxy().GetBaseSegment();
    EXPECT_NEAR(base.End().y, -100.0f, 0.01f);
    EXPECT_EQ(m_Steering.calls, (QStringList {"clear", "straight pattern", "line"}));
    EXPECT_NEAR(m_Steering.straight.End().y, -100.0f, 0.01f);

    // A mode changed by the operator unlocks the line.
    m_Manager.OnSetOptimalLinesMode(OPTIMAL_LINES_CURVES);
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), -1);
    EXPECT_EQ(m_Config.GetParam(OptimalLinesModeParam).toInt(), 0);
    EXPECT_EQ(TABLinePatternProxy().GetState(), TABLinePattern::StateNone);
}

TEST_F(ControlledTrafficLines, ALineTooFarAwayIsDroppedByTheSteeringAndUnlocked)
{
    WriteRows(0);
    m_Manager.OnRestoreGuidanceShapefile();
    m_Manager.SelectLine(1);
    m_Manager.LockToSelectedLine();
    m_Steering.calls.clear();
    // The slot is called directly in place of the steering's report. The manager has to release
    // the lock and clear the path together, or it would show a line that is no longer followed.
    m_Manager.OnProjectLineTooFar();
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), -1);
    EXPECT_EQ(m_Steering.calls, QStringList {"clear"});
}

TEST_F(ControlledTrafficLines, AnOperatorsABLineIsLeftAloneOutsideOptimalLines)
{
    // The AB line is defined before any project lines are loaded. Neither the restore nor the
    // close may reset it in mode 5.
    TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -50)), 6.0f);
    WriteRows(0);
    m_Manager.OnRestoreGuidanceShapefile();
    m_Manager.CloseLines();
    EXPECT_EQ(TABLinePatternProxy().GetState(), TABLinePattern::StateDefined);
    // The pattern behind the proxy outlives this test's proxy objects, so the line is removed
    // again.
    TABLinePatternProxy().Reset(false);
}

// --- Appending and importing ------------------------------------------------------------------

TEST_F(ControlledTrafficLines, AnAppendedLineIsSelectedAndLockedAtTheNextRestore)
{
    WriteOptimal({NorthLine(0, 100)});
    m_Manager.OnRestoreGuidanceShapefile();
    const std::vector<TWorldPoint> added {TWorldPoint(30, 0), TWorldPoint(31, -40), TWorldPoint(30, -80)};
    // Appending writes to the active shapefile and not to the loaded set; the new lines reach the
    // manager with the next restore.
    EXPECT_TRUE(m_Manager.AppendLineToActiveSet(added));
    EXPECT_TRUE(m_Manager.AppendSegment(TSegment(TWorldPoint(40, 0), TWorldPoint(40, -80))));

    const QString path = SetPath(TSystemSettings::OptimalLinesFolder, "Best");
    const std::vector<Line> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[1].size(), 3u);
    EXPECT_NEAR(lines[1][1].x, 31.0f, 0.01f);
    EXPECT_NEAR(lines[1][1].y, -40.0f, 0.01f);
    EXPECT_EQ(lines[2].size(), 2u);
    EsriShapeFile file;
    // Opens the result afresh to check that the shapefile is intact after two appends and that its
    // dbf table can still be opened.
    ASSERT_TRUE(file.Open(path));
    EXPECT_FALSE(file.IsDamaged());
    EXPECT_TRUE(file.GetDbfFile()->Open(path.left(path.size() - 4) + ".dbf"));

    m_Manager.OnRestoreGuidanceShapefile();
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), 2);
    // Unlocking first makes sure that a lock found after the second restore could only come from
    // that restore.
    m_Manager.UnlockLine();
    m_Manager.OnRestoreGuidanceShapefile();
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), -1) << "only once after an append";
}

TEST_F(ControlledTrafficLines, AnAppendStartsAFileThatDoesNotExistYetAndFailsOnAnUnreadableOne)
{
    const QString path = SetPath(TSystemSettings::OptimalLinesFolder, "Fresh");
    // Creates just the folder, so the first append has to start the shapefile itself.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    TSystemSettingsProxy().SetActiveOptimalLinesShapeFile("Fresh");
    SetMode(4);
    EXPECT_TRUE(m_Manager.AppendSegment(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -80))));
    EXPECT_EQ(ReadLines(path).size(), 1u);

    ASSERT_TRUE(TestSupport::WriteFile(path, "no shapefile"));
    // An existing file that cannot be read as a shapefile makes the append fail, unlike a file
    // that is absent.
    EXPECT_FALSE(m_Manager.AppendSegment(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -80))));
}

TEST_F(ControlledTrafficLines, SavedCurvesOfSixPointsOrMoreAndDefinedABLinesAreImported)
{
    WriteOptimal({NorthLine(0, 100)});
    const QString folder = m_Temp.filePath("saved");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int count : {5, 6}) {
        TCurvePattern curve;
        // Loading a name without a file succeeds and ties the new curve to that path, which is
        // where StoreCurve then writes it.
        ASSERT_TRUE(curve.Load(folder + QStringLiteral("/curve%1.crv").arg(count), Reference, false));
        for (int i = 0; i < count; ++i)
            curve.AddPoint(TWorldPoint(50.0f + float(i * i), -12.0f * float(i)), true, false);
        curve.SetRecording(true);
        curve.SetRecording(false);
        ASSERT_TRUE(curve.StoreCurve(true));
    }
    QList<bool> results;
    // The call returns true although two of the three names fail; results tells them apart, in the
    // order of the names. Curve5 falls short of six points, and "missing" must not leave an empty
    // curve file behind.
    EXPECT_TRUE(m_Manager.ImportGuidelines(true, folder, {"curve5", "curve6", "missing"}, results));
    EXPECT_EQ(results, (QList<bool> {false, true, false}));
    EXPECT_FALSE(QFileInfo::exists(folder + "/missing.crv"));
    const std::vector<Line> lines = ReadLines(SetPath(TSystemSettings::OptimalLinesFolder, "Best"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].size(), 6u);

    TABLinePattern line;
    line.SetBaseSegment(TSegment(TWorldPoint(70, 0), TWorldPoint(70, -90)), 6.0f);
    ASSERT_TRUE(line.Save(folder + "/ab.ini"));
    EXPECT_TRUE(m_Manager.ImportGuidelines(false, folder, {"ab", "nothing"}, results));
    // Two entries for two names: the results of the previous call are replaced, not extended.
    EXPECT_EQ(results, (QList<bool> {true, false}));
    EXPECT_EQ(ReadLines(SetPath(TSystemSettings::OptimalLinesFolder, "Best")).size(), 3u);
}

TEST_F(ControlledTrafficLines, ACancelledABLineRecordingDropsThePathAndTheLine)
{
    WriteOptimal({NorthLine(0, 100)});
    m_Config.SetParam(OptimalLinesModeParam, 1, false);
    TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -50)), 6.0f);
    // In AB line mode cancelling clears the steering path and also resets the line already defined
    // in the shared pattern.
    m_Manager.CancelLineRecording();
    EXPECT_EQ(m_Steering.calls, QStringList {"clear"});
    EXPECT_EQ(TABLinePatternProxy().GetState(), TABLinePattern::StateNone);
}

TEST_F(ControlledTrafficLines, NewOptimalLinesAreRecordedOnlyInOptimalLinesModeWithRepeatablePositions)
{
    // Without a position fix both kinds of recording are refused with a warning: the
    // curve by the controller's own recording, the AB line before its first point.
    WriteOptimal({NorthLine(0, 100)});
    QSignalSpy warnings(&m_Light, &TVerdaController::RepeatabilityWarning);
    m_Config.SetParam(OptimalLinesModeParam, 0, false);
    m_Manager.RecordLinePoint();
    EXPECT_EQ(warnings.count(), 1);

    m_Config.SetParam(OptimalLinesModeParam, 1, false);
    // The pattern is shared, so its state is noted here and compared later, without assuming that
    // it starts out empty.
    const int lineState = TABLinePatternProxy().GetState();
    m_Manager.RecordLinePoint();
    EXPECT_EQ(warnings.count(), 2);
    EXPECT_TRUE(m_Steering.calls.isEmpty());
    EXPECT_EQ(TABLinePatternProxy().GetState(), lineState) << "no point taken";

    // Outside optimal lines mode the request is ignored before positions are considered, so the
    // count of warnings stays at two.
    SetMode(5);
    m_Config.SetParam(OptimalLinesModeParam, 0, false);
    m_Manager.RecordLinePoint();
    EXPECT_EQ(warnings.count(), 2);
}
