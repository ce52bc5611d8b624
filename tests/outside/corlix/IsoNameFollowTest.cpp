#include "ECU.h"
#include "Iso_manager.h"
#include "Iso_vt_interface.h"
#include "Isoman_own_names.h"
#include "Isoman_tc_clients.h"
#include "SignalRecord.h"
#include "TcClientSim.h"
#include "TestCanNode.h"
#include "VtPoolSample.h"

#include "TestSupport.h"

#include <QPair>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>

namespace iso_name_follow_test {

namespace {

using Isoman::TC::Client_handler;
namespace Names = Isoman::Own_names;

constexpr quint8 Tc = Names::TaskControllerAddress;
constexpr quint8 Vt = Names::VirtualTerminalAddress;
constexpr quint32 ProcessDataPgn = 0xCB00;
constexpr quint32 EcuToVtPgn = 0xE700;
constexpr quint32 VtToEcuPgn = 0xE600;
constexpr quint16 Rate = TcClientSim::SetpointVolumePerArea;
constexpr quint16 Sections = TcClientSim::SetpointCondensedWorkState;
// What the operator may wait at most for an implement to be commanded after a move: 2 s,
// with room for a loaded machine.
constexpr int CommandedMs = 10000;
// Waits for what a test expects to come; generous, for a loaded machine.
constexpr int WaitMs = 30000;

// A NAME lower than any self-configurable one: it wins every address it claims.
JIN_name::NAME Stronger(quint32 identity)
{
    return JIN_name::NAME::from_value(0x0000010000000000ull | identity);
}

JIN_name::NAME Implement(quint32 identity)
{
    return JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, identity, true);
}

// The console's stack on a bus of its own with its task controller claimed at its preferred
// address and its clients served by their NAMEs; the virtual terminal when asked for.
class Console
{
public:
    explicit Console(bool terminal = false)
        : m_busName(QStringLiteral("name-follow-") + QUuid::createUuid().toString(QUuid::Id128).left(8))
    {
        const QByteArray bus = m_busName.toLatin1();
        m_stack.add_bus(bus.constData(), true, false, true, false, false);
        m_stack.register_local_name(0, Names::task_controller(0x1234), Tc);
        m_handler = std::make_unique<Client_handler>(&m_stack, &m_stack.tcsrv(), 0);
        Isoman::TC::Implement_manager *implements = m_stack.tcsrv().implement_manager();
        QObject::connect(implements, &Isoman::TC::Implement_manager::working_set_activated, implements,
                         [this](Implement_control::ECU *ecu) { m_activated.append(ecu); });
        QObject::connect(implements, &Isoman::TC::Implement_manager::working_set_unreached, implements,
                         [this](quint64, const QString &implement, bool unreached) {
                             m_told.append((unreached ? "unreached " : "served ") + implement);
                         });
        if (terminal) {
            m_stack.start_vt_server(0, nullptr);
            m_stack.get_vt_interface()->set_comms_options(true, 0, 0);
        }
        m_watch = std::make_unique<TestCanNode>(m_busName, Implement(9999), 0xFD);
        EXPECT_TRUE(m_watch->WaitFor(
            [&] { return m_stack.own_address(0, Names::TaskControllerFunction) == Tc && (!terminal || VtAddress() == Vt); },
            WaitMs));
    }

    QString Bus() const { return m_busName; }
    Iso_manager &Stack() { return m_stack; }
    int VtAddress() { return m_stack.get_vt_interface() ? m_stack.get_vt_interface()->address() : -1; }
    // The working sets activated, in their order, and what the task controller told of
    // implements it no longer commands and commands again.
    QVector<Implement_control::ECU *> Activated() const { return m_activated; }
    QStringList Told() const { return m_told; }
    // Runs the loop until the predicate holds.
    bool WaitFor(const std::function<bool()> &predicate, int ms = WaitMs) { return m_watch->WaitFor(predicate, ms); }

private:
    QTemporaryDir m_root;
    TestSupport::SystemRootGuard m_sysroot {m_root.path()};
    QString m_busName;
    Iso_manager m_stack;
    std::unique_ptr<Client_handler> m_handler;
    std::unique_ptr<TestCanNode> m_watch;
    QVector<Implement_control::ECU *> m_activated;
    QStringList m_told;
};

// The process-data messages sent to the node's address since the node heard them, but for
// those of exceptFrom.
QVector<QByteArray> CommandsTo(const TestCanNode &node, quint8 address, quint8 exceptFrom = 0xFF)
{
    QVector<QByteArray> commands;
    for (const TestCanNode::Heard &heard : node.ReceivedOf(ProcessDataPgn)) {
        if (heard.frame.destination() == address && heard.frame.source() != address
            && heard.frame.source() != exceptFrom)
            commands.append(heard.data());
    }
    return commands;
}

bool WasSet(const TcClientSim &implement, quint16 ddi, qint32 value)
{
    return implement.SetValues().contains(qMakePair(qMakePair(1, ddi), value));
}

// A connected sprayer at 0x86 that moves when a stronger NAME takes its address.
struct Working
{
    explicit Working(Console &console)
        : implement(console.Bus(), Implement(4800), 0x86)
    {
        implement.SetMovesWhenDisplaced(true);
        connected = implement.Connect(Tc, TcClientSim::ImplementPool(1, 4))
                    && console.WaitFor([&] { return !console.Activated().isEmpty(); });
        ecu = connected ? console.Activated().last() : nullptr;
        name = ecu ? ecu->get_iso_name() : QByteArray();
    }
    TcClientSim implement;
    bool connected = false;
    // The working set, valid until it is closed, and its NAME.
    Implement_control::ECU *ecu = nullptr;
    QByteArray name;
};

} // namespace

// An implement that moves to another address while it works (a control function of higher
// priority claimed its own) is followed there by its NAME: what the console commands while
// its new claim is on its way waits and reaches it there, the new holder of its old address
// is sent nothing, and the implement stays one client, never closed for the move.
TEST(IsoNameFollow, AnImplementThatMovesIsCommandedAtItsNewAddressAndItsOldAddressesHolderNever)
{
    Console console;
    console.Stack().set_tc_client_timeout_ms(3000);
    Working working(console);
    ASSERT_TRUE(working.connected);
    working.ecu->set_value(1, Sections, 0x55555555);
    ASSERT_TRUE(console.WaitFor([&] { return WasSet(working.implement, Sections, 0x55555555); }));

    // Its new claim waits: the console knows only that another NAME is at 0x86 now.
    working.implement.SetMuted(true);
    TestCanNode stranger(console.Bus(), Stronger(1), 0x86);
    stranger.Claim();
    ASSERT_TRUE(console.WaitFor([&] { return console.Stack().name_at(0, 0x86) == stranger.NameValue(); }));
    ASSERT_NE(working.implement.Address(), 0x86);
    working.ecu->set_value(1, Sections, 0); // master off
    working.ecu->set_value(1, Rate, 777);
    working.ecu->request_value(1, Rate);
    stranger.Run(500);
    EXPECT_TRUE(CommandsTo(stranger, 0x86).isEmpty()) << "the new holder of 0x86 was commanded";

    working.implement.SetMuted(false);
    QElapsedTimer claimed;
    claimed.start();
    working.implement.ClaimAt(working.implement.Address());
    ASSERT_TRUE(console.WaitFor([&] { return WasSet(working.implement, Sections, 0) && WasSet(working.implement, Rate, 777); }))
        << "the commands given while it moved never reached it";
    EXPECT_LE(claimed.elapsed(), CommandedMs);
    EXPECT_TRUE(console.WaitFor([&] { return working.implement.Requests() >= 1; })) << "the value request";

    // It works on from there, longer than the time-out, as the same client.
    working.ecu->set_value(1, Rate, 778);
    stranger.Run(4000);
    EXPECT_TRUE(WasSet(working.implement, Rate, 778));
    EXPECT_EQ(console.Activated().size(), 1) << "connected anew";
    EXPECT_TRUE(console.Told().isEmpty()) << console.Told().join('\n').toStdString();
    EXPECT_TRUE(CommandsTo(stranger, 0x86).isEmpty());
}

// When a control function of higher priority claims the console's task-controller address,
// the task controller moves and its clients, which follow it by NAME, are served from the new
// address at once: every set value, section command and value request the old address
// would have sent, those given during the move among them; the move is told once, and the
// task controller goes back to its address once that is free.
TEST(IsoNameFollow, TheConsolesTaskControllerServesItsClientsFromItsNewAddressAndGoesBack)
{
    Console console;
    Working working(console);
    ASSERT_TRUE(working.connected);
    qRegisterMetaType<Iso::name_reg_id_t>("Iso::name_reg_id_t");
    QSignalSpy moved(&console.Stack(), &Iso_manager::local_name_moved);
    working.ecu->set_value(1, Sections, 0x55555555);
    ASSERT_TRUE(console.WaitFor([&] { return WasSet(working.implement, Sections, 0x55555555); }));

    TestCanNode stranger(console.Bus(), Stronger(2), Tc);
    stranger.Claim();
    ASSERT_TRUE(console.WaitFor([&] { return console.Stack().name_at(0, Tc) == stranger.NameValue(); }));
    QElapsedTimer since;
    since.start();
    working.ecu->set_value(1, Sections, 0); // master off, during the move
    ASSERT_TRUE(console.WaitFor([&] { return WasSet(working.implement, Sections, 0); }))
        << "the section command given during the move never reached it";
    EXPECT_LE(since.elapsed(), CommandedMs);
    const int moved_to = console.Stack().own_address(0, Names::TaskControllerFunction);
    EXPECT_GE(moved_to, 128);
    EXPECT_LE(moved_to, 247);
    EXPECT_EQ(working.implement.Server(), moved_to);
    working.ecu->set_value(1, Rate, 900);
    working.ecu->request_value(1, Rate);
    ASSERT_TRUE(console.WaitFor([&] { return WasSet(working.implement, Rate, 900) && working.implement.Requests() >= 1; }));
    // Nothing of the console's goes to the new holder of its old address. The client's own
    // messages to it are left out: its task message every second may cross the claim on the
    // bus, sent before it heard that another NAME holds the address.
    EXPECT_TRUE(CommandsTo(stranger, Tc, working.implement.Address()).isEmpty());
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(3).toUInt(), Tc);
    EXPECT_EQ(moved.at(0).at(4).toInt(), moved_to);

    // The stronger one moves on: the task controller claims its own address again.
    stranger.ClaimAt(0x90);
    ASSERT_TRUE(console.WaitFor([&] { return console.Stack().own_address(0, Names::TaskControllerFunction) == Tc; }))
        << "never back at its address";
    working.ecu->set_value(1, Rate, 901);
    ASSERT_TRUE(console.WaitFor([&] { return WasSet(working.implement, Rate, 901); }));
    EXPECT_EQ(working.implement.Server(), Tc);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(1).at(4).toUInt(), Tc);
    EXPECT_EQ(moved.at(1).at(5).toUInt(), Tc) << "back at its preferred address";
    EXPECT_EQ(console.Activated().size(), 1);
    EXPECT_TRUE(console.Told().isEmpty()) << console.Told().join('\n').toStdString();
}

// A client closed for its silence whose address another NAME holds now: whatever that one
// sends activates nothing for it, and the closed client stays told; the closed client carrying
// on from its new address is taken back there.
TEST(IsoNameFollow, AnotherNameAtAClosedClientsAddressIsNotTakenForIt)
{
    const struct
    {
        const char *what;
        QByteArray message;
    } cases[] = {
        {"a value", QByteArray::fromHex("1300020005000000")},
        {"its task message", QByteArray::fromHex("FFFFFFFF00FFFFFF")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Console console;
        console.Stack().set_tc_client_timeout_ms(1500);
        Working working(console);
        ASSERT_TRUE(working.connected);
        working.implement.SetMuted(true);
        ASSERT_TRUE(console.WaitFor([&] { return console.Told().size() == 1; })) << "never closed";

        TestCanNode stranger(console.Bus(), Stronger(3), 0x86);
        stranger.Claim();
        ASSERT_TRUE(console.WaitFor([&] { return console.Stack().name_at(0, 0x86) == stranger.NameValue(); }));
        for (int i = 0; i < 3; ++i) {
            stranger.Send(ProcessDataPgn, Tc, 5, c.message);
            stranger.Run(300);
        }
        EXPECT_EQ(console.Activated().size(), 1) << "activated for another NAME";
        EXPECT_EQ(console.Told(), QStringList({QStringLiteral("unreached Sprayer (client 0x86)")}));
        EXPECT_TRUE(CommandsTo(stranger, 0x86).isEmpty());

        working.implement.SetMuted(false);
        working.implement.ClaimAt(working.implement.Address());
        working.implement.SendValue(1, TcClientSim::ActualVolumePerArea, 6);
        ASSERT_TRUE(console.WaitFor([&] { return console.Activated().size() == 2; })) << "not taken back";
        EXPECT_EQ(console.Activated().last()->get_iso_name().toHex(), working.name.toHex());
        EXPECT_EQ(console.Told().last(), QStringLiteral("served Sprayer (client 0x86)"));
        console.Activated().last()->set_value(1, Rate, 31);
        EXPECT_TRUE(console.WaitFor([&] { return WasSet(working.implement, Rate, 31); }));
        EXPECT_TRUE(CommandsTo(stranger, 0x86).isEmpty());
    }
}

namespace {

// A working set of the terminal in the test's thread, by single frames.
class Working_set : public TestCanNode
{
public:
    Working_set(const QString &bus, quint8 address)
        : TestCanNode(bus, Implement(5100), address)
    {
        Claim();
    }
    void ToVt(const QByteArray &hex) { Send(EcuToVtPgn, m_vt, 5, QByteArray::fromHex(hex).leftJustified(8, char(0xFF))); }
    // The terminal's address, where the working set's messages go.
    void SetVt(quint8 address) { m_vt = address; }
    // Initiates, uploads a pool of a working set and its empty data mask, and ends it.
    void Connect()
    {
        namespace S = VtPoolSample;
        ToVt("FF0104");
        const QByteArray pool = S::Object(0, 0).U8(1).U8(1).U16(100).U8(0).U8(0).U8(0).Encoded()
                                + S::Object(100, 1).U8(1).U16(0xFFFF).U8(0).U8(0).Encoded();
        for (int at = 0; at < pool.size(); at += 7)
            Send(EcuToVtPgn, m_vt, 5, (QByteArray(1, char(0x11)) + pool.mid(at, 7)).leftJustified(8, char(0xFF)).left(1 + qMin(7, pool.size() - at)));
        ToVt("12");
    }
    // The terminal's answers to this working set from that address.
    int AnswersFrom(quint8 vt) const
    {
        int answers = 0;
        for (const TestCanNode::Heard &heard : ReceivedOf(VtToEcuPgn))
            answers += heard.frame.source() == vt && heard.frame.destination() == Address();
        return answers;
    }

private:
    quint8 m_vt = Vt;
};

} // namespace

// The terminal alike: a working set closed for its silence is not opened again for the other
// NAME that holds its address now, whatever maintenance that one sends; the working set
// itself, carrying on from its new address, is.
TEST(IsoNameFollow, AnotherNameAtAClosedWorkingSetsAddressIsNotOpenedForIt)
{
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    Console console(true);
    Iso::VT_Interface *vt = console.Stack().get_vt_interface();
    ASSERT_NE(vt, nullptr);
    TestSupport::SignalRecord connected(vt, &Iso::VT_Interface::notify_wset_connected);
    TestSupport::SignalRecord gone(vt, &Iso::VT_Interface::notify_wset_disconnected);
    Working_set ws(console.Bus(), 0x86);
    ws.Run(300);
    ws.Connect();
    ASSERT_TRUE(console.WaitFor([&] { return connected.count() == 1; }));
    ASSERT_TRUE(console.WaitFor([&] { return gone.count() == 1; })) << "no maintenance, yet not closed";

    TestCanNode stranger(console.Bus(), Stronger(4), 0x86);
    stranger.Claim();
    ASSERT_TRUE(console.WaitFor([&] { return console.Stack().name_at(0, 0x86) == stranger.NameValue(); }));
    for (int i = 0; i < 3; ++i) {
        stranger.Send(EcuToVtPgn, Vt, 5, QByteArray::fromHex("FF0004FFFFFFFFFF"));
        stranger.Run(300);
    }
    EXPECT_EQ(connected.count(), 1) << "opened for another NAME";
    EXPECT_TRUE(vt->working_sets().isEmpty());

    ws.ClaimAt(0x87);
    ASSERT_TRUE(console.WaitFor([&] { return console.Stack().name_at(0, 0x87) == ws.NameValue(); }));
    ws.ToVt("FF0004");
    ASSERT_TRUE(console.WaitFor([&] { return connected.count() == 2; })) << "not opened again at its new address";
    EXPECT_EQ(vt->working_sets().size(), 1);
    for (const TestCanNode::Heard &heard : stranger.ReceivedOf(VtToEcuPgn))
        EXPECT_NE(heard.frame.destination(), 0x86) << "the terminal answered the other NAME";
}

// The terminal whose address a control function of higher priority claims moves, says so
// once, and its working set, following it by NAME, stays open and is answered from the new
// address; it goes back to its own once that is free.
TEST(IsoNameFollow, TheConsolesTerminalServesItsWorkingSetsFromItsNewAddress)
{
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    qRegisterMetaType<Iso::name_reg_id_t>("Iso::name_reg_id_t");
    Console console(true);
    Iso::VT_Interface *vt = console.Stack().get_vt_interface();
    ASSERT_NE(vt, nullptr);
    TestSupport::SignalRecord connected(vt, &Iso::VT_Interface::notify_wset_connected);
    TestSupport::SignalRecord gone(vt, &Iso::VT_Interface::notify_wset_disconnected);
    QSignalSpy moved(&console.Stack(), &Iso_manager::local_name_moved);
    Working_set ws(console.Bus(), 0x86);
    ws.Run(300);
    ws.Connect();
    ASSERT_TRUE(console.WaitFor([&] { return connected.count() == 1; }));

    TestCanNode stranger(console.Bus(), Stronger(5), Vt);
    stranger.Claim();
    ASSERT_TRUE(console.WaitFor([&] { return console.VtAddress() >= 128; })) << "the terminal did not move";
    const quint8 now = quint8(console.VtAddress());
    ws.SetVt(now);
    // Maintenance on, and a command the terminal answers.
    for (int i = 0; i < 5; ++i) {
        ws.ToVt("FF0004");
        ws.ToVt("A0640000");
        ws.Run(1000);
    }
    EXPECT_EQ(gone.count(), 0) << "closed for the move";
    EXPECT_GE(ws.AnswersFrom(now), 1) << "not answered from the new address";
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(3).toUInt(), Vt);
    EXPECT_EQ(moved.at(0).at(4).toUInt(), now);

    stranger.ClaimAt(0x31);
    ASSERT_TRUE(console.WaitFor([&] { return console.VtAddress() == Vt; })) << "never back at its address";
    EXPECT_EQ(moved.count(), 2);
}

} // namespace iso_name_follow_test
