#include "PatternConsole.h"

#include "TInformation.h"
#include "TJobInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QWriteLocker>

namespace {

const QString RestoreSource = QStringLiteral("RestoreJob");

// A job restored at the start whose records a power cut left on the drive, its
// information beside them as that cut left it.
class TVerdaControllerJobRebuildTest : public PatternConsole
{
protected:
    void SetUp() override
    {
        PatternConsole::SetUp();
        const QString folder = Folder(TSystemSettings::JobsFolder) + QStringLiteral("/Spring 2027");
        QDir().mkpath(folder);
        TSystemSettingsProxy().SetActiveJobFolder(folder);
        JobInfoPtr = &m_JobInfo;
    }

    void TearDown() override
    {
        JobInfoPtr = m_ProcessJobInfo;
        PatternConsole::TearDown();
    }

    static QString JobFile() { return TSystemSettingsProxy().GetActiveJobPath(); }

    // The name that the job's file, read afresh, holds.
    static QString StoredName()
    {
        TJobInfo stored;
        QWriteLocker locker(&stored.GetLock());
        stored.RestoreFromSettings(JobFile());
        return stored.GetJobName();
    }

    TJobInfo m_JobInfo;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
};

// Records without the job's information (its file missing or left empty) get the file
// written anew at the restart, from the job's name, and the user log says so; a job whose
// information is there keeps its file as it is.
TEST_F(TVerdaControllerJobRebuildTest, JobInformationLostBesideItsRecordsIsWrittenAnewAtTheRestart)
{
    enum class EFile { Missing, Empty, Stored };
    const struct
    {
        const char *name;
        EFile file;
    } cases[] = {
        {"missing", EFile::Missing},
        {"empty", EFile::Empty},
        {"stored", EFile::Stored},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(JobFile());
        // More than a coverage file's head: records.
        ASSERT_TRUE(TestSupport::WriteFile(TSystemSettingsProxy().GetActiveCoveragePath(), QByteArray(65, '\0')));
        if (c.file == EFile::Empty)
            ASSERT_TRUE(TestSupport::WriteFile(JobFile(), QByteArray()));
        QByteArray stored;
        if (c.file == EFile::Stored) {
            {
                QWriteLocker locker(&m_JobInfo.GetLock());
                m_JobInfo.SetJobName(TSystemSettingsProxy().GetActiveJob());
            }
            m_Controller->StoreJob(false);
            QFile file(JobFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            stored = file.readAll();
            ASSERT_FALSE(stored.isEmpty());
        }
        ClearLog();

        m_Controller->RestoreJob(false);

        ASSERT_TRUE(QFileInfo::exists(JobFile()));
        EXPECT_EQ(StoredName(), QStringLiteral("Spring 2027"));
        const QString rebuilt = QStringLiteral("Job information missing beside its records, rebuilt: ") + JobFile();
        if (c.file == EFile::Stored) {
            QFile file(JobFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), stored);
            EXPECT_FALSE(LogMessages(RestoreSource).contains(rebuilt));
        } else {
            EXPECT_GT(QFileInfo(JobFile()).size(), 0);
            EXPECT_TRUE(LogMessages(RestoreSource).contains(rebuilt)) << LogMessages(RestoreSource).join(" | ").toStdString();
        }
    }
}

} // namespace
