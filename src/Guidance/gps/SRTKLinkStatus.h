#ifndef SRTKLINKSTATUS_H
#define SRTKLINKSTATUS_H

#include <QByteArray>
#include <QtGlobal>

// One RTK correction link as the receiver reports it. The steering controller's library
// fills the same record, so the fields keep this order and their sizes.
struct SRTKLinkInfo
{
    char reserved = '-';
    // 'C', 'J', 'R', 'T' or another character.
    char rtkMode = '-';
    // Latin-1; "-----" while the link has no data.
    QByteArray stationId = QByteArrayLiteral("-----");
    qint32 secondsSinceLastMessage = 999;
    qint32 messagesReceived = 0;
    qint32 messagesCorrupt = 0;
    qint32 unused = 0;
    double linkQuality = 0.0; // percent
    // Metres; below 0 when not known.
    double distance = 0.0;
};

// The state of the receiver's five RTK correction links.
struct SRTKLinkStatus
{
    static constexpr int LinkCount = 5;

    qint32 state = 0;
    qint32 unused = 0;
    SRTKLinkInfo links[LinkCount];

    // Every link back to "no data"; the words not read stay.
    void Reset()
    {
        state = 0;
        for (SRTKLinkInfo &link : links) {
            link.reserved = '-';
            link.rtkMode = '-';
            link.stationId = QByteArrayLiteral("-----");
            link.secondsSinceLastMessage = 999;
            link.messagesReceived = 0;
            link.messagesCorrupt = 0;
            link.linkQuality = 0.0;
            link.distance = 0.0;
        }
    }
};

// A text handle is 4 bytes only on the console's own 32-bit target.
#if QT_POINTER_SIZE == 4
static_assert(sizeof(SRTKLinkInfo) == 40, "the link record is laid out as the steering library expects");
static_assert(sizeof(SRTKLinkStatus) == 208, "the link status is laid out as the steering library expects");
#endif

#endif
