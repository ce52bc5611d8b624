#include "ExportTestSupport.h"
#include "TJobExportFailedMessage.h"
#include "TJobExportOptions.h"
#include "TJobExportRecord.h"
#include "TJobExportResult.h"
#include "TLoggingCoordinator.h"
#include "TRegionSettingsProxy.h"
#include "TSystemSettings.h"
#include "TUnitAbbreviations.h"

#include <QDirIterator>
#include <QProcess>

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
    QByteArray m_SavedRoot;
    TLoggingCoordinator m_Coordinator;
};

namespace {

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
    ASSERT_TRUE(tar.waitForFinished(10000));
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

TEST_F(TLoggingCoordinatorExportTest, PerPointDataIsKnownByItsFileInTheJobFolder)
{
    EXPECT_FALSE(TLoggingCoordinator::HasPerPointDataFile(JobFolder()));
    QFile file(JobFolder() + QStringLiteral("/Spring_PPD") + TSystemSettings::PbzExtension);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(TLoggingCoordinator::HasPerPointDataFile(JobFolder()));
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
