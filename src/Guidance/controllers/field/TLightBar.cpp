#include "TLightBar.h"

TLightBar::TLightBar(QObject *parent)
    : QObject(parent)
{
}

// The light bar's serial line is not driven yet: nothing reaches the device.
void TLightBar::SetEnabled(bool)
{
}

void TLightBar::SetBrightness(double)
{
}

void TLightBar::TurnOnLEDS(unsigned int)
{
}
