#ifndef TVNCSERVERSTREAM_H
#define TVNCSERVERSTREAM_H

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
    // bytes are no message the client takes (the stream is then broken for good).
    long NextUnit(const unsigned char *data, long size);

private:
    long Rectangle(const unsigned char *data, long size);
    long HextileLength(const unsigned char *data, long size, int width, int height) const;

    const QSize m_Largest;
    // Rectangles of the current frame-buffer update still to come.
    int m_RectanglesLeft = 0;
    bool m_Broken = false;
};

#endif
