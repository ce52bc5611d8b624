/*
 * Writes small ini files into a temporary folder, binds them to a TConfigManager as profiles and
 * checks what it then answers. One test covers telling flat keys from sectioned ones, the other
 * shows that values stay as read at binding until RefreshProfile.
 */
#include "TConfigManager.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A key with a slash, such as "Parameters/6565", lands in an ini section, a bare "6565" does not.
// Writing to an existing name keeps the keys not given again.
QString WriteProfile(const QTemporaryDir &folder, const QString &name, const QMap<QString, QVariant> &keys)
{
    const QString path = folder.filePath(name);
    QSettings profile(path, QSettings::IniFormat);
    for (auto key = keys.begin(); key != keys.end(); ++key)
        profile.setValue(key.key(), key.value());
    profile.sync();
    return path;
}

} // namespace

TEST(TConfigManagerProfileFormTest, TellsTheOlderFlatFormOfAnImplementProfile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TConfigManager config;
    const QString current = WriteProfile(folder, "current.ini", {{"Parameters/6565", 2}, {"Indexed/97_1_0", 5}});
    const QString flat = WriteProfile(folder, "flat.ini", {{"6565", 2}, {"Name", "old"}});
    const QString named = WriteProfile(folder, "named.ini", {{"Name", "x"}, {"Parameters/6565", 1}});

    config.SetProfilePath(TConfigManager::ImplementProfile, current);
    EXPECT_FALSE(config.IsLegacyProfileLoaded());
    // "Indexed/97_1_0" is served as parameter 97 with indexes 1 and 0; the pair 1, 1 is not in the
    // file.
    EXPECT_TRUE(config.HasParamIndexed(EParamID(97), 1, 0));
    EXPECT_FALSE(config.HasParamIndexed(EParamID(97), 1, 1));
    config.SetProfilePath(TConfigManager::ImplementProfile, flat);
    EXPECT_TRUE(config.IsLegacyProfileLoaded());
    // A vehicle profile does not change what is known of the implement's.
    config.SetProfilePath(TConfigManager::VehicleProfile, current);
    EXPECT_TRUE(config.IsLegacyProfileLoaded());
    // The flag was true from the flat file, so this binding must judge the form anew.
    config.SetProfilePath(TConfigManager::ImplementProfile, named);
    EXPECT_FALSE(config.IsLegacyProfileLoaded()) << "only numbered keys make the old form";
}

TEST(TConfigManagerProfileFormTest, RefreshReadsTheBoundFileAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TConfigManager config;
    // With no implement profile bound, a refresh must leave the path empty.
    config.RefreshProfile(TConfigManager::ImplementProfile);
    EXPECT_TRUE(config.GetProfilePath(TConfigManager::ImplementProfile).isEmpty());

    const QString path = WriteProfile(folder, "implement.ini", {{"Parameters/6571", 2}});
    config.SetProfilePath(TConfigManager::ImplementProfile, path);
    // Changes the file behind the manager: 2 is still served until the refresh brings 5.
    WriteProfile(folder, "implement.ini", {{"Parameters/6571", 5}, {"Indexed/2833_1_0", 3}});
    EXPECT_EQ(config.GetParam(EParamID(6571)).toInt(), 2);
    config.RefreshProfile(TConfigManager::ImplementProfile);
    EXPECT_EQ(config.GetParam(EParamID(6571)).toInt(), 5);
    EXPECT_TRUE(config.HasParamIndexed(EParamID(2833), 1, 0));
}
