/*
 * Draws the map pages of a job report through a painter open on a printer. DrawMapPage renders the
 * record's layers into an off-screen scene, copies the finished picture below a page header, then
 * adds the frame, scale bar and compass rose on top. DrawValueMapPage recolours the crop-sensor
 * map, has DrawMapPage print it and puts a matching legend on the same page. The pages share the
 * painter, whose pen, brush and font carry over from one step to the next, and the colour ranges,
 * which are created in the record on first need.
 */
#include "TJobReportContext.h"

#include "ControllersNumbers.h"

#include "ECoverageDisplayType.h"
#include "FeatureQueries.h"
#include "TColorManager.h"
#include "TColorMapper.h"
#include "TColorSettingsProxy.h"
#include "TControllerScreens.h"
#include "TConfigManager.h"
#include "TFieldValueMap.h"
#include "TFieldValueMapLayer.h"
#include "TFlagPointLayer.h"
#include "TFlagPointsData.h"
#include "TLineStringLayer.h"
#include "TLiveNitrovaNRateRangeLimits.h"
#include "TMapViewSettings.h"
#include "TPathLayer.h"
#include "TRenderSurface.h"
#include "TReportInfoLayer.h"
#include "TScene.h"
#include "TStoredJobLoader.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <memory>

#include <array>

// The rose lives in the core library's resources, which a static library must register;
// the registration names a function of the global namespace.
static void InitReportResources()
{
    Q_INIT_RESOURCE(ReportCompass);
}

namespace {

constexpr EParamID MetricUnitsParam = EParamID(12742);
// The layers map view 0 shows; the report follows it for the flag points.
constexpr EParamID ShownLayersParam = EParamID(12856);
constexpr int LongestBar = 150;

// Segment lengths in metres. Both tables must stay in ascending order, because ComputeScaleBar
// searches from the end and takes the first length that fits.
constexpr std::array<double, 13> MetricLengths {1, 10, 50, 100, 200, 300, 400, 500, 1000, 1500, 2000, 2500, 3000};
// Segment lengths in feet. The last two are labelled in miles: 6336 / 5280 = 1.2 and 9504 / 5280 =
// 1.8.
constexpr std::array<double, 13> ImperialLengths {5,    30,   100,  200,  400,  600, 1000,
                                                  1500, 2000, 3000, 4000, 6336, 9504};

// Abbreviation entries of the units a scale bar is labelled in.
constexpr int MetreUnit = 1;
constexpr int KilometreUnit = 2;
constexpr int FootUnit = 5;
constexpr int MileUnit = 6;

QString Number(double value)
{
    // The 'g' format drops trailing zeros, so 1500 m divided by 1000 gives "1.5" and 3000 m gives
    // "3".
    return QString::number(value, 'g', 6);
}

QString Unit(int entry)
{
    return TUnitAbbreviations::UnitAbbreviations[entry];
}

const QImage &CompassRose()
{
    // Runs the registration once, on the first call. It must stay ahead of the image below, which
    // is loaded from that resource and then kept for all later pages.
    static const bool registered = (InitReportResources(), true);
    (void)registered;
    static const QImage rose(QStringLiteral(":/Images/Resources/CompassRose.png"));
    return rose;
}

} // namespace

// At zoom 0.25 in metric units, 1000 m would take 250 pixels, so 500 m is chosen with 125 pixels.
// The labels then read 500 in metres and 1.5 in kilometres.
TJobReportContext::SScaleBar TJobReportContext::ComputeScaleBar(float zoom, bool metric)
{
    const std::array<double, 13> &lengths = metric ? MetricLengths : ImperialLengths;
    // Feet are converted first because the zoom is in pixels per metre. The result is cut to whole
    // pixels: at zoom 1, 400 ft is 121.92 m and gives 121.
    const auto pixels = [&](size_t i) {
        const double metres = metric ? lengths[i] : TUnits::ConvertFeetToMeters(lengths[i]);
        return int(metres * zoom);
    };
    SScaleBar bar;
    // Fallback for when no length fits: at zoom 200 even 1 m takes 200 pixels, so the bar keeps
    // that length and its labels stay empty.
    bar.pixels = pixels(0);
    // The index is unsigned, so it is tested before it is decremented; the loop visits 12 down to
    // 0 without wrapping.
    for (size_t i = lengths.size(); i-- > 0;) {
        const int length = pixels(i);
        if (length >= LongestBar)
            continue;
        bar.pixels = length;
        const double v = lengths[i];
        if (metric) {
            if (v >= 1000) {
                bar.firstLabel = Number(v / 1000) + Unit(KilometreUnit);
                bar.secondLabel = Number(3 * v / 1000) + Unit(KilometreUnit);
            } else {
                bar.firstLabel = Number(v) + Unit(MetreUnit);
                // The second label stands at the end of the third box, hence three times the
                // length. It picks its own unit: 300 m gives 900 m, but 400 m gives 1.2 km.
                bar.secondLabel = 3 * v >= 1000 ? Number(3 * v / 1000) + Unit(KilometreUnit) : Number(3 * v) + Unit(MetreUnit);
            }
        } else if (v >= 5000) {
            bar.firstLabel = Number(v / 5280) + Unit(MileUnit);
            bar.secondLabel = Number(3 * v / 5280) + Unit(MileUnit);
        } else {
            bar.firstLabel = Number(v) + Unit(FootUnit);
            // 1500 ft gives 4500 ft, while 2000 ft gives 6000 ft and is written as 1.14 miles.
            bar.secondLabel = 3 * v > 5000 ? QString::asprintf("%0.2f", 3 * v / 5280) + Unit(MileUnit)
                                           : Number(3 * v) + Unit(FootUnit);
        }
        break;
    }
    return bar;
}

QSize TJobReportContext::SceneSize(int imageWidth, int imageHeight)
{
    // Rounds each side down, for example 1023 x 770 to 1020 x 768.
    return QSize(imageWidth - imageWidth % 4, imageHeight - imageHeight % 4);
}

int TJobReportContext::ScaleBarTop() const
{
    // Shared by the scale bar and the legend so that both stand at the same height. A page height
    // of 1000 gives 1000 - 15 - 50 = 935.
    return int(pageHeight - 15.0 - pageHeight / 20);
}

void TJobReportContext::DrawScaleBar(const SScaleBar &bar)
{
    const int y = ScaleBarTop();
    const int x0 = pageWidth / 20;
    const int length = bar.pixels;
    painter->setPen(QPen(QColor(QStringLiteral("Black")), 1));
    for (int box = 0; box < 3; ++box) {
        // A QRect built from two points includes both corners, so neighbouring boxes share their
        // border column.
        const QRect rect(QPoint(x0 + box * length, y), QPoint(x0 + (box + 1) * length, y + 37));
        painter->setBrush(box == 1 ? QBrush(Qt::NoBrush) : QBrush(QColor(128, 128, 128, 128)));
        painter->drawRect(rect);
    }
    QFont font = painter->font();
    // The font is not restored, so text drawn later on the page, such as the legend's values,
    // starts from this size.
    font.setPointSize(8);
    painter->setFont(font);
    painter->drawText(QPoint(x0 + length, y - 2), TUnits::InternalToDisplayableFloatStr(bar.firstLabel));
    painter->drawText(QPoint(x0 + 3 * length, y - 2), bar.secondLabel);
}

TScene *TJobReportContext::DrawMapPage(int channel, int rateChannel, int displayType, int layout, unsigned flags)
{
    const QSize size = SceneSize(imageWidth, imageHeight);
    // The scene outlives this method, but the layers below are locals and are destroyed on return,
    // so all rendering has to finish here.
    auto *scene = new TScene(size.width(), size.height(), false);
    TLineStringLayer regionLayer(scene, TLayer::ActiveBoundaryLayer, false);
    TPathLayer pathLayer(scene, ReportMapViewIndex());
    TFlagPointLayer flagLayer(scene);
    TFieldValueMapLayer valueMapLayer(scene, record.fieldValueMap, TLayer::FieldValueMapLayer, false);
    // Without a configuration no layer bit is set, and the flag points are left out.
    const int shownLayers = ConfigManager ? ConfigManager->GetParam(ShownLayersParam).toInt() : 0;
    const bool showFlags = (shownLayers & TMapViewSettings::FlagPointsBit) && record.flagPoints;

    scene->SetBackgroundColor(QColor(240, 240, 240, 255));
    scene->SetCameraPosition(mapCentre);
    scene->SetZoom(zoom);
    scene->SetViewMode(0);
    regionLayer.SetColor(TColorSettingsProxy::GetExternalBoundaryColor());
    regionLayer.SetLineStrings(record.workRegion, true, {});

    // The applied rate is coloured by the rate channel's ranges, every other display type by the
    // path channel's. The header gets the same channel.
    const int mapperChannel = displayType == AppliedRateDisplay ? rateChannel : channel;
    // The range test comes before the lookup, so a channel of -1 or one past the last path just
    // leaves the coverage out.
    const bool showPath = (flags & 1u) && channel >= 0 && channel < TJobExportRecord::PathCount
        && record.paths[size_t(channel)];
    if (showPath) {
        if (!record.colorRanges)
            record.colorRanges = std::make_shared<TColorManager>();
        const TColorMapper mapper = record.colorRanges->GetColorMapping(ReportMapViewIndex(), mapperChannel,
                                                                        ECoverageDisplayType(displayType));
        pathLayer.SetColorMapping(mapper);
        pathLayer.SetPath(record.paths[size_t(channel)], ECoverageDisplayType(displayType), rateChannel, channel);
    }

    if (showFlags)
        flagLayer.SetFlagPoints(record.flagPoints->GetFlagPoints());

    // The value map lies under the coverage, the flags on top of everything.
    scene->BeginFrame();
    scene->ClearFrame();
    if (flags & 2u)
        valueMapLayer.Render();
    if (showPath)
        pathLayer.Render();
    regionLayer.Render();
    if (showFlags)
        flagLayer.Render();
    scene->EndFrame();

    printer->newPage();
    // On a page 1000 high the header takes 370 with layout 1 and 333 otherwise.
    const int headerHeight = layout == 1 ? int(0.37 * pageHeight) : pageHeight / 3;
    // Without a report layer the header area stays blank, but the map keeps its position.
    if (reportLayer)
        reportLayer->PaintCoverageMapHeader(printer, painter, pageWidth, headerHeight, mapOrigin,
                                            displayType == AppliedRateDisplay ? 1 : displayType == CropSensorDisplay ? 2 : 0,
                                            mapperChannel);
    // Layout 1 fills the page below the header, 630 of 1000; the other layouts show the full image
    // height.
    const int shown = layout == 1 ? pageHeight - headerHeight : imageHeight;
    const QRect source(QPoint(0, 0), QPoint(imageWidth - 1, shown - 1));
    const QRect target(QPoint(0, headerHeight), QPoint(imageWidth - 1, headerHeight + shown - 1));
    scene->GetSurface()->DrawFrontImage(painter, target, source);
    painter->setPen(QPen(Qt::black, 2));
    // The frame is drawn over the finished map, so a filling brush would cover it.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(target);

    const bool metric = !ConfigManager || ConfigManager->GetParam(MetricUnitsParam).toBool();
    DrawScaleBar(ComputeScaleBar(zoom, metric));

    const QImage &rose = CompassRose();
    painter->drawImage(QPoint(pageWidth - 50 - rose.width(), headerHeight + 50), rose);

    const QRect mark(QPoint(0, headerHeight + 1), QPoint(14, headerHeight + 15));
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::white);
    painter->drawRect(mark);
    painter->drawLine(mark.topLeft(), mark.bottomRight());
    painter->drawLine(mark.topRight(), mark.bottomLeft());
    return scene;
}

void TJobReportContext::DrawValueMapPage()
{
    // Returns before a page is started, so a job without such data gets no empty page.
    if (!IsFeatureEnabled(CropSensorFeature) || !record.fieldValueMap || !record.fieldValueMap->HasData())
        return;
    // The map was painted in the job's stored scale when the record was loaded; it is
    // painted again in the scale its legend shows (fitted to the map's own range with
    // automatic ranges), so that the legend tells what the colours mean.
    if (!record.colorRanges)
        record.colorRanges = std::make_shared<TColorManager>();
    // The starting value is replaced in both branches. The same mapper then colours the map and
    // supplies the legend's picture and end values.
    TColorMapper mapper(10.0);
    if (autoAdjustRanges) {
        TLiveNitrovaNRateRangeLimits limits;
        limits.SetFieldValueMap(record.fieldValueMap);
        mapper = record.colorRanges->GetFittedColorMapping(ReportMapViewIndex(), 0, CropSensorDisplay, &limits);
    } else {
        mapper = record.colorRanges->GetColorMapping(ReportMapViewIndex(), 0, CropSensorDisplay);
    }
    record.fieldValueMap->SetColorMapper(mapper);
    // Repaints the map's image with the new mapper and must come before the page is drawn. The
    // record's map keeps these colours afterwards.
    record.fieldValueMap->UpdateImage();
    // Flag value 2 draws the value map without coverage. The picture is already on the page when
    // the scene comes back, so it can be deleted at once.
    delete DrawMapPage(0, -1, CropSensorDisplay, 2, 2);

    const std::optional<QImage> legend =
        ControllerScreens::MapLegendPicture(ControllerScreens::EMapLegend::NitrogenRate, mapper);
    // The map page has been printed by now; it just stays without a legend.
    if (!legend)
        return;
    const QString lowest = TUnits::GetValueString(mapper.GetLowestValue(), EUnitsType(0), 0, TUnits::NoThreshold, 1.0f);
    const QString highest = TUnits::GetValueString(mapper.GetHighestValue(), EUnitsType(0), 0, TUnits::NoThreshold, 1.0f);
    DrawLegend(*legend, lowest, highest);
}

void TJobReportContext::DrawLegend(const QImage &picture, const QString &lowest, const QString &highest)
{
    const int y = ScaleBarTop();
    // Measured in the painter's current font, which is also the one both values are drawn in; the
    // size set at the end applies only to later text.
    const QFontMetrics metrics(painter->font());
    const int highestWidth = metrics.horizontalAdvance(highest);
    painter->setPen(QPen(Qt::black, 1));
    // The text ends in the same column as the picture. With a page width of 800 and a text 30 wide
    // it spans 760 to 789.
    painter->drawText(QRect(QPoint(pageWidth - 10 - highestWidth, y - 17), QPoint(pageWidth - 11, y + 2)),
                      Qt::AlignRight | Qt::AlignBottom, highest);
    painter->drawText(QPoint(pageWidth - picture.width(), y - 2), lowest);
    painter->drawImage(QPoint(pageWidth - 10 - picture.width(), y), picture);
    QFont font = painter->font();
    font.setPointSize(8);
    painter->setFont(font);
}
