/*
 * Feeds the crop-sensor manager with task-controller pools and checks the value table and online
 * state it builds from them. A pool announced through the ISO manager is taken if its NAME matches
 * the sensor pattern; its head count sets the size of the table, and its process data then fill
 * the rows. The first fixture raises the pool events by hand and passes values straight to the
 * ECU, while the second sends the same kind of data from a simulated client over a bus. In both,
 * the controller must know the ISO manager before the sensor is enabled.
 */
#include "IsoBusFixture.h"

#include "ECU.h"
#include "Isoman_own_names.h"
#include "JIN_name.h"
#include "Nitrova.h"
#include "SignalRecord.h"
#include "TISO_Manager.h"
#include "TNitrovaManager.h"
#include "TVerdaController.h"
#include "TcClientSim.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Implement_control::ECU;

// The maker's crop-sensor NAME with the fields a sensor may differ in.
QByteArray SensorName(quint32 identity = 0, quint8 deviceClassInstance = 0, quint8 functionInstance = 0,
                      quint8 ecuInstance = 0, quint16 manufacturer = 231)
{
    return JIN_name::NAME(2, deviceClassInstance, 0, 130, functionInstance, ecuInstance, manufacturer, identity, true)
        .bytes();
}

// A crop-sensor pool: the device element with the head count and the rate unit.
std::unique_ptr<ECU> SensorEcu(int heads, int rateUnit = 6, const QByteArray &name = SensorName())
{
    auto ecu = std::make_unique<ECU>(name);
    ecu->add_device(1, QStringLiteral("N sensor"));
    ecu->add_element(2, 1, QStringLiteral("sensor"), 0, 1);
    ecu->add_property(3, 2, Nitrova::SensorCountDDI, heads);
    ecu->add_property(4, 2, Nitrova::RateUnitDDI, rateUnit);
    return ecu;
}

void SendValue(ECU &ecu, int element, quint16 ddi, qint32 value)
{
    ecu.handle_process_data(ECU::process_data_message(ECU::Value, element, ddi, value));
}

void SendRates(ECU &ecu, int nRate, int actualNRate)
{
    // Both rates together make one update as the online rule counts them; tests that want the
    // sensor online therefore call this at least twice.
    SendValue(ecu, 0, Nitrova::NRateDDI, nRate);
    SendValue(ecu, 0, Nitrova::ActualNRateDDI, actualNRate);
}

// One head's reading: s1, gain number, r1, r2, t0, t1, t2 as base + 1 .. base + 7.
void SendReading(ECU &ecu, int head, int base)
{
    const quint16 order[] = {Nitrova::S1DDI, Nitrova::GainNoDDI, Nitrova::R1DDI, Nitrova::R2DDI,
                             Nitrova::T0DDI, Nitrova::T1DDI,     Nitrova::T2DDI};
    // With base 100, s1 carries 101, the gain number 102 and t2 107, so a value read back tells
    // which field it came from.
    for (int i = 0; i < 7; ++i)
        SendValue(ecu, head, order[i], base + i + 1);
}

// The manager registered with an ISO manager that is not running: the test announces
// and deletes the pools itself, in its own thread.
class NitrovaManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The controller gets the ISO manager before the sensor is enabled, since enabling without
        // one has no effect.
        m_Controller.m_isoManager = &m_Iso;
        m_Sensor.SetEnabled(true);
    }
    void TearDown() override { m_Controller.m_isoManager = nullptr; }

    TVerdaController m_Controller;
    TISO_Manager m_Iso;
    TNitrovaManager m_Sensor;
};

} // namespace

TEST(NitrovaManagerStatics, TheNamePatternIsTheKnownSensorNameMostSignificantByteFirst)
{
    const QByteArray known = SensorName();
    // Shifting in each byte puts the first one at the top, so the constant is the NAME's bytes
    // read from left to right as one number.
    quint64 expected = 0;
    for (char byte : known)
        expected = (expected << 8) | quint8(byte);
    EXPECT_EQ(TNitrovaManager::NitrovaISOName, expected);
    // Zero bits mark what may differ. The leading 0000 and the low five bits of E0 are the 21 bits
    // of the identity number, the later 00 byte holds the function and ECU instances, and the last
    // four bits leave the device class instance open.
    EXPECT_EQ(TNitrovaManager::NitrovaISONameMask, 0x0000E0FF00FFFEF0ULL);
}

TEST(NitrovaManagerStatics, WithoutAnIsoManagerEnablingDoesNothing)
{
    TNitrovaManager sensor;
    sensor.SetEnabled(true);
    EXPECT_FALSE(sensor.IsEnabled());
}

TEST_F(NitrovaManagerTest, BeforeAnyEcuThereAreNoValuesAndNoOnlineState)
{
    EXPECT_TRUE(m_Sensor.IsEnabled());
    EXPECT_EQ(m_Sensor.GetSensorKind(), 0);
    EXPECT_EQ(m_Sensor.GetName(), QStringLiteral("Nitrova"));
    EXPECT_EQ(m_Sensor.GetValueCount(), 0);
    EXPECT_FALSE(m_Sensor.IsOnline());
    for (int index : {-1, 0, 1, 15, 16}) {
        EXPECT_TRUE(m_Sensor.GetValueNames(index).isEmpty()) << index;
        EXPECT_EQ(m_Sensor.GetValue(index), 0.0f) << index;
        EXPECT_EQ(m_Sensor.GetValueLabel(index), 0) << index;
        EXPECT_EQ(m_Sensor.GetValueUnitCode(index), 0) << index;
    }
}

TEST_F(NitrovaManagerTest, TheHeadCountSetsTheValueTable)
{
    struct SCase
    {
        int heads;
        int values;
        const char *lastKey;
    };
    // Two rate rows come first, then seven rows a head for at most two heads: 1 head gives 2 + 7 =
    // 9, 5 heads give 2 + 14 = 16, and 0 heads leave the 2 rates.
    const SCase cases[] = {{1, 9, "nitrova_sensor_1_gainno"}, {5, 16, "nitrova_sensor_2_gainno"}, {0, 2, "nitrova_n_rate"}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.heads);
        auto ecu = SensorEcu(c.heads);
        m_Iso.OnTCPoolActivated(ecu.get());
        EXPECT_EQ(m_Sensor.GetValueCount(), c.values);
        EXPECT_EQ(m_Sensor.GetValueNames(0), QStringLiteral("nitrova_actual_n_rate"));
        EXPECT_EQ(m_Sensor.GetValueNames(c.values - 1), QLatin1String(c.lastKey));
        EXPECT_TRUE(m_Sensor.GetValueNames(c.values).isEmpty());
        // Three rounds are more than the two rate updates that going online needs, so with 0 heads
        // it is not a lack of updates that keeps the sensor offline. With 5 heads, readings from
        // two are enough.
        for (int round = 0; round < 3; ++round) {
            SendRates(*ecu, 1000, 2000);
            SendReading(*ecu, 1, 100);
            SendReading(*ecu, 2, 200);
        }
        EXPECT_EQ(m_Sensor.IsOnline(), c.heads > 0);
        EXPECT_EQ(m_Sensor.GetValue(c.values), 0.0f) << "rows past the table answer as out of range";
        m_Iso.OnTCPoolDeleted(ecu.get());
    }
}

TEST_F(NitrovaManagerTest, OnlineOnlyWithEveryHeadSeenAndTheSecondRateUpdate)
{
    auto ecu = SensorEcu(2);
    m_Sensor.SetEnabled(true); // a second enable neither registers nor connects again
    m_Iso.OnTCPoolActivated(ecu.get());
    TestSupport::SignalRecord online(&m_Sensor, &TSensorIF::IsOnlineChanged);
    // Rows go by order of arrival and not by head number: 7 takes the first seven head rows and 3
    // the next.
    SendReading(*ecu, 7, 100);
    SendReading(*ecu, 3, 200);
    SendRates(*ecu, 1500, 2500);
    EXPECT_FALSE(m_Sensor.IsOnline());
    EXPECT_EQ(online.count(), 0);
    SendRates(*ecu, 1600, 2600);
    EXPECT_TRUE(m_Sensor.IsOnline());
    SendRates(*ecu, 1700, 2700);
    ASSERT_EQ(online.count(), 1);
    EXPECT_TRUE(online.at(0).at(0).toBool());

    // Head 7 came first: rows 2-8 in the order t0, t1, t2, s1, r1, r2, gain number.
    const int firstHead[] = {105, 106, 107, 101, 103, 104, 102};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(m_Sensor.GetValueLabel(2 + row), firstHead[row]) << row;
        // The label is the raw number and the value a thousandth of it: 105 reads as 0.105.
        EXPECT_FLOAT_EQ(m_Sensor.GetValue(2 + row), 0.001f * float(firstHead[row])) << row;
        EXPECT_EQ(m_Sensor.GetValueLabel(9 + row), firstHead[row] + 100) << row;
    }
    EXPECT_EQ(m_Sensor.GetValueLabel(1), 1700);
    EXPECT_FLOAT_EQ(m_Sensor.GetValue(1), 1.7f);

    // A third head is remembered, its readings dropped.
    SendReading(*ecu, 9, 900);
    EXPECT_EQ(m_Sensor.GetValueLabel(2), 105);
    EXPECT_EQ(m_Sensor.GetValueLabel(9), 205);
    EXPECT_TRUE(m_Sensor.IsOnline());
}

TEST_F(NitrovaManagerTest, TheRateUnitScalesTheActualRateAndGivesItsUnitCode)
{
    struct SCase
    {
        int rateUnit;
        float value;
        int unitCode;
    };
    // The raw rate is 12345 throughout: units 6 and 11 divide it by 100, unit 1 by 10000, and unit
    // 3 leaves it whole with unit code 0.
    const SCase cases[] = {{6, 123.45f, 44}, {11, 123.45f, 126}, {1, 1.2345f, 30}, {3, 12345.0f, 0}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.rateUnit);
        auto ecu = SensorEcu(2, c.rateUnit);
        m_Iso.OnTCPoolActivated(ecu.get());
        SendRates(*ecu, 50, 12345);
        EXPECT_FLOAT_EQ(m_Sensor.GetValue(0), c.value);
        EXPECT_EQ(m_Sensor.GetValueLabel(0), 12345);
        EXPECT_EQ(m_Sensor.GetValueUnitCode(0), c.unitCode);
        m_Iso.OnTCPoolDeleted(ecu.get());
    }
    EXPECT_EQ(m_Sensor.GetScaleFactor(-1), 1.0f);
    EXPECT_EQ(m_Sensor.GetScaleFactor(16), 1.0f);
    EXPECT_EQ(m_Sensor.GetScaleFactor(15), 0.001f);
    // Rows 2 to 4 and 9 to 11, the t values of the two heads, carry 135. Row 0 is left out because
    // its code depends on the rate unit. The table still answers here although the last pool has
    // been deleted.
    const int units[] = {0, 0, 135, 135, 135, 0, 0, 0, 0, 135, 135, 135, 0, 0, 0, 0};
    for (int index = 1; index < 16; ++index)
        EXPECT_EQ(m_Sensor.GetValueUnitCode(index), units[index]) << index;
}

TEST_F(NitrovaManagerTest, OnlyTheTrackedPoolsDeletionTakesTheSensorOffline)
{
    auto ecu = SensorEcu(1);
    // Identity 42 matches the pattern too, so both pools qualify and the order of activation
    // decides.
    auto other = SensorEcu(1, 6, SensorName(42));
    m_Iso.OnTCPoolActivated(other.get());
    m_Iso.OnTCPoolActivated(ecu.get()); // the last activated is tracked
    TestSupport::SignalRecord online(&m_Sensor, &TSensorIF::IsOnlineChanged);
    m_Iso.OnTCPoolDeleted(other.get());
    EXPECT_EQ(online.count(), 0);
    SendReading(*ecu, 1, 0);
    SendRates(*ecu, 1, 1);
    SendRates(*ecu, 1, 1);
    EXPECT_TRUE(m_Sensor.IsOnline());
    online.clear();
    m_Iso.OnTCPoolDeleted(ecu.get());
    ASSERT_EQ(online.count(), 1);
    EXPECT_FALSE(online.at(0).at(0).toBool());
    EXPECT_FALSE(m_Sensor.IsOnline());
    EXPECT_EQ(m_Sensor.GetValueCount(), 9);
    SendRates(*ecu, 77, 77); // no longer followed
    // The ECU object is still alive, so 77 here would mean the manager was still connected to it.
    EXPECT_EQ(m_Sensor.GetValueLabel(1), 1);
}

TEST_F(NitrovaManagerTest, DisablingStopsFollowingTheEcuWithoutASignal)
{
    auto ecu = SensorEcu(1);
    m_Iso.OnTCPoolActivated(ecu.get());
    SendReading(*ecu, 1, 0);
    SendRates(*ecu, 1, 1);
    SendRates(*ecu, 2, 2);
    ASSERT_TRUE(m_Sensor.IsOnline());
    TestSupport::SignalRecord online(&m_Sensor, &TSensorIF::IsOnlineChanged);
    m_Sensor.SetEnabled(false);
    EXPECT_FALSE(m_Sensor.IsOnline());
    SendRates(*ecu, 3, 3);
    EXPECT_EQ(m_Sensor.GetValueLabel(1), 2);
    auto later = SensorEcu(2);
    m_Iso.OnTCPoolActivated(later.get()); // not registered any more
    // Two heads would have made 16 rows, so 9 shows that the new pool was passed over.
    EXPECT_EQ(m_Sensor.GetValueCount(), 9);
    m_Sensor.SetEnabled(true);
    // The pools still active are told anew in this thread's turn.
    QCoreApplication::processEvents();
    SendRates(*ecu, 4, 4);
    EXPECT_EQ(m_Sensor.GetValueLabel(1), 4);
    EXPECT_EQ(online.count(), 0);
}

// Disabled, the manager hears of no pool's deletion, so it lets the ECU go at once: enabled
// again it follows only the pools still active, never an ECU the task controller deleted
// meanwhile.
TEST_F(NitrovaManagerTest, AnEcuDeletedWhileDisabledIsNotTouchedOnceEnabledAgain)
{
    auto ecu = SensorEcu(1);
    m_Iso.OnTCPoolActivated(ecu.get());
    SendReading(*ecu, 1, 0);
    m_Sensor.SetEnabled(false);
    m_Iso.OnTCPoolDeleted(ecu.get());
    // The ECU is really destroyed here, so following it after the enabling would touch freed
    // memory.
    ecu.reset();
    m_Sensor.SetEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_Sensor.IsOnline());

    auto later = SensorEcu(2);
    m_Iso.OnTCPoolActivated(later.get());
    EXPECT_EQ(m_Sensor.GetValueCount(), 16) << "the pool activated since is followed";
}

TEST_F(NitrovaManagerTest, SensorsDifferingInIdentityOrInstancesAreTakenOthersAreNot)
{
    struct SCase
    {
        const char *name;
        QByteArray rawName;
        bool taken;
    };
    const SCase cases[] = {
        {"identity", SensorName(0x1ABCDE), true},
        {"device class instance", SensorName(0, 5), true},
        {"function instance", SensorName(0, 0, 17), true},
        {"ECU instance", SensorName(0, 0, 0, 3), true},
        {"another manufacturer", SensorName(0, 0, 0, 0, 232), false},
        {"another function", JIN_name::NAME(2, 0, 0, 131, 0, 0, 231, 0, true).bytes(), false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case starts with 0 rows, so the count tells whether this pool was
        // taken.
        TNitrovaManager sensor;
        sensor.SetEnabled(true);
        auto ecu = SensorEcu(2, 6, c.rawName);
        EXPECT_EQ(ecu->is_nitrova_ecu(), c.taken);
        m_Iso.OnTCPoolActivated(ecu.get());
        EXPECT_EQ(sensor.GetValueCount(), c.taken ? 16 : 0);
        m_Iso.OnTCPoolDeleted(ecu.get());
    }
}

namespace {

// The crop sensor as a task-controller client on the ISO bus of a running ISO manager.
class NitrovaSensorBusTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartManager({96}, {96}));
        m_Controller.m_isoManager = m_Manager.get();
    }
    void TearDown() override { m_Controller.m_isoManager = nullptr; }

    static QByteArray SensorPool(int heads)
    {
        TcClientSim::Pool pool;
        pool.Device(0, QStringLiteral("N sensor"))
            .Element(1, 1, QStringLiteral("Sensor"), 0, 0, {10, 11})
            .Property(10, Nitrova::SensorCountDDI, heads)
            .Property(11, Nitrova::RateUnitDDI, 11);
        return pool.Bytes();
    }

    TVerdaController m_Controller;
};

} // namespace

TEST_F(NitrovaSensorBusTest, ASensorOnTheBusIsFollowedUntilItFallsSilent)
{
    // The long timeout keeps a slow run from losing the client while values are still being sent;
    // the short one set later makes its silence noticed soon.
    SetClientTimeout(PatientClientTimeoutMs);
    TNitrovaManager sensor;
    sensor.SetEnabled(true);
    TestSupport::SignalRecord online(&sensor, &TSensorIF::IsOnlineChanged);
    TcClientSim client(isoBus, JIN_name::NAME(2, 0, 0, 130, 0, 0, 231, 77, true), 0x91);
    ASSERT_TRUE(client.Connect(Isoman::Own_names::TaskControllerAddress, SensorPool(1)));
    // 9 rows mean that the pool with one head has been activated. The values are sent only now,
    // when the manager follows the ECU.
    ASSERT_TRUE(client.WaitFor([&] { return sensor.GetValueCount() == 9; }));

    const quint16 head[] = {Nitrova::S1DDI, Nitrova::GainNoDDI, Nitrova::R1DDI, Nitrova::R2DDI,
                            Nitrova::T0DDI, Nitrova::T1DDI,     Nitrova::T2DDI};
    // s1 gets 1000, the gain number 2000 and t0 5000; the last two come back below as 2.0 in row 8
    // and 5.0 in row 2.
    for (int i = 0; i < 7; ++i)
        client.SendValue(3, head[i], 1000 * (i + 1));
    // Two updates bring the sensor online. The second leaves 12002 and 40002, read as 120.02 by
    // rate unit 11 and as 40.002.
    for (int update = 1; update <= 2; ++update) {
        client.SendValue(0, Nitrova::NRateDDI, 40000 + update);
        client.SendValue(0, Nitrova::ActualNRateDDI, 12000 + update);
    }
    ASSERT_TRUE(client.WaitFor([&] { return online.count() == 1; }));
    EXPECT_TRUE(sensor.IsOnline());
    EXPECT_FLOAT_EQ(sensor.GetValue(0), 120.02f) << "rate unit 11: hundredths";
    EXPECT_EQ(sensor.GetValueUnitCode(0), 126);
    EXPECT_FLOAT_EQ(sensor.GetValue(1), 40.002f);
    EXPECT_FLOAT_EQ(sensor.GetValue(2), 5.0f) << "t0";
    EXPECT_FLOAT_EQ(sensor.GetValue(8), 2.0f) << "gain number";

    SetClientTimeout(SilentClientTimeoutMs);
    client.FallSilent();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return online.count() == 2; }));
    EXPECT_FALSE(online.at(1).at(0).toBool());
    EXPECT_FALSE(sensor.IsOnline());
    EXPECT_EQ(sensor.GetValueCount(), 9);
}
