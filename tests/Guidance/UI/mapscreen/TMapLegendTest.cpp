/*
 * Draws colour scales into legends on a test map, reads single pixels back, and drives the editing
 * that starts with a tap on a legend. Image-only legends are sized, given a new pixmap, drawn and
 * read without being shown. Interactive ones come from ShownLegend and take their scale from the
 * environment's colour manager. A tap leads from the legend to its previewer and on to the editor,
 * and edits flow back into the colour manager, which also holds the number of the view being
 * edited, -1 for none.
 */
#include "MapScreenEnvironment.h"
#include "TColorMappingEditor.h"
#include "TColorMappingPreviewer.h"
#include "TGPSLegend.h"
#include "TMessageDialog.h"
#include "TRateLegend.h"
#include "UIColors.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The range colours from Scale have a green of 100 and these two have none, so a single pixel
// tells an end band from a range.
const QColor Low(0, 0, 200);
const QColor High(200, 0, 0);

// A scale of n ranges of 10 from 0, range k coloured (k + 1, 100, 0).
TColorMapper Scale(int ranges)
{
    TColorMapper mapper(10.0);
    mapper.SetLowColor(Low);
    mapper.SetHighColor(High);
    std::vector<TColorMapping> mappings;
    // Range 0 covers 0 to 10 in (1, 100, 0) and range 3 covers 30 to 40 in (4, 100, 0), so the red
    // value of a pixel names its range. With ranges at 0 the list stays empty and the mapper has
    // just its two end colours.
    for (int k = 0; k < ranges; ++k)
        mappings.push_back({10.0 * k, 10.0 * (k + 1), QColor(k + 1, 100, 0)});
    mapper.SetAllMappings(mappings, 0);
    return mapper;
}

// Googletest builds a new fixture for each test, so the map starts hidden every time. Tests that
// need a job call LoadJob themselves, before the first tap.
class MapLegendTest : public ::testing::Test
{
protected:
    // A rate legend of view 0 on a shown map, with the content rectangle w × h.
    std::unique_ptr<TRateLegend> ShownLegend(int w, int h, int view = 0)
    {
        // The legend holds the map's address. The caller's unique_ptr ends with the test body,
        // before the fixture destroys m_Map.
        auto legend = std::make_unique<TRateLegend>(&m_Map, view, false);
        legend->SetContentRect(QRect(0, 0, w, h));
        legend->setFixedSize(w, h);
        m_Map.show();
        legend->show();
        // An ASSERT needs a function that returns void, so a map that fails to appear is recorded
        // here and the test still gets its legend.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_Map));
        return legend;
    }

    // The colour of the bar's column x, half way down.
    static QColor Column(const QImage &image, int x) { return image.pixelColor(x, image.height() / 2); }

    // Declared before the map, so that the colour manager and the views outlive the widget that is
    // used with them.
    TMapScreenEnvironment m_Env;
    QWidget m_Map;
};

TEST_F(MapLegendTest, EightRangesGiveEndBandsOfATenthAndMarkersAtTheirEdges)
{
    // An image-only legend draws the compact bar with its markers, as reports show it.
    TRateLegend legend(&m_Map, 0, true);
    // The size comes first and the pixmap second, so that the image read below has the new size.
    legend.setFixedSize(210, 40);
    legend.RecreatePixmap();
    legend.DrawScale(Scale(8));
    const QImage image = legend.GetImage();
    // Reading a pixel outside an image gives an invalid colour, so a wrong size ends the test
    // here.
    ASSERT_EQ(image.size(), QSize(210, 40));

    // L = 198: the columns run from 7 to 202.
    EXPECT_EQ(Column(image, 6), clearColor);
    // Each end band takes 20 columns, 7 to 26 and 183 to 202. The 156 columns between are shared
    // by 8 ranges, 19.5 each: column 104 is 77 past the first, 77 / 19.5 = 3.9, so it lies in
    // range 3, coloured (4, 100, 0).
    EXPECT_EQ(Column(image, 7), Low);
    EXPECT_EQ(Column(image, 26), Low);
    EXPECT_EQ(Column(image, 27), QColor(1, 100, 0));
    EXPECT_EQ(Column(image, 104), QColor(4, 100, 0));
    EXPECT_EQ(Column(image, 182), QColor(8, 100, 0));
    EXPECT_EQ(Column(image, 183), High);
    EXPECT_EQ(Column(image, 202), High);
    EXPECT_EQ(Column(image, 203), clearColor);
    // The markers point down from the top, centred on x 27 and 182.
    for (int x : {27, 182}) {
        EXPECT_EQ(image.pixelColor(x, 4), Qt::black) << x;
        EXPECT_EQ(image.pixelColor(x, 8), Qt::black) << x;
        // Five columns left of its centre the marker no longer covers the bar: column 22 is still
        // in the low band and column 177 in the last range.
        EXPECT_EQ(image.pixelColor(x - 5, 8), x == 27 ? Low : QColor(8, 100, 0)) << x;
    }
    // The rounded ends: the outermost columns start lower and end higher.
    EXPECT_EQ(image.pixelColor(7, 6), clearColor);
    EXPECT_EQ(image.pixelColor(7, 7), Low);
    // The right end is no mirror image of the left: column 7 is already coloured in row 7, column
    // 202 not before row 8.
    EXPECT_EQ(image.pixelColor(202, 7), clearColor);
    EXPECT_EQ(image.pixelColor(202, 8), High);
    EXPECT_EQ(image.pixelColor(202, 30), High);
    EXPECT_EQ(image.pixelColor(202, 31), clearColor);
}

TEST_F(MapLegendTest, AScaleWithoutRangesIsAllTheHighColourWithTheMarkersInTheMiddle)
{
    TRateLegend legend(&m_Map, 0, true);
    legend.setFixedSize(100, 30);
    legend.RecreatePixmap();
    legend.DrawScale(Scale(0));
    const QImage image = legend.GetImage();
    // With L = 100 - 12 = 88 the bar has the 86 columns 7 to 92, and no low band is left at its
    // start.
    for (int x = 7; x <= 92; ++x)
        EXPECT_EQ(Column(image, x), High) << x;
    // L = 88: markers at 44 + 7 and 44 + 4, three pixels apart.
    EXPECT_EQ(image.pixelColor(51, 4), Qt::black);
    EXPECT_EQ(image.pixelColor(48, 4), Qt::black);
    // Row 4 lies above the bar, so six columns beside the marker the background shows.
    EXPECT_EQ(image.pixelColor(57, 4), clearColor);
}

TEST_F(MapLegendTest, ABarTooShortToSpanAnythingIsDrawnWithoutFault)
{
    // One legend goes through all the widths, so each turn also replaces an earlier pixmap. L is
    // the width less 12, which gives 3, 2, 0 and -9; for the last three the test asks just for an
    // image of the right width.
    TRateLegend legend(&m_Map, 0, true);
    for (int width : {15, 14, 12, 3}) {
        legend.setFixedSize(width, 30);
        legend.RecreatePixmap();
        legend.DrawScale(Scale(4));
        const QImage image = legend.GetImage();
        EXPECT_EQ(image.width(), width);
        if (width == 15) {
            // L = 3: one column, the low colour.
            EXPECT_EQ(Column(image, 7), Low);
            EXPECT_EQ(Column(image, 8), clearColor);
        }
    }
}

TEST_F(MapLegendTest, LabelsAndMarkersNeedAContentWidthOf101)
{
    // These legends are never handed a scale by DrawScale. The scale has to be in the colour
    // manager for them to find it there.
    m_Env.m_Colors.SetColorMapper(0, 0, AppliedRateDisplay, Scale(0));
    {
        // Compact: no markers, the bar from the top.
        const std::unique_ptr<TRateLegend> legend = ShownLegend(100, 40);
        const QImage image = legend->GetImage();
        // Column 51 is where the right marker stands on an image-only legend of this width, so a
        // clear pixel shows that it was left out.
        EXPECT_EQ(image.pixelColor(51, 4), clearColor);
        EXPECT_EQ(image.pixelColor(51, 6), High);
    }
    {
        // Labelled: the bar and its markers in the bottom 21 rows, the labels above.
        const std::unique_ptr<TRateLegend> legend = ShownLegend(101, 40);
        const QImage image = legend->GetImage();
        EXPECT_EQ(image.pixelColor(51, 6), clearColor);
        // The bottom part starts at row 40 - 21 = 19, so row 23 is its row 4, the row in which the
        // image-only tests look for markers.
        EXPECT_EQ(image.pixelColor(52, 23), Qt::black);
        EXPECT_EQ(image.pixelColor(60, 30), High);
        EXPECT_EQ(legend->GetIconPixmap().toImage(), image);
    }
}

TEST_F(MapLegendTest, AHiddenLegendDrawsNothingAndAReportLegendDrawsWhenAsked)
{
    // Neither image-only nor shown, so DrawScale must leave the pixmap as it was.
    TRateLegend hidden(&m_Map, 0, false);
    hidden.setFixedSize(60, 30);
    hidden.RecreatePixmap();
    const QImage before = hidden.GetImage();
    hidden.DrawScale(Scale(3));
    EXPECT_EQ(hidden.GetImage(), before);

    TRateLegend report(&m_Map, 0, true);
    report.setFixedSize(60, 30);
    report.RecreatePixmap();
    report.DrawScale(Scale(3));
    // The bar of a 60 wide legend runs from column 7 to 52, so column 30 lies in the second of the
    // three ranges.
    EXPECT_EQ(Column(report.GetImage(), 30), QColor(2, 100, 0));
    EXPECT_FALSE(report.isVisible());
}

TEST_F(MapLegendTest, ARepaintShowsAScaleChangedElsewhere)
{
    const std::unique_ptr<TRateLegend> legend = ShownLegend(80, 30);
    m_Env.m_Colors.SetColorMapper(0, 0, AppliedRateDisplay, Scale(5));
    // Storing a scale does not reach the legend by itself. This check makes sure that it is the
    // repaint which fetches it.
    EXPECT_NE(legend->GetColorMapper(), Scale(5));
    // A repaint runs at once, without the event loop, but does nothing on a hidden widget, so the
    // legend has to be shown.
    legend->repaint();
    EXPECT_EQ(legend->GetColorMapper(), Scale(5));
    EXPECT_EQ(Column(legend->GetImage(), 40), QColor(3, 100, 0));
}

TEST_F(MapLegendTest, WithoutAJobATapExplainsAndOpensNothing)
{
    const std::unique_ptr<TRateLegend> legend = ShownLegend(80, 30);
    // The spy must be in place before the tap, or a signal sent during the click would be missed.
    QSignalSpy started(&m_Env.m_Colors, &TColorManager::StartedEditing);
    legend->click();
    TMessageDialog *dialog = legend->GetCannotEditDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Cannot Edit Legend"));
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("No job has been loaded.  The legend cannot be edited."));
    EXPECT_FALSE(legend->GetPreviewer()->isVisible());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(m_Env.m_Colors.GetEditingView(), -1);
}

TEST_F(MapLegendTest, TappingOpensThePreviewerAndTappingAgainClosesIt)
{
    m_Env.LoadJob();
    const std::unique_ptr<TRateLegend> legend = ShownLegend(80, 30);
    QSignalSpy started(&m_Env.m_Colors, &TColorManager::StartedEditing);
    legend->click();
    EXPECT_TRUE(legend->GetPreviewer()->isVisible());
    // The signal's first argument is read next, so an empty list has to stop the test here.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0][0].toInt(), 0);
    EXPECT_EQ(m_Env.m_Colors.GetEditingView(), 0);
    EXPECT_FALSE(legend->GetCannotEditDialog()->isVisible());

    legend->click();
    EXPECT_FALSE(legend->GetPreviewer()->isVisible());
    EXPECT_EQ(m_Env.m_Colors.GetEditingView(), -1);
}

TEST_F(MapLegendTest, CancelAfterSliderMovesPutsTheScaleFromTheOpeningBack)
{
    m_Env.LoadJob();
    TColorMapper opened = Scale(4);
    // The attribute of 60 is none of the slider values below, so finding it again after the cancel
    // proves that it was put back.
    opened.SetColorAttribute(60.0);
    m_Env.m_Colors.SetColorMapper(0, 0, AppliedRateDisplay, opened);
    const std::unique_ptr<TRateLegend> legend = ShownLegend(80, 30);
    legend->click();
    legend->GetPreviewer()->OpenEditor();
    TColorMappingEditor *editor = legend->GetEditor();
    ASSERT_TRUE(editor->isVisible());

    auto *slider = editor->findChild<QSlider *>();
    ASSERT_NE(slider, nullptr);
    // Each move reaches the colour manager at once, not when the editor closes. A cancel therefore
    // has to restore what was there at the opening, not the value before the last move: 60, not
    // 35.
    for (int value : {20, 35, 90}) {
        slider->setValue(value);
        EXPECT_EQ(m_Env.m_Colors.GetColorMapping(0, 0, AppliedRateDisplay).GetColorAttribute(), value);
    }
    EXPECT_EQ(legend->GetColorMapper().GetColorAttribute(), 90.0);

    // Emitting the signal directly tests how the legend reacts, without the editor's own controls.
    emit editor->CancelClicked();
    EXPECT_EQ(m_Env.m_Colors.GetColorMapping(0, 0, AppliedRateDisplay), opened);
    EXPECT_EQ(legend->GetColorMapper(), opened);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(m_Env.m_Colors.GetEditingView(), -1);
}

TEST_F(MapLegendTest, AnEditedScaleIsKeptForTheViewsParameterSet)
{
    m_Env.LoadJob();
    // After the swap view 0 uses parameter set 1, so its legend must read and write the scales
    // stored under 1, not under its own view number.
    TViewManager::SwapViews(0, 1);
    m_Env.m_Colors.SetColorMapper(1, 2, AppliedRateDisplay, Scale(4));
    const std::unique_ptr<TRateLegend> legend = ShownLegend(80, 30);
    legend->SetChannel(2);
    EXPECT_EQ(legend->GetColorMapper(), Scale(4));
    // Created after the scale was stored above, so that the count holds just what the edit causes.
    QSignalSpy updated(&m_Env.m_Colors, &TColorManager::ColorMapperUpdated);
    legend->click();
    legend->GetEditor()->SetColorMapper(Scale(6));
    // The signal carries no scale; the legend has to take it from the editor, which must therefore
    // have it first.
    emit legend->GetEditor()->ColorMappingChanged();
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0][0].toInt(), 1);
    EXPECT_EQ(updated[0][1].toInt(), 2);
    EXPECT_EQ(legend->GetColorMapper(), Scale(6));
}

TEST_F(MapLegendTest, OnlyOneViewEditsAtATime)
{
    m_Env.LoadJob();
    const std::unique_ptr<TRateLegend> mainMap = ShownLegend(80, 30, 0);
    const std::unique_ptr<TRateLegend> miniMap = ShownLegend(80, 30, 1);
    mainMap->click();
    mainMap->GetPreviewer()->OpenEditor();
    // The main map's edit is still open, and this tap alone has to close both of its windows and
    // pass the editing on to view 1.
    miniMap->click();
    EXPECT_TRUE(miniMap->GetPreviewer()->isVisible());
    EXPECT_FALSE(mainMap->GetPreviewer()->isVisible());
    EXPECT_FALSE(mainMap->GetEditor()->isVisible());
    EXPECT_EQ(m_Env.m_Colors.GetEditingView(), 1);
}

TEST_F(MapLegendTest, HidingTheMapClosesTheEditorAndShowingItReopensIt)
{
    m_Env.LoadJob();
    const std::unique_ptr<TRateLegend> legend = ShownLegend(80, 30);
    legend->click();
    legend->GetPreviewer()->OpenEditor();
    // Hiding is not a cancel: the legend has to remember that both windows were open, since
    // nothing is tapped before they return.
    m_Map.hide();
    EXPECT_FALSE(legend->GetEditor()->isVisible());
    EXPECT_FALSE(legend->GetPreviewer()->isVisible());
    m_Map.show();
    EXPECT_TRUE(legend->GetEditor()->isVisible());
    EXPECT_TRUE(legend->GetPreviewer()->isVisible());
}

TEST_F(MapLegendTest, ThePreviewerOpensBelowTheLegendAndInsideTheScreen)
{
    m_Env.LoadJob();
    const std::unique_ptr<TRateLegend> legend = ShownLegend(80, 30);
    m_Map.move(0, 0);
    // So far right that a previewer starting at the legend's left edge would run off the screen;
    // it is moved left until its right edge meets the screen's.
    legend->move(760, 100);
    legend->click();
    TColorMappingPreviewer *previewer = legend->GetPreviewer();
    const QPoint corner = legend->mapToGlobal(QPoint(0, 0));
    // The 30 is the legend's height, so the previewer starts right under it.
    EXPECT_EQ(previewer->y(), corner.y() + 30);
    EXPECT_EQ(previewer->x(), SCREEN_WIDTH - previewer->sizeHint().width());
}

TEST_F(MapLegendTest, TheGPSLegendEditsHRMSInMetresFromZeroToTen)
{
    TGPSLegend legend(&m_Map, 0);
    // The properties are there once the channel is set; the legend need not be shown.
    legend.SetChannel(0);
    const TEditItem &item = legend.GetValueEditorProperties();
    EXPECT_EQ(item.Kind, TEditItem::NumberKind);
    EXPECT_EQ(item.Minimum, 0.0);
    EXPECT_EQ(item.Maximum, 10.0);
    EXPECT_EQ(item.UnitsType, 1);
    EXPECT_FALSE(item.ReadOnly);
    EXPECT_TRUE(item.ShowUnits);
    EXPECT_EQ(item.Factor, 1.0f);
    EXPECT_EQ(legend.toolTip(), QStringLiteral("Legend showing the range of GPS quality indicated by the color intensity"));
}

} // namespace
