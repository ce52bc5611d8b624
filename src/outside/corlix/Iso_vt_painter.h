#ifndef ISO_VT_PAINTER_H
#define ISO_VT_PAINTER_H

#include "Iso_vt_pool.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

class QPainter;

namespace Iso::VT {

// ISO 11783-6's colour table: 16 named colours, a 6 x 6 x 6 cube, then black.
QColor Colour(quint32 index);
// A pool string: ISO 8859-1, or UTF-16 little-endian after the bytes FF FE.
QString Decode_string(const QByteArray &bytes);
// What an output or input number shows for the raw value: (value + offset) x scale with
// the object's decimals, fixed or exponential, zero blank or truncated as asked.
QString Format_number(const Object &number, quint32 value);
// Character size in pixels of the font size codes 0 (6 x 8) to 14 (128 x 192).
QSize Font_size(quint32 code);

// Where the operator may touch what was drawn.
struct Hit_area
{
    quint16 id = NullId;
    quint8 type = 0;
    QRect rect;
    // A key's or button's key code.
    quint8 key_code = 0;
};

// Draws a working set's objects as the terminal shows them: a data or alarm mask at the
// data mask's size, the keys of a soft key mask in their cells, a working set's
// designator. Objects it does not draw (graphics contexts, auxiliary objects) take no
// room.
class Painter
{
public:
    explicit Painter(const Object_pool &pool) : m_pool(pool) {}

    // The focused input is framed; the pressed key or button is drawn pressed.
    void set_focus(quint16 id) { m_focus = id; }
    void set_pressed(quint16 id) { m_pressed = id; }

    QImage mask(quint16 maskId, int size, QVector<Hit_area> *areas) const;
    // Keys of the mask in cells of the key size, column by column, top to bottom;
    // cells without a key stay empty. Its areas are in the image's coordinates.
    QImage soft_keys(quint16 softKeyMaskId, QSize key, int columns, int perColumn, QVector<Hit_area> *areas) const;
    // The working set's designator at that size.
    QImage designator(QSize size) const;

private:
    void draw(QPainter &painter, quint16 id, QPoint at, int depth, QVector<Hit_area> *areas) const;
    void draw_children(QPainter &painter, const Object &object, QPoint at, int depth,
                       QVector<Hit_area> *areas) const;
    void draw_text(QPainter &painter, const QRect &box, const QString &text, quint16 fontId,
                   quint32 justification, bool wrap) const;
    void draw_picture(QPainter &painter, const Object &picture, QPoint at) const;
    void draw_shape(QPainter &painter, const Object &object, QPoint at) const;
    void draw_graph(QPainter &painter, const Object &object, QPoint at) const;

    const Object_pool &m_pool;
    quint16 m_focus = NullId;
    quint16 m_pressed = NullId;
};

} // namespace Iso::VT

#endif
