#ifndef WALKEDCONSOLE_H
#define WALKEDCONSOLE_H

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

// One widget the console shows, as the widget-tree plug-in lists it.
struct SShownWidget
{
    QString type;
    QString name;
    QRect area;
    bool enabled = false;
    QString title;
    QString text;
    int depth = 0;
};

// What the console shows at one moment: its widgets, parents before children.
class TShownWidgets
{
public:
    explicit TShownWidgets(QVector<SShownWidget> widgets = {}) : m_Widgets(std::move(widgets)) {}

    const QVector<SShownWidget> &All() const { return m_Widgets; }
    // The first widget of the type (and name, when one is given); null for none.
    const SShownWidget *Find(const QString &type, const QString &name = QString()) const;
    // The first widget, of any type, whose name or text is the key.
    const SShownWidget *FindNamed(const QString &key) const;
    // Whether a widget inside the area shows a text that contains the words.
    bool ShowsTextWithin(const QRect &area, const QString &words) const;

private:
    QVector<SShownWidget> m_Widgets;
};

// The real console as the run command starts it, on a virtual display of the panel's
// size that this object runs, with the widget-tree plug-in loaded into it: the operator's
// taps go to the display, and what the console shows is read from the display's pictures
// and from the plug-in's lists.
class TWalkedConsole
{
public:
    // The build folder that holds the programs, the plug-in and the run command's helpers;
    // the session keeps what it writes in a folder of that name there, apart from others.
    explicit TWalkedConsole(const QString &build, const QString &session = QStringLiteral("walk"));
    ~TWalkedConsole();
    TWalkedConsole(const TWalkedConsole &) = delete;
    TWalkedConsole &operator=(const TWalkedConsole &) = delete;

    // Starts the display and the run command's session; false when either did not start.
    bool Start();
    // Ends the session as Ctrl-C does; its output, and whether it ended with the console's
    // exit code 6 after saving.
    bool Stop(QString *output);

    TShownWidgets Widgets();
    // Waits, with a generous time-out, until the console shows what the condition wants;
    // the last list seen is kept in last.
    bool WaitFor(const std::function<bool(const TShownWidgets &)> &condition, TShownWidgets *last = nullptr,
                 int timeoutMs = 30000);
    // A menu opening beside the column may still be settling into its place: waits until
    // its element stands still, the same in two views one after the other.
    bool WaitUntilStill(const QString &element, TShownWidgets &widgets);
    QImage Grab();
    bool Grab(const QString &path);
    void Tap(const QPoint &at);
    // A finger put down at the point, moved on the screen, and lifted.
    void Press(const QPoint &at);
    void MoveTo(const QPoint &at);
    void Release();
    void Key(const QString &keys);
    QString UserLog() const;
    // A file of the session's internal drive.
    QString DrivePath(const QString &path) const;

private:
    bool RunTool(const QString &program, const QStringList &arguments);

    QString m_Build;
    // The session's own folder, apart from the run command's and the other tests'.
    QString m_Folder;
    QString m_Display;
    QString m_TreeFile;
    QProcess m_Xvfb;
    QProcess m_Session;
};

#endif
