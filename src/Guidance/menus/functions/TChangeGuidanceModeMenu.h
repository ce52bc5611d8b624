#ifndef TCHANGEGUIDANCEMODEMENU_H
#define TCHANGEGUIDANCEMODEMENU_H

#include "EGuidanceMode.h"
#include "TMapCanvasMenu.h"

class TGuidelineController;

// The guidance modes the operator switches between: AB line, adaptive curve, identical
// curve, center pivot and guide-lock, each offered while it is not the current one, and
// none while controlled traffic is enabled.
class TChangeGuidanceModeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TChangeGuidanceModeMenu(TCanvas *canvas, TGuidelineController *guidelines, TAppUserLevels *userLevels);

    void RefreshMenu() override;
    // Makes the mode current; the current mode is left as it is.
    void ChangeGuidanceMode(EGuidanceMode mode);

private slots:
    void OnABLinePressed();
    void OnAdaptiveCurvePressed();
    void OnIdenticalCurvePressed();
    void OnPivotPressed();
    void OnGuidelockPressed();
    void OnGuidelineModeChanged(EGuidanceMode mode);

private:
    static constexpr int ElementCount = 5;

    TGuidelineController *m_guidelineController;
    // The element of each offered mode, in the order of ModeOf.
    int m_elementIds[ElementCount] = {};
};

#endif
