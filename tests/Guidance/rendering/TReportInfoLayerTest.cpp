/*
 * Checks the geometry and drawing of the report's table rows, page frame and job header block at
 * pixel level. The geometry tests read back the cell rectangles that the layer keeps as state,
 * while the drawing tests paint either into a PDF, whose text is read back page by page, or into a
 * white image, whose pixels are sampled. In each test the table geometry comes first, because
 * later rows, header blocks and column splits start from the rectangles it sets. Where a test
 * needs font metrics, the text style or a drawn block must have set the painter's font before.
 */
#include "TReportInfoLayer.h"

#include "ReportTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace ReportTest;

namespace {

// Gives each test a fresh environment, whose record the layer is built from, and a PDF path that
// the environment provides.
class ReportLayoutTest : public ::testing::Test
{
protected:
    QString PdfPath() const { return env.FilePath(QStringLiteral("layout.pdf")); }

    TReportEnvironment env;
};

// A white image at the printer's resolution, for looking at what was drawn.
QImage PageImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 5906 dots per metre is about 150 dpi (5906 × 0.0254 = 150.0). Fonts sized in points scale
    // with this value, so changing it changes the measured row heights.
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    return image;
}

bool IsDark(const QImage &image, int x, int y)
{
    // The threshold of 100 leaves room for lines that are not pure black, while the white
    // background gives 255.
    return qGray(image.pixel(x, y)) < 100;
}

TEST_F(ReportLayoutTest, TableGeometryFollowsTheContentWidth)
{
    TReportInfoLayer layer(env.record);
    EXPECT_EQ(layer.GetLabelCell(), QRect(QPoint(0, 0), QPoint(-1, -1))) << "empty before the first page";

    // Content width 1255: the label column is trunc(1255 / 4) = 313 wide.
    layer.InitTableGeometry(1255);
    // Both corners given to QRect are inclusive: 10..322 is 313 pixels, 323..1264 is 942, and
    // together they fill the content width of 1255. Rows start at y = 100 and are 100 high.
    EXPECT_EQ(layer.GetLabelCell(), QRect(QPoint(10, 100), QPoint(322, 199)));
    EXPECT_EQ(layer.GetValueCell(), QRect(QPoint(323, 100), QPoint(1264, 199)));
    // Text is inset by 10 px at the sides and 6 px at top and bottom, so 10..322 becomes 20..312
    // and 100..199 becomes 106..193.
    EXPECT_EQ(layer.GetLabelText(), QRect(QPoint(20, 106), QPoint(312, 193)));
    EXPECT_EQ(layer.GetValueText(), QRect(QPoint(333, 106), QPoint(1254, 193)));

    // Rows advance by their own height; fractions of nothing do nothing.
    layer.AdvanceRows(2);
    // Two rows of 100 px move the top from 100 to 300.
    EXPECT_EQ(layer.GetLabelCell().top(), 300);
    // A zero or negative divisor has to leave the position alone instead of dividing by it or
    // moving the rows up.
    layer.MoveDownFraction(90, 0);
    layer.MoveDownFraction(90, -3);
    EXPECT_EQ(layer.GetLabelCell().top(), 300);
    // The division truncates: 91 / 2 = 45 moves the cells to 345, and the text inset of 6 gives
    // 351.
    layer.MoveDownFraction(91, 2);
    EXPECT_EQ(layer.GetValueText().top(), 351);

    // The value column is 942 wide: sub-columns of 314, the second one's text inside.
    EXPECT_EQ(layer.SubColumnRect(3), QRect(QPoint(323 + 314 + 10, 351), QPoint(323 + 628 - 11, 438)));
    // Zero columns must yield an empty rectangle, not a division by zero.
    EXPECT_TRUE(layer.SubColumnRect(0).isEmpty());
    // Narrower columns keep the rows where they are.
    layer.ResetTableColumns(600);
    // The label column is now trunc(600 / 4) = 150 wide, 10..159, which leaves 450 px for the
    // value at 160..609. The top stays at 345, where the moves above left it.
    EXPECT_EQ(layer.GetValueCell(), QRect(QPoint(160, 345), QPoint(609, 444)));
}

TEST_F(ReportLayoutTest, RowsAreAsHighAsTheirTallerTextAndEmptyRowsKeepTheHeight)
{
    TReportPdf pdf(PdfPath());
    TReportInfoLayer layer(env.record);
    // The page width less 20 leaves a margin of 10 px on either side of the table.
    layer.InitTableGeometry(pdf.width() - 20);
    // The font has to be set before the metrics are read, as all expected heights below derive
    // from it.
    layer.SetTextStyle(pdf.painter(), 3);
    const int oneLine = pdf.painter()->fontMetrics().height();

    const QString label = QStringLiteral("Applicationratecontrollerchannelnumberoneforthefrontsectionsgroupxx");
    // The label has no spaces, so it can break only inside the word. The expected height is
    // measured in the same text rectangle that the row uses.
    const QRect wrapped = pdf.painter()->boundingRect(layer.GetLabelText(), Qt::AlignTop | Qt::TextWrapAnywhere, label);
    // The 2 px of tolerance allow for a wrapped block that is slightly lower than a whole multiple
    // of the line height.
    ASSERT_GE(wrapped.height(), 3 * oneLine - 2) << "the label wraps to three lines";
    ASSERT_LT(wrapped.height(), 4 * oneLine - 2);

    const int top = layer.GetLabelCell().top();
    // The last argument is false, so the row is drawn without moving on and its cells can still be
    // inspected; AdvanceRows does the move below.
    layer.DrawTableRow(pdf.printer(), pdf.painter(), pdf.width(), pdf.height(), label, QStringLiteral("12 ha"), false,
                       false, false);
    // The 12 px are the text inset of 6 above and 6 below.
    EXPECT_EQ(layer.GetLabelCell().height(), wrapped.height() + 12);
    EXPECT_EQ(layer.GetValueCell().bottom(), layer.GetLabelCell().bottom()) << "both cells as high as the label";
    layer.AdvanceRows(1);
    EXPECT_EQ(layer.GetLabelCell().top(), top + wrapped.height() + 12) << "the next row 12 px below the text";

    layer.DrawTableRow(pdf.printer(), pdf.painter(), pdf.width(), pdf.height(), QString(), QString(), false, false,
                       true);
    EXPECT_EQ(layer.GetLabelCell().top(), top + 2 * (wrapped.height() + 12)) << "an empty row keeps the height";

    layer.DrawTableRow(pdf.printer(), pdf.painter(), pdf.width(), pdf.height(), QStringLiteral("Notes"),
                       QStringLiteral("dry"), false, false, true);
    // The height shrinks again for short texts, so a tall row affects the following empty ones but
    // not the next row with content.
    EXPECT_EQ(layer.GetLabelCell().height(), oneLine + 12);
    pdf.Finish();
}

TEST_F(ReportLayoutTest, FullPageContinuesOnAPageWithFrameTitleAndHeaderBlock)
{
    if (!HasTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    TReportPdf pdf(PdfPath());
    TReportInfoLayer layer(env.record);
    layer.InitTableGeometry(pdf.width() - 20);
    layer.SetPageTitle(QStringLiteral("Job Summary"));
    layer.DrawPageFrame(pdf.painter(), pdf.width(), pdf.height(), true);
    layer.DrawJobHeaderBlock(pdf.printer(), pdf.painter(), pdf.width(), pdf.height(), false);
    // The header block leaves the rows directly below itself. This position is the reference for
    // the second page.
    const int blockEnd = layer.GetLabelCell().top();
    layer.SetTextStyle(pdf.painter(), 3);
    int row = 0;
    int rowsOnFirstPage = -1;
    // The bound of 200 ends the loop even if no page break comes; rowsOnFirstPage then stays -1
    // and the assertion below fails.
    while (row < 200) {
        const int before = layer.GetLabelCell().top();
        layer.DrawTableRow(pdf.printer(), pdf.painter(), pdf.width(), pdf.height(),
                           QStringLiteral("Row %1").arg(row), QStringLiteral("value %1").arg(row), false, false, true);
        // Rows move down the page, so a top smaller than before means that this row was put on a
        // new page.
        if (layer.GetLabelCell().top() < before) {
            rowsOnFirstPage = row;
            break;
        }
        ++row;
    }
    ASSERT_GT(rowsOnFirstPage, 10);
    // The row that broke the page sits directly below the repeated header block.
    EXPECT_EQ(layer.GetLabelCell().top() - layer.GetLabelCell().height(), blockEnd);
    const QStringList pages = pdf.Finish();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(InOrder(pages[1], {QStringLiteral("Job Summary"), QStringLiteral("Client"),
                                   QStringLiteral("Miller Farms"), QStringLiteral("Farm"), QStringLiteral("North Farm"),
                                   QStringLiteral("Field"), QStringLiteral("Long Acre"), QStringLiteral("Job"),
                                   QStringLiteral("Spring Drilling"), QStringLiteral("Row %1").arg(rowsOnFirstPage)}))
        << pages[1].toStdString();
    // The blank after the number keeps a row such as 3 from matching the text of row 30.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Row %1 ").arg(rowsOnFirstPage)));
}

TEST_F(ReportLayoutTest, HeaderBlockNamesClientAndFarmOnlyWithTheirFeature)
{
    if (!HasTextTool())
        GTEST_SKIP() << "pdftotext is not installed";
    struct Case
    {
        bool feature;
        int rows;
    };
    for (const Case &c : {Case {true, 4}, Case {false, 2}}) {
        // The feature set is changed before the layer is built, so each case starts from its own
        // setting.
        env.features.features.SetEnabledSet(c.feature ? std::set<int> {ClientFarmFeature} : std::set<int> {});
        TReportPdf pdf(PdfPath());
        TReportInfoLayer layer(env.record);
        layer.InitTableGeometry(pdf.width() - 20);
        layer.DrawJobHeaderBlock(pdf.printer(), pdf.painter(), pdf.width(), pdf.height(), false);
        // The metrics are read after the block is drawn, because drawing it sets the font that its
        // rows use.
        const int rowHeight = pdf.painter()->fontMetrics().height() + 12;
        // With the feature the block has client, farm, field and job rows, without it just field
        // and job. They start at 100, and a gap of 18 px follows the last one.
        EXPECT_EQ(layer.GetLabelCell().top(), 100 + c.rows * rowHeight + 18) << c.feature;
        const QStringList pages = pdf.Finish();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].contains(QStringLiteral("Miller Farms")), c.feature);
        EXPECT_EQ(pages[0].contains(QStringLiteral("North Farm")), c.feature);
        EXPECT_TRUE(InOrder(pages[0], {QStringLiteral("Long Acre"), QStringLiteral("Spring Drilling")}));
    }
}

TEST_F(ReportLayoutTest, MultiColumnRowSharesTheValueColumnEquallyAndLeavesTheRemainder)
{
    // Content width 1000: label cell 10..259, value cell 260..1009, 750 wide; three
    // values of 250, their outlines at 260, 510, 760 and 1010.
    QImage image = PageImage(1100, 600);
    QPainter painter(&image);
    TReportInfoLayer layer(env.record);
    layer.InitTableGeometry(1000);
    layer.SetTextStyle(&painter, 3);
    QStringList items = {QStringLiteral("Counter"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // The measured height is that of the text alone; the row adds the 12 px of inset itself, as
    // the check of the new top shows.
    const int height = layer.MeasureMultiColumnRow(&painter, items);
    ASSERT_GT(height, 0);
    layer.DrawMultiColumnRow(nullptr, &painter, 1020, 600, items, height, true);
    painter.end();

    // This is the vertical middle of the row: its top at 100, the upper inset of 6 and half the
    // text height.
    const int y = 100 + 6 + height / 2;
    // An outline's right edge lies one pixel past its cell, hence 1010 for a cell ending at 1009.
    for (int x : {260, 510, 760, 1010})
        EXPECT_TRUE(IsDark(image, x, y)) << "cell edge at " << x;
    for (int x : {300, 600, 900, 1008})
        EXPECT_FALSE(IsDark(image, x, y + 2)) << "inside a cell at " << x;
    // The row advanced by its own height and the columns are whole again.
    EXPECT_EQ(layer.GetLabelCell().top(), 100 + height + 12);
    EXPECT_EQ(layer.GetValueCell().right(), 1009);

    // A column that does not divide by three leaves its remainder empty at the right.
    QImage uneven = PageImage(1100, 600);
    QPainter second(&uneven);
    // Setting the geometry again also puts the rows back at y = 100, so the same y can be sampled.
    // The label column is trunc(1002 / 4) = 250 wide.
    layer.InitTableGeometry(1002);
    layer.SetTextStyle(&second, 3);
    // Value cell 260..1011, 752 wide: cells of 250 up to 1009, then two empty pixels.
    layer.DrawMultiColumnRow(nullptr, &second, 1022, 600, items, height, false);
    second.end();
    EXPECT_TRUE(IsDark(uneven, 1010, y)) << "the last cell's right edge";
    EXPECT_FALSE(IsDark(uneven, 1011, y)) << "the remainder stays empty";
    EXPECT_FALSE(IsDark(uneven, 1012, y));
}

TEST_F(ReportLayoutTest, PageFrameDrawsTheBorderAndTheLogoTopRight)
{
    QImage image = PageImage(1000, 400);
    QPainter painter(&image);
    TReportInfoLayer layer(env.record);
    layer.InitTableGeometry(980);
    layer.SetPageTitle(QStringLiteral("Job Summary"));
    layer.DrawPageFrame(&painter, 1000, 400, true);
    // Painting has to end before the image's pixels are read.
    painter.end();
    // The border lies on the outermost pixels, so the last column is 999 and the last row 399.
    EXPECT_TRUE(IsDark(image, 500, 0));
    EXPECT_TRUE(IsDark(image, 999, 200));
    EXPECT_TRUE(IsDark(image, 500, 399));
    // The logo (240 x 72) at (1000 - 240 - 20, 20): its sun in the top right, its
    // field along the bottom.
    const QColor sun = image.pixelColor(1000 - 260 + 196, 20 + 22);
    EXPECT_GT(sun.red(), 200);
    EXPECT_LT(sun.blue(), 100);
    const QColor field = image.pixelColor(1000 - 260 + 40, 20 + 68);
    EXPECT_GT(field.green(), field.red());
    // The sample is 5 px left of the logo, at the height of its field. A logo drawn too far left
    // would show the field's colour here.
    EXPECT_TRUE(image.pixelColor(1000 - 260 - 5, 20 + 68) != field) << "nothing left of the logo";
}

} // namespace
