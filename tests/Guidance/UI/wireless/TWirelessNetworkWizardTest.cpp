#include "ControllerConsole.h"

#include "TListControl.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TWirelessNetworkManager.h"
#include "TWirelessNetworkTools.h"
#include "TWirelessNetworkWizard.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace wireless_network_wizard_test {

namespace {

// The wireless manager as the test scripts it: what a scan finds, whether the link is
// up, and every scan, connection and disconnection asked for. A disconnection completes
// a moment later, as the real one does.
class TScriptedWireless : public TWirelessNetworkManager
{
public:
    explicit TScriptedWireless(TAppFeatures *features)
        : TWirelessNetworkManager(features, QStringLiteral("wlan0"))
    {
    }

    bool scanAccepted = true;
    bool connectAccepted = true;
    bool active = false;
    TWirelessAccessPoints points;
    QStringList calls;

    bool StartScan() override
    {
        calls << QStringLiteral("scan");
        return scanAccepted;
    }
    TWirelessAccessPoints GetAccessPoints() const override { return points; }
    bool Connect(const QString &ssid, int encryption, const QString &key) override
    {
        calls << QStringLiteral("connect %1 %2 %3").arg(ssid).arg(encryption).arg(key);
        return connectAccepted;
    }
    void Disconnect() override
    {
        calls << QStringLiteral("disconnect");
        active = false;
        QTimer::singleShot(0, this, [this] { emit WirelessDisconnectComplete(); });
    }
    bool IsActive() const override { return active; }
};

SWirelessAccessPoint Point(int encryption)
{
    SWirelessAccessPoint point;
    point.encryption = encryption;
    return point;
}

class TWirelessNetworkWizardTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({});
        m_Wireless = std::make_unique<TScriptedWireless>(m_Features.get());
        m_Controller->m_wirelessNetworkManager = m_Wireless.get();
        Open();
    }

    void TearDown() override
    {
        m_Wizard.reset();
        m_Controller->m_wirelessNetworkManager = nullptr;
        m_Wireless.reset();
        ControllerConsole::TearDown();
    }

    void Open()
    {
        m_Wizard = std::make_unique<TWirelessNetworkWizard>(nullptr);
        m_Wizard->Setup();
        m_Wizard->ShowWindow(true);
    }

    TWirelessNetworkWizard &Wizard() { return *m_Wizard; }
    QPushButton *Next() { return Wizard().GetNextButton(); }
    QPushButton *Previous() { return Wizard().GetPreviousButton(); }

    // The scan step, ended with the networks given.
    void Scan(const TWirelessAccessPoints &points, EWirelessNetworkError error = WirelessSuccess)
    {
        m_Wireless->points = points;
        if (Wizard().GetCurrentStep() == 1)
            Next()->click();
        ASSERT_EQ(Wizard().GetCurrentStep(), 2);
        emit m_Wireless->ScanComplete(error);
    }

    // The network chosen as the operator's finger does.
    void Choose(const QString &ssid)
    {
        TListControl *list = Wizard().GetNetworkList();
        for (int row = 0; row < list->GetItemCount(); ++row) {
            if (list->GetItemText(row) == ssid)
                list->ReleaseOnRow(row);
        }
    }

    void TypeKey(const QString &key) { Wizard().GetKeyField()->EnterText(key); }

    std::unique_ptr<TScriptedWireless> m_Wireless;
    std::unique_ptr<TWirelessNetworkWizard> m_Wizard;
};

} // namespace

TEST_F(TWirelessNetworkWizardTest, AnEmptyScanOffersNothingAndScansAgain)
{
    EXPECT_EQ(Wizard().GetInstructionText(), Wizard().GetStepText(1));
    EXPECT_FALSE(Previous()->isVisible());
    Next()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 2);
    EXPECT_EQ(Wizard().GetProgress(), 20);
    EXPECT_FALSE(Next()->isEnabled());
    EXPECT_FALSE(Previous()->isEnabled());
    emit m_Wireless->ScanComplete(WirelessSuccess);
    EXPECT_EQ(Wizard().GetCurrentStep(), 4);
    EXPECT_EQ(Wizard().GetNetworkList()->GetItemCount(), 0);
    EXPECT_TRUE(Wizard().GetNetworkList()->isVisible());
    EXPECT_FALSE(Next()->isEnabled());
    Previous()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 2);
    EXPECT_EQ(m_Wireless->calls, (QStringList {"scan", "scan"}));
}

TEST_F(TWirelessNetworkWizardTest, AScanThatCannotRunOrFailsEndsOnTheScanFailedStep)
{
    emit m_Wireless->ScanComplete(WirelessSuccess); // not asked for: ignored
    EXPECT_EQ(Wizard().GetCurrentStep(), 1);
    Scan({{"Farm", Point(WirelessOpen)}}, WirelessScanRefused);
    EXPECT_EQ(Wizard().GetCurrentStep(), 3);
    EXPECT_EQ(Wizard().GetInstructionText(), Wizard().GetStepText(3));
    EXPECT_FALSE(Next()->isEnabled());
    m_Wireless->scanAccepted = false;
    // The step's text sends the operator to "Previous", which the button says.
    auto *previous = qobject_cast<TPushButton *>(Previous());
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->GetPictureStandInCaption(), "Previous");
    Previous()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 3);

    // A wizard without a wireless manager falls there too.
    m_Wizard.reset();
    m_Controller->m_wirelessNetworkManager = nullptr;
    Open();
    Next()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 3);
    QSignalSpy cancelled(&Wizard(), &TWirelessNetworkWizard::WizardCancelled);
    Wizard().OnCancelMessageConfirmed();
    ASSERT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(cancelled.at(0).at(0).toBool());
}

TEST_F(TWirelessNetworkWizardTest, AnOpenNetworkIsJoinedWithoutAKey)
{
    Scan({{"Farm", Point(WirelessOpen)}, {"Yard", Point(WirelessWPA2)}});
    ASSERT_EQ(Wizard().GetCurrentStep(), 4);
    EXPECT_EQ(Wizard().GetNetworkList()->GetItemCount(), 2);
    Choose(QStringLiteral("Farm"));
    EXPECT_TRUE(Next()->isEnabled());
    Next()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 6);
    EXPECT_EQ(m_Wireless->calls.last(), QStringLiteral("connect Farm 0 "));
    EXPECT_FALSE(Next()->isEnabled());

    emit m_Wireless->WirelessConnectionComplete(WirelessNotConfirmed);
    EXPECT_EQ(Wizard().GetCurrentStep(), 7);
    EXPECT_TRUE(Wizard().GetOkButton()->isVisible());
    EXPECT_FALSE(Wizard().GetOkButton()->isEnabled());
    Previous()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 5);
    EXPECT_TRUE(Wizard().GetKeyField()->GetPropertyName().isEmpty());
    Next()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 6);
    emit m_Wireless->WirelessConnectionComplete(WirelessSuccess);
    EXPECT_EQ(Wizard().GetCurrentStep(), 8);
    EXPECT_FALSE(Wizard().GetCancelButton()->isEnabled());
    QSignalSpy finished(&Wizard(), &TWirelessNetworkWizard::WizardFinished);
    Wizard().GetOkButton()->click();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(Wizard().isVisible());
    // Shown again, it starts over.
    Wizard().ShowWindow(true);
    EXPECT_EQ(Wizard().GetCurrentStep(), 1);
}

TEST_F(TWirelessNetworkWizardTest, AConnectionRefusedAtOnceOrWhileHiddenIsHandled)
{
    m_Wireless->connectAccepted = false;
    Scan({{"Farm", Point(WirelessOpen)}});
    Choose(QStringLiteral("Farm"));
    Next()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 7);
    Wizard().HideWindow();
    emit m_Wireless->WirelessConnectionComplete(WirelessSuccess);
    EXPECT_EQ(Wizard().GetCurrentStep(), 7);
}

TEST_F(TWirelessNetworkWizardTest, AKeyMeetsTheRulesOfItsProtection)
{
    const QString wep = QStringLiteral(
        "The Wireless WEP key must be either 10 or 26 hexadecimal digits, or is 5 or 13 ASCII characters.\n\n"
        "Press \"Okay\" to resume.");
    const auto wpa = [](const char *suffix) {
        return QStringLiteral("The Wireless WPA%1 key must be between 8 and 63 ASCII characters or 64 hexadecimal "
                              "digits.\n\nPress \"Okay\" to resume.")
            .arg(QLatin1String(suffix));
    };
    const QString characters = QStringLiteral(
        "Wireless network key cannot contain any of the following characters:\n\" / \\\n\nPress \"Okay\" to resume.");
    const struct
    {
        int encryption;
        QString key;
        QString refusal; // empty: accepted
    } cases[] = {
        {WirelessWEP, QStringLiteral("abcde"), QString()},
        {WirelessWEP, QStringLiteral("abcdefghijklm"), QString()},
        {WirelessWEP, QStringLiteral("0123456789"), QString()},
        {WirelessWEP, QStringLiteral("0123456789ABCDEF0123456789"), QString()},
        {WirelessWEP, QStringLiteral("012345678g"), wep},
        {WirelessWEP, QStringLiteral("abcd"), wep},
        {WirelessWPA, QStringLiteral("1234567"), wpa("")},
        {WirelessWPA2, QStringLiteral("1234567"), wpa("2")},
        {WirelessWPAWPA2, QStringLiteral("1234567"), wpa("/WPA2")},
        {WirelessWPA2, QStringLiteral("12345678"), QString()},
        {WirelessWPA2, QString(63, QLatin1Char('k')), QString()},
        {WirelessWPA2, QString(64, QLatin1Char('a')), wpa("2")},
        {WirelessWPA, QStringLiteral("pass\\word"), characters},
        {WirelessWEP, QStringLiteral("ab/de"), characters},
    };
    for (const auto &c : cases) {
        Wizard().ShowWindow(true);
        m_Wireless->calls.clear();
        Scan({{"Yard", Point(c.encryption)}});
        Choose(QStringLiteral("Yard"));
        Next()->click();
        ASSERT_EQ(Wizard().GetCurrentStep(), 5) << c.key.toStdString();
        TypeKey(c.key);
        Next()->click();
        TMessageDialog &shown =
            c.refusal == characters ? *Wizard().GetInvalidCharacterDialog() : *Wizard().GetKeyLengthDialog();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(Wizard().GetCurrentStep(), 6) << c.key.toStdString();
            EXPECT_EQ(m_Wireless->calls.last(), QStringLiteral("connect Yard %1 %2").arg(c.encryption).arg(c.key));
        } else {
            EXPECT_EQ(Wizard().GetCurrentStep(), 5) << c.key.toStdString();
            EXPECT_TRUE(shown.isVisible()) << c.key.toStdString();
            EXPECT_EQ(shown.GetMessage(), c.refusal) << c.key.toStdString();
            // The typed key stays.
            EXPECT_EQ(Wizard().GetKey(), c.key);
            shown.GetAnswerButton(TMessageDialog::OkButton)->click();
            EXPECT_EQ(Wizard().GetCurrentStep(), 5);
        }
        Wizard().HideWindow();
    }
}

TEST_F(TWirelessNetworkWizardTest, TheKeyFieldTakesTheKindsLabelLengthAndTheStoredKey)
{
    m_Config.SetParam(EParamID(TWirelessNetworkTools::FirstNameParam + 1), QStringLiteral("Yard"), false);
    m_Config.SetParam(EParamID(TWirelessNetworkTools::FirstKeyParam + 1), QStringLiteral("hay-bale-9"), false);
    Scan({{"Yard", Point(WirelessWPAWPA2)}, {"Barn", Point(WirelessWEP)}});
    Choose(QStringLiteral("Yard"));
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 5);
    TPropertyWidget *field = Wizard().GetKeyField();
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->GetPropertyName(), QStringLiteral("Wireless WPA/WPA2 Key (case sensitive)"));
    EXPECT_EQ(field->GetPropertyValue(), QStringLiteral("hay-bale-9"));
    EXPECT_EQ(Wizard().GetKey(), QStringLiteral("hay-bale-9"));
    // The key is a secret on the screen.
    EXPECT_EQ(field->GetShownValue(), QString(10, QChar(0x2022)));
    EXPECT_EQ(field->GetPropertyIcon(), QStringLiteral("Key"));

    Previous()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 4);
    Choose(QStringLiteral("Barn"));
    Next()->click();
    EXPECT_EQ(field->GetPropertyName(), QStringLiteral("Wireless WEP Key"));
    EXPECT_TRUE(field->GetPropertyValue().isEmpty());
    // Longer than a WEP key cannot be typed; an empty key is not taken.
    TypeKey(QString(30, QLatin1Char('a')));
    EXPECT_EQ(Wizard().GetKey().size(), 26);
    TypeKey(QString());
    EXPECT_EQ(Wizard().GetKey().size(), 26);
}

TEST_F(TWirelessNetworkWizardTest, ANetworkNameOutsideTheRuleCannotBeChosen)
{
    Scan({{"Bad\"Name", Point(WirelessOpen)}});
    Choose(QStringLiteral("Bad\"Name"));
    Next()->click();
    EXPECT_EQ(Wizard().GetCurrentStep(), 4);
    EXPECT_TRUE(Wizard().GetInvalidCharacterDialog()->isVisible());
    EXPECT_EQ(Wizard().GetInvalidCharacterDialog()->GetMessage(),
              QStringLiteral("Wireless network SSID cannot contain any of the following characters:\n\" / \\\n\n"
                             "Press \"Okay\" to resume."));
    EXPECT_FALSE(m_Wireless->calls.contains(QStringLiteral("connect Bad\"Name 0 ")));
}

TEST_F(TWirelessNetworkWizardTest, TheCharacterRuleTakesOnlyPrintableAscii)
{
    const struct
    {
        QString text;
        bool passes;
    } cases[] = {
        {QStringLiteral("Farm Net-5"), true},  {QStringLiteral("~!@#$%^&*()"), true},
        {QString(), false},                    {QStringLiteral("a\"b"), false},
        {QStringLiteral("a/b"), false},        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a\tb"), false},       {QString(QChar(0)), false},
        {QString(QChar(0x7F)), false},         {QString(QChar(0xE9)), false},
        {QString(QChar(0x263A)), false},       {QString(QChar(0xA0)), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TWirelessNetworkWizard::PassesCharacterRule(c.text), c.passes) << c.text.toStdString();
}

TEST_F(TWirelessNetworkWizardTest, AnAbortTellsWhetherTheLinkIsStillUp)
{
    // At the introduction, connected from before: still up.
    m_Wireless->active = true;
    QSignalSpy cancelled(&Wizard(), &TWirelessNetworkWizard::WizardCancelled);
    Wizard().GetCancelButton()->click();
    ASSERT_TRUE(Wizard().GetAbortDialog()->isVisible());
    Wizard().GetAbortDialog()->GetAnswerButton(TMessageDialog::CancelButton)->click();
    EXPECT_TRUE(Wizard().isVisible());
    EXPECT_EQ(cancelled.count(), 0);
    Wizard().GetCancelButton()->click();
    Wizard().GetAbortDialog()->GetAnswerButton(TMessageDialog::OkButton)->click();
    ASSERT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(cancelled.at(0).at(0).toBool());
    EXPECT_FALSE(Wizard().isVisible());

    // While connecting (the old link taken down first): disconnected, and not up.
    Wizard().ShowWindow(true);
    Scan({{"Farm", Point(WirelessOpen)}});
    Choose(QStringLiteral("Farm"));
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 6);
    EXPECT_EQ(m_Wireless->calls.last(), QStringLiteral("disconnect"));
    ASSERT_TRUE(TestSupport::WaitUntil(
        [this] { return m_Wireless->calls.last() == QStringLiteral("connect Farm 0 "); }));
    m_Wireless->calls.clear();
    Wizard().GetCancelButton()->click();
    Wizard().GetAbortDialog()->GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_EQ(m_Wireless->calls, QStringList {"disconnect"});
    ASSERT_EQ(cancelled.count(), 2);
    EXPECT_FALSE(cancelled.at(1).at(0).toBool());
    // The disconnection's end no longer joins anything.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Wireless->calls, QStringList {"disconnect"});
}

TEST_F(TWirelessNetworkWizardTest, TheWaitingAnimationCyclesOnTheScanAndConnectSteps)
{
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 2);
    QList<int> shown;
    for (int i = 0; i < 4; ++i) {
        Wizard().OnWaiting();
        shown << Wizard().GetProgressBar()->value();
    }
    EXPECT_EQ(shown, (QList<int> {25, 30, 35, 20}));
    emit m_Wireless->ScanComplete(WirelessResultsUnreadable);
    ASSERT_EQ(Wizard().GetCurrentStep(), 3);
    Wizard().OnWaiting();
    EXPECT_EQ(Wizard().GetProgressBar()->value(), 40);

    Previous()->click();
    m_Wireless->points = {{"Farm", Point(WirelessOpen)}};
    emit m_Wireless->ScanComplete(WirelessSuccess);
    Choose(QStringLiteral("Farm"));
    Next()->click();
    ASSERT_EQ(Wizard().GetCurrentStep(), 6);
    shown.clear();
    for (int i = 0; i < 4; ++i) {
        Wizard().OnWaiting();
        shown << Wizard().GetProgressBar()->value();
    }
    EXPECT_EQ(shown, (QList<int> {85, 90, 95, 80}));
    // The chain runs by itself at 500 ms while the step waits.
    const int before = Wizard().GetProgressBar()->value();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Wizard().GetProgressBar()->value() != before; }));
}

TEST_F(TWirelessNetworkWizardTest, AWizardThatOutlivesTheManagerGoesWithoutTouchingIt)
{
    m_Controller->m_wirelessNetworkManager = nullptr;
    m_Wireless.reset();
    m_Wizard.reset();
}

} // namespace wireless_network_wizard_test
