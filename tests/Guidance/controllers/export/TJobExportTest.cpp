#include "ExportTestSupport.h"
#include "TJobExportFailedMessage.h"
#include "TJobZenfa.h"
#include "TJobZenfaResults.h"
#include "TScreenNavigator.h"
#include "TJobExportOptions.h"
#include "ShapefileChecks.h"
#include "TJobExportRecord.h"
#include "TJobExportResult.h"
#include "TFieldValueMap.h"
#include "TLoggingCoordinator.h"

#include "DriveWalkCases.h"
#include "TRegionSettingsProxy.h"
#include "TSystemSettings.h"
#include "TUnitAbbreviations.h"

#include "TFeatureManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TFixedFeatures.h"
#include "TISO_Manager.h"
#include "TTaskDataHelper.h"
#include "TVerdaController.h"
#include "SmallDisks.h"
#include "TestSupport.h"

#include <QDate>
#include <QDirIterator>
#include <QDomDocument>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QTime>
#include <QtEndian>
#include <QProcess>

#include <shapefil.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <utility>

// The export steps of the logging coordinator, run on the test's thread against a
// stored job on the test's internal drive and a USB drive below the test's system root.
class TLoggingCoordinatorExportTest : public TStoredJobEnvironment
{
protected:
    void SetUp() override
    {
        TStoredJobEnvironment::SetUp();
        ASSERT_TRUE(m_Root.isValid());
        m_SavedRoot = qgetenv("AGTERM_SYSROOT");
        qputenv("AGTERM_SYSROOT", m_Root.path().toUtf8());
        TUnitAbbreviations::Initialize();
    }

    void TearDown() override
    {
        JobInfoPtr = nullptr;
        m_Settings.SetActiveJobFolder(QString());
        m_Settings.SetActiveFieldPath(QString());
        qputenv("AGTERM_SYSROOT", m_SavedRoot);
        TStoredJobEnvironment::TearDown();
    }

    QString Usb() const { return m_Root.filePath(QStringLiteral("media/usb")); }
    void MountUsb() { ASSERT_TRUE(QDir().mkpath(Usb())); }

    // A one-boom job with a 20 m strip of coverage and the hours it took.
    void WriteJob(double hours = 2.0)
    {
        WriteJobAndImplement(1);
        WriteCoverage(0, 10, Origin(), 0.0f);
        SetJobParam(13784, QString(Job));
        SetJobParam(13793, hours);
    }

    TJobExportResult ExportJob(int targets, const TJobExportOptions &options = TJobExportOptions())
    {
        return m_Coordinator.ExportJob(JobFolder(), targets, options);
    }

    int WriteReport(const QStringList &targets)
    {
        TJobExportRecord record;
        int code = record.Load(JobFolder());
        if (code == TJobExportResult::Success)
            code = m_Coordinator.WriteJobReportPdf(targets, record);
        record.DeleteObjects();
        record.Clear();
        return code;
    }

    bool CopyTaskData() { return m_Coordinator.CopyTaskDataToUsb(JobFolder()); }
    int ExportZenfaReport() { return m_Coordinator.ExportZenfaReport(); }
    int ExportCropvaneJob() { return m_Coordinator.ExportCropvaneJob(); }
    void ExportMultipleJobReports() { m_Coordinator.ExportMultipleJobReports(); }

    // The stored job is the console's active job, in the active field.
    void ActivateJob()
    {
        m_Settings.SetActiveJobFolder(JobFolder());
        m_Settings.SetActiveFieldPath(FieldFolder() + QStringLiteral("/North.ini"));
        {
            QWriteLocker locker(&m_LiveJob.GetLock());
            m_LiveJob.SetJobName(QString(Job));
        }
        JobInfoPtr = &m_LiveJob;
    }

    static QStringList ArchiveEntries(const QString &archive)
    {
        QProcess tar;
        tar.start(QStringLiteral("tar"), {QStringLiteral("-tzf"), archive});
        if (!tar.waitForFinished(60000) || tar.exitCode() != 0)
            return {QStringLiteral("unreadable")};
        QStringList entries = QString::fromUtf8(tar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (QString &entry : entries)
            entry = QFileInfo(entry).fileName();
        entries.sort();
        return entries;
    }

    static int PageCount(const QString &pdf)
    {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // Each page object names its type; the page tree's "/Pages" is no page.
        const QByteArray text = file.readAll();
        return text.count("/Type /Page") - text.count("/Type /Pages");
    }

    static QStringList FilesBelow(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    QString FieldReports() const { return Usb() + QStringLiteral("/Clients/Acme/Home/North/Reports"); }

    QTemporaryDir m_Root;
    QTemporaryDir m_Elsewhere;
    TJobInfo m_LiveJob;
    QByteArray m_SavedRoot;
    TLoggingCoordinator m_Coordinator;
};

namespace {

// The N-rate map of record filled with side rows of side cells, each of its own rate; the
// options that export the N-rate shapefile alone.
TJobExportOptions FillNRateMap(TJobExportRecord &record, int side)
{
    record.fieldValueMap->SetWidth(3.0f);
    for (int row = 0; row < side; ++row) {
        for (int i = 0; i < side; ++i)
            record.fieldValueMap->AddValue(record.reference, TWorldPoint(5.0f * i, 5.0f * row),
                                           TWorldPoint(1.0f, 0.0f), 50.0f + i + row);
    }
    record.fieldValueMap->SetValid();
    TJobExportOptions options;
    options.createShapeFiles = true;
    options.perPointDataFiles = false;
    return options;
}

// Every hidden entry below folder, at any depth: what an export left that the operator
// cannot see.
QStringList HiddenBelow(const QString &folder)
{
    QStringList hidden;
    for (QDirIterator it(folder, {QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        hidden << it.next();
    return hidden;
}

TEST_F(TLoggingCoordinatorExportTest, TheReportRefusesImplausibleHoursAndHasASummaryAndAPagePerBoom)
{
    struct Case
    {
        double hours;
        int expected;
        int pages;
    };
    WriteJob();
    for (const Case &c : {Case {1000.0, TJobExportResult::Success, 2}, Case {1000.5, TJobExportResult::CorruptHours, -1}}) {
        SCOPED_TRACE(c.hours);
        SetJobParam(13793, c.hours);
        const QString target = m_Elsewhere.filePath(QStringLiteral("report.pdf"));
        QFile::remove(target);
        EXPECT_EQ(WriteReport({target}), c.expected);
        EXPECT_EQ(PageCount(target), c.pages);
    }
}

TEST_F(TLoggingCoordinatorExportTest, AFailedCopyStopsTheReportWithAnUnexpectedError)
{
    WriteJob();
    const QString second = m_Elsewhere.filePath(QStringLiteral("second.pdf"));
    EXPECT_EQ(WriteReport({m_Elsewhere.filePath(QStringLiteral("missing/first.pdf")), second}),
              TJobExportResult::UnexpectedError);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(WriteReport({}), TJobExportResult::Success);
}

TEST_F(TLoggingCoordinatorExportTest, TheUsbGetsTheFieldsReportReplacedAndTheDrivesUnderAFreeName)
{
    WriteJob();
    MountUsb();
    ASSERT_TRUE(QDir().mkpath(FieldReports()));
    ASSERT_TRUE(QDir().mkpath(Usb() + QStringLiteral("/Reports")));
    const QString fieldReport = FieldReports() + QStringLiteral("/Spring_North.pdf");
    for (const QString &old : {fieldReport, Usb() + QStringLiteral("/Reports/Spring_North.pdf")}) {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }

    const TJobExportResult result = ExportJob(TLoggingCoordinator::UsbTarget);
    EXPECT_EQ(result.errorResult, TJobExportResult::Success);
    EXPECT_EQ(result.jobName, QStringLiteral("Spring"));
    EXPECT_EQ(PageCount(fieldReport), 2);
    EXPECT_EQ(PageCount(Usb() + QStringLiteral("/Reports/Spring_North_01.pdf")), 2);
    // No task data in the job: nothing of it on the drive.
    EXPECT_FALSE(QFileInfo::exists(Usb() + QStringLiteral("/TASKDATA")));
}

TEST_F(TLoggingCoordinatorExportTest, WithoutADriveNothingIsWrittenAndTheAnswerIsTheUsbFailure)
{
    WriteJob();
    EXPECT_EQ(ExportJob(TLoggingCoordinator::UsbTarget).errorResult, TJobExportResult::UsbFailed);
    EXPECT_FALSE(QFileInfo::exists(m_Root.filePath(QStringLiteral("media"))));
    EXPECT_EQ(FilesBelow(TSystemSettingsProxy().GetThessorUploadFolderPath()), QStringList());
}

TEST_F(TLoggingCoordinatorExportTest, AMissingImplementStillEmptiesTheOnlineGatheringFolder)
{
    SetJobParam(14330, QStringLiteral("Gone"));
    const QString gathered = TSystemSettingsProxy().GetThessorTempUploadFolderPath();
    ASSERT_TRUE(QDir().mkpath(gathered));
    QFile left(gathered + QStringLiteral("left.pdf"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();

    EXPECT_EQ(ExportJob(TLoggingCoordinator::OnlineTarget).errorResult, TJobExportResult::NoImplement);
    EXPECT_EQ(FilesBelow(gathered), QStringList());
    EXPECT_TRUE(QFileInfo(gathered).isDir());
    EXPECT_EQ(FilesBelow(TSystemSettingsProxy().GetThessorUploadFolderPath()), QStringList());
}

TEST_F(TLoggingCoordinatorExportTest, TheOnlineServiceGetsOneArchiveOfTheReport)
{
    WriteJob();
    const TSystemSettingsProxy settings;
    EXPECT_EQ(ExportJob(TLoggingCoordinator::OnlineTarget).errorResult, TJobExportResult::Success);
    const QString archive = settings.GetThessorUploadFolderPath() + QStringLiteral("Spring.zip");
    QProcess tar;
    tar.start(QStringLiteral("tar"), {QStringLiteral("-tzf"), archive});
    ASSERT_TRUE(tar.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(tar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              QStringList {QStringLiteral("Spring_North.pdf")});
    EXPECT_EQ(FilesBelow(settings.GetThessorTempUploadFolderPath()), QStringList());
}

TEST_F(TLoggingCoordinatorExportTest, ARefusedReportSkipsTheShapefilesButNotTheTaskData)
{
    WriteJob(1000.5);
    MountUsb();
    ASSERT_TRUE(QDir().mkpath(JobFolder() + QStringLiteral("/TASKDATA")));
    QFile taskData(JobFolder() + QStringLiteral("/TASKDATA/") + TSystemSettings::TaskDataXml);
    ASSERT_TRUE(taskData.open(QIODevice::WriteOnly));
    taskData.write("<ISO11783_TaskData/>");
    taskData.close();

    TJobExportOptions options;
    options.createShapeFiles = true;
    EXPECT_EQ(ExportJob(TLoggingCoordinator::UsbTarget, options).errorResult, TJobExportResult::CorruptHours);
    const QStringList written = FilesBelow(Usb());
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].startsWith(QStringLiteral("TASKDATA/Spring/")));
    EXPECT_TRUE(written[0].endsWith(TSystemSettings::TaskDataXml));
}

TEST_F(TLoggingCoordinatorExportTest, EachTaskDataCopyGetsAFolderOfItsOwn)
{
    // No task data: nothing to do, drive or not.
    EXPECT_TRUE(CopyTaskData());
    ASSERT_TRUE(QDir().mkpath(JobFolder() + QStringLiteral("/TASKDATA")));
    QFile file(JobFolder() + QStringLiteral("/TASKDATA/TLG00001.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("log");
    file.close();
    EXPECT_FALSE(CopyTaskData());

    MountUsb();
    const QString stamp =
        QDateTime(TRegionSettingsProxy::GetDate(), TRegionSettingsProxy::GetTime()).toString("yyyyMMdd_hhmm");
    ASSERT_TRUE(CopyTaskData());
    ASSERT_TRUE(CopyTaskData());
    const QStringList copies = QDir(Usb() + QStringLiteral("/TASKDATA/Spring")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The two copies may straddle a minute.
    if (copies.size() == 2 && copies[0] == stamp) {
        EXPECT_EQ(copies[1], stamp + QStringLiteral("_1"));
    }
    ASSERT_EQ(copies.size(), 2);
    for (const QString &copy : copies)
        EXPECT_TRUE(QFileInfo::exists(Usb() + QStringLiteral("/TASKDATA/Spring/") + copy + QStringLiteral("/TLG00001.bin")));
}

// A copied set is made ready for a task controller: after each time log it lists the
// product allocation that was in force when the log began.
TEST_F(TLoggingCoordinatorExportTest, TheCopiedTaskDataListsTheProductsInForceAfterEachTimeLog)
{
    const QString folder = JobFolder() + QStringLiteral("/TASKDATA");
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" "
        "DataTransferOrigin=\"1\"><TSK A=\"TSK1\" G=\"1\">"
        "<PAN A=\"PDT1\" E=\"DET1\"><ASP A=\"2026-05-01T08:00:00\" D=\"1\"/></PAN>"
        "<TLG A=\"TLG00001\"/></TSK></ISO11783_TaskData>\n");
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/TASKDATA.XML"), xml.toUtf8()));
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/TLG00001.xml"), "<TIM A=\"\" D=\"4\"/>\n"));
    // The log's first record: 09:00 on 2026-05-01 (milliseconds of the day, days since 1980).
    QByteArray record(6, '\0');
    qToLittleEndian<quint32>(quint32(QTime(9, 0).msecsSinceStartOfDay()), record.data());
    qToLittleEndian<quint16>(quint16(QDate(1980, 1, 1).daysTo(QDate(2026, 5, 1))), record.data() + 4);
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/TLG00001.bin"), record));
    MountUsb();

    ASSERT_TRUE(CopyTaskData());
    const QStringList copies =
        QDir(Usb() + QStringLiteral("/TASKDATA/Spring")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = Usb() + QStringLiteral("/TASKDATA/Spring/") + copies[0];
    QDomDocument document;
    ASSERT_TRUE(document.setContent(TestSupport::ReadFile(copy + QStringLiteral("/TASKDATA.XML"))));
    const QDomElement after = document.elementsByTagName(QStringLiteral("TLG")).item(0).nextSiblingElement();
    EXPECT_EQ(after.tagName(), QStringLiteral("PAN"));
    EXPECT_EQ(after.attribute(QStringLiteral("A")), QStringLiteral("PDT1"));
    EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral("/TLG00001.bin")));
    // The job's own set stays as the job wrote it.
    EXPECT_EQ(QString::fromUtf8(TestSupport::ReadFile(folder + QStringLiteral("/TASKDATA.XML"))), xml);
}

// The exports onto a stick whose report, its folder or a field's folder above it is a link
// to elsewhere, or whose report is a pipe: nothing is written outside the drive, and the
// export reports its failure; the plain stick gets the report.
TEST_F(TLoggingCoordinatorExportTest, ExportsGoOntoTheDriveThroughItsFoldersOfTheirOwnOnly)
{
    WriteJob();
    const QString report = QStringLiteral("Clients/Acme/Home/North/Reports/Spring_North.pdf");
    const std::vector<DriveWalkCases::SDriveUse> uses = {
        {"the job report", report, true, nullptr,
         [&] { return ExportJob(TLoggingCoordinator::UsbTarget).errorResult == TJobExportResult::Success; },
         [&] { EXPECT_EQ(PageCount(Usb() + "/" + report), 2); }},
    };
    DriveWalkCases::RunTable(uses, Usb(), m_Elsewhere.filePath(QStringLiteral("hostile")));

    // The task data goes under a folder of its own named when it is copied: only the
    // folders above it can be swapped beforehand.
    ASSERT_TRUE(TestSupport::WriteFile(JobFolder() + QStringLiteral("/TASKDATA/TASKDATA.XML"), "<ISO11783_TaskData/>"));
    for (const char *link : {"TASKDATA", "TASKDATA/Spring"}) {
        SCOPED_TRACE(link);
        QDir(Usb()).removeRecursively();
        DriveWalkCases::THostileDrive hostile(Usb(), m_Elsewhere.filePath(QStringLiteral("hostile")));
        ASSERT_TRUE(hostile.LayOut(DriveWalkCases::ELayout::FolderIsLink, QLatin1String(link) + "/TASKDATA.XML"));
        EXPECT_FALSE(CopyTaskData());
        hostile.ExpectNothingOutsideChanged();
    }
}

// A link on the stick where the export's folders go refuses the whole export: the answer
// names the link, and neither the report nor the task data, nor the export's private
// folder, stays on the stick.
TEST_F(TLoggingCoordinatorExportTest, AnExportRefusedForALinkNamesItAndLeavesNothingOnTheStick)
{
    WriteJob();
    ASSERT_TRUE(TestSupport::WriteFile(JobFolder() + QStringLiteral("/TASKDATA/TASKDATA.XML"), "<ISO11783_TaskData/>"));
    TJobExportOptions options;
    options.taskDataFiles = true;
    for (const char *link : {"TASKDATA/Spring", "Reports", "Clients/Acme"}) {
        SCOPED_TRACE(link);
        QDir(Usb()).removeRecursively();
        DriveWalkCases::THostileDrive hostile(Usb(), m_Elsewhere.filePath(QStringLiteral("hostile")));
        ASSERT_TRUE(hostile.LayOut(DriveWalkCases::ELayout::FolderIsLink, QLatin1String(link) + "/file"));
        const QStringList before = QDir(Usb()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const TJobExportResult result = [&] {
            const TestSupport::DriveWatch watch({Usb()});
            return ExportJob(TLoggingCoordinator::UsbTarget, options);
        }();
        EXPECT_EQ(result.errorResult, TJobExportResult::UsbFailed);
        EXPECT_TRUE(result.message.contains(QStringLiteral("'%1' is not written: it is a link").arg(link)))
            << result.message.toStdString();
        EXPECT_EQ(QDir(Usb()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(FilesBelow(Usb()), QStringList());
        hostile.ExpectNothingOutsideChanged();
    }
}

// Everything an export puts on the stick is put together on the stick itself: with a
// temporary folder that holds nothing, a job of 50 MB of task data is exported whole.
TEST_F(TLoggingCoordinatorExportTest, AnExportNeedsNoRoomInTheTemporaryFolder)
{
    WriteJob();
    MountUsb();
    QByteArray log(50 * 1000 * 1000, '\x5a');
    log.replace(0, 8, "TLG head");
    ASSERT_TRUE(TestSupport::WriteFile(JobFolder() + QStringLiteral("/TASKDATA/TASKDATA.XML"), "<ISO11783_TaskData/>"));
    ASSERT_TRUE(TestSupport::WriteFile(JobFolder() + QStringLiteral("/TASKDATA/TLG00001.bin"), log));
    // A temporary folder below a plain file: nothing can be made in it.
    const QString blocked = m_Elsewhere.filePath(QStringLiteral("no-room"));
    ASSERT_TRUE(TestSupport::WriteFile(blocked, "a file, no folder"));
    TJobExportOptions options;
    options.taskDataFiles = true;
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", (blocked + QStringLiteral("/tmp")).toUtf8());
    const TJobExportResult result = ExportJob(TLoggingCoordinator::UsbTarget, options);
    qputenv("TMPDIR", saved);
    EXPECT_EQ(result.errorResult, TJobExportResult::Success) << result.message.toStdString();
    EXPECT_EQ(PageCount(FieldReports() + QStringLiteral("/Spring_North.pdf")), 2);
    const QStringList copies =
        QDir(Usb() + QStringLiteral("/TASKDATA/Spring")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(TestSupport::ReadFile(Usb() + QStringLiteral("/TASKDATA/Spring/") + copies[0] + "/TLG00001.bin") == log);
    // The export's private folder went with it.
    EXPECT_EQ(QDir(Usb()).entryList({QStringLiteral(".*")}, QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

// Run by the test below on a RAM disk of 4 MiB as a stick with little room left: a report
// that the stick takes only in part is no report. The PDF writer does not say so; the export
// does, and no cut-off document stands at the report's name.
TEST_F(TLoggingCoordinatorExportTest, AReportTheStickTakesOnlyInPartFailsTheExport)
{
    const QString stick = qEnvironmentVariable("AGTERM_TEST_STICK_FOR_ONE");
    if (stick.isEmpty())
        GTEST_SKIP() << "runs inside a mount namespace of its own only";
    WriteJob();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Usb()).path()));
    ASSERT_TRUE(QFile::link(stick, Usb()));
    struct statvfs drive;
    ASSERT_EQ(::statvfs(QFile::encodeName(stick).constData(), &drive), 0);
    const qint64 room = qint64(drive.f_bavail) * qint64(drive.f_frsize);
    ASSERT_TRUE(TestSupport::WriteFile(stick + "/filler", QByteArray(int(room - 16 * 1024), 'f')));
    EXPECT_EQ(WriteReport({FieldReports() + QStringLiteral("/Spring_North.pdf")}), TJobExportResult::UsbFailed);
    EXPECT_EQ(FilesBelow(stick), QStringList {"filler"});
    EXPECT_EQ(QDir(stick).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(TJobExportSmallDisksTest, AReportNeedsItsWholeRoom)
{
    TestSupport::ExpectPassesOnSmallDisks("TLoggingCoordinatorExportTest.AReportTheStickTakesOnlyInPartFailsTheExport",
                                          {{"AGTERM_TEST_STICK_FOR_ONE", 4}, {"AGTERM_INTERNAL_DRIVE", 16}});
}

TEST_F(TLoggingCoordinatorExportTest, PerPointDataNeedsTheDriveItIsMeantForAndSendsNothingWhereThereIsNone)
{
    WriteJob();
    TJobExportRecord record;
    ASSERT_EQ(record.Load(JobFolder()), TJobExportResult::Success);
    TJobExportOptions options;
    options.createShapeFiles = true;
    EXPECT_FALSE(m_Coordinator.ExportPerPointDataAndNRate(TLoggingCoordinator::UsbTarget | TLoggingCoordinator::OnlineTarget,
                                                          options, record));
    const QString gathered = TSystemSettingsProxy().GetThessorTempUploadFolderPath();
    EXPECT_EQ(FilesBelow(gathered), QStringList());
    // Neither per-point data nor an N-rate map in the job: nothing to send, and no failure.
    EXPECT_TRUE(m_Coordinator.ExportPerPointDataAndNRate(TLoggingCoordinator::OnlineTarget, options, record));
    EXPECT_EQ(FilesBelow(gathered), QStringList());
    record.DeleteObjects();
    record.Clear();
}

TEST_F(TLoggingCoordinatorExportTest, TheCropSensorsMapGetsAReportPageAndAnNRateShapefile)
{
    ScopedFixedFeatures features({}, {96});
    WriteJob();
    TJobExportRecord record;
    ASSERT_EQ(record.Load(JobFolder()), TJobExportResult::Success);
    const QString target = m_Elsewhere.filePath(QStringLiteral("report.pdf"));
    // A map the data loader has not finished is refused.
    record.fieldValueMap->Clear();
    EXPECT_EQ(m_Coordinator.WriteJobReportPdf({target}, record), TJobExportResult::StillLoading);
    EXPECT_FALSE(QFileInfo::exists(target));

    record.fieldValueMap->SetWidth(3.0f);
    for (int i = 0; i < 10; ++i)
        record.fieldValueMap->AddValue(record.reference, TWorldPoint(2.0f * i, 0.0f), TWorldPoint(0.0f, 1.0f),
                                       50.0f + i);
    record.fieldValueMap->SetValid();
    ASSERT_TRUE(record.fieldValueMap->HasData());
    // The summary, boom 0's coverage and the value map.
    EXPECT_EQ(m_Coordinator.WriteJobReportPdf({target}, record), TJobExportResult::Success);
    EXPECT_EQ(PageCount(target), 3);

    TJobExportOptions options;
    options.createShapeFiles = true;
    options.perPointDataFiles = false;
    EXPECT_TRUE(m_Coordinator.ExportPerPointDataAndNRate(TLoggingCoordinator::OnlineTarget, options, record));
    EXPECT_EQ(FilesBelow(TSystemSettingsProxy().GetThessorTempUploadFolderPath()),
              (QStringList {"Spring_N-Rate.cpg", "Spring_N-Rate.dbf", "Spring_N-Rate.prj", "Spring_N-Rate.shp",
                            "Spring_N-Rate.shx"}));
    record.DeleteObjects();
    record.Clear();
}

// Run by the test below in a mount namespace of its own, with a RAM disk of 2 MiB as the
// temporary folder: an N-rate shapefile of about 3 MB is written on the stick it is for,
// byte for byte as with a temporary folder of room enough, and nothing of it stays in the
// temporary folder or hidden on the stick.
TEST_F(TLoggingCoordinatorExportTest, TheNRateShapefileNeedsNoRoomInTheTemporaryFolder)
{
    const QString temporary = qEnvironmentVariable("AGTERM_TEST_SMALL_TMPDIR");
    if (temporary.isEmpty())
        GTEST_SKIP() << "runs inside a mount namespace of its own only";
    WriteJob();
    MountUsb();
    TJobExportRecord record;
    ASSERT_EQ(record.Load(JobFolder()), TJobExportResult::Success);
    const TJobExportOptions options = FillNRateMap(record, 150);
    const auto exported = [&] {
        QMap<QString, QByteArray> files;
        for (const QString &file : FilesBelow(Usb()))
            files.insert(file, TestSupport::ReadFile(Usb() + "/" + file));
        return files;
    };
    ASSERT_TRUE(m_Coordinator.ExportPerPointDataAndNRate(TLoggingCoordinator::UsbTarget, options, record));
    const QMap<QString, QByteArray> normal = exported();
    ASSERT_EQ(normal.size(), 5);
    ASSERT_GT(normal.value("Clients/Acme/Home/North/NSensorShapefiles/Spring_N-Rate.shp").size(), 2 * 1024 * 1024);
    ASSERT_TRUE(QDir(Usb()).removeRecursively());
    MountUsb();

    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.toUtf8());
    const bool written = m_Coordinator.ExportPerPointDataAndNRate(TLoggingCoordinator::UsbTarget, options, record);
    qputenv("TMPDIR", saved);
    EXPECT_TRUE(written);
    EXPECT_TRUE(exported() == normal) << exported().keys().join(' ').toStdString();
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(HiddenBelow(Usb()), QStringList());
    record.DeleteObjects();
    record.Clear();
}

TEST(TJobExportSmallDisksTest, AnNRateShapefileNeedsNoRoomInTheTemporaryFolder)
{
    TestSupport::ExpectPassesOnSmallDisks("TLoggingCoordinatorExportTest.TheNRateShapefileNeedsNoRoomInTheTemporaryFolder",
                                          {{"AGTERM_TEST_SMALL_TMPDIR", 2}});
}

TEST_F(TLoggingCoordinatorExportTest, PerPointDataIsKnownByItsFileInTheJobFolder)
{
    EXPECT_FALSE(TLoggingCoordinator::HasPerPointDataFile(JobFolder()));
    QFile file(JobFolder() + QStringLiteral("/Spring_PPD") + TSystemSettings::PbzExtension);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(TLoggingCoordinator::HasPerPointDataFile(JobFolder()));
}

// Reads a written shapefile back with shapelib: its polygons and its one field.
struct SShapefile
{
    int polygons = -1;
    QString fieldName;
    QVector<double> values;
};

SShapefile ReadShapefile(const QString &base)
{
    SShapefile read;
    if (SHPHandle shp = SHPOpen(QFile::encodeName(base).constData(), "rb")) {
        int type = 0;
        SHPGetInfo(shp, &read.polygons, &type, nullptr, nullptr);
        if (type != SHPT_POLYGON)
            read.polygons = -1;
        SHPClose(shp);
    }
    if (DBFHandle dbf = DBFOpen(QFile::encodeName(base).constData(), "rb")) {
        char name[12] = {};
        DBFGetFieldInfo(dbf, 0, name, nullptr, nullptr);
        read.fieldName = QString::fromLatin1(name);
        for (int r = 0; r < DBFGetRecordCount(dbf); ++r)
            read.values.append(DBFReadDoubleAttribute(dbf, r, 0));
        DBFClose(dbf);
    }
    return read;
}

// An ISOBUS implement of two rate channels on boom 0: a liquid and a dry product.
class TCoverageShapefileTest : public TLoggingCoordinatorExportTest
{
protected:
    void SetUp() override
    {
        TLoggingCoordinatorExportTest::SetUp();
        m_Controller.m_featureManager = &m_FeatureManager;
        WriteJob();
        const QString implement = ImplementFile();
        m_Config.SetParamInFile(EParamID(6565), 1, implement);
        m_Config.SetParamInFile(EParamID(6571), 2, implement);
        const char *names[] = {"Herbicide", "Seed"};
        for (int channel = 0; channel < 2; ++channel)
            SetChannel(channel, names[channel], channel == 0 ? 0 : 4, 0);
    }

    // A channel's parameters follow its base parameter's number.
    void SetChannel(int channel, const QString &name, int kind, int boom)
    {
        const QString implement = ImplementFile();
        m_Config.SetParamInFile(EParamID(6834 + channel), true, implement);
        m_Config.SetParamInFile(EParamID(6816 + channel), kind, implement);
        m_Config.SetParamInFile(EParamID(6825 + channel), name, implement);
        m_Config.SetParamInFile(EParamID(6843 + channel), boom, implement);
        m_Config.SetParamInFile(EParamID(7005 + channel), 1.0, implement);
    }

    void TearDown() override
    {
        m_Controller.m_featureManager = nullptr;
        TLoggingCoordinatorExportTest::TearDown();
    }

    bool ExportShapefiles(int targets)
    {
        TJobExportRecord record;
        bool exported = record.Load(JobFolder()) == TJobExportResult::Success
            && m_Coordinator.ExportBoundaryShapefiles(targets, record)
            && m_Coordinator.ExportCoverageShapefiles(targets, record);
        record.DeleteObjects();
        record.Clear();
        return exported;
    }

    ScopedFixedFeatures m_Features {{}};
    TVerdaController m_Controller;
    TFeatureManager m_FeatureManager {&m_Config, nullptr, nullptr, &m_Features.features};
};

TEST_F(TCoverageShapefileTest, EachRateChannelGetsAShapefileNamedAfterItAndItsUnit)
{
    WriteBoundary(50.0f);
    MountUsb();
    ASSERT_TRUE(ExportShapefiles(TLoggingCoordinator::UsbTarget));
    const QString folder = Usb() + QStringLiteral("/Clients/Acme/Home/North/CoverageShapefiles/");
    struct Case
    {
        QString file;
        QString attribute;
    };
    const QString litres = TUnitAbbreviations::UnitAbbreviations[30];
    const QString kilograms = TUnitAbbreviations::UnitAbbreviations[99];
    ASSERT_TRUE(litres.contains('/'));
    for (const Case &c : {Case {"Spring_Herbicide_" + QString(litres).replace('/', '_'), litres},
                          Case {"Spring_Seed_" + QString(kilograms).replace('/', '_'), kilograms}}) {
        SCOPED_TRACE(c.file.toStdString());
        const SShapefile read = ReadShapefile(folder + c.file);
        EXPECT_GT(read.polygons, 0);
        EXPECT_EQ(read.fieldName, c.attribute.left(10));
        // The path records no rate for the channels: every polygon carries 0.
        EXPECT_EQ(read.values, QVector<double>(read.polygons, 0.0));
        EXPECT_EQ(ShapefileChecks::Problems(folder + c.file + ".shp", SHPT_POLYGON, {c.attribute.left(10)}),
                  QStringList());
    }
    EXPECT_TRUE(QFileInfo::exists(Usb() + QStringLiteral("/Clients/Acme/Home/North/BoundaryShapefiles")));
}

// The shapefiles are written on the stick they are for: a temporary folder that holds
// nothing (below a plain file) does not stop them, and no private folder stays behind.
TEST_F(TCoverageShapefileTest, TheShapefilesNeedNoRoomInTheTemporaryFolder)
{
    WriteBoundary(50.0f);
    MountUsb();
    const QString blocked = m_Elsewhere.filePath(QStringLiteral("no-room"));
    ASSERT_TRUE(TestSupport::WriteFile(blocked, "a file, no folder"));
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", (blocked + QStringLiteral("/tmp")).toUtf8());
    const bool exported = ExportShapefiles(TLoggingCoordinator::UsbTarget);
    qputenv("TMPDIR", saved);
    EXPECT_TRUE(exported);
    const QString field = Usb() + QStringLiteral("/Clients/Acme/Home/North/");
    EXPECT_EQ(ShapefileChecks::Problems(field + QStringLiteral("BoundaryShapefiles/North.shp"), SHPT_POLYGON, {}),
              QStringList());
    EXPECT_EQ(QDir(field + QStringLiteral("CoverageShapefiles")).entryList({QStringLiteral("*.shp")}, QDir::Files).size(), 2);
    EXPECT_EQ(HiddenBelow(Usb()), QStringList());
}

// Each channel's shapefile carries the rates its boom recorded. A channel of boom 1 is
// that boom's first value of its quads (boom 0's first two values are its flags and GPS
// quality): its rates must not come out as zeros.
TEST_F(TCoverageShapefileTest, EachChannelsShapefileCarriesTheRatesItsBoomRecorded)
{
    WriteJobAndImplement(2);
    const QString implement = ImplementFile();
    m_Config.SetParamInFile(EParamID(6565), 1, implement);
    m_Config.SetParamInFile(EParamID(6571), 2, implement);
    SetChannel(0, "Herbicide", 0, 0);
    SetChannel(1, "Seed", 4, 1);
    SetJobParam(13783, 11); // the coverage files' version
    const struct
    {
        int boom;
        int channel;
        float rate;
    } recorded[] = {{0, 0, 80.0f}, {1, 1, 150.0f}};
    for (const auto &r : recorded) {
        QFile::remove(TCoverageFile::BoomFileName(CoverageFile(), r.boom));
        TCoverageFile writer(CoverageFile(), 11, r.boom, 2, {});
        writer.SetSectionOffsets({3.0f}, 0.0f, TWorldPoint());
        std::vector<TCoverageSegment> samples(8);
        for (int i = 0; i < 8; ++i) {
            samples[size_t(i)].Set(TWorldPoint(2.0f * i, 1.5f), TWorldPoint(2.0f * i, -1.5f));
            samples[size_t(i)].edgeOffsets = {0.0f, 3.0f};
            samples[size_t(i)].sectionMask = 1;
            samples[size_t(i)].values[size_t(r.channel)] = r.rate;
        }
        ASSERT_TRUE(writer.Append(samples, Origin(), true));
    }
    // The coverage is drawn with the implement's profile as the job saved it.
    const QString profile = m_Drive.filePath(QStringLiteral("Profiles/3/%1/%1.ini").arg(Implement));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profile).absolutePath()));
    QFile::remove(profile);
    ASSERT_TRUE(QFile::copy(implement, profile));
    MountUsb();
    ASSERT_TRUE(ExportShapefiles(TLoggingCoordinator::UsbTarget));

    const QString folder = Usb() + QStringLiteral("/Clients/Acme/Home/North/CoverageShapefiles/");
    const QString litres = QString(TUnitAbbreviations::UnitAbbreviations[30]).replace('/', '_');
    const QString kilograms = QString(TUnitAbbreviations::UnitAbbreviations[99]).replace('/', '_');
    for (const auto &[file, rate] : {std::make_pair("Spring_Herbicide_" + litres, 80.0),
                                     std::make_pair("Spring_Seed_" + kilograms, 150.0)}) {
        SCOPED_TRACE(file.toStdString());
        const SShapefile read = ReadShapefile(folder + file);
        ASSERT_GT(read.polygons, 0);
        EXPECT_EQ(read.values, QVector<double>(read.polygons, rate));
    }
}

TEST_F(TCoverageShapefileTest, WithoutPerPointDataTheDataExchangeArchiveHoldsTheCoverageShapefiles)
{
    ActivateJob();
    ASSERT_EQ(ExportCropvaneJob(), TJobExportResult::Success);
    const QString archive =
        TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneUploadsFolder + QStringLiteral("/Spring.zip");
    const QStringList entries = ArchiveEntries(archive);
    EXPECT_EQ(entries.size(), 10) << "each shapefile with its table, index, projection and code page";
    for (const QString &entry : entries)
        EXPECT_TRUE(entry.startsWith(QStringLiteral("Spring_"))) << entry.toStdString();
    EXPECT_FALSE(QFileInfo::exists(TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneTempUploadsFolder));
}

TEST_F(TCoverageShapefileTest, TheReportHasACoveragePagePerBoomWithChannelsAndARatePagePerChannel)
{
    // Three booms; the third product channel on boom 1, boom 2 without any.
    WriteJobAndImplement(3);
    const QString implement = ImplementFile();
    m_Config.SetParamInFile(EParamID(6571), 3, implement);
    struct Case
    {
        int thirdKind;
        bool downForce;
        int pages;
    };
    // Summary, booms 0 and 1, and the rate pages; a product kind of 10 has none unless
    // down force is on.
    for (const Case &c : {Case {4, false, 6}, Case {10, false, 5}, Case {10, true, 6}}) {
        SCOPED_TRACE(c.thirdKind);
        SetChannel(2, QStringLiteral("Pressure"), c.thirdKind, 1);
        m_Config.SetParamInFile(EParamID(9580), c.downForce, implement);
        const QString target = m_Elsewhere.filePath(QStringLiteral("report.pdf"));
        ASSERT_EQ(WriteReport({target}), TJobExportResult::Success);
        EXPECT_EQ(PageCount(target), c.pages);
    }
}

// The bytes of every file below folder by its path there, hidden ones too: what an export
// left on a stick.
QMap<QString, QByteArray> StickFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestSupport::ReadFile(path));
    }
    return files;
}

// Run by the test below on a RAM disk as a stick that holds the export of a job with a long
// coverage once, and its shapefiles a second time only while they are written: the same
// export again takes the earlier one's room, its shapefiles byte for byte those of the first
// export, and nothing hidden is left.
TEST_F(TCoverageShapefileTest, AJobExportAgainFitsWhereTheExportFits)
{
    const QString stick = qEnvironmentVariable("AGTERM_TEST_STICK_FOR_ONE");
    if (stick.isEmpty())
        GTEST_SKIP() << "runs inside a mount namespace of its own only";
    // 18 km of one 3 m strip: two shapefiles of more than a megabyte each.
    ASSERT_TRUE(QFile::remove(TCoverageFile::BoomFileName(CoverageFile(), 0)));
    WriteCoverage(0, 9000, Origin());
    WriteBoundary(50.0f);
    // The console's stick is the RAM disk; its folder is trusted as it is spelt.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Usb()).path()));
    ASSERT_TRUE(QFile::link(stick, Usb()));
    TJobExportOptions options;
    options.createShapeFiles = true;
    QMap<QString, QByteArray> first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the export" : "the same export again");
        const TJobExportResult result = ExportJob(TLoggingCoordinator::UsbTarget, options);
        EXPECT_EQ(result.errorResult, TJobExportResult::Success) << result.message.toStdString();
        QMap<QString, QByteArray> shapefiles;
        const QMap<QString, QByteArray> files = StickFiles(stick);
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            EXPECT_FALSE(file.key().startsWith('.') || file.key().contains("/.")) << file.key().toStdString();
            if (file.key().contains("Shapefiles/"))
                shapefiles.insert(file.key(), file.value());
        }
        if (round == 0) {
            EXPECT_EQ(PageCount(FieldReports() + QStringLiteral("/Spring_North.pdf")), 4);
            first = shapefiles;
            ASSERT_GT(first.value("Clients/Acme/Home/North/CoverageShapefiles/Spring_Seed_" +
                                  QString(TUnitAbbreviations::UnitAbbreviations[99]).replace('/', '_') + ".shp")
                          .size(),
                      1000 * 1000);
        } else {
            EXPECT_TRUE(shapefiles == first) << "the shapefiles are those of the first export";
            EXPECT_EQ(PageCount(FieldReports() + QStringLiteral("/Spring_North.pdf")), 4);
        }
    }
    // Once more, failing at its end (a pipe where the report goes refuses the whole export)
    // after its shapefiles took the room of the earlier ones: the earlier export stays, byte
    // for byte, and nothing is left hidden on the stick or kept on the console's drive.
    const QString report = FieldReports() + QStringLiteral("/Spring_North.pdf");
    ASSERT_TRUE(QFile::remove(report));
    ASSERT_EQ(::mkfifo(QFile::encodeName(report).constData(), 0600), 0);
    const QMap<QString, QByteArray> before = StickFiles(stick);
    const TJobExportResult failed = ExportJob(TLoggingCoordinator::UsbTarget, options);
    EXPECT_NE(failed.errorResult, TJobExportResult::Success);
    EXPECT_TRUE(StickFiles(stick) == before) << "the earlier export is as it was";
    EXPECT_EQ(QDir(stick).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    const QString kept = TSystemSettings::GetInternalDrivePath() + QStringLiteral(".agterm-kept");
    EXPECT_EQ(QDir(kept).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(TJobExportSmallDisksTest, AJobExportAgainNeedsTheRoomOfOne)
{
    TestSupport::ExpectPassesOnSmallDisks("TCoverageShapefileTest.AJobExportAgainFitsWhereTheExportFits",
                                          {{"AGTERM_TEST_STICK_FOR_ONE", 4}, {"AGTERM_INTERNAL_DRIVE", 16}});
}

// The stick of the tests below, the 4 MiB RAM disk, as the console's: after a first export
// whose files on it take bytes, a filler leaves the stick room for about half of them, so
// that the same export again fits only in the room of the first one's files.
class TReExportOnAStickForOneTest : public TLoggingCoordinatorExportTest
{
protected:
    void SetUp() override
    {
        TLoggingCoordinatorExportTest::SetUp();
        m_Stick = qEnvironmentVariable("AGTERM_TEST_STICK_FOR_ONE");
        if (m_Stick.isEmpty())
            GTEST_SKIP() << "runs inside a mount namespace of its own only";
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Usb()).path()));
        ASSERT_TRUE(QFile::link(m_Stick, Usb()));
    }

    void LeaveRoomForHalfOf(qint64 bytes)
    {
        struct statvfs drive;
        ASSERT_EQ(::statvfs(QFile::encodeName(m_Stick).constData(), &drive), 0);
        const qint64 room = qint64(drive.f_bavail) * qint64(drive.f_frsize);
        ASSERT_GT(room, bytes);
        ASSERT_TRUE(TestSupport::WriteFile(m_Stick + "/filler", QByteArray(int(room - bytes / 2), 'f')));
    }

    // The export's files on the stick: none hidden, the filler left out.
    QMap<QString, QByteArray> Exported() const
    {
        QMap<QString, QByteArray> files = StickFiles(m_Stick);
        for (auto file = files.cbegin(); file != files.cend(); ++file)
            EXPECT_FALSE(file.key().startsWith('.') || file.key().contains("/.")) << file.key().toStdString();
        files.remove(QStringLiteral("filler"));
        return files;
    }

    static qint64 BytesOf(const QMap<QString, QByteArray> &files)
    {
        qint64 bytes = 0;
        for (const QByteArray &content : files)
            bytes += content.size();
        return bytes;
    }

    QString m_Stick;
};

TEST_F(TReExportOnAStickForOneTest, ThePlanningReportAgainTakesTheRoomOfTheLastOne)
{
    WriteJob();
    ActivateJob();
    ASSERT_EQ(ExportZenfaReport(), TJobExportResult::Success);
    const QString report = QStringLiteral("Clients/Acme/Home/North/Reports/Spring_Zenfa.pdf");
    const QMap<QString, QByteArray> first = Exported();
    ASSERT_EQ(first.keys(), QStringList {report});
    LeaveRoomForHalfOf(BytesOf(first));
    EXPECT_EQ(ExportZenfaReport(), TJobExportResult::Success);
    const QMap<QString, QByteArray> again = Exported();
    ASSERT_EQ(again.keys(), QStringList {report});
    EXPECT_TRUE(again.value(report).trimmed().endsWith("%%EOF"));
    EXPECT_EQ(PageCount(m_Stick + "/" + report), 4);
}

TEST_F(TReExportOnAStickForOneTest, TheNRateShapefileAgainTakesTheRoomOfTheLastOne)
{
    WriteJob();
    TJobExportRecord record;
    ASSERT_EQ(record.Load(JobFolder()), TJobExportResult::Success);
    // 60 rows of 60 cells: a shapefile of about half a megabyte.
    const TJobExportOptions options = FillNRateMap(record, 60);
    ASSERT_TRUE(m_Coordinator.ExportPerPointDataAndNRate(TLoggingCoordinator::UsbTarget, options, record));
    const QMap<QString, QByteArray> first = Exported();
    ASSERT_EQ(first.size(), 5);
    ASSERT_GT(first.value("Clients/Acme/Home/North/NSensorShapefiles/Spring_N-Rate.shp").size(), 256 * 1024);
    LeaveRoomForHalfOf(BytesOf(first));
    EXPECT_TRUE(m_Coordinator.ExportPerPointDataAndNRate(TLoggingCoordinator::UsbTarget, options, record));
    EXPECT_TRUE(Exported() == first) << "the shapefile is that of the first export";
    record.DeleteObjects();
    record.Clear();
}

TEST(TJobExportSmallDisksTest, APlanningReportAgainNeedsTheRoomOfOne)
{
    TestSupport::ExpectPassesOnSmallDisks("TReExportOnAStickForOneTest.ThePlanningReportAgainTakesTheRoomOfTheLastOne",
                                          {{"AGTERM_TEST_STICK_FOR_ONE", 4}, {"AGTERM_INTERNAL_DRIVE", 16}});
}

TEST(TJobExportSmallDisksTest, AnNRateShapefileAgainNeedsTheRoomOfOne)
{
    TestSupport::ExpectPassesOnSmallDisks("TReExportOnAStickForOneTest.TheNRateShapefileAgainTakesTheRoomOfTheLastOne",
                                          {{"AGTERM_TEST_STICK_FOR_ONE", 4}, {"AGTERM_INTERNAL_DRIVE", 16}});
}

TEST_F(TCoverageShapefileTest, TheOnlineServiceAloneGetsCoverageToUploadAndBoundariesToRead)
{
    WriteBoundary(50.0f);
    const TSystemSettingsProxy settings;
    ASSERT_TRUE(ExportShapefiles(TLoggingCoordinator::OnlineTarget));
    EXPECT_EQ(FilesBelow(settings.GetThessorTempUploadFolderPath()).size(), 10);
    EXPECT_FALSE(FilesBelow(settings.GetThessorDownloadFolderPath()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Usb()));
    // The USB drive alone, while none is mounted, is a failure.
    EXPECT_FALSE(ExportShapefiles(TLoggingCoordinator::UsbTarget));
}

TEST_F(TLoggingCoordinatorExportTest, ThePlanningReportHasFourPagesAndReplacesTheLastOne)
{
    MountUsb();
    ActivateJob();
    {
        QWriteLocker locker(&m_LiveJob.GetLock());
        m_LiveJob.SetJobName(QString());
    }
    EXPECT_EQ(ExportZenfaReport(), TJobExportResult::NoActiveJob);
    EXPECT_EQ(FilesBelow(Usb()), QStringList());
    // A job that does not load leaves no document behind.
    ActivateJob();
    SetJobParam(14330, QStringLiteral("Gone"));
    EXPECT_EQ(ExportZenfaReport(), TJobExportResult::NoImplement);
    EXPECT_EQ(FilesBelow(Usb()), QStringList());

    WriteJob();
    ActivateJob();
    ASSERT_EQ(ExportZenfaReport(), TJobExportResult::Success);
    ASSERT_EQ(ExportZenfaReport(), TJobExportResult::Success);
    EXPECT_EQ(FilesBelow(Usb()), QStringList {QStringLiteral("Clients/Acme/Home/North/Reports/Spring_Zenfa.pdf")});
    EXPECT_EQ(PageCount(FieldReports() + QStringLiteral("/Spring_Zenfa.pdf")), 4);
}

// The report reads the planning record window and its results window as the console
// builds them, once the operator has confirmed a plan.
TEST_F(TLoggingCoordinatorExportTest, ThePlanningReportIsWrittenFromTheConfirmedPlanningWindows)
{
    MountUsb();
    WriteJob();
    ActivateJob();
    TScreenNavigator::AddScreen<TJobZenfa>(TJobZenfa::ScreenId, nullptr);
    TScreenNavigator::AddScreen<TJobZenfaResults>(TJobZenfaResults::ScreenId, nullptr);
    auto *record = qobject_cast<TJobZenfa *>(TScreenNavigator::GetScreen(TJobZenfa::ScreenId));
    ASSERT_NE(record, nullptr);
    {
        QWriteLocker locker(&m_LiveJob.GetLock());
        m_LiveJob.SetPlanAgentName(0, QStringLiteral("Agent"));
        m_LiveJob.SetPlanAgentRate(0, 1.25);
        m_LiveJob.SetPlanAgentUnit(0, QStringLiteral("L/ha"));
        m_LiveJob.SetPlanAgentCount(1);
        m_LiveJob.SetPlanApplicationRate(200);
        m_LiveJob.SetPlanTankCapacity(600);
    }
    record->ShowWindow(false);
    QCoreApplication::processEvents();
    record->GetContentScrollBar()->setValue(record->GetContentScrollBar()->maximum());
    record->GetOkButton()->click();
    record->GetOkButton()->click();
    auto *results = qobject_cast<TJobZenfaResults *>(TScreenNavigator::GetScreen(TJobZenfaResults::ScreenId));
    ASSERT_TRUE(results && results->isVisible());

    ASSERT_EQ(ExportZenfaReport(), TJobExportResult::Success);
    EXPECT_EQ(PageCount(FieldReports() + QStringLiteral("/Spring_Zenfa.pdf")), 4);
    results->HideWindow();
    record->HideWindow();
    for (int id : {TJobZenfaResults::ScreenId, TJobZenfa::ScreenId})
        TScreenNavigator::RemoveScreen(id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TLoggingCoordinatorExportTest, AJobWithoutCoverageLeavesNoDataExchangeFolderBehind)
{
    WriteJobAndImplement(1);
    ActivateJob();
    EXPECT_EQ(ExportCropvaneJob(), TJobExportResult::NoData);
    EXPECT_FALSE(QFileInfo::exists(TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneTempUploadsFolder));
}

TEST_F(TLoggingCoordinatorExportTest, SeveralJobsAnswerOneResultEachInListOrder)
{
    WriteJob();
    TVerdaController controller;
    const QList<QFileInfo> jobs = {QFileInfo(JobFolder()), QFileInfo(FieldFolder() + QStringLiteral("/Jobs/Gone")),
                                   QFileInfo(JobFolder())};
    controller.ExportMultipleJobs(jobs, TJobExportOptions(), 0);
    QVector<TJobExportResult *> results;
    int announced = 0;
    QObject::connect(&m_Coordinator, &TLoggingCoordinator::ExportMultipleJobReportsInProgress, [&] { ++announced; });
    QObject::connect(&m_Coordinator, &TLoggingCoordinator::ExportMultipleJobReportsCompleted,
                     [&](QVector<TJobExportResult *> done) { results = done; });
    ExportMultipleJobReports();
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(results.size(), 3);
    const int codes[] = {TJobExportResult::Success, TJobExportResult::NoActiveJob, TJobExportResult::Success};
    const char *names[] = {"Spring", "Gone", "Spring"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(results[i]->errorResult, codes[i]);
        EXPECT_EQ(results[i]->jobName, QString(names[i]));
    }
    qDeleteAll(results);
}

TEST_F(TLoggingCoordinatorExportTest, AStoppingCoordinatorEndsSeveralJobsWithoutAnAnswer)
{
    WriteJob();
    TVerdaController controller;
    controller.ExportMultipleJobs({QFileInfo(JobFolder()), QFileInfo(JobFolder())}, TJobExportOptions(), 0);
    int completed = 0;
    QObject::connect(&m_Coordinator, &TLoggingCoordinator::ExportMultipleJobReportsCompleted,
                     [&](QVector<TJobExportResult *>) { ++completed; });
    m_Coordinator.Stop();
    ExportMultipleJobReports();
    EXPECT_EQ(completed, 0);
}

TEST_F(TLoggingCoordinatorExportTest, TheActiveJobsTaskDataComesFromTheTaskControllerServer)
{
    using TC::Task_data::Elements::Client::Task_data;
    WriteJob();
    MountUsb();
    ActivateJob();
    const QString folder = JobFolder() + QStringLiteral("/TASKDATA");
    const QString stored = folder + "/" + TSystemSettings::TaskDataXml;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(TestSupport::WriteFile(stored, "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" "
                                               "VersionMinor=\"0\"/>\n"));
    // A log the server keeps beside its document: the server writes the document alone.
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/TLG00001.bin"), "log"));

    TISO_Manager iso;
    iso.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&iso] { return iso.GetIsoManager() != nullptr; }));
    TVerdaController controller;
    controller.m_isoManager = &iso;
    ASSERT_TRUE(iso.CreateTaskData(stored));
    Task_data root;
    ASSERT_TRUE(iso.GetTaskData(root));
    // The server's data has moved on from the stored file.
    ASSERT_TRUE(TTaskDataHelper::CreateTask(root, Client, Farm, Field, Job).valid());

    EXPECT_TRUE(CopyTaskData());
    const QStringList copied = FilesBelow(Usb() + QStringLiteral("/TASKDATA/Spring"));
    ASSERT_EQ(copied.size(), 1);
    EXPECT_TRUE(copied[0].endsWith("/" + TSystemSettings::TaskDataXml));
    QFile copy(Usb() + QStringLiteral("/TASKDATA/Spring/") + copied[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().contains("<TSK"));
    // The server's own file is brought up to date as well.
    EXPECT_TRUE(TestSupport::WaitUntil([&stored] {
        QFile file(stored);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("<TSK");
    }));

    controller.m_isoManager = nullptr;
    iso.Stop();
    iso.wait();
}

TEST(TJobExportFailedMessage, EveryFailureButAChangedImplementHasItsText)
{
    EXPECT_EQ(TJobExportFailedMessage::GetText(TJobExportResult::UsbFailed),
              QStringLiteral("The USB operation has failed to complete correctly. Please check USB and try again."));
    EXPECT_EQ(TJobExportFailedMessage::GetText(TJobExportResult::StillLoading),
              QStringLiteral("The data for the Job is still being loaded. Please try again later."));
    EXPECT_EQ(TJobExportFailedMessage::GetText(TJobExportResult::UnexpectedError),
              QStringLiteral("An unexpected error occurred."));
    EXPECT_TRUE(TJobExportFailedMessage::GetText(TJobExportResult::ImplementChanged).isEmpty());
    EXPECT_TRUE(TJobExportFailedMessage::GetText(TJobExportResult::Success).isEmpty());
}

} // namespace
