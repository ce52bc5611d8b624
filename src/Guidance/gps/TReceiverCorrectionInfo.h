#ifndef TRECEIVERCORRECTIONINFO_H
#define TRECEIVERCORRECTIONINFO_H

#include <QString>
#include <QtGlobal>

// The receiver's L-band correction-service state as it last reported it. The steering
// controller's library fills the same record through its receiver interface, so the
// fields keep this order.
struct TReceiverCorrectionInfo
{
    qint32 subscriptionId = 0;
    QString vbsExpiry;
    QString xpExpiry;
    QString g2Expiry;
    QString hpExpiry;
    // The tuned beam channel.
    QString regionCode;
    QString serviceId;
    float signalQuality = 0.0f;
    qint32 actualFrequency = 0;  // Hz
    qint32 nominalFrequency = 0; // Hz
    // Version of the receiver's VBS correction engine.
    QString vbsVersion;
    QString hpVersion;
    // Bit 0 VBS allowed, bit 1 XP allowed, bit 2 HP allowed, bit 3 GLONASS in use.
    quint32 flags = 0;
};

// A text handle is 4 bytes only on the console's own 32-bit target.
#if QT_POINTER_SIZE == 4
static_assert(sizeof(TReceiverCorrectionInfo) == 52, "the record is laid out as the steering library expects");
#endif

#endif
