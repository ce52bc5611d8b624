#include "TGlobalHomeScreenManager.h"

#include "ScreenGlobals.h"
#include "TMessageDialog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

void Wait(int ms)
{
    TestSupport::WaitUntil([] { return false; }, ms);
}

class TGlobalHomeScreenManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { SCREEN_HEIGHT = m_SavedHeight; }

    bool MessageShown() const { return m_Manager.GetMessageDialog()->isVisible(); }
    QString MessageText() const { return m_Manager.GetMessageDialog()->GetMessage(); }

    int m_SavedHeight = SCREEN_HEIGHT;
    TGlobalHomeScreenManager m_Manager;
};

} // namespace

TEST_F(TGlobalHomeScreenManagerTest, AShortPressRestoresAndTellsThatNoScreenIsSaved)
{
    SCREEN_HEIGHT = 480;
    m_Manager.OnMultiFunctionKey(true, false);
    EXPECT_FALSE(MessageShown());
    m_Manager.OnMultiFunctionKey(false, false);

    ASSERT_TRUE(MessageShown());
    EXPECT_TRUE(m_Manager.IsWindowShown());
    EXPECT_EQ(m_Manager.GetMessageDialog()->GetTitle(), QStringLiteral("Global Home Feature"));
    EXPECT_EQ(MessageText(), QStringLiteral("No saved Global Home Screens available.\n\n"
                                            "To save one hold the button down for at least 1 second"));
}

TEST_F(TGlobalHomeScreenManagerTest, TheHintOnTheTallScreenPointsToTheManager)
{
    SCREEN_HEIGHT = 600;
    m_Manager.Load();
    EXPECT_EQ(MessageText(), QStringLiteral("No saved Global Home Screens available.\n\n"
                                            "Save a new home screen from the Global Home Screen Manager"));
}

TEST_F(TGlobalHomeScreenManagerTest, AHoldOfASecondSavesInsteadOfRestoring)
{
    m_Manager.OnMultiFunctionKey(true, false);
    // A second press while the key is held keeps the first press time.
    Wait(600);
    m_Manager.OnMultiFunctionKey(true, false);
    Wait(450);
    m_Manager.OnMultiFunctionKey(false, false);
    EXPECT_FALSE(MessageShown());

    // The hold is over: the next short press restores again.
    m_Manager.OnMultiFunctionKey(true, false);
    m_Manager.OnMultiFunctionKey(false, false);
    EXPECT_TRUE(MessageShown());
}

TEST_F(TGlobalHomeScreenManagerTest, AutoRepeatedReleasesWaitForTheHold)
{
    m_Manager.OnMultiFunctionKey(true, false);
    m_Manager.OnMultiFunctionKey(false, true);
    EXPECT_FALSE(MessageShown());

    // The key is still held: once a second has passed, the auto-repeated release saves,
    // and the releases after it do nothing.
    Wait(1050);
    m_Manager.OnMultiFunctionKey(false, true);
    m_Manager.OnMultiFunctionKey(false, false);
    EXPECT_FALSE(MessageShown());
}

TEST_F(TGlobalHomeScreenManagerTest, ARestoreWhileAMessageIsShownDoesNothing)
{
    m_Manager.Load();
    ASSERT_TRUE(MessageShown());
    m_Manager.GetMessageDialog()->SetMessage(QStringLiteral("kept"));
    m_Manager.Load();
    EXPECT_EQ(MessageText(), QStringLiteral("kept"));
}
