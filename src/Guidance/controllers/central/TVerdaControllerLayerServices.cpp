/*
 * Gives the GPS code, the world model, the map layers and the land-levelling layers one place to
 * ask for data and to hook up signals. Install publishes the object through four global pointers
 * and Clear withdraws it. Each request is passed on to the controller, one of its managers, the
 * boundary controller, the vehicle and implement state or the levelling adapter, and the answer is
 * fetched anew each time. Where an optional manager is absent, the request does nothing or returns
 * a neutral value, and output parameters keep what the caller put in them.
 */
#include "TVerdaControllerLayerServices.h"

#include "TASCCoordinator.h"
#include "TAlarmManager.h"
#include "TAppliedRateManager.h"
#include "TBaseECULogic.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TColorManager.h"
#include "TControlledTrafficLayers.h"
#include "TControlledTrafficManager.h"
#include "TDisengageAlarm.h"
#include "TFeatureManager.h"
#include "TFlagPointManager.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceLayers.h"
#include "THeadlandManager.h"
#include "TLLAdapter.h"
#include "TLLBenchmarkLayer.h"
#include "TLLCutFillLayer.h"
#include "TLLImplementLayer.h"
#include "TLLPerimeterLayer.h"
#include "TLLTopopointsLayer.h"
#include "TRadarFrequencyOutput.h"
#include "TSceneCoordinator.h"
#include "TSegment.h"
#include "TSpeedManager.h"
#include "TSteeringAPI.h"
#include "TTaskDataHelper.h"
#include "TVRCShapeFileLayer.h"
#include "TVRCThread.h"
#include "TVerdaController.h"
#include "TViewManager.h"

// The object takes over all four pointers, whatever they held before. They keep its address until
// Clear or another Install, so Clear has to run before the object is destroyed.
void TVerdaControllerLayerServices::Install()
{
    GpsControllerServicesPtr = this;
    WorldModelServicesPtr = this;
    MapLayerServicesPtr = this;
    LLLayerSourcePtr = this;
}

void TVerdaControllerLayerServices::Clear()
{
    // Each pointer is reset only if it still refers to this object. If A installs, then B
    // installs, and A is cleared last, B stays in place for all four.
    if (GpsControllerServicesPtr == this)
        GpsControllerServicesPtr = nullptr;
    if (WorldModelServicesPtr == this)
        WorldModelServicesPtr = nullptr;
    if (MapLayerServicesPtr == this)
        MapLayerServicesPtr = nullptr;
    if (LLLayerSourcePtr == this)
        LLLayerSourcePtr = nullptr;
}

// --- GPS --------------------------------------------------------------------------------

TConnection *TVerdaControllerLayerServices::ReceiverConnection() const
{
    return m_controller.m_receiverConnection;
}

TConnection *TVerdaControllerLayerServices::GpsOutputConnection() const
{
    return m_controller.m_gpsOutputConnection;
}

TGPSOutputSend *TVerdaControllerLayerServices::GpsOutputSend() const
{
    return m_controller.m_gpsOutputSend;
}

TGPSAPI *TVerdaControllerLayerServices::GpsReceiver() const
{
    return m_controller.m_gpsAPI;
}

TGPSCoordinator *TVerdaControllerLayerServices::GpsCoordinator() const
{
    return m_controller.m_gpsCoordinator;
}

bool TVerdaControllerLayerServices::IsReverseDetected() const
{
    return m_controller.IsReverseDetected();
}

// Returns nothing in spite of its name; both flags go to the controller, and the caller gets no
// answer to act on.
void TVerdaControllerLayerServices::IsSoftwareReverseTogglePreempted(bool lock, bool manual)
{
    m_controller.IsSoftwareReverseTogglePreempted(lock, manual);
}

bool TVerdaControllerLayerServices::IsIntegratedSteeringReceiver(bool checkReady) const
{
    return m_controller.IsIntegratedSteeringReceiver(checkReady);
}

bool TVerdaControllerLayerServices::IsDrivingInReverse(bool toggleAllowed)
{
    return m_controller.IsDrivingInReverse(toggleAllowed);
}

bool TVerdaControllerLayerServices::IsReverseStationReady(float heading)
{
    return m_controller.IsReverseStationReady(heading);
}

void TVerdaControllerLayerServices::GPSReceiverFirmwareVersionChanged(const QString &version)
{
    // The signal is raised on the controller, not on this object, so receivers have to connect to
    // the controller to hear it.
    emit m_controller.GPSReceiverFirmwareVersionChanged(version);
}

void TVerdaControllerLayerServices::GPSReceiverAlphaFirmwareVersion()
{
    emit m_controller.GPSReceiverAlphaFirmwareVersion();
}

bool TVerdaControllerLayerServices::IsSteeringLinked() const
{
    // Both parts are needed: the linked flag counts only while there is a steering interface.
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringLinked;
}

bool TVerdaControllerLayerServices::SteeringReportsOwnEngageState() const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->ReportsOwnEngageState();
}

bool TVerdaControllerLayerServices::SteeringHasPath() const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->HasPath();
}

bool TVerdaControllerLayerServices::IsSteeringWaylineSynchronized() const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->IsWaylineSynchronized();
}

// False can mean that there is no steering at all, and then status is not written. A caller that
// reads status after a false result has to fill it beforehand.
bool TVerdaControllerLayerServices::GetSteeringEngageConditions(bool *status) const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->GetEngageConditions(status);
}

void TVerdaControllerLayerServices::SetDisengageAlarmState(int state)
{
    if (m_controller.m_disengageAlarm != nullptr)
        m_controller.m_disengageAlarm->SetState(state);
}

void TVerdaControllerLayerServices::OnGPSSpeed(float speed, bool moving)
{
    // The speed manager gets the value times 3.6, the factor from metres per second to kilometres
    // per hour, so 2.5 arrives as 9. The radar output below gets the unconverted speed. Each of
    // the two is served even if the other is absent.
    if (m_controller.m_speedManager != nullptr)
        m_controller.m_speedManager->SetGPSSpeed(speed * 3.6f, moving);
    if (m_controller.m_radarOutput != nullptr)
        m_controller.m_radarOutput->OnGPSSpeed(speed, moving);
}

void TVerdaControllerLayerServices::SetReuseTowVectors(bool reuse)
{
    // The temporary serves as a handle: what is set through it is meant to be seen by the later
    // calls here, which create temporaries of their own.
    TGlobalVehImplementState().SetReuseTowVectors(reuse);
}

void TVerdaControllerLayerServices::UpdateVehiclePosition(const TWorldPoint &position, const TWorldPoint &heading)
{
    TGlobalVehImplementState().UpdatePosition(position, heading);
}

void TVerdaControllerLayerServices::UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings)
{
    TGlobalVehImplementState().UpdateImplementPosition(heading, rigid, updateHeadings);
}

void TVerdaControllerLayerServices::AddAlarm(TAlarm *alarm)
{
    // Without an alarm manager the alarm is not passed to anyone and the caller is not told, so
    // the pointer stays entirely the caller's concern. The same holds for activating and
    // deactivating.
    if (m_controller.m_alarmManager != nullptr)
        m_controller.m_alarmManager->AddAlarm(alarm);
}

void TVerdaControllerLayerServices::ActivateAlarm(TAlarm *alarm)
{
    if (m_controller.m_alarmManager != nullptr)
        m_controller.m_alarmManager->ActivateAlarm(alarm);
}

void TVerdaControllerLayerServices::DeactivateAlarm(TAlarm *alarm)
{
    if (m_controller.m_alarmManager != nullptr)
        m_controller.m_alarmManager->DeactivateAlarm(alarm);
}

// --- World model ------------------------------------------------------------------------

int TVerdaControllerLayerServices::SendGuidelineToReceiver(QByteArray &basePosition)
{
    // The byte array goes on as a non-const reference, so the controller is able to change the
    // caller's copy.
    return m_controller.SendGuidelineToReceiver(basePosition);
}

bool TVerdaControllerLayerServices::SendPivotToSteering(const TWorldPoint &centre, double radius)
{
    return m_controller.SendPivotToSteering(centre, radius);
}

float TVerdaControllerLayerServices::GetWorkingWidth() const
{
    return TGlobalVehImplementState().GetWorkingWidth();
}

TFeatureManager *TVerdaControllerLayerServices::GetFeatureManager() const
{
    return m_controller.GetFeatureManager();
}

int TVerdaControllerLayerServices::CountRateChannels(const TBaseParamGetter *profile) const
{
    // The channel queries go to static functions that work from the given profile, so they need
    // neither a feature manager nor a running controller, and can be asked about a profile other
    // than the active one.
    return TAppliedRateManager::CountRateChannels(profile);
}

QList<int> TVerdaControllerLayerServices::GetRateChannelList(const TBaseParamGetter *profile,
                                                              bool includeDisabled) const
{
    return TAppliedRateManager::GetRateChannelList(profile, includeDisabled);
}

QList<int> TVerdaControllerLayerServices::GetAuxiliaryChannelList(const TBaseParamGetter *profile,
                                                                   bool includeDisabled) const
{
    return TAppliedRateManager::GetAuxiliaryChannelList(profile, includeDisabled);
}

void TVerdaControllerLayerServices::GetRateUnitInfo(const TBaseParamGetter &profile, int channel,
                                                    const TBaseParamGetter &job, TUnits::TUnitInfo &unit) const
{
    // Without a feature manager unit stays as the caller passed it, and no result reports this.
    // Give it a usable starting value before the call.
    if (TFeatureManager *features = m_controller.GetFeatureManager())
        features->GetRateUnitInfo(profile, channel, job, unit);
}

std::vector<ESectionOperatingState> TVerdaControllerLayerServices::GetSectionOperatingStates(int boom) const
{
    // The lookup has two steps, feature manager and then the logic for this boom, and either may
    // yield null. An empty vector therefore does not tell a missing boom from one that reports no
    // sections.
    TFeatureManager *features = m_controller.GetFeatureManager();
    const TBaseECULogic *logic = features ? features->GetECULogic(boom) : nullptr;
    return logic ? logic->GetSectionOperatingStates() : std::vector<ESectionOperatingState>();
}

// --- Map layers -------------------------------------------------------------------------

bool TVerdaControllerLayerServices::IsGPSTimeValid() const
{
    return m_controller.IsGPSTimeValid();
}

bool TVerdaControllerLayerServices::IsTaskDataEnabled() const
{
    return m_controller.IsTaskDataEnabled();
}

bool TVerdaControllerLayerServices::IsGuidanceSelectionAuto() const
{
    return m_controller.IsGuidanceSelectionAuto();
}

int TVerdaControllerLayerServices::GetOptimalLinesSetting() const
{
    // The leading :: picks the free function. Without it the name would resolve to this member,
    // which would call itself without end.
    return ::GetOptimalLinesSetting();
}

int TVerdaControllerLayerServices::GetViewWidth(int view) const
{
    return m_controller.GetViewWidth(view);
}

int TVerdaControllerLayerServices::GetViewHeight(int view) const
{
    return m_controller.GetViewHeight(view);
}

TMapViewSettings TVerdaControllerLayerServices::GetViewSettings(int view) const
{
    TViewManager *manager = m_controller.GetViewManager();
    // Without a view manager the caller still gets a settings object for the requested view
    // number, built with a null first argument and false as the last.
    return manager ? manager->GetViewSettings(view) : TMapViewSettings(nullptr, view, false);
}

bool TVerdaControllerLayerServices::IsHeadlandEnabled() const
{
    return m_controller.m_headlandManager != nullptr && m_controller.m_headlandManager->IsHeadlandEnabled();
}

TVehImplementState TVerdaControllerLayerServices::GetVehicleImplementState() const
{
    return TGlobalVehImplementState().GetVehicleImplementState();
}

TWorldPoint TVerdaControllerLayerServices::GetVehicleReferencePoint() const
{
    return TGlobalVehImplementState().GetVehicleReferencePoint();
}

bool TVerdaControllerLayerServices::GetLookAheadState(unsigned boom, TVehImplementState &state) const
{
    // False means there is no coordinator, and state is then left as it was. True says only that
    // the coordinator was asked; the boom number is not checked here.
    if (m_controller.m_ascCoordinator == nullptr)
        return false;
    state = m_controller.m_ascCoordinator->GetLookAheadState(boom);
    return true;
}

bool TVerdaControllerLayerServices::HasSteering() const
{
    return m_controller.m_steeringAPI != nullptr;
}

bool TVerdaControllerLayerServices::GetGuidanceLine(int swath, TSegment &line) const
{
    // The null test comes first and stops the evaluation, so without steering line is not touched
    // and the result is false.
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->GetGuidanceLine(swath, line);
}

TSegment TVerdaControllerLayerServices::GetPathEnds(bool firstPair) const
{
    // A default-constructed segment stands for no steering, so a caller that has to tell that from
    // a real path asks HasSteering first.
    return m_controller.m_steeringAPI != nullptr ? m_controller.m_steeringAPI->GetPathEnds(firstPair) : TSegment();
}

bool TVerdaControllerLayerServices::IsCurveComplete() const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->IsCurveComplete();
}

bool TVerdaControllerLayerServices::IsCurveStarted() const
{
    return m_controller.m_steeringAPI != nullptr && m_controller.m_steeringAPI->IsCurveStarted();
}

void TVerdaControllerLayerServices::GetPathPoints(std::vector<TWorldPoint> &points) const
{
    // Without steering the vector is not cleared. A caller that reuses one vector from call to
    // call would keep the earlier points, so it has to empty the vector itself. GetRecordedCurve
    // and GetGuidancePathPoints behave the same way.
    if (m_controller.m_steeringAPI != nullptr)
        m_controller.m_steeringAPI->GetPathPoints(points);
}

void TVerdaControllerLayerServices::GetRecordedCurve(std::vector<TWorldPoint> &points) const
{
    if (m_controller.m_steeringAPI != nullptr)
        m_controller.m_steeringAPI->GetRecordedCurve(points);
}

void TVerdaControllerLayerServices::GetGuidancePathPoints(int swath, std::vector<TWorldPoint> &points,
                                                          bool trim) const
{
    if (m_controller.m_steeringAPI != nullptr)
        m_controller.m_steeringAPI->GetGuidancePathPoints(swath, points, trim);
}

bool TVerdaControllerLayerServices::HasControlledTraffic() const
{
    return m_controller.m_controlledTrafficManager != nullptr;
}

bool TVerdaControllerLayerServices::IsControlledTrafficEnabled() const
{
    return m_controller.m_controlledTrafficManager != nullptr && m_controller.m_controlledTrafficManager->IsEnabled();
}

int TVerdaControllerLayerServices::GetSelectedLineIndex() const
{
    // -1 is the answer without a controlled traffic manager, so test for it before using the
    // result as an index.
    return m_controller.m_controlledTrafficManager != nullptr
        ? m_controller.m_controlledTrafficManager->GetSelectedLineIndex()
        : -1;
}

int TVerdaControllerLayerServices::GetSelectedLineGlobalIndex() const
{
    // The fallback is read from SLineRef::None() and not written as a number, so it follows that
    // definition if it changes. The value is a global index and must not be mixed with the one
    // from GetSelectedLineIndex. The locked line below uses the same fallback.
    return m_controller.m_controlledTrafficManager != nullptr
        ? m_controller.m_controlledTrafficManager->GetSelectedLine().globalIndex
        : SLineRef::None().globalIndex;
}

int TVerdaControllerLayerServices::GetLockedLineGlobalIndex() const
{
    return m_controller.m_controlledTrafficManager != nullptr
        ? m_controller.m_controlledTrafficManager->GetLockedLine().globalIndex
        : SLineRef::None().globalIndex;
}

void TVerdaControllerLayerServices::GetRenderableLines(std::vector<std::vector<TWorldPoint>> &lines,
                                                       std::vector<QColor> &colors) const
{
    // Lines and colours are handed over for filling in one call; without a manager both keep their
    // earlier contents.
    if (m_controller.m_controlledTrafficManager != nullptr)
        m_controller.m_controlledTrafficManager->GetRenderableLines(lines, colors);
}

std::optional<TColorMapper> TVerdaControllerLayerServices::GetColorMapping(int view, int channel,
                                                                          ECoverageDisplayType displayType) const
{
    TColorManager *colors = m_controller.GetColorManager();
    TViewManager *views = m_controller.GetViewManager();
    // Both managers are needed, one for the colours and one to translate the view number. An empty
    // optional means that no mapping could be looked up, which the caller has to handle before
    // using a colour.
    if (colors == nullptr || views == nullptr)
        return std::nullopt;
    // The view number is translated by MapViewIndex first; passing view straight to the colour
    // manager would skip that step.
    return colors->GetColorMapping(views->MapViewIndex(view), channel, displayType);
}

// Tells only whether a boundary controller exists, not whether it holds a boundary. Use
// GetBoundaryIds to find out if there are any.
bool TVerdaControllerLayerServices::HasBoundaries() const
{
    return BoundaryControllerPtr != nullptr;
}

std::vector<int> TVerdaControllerLayerServices::GetBoundaryIds() const
{
    // An empty list covers both a missing controller and a controller without boundaries. The
    // other boundary lists below follow the same pattern, so callers can loop over the result
    // without a test of their own.
    return BoundaryControllerPtr ? BoundaryControllerPtr->GetBoundaryIds() : std::vector<int>();
}

std::vector<std::vector<TWorldPoint>> TVerdaControllerLayerServices::GetBoundaryRings() const
{
    return BoundaryControllerPtr ? BoundaryControllerPtr->GetBoundaryRings() : std::vector<std::vector<TWorldPoint>>();
}

std::vector<std::vector<TWorldPoint>> TVerdaControllerLayerServices::GetInactiveBoundaries() const
{
    return BoundaryControllerPtr ? BoundaryControllerPtr->GetInactiveBoundaries()
                                 : std::vector<std::vector<TWorldPoint>>();
}

std::vector<TWorldPoint> TVerdaControllerLayerServices::GetPartialBoundaryPoints() const
{
    return BoundaryControllerPtr ? BoundaryControllerPtr->GetPartialBoundaryPoints() : std::vector<TWorldPoint>();
}

std::vector<TWorldPoint> TVerdaControllerLayerServices::GetPartialBoundaryTail() const
{
    return BoundaryControllerPtr ? BoundaryControllerPtr->GetPartialBoundaryTail() : std::vector<TWorldPoint>();
}

bool TVerdaControllerLayerServices::IsBoundaryOffsetPreviewActive() const
{
    return BoundaryControllerPtr && BoundaryControllerPtr->IsOffsetPreviewActive();
}

bool TVerdaControllerLayerServices::GetVehicleBoundaryPoint(TWorldPoint &point) const
{
    // On false, point keeps its earlier value, so the result has to be tested before point is
    // used.
    if (!BoundaryControllerPtr)
        return false;
    point = BoundaryControllerPtr->GetVehicleBoundaryPoint().point;
    return true;
}

bool TVerdaControllerLayerServices::GetBoundaryAttributes(int id, TFieldBoundaryAttributes &attributes,
                                                          double &area) const
{
    // False stands for a missing controller only. An id the controller does not know is not
    // noticed here, so true is no proof that the boundary exists.
    if (!BoundaryControllerPtr)
        return false;
    attributes = BoundaryControllerPtr->GetBoundaryAttributes(id);
    area = BoundaryControllerPtr->GetBoundaryArea(id);
    return true;
}

std::vector<std::vector<TWorldPoint>> TVerdaControllerLayerServices::CopyHeadlandPolygons() const
{
    if (!BoundaryControllerPtr)
        return {};
    const TBoundaryInclusionRegionCache *cache = BoundaryControllerPtr->GetInclusionRegionCache();
    // The read lock keeps writers that use the same lock out during the copy. The return value is
    // built before locker is destroyed, so the caller gets its own polygons and needs no lock
    // afterwards.
    QReadLocker locker(&cache->GetLock());
    return cache->CopyHeadlandPolygons();
}

bool TVerdaControllerLayerServices::UseBoundaryRegions(
    const std::function<void(const TCelledQuadBuffer *headland, const TCelledQuadBuffer *limit, bool limitInForce)>
        &use) const
{
    if (!BoundaryControllerPtr)
        return false;
    const TBoundaryInclusionRegionCache *cache = BoundaryControllerPtr->GetInclusionRegionCache();
    // The callback runs while the read lock is held, so both regions and the flag belong to the
    // same state of the cache. The pointers are meant for use inside the callback and must not be
    // kept. The callback must not ask for the write lock, which would block on the read lock held
    // here, and should be short because writers wait for it. When there is no boundary controller
    // it is not called at all.
    QReadLocker locker(&cache->GetLock());
    use(cache->GetHeadlandRegion(), cache->GetLimitRegion(), cache->IsLimitInForce());
    return true;
}

TVRCThread *TVerdaControllerLayerServices::PrescriptionThread() const
{
    // Looked up on each call and not stored, so a feature manager or thread that appears or goes
    // away later is noticed at the next request. The channel queries below go through here and
    // have to expect null.
    TFeatureManager *features = m_controller.GetFeatureManager();
    return features ? features->GetVRCThread() : nullptr;
}

bool TVerdaControllerLayerServices::HasPrescriptionThread() const
{
    return PrescriptionThread() != nullptr;
}

int TVerdaControllerLayerServices::GetChannelSourceType(int channel) const
{
    TVRCThread *thread = PrescriptionThread();
    // 0 is also the answer without a thread, so ask HasPrescriptionThread where the difference
    // matters. The column query below uses -1 for this case.
    return thread ? thread->GetChannelSourceType(channel) : 0;
}

int TVerdaControllerLayerServices::GetChannelRateColumn(int channel) const
{
    TVRCThread *thread = PrescriptionThread();
    return thread ? thread->GetChannelRateColumn(channel) : -1;
}

TDbfFileProxy *TVerdaControllerLayerServices::GetChannelDbfProxy(int channel) const
{
    TVRCThread *thread = PrescriptionThread();
    return thread ? thread->GetChannelDbfProxy(channel) : nullptr;
}

TShapeFileProxy *TVerdaControllerLayerServices::GetChannelShapeFile(int channel) const
{
    TVRCThread *thread = PrescriptionThread();
    return thread ? thread->GetChannelShapeFile(channel) : nullptr;
}

QPair<double, double> TVerdaControllerLayerServices::GetChannelIsoXmlRateRange(int channel) const
{
    TVRCThread *thread = PrescriptionThread();
    // The default pair is 0 and 0, a range of no width. Code that scales by maximum minus minimum
    // has to expect a difference of zero.
    return thread ? thread->GetChannelIsoXmlRateRange(channel) : QPair<double, double>();
}

const QRectF *TVerdaControllerLayerServices::GetTreatmentBounds()
{
    TVRCThread *thread = PrescriptionThread();
    return thread ? thread->GetTreatmentBounds() : nullptr;
}

// Only queues the work and returns; the image comes later through the ImageLoaded signal. Without
// a thread nothing is queued and the layer gets no signal, so a caller must not wait for one.
void TVerdaControllerLayerServices::RequestPrescriptionImage(TVRCShapeFileLayer *layer, unsigned rateIndex,
                                                             const QColor &colour, int width, int height)
{
    TVRCThread *thread = PrescriptionThread();
    if (!thread)
        return;
    // Removing the connection first keeps it single. Without this step three requests from one
    // layer would leave three connections, and one loaded image would run the slot three times.
    // The connection stays after the image has arrived, so the layer also hears ImageLoaded when
    // another layer made the request.
    QObject::disconnect(thread, &TVRCThread::ImageLoaded, layer, &TVRCShapeFileLayer::OnImageLoaded);
    QObject::connect(thread, &TVRCThread::ImageLoaded, layer, &TVRCShapeFileLayer::OnImageLoaded);
    // The slot is found by name at run time, so the compiler does not notice if OnLoadImage is
    // renamed or its parameters change; name, order and types have to be kept in step by hand. The
    // queued call copies the arguments and runs in the thread that the TVRCThread object belongs
    // to.
    QMetaObject::invokeMethod(thread, "OnLoadImage", Qt::QueuedConnection, Q_ARG(const unsigned int, rateIndex),
                              Q_ARG(const QColor, colour), Q_ARG(const int, width), Q_ARG(const int, height),
                              Q_ARG(double, 1.0));
}

// Regroups the totals from one list per device into device name, then DDI, then a list of entries.
// For example, two totals with DDI 7 and one with DDI 9 under one device become two groups,
// holding two entries and one.
TDeviceTotals TVerdaControllerLayerServices::GetReportDeviceTotals(const TC::Task_data::Elements::Client::Task &task) const
{
    TDeviceTotals byDdi;
    const TTaskDataHelper::TDeviceTotalsMap totals = TTaskDataHelper::GetDeviceTotals(task, {});
    for (auto device = totals.cbegin(); device != totals.cend(); ++device) {
        // Only the name is used as the key, so devices that share a name are merged and their
        // totals end up in the same groups. The entry is created here even if the device has no
        // totals.
        auto &ddis = byDdi[device.key().Name];
        for (const TTaskDataHelper::SDeviceTotal &total : device.value())
            ddis[total.Ddi].push_back({total.Ddi, total.Title, total.Value});
    }
    return byDdi;
}

QList<TFlagPoint> TVerdaControllerLayerServices::GetFlagPoints() const
{
    return TFlagPointManager::Instance()->m_FlagPoints.GetFlagPoints();
}

QList<QImage> TVerdaControllerLayerServices::GetFlagPointIcons() const
{
    return TFlagPointManager::Instance()->GetFlagPointIcons();
}

void TVerdaControllerLayerServices::ConnectSceneCoordinator(TSceneCoordinator *coordinator)
{
    // The boundary controller has to exist before this call: without it nothing is connected, and
    // nothing here tries again later. A second call for the same coordinator would add every
    // connection again and run each slot twice per signal.
    if (!BoundaryControllerPtr)
        return;
    QObject::connect(BoundaryControllerPtr, &TBoundaryController::ActiveBoundaryChanged, coordinator,
                     &TSceneCoordinator::OnActiveBoundaryChanged);
    QObject::connect(BoundaryControllerPtr, &TBoundaryController::InactiveBoundaryChanged, coordinator,
                     &TSceneCoordinator::OnInactiveBoundariesChanged);
    QObject::connect(BoundaryControllerPtr, &TBoundaryController::PartialBoundaryTailChanged, coordinator,
                     &TSceneCoordinator::OnPartialBoundaryTailChanged);
    TBoundaryInclusionRegionCache *cache = BoundaryControllerPtr->GetInclusionRegionCache();
    // One signal drives two slots. Qt calls slots in the order they were connected, so within one
    // thread the headland layer is updated before the swath info layer.
    QObject::connect(cache, &TBoundaryInclusionRegionCache::HeadlandChanged, coordinator,
                     &TSceneCoordinator::UpdateHeadlandLayer);
    QObject::connect(cache, &TBoundaryInclusionRegionCache::HeadlandChanged, coordinator,
                     &TSceneCoordinator::UpdateSwathInfoLayer);
}

void TVerdaControllerLayerServices::ConnectCurveLayer(TCurveLayer *layer)
{
    // The controller is a reference and needs no null test, unlike the managers used by the other
    // connecting methods.
    QObject::connect(&m_controller, &TVerdaController::ResetCurveLayerMarkers, layer,
                     &TCurveLayer::OnResetCurveLayerMarkers);
}

// The controlled traffic manager must already exist; otherwise the layer stays unconnected and
// gets no end points from later updates.
void TVerdaControllerLayerServices::ConnectLineNumbersLayer(TControlledTrafficShapefileLineNumbersLayer *layer)
{
    // Direct: the slot runs in the manager's thread and takes the layer's mutex there.
    if (m_controller.m_controlledTrafficManager != nullptr)
        QObject::connect(m_controller.m_controlledTrafficManager, &TControlledTrafficManager::UpdateLineEndPoints,
                         layer, &TControlledTrafficShapefileLineNumbersLayer::OnUpdateLineEndPoints,
                         Qt::DirectConnection);
}

// --- Land-levelling layers ----------------------------------------------------------------

std::vector<TLLBenchmark> TVerdaControllerLayerServices::GetBenchmarks() const
{
    // The adapter is used without a null test here and in the methods that follow, so Instance()
    // has to yield an object whenever a levelling layer asks.
    return TLLAdapter::Instance()->GetBenchmarks();
}

std::vector<QImage> TVerdaControllerLayerServices::GetBenchmarkIcons() const
{
    return TLLAdapter::Instance()->GetBenchmarkIcons();
}

std::vector<QImage> TVerdaControllerLayerServices::GetTopopointIcons() const
{
    return TLLAdapter::Instance()->GetTopopointIcons();
}

std::vector<TWorldPoint> TVerdaControllerLayerServices::GetTopopoints(bool perimeter) const
{
    return TLLAdapter::Instance()->GetTopopoints(perimeter);
}

void TVerdaControllerLayerServices::GetCutFillGrid(std::vector<TWorldPoint> &points,
                                                   std::vector<double> &elevations) const
{
    TLLAdapter::Instance()->GetCutFillGrid(points, elevations);
}

void TVerdaControllerLayerServices::GetCutFillContours(std::vector<TWorldPoint> &points,
                                                       std::vector<TLLContourSegment> &lines) const
{
    TLLAdapter::Instance()->GetCutFillContours(points, lines);
}

std::vector<std::vector<TWorldPoint>> TVerdaControllerLayerServices::GetPerimeters() const
{
    return TLLAdapter::Instance()->GetPerimeters();
}

void TVerdaControllerLayerServices::GetImplementPosition(bool first, TLLPosition &position)
{
    // The result is written into position by the adapter; first is passed on unchanged and selects
    // which position is wanted.
    TLLAdapter::Instance()->GetImplementPosition(first, position);
}

// The overload is chosen by the static type of the pointer, so a layer must be passed as its own
// class and not as a base class. Connections are not unique: call this once per layer, or its
// slots run several times per signal.
void TVerdaControllerLayerServices::ConnectLevellingLayer(TLLBenchmarkLayer *layer)
{
    TLLAdapter *adapter = TLLAdapter::Instance();
    QObject::connect(adapter, &TLLAdapter::InitializeLayersSignal, layer, &TLLBenchmarkLayer::InitializeLayersSlot);
    QObject::connect(adapter, &TLLAdapter::BenchmarksChangedSignal, layer, &TLLBenchmarkLayer::BenchmarksChangedSlot);
}

// Points, contour lines and elevation offset each have their own signal and slot, so a change to
// one can be handled without the others. A new kind of cut and fill change needs its own
// connection here.
void TVerdaControllerLayerServices::ConnectLevellingLayer(TLLCutFillLayer *layer)
{
    TLLAdapter *adapter = TLLAdapter::Instance();
    QObject::connect(adapter, &TLLAdapter::InitializeLayersSignal, layer, &TLLCutFillLayer::InitializeLayersSlot);
    QObject::connect(adapter, &TLLAdapter::CutFillPointsChangedSignal, layer,
                     &TLLCutFillLayer::CutFillPointsChangedSlot);
    QObject::connect(adapter, &TLLAdapter::CutFillContourLinesChangedSignal, layer,
                     &TLLCutFillLayer::CutFillContourLinesChangedSlot);
    QObject::connect(adapter, &TLLAdapter::ElevationOffsetForCutFillLayerChangedSignal, layer,
                     &TLLCutFillLayer::ElevationOffsetChangedSlot);
}

void TVerdaControllerLayerServices::ConnectLevellingLayer(TLLImplementLayer *layer)
{
    TLLAdapter *adapter = TLLAdapter::Instance();
    QObject::connect(adapter, &TLLAdapter::InitializeLayersSignal, layer, &TLLImplementLayer::InitializeLayersSlot);
    QObject::connect(adapter, &TLLAdapter::NewSurfaceABPointsSignal, layer,
                     &TLLImplementLayer::NewSurfaceABPointsSlot);
}

// This is the one levelling layer that is not connected to InitializeLayersSignal; it hears only
// of changed perimeters, so it must not count on the initialising signal the others get.
void TVerdaControllerLayerServices::ConnectLevellingLayer(TLLPerimeterLayer *layer)
{
    QObject::connect(TLLAdapter::Instance(), &TLLAdapter::PerimetersChangedSignal, layer,
                     &TLLPerimeterLayer::PerimetersChangedSlot);
}

void TVerdaControllerLayerServices::ConnectLevellingLayer(TLLTopopointsLayer *layer)
{
    TLLAdapter *adapter = TLLAdapter::Instance();
    QObject::connect(adapter, &TLLAdapter::InitializeLayersSignal, layer, &TLLTopopointsLayer::InitializeLayersSlot);
    QObject::connect(adapter, &TLLAdapter::TopopointsChangedSignal, layer, &TLLTopopointsLayer::TopopointsChangedSlot);
    // A single added point has its own slot beside the one for a changed set. Both connections are
    // needed, or the layer would miss one of the two kinds of update.
    QObject::connect(adapter, &TLLAdapter::TopopointAddedSignal, layer, &TLLTopopointsLayer::TopopointAddedSlot);
}
