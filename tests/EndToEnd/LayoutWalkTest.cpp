#include "LayoutCheck.h"
#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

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
     }},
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

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

// The windows whose every figure is a quantity, stated with its unit.
const QStringList WindowsOfQuantities = {QStringLiteral("TJobs")};

struct SLayoutWalk
{
    QSize panel;
    const SLayoutGroup *group;
};

std::vector<SLayoutWalk> Walks()
{
    std::vector<SLayoutWalk> walks;
    for (const QSize &panel : Panels) {
        for (const SLayoutGroup &group : Groups)
            walks.push_back({panel, &group});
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
        const TShownWidgets measured = m_Console.Widgets(true);
        const QStringList faults = Layout::Faults(measured.All().isEmpty() ? widgets : measured, m_Console.Screen());
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(what))));
        EXPECT_TRUE(faults.isEmpty()) << what << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }

    // The step's window, open: the screen once it stands still, the same twice over.
    TShownWidgets Settled(const std::function<bool(const TShownWidgets &)> &open)
    {
        TShownWidgets widgets;
        QString last;
        m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                QStringList areas;
                for (const SShownWidget &widget : now.All())
                    areas << widget.type + QString::number(widget.area.x()) + QString::number(widget.area.y());
                const QString shown = areas.join(QLatin1Char(' '));
                const bool still = open(now) && shown == last;
                last = shown;
                return still;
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
            widgets = Settled([&](const TShownWidgets &now) { return now.Find(QStringLiteral("TMenuToolbar"), shows); });
            ASSERT_TRUE(widgets.Find(QStringLiteral("TMenuToolbar"), shows)) << step.element << " opens no menu";
            Check(step.element, widgets);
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

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString::fromLatin1(GetParam().group->seed),
                              GetParam().panel};
};

} // namespace

// The operator walks the group's pages and windows on the panel; at each no text is cut,
// too small or too faint, no control lies over another or over a label's text, every
// button shows a face and no window stays black. The legal notice and the main screen are checked on the way.
TEST_P(LayoutWalk, NothingIsCutOverlappedOrFaceless)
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
    Check("alarm", Settled([](const TShownWidgets &now) {
        const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
        return bar && now.ShowsTextWithin(bar->area, QStringLiteral("Time not set"));
    }));
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    Check("main", Settled([](const TShownWidgets &now) { return MainScreenWhole(now); }));
    for (const SStep &step : group.rows) {
        WalkRow(step, &step == &group.rows.back() ? group.onward : std::vector<const char *>());
        if (HasFatalFailure())
            return;
        BackToTheMap(m_Console, step.element);
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, LayoutWalk, ::testing::ValuesIn(Walks()),
                         [](const ::testing::TestParamInfo<SLayoutWalk> &info) {
                             return QStringLiteral("%1_%2x%3")
                                 .arg(QLatin1String(info.param.group->name))
                                 .arg(info.param.panel.width())
                                 .arg(info.param.panel.height())
                                 .toStdString();
                         });

} // namespace layout_walk_test
