#include "TSetupManager.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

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

namespace {

// Titles read the active implement's name, the feature manager's channel names and the
// configured boom names.
class TSetupManagerTitlesTest : public TSetupManagerTest
{
protected:
    void SetUp() override
    {
        TSetupManagerTest::SetUp();
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer 24"));
        m_Config.SetParam(EParamID(6816 + 3), 0, false); // a liquid channel, named by itself
        m_Config.SetParam(EParamID(6825 + 3), QStringLiteral("Starter"), false);
    }
    void TearDown() override
    {
        TSystemSettingsProxy().SetActiveImplement(QString());
        m_Controller.m_featureManager = nullptr;
        TSetupManagerTest::TearDown();
    }

    TVerdaController m_Controller;
    TFeatureManager m_Features {&m_Config, nullptr, nullptr, nullptr};
};

} // namespace

TEST_F(TSetupManagerTitlesTest, TheCategoryNamesTheLabelledUnitTheChannelOrTheBoom)
{
    const struct
    {
        const char *name;
        int index;
        int flags;
        QString label;
        QString boomName;
        bool featureManager;
        QString category;
    } cases[] = {
        {"label with index 0", 0, 0, "Tank", "", true, ""},
        {"label with a number", 2, 6, "Tank", "Rear", true, "Tank 2"},
        {"label alone", -1, 4, "All Spinners", "Rear", true, "All Spinners"},
        {"label below -1", -2, 4, "Tank", "Rear", true, ""},
        {"boom name over channel", 3, 6, "", "Rear", true, "Rear"},
        {"channel without boom name", 3, 6, "", "", true, "Starter"},
        {"channel without feature manager", 3, 2, "", "", false, ""},
        {"whole category", -1, 6, "", "Rear", true, ""},
        {"bit 3 ignored", 3, 12, "", "Rear", true, "Rear"},
        {"no flags", 3, 0, "", "Rear", true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Config.SetParam(EParamID(60 + 3), c.boomName, false);
        m_Controller.m_featureManager = c.featureManager ? &m_Features : nullptr;
        EXPECT_EQ(TSetupManager::GetCategoryString(c.index, c.flags, false, c.label), c.category);
    }
    EXPECT_EQ(TSetupManager::GetCategoryString(), "");
}

TEST_F(TSetupManagerTitlesTest, TheTitleAddsTheImplementAndTheCategory)
{
    m_Config.SetParam(EParamID(60), QStringLiteral("Front"), false);
    EXPECT_EQ(TSetupManager::GetScreenTitle("Spinner Setup", -1, 1, false, "All Spinners"),
              "Spinner Setup - Sprayer 24 - All Spinners");
    EXPECT_EQ(TSetupManager::GetScreenTitle("Spinner Setup", -1, 0, false, "All Spinners"),
              "Spinner Setup - All Spinners");
    EXPECT_EQ(TSetupManager::GetScreenTitle("Fan Setup", 2, 0, false, "Fan"), "Fan Setup - Fan 2");
    EXPECT_EQ(TSetupManager::GetScreenTitle("Boom Setup", 0, 13), "Boom Setup - Sprayer 24 - Front");
    EXPECT_EQ(TSetupManager::GetScreenTitle("Setup"), "Setup - Sprayer 24");
    TSystemSettingsProxy().SetActiveImplement(QString());
    EXPECT_EQ(TSetupManager::GetScreenTitle("Setup"), "Setup - ") << "the separator stays";

    // Code that holds the manager only as an object calls the short forms by name.
    TFixedFeatures features({});
    TSetupManager manager(nullptr, nullptr, &features);
    QString title;
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "GetScreenTitle", Qt::DirectConnection,
                                          Q_RETURN_ARG(QString, title), Q_ARG(QString, "Boom Setup"),
                                          Q_ARG(int, 0), Q_ARG(int, 4)));
    EXPECT_EQ(title, "Boom Setup - Front");
}
