#include "TConfigManager.h"

#include "FsyncSpy.h"
#include "TParamListener.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace config_values_together_test {

namespace {

constexpr EParamID JobName = EParamID(13784);
constexpr EParamID WorkedArea = EParamID(13785);
constexpr EParamID WorkedAreaOfPath2 = EParamID(13786);
constexpr EParamID StartTime = EParamID(13791);

QVariant InFile(const QString &path, int id)
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Parameters/%1").arg(id));
}

void WriteFile(const QString &path, const std::map<int, QVariant> &values)
{
    QSettings file(path, QSettings::IniFormat);
    for (const auto &[id, value] : values)
        file.setValue(QStringLiteral("Parameters/%1").arg(id), value);
}

} // namespace

// The open job's values stored together end as they would one by one: a value its file
// did not hold is written there and becomes the job's, a held one is set and written
// only when it changed, one given twice keeps the later; the listeners hear each change
// in the order given.
TEST(TConfigManagerValuesTogetherTest, TheJobsValuesTogetherEndAsOneByOne)
{
    QTemporaryDir drive;
    const QString job = drive.filePath(QStringLiteral("Wheat.ini"));
    WriteFile(job, {{WorkedArea, 1.0}, {StartTime, 3}});
    TConfigManager config;
    config.SetProfilePath(TConfigManager::JobProfile, job);
    TParamListener listener;
    for (EParamID id : {JobName, WorkedArea, WorkedAreaOfPath2, StartTime})
        ASSERT_TRUE(config.ConnectParamChanged(id, &listener, SLOT(OnParamChanged(EParamID))));

    EXPECT_TRUE(config.SetParamsInFile({{JobName, QStringLiteral("Wheat")},
                                        {WorkedArea, 2.5},
                                        {StartTime, 3},
                                        {WorkedAreaOfPath2, 7},
                                        {JobName, QStringLiteral("Barley")}},
                                       job));

    EXPECT_EQ(InFile(job, JobName).toString(), QStringLiteral("Barley"));
    EXPECT_DOUBLE_EQ(InFile(job, WorkedArea).toDouble(), 2.5);
    EXPECT_EQ(InFile(job, WorkedAreaOfPath2).toInt(), 7);
    EXPECT_EQ(InFile(job, StartTime).toInt(), 3);
    EXPECT_EQ(config.GetParam(JobName).toString(), QStringLiteral("Barley"));
    EXPECT_DOUBLE_EQ(config.GetParam(WorkedArea).toDouble(), 2.5);
    EXPECT_EQ(config.GetParam(WorkedAreaOfPath2).toInt(), 7);
    EXPECT_EQ(config.GetParamKind(WorkedAreaOfPath2), TConfigManager::JobProfile);
    EXPECT_EQ(listener.ids, (QVector<int> {JobName, WorkedArea, WorkedAreaOfPath2, JobName}));

    // Bound to another job, the first keeps its values in its own file.
    config.SetProfilePath(TConfigManager::JobProfile, drive.filePath(QStringLiteral("Barley.ini")));
    EXPECT_FALSE(config.GetParam(WorkedAreaOfPath2).isValid());
    EXPECT_EQ(config.GetParamFromFile(WorkedAreaOfPath2, job).toInt(), 7);
}

// The reason to store values together: the file is read and written once for them all,
// where one at a time rewrote it, and for a file synced at each write waited for the
// medium, once per value.
TEST(TConfigManagerValuesTogetherTest, ValuesTogetherWriteTheirFileOnce)
{
    QTemporaryDir drive;
    const QString other = drive.filePath(QStringLiteral("Other.ini"));
    WriteFile(other, {{100, 1}});
    const QString canonical = QFileInfo(other).canonicalFilePath();
    TConfigManager config;
    TConfigManager::TParamValues values;
    for (int id = 13800; id < 13830; ++id)
        values.append({EParamID(id), id * 2});

    FsyncSpy::Reset();
    EXPECT_TRUE(config.SetParamsInFile(values, other));
    EXPECT_EQ(FsyncSpy::SyncedFiles().count(canonical), 1) << FsyncSpy::SyncedFiles().join(' ').toStdString();
    FsyncSpy::Reset();

    for (const auto &[id, value] : values)
        EXPECT_EQ(InFile(other, id), value) << id;
    EXPECT_EQ(InFile(other, 100).toInt(), 1) << "what the file held stays";
    EXPECT_FALSE(config.HasParam(EParamID(13800))) << "a file no profile is bound to changes nothing served";
}

// Values that cannot reach their file are not lost: they are kept as the console's own,
// as one by one they would be, and the caller learns it.
TEST(TConfigManagerValuesTogetherTest, ValuesWithoutAWritableFileAreStillSet)
{
    struct SCase
    {
        const char *name;
        bool noFile;
    };
    for (const SCase &c : {SCase {"no file named", true}, SCase {"a file that does not reach the medium", false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir drive;
        const QString path = c.noFile ? QString() : drive.filePath(QStringLiteral("Failing.ini"));
        if (!c.noFile)
            FsyncSpy::FailSyncsOf(QStringLiteral("Failing.ini"));
        TConfigManager config;
        TParamListener listener;
        ASSERT_TRUE(config.ConnectParamChanged(EParamID(16435), &listener, SLOT(OnParamChanged(EParamID))));

        EXPECT_FALSE(config.SetParamsInFile({{EParamID(16435), QStringLiteral("Console")}, {EParamID(16436), 6}}, path));
        FsyncSpy::Reset();

        EXPECT_EQ(config.GetParam(EParamID(16435)).toString(), QStringLiteral("Console"));
        EXPECT_EQ(config.GetParam(EParamID(16436)).toInt(), 6);
        EXPECT_EQ(listener.ids, (QVector<int> {16435}));
    }
}

// Values set together end as set one by one, each file written once: the console's own
// file synced once for them all, a secret in the secrets' file alone, the bound job's value
// in the job's file; the listeners hear each change and no unchanged value.
TEST(TConfigManagerValuesTogetherTest, ValuesSetTogetherWriteEachFileOnce)
{
    QTemporaryDir drive;
    const QString store = drive.filePath(QStringLiteral("Parameters.ini"));
    const QString job = drive.filePath(QStringLiteral("Wheat.ini"));
    constexpr EParamID Display = EParamID(16435);
    constexpr EParamID Brightness = EParamID(16436);
    constexpr EParamID Password = EParamID(14380);
    WriteFile(job, {{WorkedArea, 1.0}});
    {
        TConfigManager config;
        config.SetStoreFile(store);
        config.Restore();
        config.SetParam(Brightness, 6, false);
        config.SetProfilePath(TConfigManager::JobProfile, job);
        TParamListener listener;
        for (EParamID id : {Display, Brightness, WorkedArea, Password})
            ASSERT_TRUE(config.ConnectParamChanged(id, &listener, SLOT(OnParamChanged(EParamID))));

        FsyncSpy::Reset();
        config.SetParams({{Display, QStringLiteral("Console")},
                          {Brightness, 6},
                          {WorkedArea, 2.5},
                          {Password, QStringLiteral("hidden")},
                          {Brightness, 7}},
                         true);
        EXPECT_EQ(FsyncSpy::SyncedFiles().count(QFileInfo(store).canonicalFilePath()), 1)
            << FsyncSpy::SyncedFiles().join(' ').toStdString();
        FsyncSpy::Reset();

        EXPECT_EQ(listener.ids, (QVector<int> {Display, WorkedArea, Password, Brightness}));
        EXPECT_DOUBLE_EQ(InFile(job, WorkedArea).toDouble(), 2.5);
        EXPECT_FALSE(InFile(store, WorkedArea).isValid()) << "the job's value is the job's";
        EXPECT_FALSE(InFile(store, Password).isValid()) << "a secret stays out of the copied file";
    }
    TConfigManager next;
    next.SetStoreFile(store);
    next.Restore();
    EXPECT_EQ(next.GetParam(Display).toString(), QStringLiteral("Console"));
    EXPECT_EQ(next.GetParam(Brightness).toInt(), 7);
    EXPECT_EQ(next.GetParam(Password).toString(), QStringLiteral("hidden"));
}

} // namespace config_values_together_test
