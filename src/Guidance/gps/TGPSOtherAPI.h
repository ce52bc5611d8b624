#ifndef TGPSOTHERAPI_H
#define TGPSOTHERAPI_H

#include "TGPSAPI.h"

#include <QObject>

// Any receiver the console does not drive itself: it only sends NMEA, so every
// operation keeps the plain body and the correction set-up does nothing.
class TGPSOtherAPI : public QObject, public TGPSAPI
{
    Q_OBJECT

public:
    void SetupSBAS(const TCorrectionSettings &settings) override;
};

#endif
