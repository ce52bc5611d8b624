#ifndef TECU_H
#define TECU_H

#include <QSharedPointer>

// One ECU found on the implement bus, as the ECU wizards receive it.
class TECU;
using TECUPtr = QSharedPointer<TECU>;

#endif
