/*
 * Draws a cut/fill survey as coloured contour lines or as a grid of dots with labels that are
 * sized to the room between them. The slots of the main view's layer copy survey and settings into
 * static data, from which shown values and label texts are derived; any other view's layer only
 * marks its own label fit as outdated. Render takes the read lock and draws either form from that
 * shared data. Screen points and label measurements belong to each layer, because each view has
 * its own zoom and mode.
 */
#include "TLLCutFillLayer.h"

#include "ConsoleParams.h"
#include "RenderingNumbers.h"

#include "TRenderSurface.h"
#include "TScene.h"
#include "TUnits.h"
#include "TView.h"

#include <QFont>
#include <QPainter>
#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int GridIntervalParam = 16472;
constexpr int GridIntervalCountParam = 16473;
constexpr int BandWidthParam = 16475;
constexpr int DrawModeParam = 16476;
constexpr int LabelPrecisionParam = 16478;
constexpr int UnitsParam = 12756;
// This list drives connecting, disconnecting and the first reading of the settings. A new display
// parameter needs an entry here and a case in DisplayParameterChangedSlot.
constexpr int DisplayParams[] = {BandWidthParam, DrawModeParam, GridIntervalParam, GridIntervalCountParam,
                                 LabelPrecisionParam};
constexpr double OffsetThreshold = 0.0001;
constexpr double SmallestLabelSize = 5.0;
constexpr double LargestLabelSize = 12.00001;
// Left, top, measure only.
constexpr int MeasureFlags = 16417;

// Warm (cut) bands upwards from the green band around 0, cold (fill) bands downwards.
struct SBandColors
{
    QRgb darkRed = qRgb(175, 0, 0);
    QRgb red = qRgb(255, 0, 0);
    QRgb orange = qRgb(255, 143, 0);
    QRgb yellow = qRgb(255, 255, 0);
    QRgb green = qRgb(0, 255, 0);
    QRgb cyan = qRgb(0, 255, 255);
    QRgb lightBlue = qRgb(0, 143, 255);
    QRgb blue = qRgb(0, 0, 255);
    QRgb darkBlue = qRgb(0, 0, 175);
    QRgb navy = qRgb(0, 0, 95);
};

const SBandColors &BandColors()
{
    static const SBandColors colours;
    return colours;
}

// True only when both ends lie beyond the same edge. A line from (-50, 10) to (10, -50) misses the
// screen but is still passed on for drawing, so the test may keep too much but never drops a
// visible line.
bool IsOutside(const QPoint &a, const QPoint &b, int width, int height)
{
    return (a.x() < 0 && b.x() < 0) || (a.x() >= width && b.x() >= width) || (a.y() < 0 && b.y() < 0)
        || (a.y() >= height && b.y() >= height);
}

} // namespace

// Recursive because the slots nest: CutFillPointsChangedSlot calls InitializeLayersSlot, which
// calls DisplayParameterChangedSlot, and each takes the write lock. A read lock cannot be raised
// to a write lock, so nothing reached from Render may call a slot.
QReadWriteLock TLLCutFillLayer::m_lock(QReadWriteLock::Recursive);
QVector<TWorldPoint> TLLCutFillLayer::m_vecCutFillGridPoints;
QVector<double> TLLCutFillLayer::m_vecCutFillGridElevations;
QVector<double> TLLCutFillLayer::m_vecCutFillGridFinals;
QVector<QString> TLLCutFillLayer::m_vecCutFillGridPointLabels;
QVector<TWorldPoint> TLLCutFillLayer::m_vecCutFillContourPoints;
QVector<TLLContourSegment> TLLCutFillLayer::m_vecCutFillContourLines;
double TLLCutFillLayer::m_offset = 0.0;
double TLLCutFillLayer::m_cutFillGridInterval = 10.0;
int TLLCutFillLayer::m_cutFillGridLabelPrecision = 3;
bool TLLCutFillLayer::m_drawContours = true;
// The band limits are kept as ready multiples, so BandColor only compares. They are 0 until the
// parameter is read, which leaves just the two outermost colours.
double TLLCutFillLayer::m_bandWidth = 0.0;
double TLLCutFillLayer::m_halfBand = 0.0;
double TLLCutFillLayer::m_twoBands = 0.0;
double TLLCutFillLayer::m_threeBands = 0.0;
double TLLCutFillLayer::m_fourBands = 0.0;

TLLCutFillLayer::TLLCutFillLayer(TScene *scene, int sceneIndex)
    : TLayer(scene)
    , m_Adapter(LLLayerSourcePtr)
    , m_SceneIndex(sceneIndex)
{
    if (m_Adapter)
        m_Adapter->ConnectLevellingLayer(this);
    // The destructor repeats these connections in reverse, with the same ids and slots, so a
    // change to one needs the same change to the other.
    if (ConfigManager) {
        for (int id : DisplayParams)
            ConfigManager->ConnectParamChanged(EParamID(id), this, SLOT(DisplayParameterChangedSlot(EParamID)));
        ConfigManager->ConnectParamChanged(EParamID(UnitsParam), this, SLOT(UnitsParameterChangedSlot()));
    }
}

TLLCutFillLayer::~TLLCutFillLayer()
{
    {
        // Frees only this layer's screen points; the shared survey data stays for the other view.
        QWriteLocker lock(&m_lock);
        std::vector<QPoint>().swap(m_ScreenPoints);
    }
    if (ConfigManager) {
        for (int id : DisplayParams)
            ConfigManager->DisconnectParamChanged(EParamID(id), this, SLOT(DisplayParameterChangedSlot(EParamID)));
        ConfigManager->DisconnectParamChanged(EParamID(UnitsParam), this, SLOT(UnitsParameterChangedSlot()));
    }
}

QRgb TLLCutFillLayer::BandColor(double shown)
{
    const SBandColors &colours = BandColors();
    // Adding half a band centres green on 0. With a band width of 0.1, a shown 0.04 gives 0.09 and
    // is green, 0.06 gives 0.11 and is yellow, and -0.06 gives -0.01 and is cyan. The tiny addend
    // moves a value lying on a limit into the upper band despite rounding.
    const double t = shown + m_halfBand + 1e-10;
    if (t >= m_fourBands)
        return colours.darkRed;
    if (t >= m_threeBands)
        return colours.red;
    if (t >= m_twoBands)
        return colours.orange;
    if (t >= m_bandWidth)
        return colours.yellow;
    if (t >= 0.0)
        return colours.green;
    if (t >= -m_bandWidth)
        return colours.cyan;
    if (t >= -m_twoBands)
        return colours.lightBlue;
    if (t >= -m_threeBands)
        return colours.blue;
    if (t >= -m_fourBands)
        return colours.darkBlue;
    return colours.navy;
}

QVector<double> TLLCutFillLayer::GetShownGridValues()
{
    // The copy is made before the lock is released at the end of the function, so the caller can
    // use it without holding the lock.
    QReadLocker lock(&m_lock);
    return m_vecCutFillGridFinals;
}

QVector<QString> TLLCutFillLayer::GetGridLabels()
{
    QReadLocker lock(&m_lock);
    return m_vecCutFillGridPointLabels;
}

QVector<TLLContourSegment> TLLCutFillLayer::GetContourSegments()
{
    QReadLocker lock(&m_lock);
    return m_vecCutFillContourLines;
}

bool TLLCutFillLayer::IsDrawingContours()
{
    QReadLocker lock(&m_lock);
    return m_drawContours;
}

// --- Slots ----------------------------------------------------------------------------------

void TLLCutFillLayer::InitializeLayersSlot()
{
    // Held across the loop, so no frame is drawn with some of the settings new and others old.
    QWriteLocker lock(&m_lock);
    for (int id : DisplayParams)
        DisplayParameterChangedSlot(EParamID(id));
}

void TLLCutFillLayer::CutFillPointsChangedSlot()
{
    QWriteLocker lock(&m_lock);
    if (IsMainView() && m_Adapter) {
        std::vector<TWorldPoint> points;
        std::vector<double> elevations;
        m_Adapter->GetCutFillGrid(points, elevations);
        m_vecCutFillGridPoints = QVector<TWorldPoint>(points.begin(), points.end());
        m_vecCutFillGridElevations = QVector<double>(elevations.begin(), elevations.end());
        // Shown values must be renewed before RebuildLabels, which takes its count and its texts
        // from them.
        RecomputeShownValues();
    }
    RebuildLabels();
    InitializeLayersSlot();
}

void TLLCutFillLayer::CutFillContourLinesChangedSlot()
{
    QWriteLocker lock(&m_lock);
    if (IsMainView() && m_Adapter) {
        std::vector<TWorldPoint> points;
        std::vector<TLLContourSegment> lines;
        m_Adapter->GetCutFillContours(points, lines);
        m_vecCutFillContourPoints = QVector<TWorldPoint>(points.begin(), points.end());
        m_vecCutFillContourLines = QVector<TLLContourSegment>(lines.begin(), lines.end());
        RecomputeShownValues();
    }
    // Reading the settings again also rebuilds the labels, through the precision parameter.
    InitializeLayersSlot();
}

void TLLCutFillLayer::DisplayParameterChangedSlot(EParamID paramID)
{
    QWriteLocker lock(&m_lock);
    switch (int(paramID)) {
    case GridIntervalParam:
    case GridIntervalCountParam:
        // The interval is the product of two parameters, so a change of either reads both: 5.0
        // with a count of 2 gives 10.0.
        if (IsMainView())
            m_cutFillGridInterval = ConsoleParam(GridIntervalParam).toDouble() * ConsoleParam(GridIntervalCountParam).toInt();
        // Set outside the main view check because every layer has its own flag and has to fit its
        // labels to the new spacing.
        m_RecomputeLabels = true;
        break;
    case BandWidthParam:
        if (IsMainView()) {
            m_bandWidth = ConsoleParam(BandWidthParam).toDouble();
            m_halfBand = m_bandWidth / 2.0;
            m_twoBands = 2.0 * m_bandWidth;
            m_threeBands = 3.0 * m_bandWidth;
            m_fourBands = 4.0 * m_bandWidth;
        }
        break;
    case DrawModeParam:
        // Contours are drawn for the value 1 alone; any other value selects the grid.
        if (IsMainView())
            m_drawContours = ConsoleParam(DrawModeParam).toInt() == 1;
        break;
    case LabelPrecisionParam:
        if (IsMainView())
            m_cutFillGridLabelPrecision = ConsoleParam(LabelPrecisionParam).toInt();
        RebuildLabels();
        break;
    default:
        break;
    }
}

void TLLCutFillLayer::UnitsParameterChangedSlot()
{
    QWriteLocker lock(&m_lock);
    // The units change the label texts but not the stored values, so nothing else is recomputed.
    RebuildLabels();
}

void TLLCutFillLayer::ElevationOffsetChangedSlot(double offset)
{
    QWriteLocker lock(&m_lock);
    // The comparison is with the last offset accepted, not the last one received, so a slow drift
    // in tiny steps still takes effect once it adds up to 0.0001.
    if (!IsMainView() || std::fabs(offset - m_offset) < OffsetThreshold)
        return;
    m_offset = offset;
    RecomputeShownValues();
    RebuildLabels();
}

// Starts from the received values each time, so successive offsets do not add up. An elevation of
// 1.25 with an offset of 0.25 is shown as 1.0, and with a later offset of 0.5 as 0.75. The caller
// holds the write lock.
void TLLCutFillLayer::RecomputeShownValues()
{
    m_vecCutFillGridFinals.resize(m_vecCutFillGridElevations.size());
    for (int i = 0; i < m_vecCutFillGridElevations.size(); ++i)
        m_vecCutFillGridFinals[i] = m_vecCutFillGridElevations[i] - m_offset;
    for (TLLContourSegment &segment : m_vecCutFillContourLines)
        segment.shown = segment.value - m_offset;
}

QString TLLCutFillLayer::LabelText(double shown)
{
    // The letter carries the sign and the number is absolute; exactly 0 counts as cut.
    return (shown >= 0.0 ? QStringLiteral("C") : QStringLiteral("F"))
        + TUnits::GetValueString(std::fabs(shown), EUnitsType(1), m_cutFillGridLabelPrecision, TUnits::NoThreshold,
                                 1.0f);
}

void TLLCutFillLayer::RebuildLabels()
{
    if (IsMainView()) {
        m_vecCutFillGridPointLabels.resize(m_vecCutFillGridFinals.size());
        for (int i = 0; i < m_vecCutFillGridFinals.size(); ++i)
            m_vecCutFillGridPointLabels[i] = LabelText(m_vecCutFillGridFinals[i]);
    }
    // Both views need this, as new texts may have another width and the earlier fit no longer
    // holds.
    m_RecomputeLabels = true;
}

// --- Drawing --------------------------------------------------------------------------------

void TLLCutFillLayer::Render()
{
    QReadLocker lock(&m_lock);
    if (m_drawContours)
        DrawContours();
    else
        DrawGrid();
}

// Fills the first entries only. The buffer never shrinks here and may hold older points behind
// them, so callers must go by the number of points, not by the size of the buffer.
void TLLCutFillLayer::MapPoints(const QVector<TWorldPoint> &points)
{
    if (m_ScreenPoints.size() < size_t(points.size()))
        m_ScreenPoints.resize(size_t(points.size()));
    for (int i = 0; i < points.size(); ++i)
        m_ScreenPoints[size_t(i)] = m_View->MapToScreen(points[i]);
}

void TLLCutFillLayer::DrawContours()
{
    if (m_vecCutFillContourLines.isEmpty())
        return;
    MapPoints(m_vecCutFillContourPoints);
    const int points = m_vecCutFillContourPoints.size();
    const int width = m_Surface->GetWidth();
    const int height = m_Surface->GetHeight();
    for (const TLLContourSegment &segment : m_vecCutFillContourLines) {
        // The indices come from the plug-in: one outside the points names nothing.
        if (segment.first < 0 || segment.first >= points || segment.second < 0 || segment.second >= points)
            continue;
        const QPoint a = m_ScreenPoints[size_t(segment.first)];
        const QPoint b = m_ScreenPoints[size_t(segment.second)];
        if (a == Unshown || b == Unshown || IsOutside(a, b, width, height))
            continue;
        const QRgb colour = BandColor(segment.shown);
        // Far zoomed out, both ends may fall on the same pixel; a single dot keeps such a segment
        // visible.
        if (a == b) {
            m_Surface->PlotPoint(a, colour, 1);
        } else {
            m_Surface->SetColor(QColor::fromRgb(colour));
            m_Surface->DrawPixelLine(a, b);
        }
    }
}

void TLLCutFillLayer::DrawGrid()
{
    if (m_vecCutFillGridFinals.isEmpty())
        return;
    MapPoints(m_vecCutFillGridPoints);
    // Points and values of different lengths are drawn as far as both go.
    const int count = std::min({m_vecCutFillGridPoints.size(), m_vecCutFillGridFinals.size(),
                                m_vecCutFillGridPointLabels.size()});
    // Must run before the margins are set, since it determines the label width and height they
    // use.
    const bool labels = FitLabels();
    const bool perspective = m_Scene->GetViewMode() == PerspectiveMode;
    QPainter *painter = m_Surface->GetPainter();
    int marginX = 3;
    int marginY = 3;
    if (labels) {
        // A label starts at its point and extends right and down, so a point just off the left or
        // top edge can still have a visible label. The wider margin keeps such points in the loop.
        marginX = m_LabelWidth;
        marginY = m_LabelHeight;
        if (!perspective) {
            QFont font = painter->font();
            font.setPointSizeF(m_ChosenFontSize);
            painter->setFont(font);
        }
    }
    const int left = -marginX;
    const int right = m_Surface->GetWidth() + marginX;
    const int top = m_View->GetSkyHeight() - marginY;
    const int bottom = m_Surface->GetHeight() + marginY;
    for (int i = 0; i < count; ++i) {
        const QPoint point = m_ScreenPoints[size_t(i)];
        if (point == Unshown || point.x() < left || point.x() >= right || point.y() < top || point.y() >= bottom)
            continue;
        const QRgb colour = BandColor(m_vecCutFillGridFinals[i]);
        m_Surface->PlotPoint(point, colour, 3);
        // Rows above the start row get their dot but no label, because there even the smallest
        // text would be wider than the grid spacing.
        if (!labels || point.y() < m_LabelStartRow)
            continue;
        m_Surface->SetColor(QColor::fromRgb(colour));
        if (perspective) {
            QFont font = painter->font();
            // The size grows with the row: with a start row of 100 and a slope of 0.02, a label at
            // row 300 gets 200 * 0.02 + 5 = 9 points.
            font.setPointSizeF((point.y() - m_LabelStartRow) * m_SizeSlope + SmallestLabelSize);
            painter->setFont(font);
        }
        m_Surface->DrawText(QRect(point, QSize(m_LabelWidth, m_LabelHeight)), LabelFlags,
                            m_vecCutFillGridPointLabels[i]);
    }
    // The painter belongs to the surface, so the font size noted by FitLabels is put back for
    // whatever is drawn next.
    if (labels) {
        QFont font = painter->font();
        font.setPointSizeF(m_SavedFontSize);
        painter->setFont(font);
    }
}

// Decides whether labels fit between the grid points and works out their size, box and, in
// perspective, their start row. The answer is kept until zoom, view mode or the label flag
// changes, because measuring text for every frame would be wasteful. A negative answer is kept in
// the same way.
bool TLLCutFillLayer::FitLabels()
{
    const float zoom = m_Scene->GetZoom();
    const int mode = m_Scene->GetViewMode();
    if (zoom == m_LastZoom && mode == m_LastViewMode && !m_RecomputeLabels)
        return m_LabelsFit;
    m_LastZoom = zoom;
    m_LastViewMode = mode;
    m_RecomputeLabels = false;
    m_LabelsFit = false;

    const TWorldPoint camera = m_Scene->GetCameraPosition();
    const QPoint origin = m_View->MapToScreen(camera);
    m_CameraRow = origin.y();
    // One grid interval is laid out from the camera position and measured on the screen. The
    // length is taken in both directions because the step need not run along a row: 30 across and
    // 40 down is a spacing of 50.
    const QPoint step = m_View->MapToScreen(camera + TWorldPoint(float(m_cutFillGridInterval), 0.0f));
    const int spacing = int(std::hypot(double(step.x() - origin.x()), double(step.y() - origin.y())));

    // The label of zero stands in for all of them, so the width follows the current units and
    // precision.
    const QString sample = LabelText(0.0);
    QPainter *painter = m_Surface->GetPainter();
    QFont font = painter->font();
    m_SavedFontSize = font.pointSizeF();
    // Measuring changes the painter's font as a side effect, so every way out after this point has
    // to leave restoring it to this function or to DrawGrid.
    auto measure = [&](double size) {
        font.setPointSizeF(size);
        painter->setFont(font);
        return painter->boundingRect(QRect(0, 0, 600, 100), MeasureFlags, sample);
    };
    const QRect smallest = measure(SmallestLabelSize);
    if (spacing < smallest.width()) {
        font.setPointSizeF(m_SavedFontSize);
        painter->setFont(font);
        return false;
    }
    QRect last = smallest;
    m_ChosenFontSize = SmallestLabelSize;
    // Tries 5.5 to 12 points in steps of a half and keeps the last size that fits. If 8.0 fits and
    // 8.5 does not, the text gets 8.0, while last holds the slightly larger box of 8.5.
    for (double size = SmallestLabelSize + 0.5; size <= LargestLabelSize; size += 0.5) {
        last = measure(size);
        if (spacing < last.width()) {
            m_ChosenFontSize = size - 0.5;
            break;
        }
        m_ChosenFontSize = size;
    }

    m_LabelStartRow = 0;
    m_SizeSlope = 1.0;
    if (mode == PerspectiveMode) {
        // The screen row at which a label of the smallest size just spans one grid
        // interval on the ground; labels start there and grow towards the bottom.
        int sky = m_View->GetSkyHeight();
        int ground = m_CameraRow;
        int row = 0;
        // Halves the range between the horizon and the camera's row. A label covering more ground
        // than one interval means the row is too far away, so the search moves down, otherwise up:
        // between rows 100 and 500 it tests 300, then 400 or 200. It ends within 0.1 of the
        // interval or when the rows are less than two apart.
        while (std::abs(sky - ground) >= 2) {
            row = (sky + ground) / 2;
            const TWorldPoint a = m_View->MapToWorld(QPoint(origin.x(), row));
            const TWorldPoint b = m_View->MapToWorld(QPoint(origin.x() + smallest.width(), row));
            const double excess = std::hypot(double(b.x - a.x), double(b.y - a.y)) - m_cutFillGridInterval;
            if (std::fabs(excess) < 0.1)
                break;
            if (excess > 0.0)
                sky = row;
            else
                ground = row;
        }
        m_LabelStartRow = row;
        // The slope gives 5 points at the start row and the chosen size at the camera's row: 12
        // points over 350 rows is 7 / 350 = 0.02. Equal rows would divide by zero, so the slope
        // then stays at 1.
        if (m_LabelStartRow != m_CameraRow)
            m_SizeSlope = (m_ChosenFontSize - SmallestLabelSize) / double(m_CameraRow - m_LabelStartRow);
        // The box is measured at the bottom row, where the text is largest, so it also holds the
        // smaller labels above.
        last = measure((m_Surface->GetHeight() - m_LabelStartRow) * m_SizeSlope + SmallestLabelSize);
    }
    m_LabelWidth = last.width();
    m_LabelHeight = last.height();
    m_LabelsFit = true;
    return true;
}
