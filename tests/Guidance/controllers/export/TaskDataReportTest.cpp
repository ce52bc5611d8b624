/*
 * Runs the task-data exporter with PDF reports requested and checks which files end up on a
 * temporary USB folder. The fixture stores one job on the test's drive, and the helpers build task
 * data whose client, farm and field match it, so that a task finds the job through its names.
 * StartExport reports back through signals, so each test connects its handlers first, starts the
 * export, waits for the finishing signal and only then looks at the files.
 */
#include "ExportTestSupport.h"
#include "TLoggingCoordinator.h"
#include "TTaskDataExporter.h"
#include "TTaskDataHelper.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"
#include "Task.h"
#include "TestSupport.h"

#include <QDirIterator>

using namespace TC::Task_data::Elements::Client;

namespace {

// The report step of a task-data export, against the stored job of the test's
// drive and the central controller's logging coordinator.
class TaskDataReportTest : public TStoredJobEnvironment {
protected:
    void SetUp() override
    {
        TStoredJobEnvironment::SetUp();
        ASSERT_TRUE(m_Root.isValid());
        ASSERT_TRUE(m_Usb.isValid());
        // The variable belongs to the whole process, so its value is kept for TearDown to put
        // back.
        m_SavedRoot = qgetenv("AGTERM_SYSROOT");
        qputenv("AGTERM_SYSROOT", m_Root.path().toUtf8());
        TUnitAbbreviations::Initialize();
        WriteJobAndImplement(1);
        WriteCoverage(0, 10, Origin(), 0.0f);
        SetJobParam(13784, QString(Job));
        SetJobParam(13793, 2.0);
        m_Controller.m_loggingCoordinator = &m_Coordinator;
    }
    void TearDown() override
    {
        // The coordinator is a member of this fixture, so the controller lets go of it before the
        // fixture is taken down.
        m_Controller.m_loggingCoordinator = nullptr;
        qputenv("AGTERM_SYSROOT", m_SavedRoot);
        TStoredJobEnvironment::TearDown();
    }

    // Task data with the stored job's client, farm and field.
    Task_data StoredJobTaskData() const
    {
        Task_data root(QStringLiteral("Belvor Precision Agriculture"));
        Customer customer = root.create_customers(true);
        customer.id().set(1, true);
        customer.designator().set(QString(Client), true);
        auto farm = root.create_farms(true);
        farm.id().set(1, true);
        farm.designator().set(QString(Farm), true);
        farm.customer_id().set_target(customer);
        Partfield field = root.create_partfields(true);
        field.id().set(1, true);
        field.designator().set(QString(Field), true);
        return root;
    }

    // A task of that name, in the stored job's client, farm and field unless alone.
    Task AddTask(Task_data &root, const QString &name, bool alone)
    {
        // The task is created before it is numbered, so the count already includes it and
        // identifiers start at 1. Unless the task is alone, the root must already hold a customer,
        // a farm and a partfield at index 0, as StoredJobTaskData provides.
        Task task = root.create_tasks(true);
        task.id().set(root.num_tasks(), true);
        task.designator().set(name, true);
        if (!alone) {
            task.set_customer(root.get_customers(0));
            task.set_farm(root.get_farms(0));
            task.set_partfield(root.get_partfields(0));
        }
        return task;
    }

    // Paths are relative to the USB folder and include subfolders. The iterator promises no order,
    // so a test that expects several files has to sort them.
    QStringList ReportFiles() const
    {
        QStringList files;
        QDirIterator it(m_Usb.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(m_Usb.path()).relativeFilePath(it.next()));
        return files;
    }

    QTemporaryDir m_Root;
    QTemporaryDir m_Usb;
    QByteArray m_SavedRoot;
    // Declared before the controller that points to it, and therefore destroyed after it.
    TLoggingCoordinator m_Coordinator;
    TVerdaController m_Controller;
};

TEST_F(TaskDataReportTest, OnlyATaskWithAStoredJobGetsAReportAndEveryTaskCounts)
{
    Task_data root = StoredJobTaskData();

    // No such job; the stored job; the job's name without client, which is looked
    // up under "NoClient".
    QList<STaskExportItem> items;
    // A braced list is evaluated from left to right, so the tasks get the identifiers 1, 2 and 3
    // in this order.
    for (const Task &task : {AddTask(root, QStringLiteral("Autumn"), false), AddTask(root, QString(Job), false),
                             AddTask(root, QString(Job), true)})
        items.append({task, TTaskDataExporter::PdfFormat});

    TTaskDataExporter exporter;
    QStringList events;
    QObject::connect(&exporter, &TTaskDataExporter::Progress,
                     [&events](int progress) { events.append(QString::number(progress)); });
    QObject::connect(&exporter, &TTaskDataExporter::ExportFinished,
                     [&events](TExportFailedError error) { events.append(QStringLiteral("finished %1").arg(error)); });
    exporter.StartExport(QDir(m_Usb.path()), QStringLiteral("20261218_0300"), root, false, items, QLatin1Char('.'),
                         TTaskDataExporter::KeepAllTaskData);
    // Five events are four progress values and the finish.
    ASSERT_TRUE(TestSupport::WaitUntil([&events] { return events.size() == 5; }));
    // Progress counts tasks handled, not reports written: after one of three it is 100 / 3, cut to
    // 33, then 66 and 100, although two of the tasks yield no file.
    EXPECT_EQ(events, QStringList({"0", "33", "66", "100", "finished 12"}));
    EXPECT_EQ(ReportFiles(), QStringList({"TASKDATA_PDF/20261218_0300/Spring.pdf"}));
    const QByteArray pdf = TestSupport::ReadFile(m_Usb.filePath("TASKDATA_PDF/20261218_0300/Spring.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

// A report's file name is the task's designator, or its identifier without one, with
// every dot and slash made an x; the job is found under the file-safe name.
TEST_F(TaskDataReportTest, TheReportIsNamedAfterTheTaskWithDotsAndSlashesAsX)
{
    Task_data root = StoredJobTaskData();
    const Task named = AddTask(root, QStringLiteral("a.b/c"), false);
    Task unnamed = AddTask(root, QString(), false);
    // AddTask has set an empty designator. Taking its flag away makes it absent, which is the case
    // where the identifier names the report.
    unnamed.designator().set_flag_included(false);

    // The stored job once more under each task's file-safe name.
    for (const Task &task : {named, unnamed}) {
        STaskNames names;
        // The folder name comes from the same helper's file-safe name, so it need not be spelled
        // out here for either task.
        TTaskDataHelper::GetTaskClientFarmFieldNames(task, names);
        const QString folder = FieldFolder() + QStringLiteral("/Jobs/") + names.TaskFileName;
        ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
        for (const QFileInfo &file : QDir(JobFolder()).entryInfoList(QDir::Files)) {
            QString name = file.fileName();
            // The job's files carry its name, so each copy is renamed to match its new folder.
            // QFile::copy does not overwrite, so the two tasks need different file-safe names.
            name.replace(QString(Job), names.TaskFileName);
            ASSERT_TRUE(QFile::copy(file.absoluteFilePath(), folder + QLatin1Char('/') + name));
        }
    }

    TTaskDataExporter exporter;
    bool finished = false;
    QObject::connect(&exporter, &TTaskDataExporter::ExportFinished, [&finished] { finished = true; });
    exporter.StartExport(QDir(m_Usb.path()), QStringLiteral("20261218_0300"), root, false,
                         {{named, TTaskDataExporter::PdfFormat}, {unnamed, TTaskDataExporter::PdfFormat}},
                         QLatin1Char('.'), TTaskDataExporter::KeepAllTaskData);
    ASSERT_TRUE(TestSupport::WaitUntil([&finished] { return finished; }));
    QStringList files = ReportFiles();
    files.sort();
    // Sorting is case-sensitive and puts capitals first, hence TSK2 before axbxc. The 2 is the
    // identifier of the second task added.
    EXPECT_EQ(files, QStringList({"TASKDATA_PDF/20261218_0300/TSK2.pdf", "TASKDATA_PDF/20261218_0300/axbxc.pdf"}));
}

} // namespace
