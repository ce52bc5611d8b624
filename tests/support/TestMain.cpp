#include "DriveGuard.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include "TQueue.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Some test programs load plug-ins by file name, which the dynamic loader looks up on the
// library path it read when the program started. ctest gives them that path; a program
// started by hand (or by test discovery) starts itself again with the same path.
void JoinTheLibraryPathOfCtest(char **argv)
{
    const QByteArray own =
        "LibraryPath/" + QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', -1).toUtf8();
    QByteArrayList path = qgetenv("LD_LIBRARY_PATH").split(':');
    path.removeAll(QByteArray());
    bool joined = false;
    for (const QByteArray &name : {QByteArray("LibraryPath"), own}) {
        if (!TestSupport::HasTestPath(name.constData()))
            continue;
        const QByteArray folder = TestSupport::TestPath(name.constData());
        if (!path.contains(folder)) {
            path.prepend(folder);
            joined = true;
        }
    }
    if (!joined)
        return;
    qputenv("LD_LIBRARY_PATH", path.join(':'));
    execv("/proc/self/exe", argv);
}

// The console keeps a coordinator's queue registered for the rest of the process, since
// it has one central controller a process. A test's controller is gone when the test
// ends: its queues go too, so that the next test's controller makes its own rather than
// finding the names taken, and no later post waits on a full queue that nothing reads.
class TQueuesEndWithTheirTest : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QList<unsigned int> left;
        {
            QMutexLocker lock(&TQueue::GlobalMutex);
            left = TQueue::GlobalQueueIdMap.keys();
        }
        for (unsigned int id : left)
            TQueue::DestroyQueue(id);
    }
};

// Fails the test that changed the machine outside its own folders: a device of the host's
// /dev removed, replaced or added, or an entry of the host's temporary folder made. The
// program's own temporary files go to a folder of its own inside the host's (TMPDIR points
// there), gone at its end, so that what a test makes in the host's folder is a path it
// named itself. On a shared machine other programs make and remove entries there all the
// time: an entry counts as the program's when its group is the one the program runs under,
// a group of its own where it may take one (as root, as CI runs), which every process it
// starts inherits. Without that group only the devices are watched.
class THostGuard : public ::testing::EmptyTestEventListener
{
public:
    struct SEntry
    {
        ino_t inode;
        unsigned char type;
    };
    using TListing = std::map<std::string, SEntry>;

    // False where the program is one that a test program started (a death test's, a
    // console's): its parent's guard watches it.
    bool Start()
    {
        if (qEnvironmentVariableIsSet("AGTERM_TEST_OWN_TEMP"))
            return false;
        const QByteArray given = qgetenv("TMPDIR");
        m_HostTemp = given.isEmpty() ? std::string("/tmp") : std::string(given.constData());
        RemoveFoldersOfEndedPrograms();
        // A group that no other program has, which the folder below takes too.
        if (::geteuid() == 0) {
            const gid_t group = GroupBase + gid_t(::getpid());
            if (::setgid(group) == 0)
                m_Group = group;
        }
        // A short name: some tests' paths must fit the limits of the file server's names.
        std::string pattern = m_HostTemp + "/agt-XXXXXX";
        if (!::mkdtemp(&pattern[0])) {
            std::fprintf(stderr, "no temporary folder of the tests' own in %s: the host's is used\n", m_HostTemp.c_str());
            return false;
        }
        m_OwnTemp = pattern;
        // Passable to other users, as the host's is (a test's caller of another user reaches
        // a socket of a test's folder that the test opened to it), yet not listed to them.
        ::chmod(m_OwnTemp.c_str(), 0711);
        qputenv("TMPDIR", QByteArray(m_OwnTemp.c_str()));
        qputenv("AGTERM_TEST_OWN_TEMP", QByteArray(m_OwnTemp.c_str()));
        m_Devices = List("/dev");
        m_Temp = List(m_HostTemp);
        m_InitialTemp = m_Temp;
        return true;
    }

    // What the program left outside its folders at its end, the displays' locks too; its
    // own temporary folder goes.
    QStringList Finish()
    {
        const QStringList left = Changes(false);
        if (!m_OwnTemp.empty())
            QDir(QString::fromStdString(m_OwnTemp)).removeRecursively();
        return left;
    }

private:
    // The group of the program's own: its process id, far above the system's groups.
    static constexpr gid_t GroupBase = 0x40000000u;

    // A program that was killed (a time-out of ctest's) could not remove its folder: the next
    // one does, once the process its group names is gone.
    void RemoveFoldersOfEndedPrograms() const
    {
        static const QRegularExpression own(QStringLiteral("^agt-[A-Za-z0-9]{6}$"));
        for (const auto &[name, entry] : List(m_HostTemp)) {
            if (entry.type != DT_DIR || !own.match(QString::fromStdString(name)).hasMatch())
                continue;
            const std::string folder = m_HostTemp + "/" + name;
            struct stat status {};
            if (::lstat(folder.c_str(), &status) != 0 || status.st_gid <= GroupBase)
                continue;
            if (::kill(pid_t(status.st_gid - GroupBase), 0) != 0 && errno == ESRCH)
                QDir(QString::fromStdString(folder)).removeRecursively();
        }
    }

    static TListing List(const std::string &folder)
    {
        TListing listing;
        DIR *directory = ::opendir(folder.c_str());
        if (!directory)
            return listing;
        while (const dirent *entry = ::readdir(directory)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                listing[name] = {entry->d_ino, entry->d_type};
        }
        ::closedir(directory);
        return listing;
    }

    bool Ours(const std::string &path) const
    {
        struct stat status {};
        return m_Group != gid_t(-1) && ::lstat(path.c_str(), &status) == 0 && status.st_gid == m_Group;
    }

    // What a server the tests start keeps in the host's folder while it runs, by its own
    // convention, past the test that started it: an X server's lock (a test's display, or the
    // remote view's display number the program holds, TestSupport::OwnRemoteView), a
    // session bus's socket (a console session's).
    static bool IsServersWhileItRuns(const std::string &name, unsigned char type)
    {
        static const QRegularExpression lock(QStringLiteral("^\\.X[0-9]+-lock$"));
        static const QRegularExpression bus(QStringLiteral("^dbus-[A-Za-z0-9]+$"));
        const QString text = QString::fromStdString(name);
        return lock.match(text).hasMatch() || (type == DT_SOCK && bus.match(text).hasMatch());
    }

    QStringList Changes(bool whileRunning)
    {
        QStringList changes;
        const TListing devices = List("/dev");
        for (const auto &[name, entry] : m_Devices) {
            const auto now = devices.find(name);
            if (now == devices.end())
                changes << QStringLiteral("/dev/%1 removed").arg(QString::fromStdString(name));
            else if (now->second.inode != entry.inode || now->second.type != entry.type)
                changes << QStringLiteral("/dev/%1 replaced").arg(QString::fromStdString(name));
        }
        for (const auto &[name, entry] : devices) {
            if (!m_Devices.count(name) && Ours("/dev/" + name))
                changes << QStringLiteral("/dev/%1 made").arg(QString::fromStdString(name));
        }
        m_Devices = devices;
        const TListing temp = List(m_HostTemp);
        for (const auto &[name, entry] : temp) {
            if (m_HostTemp + "/" + name == m_OwnTemp || name == ".X11-unix")
                continue;
            // Told at the end, if it stays.
            const bool servers = IsServersWhileItRuns(name, entry.type);
            if (servers && whileRunning)
                continue;
            const TListing &before = servers ? m_InitialTemp : m_Temp;
            const auto was = before.find(name);
            if (was != before.end() && was->second.inode == entry.inode)
                continue;
            if (Ours(m_HostTemp + "/" + name))
                changes << QStringLiteral("%1/%2 made in the host's temporary folder")
                               .arg(QString::fromStdString(m_HostTemp), QString::fromStdString(name));
        }
        m_Temp = temp;
        return changes;
    }

    // A test that set TMPDIR for itself and unset it at its end would send the next ones'
    // temporary files to the host's folder.
    void OnTestStart(const ::testing::TestInfo &) override { qputenv("TMPDIR", QByteArray(m_OwnTemp.c_str())); }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        for (const QString &change : Changes(true))
            ADD_FAILURE() << "the test changed the machine outside its own folders: " << change.toStdString();
    }

    std::string m_HostTemp;
    std::string m_OwnTemp;
    gid_t m_Group = gid_t(-1);
    TListing m_Devices;
    TListing m_Temp;
    TListing m_InitialTemp;
};

// GoogleTest reads the part of the program to run from the environment before it sets up
// the environments, so that the children of the tests no longer see it.
class TOnePartOnly : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
    }
};

} // namespace

namespace {

double Seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// The processor time of this program and of the consoles and helpers it started, one line
// to the test command's log (AGTERM_TEST_CPU_LOG): on two cores the suite's length is its
// processor time, and the wall time of a test says little of it.
void LogProcessorTime(const std::string &name)
{
    const char *log = std::getenv("AGTERM_TEST_CPU_LOG");
    if (!log || !*log)
        return;
    rusage self {};
    rusage children {};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    const double seconds = Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime)
        + Seconds(children.ru_stime);
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%.1f %s\n", seconds, name.c_str());
    // One write of a short line with O_APPEND: the programs running side by side never
    // interleave within a line.
    const int file = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0 || length <= 0)
        return;
    if (::write(file, line, std::size_t(std::min<int>(length, int(sizeof line) - 1))) < 0) {
        // Only a figure of the test command's summary is lost.
    }
    ::close(file);
}

} // namespace

int main(int argc, char **argv)
{
    JoinTheLibraryPathOfCtest(argv);
    std::string programName = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString() : "";
    if (const char *part = std::getenv("GTEST_SHARD_INDEX"))
        programName += std::string(" part ") + part;
    // Every stick a test hands the console through its system root is watched while it
    // is handed, whether the test thought of it or not.
    agterm_drive_guard_follow_system_root();
    // Before anything makes a temporary file or starts a process.
    auto *guard = new THostGuard;
    const bool guarded = guard->Start();
    // Test discovery runs the executable outside ctest's environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Nothing the tests build or start looks at the remote view's fixed endpoints, where
    // another program or another test program's console may serve. A program that a test
    // program starts (a death test's) keeps the endpoints it was handed.
    std::unique_ptr<TestSupport::OwnRemoteView> remoteView;
    if (!qEnvironmentVariableIsSet("AGTERM_REMOTE_VIEW_SERVER")) {
        remoteView = std::make_unique<TestSupport::OwnRemoteView>();
        if (remoteView->IsValid()) {
            qputenv("AGTERM_REMOTE_VIEW_SERVER", remoteView->Server().toLatin1());
            qputenv("AGTERM_REMOTE_VIEW_DISPLAY", remoteView->Display().toLatin1());
        } else {
            std::fprintf(stderr, "no remote-view port and display of the tests' own: the fixed ones stay\n");
        }
    }

    ::testing::InitGoogleTest(&argc, argv);
    // A program run in parts takes its part once, as it starts its tests; a test that runs
    // this program again (in a namespace of its own, with a filter) wants all it names.
    ::testing::AddGlobalTestEnvironment(new TOnePartOnly);
    ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new TQueuesEndWithTheirTest);
    // Last, so that its test's end comes first, before the printer's: a test it fails is
    // printed as failed.
    if (guarded)
        listeners.Append(guard);
    else
        delete guard;
    int status = 0;
    {
        QApplication application(argc, argv);
        status = RUN_ALL_TESTS();
    }
    const std::string filter = ::testing::GTEST_FLAG(filter);
    LogProcessorTime(filter == "*" ? programName : programName + " " + filter);
    remoteView.reset();
    if (guarded) {
        const QStringList left = guard->Finish();
        for (const QString &change : left)
            std::fprintf(stderr, "the test program left the machine changed outside its own folders: %s\n",
                         qPrintable(change));
        if (!left.isEmpty() && status == 0)
            status = 1;
    }
    return status;
}
