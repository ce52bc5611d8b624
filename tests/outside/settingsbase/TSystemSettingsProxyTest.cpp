#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One active item: how it is set and how it is read.
struct SItem
{
    const char *name;
    std::function<void(const QString &)> set;
    std::function<QString()> get;
};

const SItem Items[] = {
    {"job folder", [](const QString &v) { TSystemSettingsProxy().SetActiveJobFolder(v); },
     [] { return TSystemSettingsProxy().GetActiveJobFolder(); }},
    {"field", [](const QString &v) { TSystemSettingsProxy().SetActiveFieldPath(v); },
     [] { return TSystemSettingsProxy().GetActiveFieldPath(); }},
    {"implement", [](const QString &v) { TSystemSettingsProxy().SetActiveImplement(v); },
     [] { return TSystemSettingsProxy().GetActiveImplement(); }},
    {"vehicle", [](const QString &v) { TSystemSettingsProxy().SetActiveVehicle(v); },
     [] { return TSystemSettingsProxy().GetActiveVehicle(); }},
    {"AB line", [](const QString &v) { TSystemSettingsProxy().SetActiveABLinePath(v); },
     [] { return TSystemSettingsProxy().GetActiveABLinePath(); }},
    {"pivot", [](const QString &v) { TSystemSettingsProxy().SetActivePivotPath(v); },
     [] { return TSystemSettingsProxy().GetActivePivotPath(); }},
    {"curve", [](const QString &v) { TSystemSettingsProxy().SetActiveCurvePath(v); },
     [] { return TSystemSettingsProxy().GetActiveCurvePath(); }},
    {"client/farm/field root", [](const QString &v) { TSystemSettingsProxy().SetCFFRoot(v); },
     [] { return TSystemSettingsProxy().GetCFFRoot(); }},
};

// Two internal drives of the test's own, as though two consoles' drives were swapped
// between runs; every active item is cleared afterwards.
class TSystemSettingsProxyTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_First.isValid() && m_Second.isValid()); }
    void TearDown() override
    {
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        qunsetenv("AGTERM_SYSROOT");
        for (const SItem &item : Items)
            item.set(QString());
    }
    static void UseDrive(const QString &path) { qputenv("AGTERM_INTERNAL_DRIVE", path.toLocal8Bit()); }
    static QString Value(const QTemporaryDir &drive, const SItem &item)
    {
        return drive.filePath(QStringLiteral("items/") + QLatin1String(item.name));
    }

    QTemporaryDir m_First;
    QTemporaryDir m_Second;
};

} // namespace

// What a run made active on its drive comes back when the console starts again on that
// drive, whatever another run made active on another drive in between.
TEST_F(TSystemSettingsProxyTest, ActiveItemsComeBackFromTheirDrive)
{
    UseDrive(m_First.path());
    for (const SItem &item : Items)
        item.set(Value(m_First, item));
    EXPECT_TRUE(QFile::exists(m_First.filePath(TSystemSettingsProxy::SettingsFileName)));
    UseDrive(m_Second.path());
    for (const SItem &item : Items)
        item.set(Value(m_Second, item));

    UseDrive(m_First.path());
    TSystemSettingsProxy::Restore();
    for (const SItem &item : Items)
        EXPECT_EQ(item.get(), Value(m_First, item)) << item.name;
    // A cleared item stays cleared at the next start.
    Items[0].set(QString());
    Items[1].set(Value(m_Second, Items[1]));
    UseDrive(m_Second.path());
    TSystemSettingsProxy::Restore();
    UseDrive(m_First.path());
    TSystemSettingsProxy::Restore();
    EXPECT_EQ(Items[0].get(), QString());
    EXPECT_EQ(Items[1].get(), Value(m_Second, Items[1]));
}

// A drive without the file changes nothing at start-up, and without a drive folder no
// file, and no folder for it, is made.
// A pattern is named after its file, in a folder of its name or straight in its kind's
// folder; none is active without a file.
TEST_F(TSystemSettingsProxyTest, APatternIsNamedAfterItsFileWhereverItLies)
{
    UseDrive(m_First.path());
    const struct
    {
        const char *file;
        const char *name;
    } cases[] = {
        {"/Clients/C/F/North/ABLines/Home/Home.ini", "Home"},
        {"/Clients/C/F/North/ABLines/First pass.ini", "First pass"},
        {"/ABLines/Headland 2.ini", "Headland 2"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = *c.file ? m_First.path() + QLatin1String(c.file) : QString();
        TSystemSettingsProxy().SetActiveABLinePath(file);
        TSystemSettingsProxy().SetActivePivotPath(file);
        EXPECT_EQ(TSystemSettingsProxy().GetActiveABLine(), QLatin1String(c.name));
        EXPECT_EQ(TSystemSettingsProxy().GetActivePivot(), QLatin1String(c.name));
    }
}

TEST_F(TSystemSettingsProxyTest, WithoutAFileOrADriveFolderNothingChanges)
{
    UseDrive(m_First.path());
    Items[2].set(QStringLiteral("Sprayer"));
    ASSERT_TRUE(QFile::remove(m_First.filePath(TSystemSettingsProxy::SettingsFileName)));
    TSystemSettingsProxy::Restore();
    EXPECT_EQ(Items[2].get(), QStringLiteral("Sprayer"));

    const QString missing = m_Second.filePath(QStringLiteral("not-mounted"));
    UseDrive(missing);
    Items[2].set(QStringLiteral("Spreader"));
    EXPECT_EQ(Items[2].get(), QStringLiteral("Spreader"));
    EXPECT_FALSE(QFile::exists(missing));
}

// Log and report files go below the drive asked for, and names from outside never lead
// them off it.
TEST_F(TSystemSettingsProxyTest, LogFilesStayOnTheirDrive)
{
    UseDrive(m_First.path());
    qputenv("AGTERM_SYSROOT", m_Second.path().toLocal8Bit());
    const QString usb = m_Second.filePath(QStringLiteral("media/usb"));
    QString path = QStringLiteral("stale");
    EXPECT_FALSE(TSystemSettingsProxy().GetLogPath(path, false, QStringLiteral("Tests"), QStringLiteral("Run"),
                                                   QStringLiteral(".csv")));
    EXPECT_TRUE(path.isEmpty());
    ASSERT_TRUE(QDir().mkpath(usb));

    const struct
    {
        bool internal;
        const char *folder;
        const char *name;
        QString expected;
    } cases[] = {
        {true, "Logs/Performance", "TEST_1", m_First.filePath(QStringLiteral("Logs/Performance/TEST_1.csv"))},
        {false, "Tests", "Run", usb + QStringLiteral("/Tests/Run.csv")},
        {false, "", "Run", usb + QStringLiteral("/Run.csv")},
        {false, "Tests", "../Run", QString()},
        {false, "Tests", "", QString()},
        {false, "../Tests", "Run", QString()},
        {false, "Tests/../../Tests", "Run", QString()},
        {false, "/etc", "Run", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.folder), QLatin1String(c.name)).toStdString());
        EXPECT_EQ(TSystemSettingsProxy().GetLogPath(path, c.internal, QLatin1String(c.folder), QLatin1String(c.name),
                                                    QStringLiteral(".csv")),
                  !c.expected.isEmpty());
        EXPECT_EQ(path, c.expected);
        if (!path.isEmpty()) {
            EXPECT_TRUE(QFileInfo(path).dir().exists());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(m_Second.filePath(QStringLiteral("media/Tests"))));

    // A folder of the stick swapped for a link to elsewhere, the log's own or one above it:
    // no folder is made there and no path is given.
    const QString elsewhere = m_Second.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, usb + QStringLiteral("/Linked")));
    for (const char *folder : {"Linked", "Linked/Deeper", "Linked/Deeper/Still"}) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(TSystemSettingsProxy().GetLogPath(path, false, QLatin1String(folder), QStringLiteral("Run"),
                                                       QStringLiteral(".csv")));
        EXPECT_TRUE(path.isEmpty());
    }
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The memory the machine has available, read from its process file system as the console
// reads it (the system tree's /proc leads to the machine's, as the run command links it):
// a file there tells no size until it is read.
TEST_F(TSystemSettingsProxyTest, AvailableMemoryIsReadFromTheMachinesProcFiles)
{
    if (!QFileInfo(QStringLiteral("/proc/meminfo")).isReadable())
        GTEST_SKIP() << "this machine has no /proc/meminfo";
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), m_Second.filePath(QStringLiteral("proc"))));
    qputenv("AGTERM_SYSROOT", m_Second.path().toLocal8Bit());
    quint32 total = 0;
    quint32 available = 0;
    ASSERT_EQ(TSystemSettingsProxy().GetMainMemoryInfo(total, available), 0);
    EXPECT_GT(total, 0u);
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, total);

    // A system tree without a process file system tells nothing, rather than no memory.
    qputenv("AGTERM_SYSROOT", m_First.path().toLocal8Bit());
    EXPECT_EQ(TSystemSettingsProxy().GetMainMemoryInfo(total, available), -1);
    EXPECT_EQ(total, 0u);
}
