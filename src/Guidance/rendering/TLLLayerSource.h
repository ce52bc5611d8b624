#ifndef TLLLAYERSOURCE_H
#define TLLLAYERSOURCE_H

#include "TWorldPoint.h"

#include <QImage>
#include <QString>

#include <vector>

class TLLBenchmarkLayer;
class TLLCutFillLayer;
class TLLImplementLayer;
class TLLPerimeterLayer;
class TLLTopopointsLayer;

// A surveyed benchmark of the land-levelling plug-in.
struct TLLBenchmark
{
    int id = 0;
    TWorldPoint position;
    QString name;
    QString description;
};

// One cut/fill contour segment of the land-levelling plug-in: the indices of its two end
// points among the contour points, its cut/fill value and the value shown (the value
// less the elevation offset), as the plug-in hands it over.
struct TLLContourSegment
{
    qint32 first = 0;
    qint32 second = 0;
    double value = 0.0;
    double shown = 0.0;
};

// An implement position of the land-levelling plug-in: angles in radians. A value of
// Unset marks it as not given.
struct TLLPosition
{
    static constexpr double Unset = 2e-308;

    double latitude = Unset;
    double longitude = Unset;
    // Kept for the plug-in; the console does not read it.
    double elevation = Unset;
    double heading = Unset;
};

// What the land-levelling layers draw: the survey data the plug-in hands the console,
// each getter a copy taken under the data's lock. The central controller installs it in
// LLLayerSourcePtr while it exists and connects the plug-in's announcements of changes to
// each layer's slots.
class TLLLayerSource
{
public:
    virtual ~TLLLayerSource() = default;

    virtual std::vector<TLLBenchmark> GetBenchmarks() const = 0;
    virtual std::vector<QImage> GetBenchmarkIcons() const = 0;
    virtual std::vector<QImage> GetTopopointIcons() const = 0;
    virtual std::vector<TWorldPoint> GetTopopoints(bool perimeter) const = 0;
    virtual void GetCutFillGrid(std::vector<TWorldPoint> &points, std::vector<double> &elevations) const = 0;
    virtual void GetCutFillContours(std::vector<TWorldPoint> &points, std::vector<TLLContourSegment> &lines) const = 0;
    virtual std::vector<std::vector<TWorldPoint>> GetPerimeters() const = 0;
    virtual void GetImplementPosition(bool first, TLLPosition &position) = 0;

    virtual void ConnectLevellingLayer(TLLBenchmarkLayer *layer) = 0;
    virtual void ConnectLevellingLayer(TLLCutFillLayer *layer) = 0;
    virtual void ConnectLevellingLayer(TLLImplementLayer *layer) = 0;
    virtual void ConnectLevellingLayer(TLLPerimeterLayer *layer) = 0;
    virtual void ConnectLevellingLayer(TLLTopopointsLayer *layer) = 0;
};

extern TLLLayerSource *LLLayerSourcePtr;

#endif
