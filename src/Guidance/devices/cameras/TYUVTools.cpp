/*
 * Keeps the latest raw frame of each camera and converts it to RGB images by picking single
 * pixels, without averaging. StoreFrame copies a frame into m_Store, and a render request either
 * runs at once or is posted to the object's thread. The render methods get a private copy through
 * TakeSource, convert it outside the lock and hand over the results by signal. m_StoreMutex guards
 * the store and its pending flags.
 */
#include "TYUVTools.h"

#include <cstring>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int RowBytes = Width * 2;
// Two bytes per pixel: 640 * 2 = 1280 bytes a row and 1280 * 480 = 614400 a frame. StoreFrame
// reads that many bytes from its caller's pointer.
constexpr int FrameBytes = RowBytes * Height;

int Clamp(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// The pixel pair at even column x of row y: Y0, U, Y1, V.
const unsigned char *Pair(const unsigned char *frame, int x, int y)
{
    // With x = 2 and y = 1 this is byte 1280 + 4 = 1284. An odd x would land on U and shift all
    // four values.
    return frame + RowBytes * y + 2 * x;
}

QRgb First(const unsigned char *pair)
{
    return TYUVTools::YuvToArgb(pair[0], pair[1], pair[3]);
}

QRgb *Row(QImage &image, int y)
{
    return reinterpret_cast<QRgb *>(image.scanLine(y));
}

} // namespace

TYUVTools::TYUVTools()
    : TThreadedObject(QStringLiteral("YUV2RGBThread"))
{
}

TYUVTools::~TYUVTools()
{
    Clear();
}

QRgb TYUVTools::YuvToArgb(int y, int u, int v)
{
    // For y = 235 and u = v = 128, c is 219 and d and e are 0, so each channel is (298 * 219 +
    // 128) >> 8 = 255. With y = 16 each is 0. Clamp catches values outside the studio range.
    const int c = y - 16;
    const int d = u - 128;
    const int e = v - 128;
    // >> on a negative int is an arithmetic shift on every compiler this builds with.
    const int r = Clamp((298 * c + 409 * e + 128) >> 8);
    const int g = Clamp((298 * c - 100 * d - 208 * e + 128) >> 8);
    const int b = Clamp((298 * c + 516 * d + 128) >> 8);
    return 0xFF000000u | unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b);
}

void TYUVTools::Initialise()
{
    m_Initialised = true;
}

void TYUVTools::Finalise()
{
    if (!m_Initialised)
        return;
    // The flag falls before the store is emptied, so a render still queued ends in TakeSource.
    m_Initialised = false;
    Clear();
}

void TYUVTools::Clear()
{
    QMutexLocker locker(&m_StoreMutex);
    m_Store.clear();
}

void TYUVTools::StoreFrame(unsigned long uid, unsigned input, unsigned long frame, const unsigned char *yuyv)
{
    if (!yuyv)
        return;
    QMutexLocker locker(&m_StoreMutex);
    // The first frame of a camera creates its entry. A later one leaves renderPending alone, so a
    // render already queued converts the newer frame.
    SYuvFrameEntry &entry = m_Store[uid];
    if (entry.buffer.size() != FrameBytes)
        entry.buffer.resize(FrameBytes);
    entry.input = input;
    entry.frameNumber = frame;
    std::memcpy(entry.buffer.data(), yuyv, FrameBytes);
}

bool TYUVTools::Request(unsigned long uid, bool queued, const char *method, void (TYUVTools::*render)(unsigned long))
{
    // A direct render passes over the pending check, but its TakeSource clears the flag, so
    // another request can be queued behind one still waiting.
    if (!queued) {
        (this->*render)(uid);
        return true;
    }
    {
        QMutexLocker locker(&m_StoreMutex);
        auto entry = m_Store.find(uid);
        // The three sizes share one flag: a waiting thumbnail makes a queued full render answer
        // false. A camera without a stored frame has no flag to set; its request is posted and
        // ends in TakeSource.
        if (entry != m_Store.end()) {
            if (entry->renderPending)
                return false;
            entry->renderPending = true;
        }
    }
    QMetaObject::invokeMethod(this, method, Qt::QueuedConnection, Q_ARG(unsigned long, uid));
    return true;
}

bool TYUVTools::SoftwareRenderFull(unsigned long uid, bool queued)
{
    return Request(uid, queued, "SoftwareRenderFullPrivate", &TYUVTools::SoftwareRenderFullPrivate);
}

bool TYUVTools::SoftwareRenderHalf(unsigned long uid, bool queued)
{
    return Request(uid, queued, "SoftwareRenderHalfPrivate", &TYUVTools::SoftwareRenderHalfPrivate);
}

bool TYUVTools::SoftwareRenderThumbnail(unsigned long uid, bool queued)
{
    return Request(uid, queued, "SoftwareRenderThumbnailPrivate", &TYUVTools::SoftwareRenderThumbnailPrivate);
}

bool TYUVTools::TakeSource(unsigned long uid, SRenderSource &source)
{
    if (!m_Initialised)
        return false;
    QMutexLocker locker(&m_StoreMutex);
    auto entry = m_Store.find(uid);
    if (entry == m_Store.end() || entry->buffer.size() != FrameBytes)
        return false;
    // Cleared before the conversion starts, so a frame stored meanwhile can be requested without
    // waiting for this one to finish.
    entry->renderPending = false;
    source.input = entry->input;
    source.frameNumber = entry->frameNumber;
    // Building from pointer and length copies the bytes. Assigning the QByteArray would share
    // them, and the next StoreFrame would have to detach into a new allocation.
    source.frame = QByteArray(entry->buffer.constData(), FrameBytes);
    return true;
}

void TYUVTools::SoftwareRenderFullPrivate(unsigned long uid)
{
    SRenderSource source;
    if (!TakeSource(uid, source))
        return;
    const auto *frame = reinterpret_cast<const unsigned char *>(source.frame.constData());
    QImage full(Width, Height, QImage::Format_RGB32);
    QImage half(Width / 2, Height / 2, QImage::Format_RGB32);
    QImage thumbnail(Width / 4, Height / 4, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y) {
        QRgb *fullRow = Row(full, y);
        // The half image takes the odd rows: 1 gives row 0, 3 gives row 1, 479 gives row 239.
        QRgb *halfRow = y % 2 == 1 ? Row(half, y / 2) : nullptr;
        QRgb *thumbnailRow = y % 4 != 0 ? Row(thumbnail, y / 4) : nullptr;
        for (int x = 0; x < Width; x += 2) {
            const unsigned char *pair = Pair(frame, x, y);
            const QRgb first = First(pair);
            fullRow[x] = first;
            fullRow[x + 1] = YuvToArgb(pair[2], pair[1], pair[3]);
            if (halfRow)
                halfRow[x / 2] = first;
            // Rows 4m+1 to 4m+3 each write the thumbnail row m: the last one stays.
            if (thumbnailRow && x % 4 == 2)
                thumbnailRow[x / 4] = first;
        }
    }
    emit FullReady(uid, source.input, full, source.frameNumber);
    emit HalfReady(uid, source.input, half, source.frameNumber);
    emit ThumbnailReady(uid, source.input, thumbnail, source.frameNumber);
}

void TYUVTools::SoftwareRenderHalfPrivate(unsigned long uid)
{
    SRenderSource source;
    if (!TakeSource(uid, source))
        return;
    const auto *frame = reinterpret_cast<const unsigned char *>(source.frame.constData());
    QImage half(Width / 2, Height / 2, QImage::Format_RGB32);
    QImage thumbnail(Width / 4, Height / 4, QImage::Format_RGB32);
    for (int y = 0; y < Height; y += 2) {
        QRgb *halfRow = Row(half, y / 2);
        // Here the half image takes the even rows. The thumbnail takes rows 2, 6 up to 478, which
        // become 0, 1 up to 119.
        QRgb *thumbnailRow = y % 4 == 2 ? Row(thumbnail, y / 4) : nullptr;
        for (int x = 0; x < Width; x += 2) {
            const QRgb first = First(Pair(frame, x, y));
            halfRow[x / 2] = first;
            if (thumbnailRow && x % 4 == 2)
                thumbnailRow[x / 4] = first;
        }
    }
    emit HalfReady(uid, source.input, half, source.frameNumber);
    emit ThumbnailReady(uid, source.input, thumbnail, source.frameNumber);
}

void TYUVTools::SoftwareRenderThumbnailPrivate(unsigned long uid)
{
    SRenderSource source;
    if (!TakeSource(uid, source))
        return;
    const auto *frame = reinterpret_cast<const unsigned char *>(source.frame.constData());
    QImage thumbnail(Width / 4, Height / 4, QImage::Format_RGB32);
    for (int y = 0; y < Height; y += 4) {
        QRgb *thumbnailRow = Row(thumbnail, y / 4);
        // Only the first pixel of each 4 x 4 block is converted: x = 636 gives column 159, y = 476
        // row 119.
        for (int x = 0; x < Width; x += 4)
            thumbnailRow[x / 4] = First(Pair(frame, x, y));
    }
    emit ThumbnailReady(uid, source.input, thumbnail, source.frameNumber);
}

void TYUVTools::FlipImagePrivate(unsigned long, unsigned, unsigned char *, unsigned long, bool, bool)
{
}
