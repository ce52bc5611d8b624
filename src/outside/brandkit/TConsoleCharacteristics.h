#ifndef TCONSOLECHARACTERISTICS_H
#define TCONSOLECHARACTERISTICS_H

#include <QString>

// The hardware of the console the program runs on, told apart by its panel height.
class TConsoleCharacteristics
{
public:
    enum EConsoleType
    {
        ConsoleUnknown = 0,
        ConsoleTamsel = 1,
        ConsoleOrla = 2,
        ConsoleVanta = 3,
    };

    TConsoleCharacteristics();

    int GetConsoleType() const { return m_ConsoleType; }

    // Identification text of the console: model and panel size.
    QString GetConsoleString() const;

    // Whether the console has buttons beside its panel.
    bool HasOffscreenButtons() const;

    // The serial device of COM port number port (1 is the first); empty for a number
    // below 1. The ports resolve the path when they open it.
    QString GetComPortName(int port) const;
    // Whether a light bar is fitted: "Console.ini" on the internal drive says so as
    // Console/Lightbar (none when it says nothing).
    bool HasLightbar() const;
    // Whether the console reports its own health (temperature, supply and battery
    // voltage, touch sensitivity): "Console.ini" may say no as Console/Diagnostics.
    bool SupportsDiagnostics() const;
    // Whether the console upgrades its own software while it boots, so that the program
    // need not start an upgrade: "Console.ini" may say so as Console/BootUpgrading.
    bool SupportsBootUpgrading() const;
    // Whether the console plays WAV sounds, such as its button clicks ("Console.ini"
    // may say no as Console/WAVAudio), and whether its resistive touch panel needs
    // calibrating now and then (Console/TouchCalibration, none when it says nothing).
    bool SupportsWAVAudio() const;
    bool TouchScreenRequiresCalibration() const;
    // The COM port numbers the console's connectors are wired to when nobody chose
    // others: the receiver's input, the position output and the KINLETS link.
    int GetDefaultGPSInputComPort() const;
    int GetDefaultGPSOutputComPort() const;
    int GetDefaultKINLETSComPort() const;

    // The CAN device names of the ISO bus and of the makers' own ECU bus.
    QString GetISOECUBusNameDefault() const { return m_ISOBusName; }
    QString GetNonISOECUBusNameDefault() const { return m_NonISOBusName; }
    void SetBusNameDefaults(const QString &isoBus, const QString &nonIsoBus)
    {
        m_ISOBusName = isoBus;
        m_NonISOBusName = nonIsoBus;
    }

private:
    int m_ConsoleType;
    QString m_ISOBusName = QStringLiteral("can0");
    QString m_NonISOBusName = QStringLiteral("can1");
};

#endif
