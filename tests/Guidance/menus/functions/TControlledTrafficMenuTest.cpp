/*
 * Checks the controlled-traffic menu and its two mode menus against a real manager: line files are
 * written and loaded, the menu is refreshed, and its elements are read back. The fixture wires the
 * manager and a settable line steering into m_Light, then builds the menu over a guideline
 * controller. Tests change one condition, call RefreshMenu or invoke a slot by name, and compare
 * names, icons, visibility and the count of ElementStateChanged. The feature set, the main screen
 * and the screen registry live outside the fixture, so TearDown clears them for the next test.
 */
#include "ControlledTrafficConsole.h"

#include "FeatureQueries.h"
#include "SignalRecord.h"
#include "TAppUserLevels.h"
#include "TControlledTrafficMenu.h"
#include "TControlledTrafficModeMenu.h"
#include "TControlledTrafficOptimalLinesModeMenu.h"
#include "TGuidelineController.h"
#include "TNewFile.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSelectFile.h"
#include "TSystemSettings.h"
#include "FeatureNumbers.h"
#include "ParamNumbers.h"

#include <QSignalSpy>

namespace controlled_traffic_menu_test {

namespace {

constexpr EParamID OffsetLinesParam = EParamID(12628);
// The two IDs go into the menu's constructor and must come back as the submenu IDs of controls 5
// and 11. They have to differ from each other and from -1, which marks an element without a
// submenu.
constexpr int ModeMenuID = 41;
constexpr int OptimalLinesModeMenuID = 42;

// Control numbers as the menu's elements carry them, before TAppUserLevels::GetID turns them into
// element IDs. 6 and 7 are left out because they belong to the mode menu, which is tested with the
// bare numbers.
enum EControlNumber
{
    ChangeGuidanceMode = 5,
    SelectLinesShapefile = 8,
    New = 9,
    Config = 10,
    ChangeOptimalLinesMode = 11,
    Record = 14,
    CancelRecord = 15,
    ToggleAutoSelection = 16,
    ToggleOffsetLines = 17,
    LockToLine = 18,
};

// The lines steering as the console sees it: recording or with a recorded path.
class TRecordingLineSteering : public TLineSteering
{
public:
    bool IsRecording() const override { return recording; }
    bool HasPath() const override { return path; }
    // Tests write this field directly. The menu is not told of the change, so a RefreshMenu has to
    // follow before its elements reflect it.
    bool recording = false;
    bool path = false;
};

// A window that only needs to be there.
class TPlainWindow : public TWindow
{
public:
    explicit TPlainWindow(QWidget *parent) : TWindow(parent) {}
};

// The controlled-traffic menus over the real manager, with the feature enabled, the
// guideline controller and a main screen for the windows they open.
class TControlledTrafficMenuTest : public ControlledTrafficConsole
{
protected:
    void SetUp() override
    {
        ControlledTrafficConsole::SetUp();
        SetAppFeatures(Features({ControlledTrafficFeature}, {ControlledTrafficFeature}));
        // The manager and the steering are in place before the menu is built, so the menu finds
        // them from its first refresh on.
        m_Light.m_controlledTrafficManager = &m_Manager;
        m_Light.m_steeringAPI = &m_Recording;
        m_Screen.Setup();
        m_Screen.show();
        MainScreen = &m_Screen;
        // Built before the menu, which receives a raw pointer to it and does not own it.
        m_Guidelines = std::make_unique<TGuidelineController>(nullptr);
        m_Menu = std::make_unique<TControlledTrafficMenu>(nullptr, m_Guidelines.get(), ModeMenuID,
                                                          OptimalLinesModeMenuID, &m_Levels);
    }

    void TearDown() override
    {
        // The screens go first, while m_Screen, which was passed as MainScreen when they were
        // added, still exists.
        TScreenNavigator::RemoveAllScreens();
        // The menu goes before the controller because it was given the controller's raw pointer.
        m_Menu.reset();
        m_Guidelines.reset();
        m_Light.m_controlledTrafficManager = nullptr;
        SetAppFeatures(nullptr);
        // m_Screen is a member and dies with the fixture, so the global pointer must not outlive
        // it.
        MainScreen = nullptr;
        ControlledTrafficConsole::TearDown();
    }

    // Three project lines 10 m apart, loaded, with or without offset lines.
    void LoadProjectLines(bool offsets)
    {
        // The offset setting is written along with the lines as parameter 12628, with 1 for offset
        // lines and 0 for none. The file name has to match the active name set next.
        WriteLines(SetPath(TSystemSettings::ProjectLinesFolder, QStringLiteral("Rows")),
                   {NorthLine(0, 100), NorthLine(10, 100), NorthLine(20, 100)}, {{12628, offsets ? 1 : 0}});
        TSystemSettingsProxy().SetActiveProjectLinesShapeFile(QStringLiteral("Rows"));
        // Mode 5 is the project-lines mode. The mode and the active file are both set before the
        // restore, which takes no arguments and has to find them in place.
        SetMode(5);
        m_Manager.OnRestoreGuidanceShapefile();
        // A failed ASSERT leaves just this helper, not the test that called it, so the checks
        // after the call still run and may fail as a consequence.
        ASSERT_TRUE(m_Manager.AreLinesLoaded());
    }

    // Two optimal lines, loaded; or none, with no active file.
    void LoadOptimalLines(bool withFile = true)
    {
        // Mode 4 is the optimal-lines mode. It is set ahead of the early return, so the case
        // without a file is still in this mode.
        SetMode(4);
        if (!withFile) {
            // With no active file there is nothing to restore, so the helper leaves before the
            // restore and the check for loaded lines.
            TSystemSettingsProxy().SetActiveOptimalLinesShapeFile(QString());
            return;
        }
        WriteLines(SetPath(TSystemSettings::OptimalLinesFolder, QStringLiteral("Best")),
                   {{TWorldPoint(0, 0), TWorldPoint(0, -100)}, {TWorldPoint(10, 0), TWorldPoint(10, -100)}},
                   {{1, 1}});
        TSystemSettingsProxy().SetActiveOptimalLinesShapeFile(QStringLiteral("Best"));
        m_Manager.OnRestoreGuidanceShapefile();
        ASSERT_TRUE(m_Manager.AreLinesLoaded());
    }

    // The pointer is dereferenced unchecked, so the control must be one of the menu's own. Don't
    // keep the reference when m_Menu is replaced, as the refresh test does for each case.
    TElementState &Element(int control) { return *m_Menu->GetElementState(TAppUserLevels::GetID(EControl(control))); }

    // The slot is looked up by name at run time, so a misspelt name fails the test instead of the
    // build. Menu and test share a thread, which makes the call direct: its effects are there when
    // Press returns.
    void Press(const char *slot) { ASSERT_TRUE(QMetaObject::invokeMethod(m_Menu.get(), slot)); }

    // Members are destroyed in reverse order, so the menu would go before the controller, the
    // levels, the screen and the steering it works with. Keep the menu last.
    TRecordingLineSteering m_Recording;
    TScreen m_Screen;
    TAppUserLevels m_Levels {nullptr};
    std::unique_ptr<TGuidelineController> m_Guidelines;
    std::unique_ptr<TControlledTrafficMenu> m_Menu;
};

} // namespace

TEST_F(TControlledTrafficMenuTest, TheElements)
{
    // The rows stand in the order in which the menu returns its elements, since row i is compared
    // with element i.
    const struct
    {
        int control;
        const char *path;
        bool hardKey;
        const char *icon;
        const char *toolTip;
        int subMenu;
    } cases[] = {
        {5, "Guidelines/ChangeGuidanceModeMenu", true, "", "Change Guidance Mode", ModeMenuID},
        {8, "Guidelines/SelectLinesShapefile", false, "Select", "Select Lines Shapefile", -1},
        {9, "Guidelines/New", false, "", "", -1},
        {10, "Guidelines/Config", false, "", "", -1},
        {11, "Guidelines/ChangeOptimalLinesMode", true, "", "Change Optimal Lines Mode", OptimalLinesModeMenuID},
        {14, "Guidelines/Record", false, "CurveAPoint", "Set A Point", -1},
        {15, "Guidelines/CancelRecord", false, "", "Abort Line", -1},
        {16, "Guidelines/ToggleAutoSelection", false, "ControlledTraffic-AutoLineSelectionEnabled",
         "Toggle Auto Line Selection", -1},
        {17, "Guidelines/ToggleOffsetLines", false, "ControlledTraffic-ToggleOffsetLines", "Toggle Offset Lines", -1},
        {18, "Guidelines/LockToLine", false, "lock", "Lock To Selected Line", -1},
    };
    EXPECT_EQ(m_Menu->GetName(), QStringLiteral("ControlledTrafficMenu"));
    // The menu has not been refreshed here, so these are the values from its construction. Config,
    // for example, has an empty name now and is called "Project Lines Configuration" after a
    // refresh in mode 5.
    const QVector<TElementState> elements = m_Menu->GetElementsState();
    // Must be an ASSERT: the loop indexes the ten rows with the menu's size, and an eleventh
    // element would read past the table.
    ASSERT_EQ(elements.size(), 10);
    for (int i = 0; i < elements.size(); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.control);
        EXPECT_EQ(elements[i].GetControlID(), TAppUserLevels::GetID(EControl(c.control)));
        EXPECT_EQ(elements[i].GetMMIDef().ToPath(false, '/'), QLatin1String(c.path));
        EXPECT_EQ(elements[i].GetMMIDef().GetFlag(), c.hardKey);
        EXPECT_EQ(elements[i].GetIconName(), QLatin1String(c.icon));
        EXPECT_EQ(elements[i].GetName(), QLatin1String(c.toolTip));
        // The submenu ID also decides the expected hide mode. Control 5 opens menu 41, so the
        // menus stay (ElementHideNone); control 8 has -1 and closes them (ElementHideAllMenus).
        EXPECT_EQ(elements[i].GetActivationConfig().GetSubMenuID(), c.subMenu);
        EXPECT_EQ(elements[i].GetActivationConfig().GetHideMode(),
                  c.subMenu == -1 ? ElementHideAllMenus : ElementHideNone);
    }
}

// The mode, the recording, the optimal-lines mode, the offset lines and the active file
// decide names, icons and what shows.
TEST_F(TControlledTrafficMenuTest, TheRefreshFollowsTheModeAndTheRecording)
{
    // The first five fields are the inputs after the name, the rest the expected elements. Visible
    // and enabled are independent: the project-lines rows expect Record hidden and yet enabled,
    // while the row without a file expects it visible but disabled.
    const struct
    {
        const char *name;
        int mode;
        int optimalLinesMode;
        bool recording;
        bool offsets;
        bool activeFile;
        const char *recordName, *recordIcon;
        bool recordVisible, recordEnabled, cancelVisible;
        const char *cancelIcon; // checked when not empty
        bool configVisible;
        const char *configName;
        bool offsetVisible, optimalModeVisible;
        const char *optimalModeIcon; // checked when not empty
        bool autoAndLockVisible, recordShortcut;
    } cases[] = {
        {"optimal curves, idle", 4, 0, false, false, true, "Set A Point", "CurveAPoint", true, true, false, "", true,
         "Insert Existing Guideline", false, true, "IdenticalCurves", true, false},
        {"optimal AB lines, idle", 4, 1, false, false, true, "Set A Point", "APoint", true, true, false, "", true,
         "Insert Existing Guideline", false, true, "ABLine", true, false},
        {"optimal AB lines, A set", 4, 1, true, false, true, "Set B Point", "BPoint", true, true, true,
         "CancelLineRecording", false, "Insert Existing Guideline", false, true, "ABLine", false, true},
        {"optimal curve recording", 4, 0, true, false, true, "Set B Point", "CurveBPoint", true, true, true,
         "CancelCurveRecording", false, "Insert Existing Guideline", false, true, "IdenticalCurves", false, true},
        {"optimal lines without a file", 4, 0, false, false, false, "Set A Point", "CurveAPoint", true, false, false,
         "", true, "Insert Existing Guideline", false, true, "", true, false},
        {"project lines with offsets", 5, 0, false, true, true, "Set A Point", "CurveAPoint", false, true, false, "",
         true, "Project Lines Configuration", true, false, "", true, false},
        {"project lines without offsets", 5, 0, false, false, true, "Set A Point", "CurveAPoint", false, true, false,
         "", true, "Project Lines Configuration", false, false, "", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // 0 selects curves and 1 AB lines. Idle in mode 4, that is the difference between the
        // Record icons "CurveAPoint" and "APoint".
        m_Config.SetParam(OptimalLinesModeParam, c.optimalLinesMode, false);
        if (c.mode == 4)
            LoadOptimalLines(c.activeFile);
        else
            LoadProjectLines(c.offsets);
        // Set after the lines are loaded, so the loading itself runs without a recording.
        m_Recording.recording = c.recording;
        // A new menu for each case keeps names and icons of the previous case from satisfying the
        // checks.
        m_Menu = std::make_unique<TControlledTrafficMenu>(nullptr, m_Guidelines.get(), ModeMenuID,
                                                          OptimalLinesModeMenuID, &m_Levels);
        // Attached after construction, so it counts this refresh alone. However many elements
        // change, one announcement is expected.
        QSignalSpy announced(m_Menu.get(), &TMenuState::ElementStateChanged);
        m_Menu->RefreshMenu();
        ASSERT_EQ(announced.count(), 1);

        // Expectations that depend on the mode alone are derived from this flag instead of taking
        // up columns in the table.
        const bool optimal = c.mode == 4;
        EXPECT_EQ(Element(ChangeGuidanceMode).GetIconName(),
                  optimal ? "ControlledTraffic-OptimalLinesMode" : "ControlledTraffic-ProjectLinesMode");
        EXPECT_EQ(Element(SelectLinesShapefile).GetName(),
                  optimal ? "Select Optimal Lines File" : "Select Project Lines File");
        EXPECT_EQ(Element(New).GetName(), optimal ? "Create New Optimal Lines File" : "Create New Project Lines File");
        EXPECT_EQ(Element(New).GetIconName(),
                  optimal ? "ControlledTraffic-NewOptimalLines" : "ControlledTraffic-NewProjectLines");
        EXPECT_TRUE(Element(New).IsVisible());
        EXPECT_EQ(Element(Record).GetName(), QLatin1String(c.recordName));
        EXPECT_EQ(Element(Record).GetIconName(), QLatin1String(c.recordIcon));
        EXPECT_EQ(Element(Record).IsVisible(), c.recordVisible);
        EXPECT_EQ(Element(Record).IsEnabled(), c.recordEnabled);
        EXPECT_EQ(Element(CancelRecord).IsVisible(), c.cancelVisible);
        // Tests the first character: an empty string starts with the terminating zero, so rows
        // without a cancel icon skip the check.
        if (*c.cancelIcon) {
            EXPECT_EQ(Element(CancelRecord).GetIconName(), QLatin1String(c.cancelIcon));
        }
        // Config hides during a recording but keeps its name and icon, so those are checked in the
        // hidden rows too.
        EXPECT_EQ(Element(Config).IsVisible(), c.configVisible);
        EXPECT_EQ(Element(Config).GetName(), QLatin1String(c.configName));
        EXPECT_EQ(Element(Config).GetIconName(),
                  optimal ? "ImportOptimalLines" : "ControlledTraffic-ProjectLinesConfig");
        EXPECT_EQ(Element(ToggleOffsetLines).IsVisible(), c.offsetVisible);
        EXPECT_EQ(Element(ChangeOptimalLinesMode).IsVisible(), c.optimalModeVisible);
        if (*c.optimalModeIcon) {
            EXPECT_EQ(Element(ChangeOptimalLinesMode).GetIconName(), QLatin1String(c.optimalModeIcon));
        }
        // One column serves both elements: they show while idle and hide together while a line is
        // recorded.
        EXPECT_EQ(Element(ToggleAutoSelection).IsVisible(), c.autoAndLockVisible);
        EXPECT_EQ(Element(LockToLine).IsVisible(), c.autoAndLockVisible);
        // Record and Cancel gain the shortcut together during a recording. No case calls
        // SelectLine, so the lock must not claim it.
        EXPECT_EQ(Element(Record).IsShortcut(), c.recordShortcut);
        EXPECT_EQ(Element(CancelRecord).IsShortcut(), c.recordShortcut);
        EXPECT_FALSE(Element(LockToLine).IsShortcut());
        // Otherwise the next case would load its lines while the steering still reports a
        // recording.
        m_Recording.recording = false;
    }
}

// Without the feature or the manager a refresh changes nothing and says nothing.
TEST_F(TControlledTrafficMenuTest, NothingWithoutTheFeatureOrTheManager)
{
    LoadProjectLines(true);
    // Each pass removes one condition: first the feature with the manager present, then the
    // manager with the feature enabled. Either one missing must be enough to stop the refresh.
    for (const bool feature : {false, true}) {
        SCOPED_TRACE(feature);
        SetAppFeatures(feature ? m_Features.get() : nullptr);
        m_Light.m_controlledTrafficManager = feature ? nullptr : &m_Manager;
        QSignalSpy announced(m_Menu.get(), &TMenuState::ElementStateChanged);
        m_Menu->RefreshMenu();
        EXPECT_EQ(announced.count(), 0);
        // Lines are loaded in mode 5, where a working refresh would name Config "Project Lines
        // Configuration" and hide Record. The empty name and the visible Record therefore show
        // that nothing was applied.
        EXPECT_EQ(Element(Config).GetName(), QString());
        EXPECT_TRUE(Element(Record).IsVisible());
    }
}

// Lines loaded and a selection decide the lock and the shortcuts: a selected line takes
// the shortcut even while a line is recorded; an engaged steering forbids the lock, and
// the offset toggle while on an offset line.
TEST_F(TControlledTrafficMenuTest, TheSelectionAndTheEngageStateDecideTheLock)
{
    m_Menu->RefreshMenu();
    // No lines: nothing to select, lock or toggle.
    EXPECT_FALSE(Element(ToggleAutoSelection).IsEnabled());
    EXPECT_FALSE(Element(ToggleOffsetLines).IsEnabled());
    EXPECT_FALSE(Element(LockToLine).IsEnabled());

    LoadOptimalLines();
    m_Menu->RefreshMenu();
    // Loaded lines are enough for the automatic selection, but the lock also needs a selected
    // line.
    EXPECT_TRUE(Element(ToggleAutoSelection).IsEnabled());
    EXPECT_FALSE(Element(LockToLine).IsEnabled());
    EXPECT_FALSE(Element(LockToLine).IsShortcut());

    m_Manager.SelectLine(1);
    // The recording is switched on to contest the shortcut: without a selection, Record and Cancel
    // would have it now.
    m_Recording.recording = true;
    m_Menu->RefreshMenu();
    EXPECT_TRUE(Element(LockToLine).IsEnabled());
    EXPECT_TRUE(Element(LockToLine).IsShortcut());
    EXPECT_FALSE(Element(Record).IsShortcut());
    EXPECT_FALSE(Element(CancelRecord).IsShortcut());
    m_Recording.recording = false;

    SetEngaged(true);
    // The engage state is read during a refresh, so the lock is checked after one.
    m_Menu->RefreshMenu();
    EXPECT_FALSE(Element(LockToLine).IsEnabled());
    SetEngaged(false);

    // Locking announces the selection, which refreshes the menu: the line is the active
    // one now and cannot be locked again.
    QSignalSpy announced(m_Menu.get(), &TMenuState::ElementStateChanged);
    Press("OnLockToLine");
    EXPECT_EQ(m_Manager.GetLockedLineIndex(), 1);
    // A lower bound, because the press may announce more than once. What matters is that the state
    // below was reached without a RefreshMenu from the test.
    EXPECT_GE(announced.count(), 1);
    EXPECT_FALSE(Element(LockToLine).IsEnabled());

    Press("OnUnSelectLine");
    // A negative index means that no line is selected.
    EXPECT_LT(m_Manager.GetSelectedLineIndex(), 0);
    EXPECT_FALSE(Element(LockToLine).IsShortcut());
}

// Locking with nothing selected, or while engaged, changes nothing and does not refresh.
TEST_F(TControlledTrafficMenuTest, ALockThatCannotBeMadeChangesNothing)
{
    LoadOptimalLines();
    for (const bool engaged : {false, true}) {
        SCOPED_TRACE(engaged);
        if (engaged)
            m_Manager.SelectLine(0);
        SetEngaged(engaged);
        // Created after the selection and the engage change, so announcements caused by those are
        // not counted against the press.
        QSignalSpy announced(m_Menu.get(), &TMenuState::ElementStateChanged);
        Press("OnLockToLine");
        EXPECT_EQ(announced.count(), 0);
        EXPECT_LT(m_Manager.GetLockedLineIndex(), 0);
    }
    // The last pass leaves the steering engaged, so this is undone before teardown.
    SetEngaged(false);
}

// The automatic selection starts off; each press turns it over and shows the other text.
TEST_F(TControlledTrafficMenuTest, TheAutoSelectionToggles)
{
    LoadOptimalLines();
    m_Light.SetGuidanceSelectionAuto(false);
    m_Menu->RefreshMenu();
    // The text names what a press would do, while the icon shows the current state. With the
    // selection off it reads "Enable" next to the "Disabled" icon; after the press both turn over.
    EXPECT_EQ(Element(ToggleAutoSelection).GetName(), QStringLiteral("Enable Auto Line Selection"));
    EXPECT_EQ(Element(ToggleAutoSelection).GetIconName(),
              QStringLiteral("ControlledTraffic-AutoLineSelectionDisabled"));
    Press("OnToggleAutoSelection");
    EXPECT_TRUE(m_Light.IsGuidanceSelectionAuto());
    EXPECT_EQ(Element(ToggleAutoSelection).GetName(), QStringLiteral("Disable Auto Line Selection"));
    EXPECT_EQ(Element(ToggleAutoSelection).GetIconName(),
              QStringLiteral("ControlledTraffic-AutoLineSelectionEnabled"));
    Press("OnToggleAutoSelection");
    EXPECT_FALSE(m_Light.IsGuidanceSelectionAuto());
}

// New and Config open the optimal-lines windows in mode 4 and the project-lines ones in
// any other mode; the chooser and the name entry are prepared for the mode's lines.
TEST_F(TControlledTrafficMenuTest, TheWindowsFollowTheMode)
{
    // These three only have to become visible, so plain windows will do. 29 and 21 are the real
    // classes because the menu prepares them before showing them.
    for (const int id : {178, 179, 193})
        TScreenNavigator::AddScreen<TPlainWindow>(id, MainScreen);
    TScreenNavigator::AddScreen<TNewFile>(29, MainScreen);
    TScreenNavigator::AddScreen<TSelectFile>(21, MainScreen);
    const struct
    {
        int mode;
        int newScreen;
        // Mode 0 is neither of the two controlled-traffic modes and must open the same windows as
        // mode 5.
        int configScreen;
    } cases[] = {{4, 29, 193}, {5, 179, 178}, {0, 179, 178}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode);
        // Modes 5 and 0 share their windows, so without hiding them the last case would pass on
        // windows opened by the one before.
        for (const int id : {21, 29, 178, 179, 193})
            TScreenNavigator::GetScreen(id)->HideWindow();
        Press("OnNew");
        EXPECT_TRUE(TScreenNavigator::GetScreen(c.newScreen)->isVisible());
        Press("OnConfig");
        EXPECT_TRUE(TScreenNavigator::GetScreen(c.configScreen)->isVisible());
    }
    // The cast is valid because a TNewFile was registered under 29. Just the mode 4 case opens
    // this screen, so the file type still dates from there.
    EXPECT_EQ(static_cast<TNewFile *>(TScreenNavigator::GetScreen(29))->GetFileType(), 1);
    Press("OnSelectFile");
    EXPECT_TRUE(TScreenNavigator::GetScreen(21)->isVisible());
}

// The mode menu sets the mode only when it changes; the controlled-traffic menu follows.
TEST_F(TControlledTrafficMenuTest, TheModeMenuSwitchesBetweenTheTwoModes)
{
    // Shares the guideline controller with m_Menu, whose signal reports the mode change.
    TControlledTrafficModeMenu modes(nullptr, m_Guidelines.get(), &m_Levels);
    EXPECT_EQ(modes.GetName(), QStringLiteral("ControlledTrafficModeMenu"));
    LoadOptimalLines();
    m_Menu->RefreshMenu();
    QSignalSpy changed(m_Guidelines.get(), &TGuidelineController::GuidelineModeChanged);
    ASSERT_TRUE(QMetaObject::invokeMethod(&modes, "OnOptimalLines"));
    // Mode 4 is already current, so choosing it again must not signal.
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(&modes, "OnProjectLines"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(GetCurrentGuidanceMode(), 5);
    // The test has not refreshed m_Menu since the switch; the new icon and the hidden elements
    // come from the menu following the change by itself.
    EXPECT_EQ(Element(ChangeGuidanceMode).GetIconName(), QStringLiteral("ControlledTraffic-ProjectLinesMode"));
    EXPECT_FALSE(Element(Record).IsVisible());
    EXPECT_FALSE(Element(CancelRecord).IsVisible());
    EXPECT_FALSE(Element(ChangeOptimalLinesMode).IsVisible());
    // From a mode that is neither of the two, the choice must still lead to mode 4.
    SetMode(0);
    ASSERT_TRUE(QMetaObject::invokeMethod(&modes, "OnOptimalLines"));
    EXPECT_EQ(GetCurrentGuidanceMode(), 4);

    // Its refresh enables both choices exactly while the feature is enabled.
    const auto enabled = [&modes](int control) {
        // The state is fetched anew on each call, so the lambda reports what the latest refresh
        // left.
        return modes.GetElementState(TAppUserLevels::GetID(EControl(control)))->IsEnabled();
    };
    SetAppFeatures(nullptr);
    modes.RefreshMenu();
    EXPECT_FALSE(enabled(6));
    EXPECT_FALSE(enabled(7));
    SetAppFeatures(m_Features.get());
    modes.RefreshMenu();
    EXPECT_TRUE(enabled(6));
    EXPECT_TRUE(enabled(7));
}

// The optimal-lines mode changes in the manager's thread; the controlled-traffic menu
// hears of it queued and shows the AB-line icons. Choosing the current mode changes
// nothing.
TEST_F(TControlledTrafficMenuTest, TheOptimalLinesModeChangesInTheManagersThread)
{
    TControlledTrafficOptimalLinesModeMenu linesModes(nullptr, &m_Levels);
    EXPECT_EQ(linesModes.GetName(), QStringLiteral("ControlledTrafficModeMenu"));
    const QVector<TElementState> elements = linesModes.GetElementsState();
    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements[0].GetIconName(), QStringLiteral("IdenticalCurves"));
    EXPECT_EQ(elements[1].GetIconName(), QStringLiteral("ABLine"));
    EXPECT_EQ(elements[1].GetActivationConfig().GetHideMode(), ElementHideMenu);

    // Curves are made current before the manager runs, so the first choice below changes nothing
    // and the second does.
    m_Config.SetParam(OptimalLinesModeParam, 0, false);
    LoadOptimalLines();
    m_Manager.start();
    // The mode change is carried out in the manager's thread, so the thread must be running before
    // the slots are invoked.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager.isRunning(); }));
    m_Menu->RefreshMenu();
    ASSERT_EQ(Element(ChangeOptimalLinesMode).GetIconName(), QStringLiteral("IdenticalCurves"));

    // Attached before the slots are invoked, since the signal may come from the other thread at
    // any moment afterwards.
    TestSupport::SignalRecord modeChanged(&m_Manager, &TControlledTrafficManager::OptimalLinesModeChanged);
    ASSERT_TRUE(QMetaObject::invokeMethod(&linesModes, "OnCurvesMode"));
    ASSERT_TRUE(QMetaObject::invokeMethod(&linesModes, "OnABLinesMode"));
    ASSERT_TRUE(modeChanged.wait(5000));
    // Two choices, one signal: picking curves while the parameter is 0 stayed silent, and AB lines
    // moved it to 1.
    EXPECT_EQ(modeChanged.count(), 1);
    EXPECT_EQ(m_Config.GetParam(OptimalLinesModeParam).toInt(), 1);
    // The manager's signal and the menu's update are separate events, so the icon may lag behind.
    // It is polled instead of being compared at once.
    ASSERT_TRUE(TestSupport::WaitUntil(
        [this] { return Element(ChangeOptimalLinesMode).GetIconName() == QStringLiteral("ABLine"); }));
    EXPECT_EQ(Element(Record).GetIconName(), QStringLiteral("APoint"));
}

// Record and cancel refresh the menu after the manager acted; the offset toggle goes to
// the manager's thread and the menu waits for its announcement.
TEST_F(TControlledTrafficMenuTest, RecordAndCancelRefreshTheOffsetToggleDoesNot)
{
    LoadProjectLines(true);
    QSignalSpy announced(m_Menu.get(), &TMenuState::ElementStateChanged);
    // Record is hidden in mode 5, but invoking the slot by name does not depend on visibility.
    Press("OnRecord");
    EXPECT_EQ(announced.count(), 1);
    Press("OnCancelRecord");
    EXPECT_EQ(announced.count(), 2);
    Press("OnToggleOffsetLines");
    // The counts are cumulative: 1 after Record, 2 after Cancel, and still 2 here. The value is
    // read immediately, so a direct refresh in the toggle slot would show as 3.
    EXPECT_EQ(announced.count(), 2);
}

} // namespace controlled_traffic_menu_test
