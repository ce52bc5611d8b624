#include "ConsoleCore.h"
#include "ConsoleDrive.h"
#include "ConsoleProcess.h"
#include "IsobusPeer.h"
#include "PpdTestFile.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <net/if.h>
#include <unistd.h>

namespace can_interface_road_test {

namespace {

constexpr quint8 TaskController = 0xF7;
constexpr int VirtualTerminalFeature = 15;

bool Shell(const char *command)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(command)}) == 0;
}

// The files below the folder whose names match the pattern.
QStringList FilesBelow(const QString &folder, const QString &pattern)
{
    QStringList files;
    QDirIterator found(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files << found.next();
    return files;
}

QByteArray Sha1Of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
                                          : QByteArray();
}

// The tests' implement whose messages the kernel's J1939 sockets carry (agterm_j1939_peer),
// and the lines it prints.
class J1939Peer
{
public:
    explicit J1939Peer(const QStringList &arguments)
    {
        m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_Process.start(QString::fromUtf8(TestSupport::TestPath("J1939Peer")), arguments);
    }
    ~J1939Peer()
    {
        m_Process.kill();
        m_Process.waitForFinished();
    }
    // Reads what it printed; false once it has ended.
    bool Heard()
    {
        while (m_Process.canReadLine())
            m_Lines.append(QString::fromLatin1(m_Process.readLine().trimmed()));
        return m_Process.state() != QProcess::NotRunning;
    }
    // Waits until it printed the line or ended.
    bool WaitFor(const QString &line)
    {
        return TestSupport::WaitUntil([&] { return !Heard() || m_Lines.contains(line); }, 900000)
            && m_Lines.contains(line);
    }
    // The rest of its line that begins with the step and a space; "missing" when none does.
    QString Step(const QString &step) const
    {
        for (const QString &line : m_Lines) {
            if (line.startsWith(step + QLatin1Char(' ')))
                return line.mid(step.size() + 1);
        }
        return QStringLiteral("missing");
    }
    QString Lines() const { return m_Lines.join(QStringLiteral(" | ")); }
    QProcess &Process() { return m_Process; }

private:
    QProcess m_Process;
    QStringList m_Lines;
};

// The real program set up for an ISOBUS implement, its ISO bus "can0" on a virtual CAN
// interface of the kernel (vcan0 unless a test chooses another) as the bus settings name
// it. Only in the CAN machine (tests/can-vm), where the interfaces exist and may be changed.
class CanInterfaceRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // vcan2, which no test removes: the tests beside may have vcan0 down for a moment.
        if (::if_nametoindex("vcan2") == 0 || ::geteuid() != 0)
            GTEST_SKIP() << "no CAN interfaces to change: runs in the CAN machine (tests/can-vm/run-in-can-vm)";
        ASSERT_TRUE(m_Drive.isValid() && m_Sysroot.isValid() && m_Receiver.IsValid() && m_Track.IsValid());
        ASSERT_TRUE(ConsoleDrive::WriteForTheProgram(m_Drive.path()));
        ASSERT_TRUE(IsobusPeer::MakeIsobusImplement(ConsoleDrive::ImplementProfile(m_Drive.path())));
        ASSERT_TRUE(QDir().mkpath(m_Sysroot.filePath(QStringLiteral("etc/corlix"))));
        ASSERT_TRUE(UseInterface("vcan0"));
    }

    // The console's bus "can0" goes over that interface.
    bool UseInterface(const char *interface)
    {
        return TestSupport::WriteFile(m_Sysroot.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                      QByteArray("[Interfaces]\ncan0=") + interface + '\n');
    }

    bool Start()
    {
        m_Console = std::make_unique<ConsoleProcess>(m_Drive.path(), m_Sysroot.path(), m_Receiver);
        return m_Console->IsValid() && m_Console->Start();
    }

    // The receiver plays at its own pace, ten epochs a second, again from the start once
    // the drive has ended, until the condition holds or it played that many: minutes'
    // worth, since an emulated machine on a loaded one runs the console slowly.
    bool Play(const std::function<bool()> &until, int most)
    {
        for (int played = 0; played < most; ++played, ++m_Epoch) {
            if (until())
                return true;
            if (!m_Receiver.WriteToMaster(
                    QByteArray(m_Track.Epochs()[m_Epoch % m_Track.Epochs().size()].bytes).replace("\n", "\r\n")))
                return false;
            TestSupport::WaitUntil([] { return false; }, 100);
        }
        return until();
    }
    // Ends the console as the power supply's shutdown does; emulated on a loaded machine it
    // may take minutes to save and close.
    bool Stop() { return m_Console->Signal(SIGTERM) || m_Console->Process().waitForFinished(300000); }
    bool Logged(const char *line) const { return m_Console->UserLog().contains(QLatin1String(line)); }
    std::string UserLog() const { return m_Console->UserLog().toStdString(); }

    QTemporaryDir m_Drive;
    QTemporaryDir m_Sysroot;
    PseudoTerminal m_Receiver;
    const RecordedDrive m_Track {ConsoleCore::DefaultDrive()};
    std::unique_ptr<ConsoleProcess> m_Console;
    int m_Epoch = 0;
};

// The values the peer's lines "measured <count>" give: what it sent on the task
// controller's measurement commands so far.
int Measured(const IsobusPeer &peer)
{
    int measured = 0;
    for (const QString &line : peer.Lines()) {
        if (line.startsWith(QLatin1String("measured ")))
            measured = line.mid(9).toInt();
    }
    return measured;
}

} // namespace

// The implement's test peer on the console's interface: the console claims its addresses,
// takes the sprayer's device description by the kernel's frames, adopts it, starts a task
// with the master switch, switches its sections and logs the values the implement reports.
// The interface removed while it runs is told in the user log and by the alarm, as one that
// cannot be opened; once it is back, after longer than a client's silence, the implement
// connects again and the console takes it as the implement it had.
TEST_F(CanInterfaceRoadTest, TheConsoleOnVcanAdoptsTheImplementAndOutlivesTheInterfaceGoing)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Play([&] { return Logged("1st GPS Position"); }, 2400)) << UserLog();
    // The master switch is on before the implement comes, once the job is back, as the
    // session switches it: emulated on a loaded machine the fix came a minute before the
    // legal notice was acknowledged, and a switch moved that early never started the task.
    ASSERT_TRUE(Play([&] { return Logged("RestoreJob: "); }, 2400)) << UserLog();
    m_Console->Service().SendChanged(true);
    EXPECT_FALSE(Logged("CAN bus can0 cannot be opened")) << UserLog();

    IsobusPeer peer({QStringLiteral("implement"), QStringLiteral("can0"), QString::number(TaskController),
                     QStringLiteral("600000")},
                    m_Sysroot.path(), true);
    ASSERT_TRUE(Play([&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("activated transferred")); },
                     2400))
        << peer.Lines().join(" | ").toStdString();
    // The task runs, both booms' sections are set (where the drive then runs decides which
    // are on) and the task controller's measurements bring the implement's values.
    ASSERT_TRUE(Play([&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("task active")); }, 1200))
        << peer.Lines().join(" | ").toStdString() << UserLog();
    const auto set = [&] {
        peer.Heard();
        return !peer.Set(1, 290).empty() && !peer.Set(2, 290).empty();
    };
    ASSERT_TRUE(Play(set, 1200)) << peer.Lines().join(" | ").toStdString() << UserLog();
    const int before = Measured(peer);
    EXPECT_TRUE(Play([&] { peer.Heard(); return Measured(peer) >= before + 10; }, 1200))
        << peer.Lines().join(" | ").toStdString();

    ASSERT_TRUE(Shell("ip link del dev vcan0"));
    EXPECT_TRUE(Play([&] { return Logged("CAN bus can0 cannot be opened (interface vcan0: interface "); }, 1200))
        << UserLog();
    EXPECT_TRUE(Play([&] { return Logged("Alarm DTC activated: CAN bus can0 cannot be opened"); }, 1200)) << UserLog();
    // Away for longer than either side waits for the other (6 s): the implement takes the
    // task controller as gone, and the console may have closed its client.
    Play([] { return false; }, 100);
    ASSERT_TRUE(Shell("ip link add dev vcan0 type vcan && ip link set vcan0 up"));
    EXPECT_TRUE(Play([&] { return Logged("CAN bus can0 is reached again"); }, 1200)) << UserLog();
    // Its pool connected again (transferred anew where the console closed the client), the
    // console takes it again.
    const auto reconnected = [&] {
        return !peer.Heard()
               || peer.Lines().contains(QStringLiteral("reconnected kept"))
               || peer.Lines().contains(QStringLiteral("reconnected transferred"));
    };
    EXPECT_TRUE(Play(reconnected, 1200)) << peer.Lines().join(" | ").toStdString() << UserLog();
    // The task controller's status, every 2 s to all, is on the new interface's wire.
    EXPECT_TRUE(Shell("timeout 120 candump -n 1 vcan0,00CBFFF7:03FFFFFF"));
    EXPECT_EQ(m_Console->Process().state(), QProcess::Running);

    // The master switch off stops the task; the job's per-point data holds the booms'
    // section states as the implement reported them, some on.
    m_Console->Service().SendChanged(false);
    EXPECT_TRUE(Play([&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("task inactive")); }, 1200))
        << peer.Lines().join(" | ").toStdString() << UserLog();
    ASSERT_TRUE(Stop());
    // Its NAME stayed known while the interface was away: nothing is kept under one made up.
    EXPECT_EQ(FilesBelow(m_Drive.path(), QStringLiteral("0000000000000000.ddop")), QStringList());
    const QStringList files = FilesBelow(m_Drive.path(), QStringLiteral("*_PPD.pbz"));
    ASSERT_EQ(files.size(), 1);
    const PpdTestFile::SFile file = PpdTestFile::Decode(files[0]);
    ASSERT_TRUE(file.valid);
    int worked = 0;
    for (const PbfJobPpd &point : PpdTestFile::Points(file)) {
        for (const PbfBoomStatus &status : point.boom_status()) {
            for (const PbfSectionMask &range : status.section_mask())
                worked += range.section_range_mask() != 0;
        }
    }
    EXPECT_GT(worked, 0) << "no record of a section the implement worked";
}

// Implements whose messages the kernel's J1939 sockets carry, the kernel running the
// transport sessions: a working set puts an object pool of over 100 kB on the console's
// terminal after the working-set announcement, and a client gives the task controller its
// device description; each is taken whole, as the console stores it. The terminal's own
// multi-packet answer reaches the kernel's socket whole. A working set killed in the middle
// of its pool's session leaves the terminal ready for the next.
TEST_F(CanInterfaceRoadTest, TheKernelsSessionsCarryAPoolToTheTerminalAndADeviceDescriptionToTheTaskController)
{
    // An interface of its own, which no other test changes: this one may run beside them.
    const char *const interface = "vcan2";
    ASSERT_TRUE(UseInterface(interface));
    {
        QSettings features(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        const QString terminal = QString::number(VirtualTerminalFeature);
        features.setValue(QStringLiteral("Features/Available"),
                          features.value(QStringLiteral("Features/Available")).toStringList() << terminal);
        features.setValue(QStringLiteral("Features/Enabled"),
                          features.value(QStringLiteral("Features/Enabled")).toStringList() << terminal);
    }
    ASSERT_TRUE(Start());
    const QString address = QStringLiteral("0x81");
    {
        J1939Peer killed({QStringLiteral("vt"), QString::fromLatin1(interface), address, QStringLiteral("600000"),
                          QStringLiteral("killed-after"), QStringLiteral("2000")});
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return !killed.Heard(); }, 900000)) << killed.Lines().toStdString();
        EXPECT_EQ(killed.Process().exitStatus(), QProcess::CrashExit) << killed.Lines().toStdString();
        EXPECT_EQ(killed.Step(QStringLiteral("memory")), QStringLiteral("0400")) << killed.Lines().toStdString();
        // The list of object types is longer than a frame: the kernel put it together.
        const QStringList supported = killed.Step(QStringLiteral("supported")).split(QLatin1Char(' '));
        ASSERT_EQ(supported.size(), 2) << killed.Lines().toStdString();
        EXPECT_GT(supported[1].toInt(), 8);
        EXPECT_EQ(supported[1].toInt(), supported[0].toInt() + 2);
    }

    J1939Peer workingSet({QStringLiteral("vt"), QString::fromLatin1(interface), address, QStringLiteral("600000")});
    ASSERT_TRUE(workingSet.WaitFor(QStringLiteral("ready"))) << workingSet.Lines().toStdString() << UserLog();
    // Its steps in the machine's output, passed or not: how long its answers and its own
    // maintenance took under load.
    std::printf("[kernel sessions] the working set said: %s\n", qPrintable(workingSet.Lines()));
    std::fflush(stdout);
    EXPECT_EQ(workingSet.Step(QStringLiteral("etp")), QStringLiteral("acknowledged"));
    EXPECT_EQ(workingSet.Step(QStringLiteral("end")), QStringLiteral("00ffffffff00")) << "no error in the pool";
    EXPECT_EQ(workingSet.Step(QStringLiteral("store")), QStringLiteral("00"))
        << workingSet.Lines().toStdString() << UserLog();
    const QStringList pool = workingSet.Step(QStringLiteral("pool")).split(QLatin1Char(' '));
    ASSERT_EQ(pool.size(), 2);
    EXPECT_GT(pool[0].toInt(), 100000);
    // The version stored is the pool the kernel carried, byte for byte.
    const QStringList stored = FilesBelow(m_Drive.path(), QString::fromLatin1(QByteArray("J1939VT").toHex()) + QStringLiteral(".pool"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(Sha1Of(stored[0]), pool[1].toLatin1());

    J1939Peer client({QStringLiteral("tc"), QString::fromLatin1(interface), QStringLiteral("0x82"),
                      QString::number(TaskController), QStringLiteral("1200"), QStringLiteral("600000")});
    ASSERT_TRUE(client.WaitFor(QStringLiteral("ready"))) << client.Lines().toStdString() << UserLog();
    std::printf("[kernel sessions] the task controller's client said: %s\n", qPrintable(client.Lines()));
    std::fflush(stdout);
    EXPECT_EQ(client.Step(QStringLiteral("pool-transfer")), QStringLiteral("00"));
    EXPECT_EQ(client.Step(QStringLiteral("tp")), QStringLiteral("acknowledged"));
    EXPECT_EQ(client.Step(QStringLiteral("transferred")), QStringLiteral("00"));
    EXPECT_EQ(client.Step(QStringLiteral("activated")), QStringLiteral("00"));
    const QStringList description = client.Step(QStringLiteral("pool")).split(QLatin1Char(' '));
    ASSERT_EQ(description.size(), 2);
    // The task controller answers the activation and then keeps the description: on a busy
    // machine the client can tell its answer before the file is there.
    QStringList kept;
    TestSupport::WaitUntil(
        [&] {
            kept.clear();
            for (const QString &file : FilesBelow(m_Drive.path(), QStringLiteral("*.ddop"))) {
                if (Sha1Of(file) == description[1].toLatin1())
                    kept << file;
            }
            return !kept.isEmpty();
        },
        120000);
    EXPECT_EQ(kept.size(), 1) << "the device description is kept as it came";
    EXPECT_EQ(m_Console->Process().state(), QProcess::Running);
    ASSERT_TRUE(Stop());
}

} // namespace can_interface_road_test
