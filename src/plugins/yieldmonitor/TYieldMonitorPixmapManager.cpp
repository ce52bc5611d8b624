#include "TYieldMonitorPixmapManager.h"

namespace {

const char *const Names[TYieldMonitorPixmapManager::PixmapCount] = {
    "DryMass",       "DryProductivity", "DryYield",        "HarvestCutRate",  "HarvestSubTotals1",
    "HarvestSubTotals2", "HarvestSubTotals3", "HarvestTotals", "HarvestValues", "HarvestWidth",
    "MoistureContent", "NavYieldMonitor", "WetMass",       "WetProductivity", "WetYield",
};

} // namespace

QString TYieldMonitorPixmapManager::PixmapName(int id)
{
    return id >= 0 && id < PixmapCount ? QString::fromLatin1(Names[id]) : QString();
}

void TYieldMonitorPixmapManager::LoadPixmaps()
{
    for (int id = 0; id < PixmapCount; ++id)
        SetCollection(id, std::make_unique<TPixmapCollection>(
                              QStringLiteral(":/Icons/Resources/") + PixmapName(id) + QStringLiteral(".png"), 0, 0,
                              0, 0, false, 1.0));
}

// The set is fixed: it takes no pictures besides its own.
int TYieldMonitorPixmapManager::AddPixmapCollection(const QString &)
{
    return -1;
}
