#include "TFixedFeatures.h"
#include "TRemoteValidation.h"
#include "TRemoteValidationManager.h"
#include "TTestXDisplay.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace remote_validation_test {

namespace {

constexpr int EnforcedValidation = 94;
const QString Program = QStringLiteral("agapp");
const QByteArray ProgramContent = "program bytes\n";
const QByteArray Salt = "test salt";

QString SaltedDigest(const QByteArray &salt, const QByteArray &content)
{
    return QString::fromLatin1(QCryptographicHash::hash(salt + content, QCryptographicHash::Sha1).toHex());
}

// The system tree a check reads: processes under proc, programs under usr/bin and the
// internal drive with the salt, all below a folder of the test's own.
class RemoteValidationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Display = new TTestXDisplay; }
    static void TearDownTestSuite()
    {
        delete s_Display;
        s_Display = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_Display->IsRunning());
        TRemoteValidationManager::SetDisplayName(s_Display->GetName());
        TRemoteValidation::ForgetSalt();
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath("media/internal/RemoteViewSalt"), Salt));
    }
    void TearDown() override
    {
        s_Display->CloseWindows();
        if (m_Manager) {
            m_Manager->Stop();
            m_Manager->wait();
        }
        TRemoteValidationManager::SetDisplayName(TRemoteValidation::RemoteDisplay);
        TRemoteValidation::ForgetSalt();
    }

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
    void RunExpectedProgram() { WriteProcess("4711", {"/usr/bin/agapp", "-display", ":1"}); }

    TRemoteValidationManager &Manager(const QString &digest = SaltedDigest(Salt, ProgramContent))
    {
        m_Manager = std::make_unique<TRemoteValidationManager>();
        m_Warnings = std::make_unique<QSignalSpy>(m_Manager.get(), &TRemoteValidationManager::ValidationWarning);
        m_Cautions = std::make_unique<QSignalSpy>(m_Manager.get(), &TRemoteValidationManager::ValidationCaution);
        m_Errors = std::make_unique<QSignalSpy>(m_Manager.get(), &TRemoteValidationManager::ValidationError);
        m_Manager->start();
        m_Manager->AddExternalApplication(7, Program, digest);
        return *m_Manager;
    }
    // One check, waited for.
    void Check(bool deep)
    {
        m_Manager->CheckValid(deep);
        QMetaObject::invokeMethod(m_Manager.get(), [] {}, Qt::BlockingQueuedConnection);
    }
    // What the checks since the last look reported, oldest first.
    QList<bool> TakeWarnings()
    {
        QList<bool> warnings;
        for (const QList<QVariant> &signal : qAsConst(*m_Warnings)) {
            EXPECT_EQ(signal.at(0).toInt(), 7);
            warnings.append(signal.at(1).toBool());
        }
        m_Warnings->clear();
        return warnings;
    }
    QList<bool> TakeCautions()
    {
        QList<bool> cautions;
        for (const QList<QVariant> &signal : qAsConst(*m_Cautions))
            cautions.append(signal.at(0).toBool());
        m_Cautions->clear();
        return cautions;
    }

    static TTestXDisplay *s_Display;
    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_RootGuard {m_Root.path()};
    std::unique_ptr<TRemoteValidationManager> m_Manager;
    std::unique_ptr<QSignalSpy> m_Warnings;
    std::unique_ptr<QSignalSpy> m_Cautions;
    std::unique_ptr<QSignalSpy> m_Errors;
};

TTestXDisplay *RemoteValidationTest::s_Display = nullptr;

} // namespace

TEST_F(RemoteValidationTest, ProgramIsValidOnlyWithExactlyTheExpectedCommandLine)
{
    ScopedFixedFeatures features({});
    const struct
    {
        const char *what;
        QList<QByteArray> arguments;
        bool warning;
    } cases[] = {
        {"exact", {"/usr/bin/agapp", "-display", ":1"}, false},
        {"relative path", {"agapp", "-display", ":1"}, true},
        {"other folder", {"/usr/local/bin/agapp", "-display", ":1"}, true},
        {"other display", {"/usr/bin/agapp", "-display", ":0"}, true},
        {"extra argument", {"/usr/bin/agapp", "-display", ":1", "-debug"}, true},
        {"missing display", {"/usr/bin/agapp", "-display"}, true},
    };
    for (const auto &c : cases) {
        WriteProcess("300", c.arguments);
        Manager();
        Check(true);
        EXPECT_EQ(TakeWarnings(), QList<bool>({c.warning})) << c.what;
        EXPECT_EQ(m_Manager->IsValid(7), !c.warning) << c.what;
        EXPECT_FALSE(m_Manager->IsValid(8)) << c.what;
        m_Manager->Stop();
        m_Manager->wait();
        m_Manager.reset();
        RemoveProcess("300");
    }
}

TEST_F(RemoteValidationTest, SecondProcessNamingTheProgramMakesItDuplicatedUntilItEnds)
{
    ScopedFixedFeatures features({});
    RunExpectedProgram();
    Manager();
    Check(true);
    EXPECT_EQ(TakeWarnings(), QList<bool>({false}));
    Check(false);
    EXPECT_TRUE(TakeWarnings().isEmpty());

    WriteProcess("5000", {"/bin/sh", "-c", "agapp"});
    // Only a full scan looks at other processes.
    Check(false);
    EXPECT_TRUE(TakeWarnings().isEmpty());
    Check(true);
    EXPECT_EQ(TakeWarnings(), QList<bool>({true}));
    EXPECT_FALSE(m_Manager->IsValid(7));

    RemoveProcess("5000");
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

    ScopedFixedFeatures relaxed({});
    EXPECT_TRUE(record.CheckWindow("other", "Other"));
}

TEST_F(RemoteValidationTest, NameThatIsNoSingleFileNameIsNeverValid)
{
    WriteProcess("300", {"/usr/bin/../../bin/sh", "-display", ":1"});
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
    TRemoteValidation record(7, Program, SaltedDigest(QByteArray(), ProgramContent));
    EXPECT_FALSE(record.ValidateProgramFile());
}

TEST_F(RemoteValidationTest, WrongProgramFileIsReportedOnceAndEndsTheChecks)
{
    ScopedFixedFeatures features({EnforcedValidation});
    RunExpectedProgram();
    WriteProgram();
    ASSERT_TRUE(s_Display->OpenWindow("agapp", "Agapp"));
    Manager(SaltedDigest(Salt, ProgramContent).toUpper());
    Check(true);
    EXPECT_EQ(m_Errors->count(), 1);
    EXPECT_EQ(TakeCautions(), QList<bool>({true}));
    EXPECT_FALSE(m_Manager->IsValid(7));
    EXPECT_FALSE(m_Manager->IsCautionClear());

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
    Check(false);
    EXPECT_EQ(TakeWarnings(), QList<bool>({true}));
}

TEST_F(RemoteValidationTest, WithoutEnforcementNoWindowOrFileIsNeeded)
{
    ScopedFixedFeatures features({});
    RunExpectedProgram();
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
    Check(false);
    EXPECT_EQ(TakeCautions(), QList<bool>({true}));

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
    m_Manager = std::make_unique<TRemoteValidationManager>();
    m_Cautions = std::make_unique<QSignalSpy>(m_Manager.get(), &TRemoteValidationManager::ValidationCaution);
    m_Manager->start();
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
    TRemoteValidationManager::SetDisplayName(QStringLiteral(":65000"));
    Manager();
    Check(true);
    EXPECT_EQ(TakeCautions(), QList<bool>({true}));
    EXPECT_FALSE(m_Manager->IsValid(7));
}

TEST_F(RemoteValidationTest, QueriesFromAnotherThreadMeetRunningChecks)
{
    ScopedFixedFeatures features({});
    RunExpectedProgram();
    Manager();
    for (int i = 0; i < 50; ++i) {
        m_Manager->CheckValid(i % 7 == 0);
        m_Manager->IsValid(7);
        m_Manager->IsCautionClear();
        m_Manager->DebugValid();
    }
    Check(false);
    EXPECT_TRUE(m_Manager->IsValid(7));
}

} // namespace remote_validation_test
