/*
 * Checks which logics are built for the Tarkel ECUs of the channels and how they are linked and
 * destroyed. A test describes the channels with UseChannels, runs ConfigureECUInterfaces on m_ecu,
 * and then compares two things: the calls recorded for the spreader or sprayer library, and the
 * logics now in the slots of m_ecu. The recorded calls are text, so Arguments and Object turn them
 * back into argument lists and live pointers. Parameters have to be set before the configuration,
 * which reads them.
 */
#include "ECUInterfacesFixture.h"

#include "TConnection.h"
#include "TParamWriteRecorder.h"
#include "TPort.h"
#include "TTarkelComms.h"

#include <QPointer>

namespace feature_manager_tarkel_test {

namespace {

constexpr int ImplementType = 6564;
constexpr int Channels = 6571;
constexpr int SectionControlChannel = 6574;
constexpr int WheelSensorChannel = 6575;
constexpr int CondensedBoom0 = 6445;
constexpr int ChannelECUName = 6807;
constexpr int ChannelKind = 6816;

// The two NAMEs differ in a single digit, yet must count as two ECUs with a port and comms each.
const QString ECUA = QStringLiteral("A00086000C20FFFF");
const QString ECUB = QStringLiteral("A00086000C21FFFF");

// The arguments of a recorded call.
QStringList Arguments(const QString &call)
{
    // Takes what lies between the first bracket and the last character, so the call must end with
    // its closing bracket. For F(7, out), open is 1 and the size 9: six characters from index 2
    // give 7 and out.
    const int open = call.indexOf(QLatin1Char('('));
    return call.mid(open + 1, call.size() - open - 2).split(QStringLiteral(", "));
}

// Drops the two-character prefix of a recorded address and reads the rest as hexadecimal. T must
// be the very type whose address was recorded, as nothing adjusts the pointer, and the object must
// still be alive. The text null does not parse and gives a null pointer.
template <typename T>
T *Object(const QString &address)
{
    return reinterpret_cast<T *>(address.mid(2).toULongLong(nullptr, 16));
}

} // namespace

// The Tarkel ECUs of the channels, reached through the ISO manager's Tarkel link.
class TarkelInterfacesTest : public ECUInterfacesTest
{
protected:
    void SetUp() override
    {
        ECUInterfacesTest::SetUp();
        // Defaults for the tests, which override them as needed: channel 0 does section control
        // and reads the wheel sensor. The boom text is a count followed by pairs that start with a
        // channel, here one pair for channel 0.
        Set({{6565, 0}, {SectionControlChannel, 0}, {WheelSensorChannel, 0}, {CondensedBoom0, "1,0,5"}});
    }

    // One entry per channel: its ECU's NAME and its kind.
    void UseChannels(const QVector<QPair<QString, int>> &channels)
    {
        Set(Channels, channels.size());
        for (int channel = 0; channel < channels.size(); ++channel)
            Set({{ChannelECUName + channel, channels[channel].first}, {ChannelKind + channel, channels[channel].second}});
    }

    // Every rate logic that exists follows ECU logic 0 and the device logic.
    void ExpectRateLogicsLinked(int channels)
    {
        // A channel without a rate logic is passed over, so the caller has to check separately
        // which ones exist. Without ECU logic 0, both links are expected to be null.
        for (int channel = 0; channel < channels; ++channel) {
            if (TBaseECURateLogic *rate = m_ecu->RateLogic(channel)) {
                EXPECT_EQ(rate->GetECULogic(), m_ecu->ECULogic(0)) << channel;
                EXPECT_EQ(rate->GetDeviceLogic(), m_ecu->ECULogic(0) ? m_ecu->DeviceLogic() : nullptr) << channel;
            }
        }
    }
};

TEST_F(TarkelInterfacesTest, SpreaderChannelsOfOneECUShareOnePortAndOneComms)
{
    Set({{ImplementType, 1}, {SectionControlChannel, 1}, {WheelSensorChannel, 1}});
    // Three channels sit on ECUA, with ECUB between them, so sharing has to work by NAME and not
    // merely between neighbours.
    UseChannels({{ECUA, 4}, {ECUA, 3}, {ECUB, 4}, {ECUA, 4}});
    m_ecu->ConfigureECUInterfaces();

    const QStringList calls = FixtureCallsOf("libtarkelspread.so.1");
    ASSERT_EQ(calls.size(), 5) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(calls[0], QStringLiteral("Initialise(%1, %2, %3)").arg(Manager(), Config(), Alarms()));
    const QStringList a = Arguments(calls[1]);
    const QStringList b = Arguments(calls[3]);
    // The first call of each ECU is compared with its own connection and comms, which checks only
    // its form. The sharing is proved by calls 2 and 4, which must repeat the values of call 1.
    EXPECT_EQ(calls[1], QStringLiteral("CreateSpreaderTank(%1, %2, %3, 0, out)").arg(a[0], Thread(), a[2]));
    EXPECT_EQ(calls[2],
              QStringLiteral("CreateSpreaderSpinner(%1, %2, %3, 1, out, out, out, out)").arg(a[0], Thread(), a[2]));
    EXPECT_EQ(calls[3], QStringLiteral("CreateSpreaderTank(%1, %2, %3, 2, out)").arg(b[0], Thread(), b[2]));
    EXPECT_EQ(calls[4], QStringLiteral("CreateSpreaderTank(%1, %2, %3, 3, out)").arg(a[0], Thread(), a[2]));
    EXPECT_NE(a[0], b[0]);
    EXPECT_NE(a[2], b[2]);
    ASSERT_NE(a[2], QStringLiteral("null"));
    ASSERT_NE(b[2], QStringLiteral("null"));
    // A QPointer turns null when its object is deleted, which lets the test see after the teardown
    // that both comms are gone.
    QPointer<TTarkelComms> commsA(Object<TTarkelComms>(a[2]));
    QPointer<TTarkelComms> commsB(Object<TTarkelComms>(b[2]));
    EXPECT_EQ(FixturePointer(commsA->GetConnection()), a[0]);
    EXPECT_EQ(commsA->thread(), m_ecu->GetECUCommsThread());
    TPort *portA = Object<TConnection>(a[0])->GetReadPort();
    EXPECT_EQ(portA->GetName(), ECUA);

    // The spinner's ECU switches the sections and reads the wheel sensor.
    TBaseECULogic *boom = m_ecu->ECULogic(0);
    ASSERT_NE(boom, nullptr);
    // The recorded boom number tells which channel a logic was built for: 1 is the spinner's
    // channel, although the logic sits in slot 0.
    EXPECT_EQ(boom->GetBoom(), 1);
    EXPECT_TRUE(boom->IsActive());
    EXPECT_EQ(boom->GetDeviceLogic(), m_ecu->DeviceLogic());
    ASSERT_NE(m_ecu->WheelSensor(), nullptr);
    EXPECT_TRUE(m_ecu->WheelSensor()->IsActive());
    for (int channel = 0; channel < 4; ++channel) {
        ASSERT_NE(m_ecu->RateLogic(channel), nullptr);
        EXPECT_TRUE(m_ecu->RateLogic(channel)->IsActive());
    }
    ExpectRateLogicsLinked(4);

    m_ecu->DestroyECUInterfaces();
    EXPECT_TRUE(commsA.isNull());
    EXPECT_TRUE(commsB.isNull());
    EXPECT_FALSE(m_ecu->AnySlotFilled());
    // The link let the ECU's port go: asking again makes a new one.
    EXPECT_EQ(m_iso.tarkelLink.CreatePort(ECUA, nullptr)->thread(), QThread::currentThread());
}

TEST_F(TarkelInterfacesTest, ASprayerTankKindOnASpreaderBuildsNothing)
{
    Set(ImplementType, 1);
    UseChannels({{ECUA, 2}, {ECUA, 3}});
    m_ecu->ConfigureECUInterfaces();
    const QStringList calls = FixtureCallsOf("libtarkelspread.so.1");
    // One call is Initialise, the other the spinner. Channel 0 adds none, and the spinner keeps
    // its channel number 1 instead of moving up.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("CreateSpreaderSpinner(")));
    EXPECT_TRUE(Arguments(calls[1]).contains(QStringLiteral("1")));
    EXPECT_EQ(m_ecu->RateLogic(0), nullptr);
    EXPECT_NE(m_ecu->RateLogic(1), nullptr);
}

TEST_F(TarkelInterfacesTest, ABoomSplitBetweenTanksGetsItsLogicAfterTheLastTank)
{
    UseChannels({{ECUA, 0}, {ECUB, 0}});
    // Two pairs, for channels 0 and 1: the boom is shared, so its logic can only be made once both
    // tanks exist.
    Set(CondensedBoom0, "2,0,3,1,4");
    TParamWriteRecorder description;
    // Listening starts before the configuration so that both writes made during it are caught.
    description.Listen(m_config, EParamID(CondensedBoom0));
    m_ecu->ConfigureECUInterfaces();

    const QStringList calls = FixtureCallsOf("libtarkelspray.so.1");
    ASSERT_EQ(calls.size(), 4) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("CreateSprayerMainTank(")));
    // The connection is left out here because its address varies; the check that the two tanks use
    // different ones follows.
    EXPECT_EQ(Arguments(calls[1]).mid(1), QStringList({Thread(), "0", "out", "out", "out", "out"}));
    EXPECT_EQ(Arguments(calls[2]).mid(1), QStringList({Thread(), "1", "out", "out", "out", "out"}));
    EXPECT_NE(Arguments(calls[1])[0], Arguments(calls[2])[0]);
    EXPECT_EQ(calls[3], QStringLiteral("CreateSideBySideSprayerLogic(0 1 - - - - - - -, out, out)"));

    TBaseECULogic *boom = m_ecu->ECULogic(0);
    ASSERT_NE(boom, nullptr);
    // The boom gets a logic of its own, distinct from the part each tank contributed.
    EXPECT_NE(boom, m_ecu->SideBySideLogic(0));
    EXPECT_NE(boom, m_ecu->SideBySideLogic(1));
    EXPECT_EQ(boom->GetBoom(), 0);
    EXPECT_TRUE(boom->IsActive());
    ASSERT_NE(m_ecu->DeviceLogic(), nullptr);
    EXPECT_EQ(boom->GetDeviceLogic(), m_ecu->DeviceLogic());
    ExpectRateLogicsLinked(2);
    // Listeners of the description learn it again, unchanged.
    ASSERT_EQ(description.writes.size(), 2);
    // The text is cleared and then written back, so listeners see a change even though the final
    // value equals the old one.
    EXPECT_EQ(description.writes[0].second.toString(), QString());
    EXPECT_EQ(description.writes[1].second.toString(), QStringLiteral("2,0,3,1,4"));
    EXPECT_EQ(Get(CondensedBoom0).toString(), QStringLiteral("2,0,3,1,4"));

    // The tanks' parts go with the set, not at the next set-up.
    m_ecu->DestroyECUInterfaces();
    EXPECT_EQ(m_ecu->SideBySideLogic(0), nullptr);
    EXPECT_EQ(m_ecu->SideBySideLogic(1), nullptr);
    // Each tank's part is destroyed exactly once, in channel order.
    EXPECT_EQ(CallsNamed(FixtureCallsOf("libtarkelspray.so.1"), QStringLiteral("~ECULogic")),
              QStringList({"~ECULogic(0)", "~ECULogic(1)"}));
}

// A sprayer with one run: which channel's ECU does the section control and reads the
// wheel sensor.
struct SSprayerCase
{
    const char *what;
    QVector<QPair<QString, int>> channels;
    // Both of these are channel indexes, written to the section control and wheel sensor
    // parameters.
    int sectionChannel;
    int wheelChannel;
    int boomFrom;  // the channel whose ECU logic becomes ECU logic 0, -1 for none
    bool wheel;
    QVector<int> rates;  // per channel: -1 no rate logic, 0 inactive, 1 active
};

class TarkelSprayer : public TarkelInterfacesTest, public ::testing::WithParamInterface<SSprayerCase>
{
};

TEST_P(TarkelSprayer, ChannelKindsDecideTheBoomLogicAndTheWheelSensor)
{
    const SSprayerCase &c = GetParam();
    UseChannels(c.channels);
    Set({{SectionControlChannel, c.sectionChannel}, {WheelSensorChannel, c.wheelChannel}});
    m_ecu->ConfigureECUInterfaces();

    if (c.boomFrom < 0) {
        EXPECT_EQ(m_ecu->ECULogic(0), nullptr);
    } else {
        ASSERT_NE(m_ecu->ECULogic(0), nullptr);
        // The boom number again identifies the channel the logic came from.
        EXPECT_EQ(m_ecu->ECULogic(0)->GetBoom(), c.boomFrom);
        EXPECT_TRUE(m_ecu->ECULogic(0)->IsActive());
    }
    EXPECT_EQ(m_ecu->WheelSensor() != nullptr, c.wheel);
    for (int channel = 0; channel < c.rates.size(); ++channel) {
        TBaseECURateLogic *rate = m_ecu->RateLogic(channel);
        if (c.rates[channel] < 0) {
            EXPECT_EQ(rate, nullptr) << channel;
        } else {
            ASSERT_NE(rate, nullptr) << channel;
            // Activity of the rate logic is separate from that of the ECU logic: in
            // InactiveTankDoesSectionControl, channel 1 has an inactive rate logic while its ECU
            // logic is active in slot 0.
            EXPECT_EQ(rate->IsActive(), c.rates[channel] == 1) << channel;
        }
    }
    ExpectRateLogicsLinked(c.rates.size());
}

// Kind 1 gives an active rate logic but no section control or wheel sensor, kind 2 the reverse. A
// kind of 7 or a text that is no NAME leaves just that channel empty: in ChannelWithoutPort,
// channel 2 still gets its logic under its own index. The first field becomes the test name, so it
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TarkelSprayer,
    ::testing::Values(SSprayerCase {"SectionControlOnChemInjection", {{ECUA, 0}, {ECUB, 1}}, 1, 1, -1, false, {1, 1}},
                      SSprayerCase {"InactiveTankDoesSectionControl", {{ECUA, 1}, {ECUB, 2}}, 1, 1, 1, true, {1, 0}},
                      SSprayerCase {"UnknownKindBuildsNothing", {{ECUA, 0}, {ECUB, 7}}, 0, 0, 0, true, {1, -1}},
                      SSprayerCase {"ChannelWithoutPort", {{ECUA, 0}, {"no NAME", 0}, {ECUB, 1}}, 0, 0, 0, true,
                                    {1, -1, 1}}),
    [](const auto &info) { return std::string(info.param.what); });

} // namespace feature_manager_tarkel_test
