#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

namespace console_walk_test {

using namespace Walking;

namespace {

// The walk: every navigation button, every menu of the menu column and each of its
// elements, the map's buttons. A window that gets built is one row more, or a row that
// changes from Disabled to Window.
const SStep Walk[] = {
    // The navigation bar.
    {"GPS Information", Column, EOutcome::Window, "TGPS", "GPS Position", nullptr},
    {"Satellites", "GPS Information>GPS Accuracy", EOutcome::Window, "TSatellites", "Satellites", "Close Satellites"},
    {"Auto Section Control", Column, EOutcome::Window, "TASCSetup", "Auto Section Control", nullptr},
    {"System Information", Column, EOutcome::Window, "TSystemInfomation", "System Information", nullptr},
    // Its minimise puts the About window into the mini-view strip; its title brings the
    // full view back.
    {"MinimiseView", "System Information", EOutcome::Window, "TAbout", "About", "MiniViewTitle"},
    {"System Diagnostics", Column, EOutcome::Window, "TDiagnosticsFullView", "Console Diagnostics", nullptr},
    {"Job Information", Column, EOutcome::Window, "TJobs", "Job Statistics", nullptr},
    {"Virtual Switchbox", Column, EOutcome::Disabled, nullptr, nullptr, nullptr},
    {"Setup", Column, EOutcome::Window, "TSetupManager", "Setup", "Exit Setup Manager"},
    {"Inventory Manager", Column, EOutcome::Window, "TInventoryManager", "Inventory Manager", nullptr},
    // Without a camera plugged the camera view shows camera 1's empty picture.
    {"Camera Display", Column, EOutcome::Window, "TCameraFullView", "Camera 1", nullptr},
    {"MinimiseView", "Camera Display", EOutcome::Window, "TCameraMiniView", "Camera 1", "MiniViewTitle"},
    // The menu column and its menus.
    {"Guidance/QuickStart", Column, EOutcome::Window, "TQuickStartStatus", "Quick Start", "OK"},
    {"Guidance/FieldMenu", Column, EOutcome::Menu, "FieldMenu", nullptr, nullptr},
    {"Field/SelectField", "Guidance/FieldMenu", EOutcome::Window, "TSelectFile", "Select Field", "Cancel"},
    {"Field/NewField", "Guidance/FieldMenu", EOutcome::Window, "TNewField", "New Field", "Cancel"},
    {"Field/AddFlagPoint", "Guidance/FieldMenu", EOutcome::Window, "TFlagPointTask", "Add Flag Point", "Cancel"},
    {"Field/RecordFieldBoundary", "Guidance/FieldMenu", EOutcome::Offered, nullptr, nullptr, nullptr},
    {"Field/BoundaryRecordingOffset", "Guidance/FieldMenu", EOutcome::Window, "TBoundaryOffset", "Boundary Offset",
     "Cancel"},
    {"Field/UnloadField", "Guidance/FieldMenu", EOutcome::Offered, nullptr, nullptr, nullptr},
    {"Guidance/JobMenu", Column, EOutcome::Menu, "JobMenu", nullptr, nullptr},
    {"Job/Select", "Guidance/JobMenu", EOutcome::Window, "TSelectFile", "Select Job", "Cancel"},
    // A new job is offered once the console's clock runs on the GPS time and date.
    {"Job/New", "Guidance/JobMenu", EOutcome::Window, "TNewFile", "New Job", "Cancel"},
    {"Job/BoundaryRegions", "Guidance/JobMenu", EOutcome::Disabled, nullptr, nullptr, nullptr},
    {"Job/RecordJobDetails", "Guidance/JobMenu", EOutcome::Window, "TJobInfoEdit", "Record Job Info", "Cancel"},
    {"Job/Zenfa", "Guidance/JobMenu", EOutcome::Window, "TJobZenfa", "Zenfa Planning Record", "Cancel"},
    {"Job/Clear", "Guidance/JobMenu", EOutcome::Offered, nullptr, nullptr, nullptr},
    // The prescription-map wizard is offered with prescription maps on; the walked sprayer's
    // master switch is on, which the wizard must not meet, so the press says so instead.
    {"Job/VRC", "Guidance/JobMenu", EOutcome::Window, "TMessageDialog", "Operation Not Permitted", "OK"},
    {"Guidance/GuidelineMenu", Column, EOutcome::Menu, "GuidelineMenu", nullptr, nullptr},
    {"Guidelines/Select", "Guidance/GuidelineMenu", EOutcome::Window, "TSelectFile", "Select AB Line", "Cancel"},
    {"Guidelines/NewABLine", "Guidance/GuidelineMenu", EOutcome::Window, "TNewFile", "New Guideline", "Cancel"},
    {"Guidelines/ManualAB", "Guidance/GuidelineMenu", EOutcome::Window, "TABLine", "Manual AB Line", "Cancel"},
    {"Guidance/ControlledTrafficMenu", Column, EOutcome::Menu, "ControlledTrafficMenu", nullptr, nullptr},
    {"Guidance/NudgeMenu", Column, EOutcome::Menu, "NudgeMenu", nullptr, nullptr},
    {"Steering/Left", "Guidance/NudgeMenu", EOutcome::Offered, nullptr, nullptr, nullptr},
    {"Steering/Right", "Guidance/NudgeMenu", EOutcome::Offered, nullptr, nullptr, nullptr},
    {"Steering/ToHere", "Guidance/NudgeMenu", EOutcome::Offered, nullptr, nullptr, nullptr},
    // The setup window's contents and the pages they lead to; the Exit button closes it.
    {"Lightbar", "Setup>User", EOutcome::Window, "TLightbarWidth", "Lightbar Setup", "Exit Setup"},
    {"Receiver", "Setup>System>GPS", EOutcome::Window, "TGPSReceiver", "GPS Receiver Selection", "Exit Setup"},
    {"Geometry", "Setup>Implement", EOutcome::Window, "TImplement", "Implement Geometry", "Exit Setup"},
    {"Geometry", "Setup>Vehicle", EOutcome::Window, "TVehicleSetup", "Vehicle Geometry", "Exit Setup"},
    // The sprayer has no controller of its own: the console switches its sections, and
    // its master switch is the console's.
    {"Sections", "Setup>Implement>Section Control", EOutcome::Window, "TASCSections", "Section Setup", "Exit Setup"},
    {"Timing", "Setup>Implement>Section Control", EOutcome::Window, "TASCTiming", "Controller Setup", "Exit Setup"},
    {"Section Switch", "Setup>Implement>Section Control", EOutcome::Window, "TSectionSwitchSetup",
     "Section Switching Setup", "Exit Setup"},
    {"Master Switch", "Setup>Implement", EOutcome::Window, "TSwitchBoxSetup", "Master Switch Setup", "Exit Setup"},
    {"New", "Setup>Implement", EOutcome::Window, "TImplementType", "New Implement Type", "Exit Setup"},
    // The simulated ECU's values are a seeder's: for the sprayer only the switch is shown.
    {"ECU Simulation", "Setup>Implement>ECU", EOutcome::Window, "TECUSimulationSettings", "ECU Simulation Setup",
     "Exit Setup"},
    // The online data-exchange service's mini view, on its Login page first; uploads wait
    // for a login, and a deletion asks first.
    {"Cropvane", Column, EOutcome::Window, "TCropvaneMiniView", "Login", nullptr},
    {"Login to upload files", "Cropvane>Upload", EOutcome::Disabled, nullptr, nullptr, nullptr},
    {"Delete downloads", "Cropvane>Delete Local Files", EOutcome::Window, "TMessageDialog", "Cropvane Warning", "No"},
    // The feature screens of the console, guidance and implement areas; the implement
    // area's item shares its name with the contents' Implement item, which stays shown
    // above the Features menu.
    {"Console", "Setup>System>Features", EOutcome::Window, "TSelectFeatureConsole", "Console Features", "Exit Setup"},
    {"Implement", "Setup>System>Features", EOutcome::Window, "TSelectFeatureImplement", "Implement Features",
     "Exit Setup"},
    {"Guidance", "Setup>System>Features", EOutcome::Window, "TSelectFeatureGuidance", "Guidance Features",
     "Exit Setup"},
    // The radar output and the flag point presets.
    {"Radar", "Setup>System>GPS", EOutcome::Window, "TRadar", "Radar Output Setup", "Exit Setup"},
    {"Flag Points", "Setup>System", EOutcome::Window, "TFlagPointSetup", "Flag Point Presets", "Exit Setup"},
    {"General", "Setup>System>Alarms", EOutcome::Window, "TGeneralAlarmSetup", "General Alarm Setup", "Exit Setup"},
    // A new vehicle starts from a factory template; the walked drive has none to list.
    {"New", "Setup>Vehicle", EOutcome::Window, "TNewVehicle", "Select New Vehicle Template", "Exit Setup"},
    // The access level page; the user controls page waits for the Expert level and the
    // handle page for handle support, which the run console has not.
    {"Access Level", "Setup>User", EOutcome::Window, "TUserAccessLevel", "User Access Level", "Exit Setup"},
    // A camera's own picture settings, and those that hold for all cameras. Colour, Enhance and
    // Options need the advanced camera feature, which the run console lacks; the trigger page
    // is offered only once a remote-view application has defined a trigger.
    {"General", "Setup>System>Cameras", EOutcome::Window, "TCameraGeneralSettings", "Camera Settings", "Exit Setup"},
    {"Defaults", "Setup>System>Cameras", EOutcome::Window, "TCameraNetworkSettings", "Camera Settings", "Exit Setup"},
    // The full diagnostics view's pages, each from its tab button down the view's side: the
    // logging session, the implement's values and trouble codes, and the console's values
    // with its memory.
    {"LoggingDiagnostics5", "System Diagnostics", EOutcome::Window, "TLoggingWidget", "Event and Error Logging",
     nullptr},
    {"ImplementDiagnostics3", "System Diagnostics", EOutcome::Window, "TDiagnosticsLayoutWidget",
     "Implement Diagnostics", nullptr},
    {"ConsoleDiagnostics0", "System Diagnostics", EOutcome::Window, "TDiagnosticsLayoutWidget", "Console Diagnostics",
     nullptr},
    // The operator's region and surroundings.
    {"Language", "Setup>User>Region", EOutcome::Window, "TLanguage", "Select Language", "Exit Setup"},
    {"Units", "Setup>User>Region", EOutcome::Window, "TUnitsSetup", "Regional Units", "Exit Setup"},
    {"Time/Date", "Setup>User>Region", EOutcome::Window, "TTimeDateSetup", "Time/Date Setup", "Exit Setup"},
    {"Environment", "Setup>User", EOutcome::Window, "TEnvironment", "Environment Setup", "Exit Setup"},
    // The virtual terminal's item is captioned by the brand's short name of it, its page by
    // the long one.
    {"UT", "Setup>System>ISOBUS", EOutcome::Window, "TVirtualTerminalSetup", "Terminal Setup", "Exit Setup"},
    {"Utilities", "Setup>System", EOutcome::Window, "TUtilities", "Utilities", "Exit Setup"},
};

// The dashboard's blocks lie within the strip, side by side, none over another.
bool BlocksFitTheStrip(const TShownWidgets &widgets)
{
    const SShownWidget *strip = widgets.Find(QStringLiteral("TDashboard"));
    QVector<QRect> blocks;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type.endsWith(QLatin1String("Block")))
            blocks.append(widget.area);
    }
    for (int i = 0; i < blocks.size(); ++i) {
        if (!strip || !strip->area.contains(blocks[i]))
            return false;
        for (int j = i + 1; j < blocks.size(); ++j) {
            if (blocks[i].intersects(blocks[j]))
                return false;
        }
    }
    return !blocks.isEmpty();
}

// The map's buttons, by their tool tips.
const QString LayersButton = QStringLiteral("Select Visible Map Layers");
const QString ViewModeButton =
    QStringLiteral("Toggle Map View Mode - Perspective View - North Up View - Overhead View");
const QString RecentreButton = QStringLiteral("Centers the map view on the vehicle following a map panning operation");
const QString SelectModeButton =
    QStringLiteral("Press and hold on the map for half a second to enter selection mode then slide to highlight an "
                   "item (e.g. flag point, boundary, etc.). Release to select the highlighted item.");
// The map between its button strip and the dashboard, and the band of sky the
// perspective view shows above the ground.
const QRect MapArea(64, 60, 672, 340);
const QRect SkyBand(64, 60, 672, 30);

// The share of the area's pixels that are the sky's blue.
double ShareOfSky(const QImage &picture, const QRect &area)
{
    int sky = 0;
    int all = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QColor colour = picture.pixelColor(x, y);
            ++all;
            sky += colour.blue() > 150 && colour.blue() > colour.red() + 40;
        }
    }
    return all ? double(sky) / all : 0.0;
}

// Whether the widget with the text is shown and offered (enabled) as wanted.
bool ButtonOffered(const TShownWidgets &widgets, const QString &text, bool offered)
{
    const SShownWidget *button = widgets.FindNamed(text);
    return button && button->enabled == offered;
}

} // namespace

class ConsoleWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, QStringLiteral("walk"), m_Pictures);
    }

    void BackToTheMap(const char *after)
    {
        Walking::BackToTheMap(m_Console, after);
    }

    // The map's own buttons, and the map under the operator's finger.
    void WalkTheMap()
    {
        SCOPED_TRACE("the map");
        TShownWidgets widgets = m_Console.Widgets();
        const SShownWidget *viewMode = widgets.FindNamed(ViewModeButton);
        const SShownWidget *layers = widgets.FindNamed(LayersButton);
        ASSERT_NE(viewMode, nullptr) << Describe(widgets).toStdString();
        ASSERT_NE(layers, nullptr);
        const QPoint viewModeAt = Centre(*viewMode);
        const QPoint layersAt = Centre(*layers);

        // Toggle Map: north up, then perspective (sky above the map's ground), then the
        // overhead view again; each view shows the map around the vehicle.
        const auto mapDrawn = [this](bool sky) {
            return TestSupport::WaitUntil(
                [&] {
                    const QImage screen = m_Console.Grab();
                    const QRect ground = sky ? MapArea.adjusted(0, 90, 0, 0) : MapArea;
                    return (ShareOfSky(screen, SkyBand) > 0.5) == sky && Colours(screen, ground) > 3;
                },
                60000);
        };
        m_Console.Tap(viewModeAt);
        EXPECT_TRUE(mapDrawn(false)) << "the north-up view shows no map";
        m_Console.Tap(viewModeAt);
        EXPECT_TRUE(mapDrawn(true)) << "the perspective view shows no sky or no map";
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("map-perspective.png")));
        m_Console.Tap(viewModeAt);
        EXPECT_TRUE(mapDrawn(false)) << "the overhead view does not come back";

        // Select Visible: the layer list, titled, closed by its Cancel.
        m_Console.Tap(layersAt);
        TShownWidgets shown;
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                const SShownWidget *list = now.Find(QStringLiteral("TMultiListControl"));
                return list && list->title == QLatin1String("Map Layers");
            },
            &shown))
            << "Select Visible shows no layer list";
        if (const SShownWidget *list = shown.Find(QStringLiteral("TMultiListControl"))) {
            const QImage screen = m_Console.Grab();
            screen.save(m_Pictures.filePath(QStringLiteral("map-layers.png")));
            EXPECT_GT(Colours(screen, list->area), 3) << "the layer list shows an empty face";
            const SShownWidget *cancel = shown.FindNamed(QStringLiteral("Cancel"));
            ASSERT_NE(cancel, nullptr);
            m_Console.Tap(Centre(*cancel));
            EXPECT_TRUE(m_Console.WaitFor(
                [](const TShownWidgets &now) { return !now.Find(QStringLiteral("TMultiListControl")); }));
        }

        // A press held still on the map enters selection mode, which the select-mode
        // button shows while the finger stays down.
        const QPoint onTheMap(300, 300);
        m_Console.Press(onTheMap);
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) { return ButtonOffered(now, SelectModeButton, true); }))
            << "a held press shows no selection mode";
        m_Console.Release();
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) { return ButtonOffered(now, SelectModeButton, false); }));

        // Dragging the map pans it away from the vehicle; Recenter brings it back.
        m_Console.Drag(onTheMap, onTheMap + QPoint(160, 80), 8);
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) { return ButtonOffered(now, RecentreButton, true); }, &shown))
            << "dragging the map does not pan it";
        if (const SShownWidget *recentre = shown.FindNamed(RecentreButton))
            m_Console.Tap(Centre(*recentre));
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) { return ButtonOffered(now, RecentreButton, false); }))
            << "Recenter does not bring the vehicle back";
        BackToTheMap("the map's buttons");
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath()};
};

// The console a new user meets: the notice, acknowledged; the alarm raised at the start,
// shown and hidden; then each navigation button,
// each menu of the menu column and each element of the walk shows what it opens, titled,
// or is greyed out where what it would open is not built, and the main screen comes
// back whole after each. The README's picture of the main screen is taken on the way.
TEST_F(ConsoleWalk, EveryButtonOpensItsTitledWindowOrIsGreyedAndTheMainScreenComesBack)
{
    ASSERT_TRUE(m_Console.Start());
    TShownWidgets widgets;
    AcknowledgeTheNotice(m_Console, m_Pictures, &widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(BlocksFitTheStrip(widgets)) << Describe(widgets).toStdString();

    // The console took its time from GPS at the start: that alarm shows in the alarm bar
    // at the next one-second check, and its Hide button takes it away.
    const SShownWidget *alarm = nullptr;
    ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TAlarmWidget")); },
                                  &widgets))
        << "no alarm shows";
    alarm = widgets.Find(QStringLiteral("TAlarmWidget"));
    EXPECT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
            return bar && now.ShowsTextWithin(bar->area, QStringLiteral("Time not set"));
        },
        &widgets))
        << "the alarm bar shows no Time not set among " << Describe(widgets).toStdString();
    alarm = widgets.Find(QStringLiteral("TAlarmWidget"));
    ASSERT_NE(alarm, nullptr);
    // The bar is drawn in front of the map, in its warning colour, once the console has
    // painted what its widget tree already holds.
    QImage picture;
    const auto barInFront = [&] {
        picture = m_Console.Grab();
        int warm = 0;
        const QRect bar = alarm->area.intersected(picture.rect());
        for (int y = bar.top(); y <= bar.bottom(); y += 2) {
            for (int x = bar.left(); x <= bar.right(); x += 2)
                warm += picture.pixelColor(x, y).red() > picture.pixelColor(x, y).green() + 40;
        }
        return !bar.isEmpty() && warm > bar.width() * bar.height() / 4 / 4;
    };
    EXPECT_TRUE(TestSupport::WaitUntil(barInFront, 60000)) << "the alarm bar is not in front";
    picture.save(m_Pictures.filePath(QStringLiteral("alarm.png")));
    const SShownWidget *hide = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.text == QLatin1String("Hide") && alarm->area.contains(widget.area))
            hide = &widget;
    }
    ASSERT_NE(hide, nullptr);
    m_Console.Tap(Centre(*hide));
    ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TAlarmWidget")); },
                                  &widgets))
        << "the alarm stays after Hide among " << Describe(widgets).toStdString();

    for (const SStep &step : Walk) {
        WalkStep(m_Console, step, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
    }

    // The file chooser walks the drive: client, farm, then the field, which is the active one
    // already, so the chooser says so and stays open.
    {
        const auto row = [](const TShownWidgets &now, const QString &text) -> const SShownWidget * {
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("QListWidgetItem") && widget.text == text)
                    return &widget;
            }
            return nullptr;
        };
        widgets = m_Console.Widgets();
        const SShownWidget *menu = widgets.FindNamed(QStringLiteral("Guidance/FieldMenu"));
        ASSERT_NE(menu, nullptr);
        m_Console.Tap(Centre(*menu));
        ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("Field/SelectField"), widgets));
        m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Field/SelectField"))));
        for (const char *level : {"Client", "Farm", "North"}) {
            SCOPED_TRACE(level);
            const QString text = QString::fromLatin1(level);
            ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return row(now, text); }, &widgets))
                << Describe(widgets).toStdString();
            m_Console.Tap(Centre(*row(widgets, text)));
        }
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                const SShownWidget *ok = now.FindNamed(QStringLiteral("OK"));
                return ok && ok->enabled && now.Find(QStringLiteral("TSelectFile"));
            },
            &widgets));
        // The button of that text inside the shown window of that class.
        const auto button = [](const TShownWidgets &now, const char *window, const char *text) {
            const SShownWidget *frame = now.Find(QString::fromLatin1(window));
            const SShownWidget *found = nullptr;
            for (const SShownWidget &widget : now.All()) {
                if (frame && widget.text == QLatin1String(text) && frame->area.contains(widget.area))
                    found = &widget;
            }
            return found;
        };
        ASSERT_NE(button(widgets, "TSelectFile", "OK"), nullptr);
        m_Console.Tap(Centre(*button(widgets, "TSelectFile", "OK")));
        EXPECT_TRUE(m_Console.WaitFor(
            [this](const TShownWidgets &now) {
                return now.ShowsTextWithin(m_Console.Screen(), QStringLiteral("The selected field is already active."))
                    && now.Find(QStringLiteral("TSelectFile"));
            },
            &widgets))
            << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("Field-SelectField-active.png")));
        // The message's OK, then the chooser's Cancel.
        if (const SShownWidget *ok = button(widgets, "TMessageDialog", "OK"))
            m_Console.Tap(Centre(*ok));
        ASSERT_TRUE(m_Console.WaitFor(
            [this](const TShownWidgets &now) { return !now.ShowsTextWithin(m_Console.Screen(),
                                                                      QStringLiteral("The selected field is already active.")); },
            &widgets));
        // Find Field looks for the field at the vehicle and answers with one of its messages.
        const QStringList answers = {QStringLiteral("No field has been found within"),
                                     QStringLiteral("The field found is already active."),
                                     QStringLiteral("Do you want to use the closest field")};
        const auto answered = [this, &answers](const TShownWidgets &now) {
            for (const QString &answer : answers) {
                if (now.ShowsTextWithin(m_Console.Screen(), answer))
                    return true;
            }
            return false;
        };
        ASSERT_NE(button(widgets, "TSelectFile", "Find Field"), nullptr) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*button(widgets, "TSelectFile", "Find Field")));
        EXPECT_TRUE(m_Console.WaitFor(answered, &widgets)) << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("Field-SelectField-FindField.png")));
        if (const SShownWidget *no = button(widgets, "TMessageDialog", "Cancel"))
            m_Console.Tap(Centre(*no));
        else if (const SShownWidget *ok = button(widgets, "TMessageDialog", "OK"))
            m_Console.Tap(Centre(*ok));
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !answered(now); }, &widgets));
        if (const SShownWidget *cancel = button(widgets, "TSelectFile", "Cancel"))
            m_Console.Tap(Centre(*cancel));
        BackToTheMap("the file chooser's walk");
    }

    // The planning record: the terms read to their end and accepted, then its results.
    {
        widgets = m_Console.Widgets();
        const SShownWidget *menu = widgets.FindNamed(QStringLiteral("Guidance/JobMenu"));
        ASSERT_NE(menu, nullptr);
        m_Console.Tap(Centre(*menu));
        ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("Job/Zenfa"), widgets));
        m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Job/Zenfa"))));
        const auto offered = [](const TShownWidgets &now, const char *text) {
            const SShownWidget *button = now.FindNamed(QString::fromLatin1(text));
            return button && button->enabled;
        };
        ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TJobZenfa")); },
                                      &widgets));
        EXPECT_FALSE(offered(widgets, "YES")) << "the terms can be accepted unread";
        // The operator pages through the terms with taps on the scroll bar's track, and
        // steps the last bit with its arrow.
        for (int page = 0; page < 20 && !offered(widgets, "YES"); ++page) {
            const SShownWidget *window = widgets.Find(QStringLiteral("TJobZenfa"));
            const SShownWidget *bar = nullptr;
            for (const SShownWidget &widget : widgets.All()) {
                if (widget.type == QLatin1String("QScrollBar") && window && window->area.contains(widget.area))
                    bar = &widget;
            }
            ASSERT_NE(bar, nullptr) << Describe(widgets).toStdString();
            m_Console.Tap(QPoint(bar->area.center().x(), bar->area.bottom() - (page % 2 ? 3 : 24)));
            m_Console.WaitFor([&](const TShownWidgets &now) { return offered(now, "YES"); }, &widgets, 1000);
        }
        ASSERT_TRUE(offered(widgets, "YES")) << "the end of the terms does not offer YES";
        m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("YES"))));
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return offered(now, "View Results"); },
                                      &widgets));
        EXPECT_TRUE(widgets.ShowsTextWithin(m_Console.Screen(), QStringLiteral("Basic Data")))
            << "the accepted terms show no pages";
        m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("View Results"))));
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                const SShownWidget *window = now.Find(QStringLiteral("TJobZenfaResults"));
                return window
                    && now.ShowsTextWithin(window->area.adjusted(0, -30, 0, 0), QStringLiteral("Zenfa Planning Results"));
            },
            &widgets))
            << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("Job-Zenfa-results.png")));
        // Each section opens from its heading and shows its block, the lowest first so
        // that the headings above stay where they are. The planning record's own "Last
        // Filling" page lies beneath, below the third heading of the results.
        const struct
        {
            const char *heading;
            const char *shows;
        } sections[] = {{"Planning Block", "Number of Fillings"},
                        {"Last Filling", "Still to be treated area"},
                        {"Refill Quantities", "Specify Volume Remaining"},
                        {"Purchase Quantities", "Liquid Fertilizer"}};
        for (const auto &section : sections) {
            SCOPED_TRACE(section.heading);
            const SShownWidget *window = widgets.Find(QStringLiteral("TJobZenfaResults"));
            const SShownWidget *heading = nullptr;
            for (const SShownWidget &widget : widgets.All()) {
                if (widget.type == QLatin1String("QPushButton") && window && window->area.contains(widget.area)
                    && widget.text.contains(QLatin1String(section.heading))
                    && (!heading || widget.area.top() < heading->area.top()))
                    heading = &widget;
            }
            ASSERT_NE(heading, nullptr) << Describe(widgets).toStdString();
            m_Console.Tap(Centre(*heading));
            EXPECT_TRUE(m_Console.WaitFor(
                [&](const TShownWidgets &now) { return now.FindNamed(QString::fromLatin1(section.shows)); }, &widgets))
                << "the section shows no " << section.shows;
        }
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("Job-Zenfa-results-open.png")));
        // Back to the inputs, then out of the record.
        m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Return to data input view"))));
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                return !now.Find(QStringLiteral("TJobZenfaResults")) && now.Find(QStringLiteral("TJobZenfa"));
            },
            &widgets));
        m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Cancel"))));
        BackToTheMap("the planning record");
    }

    // The remote-view application's navigation button opens its full view in the system
    // information's place. The walked console runs no such application (its profile names
    // a program that is not running), so the view shows its own face, not a picture.
    {
        widgets = m_Console.Widgets();
        const SShownWidget *remote = widgets.FindNamed(QStringLiteral("NavExtApp0"));
        ASSERT_NE(remote, nullptr) << Describe(widgets).toStdString();
        EXPECT_TRUE(remote->enabled) << "the remote view's button is greyed out";
        m_Console.Tap(Centre(*remote));
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                const SShownWidget *view = now.Find(QStringLiteral("TVncFullView"));
                return view && view->area.left() >= 64 && view->area.width() > 400;
            },
            &widgets))
            << "the remote view's button shows no full view among " << Describe(widgets).toStdString();
        // Not the map beneath it: its face while it waits for the application's redraw,
        // then the application's picture, black while no frame came. Either is one colour
        // away from the "Connecting ..." it writes across its middle while no server
        // answers; which one a grab catches depends on how soon it comes after the
        // second's wait.
        if (const SShownWidget *view = widgets.Find(QStringLiteral("TVncFullView"))) {
            QRect area = view->area.intersected(MapArea);
            area.setHeight(area.height() / 4);
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return Colours(m_Console.Grab(), area) <= 2; }, 60000))
                << "the remote view shows what lies beneath it";
        }
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("NavExtApp0.png")));
        BackToTheMap("the remote view");
    }

    WalkTheMap();

    // The main screen once the walk is over, the drive well under way: the README's picture.
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("main.png")));

    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    // The user log keeps what happened, not the receiver's epochs one by one; the job's
    // totals are in the job's own file once the data is saved.
    const QString log = m_Console.UserLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Data Saved")));
    for (const char *trace : {"UpdateVTG:", "SetGPSDataEx1:", "TGPSCoordinator::UpdatePosition:"})
        EXPECT_FALSE(log.contains(QLatin1String(trace))) << trace;
    EXPECT_TRUE(QFile::exists(m_Console.DrivePath(QStringLiteral("Clients/Client/Farm/North/Jobs/Wheat/Wheat.ini"))));
}

} // namespace console_walk_test
