#include "TAppUserLevels.h"

TAppUserLevels::TAppUserLevels(TAppFeatures *, QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<QSet<EControl>>("QSet<EControl>");
}

bool TAppUserLevels::IsControlAccessible(EControl) const
{
    // No control is locked at any level here.
    return true;
}

int TAppUserLevels::GetControlFeatureParent(EControl control) const
{
    return m_FeatureParents.value(int(control), NoParentFeature);
}
