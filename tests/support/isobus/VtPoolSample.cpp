/*
 * Serialises a complete sample object pool for a virtual terminal into one byte array. Object
 * appends each field to its own buffer through chained calls, so the order of the calls is the
 * byte layout of the object. Children packs placed references to other objects, Text and Key wrap
 * two kinds of object that recur, and Pool joins the encoded results end to end. Counts written as
 * literals are not checked against the entries that follow them, so both must be changed together.
 */
#include "VtPoolSample.h"

#include <cstring>

namespace VtPoolSample {

// Writes the three-byte header that starts an object: ID 1000 (0x03E8) with type 1 becomes E8 03
// 01. The attributes must follow in the order their type prescribes.
Object::Object(quint16 id, quint8 type)
{
    U16(id);
    U8(type);
}

Object &Object::U8(quint32 value)
{
    // Higher bits are dropped without notice, so a value above 255 wraps: 256 is written as 00.
    m_bytes.append(char(value & 0xFF));
    return *this;
}

Object &Object::U16(quint32 value)
{
    // The low byte goes first. U8 masks both parts, so bits above the sixteenth are lost: 1002
    // (0x03EA) gives EA 03.
    return U8(value).U8(value >> 8);
}

Object &Object::U32(quint32 value)
{
    // The low half goes first, which with U16 makes all four bytes little-endian whatever the
    // host's byte order: 250 gives FA 00 00 00.
    return U16(value & 0xFFFF).U16(value >> 16);
}

Object &Object::F32(float value)
{
    quint32 bits;
    // Copies the bit pattern, as a cast would convert the number instead (0.1f would become 0).
    // U32 then fixes the byte order: 0.1f is 0x3DCCCCCD and is written CD CC CC 3D.
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

Object &Object::Bytes(const QByteArray &bytes)
{
    m_bytes.append(bytes);
    return *this;
}

// Six bytes a child and no count: the caller writes the count earlier, since other fields such as
// the macro count may stand between it and the list. An empty list gives no bytes.
QByteArray Children(const QVector<Object::Child> &children)
{
    QByteArray bytes;
    for (const Object::Child &child : children) {
        // A throwaway object lends its encoding of the ID; left(2) cuts off the type byte, which a
        // reference does not carry.
        Object entry(child.id, 0);
        bytes += entry.Encoded().left(2);
        // Masking the promoted value keeps the two's complement form, so a negative position
        // survives: -2 is written FE FF, and 260 (0x0104) is written 04 01.
        bytes += char(child.x & 0xFF);
        bytes += char((child.x >> 8) & 0xFF);
        bytes += char(child.y & 0xFF);
        bytes += char((child.y >> 8) & 0xFF);
    }
    return bytes;
}

namespace {

// The null object ID, for a reference that names nothing, such as a missing variable or fill.
constexpr quint16 None = 0xFFFF;

// An output string: width, height, background, font, options, variable, justification,
// then its text.
QByteArray Text(quint16 id, int width, int height, const QByteArray &text, quint8 background = MaskColour,
                quint8 options = 0x01, quint16 font = SmallFont)
{
    // With no variable named, the terminal shows the text held here. The length field is taken
    // from the text itself, so it cannot drift from it; the last zero is the macro count.
    return Object(id, 11)
        .U16(width)
        .U16(height)
        .U8(background)
        .U16(font)
        .U8(options)
        .U16(None)
        .U8(0)
        .U16(text.size())
        .Bytes(text)
        .U8(0)
        .Encoded();
}

QByteArray Key(quint16 id, quint8 code, quint16 label, const QByteArray &macros = QByteArray())
{
    // A macro reference is two bytes, the event and then the macro's ID, so the count is half the
    // size: none for the default, one for KeyAlarm. The label's count is fixed at 1, and the macro
    // bytes must come after the label.
    return Object(id, 5)
        .U8(KeyColour)
        .U8(code)
        .U8(1)
        .U8(macros.size() / 2)
        .Bytes(Children({{label, 4, 30}}))
        .Bytes(macros)
        .Encoded();
}

} // namespace

// Objects follow one another without separators, so a reader finds the next one only from the type
// and counts of the current one. One wrong count therefore misreads everything after it.
// References are by ID and may point forward, as the working set's do to the mask.
QByteArray Pool()
{
    QByteArray pool;
    // Working set: background, selectable, active mask, its designator, no macros, one
    // language ("en").
    pool += Object(WorkingSet, 0)
                .U8(MaskColour)
                .U8(1)
                .U16(Mask)
                .U8(1)
                .U8(0)
                .U8(1)
                .Bytes(Children({{Designator, 0, 0}}))
                .Bytes("en")
                .Encoded();
    pool += Text(Designator, 80, 40, "Sprayer", 14, 0x00);

    // Data mask: background, soft keys, its objects.
    pool += Object(Mask, 1)
                .U8(MaskColour)
                .U16(SoftKeys)
                .U8(15)
                .U8(0)
                .Bytes(Children({{Title, 20, 10},
                                 {RateNumber, NumberX, NumberY},
                                 {RateBar, BarX, BarY},
                                 {ArchedBar, 260, 20},
                                 {Meter, 380, 20},
                                 {Button, ButtonX, ButtonY},
                                 {RateInput, 20, 200},
                                 {NameInput, 20, 250},
                                 {BoomSwitch, 240, 200},
                                 {ModeList, 300, 200},
                                 {Group, 20, 300},
                                 {Divider, 0, 180},
                                 {Arrow, 240, 380},
                                 {Logo, 400, 400},
                                 {RunLengthLogo, 440, 400}}))
                .Encoded();
    // Shares its soft keys with the first data mask, and its MaskLabel with the third soft key, so
    // a change to that label shows in both places.
    pool += Object(OtherMask, 1)
                .U8(3)
                .U16(SoftKeys)
                .U8(2)
                .U8(0)
                .Bytes(Children({{MaskLabel, 10, 10}, {StatusList, 10, 100}}))
                .Encoded();
    // Alarm mask: background, soft keys, priority high, acoustic signal medium.
    pool += Object(Alarm, 2)
                .U8(12)
                .U16(None)
                .U8(0)
                .U8(1)
                .U8(1)
                .U8(0)
                .Bytes(Children({{AlarmText, 40, 200}}))
                .Encoded();

    // Soft key mask with three keys; the alarm key shows the alarm mask by a macro run
    // on its release (event 25).
    pool += Object(SoftKeys, 4)
                .U8(8)
                .U8(3)
                .U8(0)
                .U16(KeyPlus)
                .U16(KeyAlarm)
                .U16(KeyMask)
                .Encoded();
    pool += Key(KeyPlus, 1, PlusLabel);
    // The ID is cast to one byte here, so KeyMacro must stay below 256. The macro's command spells
    // the alarm mask's ID out as EA 03 (1002), so it has to be changed by hand if Alarm changes.
    pool += Key(KeyAlarm, 2, AlarmLabel, QByteArray::fromHex("19") + char(KeyMacro));
    pool += Key(KeyMask, 3, MaskLabel);
    pool += Text(PlusLabel, 72, 20, "Plus", KeyColour);
    pool += Text(AlarmLabel, 72, 20, "Alarm", KeyColour);
    pool += Text(MaskLabel, 72, 20, "Mask", KeyColour);
    // Change Active Mask (working set 0 to the alarm mask) as the macro's command.
    pool += Object(KeyMacro, 28)
                .U16(8)
                .Bytes(QByteArray::fromHex("AD0000") + QByteArray::fromRawData("\xEA\x03", 2) + QByteArray::fromHex("FFFFFF"))
                .Encoded();

    // Button: width, height, background, border, key code, options, its label.
    pool += Object(Button, 6)
                .U16(ButtonWidth)
                .U16(ButtonHeight)
                .U8(ButtonColour)
                .U8(0)
                .U8(10)
                .U8(0)
                .U8(1)
                .U8(0)
                .Bytes(Children({{ButtonLabel, 10, 16}}))
                .Encoded();
    // Placed at 10, 16 in the button, it ends at 110 of 120 pixels across and 40 of 60 down, and
    // so stays inside.
    pool += Text(ButtonLabel, 100, 24, "Start", ButtonColour);
    pool += Text(Title, 400, 40, "Field sprayer", MaskColour, 0x01, LargeFont);
    // Background 12 repeats the alarm mask's own.
    pool += Text(AlarmText, 400, 40, "Tank empty", 12, 0x01, LargeFont);

    // Output number of the rate variable: offset 0, scale 0.1, one decimal.
    pool += Object(RateNumber, 12)
                .U16(NumberWidth)
                .U16(NumberHeight)
                .U8(MaskColour)
                .U16(LargeFont)
                .U8(0)
                .U16(RateVariable)
                .U32(0)
                .U32(0)
                .F32(0.1f)
                .U8(1)
                .U8(0)
                .U8(0)
                .U8(0)
                .Encoded();
    // One variable feeds the number, the bar, the arched bar, the meter and the number input, so a
    // new value moves them all. At first 250 reads as 25.0 after the scale of 0.1, and fills a
    // quarter of a graph that runs to 1000.
    pool += Object(RateVariable, 21).U32(FirstRate).Encoded();
    // Linear bar graph of the rate: filled, horizontal, growing right, with a border.
    pool += Object(RateBar, 18)
                .U16(BarWidth)
                .U16(BarHeight)
                .U8(BarColour)
                .U8(0)
                .U8(0x31)
                .U8(0)
                .U16(0)
                .U16(RateMaximum)
                .U16(RateVariable)
                .U16(0)
                .U16(None)
                .U16(0)
                .U8(0)
                .Encoded();
    // The zero after RateVariable is the object's own value, which counts only when no variable is
    // named. None and the zero after it do the same for the target: no variable, target value 0.
    pool += Object(ArchedBar, 19)
                .U16(100)
                .U16(100)
                .U8(4)
                .U8(0)
                .U8(0x01)
                .U8(0)
                .U8(90)
                .U16(10)
                .U16(0)
                .U16(RateMaximum)
                .U16(RateVariable)
                .U16(0)
                .U16(None)
                .U16(0)
                .U8(0)
                .Encoded();
    // A single size field, as a meter is square. Its range takes 16 bits, where the number input
    // below needs 32 for each limit.
    pool += Object(Meter, 17)
                .U16(80)
                .U8(0)
                .U8(0)
                .U8(8)
                .U8(0x07)
                .U8(5)
                .U8(0)
                .U8(90)
                .U16(0)
                .U16(RateMaximum)
                .U16(RateVariable)
                .U16(0)
                .U8(0)
                .Encoded();

    // Inputs: a number (min 0, max 1000) in the rate variable, a string, a boolean, a
    // list of two items.
    pool += Object(RateInput, 9)
                .U16(120)
                .U16(30)
                .U8(7)
                .U16(SmallFont)
                .U8(0)
                .U16(RateVariable)
                .U32(0)
                .U32(0)
                .U32(RateMaximum)
                .U32(0)
                .F32(0.1f)
                .U8(1)
                .U8(0)
                .U8(0)
                .U8(1)
                .U8(0)
                .Encoded();
    // The length 8 includes the trailing space of "Field 1 ". NameVariable is named, so its text
    // is what shows, not this one.
    pool += Object(NameInput, 8)
                .U16(160)
                .U16(30)
                .U8(7)
                .U16(SmallFont)
                .U16(Letters)
                .U8(0)
                .U16(NameVariable)
                .U8(0)
                .U8(8)
                .Bytes("Field 1 ")
                .U8(1)
                .U8(0)
                .Encoded();
    // The length takes two bytes here but one in the input string above; both are 8 and must match
    // their text.
    pool += Object(NameVariable, 22).U16(8).Bytes("North 12").Encoded();
    // The characters NameInput refers to for checking its entry; 12 counts the space among them.
    pool += Object(Letters, 26).U8(0).U8(12).Bytes("ABCNORTH 012").U8(0).Encoded();
    // No variable is named, so the state is the value held here, 1 at first.
    pool += Object(BoomSwitch, 7)
                .U8(MaskColour)
                .U16(30)
                .U16(SmallFont)
                .U16(None)
                .U8(1)
                .U8(1)
                .U8(0)
                .Encoded();
    // The value is an index into the items: 0 selects ModeItemA, "Auto". The item IDs come after
    // the macro count and carry no positions, so Children does not fit here.
    pool += Object(ModeList, 10)
                .U16(120)
                .U16(30)
                .U16(None)
                .U8(0)
                .U8(2)
                .U8(1)
                .U8(0)
                .U16(ModeItemA)
                .U16(ModeItemB)
                .Encoded();
    pool += Text(ModeItemA, 120, 30, "Auto");
    pool += Text(ModeItemB, 120, 30, "Manual");
    // Reuses the input list's items with index 1, "Manual". An output list has no options byte, so
    // it is one byte shorter before its items than the input list.
    pool += Object(StatusList, 37)
                .U16(120)
                .U16(30)
                .U16(None)
                .U8(1)
                .U8(2)
                .U8(0)
                .U16(ModeItemA)
                .U16(ModeItemB)
                .Encoded();

    // A container with a rectangle, an ellipse and a pointer to the lamp.
    pool += Object(Group, 3)
                .U16(200)
                .U16(100)
                .U8(0)
                .U8(3)
                .U8(0)
                .Bytes(Children({{Frame, 0, 0}, {Lamp, 10, 10}, {Pointer, 60, 10}}))
                .Encoded();
    // As large as the container that holds it, with no fill.
    pool += Object(Frame, 14).U16(BlackLine).U16(200).U16(100).U8(0).U16(None).U8(0).Encoded();
    // Drawn twice in the container: directly at 10, 10 and through the pointer at 60, 10, so the
    // two 40-pixel copies stand 10 pixels apart.
    pool += Object(Lamp, 15)
                .U16(BlackLine)
                .U16(40)
                .U16(40)
                .U8(0)
                .U8(0)
                .U8(0)
                .U16(GreenFill)
                .U8(0)
                .Encoded();
    // The whole object is five bytes, since a pointer ends with its target and has no macro count.
    pool += Object(Pointer, 27).U16(Lamp).Encoded();
    // Height 0 makes a level line, 480 pixels long, across the full width of the mask.
    pool += Object(Divider, 13).U16(BlackLine).U16(480).U16(0).U8(0).U8(0).Encoded();
    // Three points follow the macro count: 0, 40 then 20, 0 then 40, 40. As y grows downwards,
    // this is a triangle pointing up.
    pool += Object(Arrow, 16)
                .U16(40)
                .U16(40)
                .U16(BlackLine)
                .U16(GreenFill)
                .U8(0)
                .U8(3)
                .U8(0)
                .U16(0)
                .U16(40)
                .U16(20)
                .U16(0)
                .U16(40)
                .U16(40)
                .Encoded();

    // Pictures: 8 x 2 monochrome raw, and 4 x 4 of 256 colours run-length encoded.
    pool += Object(Logo, 20)
                .U16(32)
                .U16(8)
                .U16(2)
                .U8(0)
                .U8(0)
                .U8(0)
                .U32(2)
                .U8(0)
                .Bytes(QByteArray::fromHex("F00F"))
                .Encoded();
    // The 32-bit field is the size of the encoded data, 4 bytes, not the 16 pixels it unpacks to.
    // Drawn 16 wide from 4 columns, the picture is scaled up four times.
    pool += Object(RunLengthLogo, 20)
                .U16(16)
                .U16(4)
                .U16(4)
                .U8(2)
                .U8(0x04)
                .U8(0)
                .U32(4)
                .U8(0)
                .Bytes(QByteArray::fromHex("080C080E"))
                .Encoded();

    // Attributes: fonts 8 x 12 and 16 x 24, a black line, a green fill.
    pool += Object(SmallFont, 23).U8(0).U8(2).U8(0).U8(0).U8(0).Encoded();
    pool += Object(LargeFont, 23).U8(0).U8(5).U8(0).U8(0).U8(0).Encoded();
    // Here 0xFFFF is a line pattern with every bit set, an unbroken line, and not the null ID.
    pool += Object(BlackLine, 24).U8(0).U8(1).U16(0xFFFF).U8(0).Encoded();
    // Fills with the colour given, so the pattern reference stays empty. The lamp and the arrow
    // both use it.
    pool += Object(GreenFill, 25).U8(2).U8(BarColour).U16(None).U8(0).Encoded();
    return pool;
}

} // namespace VtPoolSample
