#include "UserLevelsConsole.h"

#include "TChangePassword.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TScreen.h"
#include "TTextEditWidget.h"
#include "TUserAccessLevel.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

namespace user_access_level_test {

namespace {

using R = TUserAccessLevel;
using L = TAppUserLevels;

const QString DealerPassword = QStringLiteral("dealer-41");
const QString TechnicianPassword = QStringLiteral("tech-77");
const QString IncorrectMessage = QStringLiteral("The password you have entered is incorrect.");

class TUserAccessLevelTest : public UserLevelsConsole
{
protected:
    void TearDown() override
    {
        m_Page.reset();
        UserLevelsConsole::TearDown();
    }

    R &Page(const std::set<int> &available = {})
    {
        m_Page.reset();
        Console(available);
        m_Page = std::make_unique<R>(nullptr, m_Levels.get());
        m_Page->Setup();
        m_Page->show();
        return *m_Page;
    }

    void ChooseLevel(int option)
    {
        m_Page->OnEditOption(R::LevelRow);
        m_Page->SetEditedValue(option);
        m_Page->OnFinishedEditing();
    }

    void EnterPassword(const QString &text)
    {
        m_Page->OnEditOption(R::PasswordRow);
        ASSERT_TRUE(m_Page->IsEditing()) << "the password row does not open";
        m_Page->SetEditedText(text);
        m_Page->OnFinishedEditing();
    }

    TMessageDialog *Message() { return m_Page->GetInvalidPasswordDialog(); }
    bool Shown(int row) { return m_Page->Row(row).Shown; }
    QString PasswordText() { return m_Page->Row(R::PasswordRow).Texts.value(0); }

    std::unique_ptr<R> m_Page;
};

struct SPasswordTry
{
    const char *name;
    // The dealer's and technician's provisioned passwords.
    QString dealer;
    QString technician;
    // The dealer level opened by its password and then left for Standard first.
    bool dealerAuthorisedFirst;
    int option;
    QString text;
    L::EUserLevel selected;
    L::EUserLevel current;
    bool refused;
};

TEST_F(TUserAccessLevelTest, APasswordOpensTheHighestLevelItMatchesAndAWrongOneIsRefused)
{
    const SPasswordTry tries[] = {
        {"technician", DealerPassword, TechnicianPassword, false, L::Standard, TechnicianPassword,
         L::TechnicianLevel, L::TechnicianLevel, false},
        {"dealer", DealerPassword, TechnicianPassword, false, L::Standard, DealerPassword, L::DealerLevel,
         L::DealerLevel, false},
        {"both levels' password", DealerPassword, DealerPassword, false, L::Expert, DealerPassword,
         L::TechnicianLevel, L::TechnicianLevel, false},
        {"wrong, operator level", DealerPassword, TechnicianPassword, false, L::Standard, QStringLiteral("abcdef"),
         L::Standard, L::Standard, true},
        // The authorised dealer level chosen again applies at once, and a wrong text keeps it.
        {"wrong, authorised level", DealerPassword, TechnicianPassword, true, L::DealerLevel,
         QStringLiteral("nope"), L::DealerLevel, L::DealerLevel, true},
    };
    for (const SPasswordTry &attempt : tries) {
        SCOPED_TRACE(attempt.name);
        QFile::remove(L::GetStoreFile());
        Provision(L::DealerLevel, attempt.dealer);
        Provision(L::TechnicianLevel, attempt.technician);
        Page();
        if (attempt.dealerAuthorisedFirst) {
            ChooseLevel(L::Standard);
            EnterPassword(attempt.dealer);
            ChooseLevel(L::Standard);
            ASSERT_EQ(m_Levels->GetCurrentUserLevel(), L::Standard);
            Message()->hide();
        }
        ChooseLevel(attempt.option);
        // An operator level without a password, or an authorised one, applies at once.
        if (attempt.option <= L::Expert || attempt.dealerAuthorisedFirst) {
            EXPECT_EQ(m_Levels->GetCurrentUserLevel(), L::EUserLevel(attempt.option));
        }
        EXPECT_TRUE(PasswordText().isEmpty());
        EnterPassword(attempt.text);
        EXPECT_EQ(m_Page->GetSelectedLevel(), attempt.selected);
        EXPECT_EQ(m_Levels->GetCurrentUserLevel(), attempt.current);
        EXPECT_EQ(Message()->isVisible(), attempt.refused);
        if (attempt.refused) {
            EXPECT_EQ(Message()->GetTitle(), QStringLiteral("Invalid Password"));
            EXPECT_EQ(Message()->GetMessage(), IncorrectMessage);
        }
        EXPECT_EQ(PasswordText(), QString(attempt.text.size(), QLatin1Char('*')));
    }
}

TEST_F(TUserAccessLevelTest, TheProtectedOptionsAreOfferedOnlyWhileAuthorisedAndLeavingForgetsThem)
{
    Provision(L::DealerLevel, DealerPassword);
    Page();
    const auto offered = [this](int option) { return m_Page->Row(R::LevelRow).OptionsAvailable.value(option); };
    EXPECT_TRUE(offered(L::Easy) && offered(L::Standard) && offered(L::Expert));
    EXPECT_FALSE(offered(L::DealerLevel));
    EXPECT_FALSE(offered(L::TechnicianLevel));
    ChooseLevel(L::Standard);
    EnterPassword(DealerPassword);
    EXPECT_TRUE(offered(L::DealerLevel));
    EXPECT_FALSE(offered(L::TechnicianLevel));
    ASSERT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_FALSE(m_Levels->IsLevelAuthorised(L::DealerLevel));
    EXPECT_EQ(m_Levels->GetCurrentUserLevel(), L::DealerLevel);
    // The next visit keeps the level in force with the password that opened it.
    m_Page->hide();
    m_Page->show();
    EXPECT_EQ(m_Page->GetSelectedLevel(), L::DealerLevel);
    EXPECT_EQ(PasswordText(), QString(DealerPassword.size(), QLatin1Char('*')));
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
}

TEST_F(TUserAccessLevelTest, LeavingWithAPendingProtectedLevelIsRefusedUntilAnOperatorLevelIsChosen)
{
    Provision(L::DealerLevel, DealerPassword);
    Page();
    // The dealer option is withdrawn until its password opened it: a pick of it is not taken.
    ChooseLevel(L::DealerLevel);
    EXPECT_EQ(m_Page->GetSelectedLevel(), L::Easy);
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    // The dealer level in force from an earlier visit, whose end withdrew its authorisation:
    // this visit has no password for it yet, so the level is pending.
    ASSERT_TRUE(m_Levels->SetCurrentUserLevel(L::DealerLevel, DealerPassword));
    m_Levels->ResetAuthorisation();
    m_Page->hide();
    m_Page->show();
    EXPECT_EQ(m_Page->GetSelectedLevel(), L::DealerLevel);
    EXPECT_TRUE(Shown(R::PasswordRow));
    m_Page->OnEditOption(R::PasswordRow);
    m_Page->SetEditedText(QStringLiteral("guess"));
    // The entry is abandoned; the screen still holds nothing that opens the dealer level.
    m_Page->OnCancelEditing();
    EXPECT_FALSE(m_Page->SafeToCloseWindow());
    EXPECT_TRUE(Message()->isVisible());
    EXPECT_EQ(Message()->GetMessage(),
              QStringLiteral("The password you have entered is incorrect. Enter the correct password or change the "
                             "access level back to operator."));
    EXPECT_TRUE(PasswordText().isEmpty());
    EXPECT_FALSE(m_Levels->IsLevelAuthorised(L::DealerLevel));
    ChooseLevel(L::Easy);
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(m_Levels->GetCurrentUserLevel(), L::Easy);
}

TEST_F(TUserAccessLevelTest, APreviewShowsOnlyItsRowUntilThatRowEndsIt)
{
    Page();
    ChooseLevel(L::Expert);
    EXPECT_FALSE(Shown(R::PreviewRow));
    m_Levels->SetCurrentDisplayLevel(L::Easy);
    m_Page->RefreshProperties();
    EXPECT_TRUE(Shown(R::PreviewRow));
    EXPECT_FALSE(Shown(R::LevelRow) || Shown(R::PasswordRow) || Shown(R::ChangePasswordRow));
    EXPECT_EQ(m_Page->Row(R::PreviewRow).Options.value(0), QStringLiteral("Easy - Click to stop previewing."));
    m_Page->OnEditOption(R::PreviewRow);
    EXPECT_EQ(m_Levels->GetCurrentDisplayLevel(), L::Expert);
    EXPECT_FALSE(Shown(R::PreviewRow));
    EXPECT_TRUE(Shown(R::LevelRow) && Shown(R::PasswordRow) && Shown(R::ChangePasswordRow));
}

// The operator types the three entries of the change-password window and presses OK.
void TypePasswords(TChangePassword &dialog, const QString &old, const QString &entered, const QString &confirmed)
{
    dialog.GetOldPasswordRow()->EnterText(old);
    dialog.GetNewPasswordRow()->EnterText(entered);
    dialog.GetConfirmPasswordRow()->EnterText(confirmed);
    dialog.GetOkButton()->click();
}

TEST_F(TUserAccessLevelTest, ChangingAPasswordAsksForTheOldOneOnlyWhenTheLibraryNeedsIt)
{
    Page();
    ChooseLevel(L::Standard);
    TChangePassword *dialog = m_Page->GetChangePasswordDialog();
    ASSERT_TRUE(dialog);
    // Standard has no password yet: the old one is not asked.
    m_Page->OnEditOption(R::ChangePasswordRow);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->GetOldPasswordRow()->isHidden());
    TypePasswords(*dialog, QString(), QStringLiteral("field7"), QStringLiteral("field7"));
    EXPECT_TRUE(m_Levels->PasswordMatches(L::Standard, QStringLiteral("field7")));
    EXPECT_EQ(m_Levels->GetCurrentUserLevel(), L::Standard);
    EXPECT_EQ(PasswordText(), QStringLiteral("******"));

    // On the next console Standard is protected and not opened: the old password is asked.
    m_Page.reset();
    m_Levels = std::make_unique<L>(m_Features.get());
    m_Page = std::make_unique<R>(nullptr, m_Levels.get());
    m_Page->Setup();
    m_Page->show();
    ChooseLevel(L::Standard);
    dialog = m_Page->GetChangePasswordDialog();
    m_Page->OnEditOption(R::ChangePasswordRow);
    EXPECT_FALSE(dialog->GetOldPasswordRow()->isHidden());
    TypePasswords(*dialog, QStringLiteral("wrong"), QStringLiteral("x"), QStringLiteral("x"));
    EXPECT_TRUE(Message()->isVisible());
    EXPECT_EQ(Message()->GetMessage(), QStringLiteral("Old password incorrect."));
    EXPECT_TRUE(m_Levels->PasswordMatches(L::Standard, QStringLiteral("field7")));
    EXPECT_EQ(m_Levels->GetCurrentUserLevel(), L::Easy);
    Message()->hide();
    m_Page->OnEditOption(R::ChangePasswordRow);
    TypePasswords(*dialog, QStringLiteral("field7"), QStringLiteral("barn"), QStringLiteral("barn"));
    EXPECT_FALSE(Message()->isVisible());
    EXPECT_TRUE(m_Levels->PasswordMatches(L::Standard, QStringLiteral("barn")));
    EXPECT_EQ(m_Levels->GetCurrentUserLevel(), L::Standard);
}

TEST_F(TUserAccessLevelTest, WhileRemoteAssistanceRunsThePasswordEntryHidesThePointerAndTheKeys)
{
    const QString processes = m_Temp.filePath(QStringLiteral("root/proc"));
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "not running");
        QDir(processes).removeRecursively();
        if (running) {
            ASSERT_TRUE(QDir().mkpath(processes + QStringLiteral("/4242")));
            QFile cmdline(processes + QStringLiteral("/4242/cmdline"));
            ASSERT_TRUE(cmdline.open(QIODevice::WriteOnly));
            cmdline.write(QByteArray("/opt/teamviewer/TeamViewer.exe\0--daemon\0", 41));
        }
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        Page({60});
        ASSERT_TRUE(m_Controller->m_remoteAssistanceManager);
        ChooseLevel(L::Standard);
        m_Page->OnEditOption(R::PasswordRow);
        TTextEditWidget *editor = m_Page->GetTextEditor();
        EXPECT_EQ(editor->IsButtonPressHidden(), running);
        EXPECT_TRUE(editor->isVisible());
        const QCursor *cursor = QGuiApplication::overrideCursor();
        EXPECT_EQ(cursor ? int(cursor->shape()) : -1, running ? int(Qt::BlankCursor) : -1);
        // The editor's OK ends the entry.
        editor->SetValue(QStringLiteral("secret"));
        editor->Finish();
        cursor = QGuiApplication::overrideCursor();
        EXPECT_EQ(cursor ? int(cursor->shape()) : -1, running ? int(Qt::PointingHandCursor) : -1);
        EXPECT_EQ(PasswordText(), QStringLiteral("******"));
        // So does its Cancel.
        m_Page->OnEditOption(R::PasswordRow);
        editor->CancelEdit();
        cursor = QGuiApplication::overrideCursor();
        EXPECT_EQ(cursor ? int(cursor->shape()) : -1, running ? int(Qt::PointingHandCursor) : -1);
    }
}

// On a panel without keys: a wrong password typed on the on-screen keyboard is refused,
// and the dealer's typed next (over the refused one, not after it) opens the dealer
// level; both are typed masked.
TEST_F(TUserAccessLevelTest, AWrongPasswordThenTheRightOneTypedOnTheKeysOpensTheDealerLevel)
{
    struct SMainScreen
    {
        TScreen screen;
        TScreen *saved = MainScreen;
        SMainScreen() { MainScreen = &screen; }
        ~SMainScreen() { MainScreen = saved; }
    } main;
    QFile::remove(L::GetStoreFile());
    Provision(L::DealerLevel, DealerPassword);
    Provision(L::TechnicianLevel, TechnicianPassword);
    Page();
    m_Page->resize(800, 600);
    ChooseLevel(L::Standard);
    TTextEditWidget *editor = m_Page->GetTextEditor();
    const auto type = [&](const QString &text) {
        m_Page->OnEditOption(R::PasswordRow);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->GetLineEdit()->echoMode(), QLineEdit::Password);
        for (const QChar character : text) {
            auto *key = editor->findChild<QPushButton *>(QStringLiteral("Key ") + character);
            ASSERT_TRUE(key && key->isVisible()) << "no key " << QString(character).toStdString();
            key->click();
        }
        EXPECT_EQ(editor->GetValue(), text) << "the keys typed something else";
        editor->findChild<QPushButton *>(QStringLiteral("TextEditOK"))->click();
    };
    // The box lies on the main screen, which this test does not show: shown, not visible.
    type(QStringLiteral("wrongpw"));
    EXPECT_FALSE(Message()->isHidden());
    EXPECT_EQ(m_Levels->GetCurrentUserLevel(), L::Standard);
    Message()->hide();
    type(DealerPassword);
    EXPECT_TRUE(Message()->isHidden());
    EXPECT_EQ(m_Levels->GetCurrentUserLevel(), L::DealerLevel);
    EXPECT_EQ(PasswordText(), QString(DealerPassword.size(), QLatin1Char('*')));
    // The page goes before the screen whose keyboard it types with.
    m_Page.reset();
}

TEST_F(TUserAccessLevelTest, SteeringCannotEngageWhileThePageIsShown)
{
    Page();
    m_Page->hide();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
    m_Page->show();
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    m_Page->hide();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
}

} // namespace

} // namespace user_access_level_test
