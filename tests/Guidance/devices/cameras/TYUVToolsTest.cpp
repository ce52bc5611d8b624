/*
 * Starts the converter's thread, feeds it 640 by 480 frames, and checks the images that come back
 * against colours computed from the source bytes. The fixture owns the converter and a log whose
 * lambdas collect the three image signals in the test's thread, so a test stores a frame, asks for
 * a render, directly or queued, and then waits until the log has grown. Frames are random where
 * sampling matters and flat where tearing matters. The static colour conversion is tested by
 * itself, without a thread.
 */
#include "TYUVTools.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QVector>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

using TestSupport::WaitUntil;

namespace {

// Two bytes a pixel, so a row is 1280 bytes and a frame 614400.
constexpr int FrameBytes = 640 * 480 * 2;

struct SImage
{
    QString kind;
    unsigned long uid;
    unsigned input;
    QImage image;
    unsigned long frame;
};

// The converter's images, received in the test's thread in the order they were sent.
class ImageLog : public QObject
{
public:
    explicit ImageLog(TYUVTools *tools)
    {
        // The log is the context object of these connections, so an image emitted in another
        // thread is queued and appended in the log's own thread. The vector therefore needs no
        // lock, but it grows only while that thread processes events.
        connect(tools, &TYUVTools::FullReady, this, [this](unsigned long uid, unsigned input, QImage image,
                                                           unsigned long frame) {
            images.append({QStringLiteral("full"), uid, input, image, frame});
        });
        connect(tools, &TYUVTools::HalfReady, this, [this](unsigned long uid, unsigned input, QImage image,
                                                           unsigned long frame) {
            images.append({QStringLiteral("half"), uid, input, image, frame});
        });
        connect(tools, &TYUVTools::ThumbnailReady, this, [this](unsigned long uid, unsigned input, QImage image,
                                                                unsigned long frame) {
            images.append({QStringLiteral("thumbnail"), uid, input, image, frame});
        });
    }

    QStringList Kinds() const
    {
        QStringList kinds;
        for (const SImage &image : images)
            kinds << image.kind;
        return kinds;
    }

    QVector<SImage> images;
};

// A frame whose pixel pairs differ from each other.
QByteArray NoiseFrame(unsigned seed)
{
    // The same seed gives the same bytes on every call, so a test can build a frame again to
    // compare with.
    std::mt19937 random(seed);
    QByteArray frame(FrameBytes, 0);
    for (char &byte : frame)
        byte = char(random() & 0xFF);
    return frame;
}

// Four bytes serve two pixels: Y, U, Y, V. For x = 2, y = 1 the pair starts at byte 1284, with U
// at 1285 and V at 1287. x must be even, as an odd one would start on the second Y and take V for
// U.
QRgb PairColour(const QByteArray &frame, int x, int y)
{
    const auto *pair = reinterpret_cast<const unsigned char *>(frame.constData()) + 1280 * y + 2 * x;
    return TYUVTools::YuvToArgb(pair[0], pair[1], pair[3]);
}

class TYUVToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Tools.start(QThread::LowPriority);
        ASSERT_TRUE(WaitUntil([this] { return m_Tools.isRunning(); }));
        // Initialise has run once a queued call is served.
        QMetaObject::invokeMethod(&m_Tools, [] {}, Qt::BlockingQueuedConnection);
    }

    // The thread must have ended before m_Tools is destroyed, because destroying a running QThread
    // aborts the program.
    void TearDown() override
    {
        m_Tools.Stop();
        m_Tools.wait();
    }

    void Store(unsigned long uid, unsigned input, unsigned long frame, const QByteArray &bytes)
    {
        m_Tools.StoreFrame(uid, input, frame, reinterpret_cast<const unsigned char *>(bytes.constData()));
    }

    TYUVTools m_Tools;
    // Declared after m_Tools, since its constructor connects to it; it is also destroyed first.
    ImageLog m_Log {&m_Tools};
};

TEST(TYUVTools, ConvertsStudioRangeYuvToRgb)
{
    struct SCase
    {
        int y, u, v;
        QRgb rgb;
    };
    // 16 is black and 235 white, and values beyond them are clamped. In between, 126 gives (126 -
    // 16) * 255 / 219, about 128, which is 0x80 in each channel.
    const SCase cases[] = {
        {16, 128, 128, 0xFF000000},  {235, 128, 128, 0xFFFFFFFF}, {255, 128, 128, 0xFFFFFFFF},
        {0, 128, 128, 0xFF000000},   {126, 128, 128, 0xFF808080}, {81, 90, 240, 0xFFFF0000},
        {41, 240, 110, 0xFF0000FF},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(TYUVTools::YuvToArgb(c.y, c.u, c.v), c.rgb) << c.y << " " << c.u << " " << c.v;
}

TEST_F(TYUVToolsTest, EachRenderSamplesItsOwnRowsAndPairs)
{
    const QByteArray frame = NoiseFrame(7);
    Store(105, 2, 9, frame);
    ASSERT_TRUE(m_Tools.SoftwareRenderFull(105, false));
    ASSERT_TRUE(m_Tools.SoftwareRenderHalf(105, false));
    ASSERT_TRUE(m_Tools.SoftwareRenderThumbnail(105, false));
    // Each render also sends the sizes below its own: three images from the full one, two from the
    // half and one from the thumbnail.
    ASSERT_TRUE(WaitUntil([this] { return m_Log.images.size() == 6; }));
    ASSERT_EQ(m_Log.Kinds(), QStringList({"full", "half", "thumbnail", "half", "thumbnail", "thumbnail"}));
    for (const SImage &image : m_Log.images) {
        EXPECT_EQ(image.uid, 105ul);
        EXPECT_EQ(image.input, 2u);
        EXPECT_EQ(image.frame, 9ul);
        EXPECT_EQ(image.image.format(), QImage::Format_RGB32);
    }

    const QImage &full = m_Log.images[0].image;
    ASSERT_EQ(full.size(), QSize(640, 480));
    const auto *bytes = reinterpret_cast<const unsigned char *>(frame.constData());
    for (int y : {0, 1, 239, 479}) {
        for (int x : {0, 2, 318, 638}) {
            const unsigned char *pair = bytes + 1280 * y + 2 * x;
            // Both pixels of a pair share U and V and differ only in Y, which is byte 0 for the
            // even column and byte 2 for the odd one.
            EXPECT_EQ(full.pixel(x, y), TYUVTools::YuvToArgb(pair[0], pair[1], pair[3]));
            EXPECT_EQ(full.pixel(x + 1, y), TYUVTools::YuvToArgb(pair[2], pair[1], pair[3]));
        }
    }
    // Where each smaller image takes its pixels from, per render.
    struct SSampling
    {
        int image;
        int step;   // source pairs per pixel
        int xFirst; // source column of pixel 0
        int yFirst; // source row of pixel 0
    };
    // The step counts source columns and rows alike. Pixel (1, 2) of image 2 comes from column 4 *
    // 1 + 2 = 6 and row 4 * 2 + 3 = 11; its last pixel, (159, 119), comes from column 638 and row
    // 479, still inside the frame.
    const SSampling samplings[] = {
        {1, 2, 0, 1}, // full render's half: odd rows
        {2, 4, 2, 3}, // full render's thumbnail: the last of rows 4m+1..4m+3
        {3, 2, 0, 0}, // half render's half: even rows
        {4, 4, 2, 2}, // half render's thumbnail
        {5, 4, 0, 0}, // thumbnail render
    };
    for (const SSampling &s : samplings) {
        const QImage &image = m_Log.images[s.image].image;
        SCOPED_TRACE(s.image);
        ASSERT_EQ(image.size(), QSize(640 * 2 / s.step / 2, 480 * 2 / s.step / 2));
        // The loops stop at the first wrong pixel, so a bad image gives one failure and not
        // thousands.
        bool same = true;
        for (int m = 0; m < image.height() && same; ++m) {
            for (int k = 0; k < image.width() && same; ++k)
                same = image.pixel(k, m) == PairColour(frame, s.step * k + s.xFirst, s.step * m + s.yFirst);
        }
        EXPECT_TRUE(same);
    }
}

TEST_F(TYUVToolsTest, OneQueuedRenderPerCameraWhileADirectOneAlwaysRuns)
{
    Store(100, 0, 1, NoiseFrame(1));
    Store(101, 1, 1, NoiseFrame(2));
    // Held up by a call ahead of it, so the first request stays pending.
    std::atomic<bool> release {false};
    // Only EXPECTs stand between this call and the release: leaving the test early would keep the
    // thread spinning on a local that is gone.
    QMetaObject::invokeMethod(&m_Tools, [&release] {
        while (!release)
            std::this_thread::yield();
    });
    EXPECT_TRUE(m_Tools.SoftwareRenderFull(100, true));
    // The pending request is counted per camera, not per size, so the thumbnail of camera 100 is
    // refused as well.
    EXPECT_FALSE(m_Tools.SoftwareRenderFull(100, true));
    EXPECT_FALSE(m_Tools.SoftwareRenderThumbnail(100, true));
    EXPECT_TRUE(m_Tools.SoftwareRenderHalf(101, true)) << "another camera has its own";
    EXPECT_TRUE(m_Tools.SoftwareRenderThumbnail(100, false));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Log.Kinds(), QStringList({"thumbnail"}));

    // The pending render converts the frame stored when it runs.
    Store(100, 0, 2, NoiseFrame(3));
    release = true;
    // The direct thumbnail, three images of camera 100's full render and two of camera 101's half
    // render.
    ASSERT_TRUE(WaitUntil([this] { return m_Log.images.size() == 6; }));
    EXPECT_EQ(m_Log.Kinds(), QStringList({"thumbnail", "full", "half", "thumbnail", "half", "thumbnail"}));
    EXPECT_EQ(m_Log.images[1].frame, 2ul);
    EXPECT_TRUE(m_Tools.SoftwareRenderFull(100, true)) << "free again once the render ran";
    ASSERT_TRUE(WaitUntil([this] { return m_Log.images.size() == 9; }));
}

TEST_F(TYUVToolsTest, NothingIsRenderedWithoutAFrameOrOutsideTheThreadsRun)
{
    EXPECT_TRUE(m_Tools.SoftwareRenderFull(100, false));
    EXPECT_TRUE(m_Tools.SoftwareRenderFull(100, true));
    // The queued request is served before a frame exists, however late the thread runs.
    QMetaObject::invokeMethod(&m_Tools, [] {}, Qt::BlockingQueuedConnection);
    QByteArray frame = NoiseFrame(4);
    // The flip has to leave the buffer as it was; the frame is compared with a fresh NoiseFrame(4)
    // below.
    m_Tools.FlipImagePrivate(100, 0, reinterpret_cast<unsigned char *>(frame.data()), 1, true, true);
    Store(100, 0, 1, frame);
    m_Tools.Stop();
    m_Tools.wait();
    EXPECT_TRUE(m_Tools.SoftwareRenderFull(100, false));
    // Delivers whatever may have been queued, so an empty log means that nothing was sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_Log.images.isEmpty());
    EXPECT_EQ(frame, NoiseFrame(4));

    TYUVTools idle;
    ImageLog idleLog(&idle);
    idle.StoreFrame(100, 0, 1, reinterpret_cast<const unsigned char *>(frame.constData()));
    EXPECT_TRUE(idle.SoftwareRenderThumbnail(100, false));
    QCoreApplication::processEvents();
    EXPECT_TRUE(idleLog.images.isEmpty()) << "not before the thread has started";
}

TEST_F(TYUVToolsTest, FramesStoredWhileRendersRunAreConvertedWhole)
{
    // Every stored frame is one flat value; a render that read a frame while it was being
    // replaced would give an image of two values.
    std::atomic<bool> done {false};
    std::thread storing([this, &done] {
        for (int i = 0; i < 200; ++i) {
            const QByteArray frame(FrameBytes, char(16 + i % 200));
            m_Tools.StoreFrame(100, 0, unsigned(i), reinterpret_cast<const unsigned char *>(frame.constData()));
        }
        done = true;
    });
    Store(100, 0, 0, QByteArray(FrameBytes, char(16)));
    while (!done) {
        m_Tools.SoftwareRenderThumbnail(100, true);
        QCoreApplication::processEvents();
    }
    // Joined before the first ASSERT, since returning with a joinable std::thread would end the
    // program.
    storing.join();
    ASSERT_TRUE(WaitUntil([this] { return !m_Log.images.isEmpty(); }));
    m_Tools.SoftwareRenderThumbnail(100, true);
    const int expected = m_Log.images.size() + 1;
    ASSERT_TRUE(WaitUntil([&] { return m_Log.images.size() >= expected; }));
    for (const SImage &image : m_Log.images) {
        const QRgb first = image.image.pixel(0, 0);
        bool flat = true;
        for (int y = 0; y < image.image.height() && flat; ++y) {
            for (int x = 0; x < image.image.width() && flat; ++x)
                flat = image.image.pixel(x, y) == first;
        }
        EXPECT_TRUE(flat) << "frame " << image.frame;
    }
}

} // namespace
