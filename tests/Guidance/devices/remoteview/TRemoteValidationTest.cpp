/*
 * Tests how programs for the remote view are validated by command line, process scan, window class
 * and salted file digest. The fixture builds a system tree in a temporary folder and shares one X
 * display among its tests. The manager checks on a thread of its own, so Check() waits for a check
 * to finish before the recorded signals are read. Single rules are tested directly on
 * TRemoteValidation records. The last part plays an X server that drops its connection, to show
 * that listing the windows fails without ending the process.
 */
#include "SignalRecord.h"
#include "TFixedFeatures.h"
#include "TRemoteDisplayWindows.h"
#include "TRemoteValidation.h"
#include "TRemoteValidationManager.h"
#include "TSystemSettings.h"
#include "TTestXDisplay.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace remote_validation_test {

namespace {

// With this feature on, a program needs its window and a matching file besides the right command
// line; without it neither is asked for.
constexpr int EnforcedValidation = 94;
const QString Program = QStringLiteral("agapp");
const QByteArray ProgramContent = "program bytes\n";
const QByteArray Salt = "test salt";

// The salt goes before the content and the result is lower-case hex. Both matter, since digests
// are compared exactly.
QString SaltedDigest(const QByteArray &salt, const QByteArray &content)
{
    return QString::fromLatin1(QCryptographicHash::hash(salt + content, QCryptographicHash::Sha1).toHex());
}

// A socket bound to the X port of a display on 127.0.0.1 that no other server holds, the
// number of that display in *display; -1 when none is free. Bound without listening, it
// refuses every client: a display that cannot be opened, whatever else runs beside.
int BindDisplayPort(int *display)
{
    // A display number n belongs to TCP port 6000 + n, so the search runs from port 6100 to 6999.
    for (int number = 100; number < 1000; ++number) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(6000 + number));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A successful bind is the proof that the port is free, and holding the socket keeps it
        // reserved. The caller owns the descriptor and closes it.
        if (::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            *display = number;
            return socket;
        }
        ::close(socket);
    }
    return -1;
}

// The system tree a check reads: processes under proc, programs under usr/bin and the
// internal drive with the salt, all below a folder of the test's own.
class RemoteValidationTest : public ::testing::Test
{
protected:
    // One display serves the whole suite; TearDown closes its windows so that no test sees those
    // of another.
    static void SetUpTestSuite() { s_Display = new TTestXDisplay; }
    static void TearDownTestSuite()
    {
        delete s_Display;
        s_Display = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_Display->IsRunning());
        // The display name and the remembered salt are static and outlive a test, so both are set
        // up here and dropped again in TearDown. Forgetting the salt makes the next check read the
        // file written below.
        TRemoteValidationManager::SetDisplayName(s_Display->GetName());
        TRemoteValidation::ForgetSalt();
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath("media/internal/RemoteViewSalt"), Salt));
    }
    void TearDown() override
    {
        s_Display->CloseWindows();
        // The manager is a thread, and destroying a QThread that still runs aborts the process, so
        // it is stopped and waited for before the fixture's members go.
        if (m_Manager) {
            m_Manager->Stop();
            m_Manager->wait();
        }
        TRemoteValidationManager::SetDisplayName(QString());
        TRemoteValidation::ForgetSalt();
    }

    // Writes the arguments as the kernel shows them in cmdline, each closed by a zero byte, the
    // last one too: {"a", "b"} becomes a, 0, b, 0.
    void WriteProcess(const QString &pid, const QList<QByteArray> &arguments)
    {
        QByteArray content;
        for (const QByteArray &argument : arguments)
            content += argument + '\0';
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath("proc/" + pid + "/cmdline"), content));
    }
    void RemoveProcess(const QString &pid) { QDir(m_Root.filePath("proc/" + pid)).removeRecursively(); }
    void WriteProgram(const QByteArray &content = ProgramContent)
    {
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath("usr/bin/" + Program), content));
    }
    // The one command line that counts as valid: the full path, "-display" and the display of the
    // setting, with nothing after it.
    void RunExpectedProgram() { WriteProcess("4711", {"/usr/bin/agapp", "-display", RemoteDisplay()}); }

    // Builds and starts a manager that knows one program under id 7. The recorders are attached
    // before start(), so no signal is missed. A test that calls this again must first stop the old
    // manager and wait for it, since the assignment destroys it.
    TRemoteValidationManager &Manager(const QString &digest = SaltedDigest(Salt, ProgramContent))
    {
        m_Manager = std::make_unique<TRemoteValidationManager>();
        m_Warnings =
            std::make_unique<TestSupport::SignalRecord>(m_Manager.get(), &TRemoteValidationManager::ValidationWarning);
        m_Cautions =
            std::make_unique<TestSupport::SignalRecord>(m_Manager.get(), &TRemoteValidationManager::ValidationCaution);
        m_Errors =
            std::make_unique<TestSupport::SignalRecord>(m_Manager.get(), &TRemoteValidationManager::ValidationError);
        m_Manager->start();
        m_Manager->AddExternalApplication(7, Program, digest);
        return *m_Manager;
    }
    // One check, waited for.
    void Check(bool deep)
    {
        m_Manager->CheckValid(deep);
        // An empty call that is queued behind the check and waited for; calls queued to one object
        // run in order, so the check is done when this returns. The manager has to live in another
        // thread than the caller, because a blocking call within one thread would never return.
        QMetaObject::invokeMethod(m_Manager.get(), [] {}, Qt::BlockingQueuedConnection);
    }
    // What the checks since the last look reported, oldest first.
    QList<bool> TakeWarnings()
    {
        // The recorder is emptied after reading, so each look covers only the checks since the one
        // before. True stands for a warning, false for a program found valid.
        QList<bool> warnings;
        for (const QList<QVariant> &signal : m_Warnings->Emissions()) {
            EXPECT_EQ(signal.at(0).toInt(), 7);
            warnings.append(signal.at(1).toBool());
        }
        m_Warnings->clear();
        return warnings;
    }
    QList<bool> TakeCautions()
    {
        QList<bool> cautions;
        for (const QList<QVariant> &signal : m_Cautions->Emissions())
            cautions.append(signal.at(0).toBool());
        m_Cautions->clear();
        return cautions;
    }

    static TTestXDisplay *s_Display;
    QTemporaryDir m_Root;
    // Takes its path from m_Root and so must be declared after it. Members are destroyed in
    // reverse, which ends the guard before the folder is removed.
    TestSupport::SystemRootGuard m_RootGuard {m_Root.path()};
    // Declared before the recorders, so that they are destroyed while the manager they listen to
    // still exists.
    std::unique_ptr<TRemoteValidationManager> m_Manager;
    std::unique_ptr<TestSupport::SignalRecord> m_Warnings;
    std::unique_ptr<TestSupport::SignalRecord> m_Cautions;
    std::unique_ptr<TestSupport::SignalRecord> m_Errors;
};

TTestXDisplay *RemoteValidationTest::s_Display = nullptr;

} // namespace

TEST_F(RemoteValidationTest, ProgramIsValidOnlyWithExactlyTheExpectedCommandLine)
{
    ScopedFixedFeatures features({});
    const QByteArray display = RemoteDisplay();
    // The last two rows differ from the exact line only in their zero bytes: one has an extra
    // empty argument, the other lacks the separator. A comparison that split and rejoined the
    // words could miss them.
    const struct
    {
        const char *what;
        QList<QByteArray> arguments;
        bool warning;
    } cases[] = {
        {"exact", {"/usr/bin/agapp", "-display", display}, false},
        {"relative path", {"agapp", "-display", display}, true},
        {"other folder", {"/usr/local/bin/agapp", "-display", display}, true},
        {"other display", {"/usr/bin/agapp", "-display", ":0"}, true},
        {"extra argument", {"/usr/bin/agapp", "-display", display, "-debug"}, true},
        {"missing display", {"/usr/bin/agapp", "-display"}, true},
        {"empty argument after", {"/usr/bin/agapp", "-display", display, ""}, true},
        {"argument joined", {"/usr/bin/agapp", "-display" + display}, true},
    };
    for (const auto &c : cases) {
        WriteProcess("300", c.arguments);
        // Each row gets a new manager, because one that has reported a program as valid stays
        // silent while it remains valid.
        Manager();
        Check(true);
        EXPECT_EQ(TakeWarnings(), QList<bool>({c.warning})) << c.what;
        EXPECT_EQ(m_Manager->IsValid(7), !c.warning) << c.what;
        // Id 8 was never added, and an unknown id must not count as valid.
        EXPECT_FALSE(m_Manager->IsValid(8)) << c.what;
        m_Manager->Stop();
        m_Manager->wait();
        m_Manager.reset();
        RemoveProcess("300");
    }
}

// The command line is compared as text of Latin-1 bytes: a program name without that form
// matches no command line, not even one where each such letter reads as a question mark.
TEST(RemoteValidationRecordTest, ANameWithoutALatin1FormMatchesNoCommandLine)
{
    const QByteArray display = RemoteDisplay() + '\0';
    const TRemoteValidation latin(1, QStringLiteral("f\u00e4rm"), QString());
    // The length is given because a plain C string would end at the first zero byte: 13 characters
    // of path, a zero, 8 of "-display" and another zero make 23.
    EXPECT_TRUE(latin.IsExpectedCommandLine(QByteArray("/usr/bin/f\xe4rm\0-display\0", 23) + display));
    const TRemoteValidation euro(2, QStringLiteral("f\u20acrm"), QString());
    EXPECT_FALSE(euro.IsExpectedCommandLine(QByteArray("/usr/bin/f?rm\0-display\0", 23) + display));
    EXPECT_FALSE(euro.IsExpectedCommandLine(QByteArray()));
}

// The remote view's server and display are settings, the fixed ones unless set: the command
// line a program must run with names the display of the setting.
TEST(RemoteValidationRecordTest, TheExpectedCommandLineNamesTheDisplayOfTheSetting)
{
    // qgetenv() returns a null array for a variable that is not set and an empty one for a
    // variable set to nothing. The guard below relies on this to unset or restore each variable,
    // as the environment belongs to the whole process.
    const QByteArray keptServer = qgetenv("AGTERM_REMOTE_VIEW_SERVER");
    const QByteArray keptDisplay = qgetenv("AGTERM_REMOTE_VIEW_DISPLAY");
    const auto restore = qScopeGuard([&] {
        for (const auto &kept : {std::make_pair("AGTERM_REMOTE_VIEW_SERVER", keptServer),
                                 std::make_pair("AGTERM_REMOTE_VIEW_DISPLAY", keptDisplay)}) {
            if (kept.second.isNull())
                qunsetenv(kept.first);
            else
                qputenv(kept.first, kept.second);
        }
    });
    qunsetenv("AGTERM_REMOTE_VIEW_SERVER");
    EXPECT_EQ(TSystemSettings::GetRemoteViewServer(), QStringLiteral("vnc://127.0.0.1:5901"));
    qputenv("AGTERM_REMOTE_VIEW_SERVER", "vnc://127.0.0.1:40123");
    EXPECT_EQ(TSystemSettings::GetRemoteViewServer(), QStringLiteral("vnc://127.0.0.1:40123"));

    // Unset and empty both mean display ":1". Blanks around the setting are trimmed, but the
    // command line is taken as it stands, so " :7 " matches only as a setting.
    const struct
    {
        const char *setting; // null: unset
        const char *display;
        bool expected;
    } cases[] = {
        {nullptr, ":1", true}, {nullptr, ":7", false}, {"", ":1", true},      {":7", ":7", true},
        {":7", ":1", false},   {" :7 ", ":7", true},   {":7", " :7 ", false}, {"host:3.0", "host:3.0", true},
    };
    for (const auto &c : cases) {
        if (c.setting)
            qputenv("AGTERM_REMOTE_VIEW_DISPLAY", c.setting);
        else
            qunsetenv("AGTERM_REMOTE_VIEW_DISPLAY");
        const TRemoteValidation record(1, QStringLiteral("agapp"), QString());
        // 14 characters of path, a zero, 8 of "-display" and a zero make the 24; the display and
        // its own zero follow.
        const QByteArray commandLine = QByteArray("/usr/bin/agapp\0-display\0", 24) + c.display + '\0';
        EXPECT_EQ(record.IsExpectedCommandLine(commandLine), c.expected)
            << (c.setting ? c.setting : "unset") << " / " << c.display;
    }
}

TEST_F(RemoteValidationTest, SecondProcessNamingTheProgramMakesItDuplicatedUntilItEnds)
{
    ScopedFixedFeatures features({});
    RunExpectedProgram();
    Manager();
    Check(true);
    EXPECT_EQ(TakeWarnings(), QList<bool>({false}));
    // Nothing has changed since the last report, so a valid program is not reported again.
    Check(false);
    EXPECT_TRUE(TakeWarnings().isEmpty());

    // The shell merely names the program in an argument, and that is enough to make it count as a
    // second one.
    WriteProcess("5000", {"/bin/sh", "-c", "agapp"});
    // Only a full scan looks at other processes.
    Check(false);
    EXPECT_TRUE(TakeWarnings().isEmpty());
    Check(true);
    EXPECT_EQ(TakeWarnings(), QList<bool>({true}));
    EXPECT_FALSE(m_Manager->IsValid(7));

    RemoveProcess("5000");
    // The quick check sees that the known second process has ended, though it would not have
    // discovered a new one.
    Check(false);
    EXPECT_EQ(TakeWarnings(), QList<bool>({false}));
    EXPECT_TRUE(m_Manager->IsValid(7));
}

TEST_F(RemoteValidationTest, ProgramThatEndsIsFoundMissingByTheQuickTest)
{
    ScopedFixedFeatures features({});
    RunExpectedProgram();
    Manager();
    Check(true);
    // Drops the first, valid report so that the next look shows only what the quick check says.
    TakeWarnings();
    RemoveProcess("4711");
    Check(false);
    EXPECT_EQ(TakeWarnings(), QList<bool>({true}));
    // Reported again at every check while it is missing.
    Check(false);
    EXPECT_EQ(TakeWarnings(), QList<bool>({true}));
}

TEST_F(RemoteValidationTest, WindowClassMayDifferInCaseButInstanceMustNot)
{
    ScopedFixedFeatures features({EnforcedValidation});
    TRemoteValidation record(7, Program, QString());
    EXPECT_TRUE(record.CheckWindow("agapp", "Agapp"));
    EXPECT_TRUE(record.CheckWindow("agapp", "AGAPP"));
    EXPECT_FALSE(record.CheckWindow("Agapp", "agapp"));
    EXPECT_FALSE(record.CheckWindow("other", "other"));

    // A second guard within the scope of the first lifts enforcement for the rest of the test, and
    // then a window that was refused above is accepted.
    ScopedFixedFeatures relaxed({});
    EXPECT_TRUE(record.CheckWindow("other", "Other"));
}

TEST_F(RemoteValidationTest, NameThatIsNoSingleFileNameIsNeverValid)
{
    // For the first name, the process, the file and the digest all fit once the path is resolved
    // to bin/sh. Only the rule that a name must be a single file name can turn it down.
    WriteProcess("300", {"/usr/bin/../../bin/sh", "-display", RemoteDisplay()});
    ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath("bin/sh"), ProgramContent));
    for (const QString &name : {QStringLiteral("../../bin/sh"), QStringLiteral(".."), QString()}) {
        TRemoteValidation record(7, name, SaltedDigest(Salt, ProgramContent));
        EXPECT_FALSE(record.CheckCommandLine(m_Root.filePath("proc"), "300")) << name.toStdString();
        EXPECT_FALSE(record.CheckProcessName(m_Root.filePath("proc"), "300")) << name.toStdString();
        ScopedFixedFeatures features({EnforcedValidation});
        EXPECT_FALSE(record.ValidateProgramFile()) << name.toStdString();
    }
}

TEST_F(RemoteValidationTest, ProgramFileMustMatchTheSaltedDigest)
{
    ScopedFixedFeatures features({EnforcedValidation});
    WriteProgram();
    const QString digest = SaltedDigest(Salt, ProgramContent);
    const struct
    {
        const char *what;
        QString expected;
        bool valid;
    } cases[] = {{"lower case", digest, true},
                 {"upper case", digest.toUpper(), false},
                 {"unsalted", SaltedDigest(QByteArray(), ProgramContent), false},
                 {"empty", QString(), false}};
    for (const auto &c : cases) {
        TRemoteValidation record(7, Program, c.expected);
        EXPECT_EQ(record.ValidateProgramFile(), c.valid) << c.what;
    }
    // The digest computed from an open device must equal the helper's, which ties the expected
    // values of these tests to the code under test.
    QBuffer content;
    content.setData(ProgramContent);
    content.open(QIODevice::ReadOnly);
    EXPECT_EQ(TRemoteValidation::GetSaltedDigest(&content), digest);
}

TEST_F(RemoteValidationTest, ConsoleWithoutSaltMatchesNoDigest)
{
    ScopedFixedFeatures features({EnforcedValidation});
    WriteProgram();
    QFile::remove(m_Root.filePath("media/internal/RemoteViewSalt"));
    // This digest of the bare content is what a missing salt would give if it were treated as an
    // empty one. The check has to fail instead of falling back to that.
    TRemoteValidation record(7, Program, SaltedDigest(QByteArray(), ProgramContent));
    EXPECT_FALSE(record.ValidateProgramFile());
}

TEST_F(RemoteValidationTest, WrongProgramFileIsReportedOnceAndEndsTheChecks)
{
    ScopedFixedFeatures features({EnforcedValidation});
    RunExpectedProgram();
    WriteProgram();
    ASSERT_TRUE(s_Display->OpenWindow("agapp", "Agapp"));
    // Command line and window are right, so the refusal can come only from the digest, whose
    // upper-case letters do not match.
    Manager(SaltedDigest(Salt, ProgramContent).toUpper());
    Check(true);
    EXPECT_EQ(m_Errors->count(), 1);
    EXPECT_EQ(TakeCautions(), QList<bool>({true}));
    EXPECT_FALSE(m_Manager->IsValid(7));
    EXPECT_FALSE(m_Manager->IsCautionClear());

    // Drops the warnings of the first check. After an error neither a quick nor a full check may
    // report anything more, and the error itself is not repeated.
    TakeWarnings();
    for (bool deep : {false, true})
        Check(deep);
    EXPECT_EQ(m_Errors->count(), 1);
    EXPECT_TRUE(TakeWarnings().isEmpty());
    EXPECT_TRUE(TakeCautions().isEmpty());
}

TEST_F(RemoteValidationTest, EnforcedProgramIsValidWithItsWindowAndFile)
{
    ScopedFixedFeatures features({EnforcedValidation});
    RunExpectedProgram();
    WriteProgram();
    ASSERT_TRUE(s_Display->OpenWindow("agapp", "agapp"));
    Manager();
    Check(true);
    EXPECT_EQ(TakeWarnings(), QList<bool>({false}));
    EXPECT_TRUE(TakeCautions().isEmpty());
    EXPECT_EQ(m_Errors->count(), 0);
    EXPECT_TRUE(m_Manager->IsValid(7));

    // Without its window the program is not valid.
    s_Display->CloseWindows();
    // The process and the file are still in order and the check is a quick one, so windows are
    // looked at in quick checks too.
    Check(false);
    EXPECT_EQ(TakeWarnings(), QList<bool>({true}));
}

TEST_F(RemoteValidationTest, WithoutEnforcementNoWindowOrFileIsNeeded)
{
    ScopedFixedFeatures features({});
    RunExpectedProgram();
    // The text can equal no hex digest, and neither a program file nor a window exists. The
    // program is valid on its command line alone.
    Manager(QStringLiteral("no digest"));
    Check(true);
    EXPECT_EQ(TakeWarnings(), QList<bool>({false}));
    EXPECT_EQ(m_Errors->count(), 0);
    EXPECT_TRUE(m_Manager->IsValid(7));
    EXPECT_TRUE(m_Manager->IsCautionClear());
}

TEST_F(RemoteValidationTest, UnknownWindowRaisesACautionUntilItCloses)
{
    ScopedFixedFeatures features({EnforcedValidation});
    RunExpectedProgram();
    WriteProgram();
    ASSERT_TRUE(s_Display->OpenWindow("agapp", "agapp"));
    ASSERT_TRUE(s_Display->OpenWindow("xterm", "XTerm"));
    Manager();
    Check(false);
    EXPECT_EQ(TakeCautions(), QList<bool>({true}));
    EXPECT_FALSE(m_Manager->IsValid(7));
    // An open caution is repeated at each check, as a warning is, while the all-clear further down
    // comes once the window has gone.
    Check(false);
    EXPECT_EQ(TakeCautions(), QList<bool>({true}));

    // This closes both windows, so the expected one is opened again before the next check;
    // otherwise its absence would make the program invalid.
    s_Display->CloseWindows();
    ASSERT_TRUE(s_Display->OpenWindow("agapp", "agapp"));
    Check(false);
    EXPECT_EQ(TakeCautions(), QList<bool>({false}));
    EXPECT_TRUE(m_Manager->IsCautionClear());
    EXPECT_TRUE(m_Manager->IsValid(7));
    EXPECT_EQ(m_Errors->count(), 0);
}

TEST_F(RemoteValidationTest, AnyWindowWithClassHintsIsACautionWhenNoProgramIsKnown)
{
    ScopedFixedFeatures features({});
    // Manager() is not used because it would add program 7, and this test needs a manager that
    // knows none.
    m_Manager = std::make_unique<TRemoteValidationManager>();
    m_Cautions =
        std::make_unique<TestSupport::SignalRecord>(m_Manager.get(), &TRemoteValidationManager::ValidationCaution);
    m_Manager->start();
    // A window without class hints cannot be attributed to a program and is passed over; the one
    // opened next carries hints and raises the caution.
    ASSERT_TRUE(s_Display->OpenPlainWindow());
    Check(false);
    EXPECT_TRUE(TakeCautions().isEmpty());
    ASSERT_TRUE(s_Display->OpenWindow("agapp", "agapp"));
    Check(false);
    EXPECT_EQ(TakeCautions(), QList<bool>({true}));
}

TEST_F(RemoteValidationTest, DisplayThatCannotBeOpenedIsACaution)
{
    ScopedFixedFeatures features({});
    RunExpectedProgram();
    int display = 0;
    // The socket is kept open without listening for the whole test, so the connection is refused
    // and no other server can take the port.
    const int refusing = BindDisplayPort(&display);
    ASSERT_GE(refusing, 0);
    const auto closing = qScopeGuard([refusing] { ::close(refusing); });
    // Set before Manager() starts the thread, so the checks meet the refusing display. TearDown
    // resets the name.
    TRemoteValidationManager::SetDisplayName(QStringLiteral("127.0.0.1:%1").arg(display));
    Manager();
    Check(true);
    EXPECT_EQ(TakeCautions(), QList<bool>({true}));
    // The command line is right, yet a display that cannot be looked at keeps the program from
    // counting as valid.
    EXPECT_FALSE(m_Manager->IsValid(7));
}

TEST_F(RemoteValidationTest, QueriesFromAnotherThreadMeetRunningChecks)
{
    ScopedFixedFeatures features({});
    RunExpectedProgram();
    Manager();
    // Checks pile up on the manager's thread while this one keeps asking; full scans come at 0, 7
    // and so on up to 49, 8 of the 50. The answers are ignored because they depend on timing. What
    // counts is that the calls neither block each other nor leave a wrong state behind.
    for (int i = 0; i < 50; ++i) {
        m_Manager->CheckValid(i % 7 == 0);
        m_Manager->IsValid(7);
        m_Manager->IsCautionClear();
        m_Manager->DebugValid();
    }
    // Queued last and waited for, so the checks before it have finished and the answer below is
    // settled.
    Check(false);
    EXPECT_TRUE(m_Manager->IsValid(7));
}

namespace {

// Where a display that goes away while it is looked at drops the connection.
enum class EDrop {
    AfterSetup,      // with the setup sent, before any request is read
    AtFirstRequest,  // while the client opens the display
    AtQueryTree,     // when the client asks for the windows
};

// An X server on 127.0.0.1 that sets up the connection, answers the requests a client makes
// while it opens the display (extensions, atoms and properties: none) and drops the
// connection where it is told to.
class TBreakingXServer
{
public:
    // The port listens before the thread starts, so a client may connect at once and wait in the
    // queue until accept(). If no port could be had there is no thread, and IsListening() says so.
    explicit TBreakingXServer(EDrop drop = EDrop::AtQueryTree)
        : m_Drop(drop)
    {
        const int listener = BindDisplayPort(&m_Display);
        if (listener >= 0 && ::listen(listener, 1) == 0)
            m_Listener = listener;
        else if (listener >= 0)
            ::close(listener);
        if (m_Listener >= 0)
            m_Thread = std::thread([this] { Serve(); });
    }
    ~TBreakingXServer()
    {
        if (m_Listener >= 0) {
            ::shutdown(m_Listener, SHUT_RDWR);
            // Shutting the listener down wakes a Serve() that still waits in accept(). The
            // descriptor is closed only after the join, so its number cannot be reused while the
            // thread holds it. The join also waits for a client that is still connected.
            m_Thread.join();
            ::close(m_Listener);
        }
    }
    TBreakingXServer(const TBreakingXServer &) = delete;
    TBreakingXServer &operator=(const TBreakingXServer &) = delete;

    bool IsListening() const { return m_Listener >= 0; }
    QString Name() const { return QStringLiteral("127.0.0.1:%1").arg(m_Display); }
    // The request at which the connection was dropped, 0 before it was (or with no request).
    int DroppedAt() const { return m_DroppedAt; }

private:
    // A read may return less than asked for, so it is repeated until the size is reached. An end
    // of the connection counts as failure just like an error.
    static bool ReadAll(int socket, unsigned char *data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t got = ::read(socket, data, size);
            if (got <= 0)
                return false;
            data += got;
            size -= std::size_t(got);
        }
        return true;
    }
    // Content that is not needed still has to be read, or the next request would be taken from the
    // middle of this one.
    static bool Skip(int socket, std::size_t size)
    {
        std::vector<unsigned char> skipped(size);
        return ReadAll(socket, skipped.data(), size);
    }
    static void Put16(std::vector<unsigned char> &out, unsigned value)
    {
        out.push_back(quint8(value));
        out.push_back(quint8(value >> 8));
    }
    static void Put32(std::vector<unsigned char> &out, quint32 value)
    {
        Put16(out, value & 0xffff);
        Put16(out, value >> 16);
    }
    // X11 fills variable data up to a multiple of 4 bytes: 5 becomes 8 and 8 stays 8.
    static std::size_t Padded(std::size_t size) { return (size + 3) & ~std::size_t(3); }

    // The setup of one screen of 800 x 600 at depth 24, its one visual true colour; every
    // number little-endian, as a client on this machine asks.
    static std::vector<unsigned char> Setup()
    {
        // Order and width of the fields follow the X11 setup reply. The client finds them by
        // position, so one field more or less would shift what follows.
        std::vector<unsigned char> data;
        Put32(data, 1);          // release
        Put32(data, 0x00200000); // resource id base
        Put32(data, 0x001fffff); // resource id mask
        Put32(data, 0);          // motion buffer
        Put16(data, 4);          // vendor's length
        Put16(data, 0xffff);     // longest request
        data.insert(data.end(), {1, 1, 0, 0, 32, 32, 8, 255, 0, 0, 0, 0});
        data.insert(data.end(), {'t', 'e', 's', 't'});
        data.insert(data.end(), {24, 32, 32, 0, 0, 0, 0, 0}); // pixmap format
        Put32(data, 0x100);                                   // root window
        Put32(data, 0x20);                                    // colormap
        Put32(data, 0xffffff);
        Put32(data, 0);
        Put32(data, 0);
        for (unsigned value : {800u, 600u, 200u, 150u, 1u, 1u})
            Put16(data, value);
        // Must be the id of the visual listed under the depth below, since the client looks the
        // root's visual up there.
        Put32(data, 0x21); // root visual
        data.insert(data.end(), {0, 0, 24, 1});
        data.insert(data.end(), {24, 0, 1, 0, 0, 0, 0, 0}); // depth, one visual
        Put32(data, 0x21);
        data.insert(data.end(), {4, 8});
        Put16(data, 256);
        for (quint32 mask : {0xff0000u, 0xff00u, 0xffu, 0u})
            Put32(data, mask);
        // A leading 1 reports success, followed by protocol version 11.0 and the length of the
        // rest in units of 4 bytes. The data must therefore be a multiple of 4 long; here 116
        // bytes are announced as 29.
        std::vector<unsigned char> reply {1, 0};
        Put16(reply, 11);
        Put16(reply, 0);
        Put16(reply, unsigned(data.size() / 4));
        reply.insert(reply.end(), data.begin(), data.end());
        return reply;
    }

    void Serve()
    {
        const int client = ::accept(m_Listener, nullptr, nullptr);
        if (client < 0)
            return;
        unsigned char head[12];
        // The client opens with 12 bytes: 'l' for little-endian numbers and, at 6 and 8, the
        // lengths of its authorization name and data. Both follow padded, so lengths of 18 and 16
        // mean 20 + 16 bytes to skip. Other byte orders are not served.
        if (ReadAll(client, head, sizeof head) && head[0] == 'l'
            && Skip(client, Padded(head[6] | head[7] << 8) + Padded(head[8] | head[9] << 8))) {
            const std::vector<unsigned char> setup = Setup();
            ::write(client, setup.data(), setup.size());
            // The client matches replies by sequence number, so requests without a reply are
            // counted too; continue still passes through the increment. With AfterSetup the loop
            // is never entered, and the connection closes right behind the setup.
            for (unsigned sequence = 1; m_Drop != EDrop::AfterSetup; ++sequence) {
                unsigned char request[4];
                if (!ReadAll(client, request, sizeof request))
                    break;
                // The length counts units of 4 bytes and includes these first four: a length of 2
                // means 8 bytes with 4 left to skip. A length of 0 ends the service, as the
                // subtraction below would wrap round.
                const std::size_t length = std::size_t(request[2] | request[3] << 8) * 4;
                if (length < 4 || !Skip(client, length - 4))
                    break;
                constexpr int QueryTree = 15, InternAtom = 16, GetProperty = 20, GetInputFocus = 43,
                              QueryExtension = 98;
                if (request[0] == QueryTree || m_Drop == EDrop::AtFirstRequest) {
                    // Noted before the connection closes, so the test finds the request number
                    // once the client has seen the break.
                    m_DroppedAt = request[0];
                    break;
                }
                // A request without a reply (the default graphics contexts) is taken as it is.
                if (request[0] != InternAtom && request[0] != GetProperty && request[0] != GetInputFocus
                    && request[0] != QueryExtension)
                    continue;
                // No such extension, atom or property, no focus: all zeros but the reply's
                // mark and its sequence.
                std::vector<unsigned char> reply {1, 0};
                // A reply is at least 32 bytes long, and the zero in its length field says that
                // nothing follows. A shorter one would leave the client waiting.
                Put16(reply, sequence & 0xffff);
                reply.resize(32, 0);
                ::write(client, reply.data(), reply.size());
            }
        }
        ::close(client);
    }

    const EDrop m_Drop;
    int m_Listener = -1;
    int m_Display = 0;
    // Written by the server's thread and read by the test's, hence atomic.
    std::atomic<int> m_DroppedAt {0};
    std::thread m_Thread;
};

} // namespace

// A remote display whose connection breaks while it is opened or its windows are listed
// fails the listing, and the console goes on: Xlib's own way out would end the process from
// the checking thread, silently with exit code 1.
TEST(RemoteDisplayWindowsTest, AConnectionThatBreaksWhileOpenedOrListedFailsTheListingAlone)
{
    // Has to be in place before the first connection breaks, as Xlib's default handling would end
    // the process.
    RemoteDisplayWindows::InstallErrorHandler();
    for (const EDrop drop : {EDrop::AfterSetup, EDrop::AtFirstRequest, EDrop::AtQueryTree}) {
        SCOPED_TRACE(int(drop));
        TBreakingXServer server(drop);
        ASSERT_TRUE(server.IsListening());
        // Starts with an entry that no display has, to show that a failed listing empties the list
        // instead of leaving old windows in it.
        QVector<RemoteDisplayWindows::SClassHint> windows {{QStringLiteral("stale"), QStringLiteral("Stale")}};
        EXPECT_FALSE(RemoteDisplayWindows::List(server.Name(), windows));
        EXPECT_TRUE(windows.isEmpty());
        // 15 is the number of the QueryTree request. Which request comes first is up to the client
        // library, so there it only has to be some request, and AfterSetup reads none at all.
        if (drop == EDrop::AtQueryTree)
            EXPECT_EQ(server.DroppedAt(), 15);
        else if (drop == EDrop::AtFirstRequest)
            EXPECT_NE(server.DroppedAt(), 0);
    }
}

} // namespace remote_validation_test
