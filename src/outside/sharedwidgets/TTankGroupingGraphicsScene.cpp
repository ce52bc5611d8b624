/*
 * Adds drag reporting to the ordinary item moving of QGraphicsScene. A press picks the tank and
 * stores it in m_Dragged, moves and the release look for another tank under its centre, and the
 * release clears it. Without a stored tank, moves and releases go only to the base class.
 */
#include "TTankGroupingGraphicsScene.h"

#include "TGraphicsTankItem.h"

#include <QGraphicsSceneMouseEvent>

TTankGroupingGraphicsScene::TTankGroupingGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
}

TGraphicsTankItem *TTankGroupingGraphicsScene::TankAt(const QPointF &point, const TGraphicsTankItem *except) const
{
    // The items come topmost first, so the uppermost tank wins; the dragged one is passed over
    // because it covers its own centre.
    for (QGraphicsItem *item : items(point)) {
        auto *tank = dynamic_cast<TGraphicsTankItem *>(item);
        if (tank && tank != except)
            return tank;
    }
    return nullptr;
}

TGraphicsTankItem *TTankGroupingGraphicsScene::TankUnderDragged() const
{
    return m_Dragged ? TankAt(m_Dragged->sceneBoundingRect().center(), m_Dragged) : nullptr;
}

void TTankGroupingGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_Dragged = nullptr;
    TGraphicsTankItem *tank = m_EditMode ? TankAt(event->scenePos(), nullptr) : nullptr;
    if (tank && (tank->flags() & QGraphicsItem::ItemIsMovable)) {
        m_Dragged = tank;
        emit TankMoveStarted(tank->GetTankId());
    }
    QGraphicsScene::mousePressEvent(event);
}

void TTankGroupingGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The base class moves the item first, so the search below uses its new position.
    QGraphicsScene::mouseMoveEvent(event);
    if (!m_Dragged)
        return;
    TGraphicsTankItem *under = TankUnderDragged();
    emit TankMoved(under ? under->GetTankId() : -1, under ? under->GetPixmap() : nullptr);
}

void TTankGroupingGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    if (!m_Dragged)
        return;
    // Looked up before m_Dragged is cleared, since TankUnderDragged finds nothing without it.
    TGraphicsTankItem *under = TankUnderDragged();
    m_Dragged = nullptr;
    emit TankMoveFinished(under ? under->GetTankId() : -1);
}
