/*
 * Checks the setup page for the virtual terminal against a live terminal window, a configuration
 * store and a simulated ISO bus. The fixture builds the window and the page on first use, so a
 * test sets the panel height, layout flag and configuration before it asks for either. Edits pass
 * through the page's own editor, and leaving is simulated with SafeToCloseWindow, which checks the
 * layout and hands it to the terminal. Results are read back from the rows, the error dialog, the
 * stored parameters and the terminal's server. Server and bus changes arrive asynchronously, so
 * tests wait for them instead of reading at once.
 */
#include "IsoBusFixture.h"

#include "FeatureQueries.h"
#include "Iso_vt_interface.h"
#include "ScreenGlobals.h"
#include "SetupMenuPress.h"
#include "TAppUserLevels.h"
#include "TMessageDialog.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TVerdaController.h"
#include "TVirtualTerminal.h"
#include "TVirtualTerminalCanvas.h"
#include "TVirtualTerminalSetup.h"
#include "TestCanNode.h"
#include "FeatureNumbers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>

#include <memory>

namespace virtual_terminal_setup_test {

namespace {

// Stored counting from 0, while the row and its messages count from 1: a stored 3 appears as 4.
constexpr EParamID NumberParam = EParamID(15620);
constexpr EParamID PerColumnParam = EParamID(15622);
// Holds a location code, not the row's option index: code 9 is index 2 and code 10 is index 3.
constexpr EParamID SoftKeyParam = EParamID(15623);
constexpr EParamID WorkingSetKeyParam = EParamID(15624);
constexpr int ConfiguredInstance = 3;
// Where the layout message carries the caller's flag.
constexpr int LayoutFlagField = 12;

using Row = TVirtualTerminalSetup::ERow;

// The page and the terminal window it finds under its screen number, on the central
// controller's ISO manager; other terminals on the bus are nodes of the test. The panel
// is the tall one, whose terminal area is 640 x 565.
class TVirtualTerminalSetupTest : public IsoBusFixture
{
protected:
    // The two screen globals are copied in the initializers, before the body changes the height,
    // so the destructor can put back what other tests expect.
    TVirtualTerminalSetupTest()
        : m_ScreenHeight(SCREEN_HEIGHT)
        , m_SmallLayout(USE_SMALL_SCREEN_LAYOUT)
    {
        SetConfig(15620, ConfiguredInstance);
        SetConfig(15621, 4321);
        BuildManager({VirtualTerminalFeature}, {VirtualTerminalFeature});
        m_Controller.m_features = m_Features.get();
        m_Controller.m_isoManager = m_Manager.get();
        SetAppFeatures(m_Features.get());
        SCREEN_HEIGHT = 768;
    }
    // Teardown order matters. The menu and page go before the terminal window they work on, the
    // manager stops before that window is deleted, and the canvas outlives the window it is
    // attached to. The controller's raw pointers and the globals are cleared last, so nothing
    // carries over into the next test.
    ~TVirtualTerminalSetupTest() override
    {
        m_Manager2.reset();
        m_Page.reset();
        StopManager();
        DropTerminal();
        m_Canvas.reset();
        m_Controller.m_isoManager = nullptr;
        m_Controller.m_features = nullptr;
        SetAppFeatures(nullptr);
        SCREEN_HEIGHT = m_ScreenHeight;
        USE_SMALL_SCREEN_LAYOUT = m_SmallLayout;
    }

    // Creates the window on the first call, so merely calling this changes the state: a test that
    // needs no terminal must not touch it. The screen globals have to be set beforehand.
    TVirtualTerminal *Terminal()
    {
        if (!TScreenNavigator::GetScreen(TVirtualTerminalSetup::TerminalScreenId))
            TScreenNavigator::AddScreen<TVirtualTerminal>(TVirtualTerminalSetup::TerminalScreenId, nullptr,
                                                          static_cast<TAppUserLevels *>(nullptr));
        return qobject_cast<TVirtualTerminal *>(TScreenNavigator::GetScreen(TVirtualTerminalSetup::TerminalScreenId));
    }

    void DropTerminal()
    {
        TScreenNavigator::RemoveScreen(TVirtualTerminalSetup::TerminalScreenId);
        // No event loop runs between test steps, so a deletion posted with deleteLater would stay
        // pending. Delivering those events here destroys the old window before a new one is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The terminal's server up on the bus.
    bool StartTerminal()
    {
        // The fixture owns the canvas; the window gets a plain pointer, which has to stay valid
        // until DropTerminal.
        m_Canvas = std::make_unique<TVirtualTerminalCanvas>(nullptr, m_Features.get());
        Terminal()->AttachCanvas(m_Canvas.get());
        Terminal()->Setup();
        // Setup returns before the server has claimed its place on the bus. An address of 0 or
        // above marks that it has; a timeout gives false.
        return TestSupport::WaitUntil([this] { return Vt() && Vt()->address() >= 0; });
    }
    Iso::VT_Interface *Vt() { return Terminal()->GetVTInterface(); }

    // Another terminal on the bus under the number (0-based) given.
    std::unique_ptr<TestCanNode> OtherTerminal(int instance, quint8 address)
    {
        // The instance also goes into the identity number, 55 + 5 = 60 or 55 + 31 = 86, so two
        // nodes in one test have different NAMEs.
        auto node = std::make_unique<TestCanNode>(isoBus, JIN_name::NAME(2, 0, 0, 29, quint8(instance), 0, 500,
                                                                         quint32(55 + instance), true),
                                                  address);
        node->Claim();
        // Waits until our terminal has listed the number, or a following edit could still find it
        // free. EXPECT is used because ASSERT cannot return from a function with a result. The
        // caller must hold the node for as long as the number should stay taken.
        EXPECT_TRUE(TestSupport::WaitUntil([this, instance] { return Terminal()->GetNumberTable().contains(instance); }));
        return node;
    }

    // Built on first use and kept until m_Page is reset; the next call then makes a page for the
    // screen settings of that moment.
    TVirtualTerminalSetup &Page()
    {
        if (!m_Page) {
            m_Page = std::make_unique<TVirtualTerminalSetup>(nullptr);
            m_Page->Setup();
            m_Page->MakeSystemConnections();
            m_Page->setProperties();
            m_Page->show();
        }
        return *m_Page;
    }
    // GetProperty gives null past the last row, so the index must be 0 to 4. The reference belongs
    // to the page and ends with it.
    const TEditProperty &RowOf(int row) { return *Page().GetProperty(row); }
    // Takes the operator's path through the editor, so limits and refusals apply. For rows with
    // options the value is the option's index, not its text or stored code.
    void Edit(int row, double value)
    {
        Page().OnEditOption(row);
        Page().SetEditedValue(value);
        Page().OnFinishedEditing();
    }
    // An empty string stands for no dialog or a hidden one, so comparing with it checks that
    // nothing was reported.
    QString Shown()
    {
        TMessageDialog *dialog = Page().GetErrorDialog();
        return dialog && dialog->isVisible() ? dialog->GetMessage() : QString();
    }
    void CloseDialog()
    {
        if (TMessageDialog *dialog = Page().GetErrorDialog())
            dialog->hide();
    }
    // A parameter that was never stored also reads as 0; tests that care about the difference ask
    // isValid instead.
    int Param(EParamID id) { return m_Config.GetParam(id).toInt(); }

    TVerdaController m_Controller;
    std::unique_ptr<TVirtualTerminalCanvas> m_Canvas;
    std::unique_ptr<TVirtualTerminalSetup> m_Page;
    // The setup menu, used by the menu test alone; m_Manager is the ISO manager.
    std::unique_ptr<TSetupManager> m_Manager2;
    const int m_ScreenHeight;
    const bool m_SmallLayout;
};

} // namespace

TEST_F(TVirtualTerminalSetupTest, TheRowsShowTheNamesTheNumberAndTheConfiguredLayout)
{
    Terminal();
    EXPECT_EQ(Page().windowTitle(), QStringLiteral("Universal Terminal Setup"));
    EXPECT_EQ(RowOf(Row::OnlineRow).Label, QStringLiteral("Universal Terminal"));
    EXPECT_EQ(RowOf(Row::OnlineRow).Value, 1);
    EXPECT_EQ(RowOf(Row::OnlineRow).OptionKeys.values(), (QStringList {"VTOffline", "VTOnline"}));
    EXPECT_EQ(RowOf(Row::NumberRow).Label, QStringLiteral("UT Number"));
    EXPECT_EQ(RowOf(Row::NumberRow).Value, ConfiguredInstance + 1);
    EXPECT_EQ(RowOf(Row::NumberRow).Maximum, 32);
    EXPECT_EQ(RowOf(Row::SoftKeysPerColumnRow).Options.values(), (QStringList {"5", "6", "8"}));
    EXPECT_EQ(RowOf(Row::SoftKeyLocationRow).Options.values(),
              (QStringList {"Left", "Right", "Left + Right", "Right + Left", "Left (Two Columns)",
                            "Right (Two Columns)"}));
    // Left + right and right + left are two options under one key.
    EXPECT_EQ(RowOf(Row::SoftKeyLocationRow).OptionKeys.values(),
              (QStringList {"KeyLocation-Left", "KeyLocation-Right", "KeyLocation-LeftAndRight",
                            "KeyLocation-LeftAndRight", "KeyLocation-LeftDouble", "KeyLocation-RightDouble"}));
    EXPECT_EQ(RowOf(Row::WorkingSetKeyLocationRow).Options.values(),
              (QStringList {"Top", "Left", "Right", "Hidden"}));
    for (const int row : {Row::SoftKeysPerColumnRow, Row::SoftKeyLocationRow, Row::WorkingSetKeyLocationRow})
        EXPECT_TRUE(RowOf(row).Shown) << row;

    // Stored numbers are shifted by one and then limited to 1 to 32: 40 gives 41 and shows 32, -3
    // gives -2 and shows 1. The other columns pair a stored value with the index it should select,
    // such as 6 keys with index 1 of 5, 6, 8.
    const struct
    {
        int stored;
        int perColumn;
        int softKeys;
        int workingSetKeys;
        double number;
        double perColumnIndex;
        double softKeyIndex;
        double workingSetKeyIndex;
    } cases[] = {
            {40, 6, 9, 1, 32, 1, 2, 0},
            {-3, 8, 10, 8, 1, 2, 3, 2},
            // Numbers and codes the lists lack select the first option.
            {7, 7, 13, 9, 8, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        SetConfig(NumberParam, c.stored);
        SetConfig(PerColumnParam, c.perColumn);
        SetConfig(SoftKeyParam, c.softKeys);
        SetConfig(WorkingSetKeyParam, c.workingSetKeys);
        // Reads the configuration into the existing page again, so one page serves all the cases.
        Page().setProperties();
        EXPECT_EQ(RowOf(Row::NumberRow).Value, c.number);
        EXPECT_EQ(RowOf(Row::SoftKeysPerColumnRow).Value, c.perColumnIndex);
        EXPECT_EQ(RowOf(Row::SoftKeyLocationRow).Value, c.softKeyIndex);
        EXPECT_EQ(RowOf(Row::WorkingSetKeyLocationRow).Value, c.workingSetKeyIndex);
    }
}

TEST_F(TVirtualTerminalSetupTest, LeavingAppliesAndStoresOnlyALayoutThatPassesTheCheck)
{
    // The three choices are option indexes, so 1 in the first means six keys a column. An empty
    // message marks a layout that must pass. In the last case the working set keys are hidden and
    // claim no room, which lets soft keys stand on both sides.
    const struct
    {
        int screenHeight;
        double perColumn;
        double softKeys;
        double workingSetKeys;
        const char *message;
    } cases[] = {
            // Left and left.
            {768, 1, 0, 1, "The soft keys and working set keys cannot be in the same location."},
            // Five keys in one column.
            {768, 0, 1, 0, "There must be at least 6 soft keys."},
            // Two columns of 80 and the working-set keys beside them need 720 of 640.
            {768, 1, 2, 2, "The UT is too large."},
            {768, 1, 5, 1, "The UT is too large."},
            // Keys on top need 480 + 80 + 5 = 565 in height.
            {768, 1, 0, 0, ""},
            {600, 1, 0, 0, "The UT is too large."},
            {768, 2, 3, 3, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenHeight << " " << c.perColumn << " " << c.softKeys << " "
                                        << c.workingSetKeys);
        SCREEN_HEIGHT = c.screenHeight;
        // 99 is not an option of the keys-per-column row, so finding it afterwards proves that
        // leaving stored nothing there.
        SetConfig(PerColumnParam, 99);
        SetConfig(SoftKeyParam, 99);
        SetConfig(WorkingSetKeyParam, 99);
        // Also creates the terminal, which is why the panel height is set above.
        const SVTScreenLayout before = Terminal()->GetScreenLayout();
        Page().setProperties();
        Edit(Row::SoftKeysPerColumnRow, c.perColumn);
        Edit(Row::SoftKeyLocationRow, c.softKeys);
        Edit(Row::WorkingSetKeyLocationRow, c.workingSetKeys);
        const bool passes = *c.message == '\0';
        // The rows are checked together on leaving, since a single choice can be valid or not
        // depending on the other two. A refusal keeps the page open and shows the reason.
        EXPECT_EQ(Page().SafeToCloseWindow(), passes);
        EXPECT_EQ(Shown(), QLatin1String(c.message));
        if (passes) {
            // Turns the index back into a count: index 1 is "6", so a data mask of 480 gives keys
            // 80 high, and index 2 is "8" and gives 60.
            const int perColumn = RowOf(Row::SoftKeysPerColumnRow).Options.value(int(c.perColumn)).toInt();
            EXPECT_EQ(Param(PerColumnParam), perColumn);
            const SVTScreenLayout applied = Terminal()->GetScreenLayout();
            EXPECT_EQ(applied.keyHeight, applied.dataMaskSize / perColumn);
            EXPECT_EQ(applied.softKeyLocation, Param(SoftKeyParam));
            EXPECT_EQ(applied.workingSetKeyLocation, Param(WorkingSetKeyParam));
            // The available height comes from the panel, so a new key layout must leave it alone.
            EXPECT_EQ(applied.availableHeight, before.availableHeight);
        } else {
            EXPECT_EQ(Param(PerColumnParam), 99);
            EXPECT_EQ(Terminal()->GetScreenLayout(), before);
        }
        CloseDialog();
        // The next panel size is that of a new terminal.
        m_Page.reset();
        DropTerminal();
    }
}

TEST_F(TVirtualTerminalSetupTest, TheSmallScreenLayoutHidesTheLayoutRowsAndStoresNothing)
{
    // Both globals must be set before the terminal and page exist, as the options and the starting
    // layout depend on them.
    USE_SMALL_SCREEN_LAYOUT = true;
    SCREEN_HEIGHT = 272;
    Terminal();
    EXPECT_EQ(RowOf(Row::SoftKeysPerColumnRow).Options.values(), (QStringList {"4", "5", "6", "8"}));
    for (const int row : {Row::SoftKeysPerColumnRow, Row::SoftKeyLocationRow, Row::WorkingSetKeyLocationRow})
        EXPECT_FALSE(RowOf(row).Shown) << row;
    // The small panel's layout: 272 / 68 = 4 keys a column, on the right in two columns.
    EXPECT_EQ(RowOf(Row::SoftKeysPerColumnRow).Value, 0);
    EXPECT_EQ(RowOf(Row::SoftKeyLocationRow).Value, 5);
    // The row is hidden, so its value is set directly instead of through the editor. Index 3 is
    // code 10, which the terminal takes over below although the configuration stays empty.
    Page().SetCurrentValue(Row::SoftKeyLocationRow, 3);
    EXPECT_TRUE(Page().SafeToCloseWindow());
    EXPECT_EQ(Terminal()->GetScreenLayout().softKeyLocation, 10);
    // isValid is needed here, because a missing parameter and a stored 0 look alike as integers.
    EXPECT_FALSE(m_Config.GetParam(SoftKeyParam).isValid());
    EXPECT_FALSE(m_Config.GetParam(PerColumnParam).isValid());
}

TEST_F(TVirtualTerminalSetupTest, APanelWithoutAnyFittingLayoutLetsThePageClose)
{
    // The default panel has no terminal area at all.
    SCREEN_HEIGHT = 480;
    const SVTScreenLayout before = Terminal()->GetScreenLayout();
    // Confirms the premise: the layout already in use fails the check. If leaving demanded a valid
    // one, the operator could not get off the page, so it closes without a message and changes
    // nothing.
    ASSERT_FALSE(Terminal()->VTLayoutIsValid(before));
    EXPECT_TRUE(Page().SafeToCloseWindow());
    EXPECT_EQ(Shown(), QString());
    EXPECT_FALSE(m_Config.GetParam(SoftKeyParam).isValid());
    EXPECT_EQ(Terminal()->GetScreenLayout(), before);
}

TEST_F(TVirtualTerminalSetupTest, WithoutATerminalWindowTheRowsDoNothing)
{
    // Terminal() is deliberately not called, as it would create the window. An accepted 9 would be
    // stored as 8, so the unchanged 3 shows that the edit had no effect.
    Edit(Row::OnlineRow, 0);
    Edit(Row::NumberRow, 9);
    EXPECT_EQ(Param(NumberParam), ConfiguredInstance);
    EXPECT_EQ(Shown(), QString());
    EXPECT_TRUE(Page().SafeToCloseWindow());
}

TEST_F(TVirtualTerminalSetupTest, ANumberInUseIsRefusedAndTheEditorOpensAgain)
{
    ASSERT_TRUE(StartTerminal());
    // Instances 5 and 31 are the numbers 6 and 32 on the page. Both nodes are held in locals so
    // that they stay on the bus throughout the test.
    const auto other = OtherTerminal(5, 0x27);
    const auto last = OtherTerminal(31, 0x28);
    // 40 is limited to 32 before the check for use, so the message names 32 and not the number
    // typed.
    const struct
    {
        double entered;
        const char *message;
    } refused[] = {{6, "UT Number 6 is not available."}, {40, "UT Number 32 is not available."}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.entered);
        Edit(Row::NumberRow, c.entered);
        EXPECT_EQ(Shown(), QLatin1String(c.message));
        EXPECT_EQ(RowOf(Row::NumberRow).Value, ConfiguredInstance + 1);
        EXPECT_TRUE(Page().IsEditing());
        EXPECT_EQ(Page().GetEditedRow(), int(Row::NumberRow));
        EXPECT_EQ(Param(NumberParam), ConfiguredInstance);
        // The refusal has reopened the editor; it is closed here so the next edit starts from a
        // page at rest.
        Page().OnCancelEditing();
        CloseDialog();
    }

    // An accepted number is stored and puts the terminal on the bus under it.
    Edit(Row::NumberRow, 8);
    EXPECT_EQ(Shown(), QString());
    EXPECT_EQ(Param(NumberParam), 7);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Vt()->function_instance() == 7 && Vt()->comms_enabled(); }));
    // -4 is limited to 1, which is stored as 0.
    Edit(Row::NumberRow, -4);
    EXPECT_EQ(Param(NumberParam), 0);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Vt()->function_instance() == 0; }));
}

TEST_F(TVirtualTerminalSetupTest, OnlineWithANumberInUseStaysOfflineAndTheRowFollowsTheReports)
{
    ASSERT_TRUE(StartTerminal());
    // Builds the page, and with it the connections to the terminal, before the state changes, so
    // the row can follow the reports from the start.
    Page();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Terminal()->IsCommsEnabled(); }));
    Edit(Row::OnlineRow, 0);
    EXPECT_EQ(Shown(), QString());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return RowOf(Row::OnlineRow).Value == 0; }));
    Edit(Row::OnlineRow, 1);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return RowOf(Row::OnlineRow).Value == 1; }));
    // The terminal goes back on the bus in the ISO manager's own thread.
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Vt()->comms_enabled(); }));

    // Another terminal takes the configured number: ours goes off the bus, and the row
    // shows it.
    const auto other = OtherTerminal(ConfiguredInstance, 0x27);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return RowOf(Row::OnlineRow).Value == 0; }));
    // While the number is taken, either choice gets the message, and the row stays at offline.
    for (const double choice : {1.0, 0.0}) {
        SCOPED_TRACE(choice);
        Edit(Row::OnlineRow, choice);
        EXPECT_EQ(Shown(), QStringLiteral("UT Number 4 is not available."));
        CloseDialog();
    }
    TestCanNode listener(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 500, 77, true), 0x90);
    listener.Claim();
    // Lets the bus run on for a while, so that a terminal coming back late would still be caught
    // by the two checks below.
    listener.Run(1200);
    EXPECT_FALSE(Vt()->comms_enabled());
    EXPECT_EQ(RowOf(Row::OnlineRow).Value, 0);
}

TEST_F(TVirtualTerminalSetupTest, LeavingHandsTheLayoutToTheServerAsTheOperatorsOwn)
{
    ASSERT_TRUE(StartTerminal());
    Page().SetCurrentValue(Row::SoftKeyLocationRow, 3);
    EXPECT_TRUE(Page().SafeToCloseWindow());
    // The message reaches the server later than the page closes. Waiting for more than 12 fields
    // also makes reading index 12 valid.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Vt()->screen_layout_message().size() > LayoutFlagField; }));
    EXPECT_TRUE(Vt()->screen_layout_message().at(LayoutFlagField).toBool());
    EXPECT_EQ(Param(SoftKeyParam), 10);
}

TEST_F(TVirtualTerminalSetupTest, TheIsobusMenuOpensThePageUnderTheTerminalsShortName)
{
    Terminal();
    // The page is registered with the navigator instead of being built by Page(), because the menu
    // opens screens by their number.
    TScreenNavigator::AddScreen<TVirtualTerminalSetup>(TVirtualTerminalSetup::ScreenId, nullptr);
    TWindow *page = TScreenNavigator::GetScreen(TVirtualTerminalSetup::ScreenId);
    m_Manager2 = std::make_unique<TSetupManager>(nullptr, nullptr, m_Features.get());
    m_Manager2->Setup();
    m_Manager2->UpdateMenus();
    m_Manager2->show();
    // Each press depends on the menu opened by the one before, so a failure ends the test at that
    // step.
    ASSERT_TRUE(PressSetupMenuItem(*m_Manager2, "", "System"));
    ASSERT_TRUE(PressSetupMenuItem(*m_Manager2, "SystemMenu", "ISOBUS"));
    ASSERT_TRUE(PressSetupMenuItem(*m_Manager2, "ISOBUSMenu", "UT"));
    EXPECT_EQ(m_Manager2->GetCurrentScreenId(), TVirtualTerminalSetup::ScreenId);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Universal Terminal Setup"));
    // The menu goes first, while the page it has opened still exists.
    m_Manager2.reset();
    TScreenNavigator::RemoveScreen(TVirtualTerminalSetup::ScreenId);
}

TEST_F(TVirtualTerminalSetupTest, ThePageHoldsTheFiveRowsItFillsShownOrNot)
{
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small);
        // Page and terminal are dropped before the globals change, so both are rebuilt for the new
        // panel. In the first round there is nothing to drop.
        m_Page.reset();
        DropTerminal();
        USE_SMALL_SCREEN_LAYOUT = small;
        SCREEN_HEIGHT = small ? 272 : 768;
        Terminal();
        ASSERT_EQ(Page().GetPropertyCount(), 5);
        // Index 5 is one past the last row and yields null, which is the limit RowOf relies on.
        EXPECT_EQ(Page().GetProperty(5), nullptr);
        QList<bool> shown;
        for (int row = 0; row < Page().GetPropertyCount(); ++row)
            shown << RowOf(row).Shown;
        // The online and number rows show on both panels; the three layout rows are hidden on the
        // small one but still count towards the five.
        EXPECT_EQ(shown, (QList<bool> {true, true, !small, !small, !small}));
    }
}

} // namespace virtual_terminal_setup_test
