#ifndef TCONTROLLEDTRAFFICMENU_H
#define TCONTROLLEDTRAFFICMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;

// The menu of the two controlled-traffic guidance modes, project lines and optimal
// lines: choosing, creating and configuring the line files, recording optimal lines,
// automatic line selection, offset lines and locking onto the selected line. The lines
// and their selection belong to the controlled-traffic manager; the menu keeps its
// elements in step with them.
class TControlledTrafficMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TControlledTrafficMenu(TCanvas *canvas, TGuidelineController *guidelines, int modeMenuID,
                           int optimalLinesModeMenuID, TAppUserLevels *userLevels);

    void RefreshMenu() override;

private slots:
    void OnSelectFile();
    void OnNew();
    void OnConfig();
    void OnCancelRecord();
    void OnRecord();
    void OnToggleOffsetLines();
    void OnToggleAutoSelection();
    void OnToggleTouchSelection();
    void OnLockToLine();
    void OnUnSelectLine();

private:
    TGuidelineController *m_guidelineController;
    int m_selectLinesShapefileId;
    int m_changeGuidanceModeId;
    int m_newId;
    int m_configId;
    int m_changeOptimalLinesModeId;
    int m_cancelRecordId;
    int m_recordId;
    int m_toggleOffsetLinesId;
    int m_toggleAutoSelectionId;
    int m_lockToLineId;
};

#endif
