/*
 * Runs the hard-key link of a live ISO manager against simulated boxes on a test bus. A box claims
 * its NAME and then one of two paths is followed: a discovery, in which status frames seen between
 * StartDiscovery and FinishDiscovery yield the NAMEs of the boxes, or a port, which stores the
 * frames of one box and sends writes back to it. The box has to claim before either path, since
 * the link finds it by NAME.
 */
#include "IsoBusFixture.h"

#include "HardKeyBoxSim.h"
#include "TMMIPort.h"
#include "TMMI_JIN_Client.h"

#include <QThread>

namespace mmi_link_test {

namespace {

constexpr quint32 BoxPgn = 0xFF03;
constexpr quint32 ConsolePgn = 0xEF00;

QByteArray ReadAll(TPort *port)
{
    // Reads until the port returns 0 or less, so several frames come back joined.
    QByteArray all;
    char buffer[64];
    for (int n = port->Read(buffer, sizeof buffer); n > 0; n = port->Read(buffer, sizeof buffer))
        all.append(buffer, n);
    return all;
}

// The hard-key link of a running ISO manager, claimed on the box bus.
class MMILinkTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartManager({44}, {44}));
        link = dynamic_cast<TMMI_JIN_Client *>(m_Manager->GetJINClient(2));
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->IsLinkReady(16); }));
    }

    // A box on the bus, claimed and known to the link, not yet broadcasting.
    std::unique_ptr<HardKeyBoxSim> PlugBox(const JIN_name::NAME &name, quint8 address)
    {
        auto box = std::make_unique<HardKeyBoxSim>(boxBus, name, address);
        box->Claim();
        // No condition is waited for here: the 80 ms give the link time to hear the claim.
        box->Run(80);
        return box;
    }

    TMMI_JIN_Client *link = nullptr;
};

} // namespace

TEST_F(MMILinkTest, ClaimsItsPreferredAddressAndSendsNothingToDiscover)
{
    EXPECT_EQ(link->GetAddress(), TMMI_JIN_Client::PreferredAddress);
    auto box = PlugBox(HardKeyBoxSim::BoxName(7), 0x90);
    box->ClearReceived();
    link->StartDiscovery(16);
    link->StartDiscovery(0);
    box->Run(100);
    EXPECT_TRUE(box->ReceivedOf(ConsolePgn).isEmpty());
    EXPECT_TRUE(box->ReceivedOf(0xEF00 | 0xFF).isEmpty());
    EXPECT_TRUE(link->FinishDiscovery(16).isEmpty());
}

TEST_F(MMILinkTest, DiscoveryRecordsBoxesWhoseStatusFrameHasBytesZeroTwoAndThreeClear)
{
    struct SCase
    {
        const char *name;
        QByteArray frame;
        bool recorded;
    };
    // Byte 1 is free: 0xab there is still recorded. Bytes 0, 2 and 3 must be 0, so a frame needs
    // at least four bytes to be judged.
    const SCase cases[] = {
        {"idle status, any knob byte", QByteArray::fromHex("00ab0000ffffffff"), true},
        {"four bytes are enough", QByteArray::fromHex("00010000"), true},
        {"a key held in byte 2", QByteArray::fromHex("00000100"), false},
        {"a key held in byte 3", QByteArray::fromHex("00000001"), false},
        {"byte 0 set", QByteArray::fromHex("01000000"), false},
        {"too short", QByteArray::fromHex("000000"), false},
    };
    auto box = PlugBox(HardKeyBoxSim::BoxName(7), 0x90);
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        link->StartDiscovery(16);
        link->StartDiscovery(0); // another kind leaves discovery on
        box->Broadcast(c.frame);
        box->Run(80);
        const QStringList found = link->FinishDiscovery(16);
        EXPECT_EQ(found, c.recorded ? QStringList({box->NameText()}) : QStringList());
        EXPECT_TRUE(link->FinishDiscovery(16).isEmpty()) << "taken once";
    }
    // Outside a discovery nothing is recorded.
    box->Broadcast(QByteArray(8, '\0'));
    // The frame is let through before discovery starts again, so the empty result shows that it
    // was not kept for later.
    box->Run(80);
    link->StartDiscovery(16);
    EXPECT_TRUE(link->FinishDiscovery(16).isEmpty());
}

TEST_F(MMILinkTest, ThePatternTakesAnyIdentityOfTheBoxMakersBoxOnly)
{
    struct SCase
    {
        const char *name;
        JIN_name::NAME boxName;
        bool found;
    };
    const SCase cases[] = {
        {"identity 1", HardKeyBoxSim::BoxName(1), true},
        {"identity 0x1FFFFF", HardKeyBoxSim::BoxName(0x1FFFFF), true},
        {"another ECU instance", HardKeyBoxSim::BoxName(1, 0, 2), false},
        {"another manufacturer", HardKeyBoxSim::BoxName(1, 0, 0, 231), false},
        {"another function", JIN_name::NAME(0, 0, 0, 134, 0, 0, 294, 5, false), false},
        {"self-configurable", JIN_name::NAME(0, 0, 0, 135, 0, 0, 294, 6, true), false},
    };
    quint8 address = 0x90;
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each box gets an address of its own, 0x90 to 0x95, so no case depends on what the link
        // remembers of an unplugged one.
        auto box = PlugBox(c.boxName, address++);
        link->StartDiscovery(16);
        box->Broadcast(QByteArray(8, '\0'));
        box->Run(80);
        EXPECT_EQ(link->FinishDiscovery(16), c.found ? QStringList({box->NameText()}) : QStringList());
        box->Unplug();
    }
}

TEST_F(MMILinkTest, APortCarriesTheBoxFramesAndWritesGoToTheBoxOnTheConsolePgn)
{
    auto box = PlugBox(HardKeyBoxSim::BoxName(9), 0x90);
    TPort *port = link->CreatePort(box->NameText(), nullptr);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetParameter(), 250000);
    EXPECT_TRUE(port->IsOpen());
    QList<int> ready;
    QObject::connect(qobject_cast<TMMIPort *>(port), &TMMIPort::ReadDataReady, [&ready](int n) { ready.append(n); });

    box->Broadcast(QByteArray::fromHex("0102030405060708"));
    box->Send(ConsolePgn, link->GetAddress(), 6, QByteArray::fromHex("ee")); // not the box's PGN: ignored
    box->Broadcast(QByteArray::fromHex("0a0b"));
    // Frames arrive in order, so the second signal means the frame between the two has been passed
    // over as well. The extra 50 ms would let a wrong third signal show.
    ASSERT_TRUE(box->WaitFor([&] { return ready.size() == 2; }));
    box->Run(50);
    EXPECT_EQ(ready, QList<int>({8, 2}));
    EXPECT_EQ(ReadAll(port), QByteArray::fromHex("01020304050607080a0b"));

    // The result is 1 for twelve bytes as for three, so it is not a byte count. One write makes
    // one frame: of the twelve bytes only the first eight go out.
    EXPECT_EQ(port->Write("0123456789AB", 12), 1);
    EXPECT_EQ(port->Write("abc", 3), 1);
    // The first text is not hexadecimal; the second is, but names no known box. Neither may add a
    // third command.
    EXPECT_FALSE(link->SendToECU(QStringLiteral("12g4"), "a", 1));
    EXPECT_FALSE(link->SendToECU(QStringLiteral("1234"), "a", 1)) << "no box of that NAME";
    ASSERT_TRUE(box->WaitFor([&] { return box->Commands().size() == 2; }));
    EXPECT_EQ(box->Commands(), QVector<QByteArray>({"01234567", "abc"}));
    const auto frames = box->ReceivedOf(ConsolePgn);
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.first().frame.priority(), 6);
    EXPECT_EQ(frames.first().frame.source(), link->GetAddress());
    EXPECT_TRUE(box->ReceivedOf(BoxPgn).isEmpty());

    link->DeletePort(box->NameText());
    box->Broadcast(QByteArray::fromHex("01"));
    box->Run(50);
    EXPECT_EQ(ready.size(), 2);
}

TEST_F(MMILinkTest, APortLeavesItsThreadWhenTheThreadEnds)
{
    auto box = PlugBox(HardKeyBoxSim::BoxName(9), 0x90);
    QThread device;
    device.start();
    TPort *port = link->CreatePort(box->NameText(), &device);
    EXPECT_EQ(port->thread(), &device);
    // Qt lets an object leave a thread only from within that thread, so the port has to let go
    // before the thread is over. Afterwards it belongs to no thread.
    device.quit();
    device.wait();
    EXPECT_EQ(port->thread(), nullptr);
    box->Broadcast(QByteArray::fromHex("0102"));
    // Frames are stored without the port's thread running, and both bytes can be read from the
    // test's thread.
    box->Run(80);
    char bytes[8];
    EXPECT_EQ(port->Read(bytes, sizeof bytes), 2) << "still stored";
    link->DeletePort(box->NameText());
}

} // namespace mmi_link_test
