#ifndef TSTEVRAADVANCEDTUNING_H
#define TSTEVRAADVANCEDTUNING_H

#include "TTaskWindow.h"

#include <array>

class QTimer;
class TPropertySliderWidget;
class TPushButton;

// The lower-level tuning values of the steering controller: the valve's pTime values,
// the largest PWM, the wheel angle sensor's gain, the left and right hydraulic minimums
// (which may be moved together) and the gains K5 and K6. Which rows show depends on the
// controller the steering interface names. With the HMV-7 the window also offers two
// hold-to-run test turns and the drive-direction swap, while the vehicle stands nearly
// still. Every change is written and pushed to the controller at once; Cancel writes
// back what the window found when shown.
class TStevraAdvancedTuning : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 26;
    static constexpr int LeftTestButton = 0;
    static constexpr int SwapButton = 1;
    static constexpr int RightTestButton = 2;
    // How long a test button must be held before its turn starts.
    static constexpr int TestTurnDelayMs = 500;

    // The values, in the order Cancel writes them back.
    enum EValue
    {
        PTimeValue,
        PTimeOffValue,
        MaxPWMValue,
        WASGainValue,
        LeftMinimumValue,
        RightMinimumValue,
        K5Value,
        K6Value,
        ValueCount
    };

    explicit TStevraAdvancedTuning(QWidget *parent);

    void Setup() override;

    TPropertySliderWidget *GetSlider(EValue value) const { return m_Sliders[value]; }
    QWidget *GetMinimumsRow() const { return m_MinimumsRow; }
    TPushButton *GetMinimumsTogetherButton() const { return m_MinimumsTogetherButton; }
    QTimer *GetTestTurnTimer() const { return m_TestTurnTimer; }
    bool IsOkToTune() const { return m_OkToTune; }
    bool AreMinimumsTogether() const { return m_MinimumsTogether; }

public slots:
    void OnOk() override;
    void OnCancel() override;
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void HideWindow() override;
    void OnpOnTimeChanged(float newValue);
    void OnpOffTimeChanged(float newValue);
    void OnMaxPWMChanged(float newValue);
    void OnWASGainChanged(float newValue);
    void OnLeftMinChanged(float newValue);
    void OnRightMinChanged(float newValue);
    void OnAdjustMinsTogetherButtonClicked();
    void OnK5Changed(float newValue);
    void OnK6Changed(float newValue);
    void OnHMV7TestLeftTurn();
    void OnHMV7TestRightTurn();
    void OnHMV7SwapDriveDirection(bool swap);

private slots:
    void OnVehicleProfileLoadedSlot();
    void OnTestTurnPressed();
    void OnTestTurnReleased();
    void CheckIfOkToTune();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void LoadValues();
    // The parameter of a value; the pTime values and gains depend on the model chosen.
    int Param(EValue value) const;
    double ToStored(EValue value, float shown) const;
    void Write(EValue value, double stored);
    void OnValueChanged(EValue value, float newValue);
    void PushToController();
    bool IsHMV7() const;
    void EnableControlButtons(bool enabled);
    void DisconnectGPSData();
    void WriteSwapBit(bool swap);
    bool IsTestButtonDown() const;

    std::array<double, ValueCount> m_Values {0.1, 0.1, 0, 0, 0, 0, 0, 0};
    std::array<double, ValueCount> m_EntryValues {0.1, 0.1, 0, 0, 0, 0, 0, 0};
    std::array<TPropertySliderWidget *, ValueCount> m_Sliders {};
    TPushButton *m_MinimumsTogetherButton = nullptr;
    QWidget *m_MinimumsRow = nullptr;
    bool m_MinimumsTogether = false;
    QTimer *m_TestTurnTimer = nullptr;
    bool m_SwapDriveDirection = false;
    bool m_SwapDriveDirectionOnEntry = false;
    bool m_OkToTune = false;
    // A test turn was started and has not been stopped.
    bool m_TestTurnRunning = false;
};

#endif
