#ifndef TYIELDMONITORPIXMAPMANAGER_H
#define TYIELDMONITORPIXMAPMANAGER_H

#include "TPixmapManager.h"

#include <QImage>

// The yield monitor's icons, by number; their names are the icon names of its tab bar,
// its navigation button and its tabs' figures. The plug-in ships no picture files: the
// icons are plain pictures drawn here.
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
    // The icon, side pixels square; a null image for an id outside the set.
    static QImage DrawIcon(int id, int side);
    // The icons under their names, where the UI library's windows look for pictures by
    // name; the plug-in adds them when it is loaded and takes them away when unloaded.
    static void RegisterNamedIcons();
    static void UnregisterNamedIcons();
    // The colours that tell wet figures from dry ones.
    static QColor WetColour();
    static QColor DryColour();
    // The ink of the tab bar's pictures, which lie on the buttons' light faces.
    static QColor TabInkColour();
    int AddPixmapCollection(const QString &path) override;

protected:
    void LoadPixmaps() override;
};

#endif
