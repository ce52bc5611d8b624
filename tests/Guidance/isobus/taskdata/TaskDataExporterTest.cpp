#include "TTaskDataExporter.h"

#include "FsyncSpy.h"
#include "Iso_manager.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TISO_Manager.h"
#include "TSystemSettings.h"
#include "TTaskDataHelper.h"
#include "TVerdaController.h"
#include "Task.h"
#include "TaskDataSchema.h"
#include "DriveWalkCases.h"
#include "SmallDisks.h"
#include "TestSupport.h"
#include "ThreadNaming.h"
#include "TABLinePattern.h"
#include "TGeographicPoint.h"
#include "TSystemSettingsProxy.h"
#include "TFieldBoundarySet.h"
#include "ShapefileChecks.h"
#include "TLocalTime.h"

#include <shapefil.h>

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QXmlStreamReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace task_data_exporter_test {

using TC::Task_data::Elements::Client::Customer;
using TC::Task_data::Elements::Client::Element_man;
using TC::Task_data::Elements::Client::Linestring;
using TC::Task_data::Elements::Client::Partfield;
using TC::Task_data::Elements::Client::Point;
using TC::Task_data::Elements::Client::Polygon;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

const char ExportName[] = "20261218_0300";

Task_data ReadBack(const QString &path)
{
    Element_man reader = Element_man::create();
    return reader.load_from_xml(path.toUtf8()) ? reader.get_client_root() : Task_data();
}

// The export window's part: one exporter for its life, a new "TaskDataExporter"
// thread for every export, the signals received here in the order they were
// sent.
class TaskDataExporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qRegisterMetaType<TExportFailedError>("TExportFailedError");
        ASSERT_TRUE(m_Drive.isValid());
        ASSERT_TRUE(m_Usb.isValid());
        m_SavedDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(InternalFolder()));
        MakeTaskData();
    }
    void TearDown() override { qputenv("AGTERM_INTERNAL_DRIVE", m_SavedDrive); }

    // A customer, whose name is longer than task data takes, and two tasks.
    void MakeTaskData()
    {
        m_TaskData = Task_data(QStringLiteral("Belvor Precision Agriculture"));
        Customer customer = m_TaskData.create_customers(true);
        customer.id().set(1, true);
        customer.designator().set(QStringLiteral("Agricultural Contractors Northern Valley"), true);
        for (int number = 1; number <= 2; ++number) {
            Task task = m_TaskData.create_tasks(true);
            task.id().set(number, true);
            task.designator().set(QStringLiteral("Spraying %1").arg(number), true);
            task.status().set(1, true);
        }
    }

    QString InternalFolder() const { return m_Drive.filePath(TSystemSettings::TaskDataDir); }
    QString InternalFile() const { return InternalFolder() + "/" + TSystemSettings::TaskDataXml; }
    QString ExportedFile() const
    {
        return m_Usb.filePath(QStringLiteral("TASKDATA/TASKDATA_%1/TASKDATA.XML").arg(ExportName));
    }
    QStringList InternalFiles() const { return QDir(InternalFolder()).entryList(QDir::Files, QDir::Name); }

    // Runs one export to the end; the events seen in the test's thread.
    QStringList Export(bool isoXml, const QList<STaskExportItem> &items, int behaviour = 0,
                       const QString &destination = QString())
    {
        auto *thread = new QThread;
        QPointer<QThread> running(thread);
        QObject::connect(
            thread, &QThread::started, thread, [] { NameCurrentThread(QStringLiteral("TaskDataExporter")); },
            Qt::DirectConnection);
        if (!m_Exporter.thread())
            m_Exporter.moveToThread(QThread::currentThread());
        m_Exporter.moveToThread(thread);
        QObject::connect(&m_Exporter, &TTaskDataExporter::ExportFinished, thread, &QThread::quit);
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);

        QStringList events;
        bool finished = false;
        QObject receiver;
        QObject::connect(
            &m_Exporter, &TTaskDataExporter::ExportStarted, &receiver,
            [this] {
                QMutexLocker locker(&m_NameMutex);
                m_ExportThreadName = TestSupport::OwnThreadName();
            },
            Qt::DirectConnection);
        QObject::connect(&m_Exporter, &TTaskDataExporter::ExportStarted, &receiver,
                         [&events] { events.append(QStringLiteral("started")); });
        QObject::connect(&m_Exporter, &TTaskDataExporter::Progress, &receiver,
                         [&events](int progress) { events.append(QString::number(progress)); });
        QObject::connect(&m_Exporter, &TTaskDataExporter::ExportFinished, &receiver,
                         [&events, &finished](TExportFailedError error, const QStringList &results) {
                             events.append(QStringLiteral("finished %1 %2").arg(int(error)).arg(results.size()));
                             finished = true;
                         });
        thread->start(QThread::currentThread()->priority());
        m_Exporter.StartExport(QDir(destination.isEmpty() ? m_Usb.path() : destination), ExportName, m_TaskData, isoXml,
                               items, QLatin1Char(','), behaviour);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return finished && !running; }));
        // Whatever a farm office gets passes the standard's schemas.
        if (isoXml && m_SchemaChecked && QFileInfo::exists(ExportedFile())) {
            EXPECT_EQ(TestSupport::TaskDataFolderSchemaErrors(QFileInfo(ExportedFile()).path())
                          .join(QLatin1Char('\n'))
                          .toStdString(),
                      "");
        }
        return events;
    }

    STaskExportItem Item(int task, int formats) const { return {m_TaskData.get_tasks(task), formats}; }

public:
    QString Internal(const QString &name) const { return InternalFolder() + "/" + name; }
    // The whole set exported as ISO XML to destination, its last event.
    QString ExportSet(const Task_data &taskData, const QString &destination)
    {
        m_TaskData = taskData;
        // The schema check would use the temporary folder the test takes away.
        m_SchemaChecked = false;
        const QStringList events = Export(true, {}, TTaskDataExporter::KeepAllTaskData, destination);
        m_SchemaChecked = true;
        return events.isEmpty() ? QString() : events.last();
    }

protected:

    QTemporaryDir m_Drive;
    QTemporaryDir m_Usb;
    QByteArray m_SavedDrive;
    Task_data m_TaskData;
    TTaskDataExporter m_Exporter;
    QMutex m_NameMutex;
    QByteArray m_ExportThreadName;
    // Off for a set that came in with faults of its own, which its test compares instead.
    bool m_SchemaChecked = true;
};

TEST_F(TaskDataExporterTest, ProgressAndResultFollowTheStepsOfTheExport)
{
    using E = TTaskDataExporter;
    struct SCase {
        const char *name;
        bool isoXml;
        bool isoWriteFails;
        QList<std::pair<int, int>> items; // task index, formats
        QStringList events;
    };
    const SCase cases[] = {
        {"nothing", false, false, {}, {"started", "0", "finished 12 0"}},
        {"ISO XML only", true, false, {}, {"started", "0", "50", "100", "finished 12 0"}},
        {"two reports and a failing ISO XML write",
         true,
         true,
         {{0, E::PdfFormat}, {1, E::PdfFormat}},
         {"started", "0", "25", "50", "finished 11 0"}},
        {"every form of one task",
         false,
         false,
         {{0, E::CsvFormat | E::PdfFormat | E::ShapefileFormat}},
         {"started", "0", "33", "66", "100", "finished 12 0"}},
        {"a task of no form", true, false, {{1, 0}}, {"started", "0", "50", "100", "finished 12 0"}},
    };
    for (const SCase &row : cases) {
        QDir(m_Usb.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_Usb.path()));
        if (row.isoWriteFails) {
            ASSERT_TRUE(TestSupport::WriteFile(m_Usb.filePath("TASKDATA"), "a file where the folder goes"));
        }
        QList<STaskExportItem> items;
        for (const auto &item : row.items)
            items.append(Item(item.first, item.second));

        // Coding data only: a clean-up that must not run after a failed write.
        EXPECT_EQ(Export(row.isoXml, items, E::KeepOnlyCodingData), row.events) << row.name;
        if (row.isoXml && !row.isoWriteFails) {
            const Task_data exported = ReadBack(ExportedFile());
            ASSERT_TRUE(exported.valid()) << row.name;
            EXPECT_EQ(exported.num_tasks(), 2) << row.name << ": the whole task data, whatever the items";
            ASSERT_EQ(exported.num_customers(), 1) << row.name;
            EXPECT_EQ(exported.get_customers(0).designator().get(), QStringLiteral("Agricultural Contractors Norther"))
                << row.name << ": as far as task data takes it";
            EXPECT_EQ(exported.data_xfer_origin().get(), 2) << row.name;
            EXPECT_EQ(m_TaskData.data_xfer_origin().get(), 2) << row.name << ": stamped on the live data";
            EXPECT_EQ(m_TaskData.num_tasks(), 0) << row.name << ": then the tasks left it";
            MakeTaskData();
        } else {
            EXPECT_EQ(m_TaskData.num_tasks(), 2) << row.name;
            EXPECT_EQ(QDir(m_Usb.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                      row.isoWriteFails ? 2 : (row.items.isEmpty() ? 0 : 3))
                << row.name << ": nothing written but the summary, the report and the shapefile folders";
        }
    }
    QMutexLocker locker(&m_NameMutex);
    // The operating system keeps 15 characters of a name.
    EXPECT_EQ(m_ExportThreadName, QByteArray("TaskDataExporter").left(15));
}

TEST_F(TaskDataExporterTest, TheSummaryGoesWhereAskedOrTheExportFails)
{
    using E = TTaskDataExporter;
    // A destination that is not there yet is made, as the other forms make their folders.
    const QString missing = m_Usb.filePath("new/folder");
    EXPECT_EQ(Export(false, {Item(0, E::CsvFormat)}, E::KeepAllTaskData, missing),
              QStringList({"started", "0", "100", "finished 12 0"}));
    EXPECT_TRUE(TestSupport::ReadFile(missing + "/" + ExportName + ".csv").startsWith("Task;"));

    // A summary that cannot be written fails the export, and the clean-up does not run.
    ASSERT_TRUE(QDir().mkpath(m_Usb.filePath(QString(ExportName) + ".csv")));
    EXPECT_EQ(Export(true, {Item(0, E::CsvFormat)}, E::KeepOnlyCodingData),
              QStringList({"started", "0", "33", "66", "finished 11 0"}));
    EXPECT_EQ(m_TaskData.num_tasks(), 2);
}

// The console's stop ends an export between its steps, here once the summary is written:
// nothing of the export reaches the stick, not even the summary or the export's private
// folder, the task data is kept although the export was to delete it, and the stop's wait
// for running exports ends. A stop before the export began does none of it.
TEST_F(TaskDataExporterTest, AStopLeavesNothingOfTheExportAndKeepsTheTaskData)
{
    using E = TTaskDataExporter;
    struct TStopReset {
        ~TStopReset() { TC::Task_data::Elements::Client::set_stop_requested(false); }
    } reset;
    ASSERT_TRUE(TestSupport::WriteFile(InternalFile(), "<ISO11783_TaskData/>"));
    const QStringList internalBefore = InternalFiles();
    const QList<STaskExportItem> items {Item(0, E::CsvFormat), Item(1, E::PdfFormat)};
    const auto nothingOnTheStick = [this] {
        return QDir(m_Usb.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(QLatin1Char(' '))
            .toStdString();
    };

    QObject stopper;
    QObject::connect(
        &m_Exporter, &TTaskDataExporter::Progress, &stopper,
        [](int progress) {
            if (progress > 0)
                TC::Task_data::Elements::Client::set_stop_requested(true);
        },
        Qt::DirectConnection);
    EXPECT_EQ(Export(true, items, E::DeleteAllTaskData), QStringList({"started", "0", "25", "finished 11 0"}));
    EXPECT_EQ(nothingOnTheStick(), "");
    EXPECT_EQ(InternalFiles(), internalBefore);
    EXPECT_EQ(m_TaskData.num_tasks(), 2);
    EXPECT_TRUE(E::WaitForExports(0));
    QObject::disconnect(&stopper, nullptr, nullptr, nullptr);
    QObject::disconnect(&m_Exporter, nullptr, &stopper, nullptr);

    // Stopped before it began.
    EXPECT_EQ(Export(true, items, E::DeleteAllTaskData), QStringList({"finished 11 0"}));
    EXPECT_EQ(nothingOnTheStick(), "");

    TC::Task_data::Elements::Client::set_stop_requested(false);
    EXPECT_EQ(Export(false, {Item(0, E::CsvFormat)}, E::KeepAllTaskData).last(), "finished 12 0");
    EXPECT_TRUE(QFileInfo(m_Usb.filePath(QString(ExportName) + ".csv")).isFile());
}

TEST(TaskDataRootAttributesTest, TheConsoleStampsItselfAsTaskControllerAndKeepsTheProgramThatBeganTheData)
{
    const QString console = QStringLiteral("Belvor Precision Agriculture");
    const QString version = TBrandSpecifics(0, 0, 0).GetSoftwareVersionBeautified();
    const struct
    {
        const char *root;
        QString manufacturer, softwareVersion;
    } cases[] = {
        {"<ISO11783_TaskData VersionMajor=\"3\" VersionMinor=\"0\"/>", console, version},
        {"<ISO11783_TaskData ManagementSoftwareManufacturer=\"Farm Office\" ManagementSoftwareVersion=\"9.0\"/>",
         "Farm Office", "9.0"},
        // Both are required: a version another program left out stays empty.
        {"<ISO11783_TaskData ManagementSoftwareManufacturer=\"Farm Office\"/>", "Farm Office", ""},
        {"<ISO11783_TaskData ManagementSoftwareManufacturer=\"Belvor Precision Agriculture\" "
         "ManagementSoftwareVersion=\"\"/>",
         console, version},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.root);
        Element_man manager = Element_man::create();
        ASSERT_TRUE(manager.load_from_xml_data(c.root, QString(), {}));
        Task_data root = manager.get_client_root();
        TTaskDataHelper::StampConsoleRootAttributes(root);
        EXPECT_EQ(root.ver_major().get(), 4);
        EXPECT_EQ(root.ver_minor().get(), 3);
        EXPECT_EQ(root.mngt_sw_manufacturer().get(), c.manufacturer);
        EXPECT_TRUE(root.mngt_sw_ver().is_flag_set_included());
        EXPECT_EQ(root.mngt_sw_ver().get(), c.softwareVersion);
        EXPECT_EQ(root.tc_manufacturer().get(), console);
        EXPECT_EQ(root.tc_ver().get(), version);
        Element_man::destroy(manager);
    }
}

TEST_F(TaskDataExporterTest, DeletingAllTaskDataLeavesANewEmptyInternalFile)
{
    ASSERT_TRUE(TestSupport::WriteFile(InternalFolder() + "/notes.txt", "kept while there is no internal file"));
    EXPECT_EQ(Export(true, {}, TTaskDataExporter::DeleteAllTaskData).last(), "finished 12 0");
    EXPECT_EQ(InternalFiles(), QStringList({TSystemSettings::TaskDataXml, "notes.txt"}));
    const Task_data created = ReadBack(InternalFile());
    ASSERT_TRUE(created.valid());
    EXPECT_EQ(created.num_tasks(), 0);

    ASSERT_TRUE(TestSupport::WriteFile(InternalFolder() + "/TLG00001.bin", "log"));
    ASSERT_TRUE(QDir().mkpath(InternalFolder() + "/sub"));
    EXPECT_EQ(Export(true, {}, TTaskDataExporter::DeleteAllTaskData).last(), "finished 12 0");
    EXPECT_EQ(InternalFiles(), QStringList({TSystemSettings::TaskDataXml}));
    EXPECT_TRUE(QFileInfo(InternalFolder() + "/sub").isDir()) << "folders stay";
    EXPECT_EQ(m_TaskData.num_tasks(), 2) << "the live data is the ISO manager's to reload";
}

// A task the console recorded: a product allocated at 08:00 and at 10:00, a time
// log whose first record is at 09:00, a grid. The set on the drive must hold the
// log and the grid, and the allocation in force when the log began, even after
// the console's own task data is deleted.
TEST_F(TaskDataExporterTest, TheSetOnTheDriveHoldsTheTimeLogsWithTheAllocationsInForce)
{
    const QDate day(2026, 5, 1);
    QByteArray firstRecord(6, '\0');
    qToLittleEndian<quint32>(quint32(QTime(9, 0).msecsSinceStartOfDay()), firstRecord.data());
    qToLittleEndian<quint16>(quint16(QDate(1980, 1, 1).daysTo(day)), firstRecord.data() + 4);
    // One whole record: its start, north and east, and no values; a grid of its 4 x 4 cells.
    const QByteArray log = firstRecord + QByteArray(8, '\x01') + QByteArray(1, '\0');
    const QByteArray header = "<TIM A=\"\" D=\"4\"><PTN A=\"\" B=\"\" D=\"\"/></TIM>\n";
    const QByteArray grid(16, '\x05');
    ASSERT_TRUE(TestSupport::WriteFile(InternalFolder() + "/TLG00001.xml", header));
    ASSERT_TRUE(TestSupport::WriteFile(InternalFolder() + "/TLG00001.bin", log));
    ASSERT_TRUE(TestSupport::WriteFile(InternalFolder() + "/GRD00001.bin", grid));
    ASSERT_TRUE(TestSupport::WriteFile(InternalFile(), R"(<ISO11783_TaskData VersionMajor="4" VersionMinor="3">
  <PDT A="PDT1" B="Urea"/>
  <TSK A="TSK1" B="Spraying" G="4">
    <PAN A="PDT1" E="DET1"><ASP A="2026-05-01T10:00:00" D="1"/></PAN>
    <PAN A="PDT1" E="DET1"><ASP A="2026-05-01T08:00:00" D="1"/></PAN>
    <GRD A="0" B="0" C="0.0001" D="0.0001" E="4" F="4" G="GRD00001" I="1"/>
    <TLG A="TLG00001" C="1"/>
  </TSK>
</ISO11783_TaskData>
)"));
    Element_man live = Element_man::create();
    ASSERT_TRUE(live.load_from_xml(InternalFile().toUtf8()));
    m_TaskData = live.get_client_root();

    EXPECT_EQ(Export(true, {}, TTaskDataExporter::DeleteAllTaskData).last(), "finished 12 0");
    EXPECT_EQ(InternalFiles(), QStringList({TSystemSettings::TaskDataXml})) << "the console's copy is gone";
    // The standard's upper-case names, whatever the console's own files are called.
    const QString set = QFileInfo(ExportedFile()).path();
    EXPECT_EQ(QDir(set).entryList(QDir::Files, QDir::Name),
              QStringList({"GRD00001.BIN", "TASKDATA.XML", "TLG00001.BIN", "TLG00001.XML"}));
    EXPECT_EQ(TestSupport::ReadFile(set + "/TLG00001.BIN"), log);
    EXPECT_EQ(TestSupport::ReadFile(set + "/TLG00001.XML"), header);
    EXPECT_EQ(TestSupport::ReadFile(set + "/GRD00001.BIN"), grid);

    QDomDocument exported;
    ASSERT_TRUE(exported.setContent(TestSupport::ReadFile(ExportedFile())));
    // The root says what wrote it: the standard's version of what the console writes, the
    // console as the task controller and, for data it began, as the management software.
    const QDomElement root = exported.documentElement();
    EXPECT_EQ(root.attribute("VersionMajor"), "4");
    EXPECT_EQ(root.attribute("VersionMinor"), "3");
    EXPECT_EQ(root.attribute("DataTransferOrigin"), "2");
    for (const char *name : {"ManagementSoftwareManufacturer", "TaskControllerManufacturer"})
        EXPECT_EQ(root.attribute(name), "Belvor Precision Agriculture") << name;
    for (const char *name : {"ManagementSoftwareVersion", "TaskControllerVersion"})
        EXPECT_EQ(root.attribute(name), TBrandSpecifics(0, 0, 0).GetSoftwareVersionBeautified()) << name;
    EXPECT_FALSE(root.attribute("TaskControllerVersion").isEmpty());
    const QDomElement timeLog = exported.elementsByTagName("TLG").item(0).toElement();
    const QDomElement copy = timeLog.nextSiblingElement();
    EXPECT_EQ(copy.tagName(), "PAN");
    EXPECT_EQ(copy.firstChildElement("ASP").attribute("A"), "2026-05-01T08:00:00");
    EXPECT_EQ(exported.elementsByTagName("PAN").size(), 3) << "one copy, the two allocations stay";
    EXPECT_EQ(live.get_taskdata_save_path(), InternalFolder()) << "the console records on in its own folder";
    Element_man::destroy(live);
}

// The drive is pulled once the export says it is done: the document is on the medium
// then, whole as it stands on the drive (put there under the export's private name before
// it took its own), and so are the names of it and of its folder.
TEST_F(TaskDataExporterTest, TheExportedDocumentIsOnTheMediumWhenTheExportFinishes)
{
    FsyncSpy::Reset();
    FsyncSpy::KeepSyncedContents();
    EXPECT_EQ(Export(true, {}).last(), "finished 12 0");
    const QString drive = QFileInfo(m_Usb.path()).canonicalFilePath();
    const QString relative = QDir(drive).relativeFilePath(QFileInfo(ExportedFile()).canonicalFilePath());
    const QStringList staged = FsyncSpy::SyncedFiles().filter(
        QRegularExpression("^" + QRegularExpression::escape(drive) + "/\\.agterm-export-[^/]+/"
                           + QRegularExpression::escape(relative) + "$"));
    ASSERT_FALSE(staged.isEmpty()) << FsyncSpy::SyncedFiles().join(", ").toStdString();
    EXPECT_FALSE(FsyncSpy::WasSynced(ExportedFile())) << "synced only after it took its name";
    QByteArray synced;
    ASSERT_TRUE(FsyncSpy::SyncedContent(staged.last(), synced)) << "the document never reached the medium";
    EXPECT_EQ(synced, TestSupport::ReadFile(ExportedFile()));
    const QString set = QFileInfo(ExportedFile()).path();
    EXPECT_TRUE(FsyncSpy::WasSynced(set)) << "the document's name was not synced";
    EXPECT_TRUE(FsyncSpy::WasSynced(QFileInfo(set).path())) << "the name of the folder made for it was not synced";
    FsyncSpy::Reset();
}

// A stick whose folders or files a hostile hand swapped for links or a pipe: no form of the
// export is written through one, and the export says it failed; the plain stick gets each.
TEST_F(TaskDataExporterTest, EveryFormGoesOntoTheDriveThroughItsFoldersOfTheirOwnOnly)
{
    TConfigManager config;
    ConfigManager = &config;
    Partfield field = TTaskDataHelper::CreatePartfield(m_TaskData, 1, 0, QStringLiteral("North"));
    Polygon boundary = field.create_polygons(true);
    boundary.type().set(1, true);
    TTaskDataHelper::AddBoundaryLinestring(boundary, {{52.0, 5.0, 0}, {52.01, 5.0, 0}, {52.01, 5.01, 0}}, 1);
    m_TaskData.get_tasks(0).set_partfield(field);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());

    using E = TTaskDataExporter;
    const auto exports = [this](bool isoXml, int formats) {
        return Export(isoXml, formats ? QList<STaskExportItem> {Item(0, formats)} : QList<STaskExportItem> {})
                   .last()
            == "finished 12 0";
    };
    const QString name = ExportName;
    const QString set = QStringLiteral("TASKDATA/TASKDATA_%1/TASKDATA.XML").arg(name);
    const QString shape = QStringLiteral("TASKDATA_SHAPE/%1/North_boundary.shp").arg(name);
    const std::vector<DriveWalkCases::SDriveUse> uses = {
        {"the summary", name + ".csv", true, nullptr, [&] { return exports(false, E::CsvFormat); },
         [&] { EXPECT_TRUE(TestSupport::ReadFile(m_Usb.filePath(name + ".csv")).startsWith("Task;")); }},
        {"the ISO XML set", set, true, nullptr, [&] { return exports(true, 0); },
         [&] { EXPECT_TRUE(ReadBack(m_Usb.filePath(set)).valid()); }},
        {"the shapefiles", shape, true, nullptr, [&] { return exports(false, E::ShapefileFormat); },
         [&] {
             EXPECT_EQ(ShapefileChecks::Problems(m_Usb.filePath(shape), SHPT_POLYGON, {"ID"}), QStringList());
         }},
    };
    // The schema check after each export would read through the links itself.
    m_SchemaChecked = false;
    DriveWalkCases::RunTable(uses, m_Usb.path(), elsewhere.filePath(QStringLiteral("hostile")));
    m_SchemaChecked = true;
    EXPECT_EQ(m_TaskData.num_tasks(), 2) << "nothing is taken from the console when the export failed";

    // The normal variety: a destination in nested folders with spaces and letters beyond
    // ASCII on the drive takes every form, names exactly as written.
    QDir(m_Usb.path()).removeRecursively();
    const QString nested = m_Usb.filePath(QStringLiteral("Exports 2026/Kühne Höfe"));
    EXPECT_EQ(Export(true, {Item(0, E::CsvFormat | E::ShapefileFormat)}, E::KeepAllTaskData, nested).last(),
              "finished 12 0");
    for (const QString &file : {name + ".csv", set, shape})
        EXPECT_TRUE(QFileInfo(nested + "/" + file).isFile()) << file.toStdString();
    ConfigManager = nullptr;
}

// The whole export as the console runs it: the task controller serves the
// internal task data on the ISO manager's thread while the export thread
// exports and cleans up.
TEST_F(TaskDataExporterTest, KeepingOnlyCodingDataEmptiesTheConsolesTaskData)
{
    for (const char *name : {"TSK00001.xml", "TLG00001.xml", "TLG00001.bin", "GRD00001.bin", "CTR00001.xml"})
        ASSERT_TRUE(TestSupport::WriteFile(InternalFolder() + "/" + name, "<XFC/>"));
    ASSERT_TRUE(m_TaskData.get_element_man().save_to_xml(InternalFile().toUtf8(), false));

    // Reloading the task data unloads the console's job, which reads the configuration.
    TConfigManager config;
    ConfigManager = &config;
    TVerdaController controller;
    TISO_Manager manager;
    manager.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return manager.GetIsoManager() != nullptr; }));
    ASSERT_TRUE(manager.CreateTaskData(InternalFile()));
    controller.m_isoManager = &manager;
    Task_data live;
    ASSERT_TRUE(manager.GetTaskData(live));
    m_TaskData = live;
    ASSERT_EQ(live.num_tasks(), 2);

    EXPECT_EQ(Export(true, {Item(0, TTaskDataExporter::CsvFormat)}, TTaskDataExporter::KeepOnlyCodingData),
              QStringList({"started", "0", "33", "66", "100", "finished 12 0"}));
    EXPECT_EQ(ReadBack(ExportedFile()).num_tasks(), 2);
    EXPECT_EQ(InternalFiles(), QStringList({"CTR00001.xml", TSystemSettings::TaskDataXml}));
    const Task_data saved = ReadBack(InternalFile());
    EXPECT_EQ(saved.num_tasks(), 0);
    EXPECT_EQ(saved.num_customers(), 1);
    Task_data reloaded;
    ASSERT_TRUE(manager.GetTaskData(reloaded));
    EXPECT_FALSE(reloaded.same(live)) << "read anew";
    EXPECT_EQ(reloaded.num_tasks(), 0);
    EXPECT_EQ(reloaded.num_customers(), 1);

    controller.m_isoManager = nullptr;
    manager.Stop();
    manager.wait();
    ConfigManager = nullptr;
}


// The points of every record of a shapefile triple as shapelib reads them, with the
// record numbers of its attribute table; empty when the triple is not there.
struct SReadBack {
    int shapeType = -1;
    QList<QList<QPointF>> records;
    QList<int> ids;
};

SReadBack ReadShapefile(const QString &base)
{
    SReadBack result;
    SHPHandle shapes = SHPOpen(base.toLocal8Bit().constData(), "rb");
    if (!shapes)
        return result;
    int count = 0;
    SHPGetInfo(shapes, &count, &result.shapeType, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        SHPObject *object = SHPReadObject(shapes, i);
        QList<QPointF> points;
        for (int k = 0; object && k < object->nVertices; ++k)
            points.append(QPointF(object->padfX[k], object->padfY[k]));
        result.records.append(points);
        SHPDestroyObject(object);
    }
    SHPClose(shapes);
    DBFHandle table = DBFOpen(base.toLocal8Bit().constData(), "rb");
    for (int i = 0; table && i < DBFGetRecordCount(table); ++i)
        result.ids.append(DBFReadIntegerAttribute(table, i, 0));
    if (table)
        DBFClose(table);
    return result;
}

TEST(TaskDataPolygonShapefileTest, EveryRingIsWrittenClosedInAPolygonFileThatReadsClean)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString base = folder.filePath(QStringLiteral("rings"));
    TTaskDataHelper::WritePolygonShapefile({}, base);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    const double north = 52.0;
    const double east = 5.0;
    TTaskDataHelper::WritePolygonShapefile({{{north, east}, {north + 0.001, east}, {north, east + 0.001},
                                             {north, east}},
                                            {{north, east}, {north + 0.001, east}, {north + 0.001, east + 0.001}}},
                                           base);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"rings.cpg", "rings.dbf", "rings.prj", "rings.shp", "rings.shx"}));
    EXPECT_EQ(ShapefileChecks::Problems(base + ".shp", SHPT_POLYGON, {"ID"}), QStringList());
    const SReadBack read = ReadShapefile(base);
    EXPECT_EQ(read.shapeType, SHPT_POLYGON);
    ASSERT_EQ(read.records.size(), 2);
    EXPECT_EQ(read.ids, QList<int>({1, 2}));
    // X east, Y north, in the ring's order.
    ASSERT_EQ(read.records[0].size(), 4);
    EXPECT_EQ(read.records[0][1], QPointF(east, north + 0.001));
    EXPECT_EQ(read.records[0][2], QPointF(east + 0.001, north));
    ASSERT_EQ(read.records[1].size(), 4) << "an open ring is closed";
    EXPECT_EQ(read.records[1].first(), read.records[1].last());

    // Dated with the console's clock, not the table's default.
    QFile table(base + ".dbf");
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QByteArray header = table.read(4);
    const QDate today = TLocalTime::currentDate();
    EXPECT_EQ(QDate(1900 + quint8(header[1]), header[2], header[3]), today);
}

TEST_F(TaskDataExporterTest, EveryFieldOfTheTasksGetsItsBoundaryExclusionAndLineShapefiles)
{
    TConfigManager config;
    ConfigManager = &config;
    // Three tasks of one field with one worked and two excluded rings.
    Partfield field = TTaskDataHelper::CreatePartfield(m_TaskData, 1, 0, QStringLiteral("North.Field/2"));
    field.area().set(123456, true);
    Polygon boundary = field.create_polygons(true);
    boundary.type().set(1, true);
    TTaskDataHelper::AddBoundaryLinestring(boundary, {{52.0, 5.0, 0}, {52.01, 5.0, 0}, {52.01, 5.01, 0}}, 1);
    for (int hole = 0; hole < 2; ++hole) {
        Polygon exclusion = field.create_polygons(true);
        exclusion.type().set(1, true);
        TTaskDataHelper::AddBoundaryLinestring(
            exclusion, {{52.002 + hole * 0.001, 5.002, 0}, {52.003, 5.003, 0}, {52.003, 5.002, 0}}, 2);
    }
    Polygon water = field.create_polygons(true);
    water.type().set(6, true);
    TTaskDataHelper::AddBoundaryLinestring(water, {{53.0, 6.0, 0}}, 1);
    for (int number = 3; number <= 5; ++number) {
        Task task = m_TaskData.create_tasks(true);
        task.id().set(number, true);
        task.set_partfield(field);
    }

    // The console's AB lines of the field, one in a sub-folder; only one is taken.
    STaskNames names {"NoClient", "---", "NoFarm", "---", "NoField", "---", "NoJob", "---"};
    TTaskDataHelper::GetTaskClientFarmFieldNames(m_TaskData.get_tasks(2), names);
    const QString lines = TSystemSettings::GetInternalDrivePath() + "/" + TSystemSettingsProxy().GetCFFRoot() + "/" +
                          TSystemSettings::ClientsFolder + "/" + names.ClientFileName + "/" + names.FarmFileName +
                          "/" + names.FieldFileName + "/" + TSystemSettings::ABLinesFolder;
    ASSERT_TRUE(QDir().mkpath(lines + "/Main"));
    ASSERT_TRUE(QDir().mkpath(lines + "/Second"));
    ASSERT_TRUE(TABLinePattern().WriteFile(lines + "/Main/Main.ini", 52.0, 5.0, 52.01, 5.0));
    ASSERT_TRUE(TABLinePattern().WriteFile(lines + "/Second/Second.ini", 52.0, 5.0, 52.01, 5.0));
    ASSERT_TRUE(TestSupport::WriteFile(lines + "/Main/notes.INI", "not an AB line"));

    using E = TTaskDataExporter;
    const QList<STaskExportItem> items = {Item(2, E::ShapefileFormat | E::CsvFormat), Item(3, E::ShapefileFormat),
                                          Item(4, E::ShapefileFormat)};
    // The field's share of the shapefile step, then the step's end.
    EXPECT_EQ(Export(false, items),
              QStringList({"started", "0", "25", "100", "100", "finished 12 0"}));

    const QString folder = m_Usb.filePath(QStringLiteral("TASKDATA_SHAPE/%1").arg(ExportName));
    const SReadBack exterior = ReadShapefile(folder + "/NorthxFieldx2_boundary");
    const SReadBack interior = ReadShapefile(folder + "/NorthxFieldx2_exzone");
    const SReadBack line = ReadShapefile(folder + "/NorthxFieldx2_line");
    EXPECT_EQ(exterior.shapeType, SHPT_POLYGON);
    EXPECT_EQ(line.shapeType, SHPT_ARC) << "a line is a polyline";
    EXPECT_EQ(ShapefileChecks::Problems(folder + "/NorthxFieldx2_boundary.shp", SHPT_POLYGON, {"ID"}), QStringList());
    EXPECT_EQ(ShapefileChecks::Problems(folder + "/NorthxFieldx2_exzone.shp", SHPT_POLYGON, {"ID"}), QStringList());
    EXPECT_EQ(ShapefileChecks::Problems(folder + "/NorthxFieldx2_line.shp", SHPT_ARC, {"ID"}), QStringList());
    ASSERT_EQ(exterior.records.size(), 1);
    EXPECT_EQ(exterior.records[0].size(), 4) << "the stored ring with its closing point";
    EXPECT_EQ(interior.ids, QList<int>({1, 2}));
    ASSERT_EQ(line.records.size(), 1);
    EXPECT_EQ(line.records[0], QList<QPointF>({QPointF(5.0, 52.0), QPointF(5.0, 52.01)}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 15) << "one set of files for the field";

    // The summary of the whole task data with the export's decimal separator.
    QFile summary(m_Usb.filePath(QStringLiteral("%1.csv").arg(ExportName)));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    const QByteArray csv = summary.readAll();
    EXPECT_TRUE(csv.startsWith("Task;Customer;")) << csv.constData();
    EXPECT_TRUE(csv.contains(";12,3456;")) << csv.constData();
    ConfigManager = nullptr;
}

// A set as a farm-management program writes it: upper-case names, a link list and a photo
// attached, a partfield with a hole, a task with its device, time log and grid.
const char ForeignSet[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="2" ManagementSoftwareManufacturer="Farm Office"
    ManagementSoftwareVersion="9.0" DataTransferOrigin="1">
  <AFE A="LINKLIST.XML" B="1" C="0" D="1" E="1"/>
  <AFE A="PHOTO001.JPG" B="1" C="0" D="2" E="1"/>
  <CTR A="CTR1" B="Farmer"/>
  <FRM A="FRM1" B="Home" I="CTR1"/>
  <PFD A="PFD1" C="Pond field" D="9900" E="CTR1" F="FRM1">
    <PLN A="1" C="9900">
      <LSG A="1"><PNT A="2" C="52.0" D="5.0"/><PNT A="2" C="52.0" D="5.00146"/><PNT A="2" C="52.0009" D="5.00146"/>
        <PNT A="2" C="52.0009" D="5.0"/><PNT A="2" C="52.0" D="5.0"/></LSG>
      <LSG A="2" B="Pond"><PNT A="2" C="52.0001" D="5.0001"/><PNT A="2" C="52.0002" D="5.0001"/>
        <PNT A="2" C="52.0002" D="5.0002"/><PNT A="2" C="52.0001" D="5.0001"/></LSG>
    </PLN>
  </PFD>
  <PDT A="PDT1" B="Urea"/>
  <TSK A="TSK1" B="Fertilising" C="CTR1" D="FRM1" E="PFD1" G="4">
    <GRD A="52.0" B="5.0" C="0.0001" D="0.0001" E="4" F="4" G="GRD00001" I="1"/>
    <TLG A="TLG00001" D="1"/>
    <DAN A="A00086000D200001" B="FFFFFFFFFFFFFFFF" C="DVC-1"/>
  </TSK>
  <DVC A="DVC-1" B="Spreader" D="A00086000D200001" F="0102030405060708" G="FF000000006E65">
    <DET A="DET-1" B="1" C="1" D="Spreader" E="0" F="0"><DOR A="100"/></DET>
    <DPT A="100" B="0043" C="24000" D="Width"/>
  </DVC>
</ISO11783_TaskData>
)";

// Every element's code, counted, as a reader sees the file.
QMap<QString, int> ElementCounts(const QByteArray &bytes)
{
    QMap<QString, int> counts;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++counts[xml.name().toString()];
    }
    return counts;
}

// What a schema finds wrong, without the file and line it names: the same fault in an
// input and in its export is one.
QSet<QString> SchemaFaults(const QString &errors)
{
    QSet<QString> faults;
    for (const QString &line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1String("fails to validate")))
            continue;
        const int at = line.indexOf(QLatin1String(": element "));
        faults.insert(at < 0 ? line : line.mid(at + 2));
    }
    return faults;
}

TEST_F(TaskDataExporterTest, AForeignSetComesBackWithEveryElementAndFileInAStableForm)
{
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    const QMap<QString, QByteArray> files {
        {"TASKDATA.XML", ForeignSet},
        {"LINKLIST.XML", "<?xml version=\"1.0\"?>\n<ISO11783LinkList VersionMajor=\"4\" VersionMinor=\"2\">"
                         "<LGP A=\"LGP1\" B=\"1\"><LNK A=\"PFD1\" B=\"{0C3C1E9D-1F3A-4E6B-9D2F-3A1B2C3D4E5F}\"/>"
                         "</LGP></ISO11783LinkList>\n"},
        {"PHOTO001.JPG", QByteArray(5000, '\x42')},
        {"TLG00001.XML", "<TIM A=\"\" D=\"4\"><PTN A=\"\" B=\"\"/><DLV A=\"0001\" C=\"DET-1\"/></TIM>\n"},
        // One record: its start, north and east, and the count of its values, none.
        {"TLG00001.BIN", QByteArray("\x00\x10\x20\x30\x40\x50 records\x00", 15)},
        {"GRD00001.BIN", QByteArray(16, '\x03')},
    };
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        ASSERT_TRUE(TestSupport::WriteFile(source.filePath(file.key()), file.value()));

    // In as the import screen takes a set: every listed file under its own name.
    const QStringList listed = TTaskDataHelper::ReadTaskDataFolder(source.filePath("TASKDATA.XML"));
    EXPECT_EQ(listed.size(), files.size()) << listed.join(' ').toStdString();
    for (const QString &file : listed)
        ASSERT_TRUE(QFile::copy(file, InternalFolder() + "/" + QFileInfo(file).fileName()));
    EXPECT_TRUE(TTaskDataHelper::TrimDamagedTaskDataFiles(InternalFolder() + "/TASKDATA.XML").isEmpty());
    Element_man live = Element_man::create();
    ASSERT_TRUE(live.load_from_xml(InternalFile().toUtf8()));
    m_TaskData = live.get_client_root();

    // The console reads the hole as an excluded area of the field.
    TFieldBoundarySet boundaries;
    const TGeographicPoint reference(52.0, 5.0, 0.0);
    TTaskDataHelper::LoadBoundaryFromPartfield(m_TaskData.get_partfields(0), boundaries, reference);
    ASSERT_EQ(boundaries.GetBoundaries().size(), 2u);
    EXPECT_EQ(boundaries.GetBoundaries()[1].m_Name, QStringLiteral("Pond"));
    EXPECT_EQ(boundaries.GetBoundaries()[1].m_RegionType, RegionTypeExcluded);

    // Out again.
    m_SchemaChecked = false;
    EXPECT_EQ(Export(true, {}).last(), "finished 12 0");
    const QString set = QFileInfo(ExportedFile()).path();
    const QByteArray exported = TestSupport::ReadFile(ExportedFile());
    EXPECT_EQ(ElementCounts(exported), ElementCounts(ForeignSet)) << exported.constData();
    // The program that wrote the set stays named; the console is its task controller.
    QDomDocument written;
    ASSERT_TRUE(written.setContent(exported));
    EXPECT_EQ(written.documentElement().attribute("ManagementSoftwareManufacturer"), "Farm Office");
    EXPECT_EQ(written.documentElement().attribute("ManagementSoftwareVersion"), "9.0");
    EXPECT_EQ(written.documentElement().attribute("TaskControllerManufacturer"), "Belvor Precision Agriculture");
    EXPECT_EQ(written.documentElement().attribute("VersionMinor"), "3");
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (file.key() == "TASKDATA.XML")
            continue;
        const QStringList anyCase = QDir(set).entryList({file.key()}, QDir::Files);
        ASSERT_EQ(anyCase.size(), 1) << file.key().toStdString() << " is carried";
        EXPECT_EQ(TestSupport::ReadFile(set + "/" + anyCase.first()), file.value()) << file.key().toStdString();
    }

    // The attributes stand in the standard's order, and the same data gives the same file.
    QXmlStreamReader xml(exported);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() == QLatin1String("ISO11783_TaskData"))
            continue;
        QStringList names;
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            names.append(attribute.name().toString());
        QStringList sorted = names;
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        EXPECT_EQ(names, sorted) << xml.name().toString().toStdString();
    }
    // The schemas find nothing in the export that they do not find in what came in.
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (!file.key().endsWith(QLatin1String(".XML")))
            continue;
        SCOPED_TRACE(file.key().toStdString());
        const QSet<QString> before = SchemaFaults(TestSupport::TaskDataSchemaErrors(source.filePath(file.key())));
        for (const QString &fault : SchemaFaults(TestSupport::TaskDataSchemaErrors(set + "/" + file.key())))
            EXPECT_TRUE(before.contains(fault)) << fault.toStdString();
    }

    ASSERT_TRUE(QDir(set).removeRecursively());
    EXPECT_EQ(Export(true, {}).last(), "finished 12 0");
    EXPECT_EQ(TestSupport::ReadFile(ExportedFile()), exported);
    Element_man::destroy(live);
}

// A task whose time log holds size bytes, exported as ISO XML to destination while the
// temporary folder is temporary; the export's last event. The time log on the drive is
// checked against the console's when the export succeeded.
QString ExportTimeLogOf(TaskDataExporterTest &test, qint64 size, const QString &destination, const QString &temporary)
{
    QByteArray log(int(size), '\x01');
    log.replace(0, 8, "TLG head");
    if (!TestSupport::WriteFile(test.Internal("TLG00001.xml"), "<TIM A=\"\" D=\"4\"/>\n")
        || !TestSupport::WriteFile(test.Internal("TLG00001.bin"), log)
        || !TestSupport::WriteFile(test.Internal(TSystemSettings::TaskDataXml),
                                   "<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"3\">\n"
                                   "  <TSK A=\"TSK1\" B=\"Spraying\" G=\"4\"><TLG A=\"TLG00001\"/></TSK>\n"
                                   "</ISO11783_TaskData>\n"))
        return QStringLiteral("not laid out");
    Element_man live = Element_man::create();
    if (!live.load_from_xml(test.Internal(TSystemSettings::TaskDataXml).toUtf8()))
        return QStringLiteral("not loaded");
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.toUtf8());
    const QString last = test.ExportSet(live.get_client_root(), destination);
    qputenv("TMPDIR", saved);
    Element_man::destroy(live);
    if (last == "finished 12 0") {
        const QString copy = destination + QStringLiteral("/TASKDATA/TASKDATA_%1/TLG00001.BIN").arg(ExportName);
        EXPECT_TRUE(TestSupport::ReadFile(copy) == log) << "the time log on the drive is not the console's";
    }
    return last;
}

// Everything the export writes is put together on the destination's own drive: a set of
// 50 MB is exported with a temporary folder that holds nothing (below a plain file), and the
// export's private folder goes with it.
TEST_F(TaskDataExporterTest, AnExportNeedsNoRoomInTheTemporaryFolder)
{
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    ASSERT_TRUE(TestSupport::WriteFile(own.filePath("no-room"), "a file, no folder"));
    EXPECT_EQ(ExportTimeLogOf(*this, 50 * 1000 * 1000, m_Usb.path(), own.filePath("no-room/tmp")), "finished 12 0");
    EXPECT_EQ(QDir(m_Usb.path()).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// What an export cut short (a power cut) left hidden on the stick takes room there that the
// operator never sees: the next export takes it away.
TEST_F(TaskDataExporterTest, WhatACutExportLeftOnTheStickGoesWithTheNextExport)
{
    ASSERT_TRUE(TestSupport::WriteFile(m_Usb.filePath(".agterm-export-cut/TASKDATA/TASKDATA_1/TLG00001.BIN"),
                                       QByteArray(1024 * 1024, 'x')));
    EXPECT_EQ(ExportTimeLogOf(*this, 1000, m_Usb.path(), QDir::tempPath()), "finished 12 0");
    EXPECT_EQ(QDir(m_Usb.path()).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// Run by the test below in a mount namespace of its own, with a RAM disk of 2 MiB as the
// temporary folder and another as a nearly full stick.
TEST_F(TaskDataExporterTest, OnlyTheSticksRoomCountsAndAFullStickKeepsNothingOfTheExport)
{
    const QString temporary = qEnvironmentVariable("AGTERM_TEST_SMALL_TMPDIR");
    const QString stick = qEnvironmentVariable("AGTERM_TEST_SMALL_STICK");
    if (temporary.isEmpty() || stick.isEmpty())
        GTEST_SKIP() << "runs inside a mount namespace of its own only";
    EXPECT_EQ(ExportTimeLogOf(*this, 50 * 1000 * 1000, m_Usb.path(), temporary), "finished 12 0");
    // Three times what the stick holds: the export fails, and nothing of it stays there.
    EXPECT_EQ(ExportTimeLogOf(*this, 6 * 1024 * 1024, stick, temporary), "finished 11 0");
    EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(m_Usb.path()).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// Run by the test below in a mount namespace of its own, with a RAM disk of 10 MiB as a stick
// that holds the export of a time log of 6 MiB once, not twice: the same export again takes
// the earlier one's room, whole and with nothing hidden left.
TEST_F(TaskDataExporterTest, AnExportAgainFitsWhereTheExportFits)
{
    const QString stick = qEnvironmentVariable("AGTERM_TEST_STICK_FOR_ONE");
    if (stick.isEmpty())
        GTEST_SKIP() << "runs inside a mount namespace of its own only";
    const qint64 size = 6 * 1024 * 1024;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the export" : "the same export again");
        EXPECT_EQ(ExportTimeLogOf(*this, size, stick, QDir::tempPath()), "finished 12 0");
        EXPECT_EQ(QDir(stick).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

// With room for both, an export again that fails keeps the earlier one: here a pipe stands
// where its document goes, and the earlier time log stays as it was.
TEST_F(TaskDataExporterTest, AnExportAgainThatFailsWithRoomToSpareKeepsTheEarlier)
{
    const QString stick = m_Usb.path();
    const qint64 size = 64 * 1024;
    ASSERT_EQ(ExportTimeLogOf(*this, size, stick, QDir::tempPath()), "finished 12 0");
    const QString set = stick + QStringLiteral("/TASKDATA/TASKDATA_%1/").arg(ExportName);
    const QByteArray earlier = TestSupport::ReadFile(set + "TLG00001.BIN");
    ASSERT_EQ(earlier.size(), size);
    ASSERT_TRUE(QFile::remove(set + "TASKDATA.XML"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(set + "TASKDATA.XML").constData(), 0600), 0);
    EXPECT_EQ(ExportTimeLogOf(*this, size, stick, QDir::tempPath()), "finished 11 0");
    EXPECT_EQ(TestSupport::ReadFile(set + "TLG00001.BIN"), earlier);
    EXPECT_EQ(QDir(stick).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(TaskDataExporterSmallDisksTest, AnExportAgainNeedsTheRoomOfOne)
{
    bool allowed = false;
    QByteArray output;
    const bool passed = TestSupport::RunOnSmallDisks("TaskDataExporterTest.AnExportAgainFitsWhereTheExportFits",
                                                     {{"AGTERM_TEST_STICK_FOR_ONE", 10}, {"AGTERM_INTERNAL_DRIVE", 16}}, allowed, output);
    if (!allowed)
        GTEST_SKIP() << "mount namespaces are not allowed here";
    EXPECT_TRUE(passed) << output.data();
}

TEST(TaskDataExporterSmallDisksTest, AnExportNeedsTheSticksRoomOnly)
{
    bool allowed = false;
    QByteArray output;
    const bool passed = TestSupport::RunOnSmallDisks(
        "TaskDataExporterTest.OnlyTheSticksRoomCountsAndAFullStickKeepsNothingOfTheExport",
        {{"AGTERM_TEST_SMALL_TMPDIR", 2}, {"AGTERM_TEST_SMALL_STICK", 2}}, allowed, output);
    if (!allowed)
        GTEST_SKIP() << "mount namespaces are not allowed here";
    EXPECT_TRUE(passed) << output.data();
}

} // namespace

} // namespace task_data_exporter_test
