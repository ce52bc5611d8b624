// The ISOBUS stack's own setup menus join the contents when the stack runs.
#include "TSetupManager.h"

#include "Iso_manager.h"
#include "TConfigManager.h"
#include "TConfigMenu.h"
#include "TFixedFeatures.h"
#include "TISO_Manager.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TSetupManagerISOBUSMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        // With -1 the setup starts at its contents and not at a page left open before.
        m_Config.SetParam(EParamID(12827), -1, false);
    }
    void TearDown() override
    {
        // The controller lets go of the manager first; the running manager is then stopped and
        // waited for before the member is destroyed.
        m_Controller.m_isoManager = nullptr;
        if (m_Iso.isRunning()) {
            m_Iso.Stop();
            m_Iso.wait();
        }
        ConfigManager = nullptr;
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TISO_Manager m_Iso;
    TFixedFeatures m_Features {{0, 2}};
};

} // namespace

TEST_F(TSetupManagerISOBUSMenusTest, TheRunningStackAddsItsMenusToTheISOBUSMenuAndTheRoot)
{
    m_Controller.m_isoManager = &m_Iso;
    {
        // A stack that has not started adds nothing.
        TSetupManager setup(nullptr, nullptr, &m_Features);
        setup.Setup();
        EXPECT_NE(setup.GetRootMenu(), nullptr);
    }
    m_Iso.start();
    // The start does not wait for the stack, and the second setup below needs it both present and
    // running.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso.GetIsoManager() != nullptr && m_Iso.isRunning(); }));
    Iso_manager *stack = m_Iso.GetIsoManager();
    // Both lists are still empty, so the first setup added nothing and the entries checked below
    // come from the second.
    EXPECT_TRUE(stack->config_menu_calls().isEmpty());
    EXPECT_TRUE(stack->vt_config_menu_calls().isEmpty());

    TSetupManager setup(nullptr, nullptr, &m_Features);
    setup.Setup();
    auto *isobus = setup.findChild<TConfigMenu *>(QStringLiteral("ISOBUSMenu"));
    ASSERT_NE(isobus, nullptr);
    // Comparing whole lists also proves that each call was made once: one with the ISOBUS menu,
    // the other with the root.
    EXPECT_EQ(stack->config_menu_calls(), QList<TConfigMenu *> {isobus});
    EXPECT_EQ(stack->vt_config_menu_calls(), QList<TConfigMenu *> {setup.GetRootMenu()});
}
