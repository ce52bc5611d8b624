#ifndef TVEHICLELAYER_H
#define TVEHICLELAYER_H

#include "TLayer.h"
#include "TWorldPoint.h"

#include <QColor>
#include <QImage>

class TVehImplementState;

// The vehicle symbol: a two-tone arrowhead pointing the way the operator faces, a
// crosshair at the vehicle's reference point, a drawbar with its hitch box when one is
// configured, and, while the boundary offset window is open, the marker of the point
// where the boundary is recorded. Drawn in every view mode.
class TVehicleLayer : public TLayer
{
    Q_OBJECT

public:
    // type: VehicleLayer for the vehicle itself, SecondVehicleLayer for the faint one.
    TVehicleLayer(TScene *scene, int viewIndex, ELayerType type);

    void SetVehicleState(const TVehImplementState &state);
    // Kept at half opacity.
    void SetCrossHairsColor(const QColor &colour);
    // The opacity (0 to 255) of the arrow.
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    void SetShowBoundaryOffsetMarker(bool show) { m_ShowBoundaryOffsetMarker = show; }

    void Render() override;
    ELayerType GetLayerType() const override { return m_LayerType; }

private:
    void DrawArrow(const TWorldPoint &direction, const TWorldPoint &normal, float width, float rear, float front);
    void DrawCrossHairs(const TWorldPoint &direction, const TWorldPoint &normal, float width);
    void DrawDrawbar(const TWorldPoint &start, const TWorldPoint &direction, const TWorldPoint &normal, float width,
                     float length);
    void DrawBoundaryOffsetMarker();

    QColor m_CrossHairsColor {255, 255, 255, 255};
    QColor m_FillColor;
    ELayerType m_LayerType;
    // The reference point moved by the vehicle type's offset.
    TWorldPoint m_BodyPoint;
    TWorldPoint m_HeadingVector;
    TWorldPoint m_ReferencePoint;
    float m_Alpha = 0.0f;
    bool m_ShowBoundaryOffsetMarker = false;
    QImage m_MarkerImage;
};

#endif
