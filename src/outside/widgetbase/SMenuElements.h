#ifndef SMENUELEMENTS_H
#define SMENUELEMENTS_H

#include "TElementState.h"

#include <QString>
#include <QVector>

// One menu's id, name and elements, as the menu manager hands them out.
struct SMenuElements
{
    int menuID = -1;
    QString name;
    QVector<TElementState> elements;
};

#endif
