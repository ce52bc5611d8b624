/*
 * Checks TVirtualPort, a port with no device behind it: AddData() puts bytes in and announces
 * their number through ReadDataReady, and Read() takes them out. A block is stored whole or
 * refused, nothing is accepted before open(), and close() leaves the port open. The last tests
 * race several writers against one reader and check that Write() ends the process.
 */
#include "TVirtualPort.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Reads until the port returns zero or less. A full port of 1024 bytes takes four chunks of 256
// and a fifth call that finds nothing.
QByteArray ReadAll(TVirtualPort &port)
{
    QByteArray bytes;
    char chunk[256];
    int got = 0;
    while ((got = port.Read(chunk, sizeof chunk)) > 0)
        bytes += QByteArray(chunk, got);
    return bytes;
}

} // namespace

TEST(TVirtualPortTest, TakesNothingBeforeItIsOpened)
{
    TVirtualPort port;
    QSignalSpy ready(&port, &TVirtualPort::ReadDataReady);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.AddData("abc", 3));
    char buffer[8];
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
    EXPECT_EQ(ready.count(), 0);

    EXPECT_TRUE(port.open(QStringLiteral("relay"), 7));
    EXPECT_EQ(port.GetName(), QStringLiteral("relay"));
    EXPECT_EQ(port.GetParameter(), 7);
    EXPECT_EQ(ReadAll(port), QByteArray()) << "bytes refused before open are not kept";
}

TEST(TVirtualPortTest, StoresWholeBlocksOrNothing)
{
    struct Case
    {
        const char *name;
        std::vector<int> blocks;
        std::vector<bool> stored;
    };
    // The limit is 1024 bytes waiting. In the last case 1000 bytes are in, 100 more would make
    // 1100 and are refused whole, and 24 then fit exactly.
    const Case cases[] = {
        {"exactly full", {1024}, {true}},
        {"one byte too many", {1025}, {false}},
        {"filled in steps, then no room", {1000, 24, 1}, {true, true, false}},
        {"a refused block leaves room for a smaller one", {1000, 100, 24}, {true, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVirtualPort port;
        port.open(QString(), 0);
        QSignalSpy ready(&port, &TVirtualPort::ReadDataReady);

        QByteArray expected;
        QList<int> announced;
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            // A letter of its own for each block, so a refused block that left bytes behind would
            // show in the content read back.
            const QByteArray block(c.blocks[i], char('a' + i));
            EXPECT_EQ(port.AddData(block.constData(), block.size()), c.stored[i]) << "block " << i;
            if (c.stored[i]) {
                expected += block;
                announced << block.size();
            }
        }
        QList<int> signalled;
        for (const QList<QVariant> &arguments : ready)
            signalled << arguments.at(0).toInt();
        EXPECT_EQ(signalled, announced);
        EXPECT_EQ(ReadAll(port), expected);
    }
}

TEST(TVirtualPortTest, CloseIsRefusedAndReadsGoOn)
{
    TVirtualPort port;
    port.open(QStringLiteral("relay"), 0);
    ASSERT_TRUE(port.AddData("abc", 3));
    EXPECT_FALSE(port.close());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(ReadAll(port), QByteArray("abc"));
    EXPECT_TRUE(port.AddData("d", 1));
    EXPECT_EQ(ReadAll(port), QByteArray("d"));
}

TEST(TVirtualPortTest, AddDataToPortForwardsAndIgnoresAMissingPort)
{
    TVirtualPort::AddDataToPort(nullptr, "abc", 3);
    TVirtualPort port;
    port.open(QString(), 0);
    TVirtualPort::AddDataToPort(&port, "abc", 3);
    EXPECT_EQ(ReadAll(port), QByteArray("abc"));
}

TEST(TVirtualPortTest, BlocksFromSeveralThreadsArriveWhole)
{
    constexpr int Writers = 4;
    constexpr int BlocksPerWriter = 500;
    constexpr int BlockSize = 16;

    TVirtualPort port;
    port.open(QString(), 0);
    std::atomic<int> announcedBytes {0};
    // Connected without a receiver object, the lambda runs directly in whichever writer thread
    // emits the signal, hence the atomic counter.
    QObject::connect(&port, &TVirtualPort::ReadDataReady, [&](int length) { announcedBytes += length; });

    std::atomic<int> storedBytes {0};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            const QByteArray block(BlockSize, char('A' + w));
            // The count moves on only when a block was stored; a refused one is tried again after
            // yielding.
            for (int b = 0; b < BlocksPerWriter;) {
                if (port.AddData(block.constData(), block.size())) {
                    storedBytes += BlockSize;
                    ++b;
                } else {
                    std::this_thread::yield();
                }
            }
        });
    }

    QByteArray received;
    char chunk[100];
    // The 4 * 500 * 16 = 32000 bytes are about 31 times what the port holds, so the writers depend
    // on this loop to make room. Joining them before it would wait forever.
    while (received.size() < Writers * BlocksPerWriter * BlockSize) {
        const int got = port.Read(chunk, sizeof chunk);
        ASSERT_GE(got, 0);
        received += QByteArray(chunk, got);
    }
    for (std::thread &writer : writers)
        writer.join();

    EXPECT_EQ(storedBytes.load(), received.size());
    EXPECT_EQ(announcedBytes.load(), received.size());
    // Reads of 100 bytes cut through the 16-byte blocks, so wholeness is checked on the joined
    // bytes: each slot of 16 must repeat its first letter.
    for (int offset = 0; offset < received.size(); offset += BlockSize)
        ASSERT_EQ(received.mid(offset, BlockSize), QByteArray(BlockSize, received.at(offset))) << "at " << offset;
}

TEST(TVirtualPortDeathTest, WritingStopsTheProgram)
{
    // In this style the child process runs the test program afresh instead of continuing from a
    // bare fork. The second argument below is matched against what the child prints to stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TVirtualPort port;
    port.open(QString(), 0);
    EXPECT_DEATH(port.Write("abc", 3), "AddData");
}
