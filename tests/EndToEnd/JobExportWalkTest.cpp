#include "RenameByTouch.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace job_export_walk_test {

using namespace Walking;
using namespace RenameByTouch;

namespace {

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

std::string PanelName(const ::testing::TestParamInfo<QSize> &info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

// The client/farm/field folder of the drive's job ("Wheat" in the field "North"), on the
// stick as in the console.
const QString Field = QStringLiteral("Clients/Client/Farm/North/");
const QString Report = QStringLiteral("Wheat_North.pdf");

// The operator exports the job the drive worked onto a stick by touch (Job menu > Data
// Exchange > Export Job Report to USB, with its shapefiles, master switch off): the console
// tells the export completed, and the stick holds the job report and the boundary and
// coverage shapefiles under the field's folder. A stick whose field folder is a link to a
// folder elsewhere gets nothing through it: the console tells the export failed and goes on.
class JobExportByTouch : public TouchWalk<JobExportByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("jobexport-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    QString SessionFolder() const { return m_Build.filePath(Session()); }
    QString Usb(const QString &path) const { return m_Console.DrivePath(QStringLiteral("../sysroot/media/usb/") + path); }

    // Words shown anywhere on the panel: a long line may wrap on the small one.
    bool Shows(const TShownWidgets &widgets, const QString &words) const
    {
        return widgets.ShowsTextWithin(m_Console.Screen(), words);
    }

    // The export asked for from the Data Exchange menu, its shapefiles chosen in the
    // options it offers, and confirmed; what the console shows is left in widgets.
    void ExportTheJob(TShownWidgets &widgets)
    {
        OpenStepWindow(m_Console,
                       {"Job/ExportJobReport", "Guidance/JobMenu>Job/DataExchangeMenu", EOutcome::Window,
                        "TJobExportOptionsWindow", "Job Report Options", nullptr},
                       widgets);
        ASSERT_FALSE(HasFatalFailure());
        const QString options = QStringLiteral("TJobExportOptionsWindow");
        const QString shapes = QStringLiteral("Create Shape Files");
        // A window still settling into the middle takes a touch beside the option.
        ASSERT_TRUE(m_Console.WaitUntilStill(shapes, widgets, true)) << Describe(widgets).toStdString();
        Touch(m_Console, QStringLiteral("TPushButton"), shapes, widgets, options);
        ASSERT_FALSE(HasFatalFailure());
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("options.png")));
        // The operator confirms with the OK in sight: one under another window takes no touch.
        const SShownWidget *ok = Shown(widgets, QStringLiteral("QPushButton"), QStringLiteral("OK"), options);
        ASSERT_NE(ok, nullptr) << Describe(widgets).toStdString();
        ASSERT_FALSE(widgets.IsCovered(*ok)) << "the options' OK lies under another window (options.png)";
        m_Console.Tap(Centre(*ok));
    }

    // Waits until the console answers the export with a dialog of that title and text.
    void ExpectAnswer(const QString &title, const QString &text, const QString &picture)
    {
        TShownWidgets widgets;
        const bool answered = m_Console.WaitFor(
            [&](const TShownWidgets &now) { return Shows(now, title) && Shows(now, text); }, &widgets, 180000);
        m_Console.Grab(m_Pictures.filePath(picture));
        ASSERT_TRUE(answered) << "the export is not answered with \"" << text.toStdString()
                              << "\": " << Describe(widgets).toStdString();
        EXPECT_FALSE(Shows(widgets, QStringLiteral("Export In Progress"))) << "the progress stays up";
        // The answer is put away and the console answers a touch again.
        ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("OK"), widgets, true));
        m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("OK"))));
        EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !Shows(now, text); }, &widgets))
            << "the answer stays: " << Describe(widgets).toStdString();
        BackToTheMap(m_Console, "the export");
    }

    // A file on the stick, written as a plain file (no link), not empty; its first bytes.
    QByteArray Exported(const QString &path) const
    {
        const QFileInfo file(Usb(path));
        EXPECT_TRUE(file.isFile() && !file.isSymLink() && file.size() > 0) << path.toStdString() << " on the stick";
        return TestSupport::ReadFile(file.filePath()).left(4);
    }

    // The names of the files with that extension in a folder of the stick.
    QStringList Named(const QString &folder, const QString &extension) const
    {
        return QDir(Usb(folder)).entryList({QStringLiteral("*") + extension}, QDir::Files);
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

} // namespace

TEST_P(JobExportByTouch, TheWorkedJobGoesOntoTheStickAndNeverThroughALinkOnIt)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    QDir(Usb(QString())).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Usb(QString())));
    // The drive works the job until Job Information counts ground; the session switched the
    // master on for it, and the operator switches it off, as the export asks.
    ASSERT_TRUE(MasterIs(SessionFolder(), true, 180000)) << "the session never switched the master on";
    WorkedArea(m_Console, m_Pictures, QStringLiteral("working"), 0.1);
    ASSERT_FALSE(HasFatalFailure());
    SwitchTheMaster(SessionFolder(), false);
    ASSERT_FALSE(HasFatalFailure());

    TShownWidgets widgets;
    ExportTheJob(widgets);
    ASSERT_FALSE(HasFatalFailure());
    ExpectAnswer(QStringLiteral("Export Job Report"), QStringLiteral("Export Completed Successfully."),
                 QStringLiteral("exported.png"));
    ASSERT_FALSE(HasFatalFailure());
    // The report in the field's folder and in the stick's own, each a PDF document.
    EXPECT_EQ(Exported(Field + QStringLiteral("Reports/") + Report), QByteArray("%PDF"));
    EXPECT_EQ(Exported(QStringLiteral("Reports/") + Report), QByteArray("%PDF"));
    // The field's boundary and the job's coverage, each a whole shapefile set (the
    // coverage's named after the job, with a rate channel's name and unit after it).
    for (const QString &set : {QStringLiteral("BoundaryShapefiles"), QStringLiteral("CoverageShapefiles")}) {
        SCOPED_TRACE(set.toStdString());
        const QString folder = Field + set + QLatin1Char('/');
        const QStringList shapes = Named(folder, QStringLiteral(".shp"));
        ASSERT_FALSE(shapes.isEmpty()) << "no shapefile in " << folder.toStdString();
        for (const QString &shape : shapes) {
            const QString base = folder + shape.chopped(4);
            for (const char *extension : {".shp", ".shx", ".dbf"})
                Exported(base + QLatin1String(extension));
            // A shapefile's main file and index open with its file code, 9994 (big-endian).
            EXPECT_EQ(Exported(base + QStringLiteral(".shp")), QByteArray("\x00\x00\x27\x0a", 4));
        }
    }
    EXPECT_TRUE(Named(Field + QStringLiteral("BoundaryShapefiles/"), QStringLiteral(".shp"))
                    .contains(QStringLiteral("North.shp")));
    for (const QString &shape : Named(Field + QStringLiteral("CoverageShapefiles/"), QStringLiteral(".shp")))
        EXPECT_TRUE(shape.startsWith(QStringLiteral("Wheat"))) << shape.toStdString();

    // Another stick, whose field folder is a link to a folder outside it.
    const QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QDir(Usb(QString())).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Usb(Field.chopped(6))));
    ASSERT_TRUE(QFile::link(outside.path(), Usb(Field.chopped(1))));
    ExportTheJob(widgets);
    ASSERT_FALSE(HasFatalFailure());
    ExpectAnswer(QStringLiteral("Job Export Failed"),
                 QStringLiteral("The USB operation has failed to complete correctly. Please check USB and try again."),
                 QStringLiteral("refused.png"));
    // Looked at whatever the console answered.
    QStringList through;
    for (QDirIterator it(outside.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        through << it.next();
    EXPECT_TRUE(through.isEmpty()) << "written through the link: " << through.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(QFileInfo(Usb(Field.chopped(1))).isSymLink()) << "the stick's link is not the stick's any more";
}

INSTANTIATE_TEST_SUITE_P(Panels, JobExportByTouch, ::testing::ValuesIn(Panels), PanelName);

} // namespace job_export_walk_test
