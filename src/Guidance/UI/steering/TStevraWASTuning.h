#ifndef TSTEVRAWASTUNING_H
#define TSTEVRAWASTUNING_H

#include "TTaskWindow.h"

#include <array>

class TPropertySliderWidget;
class TPropertyWidget;

// The wheel angle sensor tuning window of the active vehicle profile: the differential
// and proportional gains at low and high speed, the largest RPM, the speed below which
// the deadband applies, and the steering booster. Each change is written at once and
// handed to the steering controller; Cancel puts back what the window found. OK also
// stores the Max RPM, whose presence marks the vehicle's sensor as tuned.
class TStevraWASTuning : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 27;
    static constexpr int SliderHeight = 69;
    static constexpr int ContentHeight = 591;

    // The sliders, in their order on the window.
    enum ESlider
    {
        K5LowSlider,
        K5HighSlider,
        K6LowSlider,
        K6HighSlider,
        MaxRPMSlider,
        DBSpeedLimitSlider,
        SliderCount
    };

    explicit TStevraWASTuning(QWidget *parent);

    void Setup() override;

    TPropertySliderWidget *GetSlider(ESlider slider) const { return m_Sliders[slider]; }
    TPropertyWidget *GetBoosterSelector() const { return m_BoosterSelector; }

public slots:
    void OnOk() override;
    void OnCancel() override;
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void HideWindow() override;
    void OnK5LowChanged(float newValue);
    void OnK5HighChanged(float newValue);
    void OnK6LowChanged(float newValue);
    void OnK6HighChanged(float newValue);
    void OnMaxRPMChanged(float newValue);
    void OnDBSpeedLimitChanged(float newValue);
    void OnSteeringBoosterChanged();

private slots:
    void OnVehicleProfileLoadedSlot();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadTuningParameters();
    void OnSliderChanged(ESlider slider, float newValue);
    void PushToController();

    std::array<double, SliderCount> m_Values {};
    std::array<double, SliderCount> m_LoadedValues {};
    bool m_Booster = false;
    bool m_LoadedBooster = false;
    std::array<TPropertySliderWidget *, SliderCount> m_Sliders {};
    TPropertyWidget *m_BoosterSelector = nullptr;
};

#endif
