#include "WalkedConsole.h"

#include "LayoutCheck.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <iterator>
#include <string>
#include <utility>

#include <sys/types.h>

using namespace Walking;

// Auto-steering on the run command's console, with a steering controller fitted whose
// receiver is the console's: the console finds no engage button before the controller is
// set up; once it is, the controller comes up on the receiver's data, takes the vehicle
// and the AB line the console sends and the engage button is offered; a touch is refused
// while the controller is not ready to engage; once it is, a touch engages it, the
// button lights and the console announces the steering engaged, and a second touch
// disengages it again. When the receiver inside it falls silent while it steers, or hangs
// sending on without a newer time, the console lets the steering go and says so, keeps
// "GPS Lost" up for the whole silence, refuses a touch on the button and engages nothing
// when the receiver is heard again; a touch made as the fix that returned settles is
// answered on the screen. A receiver that prints its time to the second keeps the steering
// engaged, also standing still; one that plays its last cycles again loses it.
namespace {

const QString Engage = QStringLiteral("Auto Steer Engage");

// The mean colour of the button's face, away from its icon's middle: its background.
QColor Face(const QImage &picture, const QRect &area)
{
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = area.top() + 2; y <= area.bottom() - 2; ++y) {
        for (int x = area.left() + 2; x <= area.right() - 2; ++x) {
            if (std::abs(x - area.center().x()) < area.width() / 3 && std::abs(y - area.center().y()) < area.height() / 3)
                continue;
            const QColor colour = picture.pixelColor(x, y);
            red += colour.red();
            green += colour.green();
            blue += colour.blue();
            ++count;
        }
    }
    return count ? QColor(int(red / count), int(green / count), int(blue / count)) : QColor();
}

int Distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

class SteeringEngageWalk : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, Session(), m_Pictures);
        if (IsSkipped() || HasFatalFailure())
            return;
        // The run command's console finds the steering-controller library where its
        // build keeps its plug-ins: here a build folder that holds the same programs and
        // plug-ins, and the fitted controller's library in place of the stand-in.
        QDir fitted(m_Fitted);
        fitted.removeRecursively();
        ASSERT_TRUE(fitted.mkpath(QStringLiteral("lib")));
        for (const char *folder : {"bin", "plugins"})
            ASSERT_TRUE(QFile::link(m_Build.absoluteFilePath(QLatin1String(folder)), fitted.filePath(QLatin1String(folder))));
        ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(TestSupport::TestPath("FakeStevraConsole")),
                                fitted.filePath(QStringLiteral("lib/libstevracore.so.1"))));
    }

    // Each walk keeps what its session writes apart from the other's.
    static QString Session()
    {
        const QString walk = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
        const QString name = walk.endsWith(QLatin1String("SteeringLossWalk")) ? QStringLiteral("steering-loss")
            : walk.endsWith(QLatin1String("SteeringJumpWalk"))                ? QStringLiteral("steering-jump")
                                                                              : QStringLiteral("steering");
        return QStringLiteral("%1-%2x%3")
            .arg(name)
            .arg(GetParam().width())
            .arg(GetParam().height());
    }

    void Begin()
    {
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    }

    // The dealer fits the controller and unlocks its receiver: the receiver is the one
    // inside it (type 5) and the console steers through it; the alarm setup shows the
    // steering's engage and disengage on the screen. The stopped console starts again
    // with it, and the controller comes up (button: its engage button).
    void FitTheController(SShownWidget &button)
    {
        {
            QSettings features(m_Console.DrivePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
            features.setValue(QStringLiteral("Receivers/Available"), QStringList {QStringLiteral("3"), QStringLiteral("5")});
            QSettings parameters(m_Console.DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat);
            parameters.setValue(QStringLiteral("Parameters/12570"), 5);
            parameters.setValue(QStringLiteral("Parameters/12912"), QStringLiteral("Sable-4"));
            parameters.setValue(QStringLiteral("Parameters/12910"), true);
            parameters.setValue(QStringLiteral("Parameters/13004"), true);
            parameters.setValue(QStringLiteral("Parameters/13008"), true);
        }
        ASSERT_TRUE(m_Console.Restart());
        Begin();
        ASSERT_FALSE(HasFatalFailure());
        ComeUp(button);
    }

    // The button is offered; the controller comes up on the receiver's data, is given
    // the vehicle and the AB line, and the console finds its vehicle matching.
    void ComeUp(SShownWidget &button)
    {
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.FindNamed(Engage) != nullptr; },
                                      &widgets, 120000))
            << "no engage button with the controller fitted: " << Describe(widgets).toStdString();
        button = *widgets.FindNamed(Engage);
        EXPECT_TRUE(button.enabled);
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                const QString log = m_Console.UserLog();
                return log.contains(QLatin1String("GPS receiver: Connected"))
                    && log.contains(QLatin1String("Steering Controller: Vehicle Profile Matches"))
                    && log.contains(QLatin1String("Steering Controller: Vehicle Geometry Matches"));
            },
            120000))
            << "the controller does not come up: " << m_Console.UserLog().right(2000).toStdString();
        EXPECT_TRUE(Asked("SendVehicleProfile") && Asked("SendVehicleGeometry"))
            << "the controller was not given the vehicle: " << Journal().join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return Asked("SetWayline"); }, 60000))
            << "the controller was not given the AB line: " << Journal().join(QStringLiteral(", ")).toStdString();
        AcknowledgeWarnings();
    }

    // The controller says it is ready to engage: the button looks ready, no longer as
    // it looked unavailable; its face then.
    QColor MakeReady(const SShownWidget &button, const QColor &unavailable)
    {
        {
            QFile answers(m_Console.DrivePath(QStringLiteral("../sysroot/tmp/steering-controller.answers")));
            EXPECT_TRUE(answers.open(QIODevice::WriteOnly | QIODevice::Text));
            answers.write("IsReady=true\n");
        }
        QColor ready;
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                ready = SteadyFace(button);
                return Distance(ready, unavailable) > 30;
            },
            60000))
            << "the button does not look ready";
        return ready;
    }

    // What the controller was asked, a line an operation, in the console's journal.
    QStringList Journal() const
    {
        QFile file(m_Console.DrivePath(QStringLiteral("../sysroot/tmp/steering-controller.log")));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The job kept by the console without steering is announced as one of an older
    // software version; the operator acknowledges each warning shown.
    void AcknowledgeWarnings()
    {
        TShownWidgets widgets;
        EXPECT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *warning = now.Find(QStringLiteral("TMessageDialog"));
                if (!warning)
                    return true;
                for (const SShownWidget &widget : now.All()) {
                    if (widget.text == QLatin1String("OK") && warning->area.contains(widget.area)) {
                        m_Console.Tap(Centre(widget));
                        break;
                    }
                }
                return false;
            },
            &widgets))
            << "a message stays: " << Describe(widgets).toStdString();
    }

    // Whether the controller was asked the operation; how many times.
    bool Asked(const char *operation) const { return TimesAsked(operation) > 0; }
    int TimesAsked(const char *operation) const
    {
        const QStringList journal = Journal();
        return int(std::count_if(journal.begin(), journal.end(),
                                 [operation](const QString &line) { return line.startsWith(QLatin1String(operation)); }));
    }

    // The engage button's background once it has stood still in two pictures.
    QColor SteadyFace(const SShownWidget &button)
    {
        QColor face;
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                const QColor first = Face(m_Console.Grab(), button.area);
                face = Face(m_Console.Grab(), button.area);
                return first.isValid() && Distance(first, face) < 6;
            },
            30000));
        return face;
    }

    // The bar shows an alarm whose text holds the words.
    bool AlarmShows(const QString &words, TShownWidgets &widgets)
    {
        return m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
                return bar && now.ShowsTextWithin(bar->area, words);
            },
            &widgets, 60000);
    }

    // The bar tells the alarm's words and why an engage was refused, in one of the
    // console's reasons, at once: looked for after the words in a listing of its own, the
    // reason was looked for on two loaded cores once the refusal's alarm had gone down.
    bool AlarmShowsAReason(const QString &words, TShownWidgets &widgets)
    {
        const QStringList reasons {QStringLiteral("GPS fix"), QStringLiteral("Touch it again"),
                                   QStringLiteral("steering controller"), QStringLiteral("calibration screen"),
                                   QStringLiteral("status window")};
        return m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
                return bar && now.ShowsTextWithin(bar->area, words)
                    && std::any_of(reasons.cbegin(), reasons.cend(),
                                   [&](const QString &reason) { return now.ShowsTextWithin(bar->area, reason); });
            },
            &widgets, 60000);
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    const QString m_Fitted {m_Build.absoluteFilePath(Session())};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Fitted, QStringLiteral("session"), QString(), GetParam()};
};

TEST_P(SteeringEngageWalk, TheEngageButtonEngagesTheFittedControllerOnceItHasComeUp)
{
    // The run command's console has no steering system: nothing to engage.
    ASSERT_TRUE(m_Console.Start());
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets = m_Console.Widgets();
    EXPECT_TRUE(MainScreenWhole(widgets)) << Describe(widgets).toStdString();
    EXPECT_EQ(widgets.FindNamed(Engage), nullptr) << "an engage button without a steering system";
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();

    SShownWidget button;
    FitTheController(button);
    ASSERT_FALSE(HasFatalFailure());

    // The controller does not yet say it is ready to engage: the button shows so, and a
    // touch is refused with the console's alarm; nothing goes to the controller.
    const QColor unavailable = SteadyFace(button);
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("not-ready.png")));
    const int refusals = m_Console.UserLog().count(QLatin1String("activated: Steering Unable To Engage"));
    m_Console.Tap(Centre(button));
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] { return m_Console.UserLog().count(QLatin1String("activated: Steering Unable To Engage")) > refusals; },
        60000))
        << "the touch is not refused: " << m_Console.UserLog().right(2000).toStdString();
    EXPECT_FALSE(Asked("Engage(")) << "an engage went to a controller not ready for one";

    // Once it is, the button looks ready.
    const QColor ready = MakeReady(button, unavailable);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("ready.png")));
    // The button takes its place on the main screen without covering or cutting anything.
    widgets = m_Console.Widgets();
    EXPECT_TRUE(MainScreenWhole(widgets)) << Describe(widgets).toStdString();
    const QStringList faults = Layout::Faults(widgets, m_Console.Screen());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();

    // The operator touches the button: the controller engages, the button lights and
    // the console says so.
    AcknowledgeWarnings();
    m_Console.Tap(Centre(button));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Asked("Engage("); }, 60000))
        << "the touch does not engage the controller: " << Journal().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(AlarmShows(QStringLiteral("Steering Engaged"), widgets))
        << "the console does not announce the steering engaged: " << Describe(widgets).toStdString();
    const QColor engaged = SteadyFace(button);
    EXPECT_GT(Distance(engaged, ready), 30) << "the button looks the same engaged";
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("engaged.png")));

    // A second touch disengages it.
    AcknowledgeWarnings();
    m_Console.Tap(Centre(button));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Asked("Disengage("); }, 60000))
        << "the second touch does not disengage: " << Journal().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(AlarmShows(QStringLiteral("Steering Disengaged"), widgets))
        << "the console does not announce the steering disengaged: " << Describe(widgets).toStdString();
    const QColor disengaged = SteadyFace(button);
    EXPECT_GT(Distance(disengaged, engaged), 30) << "the button stays lit";
    EXPECT_LT(Distance(disengaged, ready), 6) << "the button does not look ready again";
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("disengaged.png")));
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

// The receiver inside the fitted controller falls silent while it steers: the feed that
// plays the drive to the console's receiver port is stopped and, later, goes on. Then it
// hangs as receivers do, sending on without a newer time: the console takes that for a
// loss just the same.
class SteeringLossWalk : public SteeringEngageWalk
{
protected:
    // The session's feed: the nmea_replay that writes to the session's receiver port.
    pid_t ReceiverFeed() const
    {
        const QString ports = QDir(m_Console.DrivePath(QStringLiteral("../sysroot/dev"))).canonicalPath();
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const pid_t pid = pid_t(entry.toInt(&number));
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (!number || !command.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> arguments = command.readAll().split('\0');
            if (arguments.size() >= 3 && arguments[0].endsWith("/nmea_replay")
                && QFileInfo(QFileInfo(QString::fromLocal8Bit(arguments[2])).absolutePath()).canonicalFilePath() == ports)
                return pid;
        }
        return 0;
    }

    // The user log's lines since the mark: when the first that holds the text was written
    // (invalid when none does).
    static QDateTime WrittenAt(const QString &lines, const QString &text)
    {
        for (const QString &line : lines.split(QLatin1Char('\n'))) {
            if (line.contains(text))
                return QDateTime::fromString(line.section(QLatin1Char(' '), 0, 0), Qt::ISODateWithMs);
        }
        return QDateTime();
    }

    QString Since(int mark) const { return m_Console.UserLog().mid(mark); }

    // By the user log's lines since the mark, the receiver is found: not lost, or found
    // again within ms of the moment.
    bool FoundWithin(int mark, const QDateTime &moment, qint64 ms) const
    {
        bool lost = false;
        QDateTime foundAt;
        for (const QString &line : Since(mark).split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("Lost GPS. Timeout!!!!!!")))
                lost = true;
            if (lost && line.contains(QLatin1String("GPS Aquired"))) {
                lost = false;
                foundAt = QDateTime::fromString(line.section(QLatin1Char(' '), 0, 0), Qt::ISODateWithMs);
            }
        }
        return !lost && (!foundAt.isValid() || moment.msecsTo(foundAt) <= ms);
    }

    // Waits until that much time has passed since the moment.
    static void Pass(const QDateTime &moment, qint64 ms)
    {
        TestSupport::WaitUntil([&] { return moment.msecsTo(QDateTime::currentDateTime()) >= ms; }, 60000);
    }

    // The console started once without a steering system and again with the controller
    // fitted, which comes up and says it is ready (the button's faces then: unavailable,
    // ready); the operator engages the steering.
    void SteerWithTheFittedController(SShownWidget &button, QColor &unavailable, QColor &ready)
    {
        ASSERT_TRUE(m_Console.Start());
        Begin();
        ASSERT_FALSE(HasFatalFailure());
        QString output;
        ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
        FitTheController(button);
        ASSERT_FALSE(HasFatalFailure());
        unavailable = SteadyFace(button);
        ready = MakeReady(button, unavailable);
        ASSERT_FALSE(HasFatalFailure());
        Engage(button, ready);
    }

    // The operator engages the steering with a touch on the button.
    void Engage(const SShownWidget &button, const QColor &ready)
    {
        const int engages = TimesAsked("Engage(");
        const int mark = m_Console.UserLog().size();
        AcknowledgeWarnings();
        m_Console.Tap(Centre(button));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return TimesAsked("Engage(") > engages; }, 60000))
            << "the touch does not engage the controller: " << Journal().join(QStringLiteral(", ")).toStdString();
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return Since(mark).contains(QLatin1String("Alarm DTC activated: Steering Engaged")); }, 60000))
            << Since(mark).right(2000).toStdString();
        ASSERT_GT(Distance(SteadyFace(button), ready), 30) << "the button does not light";
    }

    // The loss is declared: within a second of it the console raises "GPS Lost", lets the
    // controller go and says so; the button shows the steering unavailable. Answers when
    // the loss was logged; invalid when it was not, and the walk ends there.
    QDateTime ExpectTheSteeringLetGo(int mark, int disengages, const SShownWidget &button, const QColor &unavailable)
    {
        const QString lost = QStringLiteral("Lost GPS. Timeout!!!!!!");
        const QString raised = QStringLiteral("Alarm DTC activated: GPS Lost");
        const QString letGo = QStringLiteral("Alarm DTC activated: Steering Disengaged");
        // The user log takes its lines from more than one thread: on a loaded machine the
        // alarm's line may come after the steering's, so all three are waited for.
        if (!TestSupport::WaitUntil(
                [&] { return Since(mark).contains(lost) && Since(mark).contains(raised) && Since(mark).contains(letGo); },
                60000)) {
            ADD_FAILURE() << "the receiver is not taken for lost, or the steering is not let go: "
                          << Since(mark).right(2000).toStdString();
            return QDateTime();
        }
        const QString news = Since(mark);
        const QDateTime lostAt = WrittenAt(news, lost);
        for (const QString &text : {raised, letGo}) {
            const QDateTime at = WrittenAt(news, text);
            EXPECT_TRUE(at.isValid()) << text.toStdString();
            if (at.isValid())
                EXPECT_LE(lostAt.msecsTo(at), 1000) << text.toStdString();
        }
        EXPECT_FALSE(news.contains(QLatin1String("Alarm DTC deactivated: GPS Lost"))) << "cleared as it was raised";
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return TimesAsked("Disengage(") > disengages; }, 60000))
            << "the controller is not let go: " << Journal().join(QStringLiteral(", ")).toStdString();
        TShownWidgets widgets;
        EXPECT_TRUE(AlarmShows(QStringLiteral("GPS Lost"), widgets)) << Describe(widgets).toStdString();
        EXPECT_LT(Distance(SteadyFace(button), unavailable), 6) << "the button does not show the steering unavailable";
        return lostAt;
    }

    // A touch on the button is refused and nothing goes to the controller.
    void ExpectATouchRefused(int mark, const SShownWidget &button)
    {
        const QString refused = QStringLiteral("Alarm DTC activated: Steering Unable To Engage");
        const int engages = TimesAsked("Engage(");
        const int refusals = Since(mark).count(refused);
        AcknowledgeWarnings();
        m_Console.Tap(Centre(button));
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return Since(mark).count(refused) > refusals; }, 60000))
            << "the touch is not refused: " << Since(mark).right(2000).toStdString();
        EXPECT_EQ(TimesAsked("Engage("), engages) << "an engage went to the controller without a receiver";
    }

    // The refusal's alarm has gone down again, so that a later touch's answer is its own.
    void WaitForTheRefusalToClear(int mark)
    {
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                const QString news = Since(mark);
                return news.count(QLatin1String("Alarm DTC deactivated: Steering Unable To Engage"))
                    >= news.count(QLatin1String("Alarm DTC activated: Steering Unable To Engage"));
            },
            60000))
            << Since(mark).right(2000).toStdString();
    }

    // The fix returns, and the operator touches the button so long after it as the fix
    // settles, while the button may still be telling a single touch from a double one: the
    // touch is answered on the screen, refused as the fix had not held or engaged (and let
    // go again). Answers whether it engaged.
    bool ExpectATouchAnsweredAsTheFixSettles(int mark, qint64 afterMs, const SShownWidget &button)
    {
        const QString acquired = QStringLiteral("GPS Aquired");
        if (!TestSupport::WaitUntil([&] { return Since(mark).contains(acquired); }, 60000)) {
            ADD_FAILURE() << "the fix does not return: " << Since(mark).right(2000).toStdString();
            return false;
        }
        AcknowledgeWarnings();
        const QString refused = QStringLiteral("Alarm DTC activated: Steering Unable To Engage");
        const int refusals = Since(mark).count(refused);
        const int engages = TimesAsked("Engage(");
        Pass(WrittenAt(Since(mark), acquired), afterMs);
        m_Console.Tap(Centre(button));
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] { return Since(mark).count(refused) > refusals || TimesAsked("Engage(") > engages; }, 60000))
            << "a touch " << afterMs << " ms after the fix returned does nothing: " << Since(mark).right(2000).toStdString();
        const bool engaged = TimesAsked("Engage(") > engages;
        TShownWidgets widgets;
        if (engaged)
            EXPECT_TRUE(AlarmShows(QStringLiteral("Steering Engaged"), widgets))
                << "the answer is not shown: " << Describe(widgets).toStdString();
        else
            EXPECT_TRUE(AlarmShowsAReason(QStringLiteral("Steering Unable To Engage"), widgets))
                << "the refusal and its reason are not shown: " << Describe(widgets).toStdString();
        if (engaged) {
            const int disengages = TimesAsked("Disengage(");
            AcknowledgeWarnings();
            m_Console.Tap(Centre(button));
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return TimesAsked("Disengage(") > disengages; }, 60000))
                << "the touch does not disengage: " << Journal().join(QStringLiteral(", ")).toStdString();
        }
        return engaged;
    }

    // The receiver is heard again: the alarm clears, the button is offered again and the
    // steering stays disengaged; nothing but the operator's touches engages it (so many).
    void ExpectHeardAgainAndNothingEngaged(int mark, int engages, const SShownWidget &button, const QColor &ready,
                                           int touchesEngaged = 0)
    {
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                return Since(mark).contains(QLatin1String("GPS Aquired"))
                    && Since(mark).contains(QLatin1String("Alarm DTC deactivated: GPS Lost"));
            },
            60000))
            << "the fix that returns does not clear the loss: " << Since(mark).right(2000).toStdString();
        TShownWidgets widgets;
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                const SShownWidget *shown = now.Find(QStringLiteral("TAlarmWidget"));
                return !shown || !now.ShowsTextWithin(shown->area, QStringLiteral("GPS Lost"));
            },
            &widgets, 60000))
            << "the bar still shows the loss: " << Describe(widgets).toStdString();
        // The engage is offered once the fix that returned has held a moment.
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return Distance(SteadyFace(button), ready) < 6; }, 60000))
            << "the button is not offered again";
        EXPECT_EQ(TimesAsked("Engage("), engages + touchesEngaged) << "the refused touch engaged the controller later";
        EXPECT_EQ(Since(mark).count(QLatin1String("Alarm DTC activated: Steering Engaged")), touchesEngaged)
            << "the steering is announced engaged with no touch";
    }
};

// A feed held stopped is let go again whatever the walk finds, or the session could not
// end it.
class TStoppedFeed
{
public:
    explicit TStoppedFeed(pid_t feed) : m_Feed(feed) { m_Stopped = feed > 0 && ::kill(feed, SIGSTOP) == 0; }
    ~TStoppedFeed() { Resume(); }
    TStoppedFeed(const TStoppedFeed &) = delete;
    TStoppedFeed &operator=(const TStoppedFeed &) = delete;
    bool IsStopped() const { return m_Stopped; }
    void Resume()
    {
        if (std::exchange(m_Stopped, false))
            ::kill(m_Feed, SIGCONT);
    }

private:
    pid_t m_Feed;
    bool m_Stopped = false;
};

// The feed plays a receiver that hangs while it sends on, or one of another clock, until
// it is let go: the same signal again makes it play on as before, whatever the walk finds.
class TFrozenFeed
{
public:
    TFrozenFeed(pid_t feed, int signal) : m_Feed(feed), m_Signal(signal)
    {
        m_Frozen = feed > 0 && ::kill(feed, signal) == 0;
        m_FrozenAt = QDateTime::currentDateTime();
    }
    ~TFrozenFeed() { Resume(); }
    TFrozenFeed(const TFrozenFeed &) = delete;
    TFrozenFeed &operator=(const TFrozenFeed &) = delete;
    bool IsFrozen() const { return m_Frozen; }
    QDateTime FrozenAt() const { return m_FrozenAt; }
    void Resume()
    {
        if (std::exchange(m_Frozen, false))
            ::kill(m_Feed, m_Signal);
    }

private:
    pid_t m_Feed;
    int m_Signal;
    bool m_Frozen = false;
    QDateTime m_FrozenAt;
};

// How a receiver hangs while it keeps sending: the signal that makes the feed play it.
struct SFrozenReceiver
{
    const char *name;
    int signal;
};

const SFrozenReceiver FrozenReceivers[] = {
    {"its last cycle repeated byte for byte", SIGUSR1},
    {"its time standing still while the position moves", SIGUSR2},
};

// The loss time-out: three periods of 150 ms without an epoch.
constexpr qint64 LossTimeoutMs = 3 * 150;

// When the operator touches the button after each return of the fix: where the button
// once stopped telling a single touch from a double one as the fix settled, and dropped
// the touch.
constexpr qint64 TouchesAfterTheFix[] = {1250, 1350, 1450}; // ms

TEST_P(SteeringLossWalk, ASilentOrFrozenReceiverLetsTheSteeringGoAndNoTouchEngagesItUntilAFixReturns)
{
    SShownWidget button;
    QColor unavailable;
    QColor ready;
    SteerWithTheFittedController(button, unavailable, ready);
    ASSERT_FALSE(HasFatalFailure());
    QString output;

    // The receiver falls silent: the loss is declared, and within a second of it the
    // console raises "GPS Lost", lets the controller go and says so.
    const pid_t feed = ReceiverFeed();
    ASSERT_GT(feed, 0) << "no feed to the session's receiver";
    const int engages = TimesAsked("Engage(");
    int mark = m_Console.UserLog().size();
    {
        TStoppedFeed silence(feed);
        ASSERT_TRUE(silence.IsStopped());
        QElapsedTimer silent;
        silent.start();
        ASSERT_TRUE(ExpectTheSteeringLetGo(mark, TimesAsked("Disengage("), button, unavailable).isValid());

        // Three seconds into the silence the bar still shows the loss.
        TestSupport::WaitUntil([&] { return silent.elapsed() >= 3000; }, 60000);
        const QImage picture = m_Console.Grab();
        const TShownWidgets widgets = m_Console.Widgets();
        picture.save(m_Pictures.filePath(QStringLiteral("silent.png")));
        const SShownWidget *bar = widgets.Find(QStringLiteral("TAlarmWidget"));
        ASSERT_NE(bar, nullptr) << "no alarm bar 3 s into the silence: " << Describe(widgets).toStdString();
        EXPECT_TRUE(widgets.ShowsTextWithin(bar->area, QStringLiteral("GPS Lost"))) << Describe(widgets).toStdString();
        EXPECT_GT(Colours(picture, bar->area), 2) << "the bar is not drawn";
        EXPECT_FALSE(Since(mark).contains(QLatin1String("Alarm DTC deactivated: GPS Lost")));

        ExpectATouchRefused(mark, button);
        WaitForTheRefusalToClear(mark);
        silence.Resume();
        const bool engaged = ExpectATouchAnsweredAsTheFixSettles(mark, TouchesAfterTheFix[0], button);
        ExpectHeardAgainAndNothingEngaged(mark, engages, button, ready, engaged ? 1 : 0);
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("heard-again.png")));
    }

    // The receiver hangs while it sends on: no epoch of a newer time comes, and within the
    // loss time-out and a second the console declares the loss as for the silence.
    for (size_t f = 0; f < std::size(FrozenReceivers); ++f) {
        const SFrozenReceiver &frozen = FrozenReceivers[f];
        SCOPED_TRACE(frozen.name);
        Engage(button, ready);
        ASSERT_FALSE(HasFatalFailure());
        const int engaged = TimesAsked("Engage(");
        mark = m_Console.UserLog().size();
        TFrozenFeed hang(feed, frozen.signal);
        ASSERT_TRUE(hang.IsFrozen());
        const QDateTime lostAt = ExpectTheSteeringLetGo(mark, TimesAsked("Disengage("), button, unavailable);
        ASSERT_TRUE(lostAt.isValid());
        EXPECT_LE(hang.FrozenAt().msecsTo(lostAt), LossTimeoutMs + 1000) << "the loss is declared late";
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("frozen-%1.png").arg(QLatin1String(frozen.signal == SIGUSR1 ? "repeat" : "time"))));
        ExpectATouchRefused(mark, button);
        WaitForTheRefusalToClear(mark);
        hang.Resume();
        const bool touchEngaged = ExpectATouchAnsweredAsTheFixSettles(mark, TouchesAfterTheFix[f + 1], button);
        ExpectHeardAgainAndNothingEngaged(mark, engaged, button, ready, touchEngaged ? 1 : 0);
    }

    // The receiver is set to print its time to the second, ten cycles a second: once the
    // console has learned how many cycles it gives one second (lost once at most while it
    // does), the steering engages on it and stays engaged, with no loss.
    {
        mark = m_Console.UserLog().size();
        TFrozenFeed wholeSeconds(feed, SIGRTMIN);
        ASSERT_TRUE(wholeSeconds.IsFrozen());
        Pass(wholeSeconds.FrozenAt(), 3000);
        EXPECT_TRUE(FoundWithin(mark, wholeSeconds.FrozenAt(), 2000)) << Since(mark).right(2000).toStdString();
        // The tractor stops: each cycle of a second is the one before it, byte for byte. The
        // steering engages on it all the same, and stays engaged as the tractor drives on.
        TFrozenFeed standing(feed, SIGRTMIN + 2);
        ASSERT_TRUE(standing.IsFrozen());
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return Distance(SteadyFace(button), ready) < 6; }, 60000))
            << "no engage offered on a receiver that prints its time to the second";
        Engage(button, ready);
        ASSERT_FALSE(HasFatalFailure());
        const int disengages = TimesAsked("Disengage(");
        const int engaged = m_Console.UserLog().size();
        const QDateTime from = QDateTime::currentDateTime();
        Pass(from, 3000);
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("standing-still.png")));
        standing.Resume();
        Pass(from, 5000);
        const QString news = Since(engaged);
        EXPECT_FALSE(news.contains(QLatin1String("Lost GPS. Timeout!!!!!!"))) << news.right(2000).toStdString();
        EXPECT_FALSE(news.contains(QLatin1String("Alarm DTC activated: Steering Disengaged"))) << news.right(2000).toStdString();
        EXPECT_EQ(TimesAsked("Disengage("), disengages) << "the steering is let go";
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("whole-seconds.png")));
        // The operator lets it go; the receiver prints its fraction again.
        AcknowledgeWarnings();
        m_Console.Tap(Centre(button));
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return TimesAsked("Disengage(") > disengages; }, 60000))
            << "the touch does not disengage: " << Journal().join(QStringLiteral(", ")).toStdString();
    }

    // The receiver's clock jumps three hours ahead and, later, back to the true time: the
    // console takes each within two seconds, and epochs come on.
    {
        mark = m_Console.UserLog().size();
        TFrozenFeed ahead(feed, SIGRTMIN + 1);
        ASSERT_TRUE(ahead.IsFrozen());
        Pass(ahead.FrozenAt(), 4000);
        EXPECT_TRUE(FoundWithin(mark, ahead.FrozenAt(), 2000)) << Since(mark).right(2000).toStdString();
        const int back = m_Console.UserLog().size();
        const QDateTime returned = QDateTime::currentDateTime();
        ahead.Resume();
        Pass(returned, 4000);
        EXPECT_TRUE(FoundWithin(back, returned, 2000)) << Since(back).right(2000).toStdString();
    }

    // The receiver plays its last two seconds of cycles again and again, byte for byte: the
    // same positions, again and again, steer nothing; within the loss time-out and a second
    // the console declares the loss as for the silence.
    {
        Engage(button, ready);
        ASSERT_FALSE(HasFatalFailure());
        const int engaged = TimesAsked("Engage(");
        mark = m_Console.UserLog().size();
        TFrozenFeed loop(feed, SIGRTMIN + 3);
        ASSERT_TRUE(loop.IsFrozen());
        const QDateTime lostAt = ExpectTheSteeringLetGo(mark, TimesAsked("Disengage("), button, unavailable);
        ASSERT_TRUE(lostAt.isValid());
        EXPECT_LE(loop.FrozenAt().msecsTo(lostAt), LossTimeoutMs + 1000) << "the loss is declared late";
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("looping.png")));
        loop.Resume();
        ExpectHeardAgainAndNothingEngaged(mark, engaged, button, ready);
    }
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

// The receiver's positions jump 220 m while it sends on, and drive on from there: the
// console lets the steering go, and once the new place has held it tells the operator of
// the jump; a touch on the button is refused with its reason until the operator has
// acknowledged the alarm on the bar, and engages after.
class SteeringJumpWalk : public SteeringLossWalk
{
protected:
    // Taps the bar's Hide while it shows the alarm with those words.
    void HideTheAlarm(const QString &words)
    {
        TShownWidgets widgets;
        const auto hide = [&](const TShownWidgets &now) -> const SShownWidget * {
            const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
            if (!bar || !now.ShowsTextWithin(bar->area, words))
                return nullptr;
            for (const SShownWidget &widget : now.All())
                if (widget.text == QLatin1String("Hide") && widget.enabled && bar->area.contains(widget.area))
                    return &widget;
            return nullptr;
        };
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return hide(now) != nullptr; }, &widgets, 60000))
            << "the bar does not show " << words.toStdString() << ": " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*hide(widgets)));
    }
};

// The receiver plays positions 220 m east of the drive.
constexpr int JumpSignalOffset = 4;

TEST_P(SteeringJumpWalk, AJumpThatHoldsLetsTheSteeringGoAndEngagesOnlyOnceAcknowledged)
{
    SShownWidget button;
    QColor unavailable;
    QColor ready;
    SteerWithTheFittedController(button, unavailable, ready);
    ASSERT_FALSE(HasFatalFailure());
    QString output;

    // The positions jump 220 m and hold there: the steering is let go at once.
    const pid_t feed = ReceiverFeed();
    ASSERT_GT(feed, 0) << "no feed to the session's receiver";
    const int mark = m_Console.UserLog().size();
    TFrozenFeed jump(feed, SIGRTMIN + JumpSignalOffset);
    ASSERT_TRUE(jump.IsFrozen());
    ASSERT_TRUE(ExpectTheSteeringLetGo(mark, TimesAsked("Disengage("), button, unavailable).isValid());
    const int engages = TimesAsked("Engage(");

    // Once the new place has held, it is the position, and the operator is told.
    TShownWidgets widgets;
    const QString told = QStringLiteral("GPS position jumped 220 m");
    EXPECT_TRUE(AlarmShows(told, widgets)) << "the jump is not told: " << Describe(widgets).toStdString();
    EXPECT_TRUE(Since(mark).contains(QLatin1String("GPS Aquired"))) << Since(mark).right(2000).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("jumped.png")));

    // A touch is refused with its reason on the bar, and nothing engages.
    ExpectATouchRefused(mark, button);
    EXPECT_TRUE(AlarmShows(QStringLiteral("GPS position jumped: acknowledge the alarm."), widgets))
        << "the refusal's reason is not shown: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("jump-refused.png")));
    WaitForTheRefusalToClear(mark);
    EXPECT_EQ(TimesAsked("Engage("), engages) << "the jumped place was steered on";

    // The operator acknowledges the jump: the steering engages on the new place.
    HideTheAlarm(told);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Distance(SteadyFace(button), ready) < 6; }, 60000))
        << "the button is not offered once the jump is acknowledged";
    EXPECT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
            return !bar || !now.ShowsTextWithin(bar->area, told);
        },
        &widgets, 60000))
        << "the jump stays on the bar once acknowledged: " << Describe(widgets).toStdString();
    Engage(button, ready);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("engaged-after-jump.png")));
    const QString news = Since(mark);
    const int acknowledged = news.indexOf(QLatin1String("Alarm DTC deactivated: GPS position jumped 220 m"));
    EXPECT_GE(acknowledged, 0) << news.right(2000).toStdString();
    EXPECT_GT(news.indexOf(QLatin1String("Alarm DTC activated: Steering Engaged")), acknowledged)
        << "engaged before the jump was acknowledged: " << news.right(2000).toStdString();
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, SteeringJumpWalk, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

INSTANTIATE_TEST_SUITE_P(Panels, SteeringLossWalk, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

INSTANTIATE_TEST_SUITE_P(Panels, SteeringEngageWalk, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
