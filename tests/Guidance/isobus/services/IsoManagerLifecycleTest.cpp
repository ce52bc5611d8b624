#include "IsoBusFixture.h"

#include "SectionRateEcuSim.h"
#include "SignalRecord.h"
#include "TJIN_Client.h"
#include "TKovrim_JIN_Client.h"
#include "TestCanNode.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>

#include <thread>

namespace {

// The names of the process's threads as the kernel knows them.
QStringList ThreadNames()
{
    QStringList names;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromLatin1(comm.readAll()).trimmed());
    }
    return names;
}

// A configuration whose change notifications can be held up while the ISO manager
// initialises, which holds its state lock for writing meanwhile.
class THoldingConfig : public TConfigManager
{
public:
    bool ConnectParamChanged(EParamID id, const QObject *receiver, const char *slot) override
    {
        if (id == EParamID(16446) && hold) {
            reached.release();
            proceed.acquire();
        }
        return TConfigManager::ConnectParamChanged(id, receiver, slot);
    }
    std::atomic<bool> hold {false};
    QSemaphore reached;
    QSemaphore proceed;
};

class IsoManagerLifecycleTest : public IsoBusFixture
{
protected:
    bool WaitUntil(const std::function<bool()> &condition, int ms = 60000)
    {
        return TestSupport::WaitUntil(condition, ms);
    }
};

} // namespace

TEST_F(IsoManagerLifecycleTest, RunsInItsNamedThreadAndReleasesEverythingWhenStopped)
{
    SetConfig(6565, 0);
    ASSERT_TRUE(StartManager());
    EXPECT_TRUE(ThreadNames().contains(QStringLiteral("ISOEventThread")));
    bool initialised = false;
    EXPECT_TRUE(m_Manager->TryIsInitialised(initialised));
    EXPECT_TRUE(initialised);
    ASSERT_NE(m_Manager->GetJINClient(0), nullptr);
    EXPECT_EQ(m_Manager->GetJINClient(0)->thread(), m_Manager->thread());
    EXPECT_TRUE(m_Manager->HasBusForKind(0));
    EXPECT_TRUE(m_Manager->HasBusForKind(3));
    EXPECT_FALSE(m_Manager->HasBusForKind(16)) << "no box bus without feature 44";
    EXPECT_FALSE(m_Manager->HasBusForKind(7));
    EXPECT_EQ(m_Manager->GetEcuBusNumber(0), m_Manager->GetBusNumber(1));
    EXPECT_EQ(m_Manager->GetEcuBusNumber(3), m_Manager->GetBusNumber(0));
    EXPECT_TRUE(WaitUntil([&] { return m_Manager->IsLinkReady(0); }));

    StopManager();
    EXPECT_EQ(m_Manager->GetBusNumber(0), -1);
    EXPECT_EQ(m_Manager->GetJINClient(0), nullptr);
    EXPECT_FALSE(m_Manager->IsLinkReady(0));
    EXPECT_FALSE(m_Manager->IsTaskControllerStarted());
    EXPECT_EQ(m_Manager->GetIsoManager(), nullptr);
    EXPECT_TRUE(m_Manager->TryIsInitialised(initialised));
    EXPECT_FALSE(initialised);
}

TEST_F(IsoManagerLifecycleTest, TryIsInitialisedDoesNotWaitForAnInitialisationInProgress)
{
    THoldingConfig config;
    ConfigManager = &config;
    config.hold = true;
    BuildManager({100});
    m_Manager->start();
    ASSERT_TRUE(config.reached.tryAcquire(1, 5000));
    bool initialised = true;
    EXPECT_FALSE(m_Manager->TryIsInitialised(initialised));
    EXPECT_TRUE(initialised) << "the argument stays as it was";
    config.proceed.release();
    EXPECT_TRUE(WaitUntil([&] { return m_Manager->TryIsInitialised(initialised) && initialised; }));
    StopManager();
    m_Manager.reset();
}

TEST_F(IsoManagerLifecycleTest, ARestartForTheSeederMasterBringsItsLink)
{
    SetConfig(6565, 1);
    ASSERT_TRUE(StartManager());
    EXPECT_EQ(m_Manager->GetJINClient(1), nullptr);
    m_Manager->SetControllerTypeOverride(true, 3);
    StopManager();
    ASSERT_TRUE(RestartManager());
    EXPECT_NE(dynamic_cast<TKovrim_JIN_Client *>(m_Manager->GetJINClient(1)), nullptr);
    EXPECT_EQ(m_Manager->GetJINClient(0), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return m_Manager->IsLinkReady(3); }));
}

TEST_F(IsoManagerLifecycleTest, AnEcuLinkStartedFromTheGuiThreadLivesWithTheStackAndHearsItsECUs)
{
    SetConfig(6565, 2);
    EXPECT_FALSE(TISO_Manager().StartEcuLink(0)) << "a manager whose thread does not run makes nothing";
    ASSERT_TRUE(StartManager());
    ASSERT_EQ(m_Manager->GetJINClient(0), nullptr);
    SectionRateEcuSim ecu(ecuBus, 41, 0x81);
    ecu.Claim();

    EXPECT_TRUE(m_Manager->StartEcuLink(0));
    TISO_Manager_client *link = m_Manager->GetJINClient(0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->thread(), m_Manager->thread());
    EXPECT_TRUE(m_Manager->StartEcuLink(0));
    EXPECT_EQ(m_Manager->GetJINClient(0), link) << "a second start makes nothing";
    EXPECT_FALSE(m_Manager->StartEcuLink(16));
    EXPECT_EQ(m_Manager->GetJINClient(2), nullptr);

    ASSERT_TRUE(WaitUntil([&] { return m_Manager->IsLinkReady(0); }));
    link->StartDiscovery(0);
    ASSERT_TRUE(ecu.WaitFor([&] { return ecu.AliveRequests() > 0; }));
    ecu.Run(100);
    EXPECT_EQ(link->FinishDiscovery(0), QStringList({ecu.NameText()}));
}

TEST_F(IsoManagerLifecycleTest, EveryClaimOfTheSectionRateLinkIsAnnouncedWithTheWholeReadyList)
{
    SetConfig(6565, 0);
    BuildManager();
    TestSupport::SignalRecord ready(m_Manager.get(), &TISO_Manager::JINStack_local_name_claimed);
    ASSERT_TRUE(RestartManager());
    ASSERT_TRUE(TestSupport::WaitForSignals(ready, 1, 60000));
    EXPECT_EQ(ready.at(0).at(0).value<QList<int>>(), QList<int>({0}));
    auto *tarkel = dynamic_cast<TJIN_Client *>(m_Manager->GetJINClient(0));
    ASSERT_NE(tarkel, nullptr);
    EXPECT_EQ(tarkel->GetAddress(), TJIN_Client::PreferredAddress);

    // A lower NAME takes the link's address: the link claims another and says so again.
    TestCanNode rival(ecuBus, JIN_name::NAME(0, 0, 0, 0, 0, 0, 1, 1, false), TJIN_Client::PreferredAddress);
    rival.Claim();
    ASSERT_TRUE(rival.WaitFor([&] { return ready.count() >= 2; }));
    EXPECT_EQ(ready.at(1).at(0).value<QList<int>>(), QList<int>({0}));
    EXPECT_TRUE(rival.HoldsAddress());
    EXPECT_GE(tarkel->GetAddress(), 128);
    EXPECT_NE(tarkel->GetAddress(), TJIN_Client::PreferredAddress);
}
