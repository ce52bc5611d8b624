#include "MMILinkFixture.h"
#include "TMMIComms.h"
#include "TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

QByteArray Bytes(const TMMIComms::Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.data()), TMMIComms::FrameSize);
}

struct TMMICommsTest : ::testing::Test
{
    void SetUp() override
    {
        comms = std::make_unique<TMMIComms>(&link.connection, QThread::currentThread());
        Watch(*comms);
        comms->ConnectPort();
    }

    void Watch(TMMIComms &watched)
    {
        QObject::connect(&watched, &TMMIComms::MMIDataAvailable, [this, &watched] {
            frames.append(Bytes(watched.GetFrame()));
        });
    }

    SMMILink link;
    std::unique_ptr<TMMIComms> comms;
    QVector<QByteArray> frames;
};

} // namespace

// One CAN message of the box is one status frame: a message of another length is
// dropped whole with a warning, and never completed with the next message's bytes.
TEST_F(TMMICommsTest, EachMessageOfEightBytesIsOneFrameAndOthersAreDropped)
{
    const QByteArray a = QByteArray::fromHex("0102030405060708");
    const QByteArray b = QByteArray::fromHex("1112131415161718");
    // The box at rest: no key down, the knob at 0.
    const QByteArray idle(8, '\0');
    struct SCase
    {
        const char *name;
        QVector<QByteArray> messages;
        QVector<QByteArray> frames;
        int dropped;
    };
    const SCase cases[] = {
        {"one message of 8", {a}, {a}, 0},
        {"two frames", {a, b}, {a, b}, 0},
        {"3 then 5", {a.left(3), a.mid(3)}, {}, 2},
        // Completed by the idle frame, the 2 bytes would be F1, F2 and Home down and the
        // knob stepped by 53.
        {"2 then idle", {QByteArray::fromHex("ff35"), idle}, {idle}, 1},
        {"12 then 8", {a + b.left(4), b}, {b}, 1},
        {"an empty message", {QByteArray(), a}, {a}, 0},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        frames.clear();
        TestSupport::WarningLog warnings;
        for (const QByteArray &message : c.messages)
            link.Deliver(message);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(warnings.Warnings().filter(QStringLiteral("hard-key frame of")).size(), c.dropped);
        char rest[16];
        EXPECT_EQ(link.port.Read(rest, sizeof rest), 0) << "a dropped message is taken out whole";
    }
}

TEST_F(TMMICommsTest, ADroppedMessageLeavesTheLastFrameAsItWas)
{
    link.Deliver(QByteArray::fromHex("0102030405060708"));
    link.Deliver(QByteArray::fromHex("ff35"));
    comms->OnMMIDataAvailable(8); // announced, but nothing there
    EXPECT_EQ(frames.size(), 1);
    EXPECT_EQ(Bytes(comms->GetFrame()), QByteArray::fromHex("0102030405060708"));
}

TEST_F(TMMICommsTest, ANewLinkStartsWithAnEmptyFrame)
{
    link.Deliver(QByteArray::fromHex("0102030405"));
    comms.reset();
    TMMIComms next(&link.connection, QThread::currentThread());
    Watch(next);
    next.ConnectPort();
    link.Deliver(QByteArray::fromHex("1112131415161718"));
    EXPECT_EQ(frames, QVector<QByteArray>({QByteArray::fromHex("1112131415161718")}));
}

TEST_F(TMMICommsTest, ConnectingAgainLeavesOneReceiver)
{
    comms->ConnectPort();
    comms->SetPortConnected(true);
    link.Deliver(QByteArray::fromHex("0102030405060708"));
    EXPECT_EQ(frames.size(), 1);
    comms->SetPortConnected(false);
    link.Deliver(QByteArray::fromHex("0102030405060708"));
    EXPECT_EQ(frames.size(), 1);
}

TEST_F(TMMICommsTest, SendsTheBacklightCommandFrame)
{
    comms->SendCommand(0);
    comms->SendCommand(254);
    EXPECT_EQ(link.Sent(), QVector<QByteArray>({QByteArray::fromHex("80ff00ffffffffff"),
                                                 QByteArray::fromHex("80fffeffffffffff")}));
    EXPECT_EQ(comms->GetPortName(), QStringLiteral("1a2b3c"));
}

TEST_F(TMMICommsTest, CommandsFromTwoThreadsLeaveWholeAndInOrder)
{
    constexpr int perThread = 300;
    auto sender = [this](unsigned char value) {
        for (int i = 0; i < perThread; ++i)
            comms->SendCommand(value);
    };
    std::thread gui(sender, 10);
    std::thread device([this, &sender] {
        sender(20);
        comms->SendQueuedFrame(); // as after a status frame; nothing is left to send
    });
    gui.join();
    device.join();
    const QVector<QByteArray> sent = link.Sent();
    ASSERT_EQ(sent.size(), 2 * perThread);
    int tens = 0;
    int twenties = 0;
    for (const QByteArray &frame : sent) {
        ASSERT_EQ(frame.size(), 8);
        ASSERT_EQ(frame.left(2), QByteArray::fromHex("80ff"));
        ASSERT_EQ(frame.mid(3), QByteArray::fromHex("ffffffffff"));
        (frame[2] == 10 ? tens : twenties)++;
    }
    EXPECT_EQ(tens, perThread);
    EXPECT_EQ(twenties, perThread);
}

TEST(TMMICommsNoConnectionTest, NeitherReceivesNorSends)
{
    TMMIComms comms(nullptr, QThread::currentThread());
    comms.ConnectPort();
    comms.OnMMIDataAvailable(8);
    comms.SendCommand(1);
    EXPECT_TRUE(comms.GetPortName().isEmpty());
    EXPECT_EQ(comms.GetFrame(), TMMIComms::Frame {});
}
