#include "TConsoleCharacteristics.h"

#include "ScreenGlobals.h"
#include "TCheckedSettings.h"
#include "TSystemSettings.h"

namespace {

// What "Console.ini" on the internal drive says of the console under Console/<key>; the
// fallback without a drive or an answer.
bool ConsoleFlag(const char *key, bool fallback)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty())
        return fallback;
    const TCheckedSettings console(drive + QStringLiteral("Console.ini"));
    return console.value(QStringLiteral("Console/") + QLatin1String(key), fallback).toBool();
}

} // namespace

TConsoleCharacteristics::TConsoleCharacteristics()
{
    switch (SCREEN_HEIGHT) {
    case 272: m_ConsoleType = ConsoleTamsel; break;
    case 600: m_ConsoleType = ConsoleOrla; break;
    case 768: m_ConsoleType = ConsoleVanta; break;
    default: m_ConsoleType = ConsoleUnknown; break;
    }
}

QString TConsoleCharacteristics::GetConsoleString() const
{
    static const char *const models[] = {"Console", "Tamsel", "Orla", "Vanta"};
    return QStringLiteral("%1 %2x%3").arg(QLatin1String(models[m_ConsoleType])).arg(SCREEN_WIDTH).arg(SCREEN_HEIGHT);
}

bool TConsoleCharacteristics::HasOffscreenButtons() const
{
    // The small panel leaves no room for on-screen power and brightness buttons.
    return m_ConsoleType == ConsoleTamsel;
}

QString TConsoleCharacteristics::GetComPortName(int port) const
{
    if (port < 1)
        return QString();
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

bool TConsoleCharacteristics::HasLightbar() const
{
    return ConsoleFlag("Lightbar", false);
}

bool TConsoleCharacteristics::SupportsDiagnostics() const
{
    return ConsoleFlag("Diagnostics", true);
}

bool TConsoleCharacteristics::SupportsBootUpgrading() const
{
    return ConsoleFlag("BootUpgrading", false);
}

bool TConsoleCharacteristics::SupportsWAVAudio() const
{
    return ConsoleFlag("WAVAudio", true);
}

bool TConsoleCharacteristics::TouchScreenRequiresCalibration() const
{
    return ConsoleFlag("TouchCalibration", false);
}

// Every console numbers its connectors the same way: receiver, output, implement link.
int TConsoleCharacteristics::GetDefaultGPSInputComPort() const
{
    return 1;
}

int TConsoleCharacteristics::GetDefaultGPSOutputComPort() const
{
    return 2;
}

int TConsoleCharacteristics::GetDefaultKINLETSComPort() const
{
    return 3;
}
