#include "TECUSetupWizard.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TISO_Manager.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TTaskDataHelper.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// Sets the answers that the step rows will give once they are read.
class TECUSetupWizardTestAccess
{
public:
    explicit TECUSetupWizardTestAccess(TECUSetupWizard &wizard) : m_Wizard(wizard) {}

    void SetControl(int control) { m_Wizard.m_implementControl = control; }
    void SetECUType(int type) { m_Wizard.m_ecuType = type; }
    void SetFunction(int function) { m_Wizard.m_implementFunction = function; }
    void SetZephon(int system) { m_Wizard.m_zephonSystem = system; }
    void SetRavenModel(int model) { m_Wizard.m_ravenModel = model; }
    void SetTankCount(int count) { m_Wizard.m_tankCount = count; }
    void SetConfiguration(int configuration) { m_Wizard.m_ecuConfiguration = configuration; }
    void SetFurtherModules(int count) { m_Wizard.m_detectedKindCount[2] = count; }
    void SetEditing(bool editing) { m_Wizard.m_editActiveImplement = editing; }
    void SetSpreaderType(int type) { m_Wizard.m_spreaderType = type; }
    int ECUCount() const { return m_Wizard.m_ecuCount; }
    int TankCount() const { return m_Wizard.m_tankCount; }
    int Tank(int index) const { return m_Wizard.m_tankDrive[std::size_t(index)]; }
    QString TankName(int index) const { return m_Wizard.m_tankName[std::size_t(index)]; }

private:
    TECUSetupWizard &m_Wizard;
};

namespace {

constexpr int Kinlets = 31;

// The wizard on a console with its configuration store and a central controller without
// a system, shown as the setup manager shows it.
class TECUSetupWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        SetParam(6579, 2);
    }
    void TearDown() override
    {
        m_Wizard.reset();
        m_Controller.m_featureManager = nullptr;
        m_Controller.m_isoManager = nullptr;
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }

    TECUSetupWizard &Open(bool edit = false)
    {
        if (!m_Wizard) {
            m_Wizard = std::make_unique<TECUSetupWizard>(nullptr, &m_Features);
            m_Wizard->MakeSystemConnections();
        }
        m_Wizard->ShowWindow(true, edit);
        return *m_Wizard;
    }
    TECUSetupWizardTestAccess Answers() { return TECUSetupWizardTestAccess(*m_Wizard); }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFixedFeatures m_Features {{}};
    std::unique_ptr<TECUSetupWizard> m_Wizard;
};

} // namespace

TEST_F(TECUSetupWizardTest, ANewSetupStartsOnImplementControlWithItsTexts)
{
    TECUSetupWizard &wizard = Open();
    EXPECT_EQ(wizard.GetTitle(), QStringLiteral("New Implement Setup"));
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::ImplementControlStep);
    EXPECT_EQ(wizard.GetStep(), 1);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("Implement Control"));
    EXPECT_EQ(wizard.GetInstructionText(),
              QStringLiteral("Select the type of implement control that this console will be responsible for:"));
    EXPECT_EQ(wizard.GetTable()->GetCornerButtonLabel(), QStringLiteral("Boom"));
    EXPECT_TRUE(wizard.GetTable()->isHidden());
    EXPECT_TRUE(wizard.GetAddECUButton()->isHidden());
    EXPECT_TRUE(wizard.GetRetryButton()->isHidden());
    EXPECT_EQ(wizard.GetColumn(3).Options.value(9), QStringLiteral("Section Control"));
    EXPECT_EQ(wizard.GetColumn(3).Options.value(5), QString()) << "an index without a text";
    EXPECT_EQ(wizard.GetColumn(12).Options.value(2), QStringLiteral("Monitoring Only"));
    EXPECT_TRUE(wizard.GetISOManagerRestartTimer()->isSingleShot());
    EXPECT_EQ(wizard.GetISOManagerRestartTimer()->interval(), 10000);
    EXPECT_EQ(wizard.GetAddECUButton()->x(), wizard.GetCancelButton()->x() - wizard.GetCancelButton()->width())
        << "left of Cancel";
}

// Next and Previous from the first steps by the answers, with and without the feature
// that links the console to other makers' controllers.
TEST_F(TECUSetupWizardTest, NextAndPreviousFollowTheAnswers)
{
    using W = TECUSetupWizard;
    const struct
    {
        const char *name;
        bool kinlets;
        int control;
        int ecuType;
        int function;
        QVector<int> forward;
        QVector<int> back;
    } cases[] = {
        {"scraper control", false, 4, 14, 5, {W::ScraperTypeStep, W::SaveConfigurationStep},
         {W::ScraperTypeStep, W::ImplementControlStep}},
        {"yield monitor", false, 5, 17, 6, {W::YieldMonitorTypeStep, W::SaveConfigurationStep},
         {W::YieldMonitorTypeStep, W::ImplementControlStep}},
        {"no control", false, 3, 2, 2, {W::ImplementFunctionStep, W::SaveConfigurationStep},
         {W::ImplementFunctionStep, W::ImplementControlStep}},
        {"Raven with the feature", true, 0, 4, 0, {W::ECUTypeStep, W::RavenModelStep, W::SaveConfigurationStep}, {}},
        {"Raven without it", false, 0, 4, 0, {W::ECUTypeStep, W::ImplementFunctionStep}, {W::ECUTypeStep}},
        {"Bogballe", true, 1, 8, 1, {W::ECUTypeStep, W::BogballeModelStep}, {}},
        {"Flexicoil", true, 2, 11, 4, {W::ECUTypeStep, W::FlexicoilSeederStep}, {}},
        {"Kuhn", true, 0, 13, 1, {W::ECUTypeStep, W::SaveConfigurationStep}, {}},
        {"Kuhn without the feature", false, 0, 13, 1, {W::ECUTypeStep, W::ImplementFunctionStep}, {}},
        {"remote-view ECU", false, 0, 15, 0, {W::ECUTypeStep, W::SaveConfigurationStep}, {}},
        {"a planter has no rule", false, 0, 0, 3, {W::ECUTypeStep, W::ImplementFunctionStep, W::ImplementFunctionStep},
         {W::ECUTypeStep, W::ImplementControlStep, W::ImplementControlStep}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Features.SetAvailable(c.kinlets ? std::set<int> {Kinlets} : std::set<int> {});
        TECUSetupWizard &wizard = Open();
        Answers().SetControl(c.control);
        Answers().SetECUType(c.ecuType);
        Answers().SetFunction(c.function);
        int number = 1;
        for (const int step : c.forward) {
            wizard.OnNext();
            EXPECT_EQ(wizard.GetStepIndex(), step);
            EXPECT_EQ(wizard.GetStep(), ++number) << "every Next counts, also when the step stays";
        }
        for (const int step : c.back) {
            wizard.OnPrevious();
            EXPECT_EQ(wizard.GetStepIndex(), step);
            EXPECT_EQ(wizard.GetStep(), --number);
        }
        wizard.HideWindow();
    }
}

TEST_F(TECUSetupWizardTest, TheRavenModelLeadsToItsCustomStepOnlyForTheCustomModel)
{
    m_Features.SetAvailable({Kinlets});
    TECUSetupWizard &wizard = Open();
    Answers().SetControl(0);
    Answers().SetECUType(4);
    wizard.OnNext();
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), TECUSetupWizard::RavenModelStep);
    Answers().SetRavenModel(7);
    wizard.OnNext();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::RavenCustomStep);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("Raven Custom"));
}

// An ISOBUS implement goes from its function to the choice of its ECU and on to the end;
// the ISOBUS manager is restarted for it when the console has no ISOBUS control yet.
TEST_F(TECUSetupWizardTest, AnISOBUSImplementChoosesItsECUAndHasTheISOBUSRestarted)
{
    TISO_Manager iso;
    m_Controller.m_isoManager = &iso;
    TECUSetupWizard &wizard = Open();
    Answers().SetControl(0);
    Answers().SetECUType(1);
    wizard.OnNext();
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), TECUSetupWizard::ImplementFunctionStep);
    wizard.OnNext();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SelectISOBUSECUStep);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("Select ISOBUS ECU"));
    EXPECT_TRUE(iso.isRunning() || TestSupport::WaitUntil([&iso] { return iso.GetIsoManager() != nullptr; }))
        << "the ISOBUS manager was started again";
    wizard.OnNext();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SaveConfigurationStep);
    wizard.OnPrevious();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SelectISOBUSECUStep);
    wizard.OnPrevious();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::ImplementFunctionStep);

    // No ECU before the set-up, yet the restarted ISOBUS manager needs a restart to undo.
    wizard.OnCancel();
    EXPECT_NE(wizard.GetCancelDialog()->GetMessage().indexOf(QStringLiteral("abort and restart the console")), -1);
    wizard.GetCancelDialog()->HideWindow();
    m_Controller.m_isoManager = nullptr;
    iso.Stop();
    iso.wait();
}

TEST_F(TECUSetupWizardTest, ASecondNewSetupStartsAgainAndKeepsWhatItDoesNotReset)
{
    TECUSetupWizard &wizard = Open();
    Answers().SetControl(3);
    Answers().SetZephon(1);
    wizard.OnNext();
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SaveConfigurationStep);
    wizard.HideWindow();
    Open();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::ImplementControlStep);
    EXPECT_EQ(wizard.GetStepNumber(), 1);
    EXPECT_EQ(wizard.GetStep(), 1);
    Answers().SetECUType(3);
    Answers().SetFunction(4);
    Answers().SetTankCount(1);
    EXPECT_EQ(wizard.BuildDriveNameList(true).size(), 5) << "the Zephon system answer was kept";
}

TEST_F(TECUSetupWizardTest, TheLastStepSaysWhetherTheConsoleRestarts)
{
    TECUSetupWizard &wizard = Open();
    wizard.OnNext();
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SaveConfigurationStep);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("Save Configuration"));
    EXPECT_EQ(wizard.GetInstructionText(), QStringLiteral("Implement setup complete. Press \"Okay\" to continue."));
    SetParam(6579, 0);
    wizard.OnNext();
    wizard.OnPrevious();
    wizard.OnNext();
    EXPECT_EQ(wizard.GetInstructionText(),
              QStringLiteral("Implement setup complete. Press \"Okay\" to apply these settings and restart the "
                             "console."));
}

// OK writes the configuration and either reports the set-up complete (no ECU before and
// after) or stores the profile and the page to reopen before it asks for the restart.
TEST_F(TECUSetupWizardTest, OkCompletesOrStoresAndAsksForTheRestart)
{
    const struct
    {
        const char *name;
        int previous;
        int ecuType;
        bool edit;
        bool completed;
        QVariant screen;
    } cases[] = {
        {"no ECU before and after", 2, 2, false, true, QVariant()},
        {"an ECU before", 0, 2, false, false, 70},
        {"an ECU now", 2, 0, false, false, 130},
        {"editing the active implement", 0, 0, true, false, QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Controller.m_configurationRefreshPending = false;
        SetParam(12827, -1);
        SetParam(6579, c.previous);
        SetParam(12637, true);
        TECUSetupWizard &wizard = Open(c.edit);
        QSignalSpy completed(&m_Controller, &TVerdaController::ECUSetupWizardCompleted);
        Answers().SetECUType(c.ecuType);
        Answers().SetEditing(c.edit);
        wizard.OnOk();
        EXPECT_TRUE(wizard.isHidden());
        EXPECT_EQ(completed.count(), c.completed ? 1 : 0);
        EXPECT_EQ(m_Controller.IsRestartRequired(), !c.completed);
        EXPECT_EQ(Param(12637).toBool(), !c.completed);
        EXPECT_EQ(Param(12827).toInt(), c.screen.isValid() ? c.screen.toInt() : -1);
    }
    m_Controller.m_configurationRefreshPending = false;
}

TEST_F(TECUSetupWizardTest, CancelAsksWithOrWithoutTheRestart)
{
    const QString ask = QStringLiteral("Are you sure you want to abort the implement setup?\n\n");
    TECUSetupWizard &wizard = Open();
    wizard.OnCancel();
    TMessageDialog *dialog = wizard.GetCancelDialog();
    EXPECT_FALSE(dialog->isHidden());
    EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Abort Implement Setup"));
    EXPECT_EQ(dialog->GetMessage(), ask + QStringLiteral("Press \"Okay\" to abort, or \"Cancel\" to resume."));
    EXPECT_FALSE(wizard.isHidden()) << "the wizard stays until the abort is confirmed";
    dialog->OnCancel();
    EXPECT_FALSE(wizard.isHidden());

    SetParam(6579, 0);
    wizard.OnCancel();
    EXPECT_EQ(dialog->GetMessage(),
              ask + QStringLiteral("Press \"Okay\" to abort and restart the console, or \"Cancel\" to resume."));
    dialog->OnOk();
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_TRUE(wizard.isHidden());

    Open(true);
    wizard.OnCancel();
    EXPECT_EQ(dialog->GetMessage(), ask + QStringLiteral("Press \"Okay\" to abort, or \"Cancel\" to resume."))
        << "an edit has written nothing";
    dialog->HideWindow();
}

TEST_F(TECUSetupWizardTest, AHiddenWizardLeavesTheDetectionToOthers)
{
    TFeatureManager features(&m_Config, nullptr, nullptr, &m_Features);
    m_Controller.m_featureManager = &features;
    QSignalSpy other(&features, &TFeatureManager::ECUDetectionFailed);
    TECUSetupWizard &wizard = Open();
    EXPECT_TRUE(QObject::disconnect(&features, &TFeatureManager::ECUDetectionFailed, &wizard,
                                    &TECUSetupWizard::OnECUDetectionFailed))
        << "connected while shown";
    wizard.HideWindow();
    Open();
    wizard.HideWindow();
    EXPECT_FALSE(QObject::disconnect(&features, &TFeatureManager::ECUDetectionFailed, &wizard,
                                     &TECUSetupWizard::OnECUDetectionFailed));
    emit features.ECUDetectionFailed();
    EXPECT_EQ(other.count(), 1);
}

TEST_F(TECUSetupWizardTest, EditingASeederLoadsItsTanks)
{
    SetParam(6580, 0);
    SetParam(6564, 4);
    SetParam(6565, 3);
    SetParam(6568, 1);
    SetParam(6571, 12); // more than the wizard's slots
    SetParam(9578, true);
    for (int tank = 0; tank < 9; ++tank) {
        SetParam(6825 + tank, QStringLiteral("T%1").arg(tank + 1));
        SetParam(6852 + tank, tank % 3 - 1);
    }
    TECUSetupWizard &wizard = Open(true);
    EXPECT_EQ(wizard.GetTitle(), QStringLiteral("Edit Implement Setup"));
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::TanksStep) << "down force cannot be added yet";
    EXPECT_EQ(Answers().TankCount(), 9) << "kept to the slots";
    EXPECT_EQ(Answers().Tank(0), 0);
    EXPECT_EQ(Answers().Tank(2), 2);
    EXPECT_EQ(Answers().TankName(8), QStringLiteral("T9"));
}

TEST_F(TECUSetupWizardTest, TheDrivesFollowTheVX3Configuration)
{
    const struct
    {
        int configuration;
        QStringList drives;
    } cases[] = {
        {0, {"QDU-5 - Drive 1", "QDU-5 - Drive 2", "QDU-5 - Drive 3", "QDU-5 - Drive 4"}},
        {1,
         {"QDU-51 - Drive 1", "QDU-51 - Drive 2", "QDU-51 - Drive 3", "QDU-51 - Drive 4", "QDU-52 - Drive 1",
          "QDU-52 - Drive 2", "QDU-52 - Drive 3", "QDU-52 - Drive 4"}},
        {2, {"QDU-5 - Drive 1", "QDU-5 - Drive 2", "QDU-5 - Drive 3", "QDU-5 - Drive 4", "QSU-2 - Drive 1",
             "QSU-2 - Drive 2"}},
        {3,
         {"QDU-5 - Drive 1", "QDU-5 - Drive 2", "QDU-5 - Drive 3", "QDU-5 - Drive 4", "QSU-21 - Drive 1",
          "QSU-21 - Drive 2", "QSU-22 - Drive 1", "QSU-22 - Drive 2"}},
        {4,
         {"QDU-51 - Drive 1", "QDU-51 - Drive 2", "QDU-51 - Drive 3", "QDU-51 - Drive 4", "QSU-2 - Drive 1",
          "QSU-2 - Drive 2", "QDU-52 - Drive 3", "QDU-52 - Drive 4"}},
        {5, {"QDU-5 - Drive 1", "QDU-5 - Drive 2", "QDU-5 - Drive 3", "QDU-5 - Drive 4", "J7W - Drive 1",
             "J7W - Drive 2"}},
        {6, {}},
    };
    Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.configuration);
        Answers().SetConfiguration(c.configuration);
        EXPECT_EQ(m_Wizard->BuildDriveNameList(false), QStringList {"No Drive"} + c.drives);
    }
}

TEST_F(TECUSetupWizardTest, AZephonSystemOffersFourDrivesPerModuleUpToEight)
{
    Open();
    EXPECT_EQ(m_Wizard->BuildDriveNameList(true), QStringList {"No Drive"}) << "no tank yet";
    Answers().SetTankCount(2);
    const QStringList master {"Zephon RK-62 1 - Drive 1", "Zephon RK-62 1 - Drive 2", "Zephon RK-62 1 - Drive 3",
                              "Zephon RK-62 1 - Drive 4"};
    const QStringList second {"Zephon RK-62 2 - Drive 1", "Zephon RK-62 2 - Drive 2", "Zephon RK-62 2 - Drive 3",
                              "Zephon RK-62 2 - Drive 4"};
    const struct
    {
        int further;
        QStringList drives;
    } cases[] = {{0, master}, {1, master + second}, {3, master + second}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.further);
        Answers().SetFurtherModules(c.further);
        EXPECT_EQ(m_Wizard->BuildDriveNameList(true), QStringList {"No Drive"} + c.drives);
    }

    SetParam(6569, 2);
    Answers().SetFurtherModules(0);
    Answers().SetEditing(true);
    EXPECT_EQ(m_Wizard->BuildDriveNameList(true), QStringList {"No Drive"} + master + second);
    EXPECT_EQ(Answers().ECUCount(), 2);
}

namespace {

quint64 Name(int industryGroup, int deviceClass, int manufacturer, int function, int identity)
{
    return quint64(industryGroup) << 60 | quint64(deviceClass) << 49 | quint64(function) << 40
           | quint64(manufacturer) << 21 | quint64(identity);
}

} // namespace

// The implement ECUs on the bus, each by its designator, maker and function.
TEST(TECUSetupWizardISOBUSTest, OnlyAgriculturalImplementsAreListedEachByATextOfItsOwn)
{
    const quint64 named = Name(2, 6, 69, 128, 1);
    const quint64 first = Name(2, 4, 111, 129, 2);
    const quint64 twin = Name(2, 4, 111, 129, 3);
    const QByteArray xml = QStringLiteral("<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" "
                                          "VersionMinor=\"0\"><DVC A=\"DVC-1\" B=\"Old name\" D=\"%1\"/>"
                                          "<DVC A=\"DVC-2\" B=\"Sprayer 24\" D=\"%1\"/></ISO11783_TaskData>\n")
                               .arg(QStringLiteral("%1").arg(named, 16, 16, QLatin1Char('0')).toUpper())
                               .toLatin1();
    const auto taskData = TTaskDataHelper::ReadTaskData(xml);
    ASSERT_TRUE(taskData.valid());
    const QList<quint64> names {0,
                                named,
                                first,
                                twin,
                                Name(2, 7, 69, 128, 4),  // a harvester
                                Name(2, 0, 69, 0, 5),    // a tractor
                                Name(1, 6, 69, 128, 6)}; // on-highway equipment
    const QMap<QString, quint64> ecus = TECUSetupWizard::ComposeISOBUSImplementECUs(names, taskData);
    const QMap<QString, quint64> expected {
        {QStringLiteral("Sprayer 24, 69, 0 128"), named},
        {QStringLiteral("111, 0 129"), first},
        {QStringLiteral("111, 0 129, ") + QStringLiteral("%1").arg(twin, 16, 16, QLatin1Char('0')).toUpper(), twin},
    };
    EXPECT_EQ(ecus, expected);
    EXPECT_TRUE(TECUSetupWizard::ComposeISOBUSImplementECUs({}, taskData).isEmpty());
}
