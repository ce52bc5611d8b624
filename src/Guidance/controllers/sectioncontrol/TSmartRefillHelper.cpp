/*
 * Turns a remaining-swath count into display text, testing FLT_MAX first, then negatives and NaN,
 * so that only ordinary counts reach the number formats.
 */
#include "TSmartRefillHelper.h"

#include "TUnits.h"

#include <cfloat>

QString TSmartRefillHelper::FormatRemainingSwaths(float remaining, bool showPartialSwaths)
{
    if (remaining == FLT_MAX)
        return QString(QChar(0x221E));
    if (!(remaining >= 0.0f))
        return QStringLiteral("---");
    if (showPartialSwaths)
        return TUnits::InternalToDisplayableFloatStr(QStringLiteral("%0").arg(double(remaining), 0, 'f', 2));
    return QString::number(int(remaining));
}
