/*
 * Gives the tests their shared tools: waiting with a live event loop, files and devices, captured
 * stderr and warnings, private display and port numbers, and heap figures of one thread or the
 * process. Most of the classes change something process-wide when they are made, such as an
 * environment variable, a file descriptor or the message handler, and put it back or release it
 * when they go. Objects that change the same thing must therefore end in the reverse order of
 * their making.
 */
#include "TestSupport.h"

#include "DriveGuard.h"
#include "TestPaths.h"
#include "TUserLogAccessor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QTemporaryFile>
#include <QThread>

#if defined(__has_include)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#endif
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <arpa/inet.h>
#include <fcntl.h>
#include <pthread.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <ctime>

namespace TestSupport {

bool WaitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The time waited sets the pause below: after 160 ms it is 10 ms, and from 256 ms on it stays
    // at 16.
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        // One last look after the deadline, since the condition may have come true during the
        // pause before it.
        if (deadline.hasExpired())
            return condition();
        // The condition may depend on signals and timers of the calling thread, which are
        // delivered only here.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Every millisecond at first, then the less often the longer the wait, up to 16 ms:
        // a walk waits minutes for its console, and a poll a millisecond costs it a core's
        // tenth in wakeups alone.
        QThread::msleep(std::clamp<unsigned long>(waited.elapsed() / 16, 1, 16));
    }
    return true;
}

// A thread that ends between the listing and the read of its name leaves an empty string in the
// list.
QStringList RunningThreadNames()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        names.append(QString::fromLatin1(ReadFile(tasks.filePath(task) + QStringLiteral("/comm")).trimmed()));
    return names;
}

QByteArray ThreadName(long tid)
{
    return ReadFile(QStringLiteral("/proc/self/task/%1/comm").arg(tid)).trimmed();
}

QByteArray OwnThreadName()
{
    return ThreadName(syscall(SYS_gettid));
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are made first; an existing file loses its old content.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

namespace {

// mknod never replaces an entry: the result is false when the path is taken, and also where the
// process may not make devices.
bool MakeDevice(const QString &path, unsigned minor)
{
    // The memory devices' major number is 1 on every Linux: 3 the null device, 7 the full one.
    return QDir().mkpath(QFileInfo(path).absolutePath())
        && ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, minor)) == 0;
}

} // namespace

bool MakeFullDevice(const QString &path)
{
    return MakeDevice(path, 7);
}

bool MakeNullDevice(const QString &path)
{
    return MakeDevice(path, 3);
}

// An unreadable file and an empty one both give an empty array; a caller that must tell them apart
// has to check for the file itself.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

StderrCapture::StderrCapture()
    : m_File(std::make_unique<QTemporaryFile>())
{
    if (!m_File->open())
        return;
    // Text still buffered belongs to the old stderr, so it goes out before the descriptor changes.
    std::fflush(stderr);
    m_Saved = ::dup(STDERR_FILENO);
    // The descriptor itself is replaced, so output of C code and of child processes that inherit
    // it is captured too.
    if (m_Saved >= 0)
        ::dup2(m_File->handle(), STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    if (m_Saved < 0)
        return;
    // Flushed while the descriptor still leads to the file; later, captured text would come out on
    // the restored stderr.
    std::fflush(stderr);
    ::dup2(m_Saved, STDERR_FILENO);
    ::close(m_Saved);
}

QString StderrCapture::Text() const
{
    std::fflush(stderr);
    // Read through a file of its own: the capture's shares its place with the writers.
    return IsValid() ? QString::fromLocal8Bit(ReadFile(m_File->fileName())) : QString();
}

// Runs in the child between fork and exec: only calls safe there.
void ChildProcess::setupChildProcess()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A test program that ended before the signal was set sends none.
    if (qint64(::getppid()) != m_TestProgram)
        ::_exit(127);
}

OwnRemoteView::OwnRemoteView()
{
    // The socket is bound but never listens: it only keeps the port from being given to another
    // program while this object lives.
    m_Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is 0, so the kernel picks a free one; getsockname then writes that
    // port back into the address.
    if (m_Socket < 0 || ::bind(m_Socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(m_Socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (m_Socket >= 0)
            ::close(m_Socket);
        // Without a port no display is claimed either, and the destructor finds nothing to
        // release.
        m_Socket = -1;
        return;
    }
    m_Port = ntohs(address.sin_port);
    // Far above the numbers the tests' own display servers take, lowest first: a lock file of
    // a live process or a server's socket without one is passed by; one whose process is gone
    // is taken over, as an X server takes it.
    for (int display = 200; display < 10000 && m_Lock.isEmpty(); ++display) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)))
            continue;
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(display);
        const QByteArray lockPath = QFile::encodeName(lock);
        // Creating the file is the claim: with O_EXCL only one of several programs trying the same
        // number succeeds.
        int fd = ::open(lockPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (fd < 0 && errno == EEXIST) {
            bool read = false;
            const long holder = ReadFile(lock).trimmed().toLong(&read);
            // Signal 0 only asks whether the process exists. ESRCH alone means it is gone; a
            // refusal for lack of permission means it lives under another user. A lock without a
            // readable number counts as held.
            const bool gone = read && holder > 0 && ::kill(pid_t(holder), 0) != 0 && errno == ESRCH;
            if (gone && ::unlink(lockPath.constData()) == 0)
                fd = ::open(lockPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        }
        if (fd < 0)
            continue;
        // As an X server writes it: the holder's process id, ten characters wide.
        char pid[16];
        // Process 4321 is written as six spaces, the four digits and a newline, eleven bytes in
        // all.
        const int size = std::snprintf(pid, sizeof pid, "%10ld\n", long(::getpid()));
        const bool written = ::write(fd, pid, size_t(size)) == size;
        ::close(fd);
        // A lock without its full process id would look held to everyone, so it is removed before
        // the next number is tried.
        if (!written) {
            ::unlink(QFile::encodeName(lock).constData());
            continue;
        }
        m_Display = display;
        // A non-empty m_Lock ends the loop and tells the destructor which file to remove.
        m_Lock = lock;
    }
}

OwnRemoteView::~OwnRemoteView()
{
    if (m_Socket >= 0)
        ::close(m_Socket);
    if (!m_Lock.isEmpty())
        ::unlink(QFile::encodeName(m_Lock).constData());
}

QString OwnRemoteView::Server() const
{
    return QStringLiteral("vnc://127.0.0.1:%1").arg(m_Port);
}

QString OwnRemoteView::Display() const
{
    return QStringLiteral(":%1").arg(m_Display);
}

// The display number is padded to five digits: display 200 gives fieldapp00200.
QString OwnRemoteView::Program() const
{
    return QStringLiteral("fieldapp%1").arg(m_Display, 5, 10, QLatin1Char('0'));
}

// An empty server or display stands for this object's own; the program name is its own in either
// case.
void OwnRemoteView::Hand(QProcessEnvironment &environment, const QString &server, const QString &display) const
{
    environment.insert(QStringLiteral("AGTERM_REMOTE_VIEW_PROGRAM"), Program());
    environment.insert(QStringLiteral("AGTERM_REMOTE_VIEW_SERVER"), server.isEmpty() ? Server() : server);
    environment.insert(QStringLiteral("AGTERM_REMOTE_VIEW_DISPLAY"), display.isEmpty() ? Display() : display);
}

QString StartDisplay(QProcess &server, const QSize &screen)
{
    const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    // With -displayfd the server picks a free display number itself and writes it to standard
    // output once it accepts clients; -noreset keeps it from resetting when its last client
    // leaves.
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                          QStringLiteral("-screen"), QStringLiteral("0"), size,
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted(30000))
        return QString();
    QByteArray number;
    const bool named = WaitUntil(
        [&] {
            server.waitForReadyRead(100);
            number += server.readAllStandardOutput();
            // The number may arrive in pieces, so only the newline shows it is complete. A server
            // that has ended will send no more, which ends the wait early.
            return number.contains('\n') || server.state() == QProcess::NotRunning;
        },
        30000);
    // The wait also succeeds when the server ended, so the newline is looked for again.
    if (!named || !number.contains('\n'))
        return QString();
    return QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

QStringList LogMessages(const TUserLogAccessor &log, const QString &source)
{
    QStringList messages;
    for (const SUserLogEntry &entry : log.GetEntries()) {
        if (entry.source == source)
            messages.append(entry.message);
    }
    return messages;
}

void SetTimeZone(const char *tz)
{
    setenv("TZ", tz, 1);
    // The C library takes over the changed TZ here. The zone then holds for the whole process
    // until it is set again.
    tzset();
}

// Makes a name GoogleTest accepts, of letters, digits and underscores: "master's rate (low)"
// becomes "masters_rate_low". Descriptions that differ only in punctuation give the same name,
// which GoogleTest refuses within one suite.
std::string CaseName(const char *description)
{
    std::string name;
    bool gap = false;
    for (const char *c = description; *c; ++c) {
        if (*c == '\'')
            continue; // "master's" reads "masters"
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            // The underscore is written only when a further letter or digit follows, so a run of
            // other characters gives one, and none stands at either end.
            if (gap && !name.empty())
                name += '_';
            name += *c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

SystemRootGuard::SystemRootGuard(const QString &root) : m_Saved(qgetenv("AGTERM_SYSROOT"))
{
    // A null root removes the variable, while an empty one sets it to an empty value. The
    // destructor makes the same distinction for the saved value.
    if (root.isNull())
        qunsetenv("AGTERM_SYSROOT");
    else
        qputenv("AGTERM_SYSROOT", root.toLocal8Bit());
}

SystemRootGuard::~SystemRootGuard()
{
    if (m_Saved.isNull())
        qunsetenv("AGTERM_SYSROOT");
    else
        qputenv("AGTERM_SYSROOT", m_Saved);
}

QString StickOf(const QString &sysroot)
{
    // cleanPath drops doubled slashes: the root "/tmp/a/" gives "/tmp/a/media/usb".
    return QDir::cleanPath(sysroot + QStringLiteral("/media/usb"));
}

void HandDriveGuard(QProcessEnvironment &environment, const QStringList &drives)
{
    const QString guard = QString::fromLocal8Bit(TestPath("DriveGuard"));
    const QString preload = environment.value(QStringLiteral("LD_PRELOAD"));
    // Libraries already preloaded stay in the list, after the guard.
    environment.insert(QStringLiteral("LD_PRELOAD"), preload.isEmpty() ? guard : guard + QLatin1Char(':') + preload);
    environment.insert(QStringLiteral("AGTERM_WATCHED_DRIVES"), drives.join(QLatin1Char(':')));
}

DriveWatch::DriveWatch(const QStringList &drives)
{
    agterm_drive_guard_watch(QFile::encodeName(drives.join(QLatin1Char(':'))).constData());
}

DriveWatch::~DriveWatch()
{
    agterm_drive_guard_watch(nullptr);
}

OwnHand::OwnHand()
{
    agterm_drive_guard_own_hand(1);
}

OwnHand::~OwnHand()
{
    agterm_drive_guard_own_hand(0);
}

DriveSpaceGuard::DriveSpaceGuard() : m_Saved(qgetenv("AGTERM_DRIVE_SPACE"))
{
    qputenv("AGTERM_DRIVE_SPACE", ConsoleDriveSpace.toLatin1());
}

DriveSpaceGuard::~DriveSpaceGuard()
{
    if (m_Saved.isNull())
        qunsetenv("AGTERM_DRIVE_SPACE");
    else
        qputenv("AGTERM_DRIVE_SPACE", m_Saved);
}

namespace {

// Messages may come from any thread, so the list is touched only under this mutex.
QMutex g_WarningsMutex;
QStringList g_Warnings;
// There is one place for the earlier handler, so only one WarningLog may live at a time: a second
// would store KeepWarning here and lose the real one.
QtMessageHandler g_PreviousHandler = nullptr;

void KeepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Messages of the other types are dropped, not passed on to the earlier handler.
    if (type != QtWarningMsg)
        return;
    QMutexLocker locker(&g_WarningsMutex);
    g_Warnings.append(message);
}

} // namespace

WarningLog::WarningLog()
{
    Clear();
    g_PreviousHandler = qInstallMessageHandler(KeepWarning);
}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(g_PreviousHandler);
}

QStringList WarningLog::Warnings() const
{
    QMutexLocker locker(&g_WarningsMutex);
    return g_Warnings;
}

void WarningLog::Clear()
{
    QMutexLocker locker(&g_WarningsMutex);
    g_Warnings.clear();
}

namespace ThreadHeap {
namespace {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AGTERM_THREAD_HEAP 1
// The blocks the tracked thread took, by address, in a table of fixed size: a hook may not
// allocate. Linear probing with backward-shift removal, under a spin lock (a free on any
// thread looks the block up).
constexpr size_t TableSize = size_t(1) << 18;
// An address of 0 marks a free slot.
struct SBlock
{
    uintptr_t address;
    size_t size;
};
SBlock g_Blocks[TableSize];
// Read without the lock by every free: most frees are of no block of the thread's.
std::atomic<size_t> g_Count {0};
qint64 g_Held = 0;
std::atomic_flag g_Lock = ATOMIC_FLAG_INIT;
std::atomic<bool> g_Tracking {false};
pthread_t g_Thread;

// Nothing may allocate while this is held: on the tracked thread the allocation would call the
// hook, which would spin on the same lock forever.
struct SLock
{
    SLock()
    {
        while (g_Lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~SLock() { g_Lock.clear(std::memory_order_release); }
};

size_t Slot(uintptr_t address)
{
    // The mask keeps the result below TableSize, which works because that is a power of two.
    // Blocks that share a slot are told apart by probing.
    return size_t((address >> 4) * 0x9E3779B97F4A7C15ull) & (TableSize - 1);
}

void OnAllocated(const volatile void *pointer, size_t size)
{
    // g_Thread is compared only after g_Tracking reads true, as TrackCurrentThread writes the
    // thread first and the flag last.
    if (!pointer || !g_Tracking.load(std::memory_order_acquire) || !pthread_equal(pthread_self(), g_Thread))
        return;
    SLock lock;
    // A full table would miss frees: the count then only grows, which fails a bound, never
    // passes one wrongly.
    g_Held += qint64(size);
    // One slot always stays free, since the probing loops end only at a free slot or a match.
    if (g_Count + 1 >= TableSize)
        return;
    size_t slot = Slot(uintptr_t(pointer));
    while (g_Blocks[slot].address)
        slot = (slot + 1) & (TableSize - 1);
    g_Blocks[slot] = {uintptr_t(pointer), size};
    ++g_Count;
}

void OnFreed(const volatile void *pointer)
{
    if (!pointer || g_Count.load(std::memory_order_relaxed) == 0)
        return;
    SLock lock;
    size_t slot = Slot(uintptr_t(pointer));
    while (g_Blocks[slot].address && g_Blocks[slot].address != uintptr_t(pointer))
        slot = (slot + 1) & (TableSize - 1);
    // The probe met a free slot: the block was taken by another thread or before tracking began,
    // and was never counted.
    if (!g_Blocks[slot].address)
        return;
    g_Held -= qint64(g_Blocks[slot].size);
    --g_Count;
    // The blocks after it in its run move up, so that a look-up never meets a hole.
    for (size_t next = (slot + 1) & (TableSize - 1); g_Blocks[next].address; next = (next + 1) & (TableSize - 1)) {
        const size_t home = Slot(g_Blocks[next].address);
        // True when the entry's home lies after the hole, up to its present place: it is still
        // found and stays. With the hole at 5 and an entry at 6, home 6 stays, while home 5 moves
        // into the hole. The second form is for a run that wraps: with the hole in the last slot
        // and an entry at 0, home 0 stays.
        const bool between = slot <= next ? (slot < home && home <= next) : (slot < home || home <= next);
        if (between)
            continue;
        g_Blocks[slot] = g_Blocks[next];
        // The moved entry leaves a hole of its own, which the rest of the run may fill in turn.
        slot = next;
    }
    g_Blocks[slot] = {0, 0};
}
#endif
#endif
} // namespace

// Where this is false, Held gives 0 whatever the thread takes, so a bound on it proves nothing.
bool Available()
{
#ifdef AGTERM_THREAD_HEAP
    return true;
#else
    return false;
#endif
}

void TrackCurrentThread()
{
#ifdef AGTERM_THREAD_HEAP
    // The sanitizer takes a few hooks for the process's life and never lets one go.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnAllocated, &OnFreed) != 0;
    if (!installed)
        return;
    // Off while the table is emptied and the thread changes. Counting starts from zero: blocks the
    // thread took earlier are unknown, and freeing them does not lower the figure.
    g_Tracking = false;
    {
        SLock lock;
        std::fill(std::begin(g_Blocks), std::end(g_Blocks), SBlock {0, 0});
        g_Count = 0;
        g_Held = 0;
        g_Thread = pthread_self();
    }
    g_Tracking = true;
#endif
}

void StopTracking()
{
#ifdef AGTERM_THREAD_HEAP
    // Only new blocks stop counting. OnFreed does not look at the flag, so blocks already in the
    // table still lower Held when they are freed.
    g_Tracking = false;
#endif
}

qint64 Held()
{
#ifdef AGTERM_THREAD_HEAP
    SLock lock;
    return g_Held;
#else
    return 0;
#endif
}
} // namespace ThreadHeap

// Under AddressSanitizer this is the bytes its allocator has handed out; otherwise it is the
// resident memory of the whole process, code and stacks included. Compare only figures from the
// same build.
qint64 HeapBytes()
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    return qint64(__sanitizer_get_current_allocated_bytes());
#endif
#endif
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages: 2500 pages of 4096 bytes give 10240000. An
    // unreadable or short file gives 0.
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

} // namespace TestSupport
