#ifndef TLAYER_H
#define TLAYER_H

#include <QColor>
#include <QMetaType>
#include <QObject>

#include <atomic>

class TRenderSurface;
class TScene;
class TView;
struct TPickResult;

// One kind of map content drawn into the render surface of a scene. A map view keeps
// one layer per type, and the type is also the draw order: the grid at the bottom, the
// flag points on top. A layer belongs to the thread that renders its scene; only its
// visible flag is set from other threads.
class TLayer : public QObject
{
    Q_OBJECT

public:
    enum ELayerType : int
    {
        GridLayer = 0,
        PrescriptionLayer = 1,
        CoverageLayer = 2,
        ControlledTrafficLinesLayer = 3,
        FieldValueMapLayer = 5,
        InactiveBoundariesLayer = 6,
        ActiveRegionLayer = 7,
        ActiveBoundaryLayer = 8,
        RecordedBoundaryLayer = 9,
        HeadlandLayer = 11,
        ImplementLayer = 12,
        SecondImplementLayer = 13,
        LevellingPerimeterLayer = 14,
        LevellingSurveyPointsLayer = 15,
        LevellingCutFillLayer = 16,
        LevellingBenchmarkLayer = 17,
        LevellingImplementLayer = 18,
        ABLineLayer = 19,
        CurveLayer = 20,
        PivotLayer = 21,
        SwathInfoLayer = 22,
        ControlledTrafficLineNumbersLayer = 23,
        VehicleLayer = 24,
        SecondVehicleLayer = 25,
        FlagPointLayer = 26,
    };

    // The size of a table indexed by layer type.
    static constexpr int LayerTypeCount = 27;

    // Invisible until its owner shows it.
    explicit TLayer(TScene *scene);

    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }
    // The layer's main drawing colour; each layer decides how it uses it.
    void SetColor(const QColor &colour) { m_Color = colour; }
    QColor GetColor() const { return m_Color; }

    // Per-frame preparation, before the scene's view is updated.
    virtual void Update() {}
    // Preparation after the view is updated and before the back image is cleared,
    // which is why they never draw into it.
    virtual void RenderPass1() {}
    virtual void RenderPass2() {}
    // Draws into the new scene from the next pass on.
    virtual void SetScene(TScene *scene);
    // Draws the layer into the back image.
    virtual void Render() = 0;
    virtual ELayerType GetLayerType() const = 0;
    // Whether an item of the layer lies within radius pixels of the screen point.
    virtual bool Pick(int x, int y, float radius, TPickResult &result);
    virtual void Highlight(const TPickResult &result);
    virtual void ClearHighlight();

protected:
    // Per view mode: draw segment strips with the smooth, floating-point strip drawer.
    bool m_SmoothStrips[3] = {true, true, true};
    TScene *m_Scene;
    TView *m_View;
    TRenderSurface *m_Surface;

private:
    std::atomic<bool> m_Visible {false};
    QColor m_Color;
};

Q_DECLARE_METATYPE(TLayer::ELayerType)

#endif
