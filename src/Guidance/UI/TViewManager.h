#ifndef TVIEWMANAGER_H
#define TVIEWMANAGER_H

#include "TMapViewSettings.h"

#include <QMutex>
#include <QObject>

#include <map>

class TAppFeatures;

// Maps the two map views (0 the large map, 1 the mini map) onto the two parameter sets
// that hold their settings, so that the views can exchange their settings, and records
// which views are on screen. The central controller owns the one instance.
class TViewManager : public QObject
{
    Q_OBJECT

public:
    explicit TViewManager(TAppFeatures *features);

    // The mapped handle of view 0 or 1.
    TMapViewSettings GetViewSettings(int view);

    // The parameter set of the view; the view itself when it has no entry.
    int MapViewIndex(int view) const;
    // Stores the entry and keeps it over a restart.
    void SetIndexMapping(int view, int set);
    // Exchanges the settings of two views on the central controller's view manager.
    static void SwapViews(int a, int b);

    void SetViewVisible(int view, bool shown);
    // False for a view never recorded.
    bool IsViewVisible(int view) const;

private:
    void LoadIndexMap();

    // Guards the two maps only; parameter reads and writes rely on the store's safety.
    mutable QMutex m_Mutex;
    std::map<int, int> m_IndexMap;
    std::map<int, bool> m_ShownMap;
    TAppFeatures *m_Features;
};

#endif
