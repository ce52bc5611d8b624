#include "EsriDbfCharacterField.h"
#include "EsriDbfIntegerField.h"
#include "EsriPolygonShape.h"
#include "EsriShapeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <memory>
#include <vector>

namespace {

using Ring = std::vector<tagEsriPoint>;

// A polygon file of the given rings, one record each, built through the stand-in.
void AddRings(EsriShapeFile &file, const std::vector<Ring> &rings)
{
    tagESRIShapeFileHeader header;
    header.shapeType = SHPT_POLYGON;
    file.SetHeader(header);
    for (size_t i = 0; i < rings.size(); ++i) {
        auto *record = new EsriRecord;
        record->SetRecordNumber(static_cast<int>(i) + 1);
        auto *shape = new EsriPolygonShape;
        shape->SetPolygon(tagEsriPolygon());
        record->AddShape(shape);
        file.AddRecord(record);
        for (size_t k = 0; k < rings[i].size(); ++k) {
            const tagEsriPointReference reference{static_cast<int>(i), 0, 0, static_cast<int>(k)};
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
        return QDir(m_Folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_Folder;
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
    ASSERT_TRUE(QFile::copy(Path("other.idx"), Path("field_temp.shx")));
    EXPECT_EQ(Entries(), QStringList({"field_temp.shp", "field_temp.shx", "other.idx"}));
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
    for (const auto &[name, headland] : std::vector<std::pair<QByteArray, int>>{{"North \xe9", 1}, {"", -12}}) {
        EsriDbfRecord record;
        record.AddField(EsriDbfCharacterField(name));
        record.AddField(EsriDbfIntegerField(headland));
        file.AddDbfRecord(record);
    }
    file.BuildDbfHeader(16, 12, 2026);
    ASSERT_TRUE(file.GetDbfFile()->Write(Path("t.dbf")));

    DBFHandle table = DBFOpen(QFile::encodeName(Path("t.dbf")).constData(), "rb");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(DBFGetFieldCount(table), 2);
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
    EXPECT_EQ(bytes.read(4).mid(1), QByteArray("\x7e\x0c\x10"));
}

TEST_F(EsriShapeFileTest, OpenReadsEveryPartOfEveryRecordMadeByShapelib)
{
    SHPHandle handle = SHPCreate(QFile::encodeName(Path("parts.shp")).constData(), SHPT_POLYGON);
    ASSERT_NE(handle, nullptr);
    const double x[] = {0, 0, 4, 4, 1, 2, 2, 7, 7, 8};
    const double y[] = {0, 4, 4, 0, 1, 1, 2, 7, 8, 7};
    const int starts[] = {0, 4};
    SHPObject *twoParts = SHPCreateObject(SHPT_POLYGON, -1, 2, starts, nullptr, 7, x, y, nullptr, nullptr);
    SHPObject *none = SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr);
    SHPObject *one = SHPCreateSimpleObject(SHPT_POLYGON, 3, x + 7, y + 7, nullptr);
    for (SHPObject *object : {twoParts, none, one}) {
        EXPECT_GE(SHPWriteObject(handle, -1, object), 0);
        SHPDestroyObject(object);
    }
    SHPClose(handle);

    EsriShapeFile file;
    ASSERT_TRUE(file.Open(Path("parts.shp")));
    EXPECT_EQ(file.GetHeader().shapeType, SHPT_POLYGON);
    EXPECT_EQ(file.GetHeader().fileLength * 2, QFileInfo(Path("parts.shp")).size());
    EXPECT_DOUBLE_EQ(file.GetBounds().xMaximum, 8.0);
    EXPECT_DOUBLE_EQ(file.GetBounds().yMaximum, 8.0);
    EXPECT_EQ(file.GetNumberOfRecords(), 3);
    ASSERT_EQ(file.GetNumberOfPolygonReferences(), 3);
    EXPECT_EQ(file.GetPolygonRecord(0), 0);
    EXPECT_EQ(file.GetPolygonRecord(1), 0);
    EXPECT_EQ(file.GetPolygonRecord(2), 2);
    EXPECT_EQ(file.GetPolygonRecord(3), -1);
    EXPECT_EQ(file.GetPolygons()[1].GetNumberOfPoints(), 3);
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
    ASSERT_TRUE(file.Emit(Path("lonely.shp")));

    // Without its index the main file cannot be read.
    EXPECT_FALSE(file.Open(Path("lonely.shp")));
    EXPECT_EQ(file.GetNumberOfRecords(), 0);
    EXPECT_FALSE(file.Open(Path("missing.shp")));

    SHPHandle handle = SHPCreate(QFile::encodeName(Path("points.shp")).constData(), SHPT_POINT);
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
    for (const tagEsriPointReference &reference : {tagEsriPointReference{1, 0, 0, 0}, tagEsriPointReference{-1, 0, 0, 0},
                                                   tagEsriPointReference{0, 1, 0, 0}, tagEsriPointReference{0, 0, 1, 0},
                                                   tagEsriPointReference{0, 0, 0, 4}})
        EXPECT_FALSE(file.AddPoint(point, reference, true));
    EXPECT_EQ(file.GetPolygons()[0].GetNumberOfPoints(), 3);

    // Update at once: the new first point is there without a separate update.
    ASSERT_TRUE(file.AddPoint(point, {0, 0, 0, 0}, true));
    EXPECT_EQ(file.GetPolygons()[0].GetNumberOfPoints(), 4);
    EXPECT_DOUBLE_EQ(file.GetPolygons()[0].GetPoints()[0].y, 2.0);
    EXPECT_DOUBLE_EQ(file.GetBounds().xMinimum, 1.0);
}

TEST_F(EsriShapeFileTest, FailedWritesLeaveTheDestinationAlone)
{
    EsriShapeFile file;
    AddRings(file, {m_Square});
    EXPECT_FALSE(file.Emit(Path("no/such/folder/a.shp")));
    EXPECT_FALSE(file.EmitIndexFile(Path("no/such/folder/a.shx")));

    EsriDbfFile table;
    table.AddFieldDescriptor(tagEsriDbfFieldDescriptor::Make("Treatment", 'I', 4, 0));
    EsriDbfRecord record;
    record.AddField(EsriDbfIntegerField(12345));
    table.AddRecord(record);
    ASSERT_TRUE(QFile(Path("old.dbf")).open(QIODevice::WriteOnly));
    // A value wider than its field is not cut silently.
    EXPECT_FALSE(table.Write(Path("old.dbf")));
    EXPECT_EQ(QFileInfo(Path("old.dbf")).size(), 0);
    EXPECT_EQ(Entries(), QStringList({"old.dbf"}));
}

TEST(EsriDbfFileTest, OpenReadsATableMadeByShapelib)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath("made.dbf"));
    DBFHandle made = DBFCreate(path.constData());
    DBFAddNativeFieldType(made, "Type", 'C', 10, 0);
    DBFAddNativeFieldType(made, "Headland", 'I', 4, 0);
    DBFAddField(made, "Rate", FTDouble, 8, 2);
    DBFWriteStringAttribute(made, 0, 0, "  lead");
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
    EXPECT_EQ(table.GetFieldDescriptor(3), nullptr);
    EXPECT_EQ(table.GetFieldIndex("Headland"), 1);
    EXPECT_EQ(table.GetFieldIndex("headland"), -1);
    EXPECT_EQ(table.GetFieldIndex("Head"), -1);
    ASSERT_EQ(table.GetNumberOfRecords(), 2);
    EXPECT_EQ(table.GetRecord(2), nullptr);

    const EsriDbfRecord *first = table.GetRecord(0);
    ASSERT_EQ(first->GetNumberOfFields(), 3);
    const auto *type = dynamic_cast<const EsriDbfCharacterField *>(first->GetField(0));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetText(), QByteArray("  lead"));
    const auto *headland = dynamic_cast<const EsriDbfIntegerField *>(first->GetField(1));
    ASSERT_NE(headland, nullptr);
    EXPECT_EQ(headland->GetValue(), 7);
    EXPECT_EQ(first->GetField(2)->GetType(), 'N');
    char text[3];
    first->GetField(2)->CopyText(text, sizeof text);
    EXPECT_STREQ(text, "12");
    EXPECT_EQ(first->GetField(3), nullptr);
    EXPECT_EQ(dynamic_cast<const EsriDbfIntegerField *>(table.GetRecord(1)->GetField(1))->GetValue(), 0);

    EXPECT_FALSE(table.Open(folder.filePath("missing.dbf")));
    EXPECT_EQ(table.GetNumberOfRecords(), 0);
    EXPECT_EQ(table.GetNumberOfFieldDescriptors(), 0);
}

} // namespace
