#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TDashboard.h"
#include "TDashboardBlock.h"
#include "TNavigationButton.h"
#include "TScreen.h"
#include "TSharedPixmapManager.h"
#include "TWindow.h"
#include "TestSupport.h"
#include "YieldLogicFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace yield_pane_load_test {

namespace {

constexpr EParamID ChannelCount = EParamID(6571);
constexpr EParamID JobWetYield = EParamID(7051);

using Initialise = void (*)(QWidget *, TFeatureManager *, TConfigManager *, TScreen *, TAppUserLevels *);
using Finalise = void (*)();

// The threads of this process with the name the kernel keeps (15 bytes).
int ThreadsNamed(const QByteArray &name)
{
    int count = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            ++count;
    }
    return count;
}

int YieldButtons(const TScreen &screen)
{
    int count = 0;
    for (const auto &registration : screen.GetNavigationRegistrations()) {
        if (registration.index == 8)
            ++count;
    }
    return count;
}

// The console's side: its configuration, main screen and a yield logic, and the plug-in
// loaded by file name as the console loads it.
class YieldPanePluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Config.SetParam(ChannelCount, 5, false);
        // Plug-ins are built into the library folder beside the program folder.
        m_Plugin.setFileName(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libyieldpane.so.1"));
        ASSERT_TRUE(m_Plugin.load()) << m_Plugin.errorString().toStdString();
        m_Initialise = reinterpret_cast<Initialise>(m_Plugin.resolve("Initialise"));
        m_Finalise = reinterpret_cast<Finalise>(m_Plugin.resolve("Finalise"));
        ASSERT_NE(m_Initialise, nullptr);
        ASSERT_NE(m_Finalise, nullptr);
    }
    void TearDown() override
    {
        MainScreen = nullptr;
        ConfigManager = nullptr;
    }

    // As the console shuts down: finalise, flush the deferred deletions, unload.
    void ShutDown()
    {
        m_Finalise();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_Plugin.unload()) << m_Plugin.errorString().toStdString();
    }

    TRecordingConfig m_Config;
    TScriptedYieldFeatureManager m_Logic {&m_Config};
    QWidget m_Background;
    TScreen m_Screen;
    TAppUserLevels m_UserLevels {nullptr};
    QLibrary m_Plugin;
    Initialise m_Initialise = nullptr;
    Finalise m_Finalise = nullptr;
};

TEST_F(YieldPanePluginTest, ASecondInitialiseAddsTheButtonAgainButNoSecondThread)
{
    m_Initialise(&m_Background, &m_Logic, &m_Config, &m_Screen, &m_UserLevels);
    m_Initialise(&m_Background, &m_Logic, &m_Config, &m_Screen, &m_UserLevels);

    EXPECT_EQ(MainScreen, &m_Screen);
    EXPECT_EQ(YieldButtons(m_Screen), 2);
    const auto &button = m_Screen.GetNavigationRegistrations().last();
    EXPECT_EQ(button.iconName, QStringLiteral("NavYieldMonitor"));
    EXPECT_EQ(m_Screen.GetNavigationButtonToolTip(8), QStringLiteral("Yield Monitor Controller"));
    ASSERT_NE(button.miniWindow, nullptr);
    EXPECT_STREQ(button.miniWindow->metaObject()->className(), "TYieldMonitorControllerMiniView");
    EXPECT_EQ(button.miniWindow->parentWidget(), &m_Background);
    EXPECT_TRUE(TestSupport::WaitUntil([] { return ThreadsNamed("YieldMonitorThr") == 1; }));

    // Its icons are there by name while it is loaded, and go with it.
    EXPECT_FALSE(TSharedPixmapManager::GetNamedPixmap(QStringLiteral("NavYieldMonitor")).isNull());
    EXPECT_FALSE(m_Screen.GetNavigationButtonIcon(8).isNull()) << "the button wears the plug-in's icon";
    ShutDown();
    EXPECT_TRUE(TSharedPixmapManager::GetNamedPixmap(QStringLiteral("NavYieldMonitor")).isNull());
    // The kernel drops the thread shortly after its run has ended.
    EXPECT_TRUE(TestSupport::WaitUntil([] { return ThreadsNamed("YieldMonitorThr") == 0; }));
}

// The operator's press of the button opens the plug-in's window in the main screen's
// mini-view strip, a second press closes it.
TEST_F(YieldPanePluginTest, TheButtonOpensThePluginsWindowInTheMiniViewStrip)
{
    // A harvester's controller: the console whose yield monitor has this window.
    m_Config.SetParam(EParamID(6565), 17, false);
    m_Initialise(&m_Background, &m_Logic, &m_Config, &m_Screen, &m_UserLevels);
    m_Screen.NavigationButtonsAdded();
    m_Screen.show();
    TNavigationButton *button = m_Screen.GetNavigationButton(8);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    QWidget *window = m_Screen.GetNavigationRegistrations().last().miniWindow;
    ASSERT_NE(window, nullptr);
    button->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), m_Screen.GetMiniViewFrame(8));
    button->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(m_Screen.IsInMiniViewStrip(8));
    ShutDown();
}

TEST_F(YieldPanePluginTest, TheEngineInItsThreadStoresTheJobFiguresOnItsOwnCycle)
{
    m_Logic.Device.SetWorking(true);
    m_Logic.Report(0, 6.5f, 0.0f);
    m_Initialise(&m_Background, &m_Logic, &m_Config, &m_Screen, &m_UserLevels);

    EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_Config.GetParam(JobWetYield).toDouble() == 6.5; }));
    ShutDown();
}

TEST_F(YieldPanePluginTest, WithoutFeatureManagerTheEngineStaysIdle)
{
    m_Logic.Device.SetWorking(true);
    m_Logic.Report(0, 6.5f, 0.0f);
    m_Initialise(&m_Background, nullptr, &m_Config, &m_Screen, &m_UserLevels);
    // A later feature manager does not wake it.
    m_Initialise(&m_Background, &m_Logic, &m_Config, &m_Screen, &m_UserLevels);
    ASSERT_TRUE(TestSupport::WaitUntil([] { return ThreadsNamed("YieldMonitorThr") == 1; }));
    ShutDown();
    EXPECT_TRUE(m_Config.Written.isEmpty());
}

TEST_F(YieldPanePluginTest, WithoutMainScreenThereIsNoButton)
{
    m_Initialise(&m_Background, &m_Logic, &m_Config, nullptr, &m_UserLevels);
    EXPECT_EQ(MainScreen, nullptr);
    EXPECT_EQ(YieldButtons(m_Screen), 0);
    ShutDown();
}

TEST_F(YieldPanePluginTest, TheYieldBlocksFollowTheDashboardThatTheScreensMakeAnewAndGoAtShutDown)
{
    const QList<EParamID> yieldBlocks {EParamID(13518), EParamID(13519), EParamID(13520)};
    auto *first = new TDashboard;
    m_Screen.SetDashboard(first);
    m_Initialise(&m_Background, &m_Logic, &m_Config, &m_Screen, &m_UserLevels);
    ASSERT_EQ(first->GetBlockIds(), yieldBlocks);
    const QList<TDashboardBlock *> blocks = first->findChildren<TDashboardBlock *>();
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks.first()->GetTitle(), QStringLiteral("Yield Data"));
    QPointer<TDashboardBlock> old = blocks.first();

    // As the console recreates its screens: a new dashboard, the old one deleted later,
    // and the plug-in called again.
    auto *second = new TDashboard;
    m_Screen.SetDashboard(second);
    first->deleteLater();
    m_Initialise(&m_Background, &m_Logic, &m_Config, &m_Screen, &m_UserLevels);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(second->GetBlockIds(), yieldBlocks);
    QPointer<TDashboardBlock> shown = second->findChildren<TDashboardBlock *>().value(0);
    ASSERT_FALSE(shown.isNull());
    second->RefreshBlocks();

    // Called again with the same dashboard, the blocks stay.
    m_Initialise(&m_Background, &m_Logic, &m_Config, &m_Screen, &m_UserLevels);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown.isNull());

    ShutDown();
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(second->GetBlockIds().isEmpty());
}

TEST_F(YieldPanePluginTest, TheYieldWindowsProductButtonSetsTheProductOfTheRateChannels)
{
    m_Config.SetParam(ChannelCount, 2, false);
    m_Config.SetProductParam(QStringLiteral("Rye"), 4, 0.75);
    m_Initialise(&m_Background, &m_Logic, &m_Config, &m_Screen, &m_UserLevels);
    auto *window = qobject_cast<TWindow *>(m_Screen.GetNavigationRegistrations().last().miniWindow);
    ASSERT_NE(window, nullptr);
    window->ShowWindow(false);
    auto *product = window->findChild<QPushButton *>(QStringLiteral("Product"));
    ASSERT_NE(product, nullptr);
    product->click();

    // The product window belongs to the main screen, and goes with the plug-in.
    QPointer<QListWidget> products = m_Screen.findChild<QListWidget *>(QStringLiteral("Products"));
    ASSERT_FALSE(products.isNull());
    ASSERT_TRUE(products->isVisibleTo(&m_Screen));
    products->setCurrentRow(0);
    m_Screen.findChild<QPushButton *>(QStringLiteral("Ok"))->click();
    EXPECT_EQ(m_Config.GetParam(EParamID(7015)).toString(), QStringLiteral("Rye"));
    EXPECT_NEAR(m_Config.GetParam(EParamID(7006)).toDouble(), 0.75, 1e-6);

    ShutDown();
    EXPECT_TRUE(products.isNull());
}

} // namespace

} // namespace yield_pane_load_test
