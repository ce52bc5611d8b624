#include "TECUSetupWizard.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TISO_Manager.h"
#include "TKovrim_JIN_Client.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TSetupManager.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using W = TECUSetupWizard;

// The seeder link as the bus answers it: every unit connected so far.
class TConnectedSeederUnits : public TKovrim_JIN_Client
{
public:
    void StartDiscovery(int) override {}
    QStringList FinishDiscovery(int mode) override { return mode == 3 ? units : QStringList(); }
    void SetMasterName(const QString &) override {}

    QStringList units;
};

// An ISOBUS manager whose seeder link is up.
class TSeederLinkISOManager : public TISO_Manager
{
public:
    TISO_Manager_client *GetJINClient(int index) override { return index == 1 ? &seeder : nullptr; }
    bool HasBusForKind(int kind) override { return kind == 3; }
    bool IsLinkReady(int kind) override { return kind == 3; }

    TConnectedSeederUnits seeder;
};

// A new implement on a console with the implement setup wizard: the setup manager opens
// the wizard, and the operator goes through it by its buttons.
class TECUSetupWizardWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        ASSERT_TRUE(m_Drive.isValid());
        m_SavedDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        for (const char *name : {"Old", "Seeder"}) {
            ASSERT_TRUE(QDir(m_Drive.path()).mkpath(QStringLiteral("Implements/%1").arg(name)));
            QFile profile(m_Drive.filePath(QStringLiteral("Implements/%1/%1.ini").arg(name)));
            ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
        }
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Seeder"));
        m_Config.SetProfilePath(TConfigManager::ImplementProfile,
                                m_Drive.filePath(QStringLiteral("Implements/Seeder/Seeder.ini")));
        m_Config.SetParam(EParamID(12716), QStringLiteral("Old"), false);
        m_Config.SetParam(EParamID(6579), 0, false);
        m_Controller.m_featureManager = &m_Implement;
        m_Controller.m_isoManager = &m_Iso;
        m_Manager.Setup();
        emit m_Controller.NewImplementCreated();
        m_Wizard = m_Manager.GetECUSetupWizard();
        ASSERT_NE(m_Wizard, nullptr);
        ASSERT_TRUE(m_Wizard->isVisible());
    }
    void TearDown() override
    {
        if (m_Wizard)
            m_Wizard->HideWindow();
        m_Controller.m_featureManager = nullptr;
        m_Controller.m_isoManager = nullptr;
        TSystemSettingsProxy().SetActiveImplement(QString());
        ConfigManager = nullptr;
        qputenv("AGTERM_INTERNAL_DRIVE", m_SavedDrive);
    }

    QPushButton *Next() const { return m_Wizard->GetControlButton(W::NextButton); }
    QPushButton *Previous() const { return m_Wizard->GetControlButton(W::BackButton); }
    // The answer in the first row, then Next.
    void Answer(double value)
    {
        m_Wizard->GetPropertyWidget()->SetNumericalValue(value);
        ASSERT_TRUE(Next()->isEnabled());
        Next()->click();
    }
    // Next on the connect page with the units on the bus; the step the detection ends on.
    int RunDetection(const QStringList &units)
    {
        EXPECT_EQ(m_Wizard->GetStepIndex(), W::ConnectECUStep);
        m_Iso.seeder.units = units;
        Next()->click();
        EXPECT_EQ(m_Wizard->GetStepIndex(), W::DetectingECUStep);
        EXPECT_FALSE(Next()->isEnabled());
        EXPECT_FALSE(Previous()->isEnabled());
        EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_Wizard->GetStepIndex() != W::DetectingECUStep; }));
        return m_Wizard->GetStepIndex();
    }
    // The same with one more unit connected, on to the ECU step.
    void Detect(const QString &unit)
    {
        ASSERT_EQ(RunDetection(m_Iso.seeder.units + QStringList {unit}), W::ECUDetectedStep)
            << m_Wizard->GetInstructionText().toStdString();
        EXPECT_TRUE(m_Wizard->GetRetryButton()->isHidden());
        Next()->click();
        ASSERT_EQ(m_Wizard->GetStepIndex(), W::ECUStep);
    }
    // From Implement Control to the connect page of a Zephon seeder.
    void ChooseZephonSeeder()
    {
        ASSERT_EQ(m_Wizard->GetStepIndex(), W::ImplementControlStep);
        EXPECT_TRUE(Previous()->isHidden());
        Answer(W::ImplementControlToOption(0)); // section and rate control
        ASSERT_EQ(m_Wizard->GetStepIndex(), W::ECUTypeStep);
        Answer(3); // Zephon
        ASSERT_EQ(m_Wizard->GetStepIndex(), W::ImplementFunctionStep);
        Answer(W::ImplementFunctionToOption(W::Seeder));
        ASSERT_EQ(m_Wizard->GetStepIndex(), W::ConnectECUStep);
    }
    // On to the ECU step with a master module and an IO unit.
    void ConnectTwoUnits()
    {
        ChooseZephonSeeder();
        Detect(QStringLiteral("2:a0b1"));
        EXPECT_FALSE(m_Wizard->GetAddECUButton()->isHidden());
        EXPECT_FALSE(Previous()->isEnabled());
        m_Wizard->GetAddECUButton()->click();
        EXPECT_FALSE(Previous()->isEnabled()) << "a unit has been detected";
        Detect(QStringLiteral("3:c1"));
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFixedFeatures m_Features {{2, 8, 98}};
    TSeederLinkISOManager m_Iso;
    TFeatureManager m_Implement {&m_Config, nullptr, &m_Iso, &m_Features};
    TSetupManager m_Manager {nullptr, nullptr, &m_Features};
    TECUSetupWizard *m_Wizard = nullptr;
    QTemporaryDir m_Drive;
    QByteArray m_SavedDrive;
};

} // namespace

TEST_F(TECUSetupWizardWalkTest, AZephonSeederIsSetUpButtonByButton)
{
    ConnectTwoUnits();
    Next()->click();
    ASSERT_EQ(m_Wizard->GetStepIndex(), W::SeederManufacturerStep);
    Answer(0);
    ASSERT_EQ(m_Wizard->GetStepIndex(), W::SectionControlStep) << "the IO unit does section control";
    m_Wizard->GetPropertyWidget()->SetNumericalValue(1);
    m_Wizard->GetPropertyWidget2()->SetNumericalValue(1);
    Next()->click();
    ASSERT_EQ(m_Wizard->GetStepIndex(), W::FanStep);
    Answer(1);
    ASSERT_EQ(m_Wizard->GetStepIndex(), W::BoomSummaryStep);
    ASSERT_EQ(m_Wizard->GetTable()->rowCount(), 3) << "full width, granular and liquid";
    EXPECT_EQ(m_Wizard->GetTable()->GetTableStringValue(1, 0), QStringLiteral("Boom 2"));
    EXPECT_EQ(m_Wizard->GetTable()->GetTableStringValue(2, 0), QStringLiteral("Boom 3"));
    Next()->click();
    ASSERT_EQ(m_Wizard->GetStepIndex(), W::TanksStep);
    Answer(2);
    ASSERT_EQ(m_Wizard->GetStepIndex(), W::ECUSummaryStep);
    Next()->click();
    ASSERT_EQ(m_Wizard->GetStepIndex(), W::SaveConfigurationStep)
        << m_Wizard->GetInvalidSettingsDialog()->GetMessage().toStdString();
    EXPECT_TRUE(Next()->isHidden());
    ASSERT_FALSE(m_Wizard->GetOkButton()->isHidden());
    ASSERT_TRUE(m_Wizard->GetOkButton()->isEnabled());
    EXPECT_EQ(m_Wizard->GetProgressBar()->value(), 100);

    m_Wizard->GetOkButton()->click();
    EXPECT_FALSE(m_Wizard->isVisible());
    EXPECT_EQ(m_Config.GetParam(EParamID(6565)).toInt(), 3);
    EXPECT_EQ(m_Config.GetParam(EParamID(6568)).toInt(), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(6564)).toInt(), 4);
    EXPECT_EQ(m_Config.GetParam(EParamID(12827)).toInt(), 130) << "the ECU setup page after the restart";
    EXPECT_TRUE(m_Controller.IsRestartRequired());
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Seeder"));
    // The seeder's configuration: its tanks, the units found and the booms on the IO unit.
    EXPECT_EQ(m_Config.GetParam(EParamID(6571)).toUInt(), 2u);
    EXPECT_EQ(m_Config.GetParam(EParamID(6569)).toInt(), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(6570)).toInt(), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(6591)).toString(), QStringLiteral("a0b1"));
    EXPECT_EQ(m_Config.GetParam(EParamID(6645)).toString(), QStringLiteral("c1"));
    EXPECT_EQ(m_Config.GetParam(EParamID(9184)).toInt(), 1) << "four drives, less the fan's and two";
    EXPECT_EQ(m_Config.GetParam(EParamID(6572)).toInt(), 4);
    EXPECT_EQ(m_Config.GetParamIndexed2(EParamID(1441), 1, 0).toInt(), 5);
    EXPECT_EQ(m_Config.GetParamIndexed2(EParamID(1441), 2, 0).toInt(), 5);
    EXPECT_EQ(m_Config.GetParam(EParamID(6851)).toInt(), 3) << "the drill-control boom";
}

TEST_F(TECUSetupWizardWalkTest, ACancelledZephonSeederBringsBackThePreviousImplement)
{
    ConnectTwoUnits();
    m_Wizard->GetCancelButton()->click();
    TMessageDialog *question = m_Wizard->GetCancelDialog();
    ASSERT_TRUE(question->isVisible());
    question->GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_FALSE(m_Wizard->isVisible());
    EXPECT_FALSE(QFileInfo(m_Drive.filePath(QStringLiteral("Implements/Seeder"))).exists());
    EXPECT_TRUE(QFileInfo(m_Drive.filePath(QStringLiteral("Implements/Old"))).isDir());
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Old"));
    EXPECT_TRUE(m_Controller.IsRestartRequired());
}

// A detection that finds nothing is retried, one that finds two new units at once is
// restarted, and a further unit that does not come can be skipped.
TEST_F(TECUSetupWizardWalkTest, TheDetectionButtonsRecoverAZephonSetUp)
{
    ChooseZephonSeeder();
    const int connectNumber = m_Wizard->GetStep();
    ASSERT_EQ(RunDetection({}), W::ECUDetectedStep);
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("ECU Detection Failed"));
    EXPECT_FALSE(m_Wizard->GetRetryButton()->isHidden());
    EXPECT_TRUE(m_Wizard->GetSkipButton()->isHidden()) << "no unit to go on with";
    EXPECT_FALSE(Next()->isEnabled());
    m_Wizard->GetRetryButton()->click();
    ASSERT_EQ(m_Wizard->GetStepIndex(), W::ConnectECUStep);
    EXPECT_EQ(m_Wizard->GetStep(), connectNumber);

    ASSERT_EQ(RunDetection({QStringLiteral("2:a0b1"), QStringLiteral("3:c1")}), W::SaveConfigurationStep);
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("ECU Detection Error"));
    EXPECT_TRUE(Next()->isHidden());
    EXPECT_FALSE(Previous()->isEnabled());
    EXPECT_FALSE(m_Wizard->GetOkButton()->isEnabled());
    ASSERT_FALSE(m_Wizard->GetRestartButton()->isHidden());
    m_Wizard->GetRestartButton()->click();
    ASSERT_EQ(m_Wizard->GetStepIndex(), W::ConnectECUStep);
    EXPECT_EQ(m_Wizard->GetStep(), connectNumber);
    EXPECT_TRUE(m_Wizard->GetRestartButton()->isHidden());

    m_Iso.seeder.units.clear();
    Detect(QStringLiteral("2:a0b1"));
    m_Wizard->GetAddECUButton()->click();
    ASSERT_EQ(RunDetection(m_Iso.seeder.units), W::ECUDetectedStep);
    EXPECT_FALSE(m_Wizard->GetSkipButton()->isHidden()) << "the first unit is there";
    m_Wizard->GetSkipButton()->click();
    EXPECT_EQ(m_Wizard->GetStepIndex(), W::ECUStep);
    EXPECT_EQ(m_Wizard->GetTable()->rowCount(), 1);
}
