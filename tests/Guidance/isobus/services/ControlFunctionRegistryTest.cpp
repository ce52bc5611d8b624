#include "IsoBusFixture.h"

#include "IdentitySim.h"
#include "Iso_id_interface.h"
#include "SignalRecord.h"
#include "TestCanNode.h"

#include <QTimer>

namespace control_function_registry_test {

namespace {

// The registry of the control functions on the ISO bus as the running manager keeps it.
class ControlFunctionRegistryTest : public IsoBusFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(StartManager({}, {23})); }

    // What the ID server tells the manager, in the manager's thread as the stack does.
    template <typename Notify>
    void FromIdServer(Notify notify)
    {
        Iso::ID_interface *id = Stack()->get_id_interface();
        ASSERT_NE(id, nullptr);
        QMetaObject::invokeMethod(id, [id, notify] { notify(id); }, Qt::BlockingQueuedConnection);
    }
    void Claim(Iso::rawname name, uint8_t address)
    {
        FromIdServer([=](Iso::ID_interface *id) { emit id->notify_src_address_claim(name, address); });
    }

    // Both claim their addresses; true once the registry holds both.
    bool BothClaimed(IdentitySim &first, IdentitySim &second)
    {
        first.Claim();
        second.Claim();
        return second.WaitFor([&] { return m_Manager->GetControlFunctionInfo().size() == 2; });
    }
    // The number of the ISO bus in the stack.
    unsigned int IsoBusNumber()
    {
        for (const Iso_manager::Bus_setup &setup : Stack()->bus_setups()) {
            if (setup.name == isoBus.toLatin1())
                return unsigned(setup.number);
        }
        return 0;
    }
    // The requests for claims the node heard; only those to every node when global.
    static int ClaimRequests(const TestCanNode &node, bool global)
    {
        int count = 0;
        for (const TestCanNode::Heard &heard : node.ReceivedOf(0xEA00))
            count += (!global || heard.frame.destination() == 0xFF)
                     && heard.data().startsWith(QByteArray("\x00\xEE\x00", 3));
        return count;
    }
    IsoNameDetails Record(Iso::rawname name) const { return m_Manager->GetControlFunctionInfo().value(name); }
    static QStringList Values(const IsoNameGroup &group)
    {
        QStringList values;
        for (const auto &row : group)
            values.append(row.second);
        return values;
    }
};

const JIN_name::NAME Sprayer(2, 0, 6, 128, 0, 0, 231, 4711, true);
const Iso::rawname SprayerName = JIN_name::RAWNAME(Sprayer.bytes()).get_uint64_be();
// Another control function beside the sprayer, one that keeps answering.
const JIN_name::NAME Answering(2, 0, 6, 128, 1, 0, 231, 4712, true);

TEST_F(ControlFunctionRegistryTest, AClaimOnTheBusMakesOneRecordThatFollowsTheAddress)
{
    TestSupport::SignalRecord changed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncInfoChanged);
    TestCanNode implement(isoBus, Sprayer, 0x80);
    implement.Claim();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(Record(SprayerName).Group(0).value(9).second, "0x80");

    implement.ClaimAt(0x81);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return changed.count() == 2; }));
    const QMap<Iso::rawname, IsoNameDetails> registry = m_Manager->GetControlFunctionInfo();
    EXPECT_EQ(registry.count(SprayerName), 1);
    EXPECT_EQ(registry.value(SprayerName).Address(), 0x81);
    EXPECT_EQ(registry.value(SprayerName).Group(0).value(9).second, "0x81");
    EXPECT_EQ(registry.value(SprayerName).Group(0).value(8).second, "4711");
}

TEST_F(ControlFunctionRegistryTest, ACannotClaimOnTheBusRemovesTheRecord)
{
    TestSupport::SignalRecord changed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncInfoChanged);
    TestSupport::SignalRecord removed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncRemoved);
    TestCanNode implement(isoBus, Sprayer, 0x80);
    implement.Claim();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return changed.count() == 1; }));

    // The same NAME sent from the null address: it lost its address and holds none.
    TestCanNode loser(isoBus, Sprayer, Iso::NullAddress);
    loser.Send(0xEE00, 0xFF, 6, Sprayer.bytes());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return removed.count() == 1; }));
    EXPECT_EQ(removed.at(0).at(0).value<Iso::rawname>(), SprayerName);
    EXPECT_FALSE(m_Manager->GetControlFunctionInfo().contains(SprayerName));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ControlFunctionRegistryTest, AddressTwoFiftyFiveAndDeparturesRemoveOnlyKnownNames)
{
    TestSupport::SignalRecord changed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncInfoChanged);
    TestSupport::SignalRecord removed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncRemoved);
    const Iso::rawname other = SprayerName + 1;
    Claim(SprayerName, 0x80);
    Claim(other, 0x90);
    ASSERT_EQ(changed.count(), 2);

    // Unknown NAMEs: nothing is emitted.
    Claim(0x1234, 255);
    FromIdServer([](Iso::ID_interface *id) { emit id->notify_src_gone(0x5678); });
    EXPECT_EQ(removed.count(), 0);

    Claim(SprayerName, 255);
    FromIdServer([=](Iso::ID_interface *id) { emit id->notify_src_gone(other); });
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed.at(0).at(0).value<Iso::rawname>(), SprayerName);
    EXPECT_EQ(removed.at(1).at(0).value<Iso::rawname>(), other);
    EXPECT_TRUE(m_Manager->GetControlFunctionInfo().isEmpty());
    EXPECT_EQ(changed.count(), 2) << "a removal is not a change of a record";
}

TEST_F(ControlFunctionRegistryTest, IdentitiesFillTheirGroupsInTheRowOrderShown)
{
    Claim(SprayerName, 0x80);
    TestSupport::SignalRecord changed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncInfoChanged);
    FromIdServer([](Iso::ID_interface *id) {
        emit id->notify_src_isobus_compliance(SprayerName, "A", "B", "C", "D", "E", "F");
        emit id->notify_src_product_identity(SprayerName, "P1", "P2", "P3");
        emit id->notify_src_hardware_identity(SprayerName, "H1", "H2", "H3", "H4", "H5", "H6");
        emit id->notify_src_software_identity(SprayerName, {"boot 1.0", "app 2.1"});
    });
    EXPECT_EQ(changed.count(), 4);

    const IsoNameDetails record = Record(SprayerName);
    const struct
    {
        int group;
        QStringList values;
    } expected[] = {
        {1, {"A", "B", "E", "C", "D", "F"}},
        {2, {"P1", "P2", "P3"}},
        {3, {"H1", "H2", "H3", "H4", "H5", "H6"}},
        {4, {QString(), QString()}},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(Values(record.Group(e.group)), e.values) << e.group;
        for (int row = 0; row < GetIsoNameGroupRowCount(e.group); ++row)
            EXPECT_EQ(record.Group(e.group).value(row).first, GetIsoNameGroupLabel(e.group, row));
    }
    EXPECT_EQ(record.Group(4).value(0).first, "boot 1.0");
    EXPECT_EQ(record.Group(4).value(1).first, "app 2.1");

    // A later claim at another address keeps the identities; a new one replaces its group.
    Claim(SprayerName, 0x82);
    FromIdServer([](Iso::ID_interface *id) {
        emit id->notify_src_product_identity(SprayerName, "Q1", "Q2", "Q3");
        emit id->notify_src_software_identity(SprayerName, {});
    });
    const IsoNameDetails later = Record(SprayerName);
    EXPECT_EQ(Values(later.Group(1)), QStringList({"A", "B", "E", "C", "D", "F"}));
    EXPECT_EQ(Values(later.Group(2)), QStringList({"Q1", "Q2", "Q3"}));
    EXPECT_TRUE(later.Group(4).isEmpty());
    EXPECT_EQ(later.Group(0).value(9).second, "0x82");
}

TEST_F(ControlFunctionRegistryTest, IdentitiesBeforeTheClaimAreLost)
{
    TestSupport::SignalRecord changed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncInfoChanged);
    FromIdServer([](Iso::ID_interface *id) {
        emit id->notify_src_product_identity(SprayerName, "P1", "P2", "P3");
        emit id->notify_src_software_identity(SprayerName, {"app"});
    });
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(m_Manager->GetControlFunctionInfo().isEmpty());

    Claim(SprayerName, 0x80);
    EXPECT_TRUE(Record(SprayerName).Group(2).isEmpty());
    EXPECT_TRUE(Record(SprayerName).Group(4).isEmpty());
}

TEST_F(ControlFunctionRegistryTest, TheIdentitiesAskedForAfterTheClaimFillTheRecord)
{
    IdentitySim implement(isoBus, Sprayer, 0x80);
    // Long answers come as broadcast sessions, the short product answer in one frame.
    implement.software = {"boot 1.0", "app 2.1"};
    implement.ecu = {"PN-7", "SN-42", "rear", "1", "Maker", "HW 3"};
    implement.product = {"c", "b", "m"};
    implement.compliance = {"2024", "B", "C", "D", "E", "F"};
    ASSERT_TRUE(implement.WaitForConsole());
    implement.Claim();
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        const IsoNameDetails record = Record(SprayerName);
        return !record.Group(1).isEmpty() && !record.Group(2).isEmpty() && !record.Group(3).isEmpty()
               && !record.Group(4).isEmpty();
    }));
    const IsoNameDetails record = Record(SprayerName);
    EXPECT_EQ(Values(record.Group(1)), QStringList({"2024", "B", "E", "C", "D", "F"}));
    EXPECT_EQ(Values(record.Group(2)), QStringList({"c", "b", "m"}));
    EXPECT_EQ(Values(record.Group(3)), QStringList({"PN-7", "SN-42", "rear", "1", "Maker", "HW 3"}));
    ASSERT_EQ(record.Group(4).size(), 2);
    EXPECT_EQ(record.Group(4)[0].first, "boot 1.0");
    EXPECT_EQ(record.Group(4)[1].first, "app 2.1");
    for (quint32 pgn : {IdentitySim::SoftwareIdPgn, IdentitySim::EcuIdPgn, IdentitySim::ProductIdPgn,
                        IdentitySim::CompliancePgn})
        EXPECT_EQ(implement.RequestsFor(pgn), 1) << pgn;
}

TEST_F(ControlFunctionRegistryTest, AControlFunctionThatStopsAnsweringIsRemovedAfterTwoMissedRequests)
{
    Stack()->set_id_presence_period(100);
    TestSupport::SignalRecord removed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncRemoved);
    IdentitySim silent(isoBus, Sprayer, 0x80);
    IdentitySim alive(isoBus, Answering, 0x81);
    ASSERT_TRUE(BothClaimed(silent, alive));
    // Answering keeps a control function.
    alive.Run(500);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_GE(alive.ReceivedOf(0xEA00).size(), 3);

    silent.Unplug();
    ASSERT_TRUE(alive.WaitFor([&] { return removed.count() == 1; }));
    EXPECT_EQ(removed.at(0).at(0).value<Iso::rawname>(), SprayerName);
    alive.Run(400);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(m_Manager->GetControlFunctionInfo().keys(),
              QList<Iso::rawname>({JIN_name::RAWNAME(Answering.bytes()).get_uint64_be()}));
}

// While the bus's link is away no one answers, and no one is taken as gone for it: the
// task controller and the terminal still know every client's NAME when it comes back.
// Once the link is back every control function is asked for its claim at once, and one
// that still does not answer goes after two missed requests, as before.
TEST_F(ControlFunctionRegistryTest, ControlFunctionsUnheardWhileTheLinkIsAwayStayUntilItIsBack)
{
    Stack()->set_id_presence_period(100);
    TestSupport::SignalRecord removed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncRemoved);
    IdentitySim sprayer(isoBus, Sprayer, 0x80);
    IdentitySim watcher(isoBus, Answering, 0x81);
    ASSERT_TRUE(BothClaimed(sprayer, watcher));
    const unsigned int bus = IsoBusNumber();
    const auto requests = [&] { return ClaimRequests(watcher, false); };

    sprayer.Unplug();
    Stack()->bus_link_changed(bus, QStringLiteral("interface can0: interface removed: No such device"));
    watcher.ClearReceived();
    ASSERT_TRUE(watcher.WaitFor([&] { return requests() >= 8; }, 60000)) << "the rounds go on";
    EXPECT_EQ(removed.count(), 0) << "taken as gone while the link is away";
    EXPECT_TRUE(Stack()->has_claim(bus, 0x80));

    Stack()->set_id_presence_period(600000);
    watcher.ClearReceived();
    Stack()->bus_link_changed(bus, QString());
    ASSERT_TRUE(watcher.WaitFor([&] { return requests() >= 1; }, 10000)) << "no request for the claims";
    EXPECT_EQ(removed.count(), 0);

    Stack()->set_id_presence_period(100);
    ASSERT_TRUE(watcher.WaitFor([&] { return removed.count() == 1; }, 60000));
    EXPECT_EQ(removed.at(0).at(0).value<Iso::rawname>(), SprayerName);
    EXPECT_FALSE(Stack()->has_claim(bus, 0x80));
    EXPECT_TRUE(Stack()->has_claim(bus, 0x81));
}

// The request for every claim at a link's return is paced to what the bus passes: a bus
// that was only slow (heard throughout) brings none, for its answers would be a burst the
// bus cannot pass; a link that goes and comes back again and again brings one, once it
// has held.
TEST_F(ControlFunctionRegistryTest, TheClaimsAreAskedForOnceALinkHoldsAndNotAfterASlowBus)
{
    Stack()->set_id_presence_period(600000);
    IdentitySim sprayer(isoBus, Sprayer, 0x80);
    IdentitySim watcher(isoBus, Answering, 0x81);
    ASSERT_TRUE(BothClaimed(sprayer, watcher));
    const unsigned int bus = IsoBusNumber();
    const auto requests = [&] { return ClaimRequests(watcher, true); };
    watcher.ClearReceived();
    // As the link tells it, and as the bus hands it on, naming the interface.
    for (const QString &slow : {QStringLiteral("the bus takes no frames, frames older than 1000 ms are dropped"),
                                QStringLiteral("interface can0: the bus takes no frames, frames older than 1000 ms "
                                               "are dropped")}) {
        Stack()->bus_link_changed(bus, slow);
        Stack()->bus_link_changed(bus, QString());
    }
    watcher.Run(3 * Iso_manager::LinkHeldMs);
    EXPECT_EQ(requests(), 0) << "asked after a slow bus";

    for (int flap = 0; flap < 5; ++flap) {
        Stack()->bus_link_changed(bus, QStringLiteral("interface can0: interface removed: No such device"));
        Stack()->bus_link_changed(bus, QString());
    }
    ASSERT_TRUE(watcher.WaitFor([&] { return requests() >= 1; }, 60000)) << "never asked";
    watcher.Run(3 * Iso_manager::LinkHeldMs);
    EXPECT_EQ(requests(), 1) << "asked at each return";
    EXPECT_TRUE(Stack()->has_claim(bus, 0x80));
}

namespace {
// A control function deaf to requests for its claim (against the standard, as some are): it
// claimed its address once and only sends.
class DeafNode : public TestCanNode
{
public:
    using TestCanNode::TestCanNode;
    void Receive(const Corlix::Can::Frame &frame) override
    {
        if (frame.pgn() != 0xEA00)
            TestCanNode::Receive(frame);
    }
};
} // namespace

// Whoever goes on sending under the address it claimed is there, though it answers no
// request for its claim: it keeps its record and its claim while it sends, and goes after
// two missed requests once it falls silent.
TEST_F(ControlFunctionRegistryTest, AControlFunctionThatKeepsSendingStaysThoughItAnswersNoRequest)
{
    Stack()->set_id_presence_period(100);
    TestSupport::SignalRecord removed(m_Manager.get(), &TISO_Manager::IsoCtrlFuncRemoved);
    DeafNode deaf(isoBus, Sprayer, 0x80);
    IdentitySim watcher(isoBus, Answering, 0x81);
    deaf.Claim();
    watcher.Claim();
    ASSERT_TRUE(watcher.WaitFor([&] { return m_Manager->GetControlFunctionInfo().size() == 2; }));
    const unsigned int bus = IsoBusNumber();
    const auto rounds = [&] { return ClaimRequests(watcher, false); };
    watcher.ClearReceived();
    // Process data every 50 ms, as a working implement sends; ten rounds and more.
    QTimer sending;
    QObject::connect(&sending, &QTimer::timeout, &deaf,
                     [&] { deaf.Send(0xCB00, 0xF7, 5, QByteArray("\x13\x00\x8D\x00\x01\x00\x00\x00", 8)); });
    sending.start(50);
    ASSERT_TRUE(watcher.WaitFor([&] { return rounds() >= 10; }, 60000));
    EXPECT_EQ(removed.count(), 0) << "forgotten while it sends";
    EXPECT_TRUE(Stack()->has_claim(bus, 0x80));

    sending.stop();
    ASSERT_TRUE(watcher.WaitFor([&] { return removed.count() == 1; }, 60000)) << "kept though silent";
    EXPECT_EQ(removed.at(0).at(0).value<Iso::rawname>(), SprayerName);
    EXPECT_TRUE(Stack()->has_claim(bus, 0x81));
}

TEST_F(ControlFunctionRegistryTest, VolumesReachTheStackAsRemovableAndPrimaryAndReplaceByName)
{
    const auto add = [this](const QString &name, const QString &path, bool removable) {
        QMetaObject::invokeMethod(m_Manager.get(), "OnAddFileServerVolume", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, name), Q_ARG(QString, path), Q_ARG(bool, removable));
    };
    add("usb", "/media/usb0", true);
    add("fs_permanent", "/data/fs", false);
    const struct
    {
        const char *name;
        const char *path;
        bool flag;
    } expected[] = {{"usb", "/media/usb0", true}, {"fs_permanent", "/data/fs", false}};
    for (const auto &e : expected) {
        const Iso_manager::Volume volume = Stack()->volumes().value(e.name);
        EXPECT_EQ(volume.path, e.path);
        EXPECT_EQ(volume.removable, e.flag) << e.name;
        EXPECT_EQ(volume.primary, e.flag) << e.name;
        EXPECT_EQ(m_Manager->GetFileServerVolumes().value(e.name).path, e.path);
        EXPECT_EQ(m_Manager->GetFileServerVolumes().value(e.name).removable, e.flag);
    }

    add("usb", "/media/usb1", true);
    EXPECT_EQ(m_Manager->GetFileServerVolumes().size(), 2);
    EXPECT_EQ(m_Manager->GetFileServerVolumes().value("usb").path, "/media/usb1");
    EXPECT_EQ(Stack()->volumes().value("usb").path, "/media/usb1");

    QMetaObject::invokeMethod(m_Manager.get(), "OnRemoveFileServerVolume", Qt::BlockingQueuedConnection,
                              Q_ARG(QString, QStringLiteral("usb")));
    EXPECT_FALSE(m_Manager->GetFileServerVolumes().contains("usb"));
    EXPECT_FALSE(Stack()->volumes().contains("usb"));

    // The table outlives the stack; the stack of the next run hears only later volumes.
    StopManager();
    EXPECT_EQ(m_Manager->GetFileServerVolumes().keys(), QStringList({"fs_permanent"}));
}

} // namespace

} // namespace control_function_registry_test
