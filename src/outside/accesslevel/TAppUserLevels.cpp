#include "TAppUserLevels.h"

TAppUserLevels::TAppUserLevels(TAppFeatures *, QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<QSet<EControl>>("QSet<EControl>");
}
