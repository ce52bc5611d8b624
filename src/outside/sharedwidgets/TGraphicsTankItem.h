#ifndef TGRAPHICSTANKITEM_H
#define TGRAPHICSTANKITEM_H

#include <QGraphicsObject>
#include <QPixmap>

// One tank of the tank grouping picture: its image, its number and, unless hidden, its
// capacity, product, area, application rate and time to empty beneath. While the item
// is dragged it moves along the row only; with a drag limit set (either of them not 0)
// it stays within m_DragLeft to the left and m_DragRight to the right of where the drag
// started. Every move is announced with the distance moved.
class TGraphicsTankItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit TGraphicsTankItem(int tankId, QGraphicsItem *parent = nullptr);

    int GetTankId() const { return m_TankId; }
    // The item keeps the pointer: the images are the grouping manager's.
    void SetPixmap(QPixmap *pixmap);
    QPixmap *GetPixmap() const { return m_Pixmap; }

    void HideCapacity() { m_CapacityShown = false; update(); }
    void HideProduct() { m_ProductShown = false; update(); }
    void HideArea() { m_AreaShown = false; update(); }
    void HideApplicationRate() { m_RateShown = false; update(); }
    void HideTimeToEmpty() { m_TimeToEmptyShown = false; update(); }
    void ShowCapacity() { m_CapacityShown = true; update(); }
    bool IsCapacityShown() const { return m_CapacityShown; }
    bool IsProductShown() const { return m_ProductShown; }
    bool IsAreaShown() const { return m_AreaShown; }
    bool IsApplicationRateShown() const { return m_RateShown; }
    bool IsTimeToEmptyShown() const { return m_TimeToEmptyShown; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int m_DragLeft = 0;
    int m_DragRight = 0;

signals:
    void TankPositionChanged(int tankId, QPointF delta);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    int m_TankId;
    QPixmap *m_Pixmap = nullptr;
    bool m_CapacityShown = true;
    bool m_ProductShown = true;
    bool m_AreaShown = true;
    bool m_RateShown = true;
    bool m_TimeToEmptyShown = true;
    bool m_Dragging = false;
    qreal m_DragStartX = 0;
    QPointF m_LastPosition;
};

#endif
