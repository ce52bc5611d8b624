#ifndef VTPOOLSAMPLE_H
#define VTPOOLSAMPLE_H

#include <QByteArray>
#include <QVector>

// Object pools of ISO 11783-6 (version 4) as an implement's working set uploads them,
// written here byte by byte from the standard's object tables, independently of the
// terminal's parser.
namespace VtPoolSample {

// One object: its ID, type and attributes, little-endian.
class Object
{
public:
    Object(quint16 id, quint8 type);
    Object &U8(quint32 value);
    Object &U16(quint32 value);
    Object &U32(quint32 value);
    Object &F32(float value);
    Object &Bytes(const QByteArray &bytes);
    // A count of one byte and the children (ID, x, y) after it.
    struct Child
    {
        quint16 id;
        qint16 x;
        qint16 y;
    };
    QByteArray Encoded() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QByteArray Children(const QVector<Object::Child> &children);

// The IDs of the sample working set's objects.
enum Id : quint16
{
    WorkingSet = 0,
    Mask = 1000,
    OtherMask = 1001,
    Alarm = 1002,
    SoftKeys = 2000,
    KeyPlus = 2001,
    KeyAlarm = 2002,
    KeyMask = 2003,
    Button = 3000,
    RateNumber = 4000,
    RateBar = 4001,
    ArchedBar = 4002,
    Meter = 4003,
    Title = 4010,
    PlusLabel = 4011,
    AlarmLabel = 4012,
    MaskLabel = 4013,
    ButtonLabel = 4014,
    AlarmText = 4015,
    Designator = 4016,
    RateInput = 4020,
    NameInput = 4021,
    BoomSwitch = 4022,
    ModeList = 4023,
    ModeItemA = 4024,
    ModeItemB = 4025,
    StatusList = 4026,
    Frame = 4030,
    Divider = 4031,
    Lamp = 4032,
    Arrow = 4033,
    Logo = 4040,
    RunLengthLogo = 4041,
    Group = 4050,
    Pointer = 4051,
    RateVariable = 9000,
    NameVariable = 9001,
    SmallFont = 9100,
    LargeFont = 9101,
    BlackLine = 9200,
    GreenFill = 9201,
    Letters = 9300,
    KeyMacro = 7
};

// The rate shown at first (raw value of RateVariable) and its bar's range.
constexpr quint32 FirstRate = 250;
constexpr quint32 RateMaximum = 1000;
// Colours (ISO 11783-6 colour table): the mask's white, the bar's green, the button's
// red, the soft keys' blue.
constexpr quint8 MaskColour = 1;
constexpr quint8 BarColour = 2;
constexpr quint8 ButtonColour = 12;
constexpr quint8 KeyColour = 9;
// Where they are drawn on the 480-pixel mask.
constexpr int BarX = 20, BarY = 120, BarWidth = 200, BarHeight = 40;
constexpr int ButtonX = 300, ButtonY = 300, ButtonWidth = 120, ButtonHeight = 60;
constexpr int NumberX = 20, NumberY = 60, NumberWidth = 200, NumberHeight = 40;

// About 40 objects of every type the terminal draws: two data masks, an alarm mask,
// soft keys, a button, inputs of each kind, outputs, shapes, graphs, pictures raw and
// run-length encoded, variables, attributes, a pointer and a macro. Pressing KeyAlarm
// runs KeyMacro, which shows the alarm mask.
QByteArray Pool();

} // namespace VtPoolSample

#endif
