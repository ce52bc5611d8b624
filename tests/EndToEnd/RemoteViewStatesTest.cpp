#include "LayoutCheck.h"
#include "TTestVncServer.h"
#include "TestSupport.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSize>

#include <gtest/gtest.h>


using namespace Walking;

namespace {

const QByteArray Password = QByteArrayLiteral("field-7");

// What the full view says where it shows no picture, and what the user log says with it.
struct SRefusal
{
    const char *name;
    // The first line of the password file on the internal drive; null for no file.
    const char *password;
    const char *words;
    const char *logLine;
};

const SRefusal Refusals[] = {
    {"no password held", nullptr, "Refused: the server asks for a password the console does not hold",
     "refused: it asks for a password, and none is set"},
    {"a wrong password", "harvest-3", "Refused: the server does not take the console's remote-view password",
     "refused the password the console holds"},
};

class RemoteViewStates : public TouchWalk<RemoteViewStates, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("walk-remoteview-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:

    // The full view, once its face tells the words (empty: once it tells none, a picture
    // shown); widgets holds what the console shows then.
    bool WaitForTheView(const QString &words, TShownWidgets &widgets, int timeoutMs)
    {
        return m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *view = now.Find(QStringLiteral("TVncFullView"));
                return view && (words.isEmpty() ? view->text.isEmpty() : view->text.contains(words));
            },
            &widgets, timeoutMs);
    }

    void WritePassword(const char *password)
    {
        const QString path = m_Console.DrivePath(QStringLiteral("RemoteViewPassword"));
        QFile::remove(path);
        if (password)
            ASSERT_TRUE(TestSupport::WriteFile(path, QByteArray(password) + '\n'));
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("remoteview"), GetParam()};
};

// The picture shows words in the face's text area: more than the face's colour and one
// other, on a face that is otherwise plain.
void ExpectWordsOnThePicture(const QImage &picture, const SShownWidget &view, const char *words)
{
    ASSERT_FALSE(view.textArea.isEmpty()) << words;
    EXPECT_GT(Colours(picture, view.textArea), 2) << "no words drawn: " << words;
    QRect above = view.area;
    above.setBottom(view.textArea.top() - 4);
    if (above.height() > 8)
        EXPECT_LE(Colours(picture, above), 2) << "the face above the words is not plain: " << words;
}

// The dashboard's remote-view block says the same in its small face: its words whole,
// in a font an operator reads, on either panel.
void ExpectTheBlockSays(TWalkedConsole &console, const char *words)
{
    TShownWidgets widgets;
    EXPECT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *block = now.Find(QStringLiteral("TVncBlock"));
            return block && block->text.contains(QLatin1String(words));
        },
        &widgets))
        << "the dashboard's remote-view block does not say " << words << ": " << Describe(widgets).toStdString();
    QStringList faults = Layout::CutTexts(widgets, console.Screen());
    faults << Layout::SmallTexts(widgets);
    for (const QString &fault : qAsConst(faults))
        EXPECT_FALSE(fault.contains(QLatin1String("TVncBlock"))) << fault.toStdString();
}

} // namespace

// The remote-view application's display server asks for a password: without one on the
// internal drive, and then with a wrong one, the full view says why it shows no picture,
// on its face, in the dashboard's block and in the user log; with the right one the words
// go. The server then stops for a few seconds: a touch made meanwhile is dropped, not
// delivered late. Then it stops answering: the view says it stalled, and a touch made
// meanwhile never reaches the server, while one made once it answers again does. An
// application then started beside the console is found valid and its picture shows.
TEST_P(RemoteViewStates, TheViewSaysWhyItShowsNoPictureAndDropsTouchesWhileStalled)
{
    // The console's remote-view display server, on a free port of the loopback interface,
    // and the X display its applications draw on, of the test's own: the validation finds
    // no window there that is not theirs (a display it cannot look at is a doubt).
    TTestVncServer server(64, 48, Password);
    ASSERT_TRUE(server.IsListening());
    TestSupport::ChildProcess displayServer;
    const QString remoteDisplay = TestSupport::StartDisplay(displayServer, QSize(64, 48));
    ASSERT_FALSE(remoteDisplay.isEmpty());
    m_Console.SetRemoteView(server.GetUrl(), remoteDisplay);

    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());

    TShownWidgets widgets = m_Console.Widgets();
    // The application's block finds no room on the smaller panel's full strip: the
    // operator leaves the GPS block out in the dashboard's list of blocks.
    if (!widgets.Find(QStringLiteral("TVncBlock"))) {
        const SStep chooser {"DashboardBlock13457", Column, EOutcome::Window, "TCustomizeEditWidget", "GPS", nullptr};
        OpenStepWindow(m_Console, chooser, widgets);
        ASSERT_FALSE(HasFatalFailure());
        for (const QString &key : {QStringLiteral("Blocks"), QStringLiteral("GPS"), QStringLiteral("Done")}) {
            ASSERT_TRUE(m_Console.WaitUntilStill(key, widgets, true)) << "no " << key.toStdString();
            m_Console.Tap(Centre(*FindElement(widgets, key)));
        }
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                return now.Find(QStringLiteral("TVncBlock")) && !now.Find(QStringLiteral("TCustomizeEditWidget"));
            },
            &widgets))
            << Describe(widgets).toStdString();
    }
    const SShownWidget *button = widgets.FindNamed(QStringLiteral("NavExtApp0"));
    ASSERT_NE(button, nullptr) << Describe(widgets).toStdString();
    const SShownWidget viewButton = *button;
    m_Console.Tap(Centre(*button));
    ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TVncFullView")); },
                                  &widgets))
        << Describe(widgets).toStdString();

    // The client tries again within a back-off that grows to 30 s: generous waits.
    QImage before;
    // The band across the view where the words stand.
    QRect wordsBand;
    for (const SRefusal &refusal : Refusals) {
        SCOPED_TRACE(refusal.name);
        WritePassword(refusal.password);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitForTheView(QString::fromLatin1(refusal.words), widgets, 120000)) << Describe(widgets).toStdString();
        const SShownWidget view = *widgets.Find(QStringLiteral("TVncFullView"));
        const QImage picture = m_Console.Grab();
        ExpectWordsOnThePicture(picture, view, refusal.words);
        const QImage words = picture.copy(view.textArea);
        EXPECT_NE(words, before) << "the picture shows the words of the state before";
        before = words;
        wordsBand = QRect(view.area.left(), view.textArea.top(), view.area.width(), view.textArea.height());
        picture.save(m_Pictures.filePath(PictureName(QString::fromLatin1(refusal.name))));
        ExpectTheBlockSays(m_Console, refusal.words);
        EXPECT_TRUE(m_Console.UserLog().contains(QLatin1String(refusal.logLine))) << m_Console.UserLog().toStdString();
    }

    // The right password: the words go. No application tells the view that it has drawn
    // its picture, so the view shows its plain face.
    WritePassword(Password.constData());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForTheView(QString(), widgets, 120000));
    const QPoint middle = widgets.Find(QStringLiteral("TVncFullView"))->area.center();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Colours(m_Console.Grab(), wordsBand) <= 2; }, 60000))
        << "the view still shows words once connected";
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("connected.png")));

    // A touch counts for the picture the operator saw: the server stops for 4 s, too short
    // to be told stalled, and a touch made half a second in never reaches it, not even
    // once it answers again; a touch then does, alone.
    {
        const int pointers = server.GetPointerEvents().size();
        const auto presses = [&] {
            int count = 0;
            for (const TTestVncServer::SPointer &event : server.GetPointerEvents().mid(pointers))
                count += event.buttonMask & 1;
            return count;
        };
        server.Pause(true);
        QElapsedTimer stopped;
        stopped.start();
        TestSupport::WaitUntil([&] { return stopped.elapsed() >= 500; }, 60000);
        m_Console.Tap(middle);
        TestSupport::WaitUntil([&] { return stopped.elapsed() >= 4000; }, 60000);
        server.Pause(false);
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] { return m_Console.UserLog().contains(QLatin1String("stalled: no answer for 0.5 s")); }, 60000))
            << "the late touch is not told dropped: " << m_Console.UserLog().right(2000).toStdString();
        ASSERT_TRUE(WaitForTheView(QString(), widgets, 60000));
        m_Console.Tap(middle);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return presses() > 0; }, 60000))
            << "a touch once the server answers does not reach it";
        EXPECT_EQ(presses(), 1) << "the touch made half a second into the stop reached the server late";
    }

    // Stopped as a process is stopped: asked for a pixel after 2 s of silence and told
    // stalled 5 s later.
    server.Pause(true);
    const char *const stalled = "Stalled: the application's display does not answer";
    ASSERT_TRUE(WaitForTheView(QString::fromLatin1(stalled), widgets, 60000));
    const SShownWidget view = *widgets.Find(QStringLiteral("TVncFullView"));
    const QImage picture = m_Console.Grab();
    ExpectWordsOnThePicture(picture, view, stalled);
    EXPECT_NE(picture.copy(view.textArea), before) << "the picture shows the words of the state before";
    picture.save(m_Pictures.filePath(QStringLiteral("stalled.png")));
    ExpectTheBlockSays(m_Console, stalled);
    EXPECT_TRUE(m_Console.UserLog().contains(QLatin1String("stalled: no answer for 5 s")))
        << m_Console.UserLog().toStdString();
    // The block says it as well beside the map, whose dashboard leaves it less room.
    BackToTheMap(m_Console, "the stalled view");
    ASSERT_FALSE(HasFatalFailure());
    ExpectTheBlockSays(m_Console, stalled);
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("stalled-map.png")));
    m_Console.Tap(Centre(viewButton));
    ASSERT_TRUE(WaitForTheView(QString::fromLatin1(stalled), widgets, 60000)) << Describe(widgets).toStdString();
    const int pointers = server.GetPointerEvents().size();
    m_Console.Tap(middle);
    // The view takes the touch (it stays the view's, not the map's) while the server sleeps.
    ASSERT_TRUE(WaitForTheView(QString::fromLatin1(stalled), widgets, 30000));

    server.Pause(false);
    ASSERT_TRUE(WaitForTheView(QString(), widgets, 60000)) << "the view stays stalled after the server answered";
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Colours(m_Console.Grab(), wordsBand) <= 2; }, 60000))
        << "the view still says it stalled";
    EXPECT_EQ(server.GetPointerEvents().size(), pointers) << "the touch made while the server stalled reached it late";
    m_Console.Tap(middle);
    const auto pressed = [&] {
        int presses = 0;
        for (const TTestVncServer::SPointer &event : server.GetPointerEvents().mid(pointers))
            presses += event.buttonMask & 1;
        return presses;
    };
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return pressed() > 0; }, 60000))
        << "a touch once the server answers does not reach it";
    // That touch's press alone: a second would be the one made during the stall, late.
    QString events;
    for (const TTestVncServer::SPointer &event : server.GetPointerEvents().mid(pointers))
        events += QStringLiteral(" (%1, %2, %3)").arg(event.x).arg(event.y).arg(event.buttonMask);
    EXPECT_EQ(pressed(), 1) << "the server got" << events.toStdString();

    // The application started beside the console as the console starts it, under its
    // program's name on the console's remote display: the validation finds it on the
    // machine's process table and the view shows the application's picture.
    constexpr QRgb Drawn = 0x00d04010;
    server.Fill(QRect(0, 0, 64, 48), Drawn);
    QProcess application;
    application.start(QStringLiteral("/bin/bash"),
                      {QStringLiteral("-c"), QStringLiteral("exec -a \"/usr/bin/$2\" \"$0\" -display \"$1\""),
                       m_Build.absoluteFilePath(QStringLiteral("bin/remote_view_application")),
                       m_Console.RemoteViewDisplay(), m_Console.RemoteViewProgram()});
    ASSERT_TRUE(application.waitForStarted());
    const auto drawn = [&] {
        const QImage picture = m_Console.Grab();
        const QRect area = view.area & picture.rect();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if ((picture.pixel(x, y) & 0x00ffffff) == Drawn)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(TestSupport::WaitUntil(drawn, 120000)) << "the view shows no picture of the started application";
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("application.png")));
    application.closeWriteChannel();
    EXPECT_TRUE(application.waitForFinished(30000));

    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, RemoteViewStates, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });
