/*
 * Gives the wizard tests a real TECUSetupWizard with a configuration, controller and feature set
 * per test, and a way to its answers. Open() creates the wizard at the first call and shows the
 * same object at later ones, so it must come before Answers(), Row() and Next(), which dereference
 * it. A test sets its parameters, opens the wizard, writes answers through the accessor, and then
 * shows a step or asks for the next one. TearDown() takes the wizard down before the pointers it
 * may use.
 */
#ifndef TECUSETUPWIZARDFIXTURE_H
#define TECUSETUPWIZARDFIXTURE_H

#include "TECUSetupWizard.h"

#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TPropertyWidget.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <memory>

// The wizard's answers, to set up a step or to read what a step stored.
class TECUSetupWizardTestAccess
{
public:
    explicit TECUSetupWizardTestAccess(TECUSetupWizard &wizard) : m_Wizard(wizard) {}

// Returns the member itself by reference, so Tanks() = 2 writes m_tankCount in the wizard and
// BoomECU().fill(7) its array. The write alone redraws nothing; Show() or Refresh() has to follow
// where the screen matters.
#define ANSWER(name, member)                                                                                         \
    auto &name() { return m_Wizard.member; }
    ANSWER(Control, m_implementControl)
    ANSWER(ECUType, m_ecuType)
    ANSWER(Function, m_implementFunction)
    ANSWER(Zephon, m_zephonSystem)
    ANSWER(RavenModel, m_ravenModel)
    ANSWER(Tanks, m_tankCount)
    ANSWER(ExistingTanks, m_existingTankCount)
    ANSWER(ECUCount, m_ecuCount)
    ANSWER(Configuration, m_ecuConfiguration)
    ANSWER(KindCount, m_detectedKindCount)
    ANSWER(Editing, m_editActiveImplement)
    ANSWER(SpreaderType, m_spreaderType)
    ANSWER(SpinnerMode, m_spinnerMode)
    ANSWER(Bins, m_binCount)
    ANSWER(SplitBin, m_splitBin)
    ANSWER(BinECUs, m_binEcuCount)
    ANSWER(DetectedBinECUs, m_detectedBinEcuCount)
    ANSWER(BinECUKind, m_binEcuKind)
    ANSWER(BinECUChannels, m_binEcuChannels)
    ANSWER(BinSide, m_binSide)
    ANSWER(CurrentBinECU, m_currentBinEcu)
    ANSWER(Manufacturer, m_seederManufacturer)
    ANSWER(Flex, m_flexTank)
    ANSWER(Granular, m_granularBooms)
    ANSWER(Liquid, m_liquidBooms)
    ANSWER(Booms, m_boomCount)
    ANSWER(RelayMode, m_relayMode)
    ANSWER(BoomType, m_boomType)
    ANSWER(BoomECU, m_boomEcu)
    ANSWER(BoomSections, m_boomSections)
    ANSWER(BoomFirstSection, m_boomFirstSection)
    // Read by the configuration writers.
    ANSWER(DriveName, m_driveName)
    ANSWER(CommunicationMode, m_communicationMode)
    ANSWER(SectionECUs, m_sectionEcus)
    ANSWER(TankName, m_tankName)
    ANSWER(TankType, m_tankType)
    ANSWER(TankDrive, m_tankDrive)
    ANSWER(SectionOn, m_sectionControlOn)
    ANSWER(RateOn, m_rateControlOn)
    ANSWER(ECUName, m_ecuName)
    ANSWER(RateChannels, m_rateChannels)
    ANSWER(RateChannelCount, m_rateChannelCount)
    ANSWER(RateChannel, m_rateChannel)
    ANSWER(WheelSensor, m_wheelSensorChannel)
    ANSWER(SectionCount, m_sectionCount)
    ANSWER(DetectionFailed, m_detectionFailed)
    ANSWER(StepNumber, m_stepNumber)
    ANSWER(RestartStepNumber, m_restartStepNumber)
    ANSWER(ScraperType, m_scraperType)
    ANSWER(BogballeModel, m_bogballeModel)
    ANSWER(YieldMonitorType, m_yieldMonitorType)
    ANSWER(MultipleNewECUs, m_multipleNewECUsDetected)
    ANSWER(BoomName, m_boomName)
    ANSWER(DownForce, m_downForceSupport)
    ANSWER(ISOManagerRestarting, m_isoManagerRestarting)
    ANSWER(Fans, m_fanCount)
#undef ANSWER

    // Shows the step as the wizard does after a move.
    void Show(int step)
    {
        m_Wizard.m_step = step;
        m_Wizard.ShowStep();
    }
    void Refresh() { m_Wizard.RefreshStepRows(); }
    void Store() { m_Wizard.StoreStepAnswers(); }
    void LayoutBooms() { m_Wizard.LayoutBoomSections(); }
    void LayoutBins() { m_Wizard.LayoutSpreaderBins(); }
    void Apply() { m_Wizard.ApplyConfiguration(); }
    void GenerateZephonBooms() { m_Wizard.GenerateZephonBooms(); }
    // The wizard changes the string it is given, so the copy taken by value here is changed and
    // handed back.
    QString ExtendTankGrouping(QString grouping)
    {
        m_Wizard.ExtendTankGrouping(grouping);
        return grouping;
    }
    bool CanAddDownForce() const { return m_Wizard.CanAddDownForce(); }
    // The seeder's step rule from the step, on the answers as they are.
    int NextSeederStep(int step)
    {
        // The step is returned without being shown, but the rule has effects: in the flow tests it
        // sets the dialog's message, takes back the step count, and alters booms or the FLEX
        // answer.
        m_Wizard.m_step = step;
        return m_Wizard.NextSeederStep();
    }

private:
    TECUSetupWizard &m_Wizard;
};

// The wizard on a console with its configuration store and a central controller without
// a system, shown as the setup manager shows it.
class TECUSetupWizardTest : public ::testing::Test
{
protected:
    static constexpr int Kinlets = 31;

    void SetUp() override
    {
        // A global pointer to this fixture's store, set before Open() can create the wizard.
        ConfigManager = &m_Config;
        SetParam(6579, 2);
    }
    void TearDown() override
    {
        // The wizard goes while ConfigManager and the controller's managers are still set. The
        // controller's pointers are cleared because a derived fixture's feature manager is
        // destroyed before m_Controller.
        m_Wizard.reset();
        m_Controller.m_featureManager = nullptr;
        m_Controller.m_isoManager = nullptr;
        m_Controller.m_configurationRefreshPending = false;
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }

    TECUSetupWizard &Open(bool edit = false)
    {
        if (!m_Wizard) {
            m_Wizard = std::make_unique<TECUSetupWizard>(nullptr, &m_Features);
            // Done once, as later calls reuse the object; an answer may thus carry over from one
            // case to the next.
            m_Wizard->MakeSystemConnections();
        }
        m_Wizard->ShowWindow(true, edit);
        return *m_Wizard;
    }
    TECUSetupWizardTestAccess Answers() { return TECUSetupWizardTestAccess(*m_Wizard); }
    TPropertyWidget *Row(int row) const
    {
        return row == 1 ? m_Wizard->GetPropertyWidget()
                        : row == 2 ? m_Wizard->GetPropertyWidget2() : m_Wizard->GetPropertyWidget3();
    }
    // The operator's answer in the first row, then Next.
    void Next(double value)
    {
        // Calls OnNext() itself and clicks no button, so whether Next is greyed plays no part
        // here.
        Row(1)->SetNumericalValue(value);
        m_Wizard->OnNext();
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFixedFeatures m_Features {{}};
    std::unique_ptr<TECUSetupWizard> m_Wizard;
};

#endif
