/*
 * Runs the generators for as-driven, split and offset lines on small jobs and line sets, then
 * reads the resulting shapefiles back. Input is written to temporary folders, the manager is
 * called, and its progress and finished signals are recorded. Most calls run directly on the
 * test's thread, so an abort can be made from inside a progress signal; one test runs the
 * manager's own thread. Throughout, a run that fails or is aborted must leave no output behind.
 * North is towards negative y.
 */
#include "ControlledTrafficConsole.h"

#include "ShapefileFiles.h"
#include "SignalRecord.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TSystemSettings.h"
#include "TestSupport.h"


#include <cmath>

namespace {

// A boom sample 4 m wide across a northward track, centred on (x, y).
TCoverageSegment Sample(float x, float y)
{
    // The ends lie 2 m to either side of x, which matches the edge offsets of 0 and 4. The mask
    // switches on one section.
    TCoverageSegment segment;
    segment.Set(TWorldPoint(x + 2.0f, y), TWorldPoint(x - 2.0f, y));
    segment.sectionMask = 1;
    segment.edgeOffsets = {0.0f, 4.0f};
    return segment;
}

// A segment whose two ends coincide has no width. Placed between samples, it ends one run of
// coverage and lets the next begin.
TCoverageSegment Break(float x, float y)
{
    TCoverageSegment segment;
    segment.Set(TWorldPoint(x, y), TWorldPoint(x, y));
    return segment;
}

// Takes the first argument of each emission as an integer, so the flags of the finished signals
// come out as 1 and 0.
QList<int> Values(const TestSupport::SignalRecord &spy)
{
    QList<int> values;
    for (const QList<QVariant> &call : spy.Emissions())
        values.append(call.at(0).toInt());
    return values;
}

} // namespace

class ControlledTrafficGenerators : public ControlledTrafficConsole
{
protected:
    // The job's coverage file and its settings beside it.
    QString WriteJob(const QString &name, int version, const std::vector<TCoverageSegment> &segments,
                     const QMap<int, QVariant> &parameters = {})
    {
        const QString folder = m_Drive.filePath("Jobs/" + name);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString coverage = folder + "/" + name + TSystemSettings::CoverageExtension;
        QSettings settings(folder + "/" + name + TSystemSettings::IniExtension, QSettings::IniFormat);
        // The same version goes into the settings and into the coverage file, so the two agree.
        settings.setValue("Parameters/13783", version);
        settings.setValue("Parameters/14331", 1);
        for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter)
            settings.setValue(QStringLiteral("Parameters/%1").arg(parameter.key()), parameter.value());
        // The settings must be on disk before the manager opens them by path.
        settings.sync();
        // Without segments no coverage file is created, yet its path is still returned. The test
        // of an empty job relies on this.
        if (!segments.empty()) {
            TCoverageFile file(coverage, version, 0, 1, {});
            EXPECT_TRUE(file.Append(segments, Reference, true));
        }
        return coverage;
    }

    // Only composes the path, with a folder and a file of the same name, and creates neither.
    QString Target(const QString &name) const { return m_Temp.filePath("out/" + name + "/" + name + ".shp"); }

    // Writes the project lines set into the lines folder of the active field.
    QString WriteProjectLines(const QString &name, const std::vector<Line> &lines)
    {
        const QString path = SetPath(TSystemSettings::ProjectLinesFolder, name);
        // Parameter 12627 is looked up again in the offset test, where it shows that the source's
        // settings came along with the copy.
        WriteLines(path, lines, {{12627, 1}});
        return path;
    }
};

// --- As-driven lines ---------------------------------------------------------------------------

TEST_F(ControlledTrafficGenerators, EachRunOfCoverageBecomesOneLineThroughTheSampleCentres)
{
    // The break splits these samples into a run of three at x = 0 and a run of two at x = 30.
    const QString coverage = WriteJob("Job", 11,
                                      {Sample(0, 0), Sample(0, -10), Sample(0, -20), Break(0, -20), Sample(30, -40),
                                       Sample(30, -50)});
    // One progress value is expected for each of the six stored segments, the break included, in
    // steps of 15.
    TestSupport::SignalRecord progress(&m_Manager, &TControlledTrafficManager::AsDrivenLinesProgress);
    ASSERT_TRUE(m_Manager.GenerateAsDrivenLinesFromCoverage(coverage, Target("Driven")));

    // The reader ends the first run with a copy of its last sample.
    EXPECT_EQ(Values(progress), (QList<int> {0, 15, 30, 45, 60, 75}));
    const std::vector<Line> lines = ReadLines(Target("Driven"));
    ASSERT_EQ(lines.size(), 2u);
    // Three samples and the copy of the last one give four points, with y at 0, -10, -20 and -20.
    // The second run is not closed by a break and has just its two samples.
    ASSERT_EQ(lines[0].size(), 4u);
    EXPECT_NEAR(lines[0][1].x, 0.0f, 0.01f);
    EXPECT_NEAR(lines[0][1].y, -10.0f, 0.01f);
    EXPECT_NEAR(lines[0][3].y, -20.0f, 0.01f);
    ASSERT_EQ(lines[1].size(), 2u);
    EXPECT_NEAR(lines[1][0].x, 30.0f, 0.01f);
    // GIS tools read the lines in WGS 84 and the table in its code page.
    for (const char *extension : {".shx", ".dbf", ".prj", ".cpg"})
        EXPECT_TRUE(QFileInfo::exists(m_Temp.filePath("out/Driven/Driven") + extension)) << extension;
    EXPECT_TRUE(TestSupport::ReadFile(m_Temp.filePath("out/Driven/Driven.prj")).startsWith("GEOGCS[\"GCS_WGS_1984\""));
    EXPECT_EQ(TestSupport::ReadFile(m_Temp.filePath("out/Driven/Driven.cpg")), "UTF-8");
}

TEST_F(ControlledTrafficGenerators, AMirroredImplementMovesEveryCentreToTheOtherSide)
{
    // Generates the lines of one job and returns their first point. Both calls rewrite the same
    // implement profile, and parameter 5 is the one value in it that changes.
    const auto firstPoint = [this](bool mirrored) {
        const QString implement = m_Drive.filePath(QStringLiteral("Implements/Drill/Drill.ini"));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(implement).path()));
        QSettings profile(implement, QSettings::IniFormat);
        profile.setValue("Parameters/36", 2.0);
        profile.setValue("Parameters/42", 0.0);
        profile.setValue("Parameters/5", mirrored);
        // The profile has to be on disk before the generator runs, because the job refers to it
        // only by the name "Drill".
        profile.sync();
        const QString job = mirrored ? "Mirrored" : "Plain";
        const QString coverage =
            WriteJob(job, 10, {Sample(0, 0), Sample(0, -10), Sample(0, -20)}, {{14330, "Drill"}});
        EXPECT_TRUE(m_Manager.GenerateAsDrivenLinesFromCoverage(coverage, Target(job)));
        const std::vector<Line> lines = ReadLines(Target(job));
        // If no line was read, a point far away makes the comparisons below fail without indexing
        // an empty list.
        return lines.empty() || lines[0].empty() ? TWorldPoint(1e6f, 1e6f) : lines[0][0];
    };
    const TWorldPoint plain = firstPoint(false);
    const TWorldPoint mirrored = firstPoint(true);
    // The first sample is centred on the origin; the implement moves it 2 m.
    EXPECT_NEAR(plain.Length(), 2.0f, 0.01f);
    // The sample is centred on the origin, so moving it to the other side simply negates both
    // coordinates.
    EXPECT_NEAR(mirrored.x, -plain.x, 0.01f);
    EXPECT_NEAR(mirrored.y, -plain.y, 0.01f);
}

TEST_F(ControlledTrafficGenerators, AnAbortIsSeenAfterTheWalkAndNothingIsWritten)
{
    const QString coverage = WriteJob("Job", 11, {Sample(0, 0), Sample(0, -10), Sample(0, -20)});
    TestSupport::SignalRecord progress(&m_Manager, &TControlledTrafficManager::AsDrivenLinesProgress);
    QObject::connect(&m_Manager, &TControlledTrafficManager::AsDrivenLinesProgress,
                     [this] { m_Manager.OnAbortGenerateAsDrivenLines(); });
    EXPECT_FALSE(m_Manager.GenerateAsDrivenLinesFromCoverage(coverage, Target("Driven")));
    // The abort is requested at the first progress value, but all three segments still report. The
    // request is noticed only once the walk is over, before the file is written.
    EXPECT_EQ(progress.count(), 3);
    EXPECT_FALSE(QFileInfo::exists(Target("Driven")));
}

TEST_F(ControlledTrafficGenerators, TheWizardsFolderNameIsOneNewFolderAndAFailedRunRemovesIt)
{
    const QString coverage = WriteJob("Job", 11, {Sample(0, 0), Sample(0, -10)});
    const QString folder = m_Temp.filePath("lines");
    TestSupport::SignalRecord finished(&m_Manager, &TControlledTrafficManager::GenerateAsDrivenLinesFinished);

    // The generator adds the name twice, as a new folder and as the file in it. Each call below
    // ends in one finished signal, successful or not.
    m_Manager.OnGenerateAsDrivenLines(coverage, folder, "Driven");
    EXPECT_TRUE(QFileInfo::exists(folder + "/Driven/Driven.shp"));

    // A folder that is there already is refused, with what it holds.
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/Kept/notes.txt", "mine"));
    m_Manager.OnGenerateAsDrivenLines(coverage, folder, "Kept");
    // Clearing up after a refusal must not touch a folder that the run did not create itself.
    EXPECT_TRUE(QFileInfo::exists(folder + "/Kept/notes.txt"));
    // A name that would lead out of the chosen folder is refused before anything is created.
    m_Manager.OnGenerateAsDrivenLines(coverage, folder, "../Outside");
    m_Manager.OnGenerateAsDrivenLines(coverage, folder, "..");
    EXPECT_FALSE(QFileInfo::exists(m_Temp.filePath("Outside")));
    m_Manager.OnGenerateAsDrivenLines(m_Temp.filePath("none.cov"), folder, "Empty");
    EXPECT_FALSE(QFileInfo::exists(folder + "/Empty"));

    // One success, then four refusals or failures: the existing folder, the two names that lead
    // outside, and the missing coverage file.
    EXPECT_EQ(Values(finished), (QList<int> {1, 0, 0, 0, 0}));
    EXPECT_FALSE(m_Manager.IsBusy());
}

TEST_F(ControlledTrafficGenerators, AStoredJobIsUsableUpToAThousandHoursWithCoverage)
{
    const QString withCoverage = WriteJob("Long", 11, {Sample(0, 0)});
    // Cutting four characters assumes a coverage extension of that length, dot included.
    const QString job = withCoverage.left(withCoverage.size() - 4) + TSystemSettings::IniExtension;
    const QString empty = WriteJob("Empty", 11, {});
    // The limit itself still counts as usable: 1000.0 hours gives 3 and 1000.01 gives 1. A job
    // without coverage gives 0 even though its 2 hours are well within the limit.
    const struct
    {
        QString job;
        double hours;
        int expected;
    } cases[] = {{job, 1000.0, 3}, {job, 1000.01, 1}, {empty.left(empty.size() - 4) + ".ini", 2.0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hours);
        // The temporary settings object writes its value to disk when it is destroyed at the end
        // of this statement, in time for the check below.
        QSettings(c.job, QSettings::IniFormat).setValue("Parameters/13793", c.hours);
        // The doubled slash shows that the check accepts a path that has not been tidied.
        EXPECT_EQ(TControlledTrafficManager::CheckAsDrivenJob(QString(c.job).replace("/Jobs/", "//Jobs/")),
                  c.expected);
    }
}

// --- Split lines -----------------------------------------------------------------------------

TEST_F(ControlledTrafficGenerators, SplittingGivesBothSidesOfEveryLineInLineOrder)
{
    const QString source = WriteProjectLines("Rows", {NorthLine(0, 100), NorthLine(30, 100), NorthLine(60, 100)});
    TestSupport::SignalRecord progress(&m_Manager, &TControlledTrafficManager::SplitLinesProgress);
    // The sign of the offset must not matter, since both sides are made either way.
    for (float offset : {3.0f, -3.0f}) {
        SCOPED_TRACE(offset);
        const QString target = m_Temp.filePath(QStringLiteral("split%1.shp").arg(offset));
        ASSERT_TRUE(m_Manager.GenerateOffsetCurves(source, target, offset, false, {}));
        const std::vector<Line> lines = ReadLines(target);
        ASSERT_EQ(lines.size(), 6u);
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_FALSE(lines[i].empty());
            const float base = 30.0f * float(i / 2);
            EXPECT_NEAR(std::fabs(lines[i][lines[i].size() / 2].x - base), 3.0f, 0.05f) << i;
        }
        // Both lines of a pair being 3 m away could also mean the same side twice. A sum of zero
        // requires one at -3 and one at 3.
        EXPECT_NEAR(lines[0][5].x + lines[1][5].x, 0.0f, 0.05f) << "one on each side";
        for (const QString &extension : {QStringLiteral(".prj"), QStringLiteral(".cpg")})
            EXPECT_TRUE(QFileInfo::exists(ShapefileFiles::BaseOf(target) + extension)) << extension.toStdString();
    }
    // Three source lines report 33 and 66 in each of the two runs, and no final 100.
    EXPECT_EQ(Values(progress), (QList<int> {33, 66, 33, 66}));
}

TEST_F(ControlledTrafficGenerators, SplitLinesAreMadeOnTheManagersThreadAndAnAbortRemovesTheirFolder)
{
    const QString source = WriteProjectLines("Rows", {NorthLine(0, 100), NorthLine(30, 100), NorthLine(60, 100)});
    TestSupport::SignalRecord finished(&m_Manager, &TControlledTrafficManager::SplitLinesFinished);
    m_Manager.start();
    // A queued call by name runs the slot on the thread the manager belongs to, after this
    // statement has returned, which is why the test waits for the signal. The argument types have
    // to match the slot's signature exactly.
    QMetaObject::invokeMethod(&m_Manager, "OnRequestSplitLines", Qt::QueuedConnection, Q_ARG(QString, source),
                              Q_ARG(QString, m_Temp.path()), Q_ARG(QString, QStringLiteral("Split")),
                              Q_ARG(float, 2.5f));
    ASSERT_TRUE(TestSupport::WaitForSignals(finished, 1, 30000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(ReadLines(m_Temp.filePath("Split/Split.shp")).size(), 6u);
    m_Manager.Stop();
    // The thread must have ended before the slot is called directly below, or two threads would
    // work in the manager at once.
    m_Manager.wait();

    // The wizard's abort arrives directly while the run goes on.
    QObject::connect(&m_Manager, &TControlledTrafficManager::SplitLinesProgress, [this] { m_Manager.OnAbortSplitLines(); });
    m_Manager.OnRequestSplitLines(source, m_Temp.path(), "Aborted", 2.5f);
    // This call is direct, so its finished signal has already arrived and no waiting is needed.
    ASSERT_EQ(finished.count(), 2);
    EXPECT_FALSE(finished.at(1).at(0).toBool());
    EXPECT_FALSE(QFileInfo::exists(m_Temp.filePath("Aborted")));
}

// --- Offset lines ----------------------------------------------------------------------------

class OffsetSides : public ControlledTrafficGenerators
{
protected:
    // Writes the lines to a shapefile, opens it and returns the side chosen for each line, in file
    // order. The progress values are copied out only if the caller asks for them.
    std::vector<int> Sides(const std::vector<Line> &lines, QList<int> *progress = nullptr)
    {
        const QString path = m_Temp.filePath("sides.shp");
        // A test may call this several times with the same path, so the files of the previous call
        // are removed first.
        QFile::remove(path);
        QFile::remove(m_Temp.filePath("sides.shx"));
        WriteLines(path, lines);
        TShapeFile file;
        EXPECT_TRUE(file.Open(path, Reference));
        TestSupport::SignalRecord spy(&m_Manager, &TControlledTrafficManager::OffsetLinesProgress);
        std::vector<int> sides;
        EXPECT_TRUE(m_Manager.AssignOffsetSides(file, sides, int(lines.size()), 4.5f, 5.0f));
        if (progress)
            *progress = Values(spy);
        return sides;
    }
};

TEST_F(OffsetSides, NeighboursRunningTheSameWayShareASideAndOppositeOnesDoNot)
{
    const Line west = NorthLine(0, 100);
    QList<int> progress;
    // A side is relative to the direction of its line. Neighbours that run in opposite directions
    // therefore need different values to move the same way across the field.
    EXPECT_EQ(Sides({west, Reversed(NorthLine(3, 100))}, &progress), (std::vector<int> {1, 0}));
    EXPECT_EQ(progress, QList<int> {45});
    // The third line is 6 m from the first but only 3 m from the second, so its side follows from
    // its nearer neighbour.
    EXPECT_EQ(Sides({west, NorthLine(3, 100), Reversed(NorthLine(6, 100))}), (std::vector<int> {1, 1, 0}));
}

TEST_F(OffsetSides, FarStraightAndCrossingLinesAreNoNeighbours)
{
    const Line west = NorthLine(0, 100);
    // Each case fails in a different way: 100 m apart; near but with only two points; passing
    // through the first line at (0, -50); or starting 3 m away and drifting 1 m sideways for every
    // 10 m.
    const struct
    {
        const char *what;
        Line other;
    } cases[] = {
        {"far", Reversed(NorthLine(100, 100))},
        {"two points", {TWorldPoint(3, -100), TWorldPoint(3, 0)}},
        {"crossing", {TWorldPoint(20, -48), TWorldPoint(10, -49), TWorldPoint(0, -50), TWorldPoint(-10, -51),
                      TWorldPoint(-20, -52)}},
        {"at an angle", {TWorldPoint(3, -100), TWorldPoint(4, -90), TWorldPoint(5, -80), TWorldPoint(6, -70)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Lines without a neighbour stay on side 1. The far line is reversed, so as a neighbour it
        // would have received 0.
        EXPECT_EQ(Sides({west, c.other}), (std::vector<int> {1, 1}));
    }
}

TEST_F(ControlledTrafficGenerators, OffsetLinesMakeANewSetWithBothVariantsOnOneSideOfTheField)
{
    const QString source = WriteProjectLines("Rows", {NorthLine(0, 100), Reversed(NorthLine(3, 100))});
    // The source's projection comes with its copy; it has no code-page file.
    const QByteArray projection = "GEOGCS[\"GCS_WGS_1984\"]";
    ASSERT_TRUE(TestSupport::WriteFile(ShapefileFiles::BaseOf(source) + ".prj", projection));
    TestSupport::SignalRecord progress(&m_Manager, &TControlledTrafficManager::OffsetLinesProgress);
    TestSupport::SignalRecord finished(&m_Manager, &TControlledTrafficManager::OffsetLinesFinished);
    // The distance of 3 m is shared between the two variants, each of which is moved by half of
    // it, 1.5 m.
    m_Manager.OnRequestOffsetLines(source, "Wide", 3.0f);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(Values(progress), (QList<int> {45, 95, 99}));

    const QString folder = FieldFolder() + "/ProjectLines/Wide/";
    for (const char *file : {"Wide.shp", "Wide.shx", "Wide.ini", "WideA.shp", "WideA.shx", "WideA.dbf", "WideA.prj",
                             "WideA.cpg", "WideB.shp", "WideB.prj"})
        EXPECT_TRUE(QFileInfo::exists(folder + file)) << file;
    const QString settings = folder + "Wide.ini";
    // The new set's settings record its variants: two values of 1 and the two file names without
    // their extension.
    EXPECT_EQ(m_Config.GetParamFromFile(EParamID(12628), settings).toInt(), 1);
    EXPECT_EQ(m_Config.GetParamFromFile(EParamID(12629), settings).toInt(), 1);
    EXPECT_EQ(m_Config.GetParamFromFile(EParamID(12630), settings).toString(), "WideA");
    EXPECT_EQ(m_Config.GetParamFromFile(EParamID(12631), settings).toString(), "WideB");
    EXPECT_EQ(m_Config.GetParamFromFile(EParamID(12627), settings).toInt(), 1) << "the source's settings";
    EXPECT_EQ(TestSupport::ReadFile(folder + "Wide.prj"), projection);
    EXPECT_FALSE(QFileInfo::exists(folder + "Wide.cpg"));
    // The source has no table: its copy is missing, and the log tells.
    EXPECT_FALSE(QFileInfo::exists(folder + "Wide.dbf"));
    const QStringList warnings = LogMessages(QStringLiteral("TControlledTrafficManager"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("Rows.dbf"));

    for (const char *variant : {"WideA.shp", "WideB.shp"}) {
        SCOPED_TRACE(variant);
        const std::vector<Line> lines = ReadLines(folder + variant);
        ASSERT_EQ(lines.size(), 2u);
        // Each shift is measured from where its source line lay, x = 0 for the first and x = 3 for
        // the second.
        const float first = lines[0][5].x - 0.0f;
        const float second = lines[1][5].x - 3.0f;
        EXPECT_NEAR(std::fabs(first), 1.5f, 0.05f);
        // The second line runs the opposite way, so equal shifts show that its side was reversed
        // to match. Without that the two lines would move in opposite directions.
        EXPECT_NEAR(first, second, 0.05f) << "both to the same side";
    }
    // The variants mirror each other: where one lies at 1.5, the other lies at -1.5.
    EXPECT_NEAR(ReadLines(folder + "WideA.shp")[0][5].x, -ReadLines(folder + "WideB.shp")[0][5].x, 0.05f);
    EXPECT_FALSE(m_Manager.IsBusy());

    // The set is loaded with its first variant.
    TSystemSettingsProxy().SetActiveProjectLinesShapeFile("Wide");
    SetMode(5);
    m_Manager.OnRestoreGuidanceShapefile();
    // Both offset lines are loaded, from one variant and not from the two together, which would
    // give four.
    EXPECT_EQ(m_Manager.GetLineCount(1), 2);
}

TEST_F(ControlledTrafficGenerators, AnOffsetRunThatFailsLeavesNoSetBehind)
{
    TestSupport::SignalRecord finished(&m_Manager, &TControlledTrafficManager::OffsetLinesFinished);
    m_Manager.OnRequestOffsetLines(m_Temp.filePath("missing.shp"), "Wide", 3.0f);
    EXPECT_FALSE(QFileInfo::exists(FieldFolder() + "/ProjectLines/Wide"));
    // A name that leads out of the lines folder fails as well and must not create a folder beside
    // it.
    m_Manager.OnRequestOffsetLines(m_Temp.filePath("missing.shp"), "../Wide", 3.0f);
    EXPECT_FALSE(QFileInfo::exists(FieldFolder() + "/Wide"));

    const QString source = WriteProjectLines("Rows", {NorthLine(0, 100), Reversed(NorthLine(3, 100))});
    // Connected only now, so the two earlier runs fail for their own reasons and this one through
    // the abort.
    QObject::connect(&m_Manager, &TControlledTrafficManager::OffsetLinesProgress,
                     [this] { m_Manager.OnAbortOffsetLines(); });
    m_Manager.OnRequestOffsetLines(source, "Wide", 3.0f);
    EXPECT_FALSE(QFileInfo::exists(FieldFolder() + "/ProjectLines/Wide"));
    EXPECT_EQ(Values(finished), (QList<int> {0, 0, 0}));

    // Without an active field there is no lines folder to put a set in.
    TSystemSettingsProxy().SetActiveFieldPath(QString());
    // The source still exists, so the empty field path alone makes this run fail. It must still
    // report the failure, or a caller waiting for the finished signal would wait forever.
    m_Manager.OnRequestOffsetLines(source, "Wide", 3.0f);
    EXPECT_EQ(Values(finished).size(), 4);
    EXPECT_FALSE(finished.last().at(0).toBool());
    EXPECT_FALSE(QFileInfo::exists(m_Drive.filePath("ProjectLines")));
}
