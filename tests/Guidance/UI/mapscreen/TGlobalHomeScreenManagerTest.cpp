#include "TGlobalHomeScreenManager.h"

#include "ScreenGlobals.h"
#include "TMessageDialog.h"
#include "GlobalHomeScreenEnvironment.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TSystemSettings.h"
#include "TTaskWindowGlobalHomeScreen.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>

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
    ASSERT_TRUE(m_Manager.GetTaskWindow()->isVisible());
    m_Manager.GetTaskWindow()->HideWindow();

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

namespace {

// A manager on a whole main screen, with its own clock.
class TGlobalHomeScreenKeyTest : public ::testing::Test
{
protected:
    TGlobalHomeScreenManager &Manager()
    {
        if (!m_Manager)
            m_Manager = &m_Env.NewManager();
        return *m_Manager;
    }

    // A release after the key was held for that long.
    void PressFor(qint64 ms, bool autoRepeat = false)
    {
        Manager().OnMultiFunctionKey(true, false);
        m_Env.m_Now += ms;
        Manager().OnMultiFunctionKey(false, autoRepeat);
    }

    bool TaskWindowShown() { return Manager().GetTaskWindow()->isVisible(); }
    bool MessageShown() { return Manager().GetMessageDialog()->isVisible(); }
    void CloseWindows()
    {
        Manager().GetMessageDialog()->HideWindow();
        Manager().GetTaskWindow()->HideWindow();
    }

    TGlobalHomeScreenEnvironment m_Env;
    TGlobalHomeScreenManager *m_Manager = nullptr;
};

} // namespace

TEST_F(TGlobalHomeScreenKeyTest, TheHoldOfASecondIsCountedWithTheClock)
{
    const struct
    {
        qint64 ms;
        bool autoRepeat;
        bool message;
        bool window;
    } cases[] = {
        {999, false, true, false},
        {1000, false, false, true},
        {999, true, false, false},
        {1000, true, false, true},
    };
    for (const auto &c : cases) {
        PressFor(c.ms, c.autoRepeat);
        EXPECT_EQ(MessageShown(), c.message) << c.ms << c.autoRepeat;
        EXPECT_EQ(TaskWindowShown(), c.window) << c.ms << c.autoRepeat;
        if (c.window) {
            EXPECT_EQ(Manager().GetTaskWindow()->GetMode(), GHS_WINDOW_MANAGE);
        }
        CloseWindows();
        // An unfinished hold is ended by a plain release.
        Manager().OnMultiFunctionKey(false, false);
        CloseWindows();
    }
}

TEST_F(TGlobalHomeScreenKeyTest, OnlyTheFirstLongAutoRepeatedReleaseActs)
{
    Manager().OnMultiFunctionKey(true, false);
    m_Env.m_Now += 1200;
    Manager().OnMultiFunctionKey(false, true);
    ASSERT_TRUE(TaskWindowShown());
    CloseWindows();
    m_Env.m_Now += 100;
    Manager().OnMultiFunctionKey(false, true);
    Manager().OnMultiFunctionKey(false, false);
    EXPECT_FALSE(TaskWindowShown());
    EXPECT_FALSE(MessageShown());
}

TEST_F(TGlobalHomeScreenKeyTest, AShortPressWhileAWindowIsOpenDoesNothingButAHoldStillOpensTheManager)
{
    PressFor(100);
    ASSERT_TRUE(MessageShown());
    Manager().GetMessageDialog()->SetMessage(QStringLiteral("kept"));
    PressFor(100);
    EXPECT_EQ(Manager().GetMessageDialog()->GetMessage(), QStringLiteral("kept"));
    PressFor(1500);
    EXPECT_TRUE(TaskWindowShown());
}

TEST_F(TGlobalHomeScreenKeyTest, TheMessagesTellHowToSaveOrActivateByScreenHeight)
{
    const struct
    {
        int height;
        int saved;
        const char *text;
    } cases[] = {
        {480, 0, "No saved Global Home Screens available.\n\nTo save one hold the button down for at least 1 second"},
        {600, 0, "No saved Global Home Screens available.\n\nSave a new home screen from the Global Home Screen Manager"},
        {480, 1, "No active Global Home Screens.\n\nTo activate one, hold the button down for at least 1 second"},
        {600, 1, "No active Global Home Screens.\n\nActivate a home screen from the Global Home Screen Manager"},
    };
    for (const auto &c : cases) {
        SCREEN_HEIGHT = c.height;
        TGlobalHomeScreenManager &manager = m_Env.NewManager();
        if (c.saved && manager.GetCount() == 0) {
            TGlobalHomeScreenEnvironment::SaveScreens(manager, 1);
            manager.OnGlobalHomeScreenToggled(0);
        }
        manager.Load();
        EXPECT_EQ(manager.GetMessageDialog()->GetMessage(), QString::fromUtf8(c.text)) << c.height;
        EXPECT_EQ(manager.GetMessageDialog()->GetTitle(), QStringLiteral("Global Home Feature"));
        manager.GetMessageDialog()->HideWindow();
    }
}

TEST_F(TGlobalHomeScreenKeyTest, InToggleModeShortPressesCycleThroughTheActiveScreens)
{
    m_Env.SetParam(12767, 1);
    TGlobalHomeScreenEnvironment::SaveScreens(Manager(), 4);
    Manager().OnGlobalHomeScreenToggled(0);
    Manager().OnGlobalHomeScreenToggled(2);

    QList<int> restored;
    for (int press = 0; press < 4; ++press) {
        PressFor(200);
        restored.append(Manager().GetCurrentIndex());
    }
    EXPECT_EQ(restored, QList<int>({1, 3, 1, 3}));
    EXPECT_FALSE(MessageShown());
    EXPECT_FALSE(TaskWindowShown());
}

TEST_F(TGlobalHomeScreenKeyTest, InSelectModeAShortPressOpensTheLoadWindow)
{
    TGlobalHomeScreenEnvironment::SaveScreens(Manager(), 1);
    PressFor(200);
    ASSERT_TRUE(TaskWindowShown());
    EXPECT_EQ(Manager().GetTaskWindow()->GetMode(), GHS_WINDOW_LOAD);
    EXPECT_EQ(Manager().GetCurrentIndex(), -1);
}

TEST_F(TGlobalHomeScreenKeyTest, ARestoreInToggleModePlaysTheMaximiseSoundWhenTheFeatureSetSaysSo)
{
    TGlobalHomeScreenEnvironment::SaveScreens(Manager(), 1);
    Manager().OnLoadGlobalHomeScreen(0);
    EXPECT_EQ(m_Env.m_Sound.GetPlayCount(), 0);

    ASSERT_TRUE(TestSupport::WriteFile(TSystemSettings::GetInternalDrivePath() + "Features.ini",
                                       "[Features]\nAvailable=0\nMaximiseMiniviewSoundEffect=true\n"));
    TAppFeatures withSound(nullptr, nullptr, nullptr);
    ASSERT_TRUE(withSound.UseMaximiseMiniviewSoundEffect());
    SetAppFeatures(&withSound);
    Manager().OnLoadGlobalHomeScreen(0);
    EXPECT_EQ(m_Env.m_Sound.GetPlayCount(), 0);
    m_Env.SetParam(12767, 1);
    Manager().OnLoadGlobalHomeScreen(0);
    EXPECT_EQ(m_Env.m_Sound.GetPlayCount(), 1);
    EXPECT_EQ(m_Env.m_Sound.GetMode(), 8);
    SetAppFeatures(&m_Env.m_Features);
}

TEST_F(TGlobalHomeScreenKeyTest, ADeletedSlotIsTakenByTheNextNewScreenAtTheEndOfTheList)
{
    TGlobalHomeScreenEnvironment::SaveScreens(Manager(), 3);
    QSignalSpy deleted(&Manager(), &TGlobalHomeScreenManager::GlobalHomeScreenDeletedSignal);
    Manager().OnDeleteGlobalHomeScreen(0);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 0);
    EXPECT_EQ(m_Env.Param(12776).toInt(), -1);
    EXPECT_EQ(Manager().SlotForIndex(0), 1);
    EXPECT_EQ(Manager().SlotForIndex(1), 2);
    // The deleted screen's files stay until the slot is saved again.
    EXPECT_TRUE(QFile::exists(m_Env.File("globalHomeScreen.0.xml")));

    Manager().OnSaveGlobalHomeScreen(Manager().GetCount(), QStringLiteral("New"));
    EXPECT_EQ(Manager().GetCount(), 3);
    EXPECT_EQ(Manager().SlotForIndex(2), 0);
    EXPECT_EQ(Manager().GetDescription(2), QStringLiteral("New"));
    EXPECT_EQ(m_Env.Param(12776).toInt(), 1);
    // Out of range: nothing happens.
    Manager().OnDeleteGlobalHomeScreen(3);
    Manager().OnDeleteGlobalHomeScreen(-1);
    EXPECT_EQ(Manager().GetCount(), 3);
}

TEST_F(TGlobalHomeScreenKeyTest, WithEverySlotTakenANewScreenIsNotSaved)
{
    TGlobalHomeScreenEnvironment::SaveScreens(Manager(), 16);
    ASSERT_EQ(Manager().GetCount(), 16);
    EXPECT_EQ(Manager().SlotForIndex(16), -1);
    Manager().OnSaveGlobalHomeScreen(16, QStringLiteral("Seventeenth"));
    EXPECT_EQ(Manager().GetCount(), 16);
    // Overwriting a listed screen still works and keeps its slot.
    Manager().OnSaveGlobalHomeScreen(4, QStringLiteral("Fifth again"));
    EXPECT_EQ(Manager().GetDescription(4), QStringLiteral("Fifth again"));
    EXPECT_EQ(Manager().SlotForIndex(4), 4);
}

TEST_F(TGlobalHomeScreenKeyTest, ToggleWritesItsOwnStateAndClosingTheManagerWritesAll)
{
    TGlobalHomeScreenEnvironment::SaveScreens(Manager(), 3);
    for (int slot = 0; slot < 16; ++slot)
        m_Env.SetParam(12776 + slot, 7);
    QSignalSpy toggled(&Manager(), &TGlobalHomeScreenManager::GlobalHomeScreenToggledSignal);

    Manager().OnGlobalHomeScreenToggled(1);
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled.at(0).at(1).toInt(), 0);
    EXPECT_EQ(m_Env.Param(12777).toInt(), 0);
    EXPECT_EQ(m_Env.Param(12776).toInt(), 7);
    EXPECT_EQ(m_Env.Param(12778).toInt(), 7);
    // Outside the list: no state, nothing written.
    Manager().OnGlobalHomeScreenToggled(5);
    EXPECT_EQ(toggled.size(), 1);

    Manager().Save();
    Manager().GetTaskWindow()->HideWindow();
    const int expected[16] = {1, 0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ(m_Env.Param(12776 + slot).toInt(), expected[slot]) << slot;
}

TEST_F(TGlobalHomeScreenKeyTest, NoScreenIsSavedOrRestoredWhileTheScreenTakesNoInput)
{
    m_Env.m_Screen.SetTaskSaving(true);
    EXPECT_FALSE(Manager().IsFeatureUsable());
    PressFor(1500);
    EXPECT_FALSE(TaskWindowShown());
    ASSERT_TRUE(MessageShown());
    EXPECT_EQ(Manager().GetMessageDialog()->GetMessage(),
              QStringLiteral("Global Home Feature is not available on this screen"));
    m_Env.m_Screen.SetTaskSaving(false);
}
