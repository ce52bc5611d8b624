/*
 * Checks the reading and writing of shapefiles and their dBASE tables against shapelib, in both
 * directions: what EsriShapeFile and EsriDbfFile write is read with shapelib, and what shapelib
 * writes is opened with them. Further tests tear, overwrite or swap bytes in whole files and check
 * that intact records and rows survive in their places while IsDamaged reports the loss. Files
 * live in temporary folders, one for each test, and AddRings builds the polygon files. The byte
 * offsets used for the damage follow the fixed layout of the formats, so they hold for polygons
 * with one part.
 */
#include "EsriDbfCharacterField.h"
#include "EsriDbfIntegerField.h"
#include "EsriPolygonShape.h"
#include "EsriShapeFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using Ring = std::vector<tagEsriPoint>;

using TestSupport::ReadFile;
using TestSupport::WriteFile;

// A polygon file of the given rings, one record each, built through the stand-in.
void AddRings(EsriShapeFile &file, const std::vector<Ring> &rings)
{
    // The shape type goes into the header before records are added, and UpdateShapeFile runs once
    // at the end to bring the derived data up to date.
    tagESRIShapeFileHeader header;
    header.shapeType = SHPT_POLYGON;
    file.SetHeader(header);
    for (size_t i = 0; i < rings.size(); ++i) {
        // The record and its shape are allocated here and handed over by pointer; nothing in this
        // function or its callers deletes them.
        auto *record = new EsriRecord;
        record->SetRecordNumber(static_cast<int>(i) + 1);
        auto *shape = new EsriPolygonShape;
        shape->SetPolygon(tagEsriPolygon());
        record->AddShape(shape);
        file.AddRecord(record);
        for (size_t k = 0; k < rings[i].size(); ++k) {
            // The reference names the record, two inner levels that are both 0 for a single ring,
            // and the position of the point. Position k equals the number of points already there,
            // so each call appends.
            const tagEsriPointReference reference{static_cast<int>(i), 0, 0, static_cast<int>(k)};
            // The false puts off the update, which the call after the loop makes up for. A failed
            // ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(file.AddPoint(rings[i][k], reference, false));
        }
    }
    file.UpdateShapeFile();
}

class EsriShapeFileTest : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return m_Folder.filePath(name); }
    QStringList Entries() const
    {
        // Hidden entries are listed too, so a temporary file left behind by a write shows up in
        // the comparison. Sorting by name makes the order fixed.
        return QDir(m_Folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_Folder;
    // Both rings run clockwise, as outer rings of a shapefile do, and do not repeat their first
    // point at the end. The tests count on these 4 and 3 points and on coordinates that differ
    // between the rings.
    const Ring m_Square{{10.0, 50.0}, {10.0, 50.001}, {10.001, 50.001}, {10.001, 50.0}};
    const Ring m_Triangle{{11.0, 51.0}, {11.0, 51.002}, {11.003, 51.0}};
};

TEST_F(EsriShapeFileTest, WrittenFilesReadBackThroughShapelib)
{
    EsriShapeFile file;
    AddRings(file, {m_Square, m_Triangle});
    // Each file goes to exactly the name asked for, whatever shapelib would have called it.
    ASSERT_TRUE(file.Emit(Path("field_temp.shp")));
    ASSERT_TRUE(file.EmitIndexFile(Path("other.idx")));
    // SHPOpen needs the index under the main file's base name, so the index written as other.idx
    // is copied there. The copy also proves that its content does not depend on its name.
    ASSERT_TRUE(QFile::copy(Path("other.idx"), Path("field_temp.shx")));
    EXPECT_EQ(Entries(), QStringList({"field_temp.shp", "field_temp.shx", "other.idx"}));
    // The header counts the file length in 16-bit words, hence the factor of 2 against the size in
    // bytes.
    EXPECT_EQ(file.GetHeader().fileLength * 2, QFileInfo(Path("field_temp.shp")).size());

    SHPHandle handle = SHPOpen(QFile::encodeName(Path("field_temp.shp")).constData(), "rb");
    ASSERT_NE(handle, nullptr);
    int count = 0;
    int type = 0;
    double minimum[4];
    double maximum[4];
    SHPGetInfo(handle, &count, &type, minimum, maximum);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(type, SHPT_POLYGON);
    // Index 0 is x and index 1 is y. The smallest x comes from the square and the largest y from
    // the triangle, so the box must span both records.
    EXPECT_DOUBLE_EQ(minimum[0], 10.0);
    EXPECT_DOUBLE_EQ(maximum[1], 51.002);

    const std::vector<Ring> rings{m_Square, m_Triangle};
    for (int i = 0; i < count; ++i) {
        SHPObject *object = SHPReadObject(handle, i);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->nParts, 1);
        ASSERT_EQ(object->nVertices, static_cast<int>(rings[i].size()));
        // The stored order, not rewound.
        for (int k = 0; k < object->nVertices; ++k) {
            EXPECT_DOUBLE_EQ(object->padfX[k], rings[i][k].x);
            EXPECT_DOUBLE_EQ(object->padfY[k], rings[i][k].y);
        }
        SHPDestroyObject(object);
    }
    SHPClose(handle);
}

TEST_F(EsriShapeFileTest, TableReadsBackThroughShapelib)
{
    EsriShapeFile file;
    file.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make("Name", 'C', 128, 0));
    file.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make("Headland", 'I', 4, 0));
    // The name holds a byte above 0x7f, which has to pass through unchanged, and the second row
    // covers empty text and a negative number of three characters in a field of four.
    for (const auto &[name, headland] : std::vector<std::pair<QByteArray, int>>{{"North \xe9", 1}, {"", -12}}) {
        EsriDbfRecord record;
        record.AddField(EsriDbfCharacterField(name));
        record.AddField(EsriDbfIntegerField(headland));
        file.AddDbfRecord(record);
    }
    // The arguments are day, month and year; they come back as the date bytes checked at the end
    // of the test.
    file.BuildDbfHeader(16, 12, 2026);
    ASSERT_TRUE(file.GetDbfFile()->Write(Path("t.dbf")));

    DBFHandle table = DBFOpen(QFile::encodeName(Path("t.dbf")).constData(), "rb");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(DBFGetFieldCount(table), 2);
    // shapelib gives field names of up to 11 characters, so the buffer has 12 bytes with the
    // terminator. decimals starts at -1 so that the expected 0 must have been written by the call.
    char name[12];
    int width = 0;
    int decimals = -1;
    DBFGetFieldInfo(table, 1, name, &width, &decimals);
    EXPECT_STREQ(name, "Headland");
    EXPECT_EQ(width, 4);
    EXPECT_EQ(decimals, 0);
    EXPECT_EQ(DBFGetNativeFieldType(table, 0), 'C');
    EXPECT_EQ(DBFGetNativeFieldType(table, 1), 'I');
    ASSERT_EQ(DBFGetRecordCount(table), 2);
    EXPECT_STREQ(DBFReadStringAttribute(table, 0, 0), "North \xe9");
    EXPECT_EQ(DBFReadIntegerAttribute(table, 0, 1), 1);
    EXPECT_EQ(DBFReadIntegerAttribute(table, 1, 1), -12);
    DBFClose(table);

    // Year since 1900, month and day.
    QFile bytes(Path("t.dbf"));
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    // mid(1) skips the version byte in front of the date. 2026 - 1900 = 126 is 0x7e, month 12 is
    // 0x0c and day 16 is 0x10.
    EXPECT_EQ(bytes.read(4).mid(1), QByteArray("\x7e\x0c\x10"));
}

TEST_F(EsriShapeFileTest, OpenReadsEveryPartOfEveryRecordMadeByShapelib)
{
    SHPHandle handle = SHPCreate(QFile::encodeName(Path("parts.shp")).constData(), SHPT_POLYGON);
    ASSERT_NE(handle, nullptr);
    // The first seven points belong to one object: a square from 0 to 4 and, from point 4 on, a
    // triangle inside it that runs the other way, as a hole does. The last three points are the
    // ring of the third object.
    const double x[] = {0, 0, 4, 4, 1, 2, 2, 7, 7, 8};
    const double y[] = {0, 4, 4, 0, 1, 1, 2, 7, 8, 7};
    const int starts[] = {0, 4};
    SHPObject *twoParts = SHPCreateObject(SHPT_POLYGON, -1, 2, starts, nullptr, 7, x, y, nullptr, nullptr);
    // A null shape between the two polygons takes up a record but has no ring, so record numbers
    // and polygon numbers drift apart.
    SHPObject *none = SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr);
    SHPObject *one = SHPCreateSimpleObject(SHPT_POLYGON, 3, x + 7, y + 7, nullptr);
    for (SHPObject *object : {twoParts, none, one}) {
        // The shape number -1 appends the object as a new record.
        EXPECT_GE(SHPWriteObject(handle, -1, object), 0);
        SHPDestroyObject(object);
    }
    // Closing makes shapelib write the final headers, so it has to come before the file is opened
    // again.
    SHPClose(handle);

    EsriShapeFile file;
    ASSERT_TRUE(file.Open(Path("parts.shp")));
    EXPECT_EQ(file.GetHeader().shapeType, SHPT_POLYGON);
    EXPECT_EQ(file.GetHeader().fileLength * 2, QFileInfo(Path("parts.shp")).size());
    EXPECT_DOUBLE_EQ(file.GetBounds().xMaximum, 8.0);
    EXPECT_DOUBLE_EQ(file.GetBounds().yMaximum, 8.0);
    EXPECT_EQ(file.GetNumberOfRecords(), 3);
    ASSERT_EQ(file.GetNumberOfPolygonReferences(), 3);
    // Polygons are counted over the whole file. Polygons 0 and 1 are the two parts of record 0,
    // polygon 2 belongs to record 2 because record 1 is empty, and a number past the end gives -1.
    EXPECT_EQ(file.GetPolygonRecord(0), 0);
    EXPECT_EQ(file.GetPolygonRecord(1), 0);
    EXPECT_EQ(file.GetPolygonRecord(2), 2);
    EXPECT_EQ(file.GetPolygonRecord(3), -1);
    EXPECT_EQ(file.GetPolygons()[1].GetNumberOfPoints(), 3);
    // Point 2 of the second part is point 4 + 2 = 6 of the arrays, which is (2, 2).
    EXPECT_DOUBLE_EQ(file.GetPolygons()[1].GetPoints()[2].y, 2.0);
    EXPECT_DOUBLE_EQ(file.GetPolygons()[2].GetPoints()[0].x, 7.0);

    // What was read writes back the same.
    ASSERT_TRUE(file.Emit(Path("again.shp")));
    EXPECT_EQ(QFileInfo(Path("again.shp")).size(), QFileInfo(Path("parts.shp")).size());

    file.Close();
    EXPECT_EQ(file.GetNumberOfRecords(), 0);
    EXPECT_EQ(file.GetNumberOfPolygonReferences(), 0);
}

TEST_F(EsriShapeFileTest, OpenFailures)
{
    EsriShapeFile file;
    AddRings(file, {m_Square});
    // The main file is written without EmitIndexFile, so no .shx lies beside it.
    ASSERT_TRUE(file.Emit(Path("lonely.shp")));

    // Without its index the main file's records are read one after another.
    ASSERT_TRUE(file.Open(Path("lonely.shp")));
    EXPECT_EQ(file.GetNumberOfPolygonReferences(), 1);
    // A missing index costs no records here but still counts as damage. The failed open that
    // follows must clear the flag again, so it does not carry over from one file to the next.
    EXPECT_TRUE(file.IsDamaged());
    EXPECT_FALSE(file.Open(Path("missing.shp")));
    EXPECT_FALSE(file.IsDamaged());
    // A header that is no shapefile's.
    ASSERT_TRUE(QFile::copy(Path("lonely.shp"), Path("header.shp")));
    QFile header(Path("header.shp"));
    ASSERT_TRUE(header.open(QIODevice::ReadWrite));
    // ReadWrite keeps the existing content, so just the first four bytes, the file code, turn to
    // zero and the rest of the header stays valid.
    header.write(QByteArray(4, '\0'));
    header.close();
    EXPECT_FALSE(file.Open(Path("header.shp")));
    // The same object had a record from lonely.shp before; a failed open must not leave old
    // records behind.
    EXPECT_EQ(file.GetNumberOfRecords(), 0);

    SHPHandle handle = SHPCreate(QFile::encodeName(Path("points.shp")).constData(), SHPT_POINT);
    // With one vertex, the addresses of a single x and y serve as arrays of length one.
    SHPObject *point = SHPCreateSimpleObject(SHPT_POINT, 1, &m_Square[0].x, &m_Square[0].y, nullptr);
    SHPWriteObject(handle, -1, point);
    SHPDestroyObject(point);
    SHPClose(handle);
    // A point file opens; it has no rings.
    ASSERT_TRUE(file.Open(Path("points.shp")));
    EXPECT_EQ(file.GetHeader().shapeType, SHPT_POINT);
    EXPECT_EQ(file.GetNumberOfPolygonReferences(), 0);
}

TEST_F(EsriShapeFileTest, AddPointRefusesReferencesOutsideTheFile)
{
    EsriShapeFile file;
    AddRings(file, {m_Triangle});
    const tagEsriPoint point{1.0, 2.0};
    // Each reference goes wrong in one place: a record that does not exist or is negative, each of
    // the inner levels, and the point position. The triangle has 3 points, so position 3 would
    // append and 4 is the first one refused.
    for (const tagEsriPointReference &reference : {tagEsriPointReference{1, 0, 0, 0}, tagEsriPointReference{-1, 0, 0, 0},
                                                   tagEsriPointReference{0, 1, 0, 0}, tagEsriPointReference{0, 0, 1, 0},
                                                   tagEsriPointReference{0, 0, 0, 4}})
        EXPECT_FALSE(file.AddPoint(point, reference, true));
    EXPECT_EQ(file.GetPolygons()[0].GetNumberOfPoints(), 3);

    // Update at once: the new first point is there without a separate update.
    ASSERT_TRUE(file.AddPoint(point, {0, 0, 0, 0}, true));
    EXPECT_EQ(file.GetPolygons()[0].GetNumberOfPoints(), 4);
    EXPECT_DOUBLE_EQ(file.GetPolygons()[0].GetPoints()[0].y, 2.0);
    // The inserted x of 1.0 lies west of the triangle, which starts at 11.0, so the bounds must
    // have been worked out again.
    EXPECT_DOUBLE_EQ(file.GetBounds().xMinimum, 1.0);
}

TEST_F(EsriShapeFileTest, FailedWritesLeaveTheDestinationAlone)
{
    EsriShapeFile file;
    AddRings(file, {m_Square});
    EXPECT_FALSE(file.Emit(Path("no/such/folder/a.shp")));
    EXPECT_FALSE(file.EmitIndexFile(Path("no/such/folder/a.shx")));

    EsriDbfFile table;
    table.AddFieldDescriptor(tagEsriDbfFieldDescriptor::Make("Treatment", 'N', 4, 0));
    // The temporary QFile creates an empty file and closes it when it is destroyed at the end of
    // the statement.
    ASSERT_TRUE(QFile(Path("old.dbf")).open(QIODevice::WriteOnly));
    EXPECT_FALSE(table.Write(Path("no/such/folder/old.dbf")));
    EXPECT_EQ(QFileInfo(Path("old.dbf")).size(), 0);
    // Neither the missing folders nor a partly written file may appear after the failed writes.
    EXPECT_EQ(Entries(), QStringList({"old.dbf"}));
}

TEST_F(EsriShapeFileTest, AValueWiderThanItsFieldIsLeftOutOfItsCellNotCutAndTheOthersAreWritten)
{
    EsriDbfFile table;
    table.AddFieldDescriptor(tagEsriDbfFieldDescriptor::Make("Treatment", 'N', 4, 0));
    // The field is 4 characters wide and 12345 needs 5. Cutting it would store 1234, a believable
    // but wrong number, so the cell is left blank. Write still succeeds and counts the refused
    // value, and the rows before and after keep their numbers.
    for (const int value : {12, 12345, 7}) {
        EsriDbfRecord record;
        record.AddField(EsriDbfIntegerField(value));
        table.AddRecord(record);
    }
    ASSERT_TRUE(table.Write(Path("t.dbf")));
    EXPECT_EQ(table.GetRefusedValues(), 1);
    EsriDbfFile read;
    ASSERT_TRUE(read.Open(Path("t.dbf")));
    ASSERT_EQ(read.GetNumberOfRecords(), 3);
    EXPECT_EQ(read.GetRecord(0)->GetField(0)->GetText().trimmed(), "12");
    EXPECT_EQ(read.GetRecord(1)->GetField(0)->GetText().trimmed(), "") << "never 1234";
    EXPECT_EQ(read.GetRecord(2)->GetField(0)->GetText().trimmed(), "7");
}

TEST_F(EsriShapeFileTest, TheCodePageIsWrittenBesideTheTableAndReadBack)
{
    EsriDbfFile table;
    table.SetCodePage("UTF-8");
    table.AddFieldDescriptor(tagEsriDbfFieldDescriptor::Make("Name", 'C', 20, 0));
    ASSERT_TRUE(table.Write(Path("t.dbf")));
    EsriDbfFile read;
    ASSERT_TRUE(read.Open(Path("t.dbf")));
    // Setting the code page on the written table does not put it into the .dbf, so the reader
    // finds none until a .cpg file lies beside it.
    EXPECT_TRUE(read.GetCodePage().isEmpty()) << "the table alone names no code page";
    ASSERT_TRUE(TestSupport::WriteFile(Path("t.cpg"), "UTF-8\n"));
    ASSERT_TRUE(read.Open(Path("t.dbf")));
    // The line break at the end of the .cpg text does not keep the code page from being
    // recognised.
    EXPECT_TRUE(read.IsUtf8());
    // A table with no code page set carries a language mark of its own, which is read as LDID/87.
    // Opening it with the same reader also shows that UTF-8 from the previous table is dropped.
    EsriDbfFile plain;
    ASSERT_TRUE(plain.Write(Path("p.dbf")));
    ASSERT_TRUE(read.Open(Path("p.dbf")));
    EXPECT_EQ(read.GetCodePage(), "LDID/87");
    EXPECT_FALSE(read.IsUtf8());
}

// Three polygon records of 4, 3 and 4 points with their index, as the stand-in writes them.
struct TDamageCase
{
    const char *name;
    // Changes copies of the two files in place. It gets the index as well as the main file because
    // some cases look up a record's offset there before they damage the main file.
    std::function<void(QByteArray &main, QByteArray &index)> damage;
    // When false, no .shx file is written for the case.
    bool withIndex;
    // The points of each record read; 0 for a record read without shapes.
    std::vector<int> points;
};

QByteArray BigEndian(std::int32_t value)
{
    // Lengths and offsets in the file header and the index are stored with the most significant
    // byte first, whatever the machine's order.
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Where record i starts in the main file, as the intact index gives it.
int RecordOffset(const QByteArray &index, int i)
{
    // The index has a header of 100 bytes and then 8 bytes for each record, the first four of them
    // the offset in 16-bit words. For record 1 these are bytes 108 to 111; record 0 with 4 points
    // takes 8 + 44 + 4 + 64 = 120 bytes from byte 100, so the result is 220.
    return 2 * qFromBigEndian<std::int32_t>(index.constData() + 100 + 8 * i);
}

TEST_F(EsriShapeFileTest, DamagedFilesGiveEveryWholeRecordInItsPlace)
{
    const Ring far{{12.0, 52.0}, {12.0, 52.001}, {12.001, 52.001}, {12.001, 52.0}};
    EsriShapeFile written;
    AddRings(written, {m_Square, m_Triangle, far});
    ASSERT_TRUE(written.Emit(Path("intact.shp")));
    ASSERT_TRUE(written.EmitIndexFile(Path("intact.shx")));
    const QByteArray main = ReadFile(Path("intact.shp"));
    const QByteArray index = ReadFile(Path("intact.shx"));
    // The first point of record 1: after its header, type, box and the two counts, and its one part start.
    const int secondFirstPoint = RecordOffset(index, 1) + 8 + 44 + 4;

    // The records start at bytes 100, 220 and 324. Cutting at 324 + 60 leaves record 2 only 4
    // bytes of its first point; the zeroed 16 bytes at the end turn its last point into (0, 0),
    // outside its box. The index claiming millions of records keeps just its 100 header bytes, so
    // its length must not be believed. The shifted entry points 4 words, or 8 bytes, past the
    // start of record 1. In the index cases the main file is whole, so its records must all be
    // found.
    const std::vector<TDamageCase> cases = {
        {"intact", [](QByteArray &, QByteArray &) {}, true, {4, 3, 4}},
        {"main file torn in its last record",
         [&](QByteArray &m, QByteArray &i) { m.truncate(RecordOffset(i, 2) + 60); }, true, {4, 3, 0}},
        {"zero-filled tail", [](QByteArray &m, QByteArray &) { m.replace(m.size() - 16, 16, QByteArray(16, '\0')); },
         true, {4, 3, 0}},
        {"0xFF over a point",
         [&](QByteArray &m, QByteArray &) { m.replace(secondFirstPoint, 16, QByteArray(16, '\xff')); }, true,
         {4, 0, 4}},
        {"zeroed record header",
         [&](QByteArray &m, QByteArray &i) { m.replace(RecordOffset(i, 1), 8, QByteArray(8, '\0')); }, true,
         {4, 0, 4}},
        {"index missing", [](QByteArray &, QByteArray &) {}, false, {4, 3, 4}},
        {"index header claiming millions of records",
         [](QByteArray &, QByteArray &i) { i = i.left(24) + BigEndian((100 + 8 * 10000000) / 2) + i.mid(28, 72); },
         true, {4, 3, 4}},
        {"index entry into the middle of a record",
         [](QByteArray &, QByteArray &i) { i.replace(108, 4, BigEndian(RecordOffset(i, 1) / 2 + 4)); }, true,
         {4, 3, 4}},
        {"index of another main file",
         [](QByteArray &, QByteArray &i) { i = i.left(108); i.replace(24, 4, BigEndian(108 / 2)); }, true,
         {4, 3, 4}},
    };
    for (const TDamageCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from fresh copies, so damage does not add up from one case to the next.
        QByteArray damagedMain = main;
        QByteArray damagedIndex = index;
        test.damage(damagedMain, damagedIndex);
        // An index left by the previous case would otherwise be picked up in the case that runs
        // without one.
        QFile::remove(Path("case.shx"));
        ASSERT_TRUE(WriteFile(Path("case.shp"), damagedMain));
        if (test.withIndex) {
            ASSERT_TRUE(WriteFile(Path("case.shx"), damagedIndex));
        }

        EsriShapeFile file;
        ASSERT_TRUE(file.Open(Path("case.shp")));
        // Any change to either file, and a missing index, must be reported, even where no record
        // is lost; the intact pair must not be.
        EXPECT_EQ(file.IsDamaged(), damagedMain != main || damagedIndex != index || !test.withIndex);
        ASSERT_EQ(file.GetNumberOfRecords(), static_cast<int>(test.points.size()));
        std::vector<int> points;
        for (int p = 0; p < file.GetNumberOfPolygonReferences(); ++p) {
            // Growing the list to the polygon's record fills skipped records with 0. With polygons
            // in records 0 and 2 it goes from {4} to {4, 0, 4}. This works because each record has
            // one ring and the polygons come in record order.
            points.resize(file.GetPolygonRecord(p) + 1);
            points.back() = file.GetPolygons()[p].GetNumberOfPoints();
        }
        // Records without a polygon at the end have not been reached by the loop; this adds their
        // zeros.
        points.resize(test.points.size());
        EXPECT_EQ(points, test.points);
    }
}

TEST_F(EsriShapeFileTest, PointsOutsideTheEarthOrTheirBoxAreRefused)
{
    // shapelib makes each record's box from its points; a point put in afterwards lies outside the box.
    struct TCase
    {
        const char *name;
        tagEsriPoint point;
        // When true, the point is patched into the finished file, so that the stored box no longer
        // covers it. Otherwise it is there when shapelib works out the box, and its own value has
        // to be what gets it refused.
        bool afterTheBox;
    };
    const std::vector<TCase> cases = {{"north of the pole", {10.0, 90.5}, false},
                                      {"east of the date line", {180.5, 50.0}, false},
                                      {"not a number", {NAN, 50.0}, false},
                                      {"0 N 0 E outside the box", {0.0, 0.0}, true}};
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Cases that patch the file later start with the ordinary first point (10.0, 50.0), which
        // gives the record a proper box.
        std::vector<double> x{test.afterTheBox ? 10.0 : test.point.x, 10.0, 10.001};
        std::vector<double> y{test.afterTheBox ? 50.0 : test.point.y, 50.001, 50.0};
        // SHPCreate replaces the far.shp of the previous case, so the file holds one record in
        // each pass.
        SHPHandle handle = SHPCreate(QFile::encodeName(Path("far.shp")).constData(), SHPT_POLYGON);
        ASSERT_NE(handle, nullptr);
        SHPObject *object = SHPCreateSimpleObject(SHPT_POLYGON, 3, x.data(), y.data(), nullptr);
        SHPWriteObject(handle, -1, object);
        SHPDestroyObject(object);
        SHPClose(handle);
        if (test.afterTheBox) {
            QByteArray bytes = ReadFile(Path("far.shp"));
            // The first point of the only record: main header, record header, type, box, counts, part start.
            const int first = 100 + 8 + 44 + 4;
            // first is 156, where x takes 8 bytes and y the next 8. The bytes are copied in the
            // machine's order, which matches the little-endian doubles of the format on a
            // little-endian machine.
            std::memcpy(bytes.data() + first, &test.point.x, 8);
            std::memcpy(bytes.data() + first + 8, &test.point.y, 8);
            ASSERT_TRUE(WriteFile(Path("far.shp"), bytes));
        }

        EsriShapeFile file;
        ASSERT_TRUE(file.Open(Path("far.shp")));
        EXPECT_TRUE(file.IsDamaged());
        // The refused ring does not take its record away: the record still counts, so the
        // numbering that ties it to its table row stays intact.
        EXPECT_EQ(file.GetNumberOfRecords(), 1);
        EXPECT_EQ(file.GetNumberOfPolygonReferences(), 0);
    }
}

TEST(EsriDbfFileTest, DamagedTableKeepsItsWholeRows)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("rows.dbf");
    DBFHandle made = DBFCreate(QFile::encodeName(path).constData());
    DBFAddNativeFieldType(made, "Name", 'C', 6, 0);
    for (int r = 0; r < 3; ++r)
        DBFWriteStringAttribute(made, r, 0, QByteArray::number(r).constData());
    DBFClose(made);
    QByteArray intact = ReadFile(path);
    // shapelib ends the table with an end-of-file mark; each row is a flag and six bytes.
    ASSERT_EQ(intact.right(1), QByteArray("\x1a"));
    // Without the mark the file ends with its last row, so positions can be counted back from the
    // end. The intact case thereby also shows that a missing mark is no damage.
    intact.chop(1);
    // A row takes 7 bytes, so the middle row starts at lastRow - 7 and the first at lastRow - 14.
    const int lastRow = intact.size() - 7;

    // The rows read, each with its text: a damaged row before a whole one keeps its place
    // without a value, so that the rows after it keep theirs.
    const std::vector<std::tuple<const char *, QByteArray, QByteArrayList, bool>> cases = {
        {"intact", intact, {"0", "1", "2"}, false},
        {"cut in the last row", intact.left(lastRow + 3), {"0", "1"}, true},
        {"zero-filled last row", intact.left(lastRow) + QByteArray(7, '\0'), {"0", "1"}, true},
        {"garbage in the middle row", intact.left(lastRow - 7) + QByteArray(7, '\xff') + intact.mid(lastRow),
         {"0", "", "2"}, true},
        {"garbage in the first two rows", QByteArray(intact).replace(lastRow - 14, 14, QByteArray(14, 'x')),
         {"", "", "2"}, true},
    };
    for (const auto &[name, bytes, texts, damaged] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteFile(path, bytes));
        EsriDbfFile table;
        ASSERT_TRUE(table.Open(path));
        EXPECT_EQ(table.IsDamaged(), damaged);
        // Damaged rows at the end are dropped, so a cut last row leaves 2 records, while garbage
        // before a whole row leaves all 3 with empty text in the damaged places.
        ASSERT_EQ(table.GetNumberOfRecords(), texts.size());
        for (int r = 0; r < texts.size(); ++r)
            EXPECT_EQ(table.GetRecord(r)->GetField(0)->GetText(), texts[r]);
    }
    // A header cut short is no table.
    ASSERT_TRUE(WriteFile(path, intact.left(20)));
    EsriDbfFile table;
    EXPECT_FALSE(table.Open(path));
}

TEST(EsriDbfFileTest, OpenReadsATableMadeByShapelib)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath("made.dbf"));
    DBFHandle made = DBFCreate(path.constData());
    DBFAddNativeFieldType(made, "Type", 'C', 10, 0);
    DBFAddNativeFieldType(made, "Headland", 'I', 4, 0);
    // shapelib stores a double field as type N, which the checks on descriptor 2 rely on.
    DBFAddField(made, "Rate", FTDouble, 8, 2);
    DBFWriteStringAttribute(made, 0, 0, "  lead");
    // Writes the raw cell text, already padded to the field's width of 4, without any number
    // formatting by shapelib.
    DBFWriteAttributeDirectly(made, 0, 1, const_cast<char *>("   7"));
    DBFWriteDoubleAttribute(made, 0, 2, 12.5);
    DBFWriteStringAttribute(made, 1, 0, "x");
    DBFWriteNULLAttribute(made, 1, 1);
    DBFWriteNULLAttribute(made, 1, 2);
    DBFClose(made);

    EsriDbfFile table;
    ASSERT_TRUE(table.Open(folder.filePath("made.dbf")));
    ASSERT_EQ(table.GetNumberOfFieldDescriptors(), 3);
    EXPECT_EQ(table.GetFieldDescriptor(2)->type, 'N');
    EXPECT_EQ(table.GetFieldDescriptor(2)->length, 8);
    EXPECT_EQ(table.GetFieldDescriptor(2)->decimalCount, 2);
    // Positions past the end give a null pointer, for descriptors as for the records and fields
    // below.
    EXPECT_EQ(table.GetFieldDescriptor(3), nullptr);
    // Names are matched whole and with their case; a miss gives -1, not the closest field.
    EXPECT_EQ(table.GetFieldIndex("Headland"), 1);
    EXPECT_EQ(table.GetFieldIndex("headland"), -1);
    EXPECT_EQ(table.GetFieldIndex("Head"), -1);
    ASSERT_EQ(table.GetNumberOfRecords(), 2);
    EXPECT_EQ(table.GetRecord(2), nullptr);

    const EsriDbfRecord *first = table.GetRecord(0);
    ASSERT_EQ(first->GetNumberOfFields(), 3);
    // The casts check that reading picks the field class by the column's type, so callers can
    // reach the typed value.
    const auto *type = dynamic_cast<const EsriDbfCharacterField *>(first->GetField(0));
    ASSERT_NE(type, nullptr);
    // Blanks in front of text belong to the value and are kept; the padding behind it is not.
    EXPECT_EQ(type->GetText(), QByteArray("  lead"));
    const auto *headland = dynamic_cast<const EsriDbfIntegerField *>(first->GetField(1));
    ASSERT_NE(headland, nullptr);
    EXPECT_EQ(headland->GetValue(), 7);
    EXPECT_EQ(first->GetField(2)->GetType(), 'N');
    char text[3];
    // The buffer holds two characters and the terminator, so 12.50 is cut to 12. The blanks that
    // pad the number on the left must be gone before the cut, or they would fill the buffer.
    first->GetField(2)->CopyText(text, sizeof text);
    EXPECT_STREQ(text, "12");
    EXPECT_EQ(first->GetField(3), nullptr);
    // A null integer cell still gives an integer field, with the value 0.
    EXPECT_EQ(dynamic_cast<const EsriDbfIntegerField *>(table.GetRecord(1)->GetField(1))->GetValue(), 0);

    EXPECT_FALSE(table.Open(folder.filePath("missing.dbf")));
    // The failed open leaves the table empty instead of keeping the records and columns of
    // made.dbf.
    EXPECT_EQ(table.GetNumberOfRecords(), 0);
    EXPECT_EQ(table.GetNumberOfFieldDescriptors(), 0);
}

} // namespace
