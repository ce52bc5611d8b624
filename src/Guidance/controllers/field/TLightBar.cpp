#include "TLightBar.h"

#include "FeatureQueries.h"
#include "TConfigManager.h"
#include "TSerialPort.h"

#include <QColor>
#include <QRecursiveMutex>

namespace {

constexpr EParamID DevicePathParam = EParamID(12737);
constexpr EFeature ExternalLightbarFeature = EFeature(65);
constexpr int Baud = 115200;

constexpr unsigned char PaletteCommand = 0x01;
constexpr unsigned char PatternCommand = 0x02;
constexpr unsigned char BrightnessCommand = 0x03;

// The device shows low levels much brighter than they are asked for, so levels below 60
// go through this table, one entry per step of 5.
constexpr int DimmedLevelsBelow = 60;
constexpr unsigned char DimmedLevels[] = {2, 3, 5, 7, 8, 13, 17, 22, 26, 31, 37, 44};

const QVector<unsigned char> &DefaultCodes()
{
    using C = TLightBar::EColour;
    static const QVector<unsigned char> codes {C::Red,    C::Red,    C::Red,    C::Red,    C::Yellow,
                                               C::Yellow, C::Yellow, C::Green,  C::Green,  C::Blue,
                                               C::Green,  C::Green,  C::Yellow, C::Yellow, C::Yellow,
                                               C::Red,    C::Red,    C::Red,    C::Red};
    return codes;
}

QString DevicePath()
{
    return ConfigManager ? ConfigManager->GetParam(DevicePathParam).toString() : QString();
}

} // namespace

TLightBar::TLightBar(QObject *parent)
    : QObject(parent)
    , m_mutex(new QRecursiveMutex)
    // Closing drains the line: the closing flush would otherwise discard the all-off
    // frame the destructor has just written, and leave the last pattern lit.
    , m_port(new TSerialPort(false, true))
    , m_enabled(true)
{
    // The port lives in this thread, so it is open (or has failed) on return.
    m_port->open(DevicePath(), Baud);
    m_codes = DefaultCodes();
    TurnOnLEDS(0);
    m_enabled = IsFeatureEnabled(ExternalLightbarFeature);
}

TLightBar::~TLightBar()
{
    // Never leave the LEDs showing a stale guidance pattern.
    m_enabled = true;
    TurnOnLEDS(0);
    m_enabled = false;
    delete m_port;
    delete m_mutex;
}

void TLightBar::SetLEDColours(const QVector<unsigned char> &codes)
{
    if (codes.size() < LEDCount)
        return;
    m_codes = codes.mid(0, LEDCount);
}

void TLightBar::SetPaletteColour(unsigned char index, const QColor &colour)
{
    if (index > 15)
        return;
    QByteArray payload;
    payload.append(char(index << 4));
    payload.append(char(colour.red()));
    payload.append(char(colour.green()));
    payload.append(char(colour.blue()));
    SendFrame(PaletteCommand, payload);
}

void TLightBar::SetEnabled(bool enabled)
{
    QMutexLocker lock(m_mutex);
    if (enabled == m_enabled)
        return;
    if (!enabled)
        TurnOnLEDS(0);
    m_enabled = enabled;
}

void TLightBar::SetBrightness(double value)
{
    int level = qMin(int(value), 100);
    if (level < DimmedLevelsBelow)
        level = DimmedLevels[qMax(level, 0) / 5];
    SendFrame(BrightnessCommand, QByteArray(1, char(level)));
}

void TLightBar::TurnOnLEDS(unsigned int ledMask)
{
    QMutexLocker lock(m_mutex);
    if (!m_enabled)
        return;
    unsigned char lit[LEDCount];
    for (int i = 0; i < LEDCount; ++i)
        lit[i] = (ledMask >> (LEDCount - 1 - i)) & 1U ? m_codes[i] : 0;
    // Two LEDs to a byte, the even one in the low nibble; the last LED has a byte alone.
    QByteArray payload(10, '\0');
    for (int i = 0; i < LEDCount; ++i)
        payload[i / 2] = char(payload[i / 2] | ((lit[i] & 0x0F) << (i % 2 ? 4 : 0)));
    SendFrame(PatternCommand, payload);
}

void TLightBar::SendFrame(unsigned char command, const QByteArray &payload)
{
    QByteArray frame("\x18\xEF\x78\x59", 4);
    frame.append(char(command));
    frame.append(char(payload.size()));
    frame.append(payload);
    unsigned int sum = 0;
    for (char byte : qAsConst(frame))
        sum += static_cast<unsigned char>(byte);
    frame.append(char(sum & 0xFF));
    // A short or failed write loses the frame; the next update sends a fresh one.
    m_port->Write(frame.constData(), frame.size());
}
