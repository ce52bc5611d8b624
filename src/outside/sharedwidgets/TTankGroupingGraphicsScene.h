#ifndef TTANKGROUPINGGRAPHICSSCENE_H
#define TTANKGROUPINGGRAPHICSSCENE_H

#include <QGraphicsScene>

class QPixmap;
class TGraphicsTankItem;

// The scene of the tank grouping picture. In edit mode a press on a movable tank starts
// a drag of it, each move tells which tank lies under the dragged one (its centre) and
// the release which tank it was dropped on. Outside edit mode the tanks stay put.
class TTankGroupingGraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit TTankGroupingGraphicsScene(QObject *parent = nullptr);

    void SetEditModeEnabled(bool enabled) { m_EditMode = enabled; }
    bool IsEditModeEnabled() const { return m_EditMode; }

signals:
    void TankMoveStarted(int tankId);
    // The tank under the dropped one; -1 for none.
    void TankMoveFinished(int tankUnderneathId);
    // The tank under the dragged one and the image it shows; -1 and null for none.
    void TankMoved(int overlappedTankId, QPixmap *image);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    TGraphicsTankItem *TankAt(const QPointF &point, const TGraphicsTankItem *except) const;
    TGraphicsTankItem *TankUnderDragged() const;

    bool m_EditMode = false;
    TGraphicsTankItem *m_Dragged = nullptr;
};

#endif
