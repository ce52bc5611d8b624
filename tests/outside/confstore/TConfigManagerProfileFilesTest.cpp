#include "TConfigManager.h"
#include "TParamPeeker.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QVariant InFile(const QString &path, int id)
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Parameters/%1").arg(id));
}

} // namespace

// A write into a profile file changes what the store serves only when that file is the
// bound profile of its kind; the store learns the kind from it.
TEST(TConfigManagerProfileFilesTest, AWriteIntoTheBoundProfileIsServedAtOnce)
{
    QTemporaryDir drive;
    const QString bound = drive.filePath(QStringLiteral("Boom.ini"));
    const QString other = drive.filePath(QStringLiteral("Other.ini"));
    TConfigManager config;
    config.SetProfilePath(TConfigManager::ImplementProfile, bound);

    config.SetParamInFile(EParamID(6571), 3, other);
    EXPECT_EQ(InFile(other, 6571).toInt(), 3);
    EXPECT_TRUE(config.IsParamInFile(EParamID(6571), other));
    EXPECT_FALSE(config.HasParam(EParamID(6571)));
    EXPECT_EQ(config.GetParamKind(EParamID(6571)), 0) << "no bound profile has held it";

    config.SetParamInFile(EParamID(6571), 2, bound);
    EXPECT_EQ(config.GetParam(EParamID(6571)).toInt(), 2);
    EXPECT_EQ(config.GetParamKind(EParamID(6571)), TConfigManager::ImplementProfile);
    config.SetProfilePath(TConfigManager::ImplementProfile, QString());
    EXPECT_EQ(config.GetParamKind(EParamID(6571)), TConfigManager::ImplementProfile) << "the kind is remembered";
    EXPECT_FALSE(config.IsParamInFile(EParamID(6571), QString()));

    // The file writer of the profiles goes through the console's store.
    TParamPeeker peeker(other);
    peeker.SetParam(EParamID(72), 1);
    EXPECT_FALSE(InFile(other, 72).isValid()) << "without a store nothing is written";
    ConfigManager = &config;
    peeker.SetParam(EParamID(72), 1);
    EXPECT_TRUE(peeker.HasParam(EParamID(72)));
    EXPECT_FALSE(peeker.HasParam(EParamID(73)));
    ConfigManager = nullptr;
}

TEST(TConfigManagerProfileFilesTest, StoringAProfileWritesWhatItHolds)
{
    QTemporaryDir drive;
    const QString job = drive.filePath(QStringLiteral("Job.ini"));
    {
        QSettings profile(job, QSettings::IniFormat);
        profile.setValue(QStringLiteral("Parameters/14328"), 1.5);
    }
    TConfigManager config;
    config.SetProfilePath(TConfigManager::JobProfile, job);
    QSettings(job, QSettings::IniFormat).remove(QStringLiteral("Parameters/14328"));
    config.StoreProfile(TConfigManager::JobProfile);
    EXPECT_EQ(InFile(job, 14328).toDouble(), 1.5);
    config.StoreProfile(TConfigManager::VehicleProfile); // none bound: nothing happens
}

// Tank-profile values live in the store's file; the channel name is operator text and
// cannot reach into another key.
TEST(TConfigManagerProfileFilesTest, TankProfileValuesSurviveTheNextStart)
{
    QTemporaryDir drive;
    const QString file = drive.filePath(QStringLiteral("Parameters.ini"));
    const TTankProfileKey key {1, 7, QStringLiteral("{id}")};
    {
        TConfigManager first;
        first.SetStoreFile(file);
        first.SetTankProfileValue(QStringLiteral("Front/tank_1"), key, 4, 2.5);
        first.SetTankProfileValue(QStringLiteral("Front"), {1, 7, QStringLiteral("tank_1_7_{id}")}, 4, 9.0);
    }
    TConfigManager next;
    next.SetStoreFile(file);
    next.Restore();
    EXPECT_EQ(next.GetTankProfileValue(QStringLiteral("Front/tank_1"), key, 4).toDouble(), 2.5);
    EXPECT_EQ(next.GetTankProfileValue(QStringLiteral("Front"), {1, 7, QStringLiteral("tank_1_7_{id}")}, 4).toDouble(),
              9.0);
    EXPECT_FALSE(next.GetTankProfileValue(QStringLiteral("Front/tank_1"), key, 5).isValid());
    EXPECT_FALSE(next.GetTankProfileValue(QStringLiteral("Front/tank_1"), {2, 7, key.implementId}, 4).isValid());
}

// A camera input's settings file starts empty: its parameters go into it all the same,
// and binding another file leaves them behind with it.
TEST(TConfigManagerProfileFilesTest, ParametersOfACameraInputGoIntoItsNewFile)
{
    QTemporaryDir drive;
    const QString first = drive.filePath(QStringLiteral("Cameras/100_0.ini"));
    const QString second = drive.filePath(QStringLiteral("Cameras/100_1.ini"));
    TConfigManager config;
    config.SetProfilePath(6, first);
    config.SetParam(EParamID(14425), 3, true);
    config.SetParam(EParamID(14421), 5, true);
    EXPECT_EQ(InFile(first, 14425).toInt(), 3);
    EXPECT_FALSE(InFile(first, 14421).isValid()) << "the frame rate is the console's";

    config.SetProfilePath(6, second);
    EXPECT_EQ(config.GetParam(EParamID(14425)).toInt(), 16777215) << "a new file holds no camera number";
    EXPECT_EQ(config.GetParam(EParamID(14421)).toInt(), 5);
    config.SetProfilePath(6, first);
    EXPECT_EQ(config.GetParam(EParamID(14425)).toInt(), 3);
}
