#ifndef TVNCSERVERSTREAM_H
#define TVNCSERVERSTREAM_H

#include <QByteArray>
#include <QSize>

// The check that the display server's messages pass before the VNC library reads them.
// The library decodes every encoding it knows, also those the client never asked for, and
// sizes some of its buffers by what the server says; so only what the client asked for
// goes through (raw, copied rectangles and hextile, the pointer's shape up to a small size
// and its place, and the library's own pseudo-encodings), each rectangle inside the
// largest desktop the console shows, in messages of
// the kinds the client handles. The stream is cut into units that are passed on whole: a
// message, or within a frame-buffer update its head and then one rectangle at a time, so
// that nothing larger than one rectangle of the desktop is held back.
class TVncServerStream
{
public:
    explicit TVncServerStream(QSize largestDesktop);

    // The length of the unit that starts the bytes: 0 while it is incomplete, -1 when the
    // bytes are no message the client takes (the stream is then broken for good). nowMs
    // is the time the unit came, on any clock that does not go back.
    long NextUnit(const unsigned char *data, long size, qint64 nowMs = 0);

    // Whether the unit just cut is a pointer shape beyond the shapes a second taken; the
    // relay then passes its head alone, as an empty shape (the library keeps the shapes
    // it allocates, and a server may send any number).
    bool IsSurplusShape() const { return m_SurplusShape; }
    static constexpr int MaxShapesPerSecond = 10;
    // The head of a rectangle, whose first 12 bytes data holds, as an empty shape.
    static QByteArray EmptyShapeHead(const unsigned char *data);

private:
    long Rectangle(const unsigned char *data, long size);
    // Counts a whole shape into its second.
    void CountShape();
    long HextileLength(const unsigned char *data, long size, int width, int height) const;

    const QSize m_Largest;
    // Rectangles of the current frame-buffer update still to come.
    int m_RectanglesLeft = 0;
    bool m_Broken = false;
    bool m_SurplusShape = false;
    // The second the shapes are counted in, from the first shape of it.
    qint64 m_ShapeSecondStart = 0;
    int m_ShapesInSecond = 0;
    qint64 m_Now = 0;
};

#endif
