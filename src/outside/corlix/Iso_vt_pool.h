#ifndef ISO_VT_POOL_H
#define ISO_VT_POOL_H

#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QVector>

// A working set's object pool as ISO 11783-6 (version 4) lays it out: each object is its
// ID (2 bytes), its type (1) and its attributes, little-endian, with no length of its
// own, so one damaged object spoils everything after it. The pool keeps the objects
// parsed, answers the checks the terminal makes before it draws them, and applies the
// changes the working set's commands make to them.
namespace Iso::VT {

enum Object_type : quint8
{
    Working_set = 0,
    Data_mask = 1,
    Alarm_mask = 2,
    Container = 3,
    Soft_key_mask = 4,
    Key = 5,
    Button = 6,
    Input_boolean = 7,
    Input_string = 8,
    Input_number = 9,
    Input_list = 10,
    Output_string = 11,
    Output_number = 12,
    Output_line = 13,
    Output_rectangle = 14,
    Output_ellipse = 15,
    Output_polygon = 16,
    Output_meter = 17,
    Output_linear_bar_graph = 18,
    Output_arched_bar_graph = 19,
    Picture_graphic = 20,
    Number_variable = 21,
    String_variable = 22,
    Font_attributes = 23,
    Line_attributes = 24,
    Fill_attributes = 25,
    Input_attributes = 26,
    Object_pointer = 27,
    Macro = 28,
    Auxiliary_function = 29,
    Auxiliary_input = 30,
    Auxiliary_function_2 = 31,
    Auxiliary_input_2 = 32,
    Auxiliary_designator_pointer = 33,
    Window_mask = 34,
    Key_group = 35,
    Graphics_context = 36,
    Output_list = 37,
    Extended_input_attributes = 38,
    Colour_map = 39,
    Object_label_references = 40,
    Type_count = 41
};

constexpr quint16 NullId = 0xFFFF;

// The fixed attributes of each type, in the order the pool carries them: index into
// Object::attributes.
namespace A {
// Working set
constexpr int WsBackground = 0, WsSelectable = 1, WsActiveMask = 2;
// Data mask, alarm mask
constexpr int MaskBackground = 0, MaskSoftKeys = 1, AlarmPriority = 2, AlarmSound = 3;
// Container
constexpr int ContainerWidth = 0, ContainerHeight = 1, ContainerHidden = 2;
// Soft key mask, key
constexpr int SoftKeysBackground = 0, KeyBackground = 0, KeyCode = 1;
// Button
constexpr int ButtonWidth = 0, ButtonHeight = 1, ButtonBackground = 2, ButtonBorder = 3, ButtonKeyCode = 4,
              ButtonOptions = 5;
// Input boolean
constexpr int BoolBackground = 0, BoolWidth = 1, BoolForeground = 2, BoolVariable = 3, BoolValue = 4,
              BoolEnabled = 5;
// Input string (its value is the text)
constexpr int InStrWidth = 0, InStrHeight = 1, InStrBackground = 2, InStrFont = 3, InStrInputAttributes = 4,
              InStrOptions = 5, InStrVariable = 6, InStrJustification = 7, InStrEnabled = 8;
// Input number
constexpr int InNumWidth = 0, InNumHeight = 1, InNumBackground = 2, InNumFont = 3, InNumOptions = 4,
              InNumVariable = 5, InNumValue = 6, InNumMin = 7, InNumMax = 8, InNumOffset = 9, InNumScale = 10,
              InNumDecimals = 11, InNumFormat = 12, InNumJustification = 13, InNumOptions2 = 14;
// Input list, output list (items are the references)
constexpr int ListWidth = 0, ListHeight = 1, ListVariable = 2, ListValue = 3, InListOptions = 4;
// Output string (its value is the text)
constexpr int OutStrWidth = 0, OutStrHeight = 1, OutStrBackground = 2, OutStrFont = 3, OutStrOptions = 4,
              OutStrVariable = 5, OutStrJustification = 6;
// Output number
constexpr int OutNumWidth = 0, OutNumHeight = 1, OutNumBackground = 2, OutNumFont = 3, OutNumOptions = 4,
              OutNumVariable = 5, OutNumValue = 6, OutNumOffset = 7, OutNumScale = 8, OutNumDecimals = 9,
              OutNumFormat = 10, OutNumJustification = 11;
// Line, rectangle, ellipse, polygon
constexpr int LineAttributes = 0, LineWidth = 1, LineHeight = 2, LineDirection = 3;
constexpr int RectLine = 0, RectWidth = 1, RectHeight = 2, RectSuppression = 3, RectFill = 4;
constexpr int EllipseLine = 0, EllipseWidth = 1, EllipseHeight = 2, EllipseType = 3, EllipseStart = 4,
              EllipseEnd = 5, EllipseFill = 6;
constexpr int PolyWidth = 0, PolyHeight = 1, PolyLine = 2, PolyFill = 3, PolyType = 4;
// Meter
constexpr int MeterWidth = 0, MeterNeedle = 1, MeterBorder = 2, MeterArc = 3, MeterOptions = 4, MeterTicks = 5,
              MeterStart = 6, MeterEnd = 7, MeterMin = 8, MeterMax = 9, MeterVariable = 10, MeterValue = 11;
// Linear bar graph
constexpr int BarWidth = 0, BarHeight = 1, BarColour = 2, BarTargetColour = 3, BarOptions = 4, BarTicks = 5,
              BarMin = 6, BarMax = 7, BarVariable = 8, BarValue = 9, BarTargetVariable = 10, BarTarget = 11;
// Arched bar graph
constexpr int ArcWidth = 0, ArcHeight = 1, ArcColour = 2, ArcTargetColour = 3, ArcOptions = 4, ArcStart = 5,
              ArcEnd = 6, ArcBarWidth = 7, ArcMin = 8, ArcMax = 9, ArcVariable = 10, ArcValue = 11,
              ArcTargetVariable = 12, ArcTarget = 13;
// Picture graphic (its pixels are the data)
constexpr int PicWidth = 0, PicActualWidth = 1, PicActualHeight = 2, PicFormat = 3, PicOptions = 4,
              PicTransparency = 5;
// Number variable, object pointer
constexpr int VariableValue = 0, PointerValue = 0;
// Font, line and fill attributes, input attributes
constexpr int FontColour = 0, FontSize = 1, FontType = 2, FontStyle = 3;
constexpr int LineColour = 0, LineThickness = 1, LineArt = 2;
constexpr int FillType = 0, FillColour = 1, FillPattern = 2;
constexpr int ValidationType = 0;
} // namespace A

struct Child
{
    quint16 id = NullId;
    qint16 x = 0;
    qint16 y = 0;
};

struct Object
{
    quint16 id = NullId;
    quint8 type = 0;
    // The fixed attributes in pool order (floats as their bits).
    QVector<quint32> attributes;
    // A string's value (the bytes as stored), an input attribute's characters.
    QByteArray text;
    QVector<Child> children;
    // Soft keys of a soft key mask, items of a list, objects of a key group.
    QVector<quint16> references;
    QVector<QPoint> points;
    // A picture's pixels, a macro's commands, any other variable part.
    QByteArray data;
    // Event and macro ID pairs.
    QVector<QPair<quint8, quint8>> macros;
    QVector<quint16> languages;

    quint32 at(int index) const { return index >= 0 && index < attributes.size() ? attributes[index] : 0; }
    float real(int index) const;
};

// What End of Object Pool answers: bytes 1 to 6 of ISO 11783-6's response.
struct Pool_error
{
    // Byte 1: bit 0 errors in the pool, bit 1 out of memory, bit 4 any other error.
    quint8 codes = 0;
    quint16 parent = NullId;
    quint16 object = NullId;
    // Byte 6: bit 0 method or attribute not supported, bit 1 unknown object reference,
    // bit 2 any other error, bit 3 pool deleted from volatile memory.
    quint8 pool_codes = 0;

    enum
    {
        Pool_has_errors = 0x01,
        Out_of_memory = 0x02,
        Not_supported = 0x01,
        Unknown_reference = 0x02,
        Other = 0x04
    };
    bool ok() const { return codes == 0; }
    static Pool_error fault(quint8 poolCodes, quint16 object, quint16 parent = NullId)
    {
        return Pool_error {Pool_has_errors, parent, object, poolCodes};
    }
};

class Object_pool
{
public:
    // Parses the bytes of one or more transfers and takes their objects in, an object of
    // an ID already held replacing the old one; the checks run over the pool as it would
    // be, and a pool with an error stays as it was.
    Pool_error add(const QByteArray &bytes);
    void clear() { m_objects.clear(); }

    bool isEmpty() const { return m_objects.isEmpty(); }
    int size() const { return m_objects.size(); }
    const Object *find(quint16 id) const;
    Object *find(quint16 id);
    const Object *find(quint16 id, quint8 type) const;
    // The working set object; null in an empty pool.
    const Object *working_set() const;
    const QMap<quint16, Object> &objects() const { return m_objects; }

    // The object a pointer, or a chain of pointers, ends at.
    const Object *resolve(quint16 id) const;

    // The value shown by an object with a value of its own or a variable's.
    quint32 number_value(const Object &object) const;
    QByteArray string_value(const Object &object) const;

    // --- What the change commands do; each answers ISO 11783-6's error bits of its
    // response (0 for done).
    quint8 set_hidden(quint16 id, bool hidden);
    quint8 set_enabled(quint16 id, bool enabled);
    // A number variable, an input or output number, list, boolean, meter or bar graph,
    // or an object pointer.
    quint8 set_number(quint16 id, quint32 value);
    // Bit 1: too long for the object.
    quint8 set_string(quint16 id, const QByteArray &value);
    // AID 1 up: the attributes a command may change, in the standard's numbering.
    quint8 set_attribute(quint16 id, quint8 aid, quint32 value);
    quint8 set_size(quint16 id, quint16 width, quint16 height);
    quint8 set_background(quint16 id, quint8 colour);
    quint8 move_child(quint16 parent, quint16 child, int dx, int dy, bool absolute);
    quint8 set_list_item(quint16 list, quint8 index, quint16 item);
    quint8 set_font(quint16 id, quint8 colour, quint8 size, quint8 type, quint8 style);
    quint8 set_line(quint16 id, quint8 colour, quint8 width, quint16 art);
    quint8 set_fill(quint16 id, quint8 type, quint8 colour, quint16 pattern);
    quint8 set_soft_key_mask(quint16 mask, quint16 softKeys);

    // Decodes a picture graphic's pixels to palette indices, actual width x height;
    // empty when they do not make the picture.
    static QByteArray picture_pixels(const Object &object);

private:
    Pool_error check(const QMap<quint16, Object> &objects) const;

    QMap<quint16, Object> m_objects;
};

// Parses one object at the start of the bytes: the bytes it took, 0 when damaged
// (unknown type or too short), with the object's ID in the error when it was read.
int Parse_object(const char *bytes, int size, Object &object, Pool_error &error);

} // namespace Iso::VT

#endif
