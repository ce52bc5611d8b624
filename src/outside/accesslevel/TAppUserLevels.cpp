#include "TAppUserLevels.h"

TAppUserLevels::TAppUserLevels(TAppFeatures *, QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<QSet<EControl>>("QSet<EControl>");
}

bool TAppUserLevels::IsControlAccessible(EControl control) const
{
    // Every control is open unless locked.
    return !m_LockedControls.contains(int(control));
}

void TAppUserLevels::SetControlLocked(EControl control, bool locked)
{
    if (locked)
        m_LockedControls.insert(int(control));
    else
        m_LockedControls.remove(int(control));
}

int TAppUserLevels::GetControlFeatureParent(EControl control) const
{
    return m_FeatureParents.value(int(control), NoParentFeature);
}
