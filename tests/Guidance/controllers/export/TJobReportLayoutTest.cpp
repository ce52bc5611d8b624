/*
 * Checks the layout arithmetic of the printed job report without drawing a page. The first group
 * builds a record by hand, asks FitReportExtents to fit it into 100 by 50, and compares both the
 * returned rectangle and the code written through the last argument. The second group needs no
 * record: it calls static functions of the report context that pick the scale bar for a zoom and
 * round the map's pixel size.
 */
#include "TFieldBoundarySet.h"
#include "TJobExportRecord.h"
#include "TJobExportResult.h"
#include "TJobReportContext.h"
#include "TPath.h"
#include "TRect.h"
#include "TUnitAbbreviations.h"

#include <gtest/gtest.h>

namespace {

// A record holding a coverage of the given extent on boom 0 and, when boundary is
// valid, a square boundary ring of that extent.
class TReportExtentsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_Record.DeleteObjects();
        m_Record.Clear();
    }

    void SetCoverage(const TRect &rect)
    {
        // This overwrites a raw pointer, so a test that sets the coverage again has to call
        // DeleteObjects first.
        m_Record.paths[0] = new TPath(0);
        m_Record.paths[0]->bounds = rect;
    }

    void SetBoundary(const TRect &rect)
    {
        m_Record.boundaries = new TFieldBoundarySet;
        m_Record.boundaries->SetReferencePoint(TGeographicPoint(52.0, 5.0, 0.0));
        TFieldBoundaryAttributes attributes;
        attributes.m_Category = QStringLiteral("Field");
        // The four corners go round the rectangle in order, without repeating the first one at the
        // end.
        m_Record.boundaries->AddBoundaryFromRing({rect.MinCorner(), rect.MaxXMinYCorner(), rect.MaxCorner(),
                                                  rect.MinXMaxYCorner()},
                                                 attributes);
    }

    TJobExportRecord m_Record;
};

TEST_F(TReportExtentsTest, FitsTheWholeJobOrCutsItInTheOrderCoverageThenBoundary)
{
    struct Case
    {
        const char *what;
        TRect coverage;
        TRect boundary;
        int expected;
        TRect fitted;
    };
    // Rectangles are x, y, width, height. In the third row the coverage runs from x 0 to 80 and
    // the boundary from -50 to 70, together 130 wide, so only the coverage is kept. In the fourth,
    // the boundary from -10 to 90 contains the coverage and is exactly 100 wide, which still fits.
    const Case cases[] = {
        {"exact fit", TRect(0, 0, 100, 50), TRect(), TJobExportResult::Success, TRect(0, 0, 100, 50)},
        {"coverage too large", TRect(10, 20, 300, 40), TRect(), TJobExportResult::PartialCoverage,
         TRect(10, 20, 100, 40)},
        {"boundary too large beside the coverage", TRect(0, 0, 80, 40), TRect(-50, 0, 120, 40),
         TJobExportResult::PartialBoundary, TRect(0, 0, 80, 40)},
        {"boundary inside", TRect(0, 0, 80, 40), TRect(-10, 0, 100, 50), TJobExportResult::Success,
         TRect(-10, 0, 100, 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_Record.DeleteObjects();
        SetCoverage(c.coverage);
        // A default TRect is not valid and stands for a job without a boundary.
        if (c.boundary.IsValid())
            SetBoundary(c.boundary);
        int result = -1;
        const TRect fitted = m_Record.FitReportExtents(100, 50, result);
        EXPECT_EQ(result, c.expected);
        EXPECT_FLOAT_EQ(fitted.X(), c.fitted.X());
        EXPECT_FLOAT_EQ(fitted.Y(), c.fitted.Y());
        EXPECT_FLOAT_EQ(fitted.Width(), c.fitted.Width());
        EXPECT_FLOAT_EQ(fitted.Height(), c.fitted.Height());
    }
}

TEST_F(TReportExtentsTest, NothingToShowAnswersNoData)
{
    int result = -1;
    m_Record.FitReportExtents(100, 50, result);
    EXPECT_EQ(result, TJobExportResult::NoData);
    // A coverage of no width and height counts as nothing to show, just like a record without a
    // path.
    SetCoverage(TRect(5, 5, 0, 0));
    m_Record.FitReportExtents(100, 50, result);
    EXPECT_EQ(result, TJobExportResult::NoData);
}

TEST(TJobReportScaleBar, TakesTheLongestSegmentBelowOneHundredFiftyPixels)
{
    TUnitAbbreviations::Initialize();
    const QString m = TUnitAbbreviations::UnitAbbreviations[1];
    const QString km = TUnitAbbreviations::UnitAbbreviations[2];
    const QString ft = TUnitAbbreviations::UnitAbbreviations[5];
    const QString mi = TUnitAbbreviations::UnitAbbreviations[6];
    struct Case
    {
        float zoom;
        bool metric;
        int pixels;
        QString first;
        QString second;
    };
    // The second label is three times the first: 2000 ft leads to 6000 ft, and 6000 / 5280 gives
    // 1.14 miles. Pixel lengths lose their fraction, so 609.6 m at 0.2 px/m, 121.92, becomes 121.
    const Case cases[] = {
        // 3000 m at 0.045 px/m is 135 px.
        {0.045f, true, 135, "3" + km, "9" + km},
        // 100 m and 300 m.
        {1.0f, true, 100, "100" + m, "300" + m},
        // 400 m: the second label, 1200 m, in kilometres.
        {0.3f, true, 120, "400" + m, "1.2" + km},
        // 2000 ft = 609.6 m at 0.2 px/m.
        {0.2f, false, 121, "2000" + ft, "1.14" + mi},
        // 1000 ft = 304.8 m at 0.4 px/m; 3000 ft stays in feet.
        {0.4f, false, 121, "1000" + ft, "3000" + ft},
        // Even 1 m is longer than the bar may be: the shortest, without labels.
        {200.0f, true, 200, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        const TJobReportContext::SScaleBar bar = TJobReportContext::ComputeScaleBar(c.zoom, c.metric);
        EXPECT_EQ(bar.pixels, c.pixels);
        EXPECT_EQ(bar.firstLabel, c.first);
        EXPECT_EQ(bar.secondLabel, c.second);
    }
}

TEST(TJobReportScaleBar, TheMapIsRenderedAtMultiplesOfFour)
{
    // Sizes go down to the multiple, never to the nearest: 667 becomes 664 although 668 is closer.
    EXPECT_EQ(TJobReportContext::SceneSize(1001, 667), QSize(1000, 664));
    EXPECT_EQ(TJobReportContext::SceneSize(1000, 664), QSize(1000, 664));
}

} // namespace
