/*
 * Exercises the byte link between a running ISO manager and section/rate ECUs, which simulated
 * nodes play on the ECU bus. The fixture starts the manager, takes its client 0 as the link and
 * waits until that link is ready; its tests then plug in ECUs, send frames both ways and check
 * what a port stores, announces and transmits. Ports are made and deleted through the link under
 * the ECU's name text. Frames travel asynchronously, so a check follows either a wait for a
 * condition or a fixed time of running a node.
 */
#include "IsoBusFixture.h"

#include "JINLocalName.h"
#include "SectionRateEcuSim.h"
#include "TJIN_Client.h"
#include "TTarkelPort.h"
#include "TarkelReceiver.h"
#include "TestCanNode.h"

#include <QPointer>
#include <QThread>

namespace tarkel_link_test {

namespace {

constexpr quint32 LinkPgn = 0xEF00;

// Takes ints so that values above 127, such as 0xDE, can stand in a braced list; a list of signed
// chars would reject them as narrowing.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

// Drains the port in pieces of at most 64 bytes until a read gives nothing, so 1024 stored bytes
// take at least sixteen reads and one empty one. Frame borders are lost in the result.
QByteArray ReadAll(TPort *port)
{
    QByteArray all;
    char buffer[64];
    for (int n = port->Read(buffer, sizeof buffer); n > 0; n = port->Read(buffer, sizeof buffer))
        all.append(buffer, n);
    return all;
}

// The section/rate link of a running ISO manager, claimed on the ECU bus, with the
// maker's ECUs that a test plugs in.
class TarkelLinkTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        SetConfig(6565, 0);
        ASSERT_TRUE(StartManager());
        link = dynamic_cast<TJIN_Client *>(m_Manager->GetJINClient(0));
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->IsLinkReady(0); }));
    }

    // Plugs in an ECU of the family, claimed and known to the link.
    std::unique_ptr<SectionRateEcuSim> PlugEcu(quint32 identity, quint8 address)
    {
        // The settling time lets the claim reach the link. Without it a port's write could still
        // find no address for the ECU and return 0.
        auto ecu = std::make_unique<SectionRateEcuSim>(ecuBus, identity, address);
        ecu->Claim();
        Settle(*ecu);
        return ecu;
    }
    // Lets frames travel both ways for a while.
    static void Settle(TestCanNode &node, int ms = 80) { node.Run(ms); }

    TJIN_Client *link = nullptr;
};

} // namespace

TEST_F(TarkelLinkTest, DiscoveryListsEachAnsweringEcuOnceAndCanBeTakenOnce)
{
    auto first = PlugEcu(11, 0x81);
    auto second = PlugEcu(12, 0x82);
    auto silent = PlugEcu(13, 0x83);
    silent->SetAnswersAlive(false);
    // The stranger claims an address like the others, so its absence from the list cannot come
    // from a missing claim.
    TestCanNode stranger(ecuBus, JIN_name::NAME(2, 0, 7, 128, 0, 0, 231, 14, true), 0x84);
    stranger.Claim();

    link->StartDiscovery(3);
    link->FinishDiscovery(16);
    // Running the node first gives a wrongly sent request time to arrive; checked at once, the
    // count would be zero in any case.
    Settle(*first);
    EXPECT_EQ(first->AliveRequests(), 0) << "other kinds send nothing";

    link->StartDiscovery(0);
    ASSERT_TRUE(first->WaitFor([&] { return first->AliveRequests() == 1 && second->AliveRequests() == 1; }));
    // An answer from outside the family never counts, a repeated one counts once.
    const QByteArray alive(reinterpret_cast<const char *>(TarkelReceiver::alive_response), 4);
    stranger.Send(LinkPgn, link->GetAddress(), 6, alive);
    first->SendToConsole(link->GetAddress(), alive);
    // Starting another kind in the middle must not discard the answers collected so far: both ECUs
    // are still listed below.
    link->StartDiscovery(3);
    Settle(*first);

    EXPECT_EQ(link->FinishDiscovery(0), QStringList({first->NameText(), second->NameText()}));
    EXPECT_TRUE(link->FinishDiscovery(0).isEmpty());
    // The silent ECU was asked too, so it is missing from the list only because it did not answer.
    EXPECT_EQ(silent->AliveRequests(), 1);
}

TEST_F(TarkelLinkTest, APortCarriesTheEcusFramesAndEachWriteIsOneFrameOfAtMostEightBytes)
{
    auto ecu = PlugEcu(21, 0x81);
    TPort *port = link->CreatePort(ecu->NameText(), nullptr);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetName(), ecu->NameText());
    EXPECT_EQ(port->GetParameter(), 250000);
    EXPECT_TRUE(port->IsOpen());
    // A port is open from its creation, and opening it again succeeds whatever name it is given.
    EXPECT_TRUE(port->open(QStringLiteral("anything"), 0));
    QList<int> ready;
    QObject::connect(qobject_cast<TTarkelPort *>(port), &TTarkelPort::ReadDataReady,
                     [&ready](int n) { ready.append(n); });

    // The result tells whether a frame went out, not how many bytes did: of these twelve bytes
    // only "01234567" is sent, "89AB" is dropped, and the call still returns 1.
    EXPECT_EQ(port->Write("0123456789AB", 12), 1);
    EXPECT_EQ(port->Write("abc", 3), 1);
    EXPECT_EQ(port->Write("abc", -1), 0);
    EXPECT_FALSE(link->SendToECU(QString(), "a", 1));
    // A name has to be a hexadecimal number; the letter g makes this one fail, as the empty name
    // does above.
    EXPECT_FALSE(link->SendToECU(QStringLiteral("12g4"), "a", 1));
    ASSERT_TRUE(ecu->WaitFor([&] { return ecu->Commands().size() >= 2; }));
    // Waiting for two commands alone would miss a surplus third frame, for instance one with the
    // rest of the long write. The extra time lets it show up in the comparison.
    Settle(*ecu);
    EXPECT_EQ(ecu->Commands(), QVector<QByteArray>({"01234567", "abc"}));
    const QVector<TestCanNode::Heard> frames = ecu->ReceivedOf(LinkPgn);
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.first().frame.priority(), 6);
    EXPECT_EQ(frames.first().frame.source(), link->GetAddress());

    // During a discovery a frame that is not the alive answer still reaches the port.
    link->StartDiscovery(0);
    // With its answers off the ECU adds nothing to the discovery, so the list is expected to be
    // empty at the end.
    ecu->SetAnswersAlive(false);
    ecu->SendToConsole(link->GetAddress(), Bytes({1, 2, 3}));
    // A frame to the global address 0xFF reaches the port just like one addressed to the link.
    ecu->SendToConsole(0xFF, Bytes({4, 5}));
    ASSERT_TRUE(ecu->WaitFor([&] { return ready.size() == 2; }));
    EXPECT_EQ(ready, QList<int>({3, 2}));
    EXPECT_EQ(ReadAll(port), Bytes({1, 2, 3, 4, 5}));
    EXPECT_TRUE(link->FinishDiscovery(0).isEmpty());
    link->DeletePort(ecu->NameText());
}

TEST_F(TarkelLinkTest, AnEcuThatMovesIsReachedAtItsNewAddressOnly)
{
    auto ecu = PlugEcu(31, 0x81);
    TPort *port = link->CreatePort(ecu->NameText(), nullptr);
    ecu->ClaimAt(0x82);
    Settle(*ecu);
    // The ghost sends from the address the ECU has left, without claiming it here. Its bytes 0xDE
    // 0xAD must not reach the port, which follows the ECU's NAME and not the old address.
    TestCanNode ghost(ecuBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 231, 99, true), 0x81);
    ghost.Send(LinkPgn, link->GetAddress(), 6, Bytes({0xDE, 0xAD}));
    ecu->SendToConsole(link->GetAddress(), Bytes({0x82}));
    EXPECT_EQ(port->Write("x", 1), 1);
    ASSERT_TRUE(ecu->WaitFor([&] { return !ecu->Commands().isEmpty(); }));
    Settle(*ecu);
    EXPECT_EQ(ReadAll(port), Bytes({0x82}));
    link->DeletePort(ecu->NameText());
}

TEST_F(TarkelLinkTest, AFullBufferDropsAWholeFrameThatDoesNotFit)
{
    auto ecu = PlugEcu(41, 0x81);
    TPort *port = link->CreatePort(ecu->NameText(), nullptr);
    int ready = 0;
    QObject::connect(qobject_cast<TTarkelPort *>(port), &TTarkelPort::ReadDataReady, [&ready](int) { ++ready; });
    // 255 frames of 4 bytes fill 1020 bytes. The 8-byte frame that follows would make 1028 and is
    // dropped whole, without an announcement; the next 4-byte frame fits exactly and brings the
    // total to 1024.
    for (int frame = 0; frame < 255; ++frame)
        ecu->SendToConsole(link->GetAddress(), Bytes({frame, 0, 0, frame}));
    ASSERT_TRUE(ecu->WaitFor([&] { return ready == 255; }));
    ecu->SendToConsole(link->GetAddress(), QByteArray(8, 'x'));
    ecu->SendToConsole(link->GetAddress(), QByteArray(4, 'y'));
    ASSERT_TRUE(ecu->WaitFor([&] { return ready == 256; }));
    Settle(*ecu);
    EXPECT_EQ(ready, 256);
    const QByteArray all = ReadAll(port);
    ASSERT_EQ(all.size(), 1024);
    EXPECT_EQ(all.right(4), QByteArray(4, 'y'));
    link->DeletePort(ecu->NameText());
}

TEST_F(TarkelLinkTest, APortWhoseThreadFinishedStoresFramesButAnnouncesNone)
{
    auto ecu = PlugEcu(51, 0x81);
    QThread comms;
    comms.setObjectName(QStringLiteral("ECUCommsThread"));
    comms.start();
    QPointer<TPort> port = link->CreatePort(ecu->NameText(), &comms);
    ASSERT_EQ(port->thread(), &comms);
    // The lambda is connected without a receiver, so it runs in whichever thread emits the signal;
    // the counter is therefore atomic.
    std::atomic<int> ready {0};
    QObject::connect(qobject_cast<TTarkelPort *>(port.data()), &TTarkelPort::ReadDataReady,
                     [&ready](int) { ++ready; });
    ecu->SendToConsole(link->GetAddress(), Bytes({1}));
    ASSERT_TRUE(ecu->WaitFor([&] { return ready == 1; }));

    comms.quit();
    comms.wait();
    EXPECT_EQ(port->thread(), nullptr);
    ecu->SendToConsole(link->GetAddress(), Bytes({2}));
    // No announcement is expected, so there is nothing to wait for but time.
    Settle(*ecu, 150);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(ReadAll(port), Bytes({1, 2}));
    link->DeletePort(ecu->NameText());
    // The pointer is already null here, so the port was deleted within the call although its
    // thread no longer runs.
    EXPECT_TRUE(port.isNull());
}

TEST_F(TarkelLinkTest, APortForAnAbsentEcuWorksOnceThatEcuClaims)
{
    SectionRateEcuSim ecu(ecuBus, 61, 0x85);
    TPort *port = link->CreatePort(ecu.NameText(), nullptr);
    ASSERT_NE(port, nullptr);
    // A write without a known address is lost, not queued: after the claim the ECU receives "b"
    // only.
    EXPECT_EQ(port->Write("a", 1), 0);
    char buffer[8];
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 0);

    ecu.Claim();
    Settle(ecu);
    EXPECT_EQ(port->Write("b", 1), 1);
    ecu.SendToConsole(link->GetAddress(), Bytes({7}));
    ASSERT_TRUE(ecu.WaitFor([&] { return !ecu.Commands().isEmpty(); }));
    Settle(ecu);
    EXPECT_EQ(ecu.Commands(), QVector<QByteArray>({"b"}));
    EXPECT_EQ(ReadAll(port), Bytes({7}));
    link->DeletePort(ecu.NameText());
}

TEST_F(TarkelLinkTest, ASecondPortForOneEcuTakesItsFramesAndIsTheOneDeleted)
{
    auto ecu = PlugEcu(71, 0x81);
    QPointer<TPort> older = link->CreatePort(ecu->NameText(), nullptr);
    QPointer<TPort> newer = link->CreatePort(ecu->NameText(), nullptr);
    ecu->SendToConsole(link->GetAddress(), Bytes({9}));
    Settle(*ecu);
    EXPECT_TRUE(ReadAll(older).isEmpty());
    EXPECT_EQ(ReadAll(newer), Bytes({9}));
    // A name that is no hexadecimal number deletes nothing; both ports outlive this call.
    link->DeletePort(QStringLiteral("not hex"));
    link->DeletePort(ecu->NameText());
    EXPECT_TRUE(newer.isNull());
    ASSERT_FALSE(older.isNull());
    // The older port, deleted by its user, leaves nothing behind in the link.
    delete older.data();
    // With both ports gone, a frame from the ECU must find no pointer to either of them.
    ecu->SendToConsole(link->GetAddress(), Bytes({10}));
    Settle(*ecu);
}

// Before the stack has settled the link's claim, no ECU is known and nothing is sent.
TEST_F(IsoBusFixture, EverySendFailsBeforeTheLinksClaim)
{
    SetConfig(6565, 0);
    SectionRateEcuSim ecu(ecuBus, 81, 0x81);
    ecu.Claim();
    ASSERT_TRUE(StartManager());
    auto *link = dynamic_cast<TJIN_Client *>(m_Manager->GetJINClient(0));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetAddress(), 0);
    EXPECT_FALSE(link->SendToECU(ecu.NameText(), "a", 1));
    ASSERT_TRUE(ecu.WaitFor([&] { return m_Manager->IsLinkReady(0); }));
    // The link being ready does not yet mean that it knows the ECU, so the bus runs a little
    // longer before the send.
    ecu.Run(50);
    EXPECT_TRUE(link->SendToECU(ecu.NameText(), "a", 1)) << "known once the link has claimed";
}

// Links share one NAME but count their function instance per bus, for the whole process.
TEST_F(IsoBusFixture, LinksOnOneBusTakeConsecutiveFunctionInstances)
{
    SetConfig(6565, 0);
    // Both buses now share one name, so a single listener hears the claims of both links.
    boxName = ecuBus;
    BuildManager({}, {44});
    TestCanNode listener(ecuBus, JIN_name::NAME(2, 0, 0, 1, 0, 0, 1, 1, true), 0x90);
    // The non-ISO bus is added first.
    const quint8 ecuBusFirst = JINLocalName::NextFunctionInstance(0);
    // Asking does not use up an instance, as the equal second answer at the end shows. The values
    // are read before the restart because earlier links in the same process have already moved the
    // count.
    const quint8 isoBusNext = JINLocalName::NextFunctionInstance(1);
    ASSERT_TRUE(RestartManager());
    ASSERT_EQ(m_Manager->GetBusNumber(1), 0);
    ASSERT_EQ(m_Manager->GetBusNumber(2), m_Manager->GetBusNumber(1));
    ASSERT_TRUE(listener.WaitFor([&] { return m_Manager->IsLinkReady(0) && m_Manager->IsLinkReady(16); }));
    // Keyed by source address, so a repeated claim overwrites its entry and does not count as
    // another link.
    QMap<int, int> instanceByAddress;
    for (const TestCanNode::Heard &claim : listener.ReceivedOf(0xEE00)) {
        const JIN_name::NAME name = JIN_name::NAME::from_value(JIN_name::RAWNAME(claim.data()).get_uint64_le());
        instanceByAddress.insert(claim.frame.source(), name.function_instance());
        EXPECT_EQ(name.function(), 129);
        EXPECT_EQ(name.manufacturer_code(), 231);
        EXPECT_EQ(name.identity_number(), Stack()->get_isobus_identity_number());
    }
    EXPECT_EQ(instanceByAddress.value(TJIN_Client::PreferredAddress), ecuBusFirst);
    // The function instance wraps after 31: if the first link took 31, the second takes 0.
    EXPECT_EQ(instanceByAddress.value(236), (ecuBusFirst + 1) % 32);
    EXPECT_EQ(JINLocalName::NextFunctionInstance(1), isoBusNext) << "the ISO bus counts on its own";
}

} // namespace tarkel_link_test
