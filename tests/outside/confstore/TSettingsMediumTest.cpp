#include "TCheckedSettings.h"
#include "TConfigManager.h"

#include "FsyncSpy.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// What a power cut leaves of a settings file: the files the spy saw synchronised, with
// what they held then. A change is kept only once the file and its folder's entry that
// names it are on the medium, and what is there then is the whole new file.
namespace {

// The file reached the medium whole, as it is now, and under its name.
void ExpectOnTheMedium(const QString &file)
{
    QByteArray synced;
    ASSERT_TRUE(FsyncSpy::SyncedContent(file, synced)) << qPrintable(file) << " never reached the medium";
    EXPECT_EQ(synced, TestSupport::ReadFile(file)) << "the medium holds another file than the one written";
    EXPECT_TRUE(FsyncSpy::WasSynced(QFileInfo(file).absolutePath())) << "the folder's entry naming it was not synced";
    const QStringList synchronised = FsyncSpy::SyncedFiles();
    EXPECT_GT(synchronised.lastIndexOf(QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath()),
              synchronised.lastIndexOf(QFileInfo(file).canonicalFilePath()))
        << "the folder must follow the file it names";
}

class TSettingsMediumTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        FsyncSpy::Reset();
        FsyncSpy::KeepSyncedContents();
    }
    void TearDown() override { FsyncSpy::Reset(); }

    QString Path(const QString &name) const { return m_Dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir m_Dir;
};

struct SWriteCase
{
    const char *name;
    // Changes the file, whose key "Parameters/13" holds 1.
    std::function<void(const QString &file)> write;
    QByteArray expected;
};

const QByteArray Before = "[Parameters]\n13=1\n";

void PrintTo(const SWriteCase &writeCase, std::ostream *out)
{
    *out << writeCase.name;
}

const SWriteCase WriteCases[] = {
    {"ExplicitSync",
     [](const QString &file) {
         TCheckedSettings settings(file);
         settings.setValue(QStringLiteral("Parameters/13"), 2);
         settings.sync();
         EXPECT_EQ(settings.status(), QSettings::NoError);
         ExpectOnTheMedium(file);
     },
     "[Parameters]\n13=2\n"},
    {"WhenTheObjectGoes",
     [](const QString &file) {
         TCheckedSettings settings(file);
         settings.setValue(QStringLiteral("Parameters/14"), 3);
     },
     "[Parameters]\n13=1\n14=3\n"},
    // A helper that takes Qt's settings syncs past the console's own call.
    {"SyncedThroughQtsOwnCall",
     [](const QString &file) {
         TCheckedSettings settings(file);
         QSettings &qt = settings;
         qt.remove(QStringLiteral("Parameters/13"));
         qt.setValue(QStringLiteral("Parameters/15"), 4);
         qt.sync();
     },
     "[Parameters]\n15=4\n"},
    {"DamagedLineTakenOut",
     [](const QString &file) {
         ASSERT_TRUE(TestSupport::WriteFile(file, Before + "12=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n"));
         FsyncSpy::Reset();
         FsyncSpy::KeepSyncedContents();
         const TCheckedSettings settings(file);
         EXPECT_EQ(settings.value(QStringLiteral("Parameters/13")).toInt(), 1);
     },
     Before},
};

class TSettingsWriteTest : public TSettingsMediumTest, public ::testing::WithParamInterface<SWriteCase>
{
};

// A reader that held the old file open meanwhile still reads it whole: the new file is
// written beside it and renamed over it, never into it, so a cut in the middle of the
// write finds the old file or the new one.
TEST_P(TSettingsWriteTest, AWrittenFileReachesTheMediumWholeAndNeverInPlace)
{
    const QString file = Path(QStringLiteral("Parameters.ini"));
    ASSERT_TRUE(TestSupport::WriteFile(file, Before));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    FsyncSpy::Reset();
    FsyncSpy::KeepSyncedContents();

    GetParam().write(file);

    EXPECT_EQ(TestSupport::ReadFile(file), GetParam().expected);
    ExpectOnTheMedium(file);
    if (GetParam().expected != Before)
        EXPECT_EQ(old.readAll(), Before) << "the old file was written into";
}

INSTANTIATE_TEST_SUITE_P(Writes, TSettingsWriteTest, ::testing::ValuesIn(WriteCases),
                         [](const ::testing::TestParamInfo<SWriteCase> &info) { return info.param.name; });

// Reading costs the medium nothing: settings are read far more often than written.
TEST_F(TSettingsMediumTest, AFileOnlyReadIsNotSynced)
{
    const QString file = Path(QStringLiteral("Console.ini"));
    ASSERT_TRUE(TestSupport::WriteFile(file, "[Console]\nBrand=1\n"));
    FsyncSpy::Reset();
    for (int read = 0; read < 3; ++read) {
        TCheckedSettings settings(file);
        EXPECT_EQ(settings.value(QStringLiteral("Console/Brand")).toInt(), 1);
        settings.sync();
    }
    EXPECT_TRUE(FsyncSpy::SyncedFiles().isEmpty()) << qPrintable(FsyncSpy::SyncedFiles().join(QLatin1Char(' ')));
}

// A write that cannot be made is refused and said as before, at once, and leaves the file
// as it was: a name whose lock cannot be made beside it, and a folder that takes no new
// file (a read-only drive; only where the test's user is held to the folder's rights).
TEST_F(TSettingsMediumTest, AWriteThatCannotBeMadeIsRefusedAndLeavesTheFileAlone)
{
    const QString folder = Path(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList files {Path(QString(251, QLatin1Char('p')) + QStringLiteral(".ini")),
                       folder + QStringLiteral("/Parameters.ini")};
    for (const QString &file : files)
        ASSERT_TRUE(TestSupport::WriteFile(file, Before));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QFileInfo(folder).isWritable())
        files.removeLast();
    for (const QString &file : qAsConst(files)) {
        SCOPED_TRACE(file.toStdString());
        TCheckedSettings settings(file);
        settings.setValue(QStringLiteral("Parameters/13"), 2);
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::AccessError);
        EXPECT_EQ(TestSupport::ReadFile(file), Before);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A file in folders not made yet (a new profile's): Qt makes them, and each new folder's
// name reaches the medium with the file, up to the folder that was there.
TEST_F(TSettingsMediumTest, TheFoldersMadeForANewFileReachTheMediumWithIt)
{
    const QString file = Path(QStringLiteral("Profiles/Implements/Sprayer.ini"));
    {
        TCheckedSettings settings(file);
        settings.setValue(QStringLiteral("Parameters/13"), 2);
    }
    ExpectOnTheMedium(file);
    for (const QString &folder : {Path(QStringLiteral("Profiles")), m_Dir.path()})
        EXPECT_TRUE(FsyncSpy::WasSynced(folder)) << qPrintable(folder);
}

// The console's own writers of settings, each one reaching the medium: a changed value
// into the console's file and into the bound profile, the profile stored whole, a value
// set into a named file, products and tank profiles.
TEST_F(TSettingsMediumTest, EveryWriterOfTheConsolesSettingsReachesTheMedium)
{
    const QString store = Path(QStringLiteral("Parameters.ini"));
    const QString implement = Path(QStringLiteral("Implement.ini"));
    const QString other = Path(QStringLiteral("Other.ini"));
    TConfigManager config;
    config.SetStoreFile(store);
    config.Restore();
    config.SetProfilePath(TConfigManager::ImplementProfile, implement);
    const struct
    {
        const char *name;
        QString file;
        std::function<void()> write;
    } writers[] = {
        {"SetParam", store, [&] { config.SetParam(EParamID(16436), 6, false); }},
        {"SetParamOfTheProfile", implement, [&] { config.SetParam(EParamID(6571), 2.5, false); }},
        {"StoreProfile", implement, [&] { config.StoreProfile(TConfigManager::ImplementProfile); }},
        {"SetParamInFile", other, [&] { EXPECT_TRUE(config.SetParamInFile(EParamID(16436), 7, other)); }},
        {"SetProductParam", store, [&] { config.SetProductParam(QStringLiteral("Seed"), 1, 3); }},
        {"SetTankProfileValue", store,
         [&] { config.SetTankProfileValue(QStringLiteral("Tank"), TTankProfileKey(), 0, 4); }},
    };
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.name);
        FsyncSpy::Reset();
        FsyncSpy::KeepSyncedContents();
        writer.write();
        ExpectOnTheMedium(writer.file);
    }
}

// The open job's file takes its values in bursts (a new job's every value, one by one;
// its totals every few seconds): those writes wait in the page cache (the job syncs its
// file once a burst is written), while a value of the console's own file is synced.
TEST_F(TSettingsMediumTest, TheOpenJobsRunningValuesAreLeftToTheJob)
{
    const QString store = Path(QStringLiteral("Parameters.ini"));
    const QString job = Path(QStringLiteral("Job.ini"));
    ASSERT_TRUE(TestSupport::WriteFile(job, "[Parameters]\n14328=1\n"));
    TConfigManager config;
    config.SetStoreFile(store);
    config.SetProfilePath(TConfigManager::JobProfile, job);
    FsyncSpy::Reset();
    for (int flush = 2; flush < 6; ++flush)
        config.SetParam(EParamID(14328), double(flush) / 2, false);
    config.SetParamIndexed(EParamID(14328), 1, 0, 2.5, false);
    EXPECT_EQ(config.GetParamFromFile(EParamID(14328), job).toDouble(), 2.5);
    // A new job's values, each written into its file first.
    EXPECT_TRUE(config.SetParamInFile(EParamID(14329), 3, job));
    EXPECT_EQ(config.GetParamFromFile(EParamID(14329), job).toInt(), 3);
    EXPECT_TRUE(FsyncSpy::SyncedFiles().isEmpty()) << qPrintable(FsyncSpy::SyncedFiles().join(QLatin1Char(' ')));

    FsyncSpy::KeepSyncedContents();
    config.SetParam(EParamID(16436), 6, false);
    ExpectOnTheMedium(store);
}

} // namespace
