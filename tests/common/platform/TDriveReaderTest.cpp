#include "TDriveReader.h"
#include "TFileHash.h"

#include "DriveWalkCases.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// A drive of the test's own beside a folder of the console's that a hostile stick's links
// point into.
class TDriveReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        ASSERT_TRUE(QDir().mkpath(Drive()));
        Put(Console() + QStringLiteral("/seal.key"), "the console's seal key");
        Put(Console() + QStringLiteral("/set/file.bin"), "the console's own file");
    }

    QString Drive() const { return m_Root.filePath(QStringLiteral("usb")); }
    QString Console() const { return m_Root.filePath(QStringLiteral("console")); }
    QString OnDrive(const QString &path) const { return Drive() + QLatin1Char('/') + path; }

    static void Put(const QString &path, const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static bool Link(const QString &target, const QString &place)
    {
        return QDir().mkpath(QFileInfo(place).absolutePath()) && QFile::link(target, place);
    }

    QTemporaryDir m_Root;
};

constexpr qint64 Bound = 64;

// Each reader of a drive in the platform (the whole file, and the digest taken from it) is
// asked for one place on the drive laid out as the row says: what it reads, or that it
// refuses and why, naming the file.
TEST_F(TDriveReaderTest, EveryPlaceIsReadThroughTheWalkAndWithinItsBound)
{
    struct SCase
    {
        const char *what;
        QString path;                     // below the drive
        std::function<void()> layOut;
        QByteArray read;                  // the bytes read; refused when refusal is set
        const char *refusal;              // in the reason; empty when the file is only missing
    };
    const QByteArray atBound(Bound, 'b');
    const SCase cases[] = {
        {"a plain file at the top", "file.bin", [this] { Put(OnDrive("file.bin"), "plain"); }, "plain", nullptr},
        {"nested folders with spaces and letters beyond ASCII", "Dealer Ü/2027/Zephon Übersicht/file.bin",
         [this] { Put(OnDrive("Dealer Ü/2027/Zephon Übersicht/file.bin"), "nested"); }, "nested", nullptr},
        {"an empty file", "empty.bin", [this] { Put(OnDrive("empty.bin"), ""); }, "", nullptr},
        {"a file exactly at the bound", "bound.bin", [&] { Put(OnDrive("bound.bin"), atBound); }, atBound, nullptr},
        {"a file one byte over", "over.bin", [&] { Put(OnDrive("over.bin"), atBound + 'x'); }, {},
         "'over.bin' (65 bytes) is not read: it is larger than the 64 bytes the console takes."},
        {"a link in place of the file", "key.bin",
         [this] { ASSERT_TRUE(Link(Console() + "/seal.key", OnDrive("key.bin"))); }, {},
         "'key.bin' is not read: it is a link"},
        {"a link to an endless device", "zero.bin", [this] { ASSERT_TRUE(Link("/dev/zero", OnDrive("zero.bin"))); },
         {}, "'zero.bin' is not read: it is a link"},
        {"a link in place of its folder", "linked/file.bin",
         [this] { ASSERT_TRUE(Link(Console() + "/set", OnDrive("linked"))); }, {},
         "'file.bin' is not read: a folder on its way is a link or no folder."},
        {"a link in place of a folder above it", "above/set/file.bin",
         [this] { ASSERT_TRUE(Link(Console(), OnDrive("above"))); }, {},
         "'file.bin' is not read: a folder on its way is a link or no folder."},
        {"a pipe", "pipe.bin",
         [this] { ASSERT_EQ(::mkfifo(QFile::encodeName(OnDrive("pipe.bin")).constData(), 0600), 0); }, {},
         "'pipe.bin' is not read: it is not a plain file."},
        {"a folder", "folder.bin", [this] { ASSERT_TRUE(QDir().mkpath(OnDrive("folder.bin"))); }, {},
         "'folder.bin' is not read: it is not a plain file."},
        {"outside the drive", "../console/seal.key", [] {}, {}, "'seal.key' is not read: it is not on the drive."},
        {"a missing file", "missing.bin", [] {}, {}, ""},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        c.layOut();
        const QString path = OnDrive(c.path);
        QByteArray bytes("left over");
        QString refusal;
        bool read = false;
        QByteArray digest;
        QString digestRefusal;
        TFileHash::EResult hashed = TFileHash::Refused;
        const TestSupport::WarningLog warnings;
        // A reader that waits on the pipe fails the row instead of holding the program up.
        DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe({path}, [&] {
            read = TDriveReader::ReadAllBelow(Drive(), path, Bound, bytes, refusal);
            hashed = TFileHash::CalculateFileMD5Below(Drive(), path, Bound, digest, digestRefusal);
            return true;
        });
        // The log tells the refusal once, as the operator reads it.
        for (const QString &warning : warnings.Warnings())
            EXPECT_LE(warning.count(QStringLiteral("is not read")), 1) << warning.toStdString();
        if (c.refusal && *c.refusal)
            EXPECT_TRUE(warnings.Warnings().join('\n').contains(refusal)) << refusal.toStdString();
        if (!c.refusal) {
            EXPECT_TRUE(read) << refusal.toStdString();
            EXPECT_EQ(bytes, c.read);
            EXPECT_EQ(hashed, TFileHash::Hashed);
            EXPECT_EQ(digest, QCryptographicHash::hash(c.read, QCryptographicHash::Md5));
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(bytes.isEmpty());
        if (*c.refusal)
            EXPECT_TRUE(refusal.startsWith(QLatin1String(c.refusal))) << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        EXPECT_EQ(digestRefusal, refusal);
        // A file that is only missing digests as empty input, as one taken by path does.
        EXPECT_EQ(hashed, *c.refusal ? TFileHash::Refused : TFileHash::Hashed);
        EXPECT_EQ(digest, *c.refusal ? QByteArray() : QCryptographicHash::hash({}, QCryptographicHash::Md5));
    }
    EXPECT_EQ(TestSupport::ReadFile(Console() + "/seal.key"), QByteArray("the console's seal key"));
}

// Sizes that round to one figure are told apart; others are written as the console writes
// sizes.
TEST_F(TDriveReaderTest, TheRefusalTellsTheSizeFromTheBound)
{
    const qint64 MiB = 1024 * 1024;
    EXPECT_EQ(TDriveReader::TooLargeText("a/b.xml", 4 * MiB + 1, 4 * MiB),
              QStringLiteral("'b.xml' (4,194,305 bytes) is not read: it is larger than the 4,194,304 bytes the console takes."));
    EXPECT_EQ(TDriveReader::TooLargeText("b.xml", 10 * MiB, 4 * MiB),
              QStringLiteral("'b.xml' (10.0 MiB) is not read: it is larger than the 4.0 MiB the console takes."));
}

// A digest reports its progress and stops when told, with no digest of a part.
TEST_F(TDriveReaderTest, ADigestReportsProgressAndStops)
{
    const QByteArray bytes(1024 * 1024, 'p');
    Put(OnDrive("package.ipk"), bytes);
    QList<int> reported;
    QByteArray digest;
    QString refusal;
    EXPECT_EQ(TFileHash::CalculateFileMD5Below(Drive(), OnDrive("package.ipk"), -1, digest, refusal, nullptr,
                                               [&reported](int percent) { reported.append(percent); }),
              TFileHash::Hashed);
    EXPECT_EQ(digest, QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), 100);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));

    std::atomic<bool> stop {true};
    EXPECT_EQ(TFileHash::CalculateFileMD5Below(Drive(), OnDrive("package.ipk"), -1, digest, refusal, &stop),
              TFileHash::Stopped);
    EXPECT_TRUE(digest.isEmpty());
}

} // namespace
