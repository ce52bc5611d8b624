/*
 * Checks how field boundaries are saved to shapefiles and read back, including damaged files,
 * tables of other programs and saves that were cut short. The first fixture gives a test its own
 * temporary folder and calls the helpers on single files; the second builds on it and loads a
 * whole field folder, where boundary shapefiles take the place of legacy files and zones. Results
 * are checked by loading again and by reading the files directly through shapelib. A save writes
 * its five files under "_temp" names, synchronises them and then renames them, main file before
 * table and index, and many tests depend on that order. Rings are laid out around the vehicle's
 * position and converted with one shared reference point.
 */
#include "BoundaryHelpers.h"
#include "BoundaryTestSupport.h"
#include "FsyncSpy.h"
#include "LocalPlaneConversion.h"
#include "PatternTestSupport.h"
#include "ShapefileChecks.h"
#include "TGPSInfoProxy.h"
#include "TLocalTime.h"
#include "TSystemSettings.h"
#include "TestSupport.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <string>

namespace boundary_helpers_test {

namespace {

using BoundaryTestSupport::ExpectRingNear;
using BoundaryTestSupport::ExpectSameRing;
using BoundaryTestSupport::Rectangle;
using BoundaryTestSupport::Reversed;
using BoundaryTestSupport::Ring;
using BoundaryTestSupport::WriteShapefile;

// Files hold geographic coordinates while the tests compare local ones, so a set has to be saved
// and loaded with the same reference for its rings to match.
const TGeographicPoint Reference(52.0, 5.0, 40.0);
// A name of 8-bit characters beyond ASCII.
const QString Accented = QString::fromLatin1("North \xe9" "ast");

// In the saved table the category goes to the Type column, the name to Name, the headland flag to
// Headland as 1 or 0, and the region type to Treatment as a number.
TFieldBoundaryAttributes Attributes(const QString &category, const QString &name, bool headland, int regionType)
{
    TFieldBoundaryAttributes attributes;
    attributes.m_Category = category;
    attributes.m_Name = name;
    attributes.m_ExclusionHeadland = headland;
    attributes.m_RegionType = regionType;
    return attributes;
}



// The same attributes, rings and areas, boundary for boundary.
void ExpectSameBoundaries(const std::vector<TFieldBoundary> &loaded, const std::vector<TFieldBoundary> &saved)
{
    // Stops this helper before the loop would index past the shorter list. An ASSERT returns from
    // the helper alone, so the calling test goes on with its next line.
    ASSERT_EQ(loaded.size(), saved.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].m_Category, saved[i].m_Category);
        EXPECT_EQ(loaded[i].m_Name, saved[i].m_Name);
        EXPECT_EQ(loaded[i].m_ExclusionHeadland, saved[i].m_ExclusionHeadland);
        EXPECT_EQ(loaded[i].m_RegionType, saved[i].m_RegionType);
        // Rings and areas are compared with a tolerance, as the loaded ones have gone from the
        // local plane to degrees and back.
        ExpectRingNear(loaded[i].m_LocalRing, saved[i].m_LocalRing);
        EXPECT_NEAR(loaded[i].m_Area, saved[i].m_Area, 1.0f);
    }
}

// Hidden entries and folders are listed too, so a leftover temporary or a folder standing in for a
// file shows up in the comparison. The result is sorted by name, which lets tests compare it with
// a fixed list.
QStringList Names(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Reads a table straight through shapelib: one list of cell texts per row.
struct TTable
{
    QStringList fields;
    // One letter per column, the type as stored in the file, in the order of fields.
    QByteArray types;
    std::vector<int> widths;
    std::vector<QStringList> rows;
};

TTable ReadTable(const QString &path)
{
    TTable table;
    // A table that cannot be opened comes back empty instead of failing here, so callers check the
    // columns or the number of rows before they rely on a cell.
    DBFHandle handle = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!handle)
        return table;
    for (int f = 0; f < DBFGetFieldCount(handle); ++f) {
        // Shapelib needs room for eleven characters and the terminator.
        char name[12];
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(handle, f, name, &width, &decimals);
        table.fields << QString::fromLatin1(name);
        table.types += DBFGetNativeFieldType(handle, f);
        table.widths.push_back(width);
    }
    for (int r = 0; r < DBFGetRecordCount(handle); ++r) {
        // Cells are decoded as UTF-8 whatever the code-page file says, which suits the tables read
        // here. Shapelib strips the padding, so a number aligned right in a wide column comes back
        // as its digits. Its text buffer is reused by the next read, hence the copy into a
        // QString.
        QStringList row;
        for (int f = 0; f < DBFGetFieldCount(handle); ++f)
            row << QString::fromUtf8(DBFReadStringAttribute(handle, r, f));
        table.rows.push_back(row);
    }
    DBFClose(handle);
    return table;
}

// Gives a test an empty folder that is removed with the fixture, and places for rings near the
// vehicle. Tests can therefore list the whole folder and expect exactly the files they caused.
class BoundaryHelpersTest : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return m_Folder.filePath(name); }

    // A ring around the vehicle, so that shapefiles of it are near enough to be read.
    Ring Near(float x, float y, float width, float height) const
    {
        return Rectangle(m_Vehicle.x + x, m_Vehicle.y + y, width, height);
    }

    // The two differ in each attribute: an accented name against an empty one, headland on against
    // off, and region types stored as 0 and 3. A load that fell back to defaults or swapped the
    // records would not match both.
    TFieldBoundarySet TwoBoundaries() const
    {
        TFieldBoundarySet set;
        set.SetReferencePoint(Reference);
        set.AddBoundaryFromRing(Near(0, 0, 100, 50), Attributes("Wheat", Accented, true, RegionTypeWork));
        set.AddBoundaryFromRing(Near(10, 10, 20, 20), Attributes("Pond", "", false, RegionTypeCategorized));
        return set;
    }

    QTemporaryDir m_Folder;
    const TWorldPoint m_Vehicle = TGPSInfoProxy().GetPosition();
};

TEST_F(BoundaryHelpersTest, EmptySetWritesAFileWithoutRecordsAndTheFourColumns)
{
    TFieldBoundarySet empty;
    // Neither new nor new/sub exists yet, so the save has to create the folders on the way.
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(empty, Path("new/sub/field.shp")));
    EXPECT_EQ(Names(Path("new/sub")), QStringList({"field.cpg", "field.dbf", "field.prj", "field.shp", "field.shx"}));

    SHPHandle handle = SHPOpen(QFile::encodeName(Path("new/sub/field.shp")).constData(), "rb");
    ASSERT_NE(handle, nullptr);
    // Starts at a value that cannot pass for an empty file, in case the call leaves it unset.
    int count = -1;
    int type = 0;
    SHPGetInfo(handle, &count, &type, nullptr, nullptr);
    SHPClose(handle);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(type, SHPT_POLYGON);

    const TTable table = ReadTable(Path("new/sub/field.dbf"));
    EXPECT_EQ(table.fields, QStringList({"Type", "Name", "Headland", "Treatment"}));
    EXPECT_EQ(table.types, QByteArray("CCNN")) << "numbers, as GIS tools read them";
    // A width of 11 takes any 32-bit integer, as -2147483648 has 11 characters with its sign. The
    // headland flag needs one digit, and texts longer than 128 are cut.
    EXPECT_EQ(table.widths, std::vector<int>({128, 128, 1, 11}));
    EXPECT_TRUE(table.rows.empty());
}

TEST_F(BoundaryHelpersTest, SavedBoundariesReadBackThroughShapelibAndLoadAgain)
{
    // A console clock set back to another day dates the table.
    const int savedOffset = TLocalTime::GetOffset();
    TLocalTime::SetOffset(savedOffset - 3 * 86400);
    const TFieldBoundarySet set = TwoBoundaries();
    // The result and the date are taken while the shifted clock is in force, and the offset is put
    // back before anything is asserted. A failed save would otherwise leave the later tests three
    // days behind.
    const bool saved = BoundaryHelpers::SaveBoundaryToShapeFile(set, Path("field.2.shp"));
    const QDate today = TLocalTime::currentDate();
    TLocalTime::SetOffset(savedOffset);
    ASSERT_TRUE(saved);
    // The companion files take the name up to the last dot. Cutting at the first would turn
    // field.2.shp into field.dbf and mix it up with another boundary file.
    EXPECT_EQ(Names(m_Folder.path()),
              QStringList({"field.2.cpg", "field.2.dbf", "field.2.prj", "field.2.shp", "field.2.shx"}));

    // Records in the set's order, x = longitude and y = latitude, the stored point order,
    // each ring closed by its first point.
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    SHPHandle handle = SHPOpen(QFile::encodeName(Path("field.2.shp")).constData(), "rb");
    ASSERT_NE(handle, nullptr);
    int count = 0;
    SHPGetInfo(handle, &count, nullptr, nullptr, nullptr);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        SHPObject *object = SHPReadObject(handle, i);
        EXPECT_EQ(object->nParts, 1);
        const std::vector<TGeographicPoint> &points = boundaries[i].m_GeographicPoints;
        ASSERT_EQ(object->nVertices, static_cast<int>(points.size()) + 1);
        // The file has one vertex more than the stored ring. For a ring of 4 points, k runs from 0
        // to 4, and 4 % 4 = 0 compares the last vertex with the first point.
        for (int k = 0; k < object->nVertices; ++k) {
            EXPECT_DOUBLE_EQ(object->padfX[k], points[k % points.size()].longitude);
            EXPECT_DOUBLE_EQ(object->padfY[k], points[k % points.size()].latitude);
        }
        SHPDestroyObject(object);
    }
    SHPClose(handle);

    const TTable table = ReadTable(Path("field.2.dbf"));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0], QStringList({"Wheat", Accented, "1", "0"}));
    EXPECT_EQ(table.rows[1], QStringList({"Pond", "", "0", "3"}));
    QFile bytes(Path("field.2.dbf"));
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    // After the version byte a table's header holds the date of its last update: the year less
    // 1900, the month and the day. The year 2024, for example, is stored as 124.
    const QByteArray header = bytes.read(4);
    EXPECT_EQ(header[1] + 1900, today.year());
    EXPECT_EQ(header[2], today.month());
    EXPECT_EQ(header[3], today.day());

    ExpectSameBoundaries(BoundaryHelpers::LoadBoundaryShapeFile(Path("field.2.shp"), Reference).GetBoundaries(),
                         boundaries);
}

TEST_F(BoundaryHelpersTest, LongTextsAreCutToTheColumnWidth)
{
    // Two different letters show which end is cut: the first 128 characters are 100 n and 28 m.
    // The category, at 129 characters, is just one over the width.
    const QString name = QString(100, QLatin1Char('n')) + QString(100, QLatin1Char('m'));
    TFieldBoundarySet set;
    set.SetReferencePoint(Reference);
    set.AddBoundaryFromRing(Near(0, 0, 10, 10), Attributes(QString(129, QLatin1Char('t')), name, true, 0));
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(set, Path("long.shp")));

    EXPECT_EQ(ReadTable(Path("long.dbf")).rows.at(0).at(1), name.left(128));
    const std::vector<TFieldBoundary> loaded =
        BoundaryHelpers::LoadBoundaryShapeFile(Path("long.shp"), Reference).GetBoundaries();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].m_Category, QString(128, QLatin1Char('t')));
    EXPECT_EQ(loaded[0].m_Name, name.left(128));
}

TEST_F(BoundaryHelpersTest, FailedSaveAnswersFalseAndRemovesTheTemporaries)
{
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(TwoBoundaries(), Path("field.shp")));
    const QByteArray oldMain = TestSupport::ReadFile(Path("field.shp"));
    // Holds one boundary where the saved set holds two, so both the bytes and the number of
    // boundaries tell which save a file came from.
    TFieldBoundarySet one;
    one.SetReferencePoint(Reference);
    one.AddBoundaryFromRing(Near(0, 0, 5, 5), Attributes("", "", true, 0));

    // A temporary that cannot be written: the final files stay as they were.
    ASSERT_TRUE(QDir().mkpath(Path("field_temp.dbf")));
    EXPECT_FALSE(BoundaryHelpers::SaveBoundaryToShapeFile(one, Path("field.shp")));
    EXPECT_EQ(TestSupport::ReadFile(Path("field.shp")), oldMain);
    ASSERT_TRUE(QDir(Path("field_temp.dbf")).removeRecursively());
    EXPECT_EQ(Names(m_Folder.path()), QStringList({"field.cpg", "field.dbf", "field.prj", "field.shp", "field.shx"}));

    // A final rename that fails is a failed save, not a lost boundary reported as saved.
    // The files not yet in place stay under their temporary names, where the loader finds
    // them with the main file already in place.
    ASSERT_TRUE(QFile::remove(Path("field.shx")));
    ASSERT_TRUE(QDir().mkpath(Path("field.shx")));
    // Renaming stops at the first file that fails. The main file and the table are in place by
    // then, so the index, projection and code-page files keep their temporary names, while the
    // older field.prj and field.cpg stay. The field.shx in the list is the folder made above.
    EXPECT_FALSE(BoundaryHelpers::SaveBoundaryToShapeFile(one, Path("field.shp")));
    EXPECT_EQ(Names(m_Folder.path()), QStringList({"field.cpg", "field.dbf", "field.prj", "field.shp", "field.shx",
                                                   "field_temp.cpg", "field_temp.prj", "field_temp.shx"}));
    // One boundary means the new main file was read, along with the index still under its
    // temporary name; the older set would give two.
    EXPECT_EQ(BoundaryHelpers::LoadBoundaryShapeFile(Path("field.shp"), Reference).GetBoundaries().size(), 1u);

    // Once the obstacle is gone, the next save puts them in place before it writes its own.
    ASSERT_TRUE(QDir(Path("field.shx")).removeRecursively());
    EXPECT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(TwoBoundaries(), Path("field.shp")));
    EXPECT_EQ(Names(m_Folder.path()), QStringList({"field.cpg", "field.dbf", "field.prj", "field.shp", "field.shx"}));
}

TEST_F(BoundaryHelpersTest, BoundariesWithoutReadableAttributesAreKeptAsExcludedAreas)
{
    const Ring square = Near(0, 0, 10, 10);
    const Ring line{square[0], square[1]};
    // The second record has just two points, which enclose nothing, so four records give three
    // boundaries. The later checks depend on this gap between record numbers and places in the
    // result.
    ASSERT_TRUE(WriteShapefile(Path("plain.shp"), SHPT_POLYGON, {{square}, {line}, {square}, {square}}, Reference));

    // No table at all: nothing says any of them is worked ground.
    const TCapturedUserLog log;
    std::vector<TFieldBoundary> loaded = BoundaryHelpers::LoadBoundaryShapeFile(Path("plain.shp"), Reference).GetBoundaries();
    ASSERT_EQ(loaded.size(), 3u);
    for (const TFieldBoundary &boundary : loaded) {
        EXPECT_TRUE(boundary.m_Category.isEmpty());
        EXPECT_TRUE(boundary.m_ExclusionHeadland);
        EXPECT_EQ(boundary.m_RegionType, RegionTypeExcluded);
        ExpectSameRing(boundary.m_LocalRing, square);
    }
    EXPECT_FALSE(log.Messages(Path("plain.shp")).isEmpty()) << "the operator is told";

    // A table of another program: a wrongly spelt "headland", a "Treatment" of characters
    // that are no number, an empty one, and no row for the last boundary.
    DBFHandle table = DBFCreate(QFile::encodeName(Path("plain.dbf")).constData());
    DBFAddNativeFieldType(table, "Name", 'C', 20, 0);
    DBFAddNativeFieldType(table, "headland", 'I', 4, 0);
    DBFAddNativeFieldType(table, "Treatment", 'C', 4, 0);
    DBFWriteStringAttribute(table, 0, 0, "wet row");
    // Written as a plain character into a column spelt in lower case. If the name were matched
    // without regard to case, the headland would read as false and the check on the first boundary
    // would fail.
    DBFWriteAttributeDirectly(table, 0, 1, const_cast<char *>("0"));
    DBFWriteStringAttribute(table, 0, 2, "wet");
    DBFWriteStringAttribute(table, 1, 0, "line row");
    // Rows go with records by number, so row 1 belongs to the dropped line and row 2 to the second
    // boundary loaded. Counting rows by kept boundaries would give that one the name "line row".
    DBFWriteStringAttribute(table, 2, 0, "empty row");
    DBFWriteNULLAttribute(table, 2, 2);
    DBFClose(table);
    loaded = BoundaryHelpers::LoadBoundaryShapeFile(Path("plain.shp"), Reference).GetBoundaries();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].m_Name, QStringLiteral("wet row"));
    EXPECT_TRUE(loaded[0].m_ExclusionHeadland);
    EXPECT_EQ(loaded[0].m_RegionType, RegionTypeExcluded);
    EXPECT_EQ(loaded[1].m_Name, QStringLiteral("empty row"));
    EXPECT_EQ(loaded[1].m_RegionType, RegionTypeWork) << "an empty cell holds no treatment";
    EXPECT_TRUE(loaded[2].m_Name.isEmpty());
    EXPECT_EQ(loaded[2].m_RegionType, RegionTypeExcluded);

    const TFieldBoundarySet none = BoundaryHelpers::LoadBoundaryShapeFile(Path("missing.shp"), Reference);
    EXPECT_TRUE(none.GetBoundaries().empty());
}

TEST_F(BoundaryHelpersTest, ShapeFileRingsAreTheOuterRingsWithTheirRecords)
{
    const Ring outer = Near(0, 0, 50, 50);
    // The reversed point order marks this ring as a hole in the outer one, and holes are left out
    // of the result.
    const Ring hole = Reversed(Near(10, 10, 10, 10));
    const Ring other = Near(100, 0, 5, 5);
    ASSERT_TRUE(WriteShapefile(Path("rings.shp"), SHPT_POLYGON, {{outer, hole}, {}, {other}}, Reference));

    // Starts with a value of its own to show that the list is replaced, not added to.
    std::vector<int> records{42};
    const std::vector<Ring> rings = BoundaryHelpers::ReadShapeFileRings(Path("rings.shp"), Reference, &records);
    ASSERT_EQ(rings.size(), 2u);
    ExpectRingNear(rings[0], outer);
    ExpectRingNear(rings[1], other);
    // Record 1 has no rings, so the second ring carries record number 2. The numbers are those of
    // the file, not places in the returned list.
    EXPECT_EQ(records, std::vector<int>({0, 2}));
    // The list of record numbers is optional, and null leaves the rings the same.
    EXPECT_EQ(BoundaryHelpers::ReadShapeFileRings(Path("rings.shp"), Reference, nullptr).size(), 2u);

    // A missing file empties the list of records as well, so a caller does not see numbers from an
    // earlier read.
    EXPECT_TRUE(BoundaryHelpers::ReadShapeFileRings(Path("missing.shp"), Reference, &records).empty());
    EXPECT_TRUE(records.empty());
}

TEST_F(BoundaryHelpersTest, CollectFilesListsVisibleFilesAtAnyDepth)
{
    // Covers a hidden file and a visible file in a hidden folder; both have to stay out. The
    // different suffixes show that files are not filtered by type here.
    for (const char *file : {"a.shp", "sub/b.bdy", "sub/deeper/c.txt", ".hidden.shp", "sub/.hid/d.shp"})
        ASSERT_TRUE(TestSupport::WriteFile(Path(file), "x"));
    ASSERT_TRUE(QDir().mkpath(Path("empty")));

    QList<QFileInfo> files;
    BoundaryHelpers::CollectFiles(QFileInfo(m_Folder.path()), files);
    QStringList found;
    for (const QFileInfo &file : files)
        found << QDir(m_Folder.path()).relativeFilePath(file.filePath());
    // The order in which files are collected is not part of what is checked, so the list is sorted
    // before comparing.
    found.sort();
    EXPECT_EQ(found, QStringList({"a.shp", "sub/b.bdy", "sub/deeper/c.txt"}));

    // A path to a file adds that file itself, and the list passed in is kept: the 3 found before
    // plus 1 make 4. A missing path then adds nothing.
    BoundaryHelpers::CollectFiles(QFileInfo(Path("a.shp")), files);
    EXPECT_EQ(files.size(), 4);
    BoundaryHelpers::CollectFiles(QFileInfo(Path("missing")), files);
    EXPECT_EQ(files.size(), 4);
}

TEST_F(BoundaryHelpersTest, RingsAreReadOpenOrClosedWithoutTheirClosingPoint)
{
    // Older files of the console leave rings open; other tools close them.
    const Ring square = Near(0, 0, 10, 10);
    Ring closed = square;
    closed.push_back(square[0]);
    // Three points with the last equal to the first leave two once the closing point is taken off,
    // too few for a ring. The count has to be tested after that step, or this record would be
    // kept.
    const Ring closedLine{square[0], square[1], square[0]};
    ASSERT_TRUE(WriteShapefile(Path("rings.shp"), SHPT_POLYGON, {{square}, {closed}, {closedLine}}, Reference));

    const std::vector<TFieldBoundary> loaded =
        BoundaryHelpers::LoadBoundaryShapeFile(Path("rings.shp"), Reference).GetBoundaries();
    ASSERT_EQ(loaded.size(), 2u);
    for (const TFieldBoundary &boundary : loaded) {
        ExpectSameRing(boundary.m_LocalRing, square);
        // Four corners whether or not the file closed the ring, so the stored form is the same for
        // both. The area of 10 by 10 is 100 either way.
        EXPECT_EQ(boundary.m_GeographicPoints.size(), 4u);
        EXPECT_NEAR(boundary.m_Area, 100.0f, 0.1f);
    }
}

TEST_F(BoundaryHelpersTest, HeadlandAndTreatmentAreReadFromNumericAndCharacterColumns)
{
    ASSERT_TRUE(WriteShapefile(Path("typed.shp"), SHPT_POLYGON, {{Near(0, 0, 10, 10)}}, Reference));
    struct TCase
    {
        char type;
        int width;
        int decimals;
        // Cell texts exactly as they go into the table, including blanks and decimals.
        const char *headland;
        const char *treatment;
        bool expectedHeadland;
        // A whole number is kept even when it is negative or matches no known region type, as with
        // -1 and 12345. For "wet" and "1.50" the 1 is the excluded type, not a number taken from
        // the cell.
        int expectedTreatment;
    };
    // The defaults, headland true and treatment 0, where a cell is empty; a treatment that
    // is no whole number leaves the boundary excluded.
    const std::vector<TCase> cases = {
        {'N', 10, 0, "0", "1", false, 1},       {'F', 12, 3, "0.000", "1.000", false, 1},
        {'C', 8, 0, " 0", "1", false, 1},       {'I', 4, 0, "0", "1", false, 1},
        {'N', 10, 0, "1", "-1", true, -1},      {'C', 8, 0, "no", "wet", true, 1},
        {'N', 10, 2, "0.50", "1.50", true, 1},  {'N', 10, 0, "", "", true, 0},
        {'N', 11, 0, "1", "12345", true, 12345},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(std::string(1, test.type) + " " + test.headland + " " + test.treatment);
        // The table is created anew beside the same shapefile in each round, so the geometry stays
        // fixed and only the columns vary.
        DBFHandle table = DBFCreate(QFile::encodeName(Path("typed.dbf")).constData());
        ASSERT_NE(table, nullptr);
        DBFAddNativeFieldType(table, "Headland", test.type, test.width, test.decimals);
        DBFAddNativeFieldType(table, "Treatment", test.type, test.width, test.decimals);
        // Written without formatting, so " 0" and "0.000" reach the file as spelt, and an empty
        // text leaves the cell blank. Writing to row 0 of a table without rows also adds that row.
        DBFWriteAttributeDirectly(table, 0, 0, const_cast<char *>(test.headland));
        DBFWriteAttributeDirectly(table, 0, 1, const_cast<char *>(test.treatment));
        DBFClose(table);

        const std::vector<TFieldBoundary> loaded =
            BoundaryHelpers::LoadBoundaryShapeFile(Path("typed.shp"), Reference).GetBoundaries();
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0].m_ExclusionHeadland, test.expectedHeadland);
        EXPECT_EQ(loaded[0].m_RegionType, test.expectedTreatment);
    }
}

TEST_F(BoundaryHelpersTest, NamesAreSavedInUtf8AndReadInTheCodePageTheTableNames)
{
    // Contains letters that Latin-1 does not have, so a save in that code page would lose them.
    const QString polish = QString::fromUtf8("\u0141\u0105ka \u017byto");
    TFieldBoundarySet set;
    set.SetReferencePoint(Reference);
    set.AddBoundaryFromRing(Near(0, 0, 10, 10), Attributes(polish, Accented, true, 0));
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(set, Path("east.shp")));
    EXPECT_EQ(TestSupport::ReadFile(Path("east.cpg")), QByteArray("UTF-8"));
    const TTable table = ReadTable(Path("east.dbf"));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][0], polish);
    EXPECT_EQ(table.rows[0][1], Accented);
    std::vector<TFieldBoundary> loaded = BoundaryHelpers::LoadBoundaryShapeFile(Path("east.shp"), Reference).GetBoundaries();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].m_Category, polish);
    EXPECT_EQ(loaded[0].m_Name, Accented);

    // A table in Latin-1 that says so, and one of the console's older files without a
    // code-page file, read as Latin-1.
    for (const char *codePage : {"ISO-8859-1", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(codePage ? codePage : "none");
        DBFHandle latin = DBFCreate(QFile::encodeName(Path("east.dbf")).constData());
        DBFAddNativeFieldType(latin, "Name", 'C', 20, 0);
        // The accented letter becomes the single byte 0xE9. Followed by a plain "a" that is not
        // valid UTF-8, so reading this table as UTF-8 would not give the name back.
        DBFWriteStringAttribute(latin, 0, 0, Accented.toLatin1().constData());
        DBFClose(latin);
        // The code-page file left by the save above says UTF-8 and would be applied to the Latin-1
        // bytes. It has to go before the round that tests a table without one.
        QFile::remove(Path("east.cpg"));
        if (codePage)
            ASSERT_TRUE(TestSupport::WriteFile(Path("east.cpg"), codePage));
        loaded = BoundaryHelpers::LoadBoundaryShapeFile(Path("east.shp"), Reference).GetBoundaries();
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0].m_Name, Accented);
    }
}

TEST_F(BoundaryHelpersTest, SavedFilesAreWritableByTheirOwnerOnlyAndDescribeTheirCoordinates)
{
    // Whatever the process's mask and whatever rights the files had before.
    const mode_t mask = umask(0);
    for (const char *extension : {".shp", ".shx", ".dbf", ".prj", ".cpg"}) {
        ASSERT_TRUE(TestSupport::WriteFile(Path(QStringLiteral("field") + extension), "old"));
        // Gives the old files the mode 0646. Had the save kept the rights of the files it
        // replaces, the check for 0644 would fail.
        ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("field") + extension),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther |
                                              QFile::WriteOther));
    }
    const bool saved = BoundaryHelpers::SaveBoundaryToShapeFile(TwoBoundaries(), Path("field.shp"));
    // Put back before the result is asserted, as the mask belongs to the whole process and would
    // carry over into later tests.
    umask(mask);
    ASSERT_TRUE(saved);

    for (const char *extension : {".shp", ".shx", ".dbf", ".prj", ".cpg"}) {
        SCOPED_TRACE(extension);
        struct stat status;
        ASSERT_EQ(stat(QFile::encodeName(Path(QStringLiteral("field") + extension)).constData(), &status), 0);
        // Masks out the bits for the file type, which stat returns in the same field.
        EXPECT_EQ(status.st_mode & 0777, 0644u);
    }
    // Compared byte for byte. The text describes WGS 84 longitude and latitude in degrees, which
    // is what the main file's x and y hold.
    EXPECT_EQ(TestSupport::ReadFile(Path("field.prj")),
              QByteArray("GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
                         "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]"));
}

TEST_F(BoundaryHelpersTest, ASavedFileReadsCleanInGisToolsWhateverTreatmentItHolds)
{
    TFieldBoundarySet set = TwoBoundaries();
    // Adds a treatment of five digits to the usual two boundaries, as a column too narrow for it
    // would be cut or flagged.
    set.AddBoundaryFromRing(Near(40, 10, 10, 10), Attributes("Obstacle", "Pylon", true, 12345));
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(set, Path("field.shp")));
    EXPECT_EQ(ShapefileChecks::Problems(Path("field.shp"), SHPT_POLYGON, {"Headland", "Treatment"}), QStringList());
    EXPECT_EQ(ReadTable(Path("field.dbf")).rows.at(2).at(3), QStringLiteral("12345"));
}

TEST_F(BoundaryHelpersTest, EveryFileIsOnTheMediumBeforeAnyIsRenamedIntoPlace)
{
    // Clears what earlier saves left in the spy, so the positions and counts below belong to this
    // save.
    FsyncSpy::Reset();
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(TwoBoundaries(), Path("field.shp")));

    // A file synchronised after its rename would be noted by its final name.
    const QString folder = QFileInfo(m_Folder.path()).canonicalFilePath();
    const QStringList synced = FsyncSpy::SyncedFiles();
    int lastTemporary = -1;
    for (const char *extension : {".shp", ".dbf", ".shx", ".prj", ".cpg"}) {
        const int at = synced.indexOf(folder + QStringLiteral("/field_temp") + extension);
        EXPECT_GE(at, 0) << extension;
        // Takes the last of the five positions, so the files may be synchronised in any order
        // among themselves. The folder is then counted from there on: 1 for the new entries and 5
        // for the renames.
        lastTemporary = std::max(lastTemporary, at);
    }
    // The folder after them, once for the files' entries and once for each rename.
    EXPECT_EQ(synced.mid(lastTemporary + 1).count(folder), 6);
}

// Lays out a field folder with its two subfolders, one for boundaries and one for zones. A
// shapefile in the boundaries folder is used alone; without one the load combines legacy
// boundaries with zones.
class FieldFolderTest : public BoundaryHelpersTest
{
protected:
    QString Boundaries(const QString &name) const { return Path(TSystemSettings::BoundariesFolder + "/" + name); }
    QString Zones(const QString &name) const { return Path(TSystemSettings::ZonesFolder + "/" + name); }

    // A legacy boundary file of ring, held in the plane of origin.
    static QByteArray Legacy(const TGeographicPoint &origin, const Ring &ring)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // QDataStream writes big-endian unless told otherwise, while this format is little-endian.
        out.setByteOrder(QDataStream::LittleEndian);
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        out << origin.latitude << origin.longitude << origin.height;
        // The header takes 64 bytes: three doubles make 24, and 40 more follow, filled with zeros
        // here. Points start right after it.
        out.writeRawData(QByteArray(40, '\0').constData(), 40);
        // Switched after the header, because the stream would otherwise write the floats as
        // doubles. A point is then 8 bytes, two floats of 4.
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        for (const TWorldPoint &point : ring)
            out << point.x << point.y;
        return bytes;
    }

    // The legacy ring and the zone, each given in the reference's own plane.
    void WriteLegacyAndZone()
    {
        // The file's origin lies 500 by 300 away from the reference, so a load that took the
        // points as they stand, without converting between the planes, would put the ring in the
        // wrong place.
        const TGeographicPoint origin = LocalToGeo(TWorldPoint(500.0f, 300.0f), Reference);
        Ring inOriginPlane;
        for (const TWorldPoint &point : m_LegacyRing)
            inOriginPlane.push_back(GeoToLocal(LocalToGeo(point, Reference), origin));
        // A trailing half point is not a point.
        ASSERT_TRUE(TestSupport::WriteFile(Boundaries("old/field.bdy"), Legacy(origin, inOriginPlane) + "\1\2\3\4"));
        // One byte short of the 64-byte header, so this file must yield no boundary.
        ASSERT_TRUE(TestSupport::WriteFile(Boundaries("short.bdy"), QByteArray(63, '\0')));
        ASSERT_TRUE(QDir().mkpath(Path(TSystemSettings::ZonesFolder + "/wet")));
        // The zone has a hole, which should not turn up as a boundary of its own.
        ASSERT_TRUE(WriteShapefile(Zones("wet/zone.shp"), SHPT_POLYGON, {{m_Zone, Reversed(Near(12, 12, 2, 2))}},
                                   Reference));
    }

    void ExpectLegacyAndZone(const TFieldBoundarySet &set)
    {
        const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
        // Two boundaries in this order: the legacy ring as worked ground, then the zone as an
        // excluded area. The short legacy file, the trailing half point and the zone's hole add
        // nothing.
        ASSERT_EQ(boundaries.size(), 2u);
        EXPECT_FALSE(boundaries[0].m_ExclusionHeadland);
        EXPECT_EQ(boundaries[0].m_RegionType, RegionTypeWork);
        ExpectSameRing(boundaries[0].m_LocalRing, m_LegacyRing);
        EXPECT_FALSE(boundaries[1].m_ExclusionHeadland);
        EXPECT_EQ(boundaries[1].m_RegionType, RegionTypeExcluded);
        EXPECT_TRUE(boundaries[1].m_Name.isEmpty());
        ExpectSameRing(boundaries[1].m_LocalRing, m_Zone);
    }

    // Built with Near, which reads the vehicle position. That works in a member initialiser
    // because the base fixture is constructed first.
    const Ring m_LegacyRing = Near(-50, -40, 200, 120);
    const Ring m_Zone = Near(10, 10, 8, 8);
};

TEST_F(FieldFolderTest, ShapefileInTheBoundariesFolderHidesLegacyFilesAndZones)
{
    WriteLegacyAndZone();
    ASSERT_TRUE(QDir().mkpath(Boundaries("nested")));
    // Placed one folder down to show that shapefiles are searched for below the boundaries folder
    // too. Both this set and the legacy files are present, so the count of two below shows that
    // they are not combined.
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(TwoBoundaries(), Boundaries("nested/field.shp")));

    // The set loaded replaces whatever was there, reference point included.
    TFieldBoundarySet set;
    set.SetReferencePoint(LocalToGeo(TWorldPoint(1000.0f, 0.0f), Reference));
    set.AddBoundaryFromRing(Near(0, 0, 3, 3), Attributes("", "stale", false, 0));
    BoundaryHelpers::LoadBoundariesFromShapeFiles(set, m_Folder.path(), Reference);
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    ASSERT_EQ(boundaries.size(), 2u);
    EXPECT_EQ(boundaries[0].m_Category, QStringLiteral("Wheat"));
    EXPECT_EQ(boundaries[1].m_Category, QStringLiteral("Pond"));
    set.AddBoundaryFromRing(Near(0, 0, 3, 3), Attributes("", "", false, 0));
    // The ring added after the load sits at index 2, behind the two loaded ones, and keeps its
    // local coordinates.
    ExpectSameRing(set.GetBoundaries()[2].m_LocalRing, Near(0, 0, 3, 3));
}

TEST_F(FieldFolderTest, OnlyAnExactLowerCaseSuffixCountsAsShapefile)
{
    WriteLegacyAndZone();
    // The suffix is what follows the first dot, so field.v2.shp has the suffix "v2.shp" and is
    // passed over like the other two. This concerns the folder search; a file named directly, as
    // field.2.shp above, does load.
    for (const char *name : {"upper.SHP", "field.v2.shp", "field.shp.bak"})
        ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(TwoBoundaries(), Boundaries("tmp.shp")) &&
                    QFile::rename(Boundaries("tmp.shp"), Boundaries(name)));

    TFieldBoundarySet set;
    set.AddBoundaryFromRing(Near(0, 0, 3, 3), Attributes("", "stale", false, 0));
    // None of the three names counts, so the load falls back to the legacy file and the zone, and
    // the stale boundary is gone.
    BoundaryHelpers::LoadBoundariesFromShapeFiles(set, m_Folder.path(), Reference);
    ExpectLegacyAndZone(set);
}

TEST_F(FieldFolderTest, FileRewrittenByAGISToolLoadsAsSaved)
{
    const TFieldBoundarySet saved = TwoBoundaries();
    TFieldBoundarySet set = saved;
    set.AddBoundaryFromRing(Near(60, 10, 10, 10), Attributes("Obstacle", "Pond", false, RegionTypeExcluded));
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(set, Boundaries("field.shp")));

    // The table as GIS tools write it back: narrower texts in UTF-8, and the integer
    // columns as numbers ('N'), each value aligned right.
    const TTable original = ReadTable(Boundaries("field.dbf"));
    ASSERT_TRUE(QFile::remove(Boundaries("field.dbf")));
    DBFHandle table = DBFCreateEx(QFile::encodeName(Boundaries("field.dbf")).constData(), "UTF-8");
    ASSERT_NE(table, nullptr);
    DBFAddField(table, "Type", FTString, 80, 0);
    DBFAddField(table, "Name", FTString, 80, 0);
    DBFAddField(table, "Headland", FTInteger, 10, 0);
    DBFAddField(table, "Treatment", FTInteger, 10, 0);
    for (int r = 0; r < static_cast<int>(original.rows.size()); ++r) {
        DBFWriteStringAttribute(table, r, 0, original.rows[r][0].toUtf8().constData());
        DBFWriteStringAttribute(table, r, 1, original.rows[r][1].toUtf8().constData());
        // A 1 in this column of width 10 is stored as nine blanks and the digit, so the loader has
        // to accept leading blanks.
        DBFWriteIntegerAttribute(table, r, 2, original.rows[r][2].toInt());
        DBFWriteIntegerAttribute(table, r, 3, original.rows[r][3].toInt());
    }
    DBFClose(table);
    EXPECT_EQ(ReadTable(Boundaries("field.dbf")).types, QByteArray("CCNN"));

    TFieldBoundarySet loaded;
    BoundaryHelpers::LoadBoundariesFromShapeFiles(loaded, m_Folder.path(), Reference);
    ExpectSameBoundaries(loaded.GetBoundaries(), set.GetBoundaries());
}

TEST_F(FieldFolderTest, DamagedFilesGiveTheirWholeRecordsAndAreLoggedOnce)
{
    TFieldBoundarySet set;
    set.SetReferencePoint(Reference);
    set.AddBoundaryFromRing(Near(-50, -50, 100, 100), Attributes("Field", "North", true, RegionTypeWork));
    set.AddBoundaryFromRing(Near(10, 10, 20, 20), Attributes("Obstacle", "Pond", false, RegionTypeExcluded));
    const QString file = Boundaries("field.shp");
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(set, file));
    const QByteArray main = TestSupport::ReadFile(file);
    const QByteArray index = TestSupport::ReadFile(Boundaries("field.shx"));
    const QByteArray rows = TestSupport::ReadFile(Boundaries("field.dbf"));
    SHPHandle shapes = SHPOpen(QFile::encodeName(file).constData(), "rb");
    ASSERT_NE(shapes, nullptr);
    // The second record's points: after its header, type, box, counts and part start.
    const int pondPoints = int(shapes->panRecOffset[1]) + 8 + 44 + 4;
    SHPClose(shapes);
    DBFHandle table = DBFOpen(QFile::encodeName(Boundaries("field.dbf")).constData(), "rb");
    ASSERT_NE(table, nullptr);
    // Rows follow the header at a fixed length, so the second one starts a row length further on.
    // With the widths saved here a row is 1 + 128 + 128 + 1 + 11 = 269 bytes, the first being the
    // deletion mark.
    const int fieldRow = table->nHeaderLength;
    const int rowLength = table->nRecordLength;
    const int pondRow = fieldRow + rowLength;
    DBFClose(table);

    struct TCase
    {
        const char *name;
        // Changes copies of the three files in memory. An index left empty or a table set to null
        // stands for a file that is absent, while a cut table is still written.
        std::function<void(QByteArray &main, QByteArray &index, QByteArray &rows)> damage;
        // The boundaries loaded, by name; the pond without its row has none.
        QStringList names;
    };
    const std::vector<TCase> cases = {
        {"intact", [](QByteArray &, QByteArray &, QByteArray &) {}, {"North", "Pond"}},
        {"main file torn in the pond", [&](QByteArray &m, QByteArray &, QByteArray &) { m.truncate(pondPoints + 20); },
         {"North"}},
        {"main file with a zero-filled tail",
         [](QByteArray &m, QByteArray &, QByteArray &) { m.replace(m.size() - 24, 24, QByteArray(24, '\0')); },
         {"North"}},
        {"0xFF over the pond's points",
         [&](QByteArray &m, QByteArray &, QByteArray &) { m.replace(pondPoints, 32, QByteArray(32, '\xff')); },
         {"North"}},
        {"index missing", [](QByteArray &, QByteArray &i, QByteArray &) { i.clear(); }, {"North", "Pond"}},
        {"index header claiming millions of records",
         [](QByteArray &, QByteArray &i, QByteArray &) {
             // Leaves the 100-byte header without entries and overwrites the file length in it,
             // from which the number of records is worked out. Both boundaries are still expected,
             // so the loader may not rely on that number.
             i.truncate(100);
             const char length[] = {0x02, 0x62, 0x5a, 0x32};
             i.replace(24, 4, QByteArray(length, 4));
         },
         {"North", "Pond"}},
        {"table torn in the pond's row",
         [&](QByteArray &, QByteArray &, QByteArray &r) { r.truncate(pondRow + 40); }, {"North", ""}},
        {"table with a zero-filled tail",
         [&](QByteArray &, QByteArray &, QByteArray &r) { r = r.left(pondRow) + QByteArray(r.size() - pondRow, '\0'); },
         {"North", ""}},
        // A row of garbage before a whole one: its empty cells say nothing of the field.
        {"0xFF over the field's row",
         [&](QByteArray &, QByteArray &, QByteArray &r) { r.replace(fieldRow, rowLength, QByteArray(rowLength, '\xff')); },
         {"", "Pond"}},
        {"table header cut", [](QByteArray &, QByteArray &, QByteArray &r) { r.truncate(20); }, {"", ""}},
        {"table missing", [](QByteArray &, QByteArray &, QByteArray &r) { r = QByteArray(); }, {"", ""}},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Starts from the intact bytes in each round, so damage from one case does not carry over
        // into the next.
        QByteArray damagedMain = main;
        QByteArray damagedIndex = index;
        QByteArray damagedRows = rows;
        test.damage(damagedMain, damagedIndex, damagedRows);
        ASSERT_TRUE(TestSupport::WriteFile(file, damagedMain));
        // Removed first, as the case of a missing table would otherwise find the one from the
        // round before. The same goes for the index below.
        QFile::remove(Boundaries("field.dbf"));
        // Tests for null and not for empty, so that a missing table and one that is merely cut
        // remain different cases.
        if (!damagedRows.isNull()) {
            ASSERT_TRUE(TestSupport::WriteFile(Boundaries("field.dbf"), damagedRows));
        }
        QFile::remove(Boundaries("field.shx"));
        if (!damagedIndex.isEmpty()) {
            ASSERT_TRUE(TestSupport::WriteFile(Boundaries("field.shx"), damagedIndex));
        }

        const TCapturedUserLog log;
        TFieldBoundarySet loaded;
        BoundaryHelpers::LoadBoundariesFromShapeFiles(loaded, m_Folder.path(), Reference);
        const std::vector<TFieldBoundary> boundaries = loaded.GetBoundaries();
        QStringList names;
        for (const TFieldBoundary &boundary : boundaries) {
            names << boundary.m_Name;
            // The field of 100 by 100 has an area of 10000, so 10001 leaves room for rounding.
            // Points overwritten with 0xFF are not numbers and would show here as a non-finite
            // area.
            EXPECT_TRUE(std::isfinite(boundary.m_Area) && boundary.m_Area < 10001.0f) << boundary.m_Area;
        }
        EXPECT_EQ(names, test.names);
        ASSERT_FALSE(boundaries.empty());
        EXPECT_EQ(boundaries[0].m_Category, test.names[0].isEmpty() ? QString() : QStringLiteral("Field"));
        // Holds with the row and without it: the saved value is true, and so is the default.
        EXPECT_TRUE(boundaries[0].m_ExclusionHeadland);
        // The field is worked ground only when its row says so; the pond never is, with
        // its row or without.
        EXPECT_EQ(boundaries[0].m_RegionType, test.names[0].isEmpty() ? RegionTypeExcluded : RegionTypeWork);
        if (boundaries.size() > 1)
            EXPECT_EQ(boundaries[1].m_RegionType, RegionTypeExcluded);
        // Compared as a string, since the name is a plain character pointer.
        if (test.name == std::string("intact"))
            EXPECT_TRUE(log.Messages(file).isEmpty());
        else
            EXPECT_FALSE(log.Messages(file).isEmpty());
    }
}

TEST_F(FieldFolderTest, SaveCutShortBetweenRenamesLoadsItsOwnFiles)
{
    // The older set in place, then a newer one whose main file was renamed into place
    // while its table and index still lie under their temporary names.
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(TwoBoundaries(), Boundaries("field.shp")));
    TFieldBoundarySet newer;
    newer.SetReferencePoint(Reference);
    newer.AddBoundaryFromRing(Near(0, 0, 30, 30), Attributes("Grass", "Newer", false, RegionTypeExcluded));
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(newer, Path("newer/field.shp")));
    // QFile::rename does not overwrite, so the older main file is removed before the newer one
    // takes its name.
    ASSERT_TRUE(QFile::remove(Boundaries("field.shp")));
    ASSERT_TRUE(QFile::rename(Path("newer/field.shp"), Boundaries("field.shp")));
    ASSERT_TRUE(QFile::rename(Path("newer/field.dbf"), Boundaries("field_temp.dbf")));
    ASSERT_TRUE(QFile::rename(Path("newer/field.shx"), Boundaries("field_temp.shx")));

    const TCapturedUserLog log;
    TFieldBoundarySet loaded;
    BoundaryHelpers::LoadBoundariesFromShapeFiles(loaded, m_Folder.path(), Reference);
    std::vector<TFieldBoundary> boundaries = loaded.GetBoundaries();
    ASSERT_EQ(boundaries.size(), 1u);
    EXPECT_EQ(boundaries[0].m_Name, QStringLiteral("Newer"));
    EXPECT_EQ(boundaries[0].m_RegionType, RegionTypeExcluded);
    // Files picked up under their temporary names are whole, so the load reports nothing to the
    // operator.
    EXPECT_TRUE(log.Messages(Boundaries("field.shp")).isEmpty());

    // The next save puts them in place first; a save that then fails to write keeps them.
    ASSERT_TRUE(QDir().mkpath(Boundaries("field_temp.prj")));
    EXPECT_FALSE(BoundaryHelpers::SaveBoundaryToShapeFile(TwoBoundaries(), Boundaries("field.shp")));
    ASSERT_TRUE(QDir(Boundaries("field_temp.prj")).removeRecursively());
    EXPECT_EQ(Names(Path(TSystemSettings::BoundariesFolder)),
              QStringList({"field.cpg", "field.dbf", "field.prj", "field.shp", "field.shx"}));
    boundaries = BoundaryHelpers::LoadBoundaryShapeFile(Boundaries("field.shp"), Reference).GetBoundaries();
    ASSERT_EQ(boundaries.size(), 1u);
    EXPECT_EQ(boundaries[0].m_Name, QStringLiteral("Newer"));
}

TEST_F(FieldFolderTest, SaveCutShortBeforeItsRenamesLeavesTheOlderSet)
{
    TFieldBoundarySet newer;
    newer.SetReferencePoint(Reference);
    newer.AddBoundaryFromRing(Near(0, 0, 30, 30), Attributes("Grass", "Newer", false, RegionTypeExcluded));
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(newer, Path("newer/field.shp")));

    // The file system lists a folder in an order of its own: of several names, some list
    // the temporary main file before the one it was to replace.
    for (const QString name : {"field", "north", "b", "c7", "west", "12"}) {
        SCOPED_TRACE(name.toStdString());
        const QString fieldFolder = Path("fields/" + name);
        const QString base = fieldFolder + "/" + TSystemSettings::BoundariesFolder + "/" + name;
        ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(TwoBoundaries(), base + ".shp"));
        // The newer set written under the temporary names, its index torn.
        ASSERT_TRUE(QFile::copy(Path("newer/field.shp"), base + "_temp.shp"));
        ASSERT_TRUE(QFile::copy(Path("newer/field.dbf"), base + "_temp.dbf"));
        const QByteArray index = TestSupport::ReadFile(Path("newer/field.shx"));
        // Shorter than the index's 100-byte header, as if the save had stopped while writing it.
        ASSERT_TRUE(TestSupport::WriteFile(base + "_temp.shx", index.left(60)));

        TFieldBoundarySet loaded;
        BoundaryHelpers::LoadBoundariesFromShapeFiles(loaded, fieldFolder, Reference);
        const std::vector<TFieldBoundary> boundaries = loaded.GetBoundaries();
        ASSERT_EQ(boundaries.size(), 2u);
        EXPECT_EQ(boundaries[0].m_Category, QStringLiteral("Wheat"));
        EXPECT_EQ(boundaries[1].m_Category, QStringLiteral("Pond"));
        // Loading the file by its own name must also ignore the temporaries beside it, not just
        // the search through the folder.
        EXPECT_EQ(BoundaryHelpers::LoadBoundaryShapeFile(base + ".shp", Reference).GetBoundaries().size(), 2u);

        // The next save removes what the cut left.
        ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(newer, base + ".shp"));
        EXPECT_EQ(Names(QFileInfo(base).path()),
                  QStringList({name + ".cpg", name + ".dbf", name + ".prj", name + ".shp", name + ".shx"}));
    }
}

TEST_F(FieldFolderTest, DamagedZoneFileGivesItsWholeRingsAndIsLoggedOnce)
{
    const QString zone = Zones("wet.shp");
    ASSERT_TRUE(QDir().mkpath(Path(TSystemSettings::ZonesFolder)));
    ASSERT_TRUE(WriteShapefile(zone, SHPT_POLYGON, {{m_Zone}, {Near(40, 40, 5, 5)}}, Reference));
    const QByteArray main = TestSupport::ReadFile(zone);
    // A point takes 16 bytes, so cutting 20 removes the last point of the second ring and part of
    // the one before. The first ring lies wholly ahead of the cut.
    ASSERT_TRUE(TestSupport::WriteFile(zone, main.left(main.size() - 20)));

    const TCapturedUserLog log;
    TFieldBoundarySet set;
    BoundaryHelpers::LoadBoundariesFromShapeFiles(set, m_Folder.path(), Reference);
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    ASSERT_EQ(boundaries.size(), 1u);
    ExpectSameRing(boundaries[0].m_LocalRing, m_Zone);
    // The path from folder search to ring reading must report the damage a single time, so the
    // operator does not see the same file twice.
    EXPECT_EQ(log.Messages(zone).size(), 1);
}

TEST_F(FieldFolderTest, EmptyFieldFolderGivesAnEmptySet)
{
    TFieldBoundarySet set;
    set.AddBoundaryFromRing(Near(0, 0, 3, 3), Attributes("", "stale", false, 0));
    // Neither subfolder exists here. The load still clears the set, so boundaries of a field
    // opened earlier do not remain.
    BoundaryHelpers::LoadBoundariesFromShapeFiles(set, m_Folder.path(), Reference);
    EXPECT_TRUE(set.GetBoundaries().empty());
}

} // namespace

} // namespace boundary_helpers_test
