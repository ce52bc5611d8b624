#include "TRemoteAssistanceManager.h"

#include "TMessageDialog.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <time.h>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace remote_assistance_manager_test {

namespace {

// Remote assistance as the test says it runs; the service script is only recorded.
class TTestAssistance : public TRemoteAssistanceManager
{
public:
    bool running = false;
    QStringList scripts;

    bool IsRemoteAssistanceRunning() override { return running; }

protected:
    void RunServiceScript(const QString &action) override { scripts << action; }
};

// The confirmations in the order they came: "double 1", "virtual 0", ...
QStringList Confirmations(TRemoteAssistanceManager &manager, const std::function<void()> &act)
{
    QStringList seen;
    const auto record = [&seen](const char *name) {
        return [&seen, name](bool accepted) { seen << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(accepted); };
    };
    const auto a = QObject::connect(&manager, &TRemoteAssistanceManager::DoubleClickEngageConfirm, record("double"));
    const auto b = QObject::connect(&manager, &TRemoteAssistanceManager::VirtualEngageConfirm, record("virtual"));
    const auto c = QObject::connect(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm, record("master"));
    act();
    QObject::disconnect(a);
    QObject::disconnect(b);
    QObject::disconnect(c);
    return seen;
}

// A key event of the window system, as a remote-support session can make it too.
bool Press(TRemoteAssistanceManager &manager, int key, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    return manager.HandleKeyEvent(&event);
}

// The console's keypad device, a pipe under a system root of the test's own, for
// managers made while it exists.
class TKeypadDevice
{
public:
    TKeypadDevice()
        : m_guard(m_root.path())
    {
        QDir(m_root.path()).mkpath(QStringLiteral("dev/input"));
        const QByteArray path = QFile::encodeName(m_root.path() + QLatin1String(TRemoteAssistanceManager::KeypadDevice));
        EXPECT_EQ(::mkfifo(path.constData(), 0600), 0);
        // Held open for writing, so the reader never sees the pipe's end.
        m_fd = ::open(path.constData(), O_RDWR | O_NONBLOCK);
        EXPECT_GE(m_fd, 0);
    }
    ~TKeypadDevice() { ::close(m_fd); }
    TKeypadDevice(const TKeypadDevice &) = delete;
    TKeypadDevice &operator=(const TKeypadDevice &) = delete;

    static QByteArray Record(int type, int code, int value)
    {
        input_event record {};
        record.type = quint16(type);
        record.code = quint16(code);
        record.value = value;
        return QByteArray(reinterpret_cast<const char *>(&record), sizeof record);
    }
    // The key's press followed by the kernel's report end, as the keypad sends it.
    static QByteArray KeyPress(int code) { return Record(EV_KEY, code, 1) + Record(EV_SYN, SYN_REPORT, 0); }
    void Send(const QByteArray &bytes) { EXPECT_EQ(::write(m_fd, bytes.constData(), size_t(bytes.size())), bytes.size()); }

private:
    QTemporaryDir m_root;
    TestSupport::SystemRootGuard m_guard;
    int m_fd = -1;
};

} // namespace

TEST(TRemoteAssistanceManagerTest, WithoutRemoteAssistanceARequestIsAcceptedAtOnce)
{
    TTestAssistance manager;
    EXPECT_EQ(Confirmations(manager, [&manager] { manager.RequestMasterSwitch(); }),
              QStringList {QStringLiteral("master 1")});
    EXPECT_EQ(manager.GetWarningDialog(), nullptr);
    // Nothing pending: the brightness key goes on to its own work.
    EXPECT_FALSE(Press(manager, Qt::Key_VolumeMute));
}

TEST(TRemoteAssistanceManagerTest, WhileItRunsRequestsWaitForTheBrightnessKeyOfTheKeypad)
{
    TKeypadDevice keypad;
    TTestAssistance manager;
    manager.running = true;
    QStringList seen;
    const auto record = [&seen](const char *name) {
        return [&seen, name](bool accepted) { seen << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(accepted); };
    };
    QObject::connect(&manager, &TRemoteAssistanceManager::VirtualEngageConfirm, record("virtual"));
    QObject::connect(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm, record("master"));
    manager.RequestMasterSwitch();
    manager.RequestVirtualEngage();
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_NE(manager.GetWarningDialog(), nullptr);
    EXPECT_TRUE(manager.GetWarningDialog()->GetMessage().startsWith(
        QStringLiteral("A safety critical feature (Steering and Master Switch) has been selected")))
        << manager.GetWarningDialog()->GetMessage().toStdString();
    EXPECT_TRUE(manager.GetWarningDialog()->isVisible());

    // A key of the window system, the confirming one included, decides nothing: a
    // remote-support session could have made it. The confirming one goes no further.
    EXPECT_FALSE(Press(manager, Qt::Key_F12));
    EXPECT_TRUE(Press(manager, Qt::Key_VolumeMute));
    // On the keypad: another key, the key's release and its repetition decide nothing
    // either; a record torn across two reads is put together.
    keypad.Send(TKeypadDevice::KeyPress(KEY_F12) + TKeypadDevice::Record(EV_KEY, KEY_MUTE, 0) +
                TKeypadDevice::Record(EV_KEY, KEY_MUTE, 2));
    const QByteArray press = TKeypadDevice::KeyPress(KEY_MUTE);
    keypad.Send(press.left(5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(manager.GetWarningDialog()->isVisible());

    keypad.Send(press.mid(5));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, (QStringList {QStringLiteral("virtual 1"), QStringLiteral("master 1")}));
    EXPECT_FALSE(manager.GetWarningDialog()->isVisible());
    // The window system's copy of that press came before it: the next press is the
    // brightness key's own again.
    EXPECT_FALSE(Press(manager, Qt::Key_VolumeMute));
}

// The keypad's press read before the window system's copy of it: the copy goes no
// further, the press after it does.
TEST(TRemoteAssistanceManagerTest, TheWindowSystemsCopyOfAConfirmingPressGoesNoFurther)
{
    TKeypadDevice keypad;
    TTestAssistance manager;
    manager.running = true;
    QSignalSpy confirmed(&manager, &TRemoteAssistanceManager::DoubleClickEngageConfirm);
    manager.RequestDoubleClickEngage();
    keypad.Send(TKeypadDevice::KeyPress(KEY_MUTE));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return confirmed.count() == 1; }));
    EXPECT_TRUE(confirmed.at(0).at(0).toBool());
    EXPECT_TRUE(Press(manager, Qt::Key_VolumeMute));
    EXPECT_FALSE(Press(manager, Qt::Key_VolumeMute));
}

// Without a keypad device nothing confirms; Cancel still refuses.
TEST(TRemoteAssistanceManagerTest, WithoutTheKeypadOnlyCancelEndsTheWait)
{
    TTestAssistance manager;
    manager.running = true;
    QSignalSpy confirmed(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm);
    manager.RequestMasterSwitch();
    EXPECT_TRUE(Press(manager, Qt::Key_VolumeMute));
    QCoreApplication::processEvents();
    EXPECT_EQ(confirmed.count(), 0);
    manager.OnWarningCancel();
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_FALSE(confirmed.at(0).at(0).toBool());
    EXPECT_FALSE(Press(manager, Qt::Key_VolumeMute));
}

TEST(TRemoteAssistanceManagerTest, CancelRefusesEveryPendingRequest)
{
    TTestAssistance manager;
    manager.running = true;
    manager.RequestVirtualEngage();
    manager.RequestDoubleClickEngage();
    manager.RequestMasterSwitch();
    TMessageDialog *warning = manager.GetWarningDialog();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(
        warning->GetMessage().contains(QStringLiteral("(Steering, Delayed Engage Steering and Master Switch)")));
    QPushButton *cancel = warning->GetAnswerButton(TMessageDialog::CancelButton);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(Confirmations(manager, [cancel] { cancel->click(); }),
              (QStringList {QStringLiteral("double 0"), QStringLiteral("virtual 0"), QStringLiteral("master 0")}));

    // Remote assistance gone by the next request: that one accepts what still waits.
    manager.RequestMasterSwitch();
    manager.running = false;
    EXPECT_EQ(Confirmations(manager, [&manager] { manager.RequestDoubleClickEngage(); }),
              (QStringList {QStringLiteral("double 1"), QStringLiteral("master 1")}));
}

TEST(TRemoteAssistanceManagerTest, TheServiceIsStartedAndStoppedOnlyWhenThatChangesSomething)
{
    TTestAssistance manager;
    QSignalSpy started(&manager, &TRemoteAssistanceManager::RemoteAssistanceStarted);
    QSignalSpy stopped(&manager, &TRemoteAssistanceManager::RemoteAssistanceStopped);
    EXPECT_FALSE(manager.StopRemoteAssistance());
    EXPECT_TRUE(manager.StartRemoteAssistance());
    manager.running = true;
    EXPECT_FALSE(manager.StartRemoteAssistance());
    EXPECT_TRUE(manager.StopRemoteAssistance());
    EXPECT_EQ(manager.scripts, (QStringList {QStringLiteral("start"), QStringLiteral("stop")}));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 1);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// On a machine without the remote-support program nothing runs, and asking again tells
// nothing new.
TEST(TRemoteAssistanceManagerTest, NoRemoteSupportProcessMeansNotRunning)
{
    TRemoteAssistanceManager manager;
    QSignalSpy started(&manager, &TRemoteAssistanceManager::RemoteAssistanceStarted);
    QSignalSpy stopped(&manager, &TRemoteAssistanceManager::RemoteAssistanceStopped);
    EXPECT_FALSE(manager.IsRemoteAssistanceRunning());
    EXPECT_FALSE(manager.IsRemoteAssistanceRunning());
    EXPECT_EQ(started.count() + stopped.count(), 0);
}

namespace {

// A system tree with a /proc of its own and the service's init script, which records its
// argument and adds or removes the remote-support program's process as the real service
// would.
class TRemoteSupportSystem
{
public:
    TRemoteSupportSystem()
        : m_guard(m_root.path())
    {
        QDir(m_root.path()).mkpath(QStringLiteral("proc/1"));
        QDir(m_root.path()).mkpath(QStringLiteral("etc/init.d"));
        // Another process, and a folder without a command line, are looked past.
        TestSupport::WriteFile(Path("/proc/1/cmdline"), QByteArray("/sbin/init\0splash\0", 18));
        QDir(m_root.path()).mkpath(QStringLiteral("proc/self-less"));
        const QByteArray script = "#!/bin/sh\n"
                                  "root='" + QFile::encodeName(m_root.path()) + "'\n"
                                  "printf '%s\\n' \"$1\" >> \"$root/calls.log\"\n"
                                  "case \"$1\" in\n"
                                  "start) mkdir -p \"$root/proc/4242\"\n"
                                  "  printf '%s\\0' /opt/teamviewer/TeamViewer.exe -n > "
                                  "\"$root/proc/4242/cmdline\" ;;\n"
                                  "stop) rm -rf \"$root/proc/4242\" ;;\n"
                                  "esac\n";
        const QString path = Path("/etc/init.d/teamviewer");
        TestSupport::WriteFile(path, script);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Path(const char *absolutePath) const { return m_root.path() + QLatin1String(absolutePath); }
    QStringList Calls() const
    {
        return QString::fromUtf8(TestSupport::ReadFile(Path("/calls.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The program ends without the service being asked.
    void EndProgram() const { QDir(Path("/proc/4242")).removeRecursively(); }

private:
    QTemporaryDir m_root;
    TestSupport::SystemRootGuard m_guard;
};

void RestoreCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

TEST(TRemoteAssistanceServiceTest, TheServiceScriptStartsAndStopsTheProgramSeenInTheProcesses)
{
    TRemoteSupportSystem system;
    TRemoteAssistanceManager manager;
    QSignalSpy started(&manager, &TRemoteAssistanceManager::RemoteAssistanceStarted);
    QSignalSpy stopped(&manager, &TRemoteAssistanceManager::RemoteAssistanceStopped);
    EXPECT_FALSE(manager.IsRemoteAssistanceRunning());
    EXPECT_FALSE(manager.StopRemoteAssistance());
    EXPECT_TRUE(system.Calls().isEmpty());

    EXPECT_TRUE(manager.StartRemoteAssistance());
    EXPECT_EQ(system.Calls(), QStringList {QStringLiteral("start")});
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    EXPECT_EQ(started.count(), 1);
    // The program is there now: looking again announces nothing new.
    EXPECT_TRUE(manager.IsRemoteAssistanceRunning());
    EXPECT_FALSE(manager.StartRemoteAssistance());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(system.Calls().size(), 1);

    EXPECT_TRUE(manager.StopRemoteAssistance());
    EXPECT_EQ(system.Calls(), (QStringList {QStringLiteral("start"), QStringLiteral("stop")}));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(manager.IsRemoteAssistanceRunning());
    EXPECT_EQ(stopped.count(), 1);
    RestoreCursor();
}

// The interlock errs on the side of asking: any process whose command line names the
// program counts, however it was started or wherever it was installed; only the exact
// name, case and all, counts.
TEST(TRemoteAssistanceServiceTest, RunningMeansAnyCommandLineNamingTheProgram)
{
    const struct
    {
        QByteArray commandLine;
        bool running;
    } cases[] = {
        {QByteArray("/opt/teamviewer/TeamViewer.exe\0--daemon\0", 40), true},
        {QByteArray("/opt/teamviewer/TeamViewer.exe", 30), true},
        {QByteArray("sh\0-c\0/opt/teamviewer/TeamViewer.exe\0", 37), true},
        {QByteArray("/usr/bin/wine\0C:\\tv\\TeamViewer.exe\0", 35), true},
        {QByteArray("/home/tv/TeamViewer.exe.old\0", 28), true},
        // Pieces that only join into the name across a zero byte are two words.
        {QByteArray("Team\0Viewer.exe\0", 16), false},
        {QByteArray("/opt/teamviewer/teamviewer.exe\0", 31), false},
        {QByteArray("/usr/bin/teamviewerd\0", 21), false},
    };
    for (const auto &c : cases) {
        TRemoteSupportSystem system;
        QDir().mkpath(system.Path("/proc/900"));
        TestSupport::WriteFile(system.Path("/proc/900/cmdline"), c.commandLine);
        TRemoteAssistanceManager manager;
        EXPECT_EQ(manager.IsRemoteAssistanceRunning(), c.running) << QString::fromLatin1(c.commandLine).toStdString();
        RestoreCursor();
    }
}

TEST(TRemoteAssistanceServiceTest, AProgramEndedFromOutsideIsAnnouncedOnce)
{
    TRemoteSupportSystem system;
    TRemoteAssistanceManager manager;
    ASSERT_TRUE(manager.StartRemoteAssistance());
    QSignalSpy stopped(&manager, &TRemoteAssistanceManager::RemoteAssistanceStopped);
    system.EndProgram();
    // Found at the next look at the processes.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !manager.IsRemoteAssistanceRunning(); }, 60000));
    EXPECT_FALSE(manager.IsRemoteAssistanceRunning());
    EXPECT_EQ(stopped.count(), 1);
    RestoreCursor();
}

TEST(TRemoteAssistanceServiceTest, ARunningProgramAtConstructionPointsTheCursorAndTheWarningGoesWithTheManager)
{
    TRemoteSupportSystem system;
    QDir().mkpath(system.Path("/proc/77"));
    TestSupport::WriteFile(system.Path("/proc/77/cmdline"), QByteArray("/opt/teamviewer/TeamViewer.exe\0", 31));
    QPointer<TMessageDialog> warning;
    {
        TRemoteAssistanceManager manager;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        manager.RequestMasterSwitch();
        warning = manager.GetWarningDialog();
        ASSERT_FALSE(warning.isNull());
        EXPECT_EQ(warning->GetType(), TMessageDialog::CancelDialog);
        EXPECT_EQ(warning->GetBackground(), 98);
        EXPECT_FALSE(warning->IsBackgroundHidden());
        EXPECT_TRUE(warning->isVisible());
    }
    EXPECT_TRUE(warning.isNull());
    RestoreCursor();
}

// The console's own blank cursor is changed in place: however often the service starts and
// stops, taking the console's one override off leaves none.
TEST(TRemoteAssistanceServiceTest, StartsAndStopsChangeTheConsolesCursorWithoutStackingIt)
{
    TRemoteSupportSystem system;
    QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    TRemoteAssistanceManager manager;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(manager.StartRemoteAssistance());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        ASSERT_TRUE(manager.StopRemoteAssistance());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    }
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    RestoreCursor();
}

// A process that only names the program (a log viewer) holds the request back; the
// warning says which process it saw, and goes as soon as that process has ended, the
// request refused rather than granted unasked. The next request is answered at once.
TEST(TRemoteAssistanceServiceTest, TheWarningNamesTheProcessAndGoesWithIt)
{
    TRemoteSupportSystem system;
    QDir().mkpath(system.Path("/proc/3131"));
    TestSupport::WriteFile(system.Path("/proc/3131/cmdline"), QByteArray("less\0/var/log/TeamViewer.exe.log\0", 33));
    TRemoteAssistanceManager manager;
    QSignalSpy stopped(&manager, &TRemoteAssistanceManager::RemoteAssistanceStopped);
    QStringList answers;
    QObject::connect(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm,
                     [&answers](bool accepted) { answers << QStringLiteral("master %1").arg(accepted); });
    manager.RequestMasterSwitch();
    TMessageDialog *warning = manager.GetWarningDialog();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(warning->GetMessage().contains(QStringLiteral("3131: less /var/log/TeamViewer.exe.log")))
        << warning->GetMessage().toStdString();
    EXPECT_TRUE(answers.isEmpty());

    QDir(system.Path("/proc/3131")).removeRecursively();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !warning->isVisible(); }, 60000));
    EXPECT_EQ(answers, QStringList {QStringLiteral("master 0")});
    EXPECT_EQ(stopped.count(), 1);
    manager.RequestMasterSwitch();
    EXPECT_EQ(answers, (QStringList {QStringLiteral("master 0"), QStringLiteral("master 1")}));
    RestoreCursor();
}

// A request reads what the last look at the processes found: however many processes
// the table holds, the requests together cost the requesting thread less than one look
// at them (here, the manager's construction, which makes the first).
TEST(TRemoteAssistanceServiceTest, ARequestCostsItsThreadNoLookAtTheProcesses)
{
    TRemoteSupportSystem system;
    for (int process = 2000; process < 5000; ++process) {
        const QString folder = system.Path("/proc") + QStringLiteral("/%1").arg(process);
        QDir().mkpath(folder);
        TestSupport::WriteFile(folder + QStringLiteral("/cmdline"), QByteArray("/usr/bin/worker\0--quiet\0", 24));
    }
    const auto threadCpuNs = [] {
        timespec now {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    };
    qint64 started = threadCpuNs();
    auto manager = std::make_unique<TRemoteAssistanceManager>();
    const qint64 oneLook = threadCpuNs() - started;
    int accepted = 0;
    QObject::connect(manager.get(), &TRemoteAssistanceManager::MasterSwitchConfirm, [&accepted](bool yes) { accepted += yes; });
    QObject::connect(manager.get(), &TRemoteAssistanceManager::VirtualEngageConfirm, [&accepted](bool yes) { accepted += yes; });
    started = threadCpuNs();
    for (int i = 0; i < 10; ++i) {
        manager->RequestMasterSwitch();
        manager->RequestVirtualEngage();
    }
    const qint64 requests = threadCpuNs() - started;
    EXPECT_EQ(accepted, 20);
    EXPECT_LT(requests, oneLook) << "20 requests took " << requests << " ns of the thread, one look " << oneLook;
    manager.reset();
    RestoreCursor();
}

} // namespace remote_assistance_manager_test
