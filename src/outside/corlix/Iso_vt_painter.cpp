/*
 * Turns the objects of an ISO virtual terminal object pool into QImages with QPainter. The
 * image-building entry points fill a background, then hand the root object's children to a
 * recursive walk that looks each id up in the pool, dispatches on its type and adds each child's
 * offset to its parent's position. Strings, numbers, shapes, pictures and graphs go to their own
 * routines, which share the colour, font, pen and brush helpers. The walk also carries a depth
 * that stops runaway nesting and an optional list of hit areas, filled in drawing order; passing
 * null for that list draws the same objects without recording them. Pressed and focused ids only
 * change how an object looks, since the painting methods are const and leave the pool as it is.
 */
#include "Iso_vt_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace Iso::VT {

namespace {

// Containers inside containers, pointers to pointers: a pool that nests deeper than
// this (or in a ring) draws no further.
constexpr int MaxDepth = 16;

// A missing line attributes object counts as a black line one pixel wide, so callers can pass an
// id that resolves to nothing. The width is written only when a pointer is given.
QColor Line_colour(const Object_pool &pool, quint16 attributes, int *width = nullptr)
{
    const Object *line = pool.find(attributes, Line_attributes);
    if (width)
        *width = line ? int(line->at(A::LineThickness)) : 1;
    return Colour(line ? line->at(A::LineColour) : 0);
}

// Builds the pen from the line attributes object; a width of zero gives no pen at all, because Qt
// would draw a zero-width pen as a one-pixel line. Line art with all 16 bits set skips the dash
// code and stays solid.
QPen Line_pen(const Object_pool &pool, quint16 attributes)
{
    int width = 1;
    const QColor colour = Line_colour(pool, attributes, &width);
    if (width <= 0)
        return Qt::NoPen;
    QPen pen(colour, width);
    const Object *line = pool.find(attributes, Line_attributes);
    if (line && line->at(A::LineArt) != 0xFFFF) {
        // Each bit of the line art is one pixel on (1) or off (0), most significant first.
        QVector<qreal> dashes;
        // The 16 bits are cut into runs of equal value and each run becomes one dash or gap. Qt
        // measures dash patterns in pen widths, hence the division: art 0xFF00 with a width of 2
        // gives runs of 8 and 8 pixels, stored as 4 and 4.
        const quint32 art = line->at(A::LineArt);
        int run = 0;
        bool on = art & 0x8000;
        for (int bit = 15; bit >= 0; --bit) {
            const bool set = art & (1u << bit);
            if (set != on) {
                dashes.append(qMax(1, run) / qreal(width));
                run = 0;
                on = set;
            }
            ++run;
        }
        dashes.append(qMax(1, run) / qreal(width));
        // Qt wants an even count of entries, dash and gap in turn. An odd count means the art
        // starts and ends in the same state, so a gap or dash too short to see is added to keep
        // the alternation when the pattern repeats.
        if (dashes.size() % 2)
            dashes.append(0.0001);
        if (art & 0x8000)
            pen.setDashPattern(dashes);
        else
            pen.setDashPattern(dashes.mid(1) + dashes.mid(0, 1));
        // The default square cap would lengthen each dash by half the pen width at both ends and
        // eat into the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Chooses how a shape is filled: type 1 borrows the colour of the shape's own line, type 2 uses
// the fill colour, type 3 tiles a picture. A missing fill object or another type leaves the shape
// unfilled, and a pattern that can't be used falls back to the fill colour.
QBrush Fill_brush(const Object_pool &pool, quint16 fillId, quint16 lineId)
{
    const Object *fill = pool.find(fillId, Fill_attributes);
    if (!fill)
        return Qt::NoBrush;
    switch (fill->at(A::FillType)) {
    case 1:
        return Line_colour(pool, lineId);
    case 2:
        return Colour(fill->at(A::FillColour));
    case 3:
        if (const Object *pattern = pool.find(quint16(fill->at(A::FillPattern)), Picture_graphic)) {
            const QByteArray pixels = Object_pool::picture_pixels(*pattern);
            const int width = int(pattern->at(A::PicActualWidth));
            const int height = int(pattern->at(A::PicActualHeight));
            if (!pixels.isEmpty() && width > 0 && height > 0) {
                QImage tile(width, height, QImage::Format_RGB32);
                // Pixels are stored row by row, one colour index each: in a picture 8 wide, pixel
                // 10 lands in column 2 of row 1.
                for (int i = 0; i < pixels.size(); ++i)
                    tile.setPixel(i % width, i / width, Colour(quint8(pixels[i])).rgb());
                // A texture brush repeats from the painter's brush origin, which stays at the
                // image's corner here, so the pattern runs on across neighbouring shapes instead
                // of restarting at each one.
                return QBrush(tile);
            }
        }
        return Colour(fill->at(A::FillColour));
    default:
        return Qt::NoBrush;
    }
}

// The glyphs of a font size fit its character cell: the largest pixel size whose
// widest glyph is no wider than the cell and whose lines are no taller.
QFont Font_of(const Object *font)
{
    QFont qfont(QStringLiteral("DejaVu Sans Mono"));
    qfont.setStyleHint(QFont::Monospace);
    // Without a font object the text falls back to size code 0, the 6 by 8 cell, in plain style.
    const QSize cell = Font_size(font ? font->at(A::FontSize) : 0);
    const quint32 style = font ? font->at(A::FontStyle) : 0;
    qfont.setBold(style & 0x01);
    qfont.setStrikeOut(style & 0x02);
    qfont.setUnderline(style & 0x04);
    qfont.setItalic(style & 0x08);
    // The search starts at the cell height and goes down one pixel at a time, with W standing for
    // the widest glyph. If nothing fits, the last size tried, 2 pixels, stays in force.
    for (int pixels = cell.height(); pixels > 1; --pixels) {
        qfont.setPixelSize(pixels);
        const QFontMetrics metrics(qfont);
        if (metrics.horizontalAdvance(QLatin1Char('W')) <= cell.width() && metrics.height() <= cell.height())
            break;
    }
    return qfont;
}

// The lines a string takes in a box so many characters wide: broken at its line breaks
// and, when it wraps, after the last whole word that fits (a word longer than a line is
// cut); the spaces where a line was wrapped are dropped.
QStringList Text_lines(const QString &text, int perLine, bool wrap)
{
    QString normal = text;
    // The pair has to be replaced first; replacing the lone carriage returns first would turn each
    // pair into two line breaks.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normal.split(QLatin1Char('\n'));
    // With no room for even one character the text is left unwrapped. Going on would cut zero
    // characters each time and the loop below would never end.
    if (!wrap || perLine <= 0)
        return paragraphs;
    QStringList lines;
    for (const QString &paragraph : paragraphs) {
        QString rest = paragraph;
        while (rest.size() > perLine) {
            // The search starts at index perLine, one past the last character that fits, so a word
            // that exactly fills the line is kept whole: "hello world" at 5 per line finds the
            // space at 5 and gives "hello" and "world". A space at index 0 doesn't count, as
            // cutting there would add an empty line.
            int cut = rest.lastIndexOf(QLatin1Char(' '), perLine);
            const bool atSpace = cut > 0;
            if (!atSpace)
                cut = perLine;
            lines.append(rest.left(cut));
            rest = rest.mid(cut + (atSpace ? 1 : 0));
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
        }
        // The remainder is appended even when empty, so an empty paragraph still takes up one
        // blank line.
        lines.append(rest);
    }
    return lines;
}

// Of the free room, what goes before the text: justification bits 0-1 horizontally,
// 2-3 vertically (0 start, 1 middle, 2 end).
int Lead(quint32 justificationBits, int free)
{
    switch (justificationBits & 0x03) {
    case 1:
        return free / 2;
    case 2:
        return free;
    default:
        return 0;
    }
}

// Position of a value in its range, from 0 to 1: 75 between 50 and 150 gives 0.25. An empty or
// reversed range gives 0 instead of dividing by zero. The subtraction is done in floating point,
// so a value below the minimum turns negative and is clamped rather than wrapping round as
// unsigned.
qreal Fraction(quint32 value, quint32 minimum, quint32 maximum)
{
    if (maximum <= minimum)
        return 0;
    return qBound(0.0, (qreal(value) - minimum) / (qreal(maximum) - minimum), 1.0);
}

// ISO angles are in units of 2 degrees, anticlockwise from three o'clock.
qreal Degrees(quint32 angle)
{
    // Qt's arc calls also count anticlockwise from three o'clock, so the result goes to them with
    // no change of sign; an angle of 45 becomes 90 degrees, straight up.
    return 2.0 * angle;
}

} // namespace

// Maps a palette index to a colour: 16 fixed entries, then a 6 by 6 by 6 cube with steps of 0x33,
// and black from 232 up. Index 100 is 84 in the cube, which splits into red 2, green 2, blue 0 and
// gives 0x666600.
QColor Colour(quint32 index)
{
    static const QRgb named[16] = {0x000000, 0xFFFFFF, 0x009900, 0x009999, 0x990000, 0x990099, 0x999900, 0xCCCCCC,
                                   0x999999, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x000099};
    if (index < 16)
        return QColor(named[index]);
    if (index < 232) {
        const int cube = int(index) - 16;
        return QColor(0x33 * (cube / 36), 0x33 * (cube / 6 % 6), 0x33 * (cube % 6));
    }
    return Qt::black;
}

// A leading FF FE marks the text as little-endian 16-bit units, so FF FE 41 00 reads as "A"; the
// mark is dropped and so is an odd byte at the end. Anything else is read as Latin-1, one
// character per byte.
QString Decode_string(const QByteArray &bytes)
{
    if (bytes.size() >= 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xFE) {
        QString text;
        for (int i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(ushort(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8))));
        return text;
    }
    return QString::fromLatin1(bytes);
}

// Shows a raw value as (value + offset) * scale. Input and output numbers keep the same attributes
// in different slots, so the slots are chosen once and the rest is shared.
QString Format_number(const Object &number, quint32 value)
{
    const bool input = number.type == Input_number;
    const int offsetAt = input ? A::InNumOffset : A::OutNumOffset;
    const int scaleAt = input ? A::InNumScale : A::OutNumScale;
    const int decimalsAt = input ? A::InNumDecimals : A::OutNumDecimals;
    const int formatAt = input ? A::InNumFormat : A::OutNumFormat;
    const int optionsAt = input ? A::InNumOptions : A::OutNumOptions;
    // The offset is reinterpreted as signed and the sum is made in double, so a negative offset
    // can't wrap: 250 with offset -50 and scale 0.1 shows as 20.0 at one decimal.
    const double shown = (double(value) + double(qint32(number.at(offsetAt)))) * double(number.real(scaleAt));
    const int decimals = qBound(0, int(number.at(decimalsAt)), 7);
    // The blank-on-zero option tests the raw value, before offset and scale, so a raw zero stays
    // blank even when the offset would make it show as something else.
    const quint32 options = number.at(optionsAt);
    // Bit 2: zero shows as nothing; bit 3 (version 4): the value is truncated, not rounded.
    if ((options & 0x04) && value == 0)
        return QString();
    double shownValue = shown;
    if (options & 0x08) {
        // The digits to keep are moved in front of the point, cut towards zero and moved back:
        // 1.29 at one decimal becomes 12.9, 12, then 1.2. Without this step the formatting below
        // would round it to 1.3.
        const double scale = std::pow(10.0, decimals);
        shownValue = std::trunc(shown * scale) / scale;
    }
    // A scale that is infinite or not a number ends up here, and an asterisk is shown in place of
    // "inf" or "nan".
    if (!std::isfinite(shownValue))
        return QStringLiteral("*");
    return number.at(formatAt) == 1 ? QString::number(shownValue, 'e', decimals)
                                    : QString::number(shownValue, 'f', decimals);
}

// Cell width and height for a font size code; codes past the table use the smallest cell. No entry
// is zero, which draw_text relies on when it divides by the cell width.
QSize Font_size(quint32 code)
{
    static const QSize sizes[15] = {{6, 8},    {8, 8},    {8, 12},   {12, 16},   {16, 16},
                                    {16, 24},  {24, 32},  {32, 32},  {32, 48},   {48, 64},
                                    {64, 64},  {64, 96},  {96, 128}, {128, 128}, {128, 192}};
    return code < 15 ? sizes[code] : sizes[0];
}

// Draws a data or alarm mask into a square image. An unknown id gives a black square and an object
// of another type gives just a filled one, with no children drawn. Hit areas are appended to the
// caller's list, which is not cleared here.
QImage Painter::mask(quint16 maskId, int size, QVector<Hit_area> *areas) const
{
    QImage image(size, size, QImage::Format_RGB32);
    const Object *mask = m_pool.find(maskId);
    image.fill(mask ? Colour(mask->at(A::MaskBackground)) : Qt::black);
    if (!mask || (mask->type != Data_mask && mask->type != Alarm_mask))
        return image;
    QPainter painter(&image);
    painter.setClipRect(0, 0, size, size);
    draw_children(painter, *mask, QPoint(0, 0), 0, areas);
    return image;
}

// Lays the keys of a soft key mask out in a grid, one image cell per reference. References beyond
// the number of cells are not drawn, and an unknown mask gives a black image.
QImage Painter::soft_keys(quint16 softKeyMaskId, QSize key, int columns, int perColumn,
                          QVector<Hit_area> *areas) const
{
    QImage image(key.width() * columns, key.height() * perColumn, QImage::Format_RGB32);
    const Object *keys = m_pool.find(softKeyMaskId, Soft_key_mask);
    image.fill(keys ? Colour(keys->at(A::SoftKeysBackground)) : Qt::black);
    if (!keys)
        return image;
    QPainter painter(&image);
    const int cells = columns * perColumn;
    for (int index = 0; index < keys->references.size() && index < cells; ++index) {
        const Object *entry = m_pool.resolve(keys->references[index]);
        // The empty entry keeps its cell: the index still moves on, so the keys after it stay in
        // their places.
        if (!entry || entry->type != Key)
            continue;
        // Keys run down a column before starting the next: with 6 per column, index 7 is column 1,
        // row 1.
        const QRect cell(QPoint(key.width() * (index / perColumn), key.height() * (index % perColumn)), key);
        const QRect face = cell.adjusted(2, 2, -2, -2);
        painter.fillRect(face, Colour(entry->at(A::KeyBackground)));
        painter.save();
        painter.setClipRect(face);
        // Objects inside a key record no hit areas of their own; the key as a whole is recorded
        // further down.
        draw_children(painter, *entry, face.topLeft(), 1, nullptr);
        painter.restore();
        // The shade is laid over the finished contents, so it darkens background and children
        // alike.
        if (entry->id == m_pressed)
            painter.fillRect(face, QColor(0, 0, 0, 96));
        painter.setPen(QPen(Colour(8), 1));
        // A one-pixel drawRect reaches one pixel past the rectangle's width and height, so it is
        // shrunk to keep the outline on the face.
        painter.drawRect(face.adjusted(0, 0, -1, -1));
        // The area is the whole cell, including the 2-pixel margin round the face, which leaves no
        // dead strips between keys. It carries the id of the resolved key, the same one compared
        // with the pressed id.
        if (areas)
            areas->append(Hit_area {entry->id, Key, cell, quint8(entry->at(A::KeyCode))});
    }
    return image;
}

// Draws the working set's own children as its emblem. Nothing in it can be hit, so no areas are
// collected; a pool without a working set gives a black image.
QImage Painter::designator(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    const Object *workingSet = m_pool.working_set();
    image.fill(workingSet ? Colour(workingSet->at(A::WsBackground)) : Qt::black);
    if (!workingSet)
        return image;
    QPainter painter(&image);
    painter.setClipRect(QRect(QPoint(), size));
    draw_children(painter, *workingSet, QPoint(0, 0), 1, nullptr);
    return image;
}

// Child positions are relative to the parent's corner. Children are drawn in list order, so a
// later one covers an earlier one where they overlap.
void Painter::draw_children(QPainter &painter, const Object &object, QPoint at, int depth,
                            QVector<Hit_area> *areas) const
{
    for (const Child &child : object.children)
        draw(painter, child.id, at + QPoint(child.x, child.y), depth + 1, areas);
}

// Draws one object and whatever it contains. Input types break out of the switch to reach the
// focus frame at the end, while most other types return straight away.
void Painter::draw(QPainter &painter, quint16 id, QPoint at, int depth, QVector<Hit_area> *areas) const
{
    const Object *object = m_pool.find(id);
    // An id missing from the pool is skipped without disturbing its siblings. The depth test is
    // what ends a ring of containers or pointers.
    if (!object || depth > MaxDepth)
        return;
    switch (object->type) {
    case Container: {
        // A hidden container also keeps its children from recording hit areas.
        if (object->at(A::ContainerHidden))
            return;
        painter.save();
        // Intersecting keeps a nested container inside the clip of its parents; replacing the clip
        // would let it paint outside them.
        painter.setClipRect(QRect(at, QSize(int(object->at(A::ContainerWidth)), int(object->at(A::ContainerHeight)))),
                            Qt::IntersectClip);
        draw_children(painter, *object, at, depth, areas);
        painter.restore();
        return;
    }
    case Object_pointer:
        // The target is drawn at the pointer's position under its own id, so hit areas, pressed
        // state and focus belong to the target and not to the pointer.
        draw(painter, quint16(object->at(A::PointerValue)), at, depth + 1, areas);
        return;
    case Button: {
        // Layers go on from bottom to top: background, children, border, then the pressed shade
        // and the grey veil, so the last two tint the whole button.
        const QRect box(at, QSize(int(object->at(A::ButtonWidth)), int(object->at(A::ButtonHeight))));
        const quint32 options = object->at(A::ButtonOptions);
        // Bit 1 latched, bit 3 transparent background, bit 5 no border.
        const bool down = id == m_pressed || ((options & 0x01) && (options & 0x02));
        if (!(options & 0x08))
            painter.fillRect(box, Colour(object->at(A::ButtonBackground)));
        painter.save();
        // Children start 4 pixels in and are clipped there, which keeps them clear of the 3-pixel
        // border.
        painter.setClipRect(box.adjusted(4, 4, -4, -4), Qt::IntersectClip);
        draw_children(painter, *object, box.topLeft() + QPoint(4, 4), depth, areas);
        painter.restore();
        if (!(options & 0x20)) {
            painter.setPen(QPen(Colour(object->at(A::ButtonBorder)), 3));
            painter.setBrush(Qt::NoBrush);
            // The pen is centred on the rectangle's edge, so the rectangle is drawn in by one
            // pixel and the full 3-pixel border stays inside the box.
            painter.drawRect(box.adjusted(1, 1, -2, -2));
        }
        if (down)
            painter.fillRect(box, QColor(0, 0, 0, 96));
        if (options & 0x10)
            painter.fillRect(box, QColor(128, 128, 128, 128));
        // Added after the children's areas, so the button comes later in the list than anything
        // inside it.
        if (areas)
            areas->append(Hit_area {id, Button, box, quint8(object->at(A::ButtonKeyCode))});
        // Returning here skips the focus frame after the switch, so buttons never get one.
        return;
    }
    case Output_string:
    case Input_string: {
        const bool input = object->type == Input_string;
        // Width and height are read through the output string's slots for both types, so the two
        // layouts must agree there; the other attributes are picked by type. Option bit 0 leaves
        // the background unpainted and bit 1 turns on wrapping.
        const QRect box(at, QSize(int(object->at(A::OutStrWidth)), int(object->at(A::OutStrHeight))));
        const quint32 options = object->at(input ? A::InStrOptions : A::OutStrOptions);
        if (!(options & 0x01))
            painter.fillRect(box, Colour(object->at(input ? A::InStrBackground : A::OutStrBackground)));
        draw_text(painter, box, Decode_string(m_pool.string_value(*object)),
                  quint16(object->at(input ? A::InStrFont : A::OutStrFont)),
                  object->at(input ? A::InStrJustification : A::OutStrJustification), options & 0x02);
        if (input && areas)
            areas->append(Hit_area {id, Input_string, box, 0});
        break;
    }
    case Output_number:
    case Input_number: {
        const bool input = object->type == Input_number;
        // As with strings, both types share the slots for width and height. A number that formats
        // to nothing still has its background painted, unless option bit 0 is set.
        const QRect box(at, QSize(int(object->at(A::OutNumWidth)), int(object->at(A::OutNumHeight))));
        if (!(object->at(input ? A::InNumOptions : A::OutNumOptions) & 0x01))
            painter.fillRect(box, Colour(object->at(input ? A::InNumBackground : A::OutNumBackground)));
        draw_text(painter, box, Format_number(*object, m_pool.number_value(*object)),
                  quint16(object->at(input ? A::InNumFont : A::OutNumFont)),
                  object->at(input ? A::InNumJustification : A::OutNumJustification), false);
        if (input && areas)
            areas->append(Hit_area {id, Input_number, box, 0});
        break;
    }
    case Input_boolean: {
        const int side = int(object->at(A::BoolWidth));
        const QRect box(at, QSize(side, side));
        painter.fillRect(box, Colour(object->at(A::BoolBackground)));
        // The foreground attribute is the id of a font attributes object, of which just the colour
        // is used; black stands in when it isn't found.
        const Object *font = m_pool.find(quint16(object->at(A::BoolForeground)), Font_attributes);
        const QColor ink = Colour(font ? font->at(A::FontColour) : 0);
        painter.setPen(QPen(ink, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (m_pool.number_value(*object)) {
            // The tick is two strokes scaled to the box. With a side of 40 at the origin it runs
            // from (8, 20) down to (16, 31) and up to (31, 8), with a pen 5 wide.
            painter.setPen(QPen(ink, qMax(2, side / 8)));
            painter.drawLine(box.left() + side / 5, box.top() + side / 2, box.left() + side * 2 / 5,
                             box.bottom() - side / 5);
            painter.drawLine(box.left() + side * 2 / 5, box.bottom() - side / 5, box.right() - side / 5,
                             box.top() + side / 5);
        }
        if (areas)
            areas->append(Hit_area {id, Input_boolean, box, 0});
        break;
    }
    case Input_list:
    case Output_list: {
        const QRect box(at, QSize(int(object->at(A::ListWidth)), int(object->at(A::ListHeight))));
        // The value is an index into the list's items. One past the end, or any index into an
        // empty list, draws no item.
        const quint32 index = m_pool.number_value(*object);
        if (index < quint32(object->references.size())) {
            painter.save();
            painter.setClipRect(box, Qt::IntersectClip);
            // The item gets no hit list, so a touch on it counts for the list itself, and an input
            // object used as an item draws no focus frame.
            draw(painter, object->references[int(index)], at, depth + 1, nullptr);
            painter.restore();
        }
        if (object->type == Input_list && areas)
            areas->append(Hit_area {id, Input_list, box, 0});
        break;
    }
    case Output_line:
    case Output_rectangle:
    case Output_ellipse:
    case Output_polygon:
        draw_shape(painter, *object, at);
        return;
    case Output_meter:
    case Output_linear_bar_graph:
    case Output_arched_bar_graph:
        draw_graph(painter, *object, at);
        return;
    case Picture_graphic:
        draw_picture(painter, *object, at);
        return;
    default:
        return;
    }
    // The frame is taken from the last recorded area, which is the one an input case has just
    // added for this object; appending must therefore come before this point. Without a hit list
    // no frame is drawn.
    if (id == m_focus && areas && !areas->isEmpty()) {
        painter.setPen(QPen(Colour(14), 2));
        painter.setBrush(Qt::NoBrush);
        // Its edges run one pixel outside the object's box on every side.
        painter.drawRect(areas->last().rect.adjusted(-1, -1, 0, 0));
    }
}

// Places text on a grid of fixed character cells, clipped to the box. The number of characters per
// line is the box width over the cell width, so a box 100 wide with 8-pixel cells takes 12.
void Painter::draw_text(QPainter &painter, const QRect &box, const QString &text, quint16 fontId,
                        quint32 justification, bool wrap) const
{
    const Object *font = m_pool.find(fontId, Font_attributes);
    const QFont qfont = Font_of(font);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(qfont);
    const QColor ink = Colour(font ? font->at(A::FontColour) : 0);
    // Every character takes its font size's cell, and each line is placed on its own.
    const QSize cell = Font_size(font ? font->at(A::FontSize) : 0);
    const QStringList lines = Text_lines(text, box.width() / cell.width(), wrap);
    // The shift brings the vertical bits down to where Lead reads them. Two lines of 12 in a box
    // 40 high leave 16 free, so middle alignment starts 8 pixels down.
    int y = box.top() + Lead(justification >> 2, box.height() - int(lines.size()) * cell.height());
    // Style bit 4: inverted, ink and background exchanged.
    const bool inverted = font && (font->at(A::FontStyle) & 0x10);
    // Inverted text is drawn in white on a bar of the font colour, and the bar covers just the
    // cells of each line, not the whole box.
    painter.setPen(inverted ? Colour(1) : ink);
    for (const QString &line : lines) {
        const int x = box.left() + Lead(justification, box.width() - int(line.size()) * cell.width());
        if (inverted)
            painter.fillRect(QRect(x, y, int(line.size()) * cell.width(), cell.height()), ink);
        for (int i = 0; i < line.size(); ++i) {
            const QRect at(x + i * cell.width(), y, cell.width(), cell.height());
            // Characters are drawn one at a time, centred in their cells, so the columns stay
            // aligned whatever advance widths the font really has.
            painter.drawText(at, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, line.mid(i, 1));
        }
        y += cell.height();
    }
    painter.restore();
}

// Builds the picture at its actual size, then lets drawImage scale it. Empty pixel data or a zero
// size draws nothing, which also protects the divisions by width below.
void Painter::draw_picture(QPainter &painter, const Object &picture, QPoint at) const
{
    const QByteArray pixels = Object_pool::picture_pixels(picture);
    const int width = int(picture.at(A::PicActualWidth));
    const int height = int(picture.at(A::PicActualHeight));
    if (pixels.isEmpty() || width <= 0 || height <= 0)
        return;
    const bool transparent = picture.at(A::PicOptions) & 0x01;
    const quint8 clear = quint8(picture.at(A::PicTransparency));
    // The format needs an alpha channel so that the transparent index can show what lies behind;
    // every other index comes out opaque.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int i = 0; i < pixels.size(); ++i) {
        const quint8 index = quint8(pixels[i]);
        image.setPixel(i % width, i / width, transparent && index == clear ? qRgba(0, 0, 0, 0) : Colour(index).rgb());
    }
    // Drawn at its width attribute, the height following the actual picture's shape.
    const int shownWidth = int(picture.at(A::PicWidth));
    // The product is made in 64 bits so that large pictures can't overflow it. A 32 by 16 picture
    // shown 100 wide becomes 50 high.
    const int shownHeight = int(qint64(height) * shownWidth / width);
    painter.drawImage(QRect(at, QSize(shownWidth, shownHeight)), image);
}

// The save and restore pair keeps pens, fill brushes and antialiasing from leaking into the next
// object. Unfilled shapes here and in draw_graph depend on that, since they never clear the brush
// themselves.
void Painter::draw_shape(QPainter &painter, const Object &object, QPoint at) const
{
    painter.save();
    switch (object.type) {
    case Output_line: {
        painter.setPen(Line_pen(m_pool, quint16(object.at(A::LineAttributes))));
        const int w = int(object.at(A::LineWidth));
        const int h = int(object.at(A::LineHeight));
        // The direction picks the diagonal of the box: zero runs from top left to bottom right,
        // anything else from bottom left to top right.
        if (object.at(A::LineDirection))
            painter.drawLine(at + QPoint(0, h), at + QPoint(w, 0));
        else
            painter.drawLine(at, at + QPoint(w, h));
        break;
    }
    case Output_rectangle: {
        const QRect box(at, QSize(int(object.at(A::RectWidth)), int(object.at(A::RectHeight))));
        const quint16 line = quint16(object.at(A::RectLine));
        // The fill goes down first and the sides are drawn over it one by one, because each can be
        // left out separately.
        painter.fillRect(box, Fill_brush(m_pool, quint16(object.at(A::RectFill)), line));
        painter.setPen(Line_pen(m_pool, line));
        // Bits 0 to 3 suppress the top, right, bottom and left sides.
        const quint32 suppress = object.at(A::RectSuppression);
        const QRect edge = box.adjusted(0, 0, -1, -1);
        if (!(suppress & 0x01))
            painter.drawLine(edge.topLeft(), edge.topRight());
        if (!(suppress & 0x02))
            painter.drawLine(edge.topRight(), edge.bottomRight());
        if (!(suppress & 0x04))
            painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        if (!(suppress & 0x08))
            painter.drawLine(edge.topLeft(), edge.bottomLeft());
        break;
    }
    case Output_ellipse: {
        const QRectF box(at, QSizeF(object.at(A::EllipseWidth), object.at(A::EllipseHeight)));
        const quint16 line = quint16(object.at(A::EllipseLine));
        painter.setPen(Line_pen(m_pool, line));
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal start = Degrees(object.at(A::EllipseStart));
        qreal span = Degrees(object.at(A::EllipseEnd)) - start;
        // An end angle before the start means the arc passes three o'clock: from 340 to 20 degrees
        // gives -320, corrected to 40. Equal angles give a full turn.
        if (span <= 0)
            span += 360;
        QPainterPath path;
        switch (object.at(A::EllipseType)) {
        case 1: // open arc, never filled
            // arcTo joins the current position to the start of the arc with a straight line, so
            // the path is first moved to that start to avoid a stray stroke.
            path.arcMoveTo(box, start);
            path.arcTo(box, start, span);
            painter.drawPath(path);
            break;
        case 2: // closed segment
            path.arcMoveTo(box, start);
            path.arcTo(box, start, span);
            path.closeSubpath();
            painter.setBrush(Fill_brush(m_pool, quint16(object.at(A::EllipseFill)), line));
            painter.drawPath(path);
            break;
        case 3: // closed section
            // Starting at the centre makes use of that joining line: it becomes one straight side
            // of the slice, and closing the path adds the other.
            path.moveTo(box.center());
            path.arcTo(box, start, span);
            path.closeSubpath();
            painter.setBrush(Fill_brush(m_pool, quint16(object.at(A::EllipseFill)), line));
            painter.drawPath(path);
            break;
        default:
            painter.setBrush(Fill_brush(m_pool, quint16(object.at(A::EllipseFill)), line));
            // The remaining types are drawn as a whole ellipse, whatever the start and end angles
            // say.
            painter.drawEllipse(box.adjusted(0, 0, -1, -1));
            break;
        }
        break;
    }
    case Output_polygon: {
        QPolygon polygon;
        // Points are stored relative to the polygon's own corner.
        for (const QPoint &point : object.points)
            polygon << at + point;
        const quint16 line = quint16(object.at(A::PolyLine));
        painter.setPen(Line_pen(m_pool, line));
        // Type 3 is left open and unfilled. The others are closed; type 2 also fills regions where
        // the outline winds over itself in one direction, which the odd-even rule would leave as
        // holes.
        if (object.at(A::PolyType) == 3) {
            painter.drawPolyline(polygon);
        } else {
            painter.setBrush(Fill_brush(m_pool, quint16(object.at(A::PolyFill)), line));
            painter.drawPolygon(polygon, object.at(A::PolyType) == 2 ? Qt::WindingFill : Qt::OddEvenFill);
        }
        break;
    }
    default:
        break;
    }
    painter.restore();
}

// Draws the meter and both bar graphs. Each turns the current value into a clamped fraction of its
// range, so a value outside it rests at the nearer end.
void Painter::draw_graph(QPainter &painter, const Object &object, QPoint at) const
{
    painter.save();
    const quint32 value = m_pool.number_value(object);
    switch (object.type) {
    case Output_meter: {
        const int side = int(object.at(A::MeterWidth));
        const QRectF box(at, QSizeF(side, side));
        const quint32 options = object.at(A::MeterOptions);
        const qreal start = Degrees(object.at(A::MeterStart));
        qreal span = Degrees(object.at(A::MeterEnd)) - start;
        if (span <= 0)
            span += 360;
        // Bit 3: the needle turns clockwise from the end angle.
        const bool clockwise = options & 0x08;
        painter.setRenderHint(QPainter::Antialiasing);
        if (options & 0x02) {
            painter.setPen(QPen(Colour(object.at(A::MeterBorder)), 1));
            painter.drawEllipse(box.adjusted(0, 0, -1, -1));
        }
        if (options & 0x01) {
            painter.setPen(QPen(Colour(object.at(A::MeterArc)), 1));
            // Qt takes arc angles in sixteenths of a degree, so 90 degrees is passed as 1440.
            painter.drawArc(box.adjusted(2, 2, -3, -3), int(start * 16), int(span * 16));
        }
        const int ticks = int(object.at(A::MeterTicks));
        const QPointF centre = box.center();
        const qreal radius = side / 2.0 - 3;
        // Ticks are spread with one at each end, 5 over 180 degrees standing 45 apart. A single
        // tick is not drawn, as the spacing would divide by zero.
        if ((options & 0x04) && ticks > 1) {
            painter.setPen(QPen(Colour(object.at(A::MeterArc)), 1));
            for (int tick = 0; tick < ticks; ++tick) {
                const qreal angle = qDegreesToRadians(start + span * tick / (ticks - 1));
                // The sine is negated because y grows downwards on the image while the angles turn
                // anticlockwise.
                const QPointF direction(std::cos(angle), -std::sin(angle));
                painter.drawLine(centre + direction * radius * 0.85, centre + direction * radius);
            }
        }
        const qreal fraction = Fraction(value, object.at(A::MeterMin), object.at(A::MeterMax));
        // Over 0 to 180 degrees a fraction of 0.25 points to 45 degrees, or to 135 when clockwise,
        // where the minimum sits at the end angle.
        const qreal needle = qDegreesToRadians(clockwise ? start + span * (1 - fraction) : start + span * fraction);
        painter.setPen(QPen(Colour(object.at(A::MeterNeedle)), 2));
        painter.drawLine(centre, centre + QPointF(std::cos(needle), -std::sin(needle)) * radius * 0.9);
        break;
    }
    case Output_linear_bar_graph: {
        const QRect box(at, QSize(int(object.at(A::BarWidth)), int(object.at(A::BarHeight))));
        const quint32 options = object.at(A::BarOptions);
        const quint32 minimum = object.at(A::BarMin);
        const quint32 maximum = object.at(A::BarMax);
        const qreal fraction = Fraction(value, minimum, maximum);
        // Bit 4 horizontal, bit 5 growing towards the positive end (up or right).
        const bool horizontal = options & 0x10;
        const bool positive = options & 0x20;
        const QColor colour = Colour(object.at(A::BarColour));
        // Gives the rectangle covering a share of the box from its base end; the bar and the
        // target mark both use it, so they line up. As QRect's right and bottom are the last
        // pixels inside, one is added before the length is taken off: a box from 0, 100 wide, at
        // 0.3 towards the left starts at 70.
        const auto part = [&](qreal share) {
            if (horizontal) {
                const int length = qRound(box.width() * share);
                return positive ? QRect(box.left(), box.top(), length, box.height())
                                : QRect(box.right() + 1 - length, box.top(), length, box.height());
            }
            const int length = qRound(box.height() * share);
            return positive ? QRect(box.left(), box.bottom() + 1 - length, box.width(), length)
                            : QRect(box.left(), box.top(), box.width(), length);
        };
        const QRect bar = part(fraction);
        // Bit 3: a line at the value instead of a filled bar.
        if (options & 0x08) {
            // The line lies on the edge of the bar that moves with the value, opposite its base.
            painter.setPen(QPen(colour, 2));
            if (horizontal)
                painter.drawLine(positive ? bar.topRight() : bar.topLeft(), positive ? bar.bottomRight() : bar.bottomLeft());
            else
                painter.drawLine(positive ? bar.topLeft() : bar.bottomLeft(), positive ? bar.topRight() : bar.bottomRight());
        } else {
            painter.fillRect(bar, colour);
        }
        if (options & 0x01) {
            painter.setPen(QPen(colour, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
        if (options & 0x02) {
            const Object *target = m_pool.find(quint16(object.at(A::BarTargetVariable)), Number_variable);
            // A number variable, when the target id leads to one, overrides the fixed target
            // value. The mark uses the graph's own range and is clamped like the bar.
            const qreal share = Fraction(target ? target->at(A::VariableValue) : object.at(A::BarTarget), minimum, maximum);
            const QRect mark = part(share);
            painter.setPen(QPen(Colour(object.at(A::BarTargetColour)), 1));
            if (horizontal)
                painter.drawLine(positive ? mark.topRight() : mark.topLeft(), positive ? mark.bottomRight() : mark.bottomLeft());
            else
                painter.drawLine(positive ? mark.topLeft() : mark.bottomLeft(), positive ? mark.topRight() : mark.bottomRight());
        }
        const int ticks = int(object.at(A::BarTicks));
        if ((options & 0x04) && ticks > 1) {
            painter.setPen(QPen(colour, 1));
            for (int tick = 0; tick < ticks; ++tick) {
                // Ticks stand on the bottom edge of a horizontal graph and the right edge of a
                // vertical one, a fifth of the box long. Using the size minus one keeps the last
                // tick inside the box.
                const qreal share = qreal(tick) / (ticks - 1);
                if (horizontal) {
                    const int x = box.left() + qRound((box.width() - 1) * share);
                    painter.drawLine(x, box.bottom() - box.height() / 5, x, box.bottom());
                } else {
                    const int y = box.top() + qRound((box.height() - 1) * share);
                    painter.drawLine(box.right() - box.width() / 5, y, box.right(), y);
                }
            }
        }
        break;
    }
    case Output_arched_bar_graph: {
        const QRectF box(at, QSizeF(object.at(A::ArcWidth), object.at(A::ArcHeight)));
        const quint32 options = object.at(A::ArcOptions);
        const qreal start = Degrees(object.at(A::ArcStart));
        qreal span = Degrees(object.at(A::ArcEnd)) - start;
        if (span <= 0)
            span += 360;
        const qreal thickness = qMax<qreal>(1, object.at(A::ArcBarWidth));
        const qreal fraction = Fraction(value, object.at(A::ArcMin), object.at(A::ArcMax));
        // Bit 4: the bar grows clockwise from the end angle.
        const bool clockwise = options & 0x10;
        painter.setRenderHint(QPainter::Antialiasing);
        // The bar is a thick stroke centred on its path, so the path is moved in by half the
        // thickness: a bar 10 thick is inset by 5 and its outer edge meets the box.
        const QRectF band = box.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
        const QColor colour = Colour(object.at(A::ArcColour));
        if (options & 0x01) {
            painter.setPen(QPen(colour, 1));
            painter.drawArc(box.adjusted(0, 0, -1, -1), int(start * 16), int(span * 16));
            painter.drawArc(box.adjusted(thickness, thickness, -thickness, -thickness), int(start * 16),
                            int(span * 16));
        }
        // A flat cap ends the bar exactly at the value; the default square cap would run on by
        // half the thickness at both ends.
        painter.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::FlatCap));
        if (clockwise)
            painter.drawArc(band, int((start + span) * 16), int(-span * fraction * 16));
        else
            painter.drawArc(band, int(start * 16), int(span * fraction * 16));
        break;
    }
    default:
        break;
    }
    painter.restore();
}

} // namespace Iso::VT
