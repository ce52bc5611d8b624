#ifndef TOBSTRUCTIONMANAGER_H
#define TOBSTRUCTIONMANAGER_H

#include "EObstructionSide.h"

#include <QObject>
#include <QPointer>
#include <QVector>

class QWidget;

// Keeps the widgets that cover an edge of the main screen (toolbars, the light bar,
// docked panels) and tells how far they reach into the screen, so that maps and
// windows can keep clear of them. Limits are in screen coordinates and count only the
// obstructions that are shown.
class TObstructionManager : public QObject
{
    Q_OBJECT

public:
    explicit TObstructionManager(QObject *parent = nullptr);

    // The widget covers the side from now on, until it is destroyed; moving, resizing,
    // showing and hiding it changes the side's limit.
    void RegisterObstruction(QWidget *widget, EObstructionSide side);

    // How far the side is covered: for the left and top sides the first free column
    // or row, for the right and bottom sides the last free one plus 1; the screen's
    // edge when nothing covers it. At counts the obstructions that span the position
    // along the side (a y for the left and right sides, an x for the others); Between
    // those that overlap the range from..to.
    int GetObstructionLimitAt(EObstructionSide side, int position) const;
    int GetObstructionLimitBetween(EObstructionSide side, int from, int to) const;

signals:
    void ObstructionLimitChanged(EObstructionSide side);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SObstruction
    {
        QPointer<QWidget> widget;
        EObstructionSide side;
    };

    QVector<SObstruction> m_Obstructions;
};

#endif
