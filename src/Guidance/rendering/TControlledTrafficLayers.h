#ifndef TCONTROLLEDTRAFFICLAYERS_H
#define TCONTROLLEDTRAFFICLAYERS_H

#include "TLineStringLayer.h"

#include <QImage>
#include <QMutex>
#include <QPair>
#include <QRect>
#include <QVector>

#include <memory>
#include <vector>

// The controlled-traffic lines of the manager: the selected line in green and the line
// guided along in the track colour. A line cannot be picked while the guidance line is
// chosen automatically.
class TControlledTrafficShapefileLayer : public TLineStringLayer
{
    Q_OBJECT

public:
    explicit TControlledTrafficShapefileLayer(TScene *scene);

    void Render() override;
    // The text of a picked line is its number, the global index plus 1.
    bool Pick(int x, int y, float radius, TPickResult &result) override;
};

// A number label at both ends of every controlled-traffic line. Labels never cover each
// other; those shown in the last frame keep their place, and the selected line's labels
// are drawn on top of all. The manager hands the end points over from its own thread;
// the rendering thread never waits for it and skips the labels of a frame while it
// writes.
class TControlledTrafficShapefileLineNumbersLayer : public TLayer
{
    Q_OBJECT

public:
    TControlledTrafficShapefileLineNumbersLayer(TScene *scene, bool isMiniView);
    ~TControlledTrafficShapefileLineNumbersLayer() override;

    void Render() override;
    ELayerType GetLayerType() const override { return ControlledTrafficLineNumbersLayer; }

    // The template a line's ordinary or selected label is made from, by global index.
    static QString TemplateName(int globalIndex, bool selected);
    // Whether the start or end label of a line was placed in the last frame.
    bool IsLabelDrawn(int line, bool start) const;
    int GetLineCount() const;

    static constexpr int GridColumns = 1024;
    static constexpr int GridRows = 768;
    // Last frame's labels keep their place while they overlap others by up to this.
    static constexpr int KeepMargin = 5;

public slots:
    // One pair per line by global index: its first and its last point.
    void OnUpdateLineEndPoints(QVector<QPair<TWorldPoint, TWorldPoint>> endPoints);

private:
    using TLabel = std::shared_ptr<const QImage>;

    void ResizeLabels(int count);
    static QImage MakeLabel(int globalIndex, bool selected);
    void PlaceLabels(bool fresh);
    QRect LabelRect(const TWorldPoint &point, const QImage &image) const;
    bool TryLabel(const QRect &rect, const QImage &image, int margin, bool forced);
    bool IsOccupied(const QRect &rect) const;
    void MarkOccupied(const QRect &rect);
    void ClearGrid();

    // Both ends show the same image of a line: the two vectors share it, so it is
    // freed once, when the last of them lets go.
    std::vector<TLabel> m_StartLabels;
    std::vector<TWorldPoint> m_StartPoints;
    std::vector<TLabel> m_EndLabels;
    std::vector<TWorldPoint> m_EndPoints;
    int m_SelectedIndex = -1;
    QImage m_SelectedLabel;
    std::vector<bool> m_Grid;
    QVector<bool> m_StartDrawn;
    QVector<bool> m_EndDrawn;
    int m_LastViewMode = -1;
    int m_LineCount = 0;
    bool m_IsMiniView;
    mutable QMutex m_Mutex;
};

#endif
