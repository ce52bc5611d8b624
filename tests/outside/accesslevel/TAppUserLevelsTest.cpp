#include "TAppUserLevels.h"

#include "TFileSystemHelper.h"
#include "TSystemSettings.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>

#include <functional>
#include <iterator>
#include <vector>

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

    // A restore of the user settings from a drive as the console makes it: the file lands
    // in the staging folder, and the next start vets it and copies the folder over the
    // drive. False when the start refused the file.
    bool RestoreFromDrive(const QByteArray &backup)
    {
        const QString pending =
            TSystemSettings::GetInternalDrivePath() + QStringLiteral("PendingInventoryOverwrites/UserLevels.ini");
        if (!TestSupport::WriteFile(pending, backup))
            return false;
        const bool taken = L::VetRestoredStore(pending);
        const bool copied = taken && TFileSystemHelper::FileCopy(pending, File(), true);
        QDir(QFileInfo(pending).path()).removeRecursively();
        return copied;
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Guard;
};

QByteArray Hostile(const char *name)
{
    return TestSupport::ReadFile(TestSupport::TestDataFile(QStringLiteral("hostile/") + QLatin1String(name)));
}

mode_t Mode(const QString &path)
{
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

double ThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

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

// Backups of the user settings carry "UserLevels.ini". One written off the console (any
// PBKDF2 tool), or the real file of another console whose dealer password the writer knows,
// must not open this console's protected levels; this console's own passwords stay.
TEST_F(TAppUserLevelsTest, ARestoreFromADriveOpensNoProtectedLevelWithForeignRecords)
{
    // The other console's file, made there and sealed with that console's own key.
    QByteArray otherConsole;
    {
        QTemporaryDir otherRoot;
        const TestSupport::SystemRootGuard other(otherRoot.path());
        QDir(otherRoot.path()).mkpath(QStringLiteral("media/internal"));
        ProvisionProtected(L::DealerLevel, QStringLiteral("open-sesame"));
        ProvisionProtected(L::TechnicianLevel, QStringLiteral("open-sesame"));
        L sealing(nullptr);
        ASSERT_TRUE(sealing.PasswordMatches(L::DealerLevel, QStringLiteral("open-sesame")));
        otherConsole = TestSupport::ReadFile(File());
        ASSERT_TRUE(otherConsole.contains("Seal")) << otherConsole.toStdString();
    }
    const struct
    {
        const char *what;
        QByteArray backup;
    } cases[] = {
        {"written off the console", Hostile("UserLevels-written-off-console.ini")},
        {"of another console", otherConsole},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(File());
        ProvisionProtected(L::DealerLevel, QStringLiteral("our-dealer"));
        {
            L before(nullptr);
            before.RecordRestoringOperator();
        }
        ASSERT_TRUE(RestoreFromDrive(c.backup));
        L levels(nullptr);
        for (L::EUserLevel level : {L::DealerLevel, L::TechnicianLevel}) {
            EXPECT_FALSE(levels.PasswordMatches(level, QStringLiteral("open-sesame"))) << level;
            EXPECT_FALSE(levels.SetCurrentUserLevel(level, QStringLiteral("open-sesame"))) << level;
        }
        EXPECT_TRUE(levels.PasswordMatches(L::DealerLevel, QStringLiteral("our-dealer")));
        EXPECT_EQ(levels.GetCurrentUserLevel(), L::Easy);
    }
}

// A backup restores its records onto the console that made it, as they were when it was
// made, for the levels the operator who restores can reach; a password changed since at a
// level above him stays. Changed by a single byte, put in place by no restore, or mixed
// with the restore of an operator of another reach, the backup restores none of them.
TEST_F(TAppUserLevelsTest, ABackupRestoresItsPasswordsOntoTheConsoleThatMadeIt)
{
    ProvisionProtected(L::DealerLevel, QStringLiteral("dealer-1"));
    {
        L levels(nullptr);
        ASSERT_TRUE(levels.SetPassword(L::Expert, QStringLiteral("expert-1"), QString()));
    }
    const QByteArray backup = TestSupport::ReadFile(File());
    QByteArray tampered = backup;
    const int record = tampered.indexOf("2=pbkdf2-sha256$");
    ASSERT_GE(record, 0);
    // The last hex digit of the Expert record.
    const int last = tampered.indexOf('\n', record) - 1;
    tampered[last] = tampered[last] == '0' ? '1' : '0';
    // Both passwords changed since the backup.
    {
        L levels(nullptr);
        ASSERT_TRUE(levels.SetCurrentUserLevel(L::DealerLevel, QStringLiteral("dealer-1")));
        ASSERT_TRUE(levels.SetPassword(L::DealerLevel, QStringLiteral("dealer-2"), QString()));
        ASSERT_TRUE(levels.SetPassword(L::Expert, QStringLiteral("expert-2"), QStringLiteral("expert-1")));
        ASSERT_TRUE(levels.SetCurrentUserLevel(L::Easy, QString()));
    }
    const QByteArray now = TestSupport::ReadFile(File());

    const struct
    {
        const char *what;
        QByteArray restored;
        // The operators who restore, one after the other before the start.
        std::vector<L::EUserLevel> restorers;
        const char *expert;
        const char *dealer;
    } cases[] = {
        {"as made, by the Expert", backup, {L::Expert}, "expert-1", "dealer-2"},
        {"as made, by the dealer", backup, {L::DealerLevel}, "expert-1", "dealer-1"},
        {"as made, by the dealer twice", backup, {L::DealerLevel, L::DealerLevel}, "expert-1", "dealer-1"},
        {"changed, by the dealer", tampered, {L::DealerLevel}, "expert-2", "dealer-2"},
        {"as made, by no restore", backup, {}, "expert-2", "dealer-2"},
        {"as made, by the Expert and the dealer", backup, {L::Expert, L::DealerLevel}, "expert-2", "dealer-2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TestSupport::WriteFile(File(), now));
        for (const L::EUserLevel restorer : c.restorers) {
            L levels(nullptr);
            const QString password = restorer == L::Expert ? QStringLiteral("expert-2") : QStringLiteral("dealer-2");
            ASSERT_TRUE(levels.SetCurrentUserLevel(restorer, password));
            levels.RecordRestoringOperator();
        }
        ASSERT_TRUE(RestoreFromDrive(c.restored));
        L levels(nullptr);
        EXPECT_TRUE(levels.PasswordMatches(L::Expert, QLatin1String(c.expert)));
        EXPECT_TRUE(levels.PasswordMatches(L::DealerLevel, QLatin1String(c.dealer)));
    }
}

// The controls a restore brings: a raised level is taken; a lowered one never reaches the
// levels the operator who restores can open (his own, any level open without a password),
// and a control he is offered now is not lowered at all. A file that no restore put in the
// staging folder lowers nothing.
TEST_F(TAppUserLevelsTest, ARestoreLowersNoControlIntoTheReachOfItsOperator)
{
    const int Easy = L::GetID(L::Easy);
    const int Standard = L::GetID(L::Standard);
    const int Expert = L::GetID(L::Expert);
    const int Dealer = L::GetID(L::DealerLevel);
    const int Technician = L::GetID(L::TechnicianLevel);
    // Control, its level now (0: never set), the level the backup gives it.
    const int controls[][3] = {
        {110, Dealer, Easy}, {111, Expert, Easy}, {112, Easy, Easy}, {113, Technician, Standard},
        {114, 0, Expert},    {115, Easy, Technician}, {116, Dealer, 0},
    };
    enum EOperator
    {
        EasyOperatorBelowPasswords,
        EasyOperatorWithOpenLevels,
        AuthorisedExpert,
        NoRestore,
    };
    const struct
    {
        EOperator restorer;
        int expected[7];
    } cases[] = {
        {EasyOperatorBelowPasswords, {Standard, Standard, Easy, Standard, Expert, Technician, Dealer}},
        {EasyOperatorWithOpenLevels, {Dealer, Expert, Easy, Dealer, Expert, Technician, Dealer}},
        {AuthorisedExpert, {Dealer, Expert, Easy, Dealer, Expert, Technician, Dealer}},
        {NoRestore, {Dealer, Expert, Easy, Technician, Expert, Technician, Dealer}},
    };
    QByteArray backup = "[Controls]\n";
    for (const auto &control : controls) {
        if (control[2])
            backup += QByteArray::number(control[0]) + '=' + QByteArray::number(control[2]) + '\n';
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.restorer);
        QFile::remove(File());
        {
            L levels(nullptr);
            if (c.restorer != EasyOperatorWithOpenLevels) {
                ASSERT_TRUE(levels.SetPassword(L::Standard, QStringLiteral("s"), QString()));
                ASSERT_TRUE(levels.SetPassword(L::Expert, QStringLiteral("e"), QString()));
            }
            TUserLevelManager *manager = levels.GetUserLevelManager();
            for (const auto &control : controls) {
                if (control[1])
                    manager->SetControlUserLevel(control[0], control[1]);
            }
            levels.SaveControls();
            if (c.restorer == AuthorisedExpert)
                ASSERT_TRUE(levels.SetCurrentUserLevel(L::Expert, QStringLiteral("e")));
            if (c.restorer != NoRestore)
                levels.RecordRestoringOperator();
        }
        ASSERT_TRUE(RestoreFromDrive(backup));
        L levels(nullptr);
        for (size_t i = 0; i < std::size(controls); ++i)
            EXPECT_EQ(levels.GetUserLevelManager()->GetControlUserLevel(controls[i][0]), c.expected[i])
                << controls[i][0];
    }
}

// One damaged "@Variant(" value, on the internal drive or in a restored file: the console
// starts with everything else the file holds, and the damage is gone from the file.
TEST_F(TAppUserLevelsTest, ADamagedValueCostsThatValueAlone)
{
    const QByteArray damaged = Hostile("UserLevels-damaged-variant.ini") + "2=";
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored);
        QFile::remove(File());
        QByteArray record;
        {
            L levels(nullptr);
            ASSERT_TRUE(levels.SetPassword(L::Expert, QStringLiteral("kept"), QString()));
            record = QSettings(File(), QSettings::IniFormat).value(QStringLiteral("Passwords/2")).toByteArray();
        }
        if (restored) {
            L levels(nullptr);
            levels.RecordRestoringOperator();
            // The console's own records hold: none of the file's is sealed.
            ASSERT_TRUE(RestoreFromDrive(damaged + "unsealed\n"));
        } else {
            ASSERT_TRUE(TestSupport::WriteFile(File(), damaged + record + '\n'));
        }
        L levels(nullptr);
        EXPECT_TRUE(levels.PasswordMatches(L::Expert, QStringLiteral("kept")));
        EXPECT_FALSE(levels.HasPassword(L::Easy));
        EXPECT_TRUE(levels.SetCurrentUserLevel(L::Standard, QString()));
        EXPECT_FALSE(TestSupport::ReadFile(File()).contains("@Variant"));
    }
}

// A record's iteration count sets the cost of a check in the GUI thread: only the count
// the console writes is taken, and a record with another is refused without deriving
// anything from it.
TEST_F(TAppUserLevelsTest, OnlyTheIterationCountTheConsoleWritesIsAccepted)
{
    const QByteArray salt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const auto record = [&salt](int iterations, bool derived) {
        const QByteArray hash = derived ? QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "open-sesame",
                                                                             salt, iterations, 32)
                                        : QByteArray(32, '\x5a');
        return QByteArray("pbkdf2-sha256$") + QByteArray::number(iterations) + '$' + salt.toHex() + '$' + hash.toHex();
    };
    const auto check = [this](const QByteArray &file, double *cpu) {
        EXPECT_TRUE(TestSupport::WriteFile(File(), file));
        L levels(nullptr);
        const double start = ThreadCpuSeconds();
        const bool matches = levels.PasswordMatches(L::Expert, QStringLiteral("open-sesame"));
        *cpu = ThreadCpuSeconds() - start;
        return matches;
    };
    double accepted = 0;
    EXPECT_TRUE(check("[Passwords]\n2=" + record(20000, true) + '\n', &accepted));
    for (const int iterations : {19999, 20001, 1000, 1}) {
        double cpu = 0;
        EXPECT_FALSE(check("[Passwords]\n2=" + record(iterations, true) + '\n', &cpu)) << iterations;
    }
    // The counts that cost seconds, or hours.
    const QByteArray huge = Hostile("UserLevels-huge-iterations.ini");
    for (const QByteArray &file : {huge, QByteArray("[Passwords]\n2=" + record(2000000, false) + '\n'),
                                   QByteArray("[Passwords]\n2=" + record(-20000, false) + '\n')}) {
        double cpu = 0;
        EXPECT_FALSE(check(file, &cpu)) << file.toStdString();
        EXPECT_LT(cpu, accepted) << file.toStdString();
    }
}

// The file of the levels holds the password records, the key file the console's own key:
// both for the console's user alone, also once a restore brought the file in with another
// mode.
TEST_F(TAppUserLevelsTest, TheFilesOfTheLevelsAreForTheOwnerAlone)
{
    {
        L levels(nullptr);
        ASSERT_TRUE(levels.SetPassword(L::Standard, QStringLiteral("s"), QString()));
    }
    const QString key = TSystemSettings::GetInternalDrivePath() + QStringLiteral(".UserLevels-key");
    EXPECT_EQ(Mode(File()), mode_t(0600));
    EXPECT_EQ(Mode(key), mode_t(0600));
    ASSERT_TRUE(QFile::setPermissions(File(), QFileDevice::Permissions(0x7777)));
    L levels(nullptr);
    EXPECT_EQ(Mode(File()), mode_t(0600));
}

// What a drive's restore may put in the pending file's place that the start must neither
// follow nor read: a link (to the console's own key, or to nowhere), a file far larger
// than any access levels. Each is refused untouched, the link's target as it was; a
// backup of plain size is taken.
TEST_F(TAppUserLevelsTest, ARestoredFileThatIsALinkOrHugeIsRefusedUnread)
{
    {
        L levels(nullptr);
        ASSERT_TRUE(levels.SetPassword(L::Standard, QStringLiteral("s"), QString()));
    }
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const QString key = drive + QStringLiteral(".UserLevels-key");
    const QByteArray keyBytes = TestSupport::ReadFile(key);
    ASSERT_FALSE(keyBytes.isEmpty());
    const QString pending = drive + QStringLiteral("PendingInventoryOverwrites/UserLevels.ini");
    QDir().mkpath(QFileInfo(pending).path());
    const QByteArray plain = TestSupport::ReadFile(File());

    const struct
    {
        const char *what;
        std::function<void()> lay;
        bool taken;
    } cases[] = {
        {"a link to the console's key", [&] { QFile::link(key, pending); }, false},
        {"a link to nowhere", [&] { QFile::link(drive + QStringLiteral("nothing"), pending); }, false},
        {"a file of 100 MiB", [&] {
             QFile huge(pending);
             huge.open(QIODevice::WriteOnly);
             huge.write(plain);
             huge.resize(100 * 1024 * 1024);
         }, false},
        {"a plain backup", [&] { TestSupport::WriteFile(pending, plain); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(pending);
        c.lay();
        const double cpuBefore = ThreadCpuSeconds();
        EXPECT_EQ(L::VetRestoredStore(pending), c.taken);
        EXPECT_LT(ThreadCpuSeconds() - cpuBefore, 2.0) << "the file was read";
        EXPECT_EQ(TestSupport::ReadFile(key), keyBytes);
        EXPECT_EQ(Mode(key), mode_t(0600));
        EXPECT_FALSE(QFileInfo::exists(drive + QStringLiteral("nothing")));
    }
}
