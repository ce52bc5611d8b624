#include "TouchWalk.h"
#include "WalkedConsole.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace drive_copy_walk_test {

using namespace Walking;

namespace {

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

std::string PanelName(const ::testing::TestParamInfo<QSize> &info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

// The operator restores the user settings from a drive that holds a preferences file far
// larger than any the console writes (2 GiB, sparse): the console names the file and its
// size and goes on without a restart; started again, it holds nothing of the settings
// restored in part.
class DriveCopyByTouch : public TouchWalk<DriveCopyByTouch, QSize>
{
public:
    // A session of its own per case and panel, so that the cases may run side by side.
    static QString Session()
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        return QStringLiteral("drivecopy-%1-%2x%3")
            .arg(QString::fromLatin1(test->name()).left(6))
            .arg(GetParam().width())
            .arg(GetParam().height());
    }

protected:
    // The widget inside the window of that type (and name) whose name or text is the key.
    static const SShownWidget *Inside(const TShownWidgets &widgets, const QString &window, const QString &windowName,
                                      const QString &key)
    {
        const SShownWidget *outer = widgets.Find(window, windowName);
        for (const SShownWidget &widget : widgets.All()) {
            if (outer && &widget != outer && outer->area.intersects(widget.area)
                && (widget.name == key || widget.text == key))
                return &widget;
        }
        return nullptr;
    }

    // Waits until the window offers one of the widgets and taps it.
    void TapWhenShown(const QString &window, const QString &windowName, const QStringList &keys)
    {
        TShownWidgets widgets;
        const auto offered = [&](const TShownWidgets &now) -> const SShownWidget * {
            for (const QString &key : keys) {
                const SShownWidget *widget = Inside(now, window, windowName, key);
                if (widget && widget->enabled)
                    return widget;
            }
            return nullptr;
        };
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return offered(now) != nullptr; }, &widgets,
                                      60000))
            << keys.join(QLatin1Char('/')).toStdString() << " is not offered: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*offered(widgets)));
    }

    QString Usb(const QString &path) const { return m_Console.DrivePath(QStringLiteral("../sysroot/media/usb/") + path); }

    // A console without task data, which offers the backup and the restore.
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

TEST_P(DriveCopyByTouch, AnOversizedSettingsFileIsRefusedByNameAndNothingOfTheRestoreIsTakenIn)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    // The drive goes in with the settings of another console of the same kind.
    QDir(Usb(QString())).removeRecursively();
    ASSERT_TRUE(TestSupport::WriteFile(Usb("GlobalHomeScreens/walk.ini"), "[Walk]\n"));
    ASSERT_TRUE(QDir().mkpath(Usb("Users/op")));
    {
        QFile prefs(Usb("Users/op/prefs.ini"));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly) && prefs.resize(2048LL * 1024 * 1024));
    }

    TShownWidgets widgets;
    OpenStepWindow(m_Console,
                   {"Inventory Manager", Column, EOutcome::Window, "TInventoryManager", "Inventory Manager", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    const QString manager = QStringLiteral("TInventoryManager");
    TapWhenShown(manager, QString(),
                 {QStringLiteral("Restore all Inventory Items or User Settings from USB"),
                  QStringLiteral("Restore from USB")});
    ASSERT_FALSE(HasFatalFailure());
    TapWhenShown(QStringLiteral("TImportExportOptionsWindow"), QString(),
                 {QStringLiteral("UserSettingsOption"), QStringLiteral("Restore User Settings")});
    ASSERT_FALSE(HasFatalFailure());
    TapWhenShown(QStringLiteral("TMessageDialog"), QString(), {QStringLiteral("OK"), QStringLiteral("Ok")});
    ASSERT_FALSE(HasFatalFailure());

    const QString refusal = QStringLiteral("'prefs.ini' (2.0 GiB) is not copied");
    const auto refused = [&](const TShownWidgets &now) {
        const SShownWidget *dialog = now.Find(QStringLiteral("TMessageDialog"), QStringLiteral("FileCopyFailed"));
        return dialog && now.ShowsTextWithin(dialog->area, refusal);
    };
    ASSERT_TRUE(m_Console.WaitFor(refused, &widgets, 120000))
        << "the refusal is not shown: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("refused.png")));
    // The console goes on: the refusal is put away and the window answers.
    TapWhenShown(QStringLiteral("TMessageDialog"), QStringLiteral("FileCopyFailed"),
                 {QStringLiteral("OK"), QStringLiteral("Ok")});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !refused(now); }, &widgets))
        << "the refusal stays: " << Describe(widgets).toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(QStringLiteral("PendingInventoryOverwrites/Users/op/prefs.ini"))));
    BackToTheMap(m_Console, "the restore");
    ASSERT_FALSE(HasFatalFailure());

    RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(QStringLiteral("GlobalHomeScreens/walk.ini"))));
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(QStringLiteral("Users/op/prefs.ini"))));
}

// The operator takes a job from the drive whose records are larger than the room the
// console's drive leaves for copies (sparse): the copy runs under its progress pop-up, the
// console names the file and its size and goes on; started again, it holds nothing of the
// job.
TEST_P(DriveCopyByTouch, AJobPastTheRoomIsRefusedByNameAndNothingOfItIsKept)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    QDir(Usb(QString())).removeRecursively();
    const QString job = QStringLiteral("Clients/Client/Farm/North/Jobs/Big/");
    ASSERT_TRUE(TestSupport::WriteFile(Usb(job + QStringLiteral("Big.ini")), "[Job]\n"));
    {
        QFile records(Usb(job + QStringLiteral("Big.dat")));
        ASSERT_TRUE(records.open(QIODevice::WriteOnly) && records.resize(64LL * 1024 * 1024 * 1024));
    }

    TShownWidgets widgets;
    OpenStepWindow(m_Console, {"Job/Select", "Guidance/JobMenu", EOutcome::Window, "TSelectFile", "Select Job", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    const QString chooser = QStringLiteral("TSelectFile");
    TapWhenShown(chooser, QString(), {QStringLiteral("USBSelect"), QStringLiteral("USB")});
    ASSERT_FALSE(HasFatalFailure());
    for (const char *row : {"Client", "Farm", "North", "Big"}) {
        SCOPED_TRACE(row);
        TapWhenShown(chooser, QString(), {QString::fromLatin1(row)});
        ASSERT_FALSE(HasFatalFailure());
    }
    TapWhenShown(chooser, QString(), {QStringLiteral("OK")});
    ASSERT_FALSE(HasFatalFailure());

    const QString refusal = QStringLiteral("'Big.dat' (64.0 GiB) is not copied");
    const auto refused = [&](const TShownWidgets &now) {
        const SShownWidget *dialog = now.Find(QStringLiteral("TMessageDialog"), QStringLiteral("FileCopyFailed"));
        return dialog && now.ShowsTextWithin(dialog->area, refusal);
    };
    ASSERT_TRUE(m_Console.WaitFor(refused, &widgets, 120000))
        << "the refusal is not shown: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("job-refused.png")));
    EXPECT_EQ(widgets.Find(QStringLiteral("TFileCopyTaskPopup")), nullptr) << "the progress stays up";
    TapWhenShown(QStringLiteral("TMessageDialog"), QStringLiteral("FileCopyFailed"),
                 {QStringLiteral("OK"), QStringLiteral("Ok")});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !refused(now); }, &widgets))
        << "the refusal stays: " << Describe(widgets).toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(job)));
    if (const SShownWidget *cancel = Inside(widgets, chooser, QString(), QStringLiteral("Cancel")))
        m_Console.Tap(Centre(*cancel));
    BackToTheMap(m_Console, "the job's copy");
    ASSERT_FALSE(HasFatalFailure());

    RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(QFileInfo::exists(m_Console.DrivePath(job)));
}

// The operator saves the logging set-up onto a plain stick and copies the console's logs
// onto it, by touch: each is told it worked and finds the files on the stick, written
// through the drive's own folders.
TEST_P(DriveCopyByTouch, TheLoggingSetUpAndTheLogsAreSavedOntoAPlainStick)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    // The kernel log's reader of the console's system, looked up at each copy.
    const QString logread = m_Console.DrivePath(QStringLiteral("../sysroot/usr/bin/logread"));
    ASSERT_TRUE(TestSupport::WriteFile(logread, "#!/bin/sh\necho kernel line\n"));
    QFile::setPermissions(logread, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(Usb(QString())).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Usb(QString())));

    // Words a dialog shows anywhere on the panel: a long line may wrap on the small one.
    const QRect panel(QPoint(0, 0), m_Console.Panel());
    const auto told = [panel](const QString &words) {
        return [panel, words](const TShownWidgets &now) { return now.ShowsTextWithin(panel, words); };
    };
    TShownWidgets widgets;
    OpenStepWindow(m_Console,
                   {"LoggingDiagnostics5", "System Diagnostics", EOutcome::Window, "TLoggingWidget",
                    "Event and Error Logging", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    TapWhenShown(QStringLiteral("TLoggingWidget"), QString(),
                 {QStringLiteral("USBExport"), QStringLiteral("Save the current configuration file to USB")});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_Console.WaitFor(told(QStringLiteral("successfully saved")), &widgets, 60000))
        << "the save is not confirmed: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("setup-saved.png")));
    TapWhenShown(QStringLiteral("TMessageDialog"), QString(), {QStringLiteral("OK"), QStringLiteral("Ok")});
    ASSERT_FALSE(HasFatalFailure());
    const QStringList saved = QDir(Usb(QStringLiteral("Diagnostics"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(saved.size(), 1);
    const QString setUp = Usb(QStringLiteral("Diagnostics/") + saved[0] + '/' + saved[0] + QStringLiteral(".ini"));
    EXPECT_TRUE(QFileInfo(setUp).isFile() && !QFileInfo(setUp).isSymLink()) << setUp.toStdString();
    BackToTheMap(m_Console, "the set-up's save");
    ASSERT_FALSE(HasFatalFailure());

    OpenStepWindow(m_Console, {"Utilities", "Setup>System", EOutcome::Window, "TUtilities", "Utilities", "Exit Setup"},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    // The console may lack a serial port's or the last output's log; the kernel's it has.
    const auto answered = [&](const TShownWidgets &now) {
        return told(QStringLiteral("successful"))(now) || told(QStringLiteral("NOT copied"))(now);
    };
    // The page may learn of the stick put in only a moment later: the operator asked to
    // insert it, it is in, and tries again.
    const auto noStick = told(QStringLiteral("Please insert a USB drive"));
    bool answer = false;
    for (int attempt = 0; attempt < 10 && !answer; ++attempt) {
        TapWhenShown(QStringLiteral("TUtilities"), QString(), {QStringLiteral("Copy log files to USB")});
        ASSERT_FALSE(HasFatalFailure());
        answer = m_Console.WaitFor([&](const TShownWidgets &now) { return answered(now) || noStick(now); }, &widgets,
                                   60000)
            && answered(widgets);
        if (noStick(widgets)) {
            TapWhenShown(QStringLiteral("TMessageDialog"), QString(), {QStringLiteral("OK"), QStringLiteral("Ok")});
            ASSERT_FALSE(HasFatalFailure());
            m_Console.WaitFor([&](const TShownWidgets &now) { return !noStick(now); }, &widgets);
        }
    }
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("logs-copied.png")));
    QStringList texts;
    for (const SShownWidget &widget : widgets.All())
        texts << widget.type + QLatin1Char(':') + widget.text + QLatin1Char(':') + widget.title;
    ASSERT_TRUE(answer) << "no answer: " << texts.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(widgets.ShowsTextWithin(panel, QStringLiteral("Kernel Log")));
    const QStringList kernel = QDir(Usb(QString())).entryList({QStringLiteral("dmesg-*.log")}, QDir::Files);
    ASSERT_EQ(kernel.size(), 1);
    EXPECT_EQ(TestSupport::ReadFile(Usb(kernel[0])), QByteArray("kernel line\n"));
    TapWhenShown(QStringLiteral("TMessageDialog"), QString(), {QStringLiteral("OK"), QStringLiteral("Ok")});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("Exit Setup"), widgets, true));
    m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Exit Setup"))));
    EXPECT_TRUE(m_Console.WaitFor(MainScreenWhole, &widgets))
        << "Exit leaves no main screen: " << Describe(widgets).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, DriveCopyByTouch, ::testing::ValuesIn(Panels), PanelName);

} // namespace

} // namespace drive_copy_walk_test
