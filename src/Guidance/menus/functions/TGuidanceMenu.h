#ifndef TGUIDANCEMENU_H
#define TGUIDANCEMENU_H

#include "TMapCanvasMenu.h"
#include "TQuickStartBaseControl.h"

#include <QPointer>

class TAppFeatures;
class TGuidelineController;

// The top menu of the map canvas: it opens the other map menus and starts the quick
// start, whose element is usable only while no run is under way.
class TGuidanceMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    // The elements by their controls.
    enum EElement
    {
        QuickStartElement = 26,
        FieldMenuElement = 27,
        JobMenuElement = 28,
        TaskDataMenuElement = 29,
        GuidelineMenuElement = 30,
        SteeringOptionsMenuElement = 31,
        ControlledTrafficMenuElement = 32,
        NudgeMenuElement = 33,
    };

    TGuidanceMenu(TMapCanvas *canvas, TGuidelineController *guidelines, TQuickStartBaseControl *quickStart,
                  TAppUserLevels *userLevels, TAppFeatures *features, int fieldMenuID, int jobMenuID,
                  int taskDataJobMenuID, int guidelineMenuID, int steeringOptionsMenuID, int nudgeMenuID,
                  int guidanceModeMenuID, int controlledTrafficMenuID);

    // The canvas hands over a new quick-start control when it replaced its own.
    void SetQuickStartControl(TQuickStartBaseControl *quickStart);
    TQuickStartBaseControl *GetQuickStartControl() const { return m_quickStartControl; }
    void RefreshMenu() override;

private slots:
    void OnJobHelperModeStateChanged();
    void OnQuickStartFinished();
    void OnQuickStartPressed();

private:
    void AddSubMenuElement(int control, const char *key, const char *text, const char *icon, int menuID);
    // With the manager's lock held once the menu is registered.
    void UpdateQuickStartElement();

    TGuidelineController *m_guidelineController;
    QPointer<TQuickStartBaseControl> m_quickStartControl;
    TAppFeatures *m_features;
};

#endif
