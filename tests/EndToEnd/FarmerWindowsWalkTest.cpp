#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

using namespace Walking;

namespace {

class FarmerWindowsWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, Session(), m_Pictures);
    }

    // Each test's console keeps its drive, its widget list and its pictures apart: the
    // tests run side by side, and one starting would clear another's folder. The start
    // of the test's name tells them apart and keeps the paths below the folder short.
    static QString Session()
    {
        return QStringLiteral("walk-farmer-")
            + QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()).left(12);
    }

    // The console started, its notice acknowledged and its start alarms put away.
    void StartAtTheMap()
    {
        ASSERT_TRUE(m_Console.Start());
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    }

    // Opens the menu from the menu column and presses its element once it stands still
    // and is offered.
    void PressInMenu(const char *menu, const char *element)
    {
        TShownWidgets widgets = m_Console.Widgets();
        const SShownWidget *opener = FindElement(widgets, QLatin1String(menu));
        ASSERT_NE(opener, nullptr) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*opener));
        ASSERT_TRUE(m_Console.WaitUntilStill(QLatin1String(element), widgets, true))
            << element << " is not offered: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*FindElement(widgets, QLatin1String(element))));
    }

    // Presses the navigation button and waits for its window.
    void Open(const char *button, const char *window, TShownWidgets *widgets)
    {
        *widgets = m_Console.Widgets();
        const SShownWidget *shown = FindElement(*widgets, QLatin1String(button));
        ASSERT_NE(shown, nullptr) << Describe(*widgets).toStdString();
        m_Console.Tap(Centre(*shown));
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return now.Find(QLatin1String(window)); },
                                      widgets))
            << window << " does not open: " << Describe(*widgets).toStdString();
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), Session()};
};

// The value a page of label and value rows shows under the label; empty when the label
// is not shown.
QString ValueUnder(const TShownWidgets &widgets, const QString &label)
{
    bool next = false;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type != QLatin1String("QListWidgetItem"))
            continue;
        if (next)
            return widget.text;
        next = widget.text == label;
    }
    return QString();
}

// The figure a value text starts with; -1 for a text that is no figure ("---").
double Figure(const QString &text)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d+(\\.\\d+)?)")).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

// The x of the guideline's yellow on the picture's row that lies nearest the x given; -1
// when the row shows none.
int GuidelineNear(const QImage &picture, int y, int x)
{
    int nearest = -1;
    for (int at = 0; at < picture.width(); ++at) {
        const QColor colour = picture.pixelColor(at, y);
        const bool yellow = colour.red() > 180 && colour.green() > 180 && colour.blue() < 120;
        if (yellow && (nearest < 0 || std::abs(at - x) < std::abs(nearest - x)))
            nearest = at;
    }
    return nearest;
}

} // namespace

// The operator records the field's boundary while the drive works the job and opens Job
// Information: it shows the area the job has worked, of the boom it counts, a distance
// and a boundary area where it showed "---" before; every tab has a face and no label is
// cut. Once the boundary is closed, the window shows the area it encloses.
TEST_F(FarmerWindowsWalk, JobInformationShowsTheWorkedAreaAndTheClosedBoundary)
{
    StartAtTheMap();
    ASSERT_FALSE(HasFatalFailure());
    PressInMenu("Guidance/FieldMenu", "Field/RecordFieldBoundary");
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    Open("Job Information", "TJobs", &widgets);
    ASSERT_FALSE(HasFatalFailure());
    const QString worked = QStringLiteral("AREA WORKED");
    ASSERT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) { return Figure(ValueUnder(now, worked)) > 0.0; }, &widgets, 180000))
        << ValueUnder(widgets, worked).toStdString();
    EXPECT_TRUE(ValueUnder(widgets, worked).endsWith(QLatin1String(" (Left)"))) << ValueUnder(widgets, worked).toStdString();
    const double travelled = Figure(ValueUnder(widgets, QStringLiteral("DISTANCE TRAVELLED")));
    EXPECT_GT(travelled, 0.0);
    EXPECT_EQ(Figure(ValueUnder(widgets, QStringLiteral("BOUNDARY AREA"))), 0.0) << "no boundary is closed yet";

    const QImage picture = m_Console.Grab();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("job-information.png")));
    const SShownWidget *window = widgets.Find(QStringLiteral("TJobs"));
    const SShownWidget *tabs = widgets.Find(QStringLiteral("TTabBar"));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(tabs, nullptr);
    int faces = 0;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("QPushButton") && tabs->area.contains(widget.area)) {
            ++faces;
            // A face shows something dark on its light button: its name or its picture.
            EXPECT_GT(ShareDarker(picture, widget.area.adjusted(3, 3, -3, -3), 90), 0.01)
                << "the tab " << widget.text.toStdString() << " has an empty face";
        }
        if (widget.type == QLatin1String("QListWidgetItem") && window->area.intersects(widget.area)) {
            EXPECT_FALSE(widget.text.endsWith(QChar(0x2026))) << widget.text.toStdString() << " is cut";
        }
    }
    EXPECT_GE(faces, 4);

    // The drive goes on until the boundary encloses ground: past its turn, or past its
    // restart at the beginning of the first pass.
    ASSERT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            return Figure(ValueUnder(now, QStringLiteral("DISTANCE TRAVELLED"))) > travelled + 450.0;
        },
        &widgets, 400000))
        << ValueUnder(widgets, QStringLiteral("DISTANCE TRAVELLED")).toStdString();
    // Back on the map, the recording keeps its pause and complete elements beside the
    // field menu.
    m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Guidance"))));
    const auto complete = [](const TShownWidgets &now) {
        const SShownWidget *element = now.FindNamed(QStringLiteral("Field/CompleteFieldBoundary"));
        return !now.Find(QStringLiteral("TJobs")) && element && element->enabled;
    };
    ASSERT_TRUE(m_Console.WaitFor(complete, &widgets)) << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Field/CompleteFieldBoundary"))));
    ASSERT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            const SShownWidget *element = now.FindNamed(QStringLiteral("Field/CompleteFieldBoundary"));
            return !element || !element->enabled;
        },
        &widgets))
        << Describe(widgets).toStdString();
    Open("Job Information", "TJobs", &widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) { return Figure(ValueUnder(now, QStringLiteral("BOUNDARY AREA"))) > 0.0; },
        &widgets))
        << ValueUnder(widgets, QStringLiteral("BOUNDARY AREA")).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("job-information-boundary.png")));
}

// The operator opens the manual AB line from the guideline menu and sets point A at the
// vehicle while the receiver of another maker reports its RTK fix: the point takes the
// vehicle's position and no accuracy warning is raised; Cancel puts the window away and
// leaves the map whole.
TEST_F(FarmerWindowsWalk, PointAIsSetAtTheVehicleOnTheReceiversFix)
{
    StartAtTheMap();
    ASSERT_FALSE(HasFatalFailure());
    PressInMenu("Guidance/GuidelineMenu", "Guidelines/ManualAB");
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.FindNamed(QStringLiteral("APointBtn")); },
                                  &widgets))
        << Describe(widgets).toStdString();
    const QString before = widgets.FindNamed(QStringLiteral("ALatBtn"))->text;
    m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("APointBtn"))));
    const auto set = [&](const TShownWidgets &now) {
        const SShownWidget *latitude = now.FindNamed(QStringLiteral("ALatBtn"));
        return (latitude && latitude->text != before) || now.Find(QStringLiteral("TStevraLineWarning"));
    };
    ASSERT_TRUE(m_Console.WaitFor(set, &widgets)) << before.toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("manual-ab-point-a.png")));
    EXPECT_FALSE(widgets.Find(QStringLiteral("TStevraLineWarning"))) << "the point is refused";
    // The drive runs north from 52.2 N.
    EXPECT_NEAR(widgets.FindNamed(QStringLiteral("ALatBtn"))->text.toDouble(), 52.202, 0.005);

    m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Cancel"))));
    EXPECT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            return !now.Find(QStringLiteral("TABLine")) && !now.Find(QStringLiteral("TStevraLineWarning"))
                && MainScreenWhole(now);
        },
        &widgets))
        << Describe(widgets).toStdString();
}

// The operator nudges the guideline from the nudge menu: the line moves on the map, and
// the nudged guideline may be saved.
TEST_F(FarmerWindowsWalk, NudgesMoveTheLineOnTheMapAndOfferItsSaving)
{
    StartAtTheMap();
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets = m_Console.Widgets();
    const SShownWidget *map = widgets.Find(QStringLiteral("TMapWidget"));
    ASSERT_NE(map, nullptr);
    // A row between the map's buttons and the vehicle, at the middle of the map, where the
    // vehicle drives on its line.
    const int row = map->area.top() + map->area.height() / 3;
    const int middle = map->area.center().x();
    const int before = GuidelineNear(m_Console.Grab(), row, middle);
    ASSERT_GE(before, 0) << "no guideline on the map";

    const SShownWidget *opener = FindElement(widgets, QStringLiteral("Guidance/NudgeMenu"));
    ASSERT_NE(opener, nullptr);
    m_Console.Tap(Centre(*opener));
    ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("Steering/Right"), widgets, true)) << Describe(widgets).toStdString();
    const SShownWidget *save = widgets.FindNamed(QStringLiteral("Steering/Save"));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->enabled) << "nothing nudged yet";
    // Fifteen nudges of the console's step of 0.1 m: 1.5 m, some four pixels on the map.
    const QPoint right = Centre(*widgets.FindNamed(QStringLiteral("Steering/Right")));
    for (int nudge = 0; nudge < 15; ++nudge)
        m_Console.Tap(right);
    EXPECT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            const SShownWidget *shown = now.FindNamed(QStringLiteral("Steering/Save"));
            return shown && shown->enabled;
        },
        &widgets))
        << "Save Nudged Guideline stays greyed";
    int after = before;
    EXPECT_TRUE(TestSupport::WaitUntil([&] {
        after = GuidelineNear(m_Console.Grab(), row, middle);
        return after >= 0 && std::abs(after - before) >= 3;
    })) << "the line stays at " << before << " (now " << after << ")";
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("nudged.png")));
}

// The operator presses the ISOBUS Universal Terminal button with no implement on the bus:
// the terminal's work area says so rather than staying black.
TEST_F(FarmerWindowsWalk, TheUniversalTerminalWithoutAnImplementIsNotBlack)
{
    StartAtTheMap();
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    Open("ISOBUS Universal Terminal", "TVirtualTerminal", &widgets);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.FindNamed(QStringLiteral("vt_widget")); },
                                  &widgets));
    const QRect area = widgets.FindNamed(QStringLiteral("vt_widget"))->area;
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return ShareDarker(m_Console.Grab(), area, 30) < 0.5; }))
        << "the terminal's work area is black";
    // Its notice is drawn in light letters on the work area.
    const QImage picture = m_Console.Grab();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("universal-terminal.png")));
    EXPECT_GT(1.0 - ShareDarker(picture, area, 200), 0.001) << "the work area shows no notice";
}

// With the large toolbar buttons the operator chose, the job menu holds more elements
// than fit above the dashboard: the operator draws it up with a finger until its last
// element, Data Exchange Menu, shows whole above the dashboard, and down again to its
// first; the drag presses none of them.
TEST_F(FarmerWindowsWalk, AMenuTallerThanItsRoomIsDrawnUpToItsLastElement)
{
    // The console ended once, its settings file then holding the large buttons, and started
    // again on the same drive.
    ASSERT_TRUE(m_Console.Start());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")}, true);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets = m_Console.Widgets();
    m_Console.Tap(Centre(*FindElement(widgets, QStringLiteral("Guidance/JobMenu"))));
    ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("Job/DataExchangeMenu"), widgets, true))
        << Describe(widgets).toStdString();
    const SShownWidget *menu = widgets.Find(QStringLiteral("TMenuToolbar"), QStringLiteral("JobMenu"));
    const SShownWidget *dashboard = widgets.Find(QStringLiteral("TDashboard"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(dashboard, nullptr);
    const QRect room = menu->area;
    const QRect strip = dashboard->area;
    const QString firstName = QStringLiteral("Job/Select");
    const QString lastName = QStringLiteral("Job/DataExchangeMenu");
    const SShownWidget *opened = widgets.FindNamed(firstName);
    ASSERT_NE(opened, nullptr);
    // The menu at its full length, its first and last elements as far apart as when it
    // opened: a menu left untouched hides, gathering its elements at its top, where the
    // last one shows whole as well.
    const int length = widgets.FindNamed(lastName)->area.top() - opened->area.top();
    const auto fullLength = [&](const TShownWidgets &now) {
        const SShownWidget *first = now.FindNamed(firstName);
        const SShownWidget *last = now.FindNamed(lastName);
        return first && last && last->area.top() - first->area.top() == length;
    };
    const auto whole = [&](const TShownWidgets &now) {
        const SShownWidget *last = now.FindNamed(lastName);
        return fullLength(now) && room.contains(last->area) && last->area.bottom() < strip.top();
    };
    const auto first = [&](const TShownWidgets &now) {
        return fullLength(now) && room.contains(now.FindNamed(firstName)->area);
    };
    ASSERT_FALSE(whole(widgets)) << "the menu fits; nothing to draw up";
    // One stroke of a finger from the element by the height; the console may take the
    // touch a good while after the tool sent it, so the walk waits until the menu has
    // followed the finger (the element stands elsewhere) or shows what is wanted.
    const auto stroke = [&](const SShownWidget &element, int height,
                            const std::function<bool(const TShownWidgets &)> &wanted) {
        const QString name = element.name;
        const QRect before = element.area;
        m_Console.Drag(Centre(element), Centre(element) + QPoint(0, height), 10);
        return m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *moved = now.FindNamed(name);
                return wanted(now) || (fullLength(now) && moved && moved->area != before);
            },
            &widgets);
    };
    // The element of the menu shown whole that lies highest (or lowest) in its room.
    const auto outermost = [&](bool highest) {
        const SShownWidget *found = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("TToolbarMenuElementButton") && room.contains(widget.area)
                && (!found || (widget.area.top() < found->area.top()) == highest))
                found = &widget;
        }
        return found;
    };
    // Drawn up from its middle element by two elements' height, and on by as many strokes
    // from its lowest element as its length takes.
    const SShownWidget *middle = widgets.FindNamed(QStringLiteral("Job/RecordJobDetails"));
    ASSERT_NE(middle, nullptr);
    const int pitch = middle->area.height();
    ASSERT_TRUE(stroke(*middle, -2 * pitch, whole)) << "the menu did not follow the finger: "
                                                    << Describe(widgets).toStdString();
    EXPECT_FALSE(widgets.Find(QStringLiteral("TRecordJobInfo"))) << "the drag pressed the element it started on";
    for (int more = 0; more < 3 && !whole(widgets); ++more) {
        const SShownWidget *lowest = outermost(false);
        ASSERT_NE(lowest, nullptr) << Describe(widgets).toStdString();
        ASSERT_TRUE(stroke(*lowest, -2 * pitch, whole)) << Describe(widgets).toStdString();
    }
    ASSERT_TRUE(whole(widgets)) << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("job-menu-drawn-up.png")));
    EXPECT_TRUE(widgets.FindNamed(lastName)->enabled);
    // Drawn back down, each stroke from the highest element shown whole, the menu shows
    // its first element again.
    for (int strokes = 0; strokes < 4 && !first(widgets); ++strokes) {
        const SShownWidget *highest = outermost(true);
        ASSERT_NE(highest, nullptr) << Describe(widgets).toStdString();
        ASSERT_TRUE(stroke(*highest, 2 * pitch, first)) << Describe(widgets).toStdString();
    }
    EXPECT_TRUE(first(widgets)) << Describe(widgets).toStdString();
}

// The operator opens GPS Information at its accuracy tab: the satellite count stands
// beside the satellites button's icon, not under it.
TEST_F(FarmerWindowsWalk, TheAccuracyTabShowsTheSatelliteCountBesideItsIcon)
{
    StartAtTheMap();
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    Open("GPS Information", "TGPS", &widgets);
    ASSERT_FALSE(HasFatalFailure());
    const SShownWidget *tab = widgets.FindNamed(QStringLiteral("GPS Accuracy"));
    ASSERT_NE(tab, nullptr) << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*tab));
    const auto counted = [](const TShownWidgets &now) {
        const SShownWidget *satellites = now.FindNamed(QStringLiteral("Satellites"));
        return satellites && satellites->text.toInt() > 0;
    };
    ASSERT_TRUE(m_Console.WaitFor(counted, &widgets)) << Describe(widgets).toStdString();
    const QRect button = widgets.FindNamed(QStringLiteral("Satellites"))->area;
    const QImage picture = m_Console.Grab();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("gps-accuracy.png")));
    // The icon takes the button's left; its light digits stand in the strip right of it.
    const QRect beside(button.left() + 52, button.top() + 4, button.width() - 54, button.height() - 8);
    EXPECT_GT(1.0 - ShareDarker(picture, beside, 170), 0.02) << "no count beside the icon";
}

// The operator opens the controlled-traffic menu: every element it shows has a face with
// its name, the two whose name the menu sets only later among them.
TEST_F(FarmerWindowsWalk, EveryControlledTrafficElementShowsItsName)
{
    StartAtTheMap();
    ASSERT_FALSE(HasFatalFailure());
    // The menu's elements, once the menu stands still.
    const auto elements = [](const TShownWidgets &now) {
        QVector<const SShownWidget *> found;
        const SShownWidget *menu = now.Find(QStringLiteral("TMenuToolbar"), QStringLiteral("ControlledTrafficMenu"));
        for (const SShownWidget &widget : now.All()) {
            if (menu && widget.type == QLatin1String("TToolbarMenuElementButton") && menu->area.intersects(widget.area))
                found << &widget;
        }
        return found;
    };
    // On a loaded machine the tap may come while the column still settles and be lost, or
    // land on an alarm raised meanwhile (its low resources), which lies over the top of the
    // screen and is put away first; a menu that opened meanwhile closes at the next tap on
    // its opener, so the wait for the menu standing still with all its elements is long
    // before the opener is tapped again.
    TShownWidgets widgets = m_Console.Widgets();
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        PutAwayTheAlarm(m_Console, widgets);
        widgets = m_Console.Widgets();
        const SShownWidget *opener = FindElement(widgets, QStringLiteral("Guidance/ControlledTrafficMenu"));
        ASSERT_NE(opener, nullptr) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*opener));
        TStillness stillness;
        shown = m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *shownNew = now.FindNamed(QStringLiteral("Guidelines/New"));
                const QVector<const SShownWidget *> all = elements(now);
                const bool faces = std::none_of(all.begin(), all.end(), [](const SShownWidget *widget) {
                    return widget->text.trimmed().isEmpty();
                });
                return stillness.Holds(shownNew && all.size() >= 4 && faces ? shownNew : nullptr);
            },
            &widgets, 60000);
    }
    if (!shown)
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("controlled-traffic-menu.png")));
    ASSERT_NE(widgets.FindNamed(QStringLiteral("Guidelines/New")), nullptr) << Describe(widgets).toStdString();
    const QVector<const SShownWidget *> shownElements = elements(widgets);
    for (const SShownWidget *widget : shownElements)
        EXPECT_FALSE(widget->text.trimmed().isEmpty()) << widget->name.toStdString() << " has an empty face";
    EXPECT_GE(shownElements.size(), 4);
    EXPECT_TRUE(shown) << "the menu does not stand still with its elements: " << Describe(widgets).toStdString();
    EXPECT_EQ(widgets.FindNamed(QStringLiteral("Guidelines/New"))->text, QStringLiteral("New Controlled Traffic Line"));
}
