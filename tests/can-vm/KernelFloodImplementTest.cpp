#include "ECU.h"
#include "GatewayedImplement.h"
#include "Iso_manager.h"
#include "Isoman_implement_manager.h"
#include "KernelBusTest.h"
#include "RawCanSocket.h"

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <thread>

namespace kernel_flood_implement_test {

namespace {

// Proprietary frames from an address nobody here holds: nothing on the bus answers them.
constexpr canid_t FloodId = 0x18FF509Fu | CAN_EFF_FLAG;
// A bus as full as 250 kbit/s carries, about 2,000 frames a second, in bursts that the
// kernel queues at once (one call for each), and between the bursts the implement's
// frames get through.
constexpr int BurstFrames = 50;
constexpr auto BurstPeriod = std::chrono::milliseconds(25);
// Longer than the task controller gives a silent client (6 s): an implement whose frames
// were lost in the flood would lose its working set within it.
constexpr auto FloodTime = std::chrono::seconds(12);

// Where a hang shows: the output of the test is kept beside the machine's.
void Progress(const char *what)
{
    std::printf("[flood beside an implement] %s\n", what);
    std::fflush(stdout);
}

// The kernel's room for the console's own sockets, those that ask it for its drop counts,
// set to that many bytes; how many were found.
int SetConsoleSocketsRoom(int room)
{
    int found = 0;
    const QStringList descriptors = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : descriptors) {
        const int fd = name.toInt();
        int domain = 0;
        int counted = 0;
        socklen_t length = sizeof domain;
        if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) != 0 || domain != AF_CAN)
            continue;
        length = sizeof counted;
        if (::getsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &counted, &length) != 0 || !counted)
            continue;
        if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room) == 0)
            ++found;
    }
    return found;
}

// The console's links read at the lowest real-time priority, ahead of every ordinary
// thread: those threads of this process put on that processor, or back on every one. How
// many there were.
int PutConsoleReadersOn(const cpu_set_t &processors)
{
    int found = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const pid_t thread = pid_t(task.toInt());
        if (::sched_getscheduler(thread) == SCHED_FIFO && ::sched_setaffinity(thread, sizeof processors, &processors) == 0)
            ++found;
    }
    return found;
}

// The most frames the console's log says the kernel dropped in all; 0 when it says none.
quint64 KernelDropsLogged(const QString &log)
{
    static const QRegularExpression told(QStringLiteral(
        "CAN interface vcan0: \\d+ frames dropped by the kernel before the console could read them \\((\\d+) in all\\)"));
    quint64 most = 0;
    for (auto match = told.globalMatch(log); match.hasNext();)
        most = std::max(most, match.next().captured(1).toULongLong());
    return most;
}

using KernelFloodImplementTest = KernelBusTest;

} // namespace

// The console's task controller on vcan0 with an implement in a process of its own working
// a task, while another sender floods the bus in bursts that overflow the kernel's queue
// of the console's socket: the console counts and logs the frames it could not read, and
// the implement's working set stays open all through the flood, its measurements still
// coming after it.
TEST_F(KernelFloodImplementTest, AFloodBesideAWorkingImplementClosesNoWorkingSetAndItsDropsAreTold)
{
    ASSERT_TRUE(UseBuses({{"flooded", "vcan0"}}));
    TestSupport::StderrCapture log;
    ASSERT_TRUE(log.IsValid());

    Iso_manager stack;
    ASSERT_EQ(stack.add_bus("flooded", true, false, true, false, false), 0);
    std::atomic<int> closed {0};
    QObject::connect(stack.tcsrv().implement_manager(), &Isoman::TC::Implement_manager::working_set_deleted,
                     [&closed](Implement_control::ECU *) { ++closed; });
    Gatewayed_implement::StartTaskController(stack);
    Progress("the task controller is started");

    QProcess implement;
    Gatewayed_implement::StartImplement(implement, QStringLiteral("flooded"), 600000);
    QStringList lines;
    int measured = -1;
    const auto read = [&] {
        while (implement.canReadLine()) {
            const QString line = QString::fromLatin1(implement.readLine().trimmed());
            if (line.startsWith(QLatin1String("measured ")))
                measured = line.mid(9).toInt();
            else
                lines.append(line);
        }
        return implement.state() == QProcess::NotRunning;
    };
    const auto ended = [&] { return "the implement said: " + lines.join(QStringLiteral(" | ")).toStdString(); };
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || lines.contains(QStringLiteral("activated transferred")); },
                                       180000))
        << ended();
    ASSERT_TRUE(lines.contains(QStringLiteral("activated transferred"))) << ended();
    Progress("the implement's pool is activated");
    stack.tcsrv().start_task(0);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || (lines.contains(QStringLiteral("task active")) && measured > 0); },
                                       120000))
        << ended() << ", measured " << measured;
    ASSERT_GT(measured, 0) << ended();
    Progress("the implement works a task");

    // Room for a few dozen frames, as a controller whose driver keeps little has it, and the
    // console's reader on the flood's processor, below the flood: each burst fills the
    // room before the reader gets its turn. The link's own room and every processor again
    // afterwards, for the tests after this one.
    struct SReader
    {
        SReader()
        {
            CPU_ZERO(&one);
            CPU_SET(0, &one);
            ::sched_getaffinity(0, sizeof every, &every);
            sockets = SetConsoleSocketsRoom(8192);
            readers = PutConsoleReadersOn(one);
        }
        ~SReader()
        {
            SetConsoleSocketsRoom(4 * 1024 * 1024);
            PutConsoleReadersOn(every);
        }
        cpu_set_t one;
        cpu_set_t every;
        int sockets = 0;
        int readers = 0;
    } reader;
    ASSERT_GE(reader.sockets, 1) << "no socket of the console on vcan0";
    ASSERT_GE(reader.readers, 1) << "no reader of the console at a real-time priority";
    RawCanSocket wire;
    ASSERT_TRUE(wire.IsValid());
    // The flood's socket hears nothing: only its own frames' identifier, which it never hears.
    wire.Only(FloodId);
    std::atomic<bool> flooding {true};
    std::atomic<int> sent {0};
    std::atomic<bool> aboveReader {false};
    std::thread flood([&] {
        sched_param priority {};
        priority.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
        aboveReader = ::sched_setaffinity(0, sizeof reader.one, &reader.one) == 0
            && pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        quint32 number = 0;
        can_frame frames[BurstFrames] {};
        iovec vectors[BurstFrames];
        mmsghdr messages[BurstFrames] {};
        for (int i = 0; i < BurstFrames; ++i) {
            frames[i].can_id = FloodId;
            frames[i].len = 8;
            vectors[i] = {&frames[i], sizeof frames[i]};
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        while (std::chrono::steady_clock::now() - start < FloodTime) {
            for (can_frame &frame : frames) {
                std::memcpy(frame.data, &number, sizeof number);
                ++number;
            }
            const int burst = ::sendmmsg(wire.Descriptor(), messages, BurstFrames, 0);
            if (burst > 0)
                sent += burst;
            next += BurstPeriod;
            std::this_thread::sleep_until(next);
        }
        flooding = false;
    });
    Progress("the flood runs");
    const int measuredBefore = measured;
    // The flood ends by itself; the bound is for a machine that cannot even keep time.
    const bool floodEnded = TestSupport::WaitUntil([&] { read(); return !flooding; }, 120000);
    if (!floodEnded)
        flooding = false;
    flood.join();
    ASSERT_TRUE(floodEnded);
    EXPECT_TRUE(aboveReader) << "the flood did not run above the console's reader";
    Progress("the flood is over");
    const int measuredInFlood = measured;
    EXPECT_GT(sent.load(), 0);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return read() || measured >= measuredInFlood + 3; }, 60000))
        << ended() << ", measured " << measuredBefore << " before the flood, " << measuredInFlood
        << " at its end, " << measured << " after it";
    EXPECT_GE(measured, measuredInFlood + 3) << ended();
    Progress("the implement's measurements come after the flood");

    const QString text = log.Text();
    EXPECT_EQ(closed.load(), 0) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("fell silent"))) << text.toStdString();
    EXPECT_EQ(stack.tcsrv().get_connected_devices().size(), 1);
    EXPECT_GT(KernelDropsLogged(text), 0u) << sent.load() << " frames sent in the flood; the console's log: "
                                           << text.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("task inactive"))) << ended();
    std::printf("[flood beside an implement] %d frames sent, %llu dropped by the kernel unread by the last of %d "
                "lines that told them, measured %d before the flood, %d at its end, %d after it\n",
                sent.load(), static_cast<unsigned long long>(KernelDropsLogged(text)),
                int(text.count(QLatin1String("frames dropped by the kernel before"))), measuredBefore, measuredInFlood,
                measured);
    implement.kill();
    implement.waitForFinished(30000);
}

} // namespace kernel_flood_implement_test
