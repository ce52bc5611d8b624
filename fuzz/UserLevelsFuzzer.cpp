// The access levels' file "UserLevels.ini" of any content, as the console reads it: the
// internal drive's own file, and a copy that a restore of the user settings brought from
// a drive, vetted at the next start and copied over the own one. Then every level and
// control is asked for, a restore is recorded and the controls are stored back.
//
// Input: the files in this order, split at FuzzSupport::FileSeparator: the internal
// drive's "UserLevels.ini", the restored copy. A file the input leaves out is missing.

#include "FuzzSupport.h"
#include "TAppUserLevels.h"
#include "TFileSystemHelper.h"
#include "TSystemSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;
using L = TAppUserLevels;

const char DriveVariable[] = "AGTERM_INTERNAL_DRIVE";
const QString StoreName = QStringLiteral("UserLevels.ini");
const QString RestoredName = QStringLiteral("PendingInventoryOverwrites/UserLevels.ini");
// A file names a few dozen controls; more are asked for no differently.
constexpr int MaximumControls = 64;

// The levels' files as the console writes them: passwords of two operator levels, a
// provisioned dealer's record, control levels and the level in force; a restore
// recorded; the files found with the damaged values and the records that opened the
// protected levels or hung a check.
std::vector<QByteArray> Seeds(const QString &folder)
{
    const QString drive = folder + QStringLiteral("/drive/");
    QDir().mkpath(drive);
    qputenv(DriveVariable, QFile::encodeName(drive));
    QByteArray own;
    {
        L levels(nullptr);
        levels.SetPassword(L::Standard, QStringLiteral("standard"), QString());
        levels.SetPassword(L::Expert, QStringLiteral("expert"), QString());
        TUserLevelManager *manager = levels.GetUserLevelManager();
        manager->SetControlUserLevel(110, L::GetID(L::DealerLevel));
        manager->SetControlUserLevel(111, L::GetID(L::Expert));
        manager->SetControlUserLevel(149, L::GetID(L::Standard));
        levels.SaveControls();
        levels.SetCurrentUserLevel(L::Standard, QStringLiteral("standard"));
        levels.RecordRestoringOperator();
        own = ReadFile(drive + StoreName);
    }
    // The Expert record as a dealer's, as the factory's tool provisions one.
    QByteArray provisioned = own;
    const QRegularExpression expert(QStringLiteral("\n2=(pbkdf2[^\n]*)"));
    const QRegularExpressionMatch match = expert.match(QString::fromLatin1(own));
    if (match.hasMatch())
        provisioned.replace("[Passwords]\n", "[Passwords]\n3=" + match.captured(1).toLatin1() + '\n');
    const QByteArray foreign = "[Passwords]\n"
                               "3=pbkdf2-sha256$20000$000102030405060708090a0b0c0d0e0f$"
                               "81c758cebdbde1d9eaa7b31de9306750bceaa874ca8048f7031cf446e500a039\n"
                               "4=pbkdf2-sha256$2000000000$000102030405060708090a0b0c0d0e0f$"
                               "81c758cebdbde1d9eaa7b31de9306750bceaa874ca8048f7031cf446e500a039\n"
                               "[Controls]\n110=1\n111=1\n[Levels]\nCurrent=4\n";
    std::vector<QByteArray> seeds {own, JoinFiles({own, foreign}), JoinFiles({provisioned, own})};
    for (const QByteArray &damaged : DamagedSettingsValues()) {
        seeds.push_back("[Passwords]\n1=" + damaged + "\n[Controls]\n110=4\n");
        seeds.push_back(JoinFiles({own, "[Controls]\n110=" + damaged + "\n[Levels]\nCurrent=" + damaged + '\n'}));
    }
    qunsetenv(DriveVariable);
    return seeds;
}

// The control numbers a file names in its text, "123=...".
std::vector<int> ControlNumbers(const QByteArray &text)
{
    std::vector<int> controls;
    for (const QByteArray &line : text.split('\n')) {
        if (int(controls.size()) >= MaximumControls)
            break;
        bool ok = false;
        const int number = line.left(line.indexOf('=')).trimmed().toInt(&ok);
        if (ok)
            controls.push_back(number);
    }
    return controls;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    QuietWarnings();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = SplitFiles(data, size);
    const TRunFolder run;
    qputenv(DriveVariable, QFile::encodeName(run.Path() + QLatin1Char('/')));
    if (!files[0].isEmpty())
        run.Write(StoreName, files[0]);

    // The next start after a restore.
    if (files.size() > 1) {
        const QString restored = run.Write(RestoredName, files[1]);
        if (L::VetRestoredStore(restored))
            TFileSystemHelper::FileCopy(restored, run.FilePath(StoreName), true);
    }

    {
        L levels(nullptr);
        for (int level = L::Easy; level < L::LevelCount; ++level) {
            const auto userLevel = L::EUserLevel(level);
            if (levels.HasPassword(userLevel))
                Taken();
            Touch(double(levels.HasPassword(userLevel)) + double(levels.IsPasswordModifiable(userLevel))
                  + double(levels.CanChangePasswordWithoutOld(userLevel)));
        }
        // One level's password checked: a whole check of a sound record takes the
        // derivation's full cost, far longer than all the reading.
        Touch(double(levels.PasswordMatches(L::EUserLevel(size % L::LevelCount), QStringLiteral("standard"))));
        Touch(double(levels.GetCurrentUserLevel()) + double(levels.GetCurrentDisplayLevel()));
        std::vector<int> controls;
        for (const QByteArray &file : files) {
            const std::vector<int> named = ControlNumbers(file);
            controls.insert(controls.end(), named.begin(), named.end());
        }
        for (int control : controls) {
            Touch(double(levels.IsControlAccessible(EControl(control))));
            Touch(double(levels.GetUserLevelManager()->GetControlUserLevel(control)));
        }
        levels.SetCurrentDisplayLevel(L::Expert);
        levels.RecordRestoringOperator();
        levels.SaveControls();
    }
    // What the console stored reads back.
    L again(nullptr);
    Touch(double(again.GetCurrentUserLevel()));
    qunsetenv(DriveVariable);
    return 0;
}
