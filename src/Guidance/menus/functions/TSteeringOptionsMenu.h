#ifndef TSTEERINGOPTIONSMENU_H
#define TSTEERINGOPTIONSMENU_H

#include "TMapCanvasMenu.h"

// Opens the windows of the auto-steering system: status, tuning, calibration,
// wheel-angle-sensor tuning (offered only with the sensor on an RVC-70 controller) and
// advanced tuning.
class TSteeringOptionsMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TSteeringOptionsMenu(TCanvas *canvas, TAppUserLevels *userLevels);

    void RefreshMenu() override;

private slots:
    void OnStevraWASTuning();
    void OnStevraAdvancedTuning();
    void OnStevraTuning();
    void OnStevraStatus();
    void OnStevraCalibration();

private:
    int m_statusId = -1;
    int m_tuningId = -1;
    int m_calibrationId = -1;
    int m_wasTuningId = -1;
    int m_advancedTuningId = -1;
};

#endif
