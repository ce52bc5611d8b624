#ifndef TVIEWMANAGER_H
#define TVIEWMANAGER_H

#include "EFeature.h"
#include "TMapViewSettings.h"

#include <QMutex>
#include <QObject>

#include <map>
#include <set>

class TAppFeatures;

// Maps the two map views (0 the large map, 1 the mini map) onto the two parameter sets
// that hold their settings, so that the views can exchange their settings, and records
// which views are on screen. It also keeps each set's layer choice drawable: exactly one
// base layer, and only layers whose data the loaded job, the implement and the features
// offer. The central controller owns the one instance.
class TViewManager : public QObject, public TMapViewIndex
{
    Q_OBJECT

public:
    // Reads the stored view-to-set mapping and follows the central controller's job and
    // implement changes and the feature set's changes.
    explicit TViewManager(TAppFeatures *features);

    // The mapped handle of view 0 or 1.
    TMapViewSettings GetViewSettings(int view);

    // The parameter set of the view; the view itself when it has no entry.
    int MapViewIndex(int view) const override;
    // Stores the entry and keeps it over a restart.
    void SetIndexMapping(int view, int set);
    // Exchanges the settings of two views on the central controller's view manager.
    static void SwapViews(int a, int b);

    void SetViewVisible(int view, bool shown);
    // False for a view never recorded.
    bool IsViewVisible(int view) const;

    // Unless exactly one base layer is set, the set keeps its overlays and shows the
    // coverage layer.
    void EnsureSingleLayer(int set);
    // Switches the layers on in both sets.
    void AddLayerFlagsToAllViews(int flags);

public slots:
    // Without the crop sensor, a set showing its layer shows coverage instead.
    void OnFeaturesEnabledChanged(const std::set<EFeature> &features);
    // Drops the base layers whose data the loaded job does not hold.
    void OnJobLoaded();
    // Moves boom and channel choices that the restored implement lacks to its first.
    void OnImplementRestored();

private:
    void LoadIndexMap();

    // Guards the two maps only; parameter reads and writes rely on the store's safety.
    mutable QMutex m_Mutex;
    std::map<int, int> m_IndexMap;
    std::map<int, bool> m_ShownMap;
    TAppFeatures *m_Features;
};

#endif
