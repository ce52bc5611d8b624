/*
 * Tests the layout checks on hand-built widget lists, with no running console. Two helpers make a
 * window and a sound widget; the cases then spoil a property so that one check speaks up, or stay
 * just inside a limit so that none does. A widget names its parent by position in the list, so the
 * order within a case is part of its data. The first test runs the combined checks, the second the
 * unit check alone, and the third replays timed lists through the settling detector, whose answer
 * depends on the lists it was given before.
 */
#include "LayoutCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace layout_check_test {

namespace {

// A window of the panel with one widget: a label, a button, a drawn row.
SShownWidget Window()
{
    SShownWidget window;
    window.type = QStringLiteral("TSetupWindow");
    // The same rectangle as the panel the first test passes to Faults. The window goes first in
    // the lists, where the default parent 0 of Text points at it.
    window.area = window.shownArea = QRect(0, 0, 800, 600);
    return window;
}

SShownWidget Text(const QString &type, const QString &text, const QRect &area, int parent = 0)
{
    SShownWidget widget;
    widget.type = type;
    widget.text = text;
    widget.area = widget.shownArea = area;
    widget.textArea = area.adjusted(2, 2, -2, -2);
    widget.parent = parent;
    widget.interactive = type != QLatin1String("QLabel");
    widget.textPixels = 13;
    widget.contrast = 12.0;
    return widget;
}

struct SCase
{
    const char *name;
    // In list order: a parent index counts from the first entry here, so inserting a widget shifts
    // the parents of those after it.
    std::vector<SShownWidget> widgets;
    // The start of the one fault the layout shows; empty for none.
    const char *fault;
};

std::vector<SCase> Cases()
{
    SShownWidget small = Text(QStringLiteral("QLabel"), QStringLiteral("Speed"), QRect(10, 10, 100, 20));
    small.textPixels = 8;
    SShownWidget least = small;
    // Exactly the limit: SmallTexts tells only sizes below 9.
    least.textPixels = 9;
    SShownWidget faint = Text(QStringLiteral("ShownRow"), QStringLiteral("Enabled"), QRect(10, 40, 400, 36));
    // Below the 3.0 asked of ordinary text. The row's parent is the window and not a table, so the
    // stricter limit for cells plays no part.
    faint.contrast = 2.4;
    faint.ink = QStringLiteral("#000000");
    faint.background = QStringLiteral("#3a4048");
    SShownWidget unmeasured = faint;
    // Zero means that no contrast was measured, and FaintTexts passes over it although it is below
    // the limit.
    unmeasured.contrast = 0;
    SShownWidget cutRow = Text(QStringLiteral("ShownRow"), QStringLiteral("0.1 m"), QRect(10, 40, 400, 36));
    // EdgeTexts skips a cut widget, so the row is told once, by CutTexts.
    cutRow.cut = true;
    SShownWidget tabBar = Text(QStringLiteral("TBaseToolBar"), QString(), QRect(64, 52, 192, 56));
    tabBar.textArea = QRect();
    tabBar.interactive = false;
    // Stands at index 2 in its case, and the second label takes it as parent. Overlaps compares
    // only widgets with the same topmost ancestor, so the two texts may cross.
    const SShownWidget secondWindow = Window();
    SShownWidget strip = Text(QStringLiteral("TDashboard"), QString(), QRect(64, 704, 888, 64));
    // The strip lies at y 704, below the 600 px panel. Without a text area CutTexts passes over
    // it; otherwise it would add an off-the-panel fault to the one expected.
    strip.textArea = QRect();
    strip.interactive = false;
    // Parent 1 is the strip, which ends at x 951 (64 + 888 - 1). Blocks at 66 and 228, 160 wide,
    // end at 387 and leave 564 px, far over the slack of 8; the block at 508, 442 wide, ends at
    // 949 and leaves 2.
    const auto block = [](int left, int width) {
        SShownWidget widget = Text(QStringLiteral("TGPSBlock"), QString(), QRect(left, 706, width, 60), 1);
        widget.textArea = QRect();
        return widget;
    };
    SShownWidget atEdge = Text(QStringLiteral("QLabel"), QStringLiteral("BOUNDARY LIMIT"), QRect(0, 100, 120, 40));
    atEdge.textArea = QRect(0, 112, 96, 16);
    SShownWidget flushCaption = Text(QStringLiteral("TPushButton"), QStringLiteral("ASC ON"), QRect(100, 200, 180, 70));
    // The face spans x 100 to 279 and the text 100 to 159, so the gaps are 0 and 120: one is under
    // the margin and they differ by more than 2, which marks a caption pushed to one side.
    flushCaption.textArea = QRect(100, 226, 60, 18);
    SShownWidget fullCaption = flushCaption;
    // Gaps of 1 on both sides: under the margin too, but equal, so EdgeTexts takes the caption as
    // centred.
    fullCaption.textArea = QRect(101, 226, 178, 18);
    SShownWidget table = Text(QStringLiteral("TTableWidget"), QString(), QRect(64, 52, 672, 500));
    table.textArea = QRect();
    SShownWidget greyCell = Text(QStringLiteral("ShownRow"), QStringLiteral("Select Guideline"), QRect(65, 74, 355, 30), 1);
    // Between the two limits: faint under the 4.5 for a row whose parent is a TTableWidget, yet
    // enough under the 3.0 for the label copied from it below.
    greyCell.contrast = 3.9;
    SShownWidget greyLabel = greyCell;
    greyLabel.type = QStringLiteral("QLabel");
    greyLabel.interactive = false;
    greyLabel.parent = 0;
    SShownWidget blankCell = Text(QStringLiteral("ShownRow"), QString(), QRect(421, 74, 99, 30), 1);
    blankCell.textArea = QRect();
    blankCell.face = false;
    SShownWidget clearButton = Text(QStringLiteral("TClearButton"), QString(), QRect(81, 93, 702, 443));
    clearButton.textArea = QRect();
    // With no face of its own, the button passes only if a direct child shows a text that is not
    // blank.
    clearButton.face = false;
    return {
        {"a label against its window's edge", {Window(), atEdge}, "against the window's edge: "},
        {"a caption against one side of its face", {Window(), flushCaption}, "against its face's edge: "},
        {"a centred caption that fills its face", {Window(), fullCaption}, nullptr},
        {"a table's cell of grey text", {Window(), table, greyCell}, "faint: "},
        {"a label of that grey", {Window(), greyLabel}, nullptr},
        {"a table's cell given a picture it does not show", {Window(), table, blankCell}, "empty face: "},
        {"a clear button with a label laid on it",
         {Window(), clearButton, Text(QStringLiteral("QLabel"), QStringLiteral("Notes"), QRect(100, 120, 400, 30), 1)},
         nullptr},
        {"a clear button with nothing on it", {Window(), clearButton}, "empty face: "},
        {"a text of 8 px", {Window(), small}, "small: "},
        {"a text of 9 px", {Window(), least}, nullptr},
        {"a row's text on too close a background", {Window(), faint}, "faint: "},
        {"a text whose colours were not measured", {Window(), unmeasured}, nullptr},
        {"a row whose value does not fit", {Window(), cutRow}, "cut: "},
        {"two labels' texts over one another",
         {Window(), Text(QStringLiteral("QLabel"), QStringLiteral("Step 1"), QRect(64, 30, 100, 20)),
          Text(QStringLiteral("QLabel"), QStringLiteral("New Implement Setup"), QRect(72, 32, 200, 20))},
         "overlap: "},
        {"two labels apart",
         {Window(), Text(QStringLiteral("QLabel"), QStringLiteral("Step 1"), QRect(64, 60, 100, 20)),
          Text(QStringLiteral("QLabel"), QStringLiteral("New Implement Setup"), QRect(72, 32, 200, 20))},
         nullptr},
        {"two labels in windows over one another",
         {Window(), Text(QStringLiteral("QLabel"), QStringLiteral("Step 1"), QRect(64, 30, 100, 20)), secondWindow,
          Text(QStringLiteral("QLabel"), QStringLiteral("New Implement Setup"), QRect(72, 32, 200, 20), 2)},
         nullptr},
        {"a tab that shows a bare number",
         {Window(), tabBar, Text(QStringLiteral("TPushButton"), QStringLiteral("2"), QRect(128, 52, 64, 56), 1)},
         "bare number: "},
        {"a strip whose blocks end short of its end", {Window(), strip, block(66, 160), block(228, 160)}, "unfilled: "},
        {"a strip its blocks fill", {Window(), strip, block(66, 440), block(508, 442)}, nullptr},
        {"a tab that names its boom",
         {Window(), tabBar, Text(QStringLiteral("TPushButton"), QStringLiteral("Boom 2"), QRect(128, 52, 64, 56), 1)},
         nullptr},
    };
}

} // namespace

// Each fault of a text shows once, by its kind; a sound layout shows none.
TEST(LayoutCheck, TellsSmallFaintCutOverlappingAndUnnamedTexts)
{
    for (const SCase &c : Cases()) {
        SCOPED_TRACE(c.name);
        const QStringList faults = Layout::Faults(TShownWidgets(QVector<SShownWidget>(c.widgets.begin(), c.widgets.end())),
                                                  QRect(0, 0, 800, 600));
        if (!c.fault) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        // Exactly one, so a second check that also speaks up on the same layout fails the case. As
        // a fatal assertion it ends the test, and the cases after it do not run.
        ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.first().startsWith(QLatin1String(c.fault))) << faults.first().toStdString();
    }
}

// A value stated without its unit, or with more decimals than a unit shows, is told; a
// whole count needs no unit.
TEST(LayoutCheck, TellsValuesWithoutTheirUnits)
{
    // Only the part after the last tab is judged. "12.5" is a bare decimal figure; "0.088001 ha"
    // has a unit but reaches the five decimals that count as too many; "4" has no decimal point
    // and passes as a count.
    const struct
    {
        const char *name;
        SShownWidget value;
        const char *fault;
    } cases[] = {
        {"an area without its unit", Text(QStringLiteral("ShownRow"), QStringLiteral("Area\t12.5"), QRect(10, 40, 400, 36)),
         "no unit: "},
        {"an area of six decimals", Text(QStringLiteral("QLabel"), QStringLiteral("0.088001 ha"), QRect(10, 40, 400, 36)),
         "too many decimals: "},
        {"an area with its unit", Text(QStringLiteral("ShownRow"), QStringLiteral("Area\t12.35 ha"), QRect(10, 40, 400, 36)),
         nullptr},
        {"a count", Text(QStringLiteral("QLabel"), QStringLiteral("4"), QRect(10, 80, 40, 20)), nullptr},
    };
    for (const auto &c : cases) {
        const QStringList faults = Layout::UnitlessValues(TShownWidgets({Window(), c.value}));
        if (!c.fault) {
            EXPECT_TRUE(faults.isEmpty()) << c.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(faults.size(), 1) << c.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.first().startsWith(QLatin1String(c.fault))) << c.name << ": " << faults.first().toStdString();
    }
}

namespace {

// A menu beside the column, its six elements laid out one below the other, or caught while
// it glides out: the lower four still one over the other where they set out from.
TShownWidgets Menu(bool gliding)
{
    SShownWidget strip = Text(QStringLiteral("TMenuToolbar"), QString(), QRect(652, 52, 64, 480));
    strip.name = QStringLiteral("ControlledTrafficMenu");
    QVector<SShownWidget> widgets {Window(), strip};
    for (int element = 0; element < 6; ++element) {
        // Laid out, the tops run 52, 116, 180 up to 372, with 8 px between the 56 px elements. In
        // the glide elements 2 to 5 share top 479, so the two menus differ only in those four
        // positions, which is enough for TSettling to see a change.
        const int top = gliding && element >= 2 ? 479 : 52 + 64 * element;
        widgets << Text(QStringLiteral("TToolbarMenuElementButton"), QString::number(element), QRect(652, top, 64, 56), 1);
    }
    return TShownWidgets(widgets);
}

} // namespace

// The layout is measured once the screen stands still: lists alike over a third of a
// second and three of them; two alike one after the other are no proof, and a list that
// changed or came empty (a console that did not answer) starts the wait again.
TEST(LayoutCheck, MeasuresOnlyAScreenThatStandsStill)
{
    const TShownWidgets gliding = Menu(true);
    const TShownWidgets laidOut = Menu(false);
    const TShownWidgets unanswered;
    struct SRead
    {
        // Points at one of the three lists above, which outlive the cases. The same list read
        // again gives the same places, as a screen at rest would.
        const TShownWidgets *widgets;
        qint64 at;
    };
    // Both conditions must hold at the last read. Reads at 0, 100 and 200 are three lists but only
    // 200 ms; reads at 0 and 400 are long enough but only two; 0, 150 and 300 just meet both.
    // After a change at 300, a read at 550 has 250 ms behind it and one at 600 has 300. The
    // unanswered read at 250 restarts the count, so 450 is only the second list since 300.
    const struct
    {
        const char *name;
        std::vector<SRead> reads;
        bool still;
    } cases[] = {
        {"two lists alike one after the other, mid-glide", {{&gliding, 0}, {&gliding, 25}}, false},
        {"three lists alike within a third of a second", {{&gliding, 0}, {&gliding, 100}, {&gliding, 200}}, false},
        {"two lists alike a third of a second apart", {{&laidOut, 0}, {&laidOut, 400}}, false},
        {"three lists alike over a third of a second", {{&laidOut, 0}, {&laidOut, 150}, {&laidOut, 300}}, true},
        {"the menu laid out after a pause in its glide",
         {{&gliding, 0}, {&gliding, 150}, {&gliding, 250}, {&laidOut, 300}, {&laidOut, 450}, {&laidOut, 550}},
         false},
        {"the menu laid out after a pause, then still",
         {{&gliding, 0}, {&gliding, 150}, {&laidOut, 300}, {&laidOut, 450}, {&laidOut, 600}},
         true},
        {"a read the console did not answer",
         {{&laidOut, 0}, {&laidOut, 150}, {&unanswered, 250}, {&laidOut, 300}, {&laidOut, 450}},
         false},
    };
    for (const auto &c : cases) {
        // A fresh detector for each case, since it keeps the last places, their start time and
        // their count between calls.
        Layout::TSettling settling;
        bool still = false;
        for (const SRead &read : c.reads)
            still = settling.Holds(*read.widgets, read.at);
        // Only the answer to the last read is compared; what earlier reads returned is
        // overwritten.
        EXPECT_EQ(still, c.still) << c.name;
    }
}

} // namespace layout_check_test
