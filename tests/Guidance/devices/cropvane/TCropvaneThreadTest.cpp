/*
 * Drives the Cropvane thread against a scripted loopback HTTP service and checks the requests it
 * sends, the signals it emits and the files it leaves on a temporary drive. Answers are queued in
 * the order the thread will ask for them, because one run sends several requests. A signal record
 * has to exist before the run whose signals it counts, and the test then waits on a signal, a file
 * or a request count. LogIn leaves two requests in the server's log, so later checks often start
 * at the third. The last two tests check the link ID in a network namespace with a single
 * interface.
 */
#include "TCropvaneThread.h"

#include "SignalRecord.h"
#include "TConfigManager.h"
#include "TCropvane.h"
#include "TLoopbackHttpServer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QNetworkInterface>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using TAnswer = TLoopbackHttpServer::TAnswer;
using TTree = QMap<QString, QByteArray>;

// Every file below folder by its relative path, with its bytes.
TTree TreeOf(const QString &folder)
{
    TTree tree;
    // Hidden files are listed too, so a stray dot file makes a comparison fail. Folders are not
    // entries of their own, so an empty or absent folder gives an empty tree.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(folder).relativeFilePath(path), TestSupport::ReadFile(path));
    }
    return tree;
}

// The real service's run: the thread on its own, the service on the loopback address in
// this thread, an internal drive of its own.
class TCropvaneThreadTest : public ::testing::Test
{
protected:
    TCropvaneThreadTest()
    {
        // The drive, the address and the configuration are set before the thread starts, so its
        // first slot already finds them. They are process-wide, which is why each test sets them
        // afresh.
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        TCropvane::BaseUrl = m_Server.Url();
        ConfigManager = &m_Config;
        m_Config.SetParam(EParamID(14379), QStringLiteral("farmer"), false);
        // The plus and the ampersand have a meaning in form data: sent unescaped, the plus would
        // be read as a blank and the ampersand would end the field.
        m_Config.SetParam(EParamID(14380), QStringLiteral("p+w&rd"), false);
        m_Thread.start();
    }
    ~TCropvaneThreadTest() override
    {
        // The thread must have ended before the global pointer is cleared and the members go,
        // because a slot still running could use the configuration or the drive.
        m_Thread.Stop();
        m_Thread.wait();
        ConfigManager = nullptr;
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    // Only queues the call and returns at once, so a test has to wait for its effect. The slot is
    // looked up by name at run time, so the text must match the declared name, and slots with an
    // argument are invoked with Q_ARG instead.
    void Invoke(const char *slot) { QMetaObject::invokeMethod(&m_Thread, slot, Qt::QueuedConnection); }

    // Waits until everything queued to the thread so far has run and its signals arrived.
    void Settle()
    {
        // Calls queued to one object run in the order they were posted, so once this flag is set
        // the slots queued earlier have returned. It is atomic because one thread sets it while
        // another polls it.
        std::atomic<bool> done {false};
        QMetaObject::invokeMethod(&m_Thread, [&done] { done = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(TestSupport::WaitUntil([&done] { return done.load(); }));
        // Signals emitted by those slots wait in this thread's queue until its events are
        // processed. Without this step a record could still miss them.
        QCoreApplication::processEvents();
    }

    // A download's unpacking is measured before it is refused: on two loaded cores the 300 MiB
    // of zeros took over half a minute to count.
    static bool WaitFor(const TestSupport::SignalRecord &spy, int count)
    {
        // Stops waiting at count or more, within three minutes. It does not prove the exact
        // number, so tests that care compare count() afterwards.
        return TestSupport::WaitUntil([&] { return spy.count() >= count; }, 180000);
    }

    // The default gives two locations, so index 0 stands for L1 and index 1 for L2 in the upload
    // tests. The function returns void because gtest's ASSERT macros need that.
    void LogIn(const QByteArray &locations = "<locations><location id=\"L1\">North</location>"
                                             "<location id=\"L2\">South</location></locations>")
    {
        TestSupport::SignalRecord loggedIn(&m_Thread, &TCropvaneThread::LoggedIn);
        // The first answer serves validateLogin and the second getUserLocations. Swapped, the
        // login would be given the location list.
        m_Server.AnswerXml("<reply><status>ok</status><userguid>G-1</userguid></reply>");
        m_Server.AnswerXml(locations);
        Invoke("OnLoginAndGetLocationList");
        ASSERT_TRUE(WaitFor(loggedIn, 1));
        // Lets the login's own idle signal arrive now. Otherwise a record made right after this
        // call could count it and end the test's wait before its run had begun.
        Settle();
    }

    // A gzip-compressed tar archive of the files, made by the system's tar.
    // An archive of files of that size each, holes only on the disk here (truncate's size).
    QByteArray SizedArchive(const QString &name, const QString &size, const QStringList &options, int members = 1)
    {
        const QString folder = m_Work.path() + "/" + name;
        QDir().mkpath(folder);
        QStringList files;
        // Members are named after the archive and their index: two members of "pair" become
        // pair-0.bin and pair-1.bin.
        for (int i = 0; i < members; ++i)
            files << QStringLiteral("%1-%2.bin").arg(name).arg(i);
        QStringList truncate {"-s", size};
        for (const QString &file : files)
            truncate << folder + "/" + file;
        // An empty result marks a failure here, and the caller has to check for it.
        if (QProcess::execute("truncate", truncate) != 0)
            return QByteArray();
        QProcess tar;
        // The options stand before the file names. With -S tar stores holes as a map instead of
        // zeros, so a 10 GiB member needs hardly any archive space; without it the zeros are read
        // and compressed.
        tar.start("tar", QStringList {"-czf", m_Work.path() + "/" + name + ".tgz", "-C", folder} + options + files);
        tar.waitForFinished(120000);
        QDir(folder).removeRecursively();
        return TestSupport::ReadFile(m_Work.path() + "/" + name + ".tgz");
    }
    QByteArray Archive(const TTree &files, const QStringList &extraArguments = {})
    {
        // The counter gives every call its own source folder, src1, src2 and so on, so files of
        // one archive cannot slip into the next. The archive is written beside that folder, not
        // into it.
        static int count = 0;
        const QString source = m_Work.path() + QStringLiteral("/src%1").arg(++count);
        for (auto it = files.begin(); it != files.end(); ++it)
            EXPECT_TRUE(TestSupport::WriteFile(source + "/" + it.key(), it.value()));
        const QString archive = source + ".tgz";
        QProcess tar;
        tar.start("tar", QStringList {"-czf", archive, "-C", source} + extraArguments + files.keys());
        // EXPECT is used rather than ASSERT because the function returns a value. A failure is
        // recorded and the call still hands back whatever was written.
        EXPECT_TRUE(tar.waitForFinished(30000));
        EXPECT_EQ(tar.exitCode(), 0) << tar.readAllStandardError().data();
        return TestSupport::ReadFile(archive);
    }

    static TAnswer Download(const QByteArray &bytes, bool intact = true)
    {
        TAnswer answer;
        const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
        // The damaged variant keeps the 32 digits of an MD5 in hex, so the header is well formed
        // and just its value disagrees with the body.
        answer.headers << qMakePair(QByteArray("X-Checksum"), intact ? md5 : QByteArray(32, '0'));
        answer.body = bytes;
        return answer;
    }

    QStringList Statuses() const
    {
        // Keeps the order in which the service received the reports and covers the whole test, so
        // a test with several runs looks at the last entry.
        QStringList statuses;
        for (const auto &request : m_Server.Requests()) {
            if (request.Item("method") == "updateFileStatus")
                statuses << request.Item("status");
        }
        return statuses;
    }

    QString Folder(const char *name) const { return m_Drive.path() + "/Cropvane/" + name; }

    // Members are destroyed in reverse order, so the thread object goes first and the two folders
    // last. Keep the thread below what it uses.
    QTemporaryDir m_Drive;
    QTemporaryDir m_Work;
    TLoopbackHttpServer m_Server;
    TConfigManager m_Config;
    TCropvaneThread m_Thread;
};

TEST_F(TCropvaneThreadTest, ALoginWithLocationsLogsInOnTheCropvaneThread)
{
    TestSupport::SignalRecord busy(&m_Thread, &TCropvaneThread::CropvaneThreadIsBusy);
    TestSupport::SignalRecord idle(&m_Thread, &TCropvaneThread::CropvaneThreadIsIdle);
    LogIn();
    EXPECT_TRUE(TestSupport::RunningThreadNames().contains("Cropvane"));
    EXPECT_TRUE(m_Thread.IsLoggedIn());
    ASSERT_EQ(m_Thread.GetLocationCount(), 2);
    EXPECT_EQ(m_Thread.GetLocationName(1), "South");
    // Index 2 is one past the last of the two locations and gives an empty name.
    EXPECT_EQ(m_Thread.GetLocationName(2), "");
    // The two requests of a login count as one run, with one busy and one idle signal.
    EXPECT_EQ(busy.count(), 1);
    EXPECT_EQ(idle.count(), 1);
    EXPECT_EQ(m_Server.Methods(), (QStringList {"validateLogin", "getUserLocations"}));
    const auto login = m_Server.Requests().first();
    EXPECT_EQ(login.Item("username"), "farmer");
    EXPECT_EQ(login.Item("password"), "p+w&rd");
    EXPECT_EQ(login.Item("linkID"), TCropvaneThread::GetLinkID());
}

TEST_F(TCropvaneThreadTest, AFailedLoginEndsIdleWithItsReason)
{
    // The first reply carries its own message, which is passed on. The second has a good status
    // but no user GUID, so it is no login either, and the fixed text is reported.
    const struct
    {
        const char *name;
        QByteArray reply;
        const char *failure;
    } cases[] = {
        {"refused by the service", "<r><status>error</status><message>Unknown user</message></r>", "Unknown user"},
        {"neither user nor error", "<status>ok</status>", "Login failed"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        TestSupport::SignalRecord failed(&m_Thread, &TCropvaneThread::RequestFailed);
        TestSupport::SignalRecord idle(&m_Thread, &TCropvaneThread::CropvaneThreadIsIdle);
        m_Server.AnswerXml(test.reply);
        Invoke("OnLoginAndGetLocationList");
        // Waits for idle rather than for the failure, so the test also proves that a refused login
        // ends its run.
        ASSERT_TRUE(WaitFor(idle, 1));
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), test.failure);
        EXPECT_FALSE(m_Thread.IsLoggedIn());
    }
}

TEST_F(TCropvaneThreadTest, ADownloadRunUnpacksTheGoodArchivesAndReportsTheBadOne)
{
    LogIn();
    // The length is given because the data begins with a zero byte; taken as a plain C string it
    // would be empty. The five bytes are 0, 1, 2, a blank and an ampersand.
    const TTree first {{"job1/a.txt", "first job"}, {"job1/data.bin", QByteArray("\0\1\2 &", 5)}};
    // The third adds to the first one's folder.
    const TTree third {{"job1/b.txt", "added to the first job"}, {"job3/b.txt", "third job"}};
    m_Server.AnswerXml("<files><file guid=\"g1\" name=\"one.tgz\"/><file guid=\"g2\" name=\"two.tgz\"/>"
                       "<file guid=\"g3\" name=\"x/three.tgz\"/></files>");
    // Each listed file takes two answers, one for the download and one for the status report. The
    // report is sent for the bad file too, so its answer must stay in the sequence.
    m_Server.Answer(Download(Archive(first)));
    m_Server.AnswerXml("<status>ok</status>");
    m_Server.Answer(Download(Archive({{"job2/c.txt", "second"}}), false));
    m_Server.AnswerXml("<status>ok</status>");
    m_Server.Answer(Download(Archive(third)));
    m_Server.AnswerXml("<status>ok</status>");

    TestSupport::SignalRecord finished(&m_Thread, &TCropvaneThread::NewFilesDownloaded);
    TestSupport::SignalRecord failed(&m_Thread, &TCropvaneThread::DownloadFileFailed);
    Invoke("OnTimeout");
    ASSERT_TRUE(WaitFor(finished, 1));
    // The first argument counts the files unpacked and the second those listed: three listed, one
    // with a wrong checksum, gives 2 and 3.
    EXPECT_EQ(finished.at(0).at(0).toInt(), 2);
    EXPECT_EQ(finished.at(0).at(1).toInt(), 3);
    EXPECT_EQ(Statuses(), (QStringList {"true", "false", "true"}));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), Folder("TempDownloads") + "/two.tgz");
    EXPECT_EQ(failed.at(0).at(1).toString(), "two.tgz : MD5 checksum mismatch");

    // The merged tree holds four files: three under job1 and one under job3. Comparing whole trees
    // also proves that nothing of job2 was unpacked and that the third archive left the first
    // one's files alone.
    TTree expected = first;
    expected.insert(third);
    EXPECT_EQ(TreeOf(Folder("Downloads")), expected);
    EXPECT_FALSE(QFile::exists(Folder("TempDownloads") + "/one.tgz"));
    EXPECT_FALSE(QFile::exists(Folder("TempDownloads") + "/three.tgz"));
}

TEST_F(TCropvaneThreadTest, AnArchiveReachingOutsideItsFolderIsRefused)
{
    LogIn();
    // The transforms rename members inside the archive: a.txt becomes ../a.txt in the first case
    // and an absolute path in the work folder in the second. -P is needed because tar otherwise
    // strips such prefixes when it writes the archive.
    const struct
    {
        const char *name;
        // Filled while the table is built, so the archives of all cases exist before the first one
        // is served.
        QByteArray archive;
    } cases[] = {
        {"parent member", Archive({{"a.txt", "escape"}}, {"-P", "--transform", "s,^,../,"})},
        {"absolute member", Archive({{"a.txt", "absolute"}}, {"-P", "--transform", "s,^," + m_Work.path() + "/,"})},
        {"link member", [&] {
             // Tar stores a symbolic link as a link, not as the content of its target, so the
             // member points outside the folder although its own name is harmless.
             QDir().mkpath(m_Work.path() + "/linked");
             QFile::link("/etc/hostname", m_Work.path() + "/linked/host");
             QProcess tar;
             tar.start("tar", {"-czf", m_Work.path() + "/linked.tgz", "-C", m_Work.path() + "/linked", "host"});
             tar.waitForFinished(30000);
             return TestSupport::ReadFile(m_Work.path() + "/linked.tgz");
         }()},
        // A listing with the owner's name cut into fields used to hide the name after it.
        {"parent member behind an owner of blanks",
         Archive({{"a.txt", "hidden"}, {"b.txt", "plain"}},
                 {"--owner=a b c d e f:0", "-P", "--transform", "s,^a,../a,"})},
        {"hard link member", [&] {
             // Both names share one inode. Tar writes one.txt as a normal file and two.txt as a
             // hard link to it, which is the member under test.
             const QString folder = m_Work.path() + "/hard";
             EXPECT_TRUE(TestSupport::WriteFile(folder + "/one.txt", "one"));
             EXPECT_EQ(::link(QFile::encodeName(folder + "/one.txt"), QFile::encodeName(folder + "/two.txt")), 0);
             QProcess tar;
             tar.start("tar", {"-czf", m_Work.path() + "/hard.tgz", "-C", folder, "one.txt", "two.txt"});
             tar.waitForFinished(30000);
             return TestSupport::ReadFile(m_Work.path() + "/hard.tgz");
         }()},
        {"pipe member", [&] {
             // A pipe is neither a file, a folder nor a link. Tar records it without opening it,
             // so making the archive does not block.
             const QString folder = m_Work.path() + "/pipe";
             QDir().mkpath(folder);
             EXPECT_EQ(::mkfifo(QFile::encodeName(folder + "/fifo"), 0600), 0);
             QProcess tar;
             tar.start("tar", {"-czf", m_Work.path() + "/pipe.tgz", "-C", folder, "fifo"});
             tar.waitForFinished(30000);
             return TestSupport::ReadFile(m_Work.path() + "/pipe.tgz");
         }()},
        // Small downloads that unpack to far more than any maps: a sparse member of 10 GiB and
        // 300 MiB of zeros.
        {"sparse member of 10 GiB", SizedArchive("huge", "10G", {"-S"})},
        {"member of 300 MiB of zeros", SizedArchive("zeros", "300M", {})},
        // Bounded in all, not by member: two of 150 MiB each; and by the count of members.
        {"two sparse members of 150 MiB", SizedArchive("pair", "150M", {"-S"}, 2)},
        {"10,001 empty members", SizedArchive("many", "0", {}, 10001)},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // An archive that could not be made is empty and might be refused for that alone, which
        // would prove nothing about the case.
        ASSERT_FALSE(test.archive.isEmpty());
        m_Server.AnswerXml("<files><file guid=\"g\" name=\"evil.tgz\"/></files>");
        // The checksum is right, so the refusal has to come from the unpacking and not from the
        // comparison before it.
        m_Server.Answer(Download(test.archive));
        m_Server.AnswerXml("<status>ok</status>");
        TestSupport::SignalRecord finished(&m_Thread, &TCropvaneThread::NewFilesDownloaded);
        TestSupport::SignalRecord failed(&m_Thread, &TCropvaneThread::DownloadFileFailed);
        Invoke("OnTimeout");
        ASSERT_TRUE(WaitFor(finished, 1));
        EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(1).toString(), "Unpacking failed");
        EXPECT_EQ(Statuses().last(), "false");
        // Some archives also hold an ordinary member, such as b.txt or one.txt. The tree must stay
        // empty all the same: one bad member refuses the whole archive.
        EXPECT_TRUE(TreeOf(Folder("Downloads")).isEmpty());
        // One step up from a folder directly under Cropvane is this path, where ../a.txt would
        // land. The next check covers the absolute member.
        EXPECT_FALSE(QFile::exists(Folder("a.txt")));
        EXPECT_FALSE(QFile::exists(m_Work.path() + "/a.txt"));
        EXPECT_FALSE(QFile::exists(Folder("TempDownloads") + "/evil.tgz"));
        // Nothing is left of the folder it was judged in.
        EXPECT_EQ(QDir(m_Drive.path() + "/Cropvane").entryList({"*unpacking*"}, QDir::AllEntries), QStringList());
    }
}

TEST_F(TCropvaneThreadTest, AnUploadRunSendsEveryWaitingArchive)
{
    LogIn();
    const QByteArray job = Archive({{"job/a.txt", "job data"}});
    ASSERT_TRUE(TestSupport::WriteFile(Folder("Uploads") + "/Job 1.zip", job));
    ASSERT_TRUE(TestSupport::WriteFile(Folder("Uploads") + "/Job 2.zip", "second & last"));
    m_Server.AnswerXml("<status>ok</status>");
    m_Server.AnswerXml("<status>ok</status>");

    TestSupport::SignalRecord progress(&m_Thread, &TCropvaneThread::UploadUpdateProgress);
    TestSupport::SignalRecord finished(&m_Thread, &TCropvaneThread::UploadFilesFinished);
    TestSupport::SignalRecord idle(&m_Thread, &TCropvaneThread::CropvaneThreadIsIdle);
    // Index 1 selects the second location, which is why the requests below must carry L2.
    QMetaObject::invokeMethod(&m_Thread, "OnStartUpload", Qt::QueuedConnection, Q_ARG(int, 1));
    ASSERT_TRUE(WaitFor(idle, 1));
    EXPECT_EQ(progress.count(), 2);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(QDir(Folder("Uploads")).isEmpty());

    // Skips the two login requests.
    const auto requests = m_Server.Requests().mid(2);
    ASSERT_EQ(requests.size(), 2);
    QMap<QString, QByteArray> sent;
    for (const auto &request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.Item("location"), "L2");
        const QByteArray body = request.body;
        // The marker is 10 characters long, so the data starts right behind it and runs to the end
        // of the body. This relies on fileData being the last field. Undoing the percent encoding
        // gives back the raw bytes to compare with the archive.
        sent.insert(request.Item("fileName"),
                    QByteArray::fromPercentEncoding(body.mid(body.indexOf("&fileData=") + 10)));
    }
    // Compared as a map, so the order in which the two archives are sent does not matter.
    EXPECT_EQ(sent, (QMap<QString, QByteArray> {{"Job 1.zip", job}, {"Job 2.zip", "second & last"}}));
}

TEST_F(TCropvaneThreadTest, AFailedUploadKeepsItsArchiveForTheNextRun)
{
    LogIn();
    ASSERT_TRUE(TestSupport::WriteFile(Folder("Uploads") + "/Job.zip", "job"));
    TAnswer refused;
    refused.status = 500;
    m_Server.Answer(refused);
    TestSupport::SignalRecord failed(&m_Thread, &TCropvaneThread::RequestFailed);
    QMetaObject::invokeMethod(&m_Thread, "OnStartUpload", Qt::QueuedConnection, Q_ARG(int, 0));
    ASSERT_TRUE(WaitFor(failed, 1));
    EXPECT_EQ(failed.at(0).at(0).toString(), "Error processing request");
    // The archive on disk is what the next run works from, so it may be removed only after the
    // service has accepted it.
    EXPECT_TRUE(QFile::exists(Folder("Uploads") + "/Job.zip"));

    TestSupport::SignalRecord finished(&m_Thread, &TCropvaneThread::UploadFilesFinished);
    m_Server.AnswerXml("<status>ok</status>");
    QMetaObject::invokeMethod(&m_Thread, "OnStartUpload", Qt::QueuedConnection, Q_ARG(int, 0));
    ASSERT_TRUE(WaitFor(finished, 1));
    // Two uploads were sent, the refused one and its repeat; the second run needed no new file and
    // no new login.
    EXPECT_EQ(m_Server.Methods().mid(2), (QStringList {"uploadFile", "uploadFile"}));
    EXPECT_EQ(m_Server.Requests().last().Item("fileName"), "Job.zip");
    EXPECT_FALSE(QFile::exists(Folder("Uploads") + "/Job.zip"));
}

TEST_F(TCropvaneThreadTest, APollWhileTheRequestFlagIsSetSendsNothing)
{
    LogIn();
    m_Thread.SetRequestFlag(true);
    EXPECT_TRUE(m_Thread.GetRequestFlag());
    Invoke("OnTimeout");
    // The flag is cleared through the same queue, so this happens after the first poll and before
    // the second. Clearing it directly from the test could come before the first poll had run.
    QMetaObject::invokeMethod(&m_Thread, [this] { m_Thread.SetRequestFlag(false); }, Qt::QueuedConnection);
    m_Server.AnswerXml("<files/>");
    TestSupport::SignalRecord idle(&m_Thread, &TCropvaneThread::CropvaneThreadIsIdle);
    Invoke("OnTimeout");
    ASSERT_TRUE(WaitFor(idle, 1));
    // Two polls were queued but one request arrived, so the poll made under the flag was dropped
    // and not made up for later.
    EXPECT_EQ(m_Server.Methods().mid(2), QStringList {"getDownloadList"});
}

TEST_F(TCropvaneThreadTest, ALogoutDuringADownloadEndsTheRunAtOnce)
{
    LogIn();
    m_Server.AnswerXml("<files><file guid=\"g1\" name=\"one.tgz\"/><file guid=\"g2\" name=\"two.tgz\"/></files>");
    TAnswer held = Download(Archive({{"a.txt", "a"}}));
    // The answer is withheld until ReleaseHeld, which keeps the download outstanding for as long
    // as the test needs.
    held.mode = TAnswer::Hold;
    m_Server.Answer(held);
    Invoke("OnTimeout");
    // The fourth request is the download, after two for the login and one for the list. Waiting
    // for it makes sure the logout falls into the download and not before it.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Server.RequestCount() == 4; }));

    TestSupport::SignalRecord loggedOut(&m_Thread, &TCropvaneThread::LoggedOut);
    TestSupport::SignalRecord idle(&m_Thread, &TCropvaneThread::CropvaneThreadIsIdle);
    Invoke("OnLogout");
    // Idle must come while the answer is still held, so the logout does not wait for the service.
    ASSERT_TRUE(WaitFor(idle, 1));
    EXPECT_EQ(loggedOut.count(), 1);
    EXPECT_FALSE(m_Thread.IsLoggedIn());

    // The outstanding answer is still taken in; the status that would follow is refused.
    m_Server.ReleaseHeld();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return QFile::exists(Folder("Downloads") + "/a.txt"); }));
    Settle();
    // Neither a status report for the first file nor a download of the second follows, although
    // both were due in this run.
    EXPECT_EQ(m_Server.Methods().mid(2), (QStringList {"getDownloadList", "downloadFile"}));
}

TEST_F(TCropvaneThreadTest, AnAccountWithoutLocationsIsNotLoggedInButPolls)
{
    // The LoggedIn signal still comes, since LogIn waits for it, but IsLoggedIn stays false
    // without a location.
    LogIn("<locations/>");
    EXPECT_FALSE(m_Thread.IsLoggedIn());
    EXPECT_EQ(m_Thread.GetLocationCount(), 0);
    m_Server.AnswerXml("<files/>");
    TestSupport::SignalRecord idle(&m_Thread, &TCropvaneThread::CropvaneThreadIsIdle);
    Invoke("OnTimeout");
    ASSERT_TRUE(WaitFor(idle, 1));
    EXPECT_EQ(m_Server.Methods().last(), "getDownloadList");
}

TEST_F(TCropvaneThreadTest, AStoppedThreadStartsAgain)
{
    LogIn();
    m_Thread.Stop();
    // Stop alone does not say that the thread has ended; wait does, and only then may the state be
    // read and the thread started again.
    m_Thread.wait();
    EXPECT_FALSE(m_Thread.IsLoggedIn()) << "a stopped thread holds no session";
    m_Thread.start();
    LogIn();
    EXPECT_TRUE(m_Thread.IsLoggedIn());
    // The restarted thread has to send a second validateLogin, as no session is carried over.
    EXPECT_EQ(m_Server.Methods().count("validateLogin"), 2);
}

} // namespace

namespace {

// Run by the test below inside a network namespace of its own, where only "lo" exists.
TEST(TCropvaneLinkIdTest, OneInterfaceGivesTheFixedLinkId)
{
    // The variable is set by the test below for its child process. In an ordinary run the machine
    // may have more interfaces, and the expected value would not apply.
    if (!qEnvironmentVariableIsSet("CROPVANE_TEST_OWN_NETWORK"))
        GTEST_SKIP() << "runs inside its own network namespace only";
    ASSERT_EQ(QNetworkInterface::allInterfaces().size(), 1);
    EXPECT_EQ(TCropvaneThread::GetLinkID(), "FFFFFFFF");
}

TEST(TCropvaneLinkIdTest, AConsoleWithOneInterfaceSendsTheFixedLinkId)
{
    QProcess probe;
    // A trial run of a command that does nothing. It fails if unshare is absent or the system
    // forbids the namespaces, and the test is then skipped instead of failing. -r maps the user to
    // root in a new user namespace, which lets an ordinary user create the network namespace asked
    // for by -n.
    probe.start("unshare", {"-rn", "true"});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "user namespaces are not allowed here";

    QProcess inner;
    // Starts from the current environment, so the child keeps the search paths and settings it
    // needs to run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CROPVANE_TEST_OWN_NETWORK", "1");
    inner.setProcessEnvironment(environment);
    // Runs this same test program again, limited to the one test above.
    inner.start("unshare", {"-rn", QCoreApplication::applicationFilePath(),
                            "--gtest_filter=TCropvaneLinkIdTest.OneInterfaceGivesTheFixedLinkId"});
    ASSERT_TRUE(inner.waitForFinished(60000));
    const QByteArray output = inner.readAllStandardOutput();
    EXPECT_EQ(inner.exitCode(), 0) << output.data();
    // The exit code is also 0 when the inner test is skipped or the filter matches nothing. Only
    // this line of gtest's summary proves that it ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.data();
}

} // namespace
