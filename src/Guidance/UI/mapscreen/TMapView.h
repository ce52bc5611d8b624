#ifndef TMAPVIEW_H
#define TMAPVIEW_H

#include "TMiniWindow.h"

class QPaintEvent;
class TAppUserLevels;
class TMapWidget;

// The mini view of the second map (view 1) beside the main map (view 0). Maximising
// or minimising it swaps the two maps' settings. Every rendered frame of either map
// reaches its widget through this window's refresh slots.
class TMapView : public TMiniWindow
{
    Q_OBJECT

public:
    TMapView(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    bool IsAvailable() const override;
    // No while the colour mapping of the mini map is being edited.
    bool CanChangeSize() const override;

    // Null unless the console shows mini views.
    TMapWidget *GetMiniMap() const { return m_MiniMap; }
    // The mini map's legends follow its rate channel again.
    void RefreshMiniMapLegends();

public slots:
    void OnMaximize() override;
    // A new image of the main map or the mini map is ready, of that size.
    virtual void RefreshMap(int w, int h);
    virtual void RefreshMiniMap(int w, int h);
    void OnMinimize() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SwapMaps();

    TMapWidget *m_MiniMap = nullptr;
    TAppUserLevels *m_UserLevels;
};

#endif
