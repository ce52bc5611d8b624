/*
 * Hands survey data from the land-levelling plug-in to the map layers and runs positions through a
 * vehicle and implement geometry of its own. The setters of survey lists store copies under the
 * shared mutex, release it and then emit a change signal; the getters copy the data out under the
 * same mutex. The service getters only pass on what the controller or the screens hold.
 * ComputeImplementPosition works outside the mutex and needs ResetImplementState to have run
 * first. Picks come back through OnLayerItemPicked, which turns a place in the list into a
 * benchmark id.
 */
#include "TLLAdapter.h"

#include "TAlarmManager.h"
#include "TControllerScreens.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TLayer.h"
#include "TLocalTime.h"
#include "TSceneCoordinator.h"
#include "TVehImplementState.h"
#include "TVerdaController.h"

#include <QMutexLocker>

#include <cmath>

// The icons live in a static library: registering them by hand makes the linker keep
// them. Outside any namespace, as the resource's registration function is.
static void RegisterLocalLevelIcons()
{
    Q_INIT_RESOURCE(LocalLevelIcons);
}

namespace {

// View numbers for GetSceneCoordinator. Both views lose their implement layer, but only the main
// one gets the pick handler.
constexpr int MainView = 0;
constexpr int SecondView = 1;

// Ignoring the aspect ratio makes the result exactly size by size. An icon that cannot be loaded
// gives a null image, which still takes its place in the list and keeps the later indexes right.
QImage Icon(const char *name, int size)
{
    return QImage(QStringLiteral(":/Icons/Resources/%1").arg(QLatin1String(name)))
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The angle of a direction with 0 along y and growing clockwise, in [pi/2, 5pi/2).
double AngleOf(const TWorldPoint &v)
{
    // The vector (sin h, -cos h) gives h back, up to a full turn: (1, 0) gives pi/2, while (0,
    // -1), which is heading 0, gives 2 pi.
    double angle = std::atan2(double(v.y), double(v.x));
    if (angle < 0.0)
        angle += 2.0 * M_PI;
    return angle + M_PI / 2.0;
}

} // namespace

// It has to be recursive: OnLayerItemPicked emits while holding it, and a directly connected slot
// that calls a getter locks it again on the same thread.
QRecursiveMutex TLLAdapter::m_mutex;

// Simultaneous first calls still build one object, as C++ guarantees for a local static. The
// thread of the first call becomes the thread the QObject belongs to.
TLLAdapter *TLLAdapter::Instance()
{
    // Never deleted: the plug-in may ask until the process ends.
    static TLLAdapter *const instance = new TLLAdapter;
    return instance;
}

TLLAdapter::TLLAdapter()
{
    RegisterLocalLevelIcons();
    // Queued connections copy their arguments into an event, so Qt must know the type before a
    // signal with a TWorldPoint can cross threads.
    qRegisterMetaType<TWorldPoint>("TWorldPoint");
    // The signal is forwarded only if the controller and its GPS coordinator exist by the first
    // Instance() call, as the connection is made nowhere else here.
    if (VerdaControllerPtr && VerdaControllerPtr->m_gpsCoordinator)
        connect(VerdaControllerPtr->m_gpsCoordinator, &TGPSCoordinator::GPSReferencePointAcquiredSignal, this,
                &TLLAdapter::GPSReferencePointAcquiredSignal);
}

TLLAdapter::~TLLAdapter()
{
    delete m_VehImplementState;
}

QTime TLLAdapter::GetCurrentTime()
{
    return TLocalTime::currentTime();
}

TSetupManagerInterface *TLLAdapter::GetSetupManager()
{
    return ControllerScreens::SetupManager();
}

TMenuManager *TLLAdapter::GetMenuManager()
{
    return ControllerScreens::MapMenuManager();
}

int TLLAdapter::GetRootMenuID()
{
    return ControllerScreens::MapRootMenuID();
}

TAlarmManager *TLLAdapter::GetAlarmManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
}

TMMIFunctionManager *TLLAdapter::GetMMIFunctionManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_mmiFunctionManager : nullptr;
}

TPanelDockManager *TLLAdapter::GetPanelDockManager()
{
    return ControllerScreens::MapPanelDock();
}

TVirtualPort *TLLAdapter::GetVirtualReceiverPort()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_receiverRelayPort : nullptr;
}

// The flag is atomic, so reading and setting it need no mutex.
bool TLLAdapter::IsLegalAcknowledged() const
{
    return m_LegalAcknowledged;
}

void TLLAdapter::SetLegalAcknowledged(bool acknowledged)
{
    m_LegalAcknowledged = acknowledged;
}

void TLLAdapter::InitializeLayers()
{
    {
        QMutexLocker lock(&m_mutex);
        TVerdaController *controller = VerdaControllerPtr;
        if (TSceneCoordinator *main = controller ? controller->GetSceneCoordinator(MainView) : nullptr)
            main->SetPickHandler(TLayer::LevellingBenchmarkLayer, this);
        // The plug-in's own implement layer draws the implement instead.
        for (int view : {MainView, SecondView}) {
            TSceneCoordinator *coordinator = controller ? controller->GetSceneCoordinator(view) : nullptr;
            if (TLayer *implement = coordinator ? coordinator->GetLayer(TLayer::ImplementLayer) : nullptr)
                implement->SetVisible(false);
        }
        // The order fixes the indexes in GetBenchmarkIcons: 0 base station, 1 master, 2 secondary.
        // For the topopoints, 0 is interior and 1 perimeter.
        m_BenchmarkIcons.push_back(Icon("LL_BaseStation", 32));
        m_BenchmarkIcons.push_back(Icon("LL_BMMaster", 32));
        m_BenchmarkIcons.push_back(Icon("LL_BMSecondary", 32));
        m_TopopointIcons.push_back(Icon("LL_InteriorPoint", 12));
        m_TopopointIcons.push_back(Icon("LL_PerimeterPoint", 12));
    }
    // Emitted after the inner block has released the mutex, so directly connected slots do not
    // hold up other threads that copy data out. The setters below do the same.
    emit InitializeLayersSignal();
}

bool TLLAdapter::IsGPSReferenceAcquired()
{
    return TGPSInfoProxy().IsReferenceDataReceived();
}

bool TLLAdapter::LatLonToWorldPoint(TWorldPoint &point, double latitude, double longitude)
{
    // The proxy takes degrees, so pi/4 is passed on as 45.
    return TGPSInfoProxy().LatLonToWorldPoint(point, latitude * 180.0 / M_PI, longitude * 180.0 / M_PI);
}

float TLLAdapter::GetHeading()
{
    return TGPSInfoProxy().GetHeading();
}

void TLLAdapter::SetImplementPosition(bool first, const TLLPosition &position)
{
    QMutexLocker lock(&m_mutex);
    m_ImplementPositions[first ? 0 : 1] = position;
}

void TLLAdapter::GetImplementPosition(bool first, TLLPosition &position)
{
    QMutexLocker lock(&m_mutex);
    position = m_ImplementPositions[first ? 0 : 1];
}

// A benchmark's place in this vector is the item ID that OnLayerItemPicked looks up, so replacing
// the list changes what an ID refers to.
void TLLAdapter::SetBenchmarks(const std::vector<TLLBenchmark> &benchmarks)
{
    {
        QMutexLocker lock(&m_mutex);
        m_Benchmarks = benchmarks;
    }
    emit BenchmarksChangedSignal();
}

void TLLAdapter::SetTopopoints(const std::vector<TWorldPoint> &points, bool arePerimeterPoints)
{
    {
        QMutexLocker lock(&m_mutex);
        (arePerimeterPoints ? m_PerimeterTopopoints : m_InteriorTopopoints) = points;
    }
    emit TopopointsChangedSignal(arePerimeterPoints);
}

void TLLAdapter::AddTopopoint(const TWorldPoint &point, bool isPerimeterPoint)
{
    {
        QMutexLocker lock(&m_mutex);
        (isPerimeterPoint ? m_PerimeterTopopoints : m_InteriorTopopoints).push_back(point);
    }
    // The signal carries the point itself, so a listener can add it without copying the whole list
    // again.
    emit TopopointAddedSignal(point, isPerimeterPoint);
}

// Both vectors change under one lock, and GetCutFillGrid reads both under one lock, so a reader
// never gets the points of one grid with the elevations of another.
void TLLAdapter::SetCutFillPoints(const std::vector<double> &elevations, const std::vector<TWorldPoint> &points)
{
    {
        QMutexLocker lock(&m_mutex);
        m_CutFillGridElevations = elevations;
        m_CutFillGridPoints = points;
    }
    emit CutFillPointsChangedSignal();
}

void TLLAdapter::SetCutFillContourLines(const std::vector<TLLContourSegment> &lines,
                                        const std::vector<TWorldPoint> &points)
{
    {
        QMutexLocker lock(&m_mutex);
        m_CutFillContourLines = lines;
        m_CutFillContourPoints = points;
    }
    emit CutFillContourLinesChangedSignal();
}

void TLLAdapter::SetPerimeters(const std::vector<std::vector<TWorldPoint>> &perimeters)
{
    {
        QMutexLocker lock(&m_mutex);
        m_Perimeters = perimeters;
    }
    emit PerimetersChangedSignal();
}

void TLLAdapter::SetSurfaceABPoints(const TWorldPoint &pointA, bool isValidPtA, const TWorldPoint &pointB,
                                    bool isValidPtB)
{
    // Nothing is stored: a listener connected later does not learn of these points.
    emit NewSurfaceABPointsSignal(pointA, isValidPtA, pointB, isValidPtB);
}

void TLLAdapter::ResetImplementState()
{
    // Created once and reused by later calls; until then ComputeImplementPosition returns false.
    if (!m_VehImplementState)
        m_VehImplementState = new TVehImplementState;
    m_VehImplementState->SetNeedsPosition();
}

// Dereferences m_VehImplementState unchecked, so it may be called only once that exists;
// ComputeImplementPosition tests this first.
void TLLAdapter::ResetStates()
{
    m_VehImplementState->SetNeedsPosition();
    TGlobalVehImplementState().ResetPositionState();
    TGPSInfoProxy().Reset();
}

bool TLLAdapter::ComputeImplementPosition(double &latitude, double &longitude, double &heading, int implement,
                                          bool reset)
{
    if (!m_VehImplementState)
        return false;
    // Forgetting the heading makes the first one given afterwards reset the states. A reset
    // without a heading clears them at once and leaves the flag false, so they are cleared again
    // when a heading arrives.
    if (reset)
        m_HeadingSeen = false;
    if (reset || !m_HeadingSeen) {
        // A NaN heading counts as given.
        if (!(heading == TLLPosition::Unset)) {
            m_HeadingSeen = true;
            ResetStates();
        } else if (reset) {
            ResetStates();
        }
    }
    TGPSInfoProxy gps;
    TWorldPoint position;
    if (!gps.LatLonToWorldPoint(position, latitude, longitude))
        return false;
    // Heading 0 becomes (0, -1) and pi/2 becomes (1, 0), the convention that AngleOf reverses.
    const TWorldPoint headingVector(float(std::sin(heading)), float(-std::cos(heading)));
    bool headingFiltered = false;
    const bool moving = gps.IsMovingWithValidHeading(true, &headingFiltered);

    // The vehicle's position goes in first, then the implement is updated, and only then are its
    // point and direction read.
    m_VehImplementState->UpdatePosition(position, headingVector);
    m_VehImplementState->UpdateImplementPosition(headingVector, implement != 0, moving && headingFiltered);
    const TWorldPoint implementPoint = m_VehImplementState->GetImplementPointAt(0);
    const TWorldPoint implementDirection = m_VehImplementState->GetImplementHeadingAt(0);

    const double implementAngle = AngleOf(implementDirection);
    // Mirrors the implement's direction about the given heading: heading 2.0 with an implement
    // angle of 2.25 gives 1.75.
    const double newHeading = heading - (implementAngle - heading);
    const TWorldPoint d = position - implementPoint;
    // The turn that brings the line from the implement point to the position onto the implement's
    // direction.
    const double r = implementAngle - AngleOf(d);
    const double cr = std::cos(r);
    const double sr = std::sin(r);
    const TWorldPoint rotated = implementPoint + TWorldPoint(float(d.x * cr - d.y * sr), float(d.x * sr + d.y * cr));
    // Turning keeps the length, so apart from rounding this is the distance between the position
    // and the implement point.
    const double distance = std::hypot(double(rotated.x - implementPoint.x), double(rotated.y - implementPoint.y));
    // Goes that distance ahead along the heading, then turns by -r about the position. With r = 0
    // and the implement 5 units behind, the projected point lies 5 units straight ahead.
    const TWorldPoint e = (position + headingVector * float(distance)) - position;
    const TWorldPoint projected = position + TWorldPoint(float(e.x * cr + e.y * sr), float(-e.x * sr + e.y * cr));

    // Converted into copies, so a failure leaves the caller's three values untouched, although the
    // geometry has already advanced.
    double projectedLatitude = latitude;
    double projectedLongitude = longitude;
    if (!gps.WorldPointToLatLon(projected, projectedLatitude, projectedLongitude))
        return false;
    latitude = projectedLatitude;
    longitude = projectedLongitude;
    heading = newHeading;
    return true;
}

// The returned copy is made before the lock is released, so the caller can use it without the
// mutex.
std::vector<TLLBenchmark> TLLAdapter::GetBenchmarks() const
{
    QMutexLocker lock(&m_mutex);
    return m_Benchmarks;
}

std::vector<QImage> TLLAdapter::GetBenchmarkIcons() const
{
    QMutexLocker lock(&m_mutex);
    return m_BenchmarkIcons;
}

std::vector<QImage> TLLAdapter::GetTopopointIcons() const
{
    QMutexLocker lock(&m_mutex);
    return m_TopopointIcons;
}

std::vector<TWorldPoint> TLLAdapter::GetTopopoints(bool perimeter) const
{
    QMutexLocker lock(&m_mutex);
    return perimeter ? m_PerimeterTopopoints : m_InteriorTopopoints;
}

void TLLAdapter::GetCutFillGrid(std::vector<TWorldPoint> &points, std::vector<double> &elevations) const
{
    QMutexLocker lock(&m_mutex);
    points = m_CutFillGridPoints;
    elevations = m_CutFillGridElevations;
}

void TLLAdapter::GetCutFillContours(std::vector<TWorldPoint> &points,
                                    std::vector<TLLContourSegment> &lines) const
{
    QMutexLocker lock(&m_mutex);
    points = m_CutFillContourPoints;
    lines = m_CutFillContourLines;
}

std::vector<std::vector<TWorldPoint>> TLLAdapter::GetPerimeters() const
{
    QMutexLocker lock(&m_mutex);
    return m_Perimeters;
}

void TLLAdapter::OnLayerItemPicked(int itemID)
{
    // Negative IDs are ruled out before the index is used: with three benchmarks, 0 to 2 announce
    // an id, while -1 and 3 only report the pick as handled.
    if (itemID >= 0) {
        QMutexLocker lock(&m_mutex);
        if (itemID < int(m_Benchmarks.size()))
            emit BenchmarkClickedSignal(m_Benchmarks[size_t(itemID)].id);
    }
    emit PickHandled();
}
