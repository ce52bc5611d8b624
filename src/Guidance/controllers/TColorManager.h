#ifndef TCOLORMANAGER_H
#define TCOLORMANAGER_H

#include "ECoverageDisplayType.h"
#include "SColorMapperEntry.h"

#include <QMutex>
#include <QObject>

#include <vector>

// Keeps the colour scale of every map layer and legend that colours a value: the
// coverage of each path, the GPS quality, the applied rate and prescription of each
// product channel and the crop-sensor N rate. The central controller owns the one
// instance; the map views' rendering threads read scales from it.
class TColorManager : public QObject
{
    Q_OBJECT

public:
    TColorManager();

    // A copy of the scale kept for the key. A key asked for the first time gets a
    // fresh scale without ranges, which is kept from then on.
    TColorMapper GetColorMapping(int configID, int channel, ECoverageDisplayType displayType);

    static TColorMapper FindOrAddColorMapper(std::vector<SColorMapperEntry> &entries, int configID, int channel,
                                             ECoverageDisplayType displayType);

signals:
    void ColorMapperUpdated(int configID, int channel, ECoverageDisplayType displayType);
    void AllColorMappersUpdated();

private:
    std::vector<SColorMapperEntry> m_Entries;
    // Guards the entry list, which the rendering threads read.
    QMutex m_Mutex;
};

#endif
