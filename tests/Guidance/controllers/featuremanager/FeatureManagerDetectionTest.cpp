#include "FeatureManagerFixture.h"

#include "TISO_Manager.h"
#include "TJIN_Client.h"
#include "TKovrim_JIN_Client.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>

namespace feature_manager_detection_test {

namespace {

constexpr int Simulation = 6581;
constexpr int SlaveCount = 6569;
constexpr int IOCount = 6570;
constexpr int SlaveName = 6591;
constexpr int IOName = 6645;

// The Tarkel link as the bus would answer: the NAMEs a test chooses.
class TChosenTarkelLink : public TJIN_Client
{
public:
    void StartDiscovery(int mode) override { started.append(mode); }
    QStringList FinishDiscovery(int mode) override { return mode == 0 ? names : QStringList(); }

    QList<int> started;
    QStringList names;
};

class TChosenSeederLink : public TKovrim_JIN_Client
{
public:
    void StartDiscovery(int mode) override { started.append(mode); }
    QStringList FinishDiscovery(int mode) override { return mode == 3 ? entries : QStringList(); }
    void SetMasterName(const QString &name) override { masterNames.append(name); }

    QList<int> started;
    QStringList entries;
    QStringList masterNames;
};

class TChosenLinksISOManager : public TISO_Manager
{
public:
    TISO_Manager_client *GetJINClient(int index) override
    {
        return index == 0 ? tarkel : index == 1 ? seeder : nullptr;
    }

    TISO_Manager_client *tarkel = nullptr;
    TISO_Manager_client *seeder = nullptr;
};

// What one detection reported: which signal, with which text or handle.
struct SOutcome
{
    int failed = 0;
    int multiple = 0;
    QStringList names;
    QList<TECUPtr> ecus;
};

} // namespace

class FeatureManagerDetection : public FeatureManagerTest
{
protected:
    void SetUp() override
    {
        FeatureManagerTest::SetUp();
        m_iso.tarkel = &m_tarkel;
        m_iso.seeder = &m_seeder;
        Attach(&m_iso);
    }

    void TearDown() override
    {
        m_detecting.reset();
        FeatureManagerTest::TearDown();
    }

    // A feature manager over the ISO manager (or none); its signals are recorded.
    void Attach(TISO_Manager *iso)
    {
        m_detecting = std::make_unique<TPluginFeatureManager>(&m_config, nullptr, iso, m_features.get());
        m_outcome = SOutcome();
        TFeatureManager *manager = m_detecting.get();
        QObject::connect(manager, &TFeatureManager::ECUDetectionFailed, [this] { ++m_outcome.failed; });
        QObject::connect(manager, &TFeatureManager::MultipleNewECUsDetected, [this] { ++m_outcome.multiple; });
        QObject::connect(manager, qOverload<QString>(&TFeatureManager::ECUDetected),
                         [this](const QString &name) { m_outcome.names.append(name); });
        QObject::connect(manager, qOverload<TECUPtr>(&TFeatureManager::ECUDetected),
                         [this](TECUPtr ecu) { m_outcome.ecus.append(ecu); });
    }

    // One detection in the mode, finished at once; what it reported.
    SOutcome Detect(int mode)
    {
        m_outcome = SOutcome();
        m_detecting->SetDetectionMode(mode, false);
        m_detecting->OnECUDetectionTimeout();
        return m_outcome;
    }

    TChosenTarkelLink m_tarkel;
    TChosenSeederLink m_seeder;
    TChosenLinksISOManager m_iso;
    std::unique_ptr<TPluginFeatureManager> m_detecting;
    SOutcome m_outcome;
};

// The only test that uses the process-wide simulated count.
TEST_F(FeatureManagerDetection, SimulationFindsOneECUMoreEachTime)
{
    Set(Simulation, true);
    m_detecting->ResetDetectionResults();

    SOutcome first = Detect(0);
    EXPECT_EQ(first.names, QStringList{QStringLiteral("ECU 1")});
    SOutcome second = Detect(0);
    EXPECT_EQ(second.names, QStringList{QStringLiteral("ECU 2")});
    EXPECT_EQ(second.failed + second.multiple, 0);
    EXPECT_EQ(m_tarkel.started.size(), 2) << "the link is still asked";

    m_detecting->ResetDetectionResults();
    SOutcome afterReset = Detect(0);
    EXPECT_EQ(afterReset.multiple, 1) << "ECU 1 to ECU 3, none known";
    EXPECT_TRUE(afterReset.names.isEmpty());

    QStringList names;
    m_detecting->GetSimulatedECUNames(names);
    EXPECT_EQ(names, (QStringList{"ECU 1", "ECU 2", "ECU 3", "ECU 4"}));
}

// One bus after the other: what answers, and what the detection reports.
TEST_F(FeatureManagerDetection, TarkelOutcomesAgainstTheKnownNames)
{
    struct Step {
        const char *what;
        QStringList onBus;
        int failed, multiple;
        const char *detected;
    } steps[] = {
        {"nothing answers", {}, 1, 0, nullptr},
        {"a first ECU", {"a1"}, 0, 0, "a1"},
        {"only known ones", {"a1"}, 1, 0, nullptr},
        {"the comparison is case-sensitive", {"A1", "a1"}, 0, 0, "A1"},
        {"two new ones leave the known list", {"b2", "c3", "a1"}, 0, 1, nullptr},
        {"one new one: what answered is what is known", {"b2"}, 0, 0, "b2"},
        {"so a1 is new again", {"a1", "b2"}, 0, 0, "a1"},
    };
    m_detecting->ResetDetectionResults();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        m_tarkel.names = step.onBus;
        const SOutcome outcome = Detect(0);
        EXPECT_EQ(outcome.failed, step.failed);
        EXPECT_EQ(outcome.multiple, step.multiple);
        EXPECT_EQ(outcome.names, step.detected ? QStringList{step.detected} : QStringList());
        EXPECT_TRUE(outcome.ecus.isEmpty());
    }
    EXPECT_EQ(m_tarkel.started.size(), int(std::size(steps)));
    EXPECT_EQ(m_tarkel.started.count(0), m_tarkel.started.size());
    EXPECT_TRUE(m_seeder.started.isEmpty());
}

TEST_F(FeatureManagerDetection, TarkelWithoutLinkFailsAndWithoutISOManagerSaysNothing)
{
    m_iso.tarkel = nullptr;
    EXPECT_EQ(Detect(0).failed, 1);

    Attach(nullptr);
    const SOutcome outcome = Detect(0);
    EXPECT_EQ(outcome.failed + outcome.multiple + outcome.names.size() + outcome.ecus.size(), 0);
}

struct SSeederCase
{
    const char *what;
    int slaves, ioModules; // configured, loaded as known
    QStringList entries;   // reported by the link
    int failed, multiple;
    const char *name; // of the detected handle
    int ecuClass;
    quint64 isoName;
};

// Test names show what a case is about.
void PrintTo(const SSeederCase &c, std::ostream *os)
{
    *os << c.what;
}

class FeatureManagerSeederDetection : public FeatureManagerDetection,
                                      public ::testing::WithParamInterface<SSeederCase>
{
};

TEST_P(FeatureManagerSeederDetection, ReportsTheNewModule)
{
    const SSeederCase &c = GetParam();
    Set({{SlaveCount, c.slaves}, {IOCount, c.ioModules}});
    for (int i = 0; i < 3; ++i) {
        Set(SlaveName + i, QStringLiteral("5%1").arg(i));
        Set(IOName + i, QStringLiteral("9%1").arg(i));
    }
    m_detecting->ResetDetectionResults();
    m_detecting->LoadKnownECUs(3);
    m_seeder.entries = c.entries;

    const SOutcome outcome = Detect(3);
    EXPECT_EQ(m_seeder.started, QList<int>{3});
    EXPECT_TRUE(m_tarkel.started.isEmpty());
    EXPECT_EQ(outcome.failed, c.failed);
    EXPECT_EQ(outcome.multiple, c.multiple);
    EXPECT_TRUE(outcome.names.isEmpty());
    ASSERT_EQ(outcome.ecus.size(), c.name ? 1 : 0);
    if (!c.name)
        return;
    const TECUPtr ecu = outcome.ecus.first();
    EXPECT_EQ(ecu->GetName(), QLatin1String(c.name));
    EXPECT_EQ(ecu->GetECUClass(), c.ecuClass);
    EXPECT_EQ(ecu->GetISOName(), c.isoName);
    EXPECT_EQ(ecu->GetDetail(), QStringLiteral("N/A"));

    // The module is known from now on.
    EXPECT_EQ(Detect(3).failed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureManagerSeederDetection,
    ::testing::Values(
        SSeederCase {"a single slave is the master's own", 0, 0, {"2:a0b1"}, 0, 0, "Zephon RK-62 1", 1, 0xa0b1},
        SSeederCase {"a further slave counts after the configured ones", 2, 0, {"2:50", "2:51", "2:ff"}, 0, 0,
                     "Zephon RK-62 3", 2, 0xff},
        SSeederCase {"a new I/O module with one configured", 1, 1, {"2:50", "3:90", "3:91"}, 0, 0, "Zephon PX-47 2",
                     3, 0x91},
        SSeederCase {"kind 1 keeps the defaults", 0, 0, {"1:7"}, 0, 0, "ECU", 0, 7},
        SSeederCase {"kind 0 is another family", 0, 0, {"0:12"}, 1, 0, nullptr, 0, 0},
        SSeederCase {"kind 4 is unknown", 0, 0, {"4:12"}, 1, 0, nullptr, 0, 0},
        SSeederCase {"no colon, no kind", 0, 0, {"2"}, 0, 0, "Zephon RK-62 1", 1, 0},
        SSeederCase {"only configured modules", 1, 1, {"2:50", "3:90"}, 1, 0, nullptr, 0, 0},
        SSeederCase {"nothing reported", 0, 0, {}, 1, 0, nullptr, 0, 0},
        SSeederCase {"two new modules", 1, 0, {"2:50", "2:51", "3:90"}, 0, 1, nullptr, 0, 0}),
    [](const ::testing::TestParamInfo<SSeederCase> &info) { return TestSupport::CaseName(info.param.what); });

TEST_F(FeatureManagerDetection, SeederCountersFollowTheDetectedClasses)
{
    m_detecting->ResetDetectionResults();
    const auto detectNew = [this](const QString &entry) {
        m_seeder.entries.append(entry);
        const SOutcome outcome = Detect(3);
        return outcome.ecus.isEmpty() ? QString() : outcome.ecus.first()->GetName();
    };
    EXPECT_EQ(detectNew("3:1"), "Zephon PX-47 1");
    EXPECT_EQ(detectNew("3:2"), "Zephon PX-47 2");
    EXPECT_EQ(detectNew("2:3"), "Zephon RK-62 2") << "not alone on the bus";
    EXPECT_EQ(detectNew("2:4"), "Zephon RK-62 3");
    m_detecting->ResetDetectionResults();
    m_seeder.entries = QStringList{"3:1"};
    EXPECT_EQ(detectNew("3:2"), QString()) << "two unknown again";
    m_seeder.entries = QStringList();
    EXPECT_EQ(detectNew("3:5"), "Zephon PX-47 1") << "the counters start again";
}

TEST_F(FeatureManagerDetection, SeederWithoutLinkOrISOManagerFails)
{
    m_iso.seeder = nullptr;
    EXPECT_EQ(Detect(3).failed, 1);
    Attach(nullptr);
    EXPECT_EQ(Detect(3).failed, 1);
}

TEST_F(FeatureManagerDetection, OtherModesStartNothing)
{
    m_tarkel.names = QStringList{"a1"};
    m_seeder.entries = QStringList{"2:1"};
    for (int mode : {1, 2, -1}) {
        SCOPED_TRACE(mode);
        const SOutcome outcome = Detect(mode);
        EXPECT_EQ(outcome.failed + outcome.multiple + outcome.names.size() + outcome.ecus.size(), 0);
    }
    EXPECT_TRUE(m_tarkel.started.isEmpty());
    EXPECT_TRUE(m_seeder.started.isEmpty());
}

// The outcome comes when the link has listened its time, once.
TEST_F(FeatureManagerDetection, TheTimerEndsEachDetectionOnce)
{
    struct Case {
        int mode;
        int milliseconds;
    } cases[] = {{0, 1000}, {3, 2250}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        QSignalSpy failed(m_detecting.get(), &TFeatureManager::ECUDetectionFailed);
        QElapsedTimer clock;
        clock.start();
        m_detecting->SetDetectionMode(c.mode, true);
        ASSERT_TRUE(failed.wait(c.milliseconds + 2000));
        // A coarse Qt timer may fire up to 5 % early.
        EXPECT_GE(clock.elapsed(), c.milliseconds * 95 / 100 - 20);
        EXPECT_FALSE(failed.wait(c.milliseconds + 200)) << "no second time-out";
    }
}

TEST_F(FeatureManagerDetection, TheMasterNameGoesToTheSeederLinkOnly)
{
    m_detecting->SetDetectionMasterName(0, QStringLiteral("a0"));
    m_detecting->SetDetectionMasterName(3, QStringLiteral("b1"));
    EXPECT_EQ(m_seeder.masterNames, QStringList{QStringLiteral("b1")});

    // A link of another class at the seeder index is not asked.
    m_iso.seeder = &m_tarkel;
    m_detecting->SetDetectionMasterName(3, QStringLiteral("c2"));
    Attach(nullptr);
    m_detecting->SetDetectionMasterName(3, QStringLiteral("d3"));
    EXPECT_EQ(m_seeder.masterNames.size(), 1);
}

} // namespace feature_manager_detection_test
