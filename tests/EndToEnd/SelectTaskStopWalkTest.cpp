#include "TouchWalk.h"
#include "WalkedConsole.h"

#include "TTaskDataHelper.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace select_task_stop_walk_test {

using namespace Walking;

namespace {

// A farm office's set of that many planned tasks as the console keeps it once imported,
// about a kilobyte a task: each on a field of its own with a boundary of 24 corners, a
// treatment zone and a device, a hundred tasks to a customer and twenty to a farm.
QByteArray LargeSet(int tasks)
{
    QByteArray set;
    set.reserve(tasks * 1200);
    set += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"3\" "
           "ManagementSoftwareManufacturer=\"Farm Office\" DataTransferOrigin=\"1\">\n";
    for (int customer = 1; customer <= tasks / 100 + 1; ++customer)
        set += QStringLiteral("<CTR A=\"CTR%1\" B=\"Customer %1\"/>\n").arg(customer).toUtf8();
    for (int farm = 1; farm <= tasks / 20 + 1; ++farm)
        set += QStringLiteral("<FRM A=\"FRM%1\" B=\"Farm %1\" I=\"CTR%2\"/>\n").arg(farm).arg(farm / 5 + 1).toUtf8();
    for (int task = 1; task <= tasks; ++task) {
        QString boundary;
        for (int corner = 0; corner < 24; ++corner)
            boundary += QStringLiteral("<PNT A=\"2\" C=\"52.%1\" D=\"5.%2\"/>").arg(100000 + task).arg(corner);
        set += QStringLiteral("<PFD A=\"PFD%1\" C=\"Field %1\" D=\"120000\"><PLN A=\"1\"><LSG A=\"1\">%2</LSG></PLN>"
                              "</PFD>\n<TSK A=\"TSK%1\" B=\"Spraying %1\" C=\"CTR%3\" D=\"FRM%4\" E=\"PFD%1\" G=\"1\">"
                              "<TZN A=\"1\"><PDV A=\"0006\" B=\"2000\"/></TZN><DAN A=\"DVC1\"/></TSK>\n")
                   .arg(task)
                   .arg(boundary)
                   .arg(task / 100 + 1)
                   .arg(task / 20 + 1)
                   .toUtf8();
    }
    return set + "</ISO11783_TaskData>\n";
}

// The largest set measured to freeze Select Task, about 60 MiB: within the bound of what
// the console imports.
constexpr int LargeSetTasks = 58975;

struct SStop
{
    int signal;
    // When the stop comes: at once after the touch on Select Task, as the list opens;
    // once the list shows its first rows; at once after OK on a task of the list, or half
    // a second after it, while the console loads the task and saves the set.
    enum EMoment { AtTheTouch, WithTheListShown, AtOk, HalfASecondAfterOk } moment;
    const char *name;
    QSize panel = QSize(800, 600);
};

// The console keeps a large imported set; the operator touches Select Task, and a stop
// comes while the list opens and fills: the console saves and ends as at any other stop.
class SelectTaskStop : public TouchWalk<SelectTaskStop, SStop>
{
public:
    static QString Session()
    {
        return QStringLiteral("selecttaskstop-%1").arg(QString::fromLatin1(GetParam().name).toLower());
    }

protected:
    // A console keeping its jobs as task data, which offers Select Task.
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("taskdata"), GetParam().panel};
};

TEST_P(SelectTaskStop, AStopWhileSelectTaskFillsSavesTheJob)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    // The set goes in as an import leaves it, and the console starts again on it.
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    const QByteArray set = LargeSet(LargeSetTasks);
    ASSERT_GT(set.size(), TTaskDataHelper::DriveDocumentBound * 7 / 8);
    ASSERT_LT(set.size(), TTaskDataHelper::DriveDocumentBound);
    ASSERT_TRUE(TestSupport::WriteFile(m_Console.DrivePath(QStringLiteral("TaskData/TASKDATA.XML")), set));
    ASSERT_TRUE(m_Console.Restart());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});

    PressInMenu(m_Console, QStringLiteral("Guidance/TaskDataMenu"), QStringLiteral("TaskData/Select"), m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    const SStop::EMoment moment = GetParam().moment;
    if (moment != SStop::AtTheTouch) {
        const auto row = [](const TShownWidgets &now) -> const SShownWidget * {
            if (!now.Find(QStringLiteral("TC::Task_data::UI::Task_chooser")))
                return nullptr;
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("QListWidgetItem") && widget.text.startsWith(QLatin1String("Spraying ")))
                    return &widget;
            }
            return nullptr;
        };
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return row(now) != nullptr; }, &widgets, 120000))
            << "Select Task lists no task: " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("select-task.png")));
        if (moment == SStop::AtOk || moment == SStop::HalfASecondAfterOk) {
            m_Console.Tap(Centre(*row(widgets)));
            // The chooser's OK takes the task once the touch has chosen it.
            const auto ok = [](const TShownWidgets &now) -> const SShownWidget * {
                const SShownWidget *chooser = now.Find(QStringLiteral("TC::Task_data::UI::Task_chooser"));
                for (const SShownWidget &widget : now.All()) {
                    if (chooser && widget.type == QLatin1String("QPushButton") && widget.text == QLatin1String("OK")
                        && widget.enabled && chooser->area.contains(widget.area))
                        return &widget;
                }
                return nullptr;
            };
            ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return ok(now) != nullptr; }, &widgets, 60000))
                << "the touched task cannot be taken: " << Describe(widgets).toStdString();
            m_Console.Tap(Centre(*ok(widgets)));
            // The moment of the stop, not a wait for something to happen.
            if (moment == SStop::HalfASecondAfterOk)
                QThread::msleep(500);
        }
    }
    const qint64 console = m_Console.ConsoleId();
    ASSERT_GT(console, 0);
    const int logged = m_Console.UserLog().size();
    ASSERT_EQ(::kill(pid_t(console), GetParam().signal), 0);

    // Ended, as the console ends after saving. A stop just after OK waits for OK's save and
    // then writes the set as the stop leaves it: on two loaded cores the sanitized console
    // took 54 s and more than 120 s for that, so the wait is five minutes; one whose GUI
    // thread is held by the list never ends.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return m_Console.Ended(); }, 300000))
        << "the console has not ended five minutes after " << GetParam().name;
    m_Console.Stop(&output);
    EXPECT_TRUE(output.contains(QStringLiteral("The console ended with exit code 6."))) << output.toStdString();
    const QString log = m_Console.UserLog().mid(logged);
    const int shuttingDown = log.indexOf(QStringLiteral("TVerdaController::ShutDown: Shutting Down"));
    EXPECT_GE(shuttingDown, 0) << log.toStdString();
    EXPECT_GT(log.indexOf(QStringLiteral("TVerdaController::ShutDown: Data Saved")), shuttingDown)
        << log.toStdString();
    // The set's hundred megabytes go again once they have told what they had to.
    if (!HasFailure())
        QFile::remove(m_Console.DrivePath(QStringLiteral("TaskData/TASKDATA.XML")));
}

const SStop Stops[] = {
    {SIGTERM, SStop::AtTheTouch, "SIGTERM"},
    {SIGINT, SStop::AtTheTouch, "SIGINT"},
    {SIGTERM, SStop::WithTheListShown, "SIGTERMWithTheListShown"},
    {SIGTERM, SStop::AtOk, "SIGTERMAtOk"},
    {SIGTERM, SStop::HalfASecondAfterOk, "SIGTERMHalfASecondAfterOk"},
    {SIGTERM, SStop::HalfASecondAfterOk, "SIGTERMHalfASecondAfterOkAt1024x768", QSize(1024, 768)},
};

INSTANTIATE_TEST_SUITE_P(Stops, SelectTaskStop, ::testing::ValuesIn(Stops),
                         [](const ::testing::TestParamInfo<SStop> &info) { return std::string(info.param.name); });

} // namespace

} // namespace select_task_stop_walk_test
