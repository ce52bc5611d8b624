#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QProcessEnvironment;
class QSize;
class QTemporaryFile;

#include <functional>
#include <memory>
#include <string>

class TUserLogAccessor;

namespace TestSupport {

// Runs the Qt event loop until condition holds or timeoutMs passed; answers condition().
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 30000);

// Runs the Qt event loop until the spy has seen count signals in all. QSignalSpy::wait
// waits for one more than it has seen when it starts: a signal from another thread that
// comes between a look at the count and the wait's start is taken as already there, and
// the wait runs out on a loaded machine.
template <typename Spy>
bool WaitForSignals(const Spy &spy, int count = 1, int timeoutMs = 30000)
{
    return WaitUntil([&spy, count] { return spy.count() >= count; }, timeoutMs);
}

// Writes bytes to path, creating folders on the way; false on any failure.
bool WriteFile(const QString &path, const QByteArray &bytes);

// The whole content of path, empty when it cannot be read.
QByteArray ReadFile(const QString &path);

// Devices a test makes in its own folder, so that no test writes to, removes or replaces
// the host's: a node of the kernel's full device (every write fails with ENOSPC) and of its
// null device. Only root may make a device node: false elsewhere, and the case that needs
// one is left out.
bool MakeFullDevice(const QString &path);
bool MakeNullDevice(const QString &path);

// The internal drive's file system as the consoles that tests start see it (blocks in all
// and free, the console's AGTERM_DRIVE_SPACE): a tenth used, whatever the host's disk holds.
inline const QString ConsoleDriveSpace = QStringLiteral("1000000 900000");

// A remote-view display server and X display of a test's own, where nothing answers: a port
// of the loopback interface bound and never listened on (a connection is refused at once, and
// no other program takes the port meanwhile) and an X display whose lock file it holds as an
// X server does (no server starts there meanwhile). The consoles a test starts, and those it
// builds in its own process, look there instead of at the fixed endpoints, where another
// program or another test's console may serve.
class OwnRemoteView
{
public:
    OwnRemoteView();
    ~OwnRemoteView();
    OwnRemoteView(const OwnRemoteView &) = delete;
    OwnRemoteView &operator=(const OwnRemoteView &) = delete;

    bool IsValid() const { return m_Socket >= 0 && !m_Lock.isEmpty(); }
    // "vnc://127.0.0.1:<port>" and ":<display>".
    QString Server() const;
    QString Display() const;
    // The program name of the session's remote-view application: one of the display's
    // number, for the validation counts every process on the machine's table whose command
    // line holds the name, and two consoles' applications of one name would each be the
    // other's duplicate. Of one width, so that no such name holds another.
    QString Program() const;
    // The console's AGTERM_REMOTE_VIEW_SERVER and AGTERM_REMOTE_VIEW_DISPLAY: these, or a
    // server and a display given in their place; and the session's AGTERM_REMOTE_VIEW_PROGRAM.
    void Hand(QProcessEnvironment &environment, const QString &server = QString(),
              const QString &display = QString()) const;

private:
    int m_Socket = -1;
    int m_Port = 0;
    int m_Display = -1;
    QString m_Lock;
};

// A program a test starts that ends with the test program: a test killed in the middle of a
// run leaves no console, display or peer behind that holds the bus, the port, the display
// number or the drive of the next run.
class ChildProcess : public QProcess
{
protected:
    void setupChildProcess() override;

private:
    // Taken before the fork: the child compares it with its parent's.
    const qint64 m_TestProgram = QCoreApplication::applicationPid();
};

// Starts server as a virtual display of a screen of that size on the first free display
// number, which it names once it listens: the display's name (":N"), empty when it did not
// start. It stays up as clients come and go: every console lists the windows of the
// remote-view display, whichever test's display holds that number, and a server that reset
// each time such a client left it the last would refuse the client connecting meanwhile.
// The caller ends server.
QString StartDisplay(QProcess &server, const QSize &screen);

// What the process writes on its standard error while one lives, kept in a file of its own
// instead (the console's one-line reports): Text() reads what came so far, while it goes on.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    bool IsValid() const { return m_Saved >= 0; }
    QString Text() const;

private:
    std::unique_ptr<QTemporaryFile> m_File;
    int m_Saved = -1;
};

// The bytes the process's heap holds: under the address sanitizer its own count, which
// leaves out the memory it keeps back from reuse (a measure of growth that its quarantine
// does not blur); else the resident size.
qint64 HeapBytes();

// The heap bytes that one thread took and that no thread has given back yet, counted from
// the address sanitizer's allocation hooks: what the program's other threads allocate
// meanwhile (a test before this one left running, the tests' own servers) counts nothing,
// so a bound on what the thread keeps holds on a loaded machine. Without the sanitizer it
// counts nothing (Available() is false). One thread at a time.
namespace ThreadHeap {
bool Available();
// From now on the calling thread's allocations count, and the count starts at 0.
void TrackCurrentThread();
// No thread's new allocations count any more; frees of those counted still do.
void StopTracking();
qint64 Held();
} // namespace ThreadHeap

// The operating-system names of the process's threads, as /proc/self/task/*/comm gives
// them (the kernel keeps the first 15 bytes).
QStringList RunningThreadNames();
// The operating-system name of one thread of the process (by its kernel thread id), and
// of the calling thread.
QByteArray ThreadName(long tid);
QByteArray OwnThreadName();

// The messages the user log holds from one source, oldest first.
QStringList LogMessages(const TUserLogAccessor &log, const QString &source);

// Sets TZ for the process and tells the C library about it.
void SetTimeZone(const char *tz);

// A parameterised case's description as a test-name piece: each run of characters other
// than letters and digits becomes one '_', an apostrophe is dropped.
std::string CaseName(const char *description);

// Points AGTERM_SYSROOT at root for its lifetime (a null root unsets it), then puts
// back what was there before.
class SystemRootGuard
{
public:
    explicit SystemRootGuard(const QString &root);
    ~SystemRootGuard();
    SystemRootGuard(const SystemRootGuard &) = delete;
    SystemRootGuard &operator=(const SystemRootGuard &) = delete;

private:
    QByteArray m_Saved;
};

// The internal drive that the code under test sees, for the guard's lifetime: the tests'
// (ConsoleDriveSpace) instead of the host's disk, however full that is.
class DriveSpaceGuard
{
public:
    DriveSpaceGuard();
    ~DriveSpaceGuard();
    DriveSpaceGuard(const DriveSpaceGuard &) = delete;
    DriveSpaceGuard &operator=(const DriveSpaceGuard &) = delete;

private:
    QByteArray m_Saved;
};

// The stick of a system root, as the console finds it there.
QString StickOf(const QString &sysroot);
// The drive guard (DriveGuard.h) handed to a console the test starts: loaded ahead of the C
// library, with drives (the stick of its system root, file-server volumes) watched, so that
// the console ends with the call and its caller at any by-path call on them.
void HandDriveGuard(QProcessEnvironment &environment, const QStringList &drives);

// The drives watched by the guard in the test program itself for the scope's lifetime,
// beside the stick of the system root, which is watched whenever one is set: opened around
// the console's code that the test runs on them, never around the test's own fixtures.
class DriveWatch
{
public:
    explicit DriveWatch(const QStringList &drives);
    ~DriveWatch();
    DriveWatch(const DriveWatch &) = delete;
    DriveWatch &operator=(const DriveWatch &) = delete;
};

// The test's own hand on the calling thread for the scope's lifetime: what it does on a
// watched drive by path meanwhile is not judged by the drive guard. The calls made
// straight from a test's source need none; a fixture or check that goes through a console
// library by path (a shapefile reader) does. Never around the console's code under test:
// what that does on a drive meanwhile, on this thread, would go unseen.
class OwnHand
{
public:
    OwnHand();
    ~OwnHand();
    OwnHand(const OwnHand &) = delete;
    OwnHand &operator=(const OwnHand &) = delete;
};

// Keeps the Qt warnings of every thread for its lifetime, in order; one at a time.
class WarningLog
{
public:
    WarningLog();
    ~WarningLog();
    WarningLog(const WarningLog &) = delete;
    WarningLog &operator=(const WarningLog &) = delete;

    QStringList Warnings() const;
    void Clear();
};

} // namespace TestSupport

#endif
