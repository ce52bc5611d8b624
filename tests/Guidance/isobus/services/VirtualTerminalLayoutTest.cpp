/*
 * Checks how a terminal window chooses, validates, loads and applies its screen layout, meaning
 * the data mask with the keys beside or above it. Tests get their window from the fixture's
 * Terminal(), which sets the global panel size, builds the features for a brand and only then
 * constructs the window, because the constructor already settles on a layout. Each such call
 * destroys the window before it, so a reference kept from an earlier call must not be used
 * afterwards. Layouts are compared as whole records, and pixel sizes come from VTLayoutSize.
 */
#include "IsoBusFixture.h"

#include "Iso_vt_interface.h"
#include "SVTScreenLayout.h"
#include "ScreenGlobals.h"
#include "TVerdaController.h"
#include "TVirtualTerminal.h"
#include "TVirtualTerminalCanvas.h"
#include "UIColors.h"
#include "FeatureNumbers.h"

#include <QImage>

#include <memory>

// Found by the test framework next to the record itself.
static std::ostream &operator<<(std::ostream &out, const SVTScreenLayout &l)
{
    // Fields are printed in the order Layout() takes them, so the values of a failed comparison
    // can be copied straight into a case.
    return out << '(' << l.availableWidth << ", " << l.availableHeight << ", " << l.softKeyLocation << ", "
               << l.workingSetKeyLocation << ", " << l.dataMaskSize << ", " << l.keyWidth << ", " << l.keyHeight
               << ')';
}

namespace {


// The panel a test runs on; the panel before it comes back afterwards.
class ScreenSize
{
public:
    // The old globals are already saved when this body runs, because the default member
    // initialisers below are evaluated first. Saving them after these assignments would record the
    // new size instead.
    ScreenSize(int width, int height)
    {
        SCREEN_WIDTH = width;
        SCREEN_HEIGHT = height;
    }
    // The small-layout flag is restored although the constructor leaves it alone: a test may
    // switch it on while the panel is in place, and it must not leak into the next test.
    ~ScreenSize()
    {
        SCREEN_WIDTH = m_Width;
        SCREEN_HEIGHT = m_Height;
        USE_SMALL_SCREEN_LAYOUT = m_Small;
    }

private:
    const int m_Width = SCREEN_WIDTH;
    const int m_Height = SCREEN_HEIGHT;
    const bool m_Small = USE_SMALL_SCREEN_LAYOUT;
};

SVTScreenLayout Layout(int width, int height, int softKeys, int workingSetKeys, int mask, int keyWidth,
                       int keyHeight)
{
    // All seven arguments are ints, so swapping two of them compiles silently. The two location
    // codes come before the mask, and key width comes before key height.
    return SVTScreenLayout {width, height, softKeys, workingSetKeys, mask, keyWidth, keyHeight};
}

// A terminal window of a brand on a panel, without a running server.
class VirtualTerminalLayoutTest : public IsoBusFixture
{
protected:
    ~VirtualTerminalLayoutTest() override
    {
        // The window goes first, while the controller still points to the features it was built
        // with. Only then is that borrowed pointer cleared.
        m_Terminal.reset();
        m_Controller.m_features = nullptr;
    }

    // Replaces window, panel and features together, so one test can walk through several panels.
    // The returned reference is valid until the next call. Stored parameters in m_Config are not
    // reset here, which lets a test write them first and build the window afterwards.
    TVirtualTerminal &Terminal(int width, int height, int brand = 0)
    {
        m_Terminal.reset();
        // The panel before this one comes back first.
        m_Screen.reset();
        // Assigning without the reset above would construct the new guard while the old one still
        // lived. The new guard would save the previous case's size, and the old one's destructor
        // would then overwrite the size just set.
        m_Screen = std::make_unique<ScreenSize>(width, height);
        BuildManager({VirtualTerminalFeature}, {VirtualTerminalFeature}, brand);
        // Must follow BuildManager and precede the window: the pointer is taken from the current
        // manager, and the window's constructor already depends on the brand's defaults.
        m_Controller.m_features = m_Features.get();
        m_Terminal = std::make_unique<TVirtualTerminal>(nullptr, nullptr);
        return *m_Terminal;
    }

    TVerdaController m_Controller;
    std::unique_ptr<ScreenSize> m_Screen;
    std::unique_ptr<TVirtualTerminal> m_Terminal;
};

TEST_F(VirtualTerminalLayoutTest, DefaultsFollowTheBrandAndThePanel)
{
    // What a window holds before any layout has been accepted. Its available size of -1 and
    // location codes of 0 describe no real arrangement, so validation has to refuse it.
    const SVTScreenLayout initial = Layout(-1, -1, 0, 0, 200, 60, 32);
    struct Case
    {
        int height;
        int brand;
        SVTScreenLayout expected;
        // Empty means the layout is expected to be valid, so this one field gives both the
        // expected result and the expected text.
        QString problem;
    };
    // The small panel shows the scaling: mask 272 with keys of 272 / 4 = 68 gives a width of 272 +
    // 2 * 68 = 408. At 600 pixels brand 3 needs 480 + 80 + 5 = 565 rows but has 480, so its
    // default is refused. At 480 pixels there is no available area at all (-1), which refuses a
    // 640 x 480 layout as well.
    const Case cases[] = {
        // Two columns of 80-pixel keys beside a 480 mask: 640 x 480 in 640 x 565.
        {768, 0, Layout(640, 565, 12, 13, 480, 80, 80), QString()},
        // Working-set keys on top take 80 + 5 more: exactly 565.
        {768, 3, Layout(640, 565, 12, 1, 480, 80, 80), QString()},
        {600, 3, Layout(640, 480, 12, 1, 480, 80, 80), QStringLiteral("The UT is too large.")},
        {600, 5, Layout(640, 480, 12, 13, 480, 80, 60), QString()},
        {272, 3, Layout(408, 272, 12, 13, 272, 68, 68), QString()},
        {480, 0, Layout(-1, -1, 12, 13, 480, 80, 80), QStringLiteral("The UT is too large.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " pixels, brand " << c.brand);
        TVirtualTerminal &terminal = Terminal(800, c.height, c.brand);
        const SVTScreenLayout layout = terminal.DefaultScreenLayout();
        EXPECT_EQ(layout, c.expected) << layout;
        // Starts non-empty so that a valid layout has to clear the text; leaving it untouched
        // would fail the comparison below.
        QString problem = QStringLiteral("stale");
        EXPECT_EQ(terminal.VTLayoutIsValid(layout, &problem), c.problem.isEmpty());
        EXPECT_EQ(problem, c.problem);
        // A refused default leaves the initial layout in force, itself unusable.
        EXPECT_EQ(terminal.GetScreenLayout(), c.problem.isEmpty() ? layout : initial) << terminal.GetScreenLayout();
        // Called without a problem pointer, which shows that the argument is optional.
        EXPECT_FALSE(terminal.VTLayoutIsValid(initial));
    }
}

// Several cases break more than one rule on purpose, and the text shows which rule is tested
// first. Reordering the checks in VTLayoutIsValid changes the messages expected here.
TEST_F(VirtualTerminalLayoutTest, ValidationStopsAtTheFirstBrokenRule)
{
    TVirtualTerminal &terminal = Terminal(800, 768);
    struct Case
    {
        SVTScreenLayout layout;
        const char *problem;
    };
    // The limits are met from both sides. A key width of 59 fails and 60 passes; one column of 200
    // / 40 = 5 keys is too few, while two columns give 10. Codes 10 and 7 together need 480 + 2 *
    // 80 + 80 = 720 pixels, so 719 is refused and 720 accepted. Codes 13 and 13 are also equal,
    // yet the hidden soft keys are reported first.
    const Case cases[] = {
        {Layout(640, 565, 12, 13, 199, 20, 20), "The data mask is too small."},
        {Layout(640, 565, 12, 13, 480, 59, 80), "The key width or height is too small."},
        {Layout(640, 565, 12, 13, 480, 80, 31), "The key width or height is too small."},
        {Layout(640, 565, 13, 13, 480, 80, 80), "Soft keys cannot be hidden."},
        {Layout(640, 565, 8, 8, 480, 80, 80), "The soft keys and working set keys cannot be in the same location."},
        {Layout(640, 565, 7, 13, 200, 60, 40), "There must be at least 6 soft keys."},
        {Layout(640, 565, 11, 13, 200, 60, 40), ""},
        {Layout(640, 565, 9, 8, 480, 80, 80), "The UT is too large."},
        {Layout(719, 480, 10, 7, 480, 80, 80), "The UT is too large."},
        {Layout(720, 480, 10, 7, 480, 80, 80), ""},
        // Keys at the top, or working-set keys in two columns: no size, so none too large.
        {Layout(-1, -1, 1, 13, 480, 80, 80), ""},
        {Layout(-1, -1, 8, 11, 480, 80, 80), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout);
        QString problem;
        EXPECT_EQ(terminal.VTLayoutIsValid(c.layout, &problem), *c.problem == '\0');
        EXPECT_EQ(problem, QString::fromLatin1(c.problem));
    }
}

TEST_F(VirtualTerminalLayoutTest, SizesAndFlagsOfTheLocationCodes)
{
    // Two columns of soft keys and hidden working-set keys: 480 + 2 * 80 = 640 wide, while the
    // mask alone sets the height.
    EXPECT_EQ(VTLayoutSize(Layout(0, 0, 12, 13, 480, 80, 80)), QSize(640, 480));
    EXPECT_EQ(VTLayoutSize(Layout(0, 0, 7, 8, 480, 80, 70)), QSize(640, 480));
    // Code 1 puts the working-set keys on top, adding a key height and a gap of 5 to the height:
    // 400 + 70 + 5 = 475. The width is 400 + 60 = 460.
    EXPECT_EQ(VTLayoutSize(Layout(0, 0, 8, 1, 400, 60, 70)), QSize(460, 475));
    // Unsupported combinations give -1 x -1, not a partial size. Such a size is smaller than any
    // real area, so a size check alone does not catch it.
    EXPECT_EQ(VTLayoutSize(Layout(0, 0, 1, 13, 480, 80, 80)), QSize(-1, -1));
    EXPECT_EQ(VTLayoutSize(Layout(0, 0, 8, 0, 480, 80, 80)), QSize(-1, -1));

    // Compound codes are sums of bits: 9 is 4 + 8, 10 is 4 + 8 + 16, 11 is 4 + 32 and 12 is 8 +
    // 32. Codes outside 1 to 13 give 0.
    const std::pair<int, int> flags[] = {{1, 1},   {7, 4},   {8, 8},   {9, 12}, {10, 28},
                                         {11, 36}, {12, 40}, {13, 256}, {0, 0}, {14, 0}};
    for (const auto &[code, expected] : flags)
        EXPECT_EQ(VTKeyLocationFlags(code), expected) << code;
}

// The store holds keys per column, not pixels, so the key height is the 480 mask divided by that
// count: 6 keys give 80 and 20 give 24. One unset or unusable value among the three discards the
// others too and brings back the defaults.
TEST_F(VirtualTerminalLayoutTest, StoredKeysPerColumnSetTheKeyHeight)
{
    struct Case
    {
        QVariant keysPerColumn;
        QVariant softKeys;
        QVariant workingSetKeys;
        SVTScreenLayout expected;
    };
    const SVTScreenLayout defaults = Layout(640, 565, 12, 13, 480, 80, 80);
    const Case cases[] = {
        {6, 8, 7, Layout(640, 565, 8, 7, 480, 80, 80)},
        {20, 11, 1, Layout(640, 565, 11, 1, 480, 80, 24)},
        {-1, 8, 7, defaults},
        {6, -1, 7, defaults},
        {6, 8, QVariant(), defaults},
        // A damaged store: no division by zero, the built-in layout.
        {0, 8, 7, defaults},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.keysPerColumn.toString().toStdString());
        // Written before Terminal() is called, so the values are in place when the new window's
        // constructor reads them.
        m_Config.SetParam(EParamID(15622), c.keysPerColumn, false);
        m_Config.SetParam(EParamID(15623), c.softKeys, false);
        m_Config.SetParam(EParamID(15624), c.workingSetKeys, false);
        EXPECT_EQ(Terminal(800, 768).LoadScreenLayout(), c.expected) << m_Terminal->LoadScreenLayout();
    }
    QString problem;
    // Loading does not validate. The 20-key layout was returned by LoadScreenLayout above, but a
    // height of 24 is refused here, so callers have to check what they load.
    EXPECT_FALSE(m_Terminal->VTLayoutIsValid(Layout(640, 565, 11, 1, 480, 80, 24), &problem));
    EXPECT_EQ(problem, QStringLiteral("The key width or height is too small."));

    m_Config.SetParam(EParamID(15622), 6, false);
    m_Config.SetParam(EParamID(15623), 8, false);
    m_Config.SetParam(EParamID(15624), 7, false);
    TVirtualTerminal &stored = Terminal(800, 768);
    EXPECT_EQ(stored.GetScreenLayout(), Layout(640, 565, 8, 7, 480, 80, 80)) << "the constructor loads it";
    // The stored values are still present; the small layout makes loading pass over them. The
    // ScreenSize guard puts the flag back.
    USE_SMALL_SCREEN_LAYOUT = true;
    EXPECT_EQ(stored.LoadScreenLayout(), defaults);
}

TEST_F(VirtualTerminalLayoutTest, AnAppliedLayoutSizesTheWindowAndARefusedOneChangesNothing)
{
    struct Case
    {
        int height;
        int spacer;
        int buttonBar;
        // The display's height: the terminal's own, but on 600-pixel panels, where the
        // window ends above the dashboard (at 536) below the view's 28-pixel title row.
        int shown;
    };
    // Title bar 40, title widget 56 high; the bar of keys (70 + 20) on tall screens only.
    const Case cases[] = {{768, 56 + 16, 90, 480}, {600, 40 + 5, 0, 536 - 28 - 45}, {272, 0, 0, 272}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        TVirtualTerminal &terminal = Terminal(800, c.height);
        // The display and the optional button bar are looked at only after Setup().
        terminal.Setup();
        EXPECT_EQ(terminal.GetButtonBar() != nullptr, c.buttonBar != 0);
        const SVTScreenLayout layout = terminal.DefaultScreenLayout();
        ASSERT_EQ(terminal.GetScreenLayout(), layout);
        // At 600 pixels the 640 x 480 layout is shown 536 - 28 - 45 = 463 high, and its width
        // becomes 640 * 463 / 480 = 617 in integer division. On the other panels the scale is 1.
        const QSize size = VTLayoutSize(layout);
        // Scaled down, the display keeps the terminal's proportions.
        const QSize shown(size.width() * c.shown / size.height(), c.shown);
        EXPECT_EQ(terminal.GetVTWidget()->size(), shown);
        EXPECT_EQ(terminal.GetVTWidget()->objectName(), QStringLiteral("vt_widget"));
        EXPECT_EQ(terminal.GetVTWidget()->parentWidget(), &terminal);
        // Minimum and maximum are equal, so the window's height is fixed. On the 768 panel that is
        // 480 + 90 + 72 = 642.
        EXPECT_EQ(terminal.minimumHeight(), shown.height() + c.buttonBar + c.spacer);
        EXPECT_EQ(terminal.maximumHeight(), shown.height() + c.buttonBar + c.spacer);

        SVTScreenLayout refused = layout;
        // Equal location codes break a validation rule whatever the panel, which makes the same
        // refusal usable in each case.
        refused.workingSetKeyLocation = refused.softKeyLocation;
        terminal.ApplyScreenLayout(refused, false);
        EXPECT_EQ(terminal.GetScreenLayout(), layout);
        EXPECT_EQ(terminal.GetVTWidget()->size(), shown);
    }
    // A mask taller than 480 leaves the title bar's height above it.
    TVirtualTerminal &terminal = Terminal(800, 768);
    terminal.Setup();
    // Keys on top make the layout 480 + 80 + 5 = 565 high, which is what selects the smaller space
    // above the display.
    terminal.ApplyScreenLayout(Layout(640, 565, 8, 1, 480, 80, 80), false);
    EXPECT_EQ(terminal.maximumHeight(), 565 + 90 + 40 + 1);
}

TEST_F(VirtualTerminalLayoutTest, WideScreensDrawASunkenFrameAroundTheTerminalAndItsKeys)
{
    TVirtualTerminal &terminal = Terminal(1024, 768);
    terminal.Setup();
    terminal.show();
    terminal.resize(800, terminal.height());
    terminal.resize(888, terminal.height());
    // Taken as a copy, so the pixels stay readable whatever happens to the window later.
    const QImage picture = terminal.grab().toImage();
    const QRect display = terminal.GetVTWidget()->geometry();
    // The frame starts 16 pixels (title widget less title bar) above the terminal and
    // runs 10 pixels in from both sides down to the window's foot.
    const int top = display.top() - 16;
    // The last rows belong to the frame's lower edge, so the fill is sampled a few pixels above
    // this.
    const int foot = terminal.height() - 2;
    const QColor fill = sunkenFrameFillColor;
    EXPECT_EQ(picture.pixelColor(15, display.top() + 50), fill);
    // Columns are mirrored: width - 16 lies as far from the right edge as 15 from the left, and
    // width - 6 matches 5. The first pair is inside the 10-pixel margin, the second outside it.
    const int width = terminal.width();
    EXPECT_EQ(picture.pixelColor(width - 16, display.top() + 50), fill);
    EXPECT_EQ(picture.pixelColor(15, foot - 4), fill);
    EXPECT_EQ(picture.pixelColor(15, top + 3), fill);
    EXPECT_NE(picture.pixelColor(15, top - 3), fill);
    EXPECT_NE(picture.pixelColor(5, display.top() + 50), fill);
    EXPECT_NE(picture.pixelColor(width - 6, display.top() + 50), fill);
    EXPECT_NE(picture.pixelColor(15, terminal.height() - 1).rgb(), fill.rgb()) << "the light edge below";

    // A narrower panel draws none.
    TVirtualTerminal &narrow = Terminal(800, 768);
    // From here the first window is gone; only the copied fill colour is still used.
    narrow.Setup();
    narrow.show();
    narrow.resize(600, narrow.height());
    EXPECT_NE(narrow.grab().toImage().pixelColor(15, narrow.GetVTWidget()->geometry().top() + 50), fill);
}

} // namespace
