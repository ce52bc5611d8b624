#ifndef TLIGHTBAR_H
#define TLIGHTBAR_H

#include <QObject>

// The external LED light bar that some consoles carry: 19 LEDs showing which side of
// the guidance line the vehicle is on, with a brightness that follows the display.
class TLightBar : public QObject
{
    Q_OBJECT

public:
    explicit TLightBar(QObject *parent = nullptr);

public slots:
    void SetEnabled(bool enabled);
    void SetBrightness(double value);
    void TurnOnLEDS(unsigned int ledMask);
};

#endif
