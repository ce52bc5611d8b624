#ifndef TYIELDMONITORPIXMAPMANAGER_H
#define TYIELDMONITORPIXMAPMANAGER_H

#include "TPixmapManager.h"

// The yield monitor's icons, by number; their names are the icon names of its tab bar,
// its navigation button and its tabs' figures.
class TYieldMonitorPixmapManager : public TPixmapManager
{
public:
    enum EPixmap
    {
        DryMass = 0,
        DryProductivity,
        DryYield,
        HarvestCutRate,
        HarvestSubTotals1,
        HarvestSubTotals2,
        HarvestSubTotals3,
        HarvestTotals,
        HarvestValues,
        HarvestWidth,
        MoistureContent,
        NavYieldMonitor,
        WetMass,
        WetProductivity,
        WetYield,
        PixmapCount
    };

    static QString PixmapName(int id);
    int AddPixmapCollection(const QString &path) override;

protected:
    void LoadPixmaps() override;
};

#endif
