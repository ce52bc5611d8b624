/*
 * Checks the MD5 digest of a file's content in three ways: against fixed digests of known
 * messages, against the system's md5sum on random content, and for paths that yield no bytes. Each
 * test works in its own temporary folder, so nothing is shared between them.
 */
#include "TFileHash.h"
#include "TProcessLauncher.h"

#include "FileTreeTestSupport.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TFileHash, DigestsOfTheStandardMessages)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::pair<QByteArray, const char *> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {QByteArray("1234567890").repeated(8), "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &vector : vectors) {
        const QString path = folder.path() + "/message.bin";
        ASSERT_TRUE(TestSupport::WriteFile(path, vector.first));
        const QByteArray digest = TFileHash::CalculateFileMD5(path);
        // The digest is raw bytes, not text: 16 bytes become 32 characters through toHex().
        EXPECT_EQ(digest.size(), 16);
        EXPECT_EQ(digest.toHex(), QByteArray(vector.second)) << vector.first.constData();
    }
}

TEST(TFileHash, AgreesWithTheSystemDigestAroundItsReadBlock)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The sizes lie one below, on and one above 2048; 4103 is two such blocks and 7 bytes over,
    // and 1 << 20 is exactly 512 of them.
    for (const int size : {1, 2047, 2048, 2049, 4096, 4103, 1 << 20}) {
        SCOPED_TRACE(size);
        const QString path = folder.path() + QString("/firmware-%1.bin").arg(size);
        ASSERT_TRUE(TestSupport::WriteFile(path, FileTreeTestSupport::RandomBytes(size)));

        const auto md5sum = TProcessLauncher::Run("md5sum", {path}, 30000);
        ASSERT_TRUE(md5sum.Succeeded());
        // md5sum prints the file name after its 32 hex digits, so only those are compared.
        EXPECT_EQ(TFileHash::CalculateFileMD5(path).toHex(), md5sum.output.left(32));
    }
}

TEST(TFileHash, UnreadableFileDigestsAsEmptyInput)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // This is the digest of zero bytes, so a caller cannot tell a missing file from an empty one
    // by the result.
    const QByteArray empty = QByteArray::fromHex("d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(TFileHash::CalculateFileMD5(folder.path() + "/missing.bin"), empty);
    EXPECT_EQ(TFileHash::CalculateFileMD5(folder.path()), empty); // a folder reads nothing
}

} // namespace
