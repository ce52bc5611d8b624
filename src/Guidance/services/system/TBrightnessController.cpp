#include "TBrightnessController.h"

TBrightnessController::TBrightnessController(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<TBrightnessController::Mode>("TBrightnessController::Mode");
}

QString TBrightnessController::GetModeName(int mode)
{
    switch (mode) {
    case Auto:
        return tr("Auto");
    case DayMode:
        return tr("Day Mode");
    case NightMode:
        return tr("Night Mode");
    case Manual:
        return tr("Manual");
    default:
        return QString();
    }
}

// No backlight is driven yet, so the keys change nothing.
void TBrightnessController::increaseBrightness(double)
{
}

void TBrightnessController::decreaseBrightness(double)
{
}

void TBrightnessController::cycleBrightnessMode()
{
}
