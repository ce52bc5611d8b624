#ifndef COORDINATORMESSAGE_H
#define COORDINATORMESSAGE_H

#include <QtGlobal>

class TQueue;

// One message of a coordinator queue, in the host's byte order: the message family,
// the message within it and an optional payload copied verbatim.
struct CoordinatorMessage
{
    // Payloads of this size or more are refused before the queue is asked.
    static constexpr int MaxPayload = 100;
    // Domain and type in front of the payload.
    static constexpr int HeaderSize = 4;

    quint16 messageDomain = 0;
    quint16 messageType = 0;
    char payload[MaxPayload] = {};

    // The first and the second 16-bit word of a received message.
    static quint16 GetMessageDomain(const quint16 *message) { return message[0]; }
    static quint16 GetMessageType(const quint16 *message) { return message[1]; }
};

// Status codes beyond the queue's own.
enum : unsigned int {
    PostNoQueue = 32,
    PostPayloadTooLarge = 64,
};

// Sends (domain, type, payload) to the queue: PostPayloadTooLarge for a payload of
// MaxPayload bytes or more (or a negative length), PostNoQueue without a queue,
// otherwise the queue's answer to the send with the given time-out.
unsigned int PostQueueMessage(quint16 messageDomain, quint16 messageType, TQueue *queue, const void *payload,
                              int payloadLength, unsigned int timeout);

// The same for the queue of that id; 2 when there is none.
unsigned int PostQueueMessageTo(quint16 messageDomain, quint16 messageType, unsigned int queueId,
                                const void *payload, int payloadLength, unsigned int timeout);

#endif
