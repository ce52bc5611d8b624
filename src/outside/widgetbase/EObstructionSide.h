#ifndef EOBSTRUCTIONSIDE_H
#define EOBSTRUCTIONSIDE_H

#include <QMetaType>

// The screen edge along which a widget covers part of the screen.
enum EObstructionSide : int
{
    ObstructionLeft = 0,
    ObstructionRight = 1,
    ObstructionTop = 2,
    ObstructionBottom = 3,
};

Q_DECLARE_METATYPE(EObstructionSide)

#endif
