#ifndef TMAPCANVAS_H
#define TMAPCANVAS_H

#include "EFeature.h"
#include "TCanvas.h"

#include <set>

class QLabel;
class TAppFeatures;
class TAppUserLevels;
class TCommonFieldFunctions;
class TCommonJobFunctions;
class TDataExchangeFunctions;
class TMapWidget;
class TQuickStartBaseControl;
class TTaskFunctions;

// The main screen's map canvas: the moving map, the column of menu buttons at its
// right edge with the whole hierarchy of map menus, the function objects behind them
// and the quick start.
class TMapCanvas : public TCanvas
{
    Q_OBJECT

public:
    TMapCanvas(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features);
    ~TMapCanvas() override;

    TMapWidget *GetMapWidget() const { return m_MapWidget; }
    // The menu-button column at the right edge, clear of the top buttons unless the
    // quick start or job assist is on, and of the reserve at the bottom.
    QRect GetRootToolbarRect() const override;
    // Hands the display manager the area it may use now.
    virtual void UpdateMenuDisplayArea();
    // Whether a quick-start run is under way.
    bool IsQuickStartRunning() const;

    TQuickStartBaseControl *GetQuickStartControl() const { return m_QuickStartControl; }
    int GetGuidanceMenuID() const { return m_GuidanceMenuID; }
    QLabel *GetToolbarBackground() const { return m_ToolbarBackground; }

public slots:
    void OnFeaturesEnabledChanged(std::set<EFeature> features);
    // Builds the quick start that fits the task-data mode, unless the configuration is
    // about to be refreshed.
    void RefreshQuickStartTask();
    void OnLaunchToolbarGeometryChanged();
    void OnSystemToolbarGeometryChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildMenus(TAppUserLevels *userLevels);

    TMapWidget *m_MapWidget = nullptr;
    TCommonJobFunctions *m_JobFunctions = nullptr;
    TCommonFieldFunctions *m_FieldFunctions = nullptr;
    TDataExchangeFunctions *m_DataExchangeFunctions = nullptr;
    TTaskFunctions *m_TaskFunctions = nullptr;
    TQuickStartBaseControl *m_QuickStartControl = nullptr;
    int m_GuidanceMenuID = -1;
    TAppFeatures *m_Features;
    QLabel *m_ToolbarBackground = nullptr;
};

#endif
