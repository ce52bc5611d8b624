#ifndef TGUIDANCELAYERS_H
#define TGUIDANCELAYERS_H

#include "CurveSegmentVector.h"
#include "TLayer.h"

#include <QImage>

#include <vector>

class QPoint;
class TQuad;
class TSegment;
class TSegmentStrip;
class TSegmentStripF;

// The straight passes of an AB line around the current one, each across the whole
// visible ground, with the A and B markers.
class TABLineLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TABLineLayer(TScene *scene);

    void Render() override;
    ELayerType GetLayerType() const override { return ABLineLayer; }

private:
    void DrawClippedSegment(const TSegment &segment, const QColor &colour, const TQuad &quad);

    QImage m_AMarker;
    QImage m_BMarker;
};

// The curve being recorded or the planned curve path, its markers, a dashed link from
// the curve's end to the vehicle, and the curve of the pass being driven.
class TCurveLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TCurveLayer(TScene *scene);

    void Render() override;
    ELayerType GetLayerType() const override { return CurveLayer; }

    // Each projects the strip, draws it and answers the segments drawn.
    int RenderSegmentStrip(TSegmentStrip &strip);
    int RenderSegmentStripF(TSegmentStripF &strip);

    // A strip choice flips only outside this band of segments drawn in a frame.
    static constexpr int SmoothStripLimit = 990;
    static constexpr int IntegerStripLimit = 1010;
    // Frames the markers of a finished curve stay after its start flag drops, in the
    // controlled-traffic modes.
    static constexpr int MarkerHoldFrames = 50;

public slots:
    void OnResetCurveLayerMarkers();

private:
    // Segments drawn of the recorded curve.
    int DrawRecordedCurve(const std::vector<TWorldPoint> &points, const TQuad &quad);
    int DrawStrips(const std::vector<TWorldPoint> &points);
    void DrawCurveMarkers(const TSegment &segment, bool complete, bool started);

    QImage m_AMarker;
    QImage m_BMarker;
    bool m_MarkersHeld = false;
    int m_MarkerCountdown = 0;
    TCurveSegmentVector m_SwathVector;
    TCurveSegmentVector m_PlannedPathVector;
};

// The circle of the current centre-pivot pass with the passes inside and outside it.
class TPivotLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TPivotLayer(TScene *scene);

    void Render() override;
    ELayerType GetLayerType() const override { return PivotLayer; }

    int RenderSegmentStrip(TSegmentStrip &strip);
};

#endif
