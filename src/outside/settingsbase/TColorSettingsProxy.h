#ifndef TCOLORSETTINGSPROXY_H
#define TCOLORSETTINGSPROXY_H

#include <QColor>

// The colours of the console's colour scheme, read from the global settings.
class TColorSettingsProxy
{
public:
    // Behind text fields and lists; dark grey until the settings name another.
    static QColor GetBackgroundColor();
};

#endif
