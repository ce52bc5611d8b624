#ifndef STEERINGWIZARDCONSOLE_H
#define STEERINGWIZARDCONSOLE_H

#include "SteeringScreenConsole.h"

#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TWizardWindow.h"

#include <QPushButton>

#include <memory>

// A calibration wizard, set up on the steering screens' console under a main screen,
// metric units; its timer ticks only when the test says so.
template <typename TWizard>
class SteeringWizardConsole : public SteeringScreenConsole
{
protected:
    void SetUp() override
    {
        SteeringScreenConsole::SetUp();
        m_Config.SetParam(EParamID(12742), true, false);
        m_Screen = std::make_unique<TScreen>();
        MainScreen = m_Screen.get();
        m_Wizard = new TWizard(&m_Background);
        m_Wizard->Setup();
        m_Wizard->GetTimer()->stop();
    }

    void TearDown() override
    {
        delete m_Wizard;
        m_Wizard = nullptr;
        MainScreen = nullptr;
        m_Screen.reset();
        SteeringScreenConsole::TearDown();
    }

    void Tick(int times = 1) { SteeringScreenConsole::Tick(m_Wizard->GetTimer(), times); }
    void Next() { m_Wizard->GetControlButton(TWizardWindow::NextButton)->click(); }
    QString Text() const { return m_Wizard->GetInstructionText(); }
    QStringList Calls(const QString &name) const { return m_Fake->calls.filter(name); }
    // What the controller answers to every status query from now on.
    void Status(int status) { m_Fake->answers[QStringLiteral("SetCalibrationValue")] = status; }

    std::unique_ptr<TScreen> m_Screen;
    TWizard *m_Wizard = nullptr;
};

#endif
