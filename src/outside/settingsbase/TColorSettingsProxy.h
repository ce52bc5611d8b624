#ifndef TCOLORSETTINGSPROXY_H
#define TCOLORSETTINGSPROXY_H

#include <QColor>

// The colours of the console's colour scheme, read from the global settings ("Colors/..."
// keys); each has a colour of its own until the settings name another.
class TColorSettingsProxy
{
public:
    // Behind text fields and lists.
    static QColor GetBackgroundColor();
    // The map: the ground under everything, the 100 m grid, the vehicle and the cross
    // hairs on it, the guidance lines, the boundary being worked and the field's others.
    static QColor GetMapColor();
    static QColor GetGridColor();
    static QColor GetVehicleColor();
    static QColor GetCrossHairsColor();
    static QColor GetTrackColor();
    static QColor GetExternalBoundaryColor();
    static QColor GetInactiveBoundariesColor();
    // Day or night colour scheme ("Colors/DayMode"); the day scheme until the settings
    // name the other. Without global settings the day scheme stays and nothing is kept.
    static bool IsDayMode();
    static void SetDayMode(bool day);
};

#endif
