#ifndef TCOLORMANAGER_H
#define TCOLORMANAGER_H

#include "ECoverageDisplayType.h"
#include "SColorMapperEntry.h"

#include <QMutex>
#include <QObject>
#include <QVector>

#include <atomic>
#include <vector>

class TColorInterpolator;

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

    // --- Editing from the map legends -------------------------------------------------
public:
    // Replaces the scale kept for the key and announces the change.
    void SetColorMapper(int configID, int channel, ECoverageDisplayType displayType, const TColorMapper &mapper);
    // The colour schemes the scales are coloured from; empty while the manager holds none.
    QVector<TColorInterpolator *> GetColorSchemes() const;
    // The scheme a display type starts with; 0 for a type without its own.
    int GetDefaultSchemeIndex(int displayType) const;
    // The map view whose legend edits its scale; -1 while none does. Only one view
    // edits at a time: starting is announced so that the other view stops.
    void SetEditingView(int viewID);
    void StopEditing(int viewID);
    int GetEditingView() const { return m_EditingView; }

signals:
    void StartedEditing(int viewID);

private:
    std::atomic<int> m_EditingView {-1};
};

#endif
