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
    EXPECT_EQ(config.GetParamKind(EParamID(6571)), TConfigManager::ImplementProfile)
        << "an implement's setting belongs to the implement's profile before one holds it";
    EXPECT_EQ(config.GetParamKind(EParamID(12736)), 0) << "the light bar's span is the console's";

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

// The products, with their tanks and calibration factors, and the channels' values are
// there at the next start; a removed or renamed product stays so.
TEST(TConfigManagerProfileFilesTest, ProductsSurviveTheNextStart)
{
    QTemporaryDir drive;
    const QString file = drive.filePath(QStringLiteral("Parameters.ini"));
    const TTankProfileKey front {2, 1, QStringLiteral("{a b/c}")};
    const TTankProfileKey rear {5, 3, QStringLiteral("{d}")};
    {
        TConfigManager first;
        first.SetStoreFile(file);
        first.SetProductParam(QStringLiteral("urea/1"), 1, QStringLiteral("Urea"));
        first.SetProductParam(QStringLiteral("urea/1"), 4, 0.75);
        first.SetProductParam(QStringLiteral("urea/1"), 8, QVariant::fromValue(TTankProfileKeyList {front, rear}));
        first.SetProductParam(QStringLiteral("gone"), 1, QStringLiteral("Gone"));
        first.SetProductParam(QStringLiteral("seed"), 1, QStringLiteral("Seed"));
        first.SetProductCalFactor(QStringLiteral("urea/1"), rear, 2, 1.25);
        first.SetChannelValue(3, 8, 40.5);
        first.RemoveProduct(QStringLiteral("Gone"));
        first.RenameProduct(QStringLiteral("Seed"), QStringLiteral("Wheat"));
    }
    TConfigManager next;
    next.SetStoreFile(file);
    next.Restore();
    EXPECT_EQ(next.GetProductList(), QStringList({"urea/1", "seed"}));
    EXPECT_EQ(next.GetProductParam(QStringLiteral("urea/1"), 4).toDouble(), 0.75);
    EXPECT_EQ(next.GetProductParam(QStringLiteral("seed"), 1).toString(), QStringLiteral("Wheat"));
    const TTankProfileKeyList tanks = next.GetProductParam(QStringLiteral("urea/1"), 8).value<TTankProfileKeyList>();
    ASSERT_EQ(tanks.size(), 2);
    EXPECT_EQ(tanks.at(0).implementId, front.implementId);
    EXPECT_EQ(tanks.at(1).channel, 5);
    EXPECT_EQ(tanks.at(1).product, 3);
    EXPECT_EQ(next.GetProductCalFactor(QStringLiteral("urea/1"), rear, 2), 1.25);
    EXPECT_EQ(next.GetChannelValue(3, 8).toDouble(), 40.5);
}

// A product's value for a channel is its calibration factor for its tank on that channel.
TEST(TConfigManagerProfileFilesTest, AProductsChannelValueIsItsTanksCalibrationFactor)
{
    TConfigManager config;
    const TTankProfileKey tank {4, 1, QStringLiteral("{i}")};
    config.SetProductParam(QStringLiteral("p"), 1, QStringLiteral("Potash"));
    config.SetProductParam(QStringLiteral("p"), 8, QVariant::fromValue(TTankProfileKeyList {tank}));
    config.SetProductCalFactor(QStringLiteral("p"), tank, 1, 3.5);
    const struct
    {
        const char *product;
        int channel;
        int index;
        QVariant value;
    } cases[] = {{"p", 4, 1, 3.5}, {"p", 4, 0, 0.0}, {"p", 3, 1, QVariant()}, {"p", 4, 4, QVariant()},
                 {"none", 4, 1, QVariant()}};
    for (const auto &c : cases)
        EXPECT_EQ(config.GetProductChannelValue(QString::fromLatin1(c.product), c.channel, c.index), c.value)
            << c.product << " " << c.channel << " " << c.index;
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

namespace {

QVariant ElementInFile(const QString &path, int id, int i, int j)
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Indexed/%1_%2_%3").arg(id).arg(i).arg(j));
}

// The drive of a console: its own parameter file and two implement profiles, the second
// one new and empty.
struct SImplementDrive
{
    QTemporaryDir folder;
    QString console = folder.filePath(QStringLiteral("Parameters.ini"));
    QString seeder = folder.filePath(QStringLiteral("Implements/Seeder/Seeder.ini"));
    QString spreader = folder.filePath(QStringLiteral("Implements/Spreader/Spreader.ini"));
};

// Parameters of the examples below: a seeder's first fan sensing its speed, a spreader's
// bin low-level sensor, a section's width, the light bar's span (the console's) and the
// yield monitor's wet harvested amount of the job (the console's running total).
constexpr int ProfileFanSpeedSensed = 9448;
constexpr int ProfileBinLowSensor = 8234;
constexpr int ProfileSectionWidth = 1633;
constexpr int ConsoleLightBarSpan = 12736;
constexpr int ConsoleJobWetHarvested = 7077;

} // namespace

// What an implement is set up with goes into its own profile, even one that held none of
// it yet (a new one), and switching implements switches the values; what the console
// keeps for every implement stays in its own file.
TEST(TConfigManagerProfileFilesTest, AnImplementsSettingsGoIntoItsProfileAndSwitchWithIt)
{
    SImplementDrive drive;
    {
        TConfigManager config;
        config.SetStoreFile(drive.console);
        config.Restore();
        config.SetProfilePath(TConfigManager::ImplementProfile, drive.seeder);
        config.SetParam(EParamID(ProfileFanSpeedSensed), true, true);
        config.SetParamIndexed(EParamID(ProfileSectionWidth), 0, 2, 3.5, true);
        config.SetParam(EParamID(ConsoleLightBarSpan), 2.7, true);
        config.SetParam(EParamID(ConsoleJobWetHarvested), 12.5, true);
        EXPECT_EQ(InFile(drive.seeder, ProfileFanSpeedSensed).toBool(), true);
        EXPECT_EQ(ElementInFile(drive.seeder, ProfileSectionWidth, 0, 2).toDouble(), 3.5);
        EXPECT_FALSE(InFile(drive.console, ProfileFanSpeedSensed).isValid()) << "the console's file keeps no implement setting";
        for (const int console : {ConsoleLightBarSpan, ConsoleJobWetHarvested}) {
            EXPECT_FALSE(InFile(drive.seeder, console).isValid()) << console << " is the console's";
            EXPECT_TRUE(InFile(drive.console, console).isValid()) << console;
        }

        config.SetProfilePath(TConfigManager::ImplementProfile, drive.spreader);
        EXPECT_FALSE(config.GetParam(EParamID(ProfileFanSpeedSensed)).isValid()) << "the spreader shares the seeder's fan";
        EXPECT_EQ(config.GetParamIndexed2(EParamID(ProfileSectionWidth), 0, 2).toDouble(), 6.0) << "nor its section widths";
        EXPECT_EQ(config.GetParam(EParamID(ConsoleLightBarSpan)).toDouble(), 2.7);
        EXPECT_EQ(config.GetParam(EParamID(ConsoleJobWetHarvested)).toDouble(), 12.5);
        config.SetParam(EParamID(ProfileBinLowSensor), 1, true);
        EXPECT_EQ(InFile(drive.spreader, ProfileBinLowSensor).toInt(), 1);
        EXPECT_FALSE(InFile(drive.seeder, ProfileBinLowSensor).isValid());
        config.SetProfilePath(TConfigManager::ImplementProfile, drive.seeder);
        EXPECT_EQ(config.GetParam(EParamID(ProfileFanSpeedSensed)).toBool(), true) << "switching back brings the seeder's";
        EXPECT_FALSE(config.GetParam(EParamID(ProfileBinLowSensor)).isValid());
    }
    // The next start finds each implement's own values again.
    TConfigManager next;
    next.SetStoreFile(drive.console);
    next.Restore();
    next.SetProfilePath(TConfigManager::ImplementProfile, drive.seeder);
    EXPECT_EQ(next.GetParam(EParamID(ProfileFanSpeedSensed)).toBool(), true);
    EXPECT_FALSE(next.GetParam(EParamID(ProfileBinLowSensor)).isValid());
    EXPECT_EQ(next.GetParamIndexed2(EParamID(ProfileSectionWidth), 0, 2).toDouble(), 3.5);
    next.SetProfilePath(TConfigManager::ImplementProfile, drive.spreader);
    EXPECT_EQ(next.GetParam(EParamID(ProfileBinLowSensor)).toInt(), 1);
    EXPECT_FALSE(next.GetParam(EParamID(ProfileFanSpeedSensed)).isValid());
    EXPECT_EQ(next.GetParam(EParamID(ConsoleLightBarSpan)).toDouble(), 2.7);
}

// Older software kept the implement's settings in the console's own file: the implement
// profile bound first takes those it does not hold yet, once, and keeps its own where it
// has them; the console's file keeps none of them after that.
TEST(TConfigManagerProfileFilesTest, AnImplementSettingOfOlderSoftwareIsTakenIntoTheProfileOnce)
{
    SImplementDrive drive;
    {
        QSettings older(drive.console, QSettings::IniFormat);
        older.setValue(QStringLiteral("Parameters/%1").arg(ProfileFanSpeedSensed), true);
        older.setValue(QStringLiteral("Parameters/%1").arg(ProfileBinLowSensor), 2);
        older.setValue(QStringLiteral("Parameters/%1").arg(ConsoleLightBarSpan), 2.7);
        QSettings(drive.seeder, QSettings::IniFormat).setValue(QStringLiteral("Parameters/%1").arg(ProfileBinLowSensor), 1);
    }
    {
        TConfigManager config;
        config.SetStoreFile(drive.console);
        config.Restore();
        config.SetProfilePath(TConfigManager::ImplementProfile, drive.seeder);
        EXPECT_EQ(config.GetParam(EParamID(ProfileFanSpeedSensed)).toBool(), true);
        EXPECT_EQ(config.GetParam(EParamID(ProfileBinLowSensor)).toInt(), 1) << "the profile's own value holds";
        EXPECT_EQ(InFile(drive.seeder, ProfileFanSpeedSensed).toBool(), true) << "the older value is lost";
        EXPECT_EQ(InFile(drive.seeder, ProfileBinLowSensor).toInt(), 1);
        EXPECT_FALSE(InFile(drive.console, ProfileFanSpeedSensed).isValid());
        EXPECT_FALSE(InFile(drive.console, ProfileBinLowSensor).isValid());
        EXPECT_EQ(InFile(drive.console, ConsoleLightBarSpan).toDouble(), 2.7) << "the console's own settings stay";

        config.SetProfilePath(TConfigManager::ImplementProfile, drive.spreader);
        EXPECT_FALSE(config.GetParam(EParamID(ProfileFanSpeedSensed)).isValid()) << "taken by the seeder alone";
        EXPECT_FALSE(InFile(drive.spreader, ProfileFanSpeedSensed).isValid());
    }
    TConfigManager next;
    next.SetStoreFile(drive.console);
    next.Restore();
    next.SetProfilePath(TConfigManager::ImplementProfile, drive.spreader);
    EXPECT_FALSE(next.GetParam(EParamID(ProfileFanSpeedSensed)).isValid()) << "taken again at the next start";
    next.SetProfilePath(TConfigManager::ImplementProfile, drive.seeder);
    EXPECT_EQ(next.GetParam(EParamID(ProfileFanSpeedSensed)).toBool(), true);
    EXPECT_EQ(next.GetParam(EParamID(ConsoleLightBarSpan)).toDouble(), 2.7);
}
