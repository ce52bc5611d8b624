#ifndef TLLADAPTER_H
#define TLLADAPTER_H

#include "TLLLayerSource.h"
#include "TWorldPoint.h"

#include <QImage>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QTime>

#include <atomic>
#include <vector>

class TAlarmManager;
class TMMIFunctionManager;
class TMenuManager;
class TPanelDockManager;
class TSetupManagerInterface;
class TVehImplementState;
class TVirtualPort;

// The console's side of the land-levelling (scraper) plug-in: the one object through
// which the plug-in reaches the console's services and hands over the survey data the
// map draws. The data is kept under one mutex and every change is announced; the map
// layers copy it out on their own threads. The virtual operations are the plug-in's
// view of the adapter, so their order is part of the interface.
class TLLAdapter : public QObject
{
    Q_OBJECT

public:
    // The process-wide adapter, created on the first call, never deleted.
    static TLLAdapter *Instance();

    virtual QTime GetCurrentTime();
    // Null where the console has no such service.
    virtual TSetupManagerInterface *GetSetupManager();
    virtual TMenuManager *GetMenuManager();
    // 0 without a map canvas.
    virtual int GetRootMenuID();
    virtual TAlarmManager *GetAlarmManager();
    virtual TMMIFunctionManager *GetMMIFunctionManager();
    virtual TPanelDockManager *GetPanelDockManager();
    virtual TVirtualPort *GetVirtualReceiverPort();
    // Whether the operator acknowledged the legal notice; the plug-in waits for it.
    virtual bool IsLegalAcknowledged() const;
    virtual void SetLegalAcknowledged(bool acknowledged);
    // Makes the adapter the benchmark layer's pick handler, hides the console's own
    // implement layer and loads the layers' icons; then tells the layers.
    virtual void InitializeLayers();
    virtual bool IsGPSReferenceAcquired();
    // Latitude and longitude in radians; false, with point unchanged, before the GPS
    // reference point is known.
    virtual bool LatLonToWorldPoint(TWorldPoint &point, double latitude, double longitude);
    virtual float GetHeading();
    virtual void SetImplementPosition(bool first, const TLLPosition &position);
    virtual void GetImplementPosition(bool first, TLLPosition &position);
    virtual void SetBenchmarks(const std::vector<TLLBenchmark> &benchmarks);
    virtual void SetTopopoints(const std::vector<TWorldPoint> &points, bool arePerimeterPoints);
    virtual void AddTopopoint(const TWorldPoint &point, bool isPerimeterPoint);
    virtual void SetCutFillPoints(const std::vector<double> &elevations, const std::vector<TWorldPoint> &points);
    virtual void SetCutFillContourLines(const std::vector<TLLContourSegment> &lines,
                                        const std::vector<TWorldPoint> &points);
    virtual void SetPerimeters(const std::vector<std::vector<TWorldPoint>> &perimeters);
    virtual void SetSurfaceABPoints(const TWorldPoint &pointA, bool isValidPtA, const TWorldPoint &pointB,
                                    bool isValidPtB);
    // Starts the adapter's own vehicle/implement geometry afresh. No lock: called from
    // the plug-in's thread only, as ComputeImplementPosition is.
    virtual void ResetImplementState();
    // Projects a position (degrees) and heading (radians) through the implement
    // geometry; false, with the values unchanged, before ResetImplementState or
    // without the GPS reference point.
    virtual bool ComputeImplementPosition(double &latitude, double &longitude, double &heading, int implement,
                                          bool reset);

    // What the map layers copy out, each under the mutex.
    std::vector<TLLBenchmark> GetBenchmarks() const;
    std::vector<QImage> GetBenchmarkIcons() const;
    std::vector<QImage> GetTopopointIcons() const;
    std::vector<TWorldPoint> GetTopopoints(bool perimeter) const;
    void GetCutFillGrid(std::vector<TWorldPoint> &points, std::vector<double> &elevations) const;
    void GetCutFillContours(std::vector<TWorldPoint> &points, std::vector<TLLContourSegment> &lines) const;
    std::vector<std::vector<TWorldPoint>> GetPerimeters() const;

signals:
    void GPSReferencePointAcquiredSignal();
    void InitializeLayersSignal();
    void BenchmarksChangedSignal();
    void TopopointsChangedSignal(bool arePerimeterPoints);
    void TopopointAddedSignal(TWorldPoint wp, bool isPerimeterPoint);
    void CutFillPointsChangedSignal();
    void CutFillContourLinesChangedSignal();
    void ElevationOffsetForCutFillLayerChangedSignal(double offset);
    void PerimetersChangedSignal();
    void NewSurfaceABPointsSignal(TWorldPoint pointA, bool isValidPtA, TWorldPoint pointB, bool isValidPtB);
    void BenchmarkClickedSignal(int index);
    void PickHandled();

public slots:
    // A pick on the benchmark layer: the benchmark's id is announced when the item is
    // one of them; the pick is reported handled in every case.
    void OnLayerItemPicked(int itemID);

private:
    TLLAdapter();
    ~TLLAdapter() override;

    void ResetStates();

    static QRecursiveMutex m_mutex;

    std::atomic<bool> m_LegalAcknowledged {false};
    std::vector<TLLBenchmark> m_Benchmarks;
    std::vector<TWorldPoint> m_InteriorTopopoints;
    std::vector<TWorldPoint> m_PerimeterTopopoints;
    std::vector<double> m_CutFillGridElevations;
    std::vector<TWorldPoint> m_CutFillGridPoints;
    std::vector<TLLContourSegment> m_CutFillContourLines;
    std::vector<TWorldPoint> m_CutFillContourPoints;
    std::vector<std::vector<TWorldPoint>> m_Perimeters;
    std::vector<QImage> m_BenchmarkIcons;
    std::vector<QImage> m_TopopointIcons;
    // Index 0 is the first position, 1 the second.
    TLLPosition m_ImplementPositions[2];
    TVehImplementState *m_VehImplementState = nullptr;
    bool m_HeadingSeen = false;
};

#endif
