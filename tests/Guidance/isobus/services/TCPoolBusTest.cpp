#include "IsoBusFixture.h"

#include "Binary_message.h"
#include "ECU.h"
#include "Isoman_own_names.h"
#include "Isoman_tc_clients.h"
#include "TcClientSim.h"
#include "FeatureNumbers.h"
#include "TAlarm.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TMapWidget.h"
#include "TVerdaController.h"

#include "TAlarmManager.h"
#include "TVirtualTerminalShared.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QList>
#include <QVector>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <tuple>

namespace tc_pool_bus_test {

namespace {

constexpr quint16 SetpointVolumePerArea = 1;
constexpr quint16 WorkingWidth = 67;

using Answer = std::tuple<int, unsigned int, bool, int>;

// Hears of the pools in the manager's thread and of the answers in its own.
class TPoolWatcher : public QObject
{
    Q_OBJECT

public:
    std::atomic<int> activated {0};
    std::atomic<int> deleted {0};
    std::atomic<Implement_control::ECU *> ecu {nullptr};
    QList<Answer> values;
    QList<QVector<int>> listings;

public slots:
    void OnTCPoolActivated(Implement_control::ECU *pool)
    {
        ecu = pool;
        ++activated;
    }
    void OnTCPoolDeleted(Implement_control::ECU *) { ++deleted; }
    void OnValue(Implement_control::ECU *, int element, unsigned int ddi, bool success, int value)
    {
        values.append(Answer(element, ddi, success, value));
    }
    void OnElements(Implement_control::ECU *, int, int, QVector<int> numbers) { listings.append(numbers); }
};

// A sprayer's pool: the device (element 0) with its width, its boom (element 1) with a
// rate setpoint, and one section (element 2).
QByteArray SprayerPool()
{
    TcClientSim::Pool pool;
    pool.Device(0, QStringLiteral("Sprayer"))
        .Element(1, 1, QStringLiteral("Sprayer"), 0, 0, {10})
        .Element(2, 2, QStringLiteral("Boom"), 1, 1, {11})
        .Element(3, 4, QStringLiteral("Section 1"), 2, 2, {})
        .Property(10, WorkingWidth, 24000)
        .ProcessData(11, SetpointVolumePerArea);
    return pool.Bytes();
}

class TCPoolBusTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
        SetClientTimeout(PatientClientTimeoutMs);
        m_Manager->AddTCPoolReceiver(&m_Watcher, 0, 0);
        m_Sprayer = std::make_unique<TcClientSim>(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 500, 31, true), 0x90);
        m_Sprayer->SetValue(1, SetpointVolumePerArea, 250);
        ASSERT_TRUE(m_Sprayer->Connect(Isoman::Own_names::TaskControllerAddress, SprayerPool()));
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Watcher.activated == 1; }));
    }

    TPoolWatcher m_Watcher;
    std::unique_ptr<TcClientSim> m_Sprayer;
};

TEST_F(TCPoolBusTest, AnUploadedPoolIsListedAndAnswersItsValues)
{
    Implement_control::ECU *ecu = m_Watcher.ecu;
    ASSERT_NE(ecu, nullptr);
    // The pool is the client's, by the NAME it claimed with.
    const QByteArray name = JIN_name::NAME::from_value(m_Sprayer->NameValue()).bytes();
    EXPECT_EQ(ecu->get_iso_name(), name);
    EXPECT_EQ(m_Manager->GetDeviceElementList(), QList<quint64> {Binary_message::get_uint64_be(name, 0)});
    EXPECT_EQ(m_Manager->GetPrescriptionWizard().size(), 1);

    m_Manager->GetDeviceElementObjects(ecu, 4, 1, &m_Watcher, "OnElements");
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Watcher.listings.isEmpty(); }));
    EXPECT_EQ(m_Watcher.listings.at(0), QVector<int> {2});

    m_Manager->RequestValues(ecu, 1, SetpointVolumePerArea, &m_Watcher, "OnValue");
    m_Manager->RequestValues(ecu, 1, SetpointVolumePerArea, &m_Watcher, "OnValue");
    m_Manager->RequestValues(ecu, 0, SetpointVolumePerArea, &m_Watcher, "OnValue");
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Watcher.values.size() == 3; }));
    EXPECT_EQ(m_Watcher.values.at(0), Answer(0, SetpointVolumePerArea, false, 0)) << "the device has no rate";
    EXPECT_EQ(m_Watcher.values.at(1), Answer(1, SetpointVolumePerArea, true, 250));
    EXPECT_EQ(m_Watcher.values.at(2), Answer(1, SetpointVolumePerArea, true, 250));

    m_Manager->SetValue(ecu, 1, SetpointVolumePerArea, 300);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Sprayer->SetValues().isEmpty(); }));
    EXPECT_EQ(m_Sprayer->SetValues().at(0), qMakePair(qMakePair(1, SetpointVolumePerArea), qint32(300)));
}

TEST_F(TCPoolBusTest, ASilentClientFailsItsRequestsAndItsPoolIsDeleted)
{
    Implement_control::ECU *ecu = m_Watcher.ecu;
    // The width is not answered: the client falls silent first.
    m_Manager->RequestValues(ecu, 0, WorkingWidth, &m_Watcher, "OnValue");
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Sprayer->Requests() == 1; }));
    SetClientTimeout(SilentClientTimeoutMs);
    m_Sprayer->FallSilent();
    m_Sprayer->Unplug();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Watcher.deleted == 1 && !m_Watcher.values.isEmpty(); }));
    EXPECT_EQ(m_Watcher.values.at(0), Answer(0, WorkingWidth, false, 0));
    EXPECT_TRUE(m_Manager->GetDeviceElementList().isEmpty());
    EXPECT_TRUE(m_Manager->GetPrescriptionWizard().isEmpty());
}

// A receiver registered while a pool is active hears of it in its own thread, but not of a
// pool closed (and deleted) before its thread came to the call: it would be handed a
// dangling pointer.
TEST_F(TCPoolBusTest, AReceiverRegisteredLateHearsOnlyOfAPoolStillActiveAtItsTurn)
{
    TPoolWatcher late;
    m_Manager->AddTCPoolReceiver(&late, 0, 0);
    SetClientTimeout(SilentClientTimeoutMs);
    m_Sprayer->FallSilent();
    // This thread runs no event until the pool is closed.
    QElapsedTimer held;
    held.start();
    while (m_Watcher.deleted == 0 && held.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(m_Watcher.deleted, 1);
    // Every call queued for this thread before, the one of the registration among them.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(late.activated, 0) << "told of a pool closed before its turn";

    SetClientTimeout(PatientClientTimeoutMs);
    ASSERT_TRUE(m_Sprayer->SendValue(1, SetpointVolumePerArea, 250));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Watcher.activated == 2; }, 60000)) << "not taken back";
    TPoolWatcher later;
    m_Manager->AddTCPoolReceiver(&later, 0, 0);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return later.activated == 1; }, 60000)) << "an active pool not told";
    EXPECT_EQ(later.ecu.load(), m_Watcher.ecu.load());
    EXPECT_EQ(late.activated, 1) << "the pool taken back is told as it activates";
}

// With the console's alarms, as the running console has them.
class TCPoolBusLossTest : public TCPoolBusTest
{
protected:
    void SetUp() override
    {
        TCPoolBusTest::SetUp();
        m_Map = std::make_unique<TMapWidget>(&m_Canvas, 0, false, nullptr, nullptr);
        m_Map->WatchImplements(m_Manager->GetMainThreadAPI());
    }

    // What the main map says of the implements not controlled; empty while it says nothing.
    QString MapShows() const
    {
        const QLabel *marker = m_Map->GetUncontrolledMarker();
        return marker && !marker->isHidden() ? marker->text() : QString();
    }

    TVerdaController m_Controller;
    QWidget m_Canvas;
    std::unique_ptr<TMapWidget> m_Map;

    TAlarm *Unreached() const
    {
        TISO_Manager_MainThreadAPI *api = m_Manager->GetMainThreadAPI();
        TAlarm *alarm = api ? api->GetUnreachedAlarm() : nullptr;
        return alarm && alarm->IsAlarmTriggered() ? alarm : nullptr;
    }
};

// An implement whose messages no longer reach the console, though it still hears the task
// controller and works on: once its working set is closed for the silence the operator is
// told at once, naming it, and the map names it too; when its messages come again it is
// taken back, commanded again, and the alarm and the map's word go.
TEST_F(TCPoolBusLossTest, AnImplementCutOffIsToldAtOnceAndCommandedAgainOnceHeard)
{
    SetClientTimeout(SilentClientTimeoutMs);
    m_Sprayer->FallSilent();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Watcher.deleted == 1; }, 60000));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Unreached() != nullptr; }, 60000)) << "not told";
    EXPECT_EQ(Unreached()->GetAlarmDisplayString(), QStringLiteral("Implement not controlled: Sprayer (client 0x90)"));
    // The alarm is raised in the stack's thread; the map's word follows in the GUI thread.
    EXPECT_TRUE(TestSupport::WaitUntil(
        [this] { return MapShows() == QStringLiteral("Not controlled: Sprayer (client 0x90)"); }, 60000))
        << MapShows().toStdString();

    SetClientTimeout(PatientClientTimeoutMs);
    ASSERT_TRUE(m_Sprayer->SendValue(1, SetpointVolumePerArea, 250));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Watcher.activated == 2; }, 60000)) << "not taken back";
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Unreached() == nullptr; }, 60000)) << "still told";
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return MapShows().isEmpty(); }, 60000)) << "still shown on the map";
    m_Manager->SetValue(m_Watcher.ecu, 1, SetpointVolumePerArea, 300);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Sprayer->SetValues().isEmpty(); }, 60000))
        << "not commanded again";
    EXPECT_EQ(m_Sprayer->SetValues().last(), qMakePair(qMakePair(1, SetpointVolumePerArea), qint32(300)));
    EXPECT_EQ(m_Sprayer->ActivationError(), 0);
}

// The operator hears of an implement let go even while the GUI thread is held up (a long
// screen update, a slow drive): the alarm is raised in the stack's thread, where the close
// is found, never behind a call queued for the GUI thread.
TEST_F(TCPoolBusLossTest, AnImplementLetGoIsToldWhileTheGuiThreadIsHeldUp)
{
    SetClientTimeout(SilentClientTimeoutMs);
    m_Sprayer->FallSilent();
    // This is the GUI thread: it runs no event until the alarm is up.
    QElapsedTimer held;
    held.start();
    while (Unreached() == nullptr && held.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(Unreached(), nullptr) << "not told while the GUI thread was held up; closed: " << m_Watcher.deleted;
    EXPECT_EQ(Unreached()->GetAlarmDisplayString(), QStringLiteral("Implement not controlled: Sprayer (client 0x90)"));
    EXPECT_TRUE(Unreached()->GetAlarmLongString().contains(QStringLiteral("Sprayer (client 0x90)")));
    EXPECT_TRUE(VirtualTerminalShared::AlarmManager()->HasActiveAlarms()) << "not queued for the bar";
    EXPECT_TRUE(TestSupport::WaitUntil(
        [this] { return MapShows() == QStringLiteral("Not controlled: Sprayer (client 0x90)"); }, 60000));
}

// An implement closed for its silence and taken back again and again while its bus's link
// goes down and comes back, as a flapping CAN interface does: the link's state from its own
// thread, the closes and take-backs from the stack's, the alarm bar and the map in the GUI
// thread. Every close is told and every take-back clears it; nothing breaks on the way.
TEST_F(TCPoolBusLossTest, ClosesAndTakeBacksBesideAFlappingLinkAreEachToldAndCleared)
{
    constexpr int Closes = 200;
    // Short, for a client that sends nothing between the take-backs the test makes.
    constexpr int FlapClientTimeoutMs = 200;
    TISO_Manager_MainThreadAPI *api = m_Manager->GetMainThreadAPI();
    TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
    ASSERT_NE(alarms, nullptr);
    std::atomic<bool> done {false};
    std::atomic<int> flaps {0};
    std::thread link([&] {
        while (!done) {
            api->OnBusLinkFailed(isoBus, QStringLiteral("interface down: Network is down"));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            api->OnBusLinkRestored(isoBus);
            ++flaps;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // The bar's tick and the map's word, as the GUI thread has them.
    const auto gui = [&] {
        alarms->GetNextAlarm();
        MapShows();
    };
    m_Sprayer->FallSilent();
    for (int close = 1; close <= Closes && !HasFailure(); ++close) {
        SCOPED_TRACE(close);
        SetClientTimeout(FlapClientTimeoutMs);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { gui(); return m_Watcher.deleted == close; }, 60000)) << "not closed";
        EXPECT_TRUE(TestSupport::WaitUntil([&] { gui(); return Unreached() != nullptr; }, 60000)) << "not told";
        SetClientTimeout(PatientClientTimeoutMs);
        ASSERT_TRUE(m_Sprayer->SendValue(1, SetpointVolumePerArea, 250));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { gui(); return m_Watcher.activated == close + 1; }, 60000))
            << "not taken back";
        EXPECT_TRUE(TestSupport::WaitUntil([&] { gui(); return Unreached() == nullptr; }, 60000)) << "still told";
    }
    done = true;
    link.join();
    EXPECT_GT(flaps, Closes) << "the link flapped too seldom to meet the closes";
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return MapShows().isEmpty(); }, 60000)) << MapShows().toStdString();
    ASSERT_NE(api->GetBusLinkAlarm(), nullptr);
    EXPECT_FALSE(api->GetBusLinkAlarm()->IsAlarmTriggered()) << "the link is back";
    m_Manager->SetValue(m_Watcher.ecu, 1, SetpointVolumePerArea, 300);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return !m_Sprayer->SetValues().isEmpty(); }, 60000))
        << "not commanded after the last take-back";
}

// A pool is read field by field; whatever ends early or names an unknown object is
// refused.
TEST(TCPoolParserTest, AMalformedPoolIsRefused)
{
    const QByteArray sound = SprayerPool();
    std::unique_ptr<Implement_control::ECU> ecu(Isoman::TC::Client_handler::parse_pool(sound, QByteArray(8, '\0')));
    ASSERT_NE(ecu, nullptr);
    EXPECT_EQ(ecu->get_num_tc_objects(), 6);
    const struct
    {
        QByteArray pool;
        const char *what;
    } cases[] = {
        {QByteArray(), "empty"},
        {sound.left(sound.size() - 1), "cut short"},
        {sound.mid(sound.indexOf("DET")), "without device object"},
        {sound + "XYZ\x01\x00", "an unknown object"},
        {QByteArray("DVC\x00\x00\xFF", 6), "a designator longer than the pool"},
    };
    for (const auto &c : cases) {
        std::unique_ptr<Implement_control::ECU> refused(
            Isoman::TC::Client_handler::parse_pool(c.pool, QByteArray(8, '\0')));
        EXPECT_EQ(refused, nullptr) << c.what;
    }
}

} // namespace

} // namespace tc_pool_bus_test

#include "TCPoolBusTest.moc"
