#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "TRemoteAssistanceManager.h"
#include "TRemoteAssistanceWizard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace remote_assistance_wizard_test {

namespace {

// Remote assistance as the test says it runs; the service script flips it and is recorded.
class TScriptedAssistance : public TRemoteAssistanceManager
{
public:
    bool running = false;
    QStringList scripts;

    bool IsRemoteAssistanceRunning() override { return running; }

protected:
    void RunServiceScript(const QString &action) override
    {
        scripts << action;
        running = action == QLatin1String("start");
    }
};

// The wizard with the network the test gives it.
class TTestWizard : public TRemoteAssistanceWizard
{
public:
    using TRemoteAssistanceWizard::TRemoteAssistanceWizard;
    bool network = false;

protected:
    bool HasNetwork() const override { return network; }
};

class TRemoteAssistanceWizardTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Console({});
    }

    void TearDown() override
    {
        m_Wizard.reset();
        m_Controller->m_remoteAssistanceManager = nullptr;
        SetAppFeatures(nullptr);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ControllerConsole::TearDown();
    }

    // A console with the features on offer and the wizard of its own, shown at step 1.
    TTestWizard &Console(const std::set<int> &available)
    {
        m_Wizard.reset();
        if (m_Controller)
            m_Controller->m_remoteAssistanceManager = nullptr;
        // Building again frees the feature set the application still points at.
        SetAppFeatures(nullptr);
        Build(available);
        SetAppFeatures(m_Features.get());
        m_Controller->m_remoteAssistanceManager = &m_Assistance;
        m_Wizard = std::make_unique<TTestWizard>(nullptr);
        m_Wizard->Setup();
        m_Wizard->ShowWindow(true);
        return *m_Wizard;
    }

    TTestWizard &Wizard() { return *m_Wizard; }
    QPushButton *Next() { return Wizard().GetNextButton(); }

    // "Okay" in the abort dialog.
    void ConfirmAbort()
    {
        Wizard().GetCancelButton()->click();
        ASSERT_TRUE(Wizard().GetAbortDialog()->isVisible());
        Wizard().GetAbortDialog()->GetAnswerButton(TMessageDialog::OkButton)->click();
    }

    TScriptedAssistance m_Assistance;
    std::unique_ptr<TTestWizard> m_Wizard;
};

} // namespace

TEST_F(TRemoteAssistanceWizardTest, NextFromTheIntroductionFollowsTheNetworkAndTheService)
{
    const struct
    {
        bool network;
        bool running;
        int step;
    } cases[] = {{true, false, 4}, {true, true, 3}, {false, false, 2}, {false, true, 2}};
    for (const auto &c : cases) {
        Wizard().ShowWindow(true);
        ASSERT_EQ(Wizard().GetCurrentStep(), 1);
        Wizard().network = c.network;
        m_Assistance.running = c.running;
        m_Assistance.scripts.clear();
        Next()->click();
        EXPECT_EQ(Wizard().GetCurrentStep(), c.step) << c.network << c.running;
        EXPECT_EQ(Wizard().GetInstructionText(), Wizard().GetStepText(c.step));
        // Only the start step starts anything.
        EXPECT_EQ(m_Assistance.scripts, c.step == 4 ? QStringList {"start"} : QStringList {});
        Wizard().HideWindow();
    }
}

TEST_F(TRemoteAssistanceWizardTest, TheStartStepWaitsLongerForAFirstStart)
{
    QTemporaryDir root;
    TestSupport::SystemRootGuard guard(root.path());
    for (bool accepted : {false, true}) {
        if (accepted) {
            QDir().mkpath(root.path() + QStringLiteral("/data/teamviewer7/profile"));
            TestSupport::WriteFile(root.path() + QLatin1String(TRemoteAssistanceWizard::LicenceMarker), QByteArray());
        }
        m_Assistance.running = false;
        Wizard().ShowWindow(true);
        Wizard().network = true;
        Next()->click();
        ASSERT_EQ(Wizard().GetCurrentStep(), 4);
        EXPECT_EQ(Wizard().GetProgress(), 50);
        EXPECT_FALSE(Next()->isEnabled());
        EXPECT_FALSE(Wizard().GetCancelButton()->isEnabled());
        EXPECT_TRUE(Wizard().GetStartTimeout()->isActive());
        EXPECT_TRUE(Wizard().GetStartTimeout()->isSingleShot());
        EXPECT_EQ(Wizard().GetStartTimeout()->interval(), accepted ? 5000 : 15000);
        Wizard().OnRemoteAssistanceStartTimeout();
        EXPECT_TRUE(Next()->isEnabled());
        EXPECT_FALSE(Wizard().GetCancelButton()->isEnabled());
        Next()->click();
        EXPECT_EQ(Wizard().GetCurrentStep(), 5);
        EXPECT_FALSE(Next()->isVisible());
        EXPECT_TRUE(Wizard().GetOkButton()->isVisible());
        // "Okay" closes the wizard and leaves remote assistance running.
        Wizard().GetOkButton()->click();
        EXPECT_FALSE(Wizard().isVisible());
        EXPECT_TRUE(m_Assistance.running);
    }
}

// Slow by nature: the real five seconds once.
TEST_F(TRemoteAssistanceWizardTest, NextComesBackAfterTheQuickStartWait)
{
    QTemporaryDir root;
    TestSupport::SystemRootGuard guard(root.path());
    QDir().mkpath(root.path() + QStringLiteral("/data/teamviewer7/profile"));
    TestSupport::WriteFile(root.path() + QLatin1String(TRemoteAssistanceWizard::LicenceMarker), QByteArray());
    Wizard().network = true;
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 4);
    // "Next" stays off for as long as the wait runs, and comes back by itself at its end.
    bool earlyNext = false;
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] {
            if (Wizard().GetStartTimeout()->isActive())
                earlyNext = earlyNext || Next()->isEnabled();
            return Next()->isEnabled();
        },
        60000));
    EXPECT_FALSE(earlyNext);
    EXPECT_FALSE(Wizard().GetStartTimeout()->isActive());
}

TEST_F(TRemoteAssistanceWizardTest, NextOnTheRestartStepStopsAndStartsAgain)
{
    m_Assistance.running = true;
    Wizard().network = true;
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 3);
    EXPECT_TRUE(Next()->isEnabled());
    Next()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 4);
    EXPECT_EQ(m_Assistance.scripts, (QStringList {"stop", "start"}));
    EXPECT_TRUE(m_Assistance.running);
}

TEST_F(TRemoteAssistanceWizardTest, AConfirmedAbortStopsWhatTheWizardStarted)
{
    // Aborted on the done step: stopped, and the owner told.
    Wizard().network = true;
    Next()->click();
    Wizard().OnRemoteAssistanceStartTimeout();
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 5);
    {
        QSignalSpy cancelled(&Wizard(), &TRemoteAssistanceWizard::WizardCancelled);
        // The Cancel button is shown again on step 5.
        ConfirmAbort();
        EXPECT_EQ(m_Assistance.scripts, (QStringList {"start", "stop"}));
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_FALSE(Wizard().isVisible());
    }
    // Aborted on the restart step: the running service is left alone, nothing said.
    m_Assistance.running = true;
    m_Assistance.scripts.clear();
    Wizard().ShowWindow(true);
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 3);
    QSignalSpy cancelled(&Wizard(), &TRemoteAssistanceWizard::WizardCancelled);
    Wizard().GetCancelButton()->click();
    // Cancel in the abort dialog resumes.
    Wizard().GetAbortDialog()->GetAnswerButton(TMessageDialog::CancelButton)->click();
    EXPECT_TRUE(Wizard().isVisible());
    ConfirmAbort();
    EXPECT_TRUE(m_Assistance.scripts.isEmpty());
    EXPECT_TRUE(m_Assistance.running);
    EXPECT_EQ(cancelled.count(), 0);
}

TEST_F(TRemoteAssistanceWizardTest, ThePollActsOnlyOnTheNetworkStep)
{
    Console({57});
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 2);
    EXPECT_TRUE(Next()->isEnabled());
    EXPECT_TRUE(Wizard().GetNetworkPoll()->isActive());
    EXPECT_EQ(Wizard().GetNetworkPoll()->interval(), 200);
    // A network coming up moves the wizard on by itself.
    Wizard().network = true;
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Wizard().GetCurrentStep() == 4; }));
    EXPECT_FALSE(Wizard().GetNetworkPoll()->isActive());

    // Step 2 left by "Next" onto the restart step: no tick may press "Next" there.
    m_Assistance.running = true;
    m_Assistance.scripts.clear();
    Wizard().HideWindow();
    Wizard().ShowWindow(true);
    Wizard().network = false;
    Next()->click();
    ASSERT_TRUE(Wizard().GetNetworkPoll()->isActive());
    Wizard().network = true;
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 3);
    EXPECT_FALSE(Wizard().GetNetworkPoll()->isActive());
    Wizard().OnEthernetTimeout();
    EXPECT_EQ(Wizard().GetCurrentStep(), 3);
    EXPECT_TRUE(m_Assistance.scripts.isEmpty());
}

TEST_F(TRemoteAssistanceWizardTest, WithoutANetworkTheWirelessWizardIsAskedForWhenOffered)
{
    for (bool wireless : {false, true}) {
        Console(wireless ? std::set<int> {57} : std::set<int> {});
        EXPECT_EQ(Wizard().GetStepText(2).startsWith(QStringLiteral("No Ethernet or Wireless network detected.")),
                  wireless);
        QSignalSpy required(&Wizard(), &TRemoteAssistanceWizard::RequireWireless);
        Next()->click();
        Next()->click();
        EXPECT_EQ(Wizard().GetCurrentStep(), 2);
        EXPECT_EQ(required.count(), wireless ? 1 : 0);
        EXPECT_EQ(Wizard().IsWaitingForWireless(), wireless);
        // Waiting for the wireless wizard, the poll does nothing even with a network.
        Wizard().network = true;
        if (wireless) {
            Wizard().OnEthernetTimeout();
            EXPECT_EQ(Wizard().GetCurrentStep(), 2);
        }
        Wizard().OnWirelessNetworkWizardFinished();
        EXPECT_EQ(Wizard().GetCurrentStep(), wireless ? 4 : 2);
    }
    // The end of a wireless wizard this one did not ask for changes nothing.
    Wizard().HideWindow();
    Wizard().ShowWindow(true);
    Wizard().OnWirelessNetworkWizardFinished();
    EXPECT_EQ(Wizard().GetCurrentStep(), 1);
}

TEST_F(TRemoteAssistanceWizardTest, TheTextsAndTitlesAreTheConsoles)
{
    EXPECT_EQ(Wizard().GetTitle(), QStringLiteral("Remote Assistance"));
    EXPECT_EQ(Wizard().GetTitleIcon(), QStringLiteral("Technician"));
    EXPECT_EQ(Wizard().GetAbortDialog()->GetTitle(), QStringLiteral("Abort Remote Assisatance Wizard"));
    EXPECT_EQ(Wizard().GetStepText(4),
              QStringLiteral("Please wait for the Remote Assistance window to start with \"Ready to connect\".\n"
                             "Record the values for \"Your ID\" (3 space separated numbers when internet is "
                             "available) and \"Password\".\n\nPress \"Next\" to continue. Minimize [>] the "
                             "\"Session List\" window if the \"Next\" button is obscured."));
    Wizard().GetCancelButton()->click();
    EXPECT_EQ(Wizard().GetAbortDialog()->GetMessage(),
              QStringLiteral("Are you sure you want to abort the Remote Assistance Wizard?\n\n"
                             "Press \"Okay\" to abort, or \"Cancel\" to resume."));
}

namespace {

bool InOwnNetwork()
{
    return qEnvironmentVariableIsSet("AGTERM_WIZARD_OWN_NETWORK");
}

bool Ip(const QStringList &arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    return ip.waitForFinished(30000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

} // namespace

// Run inside a network namespace of the test's own by the test after it, where links
// come and go as the cases need.
TEST(TRemoteAssistanceNetworkTest, AnAddressOnTheWiredOrTheOfferedWirelessLinkIsANetwork)
{
    if (!InOwnNetwork())
        GTEST_SKIP() << "runs inside its own network namespace only";
    QTemporaryDir drive;
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toLocal8Bit());
    TConsoleCharacteristics console;
    TBrandSpecifics brand(0, TBrandSpecifics::BrandGeneric, 0);
    const auto features = [&](bool wireless) {
        QSettings file(drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Features/Available"), wireless ? QStringList {"57"} : QStringList {});
        file.sync();
        return std::make_unique<TAppFeatures>(&console, &brand, nullptr);
    };
    const struct
    {
        const char *wired;   // nullptr: no link; "": a link without address
        const char *wireless;
        bool feature;
        bool network;
    } cases[] = {
        {nullptr, nullptr, true, false},         {"", "", true, false},
        {"10.1.0.2/24", nullptr, false, true},   {nullptr, "10.2.0.2/24", false, false},
        {nullptr, "10.2.0.2/24", true, true},    {"", "10.2.0.2/24", true, true},
    };
    for (const auto &c : cases) {
        for (const char *name : {"eth0", "wlan0"})
            Ip({"link", "del", name});
        const std::pair<const char *, const char *> links[] = {{"eth0", c.wired}, {"wlan0", c.wireless}};
        for (const auto &link : links) {
            if (!link.second)
                continue;
            ASSERT_TRUE(Ip({"link", "add", link.first, "type", "bridge"}));
            if (*link.second) {
                ASSERT_TRUE(Ip({"addr", "add", link.second, "dev", link.first}));
            }
        }
        auto set = features(c.feature);
        SetAppFeatures(set.get());
        EXPECT_EQ(TRemoteAssistanceWizard::IsNetworkPresent(), c.network)
            << (c.wired ? c.wired : "-") << " " << (c.wireless ? c.wireless : "-") << " " << c.feature;
        SetAppFeatures(nullptr);
    }
    qunsetenv("AGTERM_INTERNAL_DRIVE");
}

TEST(TRemoteAssistanceNetworkRunTest, TheNetworkCasesInANamespaceOfTheirOwn)
{
    if (InOwnNetwork())
        GTEST_SKIP() << "the cases themselves run here";
    QProcess probe;
    probe.start("unshare", {"-rn", "ip", "link", "add", "probe0", "type", "bridge"});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "network namespaces of a user's own are not allowed here";
    QProcess inner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("AGTERM_WIZARD_OWN_NETWORK", "1");
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start("unshare", {"-rn", QCoreApplication::applicationFilePath(),
                            "--gtest_filter=TRemoteAssistanceNetworkTest.*"});
    ASSERT_TRUE(inner.waitForFinished(240000));
    const QByteArray output = inner.readAll();
    EXPECT_EQ(inner.exitCode(), 0) << output.data();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.data();
}

} // namespace remote_assistance_wizard_test
