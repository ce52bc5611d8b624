#include "CameraTestSupport.h"
#include "FakeV4l2Device.h"
#include "TV4l2CameraInterface.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace v4l2_camera_interface_test {

using TestSupport::WaitUntil;

namespace {

// The capture device of the sysfs example: a hub 1-1 with the capture device on port 2
// and, when wanted, the camera input switch's serial port on port 1.
const QString Hub = QStringLiteral("/sys/devices/pci0000:00/0000:00:1d.7/usb1/1-1");
const QString VideoNode = Hub + QStringLiteral("/1-1.2/1-1.2:1.0/video4linux/video0");
const QString SwitchNode = Hub + QStringLiteral("/1-1.1/1-1.1:1.0/ttyUSB0");

class V4l2CaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        ASSERT_TRUE(QDir().mkpath(m_Root.path() + QStringLiteral("/dev")));
    }

    void TearDown() override { m_Camera.reset(); }

    void Node(int n, bool present)
    {
        const QString path = m_Root.path() + QStringLiteral("/dev/video%1").arg(n);
        if (present)
            ASSERT_TRUE(TestSupport::WriteFile(path, QByteArray()));
        else
            ASSERT_TRUE(QFile::remove(path));
    }

    void MakeDir(const QString &path) { ASSERT_TRUE(QDir().mkpath(m_Root.path() + path)); }

    void Start(bool putBack = true)
    {
        m_Camera = std::make_unique<TV4l2CameraInterface>();
        m_Seen = std::make_unique<CameraSignals>(m_Camera.get(), putBack);
        m_Camera->start();
    }

    // One device check now, with what it announces received.
    void Check()
    {
        RunIn(m_Camera.get(), [this] { QMetaObject::invokeMethod(m_Camera.get(), "OnCheckCameras"); });
        QCoreApplication::processEvents();
    }

    // Waits until the interface has served every call made so far.
    void Sync() { RunIn(m_Camera.get(), [] {}); }

    // Camera 100 on /dev/video0, open and streaming from input.
    void Stream(unsigned input = 0, ECameraColour colour = ePAL)
    {
        m_Camera->CameraSetup(100);
        m_Camera->CameraStart(100, input, 0, 0, 640, 480, 0.0f, colour, false);
        ASSERT_TRUE(WaitUntil([this] { return m_Device.Log().contains(QStringLiteral("STREAMON")); }));
    }

    void PlugVideo0(bool putBack = true)
    {
        Node(0, true);
        Start(putBack);
        Check();
        ASSERT_EQ(m_Seen->plugged.size(), 1);
    }

    QStringList Entries(const QString &prefix) const { return m_Device.Log().filter(prefix); }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Guard {m_Root.path()};
    FakeV4l2Device m_Device;
    std::unique_ptr<TV4l2CameraInterface> m_Camera;
    std::unique_ptr<CameraSignals> m_Seen;
};

TEST_F(V4l2CaptureTest, TakesOneCaptureDeviceAtATimeAmongTheFirstFourNodes)
{
    Start();
    Node(4, true);
    Check();
    Node(2, true);
    Check();
    Node(0, true);
    Node(1, true);
    Check();
    EXPECT_EQ(m_Seen->events, QStringList({QStringLiteral("+102/2")})) << "video4 is never taken; a known camera blocks";

    Node(2, false);
    Check();
    Node(0, false);
    Check();
    Node(1, false);
    Check();
    // A node that comes and goes between two checks is never seen.
    Node(3, true);
    Node(3, false);
    Check();
    EXPECT_EQ(m_Seen->events, QStringList({QStringLiteral("+102/2"), QStringLiteral("-102"), QStringLiteral("+100/2"),
                                           QStringLiteral("-100"), QStringLiteral("+101/2"), QStringLiteral("-101")}));
}

TEST_F(V4l2CaptureTest, FirstCheckRunsTwoSecondsAfterTheStart)
{
    Node(1, true);
    QElapsedTimer started;
    started.start();
    Start();
    ASSERT_TRUE(WaitUntil([this] { return !m_Seen->plugged.isEmpty(); }));
    // A coarse timer may fire a little early, never at once.
    EXPECT_GE(started.elapsed(), TV4l2CameraInterface::CheckPeriodMs * 9 / 10);
    EXPECT_EQ(m_Seen->plugged.first(), std::make_pair(101ul, 2u));
}

TEST_F(V4l2CaptureTest, StartSetsFormatStandardInputAndBuffersBeforeStreaming)
{
    PlugVideo0();
    Stream(0);
    EXPECT_EQ(m_Device.Log(),
              QStringList({"open video0", "QUERYCAP", "S_FMT 640x480 YUYV", "G_FMT", "S_STD 0xff", "S_INPUT 1",
                           "REQBUFS 4", "QUERYBUF 0", "mmap 0", "QUERYBUF 1", "mmap 1", "QUERYBUF 2", "mmap 2",
                           "QUERYBUF 3", "mmap 3", "QBUF 0", "QBUF 1", "QBUF 2", "QBUF 3", "STREAMON"}));

    m_Camera->CameraStop(100);
    m_Camera->CameraUnsetup(100);
    ASSERT_TRUE(WaitUntil([this] { return !m_Device.IsOpen(); }));
    EXPECT_EQ(Entries(QStringLiteral("munmap")).size(), 4);
    EXPECT_TRUE(m_Device.Log().contains(QStringLiteral("STREAMOFF")));
}

TEST_F(V4l2CaptureTest, CaptureInputFollowsTheCameraInputOrTheSwitchBox)
{
    struct SCase
    {
        bool withSwitch;
        int boxVersion;
        unsigned input;
        const char *captureInput;
    };
    const SCase cases[] = {
        {false, 0, 0, "S_INPUT 1"}, {false, 0, 1, "S_INPUT 0"}, {true, 1, 0, "S_INPUT 0"},
        {true, 1, 3, "S_INPUT 0"},  {true, 0, 2, "S_INPUT 1"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << c.withSwitch << " box " << c.boxVersion << " input " << c.input);
        MakeDir(VideoNode);
        if (c.withSwitch)
            MakeDir(SwitchNode);
        PlugVideo0();
        EXPECT_EQ(m_Seen->plugged.first().second, c.withSwitch ? 4u : 2u);
        EXPECT_EQ(m_Camera->CameraFeatureSupported(100, eInterfaceBoxVersion), c.withSwitch);
        m_Camera->CameraFeatureSetInt(100, eInterfaceBoxVersion, c.boxVersion);
        m_Device.ClearLog();
        Stream(c.input);
        EXPECT_EQ(Entries(QStringLiteral("S_INPUT")), QStringList({c.captureInput}));
        m_Camera.reset();
        ASSERT_TRUE(QDir(m_Root.path() + QStringLiteral("/sys")).removeRecursively());
        Node(0, false);
    }
}

TEST_F(V4l2CaptureTest, InputChangeWithoutSwitchSelectsTheCaptureInputWhileStreaming)
{
    PlugVideo0();
    Stream(0);
    m_Device.ClearLog();
    m_Camera->CameraInput(100, 1, 0.0f, ePAL, false);
    m_Camera->CameraInput(100, 1, 0.0f, ePAL, false);
    m_Camera->CameraInput(100, 1, 0.0f, eNTSC, false);
    Sync();
    EXPECT_EQ(m_Device.Log(), QStringList({"S_INPUT 0", "S_STD 0xb000", "S_INPUT 0"}));
}

TEST_F(V4l2CaptureTest, ColourEncodingReachesTheDeviceOnlyWhenTheStandardChanges)
{
    PlugVideo0();
    m_Camera->CameraSetup(100);
    Sync();
    struct SStep
    {
        std::function<void()> set;
        QStringList issued;
    };
    const QStringList pal = {"S_STD 0xff", "S_INPUT 1"};
    const QStringList ntsc = {"S_STD 0xb000", "S_INPUT 1"};
    TV4l2CameraInterface *camera = m_Camera.get();
    const SStep steps[] = {
        {[camera] { camera->CameraFeatureSetInt(100, eColourEncoding, ePAL); }, {}},
        {[camera] { camera->CameraFeatureSetInt(100, eColourEncoding, eNTSC); }, ntsc},
        {[camera] { camera->CameraFeatureSetInt(100, eColourEncoding, eNTSC); }, {}},
        {[camera] { camera->CameraFeatureSetInt(100, eColourEncoding, 2); }, {}},
        {[camera] { camera->CameraFeatureSetBool(100, eColourEncoding, true); }, pal},
        {[camera] { camera->CameraFeatureSetFloat(100, eColourEncoding, 1.9f); }, ntsc},
        {[camera] { camera->CameraFeatureSetFloat(100, eColourEncoding, -0.5f); }, pal},
        {[camera] { camera->CameraFeatureSetInt(TCameraInterface::AllCameras, eColourEncoding, eNTSC); }, ntsc},
        {[camera] { camera->CameraFeatureSetInt(eColourEncoding, ePAL); }, pal},
        {[camera] { camera->CameraFeatureSetInt(100, eBrightness, 1); }, {}},
    };
    int index = 0;
    for (const SStep &step : steps) {
        SCOPED_TRACE(index++);
        m_Device.ClearLog();
        step.set();
        Sync();
        EXPECT_EQ(m_Device.Log(), step.issued);
    }
}

TEST_F(V4l2CaptureTest, FeatureQuestionsAreAnsweredFromTheTables)
{
    Start();
    int minimum = -1;
    int maximum = -1;
    m_Camera->CameraFeatureRange(100, eColourEncoding, &minimum, &maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(0, 1));
    m_Camera->CameraFeatureRange(100, eInterfaceBoxVersion, &minimum, &maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(1, 0));
    float low = -1;
    float high = -1;
    m_Camera->CameraFeatureRange(100, ECameraFeatures(19), &low, &high);
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(0.0f, 0.0f));
    EXPECT_TRUE(m_Camera->CameraFeatureSupported(eColourEncoding));
    EXPECT_FALSE(m_Camera->CameraFeatureSupported(100, eInterfaceBoxVersion));
    EXPECT_FALSE(m_Camera->CameraFeatureSupported(100, eGamma));
    EXPECT_FALSE(m_Camera->CameraFeatureSupported(100, ECameraFeatures(-1)));
}

TEST_F(V4l2CaptureTest, DeliversOneFrameAtATimeAndCountsTheDroppedOnes)
{
    PlugVideo0(false);
    Stream(0);
    ASSERT_TRUE(m_Device.PushFrame(FlatFrame(0x11)));
    ASSERT_TRUE(WaitUntil([this] { return m_Seen->frames.size() == 1; }));
    EXPECT_EQ(m_Seen->frames[0].number, 1ul);
    EXPECT_EQ(m_Seen->frames[0].bytes, FlatFrame(0x11));

    // Held by the consumer: the next frame goes back to the driver unseen.
    ASSERT_TRUE(m_Device.PushFrame(FlatFrame(0x22)));
    ASSERT_TRUE(WaitUntil([this] { return m_Device.Dequeued() == 2; }));
    Sync();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Seen->frames.size(), 1);

    m_Camera->CameraPutFrame(100, 12345);
    m_Camera->CameraPutFrame(100, 0);
    ASSERT_TRUE(m_Device.PushFrame(FlatFrame(0x33)));
    ASSERT_TRUE(WaitUntil([this] { return m_Seen->frames.size() == 2; }));
    EXPECT_EQ(m_Seen->frames[1].number, 3ul);
    EXPECT_EQ(m_Seen->frames[1].bytes, FlatFrame(0x33));
}

TEST_F(V4l2CaptureTest, UnpluggedWhileStreamingClosesAtOnceAndIsDroppedOnceTheNodeHasGone)
{
    PlugVideo0();
    Stream(0);
    Node(0, false);
    m_Device.FailNextDequeue();
    ASSERT_TRUE(m_Device.PushFrame(FlatFrame(0)));
    ASSERT_TRUE(WaitUntil([this] { return !m_Device.IsOpen(); }));
    EXPECT_TRUE(m_Seen->unplugged.isEmpty());
    Check();
    EXPECT_EQ(m_Seen->unplugged, QVector<unsigned long>({100}));
}

TEST_F(V4l2CaptureTest, RejectedFormatEndsTheStartWithItsMessage)
{
    struct SCase
    {
        int error;
        const char *message;
    };
    const SCase cases[] = {{EINVAL, "Can't set the requested format 0x32595559\n"}, {EBUSY, "ioctl(VIDIOC_S_FMT)"}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.error);
        m_Device.FailFormat(c.error);
        PlugVideo0();
        m_Camera->CameraSetup(100);
        testing::internal::CaptureStderr();
        m_Camera->CameraStart(100, 0, 0, 0, 640, 480, 0.0f, ePAL, false);
        Sync();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_TRUE(Entries(QStringLiteral("REQBUFS")).isEmpty());
        m_Camera.reset();
        m_Device.ClearLog();
        Node(0, false);
    }
}

TEST_F(V4l2CaptureTest, SmallerOrMoreBuffersThanAskedForStayWithinTheirMapping)
{
    m_Device.SetGrantedSize(320, 240);
    m_Device.SetGrantedBuffers(6);
    PlugVideo0(false);
    Stream(0);
    EXPECT_EQ(Entries(QStringLiteral("QUERYBUF")).size(), 4);
    const int granted = 320 * 240 * 2;
    ASSERT_TRUE(m_Device.PushFrame(FlatFrame(0x7f, granted)));
    ASSERT_TRUE(WaitUntil([this] { return m_Seen->frames.size() == 1; }));
    EXPECT_EQ(m_Seen->frames[0].bytes, FlatFrame(0x7f, granted) + QByteArray(TCameraInterface::FrameBytes - granted, 0));
}

} // namespace

} // namespace v4l2_camera_interface_test
