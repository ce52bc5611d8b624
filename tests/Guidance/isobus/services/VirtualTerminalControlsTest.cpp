/*
 * Drives the virtual terminal window through its slots, knob and hard-key calls, and checks the
 * control codes it emits, the hard-key functions it registers, its menus and its placement. The
 * fixture connects a controller with its own function manager and assistance switch, and
 * Terminal() builds a window for a given panel height, which decides on the button bar, the menu
 * and the placement. Layout settings and MainScreen are globals, so the tests set them back or
 * clear them when done. The window has to go before the objects it works with.
 */
#include "IsoBusFixture.h"

#include "Iso_vt_interface.h"
#include "ScreenGlobals.h"
#include "TMMIFunctionManager.h"
#include "TMenuManager.h"
#include "TMenuState.h"
#include "TPushButton.h"
#include "RemoteAssistanceSwitch.h"
#include "TRemoteAssistanceManager.h"
#include "TScreen.h"
#include "TSoundPlayer.h"
#include "TVerdaController.h"
#include "TVirtualTerminal.h"
#include "TToolboxMenuDisplayManager.h"
#include "TToolbarMenuDisplayManager.h"
#include "TVirtualTerminalCanvas.h"
#include "TEditWidget.h"
#include "TWindowManager.h"
#include "FeatureNumbers.h"

#include <QLabel>

#include <QElapsedTimer>
#include <QLayout>

#include <memory>

namespace virtual_terminal_controls_test {

namespace {

const QString Group = QStringLiteral("Universal Terminal");

// The terminal window with the console's hard-key functions, on a panel of a height.
class VirtualTerminalControlsTest : public IsoBusFixture
{
protected:
    VirtualTerminalControlsTest()
    {
        BuildManager({VirtualTerminalFeature}, {VirtualTerminalFeature});
        m_Controller.m_features = m_Features.get();
        m_Controller.m_mmiFunctionManager = &m_Functions;
        m_Controller.m_remoteAssistanceManager = &m_Assistance;
    }
    ~VirtualTerminalControlsTest() override
    {
        // The window withdraws its hard-key functions as it goes, so it is destroyed while the
        // controller still points to the function manager.
        m_Terminal.reset();
        SCREEN_HEIGHT = m_Height;
        m_Controller.m_features = nullptr;
        m_Controller.m_mmiFunctionManager = nullptr;
        m_Controller.m_remoteAssistanceManager = nullptr;
    }

    // Gives a window set up for a panel of this height. The reference is valid until the next call
    // or until m_Terminal is reset.
    TVirtualTerminal &Terminal(int height)
    {
        // Assigning the new window directly would destroy the old one only after the new one was
        // made; the reset keeps the two from existing together.
        m_Terminal.reset();
        // The window takes no height as an argument, so the global must be set before it is
        // constructed.
        SCREEN_HEIGHT = height;
        m_Terminal = std::make_unique<TVirtualTerminal>(nullptr, nullptr);
        m_Terminal->Setup();
        // The spy starts after Setup, so a code sent during the setup is not recorded.
        m_Codes = std::make_unique<QSignalSpy>(m_Terminal.get(), &TVirtualTerminal::ControlButtonPressed);
        return *m_Terminal;
    }
    // The codes sent since the last call.
    QList<int> Codes()
    {
        QList<int> codes;
        for (const QList<QVariant> &signal : *m_Codes)
            codes << signal.at(0).toInt();
        m_Codes->clear();
        return codes;
    }
    // Collects the terminal's own functions with their enabled state. A function name is a path
    // separated by character 7, and the part after the first separator is the bare id, such as
    // MVTF_OK.
    QMap<QString, bool> EnabledFunctions() const
    {
        QMap<QString, bool> enabled;
        for (const TMMIFunctionAssignment &assignment : m_Functions.GetAssignments()) {
            if (assignment.m_ModuleName == Group)
                enabled[assignment.m_FunctionName.section(QChar(7), 1)] = assignment.m_Enabled;
        }
        return enabled;
    }

    // Initialised before Terminal() can change the global, and written back by the destructor.
    const int m_Height = SCREEN_HEIGHT;
    TVerdaController m_Controller;
    TMMIFunctionManager m_Functions;
    TRemoteAssistanceSwitch m_Assistance;
    std::unique_ptr<TVirtualTerminal> m_Terminal;
    std::unique_ptr<QSignalSpy> m_Codes;
};

TEST_F(VirtualTerminalControlsTest, KeysKnobAndHardKeysSendTheirControlCodes)
{
    TVirtualTerminal &terminal = Terminal(600);
    const std::pair<const char *, int> keySlots[] = {{"OnKeyOK", 0},  {"OnKeyESC", 1},
                                                  {"OnDeletePoolsButtonPressed", 2}, {"OnKeyUp", 3},
                                                  {"OnKeyDown", 4}, {"OnNextWS", 5},
                                                  {"OnAuxButtonPressed", 6}};
    for (const auto &[slot, code] : keySlots) {
        // The slots are found by name at run time, so a renamed slot makes the call return false
        // instead of failing to compile. The direct connection runs the slot before the call
        // returns, and its code can be checked at once.
        ASSERT_TRUE(QMetaObject::invokeMethod(&terminal, slot, Qt::DirectConnection)) << slot;
        EXPECT_EQ(Codes(), QList<int> {code}) << slot;
    }
    // The knob sends the same codes as the hard keys below: left is 8 like MVTF_PREVIOUS, right is
    // 9 like MVTF_NEXT.
    terminal.OnMMIWheelLeft();
    terminal.OnMMIWheelRight();
    EXPECT_EQ(Codes(), (QList<int> {8, 9}));
    EXPECT_EQ(terminal.GetMMIBehaviour(), 1);

    const std::pair<const char *, int> functions[] = {
        {"MVTF_OK", 0}, {"MVTF_ESC", 1}, {"MVTF_NEXT", 9}, {"MVTF_PREVIOUS", 8}, {"MVTF_WS_CYCLE", 5}};
    for (const auto &[function, code] : functions) {
        terminal.OnMMIFunctionPress(Group, TVirtualTerminal::VTFunctionPath(QLatin1String(function)));
        EXPECT_EQ(Codes(), QList<int> {code}) << function;
    }
    terminal.OnMMIFunctionPress(QStringLiteral("Camera"), TVirtualTerminal::VTFunctionPath("MVTF_OK"));
    terminal.OnMMIFunctionPress(Group, QStringLiteral("MVTF_OK"));
    terminal.OnMMIFunctionPress(Group, TVirtualTerminal::VTFunctionPath("MVTF_HOME"));
    EXPECT_TRUE(Codes().isEmpty()) << "another group, a bare id, an unknown function";
}

TEST_F(VirtualTerminalControlsTest, WithoutAButtonBarEnterAndBackActAtOnceAndRemoteAssistanceBlocksThem)
{
    TVirtualTerminal &terminal = Terminal(600);
    ASSERT_EQ(terminal.GetButtonBar(), nullptr);
    terminal.OnMMIEnter();
    terminal.OnMMIBack();
    EXPECT_EQ(Codes(), (QList<int> {0, 1}));

    // The flag is set before the signal goes out, so a listener that asks back already finds the
    // assistance running.
    m_Assistance.running = true;
    emit m_Assistance.RemoteAssistanceStarted();
    terminal.OnMMIEnter();
    terminal.OnMMIBack();
    terminal.OnMMIWheelLeft();
    terminal.OnMMIWheelRight();
    EXPECT_TRUE(Codes().isEmpty());
    // The on-screen keys still work.
    ASSERT_TRUE(QMetaObject::invokeMethod(&terminal, "OnKeyOK", Qt::DirectConnection));
    EXPECT_EQ(Codes(), QList<int> {0});
}

TEST_F(VirtualTerminalControlsTest, WithAButtonBarEnterPressesTheOkKeyVisibly)
{
    TVirtualTerminal &terminal = Terminal(768);
    ASSERT_NE(terminal.GetOkButton(), nullptr);
    QSignalSpy pressed(terminal.GetOkButton(), &QPushButton::pressed);
    // The clock starts before the key goes down, so the time measured below covers the whole
    // press.
    QElapsedTimer clock;
    clock.start();
    terminal.OnMMIEnter();
    EXPECT_EQ(pressed.count(), 1) << "shown pressed at once";
    EXPECT_TRUE(Codes().isEmpty()) << "sent as the key comes up";
    // The wait runs the event loop, which the delayed release needs, and ends with the first code
    // or after a second.
    ASSERT_TRUE(m_Codes->wait(1000));
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_EQ(Codes(), QList<int> {0});

    terminal.OnMMIBack();
    ASSERT_TRUE(m_Codes->wait(1000));
    EXPECT_EQ(Codes(), QList<int> {1});
}

TEST_F(VirtualTerminalControlsTest, TheButtonBarHoldsEightKeysInOrder)
{
    TVirtualTerminal &terminal = Terminal(768);
    QWidget *bar = terminal.GetButtonBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 70);
    QList<int> ids;
    QStringList toolTips;
    QLayout *row = bar->layout();
    for (int i = 0; i < row->count(); ++i) {
        // A spacer in the layout has no widget, and the cast of null gives null, so spacers and
        // other widgets are skipped.
        if (auto *button = qobject_cast<TPushButton *>(row->itemAt(i)->widget())) {
            ids << button->GetID();
            toolTips << button->toolTip();
        }
    }
    // These are button ids, not control codes: the OK key has the id 1 but sends the code 0, and
    // Escape has the id 2 but sends 1.
    EXPECT_EQ(ids, (QList<int> {7, 5, 6, 0, 3, 4, 2, 1}));
    EXPECT_EQ(toolTips, (QStringList {"Full Screen UT", "Auxiliary Control Setup", "Delete All Stored UT Object Pools",
                                      "Change Working Set", "Increment", "Decrement", "Escape - Cancel",
                                      "OK - Accept"}));
    // The conversion cuts off the fraction: a standard width of 75 would give 112.
    EXPECT_EQ(terminal.GetOkButton()->width(), int(1.5 * STANDARD_BUTTON_WIDTH));
    EXPECT_EQ(terminal.GetEscButton()->text(), QStringLiteral("ESC"));

    // A click presses and releases at once, so the code is there without the wait that Enter
    // needs.
    terminal.GetOkButton()->click();
    EXPECT_EQ(Codes(), QList<int> {0});
    terminal.EnterFullScreen();
    // isHidden reads the bar's own state. isVisible would also be false whenever the window around
    // the bar is not shown, and could not tell the two apart.
    EXPECT_TRUE(bar->isHidden());
    terminal.ExitFullScreen();
    EXPECT_FALSE(bar->isHidden());
}

TEST_F(VirtualTerminalControlsTest, HardKeyFunctionsFollowTheWindowAndTheTerminalAlarms)
{
    TVirtualTerminal &terminal = Terminal(600);
    using Enabled = QMap<QString, bool>;
    const Enabled none {{"MVTF_OK", false},
                        {"MVTF_ESC", false},
                        {"MVTF_NEXT", false},
                        {"MVTF_PREVIOUS", false},
                        {"MVTF_WS_CYCLE", false}};
    // The functions are registered as soon as the window is set up, but stay disabled until it is
    // shown.
    EXPECT_EQ(EnabledFunctions(), none);
    const QVector<TMMIFunctionAssignment> assignments = m_Functions.GetAssignments();
    const auto ok = std::find_if(assignments.begin(), assignments.end(), [](const TMMIFunctionAssignment &a) {
        return a.m_FunctionName == TVirtualTerminal::VTFunctionPath("MVTF_OK");
    });
    ASSERT_NE(ok, assignments.end());
    EXPECT_EQ(ok->m_Text, QStringLiteral("Universal Terminal") + QChar(7) + QStringLiteral("OK"));
    EXPECT_EQ(ok->m_IconName, QStringLiteral("UtOk"));

    terminal.ShowWindow(false);
    // Copying the map keeps the same five keys, so the comparison also fails on a function too
    // many or too few.
    Enabled all = none;
    for (bool &enabled : all)
        enabled = true;
    EXPECT_EQ(EnabledFunctions(), all);
    terminal.HideWindow();
    EXPECT_EQ(EnabledFunctions(), none);

    // A raised terminal alarm leaves OK and Escape to answer it.
    SetConfig(13359, true);
    // The window is hidden at this point, so the alarm alone enables the two keys. The argument
    // types must be spelled as the slot declares them, or no slot is found and the call returns
    // false.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        &terminal, "OnAlarmMaskVisible", Qt::DirectConnection, Q_ARG(Iso::rawname, 1),
        Q_ARG(Iso::VT_Interface::vt_alarm_prio_t, Iso::VT_Interface::vt_alarm_high),
        Q_ARG(Iso::VT_Interface::vt_alarm_sound_prio_t, Iso::VT_Interface::vt_sound_high)));
    Enabled answering = none;
    answering["MVTF_OK"] = true;
    answering["MVTF_ESC"] = true;
    EXPECT_EQ(EnabledFunctions(), answering);

    m_Terminal.reset();
    EXPECT_TRUE(EnabledFunctions().isEmpty()) << "withdrawn with the window";
}

TEST_F(VirtualTerminalControlsTest, TheTerminalMenuOffersWhatThePanelHasRoomFor)
{
    struct Case
    {
        int height;
        QStringList elements;
    };
    const QStringList common {"ChangeWorkingSet", "Increment", "Decrement", "EscapeCancel", "OKAccept"};
    // The full-screen entry is offered at 768 pixels only. At 480 the auxiliary setup and the
    // deletion of pools are left out, while at 272 they are back but follow the common entries
    // instead of leading them.
    const Case cases[] = {
        {768, QStringList {"FullScreen", "AuxiliaryControlSetup", "DeletePools"} + common},
        {600, QStringList {"AuxiliaryControlSetup", "DeletePools"} + common},
        {480, common},
        {272, common + QStringList {"AuxiliaryControlSetup", "DeletePools"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        TVirtualTerminal &terminal = Terminal(c.height);
        TVirtualTerminalCanvas canvas(nullptr, m_Features.get());
        terminal.AttachCanvas(&canvas);
        TMenuState *menu = canvas.GetMenuManager()->GetMenu(canvas.GetRootMenuID());
        ASSERT_NE(menu, nullptr);
        QStringList elements;
        for (const TElementState &element : menu->GetElementsState())
            elements << element.GetMMIDef().ToPath(false, '/');
        EXPECT_EQ(elements, c.elements);
        EXPECT_TRUE(terminal.IsPlaceholderShown());
        // The canvas is local to this pass and the window is attached to it, so the window is
        // destroyed first.
        m_Terminal.reset();
    }
}

TEST_F(VirtualTerminalControlsTest, TheCanvasShowsItsMenuAsAToolbarOrAToolbox)
{
    {
        TVirtualTerminalCanvas canvas(nullptr, m_Features.get());
        // The toolbar follows the size given after construction. It stands at the right edge over
        // the full height: with a button width of 80 it would begin at 620.
        canvas.resize(700, 480);
        TMenuState *menu = canvas.GetMenuManager()->GetMenu(canvas.GetRootMenuID());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetName(), QStringLiteral("Terminal Menu"));
        ASSERT_NE(canvas.GetToolbarDisplayManager(), nullptr);
        EXPECT_EQ(canvas.GetToolboxDisplayManager(), nullptr);
        EXPECT_EQ(canvas.GetRootToolbarRect(), QRect(700 - WINDOW_TOOLBAR_BUTTON_WIDTH, 0, WINDOW_TOOLBAR_BUTTON_WIDTH, 480));
        ASSERT_NE(canvas.GetToolbarBackground(), nullptr);
        canvas.show();
        // The background counts as visible only if the canvas itself is shown, hence the show
        // before it.
        canvas.ShowMenu();
        EXPECT_TRUE(canvas.GetToolbarBackground()->isVisible());
        canvas.HideMenu();
        EXPECT_FALSE(canvas.GetToolbarBackground()->isVisible());
    }
    // The menu style is taken when a canvas is constructed, so the flag changes between two
    // canvases and is put back at the end. The first half relies on the flag being off when the
    // test begins.
    const bool toolboxes = USE_TOOLBOX_STYLE_MENUS;
    USE_TOOLBOX_STYLE_MENUS = true;
    {
        TVirtualTerminalCanvas canvas(nullptr, m_Features.get());
        EXPECT_NE(canvas.GetToolboxDisplayManager(), nullptr);
        EXPECT_EQ(canvas.GetToolbarDisplayManager(), nullptr);
        EXPECT_EQ(canvas.GetToolbarBackground(), nullptr);
    }
    USE_TOOLBOX_STYLE_MENUS = toolboxes;
}

TEST_F(VirtualTerminalControlsTest, OnlyTheOperatorsKeyPressesClick)
{
    TScreen screen;
    TSoundPlayer player;
    screen.SetSoundPlayer(&player);
    // The click is looked for on this screen's player, so the screen becomes the main one before
    // the window is made.
    MainScreen = &screen;
    TVirtualTerminal &terminal = Terminal(600);
    // Returns whether the slot was found and called, so the assertions below also notice a changed
    // signature.
    auto input = [&terminal](int event, bool simulated) {
        return QMetaObject::invokeMethod(
            &terminal, "OnUserInputEvent", Qt::DirectConnection,
            Q_ARG(Iso::VT_Interface::vt_user_input_event_t, Iso::VT_Interface::vt_user_input_event_t(event)),
            Q_ARG(bool, simulated));
    };
    // A simulated press, and the real events 1 and 2, stay silent; only event 0 from the operator
    // plays a sound.
    ASSERT_TRUE(input(0, true));
    ASSERT_TRUE(input(1, false));
    ASSERT_TRUE(input(2, false));
    EXPECT_EQ(player.GetPlayCount(), 0);
    ASSERT_TRUE(input(0, false));
    EXPECT_EQ(player.GetPlayCount(), 1);
    EXPECT_EQ(player.GetMode(), 2);
    // The window goes first, while MainScreen still points to a living screen.
    m_Terminal.reset();
    MainScreen = nullptr;
}

// On a 600-pixel panel the terminal is a full view above the dashboard; on a 768-pixel
// panel it sizes itself; elsewhere it keeps the base placement.
TEST_F(VirtualTerminalControlsTest, SetupPlacesTheWindowForThePanel)
{
    const int height = FULL_WINDOW_HEIGHT;
    const int top = FULL_WINDOW_Y_POS;
    // With these values the 600-pixel window must begin at y 11, right of the navigation bar. Both
    // globals are put back at the end.
    FULL_WINDOW_HEIGHT = 437;
    FULL_WINDOW_Y_POS = 11;
    struct Case
    {
        int panelHeight;
        bool followsLayout;
        bool clearOfDashboard;
    };
    // The three panels cover three different pairs of answers: only the 600-pixel panel keeps
    // clear of the dashboard, and only the 768-pixel one does not follow the panel layout.
    for (const Case &c : {Case {600, true, true}, Case {768, false, false}, Case {480, true, false}}) {
        SCOPED_TRACE(c.panelHeight);
        TVirtualTerminal &terminal = Terminal(c.panelHeight);
        EXPECT_EQ(terminal.FollowsPanelLayout(), c.followsLayout);
        EXPECT_EQ(terminal.IsClearOfDashboard(), c.clearOfDashboard);
        // The height is the applied layout's, which follows the placement.
        if (c.panelHeight == 600) {
            EXPECT_EQ(terminal.pos(), QPoint(NAVBAR_WIDTH, 11));
            EXPECT_EQ(terminal.width(), SCREEN_WIDTH - NAVBAR_WIDTH - WINDOW_TOOLBAR_WIDTH);
        }
        EXPECT_EQ(terminal.GetNumberEditor()->GetSmallestFontSize(), 10);
        EXPECT_EQ(terminal.GetNumberEditor()->GetLargestFontSize(), 24);
    }
    FULL_WINDOW_HEIGHT = height;
    FULL_WINDOW_Y_POS = top;
}

// Full screen takes the navigation bar and the mini views away, and leaving it brings
// them back and puts the window where it was.
TEST_F(VirtualTerminalControlsTest, FullScreenTakesTheNavigationBarAndMiniViewsAway)
{
    TScreen screen;
    MainScreen = &screen;
    TWindowManager *windows = screen.GetWindowManager();
    // Mini view 4 is hidden on its own beforehand, to tell it apart from those that full screen
    // hides: only the latter come back.
    windows->OnHideMiniView(4, true);
    TVirtualTerminal &terminal = Terminal(768);
    const QRect normal = terminal.geometry();

    terminal.EnterFullScreen();
    EXPECT_FALSE(screen.IsNavigationBarShown());
    EXPECT_TRUE(windows->AreAllMiniViewsHidden());
    EXPECT_TRUE(windows->IsRestoreMiniviewsInhibited());
    // The window keeps its left offset although the navigation bar is gone, and leaves the
    // toolbar's width free on the right. On a 1024-pixel panel with a bar of 70 and a toolbar of
    // 80 it would be 874 wide at x 70, over the full height.
    EXPECT_EQ(terminal.geometry(),
              QRect(NAVBAR_WIDTH, 0, SCREEN_WIDTH - WINDOW_TOOLBAR_WIDTH - NAVBAR_WIDTH, SCREEN_HEIGHT));
    windows->RestoreAllMiniViews();
    EXPECT_TRUE(windows->AreAllMiniViewsHidden()) << "nothing comes back while the terminal holds the panel";

    // Leaving lifts the inhibition as well as the hiding, or a later restore would still have no
    // effect.
    terminal.ExitFullScreen();
    EXPECT_TRUE(screen.IsNavigationBarShown());
    EXPECT_FALSE(windows->AreAllMiniViewsHidden());
    EXPECT_FALSE(windows->IsRestoreMiniviewsInhibited());
    EXPECT_TRUE(windows->IsMiniViewHidden(4)) << "a mini view hidden on its own stays hidden";
    EXPECT_EQ(terminal.geometry(), normal);
    m_Terminal.reset();
    MainScreen = nullptr;
}

// Toolboxes take the main screen's menu area and follow it when a toolbar moves.
TEST_F(VirtualTerminalControlsTest, ToolboxesFollowTheMainScreensMenuArea)
{
    const bool toolboxes = USE_TOOLBOX_STYLE_MENUS;
    USE_TOOLBOX_STYLE_MENUS = true;
    {
        // The canvas is declared after the screen that is its parent, so it is destroyed first and
        // the screen does not delete it a second time.
        TScreen screen;
        screen.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
        MainScreen = &screen;
        TVirtualTerminalCanvas canvas(&screen, m_Features.get());
        TToolboxMenuDisplayManager *toolbox = canvas.GetToolboxDisplayManager();
        ASSERT_NE(toolbox, nullptr);
        EXPECT_EQ(toolbox->GetDisplayArea(), screen.GetToolboxMenuArea());

        screen.SetReservedRightWidth(90);
        // The test emits the signal itself after changing the reserved width, and the toolbox then
        // takes the new area. With a width of 1024 and a navigation bar of 70, 864 pixels remain.
        emit screen.LaunchToolbarGeometryChanged();
        EXPECT_EQ(toolbox->GetDisplayArea().width(), SCREEN_WIDTH - NAVBAR_WIDTH - 90);
        screen.SetReservedBottomHeights(40, 0);
        // The system toolbar has a signal of its own, which the toolbox must follow too. Of a
        // height of 768, the 40 reserved pixels leave 728.
        emit screen.SystemToolbarGeometryChanged();
        EXPECT_EQ(toolbox->GetDisplayArea(), screen.GetToolboxMenuArea());
        EXPECT_EQ(toolbox->GetDisplayArea().height(), SCREEN_HEIGHT - 40);
        MainScreen = nullptr;
    }
    USE_TOOLBOX_STYLE_MENUS = toolboxes;
}

} // namespace

} // namespace virtual_terminal_controls_test
