#ifndef TLINESTRINGLAYER_H
#define TLINESTRINGLAYER_H

#include "TClipPlane.h"
#include "TLayer.h"
#include "TLineString.h"

#include <QColor>
#include <QMap>
#include <QTransform>

#include <utility>
#include <vector>

class QPointF;
class TScreenLineHandler;

// Sets of polylines of field points: boundaries, the boundary being recorded, the
// headland, controlled-traffic lines. While drawing, each string's simplification tree
// drops the pieces outside the view and draws far pieces as single chords, so the work
// follows the detail on screen rather than the number of points. The same walk finds
// the string nearest a touch.
class TLineStringLayer : public TLayer
{
    Q_OBJECT

public:
    // A layer that is not pickable never reports a hit.
    TLineStringLayer(TScene *scene, ELayerType type, bool pickable);

    // Replaces every string. Closed strings get their first point repeated at the end
    // unless it is there already. Without ids the ids are the positions.
    void SetLineStrings(const std::vector<std::vector<TWorldPoint>> &strings, bool close,
                        const std::vector<unsigned> &ids);
    // Replaces the points of one string; a position beyond the last changes nothing.
    void UpdateLineString(unsigned position, const std::vector<TWorldPoint> &points, bool close);
    // Colours by position; a colour without alpha hides its string.
    void SetColors(const std::vector<QColor> &colours);
    // Colours by position over the per-string ones; a later record for a position wins.
    void SetColorOverrides(const std::vector<std::pair<int, QColor>> &overrides);
    void SetLineStyle(int width, bool smooth);

    void Render() override;
    ELayerType GetLayerType() const override { return m_LayerType; }
    bool Pick(int x, int y, float radius, TPickResult &result) override;
    void Highlight(const TPickResult &result) override;
    void ClearHighlight() override;

private:
    struct SProjected;
    struct SSpan;

    // The planes through the world points of the screen rectangle's corners.
    void ComputeClipPlanes(TClipPlane planes[4], int x0, int x1, int y0, int y1) const;
    void DrawLineString(const TLineString &string, const TClipPlane planes[4], TScreenLineHandler &handler);

    static TLineString BuildLineString(const std::vector<TWorldPoint> &points, bool close);
    static std::vector<TSimplificationNode> BuildSimplificationTree(const std::vector<TWorldPoint> &points);
    SProjected Project(const TWorldPoint &point) const;
    static void ClipSegmentToNearPlane(const SProjected &p, const SProjected &q, TScreenLineHandler &handler);
    bool IsHighlighted(int position) const;

    bool m_Pickable;
    ELayerType m_LayerType;
    int m_HighlightedId = -1;
    bool m_Smooth = true;
    int m_Width = 1;
    std::vector<unsigned> m_Ids;
    std::vector<TLineString> m_LineStrings;
    QTransform m_Transform;
    std::vector<QColor> m_Colors;
    QMap<int, QColor> m_ColorOverrides;
};

#endif
