/*
 * Draws the controlled-traffic lines with their special colours, and numbers both ends of each
 * line without crowding the map. End points arrive through a slot that rebuilds the per-line
 * arrays under the layer's mutex; rendering takes the same mutex only if it is free. Each frame
 * clears an occupancy grid, places last frame's labels first, fills the remaining room with
 * others, and finally puts the selected line's labels over them. The flags of what was drawn carry
 * over to the next frame and keep labels from flickering between places.
 */
#include "TControlledTrafficLayers.h"

#include "RenderingNumbers.h"

#include "MapImages.h"
#include "MapParameters.h"
#include "ScreenGlobals.h"
#include "TColorSettingsProxy.h"
#include "TMapLayerServices.h"
#include "TPickResult.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TView.h"

#include <QFont>
#include <QMap>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>

namespace {

// The bottom rows of a label template hold its pointer.
constexpr int PointerRows = 4;

// The controlled-traffic lines, null while the manager is missing or off.
TMapLayerServices *Manager()
{
    // One local copy of the pointer serves both the null test and the call.
    TMapLayerServices *services = MapLayerServicesPtr;
    return services && services->IsControlledTrafficEnabled() ? services : nullptr;
}

// Each template is loaded once and kept for the life of the program.
QImage Template(const QString &name)
{
    // Labels are made both in the slot's thread and while rendering, so the shared map needs its
    // own lock. A name that fails to load is kept as a null image and not tried again.
    static QMutex mutex;
    static QMap<QString, QImage> templates;
    QMutexLocker locker(&mutex);
    auto found = templates.find(name);
    if (found == templates.end())
        found = templates.insert(name, LoadMapImage(name));
    return found.value();
}

} // namespace

TControlledTrafficShapefileLayer::TControlledTrafficShapefileLayer(TScene *scene)
    : TLineStringLayer(scene, ControlledTrafficLinesLayer, true)
{
}

void TControlledTrafficShapefileLayer::Render()
{
    TMapLayerServices *manager = Manager();
    if (!manager)
        return;
    // In this mode the locked line gets a fully transparent override instead of the track colour.
    const QColor guided = MapParameters::GetInt(GuidanceModeParam) == OptimalLinesMode
        ? QColor(0, 0, 0, 0)
        : TColorSettingsProxy::GetTrackColor();
    // In this order: a line both selected and guided shows as guided.
    SetColorOverrides({{manager->GetSelectedLineGlobalIndex(), QColor(Qt::green)},
                       {manager->GetLockedLineGlobalIndex(), guided}});
    TLineStringLayer::Render();
}

bool TControlledTrafficShapefileLayer::Pick(int x, int y, float radius, TPickResult &result)
{
    // Tested before the base pick, so the result stays untouched when guidance chooses the line
    // itself.
    if (MapLayerServicesPtr && MapLayerServicesPtr->IsGuidanceSelectionAuto())
        return false;
    if (!TLineStringLayer::Pick(x, y, radius, result))
        return false;
    result.texts.append(QString::number(result.itemId + 1));
    return true;
}

TControlledTrafficShapefileLineNumbersLayer::TControlledTrafficShapefileLineNumbersLayer(TScene *scene, bool isMiniView)
    : TLayer(scene)
    , m_Grid(size_t(GridColumns) * GridRows, false)
    , m_IsMiniView(isMiniView)
{
    // A queued connection can copy this argument only if its type is registered under the name
    // used in the signature.
    qRegisterMetaType<QVector<QPair<TWorldPoint, TWorldPoint>>>("QVector<QPair<TWorldPoint,TWorldPoint> >");
    // The manager's UpdateLineEndPoints reaches OnUpdateLineEndPoints directly, in the
    // manager's thread, where the slot takes the layer's mutex.
    if (MapLayerServicesPtr)
        MapLayerServicesPtr->ConnectLineNumbersLayer(this);
}

TControlledTrafficShapefileLineNumbersLayer::~TControlledTrafficShapefileLineNumbersLayer() = default;

QString TControlledTrafficShapefileLineNumbersLayer::TemplateName(int globalIndex, bool selected)
{
    // Indices up to 999 use the plain template, 1000 to 9999 the medium one, and 10000 upwards the
    // wide one.
    const char *size = globalIndex < 1000 ? "" : globalIndex > 9999 ? "Wide" : "Medium";
    return QStringLiteral(":/Icons/Resources/SwathLabel%1%2.png")
        .arg(selected ? QStringLiteral("Selected") : QString(), QLatin1String(size));
}

QImage TControlledTrafficShapefileLineNumbersLayer::MakeLabel(int globalIndex, bool selected)
{
    // The deep copy keeps the number out of the cached template, which other lines share. A null
    // template is returned as it is, and TryLabel later refuses it.
    QImage label = Template(TemplateName(globalIndex, selected)).copy();
    if (label.isNull())
        return label;
    QFont font(QString::fromLatin1(STANDARD_FONT));
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&label);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, label.width(), label.height() - PointerRows), Qt::AlignCenter,
                     QString::number(globalIndex + 1));
    return label;
}

void TControlledTrafficShapefileLineNumbersLayer::OnUpdateLineEndPoints(QVector<QPair<TWorldPoint, TWorldPoint>> endPoints)
{
    QMutexLocker locker(&m_Mutex);
    const int count = endPoints.size();
    // An ordinary label depends on nothing but the line's index, so moved end points alone need no
    // new images.
    if (count != m_LineCount)
        ResizeLabels(count);
    m_LineCount = count;
    m_StartPoints.resize(size_t(count));
    m_EndPoints.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        m_StartPoints[size_t(i)] = endPoints[i].first;
        m_EndPoints[size_t(i)] = endPoints[i].second;
    }
    m_StartDrawn.fill(false, count);
    m_EndDrawn.fill(false, count);
    // Makes the next frame build the selected label afresh, even if the same line is still
    // selected.
    m_SelectedIndex = -1;
}

void TControlledTrafficShapefileLineNumbersLayer::ResizeLabels(int count)
{
    // Labels that already exist are kept: going from 3 lines to 5 makes only those for indices 3
    // and 4. The caller holds the mutex.
    if (count < int(m_StartLabels.size())) {
        m_StartLabels.resize(size_t(count));
    } else {
        for (int i = int(m_StartLabels.size()); i < count; ++i)
            m_StartLabels.push_back(std::make_shared<const QImage>(MakeLabel(i, false)));
    }
    // Copies the shared pointers, not the images.
    m_EndLabels = m_StartLabels;
}

bool TControlledTrafficShapefileLineNumbersLayer::IsLabelDrawn(int line, bool start) const
{
    QMutexLocker locker(&m_Mutex);
    const QVector<bool> &drawn = start ? m_StartDrawn : m_EndDrawn;
    return line >= 0 && line < drawn.size() && drawn[line];
}

int TControlledTrafficShapefileLineNumbersLayer::GetLineCount() const
{
    QMutexLocker locker(&m_Mutex);
    return m_LineCount;
}

void TControlledTrafficShapefileLineNumbersLayer::Render()
{
    TMapLayerServices *manager = Manager();
    if (!manager)
        return;
    // The manager is writing end points: this frame goes without labels.
    if (!m_Mutex.tryLock())
        return;
    ClearGrid();
    const int mode = m_Scene->GetViewMode();
    // A changed view mode moves everything on the screen, so the old places earn no preference.
    // The stored mode starts at -1.
    PlaceLabels(mode != m_LastViewMode);
    m_LastViewMode = mode;
    const int selected = manager->GetSelectedLineIndex();
    if (selected >= 0 && selected < m_LineCount) {
        if (selected != m_SelectedIndex) {
            m_SelectedIndex = selected;
            m_SelectedLabel = MakeLabel(selected, true);
        }
        // Drawn last and forced: these ignore the grid and may cover other labels, but still have
        // to fit on the screen.
        for (const TWorldPoint &point : {m_StartPoints[size_t(selected)], m_EndPoints[size_t(selected)]})
            TryLabel(LabelRect(point, m_SelectedLabel), m_SelectedLabel, 0, true);
    }
    m_Mutex.unlock();
}

void TControlledTrafficShapefileLineNumbersLayer::PlaceLabels(bool fresh)
{
    // The flags are copied before they are cleared, because place() overwrites them while the
    // first pass still reads the old state.
    const QVector<bool> startBefore = m_StartDrawn;
    const QVector<bool> endBefore = m_EndDrawn;
    m_StartDrawn.fill(false, m_LineCount);
    m_EndDrawn.fill(false, m_LineCount);
    auto place = [this](int line, bool start, int margin) {
        const QImage &image = start ? *m_StartLabels[size_t(line)] : *m_EndLabels[size_t(line)];
        const TWorldPoint &point = start ? m_StartPoints[size_t(line)] : m_EndPoints[size_t(line)];
        (start ? m_StartDrawn : m_EndDrawn)[line] = TryLabel(LabelRect(point, image), image, margin, false);
    };
    if (!fresh) {
        for (int line = 0; line < m_LineCount; ++line) {
            if (line < startBefore.size() && startBefore[line])
                place(line, true, KeepMargin);
            if (line < endBefore.size() && endBefore[line])
                place(line, false, KeepMargin);
        }
    }
    // Lower indices come first and a line's start precedes its end, so on a conflict the earlier
    // label wins. A label that just lost its place is tried again here without the margin.
    for (int line = 0; line < m_LineCount; ++line) {
        if (!m_StartDrawn[line])
            place(line, true, 0);
        if (!m_EndDrawn[line])
            place(line, false, 0);
    }
}

// Above the point, centred on it from left to right.
QRect TControlledTrafficShapefileLineNumbersLayer::LabelRect(const TWorldPoint &point, const QImage &image) const
{
    const QPoint anchor = m_View->MapToScreen(point);
    if (!TView::IsPlaceable(anchor))
        return QRect();
    // For an anchor at (100, 50) and an image of 21 by 14, the label spans x 90 to 110 and y 36 to
    // 49, ending just above the point.
    const int left = anchor.x() - image.width() / 2;
    return QRect(QPoint(left, anchor.y() - image.height()), QPoint(left + image.width() - 1, anchor.y() - 1));
}

bool TControlledTrafficShapefileLineNumbersLayer::TryLabel(const QRect &rect, const QImage &image, int margin,
                                                          bool forced)
{
    if (image.isNull() || rect.isEmpty() || rect.left() < 0 || rect.right() > SCREEN_WIDTH || rect.top() < 0 ||
        rect.bottom() > SCREEN_HEIGHT)
        return false;
    // In perspective, a label reaching above the ground into the sky is dropped.
    if (m_Scene->GetViewMode() == PerspectiveMode && rect.top() < m_View->GetSkyHeight() - 1)
        return false;
    if (!forced) {
        // Only the test uses the shrunken rectangle; the full one is marked. With a margin of 5, a
        // label from 90 to 110 is tested from 95 to 105, so small overlaps do not push it out.
        if (IsOccupied(rect.adjusted(margin, margin, -margin, -margin)))
            return false;
        MarkOccupied(rect);
    }
    m_Surface->DrawImageAt(rect.left(), rect.top(), image);
    return true;
}

namespace {

// The cells of the rectangle that lie on the screen and in the grid.
QRect GridCells(const QRect &rect, int columns, int rows)
{
    // Clipping keeps the grid indices in range; a rectangle entirely outside becomes empty, and
    // the loops over it do nothing.
    return rect.intersected(QRect(QPoint(1, 1), QPoint(std::min(SCREEN_WIDTH, columns) - 1,
                                                       std::min(SCREEN_HEIGHT, rows) - 1)));
}

} // namespace

bool TControlledTrafficShapefileLineNumbersLayer::IsOccupied(const QRect &rect) const
{
    const QRect cells = GridCells(rect, GridColumns, GridRows);
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x)
            if (m_Grid[size_t(y) * GridColumns + size_t(x)])
                return true;
    return false;
}

void TControlledTrafficShapefileLineNumbersLayer::MarkOccupied(const QRect &rect)
{
    const QRect cells = GridCells(rect, GridColumns, GridRows);
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        std::fill_n(m_Grid.begin() + y * GridColumns + cells.left(), std::max(0, cells.width()), true);
}

void TControlledTrafficShapefileLineNumbersLayer::ClearGrid()
{
    // Rows are always GridColumns apart in the grid, however narrow the screen, so cell (3, 2) is
    // element 2051. Only the part the screen can use is cleared.
    const int columns = std::clamp(SCREEN_WIDTH, 0, GridColumns);
    const int rows = std::clamp(SCREEN_HEIGHT, 0, GridRows);
    for (int y = 0; y < rows; ++y)
        std::fill_n(m_Grid.begin() + y * GridColumns, columns, false);
}
