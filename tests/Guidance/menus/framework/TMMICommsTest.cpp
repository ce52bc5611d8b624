/*
 * Checks the link that collects bytes from the console into frames of 8 and sends backlight
 * commands as frames of 8. A received message is announced to the link, which reads from the port
 * and emits MMIDataAvailable when a frame is full; the tests then copy it out with GetFrame(). A
 * partial frame is kept between messages, so the way a frame is cut up must not matter. Sending is
 * also tried from two threads at once, and the final test repeats the reception over a pseudo
 * terminal.
 */
#include "MMILinkFixture.h"
#include "PseudoTerminal.h"
#include "TMMIComms.h"
#include "TSerialPort.h"
#include "TestSupport.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Makes a deep copy, so a recorded frame stays as it was when the link fills its buffer again.
QByteArray Bytes(const TMMIComms::Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.data()), TMMIComms::FrameSize);
}

struct TMMICommsTest : ::testing::Test
{
    void SetUp() override
    {
        comms = std::make_unique<TMMIComms>(&link.connection, QThread::currentThread());
        // The recorder is attached before the port is connected, so no frame can be missed.
        Watch(*comms);
        comms->ConnectPort();
    }

    // Every watched link appends to the same list, so a test that replaces the link sees the
    // frames of both in order. The captured reference is not used after the link is gone, because
    // the connection ends with it.
    void Watch(TMMIComms &watched)
    {
        QObject::connect(&watched, &TMMIComms::MMIDataAvailable, [this, &watched] {
            frames.append(Bytes(watched.GetFrame()));
        });
    }

    // Declared before comms and so destroyed after it; comms holds a pointer to the connection in
    // here.
    SMMILink link;
    std::unique_ptr<TMMIComms> comms;
    QVector<QByteArray> frames;
};

} // namespace

TEST_F(TMMICommsTest, AssemblesFramesFromTheDeviceMessages)
{
    const QByteArray a = QByteArray::fromHex("0102030405060708");
    const QByteArray b = QByteArray::fromHex("1112131415161718");
    struct SCase
    {
        const char *name;
        QVector<QByteArray> messages;
        QVector<QByteArray> frames;
    };
    const SCase cases[] = {
        {"one message of 8", {a}, {a}},
        {"3 then 5", {a.left(3), a.mid(3)}, {a}},
        // The frame ends with the 8th byte; the rest of that read is dropped.
        {"5 then 5", {a.left(5), b.left(5), b}, {a.left(5) + b.left(3), b}},
        {"two frames", {a, b}, {a, b}},
    };
    // All cases share one link, so each must end on a full frame; leftover bytes would become the
    // start of the next case.
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        frames.clear();
        for (const QByteArray &message : c.messages)
            link.Deliver(message);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(TMMICommsTest, ReadsAtMostOneFrameOfALongAnnouncement)
{
    link.Deliver(QByteArray::fromHex("0102030405060708090a0b0c"));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], QByteArray::fromHex("0102030405060708"));
    char rest[16];
    // Of the 12 announced bytes 8 were taken, and the other 4 are still in the port for a later
    // read.
    EXPECT_EQ(link.port.Read(rest, sizeof rest), 4);
}

TEST_F(TMMICommsTest, AnEmptyReadLeavesTheFrameAsItWas)
{
    link.Deliver(QByteArray::fromHex("010203"));
    // The announced count must not be trusted over what the read returns: the 3 bytes already held
    // stay, and the next 5 complete the frame.
    comms->OnMMIDataAvailable(5); // announced, but nothing there
    link.Deliver(QByteArray::fromHex("0405060708"));
    EXPECT_EQ(frames, QVector<QByteArray>({QByteArray::fromHex("0102030405060708")}));
}

TEST_F(TMMICommsTest, ANewLinkStartsWithAnEmptyFrame)
{
    // Five bytes are left waiting in the old link. Had they carried over, the first frame would be
    // 0102030405111213.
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
    // The port is already connected by SetUp(), so this and the next call are both repeats.
    comms->ConnectPort();
    comms->SetPortConnected(true);
    link.Deliver(QByteArray::fromHex("0102030405060708"));
    EXPECT_EQ(frames.size(), 1);
    // One disconnect must be enough; a second connection left behind would still deliver the
    // message below.
    comms->SetPortConnected(false);
    link.Deliver(QByteArray::fromHex("0102030405060708"));
    EXPECT_EQ(frames.size(), 1);
}

TEST_F(TMMICommsTest, SendsTheBacklightCommandFrame)
{
    comms->SendCommand(0);
    comms->SendCommand(254);
    // The brightness is the third byte, 0 as 00 and 254 as fe, between the fixed 80ff and five ff
    // bytes.
    EXPECT_EQ(link.Sent(), QVector<QByteArray>({QByteArray::fromHex("80ff00ffffffffff"),
                                                 QByteArray::fromHex("80fffeffffffffff")}));
    EXPECT_EQ(comms->GetPortName(), QStringLiteral("1a2b3c"));
}

TEST_F(TMMICommsTest, CommandsFromTwoThreadsLeaveWholeAndInOrder)
{
    constexpr int perThread = 300;
    // Each thread sends its own value, so the frames can be counted per sender afterwards.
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
    // No command may be lost or merged when the two senders meet: 600 calls must give 600 frames,
    // each checked below for its fixed bytes. How the two senders interleave is left open.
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
    // Without a connection every call must do nothing, and the frame stays all zero.
    TMMIComms comms(nullptr, QThread::currentThread());
    comms.ConnectPort();
    comms.OnMMIDataAvailable(8);
    comms.SendCommand(1);
    EXPECT_TRUE(comms.GetPortName().isEmpty());
    EXPECT_EQ(comms.GetFrame(), TMMIComms::Frame {});
}

// The same link over a real serial port, whose reads take whatever the terminal holds.
TEST(TMMICommsSerialTest, FramesSurviveTheChunkingOfARealPort)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.IsValid());
    TSerialPort port(true, false);
    TConnection connection(&port, &port);
    TMMIComms comms(&connection, QThread::currentThread());
    QVector<QByteArray> frames;
    QObject::connect(&comms, &TMMIComms::MMIDataAvailable, [&] { frames.append(Bytes(comms.GetFrame())); });
    comms.ConnectPort();
    port.open(device.SlavePath(), 115200);
    // Opening is waited for, since writing to the terminal makes sense only once the port reads
    // from it.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return port.IsOpen(); }, 20000));

    // Each piece is read on its own, as the device's pauses between them would have it.
    const auto send = [&device](const char *hex) {
        // A failed ASSERT leaves only this lambda, not the test, so the comparison of the frames
        // below still runs.
        ASSERT_TRUE(device.WriteToMaster(QByteArray::fromHex(hex)));
        // Waits until the port has taken the piece out of the terminal; otherwise two pieces could
        // merge into one read and change what is dropped.
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return device.SlaveInput() == 0; }, 20000));
        // Lets notifications queued for this thread reach the link before the next piece is
        // written.
        QCoreApplication::processEvents();
    };
    send("010203");
    send("0405060708");
    send("1112131415");
    send("2122232425"); // completes the frame; its last 2 bytes are dropped
    // With an empty frame at most 8 of these 12 bytes are taken, so the last 4 are not dropped but
    // begin the next frame, which the next piece completes.
    send("3132333435363738393a3b3c");
    send("3d3e3f40");
    EXPECT_EQ(frames, QVector<QByteArray>({QByteArray::fromHex("0102030405060708"),
                                            QByteArray::fromHex("1112131415212223"),
                                            QByteArray::fromHex("3132333435363738"),
                                            QByteArray::fromHex("393a3b3c3d3e3f40")}));
    comms.SendCommand(0x42);
    EXPECT_EQ(device.ReadFromMaster(8), QByteArray::fromHex("80ff42ffffffffff"));
}
