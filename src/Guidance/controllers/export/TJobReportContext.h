#ifndef TJOBREPORTCONTEXT_H
#define TJOBREPORTCONTEXT_H

#include "TJobExportRecord.h"
#include "TWorldPoint.h"

#include <QSize>
#include <QString>

class QImage;
class QPainter;
class QPrinter;
class TColorMapper;
class TReportInfoLayer;
class TScene;

// What a job report's map pages are drawn with: the page, the part of the field shown
// and at what zoom, the printer and painter open on the document, the report layer
// that paints the page headers, and the job's record.
class TJobReportContext
{
public:
    // The scale bar's segment: its length in pixels and the labels at its first and
    // third box (empty when even the shortest segment is too long for the page).
    struct SScaleBar
    {
        int pixels = 0;
        QString firstLabel;
        QString secondLabel;
    };

    // The longest segment of the table of the units shorter than 150 pixels at the zoom
    // (pixels per metre).
    static SScaleBar ComputeScaleBar(float zoom, bool metric);
    // The rendered map's size: the image's cut down to multiples of 4.
    static QSize SceneSize(int imageWidth, int imageHeight);

    // Starts a new page and draws a map of the record on it: the value map (flag bit 1),
    // the coverage of path channel (flag bit 0) in the display type, the work region and,
    // when map view 0 shows them, the flag points, under a header, with frame, scale bar
    // and compass rose. layout 1 gives the header 37 % of the page, any other a third.
    // For the rate display type the colours are those of rateChannel. The caller deletes
    // the scene.
    TScene *DrawMapPage(int channel, int rateChannel, int displayType, int layout, unsigned flags);
    // The crop-sensor value map's page with the legend of its colours, when the record
    // holds a value map with data and the crop sensor is enabled. The map is painted in
    // the legend's colours first, so that the two agree.
    void DrawValueMapPage();
    // A map page's legend in the bottom right corner, with its lowest and highest value.
    void DrawLegend(const QImage &picture, const QString &lowest, const QString &highest);

    int pageWidth = 0;
    int pageHeight = 0;
    TWorldPoint mapOrigin;
    int imageWidth = 0;
    int imageHeight = 0;
    TWorldPoint mapCentre;
    float zoom = 1.0f;
    QPrinter *printer = nullptr;
    QPainter *painter = nullptr;
    TReportInfoLayer *reportLayer = nullptr;
    TJobExportRecord record;
    // The value map's legend fits the map's own range.
    bool autoAdjustRanges = true;

private:
    void DrawScaleBar(const SScaleBar &bar);
    int ScaleBarTop() const;
};

#endif
