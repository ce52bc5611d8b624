/*
 * Turns an ECU class number into its display text by using it as an index, so the order of the
 * entries is fixed. Classes 1, 2, 9 and 10 share one text, which therefore identifies no single
 * class.
 */
#include "TECU.h"

#include <QStringList>

QString TECU::GetECUClassString(_tagECU_CLASS ecuClass)
{
    static const QStringList ECUClassStringLookup = {
        QStringLiteral("None"),
        QStringLiteral("Zephon RK-62"),
        QStringLiteral("Zephon RK-62"),
        QStringLiteral("Zephon PX-47"),
        QStringLiteral("Zephon PX-47 Aux CPU"),
        QStringLiteral("VX-3"),
        QStringLiteral("QDU-5"),
        QStringLiteral("QSU-2"),
        QStringLiteral("W48"),
        QStringLiteral("Zephon RK-62"),
        QStringLiteral("Zephon RK-62"),
    };
    if (ecuClass < 0 || ecuClass >= ECUClassStringLookup.size())
        return QString();
    return ECUClassStringLookup.at(ecuClass);
}
