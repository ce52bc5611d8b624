/*
 * Checks a wheel angle sensor tuning window that has six sliders and a booster selector. The
 * fixture stores one value per slider, opens the window and records writes, while the tests emit
 * slider signals or choose an option as an operator would. Live edits go straight to the
 * configuration and the link; Cancel compares loaded with current values and restores what
 * differs. Showing the window is what brings stored values into the sliders.
 */
#include "TStevraWASTuning.h"
#include "TuningConsole.h"

#include "TPropertySliderWidget.h"
#include "TPropertyWidget.h"
#include "TUnitAbbreviations.h"

#include <limits>

namespace stevra_was_tuning_test {

namespace {

using Window = TStevraWASTuning;

// Indexed by slider position, in step with the stored values in SetUp; reordering one list without
// the other would seed the wrong parameters.
constexpr int Params[] = {12974, 12975, 12976, 12977, 12982, 12984};

// The wheel angle sensor tuning window on a profile with stored tuning values, the
// writes to all of them recorded.
class TStevraWASTuningTest : public TuningConsole
{
protected:
    void SetUp() override
    {
        TuningConsole::SetUp();
        TUnitAbbreviations::Initialize();
        const double stored[] = {1.5, 2.5, 3.5, 4.5, 90.0, 6.0};
        for (int index = 0; index < Window::SliderCount; ++index) {
            if (Params[index] != 12982 || StoresMaxRPM())
                m_Config.SetParam(EParamID(Params[index]), stored[index], false);
        }
        m_Config.SetParam(EParamID(12983), false, false);
        m_Window = new Window(&m_Background);
        m_Window->Setup();
        Listen({12974, 12975, 12976, 12977, 12982, 12984, 12983});
    }

    void TearDown() override
    {
        delete m_Window;
        TuningConsole::TearDown();
    }

    // A vehicle whose sensor was never tuned has no Max RPM stored.
    virtual bool StoresMaxRPM() const { return true; }
    void Show()
    {
        m_Window->ShowWindow();
        ClearRecords();
    }
    TPropertySliderWidget *Slider(Window::ESlider slider) const { return m_Window->GetSlider(slider); }
    void ChooseBooster(bool on) { m_Window->GetBoosterSelector()->ChooseOption(on ? 1 : 0); }

    Window *m_Window = nullptr;
};

TEST_F(TStevraWASTuningTest, ALiveChangeIsWrittenAndPushedUnlessItEqualsTheValueShown)
{
    Show();
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Wheel Angle Sensor Tuning"));
    EXPECT_FLOAT_EQ(Slider(Window::K6LowSlider)->GetCurrentValue(), 3.5f);
    EXPECT_EQ(m_Window->GetBoosterSelector()->GetPropertyValue(), QStringLiteral("Disabled"));
    // The gains reach 10.0, the deadband speed limit stops at 2.
    EXPECT_GE(Slider(Window::K5HighSlider)->GetMaximum(), 10.0);
    EXPECT_DOUBLE_EQ(Slider(Window::DBSpeedLimitSlider)->GetMinimum(), 2.0);

    emit Slider(Window::K5LowSlider)->NewValue(1.5f);
    EXPECT_TRUE(Writes().isEmpty());
    EXPECT_EQ(m_Link.pushes, 0);

    emit Slider(Window::K5HighSlider)->NewValue(10.0f);
    // 12974 is absent because its slider sent the 1.5 already stored, which counts as no change.
    const QVector<QPair<int, QVariant>> expected {{12975, 10.0}};
    EXPECT_EQ(Writes(), expected);
    EXPECT_EQ(m_Link.pushes, 1);
}

TEST_F(TStevraWASTuningTest, CancelWritesBackWhatDifferedAndPushesOnce)
{
    Show();
    m_Window->OnCancel();
    EXPECT_TRUE(Writes().isEmpty());
    EXPECT_EQ(m_Link.pushes, 0);

    Show();
    ChooseBooster(true);
    EXPECT_TRUE(Param(12983).toBool());
    ClearRecords();
    m_Window->OnCancel();
    const QVector<QPair<int, QVariant>> booster {{12983, false}};
    EXPECT_EQ(Writes(), booster);
    EXPECT_EQ(m_Link.pushes, 1);

    // A value that is not a number is never equal to anything: Cancel writes it back.
    m_Config.SetParam(EParamID(12977), std::numeric_limits<double>::quiet_NaN(), false);
    Show();
    emit Slider(Window::MaxRPMSlider)->NewValue(120.0f);
    ClearRecords();
    m_Window->OnCancel();
    ASSERT_EQ(Writes().size(), 2);
    // Only the id is checked, since comparing the NaN value would fail for the same reason.
    EXPECT_EQ(Writes()[0].first, 12977);
    EXPECT_EQ(Writes()[1], qMakePair(12982, QVariant(90.0)));
    EXPECT_EQ(m_Link.pushes, 1);
}

class TStevraWASTuningUntunedTest : public TStevraWASTuningTest
{
protected:
    bool StoresMaxRPM() const override { return false; }
};

TEST_F(TStevraWASTuningUntunedTest, OkMarksTheSensorTunedEvenWithoutAChange)
{
    ASSERT_FALSE(m_Config.IsParamStored(EParamID(12982)));
    Show();
    // The stored state of 12982 is what marks a tuned sensor, so OK has to write it even when no
    // slider moved.
    m_Window->OnOk();
    EXPECT_TRUE(m_Config.IsParamStored(EParamID(12982)));
    EXPECT_TRUE(m_Window->isHidden());
}

TEST_F(TStevraWASTuningTest, AReloadedProfileChangesWhatCancelRestoresNotTheSliders)
{
    Show();
    // The operator drags the slider to 7.
    Slider(Window::K6HighSlider)->SetCurrentValue(7.0f);
    emit Slider(Window::K6HighSlider)->NewValue(7.0f);
    m_Config.SetParam(EParamID(12977), 5.0, false);
    emit m_Controller->VehicleProfileLoaded();
    EXPECT_FLOAT_EQ(Slider(Window::K6HighSlider)->GetCurrentValue(), 7.0f);
    ClearRecords();
    m_Window->OnCancel();
    // Loaded and current values are the profile's now: nothing differs.
    EXPECT_TRUE(Writes().isEmpty());
    m_Window->ShowWindow();
    EXPECT_FLOAT_EQ(Slider(Window::K6HighSlider)->GetCurrentValue(), 5.0f);
}

} // namespace

} // namespace stevra_was_tuning_test
