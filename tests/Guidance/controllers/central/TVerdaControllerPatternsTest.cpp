/*
 * Places AB lines, pivots and curves at chosen distances from the GPS reference and checks what
 * the controller then loads, restores, stores, creates or copies. The distances lie on both sides
 * of 15000 metres: 14999 passes and 15001 is refused. A case writes its pattern files and sets the
 * active names first, then calls the controller and reads the outcome back from the settings, the
 * alarm, the log and the files. Log entries are counted as well as compared, so a step that runs
 * twice, or runs when it must not, shows up.
 */
#include "PatternConsole.h"

#include "TABLinePattern.h"
#include "TCheckedSettings.h"
#include "TSystemSettings.h"

#include <QFileInfo>

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own, while the controller,
// alarm, drive and configuration they use are inherited.
class TVerdaControllerPatternsTest : public PatternConsole
{
};

TEST_F(TVerdaControllerPatternsTest, TheDistanceTestRefusesOnlyAPointBeyondTheLimit)
{
    struct SCase
    {
        const char *name;
        double aMetres; // -1: point A at latitude and longitude 0
        double bMetres;
        bool near;
    };
    const SCase cases[] = {
        {"both near", 100.0, 14999.0, true},  {"A at 0/0, B near", -1.0, 200.0, true},
        {"A far", 15001.0, 100.0, false},     {"B far", 100.0, 15001.0, false},
        {"A at 0/0, B far", -1.0, 15001.0, false},
    };
    for (const SCase &c : cases) {
        // The marker -1 is no distance, so such a line is written with A at 0 metres first and
        // gets its 0/0 position below. The case name serves as both folder and file name.
        const QString folder = WriteABLine(QString::fromLatin1(c.name), c.aMetres < 0 ? 0.0 : c.aMetres, c.bMetres);
        const QString file = folder + "/" + QString::fromLatin1(c.name) + TSystemSettings::IniExtension;
        // The block ends the life of settings before the controller opens the same file.
        if (c.aMetres < 0) {
            TCheckedSettings settings(file);
            settings.setValue(QStringLiteral("APoint/Latitude"), 0.0);
            settings.setValue(QStringLiteral("APoint/Longitude"), 0.0);
        }
        EXPECT_EQ(m_Controller->DistanceToABLine(file), c.near) << c.name;
    }

    EXPECT_TRUE(m_Controller->DistanceToPivot(WritePivot(QStringLiteral("P"), 14999.0) + "/P.ini"));
    EXPECT_FALSE(m_Controller->DistanceToPivot(WritePivot(QStringLiteral("Q"), 15001.0) + "/Q.ini"));
    EXPECT_TRUE(m_Controller->DistanceToCurve(WriteCurve(QStringLiteral("C"), 14999.0) + "/C.crv"));
    EXPECT_FALSE(m_Controller->DistanceToCurve(WriteCurve(QStringLiteral("D"), 15001.0) + "/D.crv"));
    // A missing file and a file without a position cannot be judged.
    EXPECT_TRUE(m_Controller->DistanceToCurve(m_Drive.filePath(QStringLiteral("missing.crv"))));

    // Without reference data nothing is far.
    const QString far = WriteABLine(QStringLiteral("far"), 15001.0, 15001.0) + "/far.ini";
    // A single point at 15001 is refused in the cases above, so the acceptance of this line comes
    // from the cleared reference alone.
    TGPSInfoProxy().ClearReferenceData();
    EXPECT_TRUE(m_Controller->DistanceToABLine(far));
}

TEST_F(TVerdaControllerPatternsTest, AFarLoadKeepsThePreviousLineAndRaisesTheAlarm)
{
    TSystemSettingsProxy settings;
    // Home has to be active before the refused load: it is the name that must survive and the line
    // whose store is counted below.
    settings.SetActiveABLine(QStringLiteral("Home"));
    WriteABLine(QStringLiteral("Home"), 10.0, 20.0);
    const QString far = WriteABLine(QStringLiteral("Away"), 100.0, 15001.0);

    EXPECT_FALSE(m_Controller->LoadABLine(far));
    EXPECT_EQ(settings.GetActiveABLine(), QStringLiteral("Home"));
    EXPECT_TRUE(m_Alarm->IsAlarmTriggered());
    // The name in brackets is the line that was refused, not the one that stays active.
    EXPECT_EQ(m_Alarm->GetAlarmLongString(),
              QStringLiteral("The active AB Line (Away) is too far away from your current position and could not be "
                             "loaded."));
    EXPECT_TRUE(LogMessages(QStringLiteral("Load AB line")).isEmpty());
    // The outgoing line was stored first.
    EXPECT_EQ(LogCount(QStringLiteral("Store AB line")), 1);

    const QString near = WriteABLine(QStringLiteral("Next"), 100.0, 200.0);
    EXPECT_TRUE(m_Controller->LoadABLine(near));
    EXPECT_EQ(settings.GetActiveABLine(), QStringLiteral("Next"));
    EXPECT_FALSE(m_Alarm->IsAlarmTriggered());
    // The message is the folder just as it was passed in. One entry for two loads: the refused one
    // left none.
    EXPECT_EQ(LogMessages(QStringLiteral("Load AB line")), QStringList {near});
    EXPECT_EQ(LogCount(QStringLiteral("Restore AB line")), 1);
}

TEST_F(TVerdaControllerPatternsTest, ThePivotTextsOfLoadAndRestoreDiffer)
{
    TSystemSettingsProxy settings;
    EXPECT_FALSE(m_Controller->LoadPivot(WritePivot(QStringLiteral("Far"), 15001.0)));
    EXPECT_TRUE(settings.GetActivePivot().isEmpty());
    EXPECT_TRUE(m_Alarm->GetAlarmLongString().startsWith(QStringLiteral("The active Pivot (Far) is too far away")));

    settings.SetActivePivot(QStringLiteral("Far"));
    m_Controller->RestorePivot();
    // The text outlasts the alarm: it can still be read here although the alarm is already down
    // again. It says "The Pivot" where a refused load says "The active Pivot".
    EXPECT_TRUE(m_Alarm->GetAlarmLongString().startsWith(QStringLiteral("The Pivot (Far) is too far away")));
    // The far pivot was replaced by a new default one, whose restore took the alarm down.
    EXPECT_EQ(settings.GetActivePivot(), settings.GetDefaultPivotName());
    EXPECT_FALSE(m_Alarm->IsAlarmTriggered());
    EXPECT_EQ(LogMessages(QStringLiteral("New pivot")), QStringList {settings.GetDefaultPivotName()});
}

TEST_F(TVerdaControllerPatternsTest, AFarRestoreCreatesTheFirstFreeDefaultName)
{
    TSystemSettingsProxy settings;
    // Read once at the start, so that the numbered names expected below are built on the same
    // default name.
    const QString base = settings.GetDefaultCurveName();
    settings.SetActiveCurve(QStringLiteral("Far"));
    WriteCurve(QStringLiteral("Far"), 15001.0);
    m_Controller->RestoreCurve();
    EXPECT_EQ(settings.GetActiveCurve(), base);
    EXPECT_EQ(LogCount(QStringLiteral("Restore curve")), 1);

    // With a folder of the default name taken, the counter starts at 01; a plain file of
    // that name takes nothing.
    QDir().mkpath(Folder(TSystemSettings::CurvesFolder) + "/" + base);
    // The plain file stands at _02, beyond the name the next restore takes; it matters for the
    // direct call at the end.
    TestSupport::WriteFile(Folder(TSystemSettings::CurvesFolder) + "/" + base + "_02", "not a folder");
    settings.SetActiveCurve(QStringLiteral("Far"));
    m_Controller->RestoreCurve();
    EXPECT_EQ(settings.GetActiveCurve(), base + "_01");
    EXPECT_FALSE(m_Alarm->IsAlarmTriggered());

    QDir().mkpath(Folder(TSystemSettings::CurvesFolder) + "/" + base + "_01");
    // The bare name and _01 are folders now, so the search goes on to _02. The file of that name
    // does not block it, as only folders count as taken.
    EXPECT_EQ(TVerdaController::MakeUniqueFileName(Folder(TSystemSettings::CurvesFolder), base), base + "_02");
}

TEST_F(TVerdaControllerPatternsTest, AFarABLineRestoreEndsWithANewEmptyLine)
{
    TSystemSettingsProxy settings;
    settings.SetActiveABLine(QStringLiteral("Far"));
    WriteABLine(QStringLiteral("Far"), 15001.0, 15002.0);
    m_Controller->RestoreABLine();

    const QString name = settings.GetActiveABLine();
    // Nothing in this case has taken the default name, so it comes back without a counter.
    EXPECT_EQ(name, settings.GetDefaultABLineName());
    EXPECT_EQ(LogCount(QStringLiteral("New AB line")), 1);
    EXPECT_EQ(LogCount(QStringLiteral("Restore AB line")), 1);
    EXPECT_FALSE(m_Alarm->IsAlarmTriggered());
}

TEST_F(TVerdaControllerPatternsTest, ANewABLineWritesAnEmptyLineUnderItsNameFirst)
{
    TSystemSettingsProxy settings;
    m_Controller->NewABLine(QStringLiteral("Fresh"));
    EXPECT_EQ(settings.GetActiveABLine(), QStringLiteral("Fresh"));
    // The path follows the active name, so it is asked for after the new line has become active.
    const QString file = settings.GetActiveABLinePath();
    ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
    TCheckedSettings stored(file);
    EXPECT_EQ(stored.value(QStringLiteral("APoint/Latitude")).toDouble(), 0.0);
    EXPECT_EQ(LogMessages(QStringLiteral("Reset AB line")).size(), 1);
    EXPECT_EQ(LogMessages(QStringLiteral("Restore AB line")).size(), 1);
}

TEST_F(TVerdaControllerPatternsTest, NothingIsStoredBeforeTheReferenceOrWithoutAName)
{
    TSystemSettingsProxy settings;
    // No line is active yet, so the missing name is what stops this store.
    m_Controller->StoreABLine();
    EXPECT_EQ(LogCount(QStringLiteral("Store AB line")), 0);
    settings.SetActiveABLine(QStringLiteral("Line"));
    // The name is set by now, which leaves the cleared reference as the reason why the reset
    // writes no file.
    TGPSInfoProxy().ClearReferenceData();
    m_Controller->ResetABLine();
    EXPECT_FALSE(QFileInfo::exists(settings.GetActiveABLinePath()));
    // A restore without an active name does nothing at all.
    settings.SetActiveABLine(QString());
    m_Controller->RestoreABLine();
    EXPECT_EQ(LogCount(QStringLiteral("Restore AB line")), 0);
}

TEST_F(TVerdaControllerPatternsTest, StoringThePatternOfAModeWithoutOneStillLogs)
{
    TSystemSettingsProxy settings;
    settings.SetActiveABLine(QStringLiteral("Line"));
    settings.SetActivePivot(QStringLiteral("Pivot"));
    // Parameter 12730 selects the pattern to store. Each of these three modes leaves its general
    // entry, three in all, but reaches neither the AB line nor the pivot, although both have an
    // active name.
    for (int mode : {4, 5, 6}) {
        m_Config.SetParam(EParamID(12730), mode, false);
        m_Controller->StoreGuidancePattern(true);
    }
    EXPECT_EQ(LogCount(QStringLiteral("StoreGuidancePattern")), 3);
    // Counts cannot be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(LogCount(QStringLiteral("Store AB line")) + LogCount(QStringLiteral("Store pivot")), 0);

    // The counter-check: mode 3 does reach the pivot, so the silence above is due to the modes and
    // not to the set-up of the test.
    m_Config.SetParam(EParamID(12730), 3, false);
    m_Controller->StoreGuidancePattern(true);
    EXPECT_EQ(LogMessages(QStringLiteral("Store pivot")), QStringList {settings.GetActivePivotPath()});
}

TEST_F(TVerdaControllerPatternsTest, ACopyOfTheLineIsSavedUnderTheNewName)
{
    TSystemSettingsProxy settings;
    const QString original = WriteABLine(QStringLiteral("Original"), 100.0, 300.0);
    settings.SetActiveABLine(QStringLiteral("Original"));
    // The line is loaded and active before the copy is made, as it would be while in use.
    ASSERT_TRUE(TABLinePatternProxy().Load(settings.GetActiveABLinePath()));

    m_Controller->CopyABLine(QStringLiteral("Copy"));
    EXPECT_EQ(settings.GetActiveABLine(), QStringLiteral("Copy"));
    double aLatitude = 0.0, aLongitude = 0.0, bLatitude = 0.0, bLongitude = 0.0;
    ASSERT_TRUE(TABLinePatternProxy().ReadFile(settings.GetActiveABLinePath(), aLatitude, aLongitude, bLatitude,
                                               bLongitude));
    // A tolerance of 1e-7 degrees of latitude is about one centimetre on the ground, so the points
    // at 100 and 300 metres cannot be mixed up.
    EXPECT_NEAR(aLatitude, LatitudeAt(100.0), 1e-7);
    EXPECT_NEAR(bLatitude, LatitudeAt(300.0), 1e-7);
    // The source is still there: a copy is a second file, not a rename.
    EXPECT_TRUE(QFileInfo::exists(original + "/Original.ini"));
}

} // namespace

namespace {

TEST_F(TVerdaControllerPatternsTest, TheActiveDataAreTheJobAndThePatternOfTheMode)
{
    TSystemSettingsProxy settings;
    settings.SetActiveCurve(QStringLiteral("Curve"));
    m_Config.SetParam(EParamID(12730), 2, false);
    m_Controller->StoreActiveData();
    // Mode 2 stores the curve. The general entry checked next stays absent, so this way does not
    // log like a direct StoreGuidancePattern call.
    EXPECT_EQ(LogMessages(QStringLiteral("Store curve")), QStringList {settings.GetActiveCurvePath()});
    EXPECT_EQ(LogCount(QStringLiteral("StoreGuidancePattern")), 0);
}

} // namespace
