#include "PatternConsole.h"

#include "TAppUserLevels.h"
#include "TGuidelineController.h"
#include "TNewFile.h"
#include "TNudgeMenu.h"
#include "TNudgePatternFailedMessage.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSegment.h"
#include "ParamNumbers.h"

#include <QSignalSpy>
#include <QWriteLocker>

namespace nudge_menu_test {


namespace {

// The stored nudge of the AB-line mode.
constexpr EParamID ABLineNudgeParam = EParamID(12681);
constexpr int NudgeOptionsScreen = 23;
constexpr int GPSDriftScreen = 24;
constexpr int NewFileScreen = 29;

enum EControlNumber
{
    Options = 80,
    Right = 81,
    Left = 82,
    ToHere = 83,
    Save = 84,
    GPSDrift = 85,
};

// The nudge options window as the menu sees it: it counts its refreshes and notes
// whether the menu's lock was held meanwhile.
class TOptionsProbe : public TWindow
{
public:
    explicit TOptionsProbe(QWidget *parent) : TWindow(parent) {}
    void Refresh() override
    {
        ++refreshes;
        if (menu && menu->GetLock()->tryLockForWrite()) {
            menu->GetLock()->unlock();
            lockFree = true;
        }
    }
    TMenuState *menu = nullptr;
    int refreshes = 0;
    bool lockFree = false;
};

// The nudge menu beside the bare central controller and the guideline controller, a
// swath of 10 m, an AB line and the windows it opens.
class TNudgeMenuTest : public PatternConsole
{
protected:
    void SetUp() override
    {
        PatternConsole::SetUp();
        m_Config.SetParam(EParamID(12), 10.0, false);
        m_Config.SetParam(NudgeStepParam, 0.5, false);
        m_Config.SetParam(GuidanceModeParam, 0, false);
        m_Screen.Setup();
        m_Screen.show();
        MainScreen = &m_Screen;
        TScreenNavigator::AddScreen<TOptionsProbe>(NudgeOptionsScreen, MainScreen);
        TScreenNavigator::AddScreen<TNudgePatternFailedMessage>(TNudgePatternFailedMessage::ScreenId, MainScreen);
        TScreenNavigator::AddScreen<TNewFile>(NewFileScreen, MainScreen);
        m_Options = static_cast<TOptionsProbe *>(TScreenNavigator::GetScreen(NudgeOptionsScreen));
        StartMenu();
    }

    // A new menu and guideline controller that read the settings as they now stand; the
    // old menu goes first, as it refers to the old controller, and the options window
    // follows the new one.
    void StartMenu()
    {
        m_Menu.reset();
        m_Guidelines = std::make_unique<TGuidelineController>(nullptr);
        m_Menu = std::make_unique<TNudgeMenu>(nullptr, m_Guidelines.get(), &m_Levels);
        m_Options->menu = m_Menu.get();
    }

    void TearDown() override
    {
        TScreenNavigator::RemoveAllScreens();
        m_Menu.reset();
        m_Guidelines.reset();
        MainScreen = nullptr;
        PatternConsole::TearDown();
    }

    // A complete AB line of that name, or none.
    void SetABLine(const QString &name, bool complete)
    {
        TSystemSettingsProxy().SetActiveABLine(name);
        if (complete) {
            TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(0, 0), TWorldPoint(0, -50)), 10.0f);
            ASSERT_EQ(TABLinePatternProxy().GetState(), 2);
        } else {
            TABLinePatternProxy().Reset(false);
        }
    }

    TElementState &Element(int control) { return *m_Menu->GetElementState(TAppUserLevels::GetID(EControl(control))); }

    void SetAll(bool enabled, bool visible)
    {
        QWriteLocker locker(m_Menu->GetLock());
        for (const int control : {Options, Right, Left, ToHere, Save, GPSDrift}) {
            Element(control).SetEnabled(enabled);
            Element(control).SetVisible(visible);
        }
    }

    void Press(const char *slot, int value = -1)
    {
        if (value < 0)
            ASSERT_TRUE(QMetaObject::invokeMethod(m_Menu.get(), slot));
        else
            ASSERT_TRUE(QMetaObject::invokeMethod(m_Menu.get(), slot, Q_ARG(int, value)));
    }

    TWindow *LimitMessage() const { return TScreenNavigator::GetScreen(TNudgePatternFailedMessage::ScreenId); }

    TScreen m_Screen;
    TAppUserLevels m_Levels {nullptr};
    std::unique_ptr<TGuidelineController> m_Guidelines;
    std::unique_ptr<TNudgeMenu> m_Menu;
    TOptionsProbe *m_Options = nullptr;
};

} // namespace

// The six elements in the steering group, with their keys, icons and what they pass.
TEST_F(TNudgeMenuTest, TheElements)
{
    const struct
    {
        int control;
        const char *path;
        bool hardKey;
        const char *icon;
        const char *toolTip;
        const char *slot;
        EElementHideMode hide;
        int value;
    } cases[] = {
        {80, "Steering/Options", false, "nudge_options", "Open Nudge Options", "OnOptions", ElementHideAllMenus, -1},
        {81, "Steering/Right", true, "nudge_right", "Nudge Guideline to the Right", "OnNudgeButtonPressed",
         ElementHideNone, 1},
        {82, "Steering/Left", true, "nudge_left", "Nudge Guideline to the Left", "OnNudgeButtonPressed",
         ElementHideNone, 2},
        {83, "Steering/ToHere", true, "nudge_to_here", "Nudge Guideline to the Vehicle's Position",
         "OnNudgeButtonPressed", ElementHideAllMenus, 3},
        {84, "Steering/Save", true, "save", "Save Nudged Guideline", "OnSave", ElementHideAllMenus, -1},
        {85, "Steering/GPSDrift", true, "gpsdrift", "GPS Drift Compensation", "OnGPSDrift", ElementHideAllMenus, -1},
    };
    EXPECT_EQ(m_Menu->GetName(), QStringLiteral("NudgeMenu"));
    const QVector<TElementState> elements = m_Menu->GetElementsState();
    ASSERT_EQ(elements.size(), 6);
    for (int i = 0; i < elements.size(); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.control);
        EXPECT_EQ(elements[i].GetControlID(), TAppUserLevels::GetID(EControl(c.control)));
        EXPECT_EQ(elements[i].GetMMIDef().ToPath(false, '/'), QLatin1String(c.path));
        EXPECT_EQ(elements[i].GetMMIDef().GetFlag(), c.hardKey);
        EXPECT_EQ(elements[i].GetIconName(), QLatin1String(c.icon));
        EXPECT_EQ(elements[i].GetName(), QLatin1String(c.toolTip));
        EXPECT_EQ(elements[i].GetActivationConfig().GetMethod(), QByteArray(c.slot));
        EXPECT_EQ(elements[i].GetActivationConfig().GetHideMode(), c.hide);
        EXPECT_EQ(elements[i].GetActivationConfig().GetArgument(), c.value);
    }
    EXPECT_EQ(elements[5].GetMMIDef().ToPath(true, '/'), QStringLiteral("Steering/Configure Drift Compensation"));
}

// The guidance mode, the guideline's state and name and the nudge decide what may be
// used; the controlled-traffic modes leave the elements alone and the drift element is
// never touched. Each refresh refreshes the options window under the menu's lock.
TEST_F(TNudgeMenuTest, TheRefreshFollowsTheModeTheGuidelineAndTheNudge)
{
    const struct
    {
        const char *name;
        int mode;
        QString line;
        bool complete;
        double nudge;
        bool changed; // false: the controlled-traffic modes keep what was there
        bool usable;
        bool save;
    } cases[] = {
        {"complete line, no nudge", 0, "North", true, 0.0, true, true, false},
        {"complete line, nudged", 0, "North", true, 1.5, true, true, true},
        {"line not complete", 0, "North", false, 1.5, true, false, false},
        {"no active line", 0, QString(), true, 1.5, true, false, false},
        {"adaptive curves", 1, "North", true, 1.5, true, false, false},
        {"identical curve not complete", 2, "North", true, 1.5, true, false, false},
        {"optimal lines", 4, "North", true, 1.5, false, false, false},
        {"project lines", 5, "North", true, 1.5, false, false, false},
        {"guide-lock has no name", 6, "North", true, 1.5, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetABLine(c.line, c.complete);
        m_Config.SetParam(EParamID(int(ABLineNudgeParam) + c.mode), c.nudge, false);
        m_Config.SetParam(GuidanceModeParam, c.mode, false);
        StartMenu();
        m_Options->refreshes = 0;
        m_Options->lockFree = false;
        SetAll(false, false);
        QSignalSpy announced(m_Menu.get(), &TMenuState::ElementStateChanged);

        m_Menu->RefreshMenu();
        EXPECT_EQ(announced.count(), 1);
        EXPECT_EQ(m_Options->refreshes, 1);
        EXPECT_FALSE(m_Options->lockFree);
        for (const int control : {Right, Left, ToHere})
            EXPECT_EQ(Element(control).IsVisible(), c.changed && c.mode != 1) << control;
        for (const int control : {Right, Left, ToHere, Options})
            EXPECT_EQ(Element(control).IsEnabled(), c.usable) << control;
        EXPECT_EQ(Element(Save).IsEnabled(), c.save);
        EXPECT_FALSE(Element(GPSDrift).IsEnabled());
        EXPECT_FALSE(Element(GPSDrift).IsVisible());
    }
}

// The controlled-traffic modes keep what an earlier refresh set.
TEST_F(TNudgeMenuTest, TheControlledTrafficModesKeepTheEarlierStates)
{
    SetABLine("North", true);
    m_Config.SetParam(ABLineNudgeParam, 1.5, false);
    StartMenu();
    m_Menu->RefreshMenu();
    m_Config.SetParam(GuidanceModeParam, 5, false);
    m_Menu->RefreshMenu();
    for (const int control : {Right, Left, ToHere, Options, Save})
        EXPECT_TRUE(Element(control).IsEnabled()) << control;
}

// A step right and one left bring the nudge back to 0, and save is no longer offered;
// a nudge past 100 m is refused with the limit message, one to exactly 100 m is made.
TEST_F(TNudgeMenuTest, NudgesMoveTheLineWithinOneHundredMetres)
{
    SetABLine("North", true);
    m_Menu->RefreshMenu();
    ASSERT_FALSE(Element(Save).IsEnabled());
    Press("OnNudgeButtonPressed", TNudgeMenu::NudgeRightButton);
    EXPECT_FLOAT_EQ(m_Guidelines->GetNudgeOffset(), 0.5f);
    EXPECT_TRUE(Element(Save).IsEnabled());
    Press("OnNudgeButtonPressed", TNudgeMenu::NudgeLeftButton);
    EXPECT_FLOAT_EQ(m_Guidelines->GetNudgeOffset(), 0.0f);
    EXPECT_FALSE(Element(Save).IsEnabled());
    EXPECT_FALSE(LimitMessage()->isVisible());

    const struct
    {
        double step;
        float after;
        bool refused;
    } cases[] = {{10.0, 95.0f, true}, {5.0, 100.0f, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        m_Config.SetParam(ABLineNudgeParam, 95.0, false);
        StartMenu();
        m_Config.SetParam(NudgeStepParam, c.step, false);
        const int refreshes = m_Options->refreshes;
        Press("OnNudgeButtonPressed", TNudgeMenu::NudgeRightButton);
        EXPECT_FLOAT_EQ(m_Guidelines->GetNudgeOffset(), c.after);
        EXPECT_EQ(LimitMessage()->isVisible(), c.refused);
        // A made nudge refreshes the options window, then the menu does it again.
        EXPECT_EQ(m_Options->refreshes - refreshes, c.refused ? 0 : 2);
        LimitMessage()->HideWindow();
    }
}

// Save opens the name entry for the nudged guideline; however often it was pressed,
// each stored guideline resets the nudge once.
TEST_F(TNudgeMenuTest, SavingTheNudgedLineResetsTheNudgeOnce)
{
    SetABLine("North", true);
    m_Config.SetParam(ABLineNudgeParam, 2.0, false);
    StartMenu();
    m_Menu->RefreshMenu();
    ASSERT_TRUE(Element(Save).IsEnabled());
    auto *entry = static_cast<TNewFile *>(TScreenNavigator::GetScreen(NewFileScreen));
    Press("OnSave");
    Press("OnSave");
    Press("OnSave");
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->GetFileType(), 2);
    QSignalSpy announced(m_Menu.get(), &TMenuState::ElementStateChanged);
    emit entry->FileSaved();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_FLOAT_EQ(m_Guidelines->GetNudgeOffset(), 0.0f);
    EXPECT_FALSE(Element(Save).IsEnabled());
}

// The options and drift windows open from the menu; a missing window does nothing.
TEST_F(TNudgeMenuTest, TheOptionsAndDriftWindowsOpen)
{
    Press("OnGPSDrift");
    TScreenNavigator::RemoveAllScreens();
    Press("OnOptions");
    Press("OnSave");
    Press("OnNudgeButtonPressed", 9);
    TScreenNavigator::AddScreen<TOptionsProbe>(NudgeOptionsScreen, MainScreen);
    TScreenNavigator::AddScreen<TOptionsProbe>(GPSDriftScreen, MainScreen);
    Press("OnOptions");
    EXPECT_TRUE(TScreenNavigator::GetScreen(NudgeOptionsScreen)->isVisible());
    EXPECT_FALSE(TScreenNavigator::GetScreen(GPSDriftScreen)->isVisible());
    Press("OnGPSDrift");
    EXPECT_TRUE(TScreenNavigator::GetScreen(GPSDriftScreen)->isVisible());
}

} // namespace nudge_menu_test
