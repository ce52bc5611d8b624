#include "WalkedConsole.h"

#include "DisplayPicture.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

const SShownWidget *TShownWidgets::Find(const QString &type, const QString &name) const
{
    for (const SShownWidget &widget : m_Widgets) {
        if (widget.type == type && (name.isNull() || widget.name == name))
            return &widget;
    }
    return nullptr;
}

const SShownWidget *TShownWidgets::FindNamed(const QString &key) const
{
    for (const SShownWidget &widget : m_Widgets) {
        if (widget.name == key || widget.text == key)
            return &widget;
    }
    return nullptr;
}

bool TShownWidgets::ShowsTextWithin(const QRect &area, const QString &words) const
{
    for (const SShownWidget &widget : m_Widgets) {
        if (area.intersects(widget.area) && (widget.text.contains(words) || widget.title.contains(words)))
            return true;
    }
    return false;
}

bool TShownWidgets::IsCovered(const SShownWidget &widget) const
{
    const int index = int(&widget - m_Widgets.constData());
    if (index < 0 || index >= m_Widgets.size())
        return false;
    const QPoint middle = widget.area.center();
    // Windows are not stacked in the list's order: only what lies inside one is judged.
    for (int below = index; below >= 0 && m_Widgets[below].parent >= 0; below = m_Widgets[below].parent) {
        // Pre-order: the later siblings of a widget and their children come after its own.
        for (int above = below + 1; above < m_Widgets.size(); ++above) {
            if (m_Widgets[above].parent == m_Widgets[below].parent && m_Widgets[above].area.contains(middle))
                return true;
        }
    }
    return false;
}

TWalkedConsole::TWalkedConsole(const QString &build, const QString &session, const QString &seed, const QSize &panel)
    : m_Build(QDir(build).absolutePath())
    , m_Seed(seed)
    , m_Panel(panel)
    , m_Folder(QDir(m_Build).filePath(session))
    , m_TreeFile(QDir(m_Folder).filePath(QStringLiteral("widgets.txt")))
{
}

TWalkedConsole::~TWalkedConsole()
{
    for (QProcess *process : std::initializer_list<QProcess *> {&m_Session, &m_Xvfb}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(30000)) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }
    // A walk that failed shows what the console said last: a start that never came, a crash.
    if (::testing::Test::HasFailure()) {
        const QByteArray output = m_Session.readAll();
        constexpr int Shown = 20000;
        std::fprintf(stderr, "The console's session said%s:\n%s\n", output.size() > Shown ? ", at its end" : "",
                     output.right(Shown).constData());
    }
}

bool TWalkedConsole::Start()
{
    if (!m_RemoteView.IsValid())
        return false;
    // A display of the panel's size, of its own.
    m_Display = TestSupport::StartDisplay(m_Xvfb, m_Panel);
    if (m_Display.isEmpty())
        return false;
    QDir(m_Folder).removeRecursively();
    return StartSession(false);
}

bool TWalkedConsole::Restart(int minutesLater)
{
    if (m_Session.state() != QProcess::NotRunning || m_Display.isEmpty())
        return false;
    m_ReceiverAhead += minutesLater * 60;
    const QSettings settings(DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat);
    m_StartedWithReceiverTime = settings.value(QStringLiteral("Parameters/12741")).toBool();
    return StartSession(true);
}

bool TWalkedConsole::StartSession(bool keepDrive)
{
    QDir().mkpath(m_Folder);
    QFile::remove(m_TreeFile);
    QFile::remove(m_TreeFile + QStringLiteral(".request"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (keepDrive)
        environment.insert(QStringLiteral("AGTERM_KEEP_DRIVE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("DISPLAY"), m_Display);
    environment.insert(QStringLiteral("AGTERM_DRIVE_SPACE"), TestSupport::ConsoleDriveSpace);
    m_RemoteView.Hand(environment, m_RemoteViewServer, m_RemoteViewDisplay);
    // A measurement of the optimised console walks it from its own tree (one configured with
    // the tests on, for the plug-in that lists what it shows); the drive guard is built with
    // the sanitizers and stays out of it.
    const QString consoleBuild = qEnvironmentVariable("AGTERM_WALK_CONSOLE_BUILD", m_Build);
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QDir(consoleBuild).filePath(QStringLiteral("plugins")));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("widgettree"));
    environment.insert(QStringLiteral("AGTERM_WIDGET_TREE"), m_TreeFile);
    environment.insert(QStringLiteral("AGTERM_SESSION_DIR"), m_Folder);
    environment.insert(QStringLiteral("AGTERM_RECEIVER_AHEAD"), QString::number(m_ReceiverAhead));
    if (consoleBuild == m_Build)
        environment.insert(QStringLiteral("AGTERM_CONSOLE_PRELOAD"),
                           QString::fromUtf8(TestSupport::TestPath("DriveGuard")));
    m_Session.setProcessEnvironment(environment);
    m_Session.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments {consoleBuild};
    if (!m_Seed.isEmpty())
        arguments << QStringLiteral("--seed") << m_Seed;
    arguments << QStringLiteral("--panel") << QStringLiteral("%1x%2").arg(m_Panel.width()).arg(m_Panel.height());
    m_Session.start(QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/console-session"),
                    arguments);
    return m_Session.waitForStarted(10000);
}

bool TWalkedConsole::Ended() const
{
    // Known once the event loop has seen the process end: every wait here runs it.
    return m_Session.state() == QProcess::NotRunning;
}

qint64 TWalkedConsole::ConsoleId() const
{
    const qint64 session = m_Session.processId();
    if (session <= 0)
        return 0;
    // Each process's parent, from "pid (comm) state ppid ...": the name may hold spaces, so
    // the fields after it are read from its closing bracket on.
    QHash<qint64, qint64> parents;
    QList<qint64> consoles;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray stat = TestSupport::ReadFile(QStringLiteral("/proc/%1/stat").arg(id));
        const int open = stat.indexOf('(');
        const int close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(id, fields[1].toLongLong());
        // By its program: the console names its threads, its main one too.
        const QByteArray program = TestSupport::ReadFile(QStringLiteral("/proc/%1/cmdline").arg(id)).split('\0').value(0);
        if (program.endsWith("/bin/agterm"))
            consoles << id;
    }
    // The session runs the console through helpers of its own: the console is the one of
    // that name the session's processes started.
    for (const qint64 console : consoles) {
        for (qint64 at = parents.value(console); at > 1; at = parents.value(at)) {
            if (at == session)
                return console;
        }
    }
    return 0;
}

bool TWalkedConsole::Stop(QString *output)
{
    // A session that has ended has no id: kill(0) would signal the test's whole group.
    const qint64 pid = m_Session.processId();
    if (pid > 0)
        ::kill(pid_t(pid), SIGINT);
    const bool ended = m_Session.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(m_Session.readAll());
    return ended && m_Session.exitCode() == 0 && output
        && output->contains(QStringLiteral("The console ended with exit code 6."));
}

TShownWidgets TWalkedConsole::Widgets(bool measured)
{
    const QString request = m_TreeFile + QStringLiteral(".request");
    {
        // Whole when it appears: the plug-in answers as soon as the file is there.
        QSaveFile file(request);
        if (!file.open(QIODevice::WriteOnly) || (measured && file.write("measure") < 0) || !file.commit())
            return TShownWidgets();
    }
    // A console that has ended answers no more: what it said is shown when the walk fails.
    if (!TestSupport::WaitUntil([&] { return !QFile::exists(request) || Ended(); }, 30000) || Ended()) {
        QFile::remove(request);
        return TShownWidgets();
    }
    QFile file(m_TreeFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return TShownWidgets();
    QVector<SShownWidget> widgets;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        if (fields.size() < 6)
            continue;
        const auto rect = [&fields](int at) {
            const QStringList area = fields.value(at).split(QLatin1Char(','));
            return area.size() == 4 ? QRect(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt())
                                    : QRect();
        };
        const QStringList area = fields[2].split(QLatin1Char(','));
        SShownWidget widget;
        widget.type = fields[0];
        widget.name = fields[1];
        if (area.size() == 4)
            widget.area = QRect(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt());
        widget.enabled = fields[3] == QLatin1String("1");
        widget.title = fields[4];
        widget.text = fields[5];
        if (fields.size() >= 12) {
            widget.parent = fields[6].toInt();
            widget.interactive = fields[7] == QLatin1String("1");
            widget.face = fields[8] == QLatin1String("1");
            widget.cut = fields[9] == QLatin1String("1");
            widget.textArea = rect(10);
            widget.shownArea = rect(11);
        }
        if (fields.size() >= 16) {
            widget.textPixels = fields[12].toInt();
            widget.contrast = fields[13].toDouble();
            widget.ink = fields[14];
            widget.background = fields[15];
        }
        widgets.append(widget);
    }
    return TShownWidgets(widgets);
}

bool TWalkedConsole::WaitFor(const std::function<bool(const TShownWidgets &)> &condition, TShownWidgets *last,
                             int timeoutMs)
{
    TShownWidgets seen;
    bool met = false;
    // The console answers at once: asked again at once, it would list its widgets without
    // pause while a window opens. The longer the wait, the less often it is asked, down to
    // four times a second once it has waited half a second: listing and reading the widgets
    // took a fifth of a walk's processor time when asked ten times a second throughout, and
    // what a walk waits for that long (a drive, a save) is not timed by the quarter second.
    QElapsedTimer waited;
    waited.start();
    QElapsedTimer asked;
    TestSupport::WaitUntil(
        [&] {
            if (asked.isValid() && asked.elapsed() < std::clamp<qint64>(waited.elapsed() / 2, 25, 250))
                return false;
            asked.start();
            seen = Widgets();
            met = condition(seen);
            return met || Ended();
        },
        timeoutMs);
    if (last)
        *last = seen;
    return met;
}

bool TWalkedConsole::WaitUntilStill(const QString &element, TShownWidgets &widgets, bool enabled)
{
    TStillness stillness;
    return WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *shown = now.FindNamed(element);
            return stillness.Holds(shown && (!enabled || shown->enabled) ? shown : nullptr);
        },
        &widgets);
}

namespace WalkedConsoleTools {

// Runs a program to its end, for at most timeoutMs; true when it exited with 0. The time-out
// is waited for on a descriptor of the process, not by polling.
bool SpawnAndWait(const std::vector<std::string> &words, const std::vector<std::string> &environment, int timeoutMs)
{
    std::vector<char *> argv;
    for (const std::string &word : words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return false;
    const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (descriptor >= 0) {
        pollfd ended {descriptor, POLLIN, 0};
        int ready = 0;
        do
            ready = poll(&ended, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        close(descriptor);
        if (ready == 0)
            kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace WalkedConsoleTools

bool TWalkedConsole::RunTool(const QString &program, const QStringList &arguments)
{
    // Spawned, not forked: a walk taps thousands of times, and a fork of this sanitized
    // program copies its page tables each time, which took a quarter of a walk's processor
    // time before the tool had even started.
    static const char *const replaced[] = {"DISPLAY=", "QT_QPA_PLATFORM=", "QT_QPA_GENERIC_PLUGINS="};
    std::vector<std::string> environment;
    for (char **variable = environ; *variable; ++variable) {
        const std::string entry(*variable);
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [&](const char *name) { return entry.rfind(name, 0) == 0; }))
            environment.push_back(entry);
    }
    environment.push_back("DISPLAY=" + m_Display.toStdString());
    environment.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<std::string> words {program.toStdString()};
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    return WalkedConsoleTools::SpawnAndWait(words, environment, 30000);
}

bool TWalkedConsole::Grab(const QString &path)
{
    const QImage picture = Grab();
    return !picture.isNull() && picture.save(path, "PNG");
}

QImage TWalkedConsole::Grab()
{
    // A walk waiting for a picture grabs at every turn of its wait: a few pictures a second
    // see any change a console draws soon enough, and leave the processor to the console.
    constexpr qint64 spacingMs = 200;
    if (m_LastGrab.isValid() && m_LastGrab.elapsed() < spacingMs)
        QThread::msleep(static_cast<unsigned long>(spacingMs - m_LastGrab.elapsed()));
    m_LastGrab.start();
    return GrabDisplay(m_Display, QRect(QPoint(0, 0), m_Panel));
}

void TWalkedConsole::Tap(const QPoint &at)
{
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                        QStringLiteral("click"), QStringLiteral("1")});
}

void TWalkedConsole::Press(const QPoint &at)
{
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                        QStringLiteral("mousedown"), QStringLiteral("1")});
}

void TWalkedConsole::Release()
{
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
}

void TWalkedConsole::Drag(const QPoint &from, const QPoint &to, int steps)
{
    QStringList arguments {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                           QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= steps; ++step) {
        const QPoint at = from + (to - from) * step / steps;
        arguments << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y());
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    RunTool(QStringLiteral("xdotool"), arguments);
}

void TWalkedConsole::Key(const QString &keys)
{
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

void TWalkedConsole::Type(const QString &text)
{
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

QString TWalkedConsole::DrivePath(const QString &path) const
{
    return QDir(m_Folder).filePath(QStringLiteral("internal-drive/") + path);
}

QString TWalkedConsole::UserLog() const
{
    QFile file(DrivePath(QStringLiteral("UserLog.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

namespace Walking {

bool OnPath(const char *program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

QString MissingProgram()
{
    for (const char *program : {"Xvfb", "xdotool", "dbus-daemon"}) {
        if (!OnPath(program))
            return QString::fromLatin1(program);
    }
    return QString();
}

double ShareDarker(const QImage &picture, const QRect &area, int lightness)
{
    // A pixel's lightness, as its colour tells it, depends on its largest and its smallest
    // part alone: looked up by them, a whole screen is read in a few milliseconds, where a
    // colour made of every pixel took a fifteenth of a walk.
    static const std::vector<unsigned char> lightOf = [] {
        std::vector<unsigned char> light(256 * 256);
        for (int largest = 0; largest < 256; ++largest) {
            for (int smallest = 0; smallest <= largest; ++smallest)
                light[size_t(largest * 256 + smallest)] = uchar(QColor(largest, smallest, smallest).lightness());
        }
        return light;
    }();
    const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area.intersected(rgb.rect());
    if (inside.isEmpty())
        return 1.0;
    // The test programs are built without optimisation, where every std::max, qRed or
    // operator[] is a call: plain arithmetic on the words keeps a screen's reading out of
    // the walk's processor time, a fifth of it before.
    const unsigned char *light = lightOf.data();
    long dark = 0;
    const int left = inside.left();
    const int right = inside.right();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *pixel = reinterpret_cast<const QRgb *>(rgb.constScanLine(y)) + left;
        const QRgb *const end = pixel + (right - left + 1);
        for (; pixel != end; ++pixel) {
            const unsigned word = *pixel;
            const unsigned red = (word >> 16) & 0xffu, green = (word >> 8) & 0xffu, blue = word & 0xffu;
            unsigned largest = red > green ? red : green;
            largest = largest > blue ? largest : blue;
            unsigned smallest = red < green ? red : green;
            smallest = smallest < blue ? smallest : blue;
            dark += light[largest * 256 + smallest] < lightness;
        }
    }
    return double(dark) / (double(inside.width()) * inside.height());
}

int Colours(const QImage &picture, const QRect &area)
{
    // Counted up to ColoursCounted: the walks ask whether a face is plain or drawn, and a
    // set of every colour, built call by call without optimisation, was a fortieth of a walk.
    const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    QRgb seen[ColoursCounted];
    int count = 0;
    const QRect inside = area.intersected(rgb.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QRgb pixel = line[x];
            int known = 0;
            while (known < count && seen[known] != pixel)
                ++known;
            if (known < count)
                continue;
            seen[count++] = pixel;
            if (count == ColoursCounted)
                return count;
        }
    }
    return count;
}

bool MainScreenWhole(const TShownWidgets &widgets)
{
    const SShownWidget *dashboard = widgets.Find(QStringLiteral("TDashboard"));
    int blocks = 0;
    for (const SShownWidget &widget : widgets.All())
        blocks += widget.type.endsWith(QLatin1String("Block")) && dashboard && dashboard->area.contains(widget.area);
    return widgets.Find(QStringLiteral("TMapWidget")) && dashboard && blocks >= 4
        && widgets.Find(QStringLiteral("TMenuToolbar"), QStringLiteral("GuidanceMenu"));
}

QString Describe(const TShownWidgets &widgets)
{
    QStringList shown;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type.contains(QLatin1String("Button")) || widget.type.contains(QLatin1String("Menu")))
            shown << widget.type + QLatin1Char(' ') + widget.name + QLatin1Char(' ') + widget.text;
    }
    return QString::number(widgets.All().size()) + QStringLiteral(" widgets: ") + shown.join(QStringLiteral("; "));
}

QString PictureName(QString element)
{
    return element.replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".png");
}

QPoint Centre(const SShownWidget &widget)
{
    return widget.area.center();
}

const SShownWidget *RowValue(const TShownWidgets &widgets, const QString &label)
{
    const SShownWidget *text = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("QLabel") && widget.text == label)
            text = &widget;
    }
    const SShownWidget *row = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (text && widget.type == QLatin1String("TPropertyWidget") && widget.area.contains(text->area))
            row = &widget;
    }
    for (const SShownWidget &widget : widgets.All()) {
        if (row && widget.type == QLatin1String("QPushButton") && row->area.contains(widget.area))
            return &widget;
    }
    return nullptr;
}

const SShownWidget *FindElement(const TShownWidgets &widgets, const QString &key)
{
    const SShownWidget *deepest = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("TConfigMenuElement") && (widget.name == key || widget.text == key)
            && (!deepest || widget.area.top() > deepest->area.top()))
            deepest = &widget;
    }
    if (deepest)
        return deepest;
    // An alarm shown meanwhile brings buttons of its own ("Setup" opens the alarm's own
    // setup page): the element of the name outside the alarm bar, the offered one first,
    // is the one the operator presses.
    const SShownWidget *bar = widgets.Find(QStringLiteral("TAlarmWidget"));
    const SShownWidget *first = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if ((widget.name != key && widget.text != key) || (bar && bar->area.contains(widget.area)))
            continue;
        if (widget.enabled)
            return &widget;
        if (!first)
            first = &widget;
    }
    return first ? first : widgets.FindNamed(key);
}

void AcknowledgeTheNotice(TWalkedConsole &console, const QDir &pictures, TShownWidgets *shown)
{
    TShownWidgets widgets;
    // Under the sanitizers on two busy cores a console took more than two minutes to show it.
    ASSERT_TRUE(console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TLegal")); },
                                &widgets, 300000))
        << (console.Ended() ? "the console's session ended before it showed the legal notice"
                            : "the console shows no legal notice");
    // The notice shows while the console is still starting; the operator reads it while
    // the console starts its controller, and acknowledges it after. The controller of this
    // start: on a kept drive the log begins with the earlier starts', each acknowledged.
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            const QString log = console.UserLog();
            return log.lastIndexOf(QLatin1String("TVerdaController::Start: Starting"))
                > log.lastIndexOf(QLatin1String("Legal notice acknowledged"));
        },
        120000))
        << "the console's controller does not start";
    // YES is offered once the text has been read to its end; a console still starting
    // may miss the first keys, which the operator then presses again.
    const auto yesOffered = [](const TShownWidgets &now) {
        const SShownWidget *yes = now.FindNamed(QStringLiteral("YES"));
        return yes && yes->enabled;
    };
    for (int attempt = 0; attempt < 3 && !yesOffered(widgets); ++attempt) {
        const SShownWidget *text = widgets.Find(QStringLiteral("QPlainTextEdit"));
        ASSERT_NE(text, nullptr);
        console.Tap(Centre(*text));
        console.Key(QStringLiteral("ctrl+End"));
        console.WaitFor(yesOffered, &widgets);
    }
    ASSERT_TRUE(yesOffered(widgets)) << "the notice read to its end offers no YES";
    console.Grab(pictures.filePath(QStringLiteral("legal.png")));
    // A notice not yet drawn takes no taps; the operator taps YES again.
    const auto acknowledged = [](const TShownWidgets &now) { return !now.Find(QStringLiteral("TLegal")); };
    for (int attempt = 0; attempt < 3 && !acknowledged(widgets); ++attempt) {
        if (const SShownWidget *yes = widgets.FindNamed(QStringLiteral("YES")))
            console.Tap(Centre(*yes));
        console.WaitFor(acknowledged, &widgets);
    }
    ASSERT_TRUE(acknowledged(widgets)) << "the notice stays after YES";
    ASSERT_TRUE(console.WaitFor(MainScreenWhole, &widgets)) << Describe(widgets).toStdString();
    if (shown)
        *shown = widgets;
}

void AcknowledgeWindow(TWalkedConsole &console, const QString &type, const QString &button)
{
    const auto find = [&](const TShownWidgets &now) -> const SShownWidget * {
        const SShownWidget *window = now.Find(type);
        for (const SShownWidget &widget : now.All()) {
            if (window && widget.text == button && window->area.contains(widget.area))
                return &widget;
        }
        return nullptr;
    };
    TShownWidgets widgets;
    ASSERT_TRUE(console.WaitFor([&](const TShownWidgets &now) { return find(now); }, &widgets))
        << "no " << type.toStdString() << " with " << button.toStdString() << " among "
        << Describe(widgets).toStdString();
    console.Tap(Centre(*find(widgets)));
    ASSERT_TRUE(console.WaitFor([&](const TShownWidgets &now) { return !now.Find(type); }, &widgets))
        << type.toStdString() << " stays after " << button.toStdString();
}

namespace {

// The alarm bar's Hide button, null when no bar shows, and the bar's text.
const SShownWidget *ShownAlarm(const TShownWidgets &now, QString *text)
{
    const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
    const SShownWidget *hide = nullptr;
    text->clear();
    for (const SShownWidget &widget : now.All()) {
        if (!bar || !bar->area.contains(widget.area))
            continue;
        if (widget.text == QLatin1String("Hide"))
            hide = &widget;
        else if (widget.type == QLatin1String("QLabel") && !widget.text.isEmpty())
            *text = widget.text;
    }
    return hide;
}

// Taps the shown alarm's Hide, if one shows, and waits until the bar goes or shows
// another; the bar's text after.
QString HideAnAlarm(TWalkedConsole &console, const TShownWidgets &widgets)
{
    QString text;
    const SShownWidget *hide = ShownAlarm(widgets, &text);
    if (!hide || !hide->enabled)
        return QString();
    const QString before = text;
    console.Tap(Centre(*hide));
    console.WaitFor([&](const TShownWidgets &now) { return !ShownAlarm(now, &text) || text != before; });
    return text;
}

} // namespace

void HideTheStartAlarms(TWalkedConsole &console, const QStringList &alarms)
{
    const auto shownAlarm = ShownAlarm;
    // Raised alarms take turns in the bar, and Hide puts away the one in turn: the bar is
    // watched until each alarm has shown and none is left.
    QStringList waiting = alarms;
    // The console announces the local time it took from the receiver once a drive: from
    // then on its settings hold that its clock runs on the receiver's time.
    if (console.StartedWithReceiverTime())
        waiting.removeAll(QStringLiteral("Time not set"));
    // An alarm's bar text starts with its name; some add their own lines below it (the
    // time alarm its date and time).
    const auto shows = [&waiting](const QString &text) {
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                     [&text](const QString &alarm) { return !text.isEmpty() && text.startsWith(alarm); }),
                      waiting.end());
    };
    QString text;
    TShownWidgets widgets;
    int stuck = 0;
    for (int hidden = 0; hidden < 10; ++hidden) {
        const auto seen = [&](const TShownWidgets &now) {
            const bool shown = shownAlarm(now, &text);
            shows(text);
            return shown || waiting.isEmpty();
        };
        ASSERT_TRUE(console.WaitFor(seen, &widgets))
            << "no alarm shows of " << waiting.join(QStringLiteral(", ")).toStdString();
        if (!shownAlarm(widgets, &text))
            return;
        // The bar goes, or shows the next alarm; where the one put away was not the one
        // shown, the bar stays as it was and is hidden again.
        const QString before = text;
        const QString after = HideAnAlarm(console, widgets);
        shows(after);
        // An alarm of the machine's own state (its storage nearly full) may come back at
        // once; once each awaited alarm has shown, or it has come back twice, it is left.
        if (after == before && (waiting.isEmpty() || ++stuck == 2))
            break;
    }
    // An alarm that comes back at once holds the bar, and those behind it may not show:
    // the bar is left as it is.
    EXPECT_TRUE(waiting.isEmpty() || !text.isEmpty())
        << "no alarm shows of " << waiting.join(QStringLiteral(", ")).toStdString();
}

void RestartAtTheMap(TWalkedConsole &console, const QDir &pictures, const QStringList &alarms, bool largeMenuButtons)
{
    QString output;
    ASSERT_TRUE(console.Stop(&output)) << output.toStdString();
    if (largeMenuButtons) {
        QSettings settings(console.DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Parameters/12792"), 2);
    }
    ASSERT_TRUE(console.Restart());
    AcknowledgeTheNotice(console, pictures);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    HideTheStartAlarms(console, alarms);
}

void BackToTheMap(TWalkedConsole &console, const char *after)
{
    // On a loaded machine the screen may still be changing from the last touch: the
    // navigation column is waited for.
    TShownWidgets widgets;
    const auto column = [](const TShownWidgets &now) { return now.FindNamed(QStringLiteral("Guidance")) != nullptr; };
    ASSERT_TRUE(console.WaitFor(column, &widgets))
        << "no navigation column after " << after << ": " << Describe(widgets).toStdString();
    // An open menu of the column closes with a second press of its element.
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("TMenuToolbar") && widget.name != QLatin1String("GuidanceMenu")) {
            const SShownWidget *opener = nullptr;
            for (const SShownWidget &element : widgets.All()) {
                if (element.name == QStringLiteral("Guidance/") + widget.name)
                    opener = &element;
            }
            if (opener)
                console.Tap(Centre(*opener));
        }
    }
    console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Guidance"))));
    TShownWidgets seen;
    EXPECT_TRUE(console.WaitFor(
        [](const TShownWidgets &now) {
            if (!MainScreenWhole(now))
                return false;
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("TMenuToolbar") && widget.name != QLatin1String("GuidanceMenu"))
                    return false;
            }
            return true;
        },
        &seen))
        << "the main screen is not whole after " << after;
    // An alarm raised meanwhile (a loaded machine's low resources) lies over the top of
    // the screen, where menus open: the operator puts it away.
    HideAnAlarm(console, seen);
    const QImage screen = console.Grab();
    ASSERT_EQ(screen.size(), console.Panel()) << after;
    // Neither the map nor the dashboard is the black of an empty screen.
    const QRect map(64, 60, console.Panel().width() - 128, console.Panel().height() - 140);
    EXPECT_LT(ShareDarker(screen, map, 30), 0.5) << after;
    if (const SShownWidget *dashboard = seen.Find(QStringLiteral("TDashboard"))) {
        EXPECT_LT(ShareDarker(screen, dashboard->area, 30), 0.5) << after;
    }
}

namespace {

// The windows' titles and the labels shown, for a failure's message.
QString Titles(const TShownWidgets &widgets)
{
    QStringList shown;
    for (const SShownWidget &widget : widgets.All()) {
        if (!widget.title.isEmpty())
            shown << widget.type + QStringLiteral(" \"") + widget.title + QLatin1Char('"');
        else if (widget.type.contains(QLatin1String("Label")) && !widget.text.isEmpty())
            shown << QLatin1Char('"') + widget.text + QLatin1Char('"');
    }
    return shown.join(QStringLiteral("; "));
}

bool IsSetupMenu(const SShownWidget &widget)
{
    return widget.type == QLatin1String("TConfigMenu");
}

// The setup menu that holds the element: the menu listed last before it, as the list
// names each widget after its parent, and a menu's elements are its children. Areas do not
// tell: levels of the setup menus moving in their perspective may overlap.
const SShownWidget *MenuHolding(const TShownWidgets &widgets, const SShownWidget &element)
{
    const SShownWidget *menu = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (&widget == &element)
            return menu;
        if (IsSetupMenu(widget))
            menu = &widget;
    }
    return nullptr;
}

// The menu's element of that caption, as the operator reads it; else the one of that key,
// the element's name. An element's key may be another's caption: the drill control
// menu's Lift/Lower is keyed "Drill Control", as the item that opens the menu is captioned.
const SShownWidget *ElementIn(const TShownWidgets &widgets, const SShownWidget &menu, const QString &key)
{
    const SShownWidget *named = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type != QLatin1String("TConfigMenuElement") || MenuHolding(widgets, widget) != &menu)
            continue;
        if (widget.text == key)
            return &widget;
        if (!named && widget.name == key)
            named = &widget;
    }
    return named;
}

// What a tap on an element leaves for the next one: the setup menu that held the tapped
// element (empty for the Setup button and the other elements outside the setup menus;
// the table of contents has no name), and the setup menus shown before the tap.
struct STapped
{
    bool inSetupMenu = false;
    QString menu;
    QSet<QString> before;
};

STapped Tapped(const TShownWidgets &widgets, const SShownWidget &element)
{
    STapped tapped;
    const SShownWidget *holder =
        element.type == QLatin1String("TConfigMenuElement") ? MenuHolding(widgets, element) : nullptr;
    tapped.inSetupMenu = holder;
    if (holder)
        tapped.menu = holder->name;
    for (const SShownWidget &widget : widgets.All()) {
        if (IsSetupMenu(widget))
            tapped.before.insert(widget.name);
    }
    return tapped;
}

// The element of that name or text in the menu the tapped element opened. That menu is
// the one shown only since the tap; else (a menu still shown from the operator's last visit)
// the nearest one below the tapped element's menu, as each level opens below the one it was
// opened from. Levels still closing meanwhile may show items of the same name (the
// implement's Harvester menu beside the alarms' Harvester): those are not the element.
// After a tap outside the setup menus the element is looked for as anywhere else.
const SShownWidget *FindOpened(const TShownWidgets &widgets, const QString &key, const STapped *tapped)
{
    if (!tapped || !tapped->inSetupMenu)
        return FindElement(widgets, key);
    const SShownWidget *holder = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (IsSetupMenu(widget) && widget.name == tapped->menu)
            holder = &widget;
    }
    const SShownWidget *opened = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (IsSetupMenu(widget) && !tapped->before.contains(widget.name))
            opened = &widget;
    }
    if (!opened && holder) {
        for (const SShownWidget &widget : widgets.All()) {
            if (IsSetupMenu(widget) && &widget != holder && widget.area.top() > holder->area.top()
                && (!opened || widget.area.top() < opened->area.top()))
                opened = &widget;
        }
    }
    return opened ? ElementIn(widgets, *opened, key) : nullptr;
}

// Waits until the element stands still: a menu opening beside the column, or a level of
// the setup menus, may still be settling.
bool WaitUntilElementStill(TWalkedConsole &console, const QString &key, const STapped &tapped,
                           TShownWidgets &widgets)
{
    TStillness stillness;
    return console.WaitFor([&](const TShownWidgets &now) { return stillness.Holds(FindOpened(now, key, &tapped)); },
                           &widgets);
}

} // namespace

namespace {

// Walks the step's menu path, each step once it is offered and stands still, until the
// step's element stands still; widgets then holds what the console shows, tapped the last
// tap on the way.
void WalkThePath(TWalkedConsole &console, const SStep &step, TShownWidgets &widgets, STapped &tapped)
{
    const QString what = QString::fromLatin1(step.element);
    widgets = console.Widgets();
    if (step.menu) {
        const QStringList path = QString::fromLatin1(step.menu).split(QLatin1Char('>'));
        for (int at = 0; at < path.size(); ++at) {
            const SShownWidget *opener = FindOpened(widgets, path[at], at > 0 ? &tapped : nullptr);
            ASSERT_NE(opener, nullptr) << "no " << path[at].toStdString() << " among "
                                       << Describe(widgets).toStdString();
            tapped = Tapped(widgets, *opener);
            console.Tap(Centre(*opener));
            // The element itself is checked below, once it stands still.
            if (at + 1 == path.size()) {
                ASSERT_TRUE(WaitUntilElementStill(console, what, tapped, widgets))
                    << "no " << step.element << " after " << path[at].toStdString() << " among "
                    << Describe(widgets).toStdString();
                break;
            }
            // A step on the way must be offered, and stand still: a menu that offers one
            // more item once it has looked at the console again is centred again.
            const QString next = path[at + 1];
            TStillness stillness;
            ASSERT_TRUE(console.WaitFor(
                [&](const TShownWidgets &now) {
                    const SShownWidget *found = FindOpened(now, next, &tapped);
                    return stillness.Holds(found && found->enabled ? found : nullptr);
                },
                &widgets))
                << "no " << next.toStdString() << " after " << path[at].toStdString() << " among "
                << Describe(widgets).toStdString();
        }
    }
}

} // namespace

void OpenStepWindow(TWalkedConsole &console, const SStep &step, TShownWidgets &shown)
{
    TShownWidgets widgets;
    STapped tapped;
    WalkThePath(console, step, widgets, tapped);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString what = QString::fromLatin1(step.element);
    const SShownWidget *element = step.menu ? FindOpened(widgets, what, &tapped) : FindElement(widgets, what);
    ASSERT_NE(element, nullptr) << "no element " << step.element << " among " << Describe(widgets).toStdString();
    ASSERT_TRUE(element->enabled) << step.element << " is greyed out";
    console.Tap(Centre(*element));
    const QString type = QString::fromLatin1(step.shows);
    const QString title = QString::fromLatin1(step.title);
    ASSERT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *window = now.Find(type);
            return window && now.ShowsTextWithin(window->area.adjusted(0, -30, 0, 0), title);
        },
        &shown))
        << step.element << " shows no " << step.shows << " titled " << step.title << " among "
        << Describe(shown).toStdString();
}

void WalkStep(TWalkedConsole &console, const SStep &step, const QDir &pictures)
{
    const QString what = QString::fromLatin1(step.element);
    SCOPED_TRACE(step.element);
    TShownWidgets widgets;
    STapped tapped;
    WalkThePath(console, step, widgets, tapped);
    if (::testing::Test::HasFatalFailure()) {
        console.Grab(pictures.filePath(QStringLiteral("not-reached-") + PictureName(what)));
        return;
    }
    const SShownWidget *element = step.menu ? FindOpened(widgets, what, &tapped) : FindElement(widgets, what);
    ASSERT_NE(element, nullptr) << "no element " << step.element << " on the screen among "
                                << Describe(widgets).toStdString();
    switch (step.outcome) {
    case EOutcome::Disabled:
        EXPECT_FALSE(element->enabled) << step.element << " is offered but opens nothing built";
        break;
    case EOutcome::Offered:
        EXPECT_TRUE(element->enabled) << step.element << " is greyed out";
        break;
    case EOutcome::Window: {
        ASSERT_TRUE(element->enabled) << step.element << " is greyed out";
        console.Tap(Centre(*element));
        const QString type = QString::fromLatin1(step.shows);
        const QString title = QString::fromLatin1(step.title);
        TShownWidgets shown;
        const bool opened = console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *window = now.Find(type);
                return window && now.ShowsTextWithin(window->area.adjusted(0, -30, 0, 0), title);
            },
            &shown);
        EXPECT_TRUE(opened) << step.element << " shows no " << step.shows << " titled " << step.title << " among "
                            << Describe(shown).toStdString() << "; titled: " << Titles(shown).toStdString();
        if (const SShownWidget *window = shown.Find(type)) {
            const QImage screen = console.Grab();
            screen.save(pictures.filePath(PictureName(what)));
            EXPECT_LT(ShareDarker(screen, window->area, 20), 0.9) << step.element << " shows a black window";
            EXPECT_GT(Colours(screen, window->area), 3) << step.element << " shows an empty face";
        }
        // A close of several elements joined by ">" taps them in turn, each once it is
        // offered (a wizard's Cancel, its confirmation, then the window's own close) and
        // stands still: on a loaded machine a page may still be laying out its rows, and a
        // tap at an element's earlier place lands on its neighbour.
        const QStringList closes = step.close ? QString::fromLatin1(step.close).split(QLatin1Char('>')) : QStringList();
        for (int at = 0; at < closes.size(); ++at) {
            EXPECT_TRUE(console.WaitUntilStill(closes[at], shown, at > 0))
                << "no " << closes[at].toStdString() << " to close " << step.element;
            if (const SShownWidget *close = shown.FindNamed(closes[at]))
                console.Tap(Centre(*close));
        }
        break;
    }
    case EOutcome::Menu: {
        ASSERT_TRUE(element->enabled) << step.element << " is greyed out";
        console.Tap(Centre(*element));
        const QString name = QString::fromLatin1(step.shows);
        TShownWidgets shown;
        EXPECT_TRUE(console.WaitFor(
            [&](const TShownWidgets &now) { return now.Find(QStringLiteral("TMenuToolbar"), name); }, &shown))
            << step.element << " opens no " << step.shows;
        console.Grab(pictures.filePath(PictureName(what)));
        break;
    }
    }
    BackToTheMap(console, step.element);
}

void OpenSetupPage(TWalkedConsole &console, const SStep &page, TShownWidgets &widgets)
{
    const QString type = QString::fromLatin1(page.shows);
    const QString title = QString::fromLatin1(page.title);
    const auto shown = [&](const TShownWidgets &now) {
        const SShownWidget *window = now.Find(type);
        return window && now.ShowsTextWithin(window->area.adjusted(0, -30, 0, 0), title);
    };
    const QString first = QString::fromLatin1(page.menu).section(QLatin1Char('>'), 1, 1);
    // The navigation bar's Setup: an alarm in the bar may offer a Setup of its own. On a
    // loaded machine the main screen may not be up yet.
    console.WaitFor([](const TShownWidgets &now) { return now.FindNamed(QStringLiteral("NavSetup")) != nullptr; },
                    &widgets);
    // An alarm raised meanwhile lies over the top of the screen, where the setup menus
    // open: the operator puts it away first.
    HideAnAlarm(console, widgets);
    const SShownWidget *setup = widgets.FindNamed(QStringLiteral("NavSetup"));
    ASSERT_NE(setup, nullptr) << Describe(widgets).toStdString();
    console.Tap(Centre(*setup));
    // The setup window comes back on the page it showed last, which may be another: its
    // Menu leads to the contents.
    const QString menu = QStringLiteral("Return to Table of Contents");
    const auto onAPage = [&](const TShownWidgets &now) {
        const SShownWidget *back = now.FindNamed(menu);
        return back && back->enabled;
    };
    ASSERT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) {
            return shown(now) || (!first.isEmpty() && FindElement(now, first)) || onAPage(now);
        },
        &widgets))
        << "Setup shows neither the contents nor " << page.title << ": " << Describe(widgets).toStdString();
    if (shown(widgets))
        return;
    if (!first.isEmpty() && !FindElement(widgets, first) && onAPage(widgets)) {
        // The page asked for may still be drawing its title.
        if (console.WaitFor(shown, &widgets, 2000))
            return;
        // What that wait saw last may be another page coming or the window drawing anew:
        // the way back to the contents is looked for once more.
        if (!widgets.FindNamed(menu) && !FindElement(widgets, first)) {
            ASSERT_TRUE(console.WaitFor(
                [&](const TShownWidgets &now) { return shown(now) || FindElement(now, first) || onAPage(now); },
                &widgets))
                << "Setup shows neither the contents nor " << page.title << ": " << Describe(widgets).toStdString();
            if (shown(widgets))
                return;
        }
        if (const SShownWidget *back = FindElement(widgets, first) ? nullptr : widgets.FindNamed(menu)) {
            console.Tap(Centre(*back));
            ASSERT_TRUE(console.WaitFor([&](const TShownWidgets &now) { return FindElement(now, first) != nullptr; },
                                        &widgets))
                << "Menu does not lead to the contents: " << Describe(widgets).toStdString();
        }
    }
    HideAnAlarm(console, widgets);
    SStep fromContents = page;
    const std::string path = QString::fromLatin1(page.menu).section(QLatin1Char('>'), 1).toStdString();
    fromContents.menu = path.c_str();
    // An alarm that a loaded machine raises on the way (its resources) lies over the menus
    // and takes the tap: it is put away, the setup window left, and the way walked again.
    bool walked = false;
    {
        ::testing::TestPartResultArray failures;
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        OpenStepWindow(console, fromContents, widgets);
        walked = failures.size() == 0;
    }
    if (walked)
        return;
    widgets = console.Widgets();
    if (!widgets.Find(QStringLiteral("TAlarmWidget")))
        return OpenStepWindow(console, fromContents, widgets);
    HideAnAlarm(console, widgets);
    const QString exit = QStringLiteral("Exit Setup Manager");
    if (console.WaitUntilStill(exit, widgets, true))
        console.Tap(Centre(*widgets.FindNamed(exit)));
    ASSERT_TRUE(console.WaitFor(MainScreenWhole, &widgets)) << Describe(widgets).toStdString();
    const SShownWidget *again = widgets.FindNamed(QStringLiteral("NavSetup"));
    ASSERT_NE(again, nullptr);
    console.Tap(Centre(*again));
    ASSERT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) { return shown(now) || FindElement(now, first); }, &widgets));
    if (!shown(widgets))
        OpenStepWindow(console, fromContents, widgets);
}

void PutAwayTheAlarm(TWalkedConsole &console, const TShownWidgets &widgets)
{
    HideAnAlarm(console, widgets);
    // The master switch's status, raised where the switch went on before the console could
    // apply it (late on a loaded machine), lies over the middle of the screen.
    PutAwayTheMasterStatus(console);
}

void PutAwayTheMasterStatus(TWalkedConsole &console)
{
    const TShownWidgets now = console.Widgets();
    const SShownWidget *status = now.Find(QStringLiteral("TMasterStatus"));
    if (!status)
        return;
    const SShownWidget *tick = nullptr;
    for (const SShownWidget &widget : now.All()) {
        if (widget.type == QLatin1String("QPushButton") && status->area.contains(widget.area) && widget.enabled
            && (!tick || widget.area.left() < tick->area.left()))
            tick = &widget;
    }
    if (!tick)
        return;
    console.Tap(Centre(*tick));
    console.WaitFor([](const TShownWidgets &shown) { return !shown.Find(QStringLiteral("TMasterStatus")); });
}

void LeaveSetupPage(TWalkedConsole &console)
{
    TShownWidgets widgets;
    const QString menu = QStringLiteral("Return to Table of Contents");
    ASSERT_TRUE(console.WaitUntilStill(menu, widgets, true)) << "no Menu: " << Describe(widgets).toStdString();
    console.Tap(Centre(*widgets.FindNamed(menu)));
    const QString exit = QStringLiteral("Exit Setup Manager");
    ASSERT_TRUE(console.WaitUntilStill(exit, widgets, true))
        << "Menu does not lead back to the contents: " << Describe(widgets).toStdString();
    console.Tap(Centre(*widgets.FindNamed(exit)));
    ASSERT_TRUE(console.WaitFor(MainScreenWhole, &widgets))
        << "Exit leaves no main screen: " << Describe(widgets).toStdString();
}

QStringList SettingsHeld(const TWalkedConsole &console)
{
    QStringList held;
    const QDir drive(console.DrivePath(QString()));
    QStringList files;
    const std::function<void(const QDir &)> gather = [&](const QDir &folder) {
        for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            // A job's file keeps its running figures (times, areas), not settings.
            if (entry.isDir() && entry.fileName() != QLatin1String("Jobs"))
                gather(QDir(entry.filePath()));
            else if (entry.suffix() == QLatin1String("ini"))
                files << entry.filePath();
        }
    };
    gather(drive);
    files.sort();
    for (const QString &file : files) {
        const QSettings settings(file, QSettings::IniFormat);
        for (const QString &key : settings.allKeys()) {
            // A list (the enabled features) reads as its items.
            const QVariant value = settings.value(key);
            held << drive.relativeFilePath(file) + QLatin1Char('=') + key + QLatin1Char('=')
                    + (value.type() == QVariant::StringList ? value.toStringList().join(QStringLiteral(", "))
                                                            : value.toString());
        }
    }
    return held;
}

bool FreshPictures(const QDir &build, const QString &session, QDir &pictures)
{
    pictures = QDir(build.absoluteFilePath(QStringLiteral("pictures/") + session));
    pictures.removeRecursively();
    return pictures.mkpath(QStringLiteral("."));
}

void ReadyToWalk(const QDir &build, const QString &session, QDir &pictures)
{
    const QString missing = MissingProgram();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed (scripts/install-deps installs it)";
    ASSERT_TRUE(FreshPictures(build, session, pictures));
}

void OpenInMenu(TWalkedConsole &console, const QString &menu, const QString &element, const QDir &pictures,
                TShownWidgets &widgets)
{
    bool still = false;
    for (int attempt = 0; attempt < 3 && !still; ++attempt) {
        widgets = console.Widgets();
        const SShownWidget *opener = FindElement(widgets, menu);
        ASSERT_NE(opener, nullptr) << Describe(widgets).toStdString();
        console.Tap(Centre(*opener));
        TStillness stillness;
        still = console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *shown = now.FindNamed(element);
                return stillness.Holds(shown && shown->enabled ? shown : nullptr);
            },
            &widgets, 20000);
    }
    if (!still)
        console.Grab(pictures.filePath(QStringLiteral("not-offered-") + PictureName(element)));
    ASSERT_TRUE(still) << element.toStdString() << " is not offered: " << Describe(widgets).toStdString();
}

void PressInMenu(TWalkedConsole &console, const QString &menu, const QString &element, const QDir &pictures)
{
    TShownWidgets widgets;
    OpenInMenu(console, menu, element, pictures, widgets);
    if (!::testing::Test::HasFatalFailure())
        console.Tap(Centre(*FindElement(widgets, element)));
}

void TypeOnKeypad(TWalkedConsole &console, const QRect &pad, const QString &typed, TShownWidgets &widgets,
                  const QString &closing)
{
    QStringList keys;
    for (const QChar key : typed)
        keys << QString(key);
    keys << closing;
    for (const QString &key : keys) {
        const SShownWidget *button = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("QPushButton") && widget.text == key && pad.contains(widget.area))
                button = &widget;
        }
        ASSERT_NE(button, nullptr) << "the keypad has no key " << key.toStdString();
        console.Tap(Centre(*button));
        if (key == closing)
            return;
        ASSERT_TRUE(console.WaitFor(
            [&](const TShownWidgets &now) {
                for (const SShownWidget &widget : now.All()) {
                    if (widget.name == QLatin1String("NumberPadText") && widget.text.endsWith(key))
                        return true;
                }
                return false;
            },
            &widgets))
            << "the key " << key.toStdString() << " is not typed";
    }
}

// Whether the widget is one of the editor's own: the editor is among its parents. An
// editor that is a window of its own lies over another window's fields, which its area
// holds too.
static bool OfEditor(const TShownWidgets &widgets, const SShownWidget &widget, const SShownWidget &editor)
{
    const QVector<SShownWidget> &all = widgets.All();
    const int index = int(&editor - all.data());
    for (int up = widget.parent; up >= 0 && up < all.size(); up = all.at(up).parent) {
        if (up == index)
            return true;
    }
    return false;
}

// The open text editor: the one that shows the on-screen keyboard, its field and the keys.
bool OpenTextEditor(const TShownWidgets &widgets, const SShownWidget **editor, const SShownWidget **field,
                    const SShownWidget **keys)
{
    *editor = *field = *keys = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type != QLatin1String("TTextEditWidget") || widget.area.isEmpty())
            continue;
        const SShownWidget *shownKeys = nullptr;
        const SShownWidget *shownField = nullptr;
        for (const SShownWidget &inside : widgets.All()) {
            if (!widget.area.contains(inside.area) || !OfEditor(widgets, inside, widget))
                continue;
            if (inside.name == QLatin1String("OnScreenKeyboard"))
                shownKeys = &inside;
            else if (inside.type == QLatin1String("QLineEdit"))
                shownField = &inside;
        }
        if (shownKeys && shownField) {
            *editor = &widget;
            *field = shownField;
            *keys = shownKeys;
            return true;
        }
    }
    return false;
}

namespace {

void TypeOnTheKeys(TWalkedConsole &console, const QString &text, TShownWidgets &widgets, const QString &closing,
                   const QString &shows, bool keepHeld)
{
    const QString typedText = shows.isNull() ? text : shows;
    const SShownWidget *editor = nullptr;
    const SShownWidget *field = nullptr;
    const SShownWidget *keys = nullptr;
    ASSERT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) { return OpenTextEditor(now, &editor, &field, &keys); }, &widgets))
        << "no text editor shows its field and the on-screen keyboard: " << Describe(widgets).toStdString();
    const QRect keyboard = keys->area;
    const QString held = field->text;
    const auto key = [&](const QString &name) {
        const SShownWidget *button = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.name == QStringLiteral("Key ") + name && OfEditor(widgets, widget, *editor))
                button = &widget;
        }
        EXPECT_TRUE(button && keyboard.contains(button->area)) << "no key " << name.toStdString();
        if (button)
            console.Tap(Centre(*button));
    };
    for (int typed = 0; typed < (keepHeld ? 0 : held.size()); ++typed)
        key(QStringLiteral("Delete"));
    for (const QChar character : text) {
        if (character == QLatin1Char(' ')) {
            key(QStringLiteral("Space"));
        } else if (character.isUpper()) {
            key(QStringLiteral("Shift"));
            key(QString(character.toLower()));
            key(QStringLiteral("Shift"));
        } else {
            key(QString(character));
        }
    }
    const bool typed = console.WaitFor(
        [&](const TShownWidgets &now) { return OpenTextEditor(now, &editor, &field, &keys) && field->text == typedText; },
        &widgets);
    const bool open = OpenTextEditor(widgets, &editor, &field, &keys);
    ASSERT_TRUE(typed) << "the field shows " << (open ? field->text.toStdString() : std::string("nothing"))
                       << ", not " << typedText.toStdString() << " (it held " << held.toStdString() << ")";
    const SShownWidget *close = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("QPushButton") && widget.name == closing && OfEditor(widgets, widget, *editor))
            close = &widget;
    }
    ASSERT_NE(close, nullptr) << "the editor has no " << closing.toStdString();
    console.Tap(Centre(*close));
}

} // namespace

void TypeOnTheKeyboard(TWalkedConsole &console, const QString &text, TShownWidgets &widgets, const QString &closing,
                       const QString &shows)
{
    TypeOnTheKeys(console, text, widgets, closing, shows, false);
}

void TypeAfterTheHeldText(TWalkedConsole &console, const QString &text, const QString &shows, TShownWidgets &widgets)
{
    TypeOnTheKeys(console, text, widgets, QStringLiteral("TextEditOK"), shows, true);
}

} // namespace Walking
