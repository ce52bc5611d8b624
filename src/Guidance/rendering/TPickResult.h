#ifndef TPICKRESULT_H
#define TPICKRESULT_H

#include <QString>
#include <QVector>

// The map item found under the operator's finger.
struct TPickResult
{
    // The type of the layer that found the item.
    int layerIndex = -1;
    // The layer's own id of the item, reported to the layer's pick handler.
    int itemId = -1;
    // From the touch to the item, screen pixels.
    float distance = 0.0f;
    // The item's screen point: the tip of the label balloon.
    int x = 0;
    int y = 0;
    // Lines of the label balloon; empty lines are not shown.
    QVector<QString> texts;
};

#endif
