/*
 * Turns the byte stream of a working set's object pool into a map of objects by ID, then answers
 * queries on them and applies changes to them. The table of layout strings drives both the parsing
 * and the numbering of attributes, so an index into an object's attributes is the position of its
 * token among the fixed tokens of its layout. Adding bytes parses them one object after another
 * into a copy of the map, checks the references of the whole merged pool, and keeps the copy only
 * if it passes. The setters then edit the stored attributes in place and return 0 or an error
 * byte. Number, string and picture queries read that same state, so a change shows the next time
 * they are asked.
 */
#include "Iso_vt_pool.h"

#include <QSet>

#include <cstring>

namespace Iso::VT {

namespace {

// How each type lays out its attributes, in pool order. Fixed attributes: b 1 byte,
// w 2, r a 2-byte object reference, d 4, f a 4-byte float, all of them numbered as
// Change Attribute numbers them (AID 1 up); x 1 byte, y 2, q a reference, v 4, none of
// which Change Attribute reaches. Counts whose lists follow the fixed part, in the order
// of their counts: O children (ID, x, y), R references, M macros, L languages, P points,
// V data bytes (4-byte count). Parts read in place: S text with a 1-byte length, T with
// a 2-byte one, K and C bytes with a 2-byte count, X 7-byte entries with a 2-byte count,
// Q code planes with their character ranges.
const char *const Layouts[Type_count] = {
    "bbrOML",             // working set
    "brOM",               // data mask
    "brbbOM",             // alarm mask
    "wwbOM",              // container
    "bRM",                // soft key mask
    "bbOM",               // key
    "wwbbbbOM",           // button
    "bwrrxxM",            // input boolean
    "wwbrrbrbSxM",        // input string
    "wwbrbrvdddfbbbbM",   // input number
    "wwrxRbM",            // input list
    "wwbrbrbTM",          // output string
    "wwbrbrvdfbbbM",      // output number
    "rwwbM",              // output line
    "rwwbrM",             // output rectangle
    "rwwbbbrM",           // output ellipse
    "wwrrbPM",            // output polygon
    "wbbbbbbbwwryM",      // output meter
    "wwbbbbwwrywwM",      // output linear bar graph
    "wwbbbbbwwwrywwM",    // output arched bar graph
    "wyyxbbVM",           // picture graphic
    "v",                  // number variable
    "T",                  // string variable
    "bbbbM",              // font attributes
    "bbwM",               // line attributes
    "bbrM",               // fill attributes
    "bSM",                // input attributes
    "q",                  // object pointer
    "K",                  // macro
    "bbO",                // auxiliary function
    "bbbO",               // auxiliary input
    "bbO",                // auxiliary function type 2
    "bbO",                // auxiliary input type 2
    "br",                 // auxiliary control designator object pointer
    "bbbbbrrrROM",        // window mask
    "brrRM",              // key group
    "wwwwwwfwwbbrrrbbb",  // graphics context
    "wwrxRM",             // output list
    "bQ",                 // extended input attributes
    "C",                  // colour map
    "X",                  // object label reference list
};

// Tells tokens that become an entry in the object's attributes from counts and parts read in
// place. strchr also matches the terminating zero, so callers must stop at the end of the layout
// before asking.
bool Is_fixed(char token)
{
    return std::strchr("bwrdfxyqv", token) != nullptr;
}

// Bytes a fixed token takes in the pool. The default covers d, f and v, so this is meaningful for
// fixed tokens only.
int Width_of(char token)
{
    switch (token) {
    case 'b':
    case 'x':
        return 1;
    case 'w':
    case 'r':
    case 'y':
    case 'q':
        return 2;
    default:
        return 4;
    }
}

// Tokens that use up an AID. x, y, q and v are left out: they hold an attribute index but no AID,
// which is why the two numberings drift apart in Attribute_of.
bool Is_aid(char token)
{
    return std::strchr("bwrdf", token) != nullptr;
}

// Both kinds of reference are checked when a pool is added, though only r can be reached by an
// AID.
bool Is_reference(char token)
{
    return token == 'r' || token == 'q';
}

// Bounds-checked little-endian reading.
class Reader
{
public:
    // The bytes are viewed as unsigned because take() ORs them into a wider value; a signed byte
    // of 0x80 or more would spill ones into the upper bits. The buffer is not copied and must
    // outlive the reader.
    Reader(const char *bytes, int size) : m_bytes(reinterpret_cast<const quint8 *>(bytes)), m_size(size) {}
    // Reads an unsigned number of up to 4 bytes. On a short buffer it returns false and leaves
    // both the value and the position as they were.
    bool take(int count, quint32 &value)
    {
        // Comparing with what remains, rather than adding count to the position, cannot overflow.
        if (count < 0 || m_size - m_at < count)
            return false;
        value = 0;
        // Starts at the last byte, the most significant one: 34 12 gives 0x12 first, then 0x1234.
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | m_bytes[m_at + i];
        m_at += count;
        return true;
    }
    // Copies a block out of the buffer. The count is 64 bits wide so that a 4-byte length from the
    // pool, or a 2-byte one times 7, is compared at its full size before it is narrowed to int.
    bool bytes(qint64 count, QByteArray &out)
    {
        if (count < 0 || qint64(m_size - m_at) < count)
            return false;
        out = QByteArray(reinterpret_cast<const char *>(m_bytes + m_at), int(count));
        m_at += int(count);
        return true;
    }
    int at() const { return m_at; }

private:
    const quint8 *m_bytes;
    int m_size;
    // Stays between 0 and m_size, since it moves only after a read was found to fit.
    int m_at = 0;
};

// The attribute index of AID (1 up) for the type, -1 for none.
int Attribute_of(quint8 type, quint8 aid)
{
    // AIDs are counted from 1 here, so 0 has no attribute. The type test keeps the layout lookup
    // within the table.
    if (type >= Type_count || aid == 0)
        return -1;
    int index = 0;
    int number = 0;
    for (const char *token = Layouts[type]; *token; ++token) {
        if (!Is_fixed(*token))
            continue;
        // The AID number advances on reachable tokens only, the index on each fixed one. For an
        // input number (wwbrbrvddd...) AID 6 is index 5, the second r; AID 7 is index 7, the first
        // d, because the v at index 6 is passed over.
        if (Is_aid(*token) && ++number == aid)
            return index;
        ++index;
    }
    return -1;
}

// The way back from an attribute index to its layout token, which gives its width and whether it
// is a reference. Returns 0 when the layout has no such index.
char Token_of(quint8 type, int attribute)
{
    int index = 0;
    for (const char *token = Layouts[type]; *token; ++token) {
        if (!Is_fixed(*token))
            continue;
        if (index++ == attribute)
            return *token;
    }
    return 0;
}

// Whether the value can be stored in the token's width: 255 fits a b, 256 does not. The test for 4
// bytes comes first because shifting a 32-bit one by 32 is undefined.
bool Fits(char token, quint32 value)
{
    const int width = Width_of(token);
    return width == 4 || value < (1u << (8 * width));
}

// The types that may be a child of another object or an item of a list. Keys are not among them;
// they are named by soft key masks and key groups. The set is built once, on first use.
const QSet<quint8> &Drawable_types()
{
    static const QSet<quint8> types = {Container, Button, Input_boolean, Input_string, Input_number, Input_list,
                                       Output_string, Output_number, Output_line, Output_rectangle, Output_ellipse,
                                       Output_polygon, Output_meter, Output_linear_bar_graph,
                                       Output_arched_bar_graph, Picture_graphic, Object_pointer, Graphics_context,
                                       Output_list, Auxiliary_designator_pointer};
    return types;
}

// The types a reference attribute may name (NullId allowed for all of them); empty for
// any type.
QSet<quint8> Referenced_types(quint8 type, int attribute)
{
    switch (type) {
    case Working_set:
        return {Data_mask, Alarm_mask};
    case Data_mask:
    case Alarm_mask:
        return {Soft_key_mask};
    case Input_boolean:
        return attribute == A::BoolForeground ? QSet<quint8> {Font_attributes} : QSet<quint8> {Number_variable};
    case Input_string:
        if (attribute == A::InStrFont)
            return {Font_attributes};
        if (attribute == A::InStrInputAttributes)
            return {Input_attributes, Extended_input_attributes};
        return {String_variable};
    case Input_number:
    case Output_number:
        // Both number layouts begin wwbrbr, so font and variable lie at indexes 3 and 5 in either,
        // and the input number's constant serves the output number too.
        return attribute == A::InNumFont ? QSet<quint8> {Font_attributes} : QSet<quint8> {Number_variable};
    case Output_string:
        return attribute == A::OutStrFont ? QSet<quint8> {Font_attributes} : QSet<quint8> {String_variable};
    case Input_list:
    case Output_list:
    case Output_meter:
    case Output_linear_bar_graph:
    case Output_arched_bar_graph:
        return {Number_variable};
    case Output_line:
        return {Line_attributes};
    case Output_rectangle:
        return attribute == A::RectLine ? QSet<quint8> {Line_attributes} : QSet<quint8> {Fill_attributes};
    case Output_ellipse:
        return attribute == A::EllipseLine ? QSet<quint8> {Line_attributes} : QSet<quint8> {Fill_attributes};
    case Output_polygon:
        return attribute == A::PolyLine ? QSet<quint8> {Line_attributes} : QSet<quint8> {Fill_attributes};
    case Fill_attributes:
        return {Picture_graphic};
    // A pointer may stand for whatever can be drawn and also for a key or a mask, none of which is
    // in the drawable set.
    case Object_pointer: {
        QSet<quint8> types = Drawable_types();
        types.remove(Object_pointer);
        types += {Key, Data_mask, Alarm_mask, Soft_key_mask};
        return types;
    }
    default:
        return {};
    }
}

// The largest picture the terminal decodes: far beyond any data mask.
constexpr qint64 MaxPicturePixels = 4096 * 4096;

// Formats 0, 1 and 2 are 1, 4 and 8 bits. The default relies on Picture_fits to have refused
// higher formats.
int Bits_per_pixel(const Object &picture)
{
    switch (picture.at(A::PicFormat)) {
    case 0:
        return 1;
    case 1:
        return 4;
    default:
        return 8;
    }
}

// Size of the unpacked pixels. Each row is rounded up to whole bytes: 10 pixels of 1 bit take 2
// bytes, 5 pixels of 4 bits take 3. The 64-bit arithmetic holds the product of two 16-bit sides.
qint64 Raw_picture_bytes(const Object &picture)
{
    const qint64 row = (qint64(picture.at(A::PicActualWidth)) * Bits_per_pixel(picture) + 7) / 8;
    return row * picture.at(A::PicActualHeight);
}

// Bit 2 of the options says that the data is pairs of a count and a byte to repeat.
bool Run_length(const Object &picture)
{
    return picture.at(A::PicOptions) & 0x04;
}

// Whether the pixels make the picture's actual size, without decoding them.
bool Picture_fits(const Object &picture)
{
    // The pixel limit bounds what picture_pixels allocates and keeps its int arithmetic in range.
    // It is tested on the stated size, before the data is looked at.
    if (picture.at(A::PicFormat) > 2
        || qint64(picture.at(A::PicActualWidth)) * picture.at(A::PicActualHeight) > MaxPicturePixels)
        return false;
    const qint64 raw = Raw_picture_bytes(picture);
    // Surplus bytes are accepted, a shortage is not; the decoder reads exactly the raw size.
    if (!Run_length(picture))
        return picture.data.size() >= raw;
    // Runs come in pairs, so an odd length means a cut-off run.
    if (picture.data.size() % 2)
        return false;
    qint64 decoded = 0;
    // Adds up the counts alone: 03 FF 02 00 stands for 5 bytes. This proves there is enough data
    // without allocating it.
    for (int i = 0; i < picture.data.size(); i += 2)
        decoded += quint8(picture.data[i]);
    return decoded >= raw;
}

} // namespace

// Float attributes are kept as the raw 32 bits read from the pool. Copying the bits gives the
// float back, whereas a cast would convert the integer's value.
float Object::real(int index) const
{
    const quint32 bits = at(index);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads one object from the start of the bytes and returns how many it took, or 0 with the error
// set. The result is what add() uses to find the next object, since objects follow each other
// without a separator. A success is at least 3, the ID and type.
int Parse_object(const char *bytes, int size, Object &object, Pool_error &error)
{
    Reader reader(bytes, size);
    quint32 id = 0;
    quint32 type = 0;
    if (!reader.take(2, id) || !reader.take(1, type)) {
        error = Pool_error::fault(Pool_error::Other, NullId);
        return 0;
    }
    // Clears whatever the caller's object held, because the lists below are appended to.
    object = Object();
    object.id = quint16(id);
    object.type = quint8(type);
    // Types past version 4's and the makers' own (240 up) carry no length the terminal
    // could skip them by.
    if (type >= Type_count) {
        error = Pool_error::fault(Pool_error::Not_supported, object.id);
        return 0;
    }
    const auto damaged = [&] {
        error = Pool_error::fault(Pool_error::Other, object.id);
        return 0;
    };
    // The counts of a layout stand together ahead of the first list, so they are remembered here
    // with their tokens and the lists are read afterwards. A working set (bbrOML) gives three
    // count bytes, then its children, macros and languages.
    QVector<QPair<char, quint32>> counts;
    for (const char *token = Layouts[type]; *token; ++token) {
        quint32 value = 0;
        if (Is_fixed(*token)) {
            if (!reader.take(Width_of(*token), value))
                return damaged();
            object.attributes.append(value);
            continue;
        }
        switch (*token) {
        case 'O':
        case 'R':
        case 'M':
        case 'L':
        case 'P':
            if (!reader.take(1, value))
                return damaged();
            counts.append({*token, value});
            break;
        case 'V':
            if (!reader.take(4, value))
                return damaged();
            counts.append({*token, value});
            break;
        case 'S':
            if (!reader.take(1, value) || !reader.bytes(value, object.text))
                return damaged();
            break;
        case 'T':
            if (!reader.take(2, value) || !reader.bytes(value, object.text))
                return damaged();
            break;
        case 'K':
        case 'C':
            if (!reader.take(2, value) || !reader.bytes(value, object.data))
                return damaged();
            break;
        case 'X':
            if (!reader.take(2, value) || !reader.bytes(qint64(value) * 7, object.data))
                return damaged();
            break;
        // The planes have variable length, so they are walked one by one: a number, a count of
        // ranges, then 4 bytes per range. They are stored in the same form one after another,
        // without the count of planes in front.
        case 'Q': {
            if (!reader.take(1, value))
                return damaged();
            for (quint32 plane = 0; plane < value; ++plane) {
                quint32 number = 0;
                quint32 ranges = 0;
                QByteArray range;
                if (!reader.take(1, number) || !reader.take(1, ranges) || !reader.bytes(qint64(ranges) * 4, range))
                    return damaged();
                object.data += char(number) + QByteArray(1, char(ranges)) + range;
            }
            break;
        }
        default:
            return damaged();
        }
    }
    for (const auto &count : counts) {
        // Data bytes are skipped here and taken as one block below. Their count has 4 bytes, and
        // stepping through it would only spin.
        for (quint32 i = 0; i < count.second && count.first != 'V'; ++i) {
            quint32 a = 0;
            quint32 b = 0;
            quint32 c = 0;
            switch (count.first) {
            case 'O':
                if (!reader.take(2, a) || !reader.take(2, b) || !reader.take(2, c))
                    return damaged();
                // Positions are signed: FF FF is read as 65535 and becomes -1, so a child may
                // start left of or above its parent.
                object.children.append(Child {quint16(a), qint16(quint16(b)), qint16(quint16(c))});
                break;
            case 'R':
                if (!reader.take(2, a))
                    return damaged();
                object.references.append(quint16(a));
                break;
            case 'M':
                if (!reader.take(1, a) || !reader.take(1, b))
                    return damaged();
                object.macros.append({quint8(a), quint8(b)});
                break;
            case 'L':
                if (!reader.take(2, a))
                    return damaged();
                object.languages.append(quint16(a));
                break;
            case 'P':
                if (!reader.take(2, a) || !reader.take(2, b))
                    return damaged();
                object.points.append(QPoint(qint16(quint16(a)), qint16(quint16(b))));
                break;
            }
        }
        if (count.first == 'V' && !reader.bytes(count.second, object.data))
            return damaged();
    }
    // A picture with too few pixels is refused with the pool, not discovered when it is drawn.
    if (type == Picture_graphic && !Picture_fits(object))
        return damaged();
    return reader.at();
}

} // namespace Iso::VT

namespace Iso::VT {

namespace {

// Where a type keeps its variable reference and its own value; false for a type
// without a value.
bool Value_slots(quint8 type, int &variable, int &value)
{
    // number_value and set_number both go by these slots. A variable of -1 marks types that hold a
    // value but have no variable to take it from. The outputs are untouched when the result is
    // false.
    switch (type) {
    case Input_number:
        variable = A::InNumVariable, value = A::InNumValue;
        return true;
    case Output_number:
        variable = A::OutNumVariable, value = A::OutNumValue;
        return true;
    case Input_boolean:
        variable = A::BoolVariable, value = A::BoolValue;
        return true;
    case Input_list:
    case Output_list:
        variable = A::ListVariable, value = A::ListValue;
        return true;
    case Output_meter:
        variable = A::MeterVariable, value = A::MeterValue;
        return true;
    case Output_linear_bar_graph:
        variable = A::BarVariable, value = A::BarValue;
        return true;
    case Output_arched_bar_graph:
        variable = A::ArcVariable, value = A::ArcValue;
        return true;
    case Number_variable:
        variable = -1, value = A::VariableValue;
        return true;
    case Object_pointer:
        variable = -1, value = A::PointerValue;
        return true;
    default:
        return false;
    }
}

// Lines, rectangles and ellipses start with their line attributes reference, which moves width and
// height to indexes 1 and 2. Types that lack a separate width and height, such as the meter, are
// refused.
bool Size_slots(quint8 type, int &width, int &height)
{
    switch (type) {
    case Output_line:
    case Output_rectangle:
    case Output_ellipse:
        width = 1, height = 2;
        return true;
    case Container:
    case Button:
    case Input_string:
    case Input_number:
    case Input_list:
    case Output_string:
    case Output_number:
    case Output_list:
    case Output_polygon:
    case Output_linear_bar_graph:
    case Output_arched_bar_graph:
        width = 0, height = 1;
        return true;
    default:
        return false;
    }
}

// Index of the background colour, or -1 for a type that has none. It comes first in masks and
// keys, and after width and height in fields and buttons. The slot is one byte wide in each of
// these layouts, so a quint8 colour always fits.
int Background_slot(quint8 type)
{
    switch (type) {
    case Working_set:
    case Data_mask:
    case Alarm_mask:
    case Soft_key_mask:
    case Key:
    case Input_boolean:
        return 0;
    case Button:
    case Input_string:
    case Input_number:
    case Output_string:
    case Output_number:
        return 2;
    default:
        return -1;
    }
}

// A string object's text: a string variable's or a string field's own.
bool Is_string(quint8 type)
{
    return type == String_variable || type == Output_string || type == Input_string;
}

} // namespace

// Adds objects to the pool, all or none. An object whose ID is already present replaces the
// earlier one, whether that came from a previous call or from the same bytes.
Pool_error Object_pool::add(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return Pool_error::fault(Pool_error::Other, NullId);
    // Parsing goes into a copy so that an error halfway leaves the current pool as it was.
    QMap<quint16, Object> objects = m_objects;
    int at = 0;
    while (at < bytes.size()) {
        Object object;
        Pool_error error;
        const int used = Parse_object(bytes.constData() + at, bytes.size() - at, object, error);
        if (used <= 0)
            return error;
        at += used;
        objects.insert(object.id, object);
    }
    // Checked only once the bytes are used up, since an object may name one that comes later or
    // one already in the pool.
    const Pool_error error = check(objects);
    if (error.ok())
        m_objects = objects;
    return error;
}

// Verifies the merged pool as a whole: a single working set with an active mask, and references
// that exist and have a fitting type. It stops at the first fault, reporting the object concerned.
Pool_error Object_pool::check(const QMap<quint16, Object> &objects) const
{
    const Object *workingSet = nullptr;
    for (const Object &object : objects) {
        if (object.type != Working_set)
            continue;
        if (workingSet)
            return Pool_error::fault(Pool_error::Other, object.id);
        workingSet = &object;
    }
    if (!workingSet)
        return Pool_error::fault(Pool_error::Other, NullId);
    // Needs its own test, because the general reference check below lets NullId pass.
    if (workingSet->at(A::WsActiveMask) == NullId)
        return Pool_error::fault(Pool_error::Unknown_reference, NullId, workingSet->id);

    // NullId does not count as missing. Places where it is not allowed test for it separately.
    const auto missing = [&](quint16 id) { return id != NullId && !objects.contains(id); };
    const QSet<quint8> &drawable = Drawable_types();
    for (const Object &object : objects) {
        int index = 0;
        for (const char *token = Layouts[object.type]; *token; ++token) {
            if (!Is_fixed(*token))
                continue;
            // Advanced before non-references are skipped, so that it stays equal to the index in
            // the object's attributes.
            const int attribute = index++;
            if (!Is_reference(*token))
                continue;
            const quint16 id = quint16(object.at(attribute));
            if (missing(id))
                return Pool_error::fault(Pool_error::Unknown_reference, id, object.id);
            const QSet<quint8> allowed = Referenced_types(object.type, attribute);
            // The type is looked up only after the object is known to exist; on a const map the
            // subscript yields a default object for an absent key.
            if (id != NullId && !allowed.isEmpty() && !allowed.contains(objects[id].type))
                return Pool_error::fault(Pool_error::Other, object.id);
        }
        for (const Child &child : object.children) {
            if (missing(child.id) || child.id == NullId)
                return Pool_error::fault(Pool_error::Unknown_reference, child.id, object.id);
            const quint8 type = objects[child.id].type;
            // A button may not sit directly in a key or in another button.
            if (!drawable.contains(type) || (type == Button && (object.type == Key || object.type == Button)))
                return Pool_error::fault(Pool_error::Other, child.id, object.id);
        }
        for (quint16 id : object.references) {
            // A list may have empty items, so NullId is kept there. In other reference lists it is
            // an error.
            if (id == NullId && (object.type == Input_list || object.type == Output_list))
                continue;
            if (missing(id) || id == NullId)
                return Pool_error::fault(Pool_error::Unknown_reference, id, object.id);
            const quint8 type = objects[id].type;
            // Soft key masks and key groups take keys or pointers, lists take drawable objects,
            // and for other holders it is enough that the object exists.
            const bool fits = object.type == Soft_key_mask || object.type == Key_group
                                  ? type == Key || type == Object_pointer
                                  : (object.type != Input_list && object.type != Output_list) || drawable.contains(type);
            if (!fits)
                return Pool_error::fault(Pool_error::Other, id, object.id);
        }
        for (const auto &macro : object.macros) {
            // A macro is named by one byte, so only IDs 0 to 255 can be reached this way.
            const auto target = objects.constFind(macro.second);
            if (target == objects.constEnd() || target->type != Macro)
                return Pool_error::fault(Pool_error::Unknown_reference, macro.second, object.id);
        }
    }
    return {};
}

// The pointer leads into the map itself. Do not keep it across add(), which replaces the map on
// success.
const Object *Object_pool::find(quint16 id) const
{
    const auto found = m_objects.constFind(id);
    return found == m_objects.constEnd() ? nullptr : &found.value();
}

// The overload the setters use; writing through the result changes the stored object.
Object *Object_pool::find(quint16 id)
{
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : &found.value();
}

// Gives null both for an unknown ID and for an object of another type, so callers need a single
// test.
const Object *Object_pool::find(quint16 id, quint8 type) const
{
    const Object *object = find(id);
    return object && object->type == type ? object : nullptr;
}

// Null until a pool has been added. The first match is enough because check() refuses a second
// working set.
const Object *Object_pool::working_set() const
{
    for (const Object &object : m_objects) {
        if (object.type == Working_set)
            return &object;
    }
    return nullptr;
}

const Object *Object_pool::resolve(quint16 id) const
{
    const Object *object = find(id);
    // A pointer may name a pointer; a ring of them names nothing.
    for (int hops = 0; object && object->type == Object_pointer; ++hops) {
        // Bounds the walk so that a ring ends. Nine pointers in a row are followed; if the ninth
        // leads to yet another pointer the result is null.
        if (hops > 8)
            return nullptr;
        object = find(quint16(object->at(A::PointerValue)));
    }
    return object;
}

// The raw value, before offset and scale. A number variable that can be found wins over the
// object's own value, so fields naming the same variable show the same number. Types without a
// value give 0; an object pointer gives the ID it holds.
quint32 Object_pool::number_value(const Object &object) const
{
    int variable = -1;
    int value = -1;
    if (!Value_slots(object.type, variable, value))
        return 0;
    if (variable >= 0) {
        if (const Object *source = find(quint16(object.at(variable)), Number_variable))
            return source->at(A::VariableValue);
    }
    return object.at(value);
}

// As with numbers, a string variable that can be found takes precedence over the field's own text.
// Other types, the variable itself included, give their text directly.
QByteArray Object_pool::string_value(const Object &object) const
{
    const int variable = object.type == Input_string ? A::InStrVariable
                         : object.type == Output_string ? A::OutStrVariable
                                                        : -1;
    if (variable >= 0) {
        if (const Object *source = find(quint16(object.at(variable)), String_variable))
            return source->text;
    }
    return object.text;
}

// Like the setters that follow, returns 0 when done and otherwise an error byte. The meaning of
// its bits differs from setter to setter, so codes cannot be carried from one to another.
quint8 Object_pool::set_hidden(quint16 id, bool hidden)
{
    Object *object = find(id);
    if (!object || object->type != Container)
        return 0x01;
    object->attributes[A::ContainerHidden] = hidden ? 1 : 0;
    return 0;
}

// Enabled is a whole attribute for booleans and strings but a single bit for the other inputs,
// where the rest of the byte must survive. Types that cannot be operated give 0x01.
quint8 Object_pool::set_enabled(quint16 id, bool enabled)
{
    Object *object = find(id);
    if (!object)
        return 0x01;
    switch (object->type) {
    case Input_boolean:
        object->attributes[A::BoolEnabled] = enabled;
        return 0;
    case Input_string:
        object->attributes[A::InStrEnabled] = enabled;
        return 0;
    case Input_number:
        // Clears bit 0 and sets it again if enabled; the other options in the byte stay.
        object->attributes[A::InNumOptions2] = (object->at(A::InNumOptions2) & ~1u) | (enabled ? 1 : 0);
        return 0;
    case Input_list:
        object->attributes[A::InListOptions] = (object->at(A::InListOptions) & ~1u) | (enabled ? 1 : 0);
        return 0;
    case Button:
        // Version 4 keeps a button's "disabled" in bit 4 of its options.
        object->attributes[A::ButtonOptions] = (object->at(A::ButtonOptions) & ~0x10u) | (enabled ? 0 : 0x10);
        return 0;
    default:
        return 0x01;
    }
}

// Stores a raw value in the object's value slot after testing its width and the limits of its
// type. A refused value leaves the object unchanged.
quint8 Object_pool::set_number(quint16 id, quint32 value)
{
    Object *object = find(id);
    int variable = -1;
    int slot = -1;
    if (!object || !Value_slots(object->type, variable, slot))
        return 0x01;
    // The layout decides the width: 300 is refused for a one-byte value. It also means an object
    // pointer's value fits 16 bits before it is narrowed to an ID below.
    const char token = Token_of(object->type, slot);
    if (!Fits(token, value))
        return 0x02;
    switch (object->type) {
    case Input_number:
        // Minimum and maximum are compared with the raw unsigned value, not with the scaled number
        // shown to the operator.
        if (value < object->at(A::InNumMin) || value > object->at(A::InNumMax))
            return 0x02;
        break;
    case Input_list:
    case Output_list:
        // The value is an index into the items, with 0xFF as the one exception that names none. A
        // list of 3 items accepts 0, 1, 2 and 0xFF.
        if (value != 0xFF && int(value) >= object->references.size())
            return 0x02;
        break;
    case Object_pointer:
        if (value != NullId && !find(quint16(value)))
            return 0x02;
        break;
    default:
        break;
    }
    object->attributes[slot] = value;
    return 0;
}

// Replaces the text without changing its length in bytes, which the pool fixed when it was loaded.
// Longer strings are refused and shorter ones are filled with spaces.
quint8 Object_pool::set_string(quint16 id, const QByteArray &value)
{
    // Bit 1 invalid object, bit 2 too long, bit 3 anything else.
    Object *object = find(id);
    if (!object || !Is_string(object->type))
        return 0x02;
    const int length = object->text.size();
    if (value.size() > length)
        return 0x04;
    const bool wide = value.startsWith("\xFF\xFE");
    QByteArray padded = value;
    // Text starting with FF FE is filled with two-byte spaces: FF FE 41 00 in 8 bytes gains 20 00
    // twice. If only one byte is left, a single space fills it, so the length is still met. The
    // explicit size of 2 is needed because the space ends in a zero byte.
    while (padded.size() < length)
        padded += wide && padded.size() + 1 < length ? QByteArray(" \0", 2) : QByteArray(" ");
    object->text = padded;
    return 0;
}

// Sets an attribute by its AID. The value is taken as raw bits, so a float arrives as its bit
// pattern. Beyond width and references no range is tested. 0x01 is an unknown object, 0x02 an
// unknown AID, 0x04 an unfit value.
quint8 Object_pool::set_attribute(quint16 id, quint8 aid, quint32 value)
{
    Object *object = find(id);
    if (!object)
        return 0x01;
    const int index = Attribute_of(object->type, aid);
    if (index < 0)
        return 0x02;
    const char token = Token_of(object->type, index);
    if (!Fits(token, value))
        return 0x04;
    // Holds a changed reference to the same type rules as a newly added pool. NullId is exempt and
    // clears the reference.
    if (Is_reference(token) && value != NullId) {
        const Object *target = find(quint16(value));
        const QSet<quint8> allowed = Referenced_types(object->type, index);
        if (!target || (!allowed.isEmpty() && !allowed.contains(target->type)))
            return 0x04;
    }
    object->attributes[index] = value;
    return 0;
}

// Sets both sides together; a type without such a pair gives 0x10, distinct from an unknown
// object.
quint8 Object_pool::set_size(quint16 id, quint16 width, quint16 height)
{
    Object *object = find(id);
    int w = -1;
    int h = -1;
    if (!object)
        return 0x01;
    if (!Size_slots(object->type, w, h))
        return 0x10;
    object->attributes[w] = width;
    object->attributes[h] = height;
    return 0;
}

quint8 Object_pool::set_background(quint16 id, quint8 colour)
{
    Object *object = find(id);
    if (!object)
        return 0x01;
    const int slot = Background_slot(object->type);
    if (slot < 0)
        return 0x10;
    object->attributes[slot] = colour;
    return 0;
}

// Shifts a child by dx and dy, or places it there if absolute. Positions belong to the parent's
// entry, not to the child, so the same object shown in another parent stays put.
quint8 Object_pool::move_child(quint16 parent, quint16 child, int dx, int dy, bool absolute)
{
    Object *object = find(parent);
    if (!object)
        return 0x01;
    bool moved = false;
    // Does not stop at the first match: a parent may list the same child several times, and each
    // of those entries moves.
    for (Child &entry : object->children) {
        if (entry.id != child)
            continue;
        entry.x = qint16(absolute ? dx : entry.x + dx);
        entry.y = qint16(absolute ? dy : entry.y + dy);
        moved = true;
    }
    return moved ? 0 : 0x02;
}

// Exchanges an existing item; the list never grows, so an index at or past its end gives 0x02.
quint8 Object_pool::set_list_item(quint16 list, quint8 index, quint16 item)
{
    Object *object = find(list);
    if (!object || (object->type != Input_list && object->type != Output_list))
        return 0x01;
    if (index >= object->references.size())
        return 0x02;
    // NullId empties the item. Anything else must exist and be drawable, the same rule check()
    // applies to list items.
    if (item != NullId && (!find(item) || !Drawable_types().contains(find(item)->type)))
        return 0x04;
    object->references[index] = item;
    return 0;
}

quint8 Object_pool::set_font(quint16 id, quint8 colour, quint8 size, quint8 type, quint8 style)
{
    Object *object = find(id);
    if (!object || object->type != Font_attributes)
        return 0x01;
    // 14 is the last size code for which the terminal has a character size.
    if (size > 14)
        return 0x04;
    object->attributes[A::FontColour] = colour;
    object->attributes[A::FontSize] = size;
    object->attributes[A::FontType] = type;
    object->attributes[A::FontStyle] = style;
    return 0;
}

quint8 Object_pool::set_line(quint16 id, quint8 colour, quint8 width, quint16 art)
{
    Object *object = find(id);
    if (!object || object->type != Line_attributes)
        return 0x01;
    object->attributes[A::LineColour] = colour;
    object->attributes[A::LineThickness] = width;
    object->attributes[A::LineArt] = art;
    return 0;
}

// Note the codes: 0x10 for an object that is not a fill attributes object, 0x01 for a type above
// 3, 0x04 for a pattern that is not a picture. Everything is tested before the first write, so no
// half-changed fill remains.
quint8 Object_pool::set_fill(quint16 id, quint8 type, quint8 colour, quint16 pattern)
{
    Object *object = find(id);
    if (!object || object->type != Fill_attributes)
        return 0x10;
    if (type > 3)
        return 0x01;
    if (pattern != NullId && !find(pattern, Picture_graphic))
        return 0x04;
    object->attributes[A::FillType] = type;
    object->attributes[A::FillColour] = colour;
    object->attributes[A::FillPattern] = pattern;
    return 0;
}

// Attaches another soft key mask to a data or alarm mask; NullId leaves the mask without one.
quint8 Object_pool::set_soft_key_mask(quint16 mask, quint16 softKeys)
{
    Object *object = find(mask);
    if (!object || (object->type != Data_mask && object->type != Alarm_mask))
        return 0x01;
    if (softKeys != NullId && !find(softKeys, Soft_key_mask))
        return 0x02;
    object->attributes[A::MaskSoftKeys] = softKeys;
    return 0;
}

// Unpacks a picture into one colour index per byte, row after row with no padding, width x height
// bytes in all. Returns an empty array for another type or for data that does not fit.
QByteArray Object_pool::picture_pixels(const Object &picture)
{
    // The fit is tested again although parsing did so, because the options byte can be changed
    // through set_attribute, and with it whether the data is read as runs.
    if (picture.type != Picture_graphic || !Picture_fits(picture))
        return {};
    QByteArray raw = picture.data;
    const qint64 rawBytes = Raw_picture_bytes(picture);
    if (Run_length(picture)) {
        raw.clear();
        // Stops as soon as the raw size is reached, so surplus runs are not expanded. The last run
        // may overshoot by less than 255 bytes, which the loops below never read.
        for (int i = 0; i + 1 < picture.data.size() && raw.size() < rawBytes; i += 2)
            raw.append(QByteArray(quint8(picture.data[i]), picture.data[i + 1]));
    }
    const int width = int(picture.at(A::PicActualWidth));
    const int height = int(picture.at(A::PicActualHeight));
    const int bits = Bits_per_pixel(picture);
    const int row = (width * bits + 7) / 8;
    QByteArray pixels(width * height, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The offset in the row works for all three depths: pixel 5 at 4 bits is in byte 20 /
            // 8 = 2, pixel 10 at 1 bit in byte 1.
            const quint8 byte = quint8(raw[y * row + x * bits / 8]);
            quint8 index = byte;
            // The leftmost pixel is in the highest bits. At 1 bit, pixel 10 is bit 7 - 2 = 5 of
            // its byte; at 4 bits, even pixels are the upper half and odd ones the lower.
            if (bits == 1)
                index = (byte >> (7 - x % 8)) & 1;
            else if (bits == 4)
                index = x % 2 ? byte & 0x0F : byte >> 4;
            pixels[y * width + x] = char(index);
        }
    }
    return pixels;
}

} // namespace Iso::VT
