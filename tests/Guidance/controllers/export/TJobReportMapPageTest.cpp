#include "ExportTestSupport.h"
#include "ECoverageDisplayType.h"
#include "LocalPlaneConversion.h"
#include "TColorManager.h"
#include "TColorMapper.h"
#include "TFieldValueMap.h"
#include "TFixedFeatures.h"
#include "TFlagPointLayer.h"
#include "TFlagPointManager.h"
#include "TFlagPointsData.h"
#include "TJobExportRecord.h"
#include "TJobExportResult.h"
#include "TJobReportContext.h"
#include "TScene.h"
#include "TStoredJobLoader.h"
#include "TVerdaController.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <memory>
#include <set>

namespace {

const QRgb Background = qRgb(240, 240, 240);

// A stored job with a strip of coverage driven east from x 0 to 18 m and one flag in its
// middle, loaded into a record whose map pages are printed into a real PDF. The map is
// 400 by 200 pixels at 10 px/m, centred on the flag.
class TReportMapPageTest : public TStoredJobEnvironment
{
protected:
    static TWorldPoint FlagPosition() { return TWorldPoint(10.0f, 0.0f); }
    static QPoint FlagPixel() { return QPoint(200, 100); }

    void SetUp() override
    {
        TStoredJobEnvironment::SetUp();
        WriteJobAndImplement(1);
        WriteCoverage(0, 10, Origin());
        TFlagPointsData flags;
        flags.LoadFromFile(QString(), Origin());
        flags.AddFlagPoint(LocalToGeo(FlagPosition(), Origin()), 0, QStringLiteral("Rocks"));
        flags.SaveToFile(m_Settings.GetFlagPointsFilePath(Client, Farm, Field));
        ASSERT_EQ(m_Record.Load(JobFolder()), TJobExportResult::Success);
        ASSERT_EQ(m_Record.flagPoints->GetFlagPoints().size(), 1);

        ASSERT_TRUE(m_Output.isValid());
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Printer.setOutputFileName(m_Output.filePath(QStringLiteral("report.pdf")));
        ASSERT_TRUE(m_Painter.begin(&m_Printer));
        m_Context.pageWidth = m_Printer.width();
        m_Context.pageHeight = m_Printer.height();
        m_Context.imageWidth = 400;
        m_Context.imageHeight = 200;
        m_Context.mapCentre = FlagPosition();
        m_Context.zoom = 10.0f;
        m_Context.printer = &m_Printer;
        m_Context.painter = &m_Painter;
        m_Context.record = m_Record;
    }

    void TearDown() override
    {
        if (m_Painter.isActive())
            m_Painter.end();
        m_Record.DeleteObjects();
        m_Record.Clear();
        TStoredJobEnvironment::TearDown();
    }

    // The map view's shown layers: flag points or none.
    void ShowFlagPoints(bool shown) { m_Config.SetParam(EParamID(12856), shown ? 4 : 0, false); }

    // The map a page was printed with.
    QImage DrawPage(int displayType, unsigned flags)
    {
        std::unique_ptr<TScene> scene(m_Context.DrawMapPage(0, -1, displayType, 0, flags));
        QImage *front = scene->GetSurface()->LockFrontImage();
        const QImage copy = front->copy();
        scene->GetSurface()->UnlockFrontImage();
        return copy.convertToFormat(QImage::Format_RGB32);
    }

    // Whether the images differ anywhere in the square of side pixels around centre.
    static bool DifferAround(const QImage &a, const QImage &b, const QPoint &centre, int side)
    {
        for (int y = centre.y() - side / 2; y < centre.y() + side / 2; ++y)
            for (int x = centre.x() - side / 2; x < centre.x() + side / 2; ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return true;
        return false;
    }

    // The crop sensor's readings: 20 from x 1 to 9 m, 80 from x 41 to 49 m, along y 0.
    void FillValueMap()
    {
        TFieldValueMap *map = m_Record.fieldValueMap;
        map->SetColorMapper(m_Record.colorRanges->GetColorMapping(ReportMapViewIndex(), 0, CropSensorDisplay));
        map->SetWidth(3.0f);
        for (int i = 0; i < 5; ++i)
            map->AddValue(m_Record.reference, TWorldPoint(1.0f + 2.0f * i, 0.0f), TWorldPoint(0.0f, 1.0f), 20.0f);
        for (int i = 0; i < 5; ++i)
            map->AddValue(m_Record.reference, TWorldPoint(41.0f + 2.0f * i, 0.0f), TWorldPoint(0.0f, 1.0f), 80.0f);
        map->SetValid();
        map->UpdateImage();
    }

    // Hands the map's flag layer the flag points' icons, as in the console.
    TVerdaController m_Controller;
    QTemporaryDir m_Output;
    QPrinter m_Printer {QPrinter::ScreenResolution};
    QPainter m_Painter;
    TJobExportRecord m_Record;
    TJobReportContext m_Context;
};

TEST_F(TReportMapPageTest, FlagPointsLieOnTopOfTheCoverageWhenTheMapViewShowsThem)
{
    ShowFlagPoints(false);
    const QImage withoutFlags = DrawPage(CoverageDisplay, 1);
    // The flag stands on covered ground.
    ASSERT_NE(withoutFlags.pixel(FlagPixel()), Background);

    ShowFlagPoints(true);
    const QImage withFlags = DrawPage(CoverageDisplay, 1);
    EXPECT_TRUE(DifferAround(withFlags, withoutFlags, FlagPixel(), 24));
    // Where its icon is opaque, the flag shows its own colours, unveiled by the coverage.
    const int size = TFlagPointLayer::IconSize;
    const QImage icon = TFlagPointManager::Instance()->GetFlagPointIcons().value(0).scaled(
        size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_FALSE(icon.isNull());
    const QPoint iconCorner = FlagPixel() - icon.rect().center();
    int opaque = 0;
    int veiled = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (qAlpha(icon.pixel(x, y)) == 255) {
                ++opaque;
                veiled += withFlags.pixel(iconCorner + QPoint(x, y)) != icon.pixel(x, y);
            }
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(veiled, 0);
    // Away from the flag and its name the two maps are the same.
    EXPECT_FALSE(DifferAround(withFlags, withoutFlags, QPoint(120, 100), 40));

    m_Painter.end();
    QFile pdf(m_Printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray text = pdf.readAll();
    // A page before the first map, and one per map.
    EXPECT_EQ(text.count("/Type /Page") - text.count("/Type /Pages"), 3);
}

TEST_F(TReportMapPageTest, TheValueMapIsDrawnUnderTheCoverageOnlyWhenAskedFor)
{
    ScopedFixedFeatures features({}, {96});
    ShowFlagPoints(false);
    FillValueMap();
    // 640 pixels wide from x -7 to 57 m: the readings of 20 under the coverage, those of
    // 80 east of it.
    m_Context.imageWidth = 640;
    m_Context.mapCentre = TWorldPoint(25.0f, 0.0f);
    const QPoint under(320 - 200, 103);
    const QPoint uncovered(320 + 200, 103);

    const QImage coverageOnly = DrawPage(CoverageDisplay, 1);
    const QImage both = DrawPage(CoverageDisplay, 3);
    const QImage valueMapOnly = DrawPage(CropSensorDisplay, 2);
    EXPECT_EQ(coverageOnly.pixel(uncovered), Background);
    EXPECT_NE(valueMapOnly.pixel(uncovered), Background);
    EXPECT_EQ(both.pixel(uncovered), valueMapOnly.pixel(uncovered));
    // Where both lie, the coverage veils the readings of 20: drawn over them, it
    // neither hides them nor is hidden.
    EXPECT_NE(valueMapOnly.pixel(under), coverageOnly.pixel(under));
    EXPECT_NE(both.pixel(under), coverageOnly.pixel(under));
    EXPECT_NE(both.pixel(under), valueMapOnly.pixel(under));
}

// The colours of the filled cells of the value map's tiles.
std::set<QRgb> PaintedColours(const TFieldValueMap &map)
{
    QVector<QImage> images;
    map.GetTiles(nullptr, &images);
    std::set<QRgb> colours;
    for (const QImage &image : images)
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    colours.insert(image.pixel(x, y));
    return colours;
}

TEST_F(TReportMapPageTest, TheValueMapWearsTheColoursOfItsFittedScale)
{
    ScopedFixedFeatures features({}, {96});
    FillValueMap();
    const TColorMapper stored = m_Record.colorRanges->GetColorMapping(ReportMapViewIndex(), 0, CropSensorDisplay);
    m_Context.autoAdjustRanges = true;
    m_Context.DrawValueMapPage();

    const TColorMapper fitted = m_Record.colorRanges->GetColorMapping(ReportMapViewIndex(), 0, CropSensorDisplay);
    EXPECT_DOUBLE_EQ(fitted.GetLowestValue(), 20.0);
    EXPECT_DOUBLE_EQ(fitted.GetHighestValue(), 80.0);
    const std::set<QRgb> expected {fitted.GetColorBanded(20.0).rgba(), fitted.GetColorBanded(80.0).rgba()};
    // The scale the job stored paints at least one of the readings otherwise.
    ASSERT_NE(expected, (std::set<QRgb> {stored.GetColorBanded(20.0).rgba(), stored.GetColorBanded(80.0).rgba()}));
    EXPECT_EQ(PaintedColours(*m_Record.fieldValueMap), expected);
}

} // namespace
