#ifndef TIMPLEMENTLAYER_H
#define TIMPLEMENTLAYER_H

#include "TLayer.h"
#include "TVehImplementState.h"
#include "TWorldPoint.h"

#include <QColor>
#include <QVector>

class QPointF;

// What the vehicle pulls or carries: per implement a hitch line from the element before
// it, a grey box for a cart or tank in between, and for the last implement its boom,
// split into sections coloured by what each section does, with an offset link when the
// boom sits far to one side. While the boundary offset window is open the vehicle's
// other booms are outlined in grey. Drawn in every view mode.
class TImplementLayer : public TLayer
{
    Q_OBJECT

public:
    // type: ImplementLayer for the vehicle's implement, SecondImplementLayer for the
    // faint one of the second vehicle.
    TImplementLayer(TScene *scene, int viewIndex, ELayerType type);

    void SetVehicleState(const TVehImplementState &state);
    // The widths of the sections of the boom shown, in order.
    void SetSections(const QVector<float> &widths, int boom);
    int GetBoomIndex() const { return m_BoomIndex; }
    // Kept at half opacity.
    void SetCrossHairsColor(const QColor &colour);
    // The opacity (0 to 255) of everything the layer fills.
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    // Shows the vehicle's other booms.
    void SetShowBoundaryOffsetMarker(bool show) { m_ShowOtherBooms = show; }

    void Render() override;
    ELayerType GetLayerType() const override { return m_LayerType; }
    const QVector<float> &GetSectionWidths() const { return m_SectionWidths; }

private:
    // A boom's size and its offset from the implement point, from the implement profile.
    struct SBoom
    {
        float width;
        float length;
        // x back along the implement, y across it.
        TWorldPoint offset;
    };
    // Corners of a boom's rectangle behind the implement point e, direction f and half
    // normal h: r0 and r3 on one side, r1 and r2 on the other.
    struct SBoomCorners
    {
        TWorldPoint r[4];
    };

    static SBoom BoomAt(int boom);
    static SBoomCorners BoomCorners(const SBoom &boom, const TWorldPoint &e, const TWorldPoint &f,
                                    const TWorldPoint &h);
    static float GetLineWidth() { return 2.0f; }
    QColor WithAlpha(QColor colour) const;

    void DrawOtherBooms(const TWorldPoint &e, const TWorldPoint &f, const TWorldPoint &h);
    void DrawHitchLine(TWorldPoint from, TWorldPoint to);
    void DrawThickLines(const TWorldPoint *points, int count);
    void DrawFilled(const QColor &fill, const TWorldPoint *points, int count, double outlineWidth);
    void DrawBoom(const SBoom &boom, const TWorldPoint &hitch, const TWorldPoint &e, const TWorldPoint &f,
                  const TWorldPoint &h, bool front);
    void DrawSections(const TWorldPoint &p0, const TWorldPoint &p1, const TWorldPoint &h);
    void DrawCrossHairs(const TWorldPoint &centre, const TWorldPoint &f, const TWorldPoint &h);

    QColor m_CrossHairsColor {255, 255, 255, 255};
    int m_BoomIndex = 0;
    QVector<float> m_SectionWidths;
    bool m_ShowOtherBooms = false;
    TVehImplementState m_State;
    TWorldPoint m_HeadingVector;
    TWorldPoint m_ImplementPoints[2];
    TWorldPoint m_ImplementDirections[2];
    TWorldPoint m_ControlPoints[2];
    ELayerType m_LayerType;
    float m_Alpha = 0.0f;
};

#endif
