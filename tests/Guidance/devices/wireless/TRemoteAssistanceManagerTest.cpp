#include "TRemoteAssistanceManager.h"

#include "TMessageDialog.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <time.h>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace remote_assistance_manager_test {

namespace {

// The processes as the test says they are. While the test holds the looks back, a look
// begun finds what the processes were then, but waits for the test to let it go.
class TTestProcesses
{
public:
    // What a look finds: the program's process, or none.
    void SetRunning(bool running)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = running;
    }
    void HoldLooks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
    }
    void LetLooksGo()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
    }
    // The number of looks begun and finished.
    int Begun() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_begun;
    }
    int Finished() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }
    QString Look()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_begun;
        const bool running = m_running;
        m_changed.wait(lock, [this] { return !m_held; });
        ++m_finished;
        return running ? QStringLiteral("4242: /opt/teamviewer/TeamViewer.exe") : QString();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_held = false;
    int m_begun = 0;
    int m_finished = 0;
};

// Remote assistance with the test's processes; the service script is only recorded.
class TTestAssistance : public TRemoteAssistanceManager
{
public:
    explicit TTestAssistance(TTestProcesses &processes, int answerBoundMs = AnswerBoundMs,
                             int startSettleMs = StartSettleMs)
        : TRemoteAssistanceManager([&processes](const QString &) { return processes.Look(); }, answerBoundMs,
                                   startSettleMs)
    {
    }
    QStringList scripts;

protected:
    void RunServiceScript(const QString &action) override { scripts << action; }
};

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
    // Whether the reader has taken everything sent.
    bool Drained() const
    {
        int unread = -1;
        return ::ioctl(m_fd, FIONREAD, &unread) == 0 && unread == 0;
    }

private:
    QTemporaryDir m_root;
    TestSupport::SystemRootGuard m_guard;
    int m_fd = -1;
};

bool WarningShown(const TRemoteAssistanceManager &manager)
{
    return manager.GetWarningDialog() && manager.GetWarningDialog()->isVisible();
}

// The confirmations in the order they came: "double 1", "virtual 0", ...
class TAnswers
{
public:
    explicit TAnswers(TRemoteAssistanceManager &manager)
    {
        const auto record = [this](const char *name) {
            return [this, name](bool accepted) { seen << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(accepted); };
        };
        QObject::connect(&manager, &TRemoteAssistanceManager::DoubleClickEngageConfirm, &m_context, record("double"));
        QObject::connect(&manager, &TRemoteAssistanceManager::VirtualEngageConfirm, &m_context, record("virtual"));
        QObject::connect(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm, &m_context, record("master"));
    }
    // Waits for the answers to reach the count.
    bool WaitFor(int count) { return TestSupport::WaitUntil([this, count] { return seen.size() >= count; }); }
    QStringList seen;

private:
    QObject m_context;
};


} // namespace

// Without remote assistance a request is accepted once a look taken after it found no
// program; nothing asks the operator.
TEST(TRemoteAssistanceManagerTest, WithoutRemoteAssistanceARequestIsAcceptedByTheLookAfterIt)
{
    TTestProcesses processes;
    TTestAssistance manager(processes);
    TAnswers answers(manager);
    processes.HoldLooks();
    manager.RequestMasterSwitch();
    manager.RequestDoubleClickEngage();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return processes.Begun() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.seen.isEmpty());
    processes.LetLooksGo();
    ASSERT_TRUE(answers.WaitFor(2));
    EXPECT_EQ(answers.seen, (QStringList {QStringLiteral("double 1"), QStringLiteral("master 1")}));
    EXPECT_FALSE(WarningShown(manager));
    // Nothing pending: the brightness key goes on to its own work.
    EXPECT_FALSE(Press(manager, Qt::Key_VolumeMute));
}

// The look after a request decides it, whatever the look before found: a program that
// appeared since holds the request back, one that went since lets it through.
TEST(TRemoteAssistanceManagerTest, TheLookAfterTheRequestDecidesIt)
{
    for (const bool before : {false, true}) {
        for (const bool after : {false, true}) {
            SCOPED_TRACE(testing::Message() << "running before " << before << ", after " << after);
            TTestProcesses processes;
            processes.SetRunning(before);
            TTestAssistance manager(processes);
            ASSERT_EQ(manager.IsRemoteAssistanceRunning(), before);
            TAnswers answers(manager);
            processes.SetRunning(after);
            manager.RequestVirtualEngage();
            // The manager knew it ran: it asks the operator at once.
            EXPECT_EQ(WarningShown(manager), before);
            if (after) {
                ASSERT_TRUE(TestSupport::WaitUntil([&] { return processes.Finished() == 2 && WarningShown(manager); }));
                QCoreApplication::processEvents();
                EXPECT_TRUE(answers.seen.isEmpty());
                EXPECT_TRUE(manager.GetWarningDialog()->GetMessage().contains(QStringLiteral("4242: /opt/teamviewer/TeamViewer.exe")));
                manager.OnWarningCancel();
                EXPECT_EQ(answers.seen, QStringList {QStringLiteral("virtual 0")});
            } else {
                ASSERT_TRUE(answers.WaitFor(1));
                // Seen gone after the warning showed: refused rather than granted unasked.
                EXPECT_EQ(answers.seen, QStringList {QStringLiteral("virtual %1").arg(!before)});
                EXPECT_FALSE(WarningShown(manager));
            }
        }
    }
}

// A look that does not answer in time asks the operator; its answer, when it comes,
// still decides: no program lets the request through, a program keeps it waiting.
TEST(TRemoteAssistanceManagerTest, ASlowLookAsksTheOperatorAndItsAnswerStillCounts)
{
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        TTestProcesses processes;
        TTestAssistance manager(processes);
        TAnswers answers(manager);
        processes.HoldLooks();
        processes.SetRunning(running);
        manager.RequestMasterSwitch();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return WarningShown(manager); }));
        EXPECT_TRUE(answers.seen.isEmpty());
        EXPECT_TRUE(manager.GetWarningDialog()->GetMessage().contains(QStringLiteral("(Master Switch)")));
        processes.LetLooksGo();
        if (running) {
            ASSERT_TRUE(TestSupport::WaitUntil([&] { return manager.IsRemoteAssistanceRunning(); }));
            EXPECT_TRUE(WarningShown(manager));
            EXPECT_TRUE(answers.seen.isEmpty());
            manager.OnWarningCancel();
            EXPECT_EQ(answers.seen, QStringList {QStringLiteral("master 0")});
        } else {
            ASSERT_TRUE(answers.WaitFor(1));
            EXPECT_EQ(answers.seen, QStringList {QStringLiteral("master 1")});
            EXPECT_FALSE(WarningShown(manager));
        }
    }
}

// A look begun before the console started or stopped the service and ended after it
// is not applied over it: the look asked for after the start or stop is.
TEST(TRemoteAssistanceManagerTest, ALookBegunBeforeAStartOrStopIsNotAppliedOverIt)
{
    for (const bool start : {true, false}) {
        SCOPED_TRACE(start ? "start" : "stop");
        TTestProcesses processes;
        processes.SetRunning(!start);
        TTestAssistance manager(processes);
        QSignalSpy started(&manager, &TRemoteAssistanceManager::RemoteAssistanceStarted);
        QSignalSpy stopped(&manager, &TRemoteAssistanceManager::RemoteAssistanceStopped);
        TAnswers answers(manager);
        // A request's look, held while the service is started or stopped.
        processes.HoldLooks();
        manager.RequestVirtualEngage();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return processes.Begun() == 2; }));
        manager.OnWarningCancel();
        if (start) {
            ASSERT_TRUE(manager.StartRemoteAssistance());
        } else {
            ASSERT_TRUE(manager.StopRemoteAssistance());
            processes.SetRunning(false);
        }
        EXPECT_EQ(manager.IsRemoteAssistanceRunning(), start);
        // The held look goes with what the processes were before; the next request's
        // answer comes after it.
        processes.LetLooksGo();
        manager.RequestMasterSwitch();
        if (start) {
            // The program is not there yet: it may be about to appear.
            ASSERT_TRUE(TestSupport::WaitUntil([&] { return processes.Finished() >= 3 && WarningShown(manager); }));
            manager.OnWarningCancel();
        } else {
            ASSERT_TRUE(answers.WaitFor(2));
        }
        EXPECT_EQ(answers.seen, (QStringList {QStringLiteral("virtual 0"), QStringLiteral("master %1").arg(!start)}));
        EXPECT_EQ(manager.IsRemoteAssistanceRunning(), start);
        EXPECT_EQ(started.count(), start ? 1 : 0);
        EXPECT_EQ(stopped.count(), start ? 0 : 1);
        EXPECT_EQ(manager.scripts, QStringList {QLatin1String(start ? "start" : "stop")});
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// A service started whose program never appears (or came and went unseen) runs until the
// program has had its time to appear; then a look that finds none ends it, once.
TEST(TRemoteAssistanceManagerTest, AStartedProgramNeverSeenRunsUntilItHasHadItsTime)
{
    TTestProcesses processes;
    TTestAssistance manager(processes, TRemoteAssistanceManager::AnswerBoundMs, 1000);
    TAnswers answers(manager);
    QSignalSpy stopped(&manager, &TRemoteAssistanceManager::RemoteAssistanceStopped);
    ASSERT_TRUE(manager.StartRemoteAssistance());
    // The looks until then find no program, and the request waits for the operator.
    manager.RequestMasterSwitch();
    EXPECT_TRUE(WarningShown(manager));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !manager.IsRemoteAssistanceRunning(); }));
    // What waited is refused, not granted unasked.
    EXPECT_EQ(answers.seen, QStringList {QStringLiteral("master 0")});
    EXPECT_FALSE(WarningShown(manager));
    EXPECT_EQ(stopped.count(), 1);
    manager.RequestMasterSwitch();
    ASSERT_TRUE(answers.WaitFor(2));
    EXPECT_EQ(answers.seen, (QStringList {QStringLiteral("master 0"), QStringLiteral("master 1")}));
    EXPECT_EQ(stopped.count(), 1);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

TEST(TRemoteAssistanceManagerTest, WhileItRunsRequestsWaitForTheBrightnessKeyOfTheKeypad)
{
    TKeypadDevice keypad;
    TTestProcesses processes;
    processes.SetRunning(true);
    TTestAssistance manager(processes);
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
// further, the press after it does. A press while the request waits for its look, before
// the warning shows, confirms nothing.
TEST(TRemoteAssistanceManagerTest, TheWindowSystemsCopyOfAConfirmingPressGoesNoFurther)
{
    TKeypadDevice keypad;
    TTestProcesses processes;
    // The warning comes with the look's answer, not by the bound.
    TTestAssistance manager(processes, 600000);
    QSignalSpy confirmed(&manager, &TRemoteAssistanceManager::DoubleClickEngageConfirm);
    processes.SetRunning(true);
    processes.HoldLooks();
    manager.RequestDoubleClickEngage();
    keypad.Send(TKeypadDevice::KeyPress(KEY_MUTE));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return keypad.Drained(); }));
    EXPECT_FALSE(WarningShown(manager));
    processes.LetLooksGo();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return WarningShown(manager); }));
    EXPECT_EQ(confirmed.count(), 0);
    keypad.Send(TKeypadDevice::KeyPress(KEY_MUTE));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return confirmed.count() == 1; }));
    EXPECT_TRUE(confirmed.at(0).at(0).toBool());
    EXPECT_TRUE(Press(manager, Qt::Key_VolumeMute));
    EXPECT_FALSE(Press(manager, Qt::Key_VolumeMute));
}

// Without a keypad device nothing confirms; Cancel still refuses.
TEST(TRemoteAssistanceManagerTest, WithoutTheKeypadOnlyCancelEndsTheWait)
{
    TTestProcesses processes;
    processes.SetRunning(true);
    TTestAssistance manager(processes);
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
    TTestProcesses processes;
    processes.SetRunning(true);
    TTestAssistance manager(processes);
    TAnswers answers(manager);
    manager.RequestVirtualEngage();
    manager.RequestDoubleClickEngage();
    manager.RequestMasterSwitch();
    TMessageDialog *warning = manager.GetWarningDialog();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(
        warning->GetMessage().contains(QStringLiteral("(Steering, Delayed Engage Steering and Master Switch)")));
    QPushButton *cancel = warning->GetAnswerButton(TMessageDialog::CancelButton);
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_EQ(answers.seen,
              (QStringList {QStringLiteral("double 0"), QStringLiteral("virtual 0"), QStringLiteral("master 0")}));
}

TEST(TRemoteAssistanceManagerTest, TheServiceIsStartedAndStoppedOnlyWhenThatChangesSomething)
{
    TTestProcesses processes;
    TTestAssistance manager(processes);
    QSignalSpy started(&manager, &TRemoteAssistanceManager::RemoteAssistanceStarted);
    QSignalSpy stopped(&manager, &TRemoteAssistanceManager::RemoteAssistanceStopped);
    EXPECT_FALSE(manager.StopRemoteAssistance());
    EXPECT_TRUE(manager.StartRemoteAssistance());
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
    // The start script starts the program, or only the service, which starts the program
    // later (RunProgram).
    explicit TRemoteSupportSystem(bool startsProgram = true)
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
                                  + (startsProgram ? QByteArray("start) mkdir -p \"$root/proc/4242\"\n"
                                                                "  printf '%s\\0' /opt/teamviewer/TeamViewer.exe -n > "
                                                                "\"$root/proc/4242/cmdline\" ;;\n")
                                                   : QByteArray())
                                  + "stop) rm -rf \"$root/proc/4242\" ;;\n"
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
    // The program starts, or ends, without the service being asked.
    void RunProgram() const
    {
        QDir().mkpath(Path("/proc/4242"));
        TestSupport::WriteFile(Path("/proc/4242/cmdline"), QByteArray("/opt/teamviewer/TeamViewer.exe\0-n\0", 34));
    }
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
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !manager.SeenProcess().isEmpty(); }));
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
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QStringList {QStringLiteral("master 0"), QStringLiteral("master 1")}));
    RestoreCursor();
}

// A request costs its thread no look at the processes: however many processes the table
// holds, the requests and the waits for their answers together cost the requesting
// thread less than one look at them (here, the manager's construction, which makes the
// first).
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
    for (int i = 0; i < 5; ++i) {
        manager->RequestMasterSwitch();
        manager->RequestVirtualEngage();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return accepted == 2 * (i + 1); }));
    }
    const qint64 requests = threadCpuNs() - started;
    EXPECT_LT(requests, oneLook) << "10 requests took " << requests << " ns of the thread, one look " << oneLook;
    manager.reset();
    RestoreCursor();
}

namespace {

// Requests every 50 ms for 3 s, each refused at once when held back, so that each is
// decided on its own: the answers accepted unasked.
int AcceptedUnaskedInThreeSeconds(TRemoteAssistanceManager &manager, const std::function<void(int tick)> &onTick)
{
    int accepted = 0;
    QObject::connect(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm, &manager,
                     [&accepted](bool yes) { accepted += yes; });
    QTimer ticks;
    int tick = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (manager.GetWarningDialog() && manager.GetWarningDialog()->isVisible())
            manager.OnWarningCancel();
        onTick(tick++);
        manager.RequestMasterSwitch();
    });
    ticks.start(50);
    QElapsedTimer elapsed;
    elapsed.start();
    TestSupport::WaitUntil([&] { return elapsed.elapsed() >= 3000; }, 60000);
    ticks.stop();
    QObject::disconnect(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm, &manager, nullptr);
    return accepted;
}

} // namespace

// The program appears while the operator works: from then on no request is accepted
// unconfirmed, at any moment; before it, one is.
TEST(TRemoteAssistanceServiceTest, NoRequestIsAcceptedUnconfirmedOnceTheProgramRuns)
{
    TRemoteSupportSystem system;
    TRemoteAssistanceManager manager;
    QSignalSpy accepted(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm);
    manager.RequestMasterSwitch();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return accepted.count() == 1; }));
    EXPECT_TRUE(accepted.at(0).at(0).toBool());

    system.RunProgram();
    EXPECT_EQ(AcceptedUnaskedInThreeSeconds(manager, [](int) {}), 0);
    EXPECT_TRUE(manager.IsRemoteAssistanceRunning());
    RestoreCursor();
}

// The console starts the service itself, and the program appears a second later: neither
// before nor after it appears is a request accepted unconfirmed. Once it has gone, a
// request is accepted again.
TEST(TRemoteAssistanceServiceTest, NoRequestIsAcceptedUnconfirmedAfterTheConsoleStartsTheService)
{
    TRemoteSupportSystem system(false);
    TRemoteAssistanceManager manager;
    ASSERT_TRUE(manager.StartRemoteAssistance());
    EXPECT_EQ(AcceptedUnaskedInThreeSeconds(manager,
                                            [&system](int tick) {
                                                if (tick == 20)
                                                    system.RunProgram();
                                            }),
              0);
    system.EndProgram();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !manager.IsRemoteAssistanceRunning(); }, 60000));
    QSignalSpy accepted(&manager, &TRemoteAssistanceManager::MasterSwitchConfirm);
    manager.RequestMasterSwitch();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return accepted.count() == 1; }));
    EXPECT_TRUE(accepted.at(0).at(0).toBool());
    RestoreCursor();
}

// However long the command line, the warning's last line keeps the process's number and
// the program's name whole, wherever the name stands.
TEST(TRemoteAssistanceServiceTest, TheWarningKeepsTheNameThatMatchedWhole)
{
    const QByteArray padding(120, 'x');
    const struct
    {
        const char *what;
        QByteArray commandLine;
    } cases[] = {
        {"short", QByteArray("/opt/teamviewer/TeamViewer.exe\0-n\0", 34)},
        {"name first", QByteArray("/opt/TeamViewer.exe\0--", 22) + padding},
        {"name in the middle", QByteArray("/usr/bin/wine\0--", 16) + padding + QByteArray("\0C:\\TeamViewer.exe\0--", 22) + padding},
        {"name last", QByteArray("/usr/bin/wine\0--", 16) + padding + QByteArray("\0C:\\TeamViewer.exe", 19)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TRemoteSupportSystem system;
        QDir().mkpath(system.Path("/proc/31337"));
        TestSupport::WriteFile(system.Path("/proc/31337/cmdline"), c.commandLine);
        TRemoteAssistanceManager manager;
        manager.RequestMasterSwitch();
        ASSERT_NE(manager.GetWarningDialog(), nullptr);
        const QString message = manager.GetWarningDialog()->GetMessage();
        const QString last = message.mid(message.lastIndexOf(QLatin1String("\n\n")) + 2);
        EXPECT_TRUE(last.startsWith(QStringLiteral("Seen running: process 31337: "))) << last.toStdString();
        EXPECT_TRUE(last.contains(QStringLiteral("TeamViewer.exe"))) << last.toStdString();
        EXPECT_LE(last.size(), QStringLiteral("Seen running: process ").size() + 90) << last.toStdString();
        RestoreCursor();
    }
}

} // namespace remote_assistance_manager_test
