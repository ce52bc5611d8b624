#ifndef TMAPLAYERSERVICES_H
#define TMAPLAYERSERVICES_H

#include "ECoverageDisplayType.h"
#include "STaskDataTotal.h"
#include "TColorMapper.h"
#include "TFlagPoint.h"
#include "TMapViewSettings.h"
#include "TVehImplementState.h"
#include "TWorldPoint.h"
#include "Task.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>

#include <functional>
#include <optional>
#include <vector>

class TControlledTrafficShapefileLineNumbersLayer;
class TCelledQuadBuffer;
class TCurveLayer;
class TDbfFileProxy;
class TShapeFileProxy;
class TVRCShapeFileLayer;
class QRectF;
struct TFieldBoundaryAttributes;
class TSceneCoordinator;
class TSegment;

// What the map's layers ask of the console's central controller: the console's state,
// the vehicle it keeps, the steering controller's path, the controlled-traffic lines and
// the colour scales. The controller implements it and installs it in MapLayerServicesPtr
// while it exists; without it the layers draw what needs none of it.
class TMapLayerServices
{
public:
    virtual ~TMapLayerServices() = default;

    virtual bool IsGPSTimeValid() const = 0;
    virtual bool IsTaskDataEnabled() const = 0;
    virtual bool IsGuidanceSelectionAuto() const = 0;
    // Which of the AB and curve layers draws the optimal lines: 1 the AB line's.
    virtual int GetOptimalLinesSetting() const = 0;
    // The driver sits facing backwards at that heading.
    virtual bool IsReverseStationReady(float heading) = 0;
    virtual int GetViewWidth(int view) const = 0;
    virtual int GetViewHeight(int view) const = 0;
    // The map view's settings, read through the view manager's mapping of the view.
    virtual TMapViewSettings GetViewSettings(int view) const = 0;
    // False without a headland manager.
    virtual bool IsHeadlandEnabled() const = 0;

    // The vehicle and implement as the console keeps them.
    virtual TVehImplementState GetVehicleImplementState() const = 0;
    virtual TWorldPoint GetVehicleReferencePoint() const = 0;
    // The section control's look-ahead state of the boom; false without section control.
    virtual bool GetLookAheadState(unsigned boom, TVehImplementState &state) const = 0;

    // The steering controller's path: false or empty while there is no steering link.
    virtual bool HasSteering() const = 0;
    virtual bool GetGuidanceLine(int swath, TSegment &line) const = 0;
    virtual TSegment GetPathEnds(bool firstPair) const = 0;
    virtual bool IsCurveComplete() const = 0;
    virtual bool IsCurveStarted() const = 0;
    virtual bool SteeringHasPath() const = 0;
    virtual void GetPathPoints(std::vector<TWorldPoint> &points) const = 0;
    virtual void GetRecordedCurve(std::vector<TWorldPoint> &points) const = 0;
    virtual void GetGuidancePathPoints(int swath, std::vector<TWorldPoint> &points, bool trim) const = 0;

    // The controlled-traffic lines; HasControlledTraffic answers whether the console
    // has the manager at all, IsControlledTrafficEnabled whether it is on.
    virtual bool HasControlledTraffic() const = 0;
    virtual bool IsControlledTrafficEnabled() const = 0;
    virtual int GetSelectedLineIndex() const = 0;
    virtual int GetSelectedLineGlobalIndex() const = 0;
    virtual int GetLockedLineGlobalIndex() const = 0;
    virtual void GetRenderableLines(std::vector<std::vector<TWorldPoint>> &lines,
                                    std::vector<QColor> &colors) const = 0;

    // The colour scale of the map view's channel; none without colour and view managers.
    virtual std::optional<TColorMapper> GetColorMapping(int view, int channel,
                                                        ECoverageDisplayType displayType) const = 0;

    // The field boundaries and the regions derived from them; false or empty without a
    // boundary controller.
    virtual bool HasBoundaries() const = 0;
    virtual std::vector<int> GetBoundaryIds() const = 0;
    virtual std::vector<std::vector<TWorldPoint>> GetBoundaryRings() const = 0;
    virtual std::vector<std::vector<TWorldPoint>> GetInactiveBoundaries() const = 0;
    virtual std::vector<TWorldPoint> GetPartialBoundaryPoints() const = 0;
    virtual std::vector<TWorldPoint> GetPartialBoundaryTail() const = 0;
    virtual bool IsBoundaryOffsetPreviewActive() const = 0;
    virtual bool GetVehicleBoundaryPoint(TWorldPoint &point) const = 0;
    virtual bool GetBoundaryAttributes(int id, TFieldBoundaryAttributes &attributes, double &area) const = 0;
    // The headland's polygons, copied under the region cache's lock.
    virtual std::vector<std::vector<TWorldPoint>> CopyHeadlandPolygons() const = 0;
    // Calls use with the headland and limit regions (either may be null) and whether the
    // limit is in force, holding the region cache's lock for reading meanwhile.
    virtual bool UseBoundaryRegions(
        const std::function<void(const TCelledQuadBuffer *headland, const TCelledQuadBuffer *limit, bool limitInForce)>
            &use) const = 0;

    // The prescription maps' thread: false, 0, -1 or null while there is none.
    virtual bool HasPrescriptionThread() const = 0;
    virtual int GetChannelSourceType(int channel) const = 0;
    virtual int GetChannelRateColumn(int channel) const = 0;
    virtual TDbfFileProxy *GetChannelDbfProxy(int channel) const = 0;
    virtual TShapeFileProxy *GetChannelShapeFile(int channel) const = 0;
    virtual QPair<double, double> GetChannelIsoXmlRateRange(int channel) const = 0;
    virtual const QRectF *GetTreatmentBounds() = 0;
    // Asks the thread for the task's rate image, which reaches the layer's OnImageLoaded.
    virtual void RequestPrescriptionImage(TVRCShapeFileLayer *layer, unsigned rateIndex, const QColor &colour,
                                          int width, int height) = 0;

    // The totals the task's devices logged, per device name and DDI, as the job report
    // lays them out; empty without task data.
    virtual TDeviceTotals GetReportDeviceTotals(const TC::Task_data::Elements::Client::Task &task) const = 0;

    // The flag points and their icons, by kind.
    virtual QList<TFlagPoint> GetFlagPoints() const = 0;
    virtual QList<QImage> GetFlagPointIcons() const = 0;

    // The controller's signals that layers follow, connected by the controller.
    virtual void ConnectSceneCoordinator(TSceneCoordinator *coordinator) = 0;
    virtual void ConnectCurveLayer(TCurveLayer *layer) = 0;
    virtual void ConnectLineNumbersLayer(TControlledTrafficShapefileLineNumbersLayer *layer) = 0;
};

extern TMapLayerServices *MapLayerServicesPtr;

#endif
