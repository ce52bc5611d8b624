/*
 * Draws one or two implement rectangles at poses fetched from the layer source on each Render,
 * then the A and B icons over them. Sizes, offsets, the implement count and the surveying index
 * are cached from console parameters, and slots refresh them when a parameter changes; the two
 * points arrive through a slot of their own. The slots and the drawing share these caches under
 * m_Mutex. InitializeLayersSlot fills the parameter caches, and until then the member defaults
 * apply.
 */
#include "TLLImplementLayer.h"

#include "ConsoleParams.h"

#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TLLLayerSource.h"
#include "TRenderSurface.h"
#include "TView.h"

#include <QMutexLocker>

#include <cmath>

// The icons live in a static library: registering them by hand makes the linker keep
// them. Outside any namespace, as the resource's registration function is.
static void RegisterLevellingImages()
{
    Q_INIT_RESOURCE(LevellingImages);
}

namespace {

constexpr int HalfWidthParam = 16486;
constexpr int LengthParam = 16488;
constexpr int OffsetAParam = 16490;
constexpr int OffsetBParam = 16494;
constexpr int LevellingImplementCountParam = 16447;
constexpr int SurveyingImplementParam = 16463;
// The four base ids, then each one plus 1 for the second implement: 16486 serves implement 0 and
// 16487 implement 1. The pairing matters because the slot reads base + k.
constexpr int GeometryParams[] = {16486, 16488, 16490, 16494, 16487, 16489, 16491, 16495};
constexpr double Pi = 3.14159265358979323846;

} // namespace

TLLImplementLayer::TLLImplementLayer(TScene *scene)
    : TLayer(scene)
    , m_Adapter(LLLayerSourcePtr)
{
    // Must come before the images are loaded, or the ":/" paths would not resolve and both icons
    // would be null.
    RegisterLevellingImages();
    m_IconA = QImage(QStringLiteral(":/Images/Resources/SmallCurveAPoint.png"));
    m_IconB = QImage(QStringLiteral(":/Images/Resources/SmallCurveBPoint.png"));
    if (m_Adapter)
        m_Adapter->ConnectLevellingLayer(this);
    if (ConfigManager) {
        // All these ids share one slot, which rereads the whole geometry whichever of them
        // changed.
        for (int id : GeometryParams)
            ConfigManager->ConnectParamChanged(EParamID(id), this, SLOT(OnConfigParameterChangedSlot()));
        ConfigManager->ConnectParamChanged(EParamID(SurveyingImplementParam), this,
                                           SLOT(OnSurveyingImplementChangedSlot()));
    }
}

TLLImplementLayer::~TLLImplementLayer()
{
    // Undoes the constructor's connections id by id, so the two loops must cover the same ids and
    // slots.
    if (ConfigManager) {
        for (int id : GeometryParams)
            ConfigManager->DisconnectParamChanged(EParamID(id), this, SLOT(OnConfigParameterChangedSlot()));
        ConfigManager->DisconnectParamChanged(EParamID(SurveyingImplementParam), this,
                                              SLOT(OnSurveyingImplementChangedSlot()));
    }
}

QColor TLLImplementLayer::SurveyingFill()
{
    static const QColor colour(255, 255, 0, 200);
    return colour;
}

QColor TLLImplementLayer::OtherFill()
{
    static const QColor colour(255, 255, 0, 100);
    return colour;
}

QColor TLLImplementLayer::Outline()
{
    static const QColor colour(255, 255, 255, 150);
    return colour;
}

void TLLImplementLayer::InitializeLayersSlot()
{
    OnConfigParameterChangedSlot();
    OnSurveyingImplementChangedSlot();
}

void TLLImplementLayer::OnConfigParameterChangedSlot()
{
    // Held over all the reads, so that DrawImplement never copies a half-updated geometry.
    QMutexLocker lock(&m_Mutex);
    for (int k = 0; k < 2; ++k) {
        SGeometry &geometry = m_Implements[size_t(k)];
        // A zero width or length is drawn 1 m wide or long.
        geometry.halfWidth = ConsoleParam(HalfWidthParam + k).toDouble() * 0.5;
        if (geometry.halfWidth == 0.0)
            geometry.halfWidth = 0.5;
        geometry.length = ConsoleParam(LengthParam + k).toDouble();
        if (geometry.length == 0.0)
            geometry.length = 1.0;
        geometry.offsetA = ConsoleParam(OffsetAParam + k).toDouble();
        geometry.offsetB = ConsoleParam(OffsetBParam + k).toDouble();
    }
    // Any count above 1 draws both implements; a larger count adds no more.
    m_TwoImplements = ConsoleParam(LevellingImplementCountParam).toDouble() > 1.0;
}

void TLLImplementLayer::OnSurveyingImplementChangedSlot()
{
    QMutexLocker lock(&m_Mutex);
    // The fraction is dropped, and the result is compared with the zero-based implement index. A
    // value other than 0 or 1 leaves both implements in the weaker fill.
    m_SurveyingImplement = int(ConsoleParam(SurveyingImplementParam).toDouble());
}

void TLLImplementLayer::NewSurfaceABPointsSlot(TWorldPoint pointA, bool isValidPtA, TWorldPoint pointB,
                                               bool isValidPtB)
{
    // Points and flags change under one lock, so Render cannot pair a new point with an old flag.
    QMutexLocker lock(&m_Mutex);
    m_PointA = pointA;
    m_PointAValid = isValidPtA;
    m_PointB = pointB;
    m_PointBValid = isValidPtB;
}

void TLLImplementLayer::Render()
{
    // DrawImplement locks m_Mutex itself and the mutex is not recursive, so it must be called
    // without the lock. That is why the flag is copied out in a short scope and the lock taken
    // again for the points.
    DrawImplement(0);
    bool two = false;
    {
        QMutexLocker lock(&m_Mutex);
        two = m_TwoImplements;
    }
    if (two)
        DrawImplement(1);
    QMutexLocker lock(&m_Mutex);
    if (m_PointAValid)
        DrawPointIcon(m_IconA, m_PointA);
    if (m_PointBValid)
        DrawPointIcon(m_IconB, m_PointB);
}

void TLLImplementLayer::DrawPointIcon(const QImage &icon, const TWorldPoint &point)
{
    const QPoint centre = m_View->MapToScreen(point);
    if (!TView::IsPlaceable(centre))
        return;
    // The width serves for both sides, so the icon is drawn square. With a 32 pixel icon centred
    // on x = 100, the left edge is at 84.
    const int side = icon.width();
    m_Surface->DrawImageScaled(icon, QRect(centre.x() - side / 2, centre.y() - side / 2, side, side));
}

void TLLImplementLayer::DrawImplement(int implement)
{
    // Pose A belongs to the first implement, pose B to the second.
    TLLPosition pose;
    if (m_Adapter)
        m_Adapter->GetImplementPosition(implement == 0, pose);
    // An exact comparison works because Unset is assigned as a marker, not computed. Without an
    // adapter the pose keeps these defaults and nothing is drawn.
    if (pose.latitude == TLLPosition::Unset || pose.longitude == TLLPosition::Unset)
        return;
    TWorldPoint position;
    // The pose is in radians and the conversion takes degrees: 0.5 becomes about 28.65.
    if (!TGPSInfoProxy().LatLonToWorldPoint(position, pose.latitude * 180.0 / Pi, pose.longitude * 180.0 / Pi))
        return;
    SGeometry geometry;
    bool surveying = false;
    {
        // Copied out so that the mapping and drawing below run without the lock.
        QMutexLocker lock(&m_Mutex);
        geometry = m_Implements[size_t(implement)];
        surveying = implement == m_SurveyingImplement;
    }
    // u across the implement, v a quarter turn clockwise from it.
    const double angle = pose.heading;
    const double ux = std::cos(angle);
    const double uy = std::sin(angle);
    const double vx = std::sin(angle);
    const double vy = -std::cos(angle);
    const double half = geometry.halfWidth;
    // The origin is the middle of the edge from c0 to c1. At angle 0, u is (1, 0) and v is (0,
    // -1); with the position at (0, 0), half 3, offsetA 2 and offsetB 1 the origin is (-4, 2). The
    // edge then runs from (-7, 2) to (-1, 2), so offsetB is the gap between the position and the
    // nearer side, and a length of 1.5 puts the far edge at y = 3.5.
    const double originX = position.x - geometry.offsetA * vx - (half + geometry.offsetB) * ux;
    const double originY = position.y - geometry.offsetA * vy - (half + geometry.offsetB) * uy;
    const TWorldPoint c0(float(originX - half * ux), float(originY - half * uy));
    const TWorldPoint c1(float(originX + half * ux), float(originY + half * uy));
    const TWorldPoint c2(float(c1.x - geometry.length * vx), float(c1.y - geometry.length * vy));
    const TWorldPoint c3(float(c0.x - geometry.length * vx), float(c0.y - geometry.length * vy));
    // The corners go round the rectangle in order; swapping two neighbours would make the polygon
    // cross itself.
    const QPointF corners[4] = {m_View->MapToScreenF(c0), m_View->MapToScreenF(c1), m_View->MapToScreenF(c2),
                                m_View->MapToScreenF(c3)};
    m_Surface->SetColor(Outline());
    m_Surface->DrawFilledPolygon(surveying ? SurveyingFill() : OtherFill(), corners, 4, 0.5, true);
}
