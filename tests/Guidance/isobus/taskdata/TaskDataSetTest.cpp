/*
 * Exercises what TTaskDataHelper does with a task data set on disk: copying product allocations
 * behind time logs, listing a set's files, taking over coding data, and trimming or leaving out
 * damaged files. The tests write a small main file with its companions into a temporary folder,
 * call the helper on its path and read the files back. FirstRecord() serves where only a log's
 * start matters, TimeLogRecord() where whole records count. The names on disk often differ in case
 * from the references, since a reference finds its file in any case.
 */
#include "TTaskDataHelper.h"

#include "TSystemSettings.h"
#include "Task.h"
#include "DriveWalkCases.h"
#include "TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using TC::Task_data::Elements::Client::Element_man;
using TC::Task_data::Elements::Client::Task_data;

namespace {

// The first six bytes of a time log's binary file: its first record's time of
// day in milliseconds and its day since 1980-01-01, both little-endian.
QByteArray FirstRecord(const QDateTime &start)
{
    // 2026-05-01 at 09:00 gives 32400000 milliseconds and day 16922.
    QByteArray bytes(6, '\0');
    qToLittleEndian<quint32>(quint32(start.time().msecsSinceStartOfDay()), bytes.data());
    qToLittleEndian<quint16>(quint16(QDate(1980, 1, 1).daysTo(start.date())), bytes.data() + 4);
    // The text behind the six bytes forms no proper record; the start has to come from the head of
    // the file alone.
    return bytes + QByteArray("rest of the log");
}

QDateTime At(int hour)
{
    // The stamps share one day, so the tests vary the hour only. As local time, Qt::ISODate writes
    // them without an offset, such as 2026-05-01T08:00:00.
    return QDateTime(QDate(2026, 5, 1), QTime(hour, 0), Qt::LocalTime);
}

QString Allocation(const QString &product, const QString &element, const QDateTime &start)
{
    // E names the element and A of the inner ASP the start; CopiesAfterTimeLog() reads back these
    // two.
    return QStringLiteral("<PAN A=\"%1\" E=\"%2\"><ASP A=\"%3\" D=\"1\"/></PAN>")
        .arg(product, element, start.toString(Qt::ISODate));
}

QString TaskData(const QString &content)
{
    // The origin attribute is there to be found again: the coding data test checks that it
    // survives the rewrite of the root.
    return QStringLiteral("<?xml version=\"1.0\"?>\n<ISO11783_TaskData "
                          "VersionMajor=\"4\" VersionMinor=\"0\" "
                          "ManagementSoftwareManufacturer=\"Farm Office\" "
                          "DataTransferOrigin=\"1\">%1"
                          "</ISO11783_TaskData>\n")
        .arg(content);
}

class TaskDataSetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }

    QString Path(const QString &name) const { return m_Folder.filePath(name); }
    void Write(const QString &name, const QString &content)
    {
        // An ASSERT in a helper returns from the helper only: a failed write is reported, but the
        // test's body goes on.
        ASSERT_TRUE(TestSupport::WriteFile(Path(name), content.toUtf8()));
    }
    // A time log whose header leaves its start to the records, beginning at
    // start.
    void WriteTimeLog(const QString &name, const QDateTime &start)
    {
        Write(name + ".xml", "<TIM A=\"\" D=\"4\"><PTN A=\"\" B=\"\"/></TIM>\n");
        ASSERT_TRUE(TestSupport::WriteFile(Path(name + ".bin"), FirstRecord(start)));
    }
    QDomDocument Read(const QString &name) const
    {
        QDomDocument document;
        document.setContent(TestSupport::ReadFile(Path(name)));
        return document;
    }
    // The start times of the allocations directly after the task's first time
    // log, up to the next element that is not a copy, and the number of
    // allocations of the task.
    static QStringList CopiesAfterTimeLog(const QDomDocument &document, int task = 0)
    {
        QStringList starts;
        const QDomElement log = document.elementsByTagName("TSK").item(task).firstChildElement("TLG");
        // Past the last sibling the element is null and its tag name empty, which also ends the
        // loop. mid(11, 5) cuts hour and minute from the stamp, so 2026-05-01T08:00:00 with DET1
        // gives "DET1 08:00".
        for (QDomElement next = log.nextSiblingElement(); next.tagName() == "PAN"; next = next.nextSiblingElement())
            starts.append(next.attribute("E") + " " + next.firstChildElement("ASP").attribute("A").mid(11, 5));
        return starts;
    }

    QTemporaryDir m_Folder;
};

// One row of the table: when the log starts in relation to allocations at 08:00 and 10:00, and
// which copy must follow it.
struct STimeLogCase {
    const char *name;
    int start; // hour of the first record; -1: the header holds the start
    QStringList copies;
};

TEST_F(TaskDataSetTest, EachTimeLogGetsTheAllocationInForceWhenItStarted)
{
    // A log takes the latest allocation that began strictly before it. At 10:00 sharp that is
    // still the one of 08:00, and at 07:00, where none began before, the earliest is used.
    const STimeLogCase cases[] = {
        {"between the two", 9, {"DET1 08:00"}},           {"before both: the earliest", 7, {"DET1 08:00"}},
        {"exactly at the later one", 10, {"DET1 08:00"}}, {"after both: the later one", 11, {"DET1 10:00"}},
        {"start in the header", -1, {"DET1 08:00"}},
    };
    // The helper rewrites the file in place, so each row writes it anew; otherwise the copy made
    // for the previous row would take part as an allocation.
    for (const STimeLogCase &row : cases) {
        // The later allocation stands first: the groups are sorted by their stamps.
        Write("TASKDATA.xml",
              TaskData("<TSK A=\"TSK1\" G=\"4\">" + Allocation("PDT1", "DET1", At(10))
                       + Allocation("PDT1", "DET1", At(8)) + "<TLG A=\"TLG00001\"/></TSK>"));
        // With the header's start the records' start, 11:00, is not looked at.
        WriteTimeLog("TLG00001", At(row.start < 0 ? 11 : row.start));
        if (row.start < 0)
            Write("TLG00001.xml", "<TIM A=\"2026-05-01T09:00:00\" D=\"4\"/>\n");

        TTaskDataHelper::InsertProductAllocationsAtTimeLogs(Path("TASKDATA.xml"));
        const QDomDocument document = Read("TASKDATA.xml");
        EXPECT_EQ(CopiesAfterTimeLog(document), row.copies) << row.name;
        // Two originals and one copy make three.
        EXPECT_EQ(document.elementsByTagName("PAN").size(), 3) << row.name << ": the originals stay";
    }
}

// A first record whose time of day lies past midnight gives the log no start: it takes
// the earliest allocation, as a log of unknown start does, instead of the time it would
// have modulo the day.
TEST_F(TaskDataSetTest, ATimeOfDayPastMidnightIsNoStart)
{
    // The number of milliseconds in 24 hours, one more than the last time of day that counts.
    constexpr quint32 Day = 86400000;
    const quint32 elevenHours = 11 * 3600000;
    const struct
    {
        quint32 milliseconds;
        const char *copy;
    } cases[] = {
        {elevenHours, "DET1 10:00"},
        {Day - 1, "DET1 10:00"},
        {Day, "DET1 08:00"},
        {Day + elevenHours, "DET1 08:00"},
        {0xFFFFFFFFu, "DET1 08:00"},
    };
    for (const auto &row : cases) {
        Write("TASKDATA.xml", TaskData("<TSK A=\"TSK1\">" + Allocation("PDT1", "DET1", At(8))
                                       + Allocation("PDT1", "DET1", At(10)) + "<TLG A=\"TLG00001\"/></TSK>"));
        QByteArray record = FirstRecord(At(0));
        // Only the time is overwritten. The day in the two bytes behind it stays good, so nothing
        // but the time of day decides whether there is a start.
        qToLittleEndian<quint32>(row.milliseconds, record.data());
        Write("TLG00001.xml", "<TIM A=\"\" D=\"4\"/>\n");
        ASSERT_TRUE(TestSupport::WriteFile(Path("TLG00001.bin"), record));

        TTaskDataHelper::InsertProductAllocationsAtTimeLogs(Path("TASKDATA.xml"));
        EXPECT_EQ(CopiesAfterTimeLog(Read("TASKDATA.xml")), QStringList({row.copy})) << row.milliseconds;
    }
}

TEST_F(TaskDataSetTest, EveryProductAndElementPairGetsItsOwnCopyAfterEveryTimeLog)
{
    // Two full pairs and two logs that read give four copies. An allocation lacking product or
    // element is neither copied nor does it hinder the others.
    Write("TASKDATA.xml",
          TaskData("<TSK A=\"TSK1\">" + Allocation("PDT1", "DET1", At(8)) + Allocation("PDT1", "DET2", At(8))
                   + "<PAN A=\"PDT1\"/><PAN E=\"DET3\"/>" // no pair: no part in it
                   + "<TLG A=\"TLG00001\"/><TLG A=\"TLG00002\"/>" + "<TLG A=\"TLG00003\"/>" // no binary file: skipped
                   + "<TLG A=\"../outside/TLG00004\"/></TSK>"));
    WriteTimeLog("TLG00001", At(9));
    WriteTimeLog("TLG00002", At(12));
    Write("TLG00003.xml", "<TIM A=\"\"/>");
    ASSERT_TRUE(QDir().mkpath(Path("outside")));
    // The log itself is complete, so only the path in its name can keep copies from following the
    // fourth element.
    WriteTimeLog("outside/TLG00004", At(9));

    TTaskDataHelper::InsertProductAllocationsAtTimeLogs(Path("TASKDATA.xml"));
    const QDomDocument document = Read("TASKDATA.xml");
    const QDomNodeList logs = document.elementsByTagName("TLG");
    ASSERT_EQ(logs.size(), 4);
    for (int index = 0; index < 2; ++index) {
        QStringList elements;
        for (QDomElement next = logs.item(index).nextSiblingElement(); next.tagName() == "PAN";
             next = next.nextSiblingElement())
            elements.append(next.attribute("E"));
        // Sorted because the test asks for one copy of each pair behind a log, in whatever order
        // they come.
        elements.sort();
        EXPECT_EQ(elements, QStringList({"DET1", "DET2"})) << "time log " << index;
    }
    EXPECT_NE(logs.item(2).nextSiblingElement().tagName(), "PAN");
    // The fourth log is the task's last child, so having no sibling means that no copy was added.
    EXPECT_TRUE(logs.item(3).nextSiblingElement().isNull()) << "a name with a path reads nothing outside";
    // Four written allocations, the two incomplete ones among them, and two copies behind each of
    // two logs: 4 + 2 * 2 = 8.
    EXPECT_EQ(document.elementsByTagName("PAN").size(), 8);
}

TEST_F(TaskDataSetTest, TasksInExternalFilesAreProcessedAndTheMainFileIsNot)
{
    // The main file has a task with an allocation and a log, all that a copy needs. That it stays
    // unchanged shows that only the external task files are processed once there are any.
    const QString main = TaskData("<XFR A=\"CTR00001\" B=\"1\"/><XFR A=\"TSK00001\" B=\"1\"/>"
                                  "<XFR A=\"tsk00003\" B=\"1\"/><XFR A=\"TSK00002\" B=\"1\"/>"
                                  "<TSK A=\"TSK9\">"
                                  + Allocation("PDT1", "DET1", At(8)) + "<TLG A=\"TLG00001\"/></TSK>");
    Write("TASKDATA.xml", main);
    Write("CTR00001.xml", "<XFC><CTR A=\"CTR1\" B=\"Farmer\"/></XFC>");
    Write("tsk00001.XML",
          "<XFC><TSK A=\"TSK1\">" + Allocation("PDT1", "DET1", At(8)) + "<TLG A=\"TLG00001\"/></TSK></XFC>");
    // This task has a log but no allocation, so what changes in its file is the layout alone.
    Write("TSK00002.xml", "<XFC><TSK A=\"TSK2\"><TLG A=\"TLG00001\"/></TSK></XFC>");
    Write("tsk00003.xml",
          "<XFC><TSK A=\"TSK3\">" + Allocation("PDT1", "DET1", At(8)) + "<TLG A=\"TLG00001\"/></TSK></XFC>");
    WriteTimeLog("TLG00001", At(9));

    EXPECT_EQ(TTaskDataHelper::GetExternalFiles(Path("TASKDATA.xml"), "TSK"),
              QStringList({QFileInfo(Path("tsk00001.XML")).canonicalFilePath(),
                           QFileInfo(Path("TSK00002.xml")).canonicalFilePath()}))
        << "the prefix is compared with the reference's case, the file name in "
           "any case";
    // An empty prefix takes in each of the four references, the customer file and the one in lower
    // case as well.
    EXPECT_EQ(TTaskDataHelper::GetExternalFiles(Path("TASKDATA.xml"), QString()).size(), 4);

    TTaskDataHelper::InsertProductAllocationsAtTimeLogs(Path("TASKDATA.xml"));
    EXPECT_EQ(QString::fromUtf8(TestSupport::ReadFile(Path("TASKDATA.xml"))), main);
    EXPECT_EQ(CopiesAfterTimeLog(Read("tsk00001.XML")), QStringList({"DET1 08:00"}));
    // The file exists and has all that a copy needs, but its reference is written in lower case
    // and so does not count as one to a task file.
    EXPECT_EQ(CopiesAfterTimeLog(Read("tsk00003.xml")), QStringList());
    // A task without allocations is written again all the same, indented by 4.
    EXPECT_EQ(QString::fromUtf8(TestSupport::ReadFile(Path("TSK00002.xml"))),
              "<XFC>\n    <TSK A=\"TSK2\">\n        <TLG A=\"TLG00001\"/>\n    "
              "</TSK>\n</XFC>\n");
}

TEST_F(TaskDataSetTest, ReferenceNamesAreExactNamesNotPatterns)
{
    // As wildcards each of these names would fit a file written below: the three references
    // TSK00001.xml, the others the log and the grid. Taken literally they fit none, so the
    // folder's list holds the main file only.
    Write("TASKDATA.xml",
          TaskData("<XFR A=\"TSK*\" B=\"1\"/><XFR A=\"TSK0000?\" B=\"1\"/><XFR "
                   "A=\"[T]SK00001\" B=\"1\"/>"
                   "<TSK A=\"TSK1\"><TLG A=\"TLG*\"/><GRD G=\"GRD*\"/></TSK>"));
    Write("TSK00001.xml", "<XFC/>");
    WriteTimeLog("TLG00001", At(9));
    ASSERT_TRUE(TestSupport::WriteFile(Path("GRD00001.bin"), "grid"));
    EXPECT_TRUE(TTaskDataHelper::GetExternalFiles(Path("TASKDATA.xml"), QString()).isEmpty());
    EXPECT_EQ(TTaskDataHelper::ReadTaskDataFolder(Path("TASKDATA.xml")),
              QStringList({QFileInfo(Path("TASKDATA.xml")).absoluteFilePath()}));
}

// The attribute names of every element of the file, in the order they stand.
QStringList AttributeOrders(const QByteArray &bytes)
{
    // Gives one entry for each element, such as "TSK:G,B,A". A stream reader reports attributes in
    // the order of the file, which a QDomDocument does not promise.
    QStringList orders;
    QXmlStreamReader xml(bytes);
    // Namespace declarations are attributes of the file too.
    xml.setNamespaceProcessing(false);
    // atEnd() is also true after a parse error, so malformed input ends the loop with a shorter
    // list, and the comparison then fails.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QStringList names;
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            names.append(attribute.qualifiedName().toString());
        orders.append(xml.name().toString() + ":" + names.join(','));
    }
    return orders;
}

TEST_F(TaskDataSetTest, TheRewriteKeepsEveryElementsAttributesInTheirOrder)
{
    // Not the standard's order: as another program may write it.
    const QString task = "<TSK G=\"4\" B=\"Spraying\" A=\"TSK1\" E=\"PFD1\" C=\"CTR1\" D=\"FRM1\">"
                         "<PAN E=\"DET1\" A=\"PDT1\" C=\"1\" B=\"2\"><ASP D=\"1\" A=\"2026-05-01T08:00:00\"/></PAN>"
                         "<TLG A=\"TLG00001\"/></TSK>";
    Write("TASKDATA.xml", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<ISO11783_TaskData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                         "VersionMinor=\"3\" VersionMajor=\"4\" DataTransferOrigin=\"1\">"
                                         "<!-- kept -->%1</ISO11783_TaskData>\n")
                              .arg(task));
    WriteTimeLog("TLG00001", At(9));
    // The log makes the helper insert a copy, so the order is checked on a file that has really
    // been changed and not just passed through.
    TTaskDataHelper::InsertProductAllocationsAtTimeLogs(Path("TASKDATA.xml"));
    const QByteArray first = TestSupport::ReadFile(Path("TASKDATA.xml"));
    // The second PAN with its ASP, behind the log, is the copy; it keeps the order of the element
    // it was made from.
    EXPECT_EQ(AttributeOrders(first),
              QStringList({"ISO11783_TaskData:xmlns:xsi,VersionMinor,VersionMajor,DataTransferOrigin",
                           "TSK:G,B,A,E,C,D", "PAN:E,A,C,B", "ASP:D,A", "TLG:A", "PAN:E,A,C,B", "ASP:D,A"}))
        << first.constData();
    EXPECT_TRUE(first.contains("<!-- kept -->"));
    EXPECT_TRUE(first.contains("\n    <TSK ")) << "indented by four spaces";
    EXPECT_FALSE(first.contains("agterm")) << "nothing of the console's own bookkeeping is written";

    // The same data written again is the same file, byte for byte.
    Write("TASKDATA.xml", QString::fromUtf8(first));
    // Both files start from the same bytes and find TLG00001 in the same folder, so a difference
    // in the result could only come from the writing, such as an attribute order that varies from
    // run to run.
    Write("AGAIN.xml", QString::fromUtf8(first));
    TTaskDataHelper::InsertProductAllocationsAtTimeLogs(Path("TASKDATA.xml"));
    TTaskDataHelper::InsertProductAllocationsAtTimeLogs(Path("AGAIN.xml"));
    EXPECT_EQ(TestSupport::ReadFile(Path("TASKDATA.xml")), TestSupport::ReadFile(Path("AGAIN.xml")));
}

TEST_F(TaskDataSetTest, AnUnreadableFileIsLeftAsItIs)
{
    // The document ends within a tag. Nothing may be written back unless the whole of it was
    // parsed, or the rest of a damaged file would be lost.
    Write("TASKDATA.xml", "<ISO11783_TaskData><TSK");
    TTaskDataHelper::InsertProductAllocationsAtTimeLogs(Path("TASKDATA.xml"));
    EXPECT_EQ(TestSupport::ReadFile(Path("TASKDATA.xml")), QByteArray("<ISO11783_TaskData><TSK"));
    EXPECT_TRUE(TTaskDataHelper::GetExternalFiles(Path("NONE.xml"), QString()).isEmpty());
}

TEST_F(TaskDataSetTest, AFolderListsItsMainFileExternalFilesTimeLogPairsAndGrids)
{
    // TLG00003 is named here outside a task and in the customer file, and neither place gets it
    // listed. GRD00009 and GONE.BIN have no file and are passed over without a word.
    Write("taskdata.xml",
          TaskData("<XFR A=\"CTR00001\" B=\"1\"/><XFR A=\"TSK00001\" B=\"1\"/><XFR A=\"AFE00000\" B=\"1\"/>"
                   "<TSK A=\"TSK1\"><TLG A=\"TLG00001\"/><TLG A=\"TLG00002\"/>"
                   "<GRD G=\"GRD00001\"/><GRD G=\"GRD00009\"/></TSK>"
                   "<TLG A=\"TLG00003\"/><AFE A=\"PHOTO001.JPG\" D=\"2\"/><AFE A=\"GONE.BIN\" D=\"2\"/>"));
    Write("photo001.jpg", "a photo");
    // The link list named by an external file of its own, as some writers keep it.
    Write("AFE00000.XML", "<XFC><AFE A=\"LINKLIST.XML\" B=\"1\" C=\"0\" D=\"1\" E=\"1\"/></XFC>");
    Write("linklist.xml", "<ISO11783LinkList/>");
    // Listed, not scanned: its time log would be listed otherwise.
    Write("CTR00001.xml", "<XFC><TSK A=\"TSK7\"><TLG A=\"TLG00003\"/></TSK></XFC>");
    Write("tsk00001.xml", "<XFC><TSK A=\"TSK2\"><TLG A=\"TLG00004\"/></TSK></XFC>");
    WriteTimeLog("TLG00001", At(9));
    // A log is listed only with both its files, so this lone half stays out of the list.
    ASSERT_TRUE(TestSupport::WriteFile(Path("TLG00002.bin"), "only the binary"));
    WriteTimeLog("TLG00003", At(9));
    Write("tlg00004.XML", "<TIM A=\"\"/>");
    ASSERT_TRUE(TestSupport::WriteFile(Path("TLG00004.bin"), FirstRecord(At(9))));
    ASSERT_TRUE(TestSupport::WriteFile(Path("gRd00001.BIN"), "grid"));

    const auto canonical = [this](const char *name) { return QFileInfo(Path(name)).canonicalFilePath(); };
    // The path goes in relative and the main file must come back absolute.
    const QString relative = QDir::current().relativeFilePath(Path("taskdata.xml"));
    // First the main file and its external files in the order of their references, then what the
    // main file names, then what the task file names, and last what the attachment file names. A
    // log's records precede its header, and the names are those on disk: reference TSK00001 gives
    // tsk00001.xml.
    EXPECT_EQ(TTaskDataHelper::ReadTaskDataFolder(relative),
              QStringList({QFileInfo(Path("taskdata.xml")).absoluteFilePath(), canonical("CTR00001.xml"),
                           canonical("tsk00001.xml"), canonical("AFE00000.XML"), canonical("TLG00001.bin"),
                           canonical("TLG00001.xml"), canonical("gRd00001.BIN"), canonical("photo001.jpg"),
                           canonical("TLG00004.bin"), canonical("tlg00004.XML"), canonical("linklist.xml")}));
    // Unlike a reference, the path of the main file itself is taken with its case: the file is
    // called taskdata.xml, so this finds nothing.
    EXPECT_TRUE(TTaskDataHelper::ReadTaskDataFolder(Path("TaskData.XML")).isEmpty());
}

TEST_F(TaskDataSetTest, AFolderHoldsTaskDataWhenItHasAnEntryOfThatName)
{
    EXPECT_FALSE(TTaskDataHelper::HasTaskDataFolder(m_Folder.path()));
    // The name alone is asked for; the kind of entry plays no part.
    Write("TASKDATA", "a plain file counts");
    EXPECT_TRUE(TTaskDataHelper::HasTaskDataFolder(m_Folder.path()));
}

TEST_F(TaskDataSetTest, CodingDataIsTakenOverWithoutTheTasks)
{
    const QByteArray savedDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
    // The internal file is looked up below the drive this variable names, so the import writes
    // into the temporary folder and not to the drive the environment had set.
    qputenv("AGTERM_INTERNAL_DRIVE", Path("drive").toUtf8());
    ASSERT_TRUE(QDir().mkpath(Path("drive/") + TSystemSettings::TaskDataDir));
    const QString internal
        = Path("drive/") + TSystemSettings::TaskDataDir + "/TASKDATA" + TSystemSettings::XMLExtension;

    Write("TASKDATA.xml",
          TaskData("<CTR A=\"CTR1\" B=\"Farmer\"/><FRM A=\"FRM1\" B=\"Home\" "
                   "I=\"CTR1\"/>"
                   "<PFD A=\"PFD1\" C=\"North\" D=\"1\" E=\"CTR1\" F=\"FRM1\"/>"
                   "<PDT A=\"PDT1\" B=\"Urea\"/><TSK A=\"TSK1\" G=\"1\"/>"
                   "<TSK A=\"TSK2\" G=\"1\"><TLG A=\"TLG00001\"/></TSK><TSK "
                   "A=\"TSK3\" G=\"4\"/>"));
    EXPECT_TRUE(TTaskDataHelper::ImportCodingData(m_Folder.path(), Path("TASKDATA.xml")));
    Element_man reader = Element_man::create();
    ASSERT_TRUE(reader.load_from_xml(internal.toUtf8()));
    const Task_data root = reader.get_client_root();
    // All three tasks are dropped, whatever their status and with or without a time log, while the
    // customer, farm, partfield and product come through.
    EXPECT_EQ(root.num_tasks(), 0);
    EXPECT_EQ(root.num_customers(), 1);
    EXPECT_EQ(root.num_farms(), 1);
    EXPECT_EQ(root.num_partfields(), 1);
    EXPECT_EQ(root.num_products(), 1);
    EXPECT_EQ(root.data_xfer_origin().get(), 1) << "the root is written as it was read";

    // A file of no task data leaves the internal file alone.
    const QByteArray before = TestSupport::ReadFile(internal);
    Write("BROKEN.xml", "not task data");
    EXPECT_FALSE(TTaskDataHelper::ImportCodingData(m_Folder.path(), Path("BROKEN.xml")));
    EXPECT_FALSE(TTaskDataHelper::ImportCodingData(m_Folder.path(), Path("NONE.xml")));
    EXPECT_EQ(TestSupport::ReadFile(internal), before);
    qputenv("AGTERM_INTERNAL_DRIVE", savedDrive);
}

// A time log of records with a position of north, east and status and two values: each
// record is 6 + 4 + 4 + 1 bytes, a count and five bytes a value.
QByteArray TimeLogRecord(int values, quint8 index = 0)
{
    // left(6) drops the text behind the head. With the fifteen bytes of head and position, the
    // count and the values, a record takes 16 + 5 * values bytes: 26 with two values and 21 with
    // one.
    QByteArray record = FirstRecord(QDateTime(QDate(2026, 5, 1), QTime(9, 0))).left(6);
    record += QByteArray(9, '\x01') + char(values);
    for (int v = 0; v < values; ++v)
        record += char(v == values - 1 ? index : 0) + QByteArray(4, '\x02');
    return record;
}

TEST_F(TaskDataSetTest, DamagedTimeLogsKeepTheirWholeRecordsAndShortGridsAreLeftOut)
{
    // Grid 1 and 2 need E times F = 12 bytes. Grid 3 refers with J to treatment zone 7, and the
    // number of PDV in that zone counts towards its size.
    Write("TASKDATA.XML",
          TaskData("<XFR A=\"TSK00001\" B=\"1\"/><TSK A=\"TSK1\"><TLG A=\"TLG00001\"/><TLG A=\"TLG00002\"/>"
                   "<TLG A=\"TLG00003\"/><TLG A=\"TLG00004\"/>"
                   "<GRD E=\"4\" F=\"3\" G=\"GRD00001\" I=\"1\"/><GRD E=\"4\" F=\"3\" G=\"GRD00002\" I=\"1\"/>"
                   "<GRD E=\"2\" F=\"2\" G=\"GRD00003\" I=\"2\" J=\"7\"/>"
                   "<TZN A=\"7\"><PDV A=\"0001\" B=\"10\"/><PDV A=\"0006\" B=\"20\"/></TZN></TSK>"));
    // The tasks of an external file are checked too.
    Write("TSK00001.XML", "<XFC><TSK A=\"TSK2\"><TLG A=\"TLG00005\"/></TSK></XFC>");
    const QString header = "<TIM A=\"\" D=\"4\"><PTN A=\"\" B=\"\" D=\"\"/><DLV A=\"0001\" B=\"\" C=\"DET1\"/>"
                           "<DLV A=\"0006\" B=\"\" C=\"DET1\"/></TIM>\n";
    // Records of 26 and 21 bytes, 47 in all. Their different lengths mean that the end of the
    // second is found only by following the counts.
    const QByteArray two = TimeLogRecord(2) + TimeLogRecord(1);
    const struct
    {
        const char *name;
        QByteArray bytes;
        // The length the file must have afterwards: for each damaged log the 47 bytes of its two
        // whole records, for the first log all it has.
        qint64 kept;
    } logs[] = {
        {"TLG00001", two, two.size()},
        {"TLG00002", two + TimeLogRecord(2).left(10), two.size()},   // cut inside the position
        {"TLG00003", two + TimeLogRecord(2).left(20), two.size()},   // cut inside the values
        {"TLG00004", two + TimeLogRecord(1, 9) + TimeLogRecord(1), two.size()}, // a value the header lacks
        {"TLG00005", two + TimeLogRecord(1).left(15), two.size()},
    };
    for (const auto &log : logs) {
        Write(QString(log.name) + ".XML", header);
        ASSERT_TRUE(TestSupport::WriteFile(Path(QString(log.name) + ".BIN"), log.bytes));
    }
    ASSERT_TRUE(TestSupport::WriteFile(Path("GRD00001.BIN"), QByteArray(12, '\x01')));
    // One byte short of 12. The file name also differs in case from its reference and must be
    // found, and later deleted, all the same.
    ASSERT_TRUE(TestSupport::WriteFile(Path("grd00002.bin"), QByteArray(11, '\x01')));
    // Four bytes for each of the zone's two values in 2 by 2 cells make 32; the file is one byte
    // short.
    ASSERT_TRUE(TestSupport::WriteFile(Path("GRD00003.BIN"), QByteArray(2 * 2 * 2 * 4 - 1, '\x01')));

    const QStringList damage = TTaskDataHelper::TrimDamagedTaskDataFiles(Path("TASKDATA.XML"));
    // Everything from the first bad record on goes. In TLG00004 that takes the good record behind
    // it too, 21 + 21 = 42 bytes. A damaged log keeps its sound head, while a short grid goes as a
    // whole. TLG00005 comes last because the external file is checked after the main one.
    EXPECT_EQ(damage,
              QStringList({"Time log TLG00002 is damaged after its record 2: 10 bytes were left out",
                           "Time log TLG00003 is damaged after its record 2: 20 bytes were left out",
                           "Time log TLG00004 is damaged after its record 2: 42 bytes were left out",
                           "Grid GRD00002 holds 11 of the 12 bytes its description gives: it was left out",
                           "Grid GRD00003 holds 31 of the 32 bytes its description gives: it was left out",
                           "Time log TLG00005 is damaged after its record 2: 15 bytes were left out"}));
    for (const auto &log : logs) {
        SCOPED_TRACE(log.name);
        EXPECT_EQ(TestSupport::ReadFile(Path(QString(log.name) + ".BIN")), log.bytes.left(int(log.kept)));
    }
    EXPECT_TRUE(QFileInfo::exists(Path("GRD00001.BIN")));
    EXPECT_FALSE(QFileInfo::exists(Path("grd00002.bin")));
    EXPECT_FALSE(QFileInfo::exists(Path("GRD00003.BIN")));
    // The second run also shows that the elements of the two grids are gone: still there, they
    // would now be reported as having no file.
    EXPECT_TRUE(TTaskDataHelper::TrimDamagedTaskDataFiles(Path("TASKDATA.XML")).isEmpty()) << "what is left is whole";
}

} // namespace

// A time log or grid that cannot be read at all is left out with its files and its
// element, and named; what reads stays as it came.
TEST_F(TaskDataSetTest, TimeLogsAndGridsThatDoNotReadAreLeftOutWithTheirElements)
{
    // The header describes one value, matching the single value of the record below.
    const QString header = "<TIM A=\"\" D=\"4\"><PTN A=\"\" B=\"\" D=\"\"/><DLV A=\"0001\" B=\"\" C=\"DET1\"/></TIM>\n";
    const QByteArray record = TimeLogRecord(1);
    // The rows combine a header that is whole, cut or absent with records that are there or not.
    // Only the first is complete; its null message stands for no report.
    const struct
    {
        const char *name;
        const char *header;  // null: no header file
        bool binary;
        const char *message;
    } logs[] = {
        {"TLG00001", "whole", true, nullptr},
        {"TLG00002", "whole", false, "Time log TLG00002 has no records file TLG00002.BIN: it was left out"},
        {"TLG00003", nullptr, true, "Time log TLG00003 has no header TLG00003.XML: it was left out"},
        {"TLG00004", "cut", true, "Time log TLG00004 has a header TLG00004.XML that does not read: it was left out"},
        {"TLG00005", nullptr, false, "Time log TLG00005 has neither its header nor its records: it was left out"},
    };
    QString elements;
    QStringList expected;
    for (const auto &log : logs) {
        elements += QStringLiteral("<TLG A=\"%1\"/>").arg(log.name);
        // "cut" writes the first half of the header, which is no longer well-formed XML. A null
        // writes no file, which must lead to another message than a header that does not read.
        if (log.header)
            Write(QString(log.name) + ".XML", QString(log.header) == "cut" ? header.left(header.size() / 2) : header);
        if (log.binary)
            ASSERT_TRUE(TestSupport::WriteFile(Path(QString(log.name) + ".BIN"), record));
        // Gathered in the order of the elements, because the whole list is compared. The grid's
        // message follows since the grids stand behind the logs.
        if (log.message)
            expected << log.message;
    }
    Write("TASKDATA.XML", TaskData("<TSK A=\"TSK1\">" + elements + "<GRD E=\"2\" F=\"1\" G=\"GRD00001\" I=\"1\"/>"
                                   "<GRD E=\"2\" F=\"1\" G=\"GRD00002\" I=\"1\"/></TSK>"));
    // Two cells of one byte each, so this grid is whole and has to stay.
    ASSERT_TRUE(TestSupport::WriteFile(Path("GRD00001.BIN"), QByteArray(2, '\x01')));
    expected << "Grid GRD00002 has no file GRD00002.BIN: it was left out";

    EXPECT_EQ(TTaskDataHelper::TrimDamagedTaskDataFiles(Path("TASKDATA.XML")), expected);
    const QDomDocument document = Read("TASKDATA.XML");
    QStringList kept;
    for (const QString &code : {QStringLiteral("TLG"), QStringLiteral("GRD")}) {
        const QDomNodeList nodes = document.elementsByTagName(code);
        // A log carries its file's name in A, a grid in G.
        for (int n = 0; n < nodes.size(); ++n)
            kept << nodes.item(n).toElement().attribute(code == "TLG" ? "A" : "G");
    }
    EXPECT_EQ(kept, QStringList({"TLG00001", "GRD00001"}));
    // The complete listing also shows halves that would be left without an element, such as
    // TLG00003.BIN or the records of TLG00004.
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"GRD00001.BIN", "TASKDATA.XML", "TLG00001.BIN", "TLG00001.XML"}))
        << "the files of what was left out went with it";
    EXPECT_EQ(TestSupport::ReadFile(Path("TLG00001.BIN")), record);

    // A set of which all reads is not rewritten.
    const QByteArray whole = TestSupport::ReadFile(Path("TASKDATA.XML"));
    EXPECT_TRUE(TTaskDataHelper::TrimDamagedTaskDataFiles(Path("TASKDATA.XML")).isEmpty());
    EXPECT_EQ(TestSupport::ReadFile(Path("TASKDATA.XML")), whole);
}

// What a set's folder lacked tells which of a time log's files is missing, and an
// attached file that is not there or, the link list, does not read whole is left out
// with its element and named.
TEST_F(TaskDataSetTest, AMissingHalfOfATimeLogAndACutLinkListAreNamed)
{
    // Stands for the folder the set was taken from, while m_Folder holds the set itself.
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    const auto onDrive = [&drive](const QString &name, const QByteArray &bytes) {
        ASSERT_TRUE(TestSupport::WriteFile(drive.filePath(name), bytes));
    };
    // The set has neither file of either log. The drive has the header of the first and the
    // records of the second, so each message can name the half that was lacking there; without the
    // drive's folder both logs would be said to have neither.
    onDrive("TLG00001.XML", "<TIM A=\"\" D=\"4\"/>");
    onDrive("TLG00002.BIN", FirstRecord(At(9)));
    const QString linkList = "<?xml version=\"1.0\"?>\n<ISO11783LinkList VersionMajor=\"4\" VersionMinor=\"3\">"
                             "<LGP A=\"LGP1\" B=\"1\"><LNK A=\"TSK1\" B=\"{1}\"/></LGP></ISO11783LinkList>\n";
    Write("TASKDATA.XML", TaskData("<TSK A=\"TSK1\"><TLG A=\"TLG00001\"/><TLG A=\"TLG00002\"/></TSK>"
                                   "<AFE A=\"LINKLIST.XML\" B=\"1\"/><AFE A=\"PHOTO.JPG\" B=\"2\"/>"));
    // Half of the text is no complete document, so the file is there but does not read whole.
    Write("LINKLIST.XML", linkList.left(linkList.size() / 2));
    EXPECT_EQ(TTaskDataHelper::TrimDamagedTaskDataFiles(Path("TASKDATA.XML"), drive.path()),
              QStringList({"Time log TLG00001 has no records file TLG00001.BIN: it was left out",
                           "Time log TLG00002 has no header TLG00002.XML: it was left out",
                           "Attached file LINKLIST.XML does not read whole: it was left out",
                           "Attached file PHOTO.JPG is missing: it was left out"}));
    // Both attachments lose their element, the one with a damaged file as well as the one without
    // any.
    EXPECT_TRUE(Read("TASKDATA.XML").elementsByTagName("AFE").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path("LINKLIST.XML")));

    // A whole link list stays, and so does its element.
    Write("TASKDATA.XML", TaskData("<AFE A=\"LINKLIST.XML\" B=\"1\"/>"));
    Write("LINKLIST.XML", linkList);
    EXPECT_TRUE(TTaskDataHelper::TrimDamagedTaskDataFiles(Path("TASKDATA.XML")).isEmpty());
    EXPECT_EQ(Read("TASKDATA.XML").elementsByTagName("AFE").size(), 1);
}

// A drive's set is read through no link and opens no pipe or device: a time log's binary
// linked to the console's key, an external file that is a pipe, a grid's file that is a
// device node (a pipe where none can be made), an attached file that is a link to a
// folder and a set folder that is a link all stay out, and the key stays where it is.
TEST_F(TaskDataSetTest, ASetIsReadThroughNoLinkAndOpensNoPipeOrDevice)
{
    // Lies outside the set's folder, so it can be reached from the set only through the link made
    // below.
    const QString key = Path("internal/.UserLevels-key");
    ASSERT_TRUE(QDir(m_Folder.path()).mkpath("internal"));
    ASSERT_TRUE(TestSupport::WriteFile(key, "the console's key"));
    ASSERT_TRUE(QDir(m_Folder.path()).mkpath("drive/TASKDATA"));
    const QString set = Path("drive/TASKDATA");
    const auto at = [&set](const char *name) { return set + QLatin1Char('/') + QLatin1String(name); };
    ASSERT_TRUE(TestSupport::WriteFile(
        at("TASKDATA.XML"),
        TaskData("<XFR A=\"CTR00001\" B=\"1\"/><TSK A=\"TSK1\"><TLG A=\"TLG00001\"/><TLG A=\"TLG00002\"/>"
                 "<GRD E=\"1\" F=\"1\" G=\"GRD00001\" I=\"1\"/></TSK><AFE A=\"PHOTOS\" B=\"2\"/>")
            .toUtf8()));
    ASSERT_TRUE(TestSupport::WriteFile(at("TLG00001.XML"), "<TIM A=\"\" D=\"4\"/>"));
    // The header of this log is an ordinary file. The log has to drop out because of its linked
    // records alone.
    ASSERT_TRUE(QFile::link(key, at("TLG00001.BIN")));
    ASSERT_TRUE(TestSupport::WriteFile(at("TLG00002.XML"), "<TIM A=\"\" D=\"4\"/>"));
    ASSERT_TRUE(TestSupport::WriteFile(at("TLG00002.BIN"), FirstRecord(At(9))));
    // Opening a pipe for reading waits until somebody writes to it, so a helper that opened this
    // one would hang and not merely fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("CTR00001.XML")).constData(), 0600), 0);
    // Making a device node takes rights a test run often lacks. A pipe then takes its place, which
    // must stay unopened just the same.
    if (::mknod(QFile::encodeName(at("GRD00001.BIN")).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        ASSERT_EQ(::mkfifo(QFile::encodeName(at("GRD00001.BIN")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("internal"), at("PHOTOS")));
    ASSERT_TRUE(QFile::link(set, Path("drive/LINKED")));

    // Each would hold the reading up at its opening, or hand the key on, if it were taken:
    // a reading that waits on a pipe fails instead of holding the program up.
    QStringList damage;
    DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe({at("CTR00001.XML"), at("GRD00001.BIN")}, [&] {
        // TLG00001 is missing with both its files, though its header could be read: half a log is
        // not listed. Only the second log remains beside the main file.
        EXPECT_EQ(TTaskDataHelper::ReadTaskDataFolder(at("TASKDATA.XML")),
                  QStringList({at("TASKDATA.XML"), at("TLG00002.BIN"), at("TLG00002.XML")}));
        EXPECT_TRUE(TTaskDataHelper::GetExternalFiles(at("TASKDATA.XML"), QString()).isEmpty());
        EXPECT_TRUE(TTaskDataHelper::ReadTaskDataFolder(Path("drive/LINKED/TASKDATA.XML")).isEmpty())
            << "a set folder that is a link is not read";
        damage = TTaskDataHelper::TrimDamagedTaskDataFiles(at("TASKDATA.XML"));
        return true;
    });
    // What is no ordinary file counts as not there, so the messages are the same as for files that
    // are missing.
    EXPECT_TRUE(damage.contains("Time log TLG00001 has no records file TLG00001.BIN: it was left out"))
        << damage.join('\n').toStdString();
    EXPECT_TRUE(damage.contains("Grid GRD00001 has no file GRD00001.BIN: it was left out"))
        << damage.join('\n').toStdString();
    // Trimming deletes or shortens files. Done through the link it would have hit the key, so its
    // content is compared after the run.
    EXPECT_EQ(TestSupport::ReadFile(key), QByteArray("the console's key"));
    EXPECT_TRUE(QFileInfo(at("TLG00001.BIN")).isSymLink()) << "the link is neither followed nor rewritten";
}

// Read from the drive's folder down, a set lists what it lists read by path while its
// documents together stay within the bound; a task file that takes them past it (sparse,
// never read) empties the list and is named with its size, and a set not below the
// drive's folder is not read.
TEST_F(TaskDataSetTest, ADrivesSetIsReadBelowItsFolderWithinTheDocumentsBound)
{
    const QString drive = Path("drive");
    const QString set = drive + QStringLiteral("/TASKDATA");
    const auto at = [&set](const char *name) { return set + QLatin1Char('/') + QLatin1String(name); };
    ASSERT_TRUE(TestSupport::WriteFile(
        at("TASKDATA.XML"), TaskData("<XFR A=\"TSK00001\" B=\"1\"/><TSK A=\"TSK0\"><TLG A=\"TLG00001\"/></TSK>").toUtf8()));
    // The task file names a log of its own, so the list shows that external files are opened below
    // the drive's folder too.
    ASSERT_TRUE(TestSupport::WriteFile(at("TSK00001.XML"), "<TSK A=\"TSK1\"><TLG A=\"TLG00002\"/></TSK>"));
    for (const char *log : {"TLG00001", "TLG00002"}) {
        ASSERT_TRUE(TestSupport::WriteFile(set + QLatin1Char('/') + log + ".XML", "<TIM A=\"\" D=\"4\"/>"));
        ASSERT_TRUE(TestSupport::WriteFile(set + QLatin1Char('/') + log + ".BIN", FirstRecord(At(9))));
    }
    // Read by path first, as the measure: below the drive's folder the same files must come out in
    // the same order.
    const QStringList whole = TTaskDataHelper::ReadTaskDataFolder(at("TASKDATA.XML"));
    ASSERT_EQ(whole,
              QStringList({at("TASKDATA.XML"), at("TSK00001.XML"), at("TLG00001.BIN"), at("TLG00001.XML"),
                           at("TLG00002.BIN"), at("TLG00002.XML")}));
    QString refusal;
    EXPECT_EQ(TTaskDataHelper::ReadTaskDataFolder(at("TASKDATA.XML"), drive, &refusal), whole);
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    // The same good set, but with a folder given that it does not lie in; the list is empty rather
    // than read by its path.
    EXPECT_TRUE(TTaskDataHelper::ReadTaskDataFolder(at("TASKDATA.XML"), Path("elsewhere"), &refusal).isEmpty());

    {
        QFile task(at("TSK00001.XML"));
        ASSERT_TRUE(task.open(QIODevice::ReadWrite));
        // By itself the file stays ten bytes under the bound. Only together with the main file,
        // which is longer than ten bytes, does it go past, so the bound is shown to hold for the
        // sum.
        ASSERT_TRUE(task.resize(TTaskDataHelper::DriveDocumentBound - 10));
    }
    // One file too many empties the whole list, so a caller does not get part of a set and take it
    // for all of it.
    EXPECT_TRUE(TTaskDataHelper::ReadTaskDataFolder(at("TASKDATA.XML"), drive, &refusal).isEmpty());
    // Names the file that took the sum past the bound, not the main file that was counted before
    // it.
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("'TSK00001.XML' ("))) << refusal.toStdString();
}
