#include "TouchWalk.h"
#include "WalkedConsole.h"

#include "TestPaths.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace logging_session_walk_test {

using namespace Walking;

namespace {

// The operator runs a diagnostic logging session onto a stick by touch, from the full
// diagnostics view's logging page: the session's file on the stick holds its lines, and a
// link the stick holds in the file's place stops the session with a message naming the
// file, nothing written through the link. The console carries the drive guard with its
// stick watched, so that any by-path call of the session on the stick ends it.
class LoggingSessionByTouch : public TouchWalk<LoggingSessionByTouch, QSize>
{
public:
    // A folder of each test's own: ctest runs the tests of one panel side by side, and two
    // consoles on one folder clear each other's drive and stick.
    static QString Session()
    {
        const QString test = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        return QStringLiteral("loggingsession-%1-%2x%3")
            .arg(test.left(8).toLower())
            .arg(GetParam().width())
            .arg(GetParam().height());
    }

protected:
    QString Usb(const QString &path) const { return m_Console.DrivePath(QStringLiteral("../sysroot/media/usb/") + path); }

    // The widget of the logging page (the page's own, or a dialog shown over it when a type
    // is given) whose name or text is the key and that takes a touch; null for none.
    static const SShownWidget *OnPage(const TShownWidgets &now, const QString &key,
                                      const QString &window = QStringLiteral("TLoggingWidget"))
    {
        const SShownWidget *page = now.Find(window);
        for (const SShownWidget &widget : now.All()) {
            if (page && &widget != page && widget.enabled && page->area.intersects(widget.area)
                && (widget.name == key || widget.text == key))
                return &widget;
        }
        return nullptr;
    }

    void Touch(const QString &key, const QString &window = QStringLiteral("TLoggingWidget"))
    {
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return OnPage(now, key, window) != nullptr; },
                                      &widgets, 60000))
            << key.toStdString() << " is not offered: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*OnPage(widgets, key, window)));
    }

    // The full diagnostics view's logging page, from its tab down the view's side.
    void OpenTheLoggingPage(TShownWidgets &widgets)
    {
        OpenStepWindow(m_Console,
                       {"LoggingDiagnostics5", "System Diagnostics", EOutcome::Window, "TLoggingWidget",
                        "Event and Error Logging", nullptr},
                       widgets);
    }

    // The start and stop button reads the text: the session has started or ended.
    void WaitForTheButton(const QString &text)
    {
        TShownWidgets widgets;
        EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return OnPage(now, text) != nullptr; }, &widgets,
                                      60000))
            << "the button does not read " << text.toStdString() << ": " << Describe(widgets).toStdString();
    }

    // The file name's suffix row set to None by touch: the session's file is then the
    // prefix alone, "Log.csv".
    void ChooseNoSuffix()
    {
        const auto value = [](const TShownWidgets &now) { return RowValue(now, QStringLiteral("FILE NAME SUFFIX")); };
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return value(now) != nullptr; }, &widgets))
            << "the page shows no suffix row: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*value(widgets)));
        const auto none = [](const TShownWidgets &now) -> const SShownWidget * {
            const SShownWidget *list = now.Find(QStringLiteral("TEditWidget"), QStringLiteral("Options"));
            for (const SShownWidget &widget : now.All()) {
                if (list && widget.type == QLatin1String("ShownRow") && widget.name == QLatin1String("None")
                    && list->area.contains(widget.area))
                    return &widget;
            }
            return nullptr;
        };
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return none(now) != nullptr; }, &widgets))
            << "the suffix row opens no list with None: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*none(widgets)));
        const auto chosen = [&](const TShownWidgets &now) {
            const SShownWidget *page = now.Find(QStringLiteral("TLoggingWidget"));
            return !none(now) && page && now.ShowsTextWithin(page->area, QStringLiteral("None"));
        };
        ASSERT_TRUE(m_Console.WaitFor(chosen, &widgets))
            << "the page does not show None: " << Describe(widgets).toStdString();
    }

    // The lines of a file, without their line ends.
    static QStringList Lines(const QString &path)
    {
        return QString::fromUtf8(TestSupport::ReadFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

TEST_P(LoggingSessionByTouch, ASessionIsWrittenOntoTheStickAndALinkInItsFilesPlaceIsRefused)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    // The console carries the guard, and it watches the stick the walk gives it.
    const qint64 console = m_Console.ConsoleId();
    ASSERT_GT(console, 0);
    const QList<QByteArray> environment = TestSupport::ReadFile(QStringLiteral("/proc/%1/environ").arg(console)).split('\0');
    const QByteArray watched = "AGTERM_WATCHED_DRIVES=";
    QString watches;
    bool preloaded = false;
    for (const QByteArray &entry : environment) {
        if (entry.startsWith(watched))
            watches = QString::fromLocal8Bit(entry.mid(watched.size()));
        preloaded = preloaded || (entry.startsWith("LD_PRELOAD=") && entry.contains(TestSupport::TestPath("DriveGuard")));
    }
    EXPECT_TRUE(preloaded) << "the console runs without the drive guard";
    QDir(Usb(QString())).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Usb(QString())));
    ASSERT_FALSE(watches.isEmpty()) << "the guard watches no drive";
    EXPECT_EQ(QFileInfo(watches).canonicalFilePath(), QFileInfo(Usb(QString())).canonicalFilePath());

    TShownWidgets widgets;
    OpenTheLoggingPage(widgets);
    ASSERT_FALSE(HasFatalFailure());
    ChooseNoSuffix();
    ASSERT_FALSE(HasFatalFailure());

    // Start, a wait until the session's first lines are on the stick, Stop.
    const QString csv = Usb(QStringLiteral("Diagnostics/Log.csv"));
    Touch(QStringLiteral("Start Logging"));
    ASSERT_FALSE(HasFatalFailure());
    WaitForTheButton(QStringLiteral("Stop Logging"));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Lines(csv).size() >= 1; }, 60000))
        << "nothing is written in " << csv.toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("logging.png")));
    Touch(QStringLiteral("Stop Logging"));
    ASSERT_FALSE(HasFatalFailure());
    WaitForTheButton(QStringLiteral("Start Logging"));
    const QStringList lines = Lines(csv);
    ASSERT_FALSE(lines.isEmpty()) << csv.toStdString();
    EXPECT_FALSE(QFileInfo(csv).isSymLink());
    // Its header first, then every line a time, a component, a type, a code and the two
    // quoted texts.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",\"\",\"Initial Parameter Values:\""))) << lines[0].toStdString();
    const QRegularExpression line(QStringLiteral(R"(^(\S+),\d+,\d+,\d+,"([^"]|"")*","([^"]|"")*"$)"));
    for (const QString &text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        EXPECT_TRUE(QDateTime::fromString(match.captured(1), Qt::ISODateWithMs).isValid()) << text.toStdString();
    }

    // A link in the file's place, to a file outside the stick: Start is refused with the
    // file's name on screen, and the file linked to stays as it was.
    const QString outside = m_Console.DrivePath(QStringLiteral("../outside.csv"));
    ASSERT_TRUE(TestSupport::WriteFile(outside, "kept\n"));
    ASSERT_TRUE(QFile::remove(csv));
    ASSERT_TRUE(QFile::link(outside, csv));
    Touch(QStringLiteral("Start Logging"));
    ASSERT_FALSE(HasFatalFailure());
    const QString refusal = QStringLiteral("'Log.csv' on the USB drive is not written");
    const auto refused = [&](const TShownWidgets &now) {
        const SShownWidget *dialog = now.Find(QStringLiteral("TMessageDialog"), QStringLiteral("LogFileNotWritten"));
        return dialog && now.ShowsTextWithin(dialog->area, refusal) && !now.IsCovered(*dialog);
    };
    ASSERT_TRUE(m_Console.WaitFor(refused, &widgets, 60000))
        << "the refusal is not shown: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("refused.png")));
    Touch(QStringLiteral("OK"), QStringLiteral("TMessageDialog"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !refused(now); }, &widgets))
        << "the refusal stays: " << Describe(widgets).toStdString();
    WaitForTheButton(QStringLiteral("Start Logging"));
    EXPECT_EQ(TestSupport::ReadFile(outside), QByteArray("kept\n"));
    EXPECT_TRUE(QFileInfo(csv).isSymLink());
    BackToTheMap(m_Console, "the logging session");
}

// A session with the name's default suffix, the date and time: once it has ended the page
// names the file it wrote and shows that file's size (with the status beside it on the
// small panel), whatever the clock reads by then, and every button of the page shows its
// value or its face.
TEST_P(LoggingSessionByTouch, AfterASessionThePageNamesTheFileWrittenAndItsSize)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    QDir(Usb(QString())).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Usb(QString())));
    TShownWidgets widgets;
    OpenTheLoggingPage(widgets);
    ASSERT_FALSE(HasFatalFailure());

    const QDir diagnostics(Usb(QStringLiteral("Diagnostics")));
    const auto sessionFiles = [&] { return diagnostics.entryList({QStringLiteral("Log_*.csv")}, QDir::Files); };
    Touch(QStringLiteral("Start Logging"));
    ASSERT_FALSE(HasFatalFailure());
    WaitForTheButton(QStringLiteral("Stop Logging"));
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return sessionFiles().size() == 1 && !Lines(diagnostics.filePath(sessionFiles().first())).isEmpty(); },
        60000))
        << "no session file with lines in " << diagnostics.path().toStdString();
    Touch(QStringLiteral("Stop Logging"));
    ASSERT_FALSE(HasFatalFailure());
    WaitForTheButton(QStringLiteral("Start Logging"));
    ASSERT_EQ(sessionFiles().size(), 1);
    const QFileInfo written(diagnostics.filePath(sessionFiles().first()));
    const QString size = QStringLiteral("%1 Bytes").arg(written.size());
    const bool small = GetParam().height() == 600;
    // Past the next second at least, so that a name following the clock would differ.
    const QDateTime stopped = QDateTime::currentDateTime();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return QDateTime::currentDateTime() > stopped.addMSecs(1500); }, 10000));
    const auto shown = [&](const TShownWidgets &now) {
        const SShownWidget *page = now.Find(QStringLiteral("TLoggingWidget"));
        return page && now.ShowsTextWithin(page->area, written.completeBaseName())
            && now.ShowsTextWithin(page->area,
                                   small ? size + QStringLiteral(" - Logging Terminated.") : size);
    };
    EXPECT_TRUE(m_Console.WaitFor(shown, &widgets, 60000))
        << "the page does not name " << written.fileName().toStdString() << " of " << size.toStdString() << ": "
        << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("after-session.png")));
    const SShownWidget *page = widgets.Find(QStringLiteral("TLoggingWidget"));
    ASSERT_NE(page, nullptr);
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.interactive && &widget != page && page->area.contains(widget.area) && !widgets.IsCovered(widget))
            EXPECT_TRUE(widget.face) << "a blank button: " << widget.type.toStdString() << " "
                                     << widget.name.toStdString() << " at " << widget.area.x() << ","
                                     << widget.area.y();
    }
    EXPECT_EQ(written.size(), QFileInfo(written.filePath()).size()) << "the file changed after the session";
    BackToTheMap(m_Console, "the logging page after a session");
}

INSTANTIATE_TEST_SUITE_P(Panels, LoggingSessionByTouch, ::testing::ValuesIn(WalkPanels), WalkPanelName);

} // namespace

} // namespace logging_session_walk_test
