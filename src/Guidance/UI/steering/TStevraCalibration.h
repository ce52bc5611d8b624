#ifndef TSTEVRACALIBRATION_H
#define TSTEVRACALIBRATION_H

#include "TReceiverCalibrationScreen.h"
#include "TTaskWindow.h"

class TLabel;
class TMessageDialog;
class TPushButton;

// The steering calibration overview: for each calibration the steering controller may
// need (mounting bias, compass, wheel angle sensor, hydraulic minimums) whether it is
// done or required, the connected controller, and a button that opens the
// calibration's wizard once its prerequisites hold. Steering cannot engage while the
// window is up. In receiver calibration mode it offers the compass calibration only.
class TStevraCalibration : public TTaskWindow, public TReceiverCalibrationScreen
{
    Q_OBJECT

public:
    static constexpr int ScreenId = TReceiverCalibrationScreen::ScreenId;
    static constexpr int MountingBiasScreen = 41;
    static constexpr int CompassScreen = 42;
    static constexpr int WheelAngleSensorScreen = 43;
    static constexpr int HydraulicsScreen = 44;

    explicit TStevraCalibration(QWidget *parent);

    void Setup() override;
    void SetReceiverCalibrationMode(bool receiverMode) override;

public slots:
    void OnWASCalibration();
    void OnMINSCalibration();
    void OnCompassCalibration();
    void OnReceiverTilt();
    // Reads every calibration status and the controller name anew.
    virtual void Update();
    // Update does all the refreshing.
    void Refresh() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Flag 2 of the engage conditions; false without a steering interface.
    static bool IsControllerInitialised();
    static void OpenWizard(int screenId);
    TPushButton *KindButton(int kind) const;

    TPushButton *m_MountingBiasButton;
    TPushButton *m_CompassButton;
    TPushButton *m_WASButton;
    TPushButton *m_HydraulicsButton;
    TLabel *m_HeadingLabel;
    TLabel *m_ControllerLabel;
    TMessageDialog *m_GeneralDialog;
    TMessageDialog *m_CompassDialog;
    TMessageDialog *m_ControllerDialog;
    TMessageDialog *m_WASDialog;
};

#endif
