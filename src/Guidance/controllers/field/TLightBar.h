#ifndef TLIGHTBAR_H
#define TLIGHTBAR_H

#include <QObject>
#include <QVector>

class QColor;
class QRecursiveMutex;
class TSerialPort;

// The external LED light bar that some consoles carry: 19 LEDs showing which side of
// the guidance line the vehicle is on, with a brightness that follows the display.
// It only writes to the device, one frame per write; a device that is missing or fails
// loses the frames without complaint beyond what the port prints.
class TLightBar : public QObject
{
    Q_OBJECT

public:
    static constexpr int LEDCount = 19;
    // Codes into the light bar's palette; 8 to 15 are black until set otherwise.
    enum EColour : unsigned char { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

    explicit TLightBar(QObject *parent = nullptr);
    ~TLightBar() override;

    // The first 19 codes replace the LEDs' colour codes, used from the next pattern on;
    // fewer than 19 are ignored.
    void SetLEDColours(const QVector<unsigned char> &codes);
    // Sets one of the 16 palette entries on the device; a larger index sends nothing.
    void SetPaletteColour(unsigned char index, const QColor &colour);

public slots:
    // Switching off darkens the LEDs first; switching on waits for the next mask.
    void SetEnabled(bool enabled);
    // A brightness in percent; sent whether the LEDs are enabled or not.
    void SetBrightness(double value);
    // Bit (18 - i) lights LED i in its colour; higher bits are ignored.
    void TurnOnLEDS(unsigned int ledMask);

private:
    void SendFrame(unsigned char command, const QByteArray &payload);

    QRecursiveMutex *m_mutex;
    TSerialPort *m_port;
    QVector<unsigned char> m_codes;
    bool m_enabled;
};

#endif
