/*
 * Measures a VNC server's byte stream unit by unit without decoding it. NextUnit returns the
 * length of the whole unit at the start of the data, 0 while bytes are missing and -1 once the
 * stream cannot be followed. A unit is a message, or for a screen update first its head and then
 * each rectangle by itself; m_RectanglesLeft carries that position from call to call. The caller
 * therefore has to move on by exactly the length returned, and after a 0 offer the same bytes
 * again with more behind them. Pointer shapes are also counted against the time the caller passes
 * in.
 */
#include "TVncServerStream.h"

#include <algorithm>

namespace {

// The lengths hold only for a connection that uses 32-bit pixels.
constexpr int PixelBytes = 4;
constexpr int TileSize = 16;
// The library itself takes no longer cut text.
constexpr long MaxCutText = 1 << 20;

// The message types of a server.
enum : unsigned char
{
    FramebufferUpdate = 0,
    SetColourMapEntries = 1,
    Bell = 2,
    ServerCutText = 3,
    Xvp = 250,
};

// Encodings, as the 32-bit words of the protocol.
enum : unsigned long
{
    Raw = 0,
    CopyRect = 1,
    Hextile = 5,
    XCursor = 0xFFFFFF10,
    // The protocol's negative encodings appear as the unsigned words Word32 yields: -239 is
    // 0xFFFFFF11.
    RichCursor = 0xFFFFFF11,
    PointerPos = 0xFFFFFF18,
    LastRect = 0xFFFFFF20,
    NewFBSize = 0xFFFFFF21,
    ExtDesktopSize = 0xFFFFFECC,
    QemuExtendedKeyEvent = 0xFFFFFEFE,
    KeyboardLedState = 0xFFFE0000,
    SupportedMessages = 0xFFFE0001,
    SupportedEncodings = 0xFFFE0002,
    ServerIdentity = 0xFFFE0003,
};

// Hextile's sub-encoding bits.
enum : unsigned char
{
    TileRaw = 1,
    BackgroundSpecified = 2,
    ForegroundSpecified = 4,
    AnySubrects = 8,
    SubrectsColoured = 16,
};

constexpr long SupportedMessagesLength = 64;
// The largest pointer shape taken; the library allocates what the server announces.
constexpr int MaxCursorSide = 256;
// Four 16-bit words for x, y, width and height, then the 32-bit encoding: 4 * 2 + 4 = 12.
constexpr int RectangleHead = 12;

// Most significant byte first: 01 02 gives 258. The caller has to make sure the bytes are there.
unsigned int Word16(const unsigned char *p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

unsigned long Word32(const unsigned char *p)
{
    // The cast comes before the shift because a byte of 0x80 or more, promoted to int, would not
    // fit when shifted by 24.
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

} // namespace

TVncServerStream::TVncServerStream(QSize largestDesktop)
    : m_Largest(largestDesktop)
{
}

long TVncServerStream::NextUnit(const unsigned char *data, long size, qint64 nowMs)
{
    // The mark holds only for the unit this call measures.
    m_SurplusShape = false;
    m_Now = nowMs;
    // Final: once a length is unknown, nobody can tell where the next message starts.
    if (m_Broken)
        return -1;
    long length = 0;
    // Inside an update the first byte belongs to a rectangle's x and must not be read as a message
    // type.
    if (m_RectanglesLeft > 0) {
        length = Rectangle(data, size);
    } else if (size < 1) {
        length = 0;
    } else {
        switch (data[0]) {
        case FramebufferUpdate:
            if (size >= 4) {
                // Set only when the head is complete, as the same call returns its 4 bytes. 00 00
                // 00 03 makes the next three units rectangles, unless a LastRect ends them sooner.
                m_RectanglesLeft = int(Word16(data + 2));
                length = 4;
            }
            break;
        case SetColourMapEntries:
            // Six bytes of head and six for each colour: two colours make 18.
            length = size < 6 ? 0 : 6 + 6 * long(Word16(data + 4));
            break;
        case Bell:
            length = 1;
            break;
        case ServerCutText:
            // The length is compared while still unsigned, so one with its top bit set is refused
            // and does not turn negative.
            length = size < 8 ? 0 : Word32(data + 4) > MaxCutText ? -1 : 8 + long(Word32(data + 4));
            break;
        case Xvp:
            length = 4;
            break;
        default:
            length = -1;
        }
    }
    if (length < 0) {
        m_Broken = true;
        return -1;
    }
    // A unit longer than the data at hand is reported as 0 and measured afresh on the next call.
    return length <= size ? length : 0;
}

long TVncServerStream::Rectangle(const unsigned char *data, long size)
{
    if (size < RectangleHead)
        return 0;
    const int x = int(Word16(data));
    const int y = int(Word16(data + 2));
    const int w = int(Word16(data + 4));
    const int h = int(Word16(data + 6));
    const unsigned long encoding = Word32(data + 8);
    // Each word is at most 65535, so the sums cannot overflow an int. A rectangle that ends
    // exactly on the edge is inside.
    const bool inside = x + w <= m_Largest.width() && y + h <= m_Largest.height();
    long payload = -1;
    switch (encoding) {
    case Raw:
        payload = inside ? long(w) * h * PixelBytes : -1;
        break;
    case CopyRect:
        payload = inside ? 4 : -1;
        break;
    case Hextile:
        payload = inside ? HextileLength(data + RectangleHead, size - RectangleHead, w, h) : -1;
        // A 0 from HextileLength means missing bytes unless the rectangle is empty; without this
        // test an incomplete one would pass as a bare 12-byte head.
        if (payload == 0 && w > 0 && h > 0)
            return 0;
        break;
    case RichCursor:
    case XCursor: {
        // The shape's pixels (two colours for the X form) and its mask of one bit a pixel,
        // rows rounded up to whole bytes; the rectangle's corner is the hot spot.
        const long mask = long((w + 7) / 8) * h;
        const bool small = w <= MaxCursorSide && h <= MaxCursorSide;
        // A 16 by 16 shape has a mask of 2 * 16 = 32 bytes: 1024 + 32 = 1056 in the rich form, 6 +
        // 64 = 70 in the X form. Testing the size first also keeps w * h within an int.
        if (!small)
            payload = -1;
        else if (encoding == RichCursor)
            payload = long(w) * h * PixelBytes + mask;
        else
            payload = w * h > 0 ? 6 + 2 * mask : 0;
        // Counted only once it is whole, or a shape arriving in pieces would count at every call.
        if (small && w * h > 0 && RectangleHead + payload <= size)
            CountShape();
        break;
    }
    case PointerPos:
        payload = inside ? 0 : -1;
        break;
    case LastRect:
        // Ends the update whatever its head announced.
        m_RectanglesLeft = 1;
        // The count of 1 set above drops to 0 in the common step below, so the next unit is a
        // message again.
        payload = 0;
        break;
    case NewFBSize:
    case KeyboardLedState:
    case QemuExtendedKeyEvent:
        payload = 0;
        break;
    case ExtDesktopSize:
        // The byte after the head counts screens of 16 bytes each: one screen gives 4 + 16 = 20.
        payload = size < RectangleHead + 1 ? 0 : 4 + 16 * long(data[RectangleHead]);
        if (size < RectangleHead + 1)
            return 0;
        break;
    case SupportedMessages:
        payload = SupportedMessagesLength;
        break;
    case SupportedEncodings:
        // The width counts the bytes, the height the encodings of four bytes each.
        payload = w == 4 * h ? w : -1;
        break;
    case ServerIdentity:
        payload = w;
        break;
    default:
        payload = -1;
    }
    if (payload < 0)
        return -1;
    // Counts the rectangle as done only when all its bytes are here, since otherwise it is
    // measured again.
    if (RectangleHead + payload <= size)
        --m_RectanglesLeft;
    return RectangleHead + payload;
}

void TVncServerStream::CountShape()
{
    // The second starts with its first shape, and starts over after 1000 ms or when the clock has
    // gone backwards.
    if (m_ShapesInSecond == 0 || m_Now - m_ShapeSecondStart >= 1000 || m_Now < m_ShapeSecondStart) {
        m_ShapeSecondStart = m_Now;
        m_ShapesInSecond = 0;
    }
    m_SurplusShape = ++m_ShapesInSecond > MaxShapesPerSecond;
}

// Needs a whole rectangle head. An empty shape has no payload, so the result can stand for the
// complete rectangle.
QByteArray TVncServerStream::EmptyShapeHead(const unsigned char *data)
{
    QByteArray head(reinterpret_cast<const char *>(data), RectangleHead);
    // Width and height 0: the library takes no shape, and keeps the one it has.
    head.replace(4, 4, QByteArray(4, '\0'));
    return head;
}

// The bytes of a hextile rectangle's tiles; 0 while they are incomplete, -1 for a
// damaged tile.
long TVncServerStream::HextileLength(const unsigned char *data, long size, int width, int height) const
{
    long at = 0;
    for (int ty = 0; ty < height; ty += TileSize) {
        for (int tx = 0; tx < width; tx += TileSize) {
            // Tiles at the right and lower edges are cut: a width of 20 gives tiles of 16 and 4.
            const int tw = std::min(TileSize, width - tx);
            const int th = std::min(TileSize, height - ty);
            if (at >= size)
                return 0;
            const unsigned char sub = data[at++];
            // A raw tile has pixels only, so its other bits are not looked at.
            if (sub & TileRaw) {
                at += long(tw) * th * PixelBytes;
                continue;
            }
            if (sub & BackgroundSpecified)
                at += PixelBytes;
            if (sub & ForegroundSpecified)
                at += PixelBytes;
            if (sub & AnySubrects) {
                if (at >= size)
                    return 0;
                const int count = data[at++];
                // With sub 26 (background, subrects, coloured) and a count of 3, the tile takes 1
                // + 4 + 1 + 3 * 6 = 24 bytes.
                at += long(count) * ((sub & SubrectsColoured) ? PixelBytes + 2 : 2);
            }
        }
    }
    return at <= size ? at : 0;
}
