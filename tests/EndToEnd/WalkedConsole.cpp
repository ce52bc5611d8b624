#include "WalkedConsole.h"

#include "TestPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>

#include <csignal>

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

TWalkedConsole::TWalkedConsole(const QString &build, const QString &session)
    : m_Build(QDir(build).absolutePath())
    , m_Folder(QDir(m_Build).filePath(session))
    , m_TreeFile(QDir(m_Folder).filePath(QStringLiteral("widgets.txt")))
{
}

TWalkedConsole::~TWalkedConsole()
{
    for (QProcess *process : {&m_Session, &m_Xvfb}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(30000)) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }
}

bool TWalkedConsole::Start()
{
    // A display of the panel's size; it names itself once it listens.
    m_Xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("800x480x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
    if (!m_Xvfb.waitForStarted(10000))
        return false;
    QByteArray number;
    if (!TestSupport::WaitUntil(
            [&] {
                m_Xvfb.waitForReadyRead(100);
                number += m_Xvfb.readAllStandardOutput();
                return number.contains('\n');
            },
            30000))
        return false;
    m_Display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    QDir(m_Folder).removeRecursively();
    QDir().mkpath(m_Folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_Display);
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QDir(m_Build).filePath(QStringLiteral("plugins")));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("widgettree"));
    environment.insert(QStringLiteral("AGTERM_WIDGET_TREE"), m_TreeFile);
    environment.insert(QStringLiteral("AGTERM_SESSION_DIR"), m_Folder);
    m_Session.setProcessEnvironment(environment);
    m_Session.setProcessChannelMode(QProcess::MergedChannels);
    m_Session.start(QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/console-session"),
                    {m_Build});
    return m_Session.waitForStarted(10000);
}

bool TWalkedConsole::Stop(QString *output)
{
    ::kill(pid_t(m_Session.processId()), SIGINT);
    const bool ended = m_Session.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(m_Session.readAll());
    return ended && m_Session.exitCode() == 0 && output
        && output->contains(QStringLiteral("The console ended with exit code 6."));
}

TShownWidgets TWalkedConsole::Widgets()
{
    const QString request = m_TreeFile + QStringLiteral(".request");
    {
        QFile file(request);
        if (!file.open(QIODevice::WriteOnly))
            return TShownWidgets();
    }
    if (!TestSupport::WaitUntil([&] { return !QFile::exists(request); }, 30000)) {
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
        const QStringList area = fields[2].split(QLatin1Char(','));
        SShownWidget widget;
        widget.type = fields[0];
        widget.name = fields[1];
        if (area.size() == 4)
            widget.area = QRect(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt());
        widget.enabled = fields[3] == QLatin1String("1");
        widget.title = fields[4];
        widget.text = fields[5];
        widgets.append(widget);
    }
    return TShownWidgets(widgets);
}

bool TWalkedConsole::WaitFor(const std::function<bool(const TShownWidgets &)> &condition, TShownWidgets *last,
                             int timeoutMs)
{
    TShownWidgets seen;
    const bool met = TestSupport::WaitUntil(
        [&] {
            seen = Widgets();
            return condition(seen);
        },
        timeoutMs);
    if (last)
        *last = seen;
    return met;
}

bool TWalkedConsole::WaitUntilStill(const QString &element, TShownWidgets &widgets)
{
    QRect last;
    return WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *shown = now.FindNamed(element);
            const bool still = shown && shown->area == last;
            last = shown ? shown->area : QRect();
            return still;
        },
        &widgets);
}

bool TWalkedConsole::RunTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_Display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QPA_GENERIC_PLUGINS"));
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool TWalkedConsole::Grab(const QString &path)
{
    return RunTool(QDir(m_Build).filePath(QStringLiteral("bin/screen_grab")),
                   {path, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("800"), QStringLiteral("480")});
}

QImage TWalkedConsole::Grab()
{
    const QString path = QDir(m_Folder).filePath(QStringLiteral("grab.png"));
    QFile::remove(path);
    return Grab(path) ? QImage(path) : QImage();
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

void TWalkedConsole::MoveTo(const QPoint &at)
{
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

void TWalkedConsole::Release()
{
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
}

void TWalkedConsole::Key(const QString &keys)
{
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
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
