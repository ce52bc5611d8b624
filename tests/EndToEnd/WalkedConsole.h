#ifndef WALKEDCONSOLE_H
#define WALKEDCONSOLE_H

#include "TestSupport.h"
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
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
    // Its layout: the index of its parent in the list (-1 for a window), whether it takes
    // a touch, whether it shows a face (a text drawn, an icon or a picture), whether its
    // text is cut, where that text is drawn, and its area clipped by its parents.
    int parent = -1;
    bool interactive = false;
    bool face = true;
    bool cut = false;
    QRect textArea;
    QRect shownArea;
    // The pixel size of its text's font (0 unknown); and, where the list was measured, the
    // contrast of its text's ink on its background (0 unmeasured) with the two colours.
    int textPixels = 0;
    double contrast = 0;
    QString ink;
    QString background;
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
    // Whether a window stacked above the widget hides its middle: a later sibling of the
    // widget or of one of its parents (the list holds siblings bottom first). A notice
    // raised on the main screen while the setup window is open lies under that window: it
    // is there, but the operator neither sees nor touches it.
    bool IsCovered(const SShownWidget &widget) const;

private:
    QVector<SShownWidget> m_Widgets;
};

// The real console as the run command starts it, on a virtual display of the panel's
// size that this object runs, with the widget-tree plug-in loaded into it: the operator's
// taps go to the display, and what the console shows is read from the display's pictures
// and from the plug-in's lists.
// Whether an element stands still: the same place in every view for a third of a second,
// six frames of the setup menus' animation, and in three views at least. Two views one after
// the other can both fall between two frames, or into a pause a loaded machine makes in the
// animation, and a tap at that place then lands beside the element once it has moved on; a
// console starved of the processor answers seldom, and two views that far apart are not
// enough.
class TStillness
{
public:
    bool Holds(const SShownWidget *shown)
    {
        const QRect area = shown ? shown->area : QRect();
        if (!shown || area != m_Last || !m_Since.isValid()) {
            m_Last = area;
            m_Since.start();
            m_Seen = 1;
            return false;
        }
        ++m_Seen;
        return m_Since.elapsed() >= StillMs && m_Seen >= StillTrees;
    }

private:
    static constexpr int StillMs = 300;
    static constexpr int StillTrees = 3;
    QRect m_Last;
    QElapsedTimer m_Since;
    int m_Seen = 0;
};

class TWalkedConsole
{
public:
    // The build folder that holds the programs, the plug-in and the run command's helpers;
    // the session keeps what it writes in a folder of that name there, apart from others.
    // A seed names another console configuration of the run command (its --seed); the
    // panel is the display's size and the panel the console is laid out for (its --panel).
    explicit TWalkedConsole(const QString &build, const QString &session = QStringLiteral("walk"),
                            const QString &seed = QString(), const QSize &panel = QSize(800, 600));
    ~TWalkedConsole();
    TWalkedConsole(const TWalkedConsole &) = delete;
    TWalkedConsole &operator=(const TWalkedConsole &) = delete;

    // Starts the display and the run command's session; false when either did not start.
    bool Start();
    // Starts the session again on the same display and the internal drive the last one
    // left (the run command's AGTERM_KEEP_DRIVE), once that one has ended (Stop). Minutes
    // later starts it as if that long after: its receiver tells a time that much further
    // on (the session's AGTERM_RECEIVER_AHEAD), as the receiver would after the wait.
    bool Restart(int minutesLater = 0);
    // Whether the session started on a drive whose settings already hold that the clock
    // runs on the receiver's time (a former session took it): the console then does not
    // announce the local time again.
    bool StartedWithReceiverTime() const { return m_StartedWithReceiverTime; }
    // Ends the session as Ctrl-C does; its output, and whether it ended with the console's
    // exit code 6 after saving.
    bool Stop(QString *output);
    // Whether the session has ended (a console that could not start, or one stopped): a
    // wait for what it shows then gives up at once.
    bool Ended() const;
    // The console program the session runs now (the session's child of that name), 0 when
    // none runs: a test that signals the console itself, or reads what it was started with.
    qint64 ConsoleId() const;

    QSize Panel() const { return m_Panel; }
    // The whole panel, for what the console shows anywhere on it.
    QRect Screen() const { return QRect(QPoint(0, 0), m_Panel); }
    // What the console shows now; measured, also the colours its texts are drawn in.
    TShownWidgets Widgets(bool measured = false);
    // Waits, with a generous time-out, until the console shows what the condition wants;
    // the last list seen is kept in last.
    bool WaitFor(const std::function<bool(const TShownWidgets &)> &condition, TShownWidgets *last = nullptr,
                 int timeoutMs = 30000);
    // A menu opening beside the column may still be settling into its place: waits until
    // its element stands still, the same in two views one after the other (and enabled,
    // when asked).
    bool WaitUntilStill(const QString &element, TShownWidgets &widgets, bool enabled = false);
    QImage Grab();
    bool Grab(const QString &path);
    void Tap(const QPoint &at);
    // A finger put down at the point and held, then lifted.
    void Press(const QPoint &at);
    void Release();
    // A finger put down, moved in even steps and lifted by one tool run: no gap between the
    // press and the first move, which a loaded console would take for a held press.
    void Drag(const QPoint &from, const QPoint &to, int steps);
    void Key(const QString &keys);
    // The text typed on the keyboard, key by key, into what has the focus.
    void Type(const QString &text);
    QString UserLog() const;
    // A file of the session's internal drive.
    QString DrivePath(const QString &path) const;
    // The X display the console shows on.
    QString DisplayName() const { return m_Display; }

    // The remote view's display server and X display the console looks at from its next
    // start (a test's own); until they are given, a port and a display of its own where
    // nothing answers.
    void SetRemoteView(const QString &server, const QString &display)
    {
        m_RemoteViewServer = server;
        m_RemoteViewDisplay = display;
    }
    QString RemoteViewDisplay() const
    {
        return m_RemoteViewDisplay.isEmpty() ? m_RemoteView.Display() : m_RemoteViewDisplay;
    }
    // The program name its remote-view application is started under, of this console's own.
    QString RemoteViewProgram() const { return m_RemoteView.Program(); }

private:
    bool RunTool(const QString &program, const QStringList &arguments);
    bool StartSession(bool keepDrive);

    QString m_Build;
    QString m_Seed;
    bool m_StartedWithReceiverTime = false;
    // How far the session's receiver tells the time ahead of the system's, in seconds.
    int m_ReceiverAhead = 0;
    QSize m_Panel;
    // The session's own folder, apart from the run command's and the other tests'.
    QString m_Folder;
    QString m_Display;
    QElapsedTimer m_LastGrab;
    QString m_TreeFile;
    TestSupport::ChildProcess m_Xvfb;
    TestSupport::OwnRemoteView m_RemoteView;
    QString m_RemoteViewServer;
    QString m_RemoteViewDisplay;
    QProcess m_Session;
};

// Walking a console as an operator does: steps that press an element and check what it
// opens, and the way back to the map after each.
namespace Walking {

// What a step expects of the element it presses.
enum class EOutcome
{
    // The element is shown but not offered: it is greyed out and presses do nothing.
    Disabled,
    // The element is offered; it runs a function of the console (records, nudges,
    // clears), which the walk does not press.
    Offered,
    // The press shows the window, of that class and with that title.
    Window,
    // The press opens the menu of that name beside the menu column.
    Menu,
};

// One step of a walk. The element is found by its object name or its text; a step of
// a menu's element first opens the menu from the menu column, or walks the elements of a
// path joined by ">" one after the other (the setup window and its menus); after an
// element of the setup menus, the next is pressed in the menu that element opened, by its
// caption before its key, whatever other menus show one of the name. A window is
// put away again by its closing button (by text; several joined by ">" are tapped in
// turn), or else by the Guidance button, and then the main screen must be whole again.
struct SStep
{
    const char *element;
    const char *menu;
    EOutcome outcome;
    const char *shows;
    const char *title;
    const char *close;
};

constexpr const char *Column = nullptr;

bool OnPath(const char *program);
// Skips the test (GTEST_SKIP in the caller) when a program the walk needs is missing;
// the missing program's name, or empty.
QString MissingProgram();
// The share of the area's pixels darker than the lightness.
double ShareDarker(const QImage &picture, const QRect &area, int lightness);
// How many different colours every second pixel of the area shows, up to ColoursCounted:
// one or two for an empty face.
constexpr int ColoursCounted = 32;
int Colours(const QImage &picture, const QRect &area);
// The main screen is whole: the map, the dashboard strip with its blocks and the menu
// column, each drawn.
bool MainScreenWhole(const TShownWidgets &widgets);
// The buttons and menus shown, for a failure's message.
QString Describe(const TShownWidgets &widgets);
// The file a step's picture is kept in: the element's name, its levels joined by "-".
QString PictureName(QString element);
QPoint Centre(const SShownWidget &widget);
// The element of that name or text: of the setup menus' elements of that name, the one
// of the deepest menu shown (the lowest level of the stack); else the first one offered
// outside the alarm bar, or the first one.
const SShownWidget *FindElement(const TShownWidgets &widgets, const QString &key);
// The value button of the property row whose label reads the text (the button a touch
// opens the row's editor or list with); null when none shows.
const SShownWidget *RowValue(const TShownWidgets &widgets, const QString &label);

// The operator reads the legal notice to its end and acknowledges it; then the main
// screen is whole. Its picture is kept as legal.png; widgets holds the main screen.
void AcknowledgeTheNotice(TWalkedConsole &console, const QDir &pictures, TShownWidgets *widgets = nullptr);
// Waits for the window of that class, taps its button of that text and waits until the
// window has gone: a notice the operator acknowledges before anything else.
void AcknowledgeWindow(TWalkedConsole &console, const QString &type, const QString &button);
// Waits for the alarms the console raises at its start (such as its time taken from GPS),
// by their texts, and puts each away with its Hide button, so that they cover nothing the
// walk presses; another alarm shown on the way is put away too.
void HideTheStartAlarms(TWalkedConsole &console, const QStringList &alarms);
// The session ended as Ctrl-C does and started again on the drive it left; its notice is
// acknowledged and the alarms it raises at its start are put away. With largeMenuButtons
// the settings file holds the large menu buttons for the new start.
void RestartAtTheMap(TWalkedConsole &console, const QDir &pictures, const QStringList &alarms,
                     bool largeMenuButtons = false);
// Back to the map with the Guidance button; the main screen must be whole.
void BackToTheMap(TWalkedConsole &console, const char *after);
// Walks one step and comes back to the map; the window's picture goes to the folder.
void WalkStep(TWalkedConsole &console, const SStep &step, const QDir &pictures);
// Walks a window step's path and taps its element, and leaves the window it opens open:
// shown holds what the console shows with it.
void OpenStepWindow(TWalkedConsole &console, const SStep &step, TShownWidgets &shown);
// The folder of a session's pictures in the build folder's "pictures", emptied of an
// earlier run's; false when it cannot be made.
bool FreshPictures(const QDir &build, const QString &session, QDir &pictures);
// A walk fixture's first step in its SetUp: skips the test when a program the walk needs
// is missing, else makes the session's pictures folder, emptied of an earlier run's (the
// test fails when it cannot). A SetUp that goes on after it returns first when the test
// is skipped or has failed.
void ReadyToWalk(const QDir &build, const QString &session, QDir &pictures);
// Opens the menu from the menu column and waits until its element is offered and stands
// still; widgets then holds what the console shows. A menu left open closes at the tap on
// its opener: it is tapped again, three times at most. When the element is not offered,
// the screen's picture goes to the folder.
void OpenInMenu(TWalkedConsole &console, const QString &menu, const QString &element, const QDir &pictures,
                TShownWidgets &widgets);
// Opens the menu as OpenInMenu does and presses the element.
void PressInMenu(TWalkedConsole &console, const QString &menu, const QString &element, const QDir &pictures);

// Opens a setup page by the navigation bar's Setup and the setup contents along the
// step's path (whose first level, "Setup", is that button), or takes it as shown where the
// setup window comes back on the page it showed last; widgets then holds the page.
void OpenSetupPage(TWalkedConsole &console, const SStep &page, TShownWidgets &widgets);
// An alarm that the console shows in its bar is put away with its Hide button, and the
// bar awaited to go or show another, and so is the master switch's status by its tick;
// nothing when neither shows.
void PutAwayTheAlarm(TWalkedConsole &console, const TShownWidgets &widgets);
// The master switch's status window is put away by its tick, the left of its two buttons
// (the other opens the alarms), and awaited to go; nothing when it does not show.
void PutAwayTheMasterStatus(TWalkedConsole &console);
// Leaves the setup page by Menu for the contents, and the setup window by its Exit; the
// main screen must be whole again.
void LeaveSetupPage(TWalkedConsole &console);
// What the settings files (.ini) of the console's internal drive hold, outside its jobs'
// folders (a job's file keeps its running figures): each file's path there, "=", a key
// and its value, one entry per key.
QStringList SettingsHeld(const TWalkedConsole &console);

// The keys typed one after the other on the keypad lying in the area, each once the one
// before shows in its field, and then its closing key (OK, or Cancel to leave it).
void TypeOnKeypad(TWalkedConsole &console, const QRect &pad, const QString &typed, TShownWidgets &widgets,
                  const QString &closing = QStringLiteral("OK"));
// The open text editor (the one that shows the on-screen keyboard), its field and its keys;
// false, and all null, when none is open.
bool OpenTextEditor(const TShownWidgets &widgets, const SShownWidget **editor, const SShownWidget **field,
                    const SShownWidget **keys);
// The text typed on the open text editor's on-screen keyboard in place of what its field
// held, key by key (Shift for a capital), until the field shows it (or what it shows of a
// text longer than it takes); then its closing button (its OK, or Cancel to leave it) is
// tapped.
void TypeOnTheKeyboard(TWalkedConsole &console, const QString &text, TShownWidgets &widgets,
                       const QString &closing = QStringLiteral("TextEditOK"), const QString &shows = QString());
// The text typed on the open text editor's keyboard after what its field holds, which
// stays; the field must then show what it held and the text; then OK is tapped.
void TypeAfterTheHeldText(TWalkedConsole &console, const QString &text, const QString &shows, TShownWidgets &widgets);

} // namespace Walking

#endif
