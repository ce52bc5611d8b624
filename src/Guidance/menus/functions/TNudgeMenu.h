#ifndef TNUDGEMENU_H
#define TNUDGEMENU_H

#include "TMapCanvasMenu.h"

class TGuidelineController;

// Nudges the active guideline sideways: a step right or left, or onto the vehicle; saves
// the nudged guideline as a new one and opens the nudge and GPS drift options. The
// guideline controller moves the guideline and keeps the nudge of each guidance mode.
class TNudgeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    // The values the nudge elements pass.
    enum ENudgeButton
    {
        NudgeRightButton = 1,
        NudgeLeftButton = 2,
        NudgeToHereButton = 3,
    };

    TNudgeMenu(TCanvas *canvas, TGuidelineController *guidelines, TAppUserLevels *userLevels);

    void RefreshMenu() override;

private slots:
    void OnSave();
    void OnGPSDrift();
    void OnNudgeButtonPressed(int buttonId);
    void OnOptions();
    void OnNudgedPatternSaved();

private:
    TGuidelineController *m_guidelineController;
    int m_saveId;
    int m_gpsDriftId;
    int m_nudgeToHereId;
    int m_nudgeLeftId;
    int m_nudgeRightId;
    int m_optionsId;
};

#endif
