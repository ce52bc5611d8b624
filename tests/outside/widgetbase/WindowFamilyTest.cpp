/*
 * Drives windows, dialogs, editors, sliders, dashboard blocks and inline edit pages as an operator
 * would and checks what they show, store and announce. Simple tests call methods and count signals
 * with QSignalSpy. The inline edit tests share two helpers: a page that logs the calls its row
 * editors make, and a screen that turns row and option numbers into mouse clicks. Their path runs
 * from a touch to an open editor, then to finishing or cancelling, and after finishing to
 * validation and storing. Tests that need the global MainScreen set it for their own scope and
 * restore it.
 */
#include "TCustomizeEditWidget.h"
#include "TDashboardBlock.h"
#include "TEditProperty.h"
#include "TEditWidget.h"
#include "TInlineEdit.h"
#include "TMessageDialog.h"
#include "TPropertySliderWidget.h"
#include "TPushButton.h"
#include "TRenderUtils.h"
#include "TScreen.h"
#include "TSoundPlayer.h"
#include "TTextEditWidget.h"
#include "TTaskWindow.h"
#include "TWizardWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Answers that it may not be closed, as the counterpart to the plain TWindow, which answers that
// it may.
class TRefusingWindow : public TWindow
{
public:
    using TWindow::TWindow;
    bool SafeToCloseWindow() override { return false; }
};

} // namespace

TEST(TWindow, OkAndCancelCloseTheWindowAndAnnounceIt)
{
    QWidget screen;
    screen.show();
    TWindow window(&screen);
    QSignalSpy ok(&window, &TWindow::Ok);
    QSignalSpy cancel(&window, &TWindow::Cancel);
    QSignalSpy hidden(&window, &TWindow::WindowHidden);
    window.ShowWindow(false);
    window.OnOk();
    EXPECT_FALSE(window.isVisible());
    window.ShowWindow(false);
    window.OnCancel();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(cancel.count(), 1);
    // Both ways of closing announce the hiding, so two showings closed by OnOk() and OnCancel()
    // give two WindowHidden signals but one each of Ok and Cancel.
    EXPECT_EQ(hidden.count(), 2);
    EXPECT_TRUE(TWindow(&screen).SafeToCloseWindow());
    EXPECT_FALSE(TRefusingWindow(&screen).SafeToCloseWindow());
}

TEST(TWindow, HidingTheScreenBehindAWindowDoesNotCloseIt)
{
    QWidget screen;
    screen.show();
    TWindow window(&screen);
    QSignalSpy hidden(&window, &TWindow::WindowHidden);
    window.ShowWindow(false);
    // Qt sends a hide event to the visible children of a hidden parent as well. The window must
    // tell that event from its own closing, or it would announce a WindowHidden that nobody asked
    // for.
    screen.hide();
    EXPECT_EQ(hidden.count(), 0);
    screen.show();
    window.HideWindow();
    EXPECT_EQ(hidden.count(), 1);
}

TEST(TWindow, UsesATimerOfItsOwn)
{
    TWindow window;
    window.ShowWindow(false);
    EXPECT_EQ(window.GetTimer(), nullptr);
    window.UseTimer(250);
    // Kept to compare by identity later: a second UseTimer() changes the interval of the same
    // timer, so a pointer or connection made to it stays good.
    QTimer *timer = window.GetTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 250);
    window.UseTimer(100);
    EXPECT_EQ(window.GetTimer(), timer);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());
}

// The window's timer runs only while the window is seen, and an interval of 0 is no
// timer at all: one that fired on every pass of the event loop would keep a core busy.
TEST(TWindow, ItsTimerSleepsWhileTheWindowIsHiddenAndAtIntervalZero)
{
    QWidget screen;
    screen.show();
    TWindow window(&screen);
    // Asked for before the first showing: the timer exists at once with its interval but does not
    // run until ShowWindow().
    window.UseTimer(250);
    QTimer *timer = window.GetTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive()) << "asked for while hidden, it waits for the showing";
    window.ShowWindow(false);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 250);

    // Here the parent is hidden, not the window itself. The timer has to follow what is really
    // seen, so it pauses and resumes with the screen.
    screen.hide();
    EXPECT_FALSE(timer->isActive()) << "the screen behind the window was hidden";
    screen.show();
    EXPECT_TRUE(timer->isActive());

    window.HideWindow();
    EXPECT_FALSE(timer->isActive());
    window.ShowWindow(false);
    EXPECT_TRUE(timer->isActive());

    // A timer that the window stopped itself stays stopped through a hiding and a showing.
    timer->stop();
    window.HideWindow();
    window.ShowWindow(false);
    // Resuming therefore depends on the timer having run when the window was hidden; a showing
    // that started it regardless would undo the window's own stop().
    EXPECT_FALSE(timer->isActive());

    timer->start();
    window.UseTimer(0);
    EXPECT_FALSE(timer->isActive());
    window.HideWindow();
    window.ShowWindow(false);
    EXPECT_FALSE(timer->isActive()) << "interval 0 is no timer, however often the window is shown";
    // An interval above 0 given while the window is visible starts the timer straight away, with
    // no new showing needed.
    window.UseTimer(100);
    EXPECT_TRUE(timer->isActive());
}

TEST(TTaskWindow, KeepsItsControlButtonsInIndexOrderBesideOkAndCancel)
{
    QWidget screen;
    screen.show();
    TTaskWindow window(&screen);
    // Added in the order 4, 0, 2, so an order from left to right by index cannot come from the
    // order of the calls.
    TPushButton *next = window.AddControlButton(4, QStringLiteral("Next"), QStringLiteral("Next step"));
    TPushButton *back = window.AddControlButton(0, QStringLiteral("Back"), QStringLiteral("Back"));
    TPushButton *middle = window.AddControlButton(2, QStringLiteral("Clear"), QStringLiteral("Clear"));
    // An index already taken gives back the same button with its new name and text, so pointers
    // held by callers keep working and no second button appears.
    EXPECT_EQ(window.AddControlButton(2, QStringLiteral("Reset"), QStringLiteral("Reset")), middle);
    EXPECT_EQ(middle->GetIconName(), QStringLiteral("Reset"));
    window.ShowWindow(false);
    // Positions are compared after ShowWindow(), when the buttons have been laid out.
    EXPECT_LT(back->x(), middle->x());
    EXPECT_LT(middle->x(), next->x());
    EXPECT_LT(next->x(), window.GetOkButton()->x());

    window.SetButtonVisibility(2, false);
    window.SetButtonVisibility(window.GetCancelButton(), false);
    // There is no button at index 7; the call is ignored and leaves the others as they are, "Next"
    // among them.
    window.SetButtonVisibility(7, false);
    EXPECT_FALSE(middle->isVisible());
    EXPECT_FALSE(window.GetCancelButton()->isVisible());
    EXPECT_TRUE(next->isVisible());
}

TEST(TTaskWindow, TakesItsContentHeightAtSetupAndLaysOutAGrid)
{
    QWidget screen;
    screen.resize(800, 480);
    screen.show();
    TTaskWindow window(&screen);
    // The content widget is the parent and so deletes both widgets; the test holds plain pointers.
    auto *tall = new QWidget(window.GetContentWidget());
    auto *right = new QWidget(window.GetContentWidget());
    // The numbers are row, column, rows spanned and columns spanned: this one fills rows 0 and 1
    // of column 0, the other starts at row 1, column 1, so it lies further right and lower.
    window.AddWidgetToGridLayout(tall, 0, 0, 2, 1);
    window.AddWidgetToGridLayout(right, 1, 1, 1, 1);
    // Given before the showing, which sets the window up, and then found unchanged as the height
    // of the content widget.
    window.SetWindowContentHeight(200);
    window.ShowWindow(false);
    EXPECT_EQ(window.GetContentWidget()->height(), 200);
    EXPECT_LT(tall->x(), right->x());
    EXPECT_LT(tall->y(), right->y());
}

TEST(TWizardWindow, ShowsTheStepReached)
{
    QWidget screen;
    TWizardWindow wizard(&screen);
    // Both step buttons are there from construction; the wizard is not shown anywhere in this
    // test.
    EXPECT_NE(wizard.GetControlButton(TWizardWindow::BackButton), nullptr);
    EXPECT_NE(wizard.GetControlButton(TWizardWindow::NextButton), nullptr);
    wizard.SetStep(2, 5);
    EXPECT_EQ(wizard.GetStepCaption(), QStringLiteral("Step 2 of 5"));
    // A count of -1 stands for an unknown number of steps, and the caption then leaves out its
    // "of" part.
    wizard.SetStep(3, -1);
    EXPECT_EQ(wizard.GetStepCaption(), QStringLiteral("Step 3"));
    wizard.SetInstructionText(QStringLiteral("Drive forward."));
    EXPECT_EQ(wizard.GetInstructionText(), QStringLiteral("Drive forward."));
}

TEST(TMessageDialog, AYesGivenByTheProgramClosesTheDialog)
{
    QWidget screen;
    screen.show();
    TMessageDialog dialog(&screen, QStringLiteral("Title"), QStringLiteral("Sure?"), TMessageDialog::YesNoDialog,
                          false, QPixmap());
    QSignalSpy yes(&dialog, &TMessageDialog::Yes);
    // Modal, yet the call returns at once instead of waiting for an answer; otherwise the OnYes()
    // below would not be reached.
    dialog.ShowWindow(true);
    dialog.OnYes();
    EXPECT_EQ(yes.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TEditWidget, RoundsToItsDecimalsAndStaysBetweenItsRows)
{
    QWidget screen;
    screen.resize(800, 480);
    TEditItem item;
    item.Minimum = -90.0;
    item.Maximum = 90.0;
    TEditWidget editor(&screen, item);
    QSignalSpy values(&editor, &TEditWidget::NewValue);
    editor.Accept(52.123456789);
    // Until decimals are set a value passes unrounded. With four, 52.123456789 becomes 52.1235, as
    // the fifth decimal is a 5 followed by more digits. The 95.0 is then cut to the maximum of 90.
    editor.SetDecimals(4);
    editor.Accept(52.123456789);
    editor.Accept(95.0);
    ASSERT_EQ(values.count(), 3);
    EXPECT_DOUBLE_EQ(values.at(0).at(0).toDouble(), 52.123456789);
    EXPECT_DOUBLE_EQ(values.at(1).at(0).toDouble(), 52.1235);
    EXPECT_DOUBLE_EQ(values.at(2).at(0).toDouble(), 90.0);

    // The editor has to fit between 80 and 480. From 450 a height of 60 would reach 510, so the
    // top moves up to 480 - 60 = 420; in the next call a top of 10 moves down to 80. The x
    // position and the size stay as asked.
    editor.PlaceEditor(QPoint(100, 450), QSize(120, 60), 80, 480, false);
    EXPECT_EQ(editor.geometry(), QRect(100, 420, 120, 60));
    editor.PlaceEditor(QPoint(100, 10), QSize(120, 60), 80, 480, false);
    EXPECT_EQ(editor.geometry(), QRect(100, 80, 120, 60));
    // Placing alone does not show the editor when the last argument is false.
    EXPECT_FALSE(editor.isVisible());
}

TEST(TPropertySliderWidget, ANewRangeKeepsTheValueInsideIt)
{
    TEditItem item;
    item.Minimum = 0.0;
    item.Maximum = 10.0;
    item.Step = 0.5;
    item.Value = 8.0;
    TPropertySliderWidget slider(nullptr, item, QStringLiteral("Aggressiveness"));
    QSignalSpy settled(&slider, &TPropertySliderWidget::NewValue);
    // The value 8 lies above the new maximum and becomes 5. No NewValue follows: that signal is
    // not sent for a value moved by a change of range.
    slider.SetRange(0.0, 5.0);
    EXPECT_FLOAT_EQ(slider.GetCurrentValue(), 5.0f);
    EXPECT_EQ(settled.count(), 0);
    // 5 fits within 2 to 20 and stays; the earlier 8 is not brought back, although it would fit
    // again.
    slider.SetRange(2.0, 20.0);
    EXPECT_FLOAT_EQ(slider.GetCurrentValue(), 5.0f);
    EXPECT_DOUBLE_EQ(slider.GetMinimum(), 2.0);
}

namespace {

// A number from 0 to 100 in steps of 1, starting at 50, as the slider for the layout cases.
TEditItem Percent()
{
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = 0.0;
    item.Maximum = 100.0;
    item.Value = 50.0;
    item.Step = 1.0;
    return item;
}

// The row laid out at its size, shown.
struct SLaidOut
{
    QRect label;
    // The space the wrapped text needs, as opposed to the label widget's own rectangle above. Text
    // that needs more than the label has is cut.
    QRect labelText;
    QRect slider;
    bool labelShown = false;
};

// Gives the row its size, settles its layout and measures the parts, all in the row's coordinates
// so that they can be compared. The row needs a parent, which is shown here, and must hold a
// QLabel and a QSlider, as both are used without a check.
SLaidOut LayOut(TPropertySliderWidget &row, const QSize &size)
{
    row.setGeometry(QRect(QPoint(), size));
    row.parentWidget()->show();
    // The label's width follows the row's: the layout settles once it has taken it.
    QCoreApplication::sendPostedEvents();
    row.layout()->activate();
    SLaidOut laidOut;
    const auto *label = row.findChild<QLabel *>();
    const auto *slider = row.findChild<QSlider *>();
    laidOut.slider = slider->geometry();
    laidOut.labelShown = label->isVisible();
    laidOut.label = label->geometry();
    // Measures the text as the label draws it, wrapped at words within its contents. The result is
    // relative to the label, so it is moved by the label's position to match the slider's
    // coordinates.
    laidOut.labelText = QFontMetrics(label->font())
                            .boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap,
                                          label->text())
                            .translated(label->pos());
    return laidOut;
}

// The slider keeps most of the row and a handle a finger can hold, whatever its label
// says: a label in words wraps whole within its share beside the slider, never under it;
// without a label the slider takes the whole row.
TEST(TPropertySliderWidget, TheLabelWrapsWholeBesideASliderLongEnoughToHold)
{
    struct SCase
    {
        QSize size;
        const char *label;
    };
    // The sizes pair a narrow row with long texts, a wide row with a short one, and end with an
    // empty label.
    const SCase cases[] = {{{180, 90}, "ASC Overlap 100"}, {{180, 55}, "Online Aggressiveness"},
                           {{480, 55}, "Zoom"}, {{180, 90}, ""}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.label);
        QWidget window;
        window.resize(640, 200);
        TPropertySliderWidget row(&window, Percent(), QStringLiteral("Control Mode"));
        row.SetLabelText(QString::fromLatin1(c.label));
        const SLaidOut laidOut = LayOut(row, c.size);
        // Half the row at least: 90 pixels of a 180 pixel row, 240 of a 480 pixel one.
        EXPECT_GE(laidOut.slider.width(), c.size.width() / 2) << "the slider is squeezed by its label";
        EXPECT_GE(laidOut.slider.height(), 36) << "the slider's handle is too small to hold";
        EXPECT_TRUE(QRect(QPoint(), c.size).contains(laidOut.slider))
            << laidOut.slider.x() << "," << laidOut.slider.y() << " " << laidOut.slider.width() << "x"
            << laidOut.slider.height();
        // An empty text hides the label, and the slider must then come within 10 pixels of the
        // row's width, 170 of 180. The checks on the label's text are skipped, as there is none.
        if (*c.label == 0) {
            EXPECT_FALSE(laidOut.labelShown);
            EXPECT_GE(laidOut.slider.width(), c.size.width() - 10);
            continue;
        }
        ASSERT_TRUE(laidOut.labelShown);
        EXPECT_TRUE(laidOut.label.contains(laidOut.labelText)) << "the label is cut";
        EXPECT_FALSE(laidOut.labelText.intersects(laidOut.slider)) << "the label lies under the slider";
        // The label may use a smaller font to fit, but not below 9 pixels. QFont::pixelSize() is
        // -1 for a font sized in points, so the font must also be set in pixels.
        EXPECT_GE(row.findChild<QLabel *>()->font().pixelSize(), 9);
    }
}

} // namespace

namespace {

// Three sections' worth of elements of which the operator shows the first and third.
class TDashboardBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            TDashboardBlock::TInfo info;
            info.label = QStringLiteral("Element %1").arg(i);
            // Elements 0 and 2 are shown and 1 is not, so a position among the shown elements
            // differs from the element's index, which the tests below rely on.
            info.selected = i != 1;
            m_Block.AppendInfo(info);
        }
    }

    // The block is 160 by 64, the source of the bounds expected below. Braces are used because a
    // default member initialiser cannot take parentheses.
    TDashboardBlock m_Block {160, 64, 86, QStringLiteral("Test"), false};
};

} // namespace

TEST_F(TDashboardBlockTest, SharesItsHeightAmongTheShownElements)
{
    // Turns a position among the shown elements into an element index: position 1 gives element 2,
    // and a position past the last shown one gives -1.
    EXPECT_EQ(m_Block.GetVisibleIndex(0), 0);
    EXPECT_EQ(m_Block.GetVisibleIndex(1), 2);
    EXPECT_EQ(m_Block.GetVisibleIndex(2), -1);
    // Inside the block's two-pixel frame.
    EXPECT_EQ(m_Block.GetBoundsForIndex(0), QRect(2, 2, 156, 30));
    // The frame leaves 160 - 4 = 156 by 64 - 4 = 60. Two shown elements get 30 each, so the second
    // starts at 2 + 30 = 32. Bounds are asked for by element index, not by position.
    EXPECT_EQ(m_Block.GetBoundsForIndex(2), QRect(2, 32, 156, 30));
    // A hidden element and an index that does not exist both give an empty rectangle, so callers
    // need no check of their own first.
    EXPECT_TRUE(m_Block.GetBoundsForIndex(1).isEmpty());
    EXPECT_TRUE(m_Block.GetBoundsForIndex(7).isEmpty());

    // One section shows only the first shown element.
    QSignalSpy changed(&m_Block, &TDashboardBlock::ChangedBlockInfo);
    m_Block.SetSections(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_Block.GetBoundsForIndex(0), QRect(2, 2, 156, 60));
    // Element 2 is still selected but has no section left, so it counts as not visible.
    EXPECT_EQ(m_Block.GetVisibleIndex(1), -1);
}

TEST_F(TDashboardBlockTest, TheCustomiseListChoosesTheShownElements)
{
    QSignalSpy changed(&m_Block, &TDashboardBlock::ChangedBlockInfo);
    TCustomizeEditWidget *elements = m_Block.GetCustomizeEditWidget();
    EXPECT_EQ(elements->GetElementLabel(1), QStringLiteral("Element 1"));
    // Of the three calls one changes something: the second repeats the state and the third names
    // an element that does not exist. ChangedBlockInfo is therefore sent once.
    elements->SetElementState(0, false);
    elements->SetElementState(0, false);
    elements->SetElementState(9, true);
    EXPECT_EQ(changed.count(), 1);
    // With element 0 switched off, element 2 moves up to the first position.
    EXPECT_EQ(m_Block.GetVisibleIndex(0), 2);
    EXPECT_FALSE(m_Block.GetInfo(0).selected);
}

TEST_F(TDashboardBlockTest, UpdateTextAnswersWhetherTheTextChanged)
{
    // True means the text now differs from before: 12.5 is new, the same 12.5 again is not, 12.6
    // is. An unknown element takes no text and so answers false.
    EXPECT_TRUE(m_Block.UpdateText(0, QStringLiteral("12.5"), nullptr, true, false));
    EXPECT_FALSE(m_Block.UpdateText(0, QStringLiteral("12.5"), nullptr, true, false));
    EXPECT_TRUE(m_Block.UpdateText(0, QStringLiteral("12.6"), nullptr, true, false));
    EXPECT_FALSE(m_Block.UpdateText(5, QStringLiteral("x"), nullptr, true, false));
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    m_Block.UpdateGaugeIcon(0, &picture);
    // Copies of a QPixmap share its cache key until one is modified, so equal keys show that the
    // block holds this picture without comparing pixels.
    EXPECT_EQ(m_Block.GetInfo(0).gauge.cacheKey(), picture.cacheKey());
    // A null picture clears the gauge instead of leaving the last one in place.
    m_Block.UpdateGaugeIcon(0, nullptr);
    EXPECT_TRUE(m_Block.GetInfo(0).gauge.isNull());
}

TEST(TRenderUtils, RendersAPictureTurnedClockwiseAboutTheRectangleCentre)
{
    // A picture whose upper half is red: turned by 90 degrees it is red on the right.
    QImage source(20, 20, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            source.setPixel(x, y, qRgb(255, 0, 0));
    QImage target(40, 40, QImage::Format_ARGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    TRenderUtils::RenderRotatedPixmap(&painter, QRect(10, 10, 20, 20), QPixmap::fromImage(source), 90.0);
    painter.end();
    // The rectangle's centre is (20, 20). What was above it in the source is now to its right, so
    // (25, 20) and (25, 12) are red, while (15, 20) keeps the black background under the
    // transparent half. A turn the other way would swap left and right.
    EXPECT_EQ(target.pixel(25, 20), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(15, 20), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(25, 12), qRgb(255, 0, 0));
}

TEST(TInlineEdit, EditsOnlyTheRowsItsChecksAllow)
{
    TEditProperty rows[4];
    for (TEditProperty &row : rows) {
        row.Minimum = 0.0;
        row.Maximum = 100.0;
        row.Value = 10.0;
    }
    int notices = 0;
    // The four refusals differ: row 1 by its check, row 2 by being hidden, row 3 by being
    // disabled, and row 9 by not existing. RefusalNotice belongs to the first, so it runs once.
    rows[1].EditableCheck = [] { return false; };
    rows[1].RefusalNotice = [&notices] { ++notices; };
    rows[2].Shown = false;
    rows[3].Enabled = false;
    TInlineEdit page(nullptr, false);
    // The page works on this very array, as the changed rows[0].Value shows below. The array
    // therefore has to outlive the page's use of it and is declared before it.
    page.setProperties(rows, 4);
    EXPECT_EQ(page.GetPropertyCount(), 4);
    for (int row : {1, 2, 3, 9}) {
        page.OnEditOption(row);
        EXPECT_FALSE(page.IsEditing()) << row;
    }
    EXPECT_EQ(notices, 1);

    // The edited value is kept inside the row's range; the row stays known afterwards.
    page.OnEditOption(0);
    ASSERT_TRUE(page.IsEditing());
    page.SetEditedValue(140.0);
    // Finishing returns the value it has stored, with 140 cut to the maximum of 100.
    EXPECT_DOUBLE_EQ(page.OnFinishedEditing(), 100.0);
    EXPECT_DOUBLE_EQ(rows[0].Value, 100.0);
    EXPECT_EQ(page.GetEditedRow(), 0);
    // With no editing under way there is nothing to finish: the answer is 0.0, and the row keeps
    // its 100, as the cancel below shows.
    EXPECT_DOUBLE_EQ(page.OnFinishedEditing(), 0.0);

    page.OnEditOption(0);
    page.SetEditedValue(55.0);
    // Cancelling returns the value the row still has, so the 55 is dropped.
    EXPECT_DOUBLE_EQ(page.OnCancelEditing(), 100.0);
    EXPECT_DOUBLE_EQ(rows[0].Value, 100.0);
}

namespace {

// A page of a choice row (its second option withdrawn), a number row in millimetres of
// metres, a multiple selection and a text row, over a screen: it records the calls the
// row editors make, in order.
class TTouchedPage : public TInlineEdit
{
public:
    explicit TTouchedPage(QWidget *screen) : TInlineEdit(screen, false)
    {
        rows[0].Label = QStringLiteral("Mode");
        rows[0].Kind = TEditItem::ChoiceKind;
        rows[0].Numeric = false;
        for (const char *option : {"Off", "Half", "Full"})
            rows[0].Options.append(QLatin1String(option));
        rows[0].OptionsAvailable.setAt(1, false);
        // The value of a choice row is the index of its option, so with three options the highest
        // value is 2.
        rows[0].Maximum = 2;
        rows[1].Label = QStringLiteral("Gap");
        rows[1].Minimum = 0.0;
        rows[1].Maximum = 2.0;
        rows[1].Value = 0.25;
        // The value is stored in metres and shown times the factor: 0.25 appears as 250. Typed
        // numbers go the other way, divided by 1000.
        rows[1].Factor = 1000.0f;
        rows[1].UnitText = QStringLiteral("mm");
        rows[2].Label = QStringLiteral("Days");
        rows[2].Kind = TEditItem::ChoiceKind;
        rows[2].Numeric = false;
        rows[2].MultipleSelection = true;
        for (const char *option : {"Mon", "Tue", "Wed"})
            rows[2].Options.append(QLatin1String(option));
        rows[3].Label = QStringLiteral("Name");
        rows[3].Kind = TEditItem::TextKind;
        rows[3].Numeric = false;
        rows[3].SetText(QStringLiteral("Old"));
        rows[4].Label = QStringLiteral("Calibrate");
        // A touch on this row goes to OnEditOptionCustom() and opens no editor.
        rows[4].CustomAction = true;
        // Called from the body and last, because the rows are a member of this class and are built
        // only after the TInlineEdit base; here they exist and are filled in.
        setProperties(rows, 5);
    }

    double OnFinishedEditing() override
    {
        // Noted before the base runs, so the log shows the order in which the page was called,
        // ahead of anything the base calls in turn.
        calls << QStringLiteral("finished %1").arg(GetEditedRow());
        return TInlineEdit::OnFinishedEditing();
    }
    double OnCancelEditing() override
    {
        calls << QStringLiteral("cancelled %1").arg(GetEditedRow());
        return TInlineEdit::OnCancelEditing();
    }
    // Does not ask the base: the answer is the flag a test sets, so a refusal can be had without
    // finding values that cause one.
    bool validate() override
    {
        calls << QStringLiteral("validate");
        return valid;
    }
    // Logs the request without calling the base, so storing shows up in the log alone.
    void StoreSettings() override { calls << QStringLiteral("store"); }
    void OnEditOptionCustom(int row) override { calls << QStringLiteral("custom %1").arg(row); }

    // The centre of the row, counted among the shown rows.
    QPoint RowCentre(int row) const { return QPoint(width() / 2, RowsTop() + row * 36 + 18); }

    // Open to the tests, which read the stored values here and change a row before touching it.
    TEditProperty rows[5];
    QStringList calls;
    bool valid = true;
};

// A screen of 800 by 600 with the logging page on it, shown and ready to touch. The screen is the
// page's parent and deletes it, so the page is held as a plain pointer.
struct TTouchedScreen
{
    TTouchedScreen()
    {
        screen.resize(800, 600);
        page = new TTouchedPage(&screen);
        page->setGeometry(64, 24, 672, 500);
        screen.show();
    }
    // A finger put down on the row and lifted there.
    void Touch(int row) { QTest::mouseClick(page, Qt::LeftButton, {}, page->RowCentre(row)); }
    // The editor's part at the point of the editor.
    void TouchEditor(const QPoint &at)
    {
        // A failed ASSERT leaves just this helper, not the test that called it, but it does keep
        // the click from going to a null editor.
        ASSERT_NE(page->GetOpenEditor(), nullptr);
        QTest::mouseClick(page->GetOpenEditor(), Qt::LeftButton, {}, at);
    }
    // The option's line in an open option list.
    QPoint OptionAt(int index) const { return QPoint(40, 28 + index * 34 + 10); }
    void Key(const QString &text)
    {
        // Looks the key up by the text on it. An editor must be open, as it is used here without a
        // check.
        for (QPushButton *button : page->GetOpenEditor()->findChildren<QPushButton *>()) {
            // Ends the search with the click: OK and Cancel close the editor, so its buttons must
            // not be walked through any further.
            if (button->text() == text)
                return button->click();
        }
        FAIL() << text.toStdString();
    }

    QWidget screen;
    TTouchedPage *page;
};

} // namespace

TEST(TInlineEdit, ATouchedChoiceRowOpensItsOptionsAndKeepsThePickedOne)
{
    TTouchedScreen touched;
    touched.Touch(0);
    TEditWidget *list = touched.page->GetOpenEditor();
    ASSERT_NE(list, nullptr) << "the touch opened no editor";
    EXPECT_EQ(list->GetItem().Options.size(), 3);
    EXPECT_EQ(list->GetTitle(), QStringLiteral("Mode"));
    EXPECT_TRUE(touched.screen.rect().contains(list->geometry())) << "the list lies on the screen";

    // A withdrawn option is not taken: the list stays open.
    touched.TouchEditor(touched.OptionAt(1));
    EXPECT_NE(touched.page->GetOpenEditor(), nullptr);
    EXPECT_TRUE(touched.page->calls.isEmpty());

    touched.TouchEditor(touched.OptionAt(2));
    EXPECT_EQ(touched.page->GetOpenEditor(), nullptr);
    EXPECT_DOUBLE_EQ(touched.page->rows[0].Value, 2.0);
    // The order matters: the value is taken first, then validated, and stored once validation has
    // agreed.
    EXPECT_EQ(touched.page->calls, QStringList({"finished 0", "validate", "store"}));
    EXPECT_TRUE(touched.page->HasAnyPropertyValueChanged());

    // Cancel keeps the value and stores nothing; a page that refuses its values keeps none.
    touched.page->calls.clear();
    touched.Touch(0);
    // The line after the three options, index 3, is Cancel; OptionAt() puts it at y = 28 + 3 * 34
    // + 10 = 140.
    touched.TouchEditor(touched.OptionAt(3));
    EXPECT_EQ(touched.page->calls, QStringList({"cancelled 0"}));
    touched.page->calls.clear();
    touched.page->valid = false;
    touched.Touch(0);
    touched.TouchEditor(touched.OptionAt(0));
    // With validate() answering false the sequence stops there and StoreSettings() is not called.
    EXPECT_EQ(touched.page->calls, QStringList({"finished 0", "validate"}));
}

TEST(TInlineEdit, ATouchedNumberRowOpensTheKeypadOnItsValueUnitAndLimits)
{
    TTouchedScreen touched;
    touched.Touch(1);
    TEditWidget *pad = touched.page->GetOpenEditor();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->HasKeypad());
    // The stored 0.25 times the factor of 1000; the limits below are scaled alike, so the maximum
    // of 2.0 reads 2000.
    EXPECT_EQ(pad->GetTypedText(), QStringLiteral("250"));
    EXPECT_EQ(pad->findChild<QLabel *>(QStringLiteral("NumberPadUnit"))->text(), QStringLiteral("mm"));
    EXPECT_EQ(pad->findChild<QLabel *>(QStringLiteral("NumberPadLimits"))->text(), QStringLiteral("0 to 2000 mm"));
    // The first key replaces the shown value; OK takes the number back from millimetres
    // and keeps it inside the limits.
    for (const char *key : {"1", "2", "5"})
        touched.Key(QLatin1String(key));
    EXPECT_EQ(pad->GetTypedText(), QStringLiteral("125"));
    touched.Key(QStringLiteral("OK"));
    // 125 divided by the factor of 1000, back in the unit the row stores.
    EXPECT_DOUBLE_EQ(touched.page->rows[1].Value, 0.125);
    EXPECT_EQ(touched.page->calls, QStringList({"finished 1", "validate", "store"}));

    touched.Touch(1);
    EXPECT_EQ(touched.page->GetOpenEditor()->GetTypedText(), QStringLiteral("125")) << "opens on the new value";
    for (const char *key : {"9", "9", "9", "9"})
        touched.Key(QLatin1String(key));
    touched.Key(QStringLiteral("OK"));
    // 9999 would be 9.999 in the stored unit, above the maximum of 2.0, and OK keeps that maximum
    // instead.
    EXPECT_DOUBLE_EQ(touched.page->rows[1].Value, 2.0);
    touched.Touch(1);
    touched.Key(QStringLiteral("3"));
    touched.Key(QStringLiteral("Cancel"));
    EXPECT_DOUBLE_EQ(touched.page->rows[1].Value, 2.0);
    // The log has not been emptied since the first edit, so its last entry is what tells how this
    // one ended.
    EXPECT_EQ(touched.page->calls.last(), QStringLiteral("cancelled 1"));
}

TEST(TInlineEdit, AMultipleSelectionTicksOptionsUntilOk)
{
    TTouchedScreen touched;
    touched.Touch(2);
    ASSERT_TRUE(touched.page->GetOpenEditor()->IsMultipleSelection());
    touched.TouchEditor(touched.OptionAt(0));
    touched.TouchEditor(touched.OptionAt(2));
    // Touching an option again takes its tick away: 0 is ticked and unticked, 2 stays, and the
    // stored selection ends as false, false, true.
    touched.TouchEditor(touched.OptionAt(0));
    EXPECT_TRUE(touched.page->calls.isEmpty()) << "ticking keeps the list open";
    // In a multiple selection the line after the options is OK, with Cancel one further down at
    // index 4; a single choice has Cancel directly after its options.
    touched.TouchEditor(touched.OptionAt(3));
    EXPECT_EQ(touched.page->GetOpenEditor(), nullptr);
    // Read from the row itself, where the ticks have arrived through OK.
    const EditContainer<bool> &ticked = touched.page->rows[2].OptionsSelected;
    EXPECT_FALSE(ticked.at(0));
    EXPECT_FALSE(ticked.at(1));
    EXPECT_TRUE(ticked.at(2));
    EXPECT_TRUE(touched.page->HasAnyPropertyValueChanged());
    EXPECT_EQ(touched.page->calls, QStringList({"finished 2", "validate", "store"}));

    // Cancel leaves the ticks as they were.
    touched.Touch(2);
    touched.TouchEditor(touched.OptionAt(1));
    touched.TouchEditor(touched.OptionAt(4));
    EXPECT_FALSE(touched.page->rows[2].OptionsSelected.at(1));
}

TEST(TInlineEdit, TextRowsTypeInTheEditorAndActionRowsRunThePagesAction)
{
    TTouchedScreen touched;
    touched.Touch(3);
    // Text rows use an editor of their own, apart from GetOpenEditor(). The page gives it out even
    // when it is not in use, so tests ask whether it is hidden and not whether it is null.
    TTextEditWidget *editor = touched.page->GetTextEditor();
    ASSERT_FALSE(editor->isHidden());
    EXPECT_EQ(editor->GetValue(), QStringLiteral("Old"));
    editor->SetValue(QStringLiteral("New"));
    editor->findChild<QPushButton *>(QStringLiteral("TextEditOK"))->click();
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(touched.page->rows[3].Texts.value(0), QStringLiteral("New"));
    EXPECT_EQ(touched.page->calls, QStringList({"finished 3", "validate", "store"}));

    touched.page->calls.clear();
    touched.Touch(4);
    // The page's action replaces the whole editing sequence: nothing is finished, validated or
    // stored.
    EXPECT_EQ(touched.page->calls, QStringList({"custom 4"}));
    EXPECT_EQ(touched.page->GetOpenEditor(), nullptr);
}

// On a panel without keys a text row types on the main screen's on-screen keyboard: the
// field lies over the touched row, the keys in the page beside it; the first key replaces
// the row's text, and a secret row is typed masked.
TEST(TInlineEdit, ATouchedTextRowTypesOnTheOnScreenKeyboardOverItsRow)
{
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "plain");
        // Puts its screen in MainScreen for as long as it lives. The destructor restores the
        // earlier pointer even when a failed ASSERT returns from the test early. The member
        // initialisers run before the constructor's body, so the old pointer is saved before it is
        // replaced.
        struct SMainScreen
        {
            TScreen screen;
            TScreen *saved = MainScreen;
            SMainScreen() { MainScreen = &screen; }
            ~SMainScreen() { MainScreen = saved; }
        } main;
        {
            // In a block of its own, so the page and its editor are gone before the main screen
            // whose keyboard they use.
            TTouchedScreen touched;
            touched.page->rows[3].Masked = masked;
            touched.Touch(3);
            TTextEditWidget *editor = touched.page->GetTextEditor();
            ASSERT_TRUE(editor->isVisible());
            QLineEdit *field = editor->GetLineEdit();
            // Mapped into the page's coordinates, the ones RowCentre() uses, since the field may
            // be nested deeper than the page's direct children.
            const QRect fieldArea(field->mapTo(touched.page, QPoint()), field->size());
            EXPECT_TRUE(fieldArea.top() <= touched.page->RowCentre(3).y()
                        && fieldArea.bottom() >= touched.page->RowCentre(3).y())
                << "the field is not over the touched row";
            EXPECT_EQ(field->echoMode(), masked ? QLineEdit::Password : QLineEdit::Normal);
            auto *keys = editor->findChild<QWidget *>(QStringLiteral("OnScreenKeyboard"));
            ASSERT_TRUE(keys && keys->isVisible()) << "no on-screen keyboard";
            const QRect keysArea(keys->mapTo(touched.page, QPoint()), keys->size());
            EXPECT_TRUE(touched.page->rect().contains(keysArea));
            EXPECT_FALSE(keysArea.intersects(fieldArea));
            // Returns nothing, as ASSERT requires; a key that is missing fails here and ends this
            // one press. The key must also lie wholly inside the keyboard.
            const auto press = [&](const char *name) {
                auto *key = keys->findChild<QPushButton *>(QLatin1String(name));
                ASSERT_NE(key, nullptr) << name;
                EXPECT_TRUE(keysArea.contains(QRect(key->mapTo(touched.page, QPoint()), key->size()))) << name;
                QTest::mouseClick(key, Qt::LeftButton);
            };
            // The second Shift undoes the first, so n gives "N" and e stays small. The text then
            // runs "N", "Ne", "Ne2", "Ne" after Delete, "New", "New " and "New 7", with nothing
            // left of the earlier "Old".
            for (const char *name : {"Key Shift", "Key n", "Key Shift", "Key e", "Key 2", "Key Delete", "Key w",
                                     "Key Space", "Key 7"})
                press(name);
            EXPECT_EQ(editor->GetValue(), QStringLiteral("New 7"));
            // Focus is required only if the window is active, since a platform that does not
            // activate test windows gives no widget the focus.
            EXPECT_TRUE(field->hasFocus() || !field->window()->isActiveWindow()) << "a key took the focus";
            editor->findChild<QPushButton *>(QStringLiteral("TextEditOK"))->click();
            EXPECT_TRUE(editor->isHidden());
            // The masking concerns the display alone; the stored text is the same in both rounds.
            EXPECT_EQ(touched.page->rows[3].Texts.value(0), QStringLiteral("New 7"));
        }
    }
}

TEST(TInlineEdit, AFingerThatPansTheRowsOpensNothing)
{
    TTouchedScreen touched;
    // Five rows of 36 need 180 pixels, so a height of 100 leaves something to scroll; without that
    // a pan could not move the rows.
    touched.page->resize(672, 100);
    const QPoint from = touched.page->RowCentre(1);
    QTest::mousePress(touched.page, Qt::LeftButton, {}, from);
    // Built by hand so that it carries the left button as held down, which makes it a drag and not
    // a mere hover. It goes 40 pixels up, more than one row.
    QMouseEvent move(QEvent::MouseMove, from - QPoint(0, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(touched.page, &move);
    QTest::mouseRelease(touched.page, Qt::LeftButton, {}, from - QPoint(0, 40));
    // Moving the finger up raises the offset, bringing later rows into view.
    EXPECT_GT(touched.page->GetScrollOffset(), 0);
    EXPECT_EQ(touched.page->GetOpenEditor(), nullptr);
    EXPECT_FALSE(touched.page->IsEditing());
}

// An editor left open goes unkept: a touch outside it, or the page going out of sight
// (the setup window's Next, Back, Menu or Exit), cancels the row's editing.
TEST(TInlineEdit, AnOpenEditorGoesUnkeptWhenTouchedOutsideOrWhenThePageGoes)
{
    const struct
    {
        int row;
        bool hidePage;
    } cases[] = {{0, false}, {0, true}, {1, false}, {1, true}, {3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << (c.hidePage ? ", page hidden" : ", touched outside"));
        TTouchedScreen touched;
        auto *next = new QPushButton(QStringLiteral("Next"), &touched.screen);
        // Below the page, which ends at y = 524, so a click on it is a touch outside both the page
        // and its editor.
        next->setGeometry(700, 540, 90, 50);
        next->show();
        QSignalSpy pressed(next, &QPushButton::clicked);
        const double value = touched.page->rows[c.row].Value;
        touched.Touch(c.row);
        ASSERT_TRUE(touched.page->IsEditing());
        if (c.hidePage) {
            touched.page->hide();
        } else {
            // One click does two things: it closes the editor and still presses the button, so the
            // operator need not touch twice.
            QTest::mouseClick(next, Qt::LeftButton);
            EXPECT_EQ(pressed.count(), 1) << "the touch elsewhere goes on to what it touched";
        }
        EXPECT_EQ(touched.page->GetOpenEditor(), nullptr);
        EXPECT_TRUE(touched.page->GetTextEditor()->isHidden());
        EXPECT_FALSE(touched.page->IsEditing());
        // The whole log is compared, so the editing is cancelled exactly once and nothing is
        // finished, validated or stored.
        EXPECT_EQ(touched.page->calls, QStringList({QStringLiteral("cancelled %1").arg(c.row)}));
        EXPECT_DOUBLE_EQ(touched.page->rows[c.row].Value, value);
    }

    // A touch on the page's other row only closes the open list.
    TTouchedScreen touched;
    touched.Touch(0);
    // This touch is used up by closing the list: the log holds no entry for row 1, and its keypad
    // does not open.
    touched.Touch(1);
    EXPECT_EQ(touched.page->GetOpenEditor(), nullptr);
    EXPECT_EQ(touched.page->calls, QStringList({"cancelled 0"}));
}

// A read-only row, and a list row with nothing to choose, open nothing, and the page still
// takes the next touch.
TEST(TInlineEdit, ARowWithNothingToEditOpensNothingAndThePageStaysTouchable)
{
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "no options");
        TTouchedScreen touched;
        if (readOnly)
            touched.page->rows[0].ReadOnly = true;
        else
            touched.page->rows[0].Options.clear();
        touched.Touch(0);
        EXPECT_EQ(touched.page->GetOpenEditor(), nullptr);
        EXPECT_FALSE(touched.page->IsEditing());
        // Shows that the refused touch left no half-open editing behind that would swallow this
        // one.
        touched.Touch(1);
        ASSERT_NE(touched.page->GetOpenEditor(), nullptr) << "the next row's touch opens nothing";
        EXPECT_TRUE(touched.page->GetOpenEditor()->HasKeypad());
    }
}

// A list of more options than the screen holds pans them under the finger, with Cancel
// kept below them in reach; an option is chosen by a touch, not by a pan.
TEST(TEditWidget, ALongListPansItsOptionsAndKeepsCancelInReach)
{
    QWidget screen;
    screen.resize(800, 600);
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    for (int index = 0; index < 30; ++index)
        item.Options.append(QStringLiteral("Option %1").arg(index));
    // Starts on option 20, so the list has to open already scrolled for that option to be seen.
    item.Value = 20;
    TEditWidget list(&screen, item);
    // The position is given in global coordinates, hence mapToGlobal(). The height of 0 is not
    // taken literally: the list finds its own, within the screen.
    list.Place(screen.mapToGlobal(QPoint(100, 0)), QSize(300, 0), QSize(), false);
    screen.show();
    list.show();
    QSignalSpy chosen(&list, &TEditWidget::NewValue);
    QSignalSpy cancelled(&list, &TEditWidget::NumberPadCancelled);
    // QRect::bottom() is the last row inside, so 599 is the lowest allowed on a screen 600 high.
    ASSERT_LE(list.geometry().bottom(), 599);

    // "text<TAB>state<TAB>x,y,width,height<TAB>enabled" of each part in view.
    const auto parts = [&list] {
        // Maps each visible text to its rectangle in the list, taken from the third field. That
        // field must hold four numbers, as they are read by index without a check.
        QMap<QString, QRect> shown;
        for (const QString &part : list.ShownRows()) {
            const QStringList fields = part.split(QLatin1Char('\t'));
            const QStringList area = fields.value(2).split(QLatin1Char(','));
            shown.insert(fields.value(0), QRect(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt()));
        }
        return shown;
    };
    QMap<QString, QRect> shown = parts();
    ASSERT_TRUE(shown.contains(QStringLiteral("Cancel")));
    EXPECT_TRUE(list.rect().contains(shown.value(QStringLiteral("Cancel"))));
    EXPECT_TRUE(shown.contains(QStringLiteral("Option 20"))) << "the chosen option is in view";
    EXPECT_FALSE(shown.contains(QStringLiteral("Option 29")));
    for (const QRect &area : shown)
        EXPECT_TRUE(list.rect().contains(area));

    // A pan up brings the last options into view and chooses nothing.
    const QPoint from = shown.value(QStringLiteral("Option 20")).center();
    QTest::mousePress(&list, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from - QPoint(0, 400), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&list, &move);
    QTest::mouseRelease(&list, Qt::LeftButton, {}, from - QPoint(0, 400));
    EXPECT_EQ(chosen.count(), 0);
    // Read again because the pan has moved the options; the earlier rectangles would send the
    // click to another one.
    shown = parts();
    ASSERT_TRUE(shown.contains(QStringLiteral("Option 29")));
    QTest::mouseClick(&list, Qt::LeftButton, {}, shown.value(QStringLiteral("Option 29")).center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_DOUBLE_EQ(chosen.at(0).at(0).toDouble(), 29.0);

    // Brings the list up again after the choice, and Cancel's place is read afresh for the click.
    list.show();
    QTest::mouseClick(&list, Qt::LeftButton, {}, parts().value(QStringLiteral("Cancel")).center());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(list.isHidden());
}

TEST(TScreen, VeilsTheScreenBehindAModalWindowUntilItGoes)
{
    TScreen screen;
    screen.resize(400, 240);
    screen.show();
    // On the heap, because the last part of the test deletes it while the screen lives on.
    auto *window = new TWindow(&screen);
    window->setGeometry(100, 50, 200, 100);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    // A white window that paints its own background cannot be mistaken for the veil in the pixels
    // read below.
    window->setAutoFillBackground(true);
    window->ShowWindow(true);
    screen.AddModalFadeout(window, QColor(10, 20, 30));
    EXPECT_TRUE(screen.HasModalFadeout(window));
    const QImage shown = screen.grab().toImage();
    // The window covers x 100 to 299 and y 50 to 149. The point (5, 5) lies outside and has the
    // veil's exact colour; (150, 100) lies inside and stays white, so the veil is below the
    // window.
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(10, 20, 30));
    EXPECT_EQ(QColor(shown.pixel(150, 100)), QColor(Qt::white));
    screen.RemoveModalFadeout(window);
    EXPECT_FALSE(screen.HasModalFadeout(window));
    screen.AddModalFadeout(window, QColor(10, 20, 30));
    // Deleted with its veil still up and without RemoveModalFadeout(): the screen has to notice
    // and drop the veil, or it would stay covered for a window that is gone.
    delete window;
    EXPECT_FALSE(screen.HasModalFadeout(window));
}

TEST(TSoundPlayer, KeepsTheSoundItWasToldToPlay)
{
    TScreen screen;
    EXPECT_EQ(screen.GetSoundPlayer(), nullptr);
    TSoundPlayer player;
    screen.SetSoundPlayer(&player);
    // The volume is kept within 0 to 100, so 140 becomes 100 and the later -5 becomes 0, while the
    // mode is kept as given.
    screen.GetSoundPlayer()->Play(2, 140);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetMode(), 2);
    EXPECT_EQ(player.GetVolume(), 100);
    player.Play(1, -5);
    EXPECT_EQ(player.GetVolume(), 0);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    // Counts the calls of Play(); Stop() does not take any back.
    EXPECT_EQ(player.GetPlayCount(), 2);
}

TEST(TPopupWindow, FitsItselfToItsContentAndCentresOverItsParent)
{
    QWidget screen;
    screen.resize(800, 480);
    screen.show();
    TMessageDialog dialog(&screen, QStringLiteral("Title"), QStringLiteral("Sure?"), TMessageDialog::OkCancelDialog,
                          false, QPixmap());
    dialog.SetText(1, QStringLiteral("Not now"));
    // The dialog has no button 5, and the text is dropped without touching the others.
    dialog.SetText(5, QStringLiteral("ignored"));
    EXPECT_EQ(dialog.GetButton(1)->text(), QStringLiteral("Not now"));
    dialog.SetButtonVisibility(0, false);
    // isHidden() is asked because the dialog is not shown yet: isVisible() would be false for its
    // buttons whether or not they had been switched off.
    EXPECT_TRUE(dialog.GetButton(0)->isHidden());

    // Set ahead of the showing, as it is then that the dialog takes the size of its content and
    // its place over the parent.
    dialog.SetAdjustOnShow(true);
    dialog.ShowWindow(true);
    EXPECT_EQ(dialog.geometry().center().x(), QRect(0, 0, 800, 480).center().x());
    // An odd height has no exact middle on whole pixels, hence the tolerance of 1.
    EXPECT_NEAR(dialog.geometry().center().y(), 240, 1);
    const QSize content = dialog.GetContentSizeForWindowSize(QSize(400, 300));
    EXPECT_LT(content.width(), 400);
    EXPECT_LT(content.height(), 300);
    EXPECT_GT(content.height(), 0);
    // A window smaller than its own frame and title leaves nothing for the content; the height
    // stops at 0 and does not go negative.
    EXPECT_EQ(dialog.GetContentSizeForWindowSize(QSize(10, 10)).height(), 0);
}
