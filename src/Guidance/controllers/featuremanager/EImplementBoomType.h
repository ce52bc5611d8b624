#ifndef EIMPLEMENTBOOMTYPE_H
#define EIMPLEMENTBOOMTYPE_H

#include <QMetaType>

// The kind of a boom, stored per boom in parameter 6433 + boom.
enum EImplementBoomType : int
{
    GenericBoom = 0,
    GranularBoom = 1,
    LiquidBoom = 2,
    DownForceBoom = 3,
};

Q_DECLARE_METATYPE(EImplementBoomType)

#endif
