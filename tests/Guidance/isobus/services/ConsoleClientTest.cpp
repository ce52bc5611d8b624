/*
 * Checks when the ISOBUS stack runs the console's own client and what reaches that client from the
 * main thread. The fixture's tests write the configuration first, start the manager, wait until
 * its main-thread API is initialised and then read the client from the stack. What the API is
 * given arrives there through queued calls, so a test has to run this thread's events before it
 * looks. The last test needs no bus: it checks the toolbar's choice of icon by itself.
 */
#include "IsoBusFixture.h"

#include "Isoman_client_api.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TMMIFunctionManager.h"
#include "TPermanentToolBar.h"

namespace {

constexpr int ConsoleClientFeature = 17;

class ConsoleClientTest : public IsoBusFixture
{
protected:
    // The main-thread API has heard that the manager initialised.
    bool ApiInitialised()
    {
        return TestSupport::WaitUntil([this] { return m_Manager->GetMainThreadAPI()->IsInitialised(); });
    }
    // Looked up afresh at each call; null when the stack runs no client for the first bus.
    Isoman::CIC::Isoman_client_api *Client() const
    {
        return Stack()->iso_client(unsigned(m_Manager->GetBusNumber(0)));
    }
    static void RunQueued() { QCoreApplication::processEvents(); }
};

} // namespace

TEST_F(ConsoleClientTest, TheConsoleClientRunsOnlyWithItsFeatureAndWithoutAVtNumber)
{
    // Either condition alone rules the client out: number 1 with the feature available gives none,
    // nor does number 0 without the feature.
    struct SCase
    {
        std::set<int> available;
        int vtNumber;
        bool client;
    } cases[] = {{{ConsoleClientFeature}, 0, true}, {{ConsoleClientFeature}, 1, false}, {{}, 0, false}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.vtNumber);
        SetConfig(15620, c.vtNumber);
        ASSERT_TRUE(StartManager(c.available));
        ASSERT_TRUE(ApiInitialised());
        Isoman::CIC::Isoman_client_api *client = Client();
        EXPECT_EQ(client != nullptr, c.client);
        if (client) {
            EXPECT_TRUE(client->started());
            EXPECT_EQ(client->external_config(), Isoman::CIC::Isoman_client_api::External_config(false, false, false));
        }
        StopManager();
    }
}

TEST_F(ConsoleClientTest, TheClientGetsTheAuxiliaryConfigurationTheToolbarsIconAndTheHardKeys)
{
    SetConfig(6564, 4);
    TPermanentToolBar toolbar(nullptr);
    TMMIFunctionManager functions;
    ASSERT_TRUE(StartManager({ConsoleClientFeature}, {}, 3));
    TISO_Manager_MainThreadAPI *api = m_Manager->GetMainThreadAPI();
    ASSERT_TRUE(ApiInitialised());
    ASSERT_NE(Client(), nullptr);
    EXPECT_EQ(Client()->external_config(), Isoman::CIC::Isoman_client_api::External_config(true, true, false));

    api->RequestAuxConfig(true);
    api->SetPermanentToolBar(&toolbar);
    api->SetMMIFunctionManager(&functions);
    // No event has run in this thread since the toolbar was set, so the icon is still empty.
    EXPECT_EQ(Client()->master_switch_icon(), QString()) << "handed on by a queued call";
    RunQueued();
    EXPECT_EQ(Client()->external_config(), Isoman::CIC::Isoman_client_api::External_config(true, true, true));
    EXPECT_EQ(Client()->master_switch_icon(), QStringLiteral("MasterSwitchSeeder"));
    EXPECT_EQ(Client()->hard_key_manager(), &functions);

    // The virtual terminal's comms change sets the client up again, for the icon of now.
    SetConfig(6564, 1);
    QMetaObject::invokeMethod(m_Manager.get(), "OnNotifyCommsState", Qt::QueuedConnection, Q_ARG(bool, true),
                              Q_ARG(uint8_t, 0), Q_ARG(int32_t, 0));
    // The slot runs in the manager's thread, so the new icon is polled for.
    EXPECT_TRUE(TestSupport::WaitUntil(
        [this] { return Client()->master_switch_icon() == QStringLiteral("MasterSwitchSpreader"); }));
}

TEST(TPermanentToolBarIcon, TheMasterSwitchIconFollowsTheImplementKind)
{
    TConfigManager config;
    // Without the fixture the global has to be set here, and cleared at the end because it points
    // to a local.
    ConfigManager = &config;
    TPermanentToolBar toolbar(nullptr);
    const std::pair<int, const char *> kinds[] = {{0, "dash-button-icon-sprayer"}, {1, "MasterSwitchSpreader"},
                                                  {4, "MasterSwitchSeeder"},       {5, "LL_MasterSwitchScraper"},
                                                  {6, "MasterSwitchHarvester"},    {9, "dash-button-icon-sprayer"}};
    for (const auto &kind : kinds) {
        // The kind changes under one living toolbar, so the name must follow the configuration at
        // each call, not the one at construction.
        config.SetParam(EParamID(6564), kind.first, false);
        EXPECT_EQ(toolbar.GetMasterSwitchIconName(), QLatin1String(kind.second)) << kind.first;
    }
    ConfigManager = nullptr;
}
