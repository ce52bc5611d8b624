#ifndef TGUIDELINEMENU_H
#define TGUIDELINEMENU_H

#include "EGuidanceMode.h"
#include "TMapCanvasMenu.h"

class TGuidelineController;
class TVerdaController;

// The guideline of the current guidance mode: recording its points or passes, pausing
// an identical curve, creating, selecting and entering guidelines, and the guidance-mode
// and adaptive-curve trigger menus. The menu holds no guideline state; every refresh
// reads it from the guideline controller, the configuration and the features.
class TGuidelineMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TGuidelineMenu(TCanvas *canvas, TGuidelineController *guidelines, TVerdaController *controller,
                   TAppUserLevels *userLevels, int changeGuidanceModeMenuID, int triggerMenuID);

    void RefreshMenu() override;
    // Brings the elements up to date for the mode; nothing changes unless the five
    // recording elements all exist.
    void RefreshForMode(EGuidanceMode mode);

private slots:
    void OnGuidelineModeChanged(EGuidanceMode mode);
    void OnPivotPatternAutoCompleted(EGuidanceMode mode);
    void OnNewGuideline();
    void OnGuidelineACModeChanged();
    void OnGuidanceCurveNotEnoughPoints();
    void OnFeaturesEnabledChanged();
    void OnRecord();
    void OnCancelRecordingGuideline();
    void OnABLineManualEntry();
    void OnNew();
    void OnSelect();
    void OnPause();
    void OnTaskDataModeChanged();

private:
    TGuidelineController *m_guidelineController;
    int m_recordId = -1;
    int m_manualEntryId = -1;
    int m_triggerMenuId = -1;
    int m_guidanceModeMenuId = -1;
    int m_newId = -1;
    int m_selectId = -1;
    int m_pauseId = -1;
};

#endif
