#include "WorkToZeroTestSupport.h"

#include "TDashboard.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TWorkToZeroBlock.h"
#include "TWorkToZeroManager.h"

namespace {

// Work to zero with its dashboard front on a main screen.
class WorkToZeroFrontTest : public WorkToZeroTest
{
protected:
    void SetUp() override
    {
        WorkToZeroTest::SetUp();
        MainScreen = &m_Screen;
        m_Screen.SetDashboard(m_Dashboard);
        // Shown, so that its pop-ups show only when asked.
        m_Screen.show();
        Set(12742, true);
        Set(14374, 5);
        Set(14377, 15);
        Set(14378, -15);
        Rate().SetPrescribedRate(100, 0);
        Rate().SetTankContents(120);
        // The manager is the process's one and hears the central controller there was when
        // it was made, which may be an earlier test's: it hears this test's as the console's.
        QObject::connect(&m_Controller, SIGNAL(SetWorkToZeroActive(bool)), TWorkToZeroManager::Instance(),
                         SLOT(OnSetActive(bool)), Qt::UniqueConnection);
    }
    void TearDown() override
    {
        WorkToZeroTest::TearDown();
        MainScreen = nullptr;
    }
    QString Text(int section) const { return m_Block.GetInfo(section).text; }

    TScreen m_Screen;
    // The screen owns it.
    TDashboard *m_Dashboard = new TDashboard;
    TWorkToZeroBlock m_Block;
};

} // namespace

TEST_F(WorkToZeroFrontTest, TheBlockShowsTheRatesOfTheFirstChannel)
{
    m_Block.refreshData();
    EXPECT_EQ(Text(TWorkToZeroBlock::RequestedSection), QStringLiteral("100.0")) << "shown while inactive too";
    EXPECT_EQ(Text(TWorkToZeroBlock::IdealSection), QStringLiteral("--"));
    EXPECT_EQ(Text(TWorkToZeroBlock::OriginalSection), QStringLiteral("--"));
    EXPECT_FALSE(m_Block.GetTextColour(TWorkToZeroBlock::RequestedSection).isValid());

    // The controller writes 120, 20 % above the original rate: a warning.
    Controller()->OnSetActive(true);
    ASSERT_EQ(Controller()->GetChannelValue(0), TWorkToZeroController::Warning);
    m_Block.refreshData();
    EXPECT_EQ(Text(TWorkToZeroBlock::RequestedSection), QStringLiteral("120.0"));
    EXPECT_EQ(m_Block.GetTextColour(TWorkToZeroBlock::RequestedSection), QColor(255, 0, 0));
    EXPECT_EQ(Text(TWorkToZeroBlock::IdealSection), QStringLiteral("120.0"));
    EXPECT_EQ(Text(TWorkToZeroBlock::OriginalSection), QStringLiteral("100.0"));
    EXPECT_TRUE(m_Block.GetInfo(TWorkToZeroBlock::IdealSection).live);

    SetFix(0);
    m_Block.refreshData();
    EXPECT_EQ(Text(TWorkToZeroBlock::IdealSection), QStringLiteral("No GPS"));
    EXPECT_FALSE(m_Block.GetInfo(TWorkToZeroBlock::IdealSection).live);
    SetFix(4);
    m_Block.refreshData();
    EXPECT_TRUE(m_Block.GetInfo(TWorkToZeroBlock::IdealSection).live);

    m_FeatureManager.present = false;
    m_Block.refreshData();
    EXPECT_EQ(Text(TWorkToZeroBlock::RequestedSection), QStringLiteral("--")) << "no rate logic";
}

TEST_F(WorkToZeroFrontTest, TheManagerTellsWhenARequestSwitchedWorkToZeroOff)
{
    TWorkToZeroManager *manager = TWorkToZeroManager::Instance();
    TMessageDialog *dialog = manager->GetMessageDialog();

    // Already off: nothing to tell.
    emit m_Controller.SetWorkToZeroActive(false);
    EXPECT_FALSE(dialog->isVisible());

    emit m_Controller.SetWorkToZeroActive(true);
    ASSERT_TRUE(Controller()->IsActive());
    // A second switch-on keeps the original rates of the first.
    Rate().SetPrescribedRate(80, 0);
    emit m_Controller.SetWorkToZeroActive(true);
    EXPECT_FLOAT_EQ(Controller()->GetOriginalRate(0), 100.0f);
    EXPECT_FALSE(dialog->isVisible());

    emit m_Controller.SetWorkToZeroActive(false);
    EXPECT_FALSE(Controller()->IsActive());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Work to Zero has been deactivated."));
}

// Recreated screens take the notice's dialog with them, as children of the old main
// screen: the next notice comes on the new one.
TEST_F(WorkToZeroFrontTest, ANoticeAfterItsScreenWentComesOnTheNewScreen)
{
    TWorkToZeroManager *manager = TWorkToZeroManager::Instance();
    emit m_Controller.SetWorkToZeroActive(true);
    ASSERT_TRUE(Controller()->IsActive());
    delete manager->GetMessageDialog();
    emit m_Controller.SetWorkToZeroActive(false);
    TMessageDialog *dialog = manager->GetMessageDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &m_Screen);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Work to Zero has been deactivated."));
    dialog->HideWindow();
}

TEST_F(WorkToZeroFrontTest, TheManagerPutsItsBlockOnTheDashboardAndTakesItOff)
{
    TWorkToZeroManager *manager = TWorkToZeroManager::Instance();
    manager->SetBlockRegistered(true);
    EXPECT_EQ(m_Dashboard->GetBlockIds(), QList<EParamID>{EParamID(13706)});
    EXPECT_EQ(manager->GetBlock()->parent(), m_Dashboard);
    manager->SetBlockRegistered(false);
    EXPECT_TRUE(m_Dashboard->GetBlockIds().isEmpty());
    EXPECT_EQ(manager->GetBlock()->parent(), nullptr);
}

TEST_F(WorkToZeroFrontTest, TheBlockMovesToTheDashboardOfRecreatedScreens)
{
    TWorkToZeroManager *manager = TWorkToZeroManager::Instance();
    manager->SetBlockRegistered(true);
    ASSERT_EQ(manager->GetBlock()->parent(), m_Dashboard);

    auto *next = new TDashboard;
    m_Screen.SetDashboard(next);
    manager->SetBlockRegistered(true);
    EXPECT_EQ(manager->GetBlock()->parent(), next);
    EXPECT_EQ(next->GetBlockIds(), QList<EParamID>{EParamID(13706)});
    delete m_Dashboard;
    m_Dashboard = next;
    ASSERT_NE(manager->GetBlock(), nullptr) << "the old dashboard did not take the block along";
    manager->SetBlockRegistered(false);
    EXPECT_TRUE(next->GetBlockIds().isEmpty());
}
