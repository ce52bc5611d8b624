/*
 * Tests TCommBuffer, a byte queue of fixed capacity, first alone and then between threads. Write()
 * takes a block whole or not at all, Read() takes up to a limit, and GetUsed() and GetFree() add
 * up to the capacity. Counting patterns make lost or reordered bytes visible when the storage
 * wraps round. The last test has two writers race one reader, which rebuilds each record it
 * expects and compares it with the stream.
 */
#include "TCommBuffer.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// length bytes counting up from first, so that any displaced byte shows.
QByteArray Pattern(int length, int first = 0)
{
    // Values wrap at 256, so first may be any running count, as in the stream test below, where it
    // keeps growing.
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(first + i);
    return bytes;
}

bool Write(TCommBuffer &buffer, const QByteArray &bytes)
{
    return buffer.Write(bytes.constData(), bytes.size());
}

QByteArray Read(TCommBuffer &buffer, int maxLength)
{
    QByteArray bytes(qMax(maxLength, 0), '\0');
    const int count = buffer.Read(bytes.data(), maxLength);
    EXPECT_GE(count, 0);
    return bytes.left(count);
}

} // namespace

TEST(TCommBufferTest, WriteStoresAllOrNothing)
{
    struct Case {
        const char *what;
        int before; // bytes waiting already
        int length;
        bool stored;
    };
    const Case cases[] = {
        {"exactly the capacity", 0, 1024, true},
        {"one more than the capacity", 0, 1025, false},
        {"exactly the free rest", 1000, 24, true},
        {"one more than the free rest", 1000, 25, false},
        {"nothing into an empty buffer", 0, 0, true},
        {"nothing into a full buffer", 1024, 0, true},
        {"negative length", 0, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TCommBuffer buffer(1024);
        const QByteArray before = Pattern(c.before);
        // Starts at 100 so that the new bytes differ from those already waiting. The length is
        // clamped here only to build the array; the call below passes the original -1 to the
        // buffer.
        const QByteArray data = Pattern(qMax(c.length, 0), 100);
        ASSERT_TRUE(Write(buffer, before));

        EXPECT_EQ(buffer.Write(data.constData(), c.length), c.stored);

        const QByteArray expected = c.stored ? before + data : before;
        EXPECT_EQ(buffer.GetUsed(), expected.size());
        EXPECT_EQ(buffer.GetFree(), 1024 - expected.size());
        // The limit is above the capacity, so this empties the buffer. After a refused write it
        // must return the earlier bytes alone, with no part of the new block.
        EXPECT_EQ(Read(buffer, 2048), expected);
    }
}

TEST(TCommBufferTest, ReadTakesWhatIsThereUpToTheLimit)
{
    TCommBuffer buffer(64);
    EXPECT_EQ(Read(buffer, 10), QByteArray()) << "empty";

    ASSERT_TRUE(Write(buffer, "hello"));
    EXPECT_EQ(Read(buffer, 0), QByteArray());
    EXPECT_EQ(buffer.GetUsed(), 5) << "a zero-length read consumes nothing";
    EXPECT_EQ(Read(buffer, 3), "hel");
    EXPECT_EQ(Read(buffer, 100), "lo");
    EXPECT_EQ(buffer.GetUsed(), 0);
    EXPECT_EQ(buffer.GetFree(), 64);
}

TEST(TCommBufferTest, BytesKeepTheirOrderAcrossTheEndOfTheStorage)
{
    TCommBuffer buffer(1024);
    const QByteArray full = Pattern(1024);
    ASSERT_TRUE(Write(buffer, full));
    EXPECT_EQ(Read(buffer, 10), full.left(10));

    // Reading 10 bytes left 1014 waiting at the far end, so these 10 have to go to the start of
    // the storage. That fills the buffer again, and a single further byte is refused.
    const QByteArray wrapped = Pattern(10, 77);
    ASSERT_TRUE(Write(buffer, wrapped));
    EXPECT_FALSE(Write(buffer, "x"));
    EXPECT_EQ(Read(buffer, 1024), full.mid(10) + wrapped);
}

TEST(TCommBufferTest, StreamSurvivesManyWrapsAtUnevenSizes)
{
    // Write and read sizes that share no factor with the capacity put the positions
    // at every offset, including a write or read ending exactly at the end.
    TCommBuffer buffer(16);
    QByteArray written;
    QByteArray read;
    int next = 0;
    for (int round = 0; round < 200; ++round) {
        const QByteArray chunk = Pattern(1 + round % 7, next);
        // Writes average 4 bytes and reads at most 3, so the buffer fills up and some chunks are
        // refused. Such a chunk is dropped and next stays put, which keeps the accepted bytes one
        // unbroken count.
        if (Write(buffer, chunk)) {
            written += chunk;
            next += chunk.size();
        }
        read += Read(buffer, 1 + round % 5);
    }
    read += Read(buffer, 16);
    EXPECT_EQ(read, written);
    // Guards the test itself: unless more than 320 bytes went through, the positions did not go
    // round the 16-byte storage often enough.
    EXPECT_GT(written.size(), 16 * 20);
}

// Two writers race one reader on a small buffer. Each write is one record whose every
// byte derives from its writer and sequence number: a byte read before its writer
// copied it, or a record torn apart, breaks a record.
TEST(TCommBufferTest, ConcurrentWritersNeverExposeUncopiedBytes)
{
    constexpr int Writers = 2;
    constexpr int Records = 50000;
    TCommBuffer buffer(1024);

    // Byte 0 is the writer, byte 1 the length, and the rest is computed from both numbers. Writer
    // 1 at sequence 5 gives 8 bytes, the third being 101 + 35 + 2 = 138.
    auto record = [](int writer, int sequence) {
        const int length = 3 + sequence % 40;
        QByteArray bytes(length, '\0');
        bytes[0] = char(writer);
        bytes[1] = char(length);
        for (int i = 2; i < length; ++i)
            bytes[i] = char(writer * 101 + sequence * 7 + i);
        return bytes;
    };

    std::atomic<int> writersDone{0};
    std::atomic<bool> readerGaveUp{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            for (int s = 0; s < Records && !readerGaveUp; ++s) {
                const QByteArray bytes = record(w, s);
                // A full buffer is retried until the reader makes room. The flag ends the wait
                // when the reader has stopped, since nobody would make room then.
                while (!Write(buffer, bytes) && !readerGaveUp)
                    std::this_thread::yield();
            }
            ++writersDone;
        });
    }

    QByteArray stream;
    std::vector<int> nextSequence(Writers, 0);
    int corrupted = 0;
    char chunk[300];
    for (;;) {
        // Taken before the read, not after it. Otherwise a writer could store its last record and
        // finish between an empty read and the check, and the loop would end with bytes still
        // waiting.
        const bool finished = writersDone == Writers;
        const int count = buffer.Read(chunk, sizeof chunk);
        if (count < 0)
            ++corrupted; // the only reader could not take what was counted as waiting
        else
            stream.append(chunk, count);
        // Take every complete record off the front of the stream.
        while (stream.size() >= 2 && stream.size() >= int(uchar(stream[1]))) {
            const int writer = stream[0];
            if (writer < 0 || writer >= Writers) {
                ++corrupted;
                break;
            }
            // Records of the two writers may alternate in any way, but those of one writer must
            // come in sequence, so a lost or repeated record fails the comparison too.
            const int sequence = nextSequence[std::size_t(writer)]++;
            const QByteArray expected = record(writer, sequence);
            if (stream.left(expected.size()) != expected) {
                ++corrupted;
                break;
            }
            stream.remove(0, expected.size());
        }
        if (corrupted || (finished && count == 0))
            break;
    }
    // Set before joining, so that a writer still retrying against a full buffer can leave its
    // loop.
    readerGaveUp = corrupted > 0;
    for (std::thread &writer : writers)
        writer.join();

    EXPECT_EQ(corrupted, 0);
    EXPECT_TRUE(stream.isEmpty());
    for (int w = 0; w < Writers; ++w)
        EXPECT_EQ(nextSequence[std::size_t(w)], Records) << "writer " << w;
}
