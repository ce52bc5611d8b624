/*
 * Joins four service interfaces in one final class, so that the GPS classes, the world model and
 * the layers depend on the interface headers and not on the controller's, which is only
 * forward-declared here. The object holds no data of its own beyond a reference to the controller,
 * so what it answers has to be reached from there. Lists and images come back by value or through
 * references the caller supplies, which leaves the caller with its own containers. Single objects
 * such as the receiver or the feature manager come back as plain pointers.
 */
#ifndef TVERDACONTROLLERLAYERSERVICES_H
#define TVERDACONTROLLERLAYERSERVICES_H

#include "TGpsControllerServices.h"
#include "TLLLayerSource.h"
#include "TMapLayerServices.h"
#include "TWorldModelServices.h"

class TVRCThread;
class TVerdaController;

// The central controller's side of what the GPS classes, the world model and the map's
// layers ask of it; the levelling layers' data it takes from the levelling plug-in's
// adapter. A member of the
// controller: Install makes it the route while the controller runs, Clear ends that.
class TVerdaControllerLayerServices final : public TGpsControllerServices,
                                            public TWorldModelServices,
                                            public TMapLayerServices,
                                            public TLLLayerSource
{
public:
    // Only binds the reference, so it can run while the controller is still being built. The route
    // stays as it was until Install is called.
    explicit TVerdaControllerLayerServices(TVerdaController &controller) : m_controller(controller) {}
    // As a member, this object dies after the controller's destructor body has finished and after
    // the members declared below it are gone. Clear therefore must not use any of those. It also
    // has to cope with a route that was never installed or was cleared before.
    ~TVerdaControllerLayerServices() override { Clear(); }
    // A copy would bring one more Clear when it is destroyed. Deleting the copy operations also
    // leaves the class without moves, so the object keeps one address for its whole life.
    TVerdaControllerLayerServices(const TVerdaControllerLayerServices &) = delete;
    TVerdaControllerLayerServices &operator=(const TVerdaControllerLayerServices &) = delete;

    void Install();
    // Leaves a route that another controller installed since.
    void Clear();

    // TGpsControllerServices
    TConnection *ReceiverConnection() const override;
    TConnection *GpsOutputConnection() const override;
    TGPSOutputSend *GpsOutputSend() const override;
    TGPSAPI *GpsReceiver() const override;
    TGPSCoordinator *GpsCoordinator() const override;
    bool IsReverseDetected() const override;
    // Returns nothing in spite of its name: lock and manual are inputs.
    void IsSoftwareReverseTogglePreempted(bool lock, bool manual) override;
    bool IsIntegratedSteeringReceiver(bool checkReady) const override;
    // Not const, unlike IsReverseDetected, so asking may change state. The caller says through
    // toggleAllowed whether a toggle is permitted.
    bool IsDrivingInReverse(bool toggleAllowed) override;
    // One body overrides the function of this signature in two interfaces. If the signature
    // changes in only one of them, this override still matches the other and compiles as an
    // override, while the changed function is left without one here.
    bool IsReverseStationReady(float heading) override;
    void GPSReceiverFirmwareVersionChanged(const QString &version) override;
    void GPSReceiverAlphaFirmwareVersion() override;
    bool IsSteeringLinked() const override;
    bool SteeringReportsOwnEngageState() const override;
    bool SteeringHasPath() const override;
    bool IsSteeringWaylineSynchronized() const override;
    bool GetSteeringEngageConditions(bool *status) const override;
    void SetDisengageAlarmState(int state) override;
    void OnGPSSpeed(float speed, bool moving) override;
    void SetReuseTowVectors(bool reuse) override;
    void UpdateVehiclePosition(const TWorldPoint &position, const TWorldPoint &heading) override;
    void UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings) override;
    void AddAlarm(TAlarm *alarm) override;
    void ActivateAlarm(TAlarm *alarm) override;
    void DeactivateAlarm(TAlarm *alarm) override;

    // TWorldModelServices
    int SendGuidelineToReceiver(QByteArray &basePosition) override;
    bool SendPivotToSteering(const TWorldPoint &centre, double radius) override;
    float GetWorkingWidth() const override;
    TFeatureManager *GetFeatureManager() const override;
    int CountRateChannels(const TBaseParamGetter *profile) const override;
    QList<int> GetRateChannelList(const TBaseParamGetter *profile, bool includeDisabled) const override;
    QList<int> GetAuxiliaryChannelList(const TBaseParamGetter *profile, bool includeDisabled) const override;
    // Takes profile and job by reference, so both must exist, whereas the channel list methods
    // above accept a pointer. The answer goes into unit.
    void GetRateUnitInfo(const TBaseParamGetter &profile, int channel, const TBaseParamGetter &job,
                         TUnits::TUnitInfo &unit) const override;
    std::vector<ESectionOperatingState> GetSectionOperatingStates(int boom) const override;

    // TMapLayerServices (IsReverseStationReady and SteeringHasPath above serve it too)
    bool IsGPSTimeValid() const override;
    bool IsTaskDataEnabled() const override;
    bool IsGuidanceSelectionAuto() const override;
    int GetOptimalLinesSetting() const override;
    int GetViewWidth(int view) const override;
    int GetViewHeight(int view) const override;
    TMapViewSettings GetViewSettings(int view) const override;
    bool IsHeadlandEnabled() const override;
    TVehImplementState GetVehicleImplementState() const override;
    TWorldPoint GetVehicleReferencePoint() const override;
    // boom is unsigned here but signed in GetSectionOperatingStates. A negative "no boom" value
    // must be caught before the call: with 32 bits, -1 would arrive as 4294967295. Test the result
    // before using state.
    bool GetLookAheadState(unsigned boom, TVehImplementState &state) const override;
    bool HasSteering() const override;
    bool GetGuidanceLine(int swath, TSegment &line) const override;
    TSegment GetPathEnds(bool firstPair) const override;
    bool IsCurveComplete() const override;
    bool IsCurveStarted() const override;
    void GetPathPoints(std::vector<TWorldPoint> &points) const override;
    void GetRecordedCurve(std::vector<TWorldPoint> &points) const override;
    void GetGuidancePathPoints(int swath, std::vector<TWorldPoint> &points, bool trim) const override;
    bool HasControlledTraffic() const override;
    bool IsControlledTrafficEnabled() const override;
    int GetSelectedLineIndex() const override;
    int GetSelectedLineGlobalIndex() const override;
    int GetLockedLineGlobalIndex() const override;
    void GetRenderableLines(std::vector<std::vector<TWorldPoint>> &lines, std::vector<QColor> &colors) const override;
    // The optional can be empty, so the caller must test it before taking the mapper out.
    std::optional<TColorMapper> GetColorMapping(int view, int channel,
                                                ECoverageDisplayType displayType) const override;
    bool HasBoundaries() const override;
    std::vector<int> GetBoundaryIds() const override;
    std::vector<std::vector<TWorldPoint>> GetBoundaryRings() const override;
    std::vector<std::vector<TWorldPoint>> GetInactiveBoundaries() const override;
    std::vector<TWorldPoint> GetPartialBoundaryPoints() const override;
    std::vector<TWorldPoint> GetPartialBoundaryTail() const override;
    bool IsBoundaryOffsetPreviewActive() const override;
    bool GetVehicleBoundaryPoint(TWorldPoint &point) const override;
    // Two outputs, attributes and area, with the bool as the sign of whether the id gave them;
    // test it before reading either.
    bool GetBoundaryAttributes(int id, TFieldBoundaryAttributes &attributes, double &area) const override;
    std::vector<std::vector<TWorldPoint>> CopyHeadlandPolygons() const override;
    // The regions are lent to the callback instead of being returned. Code in the callback should
    // finish with both pointers before it returns and not keep them.
    bool UseBoundaryRegions(
        const std::function<void(const TCelledQuadBuffer *headland, const TCelledQuadBuffer *limit, bool limitInForce)>
            &use) const override;
    bool HasPrescriptionThread() const override;
    int GetChannelSourceType(int channel) const override;
    int GetChannelRateColumn(int channel) const override;
    TDbfFileProxy *GetChannelDbfProxy(int channel) const override;
    TShapeFileProxy *GetChannelShapeFile(int channel) const override;
    QPair<double, double> GetChannelIsoXmlRateRange(int channel) const override;
    // Not const, so it cannot be called through a const reference to the interface. The rectangle
    // is read-only for the caller.
    const QRectF *GetTreatmentBounds() override;
    // Returns no image, so the caller cannot draw a result straight after the call.
    void RequestPrescriptionImage(TVRCShapeFileLayer *layer, unsigned rateIndex, const QColor &colour, int width,
                                  int height) override;
    TDeviceTotals GetReportDeviceTotals(const TC::Task_data::Elements::Client::Task &task) const override;
    QList<TFlagPoint> GetFlagPoints() const override;
    QList<QImage> GetFlagPointIcons() const override;
    void ConnectSceneCoordinator(TSceneCoordinator *coordinator) override;
    void ConnectCurveLayer(TCurveLayer *layer) override;
    void ConnectLineNumbersLayer(TControlledTrafficShapefileLineNumbersLayer *layer) override;

    // TLLLayerSource
    std::vector<TLLBenchmark> GetBenchmarks() const override;
    std::vector<QImage> GetBenchmarkIcons() const override;
    std::vector<QImage> GetTopopointIcons() const override;
    std::vector<TWorldPoint> GetTopopoints(bool perimeter) const override;
    void GetCutFillGrid(std::vector<TWorldPoint> &points, std::vector<double> &elevations) const override;
    void GetCutFillContours(std::vector<TWorldPoint> &points, std::vector<TLLContourSegment> &lines) const override;
    std::vector<std::vector<TWorldPoint>> GetPerimeters() const override;
    // The one Get method of the levelling group that is not const; layers need a non-const source
    // to call it.
    void GetImplementPosition(bool first, TLLPosition &position) override;
    // The overload is picked at compile time from the pointer's declared type, not from the object
    // behind it. A literal nullptr would be ambiguous among the five, and a new kind of layer
    // needs an overload of its own.
    void ConnectLevellingLayer(TLLBenchmarkLayer *layer) override;
    void ConnectLevellingLayer(TLLCutFillLayer *layer) override;
    void ConnectLevellingLayer(TLLImplementLayer *layer) override;
    void ConnectLevellingLayer(TLLPerimeterLayer *layer) override;
    void ConnectLevellingLayer(TLLTopopointsLayer *layer) override;

private:
    TVRCThread *PrescriptionThread() const;

    // Constness does not pass through a reference, so the const methods here can still call
    // non-const methods of the controller. The controller must outlive this object.
    TVerdaController &m_controller;
};

#endif
