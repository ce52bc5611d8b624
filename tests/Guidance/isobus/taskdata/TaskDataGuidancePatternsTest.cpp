/*
 * Checks both ways between the guidance proxies and a partfield's patterns: storing a line, pivot
 * or curve in a task, and writing the patterns out as the console's files. The fixture sets the
 * reference data and empties the line and curve proxies around the tests. Proxies are made as
 * temporaries at each use, yet what one sets the next one sees, so they reach shared state and the
 * tests depend on that cleaning. Results are read back from the element tree or from a temporary
 * folder.
 */
#include "TTaskDataHelper.h"

#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TCurvePattern.h"
#include "TConfigManager.h"
#include "TCurvePatternProxy.h"
#include "TGPSInfoProxy.h"
#include "TPivotPattern.h"
#include "TPivotPatternProxy.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

using namespace TC::Task_data::Elements::Client;

namespace {

// The reference is also the origin of the plane: a point at exactly this position converts to
// about 0, 0.
constexpr double ReferenceLatitude = 52.0;
constexpr double ReferenceLongitude = 5.0;
// Degrees of latitude of one metre north at the reference, near enough for the plane's
// own conversion to land within a few centimetres.
constexpr double DegreesPerMetreNorth = 1.0 / 111257.0;

// gtest builds a new fixture for each test, so the tree and the folder start fresh, while the
// state behind the proxies outlives it and is reset by hand.
class TaskDataGuidancePatternsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the first proxy is used; m_Config is a member and lives until after TearDown.
        ConfigManager = &m_Config;
        TGPSReferenceData reference;
        reference.Latitude = ReferenceLatitude;
        reference.Longitude = ReferenceLongitude;
        reference.Height = 12.5;
        reference.Zone = 31;
        TGPSInfoProxy().SetReferenceData(reference);
        // A point left over from another test would turn the next SetNextPoint() from setting A
        // into setting B.
        TABLinePatternProxy().Reset(false);
        TCurvePatternProxy().Clear();
        m_Task = TTaskDataHelper::CreateTask(m_Root, QStringLiteral("Client"), QStringLiteral("Farm"),
                                             QStringLiteral("North"), QStringLiteral("Job"));
        // A fatal failure in SetUp makes gtest skip the test's body, so the tests use the
        // partfield and the folder without checking them again.
        ASSERT_TRUE(m_Task.get_partfield().valid());
        ASSERT_TRUE(m_Folder.isValid());
    }

    void TearDown() override
    {
        TABLinePatternProxy().Reset(false);
        TCurvePatternProxy().Clear();
        TGPSInfoProxy().ClearReferenceData();
        // Comes last, so that the resets above still run with a configuration in place.
        ConfigManager = nullptr;
    }

    QList<Guidance_pattern> Patterns() const
    {
        // Goes through the groups in tree order. Storing gives each pattern its own group, so
        // index n is the nth pattern stored.
        QList<Guidance_pattern> patterns;
        const Partfield field = m_Task.get_partfield();
        for (int group = 0; group < field.num_guidance_paths(); ++group)
            for (int index = 0; index < field.get_guidance_paths(group).num_guidance_patterns(); ++index)
                patterns.append(field.get_guidance_paths(group).get_guidance_patterns(index));
        return patterns;
    }

    static QList<int> PointTypes(const Guidance_pattern &pattern)
    {
        // Gives the marks of the first linestring alone, in order, such as 6, 7 for an AB line.
        QList<int> types;
        const Linestring linestring = pattern.get_linestring(0);
        for (int index = 0; index < linestring.num_point(); ++index)
            types.append(linestring.get_point(index).type().get());
        return types;
    }

    // A pattern made straight in the partfield, as imported task data holds it.
    Guidance_pattern ImportedPattern(const QString &designator, quint8 type, const QList<QPointF> &points)
    {
        // The elements are handles on the tree: what a caller later sets on the returned pattern,
        // such as a pivot's radius, is what WriteFiles() finds.
        Guidance_pattern pattern = TTaskDataHelper::CreateGuidancePattern(m_Task.get_partfield(), designator, type);
        Linestring linestring = pattern.create_linestring(true);
        linestring.type().set(5, true);
        // x is east and y is north, so the lists in the tests give the longitude first: {5.001,
        // 52.001} is 52.001 north.
        for (const QPointF &point : points) {
            Point stored = linestring.create_point(true);
            stored.north().set(point.y(), true);
            stored.east().set(point.x(), true);
        }
        return pattern;
    }

    void WriteFiles()
    {
        // Each pattern gets a directory of its name holding a file of the same name, such as
        // ABLines/Main/Main with the ini extension.
        TTaskDataHelper::WriteGuidancePatternFiles(m_Task.get_partfield(), Folder("ABLines"), Folder("Pivots"),
                                                   Folder("Curves"));
    }

    QString Folder(const char *kind) const { return m_Folder.filePath(QLatin1String(kind)); }

    TConfigManager m_Config;
    QTemporaryDir m_Folder;
    Task_data m_Root {QStringLiteral("Belvor Precision Agriculture")};
    Task m_Task;
};

// Stores the same line once with A alone and once with A and B. The second store must find the
// pattern by type and name, so the id stays and the count remains 1.
TEST_F(TaskDataGuidancePatternsTest, AnABLineStoredAgainKeepsItsPatternAndReplacesItsPoints)
{
    const double aLatitude = ReferenceLatitude + 0.001;
    ASSERT_TRUE(TABLinePatternProxy().SetNextPoint(aLatitude, ReferenceLongitude));
    TTaskDataHelper::StoreABLinePattern(m_Task, QStringLiteral("Headland"), TABLinePatternProxy());
    // Before B is set the pattern holds it at 0, 0.
    ASSERT_EQ(Patterns().size(), 1);
    const QString id = Patterns()[0].get_id_as_string();
    Point b = Patterns()[0].get_linestring(0).get_point(1);
    EXPECT_EQ(b.north().get(), 0.0);
    EXPECT_EQ(b.east().get(), 0.0);

    ASSERT_TRUE(TABLinePatternProxy().SetNextPoint(aLatitude + 0.002, ReferenceLongitude + 0.003));
    TTaskDataHelper::StoreABLinePattern(m_Task, QStringLiteral("Headland"), TABLinePatternProxy());
    ASSERT_EQ(Patterns().size(), 1);
    const Guidance_pattern pattern = Patterns()[0];
    EXPECT_EQ(pattern.get_id_as_string(), id);
    EXPECT_EQ(pattern.type().get(), 1);
    EXPECT_EQ(pattern.designator().get(), QStringLiteral("Headland"));
    // PointTypes() looks at the first linestring only, so a second one would go unnoticed without
    // this count.
    ASSERT_EQ(pattern.num_linestring(), 1);
    EXPECT_EQ(pattern.get_linestring(0).type().get(), 5);
    // Points appended instead of replaced would read 6, 7, 6, 7.
    EXPECT_EQ(PointTypes(pattern), QList<int>({6, 7}));
    const Point a = pattern.get_linestring(0).get_point(0);
    b = pattern.get_linestring(0).get_point(1);
    EXPECT_EQ(a.designator().get(), QStringLiteral("A"));
    EXPECT_EQ(b.designator().get(), QStringLiteral("B"));
    // The degrees must come back as they were given; a detour through the metre plane would be too
    // coarse for this comparison.
    EXPECT_DOUBLE_EQ(a.north().get(), aLatitude);
    EXPECT_DOUBLE_EQ(b.north().get(), aLatitude + 0.002);
    EXPECT_DOUBLE_EQ(b.east().get(), ReferenceLongitude + 0.003);
    EXPECT_FALSE(a.colour().is_flag_set_included());
    EXPECT_FALSE(a.up().is_flag_set_included());
}

TEST_F(TaskDataGuidancePatternsTest, TypeAndNameMustBothMatch)
{
    ASSERT_TRUE(TABLinePatternProxy().SetNextPoint(ReferenceLatitude, ReferenceLongitude));
    // The fixture does not reset the pivot, so a test that depends on its values sets them itself.
    TPivotPatternProxy().SetPattern(TWorldPoint(0.0f, 0.0f), 20.0f, 6.0f);
    // The second pattern differs from the first in type only, the third in the case of its name
    // only; neither may replace another.
    TTaskDataHelper::StoreABLinePattern(m_Task, QStringLiteral("Field"), TABLinePatternProxy());
    TTaskDataHelper::StorePivotPattern(m_Task, QStringLiteral("Field"), TPivotPatternProxy(), TGPSInfoProxy());
    TTaskDataHelper::StoreABLinePattern(m_Task, QStringLiteral("field"), TABLinePatternProxy());
    const QList<Guidance_pattern> patterns = Patterns();
    ASSERT_EQ(patterns.size(), 3);
    EXPECT_EQ(patterns[0].type().get(), 1);
    EXPECT_EQ(patterns[1].type().get(), 4);
    EXPECT_EQ(patterns[2].designator().get(), QStringLiteral("field"));
    // Each pattern has a group of its own, without designator, and ids are not shared.
    const Partfield field = m_Task.get_partfield();
    ASSERT_EQ(field.num_guidance_paths(), 3);
    EXPECT_FALSE(field.get_guidance_paths(0).designator().is_flag_set_included());
    EXPECT_NE(field.get_guidance_paths(0).get_id_as_string(), field.get_guidance_paths(1).get_id_as_string());
    EXPECT_NE(patterns[0].get_id_as_string(), patterns[1].get_id_as_string());
}

TEST_F(TaskDataGuidancePatternsTest, APivotIsItsCentreAndItsRadiusInWholeMillimetres)
{
    // y grows to the south, so -100 lies 100 m north of the reference and the latitude rises to
    // about 52.000899.
    TPivotPatternProxy().SetPattern(TWorldPoint(0.0f, -100.0f), 12.3456f, 6.0f);
    TTaskDataHelper::StorePivotPattern(m_Task, QStringLiteral("Pivot"), TPivotPatternProxy(), TGPSInfoProxy());
    ASSERT_EQ(Patterns().size(), 1);
    const Guidance_pattern pattern = Patterns()[0];
    // 12.3456 m is 12345.6 mm; the fraction is cut off, as rounding would give 12346.
    EXPECT_EQ(pattern.radius().get(), 12345u);
    EXPECT_EQ(PointTypes(pattern), QList<int>({8}));
    const Point centre = pattern.get_linestring(0).get_point(0);
    // 1e-6 degrees of latitude is about 11 cm, which leaves room for the approximate constant.
    EXPECT_NEAR(centre.north().get(), ReferenceLatitude + 100.0 * DegreesPerMetreNorth, 1e-6);
    EXPECT_NEAR(centre.east().get(), ReferenceLongitude, 1e-9);
    EXPECT_FALSE(centre.designator().is_flag_set_included());
}

TEST_F(TaskDataGuidancePatternsTest, ACurveIsMarkedAtItsEnds)
{
    // The first point is marked 6, the last 7 and those between 9. A single point is a start
    // without an end.
    const struct {
        int points;
        QList<int> types;
    } cases[] = {{1, {6}}, {2, {6, 7}}, {5, {6, 9, 9, 9, 7}}};
    for (const auto &test : cases) {
        std::vector<TWorldPoint> points;
        for (int i = 0; i < test.points; ++i)
            points.emplace_back(float(i) * 10.0f, 0.0f);
        TCurvePatternProxy().Clear();
        TCurvePatternProxy().AddPoints(points);
        // A name for each case keeps the patterns apart; under one name each store would replace
        // the one before.
        const QString name = QStringLiteral("Curve %1").arg(test.points);
        TTaskDataHelper::StoreCurvePattern(m_Task, name, TCurvePatternProxy(), TGPSInfoProxy());
        // For a type and name already present this returns the existing pattern. If it added one,
        // the count after the loop would exceed 3.
        const Guidance_pattern pattern = TTaskDataHelper::CreateGuidancePattern(m_Task.get_partfield(), name, 3);
        EXPECT_EQ(PointTypes(pattern), test.types) << test.points;
        EXPECT_FALSE(pattern.get_linestring(0).get_point(0).designator().is_flag_set_included());
    }
    EXPECT_EQ(Patterns().size(), 3);
}

TEST_F(TaskDataGuidancePatternsTest, NothingIsStoredWithoutTaskOrPartfield)
{
    // The line has a point, so only the missing task or partfield can be the reason that nothing
    // is stored.
    ASSERT_TRUE(TABLinePatternProxy().SetNextPoint(ReferenceLatitude, ReferenceLongitude));
    TTaskDataHelper::StoreABLinePattern(Task(), QStringLiteral("Line"), TABLinePatternProxy());
    Task withoutField = m_Root.create_tasks(true);
    TTaskDataHelper::StoreABLinePattern(withoutField, QStringLiteral("Line"), TABLinePatternProxy());
    TTaskDataHelper::StorePivotPattern(withoutField, QStringLiteral("Line"), TPivotPatternProxy(), TGPSInfoProxy());
    EXPECT_TRUE(Patterns().isEmpty());
}

TEST_F(TaskDataGuidancePatternsTest, PatternsBecomeTheConsolesOwnFiles)
{
    const double aLatitude = ReferenceLatitude + 0.001;
    ImportedPattern(QStringLiteral("Main"), 1, {{5.001, aLatitude}, {5.002, aLatitude + 0.001}});
    Guidance_pattern pivot = ImportedPattern(QStringLiteral("Circle"), 4, {{5.003, aLatitude}});
    // The tree holds millimetres and the file metres: 250500 is read back as 250.5.
    pivot.radius().set(250500, true);
    // Without a designator the directory and file are named after the pattern's id, so the handle
    // is kept to ask for it.
    Guidance_pattern nameless = ImportedPattern(QString(), 1, {{5.0, 52.0}, {5.1, 52.1}});
    ImportedPattern(QStringLiteral("Same"), 1, {{5.0, 52.0}, {5.0, 52.0}});
    ImportedPattern(QStringLiteral("APlus"), 2, {{5.0, 52.0}, {5.1, 52.1}});
    ImportedPattern(QStringLiteral("Spiral"), 5, {{5.0, 52.0}, {5.1, 52.1}});
    // Each of the six characters before the word becomes an underscore in the file's name.
    ImportedPattern(QStringLiteral("../../Escape"), 1, {{5.0, 52.0}, {5.1, 52.1}});
    WriteFiles();

    const QString ini = TSystemSettings::IniExtension;
    double values[4] = {};
    const QString line = Folder("ABLines") + "/Main/Main" + ini;
    // The values are north and east of A, then of B, the other way round from the point lists
    // above.
    ASSERT_TRUE(TABLinePattern().ReadFile(line, values[0], values[1], values[2], values[3]));
    EXPECT_DOUBLE_EQ(values[0], aLatitude);
    EXPECT_DOUBLE_EQ(values[1], 5.001);
    EXPECT_DOUBLE_EQ(values[2], aLatitude + 0.001);
    EXPECT_DOUBLE_EQ(values[3], 5.002);

    const QString circle = Folder("Pivots") + "/Circle/Circle" + ini;
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(TPivotPattern::ReadReference(circle, latitude, longitude));
    EXPECT_DOUBLE_EQ(latitude, aLatitude);
    EXPECT_DOUBLE_EQ(longitude, 5.003);
    EXPECT_FLOAT_EQ(QSettings(circle, QSettings::IniFormat).value("InnerRadius").toFloat(), 250.5f);

    const QString id = nameless.get_id_as_string();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(QFile::exists(Folder("ABLines") + "/" + id + "/" + id + ini));
    // Coincident points make no line; A+ and spiral patterns have no file of the console.
    EXPECT_FALSE(QFile::exists(Folder("ABLines") + "/Same/Same" + ini));
    // Looks for the directory, so that a pattern left out may not leave an empty one behind
    // either.
    EXPECT_FALSE(QDir(Folder("ABLines")).exists("APlus"));
    EXPECT_FALSE(QDir(Folder("ABLines")).exists("Spiral"));
    // A name from outside cannot lead out of the field's folder.
    EXPECT_FALSE(QFile::exists(m_Folder.filePath("Escape")));
    // Two steps up from ABLines end beside the temporary folder, so that place is checked as well.
    EXPECT_FALSE(QDir(QFileInfo(m_Folder.path()).dir()).exists("Escape"));
    EXPECT_TRUE(QFile::exists(Folder("ABLines") + "/______Escape/______Escape" + ini));
}

TEST_F(TaskDataGuidancePatternsTest, ACurveFileIsTheReferenceRecordThenLittleEndianPoints)
{
    const double north = ReferenceLatitude + 100.0 * DegreesPerMetreNorth;
    // One point 100 m north of the reference and one on it, so the plane holds 0, -100 and 0, 0.
    ImportedPattern(QStringLiteral("Creek"), 3, {{ReferenceLongitude, north}, {ReferenceLongitude, ReferenceLatitude}});
    WriteFiles();

    QFile file(Folder("Curves") + "/Creek/Creek" + TSystemSettings::CurveExtension);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A record of 64 bytes, then x and y of four bytes each for both points: 80 bytes.
    ASSERT_EQ(bytes.size(), 64 + 2 * 8);
    EXPECT_EQ(bytes.left(64), TCurvePattern::EncodeReferenceRecord(TGPSInfoProxy().GetReferenceData()));
    const auto floatAt = [&bytes](int offset) {
        // The bits are brought into the host's byte order before they are copied into a float, so
        // the check holds on any host.
        const quint32 bits = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData() + offset));
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    // y grows to the south.
    EXPECT_NEAR(floatAt(64), 0.0f, 0.05f);
    EXPECT_NEAR(floatAt(68), -100.0f, 0.05f);
    EXPECT_NEAR(floatAt(72), 0.0f, 0.05f);
    EXPECT_NEAR(floatAt(76), 0.0f, 0.05f);

    // The console's curve reads it back in its own plane.
    TCurvePatternProxy curve;
    // The position given is the one the file was written with, so the points come back unshifted.
    ASSERT_TRUE(curve.Load(file.fileName(), TGPSInfoProxy().GetReferencePosition(), true));
    const std::vector<TWorldPoint> points = curve.GetPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].y, -100.0f, 0.05f);
}

TEST_F(TaskDataGuidancePatternsTest, WithoutReferenceDataCurvePointsAreWrittenAtTheOrigin)
{
    TGPSInfoProxy().ClearReferenceData();
    ImportedPattern(QStringLiteral("Creek"), 3, {{5.5, 52.5}});
    WriteFiles();
    QFile file(Folder("Curves") + "/Creek/Creek" + TSystemSettings::CurveExtension);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Without a reference there is no plane to convert 52.5, 5.5 into; x and y are both 0.0, which
    // is eight zero bytes.
    EXPECT_EQ(file.readAll().mid(64), QByteArray(8, '\0'));
}

} // namespace
