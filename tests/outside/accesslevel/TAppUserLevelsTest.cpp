#include "TAppUserLevels.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using L = TAppUserLevels;

// A console of its own: a system root with an internal drive.
class TAppUserLevelsTest : public ::testing::Test
{
protected:
    TAppUserLevelsTest()
        : m_Guard(m_Root.path())
    {
        QDir(m_Root.path()).mkpath(QStringLiteral("media/internal"));
    }

    QString File() const { return L::GetStoreFile(); }

    // Writes a dealer or technician password's record as the factory's tool does.
    void ProvisionProtected(L::EUserLevel level, const QString &password)
    {
        // An operator level's record has the same form: make one there and move it.
        {
            L levels(nullptr);
            ASSERT_TRUE(levels.SetPassword(L::Expert, password, QString()));
        }
        QSettings store(File(), QSettings::IniFormat);
        const QString record = store.value(QStringLiteral("Passwords/%1").arg(int(L::Expert))).toString();
        store.remove(QStringLiteral("Passwords/%1").arg(int(L::Expert)));
        store.setValue(QStringLiteral("Passwords/%1").arg(int(level)), record);
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Guard;
};

} // namespace

TEST_F(TAppUserLevelsTest, TheLevelsFormOneChainFromEasyToTechnician)
{
    L levels(nullptr);
    TUserLevelManager *manager = levels.GetUserLevelManager();
    QStringList names;
    for (const SUserLevel &level : TUserLevelManagerHelpers::GetUserLevelsSorted(*manager))
        names << level.name;
    EXPECT_EQ(names, (QStringList {"Easy", "Standard", "Expert", "Dealer", "Technician"}));
    int id = L::GetID(L::Easy);
    QList<int> chain;
    while (id != -1) {
        chain << L::GetLevel(id);
        id = manager->GetChildLevelOf(id);
    }
    EXPECT_EQ(chain, (QList<int> {0, 1, 2, 3, 4}));
    EXPECT_TRUE(manager->IsParentOf(L::GetID(L::Standard), L::GetID(L::TechnicianLevel)));
    EXPECT_FALSE(manager->IsParentOf(L::GetID(L::Expert), L::GetID(L::Expert)));
    EXPECT_FALSE(manager->IsParentOf(L::GetID(L::DealerLevel), L::GetID(L::Easy)));
    EXPECT_EQ(L::GetLevel(0), -1);
    EXPECT_EQ(levels.GetCurrentUserLevel(), L::Easy);
}

// The dealer and technician levels never open without their password, and with none
// provisioned no text opens them: not the empty one, not any other.
TEST_F(TAppUserLevelsTest, AProtectedLevelWithoutAProvisionedPasswordRefusesEveryText)
{
    L levels(nullptr);
    QSignalSpy changed(&levels, &L::UserLevelChanged);
    for (L::EUserLevel level : {L::DealerLevel, L::TechnicianLevel}) {
        EXPECT_TRUE(levels.HasPassword(level));
        for (const QString &text : {QString(), QStringLiteral(" "), QStringLiteral("0000"), QStringLiteral("dealer")}) {
            EXPECT_FALSE(levels.PasswordMatches(level, text)) << level << " " << text.toStdString();
            EXPECT_FALSE(levels.SetCurrentUserLevel(level, text));
        }
        // Nor is it changed without the old password it does not have.
        EXPECT_FALSE(levels.CanChangePasswordWithoutOld(level));
        EXPECT_FALSE(levels.SetPassword(level, QStringLiteral("mine"), QString()));
    }
    EXPECT_EQ(levels.GetCurrentUserLevel(), L::Easy);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(TAppUserLevelsTest, APasswordOpensItsLevelAndAuthorisesItUntilReset)
{
    ProvisionProtected(L::DealerLevel, QStringLiteral("field-7"));
    L levels(nullptr);
    QSignalSpy changed(&levels, &L::UserLevelChanged);
    const struct
    {
        L::EUserLevel level;
        QString text;
        bool matches;
    } cases[] = {
        {L::DealerLevel, QStringLiteral("field-7"), true},
        {L::DealerLevel, QStringLiteral("Field-7"), false},
        {L::DealerLevel, QString(), false},
        {L::TechnicianLevel, QStringLiteral("field-7"), false},
        {L::Standard, QString(), true},
        {L::Standard, QStringLiteral("field-7"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(levels.PasswordMatches(c.level, c.text), c.matches) << c.level << " " << c.text.toStdString();

    EXPECT_FALSE(levels.IsLevelAuthorised(L::DealerLevel));
    EXPECT_TRUE(levels.SetCurrentUserLevel(L::DealerLevel, QStringLiteral("field-7")));
    EXPECT_EQ(levels.GetCurrentUserLevel(), L::DealerLevel);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(levels.IsLevelAuthorised(L::DealerLevel));
    // Authorised: back down and up again without the password.
    EXPECT_TRUE(levels.SetCurrentUserLevel(L::Easy, QString()));
    EXPECT_TRUE(levels.SetCurrentUserLevel(L::DealerLevel, QString()));
    levels.ResetAuthorisation();
    EXPECT_TRUE(levels.SetCurrentUserLevel(L::Easy, QString()));
    EXPECT_FALSE(levels.SetCurrentUserLevel(L::DealerLevel, QString()));
    EXPECT_EQ(levels.GetCurrentUserLevel(), L::Easy);
}

// The old password is asked unless the level has none or is authorised now.
TEST_F(TAppUserLevelsTest, APasswordChangesWithoutTheOldOneOnlyWhileThatIsSafe)
{
    ProvisionProtected(L::TechnicianLevel, QStringLiteral("tech"));
    L levels(nullptr);
    EXPECT_FALSE(levels.IsPasswordModifiable(L::Easy));
    EXPECT_FALSE(levels.SetPassword(L::Easy, QStringLiteral("x"), QString()));

    // An operator level without a password: set freely, then protected.
    EXPECT_TRUE(levels.CanChangePasswordWithoutOld(L::Expert));
    EXPECT_TRUE(levels.SetPassword(L::Expert, QStringLiteral("e1"), QStringLiteral("ignored")));
    EXPECT_TRUE(levels.HasPassword(L::Expert));
    EXPECT_FALSE(levels.CanChangePasswordWithoutOld(L::Expert));
    EXPECT_FALSE(levels.SetPassword(L::Expert, QStringLiteral("e2"), QStringLiteral("wrong")));
    EXPECT_TRUE(levels.SetPassword(L::Expert, QStringLiteral("e2"), QStringLiteral("e1")));
    EXPECT_TRUE(levels.PasswordMatches(L::Expert, QStringLiteral("e2")));
    // An empty new password takes an operator level's protection away.
    EXPECT_TRUE(levels.SetPassword(L::Expert, QString(), QStringLiteral("e2")));
    EXPECT_FALSE(levels.HasPassword(L::Expert));

    EXPECT_FALSE(levels.SetPassword(L::TechnicianLevel, QStringLiteral("t2"), QStringLiteral("nope")));
    ASSERT_TRUE(levels.SetCurrentUserLevel(L::TechnicianLevel, QStringLiteral("tech")));
    EXPECT_TRUE(levels.CanChangePasswordWithoutOld(L::TechnicianLevel));
    // A protected level cannot be left without a password.
    EXPECT_FALSE(levels.SetPassword(L::TechnicianLevel, QString(), QString()));
    EXPECT_TRUE(levels.SetPassword(L::TechnicianLevel, QStringLiteral("t2"), QString()));

    // The new passwords hold after a restart.
    L again(nullptr);
    EXPECT_TRUE(again.PasswordMatches(L::TechnicianLevel, QStringLiteral("t2")));
    EXPECT_FALSE(again.PasswordMatches(L::TechnicianLevel, QStringLiteral("tech")));
    // A restart does not keep a protected level in force.
    EXPECT_EQ(again.GetCurrentUserLevel(), L::Easy);
}

TEST_F(TAppUserLevelsTest, NoFileHoldsAPasswordInClear)
{
    const QString secret = QStringLiteral("Hay-Bale-42");
    {
        L levels(nullptr);
        ASSERT_TRUE(levels.SetPassword(L::Standard, secret, QString()));
        ASSERT_TRUE(levels.SetPassword(L::Expert, secret, QString()));
    }
    QStringList records;
    QDirIterator files(m_Root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QByteArray text = TestSupport::ReadFile(files.next());
        EXPECT_FALSE(text.contains(secret.toUtf8())) << files.filePath().toStdString();
        EXPECT_FALSE(text.contains(secret.toUtf8().toHex())) << files.filePath().toStdString();
    }
    QSettings store(File(), QSettings::IniFormat);
    const QString standard = store.value(QStringLiteral("Passwords/1")).toString();
    const QString expert = store.value(QStringLiteral("Passwords/2")).toString();
    EXPECT_TRUE(standard.startsWith(QStringLiteral("pbkdf2-sha256$"))) << standard.toStdString();
    // Each hash has its own salt: the same password gives two records.
    EXPECT_NE(standard, expert);
    // A damaged record matches nothing.
    store.setValue(QStringLiteral("Passwords/1"), QStringLiteral("pbkdf2-sha256$x$00$11"));
    store.sync();
    L levels(nullptr);
    EXPECT_FALSE(levels.PasswordMatches(L::Standard, secret));
    EXPECT_FALSE(levels.PasswordMatches(L::Standard, QString()));
    EXPECT_TRUE(levels.PasswordMatches(L::Expert, secret));
}

TEST_F(TAppUserLevelsTest, AControlIsOfferedFromItsLevelOnAndResetsToItsFactoryLevel)
{
    L levels(nullptr);
    TUserLevelManager *manager = levels.GetUserLevelManager();
    manager->AddControl({110, QStringLiteral("TC Version"), true}, L::GetID(L::Expert));
    manager->AddControl({111, QStringLiteral("TC Number"), true}, L::GetID(L::Easy));
    manager->AddControl({112, QStringLiteral("Hidden"), false}, L::GetID(L::Easy));
    const auto offered = [&levels](L::EUserLevel display, int control) {
        levels.SetCurrentDisplayLevel(display);
        return levels.IsControlAccessible(EControl(control));
    };
    const struct
    {
        L::EUserLevel display;
        int control;
        bool offered;
    } cases[] = {
        {L::Easy, 110, false},     {L::Standard, 110, false},        {L::Expert, 110, true},
        {L::DealerLevel, 110, true}, {L::TechnicianLevel, 110, true}, {L::Easy, 111, true},
        {L::Easy, 999, true}, // a control no one set is offered from the lowest level
    };
    for (const auto &c : cases)
        EXPECT_EQ(offered(c.display, c.control), c.offered) << c.display << " " << c.control;

    manager->SetControlUserLevel(111, L::GetID(L::DealerLevel));
    EXPECT_FALSE(offered(L::Expert, 111));
    levels.SaveControls();
    {
        L again(nullptr);
        EXPECT_EQ(again.GetUserLevelManager()->GetControlUserLevel(111), L::GetID(L::DealerLevel));
    }
    manager->ResetControlUserLevels();
    EXPECT_TRUE(offered(L::Easy, 111));
    EXPECT_FALSE(offered(L::Standard, 110));
    // A lock from outside wins over the level.
    levels.SetControlLocked(EControl(111), true);
    EXPECT_FALSE(offered(L::TechnicianLevel, 111));

    QList<int> listed;
    for (const SUserControl &control : TUserLevelManagerHelpers::GetControlsFilteredAvailable(levels, nullptr))
        listed << control.id;
    EXPECT_EQ(listed, (QList<int> {110, 111}));
    levels.SetControlFeatureParent(EControl(110), 57);
    listed.clear();
    for (const SUserControl &control : TUserLevelManagerHelpers::GetControlsFilteredAvailable(levels, nullptr))
        listed << control.id;
    EXPECT_EQ(listed, QList<int> {111});
}

TEST_F(TAppUserLevelsTest, APreviewShowsAnotherLevelUntilTheCurrentOneIsSetAgain)
{
    L levels(nullptr);
    QSignalSpy controls(&levels, &L::ControlLevelChanged);
    levels.SetCurrentDisplayLevel(L::Expert);
    EXPECT_EQ(levels.GetCurrentDisplayLevel(), L::Expert);
    EXPECT_EQ(levels.GetCurrentUserLevel(), L::Easy);
    levels.SetCurrentDisplayLevel(L::Easy);
    EXPECT_EQ(levels.GetCurrentDisplayLevel(), L::Easy);
    EXPECT_EQ(controls.count(), 2);
}
