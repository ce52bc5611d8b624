/*
 * Checks how the guideline menu turns the console state into visible, enabled, named and iconed
 * elements, and what pressing them does. The fixture prepares field, modes, active guideline, AB
 * line and steering link, then builds the menu and reads it by control number. Because the AB
 * pattern and the GPS reference are set through short-lived proxies, their state outlives each
 * call and is reset around every test. The later tests send mode changes to a built menu, press
 * its elements, and watch the steering link, the message dialogs and the registered windows.
 */
#include "TGuidelineMenu.h"

#include "MenuConsole.h"
#include "RecordingTranslator.h"
#include "TMenuManager.h"
#include "TABLine.h"
#include "TABLinePatternProxy.h"
#include "TGPSInfoProxy.h"
#include "TMessageDialog.h"
#include "TNewFile.h"
#include "TSelectFile.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace guideline_menu_test {

namespace {

// The elements by control, in the order the expected states are written.
const int Controls[] = {40, 41, 45, 46, 47, 48, 49};

// Nothing is built in SetUp(), because most tests first arrange modes, guideline and steering link
// and expect the built menu to reflect them.
class GuidelineMenuTest : public MenuConsole
{
protected:
    void SetUp() override
    {
        MenuConsole::SetUp();
        TGPSReferenceData reference;
        // The reference position equals the point used as A in SetABState(), so the test points
        // lie at or close to it.
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        TGPSInfoProxy().SetReferenceData(reference);
        TABLinePatternProxy().Reset(false);
    }

    void TearDown() override
    {
        // The menu was constructed with the fixture's guidelines, controller and levels, so it is
        // destroyed before the shared state is reset and the base fixture ends.
        m_Menu.reset();
        TABLinePatternProxy().Reset(false);
        TGPSInfoProxy().Reset();
        MenuConsole::TearDown();
    }

    TGuidelineMenu &Build()
    {
        // The last two arguments are the submenus of controls 40 and 41, so 7 and 8 come back in
        // the recipe test.
        m_Menu = std::make_unique<TGuidelineMenu>(nullptr, m_Guidelines.get(), m_Controller.get(), &m_Levels, 7, 8);
        return *m_Menu;
    }

    // Back to a console with no features, no active guideline and no steering link.
    void Forget()
    {
        // Dropped first, so that no menu from the previous row reacts while features and settings
        // are being cleared.
        m_Menu.reset();
        // Covers controlled traffic, 18, and the seven mode features from 80 to 86. The AB line is
        // not cleared here; SetABState() resets it for each row.
        for (int feature : {18, 80, 81, 82, 83, 84, 85, 86})
            SetFeature(feature, false);
        TSystemSettingsProxy settings;
        settings.SetActiveABLinePath(QString());
        settings.SetActiveCurvePath(QString());
        settings.SetActivePivotPath(QString());
        m_Controller->m_steeringAPI = nullptr;
        // Assigning a fresh value clears recording, pause, completion and point count together,
        // whatever the last row left in them.
        m_Steering = TMenuSteeringLink();
    }

    // The first count guidance modes enabled, then the mode made current.
    void SetModes(int count, int mode)
    {
        // SetModes(5, 4) enables features 80 to 84 and makes mode 4 current. Features are switched
        // on but not off, so going to a smaller count needs Forget() first.
        for (int feature = 80; feature < 80 + count; ++feature)
            SetFeature(feature, true);
        SetParam(12730, mode);
    }

    // The active guideline of the mode, named as a stored one is.
    void ActivateGuideline(int mode)
    {
        // Modes 1 and 2 share the curve path. From mode 4 on no branch applies, so the call leaves
        // those modes without an active guideline.
        const QString file = m_Drive.filePath(QStringLiteral("Lines/Line1/Line1.ini"));
        TSystemSettingsProxy settings;
        if (mode == 0)
            settings.SetActiveABLinePath(file);
        else if (mode == 1 || mode == 2)
            settings.SetActiveCurvePath(file);
        else if (mode == 3)
            settings.SetActivePivotPath(file);
    }

    // The AB line in state 0 to 3.
    static void SetABState(int state)
    {
        // State 0 is an empty line, 1 has A, 2 has A and B, and 3 is a reset with true instead of
        // points. Each call starts from a reset, so states can be set in any order.
        TABLinePatternProxy().Reset(state == 3);
        if (state == 1 || state == 2) {
            // A fatal assertion inside a helper returns from the helper alone; the test that
            // called it goes on with the state as it is.
            ASSERT_TRUE(TABLinePatternProxy().SetNextPoint(52.0, 5.0));
        }
        if (state == 2) {
            // B lies 0.001 degrees north of A, roughly 111 metres, so the two points are clearly
            // apart.
            ASSERT_TRUE(TABLinePatternProxy().SetNextPoint(52.001, 5.0));
        }
    }

    // Dereferences without a null check, so the control has to be one of the seven that the menu
    // builds.
    const TElementState &Element(int control) const { return *m_Menu->GetElementState(control); }

    // Per element of Controls: '-' hidden, 'E' shown and enabled, 'd' shown and disabled.
    QString Shown() const
    {
        // Reading example: "E-EEdE-" means 40, 45, 46 and 48 can be pressed, 47 is shown but
        // disabled, and 41 and 49 are hidden.
        QString shown;
        for (int control : Controls) {
            const TElementState &element = Element(control);
            // Hidden is tested first, so a hidden element gives '-' whether or not it is enabled.
            shown += !element.IsVisible() ? '-' : element.IsEnabled() ? 'E' : 'd';
        }
        return shown;
    }

    std::unique_ptr<TGuidelineMenu> m_Menu;
};

} // namespace

// Each row a console state; the menu built for it shows the seven elements so.
TEST_F(GuidelineMenuTest, TheElementsFollowFieldModeStateTriggerPauseNameAndControlledTraffic)
{
    // Turned into two flags of the steering link below: Recording sets one, Complete the other,
    // and Idle leaves both off.
    enum ERecording
    {
        Idle,
        Recording,
        Complete
    };
    // In these rows 41 appears just in mode 1, 48 just in mode 0 and 49 just in mode 2.
    // Neighbouring rows often differ in one input: "coverage trigger" and "manual trigger" differ
    // in the trigger, 0 against 1, and that alone turns 47 from 'd' to 'E'.
    const struct SCase
    {
        const char *what;
        bool field;
        int modes;
        int mode;
        int abState;
        ERecording recording;
        int trigger;
        bool paused;
        bool named;
        bool controlledTraffic;
        const char *shown;
        const char *recordIcon;
        const char *recordName;
        const char *newIcon;
        const char *pauseIcon;
        const char *triggerIcon;
    } cases[] = {
        {"no field", false, 2, 0, 0, Idle, 0, false, true, false, "d-dddd-", "APoint", "Set A Point", "NewABLine",
         "PauseCurve", "TriggerCoverage"},
        {"one mode", true, 1, 0, 0, Idle, 0, false, true, false, "--EEEE-", "APoint", "Set A Point", "NewABLine",
         "PauseCurve", "TriggerCoverage"},
        {"A set", true, 2, 0, 1, Idle, 0, false, true, false, "E-EEEE-", "BPoint", "Set B Point", "NewABLine",
         "PauseCurve", "TriggerCoverage"},
        {"A and B set", true, 2, 0, 2, Idle, 0, false, true, false, "E-EEdE-", "BPoint", "Set B Point", "NewABLine",
         "PauseCurve", "TriggerCoverage"},
        {"line not in use", true, 2, 0, 3, Idle, 0, false, true, false, "E-EEdE-", "APoint", "Set A Point",
         "NewABLine", "PauseCurve", "TriggerCoverage"},
        {"no AB line", true, 2, 0, 0, Idle, 0, false, false, false, "E-EEdd-", "APoint", "Set A Point", "NewABLine",
         "PauseCurve", "TriggerCoverage"},
        {"coverage trigger", true, 2, 1, 0, Idle, 0, false, true, false, "EEEEd--", "CurveBPoint", "Set B Point",
         "NewAdaptiveCurve", "PauseCurve", "TriggerCoverage"},
        {"manual trigger", true, 2, 1, 0, Idle, 1, false, true, false, "EEEEE--", "CurveAPoint", "Set A Point",
         "NewAdaptiveCurve", "PauseCurve", "TriggerManual"},
        {"U-turn pass", true, 2, 1, 0, Recording, 2, false, true, false, "EEEEE--", "CurveBPoint", "Set B Point",
         "NewAdaptiveCurve", "PauseCurve", "TriggerUTurn"},
        {"curve idle", true, 2, 2, 0, Idle, 0, false, true, false, "E-EEE-d", "CurveAPoint", "Set A Point",
         "NewCurve", "PauseCurve", "TriggerCoverage"},
        {"curve recording", true, 2, 2, 0, Recording, 0, false, true, false, "E-EEE-E", "CurveBPoint",
         "Set B Point", "NewCurve", "PauseCurve", "TriggerCoverage"},
        {"curve paused", true, 2, 2, 0, Recording, 0, true, true, false, "E-EEd-E", "CurveBPoint", "Set B Point",
         "NewCurve", "ResumeCurve", "TriggerCoverage"},
        {"curve paused, no curve", true, 2, 2, 0, Recording, 0, true, false, false, "E-EEd-d", "CurveBPoint",
         "Set B Point", "NewCurve", "ResumeCurve", "TriggerCoverage"},
        {"curve complete", true, 2, 2, 0, Complete, 0, false, true, false, "E-EEd-d", "CurveBPoint", "Set B Point",
         "NewCurve", "PauseCurve", "TriggerCoverage"},
        {"pivot idle", true, 2, 3, 0, Idle, 0, false, true, false, "E-EEE--", "PivotNoRecord",
         "Start Center Pivot Recording", "NewPivot", "PauseCurve", "TriggerCoverage"},
        {"pivot recording", true, 2, 3, 0, Recording, 0, false, true, false, "E-EEE--", "PivotRecord",
         "Stop Center Pivot Recording", "NewPivot", "PauseCurve", "TriggerCoverage"},
        {"pivot complete", true, 2, 3, 0, Complete, 0, false, true, false, "E-EEd--", "PivotRecord",
         "Stop Center Pivot Recording", "NewPivot", "PauseCurve", "TriggerCoverage"},
        {"optimal lines", true, 5, 4, 0, Idle, 0, false, false, false, "E-EEd--", "APoint", "Set A Point",
         "NewABLine", "PauseCurve", "TriggerCoverage"},
        {"guide-lock", true, 7, 6, 0, Idle, 0, false, false, false, "E------", "APoint", "Set A Point", "NewABLine",
         "PauseCurve", "TriggerCoverage"},
        {"controlled traffic", true, 2, 0, 0, Idle, 0, false, true, true, "E-EEdE-", "APoint", "Set A Point",
         "NewABLine", "PauseCurve", "TriggerCoverage"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row begins from a cleared console; without this, modes or a guideline from an
        // earlier row would leak into the next.
        Forget();
        SetParam(12715, c.field ? QStringLiteral("North") : QString());
        SetModes(c.modes, c.mode);
        SetParam(12728, c.trigger);
        SetFeature(18, c.controlledTraffic);
        if (c.named)
            ActivateGuideline(c.mode);
        SetABState(c.abState);
        // Mode 0 gets no steering link, so the AB line alone decides its record element. The other
        // modes take their recording state from the link.
        if (c.mode != 0) {
            TMenuSteeringLink &link = LinkSteering();
            link.recording = c.recording == Recording;
            link.complete = c.recording == Complete;
            link.paused = c.paused;
        }
        // Comes last, because the row tests what the constructor makes of the finished state, not
        // how the menu reacts to single changes.
        Build();

        EXPECT_EQ(Shown(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Element(47).GetIconName(), QString::fromLatin1(c.recordIcon));
        EXPECT_EQ(Element(47).GetName(), QString::fromLatin1(c.recordName));
        // The record element is offered as a shortcut exactly while it can be pressed, and the
        // same holds for the pause element below.
        EXPECT_EQ(Element(47).IsShortcut(), Element(47).IsEnabled());
        EXPECT_EQ(Element(46).GetIconName(), QString::fromLatin1(c.newIcon));
        EXPECT_EQ(Element(49).GetIconName(), QString::fromLatin1(c.pauseIcon));
        // The name follows the pause flag in all rows, including those whose mode hides the
        // element.
        EXPECT_EQ(Element(49).GetName(),
                  c.paused ? QStringLiteral("Resume curve recording") : QStringLiteral("Pause curve recording"));
        EXPECT_EQ(Element(49).IsShortcut(), Element(49).IsEnabled());
        EXPECT_EQ(Element(41).GetIconName(), QString::fromLatin1(c.triggerIcon));
        EXPECT_EQ(Element(40).GetIconName(), GuidanceModeIconName(c.mode));
    }
}

// Modes without icons of their own leave those of the last mode that had them.
TEST_F(GuidelineMenuTest, ControlledTrafficModesKeepTheLastIconsAndNames)
{
    SetParam(12715, QStringLiteral("North"));
    SetModes(7, 3);
    Build();
    // Fixes the starting point: the pivot icons must be there first, or keeping them below would
    // mean nothing.
    ASSERT_EQ(Element(46).GetIconName(), QStringLiteral("NewPivot"));
    // No new mode is stored in this test, so the changed icon of control 40 comes from the value
    // the signal carries.
    m_Guidelines->GuidelineModeChanged(PROJECT_LINES_PATTERN);
    EXPECT_EQ(Element(46).GetIconName(), QStringLiteral("NewPivot"));
    EXPECT_EQ(Element(47).GetName(), QStringLiteral("Start Center Pivot Recording"));
    EXPECT_EQ(Element(40).GetIconName(), QStringLiteral("ControlledTraffic-ProjectLinesMode"));
}

// The menu's texts are its own, and its names carry "ToolTip".
TEST_F(GuidelineMenuTest, TheElementsAreBuiltByTheRecipe)
{
    // Controls 40 and 41 lead to submenus and so keep the menus open; the other five act at once
    // and close all menus.
    const struct
    {
        int control;
        const char *path;
        bool flag;
        EElementHideMode hide;
        int subMenu;
    } elements[] = {
        {40, "Steering/ChangeGuidanceModeMenu", true, ElementHideNone, 7},
        {41, "Steering/ChangeACModeMenu", true, ElementHideNone, 8},
        {45, "Guidelines/Select", true, ElementHideAllMenus, -1},
        {46, "Guidelines/NewABLine", false, ElementHideAllMenus, -1},
        {47, "Guidelines/ToggleRecord", true, ElementHideAllMenus, -1},
        {48, "Guidelines/ManualAB", false, ElementHideAllMenus, -1},
        {49, "Guidelines/PauseRecord", true, ElementHideAllMenus, -1},
    };
    // In place before Build(), because the texts checked below are requested while the menu is set
    // up.
    TRecordingTranslator translator;
    Build();
    // Confirms the number of elements before the loop reads each one through an unchecked
    // dereference.
    ASSERT_EQ(m_Menu->GetElementsState().size(), 7);
    for (const auto &e : elements) {
        SCOPED_TRACE(e.control);
        const TElementState &element = Element(e.control);
        EXPECT_EQ(element.GetMMIDef().ToPath(false, '/'), QString::fromLatin1(e.path));
        EXPECT_EQ(element.GetMMIDef().GetFlag(), e.flag);
        EXPECT_EQ(element.GetActivationConfig().GetHideMode(), e.hide);
        EXPECT_EQ(element.GetActivationConfig().GetSubMenuID(), e.subMenu);
        EXPECT_EQ(element.GetActivationConfig().GetArgument(), -1);
    }
    // With true the path ends in the display name, "Record Guideline"; with false, as in the loop,
    // it ends in the identifier "ToggleRecord".
    EXPECT_EQ(Element(47).GetMMIDef().ToPath(true, '/'), QStringLiteral("Guidelines/Record Guideline"));
    EXPECT_TRUE(translator.Asked("TGuidelineMenu", "Record Guideline"));
    EXPECT_TRUE(translator.Asked("TGuidelineMenu", "Set A Point", "ToolTip"));
    EXPECT_TRUE(translator.Asked("TGuidelineMenu", "Select Guideline", "ToolTip"));
    EXPECT_TRUE(translator.Asked("TGuidelineMenu", "Coverage Triggered Adaptive Curve Mode", "ToolTip"));
    // The group name in the path belongs to the QObject context, while the element texts belong to
    // the menu's.
    EXPECT_TRUE(translator.Asked("QObject", "Guidelines"));
}

// Guide-lock closes the menu and changes nothing; any other mode refreshes it for the
// mode the signal carries.
TEST_F(GuidelineMenuTest, AChangeToGuideLockClosesTheMenu)
{
    SetParam(12715, QStringLiteral("North"));
    SetModes(7, 0);
    ActivateGuideline(0);
    // Local to the test, so it is gone before TearDown() destroys the menu it was showing.
    TMenuManager manager;
    Build();
    const int id = manager.AddMenu(m_Menu.get());
    manager.ShowMenu(id);
    // Created after the menu is shown, so that adding and showing it do not count as
    // announcements.
    QSignalSpy announced(m_Menu.get(), &TMenuState::ElementStateChanged);

    m_Guidelines->GuidelineModeChanged(GUIDELOCK_PATTERN);
    EXPECT_FALSE(manager.IsMenuOpen(id));
    EXPECT_EQ(announced.count(), 0);
    // A menu built in guide-lock hides this element, as the "guide-lock" row shows. Finding it
    // still visible proves that the change left the elements alone.
    EXPECT_TRUE(Element(45).IsVisible());

    // The stored mode is still 0 here, so the pivot icon can come only from the pattern passed
    // with the signal.
    m_Guidelines->GuidelineModeChanged(PIVOT_PATTERN);
    EXPECT_EQ(announced.count(), 1);
    // The announcement carries the id that the manager gave on AddMenu(), by which a listener can
    // tell which menu changed.
    EXPECT_EQ(announced.first().at(0).toInt(), id);
    EXPECT_EQ(Element(47).GetIconName(), QStringLiteral("PivotNoRecord"));
    // The menu belongs to the fixture, so it is taken out of the manager before the manager goes.
    manager.RemoveMenu(id);
}

// Pausing toggles the link's flag and shows it at once.
TEST_F(GuidelineMenuTest, PauseTogglesTheCurveRecording)
{
    SetParam(12715, QStringLiteral("North"));
    SetModes(3, 2);
    ActivateGuideline(2);
    // Set before Build(): without a running recording the pause element would be built disabled,
    // as in the "curve idle" row.
    LinkSteering().recording = true;
    Build();
    ASSERT_EQ(Element(49).GetIconName(), QStringLiteral("PauseCurve"));
    EXPECT_TRUE(Element(49).GetActivationConfig().Invoke());
    // The press has to reach the steering link itself and not just change the icon.
    EXPECT_TRUE(m_Steering.paused);
    EXPECT_EQ(Element(49).GetIconName(), QStringLiteral("ResumeCurve"));
    // While paused no point can be recorded, so the record element is off until the second press
    // resumes the recording.
    EXPECT_FALSE(Element(47).IsEnabled());
    EXPECT_TRUE(Element(49).GetActivationConfig().Invoke());
    EXPECT_FALSE(m_Steering.paused);
    EXPECT_EQ(Element(49).GetName(), QStringLiteral("Pause curve recording"));
    EXPECT_TRUE(Element(47).IsEnabled());
}

namespace {

// The dialogs shown now.
QList<TMessageDialog *> ShownDialogs()
{
    QList<TMessageDialog *> dialogs;
    // The list of top-level widgets also holds hidden ones, such as an answered dialog still
    // waiting for its deletion, so visibility decides.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<TMessageDialog *>(widget); dialog && dialog->isVisible())
            dialogs << dialog;
    }
    return dialogs;
}

} // namespace

// An identical curve stopped too short asks; Cancel drops the path, OK goes on, and a
// press reaching five points ends the recording without a question.
TEST_F(GuidelineMenuTest, AnIdenticalCurveTooShortAsksWhetherToGoOn)
{
    SetParam(12715, QStringLiteral("North"));
    SetModes(3, 2);
    ActivateGuideline(2);
    TMenuSteeringLink &link = LinkSteering();
    link.recording = true;
    // A press adds one point before the length is judged: 3 becomes 4, which is below five and so
    // raises the question.
    link.points = 3;
    Build();
    // Looks the element up anew at each press, so it uses the activation the menu has at that
    // moment.
    const auto press = [this] { EXPECT_TRUE(Element(47).GetActivationConfig().Invoke()); };

    press();
    ASSERT_EQ(link.points, 4);
    QList<TMessageDialog *> dialogs = ShownDialogs();
    // Has to be fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(dialogs.size(), 1);
    TMessageDialog *dialog = dialogs.first();
    EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Guideline Not Valid"));
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Recorded guideline is very short. Press \"Okay\" to continue "
                                                   "recording, or \"Cancel\" to discard guideline."));
    EXPECT_EQ(dialog->GetType(), TMessageDialog::OkCancelDialog);
    // Taken before the click, so the test can tell later whether the dialog was really destroyed.
    QPointer<TMessageDialog> first = dialog;
    dialog->GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_TRUE(link.recording) << "OK goes on recording";
    EXPECT_EQ(link.cleared, 0);
    // No event loop runs in the test, so a deferred deletion stays pending until it is delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the dialog goes once answered";

    // The first press left 4 points; without setting 3 again the next press would reach five and
    // end the recording instead of asking.
    link.points = 3;
    press();
    dialogs = ShownDialogs();
    ASSERT_EQ(dialogs.size(), 1) << "each short press asks anew";
    dialogs.first()->GetAnswerButton(TMessageDialog::CancelButton)->click();
    // Cancel clears the path exactly once, and the earlier OK added nothing to this count.
    EXPECT_EQ(link.cleared, 1);
    EXPECT_EQ(Element(47).GetIconName(), QStringLiteral("CurveAPoint")) << "the menu shows the dropped path";

    // Cancel ended the recording, so it is started again by hand. From 4 points the press reaches
    // 5, the shortest length accepted without a question.
    link.recording = true;
    link.points = 4;
    press();
    EXPECT_TRUE(ShownDialogs().isEmpty());
    EXPECT_FALSE(link.recording);
    EXPECT_TRUE(link.complete);
    // Lets the cancelled dialog be deleted here, so it does not linger into the tests that follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The three windows act only where they are registered, each set up for guidelines.
TEST_F(GuidelineMenuTest, TheWindowElementsOpenTheirWindowsWhenRegistered)
{
    SetParam(12715, QStringLiteral("North"));
    SetModes(2, 0);
    ActivateGuideline(0);
    Build();
    // Invoke() returns true even though no window is registered, so its result tells that the call
    // was delivered, not that something opened.
    for (int control : {45, 46, 48})
        EXPECT_TRUE(Element(control).GetActivationConfig().Invoke()) << "nothing registered: nothing happens";

    // Registered after Build(), so the presses below succeed only if each element looks its window
    // up when pressed.
    TScreenNavigator::AddScreen<TSelectFile>(21, &m_Screen);
    TScreenNavigator::AddScreen<TNewFile>(29, &m_Screen);
    TScreenNavigator::AddScreen<TABLine>(22, &m_Screen);
    const struct
    {
        int control;
        int screen;
    } windows[] = {{45, 21}, {46, 29}, {48, 22}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.control);
        TWindow *window = TScreenNavigator::GetScreen(w.screen);
        ASSERT_NE(window, nullptr);
        // Shows that registering does not open the window, so its visibility after the press is
        // due to the press.
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(Element(w.control).GetActivationConfig().Invoke());
        EXPECT_TRUE(window->isVisible());
        // Closes the window before the next element is tried, so each pass has a single one open.
        window->HideWindow();
    }
}

} // namespace guideline_menu_test
