/*
 * Runs the seeder link of a started ISO manager against simulated masters on a test bus and checks
 * what it sends, warns about and reports. The fixture brings up the manager and fetches the link.
 * A test that needs a master then builds one, sets how it answers and lets it claim its address,
 * and that claim starts the identification under test. Results are read from the frames the
 * simulator heard, from the kept warnings and from the link's own version and discovery calls. The
 * simulators answer in the test's own event loop, so a test has to keep that loop running while it
 * waits.
 */
#include "IsoBusFixture.h"

#include "Known_names.h"
#include "SeederMasterSim.h"
#include "SignalRecord.h"
#include "TKovrim_JIN_Client.h"
#include "TSystemSettingsProxy.h"

#include <QtEndian>

#include <zlib.h>

namespace seeder_link_test {

namespace {

// These codes serve two purposes: CommandsOf() picks out the heard commands by them, and a
// master's silent list names the ones it leaves unanswered.
constexpr quint8 SlaveIdentityCode = 0x83;
constexpr quint8 GetStateCode = 0x84;
constexpr quint8 SetStateCode = 0x85;
constexpr quint8 VersionCode = 0x88;
constexpr quint32 MasterIdentity = 0x1234;
constexpr quint32 SlaveIdentity = 77;
// Both the system setting and OwnerValue() take the name from here, so the expected checksum
// follows when the text changes.
const char *const Implement = "Drill 12m";

// The seeder link of a running ISO manager on a bus of its own, with the warnings of
// the test kept.
class SeederLinkTest : public IsoBusFixture
{
protected:
    // The old implement is read before it is overwritten, and the new one is set before the
    // manager is built. A failed assertion here skips the test body, but GoogleTest still calls
    // TearDown(), so the setting is restored in that case too.
    void SetUp() override
    {
        m_warnings = std::make_unique<TestSupport::WarningLog>();
        m_previousImplement = TSystemSettingsProxy().GetActiveImplement();
        TSystemSettingsProxy().SetActiveImplement(Implement);
        BuildManager();
        m_Manager->SetControllerTypeOverride(true, TISO_Manager::SeederMasterKind);
        ASSERT_TRUE(RestartManager());
        // The cast gives null when the client at this index is of another type, and the assertion
        // below then stops the test before the pointer is used.
        link = dynamic_cast<TKovrim_JIN_Client *>(m_Manager->GetJINClient(1));
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->IsLinkReady(3); }, 60000));
    }
    // The manager stops first, so it no longer runs when the implement changes back, and the
    // warning log outlives it.
    void TearDown() override
    {
        StopManager();
        TSystemSettingsProxy().SetActiveImplement(m_previousImplement);
        m_warnings.reset();
    }

    QStringList Warnings() const { return m_warnings->Warnings(); }
    // Only the end of a warning is compared, so text in front of it does not matter. The callers
    // put the master's NAME in the text, which keeps the failures of different masters apart.
    int WarningsEndingIn(const QString &text) const
    {
        int count = 0;
        for (const QString &warning : Warnings())
            count += warning.endsWith(text) ? 1 : 0;
        return count;
    }

    // A master on the bus that has claimed its address and answers as a live master
    // does, with three version frames and a repeat of the last one.
    std::unique_ptr<SeederMasterSim> Master(quint32 identity, quint8 address, quint32 slaveIdentity)
    {
        // Callers send the claim themselves, after setting silent, stateBits, echo or
        // applicationFrames, because the link begins its questions on the claim.
        auto master = std::make_unique<SeederMasterSim>(isoBus, identity, address, slaveIdentity);
        // The second byte numbers the frame and the last four carry text: "V1.2", ".3-b" and "eta"
        // with a closing zero give "V1.2.3-beta". The repeated third frame has other letters, so a
        // link that took it would show "xyz" in the version.
        master->versionFrames = {
            Frame({8, 1, 3, 0xFF, 'V', '1', '.', '2'}),
            Frame({8, 2, 0xFF, 0xFF, '.', '3', '-', 'b'}),
            Frame({8, 3, 0xFF, 0xFF, 'e', 't', 'a', 0}),
            Frame({8, 3, 0xFF, 0xFF, 'x', 'y', 'z', 0}), // a repeat of the last frame
        };
        return master;
    }
    // Taking int lets 0xFF and character literals stand in one list; a braced list of char would
    // reject 0xFF as narrowing where char is signed.
    static QByteArray Frame(std::initializer_list<int> bytes)
    {
        QByteArray frame;
        for (int byte : bytes)
            frame.append(char(byte));
        return frame;
    }
    // Runs the test's event loop (the simulators answer in it) until the condition holds.
    static bool Until(SeederMasterSim &master, const std::function<bool()> &condition, int ms = 2000)
    {
        return master.WaitFor(condition, ms);
    }
    // A master counts as ready once the link knows some version text for its slave. That need not
    // be the whole text yet, so a test that compares the version waits for it separately.
    bool Ready(SeederMasterSim &master, quint32 slaveIdentity, int ms = 2000)
    {
        const QString slave = SeederMasterSim::SlaveNameText(slaveIdentity);
        return Until(master, [&] { return link->GetMasterVersion(slave) != QLatin1String("N/A"); }, ms);
    }

    // The owner value as the master firmware expects it, computed here on its own.
    quint32 OwnerValue() const
    {
        // The checksum runs over the bytes of the implement's name without the closing zero, then
        // continues over the four bytes of the console's own identity number. These are put in
        // little-endian order first, so the result is the same on a host of either byte order.
        const QByteArray name(Implement);
        uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(name.constData()), uInt(name.size()));
        quint32 identity = qToLittleEndian(Stack()->get_isobus_identity_number());
        return quint32(crc32(crc, reinterpret_cast<const Bytef *>(&identity), 4));
    }

    struct SSetState
    {
        quint8 bits;
        quint8 code;
        quint32 value;
    };
    // Unpacks a set state command: the two low bits of byte 1 stay bits 0 and 1, bit 0 of byte 2
    // becomes bit 3, the next five bits are the code, and bytes 4 to 7 are the value, lowest
    // first. With byte 1 ending in binary 01 and byte 2 being 0x0B, bits is 0x1 | 0x8 = 0x9 and
    // code is 5.
    static SSetState SetStateOf(const TestCanNode::Heard &heard)
    {
        const quint8 *d = heard.frame.data;
        return {quint8((d[1] & 0x3) | ((d[2] & 0x1) << 3)), quint8((d[2] >> 1) & 0x1F),
                quint32(d[4]) | quint32(d[5]) << 8 | quint32(d[6]) << 16 | quint32(d[7]) << 24};
    }

    // Borrowed from the manager and never deleted here; null until SetUp() has found the client.
    TKovrim_JIN_Client *link = nullptr;

private:
    std::unique_ptr<TestSupport::WarningLog> m_warnings;
    QString m_previousImplement;
};

// Neither question waits for the other's answer: both are sent three times although both stay
// unanswered, and together they give one failure.
TEST_F(SeederLinkTest, AMasterThatAnswersNothingIsAskedThreeTimesAndFailsOnce)
{
    auto master = Master(MasterIdentity, 0x90, SlaveIdentity);
    master->silent = {SlaveIdentityCode, GetStateCode};
    master->Claim();
    // The warning names the master by its NAME in hexadecimal without leading zeros, so the
    // expected text is built the same way.
    const QString failure = QStringLiteral("\"%1\": PGNA S_FAILED").arg(master->NameValue(), 0, 16);
    ASSERT_TRUE(Until(*master, [&] { return WarningsEndingIn(failure) == 1; }));
    // Several more retry periods of 100 ms, so that a fourth send or a second failure would show
    // up in the counts below.
    master->Run(600);

    for (quint8 code : {SlaveIdentityCode, GetStateCode}) {
        const QVector<TestCanNode::Heard> sends = master->CommandsOf(code);
        ASSERT_EQ(sends.size(), 3) << int(code);
        // The times are when the peer heard each send, so a loaded machine can bring two
        // sends of the 100 ms retry a little closer; a burst would be a few ms apart.
        for (int i = 1; i < sends.size(); ++i)
            EXPECT_GE(sends[i].ms - sends[i - 1].ms, 50) << int(code) << " send " << i;
        EXPECT_EQ(sends[0].frame.dlc, 8);
        EXPECT_EQ(sends[0].data().mid(1), QByteArray(7, '\xFF')) << "unused bytes are 0xFF";
        EXPECT_EQ(sends[0].frame.source(), link->GetAddress());
        EXPECT_EQ(sends[0].frame.priority(), 6);
    }
    EXPECT_EQ(Warnings().filter("PGNA S_FAILED").size(), 1);
    EXPECT_TRUE(master->CommandsOf(SetStateCode).isEmpty());
    EXPECT_EQ(link->GetMasterVersion(SeederMasterSim::SlaveNameText(SlaveIdentity)), "N/A");
}

// One answered question makes the difference from the test above: the state is still asked three
// times, but no failure is reported within the second.
TEST_F(SeederLinkTest, AMasterThatAnswersOnlyItsSlaveIdentityKeepsBeingIdentified)
{
    auto master = Master(MasterIdentity, 0x90, SlaveIdentity);
    master->silent = {GetStateCode};
    master->Claim();
    master->Run(1000);
    EXPECT_EQ(master->CommandsOf(GetStateCode).size(), 3);
    EXPECT_EQ(master->CommandsOf(SlaveIdentityCode).size(), 1);
    EXPECT_TRUE(master->CommandsOf(SetStateCode).isEmpty());
    EXPECT_TRUE(Warnings().filter("PGNA").isEmpty());
}

TEST_F(SeederLinkTest, TheSelectedMasterIsClaimedWithTheOwnerValueAndAnnounced)
{
    // Both recorders are attached before the master claims, so no signal of its identification can
    // be missed.
    TestSupport::SignalRecord application(link, &TKovrim_JIN_Client::ApplicationFound);
    TestSupport::SignalRecord found(link, &TKovrim_JIN_Client::MasterECUNameFound);
    const QString slave = SeederMasterSim::SlaveNameText(SlaveIdentity);
    link->SetMasterName(slave);
    // No master is current yet: only the flag is stored.
    link->SetMasterState(true);

    auto master = Master(MasterIdentity, 0x90, SlaveIdentity);
    EXPECT_EQ(link->GetMasterVersion(slave), "N/A");
    master->Claim();
    ASSERT_TRUE(Ready(*master, SlaveIdentity));
    ASSERT_TRUE(Until(*master, [&] { return link->GetMasterVersion(slave) == "V1.2.3-beta"; }));

    const QVector<TestCanNode::Heard> setStates = master->CommandsOf(SetStateCode);
    ASSERT_EQ(setStates.size(), 1);
    const SSetState sent = SetStateOf(setStates[0]);
    // 0x3 is bit 0 plus bit 1, the claim; freeing the master below sends 0x1, with the claim bit
    // gone but the owner value still there.
    EXPECT_EQ(sent.bits, 0x3) << "state bit 0 and the claim";
    EXPECT_EQ(sent.code, 0);
    EXPECT_EQ(sent.value, OwnerValue());
    EXPECT_EQ(quint8(setStates[0].frame.data[3]), 0xFF);

    ASSERT_TRUE(TestSupport::WaitUntil([&] { return found.count() == 1; }, 60000));
    ASSERT_EQ(application.count(), 1);
    // The first signal carries only the identity number, the second the whole 64-bit NAME.
    EXPECT_EQ(application.at(0).at(0).toUInt(), MasterIdentity);
    EXPECT_EQ(found.at(0).at(0).value<quint64>(), master->NameValue());

    // Freeing the current master asks it again at once, with its owner value.
    link->SetMasterState(false);
    ASSERT_TRUE(Until(*master, [&] { return master->CommandsOf(SetStateCode).size() == 2; }));
    const SSetState freed = SetStateOf(master->CommandsOf(SetStateCode).at(1));
    EXPECT_EQ(freed.bits, 0x1);
    EXPECT_EQ(freed.value, OwnerValue());
    // Another slave's text, or text that is no number, knows no version.
    EXPECT_EQ(link->GetMasterVersion(SeederMasterSim::SlaveNameText(SlaveIdentity + 1)), "N/A");
    EXPECT_EQ(link->GetMasterVersion("no name"), "N/A");
}

// Each row identifies a new master on the same link. What a row does to the link beforehand stays
// in force for the rows after it, so their order matters: the row without a selected NAME has to
// come before the one that sets a NAME.
TEST_F(SeederLinkTest, WhatAMasterIsToldAfterItsIdentification)
{
    enum EBefore
    {
        Nothing,
        Release,
        SelectIdentityZero
    };
    const struct
    {
        const char *name;
        EBefore before;
        quint32 slaveIdentity;
        // What the master reports as its state. 0x5 is bits 0 and 2; 0x7 adds bit 1, and the link
        // then answers with code 5 and reports a failure.
        quint8 getStateBits;
        SeederMasterSim::EEcho echo;
        quint8 bits;
        quint8 code;
        // Whether the command carries the owner value; otherwise its value is 0xFFFFFFFF.
        bool owner;
        // An echo the link does not accept makes it send the command three times, an accepted one
        // only once.
        int sends;
        bool fails;
    } cases[] = {
        {"not selected", Nothing, SlaveIdentity, 0x5, SeederMasterSim::EchoRequest, 0x1, 0, false, 1, false},
        {"echo with any value", Nothing, SlaveIdentity, 0x5, SeederMasterSim::EchoAnyValue, 0x1, 0, false, 1, false},
        {"held by another console", Nothing, SlaveIdentity, 0x7, SeederMasterSim::EchoRequest, 0x9, 5, false, 1,
         true},
        {"wrong echo", Nothing, SlaveIdentity, 0x5, SeederMasterSim::EchoOtherCode, 0x1, 0, false, 3, true},
        // Without a selected NAME identity 0 is the selection.
        {"slave identity 0", Nothing, 0, 0x5, SeederMasterSim::EchoRequest, 0x1, 0, true, 1, false},
        {"selected identity 0", SelectIdentityZero, 0, 0x5, SeederMasterSim::EchoRequest, 0x1, 0, true, 1, false},
        // Last: the link stays releasing.
        {"released", Release, SlaveIdentity, 0x5, SeederMasterSim::EchoRequest, 0x9, 1, false, 1, false},
    };
    quint32 identity = MasterIdentity;
    quint8 address = 0x90;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before == Release)
            link->ReleaseOtherMasters();
        if (c.before == SelectIdentityZero)
            link->SetMasterName("not a number");
        // Slaves of their own, so that no master of an earlier case answers for this one.
        const quint32 slaveIdentity = c.slaveIdentity == 0 ? 0 : c.slaveIdentity + identity;
        // Both counters rise before use, while the slave's identity was worked out from the old
        // value: the first row has master 0x1235 at address 0x91 with slave 77 + 4660 = 4737.
        auto master = Master(++identity, ++address, slaveIdentity);
        master->stateBits = c.getStateBits;
        master->echo = c.echo;
        master->Claim();
        const QString failure = QStringLiteral("\"%1\": PGNA S_FAILED").arg(master->NameValue(), 0, 16);
        // A failing row also sends its first set state early, so it waits for the warning instead,
        // which comes after the last try.
        if (c.fails)
            ASSERT_TRUE(Until(*master, [&] { return WarningsEndingIn(failure) == 1; }));
        else
            ASSERT_TRUE(Until(*master, [&] { return !master->CommandsOf(SetStateCode).isEmpty(); }));
        // Leaves time for repeats, so that the exact number of sends below means something.
        master->Run(400);
        EXPECT_EQ(link->GetMasterVersion(SeederMasterSim::SlaveNameText(slaveIdentity)) == "V1.2.3-beta", !c.fails);
        const QVector<TestCanNode::Heard> setStates = master->CommandsOf(SetStateCode);
        ASSERT_EQ(setStates.size(), c.sends);
        const SSetState sent = SetStateOf(setStates[0]);
        EXPECT_EQ(sent.bits, c.bits);
        EXPECT_EQ(sent.code, c.code);
        EXPECT_EQ(sent.value, c.owner ? OwnerValue() : 0xFFFFFFFF);
        EXPECT_EQ(WarningsEndingIn(failure), c.fails ? 1 : 0);
        master->Unplug();
    }
}

// The three masters are told apart by slaves 11, 12 and 13, and 13 is selected before they claim.
// Each has had one set state from its identification, so the release is the second command at the
// first two and the selected one stays at one.
TEST_F(SeederLinkTest, ReleasingSendsKindTwoToEveryMasterButTheCurrentOne)
{
    auto first = Master(MasterIdentity, 0x90, 11);
    auto second = Master(MasterIdentity + 1, 0x91, 12);
    auto selected = Master(MasterIdentity + 2, 0x92, 13);
    link->SetMasterName(SeederMasterSim::SlaveNameText(13));
    for (SeederMasterSim *master : {first.get(), second.get(), selected.get()})
        master->Claim();
    ASSERT_TRUE(Ready(*first, 11));
    ASSERT_TRUE(Ready(*second, 12));
    ASSERT_TRUE(Ready(*selected, 13));

    link->ReleaseOtherMasters();
    ASSERT_TRUE(Until(*first, [&] {
        return first->CommandsOf(SetStateCode).size() == 2 && second->CommandsOf(SetStateCode).size() == 2;
    }));
    // Running one simulator runs the loop they share, so a release wrongly sent to the selected
    // master would be heard in this time too.
    first->Run(300);
    for (SeederMasterSim *master : {first.get(), second.get()}) {
        const SSetState release = SetStateOf(master->CommandsOf(SetStateCode).at(1));
        EXPECT_EQ(release.code, 1);
        EXPECT_EQ(release.bits, 0x9);
        EXPECT_EQ(release.value, 0xFFFFFFFF);
    }
    EXPECT_EQ(selected->CommandsOf(SetStateCode).size(), 1) << "the current master is kept";
}

TEST_F(SeederLinkTest, KeepAliveEveryTwentyFirstPollAndALostMasterIsIdentifiedAgainOnItsNextClaim)
{
    auto master = Master(MasterIdentity, 0x90, SlaveIdentity);
    master->Claim();
    ASSERT_TRUE(Ready(*master, SlaveIdentity));
    // Questions from the identification are counted here and cut off below, leaving only the
    // keep-alive ones.
    const int asked = master->CommandsOf(GetStateCode).size();
    master->Run(4500);
    const QVector<TestCanNode::Heard> polls = master->CommandsOf(GetStateCode).mid(asked);
    // The first question 20 polls after the one that follows the master's readiness,
    // then every 21st poll.
    ASSERT_GE(polls.size(), 3);
    for (int i = 1; i < polls.size(); ++i) {
        // Polls are about 100 ms apart, so the first gap of 20 polls is near 2.0 s and the later
        // ones of 21 polls near 2.1 s; each lower limit allows 100 ms less. Questions at about 0,
        // 2.0 and 4.1 s put three into the 4.5 s run.
        EXPECT_GE(polls[i].ms - polls[i - 1].ms, i == 1 ? 1900 : 2000) << i;
        EXPECT_LE(polls[i].ms - polls[i - 1].ms, 2400) << i;
    }

    // Silent from now on: two failed keep-alive cycles and the master is lost.
    master->silent = {SlaveIdentityCode, GetStateCode, SetStateCode, VersionCode};
    const QString slave = SeederMasterSim::SlaveNameText(SlaveIdentity);
    // The loss shows as the version going back to "N/A". Two cycles of about 2.1 s fit well within
    // the 8 s.
    ASSERT_TRUE(Until(*master, [&] { return link->GetMasterVersion(slave) == "N/A"; }, 8000));
    EXPECT_TRUE(Warnings().filter("PGNA").isEmpty()) << "a lost master is no failure";
    const int identifications = master->CommandsOf(SlaveIdentityCode).size();
    master->Run(500);
    EXPECT_EQ(master->CommandsOf(SlaveIdentityCode).size(), identifications) << "lost masters are not asked";

    // Its next claim, here the answer to the discovery's request, starts it again.
    master->silent.clear();
    // The test does not call Claim() again: the request sent by the discovery draws the claim. The
    // master must already be answering by then, or the new identification would fail.
    link->StartDiscovery(3);
    ASSERT_TRUE(Ready(*master, SlaveIdentity));
    EXPECT_GT(master->CommandsOf(SlaveIdentityCode).size(), identifications);
}

TEST_F(SeederLinkTest, AReadyMasterThatNoLongerReportsStateBitTwoIsIdentifiedAgain)
{
    auto master = Master(MasterIdentity, 0x90, SlaveIdentity);
    master->Claim();
    ASSERT_TRUE(Ready(*master, SlaveIdentity));
    const int identifications = master->CommandsOf(SlaveIdentityCode).size();
    const int setStates = master->CommandsOf(SetStateCode).size();
    // The default 0x5 with bit 2 cleared; the master goes on answering, so only the reported state
    // can cause the new identification.
    master->stateBits = 0x1;
    // The first keep-alive check after an answer with the bit clear, 2.0 or 4.1 s on.
    ASSERT_TRUE(Until(*master, [&] { return master->CommandsOf(SlaveIdentityCode).size() > identifications; },
                      4800));
    // A further set state shows that the new identification ran through to its last step, not just
    // its first question.
    ASSERT_TRUE(Until(*master, [&] { return master->CommandsOf(SetStateCode).size() > setStates; }));
    EXPECT_TRUE(Warnings().filter("PGNA").isEmpty());
}

TEST_F(SeederLinkTest, DiscoveryListsTheModulesTheSelectedMasterReports)
{
    const quint64 slave = SeederMasterSim::SlaveNameValue(21);
    JIN_name::NAME io = Known_names::get_kovrim_io();
    io.set_identity_number(22, false);
    const quint64 other = JIN_name::NAME(2, 0, 6, 128, 0, 0, 231, 23, true).value();
    auto master = Master(MasterIdentity, 0x90, SlaveIdentity);
    // Six frames of which three are modules: the two markers bound the report, and the frame cut
    // to 7 bytes must be ignored.
    master->applicationFrames = {SeederMasterSim::StartMarker(), SeederMasterSim::ApplicationFrame(slave),
                                 SeederMasterSim::ApplicationFrame(slave).left(7),
                                 SeederMasterSim::ApplicationFrame(io.value()),
                                 SeederMasterSim::ApplicationFrame(other), SeederMasterSim::FinishMarker()};
    link->SetMasterName(SeederMasterSim::SlaveNameText(SlaveIdentity));
    master->Claim();
    ASSERT_TRUE(Ready(*master, SlaveIdentity));

    EXPECT_TRUE(link->FinishDiscovery(0).isEmpty());
    // Finishing at once returns nothing and ends this round, so the discovery is started again for
    // the real report.
    link->StartDiscovery(3);
    EXPECT_TRUE(link->FinishDiscovery(3).isEmpty()) << "nothing reported yet";
    link->StartDiscovery(3);
    const QVector<TestCanNode::Heard> requests = master->ReceivedOf(0xEA00);
    ASSERT_TRUE(Until(*master, [&] { return master->ReceivedOf(0xEA00).size() >= 1; }));
    const TestCanNode::Heard request = master->ReceivedOf(0xEA00).last();
    // The bytes are PGN 0xEE00, address claimed, lowest byte first; sent to 0xFF, the request asks
    // the whole bus to claim again.
    EXPECT_EQ(request.data(), QByteArray::fromHex("00ee00"));
    EXPECT_EQ(request.frame.destination(), 0xFF);
    EXPECT_EQ(request.frame.priority(), 6);
    EXPECT_EQ(request.frame.source(), link->GetAddress());

    ASSERT_TRUE(Until(*master, [&] { return master->ApplicationRequests() == 1; }, 1500));
    master->Run(200);
    // Each frame's bytes read least significant first; the type from the NAME they carry.
    const QStringList expected = {QStringLiteral("2:%1").arg(qbswap(slave), 0, 16),
                                  QStringLiteral("3:%1").arg(qbswap(io.value()), 0, 16),
                                  QStringLiteral("0:%1").arg(qbswap(other), 0, 16)};
    // Entries keep the order in which the modules were reported. The number before the colon is
    // the module's type, and the third NAME, which is of neither known kind, is listed with 0.
    EXPECT_EQ(link->FinishDiscovery(3), expected);
    EXPECT_TRUE(link->FinishDiscovery(3).isEmpty()) << "taken once";
    EXPECT_TRUE(Warnings().filter("Zephon").isEmpty());
}

TEST_F(SeederLinkTest, DiscoveryEndsWithTheFinishMarkerOrAfterItsWait)
{
    const quint64 slave = SeederMasterSim::SlaveNameValue(21);
    const struct
    {
        const char *name;
        QVector<QByteArray> frames;
        // How long the master runs after it was asked for its modules. The second row has to
        // outlast the link's own wait, as no finish marker ends it.
        int waitMs;
        QStringList expected;
    } cases[] = {
        // A finish marker alone ends the discovery: the module frame before it is no answer.
        {"finish without start", {SeederMasterSim::ApplicationFrame(slave), SeederMasterSim::FinishMarker()}, 300, {}},
        // Without a finish the wait closes it, keeping what came; a later frame is no module.
        {"no finish", {SeederMasterSim::StartMarker(), SeederMasterSim::ApplicationFrame(slave)}, 2800,
         {QStringLiteral("2:%1").arg(qbswap(slave), 0, 16)}},
    };
    quint32 identity = MasterIdentity;
    quint8 address = 0x90;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A slave of its own: the master of the case before stays in the tables.
        const quint32 slaveIdentity = SlaveIdentity + identity;
        auto master = Master(++identity, ++address, slaveIdentity);
        master->applicationFrames = c.frames;
        // The new master has to be the selected one, since the selected master is the one asked
        // for its modules.
        link->SetMasterName(SeederMasterSim::SlaveNameText(slaveIdentity));
        master->Claim();
        ASSERT_TRUE(Ready(*master, slaveIdentity));
        // While it reports, every 8-byte frame of the master is taken for a module:
        // here it answers nothing else.
        master->silent = {SlaveIdentityCode, GetStateCode, SetStateCode, VersionCode};
        link->StartDiscovery(3);
        ASSERT_TRUE(Until(*master, [&] { return master->ApplicationRequests() == 1; }, 1500));
        master->Run(c.waitMs);
        // By now the discovery is over in both rows. This frame carries another NAME, so it would
        // appear as an extra entry if the link still took modules.
        master->Send(0xEF00, master->ConsoleAddress(), 6, SeederMasterSim::ApplicationFrame(slave + 1));
        master->Run(200);
        EXPECT_EQ(link->FinishDiscovery(3), c.expected);
        master->Unplug();
    }
}

// No master is built here, so the discovery can only end in the warning and an empty list.
TEST_F(SeederLinkTest, WithoutAReadyMasterNoneIsAskedForItsModules)
{
    link->StartDiscovery(3);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !Warnings().filter("No Zephon Master ECU found!").isEmpty(); },
                                       1500));
    EXPECT_TRUE(link->FinishDiscovery(3).isEmpty());
    EXPECT_TRUE(Warnings().filter("RequestISONames").isEmpty());
}

} // namespace

} // namespace seeder_link_test
