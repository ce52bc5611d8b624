#include "DisplayPicture.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include "LargeTaskSet.h"
#include "TTaskDataHelper.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace export_task_data_stop_walk_test {

using namespace Walking;

namespace {

// The largest set the import takes, each task on a field of its own.
constexpr int LargeSetTasks = 58975;

struct SExportStop
{
    QSize panel;
    // When the stop comes: as the export begins to write in its private folder, or late in
    // the export, among the fields' shapefiles it writes there after the summary.
    enum EMoment { AsItBegins, LateInTheExport } moment;
};

// The console keeps a set at the import's bound; the operator exports it to a stick by
// touch, and a stop comes while the export writes: the console saves and ends as at any
// other stop, and the stick holds nothing of the export.
class ExportTaskDataStop : public TouchWalk<ExportTaskDataStop, SExportStop>
{
public:
    static QString Session()
    {
        return QStringLiteral("exportstop-%1x%2").arg(GetParam().panel.width()).arg(GetParam().panel.height());
    }

protected:
    QString Stick() const { return m_Build.absoluteFilePath(Session() + QStringLiteral("/sysroot/media/usb")); }
    // Everything on the stick by its path there, hidden files and folders too.
    QStringList OnTheStick() const
    {
        QStringList found;
        QDirIterator entries(Stick(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            found.append(QDir(Stick()).relativeFilePath(entries.next()));
        found.sort();
        return found;
    }
    // The export's private folders at the stick's top level: a look at that level only, since
    // the folder may hold tens of thousands of files, which a walk every few milliseconds of
    // a wait would read again and again while the console writes or takes them away.
    QStringList PrivateFolders() const
    {
        return QDir(Stick()).entryList({QStringLiteral(".agterm-export-*")},
                                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // A console keeping its jobs as task data, which offers the export.
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("taskdata"), GetParam().panel};
};

TEST_P(ExportTaskDataStop, AStopDuringTheExportSavesAndLeavesNothingOnTheStick)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    const QByteArray set = LargeTaskSet(LargeSetTasks);
    ASSERT_GT(set.size(), TTaskDataHelper::DriveDocumentBound * 7 / 8);
    ASSERT_LT(set.size(), TTaskDataHelper::DriveDocumentBound);
    const QString internal = m_Console.DrivePath(QStringLiteral("TaskData/TASKDATA.XML"));
    ASSERT_TRUE(TestSupport::WriteFile(internal, set));
    ASSERT_TRUE(m_Console.Restart());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    // The session's stick holds a set of its own to import.
    const QStringList before = OnTheStick();
    const auto privateFolder = [&] {
        for (const QString &folder : PrivateFolders()) {
            if (!before.contains(folder))
                return true;
        }
        return false;
    };
    // The folder of the fields' shapefiles in the private folder, once the export writes
    // them (after the summary); empty before. Each file is first written in a hidden
    // scratch folder beside the others ("<private>/TASKDATA_SHAPE/<name>/.shapeio-*/"),
    // which sorts first and never holds a field's name: only a file at its own name counts.
    const auto shapefileFolder = [&] {
        for (const QString &entry : OnTheStick()) {
            const QStringList parts = entry.split(QLatin1Char('/'));
            if (!before.contains(entry) && parts.size() == 4 && parts.at(0).startsWith(QLatin1Char('.'))
                && parts.at(1) == QLatin1String("TASKDATA_SHAPE") && !parts.at(2).startsWith(QLatin1Char('.'))
                && !parts.at(3).startsWith(QLatin1Char('.')) && entry.endsWith(QLatin1String(".shp")))
                return QFileInfo(QDir(Stick()).filePath(entry)).absolutePath();
        }
        return QString();
    };

    // The menu offers the export once it has seen the stick.
    PressInMenu(m_Console, QStringLiteral("Guidance/TaskDataMenu"), QStringLiteral("TaskData/DataExchangeMenu"),
                m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets shown;
    ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("TaskData/ExportTaskData"), shown, true))
        << "the export is not offered with the stick in: " << Describe(shown).toStdString();
    m_Console.Tap(Centre(*FindElement(shown, QStringLiteral("TaskData/ExportTaskData"))));
    const QString exporter = QStringLiteral("TExportTaskData");
    ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return now.Find(exporter); }, &shown))
        << "the export window does not open: " << Describe(shown).toStdString();
    const SShownWidget *window = shown.Find(exporter);
    const SShownWidget *ok = nullptr;
    for (const SShownWidget &widget : shown.All()) {
        if (window->area.contains(widget.area) && (widget.name == QLatin1String("OK") || widget.text == QLatin1String("OK")))
            ok = &widget;
    }
    ASSERT_NE(ok, nullptr) << "the export has no OK: " << Describe(shown).toStdString();
    m_Console.Tap(Centre(*ok));

    // The export writes into a private folder of its own on the stick until every form is
    // written: the stop comes while it is there.
    ASSERT_TRUE(TestSupport::WaitUntil(privateFolder, 120000))
        << "the export does not begin: " << OnTheStick().join(QLatin1Char(' ')).toStdString();
    if (GetParam().moment == SExportStop::LateInTheExport) {
        // Late: a twelfth of the fields written, some 25,000 files in the private folder,
        // which the sanitized console takes more than the stop's ten seconds of waiting for
        // a writing export to take away. The set names its fields "Field 1", "Field 2"...
        // in order.
        QString folder;
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return !(folder = shapefileFolder()).isEmpty(); }, 300000))
            << "the export writes no shapefile: " << OnTheStick().join(QLatin1Char(' ')).toStdString();
        const QString late = QDir(folder).filePath(QStringLiteral("Field %1_boundary.shp").arg(LargeSetTasks / 12));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return QFileInfo::exists(late); }, 600000))
            << "the export has not reached " << late.toStdString();
    }
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("exporting.png")));
    // Its progress shows where the operator sees it while it writes: the progress window
    // stands above the export's own window, not under it.
    const auto progressOnTop = [&](const TShownWidgets &now) {
        const SShownWidget *progress = now.Find(QStringLiteral("TProgressDialog"));
        if (!progress)
            return false;
        // No window stacked above the one the progress lies in may lie over its middle.
        const SShownWidget *window = progress;
        while (window->parent >= 0 && window->parent < now.All().size())
            window = &now.All().at(window->parent);
        const QVector<QRect> stacked = StackedWindows(m_Console.DisplayName());
        const int holder = stacked.lastIndexOf(window->area);
        if (holder < 0)
            return false;
        for (int above = holder + 1; above < stacked.size(); ++above) {
            if (stacked.at(above).contains(progress->area.center()))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(m_Console.WaitFor(progressOnTop, &shown, 60000))
        << "the export's progress is not shown above its window: " << Describe(shown).toStdString()
        << "; the windows, bottom first: " << [&] {
               QStringList areas;
               for (const QRect &area : StackedWindows(m_Console.DisplayName()))
                   areas.append(QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()));
               return areas.join(QLatin1String("; ")).toStdString();
           }();
    const qint64 console = m_Console.ConsoleId();
    ASSERT_GT(console, 0);
    const int logged = m_Console.UserLog().size();
    QElapsedTimer stopping;
    stopping.start();
    ASSERT_EQ(::kill(pid_t(console), SIGTERM), 0);

    // The sanitized console takes some seconds to write the set back, and late in the export
    // as long again to take the export's files away; one that waits for the export's thread
    // never ends.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return m_Console.Ended(); }, 180000))
        << "the console has not ended three minutes after the stop";
    std::printf("The console ended %lld ms after SIGTERM during the export\n",
                static_cast<long long>(stopping.elapsed()));
    m_Console.Stop(&output);
    EXPECT_TRUE(output.contains(QStringLiteral("The console ended with exit code 6."))) << output.toStdString();
    const QString log = m_Console.UserLog().mid(logged);
    const int shuttingDown = log.indexOf(QStringLiteral("TVerdaController::ShutDown: Shutting Down"));
    EXPECT_GE(shuttingDown, 0) << log.toStdString();
    EXPECT_GT(log.indexOf(QStringLiteral("TVerdaController::ShutDown: Data Saved")), shuttingDown)
        << log.toStdString();
    // Nothing of the export stands at its names. Late in the export the stop has no time to
    // take tens of thousands of files away: what it leaves stays in the export's private
    // folder, hidden and never published, and goes once the stick comes again (here, at the
    // next start). What is left may be a hundred thousand files: the first tell.
    QStringList left;
    QStringList published;
    for (const QString &entry : OnTheStick()) {
        if (before.contains(entry))
            continue;
        left.append(entry);
        if (!entry.startsWith(QLatin1String(".agterm-export-")))
            published.append(entry);
    }
    EXPECT_TRUE(published.isEmpty()) << published.size() << " entries of the stopped export are published, among them "
                                     << published.mid(0, 10).join(QLatin1Char(' ')).toStdString()
                                     << "; the console said: " << output.toStdString();
    std::printf("The stop left %d entries in the export's private folder\n", int(left.size()));
    if (!left.isEmpty() && published.isEmpty()) {
        ASSERT_TRUE(m_Console.Restart());
        AcknowledgeTheNotice(m_Console, m_Pictures);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return PrivateFolders().isEmpty(); }, 300000))
            << "the private folder stays on the stick five minutes after the start: "
            << OnTheStick().mid(0, 10).join(QLatin1Char(' ')).toStdString();
        ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    }
    if (published.isEmpty())
        EXPECT_EQ(OnTheStick().join(QLatin1Char(' ')).toStdString(), before.join(QLatin1Char(' ')).toStdString())
            << "the stick's own files are not as they were";
    // The export was to delete the task data after it: a stopped one keeps it.
    EXPECT_GT(QFileInfo(internal).size(), qint64(set.size()) / 2);
    if (!HasFailure())
        QFile::remove(internal);
}

INSTANTIATE_TEST_SUITE_P(Panels, ExportTaskDataStop,
                         ::testing::Values(SExportStop {QSize(800, 600), SExportStop::AsItBegins},
                                           SExportStop {QSize(1024, 768), SExportStop::LateInTheExport}),
                         [](const ::testing::TestParamInfo<SExportStop> &info) {
                             return std::to_string(info.param.panel.width()) + "x"
                                 + std::to_string(info.param.panel.height())
                                 + (info.param.moment == SExportStop::LateInTheExport ? "LateInTheExport" : "");
                         });

} // namespace

} // namespace export_task_data_stop_walk_test
