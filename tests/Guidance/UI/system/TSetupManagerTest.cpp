#include "TSetupManager.h"

#include "TConfigManager.h"
#include "TFixedFeatures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class TSetupManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ConfigManager = &m_Config; }
    void TearDown() override { ConfigManager = nullptr; }

    TConfigManager m_Config;
};

} // namespace

TEST_F(TSetupManagerTest, SetupStaysOpenWithoutAMasterSwitchInput)
{
    // The setup closes only while feature 2 is available, parameter 12673 is on and the
    // master switch is on; a console without a master-switch input counts as off.
    const struct
    {
        bool feature2;
        bool lockWhileApplying;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto &c : cases) {
        TFixedFeatures features(c.feature2 ? std::set<int> {2} : std::set<int> {});
        m_Config.SetParam(EParamID(12673), c.lockWhileApplying, false);
        TSetupManager manager(nullptr, nullptr, &features);
        EXPECT_TRUE(manager.IsSetupAvailable()) << c.feature2 << c.lockWhileApplying;
    }
}

TEST_F(TSetupManagerTest, PowerDownIsRecordedAsThePendingAction)
{
    TFixedFeatures features({});
    TSetupManager manager(nullptr, nullptr, &features);
    EXPECT_EQ(manager.GetPendingAction(), TSetupManager::NoAction);
    EXPECT_TRUE(manager.CanPowerDown());
    EXPECT_EQ(manager.GetPendingAction(), TSetupManager::PowerDownAction);
}
