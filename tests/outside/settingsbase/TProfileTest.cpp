#include "TConfigManager.h"
#include "TParamGetter.h"
#include "TProfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TProfileTest : public ::testing::Test
{
protected:
    TProfileTest() : m_Saved(qgetenv("AGTERM_INTERNAL_DRIVE"))
    {
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
    }
    ~TProfileTest() override { qputenv("AGTERM_INTERNAL_DRIVE", m_Saved); }

    static std::unique_ptr<TBaseParamGetter> Profile(const QString &name1, const QString &name2)
    {
        return std::unique_ptr<TBaseParamGetter>(TProfile::GetProfile(TProfile::ImplementProfile, name1, name2));
    }

    QTemporaryDir m_Drive;
    QByteArray m_Saved;
};

TEST_F(TProfileTest, StoredValuesAreThereWhenTheProfileIsTakenAgain)
{
    Profile("Sprayer", "Tractor")->SetParam(EParamID(25), 1.5);

    const std::unique_ptr<TBaseParamGetter> again = Profile("Sprayer", "Tractor");
    EXPECT_TRUE(again->HasParam(EParamID(25)));
    EXPECT_EQ(again->GetParam(EParamID(25)).toDouble(), 1.5);
    // A per-index parameter keeps element i as parameter id + i.
    EXPECT_EQ(again->GetParamIndexed(EParamID(24), 1).toDouble(), 1.5);
    EXPECT_FALSE(Profile("Sprayer", "Harvester")->HasParam(EParamID(25)));
}

TEST_F(TProfileTest, NamesThatWouldLeaveTheProfileFolderKeepNothing)
{
    for (const QString &name : {QString(), QStringLiteral(".."), QStringLiteral("../../escaped")}) {
        Profile(name, "Tractor")->SetParam(EParamID(25), 1.5);
        EXPECT_FALSE(Profile(name, "Tractor")->HasParam(EParamID(25))) << qPrintable(name);
    }
    EXPECT_TRUE(QDir(m_Drive.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(TParamGetterTest, ReadsAndWritesTheLiveConfiguration)
{
    // Made before the store exists, as the world model's paths are.
    TParamGetter getter;
    TConfigManager config;
    TConfigManager *previous = ConfigManager;
    ConfigManager = &config;
    getter.SetParam(EParamID(6843), 2);
    EXPECT_EQ(config.GetParam(EParamID(6843)).toInt(), 2);
    EXPECT_EQ(getter.GetParamIndexed(EParamID(6840), 3).toInt(), 2);
    EXPECT_TRUE(getter.HasParam(EParamID(6843)));
    ConfigManager = previous;
}

} // namespace
