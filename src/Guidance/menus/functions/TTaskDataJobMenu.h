#ifndef TTASKDATAJOBMENU_H
#define TTASKDATAJOBMENU_H

#include "TMapCanvasMenu.h"

class TAppFeatures;
class TCommonJobFunctions;
class TEditWidget;
class TTaskFunctions;

// The ISOBUS task-data job of the map canvas: clear, data exchange, new and chosen tasks,
// prescriptions, the task data itself, headland, totals, the time type of the next start
// and starting or stopping the selected task.
class TTaskDataJobMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TTaskDataJobMenu(TCanvas *canvas, TCommonJobFunctions *jobFunctions, TTaskFunctions *taskFunctions,
                     TAppFeatures *features, TAppUserLevels *userLevels, int dataExchangeMenuID);

    void RefreshMenu() override;

    bool IsMenuEnabled() const { return m_menuEnabled; }
    // Null before the time type is first set.
    TEditWidget *GetTimeTypeEditor() const { return m_timeTypeEditor; }

private slots:
    void OnTaskDataClearPressed();
    void OnTaskDataEditPressed();
    void OnTaskDataVRCWizardPressed();
    void OnTaskDataTotalsPressed();
    void OnTaskDataConfigPressed();
    void OnTaskDataStartStopTaskPressed();
    void OnTimeTypeChanged(double value);
    void OnTaskStatusChanged();

private:
    void RefreshTimeTypeEditor();

    int m_clearId;
    int m_headlandId;
    int m_editId;
    int m_newTaskId;
    int m_vrcId;
    int m_selectId;
    int m_totalsId;
    int m_timeTypeId;
    int m_startStopId;
    // Whether the controller allowed job operations at the last refresh; while it does
    // not, every element is off.
    bool m_menuEnabled = true;
    TCommonJobFunctions *m_jobFunctions;
    TTaskFunctions *m_taskFunctions;
    TEditWidget *m_timeTypeEditor = nullptr;
    TAppFeatures *m_features;
};

#endif
