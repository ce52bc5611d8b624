#include "CameraManagerFixture.h"
#include "CameraTestSupport.h"
#include "FakeV4l2Device.h"
#include "TCameraWidget.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QImage>
#include <QVector>

#include <gtest/gtest.h>

using TestSupport::WaitUntil;

namespace {

// A viewer that keeps what the manager hands it instead of showing it.
class RecordingViewer : public TCameraWidget
{
public:
    RecordingViewer(TCameraManager *manager, int width, int height)
        : TCameraWidget(nullptr, manager, false)
    {
        resize(width, height);
    }

    struct SPicture
    {
        QImage image;
        unsigned long frame = 0;
        bool paused = false;
    };

    void ShowFrame(QImage *image, unsigned long frameId, bool paused) override
    {
        pictures.append({image ? *image : QImage(), frameId, paused});
    }

    void ShowVideoFrame(unsigned char *, unsigned long frameId) override { videoFrames.append(frameId); }

    // The last picture of that width, or a null one.
    SPicture Last(int width) const
    {
        for (int i = pictures.size() - 1; i >= 0; --i) {
            if (pictures.at(i).image.width() == width)
                return pictures.at(i);
        }
        return SPicture();
    }

    bool Got(int width, unsigned long frame) const
    {
        for (const SPicture &picture : pictures) {
            if (picture.image.width() == width && picture.frame == frame)
                return true;
        }
        return false;
    }

    QVector<SPicture> pictures;
    QVector<unsigned long> videoFrames;
};

// A plugged capture camera (id 100) without a switch: camera numbers 0 and 1 for its two
// inputs. Frames are handed to the manager's slot as the capture interface would.
class CameraViewersTest : public CameraManagerTest
{
protected:
    void SetUp() override
    {
        CameraManagerTest::SetUp();
        PlugCaptureDevice(false);
        ASSERT_TRUE(WaitUntil([&] { return m_Device.Log().contains(QStringLiteral("open video0")); }));
    }

    void TearDown() override
    {
        m_Manager->ResetCameraTable();
        CameraManagerTest::TearDown();
    }

    // A frame of luma y (grey) numbered frame, handed to the manager, render due or not.
    void Frame(unsigned long frame, bool renderDue, char y = char(200))
    {
        m_Frame = FlatFrame(y);
        for (int i = 1; i < m_Frame.size(); i += 2)
            m_Frame[i] = char(128);
        if (renderDue)
            m_Manager->OnCameraRenderTimeout();
        m_Manager->OnCameraFrameReady(100, reinterpret_cast<unsigned char *>(m_Frame.data()), frame);
    }

    FakeV4l2Device m_Device;
    QByteArray m_Frame;
};

bool Grey(const QImage &image, const QPoint &at)
{
    const QRgb pixel = image.pixel(at);
    return qRed(pixel) > 150 && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

TEST_F(CameraViewersTest, FramesUpToFiveNeverReachAViewerAndSixDoes)
{
    RecordingViewer viewer(m_Manager.get(), 640, 480);
    ASSERT_TRUE(m_Manager->RegisterViewer(0, 640, 480, &viewer, false));
    EXPECT_TRUE(m_Manager->IsCameraStarted(0));
    for (unsigned long frame = 0; frame <= 6; ++frame)
        Frame(frame, false);
    EXPECT_EQ(viewer.videoFrames, QVector<unsigned long>({6}));
    m_Manager->UnregisterViewer(0, &viewer);
}

TEST_F(CameraViewersTest, NumbersWithoutCameraOrOutsideTheTableRegisterNothing)
{
    RecordingViewer viewer(m_Manager.get(), 640, 480);
    EXPECT_FALSE(m_Manager->RegisterViewer(2, 640, 480, &viewer, false));
    EXPECT_FALSE(m_Manager->RegisterViewer(16, 640, 480, &viewer, true));
    EXPECT_FALSE(m_Manager->RegisterViewer(0xFFFFFF, 640, 480, &viewer, true));
    m_Manager->SetViewerPainted(16, &viewer, true);
    m_Manager->UnregisterViewer(16, &viewer);
    EXPECT_FALSE(m_Manager->IsCameraStarted(0));
    EXPECT_TRUE(viewer.pictures.isEmpty());
}

TEST_F(CameraViewersTest, PaintedAndXVideoViewersOfOneInputGetFullImagesAndEveryRawFrame)
{
    RecordingViewer painted(m_Manager.get(), 640, 480);
    RecordingViewer video(m_Manager.get(), 640, 480);
    ASSERT_TRUE(m_Manager->RegisterViewer(0, 640, 480, &painted, false));
    m_Manager->SetViewerPainted(0, &painted, true);
    ASSERT_TRUE(m_Manager->RegisterViewer(0, 640, 480, &video, false));
    // Each registration hands over the stored (black) picture first.
    ASSERT_FALSE(painted.pictures.isEmpty());
    EXPECT_FALSE(Grey(painted.pictures.first().image, QPoint(320, 240)));

    Frame(6, true);
    Frame(7, false);
    Frame(8, false);
    EXPECT_EQ(video.videoFrames, QVector<unsigned long>({6, 7, 8}));
    EXPECT_TRUE(painted.videoFrames.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return painted.Got(640, 6); }));
    EXPECT_TRUE(Grey(painted.Last(640).image, QPoint(320, 240)));
    EXPECT_FALSE(painted.Last(640).paused);
    // Only due frames are converted: 7 and 8 came between two ticks.
    Frame(9, true);
    ASSERT_TRUE(WaitUntil([&] { return painted.Got(640, 9); }));
    EXPECT_FALSE(painted.Got(640, 7) || painted.Got(640, 8));
    m_Manager->UnregisterViewer(0, &painted);
    m_Manager->UnregisterViewer(0, &video);
}

TEST_F(CameraViewersTest, SmallPaintedViewersGetHalfImagesAfterTheFirstFullOneAndThumbnailsToo)
{
    RecordingViewer small(m_Manager.get(), 100, 75);
    RecordingViewer half(m_Manager.get(), 200, 150);
    ASSERT_TRUE(m_Manager->RegisterViewer(0, 100, 75, &small, false));
    m_Manager->SetViewerPainted(0, &small, true);
    ASSERT_TRUE(m_Manager->RegisterViewer(0, 200, 150, &half, false));
    m_Manager->SetViewerPainted(0, &half, true);
    Frame(6, true);
    ASSERT_TRUE(WaitUntil([&] { return half.Got(320, 6) && small.Got(160, 6) && small.Got(320, 6); }));
    Frame(7, true);
    ASSERT_TRUE(WaitUntil([&] { return half.Got(320, 7) && small.Got(160, 7) && small.Got(320, 7); }));
    // No viewer is wide enough for the full image, and the half one takes no thumbnail.
    for (const RecordingViewer *viewer : {&small, &half}) {
        for (const RecordingViewer::SPicture &picture : viewer->pictures)
            EXPECT_NE(picture.image.width(), 640);
    }
    EXPECT_FALSE(half.Got(160, 7));
    EXPECT_TRUE(Grey(half.Last(320).image, QPoint(160, 120)));
    m_Manager->UnregisterViewer(0, &small);
    m_Manager->UnregisterViewer(0, &half);
}

TEST_F(CameraViewersTest, TheWiderViewerDecidesTheInputAndTheOtherInputShowsPausedPictures)
{
    RecordingViewer halfOther(m_Manager.get(), 320, 240);
    RecordingViewer thumbnailOther(m_Manager.get(), 160, 120);
    RecordingViewer full(m_Manager.get(), 640, 480);
    ASSERT_TRUE(m_Manager->RegisterViewer(1, 320, 240, &halfOther, false));
    EXPECT_TRUE(m_Manager->IsCameraInputSelected(1));
    ASSERT_TRUE(m_Manager->RegisterViewer(1, 160, 120, &thumbnailOther, false));
    m_Manager->SetViewerPainted(1, &thumbnailOther, true);
    m_Device.ClearLog();
    ASSERT_TRUE(m_Manager->RegisterViewer(0, 640, 480, &full, false));
    EXPECT_TRUE(m_Manager->IsCameraInputSelected(0));
    EXPECT_FALSE(m_Manager->IsCameraInputSelected(1));
    EXPECT_TRUE(WaitUntil([&] { return !m_Device.Log().filter(QStringLiteral("S_INPUT")).isEmpty(); }));

    Frame(6, true, char(16));
    ASSERT_FALSE(halfOther.pictures.isEmpty());
    const RecordingViewer::SPicture paused = halfOther.pictures.last();
    EXPECT_TRUE(paused.paused);
    ASSERT_EQ(paused.image.size(), QSize(320, 240));
    // The symbol lies over the still picture, which was black.
    EXPECT_NE(paused.image.pixel(146, 120), QColor(Qt::black).rgb());
    EXPECT_EQ(paused.image.pixel(5, 5), QColor(Qt::black).rgb());
    ASSERT_FALSE(thumbnailOther.pictures.isEmpty());
    EXPECT_TRUE(thumbnailOther.pictures.last().paused);
    EXPECT_NE(thumbnailOther.pictures.last().image.pixel(73, 60), QColor(Qt::black).rgb());
    // A full-width viewer of the paused input sees its full picture without the symbol,
    // and without force it does not take the camera over.
    RecordingViewer fullOther(m_Manager.get(), 640, 480);
    ASSERT_TRUE(m_Manager->RegisterViewer(1, 640, 480, &fullOther, false));
    EXPECT_TRUE(m_Manager->IsCameraInputSelected(0));
    Frame(7, true, char(16));
    ASSERT_FALSE(fullOther.pictures.isEmpty());
    EXPECT_TRUE(fullOther.pictures.last().paused);
    EXPECT_EQ(fullOther.pictures.last().image.pixel(320, 240), QColor(Qt::black).rgb());
    // With force it does.
    m_Device.ClearLog();
    ASSERT_TRUE(m_Manager->RegisterViewer(1, 640, 480, &fullOther, true));
    EXPECT_TRUE(m_Manager->IsCameraInputSelected(1));
    EXPECT_TRUE(WaitUntil([&] { return !m_Device.Log().filter(QStringLiteral("S_INPUT")).isEmpty(); }));
    for (RecordingViewer *viewer : {&halfOther, &thumbnailOther, &full, &fullOther})
        m_Manager->UnregisterViewer(viewer == &full ? 0 : 1, viewer);
}

TEST_F(CameraViewersTest, CaptureStopsFiveSecondsAfterTheLastViewerUnlessOneCameBack)
{
    RecordingViewer viewer(m_Manager.get(), 640, 480);
    ASSERT_TRUE(m_Manager->RegisterViewer(0, 640, 480, &viewer, false));
    ASSERT_TRUE(WaitUntil([&] { return m_Device.Log().contains(QStringLiteral("STREAMON")); }));
    QElapsedTimer clock;
    clock.start();
    m_Manager->UnregisterViewer(0, &viewer);
    ASSERT_TRUE(m_Manager->RegisterViewer(0, 640, 480, &viewer, false));
    // The stop that the first leave queued finds a viewer again.
    m_Manager->OnCameraStopTimeout();
    EXPECT_TRUE(m_Manager->IsCameraStarted(0));
    m_Manager->UnregisterViewer(0, &viewer);
    EXPECT_TRUE(m_Manager->IsCameraStarted(0));
    ASSERT_TRUE(WaitUntil([&] { return m_Device.Log().contains(QStringLiteral("STREAMOFF")); }, 30000));
    // Timers may fire up to a twentieth early.
    EXPECT_GE(clock.elapsed(), 4750);
    EXPECT_FALSE(m_Manager->IsCameraStarted(0));
}

TEST_F(CameraViewersTest, RenderRateSetsThePeriodAndRatesBelowOneCountAsOne)
{
    m_Manager->SetRenderFrameRate(10);
    EXPECT_EQ(m_Manager->GetRenderPeriod(), 100);
    m_Manager->SetRenderFrameRate(0);
    EXPECT_EQ(m_Manager->GetRenderPeriod(), 1000);
}

TEST_F(CameraViewersTest, EveryCapturedFrameIsGivenBackSoCaptureNeverStalls)
{
    RecordingViewer viewer(m_Manager.get(), 640, 480);
    ASSERT_TRUE(m_Manager->RegisterViewer(0, 640, 480, &viewer, false));
    ASSERT_TRUE(WaitUntil([&] { return m_Device.Log().contains(QStringLiteral("STREAMON")); }));
    const QByteArray frame = FlatFrame(char(100));
    // Frames that come while one is out are dropped by the camera; one that is never
    // given back would stop every later one.
    ASSERT_TRUE(WaitUntil([&] {
        m_Device.PushFrame(frame);
        return viewer.videoFrames.size() >= 12;
    }));
    EXPECT_GE(m_Device.Dequeued(), 18);
    for (unsigned long number : qAsConst(viewer.videoFrames))
        EXPECT_GE(number, TCameraManager::FirstShownFrame);
    m_Manager->UnregisterViewer(0, &viewer);
}

} // namespace
