#include "Can_socket_link.h"
#include "Iso_manager.h"
#include "Isoman_own_names.h"
#include "Virtual_bus.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVector>

#include <gtest/gtest.h>

#include <linux/can.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace iso_stack_slow_interface_test {

namespace {

using Corlix::Can::Can_socket_link;
using Corlix::Can::Frame;

constexpr quint32 RequestPgn = 0xEA00;
constexpr quint32 AddressClaimedPgn = 0xEE00;
constexpr quint32 ProcessDataPgn = 0xCB00;
// Control functions that speak to the task controller and never claim, as a slipped ECU.
constexpr quint8 FirstUnclaimed = 0x30;
constexpr int Unclaimed = 4;

// The stack on its bus, whose frames go to and come from a CAN interface (the link over one
// end of a socket pair, as over a raw CAN socket) that takes only so many frames a second;
// the interface's other side is the test, with the unclaimed senders on it. What the stack
// sends is seen before the interface, so what it queues is counted, not what passed.
class TSlowInterface : public Corlix::Can::Endpoint
{
public:
    explicit TSlowInterface(int rate)
        : m_Rate(rate)
        , m_BusName(QStringLiteral("slow%1-").arg(rate) + QUuid::createUuid().toString(QUuid::Id128).left(8))
        , m_Bus(Corlix::Can::VirtualBus::Get(m_BusName))
    {
        m_Clock.start();
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        // A controller's few frames of queue: what the interface does not take waits in the link.
        const int small = 1;
        ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        m_Interface = ends[1];
        // As the bus passes its link's frames and state on, naming the interface.
        m_Link = Can_socket_link::Adopt(
            ends[0], m_BusName, [this](const Frame &frame, qint64) { m_Bus.Send(this, frame); },
            [this](const QString &reason) {
                {
                    QMutexLocker locker(&m_Mutex);
                    m_States.append(reason);
                }
                const QString error = reason.isEmpty() ? QString() : QStringLiteral("interface slow: ") + reason;
                QMetaObject::invokeMethod(&m_Stack, [this, error] { m_Stack.bus_link_changed(0, error); },
                                          Qt::QueuedConnection);
            });
        m_Bus.Attach(this);
        m_Stack.add_bus(m_BusName.toLatin1().constData(), true, false, true, true, false);
        m_Stack.start_id_server();
        // Its rounds of requests for every claim set apart: those at the start and at a
        // link's return are what is counted.
        m_Stack.set_id_presence_period(600000);
        m_Stack.start();
        m_Stack.tcsrv().start();
        m_Stack.tcsrv().start_manager();
    }
    ~TSlowInterface() override
    {
        m_Bus.Detach(this);
        m_Link.reset();
        if (m_Interface >= 0)
            ::close(m_Interface);
    }

    bool Ready() const { return m_Link != nullptr; }
    int Rate() const { return m_Rate; }
    Iso_manager &Stack() { return m_Stack; }

    // The interface's side, in the test's thread: takes a frame when the rate allows (every
    // frame while fast), and the unclaimed senders speak every half second.
    void Turn(bool fast)
    {
        const qint64 now = m_Clock.elapsed();
        can_frame raw {};
        if (fast) {
            while (::recv(m_Interface, &raw, sizeof raw, MSG_DONTWAIT) == ssize_t(sizeof raw)) {
            }
        } else if (now >= m_NextTakeMs) {
            ::recv(m_Interface, &raw, sizeof raw, MSG_DONTWAIT);
            m_NextTakeMs = now + 1000 / m_Rate;
        }
        if (now >= m_NextSpeakMs) {
            m_NextSpeakMs = now + 500;
            for (int sender = 0; sender < Unclaimed; ++sender) {
                can_frame spoken {};
                const Frame frame = Frame::make(5, ProcessDataPgn, Isoman::Own_names::TaskControllerAddress,
                                                quint8(FirstUnclaimed + sender),
                                                reinterpret_cast<const quint8 *>("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF"), 8);
                spoken.can_id = frame.id | CAN_EFF_FLAG;
                spoken.len = 8;
                std::memcpy(spoken.data, frame.data, 8);
                ::send(m_Interface, &spoken, sizeof spoken, MSG_DONTWAIT);
            }
        }
    }

    // What the link told of the bus, in order: a reason while it takes too few, empty once fit.
    QStringList States()
    {
        QMutexLocker locker(&m_Mutex);
        return m_States;
    }
    // The requests for an address claim the stack sent, to whom and when.
    struct SRequest
    {
        qint64 ms;
        quint8 destination;
    };
    QVector<SRequest> Requests() const { return m_Requests; }
    // The address claims the stack sent, by source address.
    QVector<quint8> Claims() const { return m_Claims; }

    void Receive(const Frame &frame) override
    {
        if (frame.pgn() == RequestPgn && frame.dlc >= 3 && frame.data[0] == 0x00 && frame.data[1] == 0xEE
            && frame.data[2] == 0x00)
            m_Requests.append({m_Clock.elapsed(), frame.destination()});
        else if (frame.pgn() == AddressClaimedPgn)
            m_Claims.append(frame.source());
        m_Link->Transmit(frame);
    }

private:
    const int m_Rate;
    const QString m_BusName;
    Corlix::Can::VirtualBus &m_Bus;
    Iso_manager m_Stack;
    int m_Interface = -1;
    std::unique_ptr<Can_socket_link> m_Link;
    QElapsedTimer m_Clock;
    qint64 m_NextTakeMs = 0;
    qint64 m_NextSpeakMs = 0;
    QMutex m_Mutex;
    QStringList m_States;
    QVector<SRequest> m_Requests;
    QVector<quint8> m_Claims;
};

// When the sender was asked for its claim, for the failure's message.
QString AskedAt(const QVector<TSlowInterface::SRequest> &requests, quint8 sender)
{
    QStringList times;
    for (const TSlowInterface::SRequest &request : requests) {
        if (request.destination == sender)
            times.append(QString::number(request.ms));
    }
    return times.join(QLatin1Char(' '));
}

} // namespace

// The stack itself on CAN interfaces that pass from one to five frames a second and fifty,
// with control functions beside it that speak to its task controller and never claim: while
// the rate holds the bus is told slow at most once and fit at most once, each sender is asked
// for its claim at most twice in five seconds, no burst of requests for every claim follows
// the bus's return, and the stack's own claims stay where they are. Once every frame is
// taken again the bus is told fit.
TEST(IsoStackSlowInterface, TheStackNeitherFloodsNorFlapsOnASlowInterface)
{
    std::vector<std::unique_ptr<TSlowInterface>> interfaces;
    for (const int rate : {1, 2, 3, 4, 5, 50})
        interfaces.push_back(std::make_unique<TSlowInterface>(rate));
    for (const auto &interface : interfaces)
        ASSERT_TRUE(interface->Ready());
    constexpr qint64 SlowForMs = 25000;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            for (const auto &interface : interfaces)
                interface->Turn(false);
            return clock.elapsed() >= SlowForMs;
        },
        2 * SlowForMs));
    std::vector<QStringList> whileSlow;
    for (const auto &interface : interfaces)
        whileSlow.push_back(interface->States());
    const bool cleared = TestSupport::WaitUntil(
        [&] {
            bool all = true;
            for (const auto &interface : interfaces) {
                interface->Turn(true);
                const QStringList states = interface->States();
                all = all && (states.isEmpty() || states.last().isEmpty());
            }
            return all;
        },
        120000);
    EXPECT_TRUE(cleared) << "a bus is still told slow";
    // A while at full speed after the return: a request for every claim would come by now.
    const qint64 back = clock.elapsed();
    TestSupport::WaitUntil(
        [&] {
            for (const auto &interface : interfaces)
                interface->Turn(true);
            return clock.elapsed() >= back + 3 * Iso_manager::LinkHeldMs;
        },
        60000);

    for (size_t i = 0; i < interfaces.size(); ++i) {
        TSlowInterface &interface = *interfaces[i];
        SCOPED_TRACE(interface.Rate());
        const QString told = whileSlow[i].join(QLatin1Char('|'));
        EXPECT_LE(whileSlow[i].count(QString()), 1) << told.toStdString();
        EXPECT_LE(whileSlow[i].size() - whileSlow[i].count(QString()), 1) << told.toStdString();
        if (interface.Rate() >= 50)
            EXPECT_TRUE(whileSlow[i].isEmpty()) << told.toStdString();

        const QVector<TSlowInterface::SRequest> requests = interface.Requests();
        int global = 0;
        for (int first = 0; first < requests.size(); ++first) {
            if (requests[first].destination == 0xFF) {
                ++global;
                continue;
            }
            // The stack paces by its own clock, the requests reach the test a moment later:
            // those at the window's very edge are not more than it lets out.
            constexpr qint64 Window = Iso_manager::ClaimRequestWindowMs - 500;
            int inWindow = 0;
            for (int later = first; later < requests.size(); ++later)
                inWindow += requests[later].destination == requests[first].destination
                            && requests[later].ms - requests[first].ms < Window;
            EXPECT_LE(inWindow, Iso_manager::ClaimRequestsPerAddress)
                << "sender 0x" << std::hex << int(requests[first].destination) << " at " << std::dec
                << requests[first].ms << " ms; asked at " << AskedAt(requests, requests[first].destination).toStdString();
        }
        // The start's, and none at the return of a bus that was only slow.
        EXPECT_EQ(global, 1) << "requests for every claim";
        bool askedUnclaimed = false;
        for (const TSlowInterface::SRequest &request : requests)
            askedUnclaimed = askedUnclaimed || request.destination == FirstUnclaimed;
        EXPECT_TRUE(askedUnclaimed) << "the unclaimed senders were never asked";

        // The task controller claimed its address and kept it: no other, no cannot-claim.
        const QVector<quint8> claims = interface.Claims();
        ASSERT_FALSE(claims.isEmpty());
        for (const quint8 source : claims)
            EXPECT_EQ(source, Isoman::Own_names::TaskControllerAddress);
    }
}

} // namespace iso_stack_slow_interface_test
