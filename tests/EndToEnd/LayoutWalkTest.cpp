#include "LayoutCheck.h"
#include "TestSupport.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace layout_walk_test {

using namespace Walking;

namespace {

// The pages and windows an operator walks, one group per console start: each row opens
// what its step names and is checked there, on each panel, for texts that are cut,
// controls lying over one another, texts too small or too faint, empty faces and a work
// area left black. A page that gets built is one row more.
struct SLayoutGroup
{
    const char *name;
    const char *seed;
    std::vector<SStep> rows;
    // Whether the console first asks to acknowledge its NH3 tank.
    bool nh3 = false;
    // The buttons (or a choice list's options) pressed one after the other in the window
    // of the group's last row, each page they lead to checked too (a wizard's steps).
    std::vector<const char *> onward = {};
    // Whether the walk then turns the guidance's reverse detection on, which puts the
    // manual forward/reverse button on the permanent toolbar in the screen's corner, and
    // opens the group's windows again beside it.
    bool reverseDetection = false;
};

const std::vector<SLayoutGroup> Groups = {
    {"navigation", nullptr,
     {
         {"GPS Information", Column, EOutcome::Window, "TGPS", "GPS Position", nullptr},
         {"GPS Accuracy", "GPS Information", EOutcome::Window, "TGPS", "GPS", nullptr},
         {"Satellites", "GPS Information>GPS Accuracy", EOutcome::Window, "TSatellites", "Satellites",
          "Close Satellites"},
         {"Auto Section Control", Column, EOutcome::Window, "TASCSetup", "Auto Section Control", nullptr},
         {"System Information", Column, EOutcome::Window, "TSystemInfomation", "System Information", nullptr},
         {"System Diagnostics", Column, EOutcome::Window, "TDiagnosticsFullView", "Console Diagnostics", nullptr},
         // Its small window in the strip, each of its tabs, and its own close.
         {"MinimiseView", "System Diagnostics", EOutcome::Window, "TDiagnostics", "Diagnostics", nullptr},
         {"DiagnosticsTab1", "System Diagnostics>MinimiseView", EOutcome::Window, "TDiagnostics",
          "Console Diagnostics", nullptr},
         {"DiagnosticsTab2", "System Diagnostics>MinimiseView", EOutcome::Window, "TDiagnostics", "Trouble Codes",
          nullptr},
         {"DiagnosticsTab4", "System Diagnostics>MinimiseView", EOutcome::Window, "TDiagnostics", "Performance",
          nullptr},
         {"DiagnosticsTab0", "System Diagnostics>MinimiseView", EOutcome::Window, "TDiagnostics", "Memory Usage",
          "MiniViewClose"},
         // A full view opened over the small window in the strip lies over it.
         {"System Information", "System Diagnostics>MinimiseView", EOutcome::Window, "TSystemInfomation",
          "System Information", nullptr},
         {"Job Information", Column, EOutcome::Window, "TJobs", "Job Statistics", nullptr},
         {"Inventory Manager", Column, EOutcome::Window, "TInventoryManager", "Inventory Manager", nullptr},
         {"Camera Display", Column, EOutcome::Window, "TCameraFullView", "Camera 1", nullptr},
         {"ISOBUS Universal Terminal", Column, EOutcome::Window, "TVirtualTerminal", "", nullptr},
         {"Cropvane", Column, EOutcome::Window, "TCropvaneMiniView", "Login", nullptr},
         // Named by its number until its application names it; it says why it shows no picture.
         {"NavExtApp0", Column, EOutcome::Window, "TVncFullView", "", nullptr},
     },
     false,
     {},
     true},
    {"menus", nullptr,
     {
         {"Guidance/FieldMenu", Column, EOutcome::Menu, "FieldMenu", nullptr, nullptr},
         {"Guidance/JobMenu", Column, EOutcome::Menu, "JobMenu", nullptr, nullptr},
         {"Guidance/GuidelineMenu", Column, EOutcome::Menu, "GuidelineMenu", nullptr, nullptr},
         {"Guidance/ControlledTrafficMenu", Column, EOutcome::Menu, "ControlledTrafficMenu", nullptr, nullptr},
         {"Guidance/NudgeMenu", Column, EOutcome::Menu, "NudgeMenu", nullptr, nullptr},
         // Its guidance modes open beside the controlled-traffic menu, not over the map's buttons.
         {"Guidelines/ChangeGuidanceModeMenu", "Guidance/ControlledTrafficMenu", EOutcome::Menu,
          "ControlledTrafficModeMenu", nullptr, nullptr},
         {"Guidance/QuickStart", Column, EOutcome::Window, "TQuickStartStatus", "Quick Start", "OK"},
         {"Field/SelectField", "Guidance/FieldMenu", EOutcome::Window, "TSelectFile", "Select Field", "Cancel"},
         {"Field/NewField", "Guidance/FieldMenu", EOutcome::Window, "TNewField", "New Field", "Cancel"},
         {"Field/AddFlagPoint", "Guidance/FieldMenu", EOutcome::Window, "TFlagPointTask", "Add Flag Point", "Cancel"},
         {"Field/BoundaryRecordingOffset", "Guidance/FieldMenu", EOutcome::Window, "TBoundaryOffset",
          "Boundary Offset", "Cancel"},
         {"Job/Select", "Guidance/JobMenu", EOutcome::Window, "TSelectFile", "Select Job", "Cancel"},
         {"Job/RecordJobDetails", "Guidance/JobMenu", EOutcome::Window, "TJobInfoEdit", "Record Job Info", "Cancel"},
         {"Guidelines/Select", "Guidance/GuidelineMenu", EOutcome::Window, "TSelectFile", "Select AB Line", "Cancel"},
         {"Guidelines/NewABLine", "Guidance/GuidelineMenu", EOutcome::Window, "TNewFile", "New Guideline", "Cancel"},
         {"Guidelines/ManualAB", "Guidance/GuidelineMenu", EOutcome::Window, "TABLine", "Manual AB Line", "Cancel"},
     }},
    {"setup", nullptr,
     {
         {"Setup", Column, EOutcome::Window, "TSetupManager", "Setup", "Exit Setup Manager"},
         {"Lightbar", "Setup>User", EOutcome::Window, "TLightbarWidth", "Lightbar Setup", "Exit Setup"},
         {"Access Level", "Setup>User", EOutcome::Window, "TUserAccessLevel", "User Access Level", "Exit Setup"},
         {"Environment", "Setup>User", EOutcome::Window, "TEnvironment", "Environment Setup", "Exit Setup"},
         {"Language", "Setup>User>Region", EOutcome::Window, "TLanguage", "Select Language", "Exit Setup"},
         {"Units", "Setup>User>Region", EOutcome::Window, "TUnitsSetup", "Regional Units", "Exit Setup"},
         {"Time/Date", "Setup>User>Region", EOutcome::Window, "TTimeDateSetup", "Time/Date Setup", "Exit Setup"},
         {"Receiver", "Setup>System>GPS", EOutcome::Window, "TGPSReceiver", "GPS Receiver Selection", "Exit Setup"},
         {"Radar", "Setup>System>GPS", EOutcome::Window, "TRadar", "Radar Output Setup", "Exit Setup"},
         {"UT", "Setup>System>ISOBUS", EOutcome::Window, "TVirtualTerminalSetup", "Terminal Setup", "Exit Setup"},
         {"Console", "Setup>System>Features", EOutcome::Window, "TSelectFeatureConsole", "Console Features", "Exit Setup"},
         {"General", "Setup>System>Alarms", EOutcome::Window, "TGeneralAlarmSetup", "General Alarm Setup", "Exit Setup"},
         {"Utilities", "Setup>System", EOutcome::Window, "TUtilities", "Utilities", "Exit Setup"},
         {"Geometry", "Setup>Vehicle", EOutcome::Window, "TVehicleSetup", "Vehicle Geometry", "Exit Setup"},
         {"Geometry", "Setup>Implement", EOutcome::Window, "TImplement", "Implement Geometry", "Exit Setup"},
         {"Sections", "Setup>Implement>Section Control", EOutcome::Window, "TASCSections", "Section Setup", "Exit Setup"},
         {"Timing", "Setup>Implement>Section Control", EOutcome::Window, "TASCTiming", "Controller Setup", "Exit Setup"},
     }},
    // The seeder console's implement menu holds two rows of items.
    {"seeder", "seeder",
     {
         {"Tank", "Setup>Implement>Seeder>Granular", EOutcome::Window, "TSeederGranularSettingsTank", "Tank Setup",
          "Exit Setup"},
         {"Speed Source", "Setup>Implement>Seeder", EOutcome::Window, "TSpeedSetup", "Speed Setup", "Exit Setup"},
         {"Fans", "Setup>Implement>Seeder", EOutcome::Window, "TSeederSettingsFan", "Fan Setup", "Exit Setup"},
         {"Sensors", "Setup>Implement>Seeder>Accessories", EOutcome::Window, "TSensorSetup", "Sensor Setup",
          "Exit Setup"},
         {"Seeder", "Setup>System>Alarms", EOutcome::Window, "TSeederAlarmSetup", "Seeder Alarm Setup", "Exit Setup"},
     },
     true},
    // The harvester console: the yield monitor's window from its navigation button, each
    // of its tabs, the section control window and the harvester's own setup pages.
    {"harvester", "harvester",
     {
         {"NavYieldMonitor", Column, EOutcome::Window, "TYieldMonitorControllerMiniView", "Current",
          "NavYieldMonitor"},
         {"HarvestTotals", "NavYieldMonitor", EOutcome::Window, "TYieldMonitorControllerMiniView", "Job Totals",
          "NavYieldMonitor"},
         {"HarvestSubTotals1", "NavYieldMonitor", EOutcome::Window, "TYieldMonitorControllerMiniView",
          "Sub Totals 1", "NavYieldMonitor"},
         {"HarvestSubTotals2", "NavYieldMonitor", EOutcome::Window, "TYieldMonitorControllerMiniView",
          "Sub Totals 2", "NavYieldMonitor"},
         {"HarvestSubTotals3", "NavYieldMonitor", EOutcome::Window, "TYieldMonitorControllerMiniView",
          "Sub Totals 3", "NavYieldMonitor"},
         {"HarvestValues", "NavYieldMonitor", EOutcome::Window, "TYieldMonitorControllerMiniView", "Current",
          "NavYieldMonitor"},
         {"Auto Section Control", Column, EOutcome::Window, "TASCSetup", "Auto Section Control", nullptr},
         {"Yield Monitor", "Setup>Implement>Harvester", EOutcome::Window, "THarvesterSettingsYield",
          "Yield Monitor Setup", "Exit Setup"},
         {"Settings", "Setup>Implement>Harvester", EOutcome::Window, "TISOBUSImpFunctionSettings",
          "Harvester Setup", "Exit Setup"},
         {"Harvester", "Setup>System>Alarms", EOutcome::Window, "THarvesterAlarmSetup", "Harvester Alarm Setup",
          "Exit Setup"},
     }},
    // The implement setup wizard of a console whose implement is not set up yet.
    {"wizard", "unset",
     {
         {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetupWizard", "New Implement Setup",
          "Cancel>Exit Setup"},
     },
     false,
     {"Next", "Next"}},
    // The same wizard walked to a spreader switched by the makers' ECU: choices made on its
    // lists, and the summary of its bin ECUs with their table.
    {"binecus", "unset",
     {
         {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetupWizard", "New Implement Setup",
          "Cancel>Exit Setup"},
     },
     false,
     {"None", "Section Control and Rate Control", "Next", "Next", "Sprayer", "Spreader", "Next", "Next", "Next",
      "Next"}},
};

// The windows of seeded consoles whose texts were cut, lay over one another or faded
// into their ground, each group on a console start of its own.
const std::vector<SLayoutGroup> SeededTextGroups = {
    // The task-data menu of a console keeping its jobs as task data, every element in
    // sight; its import, a farm office's task data on the USB drive: the file navigator,
    // then the list of task data files with the chosen file's information and the import
    // mode.
    {"taskdata", "taskdata",
     {
         {"Guidance/TaskDataMenu", Column, EOutcome::Menu, "TaskDataJobMenu", "TaskData/StartStop", nullptr},
         {"TaskData/ImportTaskData", "Guidance/TaskDataMenu>TaskData/DataExchangeMenu", EOutcome::Window,
          "TImportTaskData", "Import Task Data From USB", nullptr},
     },
     false,
     {"Toggle view between file system navigator and task data file list"}},
    // The third levels of the set-up sprayer's implement menu, whose items are narrowed to
    // fit the panel's width, each with its longest caption.
    {"sprayermenus", "sprayer",
     {
         {"Sprayer", "Setup>Implement", EOutcome::Menu, "TConfigMenuElement", "Pressure Control", "Exit Setup Manager"},
         {"ECU", "Setup>Implement", EOutcome::Menu, "TConfigMenuElement", "ECU Simulation", "Exit Setup Manager"},
     }},
    // The seeder's implement menu of many items, and its seeder menu below it.
    {"seedermenus", "seeder",
     {
         {"Implement", "Setup", EOutcome::Menu, "TConfigMenuElement", "Operator Inputs", "Exit Setup Manager"},
         {"Seeder", "Setup>Implement", EOutcome::Menu, "TConfigMenuElement", "Speed Source", "Exit Setup Manager"},
     },
     true},
    // The seeder's ECU with its tanks, and the user controls of each access level.
    {"seederpages", "seeder",
     {
         {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetup", "ECU Setup", "Exit Setup"},
         {"User Controls", "Setup>User", EOutcome::Window, "TUserControls", "User Controls", "Exit Setup"},
     },
     true},
};

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

// An area as x,y wxh, for a failure's message.
QString Place(const QRect &area)
{
    return QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
}

// The windows whose every figure is a quantity, stated with its unit.
const QStringList WindowsOfQuantities = {QStringLiteral("TJobs"), QStringLiteral("TDiagnosticsFullView")};

struct SLayoutWalk
{
    QSize panel;
    const SLayoutGroup *group;
};

std::vector<SLayoutWalk> Walks()
{
    std::vector<SLayoutWalk> walks;
    for (const QSize &panel : Panels) {
        for (const std::vector<SLayoutGroup> *groups : {&Groups, &SeededTextGroups}) {
            for (const SLayoutGroup &group : *groups)
                walks.push_back({panel, &group});
        }
    }
    return walks;
}

class LayoutWalk : public ::testing::TestWithParam<SLayoutWalk>
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, Session(), m_Pictures);
    }

    static QString Session()
    {
        const SLayoutWalk &walk = GetParam();
        return QStringLiteral("layout-%1-%2x%3")
            .arg(QLatin1String(walk.group->name))
            .arg(walk.panel.width())
            .arg(walk.panel.height());
    }

    // The layout of what the console shows now, once it has settled, checked with the
    // colours of its texts measured; the picture kept under the name.
    void Check(const char *what, const TShownWidgets &widgets)
    {
        // An alarm that comes meanwhile (a loaded machine holds the drive's replay back
        // until the receiver counts as lost) lies over the foot of any page: it is put
        // away, as the operator would, before the page is measured. The start's alarm is
        // measured as it shows.
        if (!m_MeasuringTheAlarm)
            HideTheStartAlarms(m_Console, {});
        const TShownWidgets measured = m_Console.Widgets(true);
        const QStringList faults = Layout::Faults(measured.All().isEmpty() ? widgets : measured, m_Console.Screen());
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(what))));
        EXPECT_TRUE(faults.isEmpty()) << what << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }

    // The step's window, open: the screen once it stands still.
    TShownWidgets Settled(const std::function<bool(const TShownWidgets &)> &open)
    {
        TShownWidgets widgets;
        Layout::TSettling settling;
        QElapsedTimer clock;
        clock.start();
        m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const bool still = settling.Holds(now, clock.elapsed());
                return open(now) && still;
            },
            &widgets);
        return widgets;
    }

    // The texts shown inside the area, in the order listed.
    static QString TextsWithin(const TShownWidgets &widgets, const QRect &area)
    {
        QStringList texts;
        for (const SShownWidget &widget : widgets.All()) {
            if (area.contains(widget.area) && !widget.text.isEmpty())
                texts << widget.text;
        }
        return texts.join(QLatin1Char('\n'));
    }

    // The window's button of that caption, the last listed (the one drawn on top).
    static const SShownWidget *ButtonWithin(const TShownWidgets &widgets, const QRect &area, const QString &caption)
    {
        const SShownWidget *found = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            // A choice list's option is a row named by its text.
            const bool named = widget.text == caption
                || (widget.type == QLatin1String("ShownRow") && widget.name == caption);
            if (widget.interactive && widget.enabled && named && area.contains(widget.area))
                found = &widget;
        }
        return found;
    }

    // A menu of the setup contents, opened along its path: once its element (the step's
    // title) stands still, no text on the screen is cut and every element of that menu
    // lies whole on the panel; then the setup window is left by the step's close.
    void CheckSetupMenu(const SStep &step, TShownWidgets &widgets)
    {
        const QString key = QString::fromLatin1(step.title);
        ASSERT_TRUE(m_Console.WaitUntilStill(key, widgets, true))
            << step.element << " opens no menu with " << step.title << ": " << Describe(widgets).toStdString();
        widgets = Settled([&](const TShownWidgets &now) { return FindElement(now, key) != nullptr; });
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(step.menu) + QLatin1Char('>')
                                                       + QString::fromLatin1(step.element))));
        const SShownWidget *item = FindElement(widgets, key);
        ASSERT_NE(item, nullptr);
        const QStringList cut = Layout::CutTexts(widgets, m_Console.Screen());
        EXPECT_TRUE(cut.isEmpty()) << step.element << ":\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("TConfigMenuElement") && widget.parent == item->parent)
                EXPECT_TRUE(m_Console.Screen().contains(widget.area))
                    << step.element << ": \"" << widget.text.toStdString() << "\" at " << Place(widget.area).toStdString()
                    << " runs off the panel";
        }
        const QString close = QString::fromLatin1(step.close);
        ASSERT_TRUE(m_Console.WaitUntilStill(close, widgets, true)) << "no " << step.close;
        m_Console.Tap(Centre(*FindElement(widgets, close)));
    }

    // A menu beside the column whose row names its last element (its title) shows every
    // element whole, above the dashboard, to be touched where it stands: none lies a
    // scroll away.
    void CheckMenuWhole(const SStep &step, const TShownWidgets &widgets)
    {
        ASSERT_NE(FindElement(widgets, QString::fromLatin1(step.title)), nullptr)
            << step.element << " shows no " << step.title << ": " << Describe(widgets).toStdString();
        const QVector<SShownWidget> &all = widgets.All();
        const SShownWidget *menu = widgets.Find(QStringLiteral("TMenuToolbar"), QString::fromLatin1(step.shows));
        const SShownWidget *dashboard = widgets.Find(QStringLiteral("TDashboard"));
        ASSERT_TRUE(menu && dashboard) << Describe(widgets).toStdString();
        const int index = int(menu - all.data());
        const QRect room(0, 0, m_Console.Panel().width(), dashboard->area.top());
        for (const SShownWidget &widget : all) {
            int up = widget.parent;
            while (up >= 0 && up != index)
                up = all.at(up).parent;
            if (up != index || widget.type != QLatin1String("TToolbarMenuElementButton"))
                continue;
            EXPECT_TRUE(widget.shownArea == widget.area && room.contains(widget.area))
                << step.element << ": \"" << widget.text.toStdString() << "\" (" << widget.name.toStdString()
                << ") at " << Place(widget.area).toStdString() << " shows " << Place(widget.shownArea).toStdString()
                << " of it, above the dashboard at y " << room.bottom() + 1;
        }
    }

    // Each button pressed in the window that shows, and the page it leads to checked.
    void WalkOnward(const SStep &step, const std::vector<const char *> &onward, TShownWidgets widgets)
    {
        const QString shows = QString::fromLatin1(step.shows);
        for (size_t at = 0; at < onward.size(); ++at) {
            const SShownWidget *window = widgets.Find(shows);
            ASSERT_NE(window, nullptr) << step.shows << " is gone";
            const QRect area = window->area;
            const QString caption = QString::fromLatin1(onward[at]);
            const SShownWidget *button = ButtonWithin(widgets, area, caption);
            ASSERT_NE(button, nullptr) << step.shows << " offers no " << onward[at] << ": " << Describe(widgets).toStdString();
            const QString before = TextsWithin(widgets, area);
            m_Console.Tap(Centre(*button));
            widgets = Settled([&](const TShownWidgets &now) { return now.Find(shows) && TextsWithin(now, area) != before; });
            ASSERT_NE(TextsWithin(widgets, area), before) << onward[at] << " leads nowhere";
            const QByteArray name = QStringLiteral("%1 %2 %3").arg(QLatin1String(step.element), caption).arg(at + 1).toLatin1();
            // An open choice list lies over the page until a choice is made.
            if (!widgets.Find(QStringLiteral("TEditWidget")))
                Check(name.constData(), widgets);
        }
    }

    void WalkRow(const SStep &step, const std::vector<const char *> &onward = {})
    {
        SCOPED_TRACE(step.element);
        TShownWidgets widgets;
        const QString shows = QString::fromLatin1(step.shows);
        if (step.outcome == EOutcome::Menu) {
            // A menu of a menu opens from the elements of its path, each once it stands still.
            QStringList path = step.menu ? QString::fromLatin1(step.menu).split(QLatin1Char('>')) : QStringList();
            path << QString::fromLatin1(step.element);
            widgets = m_Console.Widgets();
            for (const QString &key : qAsConst(path)) {
                ASSERT_TRUE(m_Console.WaitUntilStill(key, widgets, true)) << "no " << key.toStdString() << " among "
                                                                          << Describe(widgets).toStdString();
                m_Console.Tap(Centre(*FindElement(widgets, key)));
            }
            if (shows == QLatin1String("TConfigMenuElement")) {
                CheckSetupMenu(step, widgets);
                return;
            }
            widgets = Settled([&](const TShownWidgets &now) { return now.Find(QStringLiteral("TMenuToolbar"), shows); });
            ASSERT_TRUE(widgets.Find(QStringLiteral("TMenuToolbar"), shows)) << step.element << " opens no menu";
            Check(step.element, widgets);
            if (step.title)
                CheckMenuWhole(step, widgets);
            BackToTheMap(m_Console, step.element);
            return;
        }
        OpenStepWindow(m_Console, step, widgets);
        if (HasFatalFailure()) {
            m_Console.Grab(m_Pictures.filePath(QStringLiteral("not-reached-") + PictureName(QString::fromLatin1(step.element))));
            return;
        }
        widgets = Settled([&](const TShownWidgets &now) { return now.Find(shows); });
        Check(step.element, widgets);
        CheckPlace(step, widgets);
        if (WindowsOfQuantities.contains(shows)) {
            const QStringList unitless = Layout::UnitlessValues(widgets);
            EXPECT_TRUE(unitless.isEmpty()) << step.element << ":\n  " << unitless.join(QStringLiteral("\n  ")).toStdString();
        }
        // No work area behind a navigation button is left black.
        if (const SShownWidget *window = widgets.Find(shows)) {
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return !Layout::PlainBlack(m_Console.Grab(), window->area); }))
                << step.element << " shows a plain black window";
        }
        // A graph on the window draws the reading it follows: more than its frame and its
        // ground inside the frame once its first samples came.
        if (const SShownWidget *graph = widgets.Find(QStringLiteral("TGraph"))) {
            const QRect plot = graph->area.adjusted(2, 22, -2, -2);
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return Colours(m_Console.Grab(), plot) > 3; }))
                << step.element << " shows an empty graph";
        }
        WalkWindow(step, widgets);
        if (HasFatalFailure())
            return;
        WalkOnward(step, onward, widgets);
        if (HasFatalFailure())
            return;
        const QStringList closes = step.close ? QString::fromLatin1(step.close).split(QLatin1Char('>')) : QStringList();
        for (const QString &close : closes) {
            EXPECT_TRUE(m_Console.WaitUntilStill(close, widgets, true)) << "no " << close.toStdString();
            if (const SShownWidget *button = FindElement(widgets, close))
                m_Console.Tap(Centre(*button));
        }
        // A strip view's close takes it away.
        if (closes.endsWith(QStringLiteral("MiniViewClose"))) {
            EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !now.Find(shows); }, &widgets))
                << step.shows << " stays after its close";
        }
    }

    // The console started, its notice and start alarms put away, the main screen checked on
    // the way, then each row of the group walked and checked.
    void WalkTheGroup()
    {
        const SLayoutGroup &group = *GetParam().group;
        ASSERT_TRUE(m_Console.Start());
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TLegal")); },
                                      &widgets, 300000));
        Check("legal", widgets);
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        if (group.nh3) {
            AcknowledgeWindow(m_Console, QStringLiteral("TNH3AcknowledgeDialog"), QStringLiteral("OK"));
            ASSERT_FALSE(HasFatalFailure());
        }
        // The alarm the console raises at its start leaves the map's buttons and menus usable.
        m_MeasuringTheAlarm = true;
        Check("alarm", Settled([](const TShownWidgets &now) {
            const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
            return bar && now.ShowsTextWithin(bar->area, QStringLiteral("Time not set"));
        }));
        m_MeasuringTheAlarm = false;
        HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
        Check("main", Settled([](const TShownWidgets &now) { return MainScreenWhole(now); }));
        for (const SStep &step : group.rows) {
            WalkRow(step, &step == &group.rows.back() ? group.onward : std::vector<const char *>());
            if (HasFatalFailure())
                return;
            BackToTheMap(m_Console, step.element);
        }
        if (group.reverseDetection)
            WalkTheTitlesBesideTheToolBar();
    }

    // With a button on the permanent toolbar in the screen's corner, each window with a
    // title row opened again: none of the toolbar's buttons lies over the row or the
    // buttons on it.
    void WalkTheTitlesBesideTheToolBar()
    {
        TurnReverseDetectionOn();
        if (HasFatalFailure())
            return;
        for (const SStep &step : GetParam().group->rows) {
            if (step.outcome != EOutcome::Window || step.close)
                continue;
            SCOPED_TRACE(step.element);
            TShownWidgets widgets;
            OpenStepWindow(m_Console, step, widgets);
            if (HasFatalFailure())
                return;
            const QString shows = QString::fromLatin1(step.shows);
            widgets = Settled([&](const TShownWidgets &now) { return now.Find(shows); });
            m_Console.Grab(m_Pictures.filePath(QStringLiteral("toolbar-") + PictureName(QString::fromLatin1(step.element))));
            const QVector<const SShownWidget *> buttons = ToolBarButtons(widgets);
            EXPECT_FALSE(buttons.isEmpty()) << step.element << ": the permanent toolbar shows no button";
            for (const SShownWidget &widget : widgets.All()) {
                if (widget.name != QLatin1String("ViewTitle") && widget.name != QLatin1String("MinimiseView")
                    && widget.name != QLatin1String("MiniViewTitle") && widget.name != QLatin1String("MiniViewClose"))
                    continue;
                for (const SShownWidget *button : buttons) {
                    EXPECT_FALSE(button->area.intersects(widget.shownArea))
                        << step.element << ": the toolbar's " << button->text.toStdString() << " at "
                        << Place(button->area).toStdString() << " lies over " << widget.name.toStdString() << " at "
                        << Place(widget.shownArea).toStdString();
                }
            }
            BackToTheMap(m_Console, step.element);
            if (HasFatalFailure())
                return;
        }
    }

    // Setup > System > Features > Guidance, Reverse Detection: Enabled, by touch; the setup
    // window left by its Exit, and the console started again with the toolbar's button.
    void TurnReverseDetectionOn()
    {
        TShownWidgets widgets;
        ChooseOnSetupRow(m_Console,
                         {"Guidance", "Setup>System>Features", EOutcome::Window, "TSelectFeatureGuidance",
                          "Guidance Features", "Exit Setup"},
                         QStringLiteral("Reverse Detection"), QStringLiteral("Enabled"), false, widgets);
        ASSERT_FALSE(HasFatalFailure());
        // The toolbar takes its buttons at the console's start.
        RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) { return MainScreenWhole(now) && !ToolBarButtons(now).isEmpty(); }, &widgets))
            << "no permanent toolbar button with Reverse Detection enabled: " << Describe(widgets).toStdString();
    }

    // The permanent toolbar's buttons shown.
    static QVector<const SShownWidget *> ToolBarButtons(const TShownWidgets &widgets)
    {
        QVector<const SShownWidget *> buttons;
        const QVector<SShownWidget> &all = widgets.All();
        for (const SShownWidget &widget : all) {
            if (widget.parent >= 0 && widget.parent < all.size()
                && all[widget.parent].type == QLatin1String("TPermanentToolBar") && widget.interactive)
                buttons << &widget;
        }
        return buttons;
    }

    // Where the step's window stands on the panel; a walk that checks that says how.
    virtual void CheckPlace(const SStep &, const TShownWidgets &) {}
    // What the operator does in the step's window before it is put away, and checks there;
    // widgets then holds what the console shows.
    virtual void WalkWindow(const SStep &, TShownWidgets &) {}

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString::fromLatin1(GetParam().group->seed),
                              GetParam().panel};
    bool m_MeasuringTheAlarm = false;
};

} // namespace

// The operator walks the group's pages and windows on the panel; at each no text is cut,
// too small or too faint, no control lies over another or over a label's text, every
// button shows a face and no window stays black. The legal notice and the main screen are checked on the way.
TEST_P(LayoutWalk, NothingIsCutOverlappedOrFaceless)
{
    WalkTheGroup();
}

INSTANTIATE_TEST_SUITE_P(Panels, LayoutWalk, ::testing::ValuesIn(Walks()),
                         [](const ::testing::TestParamInfo<SLayoutWalk> &info) {
                             return QStringLiteral("%1_%2x%3")
                                 .arg(QLatin1String(info.param.group->name))
                                 .arg(info.param.panel.width())
                                 .arg(info.param.panel.height())
                                 .toStdString();
                         });

namespace {

// The distances of the End Of Row alarm on the general alarms' page, kept in metres, and
// what the run command's console, which stores none of them, works with.
const struct
{
    const char *row;
    double metres;
} EndOfRowDistances[] = {{"First Distance:", 50.0}, {"Second Distance:", 25.0}, {"Look Ahead Distance:", 0.0}};

class AlarmKeypad : public TouchWalk<AlarmKeypad, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("layout-alarmkeypad-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    // The page's row of that label, or the keypad's part of that name; null for none.
    static const SShownWidget *Named(const TShownWidgets &widgets, const QString &type, const QString &name)
    {
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == type && widget.name == name)
                return &widget;
        }
        return nullptr;
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

// The windows whose place the panel decides: full views, the dashboard's block chooser over
// the map and the diagnostics strip view's logging page, one console start a panel.
const std::vector<SLayoutGroup> FitGroups = {
    {"fits", nullptr,
     {
         {"Inventory Manager", Column, EOutcome::Window, "TInventoryManager", "Inventory Manager", nullptr},
         {"System Information", Column, EOutcome::Window, "TSystemInfomation", "System Information", nullptr},
         {"Job Information", Column, EOutcome::Window, "TJobs", "Job Statistics", nullptr},
         {"System Diagnostics", Column, EOutcome::Window, "TDiagnosticsFullView", "Console Diagnostics", nullptr},
         {"Auto Section Control", Column, EOutcome::Window, "TASCSetup", "Auto Section Control", nullptr},
         {"DashboardBlock13457", Column, EOutcome::Window, "TCustomizeEditWidget", "GPS", "Done"},
         {"DiagnosticsTab3", "System Diagnostics>MinimiseView", EOutcome::Window, "TDiagnostics", "Logging",
          "MiniViewClose"},
     }},
};

std::vector<SLayoutWalk> FitWalks()
{
    std::vector<SLayoutWalk> walks;
    for (const QSize &panel : Panels)
        walks.push_back({panel, &FitGroups.front()});
    return walks;
}

// The columns and the strip around the map: the navigation bar, the menu column and the
// dashboard, as wide and as high on either panel.
constexpr int SideColumn = 64;
constexpr int DashboardStrip = 64;

QRect MapArea(const QSize &panel)
{
    return QRect(SideColumn, 0, panel.width() - 2 * SideColumn, panel.height() - DashboardStrip);
}

class PanelFitWalk : public LayoutWalk
{
protected:
    // A list opened over the map stands in the middle of the map; a full view takes the
    // room right of the navigation bar, to the panel's edge or to the menu column, and down
    // to the dashboard. A window laid out for the smaller panel ends short of both on the
    // larger one. The strip view keeps its own size.
    void CheckPlace(const SStep &step, const TShownWidgets &widgets) override
    {
        const SShownWidget *window = widgets.Find(QString::fromLatin1(step.shows));
        ASSERT_NE(window, nullptr);
        const QSize panel = m_Console.Panel();
        const QRect area = window->area;
        const QRect map = MapArea(panel);
        if (window->type == QLatin1String("TDiagnostics")) {
            // What the shown page offers lies inside the strip view, not in the part of
            // the page that the view does not show.
            const int index = int(window - widgets.All().data());
            for (const SShownWidget &widget : widgets.All()) {
                int up = widget.parent;
                while (up >= 0 && up != index)
                    up = widgets.All().at(up).parent;
                if (up == index && widget.interactive)
                    EXPECT_FALSE(widget.shownArea.isEmpty())
                        << step.element << ": " << widget.type.toStdString() << " \"" << widget.text.toStdString()
                        << "\" at " << Place(widget.area).toStdString() << " lies outside the view at "
                        << Place(area).toStdString();
            }
            EXPECT_TRUE(widgets.ShowsTextWithin(area, QStringLiteral("Start Logging"))) << step.element;
            CheckTheTabPictures(widgets);
            return;
        }
        if (window->type == QLatin1String("TCustomizeEditWidget")) {
            EXPECT_TRUE(map.contains(area)) << step.element << " at " << Place(area).toStdString()
                                            << " leaves the map " << Place(map).toStdString();
            EXPECT_LE(std::abs(area.center().x() - map.center().x()), 1)
                << step.element << " at " << Place(area).toStdString() << " is not centred over the map "
                << Place(map).toStdString();
            EXPECT_LE(std::abs(area.center().y() - map.center().y()), 1)
                << step.element << " at " << Place(area).toStdString() << " is not centred over the map "
                << Place(map).toStdString();
            return;
        }
        const int right = area.right() + 1;
        const int bottom = area.bottom() + 1;
        EXPECT_EQ(area.left(), SideColumn) << step.element << " at " << Place(area).toStdString();
        EXPECT_TRUE(right == panel.width() || right == map.right() + 1)
            << step.element << " at " << Place(area).toStdString() << " ends at x " << right << ", not at "
            << map.right() + 1 << " or " << panel.width();
        EXPECT_TRUE(bottom == map.bottom() + 1 || bottom == panel.height())
            << step.element << " at " << Place(area).toStdString() << " ends at y " << bottom << ", not at "
            << map.bottom() + 1 << " or " << panel.height();
    }

    // In the window the operator does what it offers beyond its first page.
    void WalkWindow(const SStep &step, TShownWidgets &widgets) override
    {
        const QString shows = QString::fromLatin1(step.shows);
        if (shows == QLatin1String("TJobs"))
            WalkTheJobWindow(widgets);
        else if (shows == QLatin1String("TDiagnosticsFullView")) {
            CheckTheGraph(widgets);
            if (HasFatalFailure())
                return;
            BringTheLastRowsIntoView(widgets);
        }
        else if (shows == QLatin1String("TASCSetup"))
            CheckRowsSpanTheWindow(widgets, shows);
    }

    // The widget inside the area whose text (or name) is the key; the last listed, the one
    // drawn on top. Null for none.
    static const SShownWidget *Within(const TShownWidgets &widgets, const QRect &area, const QString &key,
                                      const QString &type = QString())
    {
        const SShownWidget *found = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if ((widget.text == key || widget.name == key) && area.contains(widget.area) && !widget.area.isEmpty()
                && (type.isEmpty() || widget.type == type))
                found = &widget;
        }
        return found;
    }

    // Job Information: the boom whose coverage it counts is chosen on a list that opens on
    // the panel, clear of the navigation column, and the figures then name that boom; the
    // notes page opens the notes' editor at a touch on its words.
    void WalkTheJobWindow(TShownWidgets &widgets)
    {
        const QRect window = widgets.Find(QStringLiteral("TJobs"))->area;
        const SShownWidget *button = Within(widgets, window, QStringLiteral("Change Boom for coverage"));
        ASSERT_NE(button, nullptr) << "Job Information offers no boom for its coverage: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*button));
        // The boom to choose: the list's last that is not the one shown (nor Cancel).
        QString boom;
        QRect list;
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *chooser = now.Find(QStringLiteral("TEditWidget"));
                boom.clear();
                for (const SShownWidget &widget : now.All()) {
                    if (chooser && widget.type == QLatin1String("ShownRow") && chooser->area.contains(widget.area)
                        && widget.name != QLatin1String("Cancel") && !widget.name.isEmpty()
                        && widget.text != QLatin1String("chosen"))
                        boom = widget.name;
                }
                list = chooser ? chooser->area : QRect();
                return !boom.isEmpty();
            },
            &widgets))
            << "the boom button opens no list of booms: " << Describe(widgets).toStdString();
        // The list lies over the page until a choice is made: its texts are checked.
        const QStringList cut = Layout::CutTexts(
            Settled([](const TShownWidgets &now) { return now.Find(QStringLiteral("TEditWidget")); }), m_Console.Screen());
        EXPECT_TRUE(cut.isEmpty()) << "the boom list:\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("boom list.png")));
        EXPECT_TRUE(m_Console.Screen().contains(list) && list.left() >= SideColumn)
            << "the boom list at " << Place(list).toStdString() << " lies beside the panel or under the navigation column";
        const SShownWidget *row = Within(widgets, list, boom, QStringLiteral("ShownRow"));
        ASSERT_NE(row, nullptr);
        m_Console.Tap(Centre(*row));
        const QString named = QStringLiteral(" (%1)").arg(boom);
        EXPECT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                for (const SShownWidget &widget : now.All()) {
                    if (widget.type == QLatin1String("QListWidgetItem") && widget.text.endsWith(named))
                        return !now.Find(QStringLiteral("TEditWidget"));
                }
                return false;
            },
            &widgets))
            << "the figures do not name the boom chosen, " << boom.toStdString() << ": " << Describe(widgets).toStdString();

        // Guidance Settings names the line, the vehicle and the implement in use, as the
        // drive's settings hold them.
        const SShownWidget *guidance = Within(widgets, window, QStringLiteral("Guidance Settings"));
        ASSERT_NE(guidance, nullptr) << "Job Information has no guidance settings: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*guidance));
        const QStringList inUse = {QStringLiteral("First pass"), QStringLiteral("Tractor"), QStringLiteral("Sprayer24")};
        const auto namesInUse = [&](const TShownWidgets &now) {
            QStringList values;
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("QListWidgetItem") && window.contains(widget.area.center()))
                    values << widget.text;
            }
            for (const QString &name : inUse) {
                if (!values.contains(name, Qt::CaseInsensitive))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(m_Console.WaitFor(namesInUse, &widgets))
            << "Guidance Settings does not name " << inUse.join(QStringLiteral(", ")).toStdString() << ": "
            << Describe(widgets).toStdString();

        const SShownWidget *tab = Within(widgets, window, QStringLiteral("Job Notes"));
        ASSERT_NE(tab, nullptr) << "Job Information has no notes page";
        m_Console.Tap(Centre(*tab));
        const QString invitation = QStringLiteral("<Click to enter notes>");
        widgets = Settled([&](const TShownWidgets &now) { return Within(now, window, invitation) != nullptr; });
        Check("job notes", widgets);
        const SShownWidget *words = Within(widgets, window, invitation);
        ASSERT_NE(words, nullptr) << "the notes page does not invite notes";
        m_Console.Tap(words->textArea.center());
        const auto editing = [](const TShownWidgets &now) {
            const SShownWidget *editor = nullptr;
            const SShownWidget *field = nullptr;
            const SShownWidget *keys = nullptr;
            return OpenTextEditor(now, &editor, &field, &keys);
        };
        ASSERT_TRUE(m_Console.WaitFor(editing, &widgets))
            << "a touch on the notes' words opens no editor: " << Describe(widgets).toStdString();
        const SShownWidget *cancel = widgets.FindNamed(QStringLiteral("TextEditCancel"));
        ASSERT_NE(cancel, nullptr);
        m_Console.Tap(Centre(*cancel));
        EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !editing(now); }, &widgets));

        // Two notes typed one after the other read as two, a blank apart, under the
        // page's own title.
        const struct
        {
            const char *touched;
            const char *typed;
            const char *shown;
        } notes[] = {{"<Click to enter notes>", "wet corner", "wet corner"},
                     {"wet corner", "dry strip", "wet corner dry strip"}};
        for (const auto &note : notes) {
            SCOPED_TRACE(note.typed);
            const SShownWidget *touched = Within(widgets, window, QLatin1String(note.touched));
            ASSERT_NE(touched, nullptr) << Describe(widgets).toStdString();
            m_Console.Tap(touched->textArea.center());
            ASSERT_TRUE(m_Console.WaitFor(editing, &widgets)) << "the notes open no editor";
            TypeAfterTheHeldText(m_Console, QLatin1String(note.typed),
                                 *note.touched == '<' ? QLatin1String(note.shown)
                                                      : QLatin1String(note.touched) + QLatin1Char(' ') + QLatin1String(note.typed),
                                 widgets);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(m_Console.WaitFor(
                [&](const TShownWidgets &now) { return !editing(now) && Within(now, window, QLatin1String(note.shown)); },
                &widgets))
                << "the notes do not read " << note.shown << ": " << Describe(widgets).toStdString();
        }
        const SShownWidget *title = widgets.FindNamed(QStringLiteral("ViewTitle"));
        ASSERT_NE(title, nullptr) << Describe(widgets).toStdString();
        EXPECT_EQ(title->text, QStringLiteral("Job Notes")) << "the notes page is titled " << title->text.toStdString();
    }

    // Each pictured tab of the diagnostics strip view shows its picture: in the middle of
    // its face, pixels far from the face's own colour, the most common one there. A picture in the face's colour
    // reads as a blank square.
    void CheckTheTabPictures(const TShownWidgets &widgets)
    {
        const QImage picture = m_Console.Grab();
        for (int tab = 0; tab < 4; ++tab) {
            const QString name = QStringLiteral("DiagnosticsTab%1").arg(tab);
            const SShownWidget *button = widgets.FindNamed(name);
            ASSERT_NE(button, nullptr) << "no " << name.toStdString() << ": " << Describe(widgets).toStdString();
            // Around the face's middle, where its picture lies, clear of its frame.
            QRect face(0, 0, 16, 16);
            face.moveCenter(button->shownArea.center());
            face &= picture.rect();
            QHash<QRgb, int> counts;
            for (int y = face.top(); y <= face.bottom(); ++y) {
                for (int x = face.left(); x <= face.right(); ++x)
                    ++counts[picture.pixel(x, y)];
            }
            QRgb ground = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > counts.value(ground))
                    ground = it.key();
            }
            int farthest = 0;
            for (int y = face.top(); y <= face.bottom(); ++y) {
                for (int x = face.left(); x <= face.right(); ++x)
                    farthest = std::max(farthest, std::abs(qGray(picture.pixel(x, y)) - qGray(ground)));
            }
            EXPECT_GT(farthest, 100) << name.toStdString() << " at " << Place(face).toStdString()
                                     << " shows a blank face";
        }
    }

    // The console's value column shows each of its rows whole, or scrolls to it at a touch
    // on its scroll bar: Free Memory and Operating Time, below the fold of the smaller
    // panel, come whole into the column.
    void BringTheLastRowsIntoView(TShownWidgets &widgets)
    {
        const SShownWidget *column = widgets.Find(QStringLiteral("TScrollArea"));
        ASSERT_NE(column, nullptr) << Describe(widgets).toStdString();
        const QRect area = column->shownArea;
        const auto valueOf = [](const TShownWidgets &now, const QString &name) {
            // The row's value lies below its name, at the name's left or indented from it.
            const SShownWidget *label = nullptr;
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("QLabel") && widget.text == name)
                    label = &widget;
            }
            if (!label)
                return static_cast<const SShownWidget *>(nullptr);
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("QLabel") && widget.area.top() == label->area.bottom() + 1
                    && widget.area.left() >= label->area.left() && widget.area.left() < label->area.left() + 40)
                    return &widget;
            }
            return static_cast<const SShownWidget *>(nullptr);
        };
        const auto whole = [&](const TShownWidgets &now, const QString &name) {
            const SShownWidget *value = valueOf(now, name);
            return value && !value->text.isEmpty() && value->shownArea == value->area && area.contains(value->area);
        };
        for (const QString &name : {QStringLiteral("Free Memory"), QStringLiteral("Operating Time")}) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_NE(valueOf(widgets, name), nullptr) << "the column has no " << name.toStdString() << " row";
            for (int touch = 0; touch < 6 && !whole(widgets, name); ++touch) {
                const SShownWidget *bar = nullptr;
                for (const SShownWidget &widget : widgets.All()) {
                    if (widget.type == QLatin1String("QScrollBar") && widget.interactive
                        && area.contains(widget.shownArea.center()))
                        bar = &widget;
                }
                ASSERT_NE(bar, nullptr) << name.toStdString() << " lies below the fold of a column without a scroll bar";
                // In the bar's groove below its handle: a page further down.
                m_Console.Tap(QPoint(bar->shownArea.center().x(), bar->shownArea.bottom() - 2 * bar->shownArea.width()));
                m_Console.WaitFor([&](const TShownWidgets &now) { return whole(now, name); }, &widgets, 5000);
            }
            EXPECT_TRUE(whole(widgets, name)) << name.toStdString() << " stays below the fold of its column at "
                                              << Place(area).toStdString();
        }
    }

    // The diagnostics' graph spans its column to the page's margin, where the row of its
    // selector ends, and its line runs on across the graph as the samples come: a steady
    // reading held for a minute draws a flat line from the graph's left end to its right.
    void CheckTheGraph(TShownWidgets &widgets)
    {
        const SShownWidget *graph = widgets.Find(QStringLiteral("TGraph"));
        const SShownWidget *next = widgets.FindNamed(QStringLiteral("NextGraph"));
        ASSERT_TRUE(graph && next) << Describe(widgets).toStdString();
        EXPECT_GE(graph->area.right(), next->area.right() - 2)
            << "the graph at " << Place(graph->area).toStdString() << " ends short of its selector's row, at x "
            << next->area.right();
        // Inside the frame: the rightmost column drawn in another colour than the ground.
        const QRect plot = graph->area.adjusted(3, 23, -3, -3);
        const auto reach = [plot](const QImage &picture) {
            const QRgb ground = picture.pixel(plot.topRight());
            for (int x = plot.right(); x > plot.left(); --x) {
                for (int y = plot.top(); y <= plot.bottom(); ++y) {
                    if (picture.pixel(x, y) != ground)
                        return x;
                }
            }
            return plot.left();
        };
        int reached = plot.left();
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                reached = reach(m_Console.Grab());
                return reached >= plot.right() - plot.width() / 30;
            },
            240000))
            << "the graph's line reaches x " << reached << " of its plot " << Place(plot).toStdString();
        // The reading held steady draws one flat line, seen whole across the plot: a window
        // left over the graph hides it but for a dash at its side.
        int row = -1;
        double seen = 0.0;
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                seen = FlatLineShare(m_Console.Grab(), plot, &row);
                return seen >= 0.98;
            },
            30000))
            << "the steady reading's line is seen in " << int(seen * 100) << "% of the plot "
            << Place(plot).toStdString() << " (at y " << row << ")"
            << ShownOver(m_Console.Widgets(), graph->area).toStdString();
        // Above and below the line the plot shows its ground but for the scale's figures
        // in its corners: nothing lies over any part of it.
        QPoint foreign;
        int foreigners = 0;
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                const QImage picture = m_Console.Grab();
                row = -1;
                FlatLineShare(picture, plot, &row);
                foreigners = ForeignPixels(picture, plot, row, &foreign);
                return foreigners <= plot.width();
            },
            30000))
            << foreigners << " pixels of the plot " << Place(plot).toStdString() << " are neither its ground, its line at y "
            << row << " nor its scale, the first at " << foreign.x() << "," << foreign.y()
            << ShownOver(m_Console.Widgets(), graph->area).toStdString();
    }

    // The pixels of the plot off its ground, away from the line's row and from the scale's
    // figures at the plot's left corners; the first of them in first.
    static int ForeignPixels(const QImage &picture, const QRect &plot, int row, QPoint *first)
    {
        const QRgb ground = picture.pixel(plot.topRight());
        constexpr int ScaleWidth = 80;
        constexpr int ScaleHeight = 24;
        int count = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y) {
            if (std::abs(y - row) <= 2)
                continue;
            const bool scaleRow = y < plot.top() + ScaleHeight || y > plot.bottom() - ScaleHeight;
            for (int x = scaleRow ? plot.left() + ScaleWidth : plot.left(); x <= plot.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                const int off = std::max({std::abs(qRed(pixel) - qRed(ground)), std::abs(qGreen(pixel) - qGreen(ground)),
                                          std::abs(qBlue(pixel) - qBlue(ground))});
                if (off > 12 && count++ == 0)
                    *first = QPoint(x, y);
            }
        }
        return count;
    }

    // The share of the plot's columns where the flattest line runs, light on the plot's
    // ground within a row either side of one row; that row in row.
    static double FlatLineShare(const QImage &picture, const QRect &plot, int *row)
    {
        const int ground = qGray(picture.pixel(plot.topRight()));
        const int width = plot.width();
        std::vector<std::vector<bool>> lit(std::size_t(plot.height()), std::vector<bool>(std::size_t(width)));
        for (int y = 0; y < plot.height(); ++y) {
            for (int x = 0; x < width; ++x)
                lit[std::size_t(y)][std::size_t(x)] = qGray(picture.pixel(plot.left() + x, plot.top() + y)) - ground > 50;
        }
        int best = 0;
        *row = -1;
        for (int y = 1; y + 1 < plot.height(); ++y) {
            int columns = 0;
            for (std::size_t x = 0; x < std::size_t(width); ++x)
                columns += lit[std::size_t(y) - 1][x] || lit[std::size_t(y)][x] || lit[std::size_t(y) + 1][x] ? 1 : 0;
            if (columns > best) {
                best = columns;
                *row = plot.top() + y;
            }
        }
        return width > 0 ? double(best) / width : 0.0;
    }

    // What is shown over part of the graph's area, for a failure's message: the widgets
    // there that neither hold the whole graph nor are the graph.
    static QString ShownOver(const TShownWidgets &widgets, const QRect &graph)
    {
        QStringList over;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type != QLatin1String("TGraph") && widget.area.intersects(graph)
                && !widget.area.contains(graph))
                over << widget.type + QLatin1Char(' ') + Place(widget.area);
        }
        return QStringLiteral("; shown over the graph: ") + over.join(QStringLiteral(", "));
    }

    // The menu's element buttons, in the list's order.
    static std::vector<const SShownWidget *> ElementsOf(const TShownWidgets &widgets, const SShownWidget &menu)
    {
        std::vector<const SShownWidget *> elements;
        const int index = int(&menu - widgets.All().data());
        for (const SShownWidget &widget : widgets.All()) {
            int up = widget.parent;
            while (up >= 0 && up != index)
                up = widgets.All().at(up).parent;
            if (up == index && widget.type == QLatin1String("TToolbarMenuElementButton"))
                elements.push_back(&widget);
        }
        return elements;
    }

    // Each menu of the column opened: one longer than its room above the dashboard comes
    // up to its last element at a flick, a short fast stroke of one element's height that
    // the menu carries on; the flick presses no element.
    void FlickEveryMenu()
    {
        int flicked = 0;
        for (const char *key : {"Guidance/FieldMenu", "Guidance/JobMenu", "Guidance/GuidelineMenu",
                                "Guidance/ControlledTrafficMenu", "Guidance/NudgeMenu"}) {
            SCOPED_TRACE(key);
            TShownWidgets widgets = m_Console.Widgets();
            const SShownWidget *opener = FindElement(widgets, QLatin1String(key));
            if (!opener || !opener->enabled)
                continue;
            const QString name = QString::fromLatin1(key).section(QLatin1Char('/'), 1);
            m_Console.Tap(Centre(*opener));
            TStillness stillness;
            ASSERT_TRUE(m_Console.WaitFor(
                [&](const TShownWidgets &now) {
                    const SShownWidget *menu = now.Find(QStringLiteral("TMenuToolbar"), name);
                    const auto elements = menu ? ElementsOf(now, *menu) : std::vector<const SShownWidget *>();
                    return stillness.Holds(elements.empty() ? nullptr : elements.back());
                },
                &widgets))
                << key << " opens no menu: " << Describe(widgets).toStdString();
            const SShownWidget *dashboard = widgets.Find(QStringLiteral("TDashboard"));
            ASSERT_NE(dashboard, nullptr);
            const int floor = dashboard->area.top();
            const SShownWidget *menu = widgets.Find(QStringLiteral("TMenuToolbar"), name);
            const auto elements = ElementsOf(widgets, *menu);
            ASSERT_FALSE(elements.empty());
            const SShownWidget *lowest = *std::max_element(
                elements.begin(), elements.end(),
                [](const SShownWidget *one, const SShownWidget *other) { return one->area.bottom() < other->area.bottom(); });
            const QString last = lowest->name;
            if (lowest->area.bottom() < floor) {
                BackToTheMap(m_Console, key);
                continue;
            }
            // The lowest element shown whole above the dashboard, flicked up by its height.
            const SShownWidget *from = nullptr;
            for (const SShownWidget *element : elements) {
                if (element->area.bottom() < floor && menu->area.contains(element->area))
                    from = element;
            }
            ASSERT_NE(from, nullptr) << Describe(widgets).toStdString();
            const QString flickedFrom = from->name;
            ++flicked;
            m_Console.Drag(Centre(*from), Centre(*from) - QPoint(0, from->area.height()), 3);
            TStillness settled;
            EXPECT_TRUE(m_Console.WaitFor(
                [&](const TShownWidgets &now) {
                    const SShownWidget *shown = now.FindNamed(last);
                    return settled.Holds(shown) && shown->area.bottom() < floor;
                },
                &widgets))
                << "after a flick the last element " << last.toStdString() << " of " << key << " lies at "
                << (widgets.FindNamed(last) ? Place(widgets.FindNamed(last)->area).toStdString() : std::string("nowhere"))
                << ", under the dashboard from y " << floor;
            EXPECT_FALSE(widgets.Find(QStringLiteral("TSelectFile")) || widgets.Find(QStringLiteral("TNewField")))
                << "the flick pressed " << flickedFrom.toStdString();
            BackToTheMap(m_Console, key);
        }
        EXPECT_GT(flicked, 0) << "no menu of the column runs longer than its room: nothing was flicked";
    }

    // The window's rows reach from its left to its right edge, keeping a margin of a few
    // pixels at either side, and their labels stay on one line.
    void CheckRowsSpanTheWindow(const TShownWidgets &widgets, const QString &type)
    {
        CheckLabelsOnOneLine(widgets, type);
        const QRect window = widgets.Find(type)->area;
        for (const char *row : {"Control Mode", "BoundaryLimitButton"}) {
            const SShownWidget *found = nullptr;
            for (const SShownWidget &widget : widgets.All()) {
                if (widget.name == QLatin1String(row) && window.contains(widget.area))
                    found = &widget;
            }
            ASSERT_NE(found, nullptr) << type.toStdString() << " shows no row " << row;
            EXPECT_LE(window.right() - found->area.right(), 8)
                << row << " at " << Place(found->area).toStdString() << " ends short of the window "
                << Place(window).toStdString();
            EXPECT_LE(found->area.left() - window.left(), 8)
                << row << " at " << Place(found->area).toStdString() << " starts inside the window "
                << Place(window).toStdString();
        }
    }

    // The window's labels have the room to show their words on one line.
    void CheckLabelsOnOneLine(const TShownWidgets &widgets, const QString &type)
    {
        const QRect window = widgets.Find(type)->area;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("QLabel") && window.contains(widget.area) && widget.textPixels > 0
                && !widget.text.trimmed().isEmpty())
                EXPECT_LT(widget.textArea.height(), 2 * widget.textPixels)
                    << "\"" << widget.text.toStdString() << "\" is wrapped in " << Place(widget.area).toStdString();
        }
    }

    // The full view's camera widget pressed, then its Select Camera Input: the list it opens,
    // checked, waited for until it offers the option.
    void OpenCameraList(const QString &option, TShownWidgets &widgets)
    {
        const auto offered = [&](const TShownWidgets &now) -> const SShownWidget * {
            const SShownWidget *list = now.Find(QStringLiteral("TEditWidget"));
            for (const SShownWidget &widget : now.All()) {
                if (list && widget.type == QLatin1String("ShownRow") && widget.name == option
                    && list->area.contains(widget.area))
                    return &widget;
            }
            return nullptr;
        };
        // The console looks for capture devices every two seconds: a list opened before it
        // found one is closed and opened again.
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] {
                widgets = m_Console.Widgets();
                // An alarm raised meanwhile (a drive filling up) lies over the view's foot.
                if (widgets.Find(QStringLiteral("TAlarmWidget"))) {
                    PutAwayTheAlarm(m_Console, widgets);
                    widgets = m_Console.Widgets();
                }
                if (const SShownWidget *list = widgets.Find(QStringLiteral("TEditWidget"))) {
                    if (const SShownWidget *cancel = FindElement(widgets, QStringLiteral("Cancel"));
                        cancel && list->area.contains(cancel->area))
                        m_Console.Tap(Centre(*cancel));
                    m_Console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TEditWidget")); },
                                      &widgets);
                }
                const SShownWidget *camera = widgets.Find(QStringLiteral("TCameraWidget"));
                if (!camera)
                    return false;
                m_Console.Tap(Centre(*camera));
                if (!m_Console.WaitUntilStill(QStringLiteral("CameraSelect"), widgets, true))
                    return false;
                m_Console.Tap(Centre(*FindElement(widgets, QStringLiteral("CameraSelect"))));
                return m_Console.WaitFor([&](const TShownWidgets &now) { return offered(now) != nullptr; }, &widgets,
                                         10000);
            },
            120000))
            << "Select Camera Input lists no " << option.toStdString() << ": " << Describe(widgets).toStdString();
        widgets = Settled([&](const TShownWidgets &now) { return offered(now) != nullptr; });
        const QByteArray name = (QStringLiteral("camera list ") + option).toLatin1();
        Check(name.constData(), widgets);
    }

    // The title the screen shows over the full view.
    static QString ViewTitle(const TShownWidgets &widgets)
    {
        const SShownWidget *title = widgets.Find(QStringLiteral("QLabel"), QStringLiteral("ViewTitle"));
        return title ? title->text : QString();
    }

    // Started again on the kept drive with the large menu buttons, its master switch left
    // on, as an operator starts it: the notice is read while the receiver finds its place
    // and tells the time, which takes the switch up before the job is back, so that the
    // console says in its master switch status why it cannot apply yet. On a console too
    // busy to have taken the time by then the switch goes through without the status, and
    // the walk shows less, but nothing false.
    void RestartReadingTheNotice()
    {
        QString output;
        ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
        {
            QSettings settings(m_Console.DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Parameters/12792"), 2);
        }
        const auto positionsTold = [this] { return m_Console.UserLog().count(QLatin1String("1st GPS Position")); };
        const int toldBefore = positionsTold();
        ASSERT_TRUE(m_Console.Restart());
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return positionsTold() > toldBefore; }, 300000))
            << "the restarted console's receiver tells no position";
        // The receiver tells the time every 5 s of the drive: the operator reads on for a
        // few of them, or until the console says it cannot apply the switch yet.
        m_Console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TMasterStatus")) != nullptr; },
                          nullptr, 20000);
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    }

    const SStep m_CameraDisplay {"Camera Display", Column, EOutcome::Window, "TCameraFullView", "", nullptr};
    const SStep m_SystemDiagnostics {"System Diagnostics", Column, EOutcome::Window, "TDiagnosticsFullView",
                                     "Console Diagnostics", nullptr};
};

} // namespace

// On the run command's metric console, the End Of Row alarm's distances show in metres,
// those not stored as the alarm works with them, and a touch on one opens the keypad in
// metres on the value the row shows.
TEST_P(AlarmKeypad, OpensInTheConsoleUnitOnTheRowsValue)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    const SStep page = {"General", "Setup>System>Alarms", EOutcome::Window, "TGeneralAlarmSetup",
                        "General Alarm Setup", "Exit Setup"};
    OpenStepWindow(m_Console, page, widgets);
    ASSERT_FALSE(HasFatalFailure());
    const auto alarm = [](const TShownWidgets &now) {
        for (const SShownWidget &widget : now.All()) {
            if (widget.type == QLatin1String("ShownRow") && widget.text == QLatin1String("End Of Row"))
                return &widget;
        }
        return static_cast<const SShownWidget *>(nullptr);
    };
    ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return alarm(now) != nullptr; }, &widgets))
        << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*alarm(widgets)));
    static const QRegularExpression metres(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?) m$"));
    for (const auto &row : EndOfRowDistances) {
        const char *const distance = row.row;
        SCOPED_TRACE(distance);
        const QString label = QString::fromLatin1(distance);
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) { return Named(now, QStringLiteral("ShownRow"), label) != nullptr; }, &widgets))
            << "End Of Row shows no " << distance;
        const QString shown = Named(widgets, QStringLiteral("ShownRow"), label)->text;
        const QRegularExpressionMatch value = metres.match(shown);
        EXPECT_TRUE(value.hasMatch()) << distance << " shows " << shown.toStdString();
        if (value.hasMatch())
            EXPECT_DOUBLE_EQ(value.captured(1).toDouble(), row.metres) << distance << " shows " << shown.toStdString();
        m_Console.Tap(Centre(*Named(widgets, QStringLiteral("ShownRow"), label)));
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) { return Named(now, QStringLiteral("TEditWidget"), QStringLiteral("NumberPad")); },
            &widgets))
            << distance << " opens no keypad";
        const SShownWidget pad = *Named(widgets, QStringLiteral("TEditWidget"), QStringLiteral("NumberPad"));
        const SShownWidget *typed = nullptr;
        const SShownWidget *unit = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (pad.area.contains(widget.area) && widget.name == QLatin1String("NumberPadText"))
                typed = &widget;
            else if (pad.area.contains(widget.area) && widget.name == QLatin1String("NumberPadUnit"))
                unit = &widget;
        }
        m_Console.Grab(m_Pictures.filePath(PictureName(label) + QStringLiteral("-keypad.png")));
        ASSERT_NE(typed, nullptr);
        EXPECT_FALSE(typed->text.trimmed().isEmpty()) << "the keypad opens empty";
        EXPECT_TRUE(unit && unit->text == QLatin1String("m")) << "the keypad is in " << (unit ? unit->text : QString()).toStdString();
        if (value.hasMatch())
            EXPECT_NEAR(typed->text.toDouble(), value.captured(1).toDouble(), 0.051)
                << "the keypad opens on \"" << typed->text.toStdString() << "\"";
        TypeOnKeypad(m_Console, pad.area, QString(), widgets, QStringLiteral("Cancel"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) { return !Named(now, QStringLiteral("TEditWidget"), QStringLiteral("NumberPad")); },
            &widgets));
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, AlarmKeypad, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

// Each window takes the place its panel gives it, and a menu longer than its room comes
// up to its last element at a flick; after a restart on the kept drive the diagnostics
// graph of a steady reading is seen whole. Select Camera Input lists the camera
// inputs of the console's capture device, says so when it has none, and the camera chosen
// there by touch is the one the view shows, also after a restart.
TEST_P(PanelFitWalk, EveryWindowTakesThePlaceOfItsPanel)
{
    WalkTheGroup();
    ASSERT_FALSE(HasFatalFailure());

    TShownWidgets widgets;
    OpenStepWindow(m_Console, m_CameraDisplay, widgets);
    ASSERT_FALSE(HasFatalFailure());
    OpenCameraList(QStringLiteral("No Cameras Available"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    // A capture device appears: its two inputs are offered.
    const QString device = m_Build.filePath(Session() + QStringLiteral("/sysroot/dev/video0"));
    {
        QFile node(device);
        ASSERT_TRUE(node.open(QIODevice::WriteOnly)) << device.toStdString();
    }
    OpenCameraList(QStringLiteral("Camera 2"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    const SShownWidget *list = widgets.Find(QStringLiteral("TEditWidget"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(widgets.ShowsTextWithin(list->area, QStringLiteral("Camera 1")));
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("ShownRow") && widget.name == QLatin1String("Camera 2"))
            m_Console.Tap(Centre(widget));
    }
    EXPECT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            return !now.Find(QStringLiteral("TEditWidget")) && ViewTitle(now) == QLatin1String("Camera 2");
        },
        &widgets))
        << "the view shows " << ViewTitle(widgets).toStdString() << " after Camera 2 was chosen";
    BackToTheMap(m_Console, "Camera Display");

    // Restarted with the large menu buttons, so that menus run longer than their room on
    // either panel.
    RestartReadingTheNotice();
    ASSERT_FALSE(HasFatalFailure());
    // At a start on the kept drive, which switches the master on as the console comes up,
    // the steady reading's graph is seen whole: no window the start raised is left over it.
    OpenStepWindow(m_Console, m_SystemDiagnostics, widgets);
    ASSERT_FALSE(HasFatalFailure());
    CheckTheGraph(widgets);
    ASSERT_FALSE(HasFatalFailure());
    BackToTheMap(m_Console, "System Diagnostics");
    OpenStepWindow(m_Console, m_CameraDisplay, widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return ViewTitle(now) == QLatin1String("Camera 2"); },
                                  &widgets))
        << "after a restart the view shows " << ViewTitle(widgets).toStdString();
    BackToTheMap(m_Console, "Camera Display");
    FlickEveryMenu();
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelFitWalk, ::testing::ValuesIn(FitWalks()),
                         [](const ::testing::TestParamInfo<SLayoutWalk> &info) {
                             return QStringLiteral("%1x%2")
                                 .arg(info.param.panel.width())
                                 .arg(info.param.panel.height())
                                 .toStdString();
                         });

} // namespace layout_walk_test
