#ifndef ISOBUSFIXTURE_H
#define ISOBUSFIXTURE_H

#include "Iso_manager.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TISO_Manager.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <set>

// A console's feature set with exactly the features a test gives it, and the console's
// bus names.
class TBusFeatures : public TAppFeatures
{
public:
    TBusFeatures(TConsoleCharacteristics *console, TBrandSpecifics *brand, std::set<int> available,
                 std::set<int> enabled)
        : TAppFeatures(console, brand, nullptr)
        , m_Available(std::move(available))
        , m_Enabled(std::move(enabled))
    {
    }
    bool IsAvailable(EFeature feature) const override { return m_Available.count(feature) != 0; }
    bool IsEnabled(EFeature feature) const override { return m_Enabled.count(feature) != 0; }

private:
    std::set<int> m_Available;
    std::set<int> m_Enabled;
};

// The ISO manager on its own thread, on buses of names that no other test uses.
class IsoBusFixture : public ::testing::Test
{
protected:
    IsoBusFixture()
    {
        ConfigManager = &m_Config;
        const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(8);
        isoBus = QStringLiteral("iso-") + unique;
        ecuBus = QStringLiteral("ecu-") + unique;
        boxBus = QStringLiteral("box-") + unique;
        m_Console.SetBusNameDefaults(isoBus, ecuBus);
        boxName = boxBus;
    }
    ~IsoBusFixture() override
    {
        StopManager();
        m_Manager.reset();
        m_Features.reset();
        ConfigManager = nullptr;
    }

    void SetConfig(int id, const QVariant &value, bool notify = false)
    {
        m_Config.SetParam(EParamID(id), value, notify);
    }

    // Builds the manager with these features and starts it; true once it initialised.
    bool StartManager(std::set<int> available = {}, std::set<int> enabled = {}, int brand = 0)
    {
        BuildManager(std::move(available), std::move(enabled), brand);
        return RestartManager();
    }
    void BuildManager(std::set<int> available = {}, std::set<int> enabled = {}, int brand = 0)
    {
        m_Brand = std::make_unique<TBrandSpecifics>(0, brand, 0);
        m_Features =
            std::make_unique<TBusFeatures>(&m_Console, m_Brand.get(), std::move(available), std::move(enabled));
        m_Features->SetECUISOVDCName(boxName);
        m_Manager = std::make_unique<TISO_Manager>(QStringLiteral("Console 7in"), QStringLiteral("2.4"),
                                                   m_Features.get());
    }
    bool RestartManager()
    {
        // Told in this thread: the manager signals from its own, and a spy there grows its
        // list before it fills the new entry, so a wait that saw the count could destroy the
        // spy with that entry half made.
        QObject here;
        bool initialised = false;
        QObject::connect(m_Manager.get(), &TThreadedObject::Initialized, &here, [&initialised] { initialised = true; },
                         Qt::QueuedConnection);
        m_Manager->start();
        if (!TestSupport::WaitUntil([&initialised] { return initialised; }, 60000))
            return false;
        // The task controller keeps the pools it activated in the test's own folder.
        if (Stack())
            Stack()->tcsrv().set_pool_folder(m_Pools.path());
        return true;
    }
    void StopManager()
    {
        if (m_Manager && m_Manager->isRunning()) {
            m_Manager->Stop();
            m_Manager->wait();
        }
    }

    Iso_manager *Stack() const { return m_Manager->GetIsoManager(); }

    // The task controller's time-out for a client whose task message stops. The clients'
    // task messages go out from the test's own thread, which a loaded machine can hold for
    // seconds: a test keeps the time-out long while its clients are to stay, and makes it
    // short just before one of them falls silent.
    static constexpr int PatientClientTimeoutMs = 120000;
    static constexpr int SilentClientTimeoutMs = 1500;
    void SetClientTimeout(int ms) { Stack()->set_tc_client_timeout_ms(ms); }

    TConfigManager m_Config;
    TConsoleCharacteristics m_Console;
    std::unique_ptr<TBrandSpecifics> m_Brand;
    std::unique_ptr<TBusFeatures> m_Features;
    std::unique_ptr<TISO_Manager> m_Manager;
    QTemporaryDir m_Pools;
    QString isoBus;
    QString ecuBus;
    QString boxBus;
    // The hard-key box's bus name the next manager is built with.
    QString boxName;
};

// Starts the test peer program (agterm_can_peer) with these arguments on the socket folders
// of the test's system root, whatever folder the caller's environment shares.
inline void StartCanPeer(QProcess &peer, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("AGTERM_ISO_BUS"));
    peer.setProcessEnvironment(environment);
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QString::fromUtf8(TestSupport::TestPath("CanPeer")), arguments);
}

#endif
