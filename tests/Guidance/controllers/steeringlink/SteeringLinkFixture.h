#ifndef STEERINGLINKFIXTURE_H
#define STEERINGLINKFIXTURE_H

#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TFakeStevraLink.h"
#include "TGPSInfoProxy.h"
#include "TStevraAPI.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestPaths.h"

#include <QLibrary>

#include <gtest/gtest.h>

#include <memory>

// The central controller as the steering link sees it: only its alarm manager, and the
// steering connection and relay port the test hands it (they stay the test's).
class TSteeringControllerDouble : public TVerdaController
{
public:
    TSteeringControllerDouble(TConnection *steeringConnection, TVirtualPort *relayPort)
    {
        m_steeringConnection = steeringConnection;
        m_receiverRelayPort = relayPort;
    }
    ~TSteeringControllerDouble() override
    {
        m_steeringConnection = nullptr;
        m_receiverRelayPort = nullptr;
    }
};

// The tick and the event handler, called the way the event loop calls them.
class TTestableStevraAPI : public TStevraAPI
{
public:
    using TStevraAPI::TStevraAPI;
    using TStevraAPI::event;
    using TStevraAPI::timerEvent;
};

// The steering link over the scripted library, with the console's configuration,
// trouble codes and user log of its own.
class SteeringLinkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        TroubleCodeManager = &m_Codes;
        UserLogAccessorPtr = &m_Log;
        EntryCalls().clear();
        // The receiver has a fix that has held: without one the link engages nothing.
        TGPSInfoProxy().SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
    }

    void TearDown() override
    {
        m_Link.reset();
        m_Controller.reset();
        TGPSInfoProxy().SetGPSLost(true);
        UserLogAccessorPtr = nullptr;
        TroubleCodeManager = nullptr;
        ConfigManager = nullptr;
        TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");
    }

    // Builds the link (after deleting an earlier one) over a controller double holding the given connection and port.
    void Build(int receiverType = 5, const char *library = TestSupport::TestPath("FakeStevraComplete"), TConnection *connection = nullptr,
               TVirtualPort *relayPort = nullptr)
    {
        m_Link.reset();
        m_Controller.reset();
        m_Controller = std::make_unique<TSteeringControllerDouble>(connection, relayPort);
        TStevraAPI::LibraryFileName = QString::fromLocal8Bit(library);
        m_Link = std::make_unique<TTestableStevraAPI>(receiverType);
    }

    static TFakeStevraLink *Fake(const char *library = TestSupport::TestPath("FakeStevraComplete"))
    {
        using TInstance = TFakeStevraLink *(*)();
        const auto instance = reinterpret_cast<TInstance>(QLibrary::resolve(library, "FakeStevraLinkInstance"));
        return instance ? instance() : nullptr;
    }

    static QStringList &EntryCalls(const char *library = TestSupport::TestPath("FakeStevraComplete"))
    {
        using TCalls = QStringList *(*)();
        static QStringList none;
        const auto calls = reinterpret_cast<TCalls>(QLibrary::resolve(library, "FakeStevraEntryCalls"));
        return calls ? *calls() : none;
    }

    SRegisteredTroubleCode Code(int component, int number) const
    {
        return m_Codes.GetTroubleCode(EDiagnosticComponent(component), number);
    }

    TConfigManager m_Config;
    TTroubleCodeManager m_Codes;
    TUserLogAccessor m_Log;
    std::unique_ptr<TSteeringControllerDouble> m_Controller;
    std::unique_ptr<TTestableStevraAPI> m_Link;
};

// The same over the scripted library's link, which the tests change as they go.
class LinkedSteeringLinkFixture : public SteeringLinkFixture
{
protected:
    void SetUp() override
    {
        SteeringLinkFixture::SetUp();
        Build(5);
        m_Fake = Fake();
        ASSERT_NE(m_Fake, nullptr);
        m_Fake->calls.clear();
    }

    TFakeStevraLink *m_Fake = nullptr;
};

#endif
