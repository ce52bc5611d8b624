#ifndef TJOBMENU_H
#define TJOBMENU_H

#include "TMapCanvasMenu.h"

class TAppFeatures;
class TCommonJobFunctions;

// The job of the map canvas outside task data: select, create, record details, clear,
// headland, work regions, VRC, planning record and data exchange.
class TJobMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TJobMenu(TCanvas *canvas, TCommonJobFunctions *jobFunctions, TAppFeatures *features, TAppUserLevels *userLevels,
             int dataExchangeMenuID);

    void RefreshMenu() override;
    bool IsMenuEnabled() const { return m_menuEnabled; }
    // While task data is enabled the task-data job menu stands in for this one.
    bool IsMenuActive() const override;

private slots:
    void OnEditPressed();
    void OnNewPressed();
    void OnSelectPressed();
    void OnClearPressed();
    void OnZenfaPressed();
    void ShowBoundaryRegionsWindow();

private:
    int m_clearId;
    int m_headlandId;
    int m_regionsId;
    int m_recordDetailsId;
    int m_vrcId;
    int m_newJobId;
    int m_selectId;
    int m_zenfaId;
    int m_dataExchangeId;
    // Whether the controller allowed job operations at the last refresh; while it does
    // not, every element is off.
    bool m_menuEnabled = true;
    TCommonJobFunctions *m_jobFunctions;
    TAppFeatures *m_features;
};

#endif
