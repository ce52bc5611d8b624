#include "TouchWalk.h"
#include "WalkedConsole.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace drive_read_walk_test {

using namespace Walking;

namespace {

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

// The operator imports a farm office's task data whose task file is a pipe on the drive:
// the import window reads the set off the GUI thread, the console names the pipe and
// takes nothing in, and it answers the operator's touches all the while.
class DriveReadByTouch : public TouchWalk<DriveReadByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("driveread-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    // Taps the first enabled widget inside the shown window of that type whose name or
    // text is the key, once the window offers it.
    void TapIn(const QString &window, const QString &key)
    {
        const auto offered = [&](const TShownWidgets &now) -> const SShownWidget * {
            const SShownWidget *frame = now.Find(window);
            if (!frame)
                return nullptr;
            for (const SShownWidget &widget : now.All()) {
                if (&widget != frame && widget.enabled && (widget.name == key || widget.text == key)
                    && frame->area.intersects(widget.area))
                    return &widget;
            }
            return nullptr;
        };
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return offered(now) != nullptr; }, &widgets,
                                      60000))
            << key.toStdString() << " is not offered in " << window.toStdString() << ": "
            << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*offered(widgets)));
    }

    QString Usb(const QString &path) const { return m_Console.DrivePath(QStringLiteral("../sysroot/media/usb/") + path); }

    // A console keeping its jobs as task data, which offers the import.
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("taskdata"), GetParam()};
};

TEST_P(DriveReadByTouch, ATaskFileThatIsAPipeIsNamedAndNothingIsImported)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    QDir(Usb(QString())).removeRecursively();
    ASSERT_TRUE(TestSupport::WriteFile(
        Usb("TASKDATA/TASKDATA.XML"),
        "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" "
        "ManagementSoftwareManufacturer=\"Farm Office\" DataTransferOrigin=\"1\">\n<PFD A=\"PFD1\" C=\"North\"/>\n"
        "<XFR A=\"TSK00001\" B=\"1\"/>\n</ISO11783_TaskData>\n"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Usb("TASKDATA/TSK00001.XML")).constData(), 0600), 0);
    const QString internal = m_Console.DrivePath(QStringLiteral("TaskData"));
    const QStringList before = QDir(internal).entryList(QDir::Files | QDir::Hidden | QDir::System);

    TShownWidgets widgets;
    OpenStepWindow(m_Console,
                   {"TaskData/ImportTaskData", "Guidance/TaskDataMenu>TaskData/DataExchangeMenu", EOutcome::Window,
                    "TImportTaskData", "Import Task Data From USB", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    const QString window = QStringLiteral("TImportTaskData");
    TapIn(window, QStringLiteral("TASKDATA"));
    ASSERT_FALSE(HasFatalFailure());
    TapIn(window, QStringLiteral("TASKDATA.XML"));
    ASSERT_FALSE(HasFatalFailure());
    // The information panel counts the set's tasks without waiting on the pipe.
    ASSERT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *frame = now.Find(window);
            return frame && now.ShowsTextWithin(frame->area, QStringLiteral("USB:/TASKDATA"))
                && !now.ShowsTextWithin(frame->area, QStringLiteral("Counting..."));
        },
        &widgets, 60000))
        << "the information is not shown: " << Describe(widgets).toStdString();
    TapIn(window, QStringLiteral("OK"));
    ASSERT_FALSE(HasFatalFailure());

    const QString refusal = QStringLiteral("'TSK00001.XML' is not read: it is not a plain file.");
    const auto refused = [&](const TShownWidgets &now) {
        for (const SShownWidget &dialog : now.All()) {
            // In sight of the operator: not under the import window.
            if (dialog.type == QLatin1String("TMessageDialog") && now.ShowsTextWithin(dialog.area, refusal)
                && !now.IsCovered(dialog))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(m_Console.WaitFor(refused, &widgets, 120000))
        << "the refusal is not shown: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("pipe-refused.png")));
    // The console answers: the refusal is put away by its OK and the window is there.
    TapIn(QStringLiteral("TMessageDialog"), QStringLiteral("OK"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !refused(now); }, &widgets))
        << "the refusal stays: " << Describe(widgets).toStdString();
    // ... and the window is the operator's again: its view toggles.
    TapIn(window, QStringLiteral("Toggle view between file system navigator and task data file list"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *frame = now.Find(window);
            return frame && now.ShowsTextWithin(frame->area, QStringLiteral("Select TASKDATA.XML:"));
        },
        &widgets))
        << "the window does not answer: " << Describe(widgets).toStdString();
    TapIn(window, QStringLiteral("Cancel"));
    ASSERT_FALSE(HasFatalFailure());
    BackToTheMap(m_Console, "the refused import");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(QDir(internal).entryList(QDir::Files | QDir::Hidden | QDir::System), before)
        << "something of the set was taken in";
}

INSTANTIATE_TEST_SUITE_P(Panels, DriveReadByTouch, ::testing::ValuesIn(Panels),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace

} // namespace drive_read_walk_test
