#ifndef TGUIDANCEMENU_H
#define TGUIDANCEMENU_H

#include "EFeature.h"
#include "TMapCanvasMenu.h"
#include "TGuidanceQuickStart.h"

#include <QPointer>
#include <QString>

#include <set>

class TAppFeatures;
class TGuidelineController;

// The top menu of the map canvas: it opens the other map menus and starts the two job
// helpers, job assist and quick start, putting the screen into a plain state (layout
// saved, mini views hidden, toolbars disabled) while one runs. The guideline element
// follows the guidance mode, the job elements the task-data mode, and with controlled
// traffic the nudge element opens the GPS drift options directly.
class TGuidanceMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    // The element keys: the controls of the elements. Control 31 is either the steering
    // options or the receiver calibration, or neither.
    enum EElement
    {
        JobAssistElement = 25,
        QuickStartElement = 26,
        FieldMenuElement = 27,
        JobMenuElement = 28,
        TaskDataMenuElement = 29,
        GuidelineMenuElement = 30,
        SteeringOptionsMenuElement = 31,
        ReceiverCalibrationMenuElement = 31,
        ControlledTrafficMenuElement = 32,
        NudgeMenuElement = 33,
    };

    TGuidanceMenu(TCanvas *canvas, TGuidelineController *guidelines, TGuidanceQuickStart *quickStart,
                  TAppUserLevels *userLevels, TAppFeatures *features, int fieldMenuID, int jobMenuID,
                  int taskDataJobMenuID, int guidelineMenuID, int steeringOptionsMenuID, int nudgeMenuID,
                  int guidanceModeMenuID, int controlledTrafficMenuID);

    void RefreshMenu() override;
    // The canvas hands over a new quick-start control when it replaced its own.
    void SetQuickStartControl(TGuidanceQuickStart *quickStart);
    TGuidanceQuickStart *GetQuickStartControl() const { return m_quickStartObject ? m_quickStartControl : nullptr; }
    // The plain screen of a job helper, and back.
    void SaveScreenLayout();
    void RestoreScreenLayout();
    void RefreshNudgeElement();
    // The layout saved when a job helper started; null when none is held.
    QString GetLayoutSnapshot() const { return m_layoutSnapshot; }

private slots:
    void OnGuidelineModeChanged();
    void OnNewGuideline();
    void OnJobHelperModeStateChanged();
    void OnTaskDataModeChanged();
    void OnFeaturesEnabledChanged(const std::set<EFeature> &features);
    void OnQuickStartFinished();
    void OnJobAssistStateChanged();
    void OnJobAssistPressed();
    void OnQuickStartPressed();
    void OnNudgePressed();
    void OnReceiverCalibrationPressed();

private:
    TGuidelineController *m_guidelineController;
    TGuidanceQuickStart *m_quickStartControl = nullptr;
    // Gone with the quick start's object, which may go first.
    QPointer<QObject> m_quickStartObject;
    int m_jobAssistId = -1;
    int m_quickStartId = -1;
    int m_fieldMenuElementId = -1;
    int m_jobMenuElementId = -1;
    int m_taskDataMenuElementId = -1;
    int m_guidelineMenuElementId = -1;
    // The element of control 31, -1 when the menu has none.
    int m_control31ElementId = -1;
    int m_controlledTrafficMenuElementId = -1;
    int m_nudgeMenuElementId = -1;
    int m_guidelineMenuId;
    int m_guidanceModeMenuId;
    int m_nudgeMenuId;
    TAppFeatures *m_features;
    QString m_layoutSnapshot;
};

#endif
