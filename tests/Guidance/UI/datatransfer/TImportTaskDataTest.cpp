#include "DriveWalkCases.h"
#include "InventoryConsole.h"

#include "Iso_manager.h"
#include "Isoman_tc_server.h"
#include "RecordingStorage.h"
#include "TISO_Manager.h"
#include "TImportTaskData.h"
#include "TListControl.h"
#include "TProgressDialog.h"
#include "TTaskDataHelper.h"
#include "TUserLogAccessor.h"
#include "SmallDisks.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace {

// A farm office's task data with one task; origin is the data-transfer origin, none when empty.
QByteArray TaskData(const char *origin, const char *body = "<TSK A=\"TSK1\" B=\"Spraying\" G=\"1\"/>")
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" "
                      "ManagementSoftwareManufacturer=\"Farm Office\"";
    if (*origin)
        text += QByteArray(" DataTransferOrigin=\"") + origin + "\"";
    return text + ">\n<PFD A=\"PFD1\" C=\"North\"/>\n" + body + "\n</ISO11783_TaskData>\n";
}

// Holds Qt's global thread pool busy, so that work queued on it (the drive scan) starts
// only when the test lets it.
class TBusyThreadPool
{
public:
    TBusyThreadPool() : m_Pool(*QThreadPool::globalInstance()), m_MaxThreads(m_Pool.maxThreadCount())
    {
        m_Pool.setMaxThreadCount(1);
        m_Pool.start([this] {
            m_Started.release();
            m_Release.acquire();
        });
        m_Holding = m_Started.tryAcquire(1, 30000);
    }
    ~TBusyThreadPool()
    {
        Release();
        m_Pool.setMaxThreadCount(m_MaxThreads);
    }
    bool IsHolding() const { return m_Holding; }
    void Release()
    {
        if (!m_Released.exchange(true))
            m_Release.release();
    }

private:
    QThreadPool &m_Pool;
    const int m_MaxThreads;
    QSemaphore m_Started;
    QSemaphore m_Release;
    std::atomic<bool> m_Released {false};
    bool m_Holding = false;
};

class TImportTaskDataTest : public InventoryConsole
{
protected:
    void SetUp() override
    {
        InventoryConsole::SetUp();
        m_Iso.start();
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso.GetIsoManager() != nullptr; }));
        m_Light.m_isoManager = &m_Iso;
        m_Window = new TImportTaskData(nullptr);
    }

    void TearDown() override
    {
        delete m_Window;
        m_Light.m_isoManager = nullptr;
        m_Iso.Stop();
        m_Iso.wait();
        InventoryConsole::TearDown();
    }

    // The operator picks the file in the navigator and presses OK.
    void ImportFromNavigator(const QStringList &folders, const QString &file)
    {
        m_Window->ShowWindow(false);
        TFileListControl &navigator = *m_Window->GetFileNavigator();
        for (const QString &folder : folders)
            ASSERT_TRUE(navigator.EnterFolder(folder)) << folder.toStdString();
        navigator.SelectItem(file, true);
        ASSERT_EQ(navigator.GetSelectedItem(), file);
        m_Window->OnOk();
        AwaitCopy();
    }
    // The set is read and copied off the GUI thread; the window asks, or ends the import,
    // after each.
    void AwaitCopy()
    {
        ASSERT_TRUE(TestSupport::WaitUntil(
            [this] { return !m_Window->IsReading() && !m_Window->IsCopying() && !m_Window->IsReloading(); }, 60000));
    }
    // What the window told the operator: above it while it stays open, on the main screen
    // once it has gone.
    QString Told() const
    {
        const QString above = Shown(*m_Window->GetFailureMessage());
        return above.isEmpty() ? Shown(*m_Window->GetInformationMessage()) : above;
    }
    void PutAwayMessages()
    {
        m_Window->GetFailureMessage()->HideWindow();
        m_Window->GetInformationMessage()->HideWindow();
    }
    QString InternalTaskData(const QString &name) const { return Internal(QStringLiteral("TaskData/") + name); }
    void ShowList()
    {
        m_Window->OnToggleViewClicked();
        ASSERT_TRUE(m_Window->IsTaskDataListShown());
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Window->IsScanning(); }, 60000));
    }

    TISO_Manager m_Iso;
    TVerdaController m_Light;
    TImportTaskData *m_Window = nullptr;
};

TEST_F(TImportTaskDataTest, TheScanFindsTheTaskDataOfTheFolderAndItsSubFolders)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    Write(Usb("TASKDATA/FarmA/taskdata.xml"), TaskData("1"));
    Write(Usb("TASKDATA/FarmA/Deep/TASKDATA.XML"), TaskData("1"));
    Write(Usb("TASKDATA/FarmB/other.xml"), TaskData("1"));
    // Links lead nowhere the import could take: neither a linked file nor a linked folder
    // is listed.
    Write(Internal("elsewhere/TASKDATA.XML"), TaskData("1"));
    ASSERT_TRUE(QFile::link(Internal("elsewhere"), Usb("TASKDATA/Linked")));
    ASSERT_TRUE(QDir().mkpath(Usb("TASKDATA/FarmC")));
    ASSERT_TRUE(QFile::link(Internal("elsewhere/TASKDATA.XML"), Usb("TASKDATA/FarmC/TASKDATA.XML")));
    m_Window->ShowWindow(false);
    ShowList();
    ASSERT_TRUE(m_Window->IsTaskDataListValid());
    QStringList entries = Items(*m_Window->GetTaskDataList());
    entries.sort();
    EXPECT_EQ(entries, (QStringList {"FarmA", "TASKDATA"}));
    EXPECT_EQ(m_Window->GetDateTimeText(), QStringLiteral("---")) << "nothing chosen yet";

    m_Window->GetTaskDataList()->SelectItem(QStringLiteral("FarmA"), true);
    // The folder on the drive, not where the system mounts it, whether the mount is the
    // system's or the one the settings name.
    EXPECT_EQ(m_Window->GetFilePathText(), QStringLiteral("USB:/TASKDATA/FarmA"));
    // Counted off the GUI thread: the panel says so until the count is in.
    EXPECT_TRUE(m_Window->IsCounting());
    EXPECT_EQ(m_Window->GetNumberOfTasksText(), QStringLiteral("Counting..."));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Window->IsCounting(); }, 60000));
    EXPECT_EQ(m_Window->GetNumberOfTasksText(), QStringLiteral("1"));
    m_Config.SetParam(EParamID(12694), QStringLiteral("/media/usb/"), false);
    m_Window->GetTaskDataList()->SelectItem(QStringLiteral("TASKDATA"), true);
    EXPECT_EQ(m_Window->GetFilePathText(), QStringLiteral("USB:/TASKDATA"));

    // Hiding forgets the list; toggling the views while it is valid does not scan again.
    m_Window->OnToggleViewClicked();
    m_Window->OnToggleViewClicked();
    EXPECT_FALSE(m_Window->IsScanning());
    m_Window->HideWindow();
    EXPECT_FALSE(m_Window->IsTaskDataListValid());
}

TEST_F(TImportTaskDataTest, ACancelledScanDiscardsItsResultAndReturnsToTheNavigator)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    m_Window->ShowWindow(false);
    m_Window->OnToggleViewClicked();
    m_Window->OnUpdateUSBTaskDataListCancel();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Window->IsScanning(); }, 60000));
    EXPECT_FALSE(m_Window->IsTaskDataListShown());
    EXPECT_FALSE(m_Window->IsTaskDataListValid());
    EXPECT_EQ(m_Window->GetTaskDataList()->GetItemCount(), 0);
    ShowList();
    EXPECT_EQ(m_Window->GetTaskDataList()->GetItemCount(), 1) << "the next list view scans again";
}

// Only a scan that runs for 200 ms shows its progress.
TEST_F(TImportTaskDataTest, OnlyALongScanShowsItsProgress)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    m_Window->ShowWindow(false);
    ShowList();
    QTest::qWait(300);
    EXPECT_FALSE(m_Window->GetProgressDialog()->isVisible()) << "the scan had ended";
}

// A scan still running after 200 ms shows its progress until it ends; cancelling it there
// drops what it found and returns to the navigator.
TEST_F(TImportTaskDataTest, ALongScanShowsItsProgressUntilItEnds)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    TProgressDialog *progress = m_Window->GetProgressDialog();
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        TBusyThreadPool pool;
        ASSERT_TRUE(pool.IsHolding());
        m_Window->ShowWindow(false);
        m_Window->OnToggleViewClicked();
        ASSERT_TRUE(m_Window->IsScanning());
        ASSERT_TRUE(TestSupport::WaitUntil([progress] { return progress->isVisible(); }));
        EXPECT_EQ(progress->GetMessage(), QStringLiteral("Scanning USB device...\nPress \"Cancel\" to abort."));
        EXPECT_TRUE(m_Window->IsScanning());
        if (cancel)
            progress->GetCancelButton()->click();
        pool.Release();
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Window->IsScanning(); }, 60000));
        EXPECT_FALSE(progress->isVisible());
        EXPECT_EQ(m_Window->IsTaskDataListShown(), !cancel);
        EXPECT_EQ(m_Window->IsTaskDataListValid(), !cancel);
        EXPECT_EQ(m_Window->GetTaskDataList()->GetItemCount(), cancel ? 0 : 1);
        m_Window->HideWindow();
    }
}

// A task file of the set, as a farm office writes one beside its main file.
QByteArray TaskFile(const char *body)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<XFC>\n") + body + "\n</XFC>\n";
}

// The count is what the import takes: read as XML, with the task files named in any form
// XML allows, and none at all, with the file named, where the import would refuse the set.
TEST_F(TImportTaskDataTest, TasksAreCountedAsTheImportTakesThem)
{
    const struct
    {
        const char *what;
        QByteArray main;
        QByteArray external; // tsk00001.xml beside the main file, none when null
        int expected;
        const char *refusal; // what the count says it could not read
    } cases[] = {
        {"tasks of the main file", TaskData("1", "<TSK A=\"TSK1\"/><TSK A=\"TSK2\"/>\n<TSK A=\"TSK3\"/>"), {}, 3, ""},
        {"a task file", TaskData("1", "<TSK A=\"TSK1\"/>\n<XFR A=\"TSK00001\" B=\"1\"/>"),
         TaskFile("<TSK A=\"TSK2\"/><TSK A=\"TSK3\"/>"), 3, ""},
        {"a task file named in single quotes", TaskData("1", "<TSK A='TSK1'/>\n<XFR A='TSK00001' B='1'/>"),
         TaskFile("<TSK A='TSK2'/><TSK A='TSK3'/><TSK A='TSK4'/>"), 4, ""},
        {"a task file named over two lines", TaskData("1", "<TSK A=\"TSK1\"/>\n<XFR\n  A=\"TSK00001\"\n  B=\"1\"/>"),
         TaskFile("<TSK A=\"TSK2\"/>\n<TSK\n A=\"TSK3\"/>\n<TSK A=\"TSK4\"/>"), 4, ""},
        {"\"<TSK\" in a text and a comment", TaskData("1", "<CTR A=\"CTR1\" B=\"&lt;TSK\"/><!-- <TSK -->\n<TSK A=\"TSK1\"/>"),
         {}, 1, ""},
        {"a cut task file", TaskData("1", "<TSK A=\"TSK1\"/>\n<XFR A=\"TSK00001\" B=\"1\"/>"),
         TaskFile("<TSK A=\"TSK2\"/><TSK A=\"TSK3\"/>").left(40), 0, "'tsk00001.xml' cannot be read."},
        {"a task file that is not there", TaskData("1", "<XFR A=\"PFD00001\" B=\"1\"/>"), TaskFile("<TSK A=\"TSK2\"/>"),
         0, "'PFD00001.XML' is missing."},
        {"a cut main file", TaskData("1", "<TSK A=\"TSK1\"/><TSK A=\"TSK2\"/>").left(150), {}, 0,
         "'TASKDATA.XML' cannot be read."},
        {"an empty main file", {}, {}, 0, "'TASKDATA.XML' cannot be read."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Usb("Count")).removeRecursively();
        Write(Usb("Count/TASKDATA.XML"), c.main);
        if (!c.external.isNull())
            Write(Usb("Count/tsk00001.xml"), c.external);
        QString refusal;
        EXPECT_EQ(TImportTaskData::GetNumberOfTasks(Usb(""), Usb("Count/TASKDATA.XML"), &refusal), c.expected);
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
    }
    EXPECT_EQ(TImportTaskData::GetNumberOfTasks(Usb(""), Usb("Count/none.xml")), 0);
}

// The count reads from the drive's folder down: a main file or a task file that is a
// link (to the console's own task data), a pipe, or past the bound of a set's documents
// makes a set the import refuses, which counts nothing, and the pipe is not waited on; a
// plain set in a folder with spaces and letters beyond ASCII is counted.
TEST_F(TImportTaskDataTest, TheCountReadsNoLinkNorPipeAndKeepsItsBound)
{
    const QByteArray twoTasks = TaskData("1", "<TSK A=\"TSK1\"/><TSK A=\"TSK2\"/>");
    const QByteArray twoTaskFile = TaskFile("<TSK A=\"TSK1\"/><TSK A=\"TSK2\"/>");
    const QByteArray withTaskFile = TaskData("1", "<TSK A=\"TSK0\"/>\n<XFR A=\"TSK00001\" B=\"1\"/>");
    Write(Internal("elsewhere/TASKDATA.XML"), twoTasks);
    Write(Internal("elsewhere/TSK00001.XML"), twoTaskFile);
    const auto fifo = [this](const char *entry) {
        return ::mkfifo(QFile::encodeName(Usb(entry)).constData(), 0600) == 0;
    };
    const struct
    {
        const char *what;
        const char *path;
        std::function<bool()> layOut;
        int expected;
    } cases[] = {
        {"a plain set in a folder with spaces and letters beyond ASCII", "Höfe und Felder/TASKDATA.XML",
         [&] { Write(Usb("Höfe und Felder/TASKDATA.XML"), withTaskFile);
               Write(Usb("Höfe und Felder/TSK00001.XML"), twoTaskFile); return true; }, 3},
        {"the main file a link", "MainLink/TASKDATA.XML",
         [this] { return QDir().mkpath(Usb("MainLink"))
                      && QFile::link(Internal("elsewhere/TASKDATA.XML"), Usb("MainLink/TASKDATA.XML")); }, 0},
        {"the set's folder a link", "FolderLink/TASKDATA.XML",
         [this] { return QFile::link(Internal("elsewhere"), Usb("FolderLink")); }, 0},
        {"the task file a link", "TaskLink/TASKDATA.XML",
         [&] { Write(Usb("TaskLink/TASKDATA.XML"), withTaskFile);
               return QFile::link(Internal("elsewhere/TSK00001.XML"), Usb("TaskLink/TSK00001.XML")); }, 0},
        {"the main file a pipe", "MainPipe/TASKDATA.XML",
         [&] { return QDir().mkpath(Usb("MainPipe")) && fifo("MainPipe/TASKDATA.XML"); }, 0},
        {"the task file a pipe", "TaskPipe/TASKDATA.XML",
         [&] { Write(Usb("TaskPipe/TASKDATA.XML"), withTaskFile); return fifo("TaskPipe/TSK00001.XML"); }, 0},
        // The set's bound holds for its files together, not for each.
        {"the task file one byte past what the main file leaves of the bound", "Shared/TASKDATA.XML",
         [&] { Write(Usb("Shared/TASKDATA.XML"), withTaskFile);
               Write(Usb("Shared/TSK00001.XML"), twoTaskFile);
               return QFile::resize(Usb("Shared/TSK00001.XML"),
                                    TTaskDataHelper::DriveDocumentBound - withTaskFile.size() + 1); }, 0},
        {"the main file one byte past the bound", "Large/TASKDATA.XML",
         [&] { Write(Usb("Large/TASKDATA.XML"), twoTasks);
                  return QFile::resize(Usb("Large/TASKDATA.XML"), TTaskDataHelper::DriveDocumentBound + 1); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.layOut());
        // A count that waits on a pipe fails the row instead of holding the program up.
        const QString folder = QFileInfo(Usb(c.path)).path();
        DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe(
            {Usb(c.path), folder + "/TSK00001.XML"}, [&] {
                EXPECT_EQ(TImportTaskData::GetNumberOfTasks(Usb(""), Usb(c.path)), c.expected);
                return true;
            });
    }
    EXPECT_EQ(Read(Internal("elsewhere/TASKDATA.XML")), twoTasks);
}

// A set the import would refuse reads as not counted, never as "0" tasks nor as a part of
// its tasks: the panel names the file and why it was not read.
TEST_F(TImportTaskDataTest, ThePanelSaysWhichFileTheCountCouldNotReadAndWhy)
{
    const QByteArray withTaskFile = TaskData("1", "<TSK A=\"TSK0\"/>\n<XFR A=\"TSK00001\" B=\"1\"/>");
    const QByteArray twoTaskFile = TaskFile("<TSK A=\"TSK1\"/><TSK A=\"TSK2\"/>");
    Write(Internal("elsewhere/TSK00001.XML"), twoTaskFile);
    const struct
    {
        const char *what;
        const char *folder;
        std::function<bool(const QString &)> layOut; // the set's folder on the drive
        QStringList told;                            // what the panel's text holds
    } cases[] = {
        {"a whole set", "Whole",
         [&](const QString &folder) { return TestSupport::WriteFile(folder + "/TSK00001.XML", twoTaskFile); }, {"3"}},
        {"the task file cut", "Cut",
         [&](const QString &folder) { return TestSupport::WriteFile(folder + "/TSK00001.XML", twoTaskFile.left(40)); },
         {"Not counted: 'TSK00001.XML' cannot be read."}},
        {"the task file past what the set's bound leaves", "Large",
         [&](const QString &folder) {
             return TestSupport::WriteFile(folder + "/TSK00001.XML", twoTaskFile)
                 && QFile::resize(folder + "/TSK00001.XML", TTaskDataHelper::DriveDocumentBound);
         },
         {"Not counted: ", "'TSK00001.XML' (", "it is larger than"}},
        {"the task file a pipe", "Pipe",
         [](const QString &folder) {
             return ::mkfifo(QFile::encodeName(folder + "/TSK00001.XML").constData(), 0600) == 0;
         },
         {"Not counted: 'TSK00001.XML' is not read: it is not a plain file."}},
        {"the task file a link", "Link",
         [this](const QString &folder) { return QFile::link(Internal("elsewhere/TSK00001.XML"), folder + "/TSK00001.XML"); },
         {"Not counted: 'TSK00001.XML' is not read: it is a link"}},
        {"the task file missing", "Missing", [](const QString &) { return true; },
         {"Not counted: 'TSK00001.XML' is missing."}},
        {"the set's own file past the bound", "Refused",
         [](const QString &folder) {
             return QFile::resize(folder + "/TASKDATA.XML", TTaskDataHelper::DriveDocumentBound + 1);
         },
         {"Not counted: 'TASKDATA.XML' (", "is not read: it is larger than"}},
    };
    m_Window->ShowWindow(false);
    TFileListControl &navigator = *m_Window->GetFileNavigator();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = Usb(QStringLiteral("Sets/") + c.folder);
        Write(folder + "/TASKDATA.XML", withTaskFile);
        ASSERT_TRUE(c.layOut(folder));
        ASSERT_TRUE(navigator.EnterFolder(QStringLiteral("Sets")));
        ASSERT_TRUE(navigator.EnterFolder(QString::fromUtf8(c.folder)));
        navigator.SelectItem(QStringLiteral("TASKDATA.XML"), true);
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Window->IsCounting(); }, 60000));
        const QString shown = m_Window->GetNumberOfTasksText();
        for (const QString &part : c.told)
            EXPECT_TRUE(shown.contains(part)) << qPrintable(shown);
        EXPECT_NE(shown, QStringLiteral("0"));
        ASSERT_TRUE(navigator.GoUp());
        ASSERT_TRUE(navigator.GoUp());
    }
}

// Reading the chosen set waits on the thread pool, not on the GUI thread: the window
// shows that it reads, and Cancel there gives the window back at once; the read's end
// then asks nothing and imports nothing.
TEST_F(TImportTaskDataTest, ReadingTheSetShowsItsProgressAndCanBeCancelled)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("2"));
    Write(InternalTaskData("TASKDATA.XML"), "old");
    m_Window->ShowWindow(false);
    TFileListControl &navigator = *m_Window->GetFileNavigator();
    ASSERT_TRUE(navigator.EnterFolder(QStringLiteral("TASKDATA")));
    navigator.SelectItem(QStringLiteral("TASKDATA.XML"), true);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Window->IsCounting(); }, 60000));
    TBusyThreadPool busy;
    ASSERT_TRUE(busy.IsHolding());
    m_Window->OnOk();
    EXPECT_TRUE(m_Window->IsReading());
    EXPECT_TRUE(m_Window->IsImportPending());
    TProgressDialog *progress = m_Window->GetProgressDialog();
    ASSERT_TRUE(TestSupport::WaitUntil([progress] { return progress->isVisible(); }));
    EXPECT_TRUE(progress->GetMessage().startsWith(QStringLiteral("Reading task data..."))) << progress->GetMessage().toStdString();
    progress->GetCancelButton()->click();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(m_Window->IsImportPending());
    EXPECT_TRUE(m_Window->isVisible());
    busy.Release();
    AwaitCopy();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_Window->GetNonFmisMessage()->isVisible());
    EXPECT_FALSE(m_Window->GetInvalidTaskDataMessage()->isVisible());
    EXPECT_EQ(Read(InternalTaskData("TASKDATA.XML")), QByteArray("old"));
}

TEST_F(TImportTaskDataTest, AnImportReplacesTheInternalFilesAndReloadsTheTaskController)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    Write(InternalTaskData("OLD.XML"), "old");
    ASSERT_TRUE(QDir().mkpath(InternalTaskData("Kept")));
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_FALSE(m_Window->GetNonFmisMessage()->isVisible());
    QStringList files = QDir(Internal("TaskData")).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList {"TASKDATA.xml"});
    EXPECT_TRUE(QFileInfo(InternalTaskData("Kept")).isDir());
    TC::Task_data::Elements::Client::Task_data loaded;
    ASSERT_TRUE(m_Iso.GetTaskData(loaded));
    EXPECT_EQ(loaded.num_tasks(), 1);
}

// The import window goes once the new set is in use, never before: Select Task opened at
// once lists the new set, not the old one or none.
TEST_F(TImportTaskDataTest, TheWindowGoesOnceTheNewSetIsInUse)
{
    Write(InternalTaskData("TASKDATA.XML"),
          TaskData("1", "<TSK A=\"TSK1\" B=\"Old 1\" G=\"1\"/><TSK A=\"TSK2\" B=\"Old 2\" G=\"1\"/>"));
    m_Iso.CreateTaskData(InternalTaskData("TASKDATA.XML"));
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    int tasksAtTheEnd = -1;
    QObject::connect(m_Window, &TWindow::WindowHidden, m_Window, [&] {
        TC::Task_data::Elements::Client::Task_data inUse;
        tasksAtTheEnd = m_Iso.GetTaskData(inUse) && inUse.valid() ? inUse.num_tasks() : 0;
    });
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    ASSERT_TRUE(m_Window->GetOverwriteMessage()->isVisible());
    m_Window->GetOverwriteMessage()->OnYes();
    AwaitCopy();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Window->isVisible(); }, 60000));
    EXPECT_EQ(tasksAtTheEnd, 1) << "the window went with the old set (2 tasks) or none (0) in use";
}

// The set is copied on the thread pool: while no worker is free to copy it, the operator's
// answer returns at once and the window goes on; the import ends when the copy has.
TEST_F(TImportTaskDataTest, TheSetIsCopiedWhileTheGuiThreadGoesOn)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    Write(InternalTaskData("TASKDATA.XML"), "old");
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    ASSERT_TRUE(m_Window->GetOverwriteMessage()->isVisible());
    TBusyThreadPool busy;
    ASSERT_TRUE(busy.IsHolding());
    m_Window->GetOverwriteMessage()->OnYes();
    // The set is read again for the answer, then copied: neither on the GUI thread.
    EXPECT_TRUE(m_Window->IsReading());
    EXPECT_TRUE(m_Window->IsImportPending());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_Window->isVisible());
    EXPECT_EQ(Read(InternalTaskData("TASKDATA.XML")), QByteArray("old"));
    // A second answer meanwhile starts no second copy.
    m_Window->OnConfirmOverwriteAccepted();
    busy.Release();
    AwaitCopy();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_FALSE(m_Window->IsImportPending());
    EXPECT_EQ(QDir(Internal("TaskData")).entryList(QDir::Files), QStringList {"TASKDATA.xml"});
    EXPECT_EQ(TImportTaskData::GetNumberOfTasks(Internal(""), InternalTaskData("TASKDATA.xml")), 1);
}

// A task-data save still pending holds the import back: the console's files are replaced
// only once the save has ended.
TEST_F(TImportTaskDataTest, AnImportWaitsForAPendingTaskDataSave)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    Write(InternalTaskData("TASKDATA.XML"), "old");
    auto &server = m_Iso.GetIsoManager()->tcsrv();
    server.set_save_pending(true);
    const QString internal = InternalTaskData("TASKDATA.XML");
    std::atomic<bool> waited {false};
    std::atomic<bool> untouchedWhileWaiting {false};
    std::unique_ptr<QThread> saver(QThread::create([&] {
        waited = TestSupport::WaitUntil([&server] { return server.save_waiters() > 0; });
        QFile file(internal);
        untouchedWhileWaiting = file.open(QIODevice::ReadOnly) && file.readAll() == "old";
        server.set_save_pending(false);
    }));
    saver->start();
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    ASSERT_TRUE(m_Window->GetOverwriteMessage()->isVisible());
    m_Window->GetOverwriteMessage()->OnYes();
    AwaitCopy();
    ASSERT_TRUE(saver->wait(60000));
    EXPECT_TRUE(waited) << "the import did not wait for the save";
    EXPECT_TRUE(untouchedWhileWaiting);
    EXPECT_FALSE(server.save_pending());
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_EQ(QDir(Internal("TaskData")).entryList(QDir::Files), QStringList {"TASKDATA.xml"});
    EXPECT_EQ(TImportTaskData::GetNumberOfTasks(Internal(""), InternalTaskData("TASKDATA.xml")), 1);
}

TEST_F(TImportTaskDataTest, ForeignTaskDataAndExistingTaskDataAreAskedAbout)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("2"));
    Write(InternalTaskData("TASKDATA.XML"), TaskData("1", "<TSK A=\"TSK1\" B=\"Old\"/><TSK A=\"TSK2\" B=\"Older\"/>"));
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    ASSERT_TRUE(m_Window->GetNonFmisMessage()->isVisible());
    m_Window->GetNonFmisMessage()->OnYes();
    AwaitCopy();
    ASSERT_TRUE(m_Window->GetOverwriteMessage()->isVisible());
    EXPECT_FALSE(m_Window->GetNonFmisMessage()->isVisible());
    m_Window->GetOverwriteMessage()->OnYes();
    AwaitCopy();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_EQ(TImportTaskData::GetNumberOfTasks(Internal(""), InternalTaskData("TASKDATA.xml")), 1);
}

TEST_F(TImportTaskDataTest, CodingDataOnlyLeavesTheTasksOut)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    m_Window->ShowWindow(false);
    m_Window->GetImportModeWidget().ChooseOption(1);
    EXPECT_EQ(m_Window->GetImportMode(), 1);
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    EXPECT_FALSE(m_Window->isVisible());
    const QByteArray written = Read(InternalTaskData("TASKDATA.XML"));
    EXPECT_TRUE(written.contains("PFD")) << written.constData();
    EXPECT_FALSE(written.contains("<TSK")) << written.constData();
}

// A time log cut inside a record comes with its whole records; the window and the log say
// what was damaged.
TEST_F(TImportTaskDataTest, ADamagedTimeLogIsTakenWithItsWholeRecordsAndTheOperatorIsTold)
{
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1", "<TSK A=\"TSK1\" B=\"Spraying\"><TLG A=\"TLG00001\"/></TSK>"));
    Write(Usb("TASKDATA/TLG00001.XML"), "<TIM A=\"\" D=\"4\"><PTN A=\"\" B=\"\"/></TIM>");
    // One record of a start, a position and no values, then four bytes of the next.
    const QByteArray record = QByteArray(14, '\x01') + QByteArray(1, '\0');
    Write(Usb("TASKDATA/TLG00001.BIN"), record + "next");
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    EXPECT_FALSE(m_Window->isVisible()) << "the import went through";
    EXPECT_EQ(Read(InternalTaskData("TLG00001.bin")), record);
    const QString damage = QStringLiteral("Time log TLG00001 is damaged after its record 1: 4 bytes were left out");
    EXPECT_EQ(Told(),
              QStringLiteral("Import Task Data: Task data imported. Damaged files:\n") + damage);
    QStringList logged;
    for (const SUserLogEntry &entry : log.GetEntries())
        logged.append(entry.message);
    EXPECT_TRUE(logged.contains(damage)) << logged.join(" | ").toStdString();
    UserLogAccessorPtr = nullptr;
}

// The console's task data goes back in place when the new one cannot be copied.
TEST_F(TImportTaskDataTest, AFailedImportKeepsTheOldTaskData)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1", "<TSK A=\"TSK1\" B=\"Spraying\"><TLG A=\"TLG00001\"/></TSK>"));
    Write(Usb("TASKDATA/TLG00001.XML"), "<TIM A=\"\" D=\"4\"/>");
    Write(Usb("TASKDATA/TLG00001.BIN"), "binary");
    Write(InternalTaskData("TASKDATA.XML"), "old task data");
    // A folder where a copy must go makes the copy fail.
    ASSERT_TRUE(QDir().mkpath(InternalTaskData("TLG00001.bin")));
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    m_Window->GetOverwriteMessage()->OnYes();
    AwaitCopy();
    EXPECT_TRUE(m_Window->isVisible());
    EXPECT_EQ(Told(), QStringLiteral("Import Task Data: Importing task data failed."));
    EXPECT_EQ(QDir(Internal("TaskData")).entryList(QDir::Files), QStringList {"TASKDATA.XML"});
    EXPECT_EQ(Read(InternalTaskData("TASKDATA.XML")), QByteArray("old task data"));
}

TEST_F(TImportTaskDataTest, InvalidOrOriginlessTaskDataImportsNothing)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), "not task data");
    Write(Usb("Other/TASKDATA.XML"), TaskData(""));
    Write(InternalTaskData("TASKDATA.XML"), "old");
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    EXPECT_EQ(Shown(*m_Window->GetInvalidTaskDataMessage()),
              QStringLiteral("Import Task Data Error: The selected task data is not valid."));
    m_Window->GetInvalidTaskDataMessage()->HideWindow();
    m_Window->HideWindow();
    ImportFromNavigator({"Other"}, "TASKDATA.XML");
    EXPECT_FALSE(m_Window->GetNonFmisMessage()->isVisible());
    EXPECT_FALSE(m_Window->GetOverwriteMessage()->isVisible());
    EXPECT_EQ(Read(InternalTaskData("TASKDATA.XML")), QByteArray("old"));
}

TEST_F(TImportTaskDataTest, ARemovedDriveEndsAPendingImport)
{
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("2"));
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    m_Window->GetNonFmisMessage()->No();
    m_Window->OnConfirmationRejected();
    m_Window->OnUsbPresent(false);
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_EQ(Told(),
              QStringLiteral("Import Task Data: The USB drive was removed. Importing task data aborted."));
}

TEST_F(TImportTaskDataTest, NoImportWhileATaskRunsOrWithoutTheTaskController)
{
    m_Iso.GetIsoManager()->tcsrv().start_task(0);
    m_Window->ShowWindow(false);
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_EQ(Told(),
              QStringLiteral("Import Task Data: Task data cannot be imported while a task is active."));
    m_Iso.GetIsoManager()->tcsrv().stop_task();

    PutAwayMessages();
    m_Light.m_isoManager = nullptr;
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1"));
    Write(InternalTaskData("TASKDATA.XML"), "old");
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    m_Window->GetOverwriteMessage()->OnYes();
    AwaitCopy();
    EXPECT_EQ(Told(), QStringLiteral("Import Task Data: Importing task data failed."));
    EXPECT_EQ(Read(InternalTaskData("TASKDATA.XML")), QByteArray("old"));
}

} // namespace

namespace {

// A drive's set whose time log's records link to the console's key and whose second time
// log's header is a pipe: the import neither copies the key nor waits on the pipe, takes
// what is a plain file, and says which file of each time log was missing.
TEST_F(TImportTaskDataTest, AnImportTakesNoLinkNorPipeAndNamesAMissingHalfOfATimeLog)
{
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    const QString key = Internal(QStringLiteral(".UserLevels-key"));
    Write(key, "the console's key");
    Write(Usb("TASKDATA/TASKDATA.XML"),
          TaskData("1", "<TSK A=\"TSK1\" B=\"Spraying\"><TLG A=\"TLG00001\"/><TLG A=\"TLG00002\"/></TSK>"));
    Write(Usb("TASKDATA/TLG00001.XML"), "<TIM A=\"\" D=\"4\"><PTN A=\"\" B=\"\"/></TIM>");
    ASSERT_TRUE(QFile::link(key, Usb("TASKDATA/TLG00001.BIN")));
    Write(Usb("TASKDATA/TLG00002.BIN"), QByteArray(14, '\x01') + QByteArray(1, '\0'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Usb("TASKDATA/TLG00002.XML")).constData(), 0600), 0);
    DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe({Usb("TASKDATA/TLG00002.XML")}, [&] {
        ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
        return true;
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(m_Window->isVisible()) << "the import went through";
    EXPECT_EQ(QDir(Internal("TaskData")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList {"TASKDATA.xml"})
        << "neither the key nor the pipe came";
    const QStringList damage {QStringLiteral("Time log TLG00001 has no records file TLG00001.BIN: it was left out"),
                              QStringLiteral("Time log TLG00002 has no header TLG00002.XML: it was left out")};
    EXPECT_EQ(Told(),
              QStringLiteral("Import Task Data: Task data imported. Damaged files:\n") + damage.join(QLatin1Char('\n')));
    EXPECT_EQ(Read(key), QByteArray("the console's key"));
    UserLogAccessorPtr = nullptr;
}

// The set's main file is read from the drive's own folder down, checked on what was
// opened and bounded: a main file, its folder or its external file swapped for a link to
// a set elsewhere or for a pipe after it was picked is refused by its name, a main file
// past the bound is refused with its name and size, one exactly at the bound is read (and
// found not valid), and a plain set, with an external file or not, goes on to the
// question of the task data already there.
TEST_F(TImportTaskDataTest, TheSetsFileIsReadThroughNoLinkAndWithinItsBound)
{
    const QByteArray tasks = "<?xml version=\"1.0\"?>\n<XFC><TSK A=\"TSK1\" B=\"Spraying\" G=\"1\"/></XFC>\n";
    const QByteArray external = TaskData("1", "<XFR A=\"TSK00001\" B=\"1\"/>");
    const auto swap = [this](const QString &entry, const QString &target) {
        return [this, entry, target] {
            // A link on its own first: never a removal through it.
            if (!QFile::remove(Usb(entry)))
                ASSERT_TRUE(QDir(Usb(entry)).removeRecursively());
            ASSERT_TRUE(QFile::link(Internal(target), Usb(entry)));
        };
    };
    const auto pipe = [this](const QString &entry) {
        return [this, entry] {
            ASSERT_TRUE(QFile::remove(Usb(entry)));
            ASSERT_EQ(::mkfifo(QFile::encodeName(Usb(entry)).constData(), 0600), 0);
        };
    };
    const auto resize = [this](qint64 size) {
        return [this, size] {
            QFile file(Usb("TASKDATA/TASKDATA.XML"));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(size));
        };
    };
    const struct
    {
        const char *name;
        QByteArray main;
        std::function<void()> layOut; // once the file was picked
        const char *shown;            // the message shown; the question when null
    } cases[] = {
        {"a plain set", TaskData("1"), [] {}, nullptr},
        {"a plain set with an external file", external, [] {}, nullptr},
        {"the main file swapped for a link", TaskData("1"), swap("TASKDATA/TASKDATA.XML", "elsewhere/TASKDATA.XML"),
         "Import Task Data: Importing task data failed.\n'TASKDATA.XML' is not read: it is a link"},
        {"the set's folder swapped for a link", TaskData("1"), swap("TASKDATA", "elsewhere"),
         "Import Task Data: Importing task data failed.\n'TASKDATA.XML' is not read: a folder on its way is a link"},
        {"the external file swapped for a link", external, swap("TASKDATA/TSK00001.XML", "elsewhere/TSK00001.XML"),
         "Import Task Data: Importing task data failed.\n'TSK00001.XML' is not read: it is a link"},
        {"the main file swapped for a pipe", TaskData("1"), pipe("TASKDATA/TASKDATA.XML"),
         "Import Task Data: Importing task data failed.\n'TASKDATA.XML' is not read: it is not a plain file."},
        {"the external file swapped for a pipe", external, pipe("TASKDATA/TSK00001.XML"),
         "Import Task Data: Importing task data failed.\n'TSK00001.XML' is not read: it is not a plain file."},
        {"a main file past the bound", TaskData("1"), resize(TTaskDataHelper::DriveDocumentBound + 1),
         "Import Task Data: Importing task data failed.\n'TASKDATA.XML' ("},
        {"a main file exactly at the bound", TaskData("1"), resize(TTaskDataHelper::DriveDocumentBound),
         "Import Task Data Error: The selected task data is not valid."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Usb("TASKDATA"));
        QDir(Usb("TASKDATA")).removeRecursively();
        Write(Internal("elsewhere/TASKDATA.XML"), external);
        Write(Internal("elsewhere/TSK00001.XML"), tasks);
        Write(InternalTaskData("TASKDATA.XML"), "old task data");
        Write(Usb("TASKDATA/TASKDATA.XML"), c.main);
        Write(Usb("TASKDATA/TSK00001.XML"), tasks);
        m_Window->ShowWindow(false);
        TFileListControl &navigator = *m_Window->GetFileNavigator();
        ASSERT_TRUE(navigator.EnterFolder(QStringLiteral("TASKDATA")));
        navigator.SelectItem(QStringLiteral("TASKDATA.XML"), true);
        ASSERT_EQ(navigator.GetSelectedItem(), QStringLiteral("TASKDATA.XML"));
        c.layOut();
        DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe(
            {Usb("TASKDATA/TASKDATA.XML"), Usb("TASKDATA/TSK00001.XML")}, [&] {
                m_Window->OnOk();
                AwaitCopy();
                return true;
            });
        ASSERT_FALSE(HasFatalFailure());

        if (!c.shown) {
            EXPECT_TRUE(m_Window->GetOverwriteMessage()->isVisible());
            m_Window->GetOverwriteMessage()->HideWindow();
        } else if (m_Window->GetInvalidTaskDataMessage()->isVisible()) {
            EXPECT_EQ(Shown(*m_Window->GetInvalidTaskDataMessage()), QLatin1String(c.shown));
            m_Window->GetInvalidTaskDataMessage()->HideWindow();
        } else {
            const QString shown = Told();
            EXPECT_TRUE(shown.startsWith(QLatin1String(c.shown))) << shown.toStdString();
            if (shown.contains(QLatin1String("' (")))
                EXPECT_TRUE(shown.contains(") is not read: it is larger than the ")) << shown.toStdString();
            PutAwayMessages();
        }
        EXPECT_FALSE(m_Window->GetOverwriteMessage()->isVisible() && c.shown);
        EXPECT_EQ(Read(InternalTaskData("TASKDATA.XML")), QByteArray("old task data"));
        m_Window->HideWindow();
    }
}

// A time log larger than the room that recording leaves on the console's drive (a 1 GiB
// sparse one with a quarter of that left, or a small one while the reserve takes all the
// free space) is refused with its name and size, and the console's task data stays as it
// was; a time log within the room comes over. (The room is left by the reserve, not by
// a file past all the free space: a copy that took it would fill the machine's disk.)
TEST_F(TImportTaskDataTest, ATimeLogLargerThanTheRoomRecordingLeavesIsRefusedAndNamed)
{
    const QByteArray set = TaskData("1", "<TSK A=\"TSK1\" B=\"Spraying\"><TLG A=\"TLG00001\"/></TSK>");
    const qint64 MiB = 1024 * 1024;
    // The drive's free space down to the fill at which recording stops, as the console sees
    // its drive.
    const qint64 free = RecordingStorage::RoomForCopies(Internal(".")) + RecordingStorage::ReserveBytes();
    ASSERT_GT(free, 512 * MiB) << "the test needs half a gigabyte of room";
    const struct
    {
        const char *name;
        qint64 size;
        qint64 reserve;
        const char *refused; // the file named, none when the import goes through
    } cases[] = {
        {"1 GiB with a quarter of that left", 1024 * MiB, free - 256 * MiB, "TLG00001.BIN"},
        // Then the set's main file, the first to come, is refused already.
        {"a small one with the reserve above the free space", 150, free + 1024 * MiB, "TASKDATA.XML"},
        {"a small one", 150, RecordingStorage::DefaultReserveBytes, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Internal("TaskData")).removeRecursively();
        Write(InternalTaskData("TASKDATA.XML"), "old task data");
        Write(Usb("TASKDATA/TASKDATA.XML"), set);
        Write(Usb("TASKDATA/TLG00001.XML"), "<TIM A=\"\" D=\"4\"/>");
        QFile records(Usb("TASKDATA/TLG00001.BIN"));
        ASSERT_TRUE(records.open(QIODevice::WriteOnly) && records.resize(c.size));
        records.close();
        RecordingStorage::SetReserveBytes(c.reserve);
        ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
        ASSERT_TRUE(m_Window->GetOverwriteMessage()->isVisible());
        m_Window->GetOverwriteMessage()->OnYes();
        AwaitCopy();
        RecordingStorage::SetReserveBytes(RecordingStorage::DefaultReserveBytes);
        const QStringList files = QDir(Internal("TaskData")).entryList(QDir::Files);
        if (!c.refused) {
            EXPECT_FALSE(m_Window->isVisible());
            EXPECT_EQ(files, (QStringList {"TASKDATA.xml", "TLG00001.bin", "TLG00001.xml"}));
        } else {
            const QString shown = Told();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Import Task Data: Importing task data failed.\n'%1' (")
                                             .arg(QLatin1String(c.refused)))
                        && shown.contains(") is not copied: it is larger than the "))
                << shown.toStdString();
            EXPECT_EQ(files, QStringList {"TASKDATA.XML"});
            EXPECT_EQ(Read(InternalTaskData("TASKDATA.XML")), QByteArray("old task data"));
            PutAwayMessages();
            m_Window->HideWindow();
        }
    }
}

// Another process on the console swaps the drive's time log for a link to the console's
// key over and over while 200 imports run: each import takes the drive's own records or
// leaves them out, never the key.
TEST_F(TImportTaskDataTest, ATimeLogSwappedForALinkDuringImportsNeverBringsTheKey)
{
    // The key reads as whole records as well, so that the import would keep it whole.
    const QString key = Internal(QStringLiteral(".UserLevels-key"));
    const QByteArray secret = QByteArray(14, '\x02') + QByteArray(1, '\0');
    Write(key, secret);
    const QByteArray records = QByteArray(14, '\x01') + QByteArray(1, '\0');
    Write(Usb("TASKDATA/TASKDATA.XML"), TaskData("1", "<TSK A=\"TSK1\" B=\"Spraying\"><TLG A=\"TLG00001\"/></TSK>"));
    Write(Usb("TASKDATA/TLG00001.XML"), "<TIM A=\"\" D=\"4\"><PTN A=\"\" B=\"\"/></TIM>");
    Write(Usb("TASKDATA/TLG00001.BIN"), records);
    ASSERT_TRUE(QFile::link(key, Usb("TASKDATA/link.BIN")));
    const QByteArray file = QFile::encodeName(Usb("TASKDATA/TLG00001.BIN"));
    const QByteArray aside = QFile::encodeName(Usb("TASKDATA/aside.BIN"));
    const QByteArray link = QFile::encodeName(Usb("TASKDATA/link.BIN"));
    std::atomic<bool> stop {false};
    std::atomic<int> swaps {0};
    std::unique_ptr<QThread> swapper(QThread::create([&] {
        while (!stop) {
            std::rename(file.constData(), aside.constData());
            std::rename(link.constData(), file.constData());
            QThread::yieldCurrentThread();
            std::rename(file.constData(), link.constData());
            std::rename(aside.constData(), file.constData());
            ++swaps;
            QThread::yieldCurrentThread();
        }
    }));
    swapper->start();
    // Stops the swaps however the test ends.
    struct SStop
    {
        std::atomic<bool> &stop;
        QThread &thread;
        ~SStop()
        {
            stop = true;
            thread.wait();
        }
    } stopAtEnd {stop, *swapper};
    int imported = 0;
    for (int run = 0; run < 200; ++run) {
        Write(InternalTaskData("TASKDATA.XML"), "old task data");
        ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
        ASSERT_TRUE(m_Window->GetOverwriteMessage()->isVisible()) << run;
        m_Window->GetOverwriteMessage()->OnYes();
        AwaitCopy();
        PutAwayMessages();
        m_Window->HideWindow();
        const QString copy = InternalTaskData("TLG00001.bin");
        if (QFileInfo::exists(copy)) {
            ++imported;
            ASSERT_EQ(Read(copy), records) << run;
        }
        ASSERT_FALSE(QFileInfo(copy).isSymLink()) << run;
    }
    stop = true;
    ASSERT_TRUE(swapper->wait(60000));
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(imported, 0);
    EXPECT_EQ(Read(key), secret);
}

// A farm office's set whose task's grid and whose attached file take 3 MiB each: more than
// a small temporary folder holds.
const qint64 LargeFileBytes = 3 * 1024 * 1024;

bool WriteLargeSet(const std::function<QString(const QString &)> &usb)
{
    return TestSupport::WriteFile(usb("TASKDATA/TASKDATA.XML"),
                                  TaskData("1", "<TSK A=\"TSK1\" B=\"Spraying\" G=\"1\"><GRD A=\"52\" B=\"5\" "
                                                "C=\"0.0001\" D=\"0.0001\" E=\"2048\" F=\"1536\" G=\"GRD00001\" "
                                                "I=\"1\" J=\"1\"/></TSK>\n<AFE A=\"MAPS0001.BIN\" B=\"1\" C=\"\" D=\"1\"/>"))
        && TestSupport::WriteFile(usb("TASKDATA/GRD00001.BIN"), QByteArray(int(LargeFileBytes), '\x07'))
        && TestSupport::WriteFile(usb("TASKDATA/MAPS0001.BIN"), QByteArray(int(LargeFileBytes), 'm'));
}

// Run by the test below in a mount namespace of its own, with a RAM disk of 2 MiB as the
// temporary folder: what the set's document refers to is read on the console's own drive,
// and nothing of the import stays there or in the temporary folder.
TEST_F(TImportTaskDataTest, ASetLargerThanTheTemporaryFolderIsImported)
{
    const QString temporary = qEnvironmentVariable("AGTERM_TEST_SMALL_TMPDIR");
    if (temporary.isEmpty())
        GTEST_SKIP() << "runs inside a mount namespace of its own only";
    ASSERT_TRUE(WriteLargeSet([this](const QString &path) { return Usb(path); }));
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.toUtf8());
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    qputenv("TMPDIR", saved);
    EXPECT_FALSE(m_Window->isVisible()) << Told().toStdString();
    EXPECT_EQ(Read(InternalTaskData("GRD00001.bin")), QByteArray(int(LargeFileBytes), '\x07'));
    EXPECT_EQ(Read(InternalTaskData("MAPS0001.bin")), QByteArray(int(LargeFileBytes), 'm'));
    TC::Task_data::Elements::Client::Task_data loaded;
    ASSERT_TRUE(m_Iso.GetTaskData(loaded));
    EXPECT_EQ(loaded.num_tasks(), 1);
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(Internal(".")).entryList({".agterm-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

TEST(TImportTaskDataSmallDisksTest, TheImportNeedsNoRoomInTheTemporaryFolder)
{
    bool allowed = false;
    QByteArray output;
    const bool passed = TestSupport::RunOnSmallDisks("TImportTaskDataTest.ASetLargerThanTheTemporaryFolderIsImported",
                                                     {{"AGTERM_TEST_SMALL_TMPDIR", 2}}, allowed, output);
    if (!allowed)
        GTEST_SKIP() << "mount namespaces are not allowed here";
    EXPECT_TRUE(passed) << output.data();
}

// A copy the console's own drive does not take (here each file is bounded below the set's)
// fails the import with its reason, to the operator and in the log, never as a set that is
// no task data; the old task data stays.
TEST_F(TImportTaskDataTest, ACopyTheConsolesDriveRefusesIsNamed)
{
    ASSERT_TRUE(WriteLargeSet([this](const QString &path) { return Usb(path); }));
    Write(InternalTaskData("TASKDATA.XML"), "old task data");
    TestSupport::WarningLog log;
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit bounded = before;
    bounded.rlim_cur = 1024 * 1024;
    void (*const signalled)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &bounded), 0);
    ImportFromNavigator({"TASKDATA"}, "TASKDATA.XML");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalled);
    EXPECT_TRUE(m_Window->isVisible());
    EXPECT_FALSE(m_Window->GetInvalidTaskDataMessage()->isVisible());
    EXPECT_TRUE(Told().contains("'MAPS0001.BIN' cannot be copied to the console's drive: File too large"))
        << Told().toStdString();
    // Named by the count of the set's tasks and again by the import, each reading it.
    EXPECT_FALSE(log.Warnings().filter("cannot be copied to the console's drive").isEmpty())
        << log.Warnings().join('\n').toStdString();
    EXPECT_EQ(Read(InternalTaskData("TASKDATA.XML")), QByteArray("old task data"));
    EXPECT_EQ(QDir(Internal(".")).entryList({".agterm-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

} // namespace
