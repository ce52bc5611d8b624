/*
 * Packs domain, type and payload into a CoordinatorMessage and sends it to a queue given by
 * pointer or by id. Both senders check the payload before MakeMessage copies it, which keeps the
 * copy within the fixed buffer.
 */
#include "CoordinatorMessage.h"

#include "TQueue.h"

#include <cstring>

namespace {

bool IsPayloadAccepted(const void *payload, int payloadLength)
{
    // 99 bytes pass and 100 are refused; a null payload is accepted only with length 0.
    return payloadLength >= 0 && payloadLength < CoordinatorMessage::MaxPayload
        && (payload || payloadLength == 0);
}

CoordinatorMessage MakeMessage(quint16 messageDomain, quint16 messageType, const void *payload, int payloadLength)
{
    CoordinatorMessage message;
    message.messageDomain = messageDomain;
    message.messageType = messageType;
    // memcpy must not be given a null pointer, even for zero bytes.
    if (payloadLength > 0)
        std::memcpy(message.payload, payload, size_t(payloadLength));
    return message;
}

} // namespace

unsigned int PostQueueMessage(quint16 messageDomain, quint16 messageType, TQueue *queue, const void *payload,
                              int payloadLength, unsigned int timeout)
{
    if (!IsPayloadAccepted(payload, payloadLength))
        return PostPayloadTooLarge;
    if (!queue)
        return PostNoQueue;
    const CoordinatorMessage message = MakeMessage(messageDomain, messageType, payload, payloadLength);
    // Only the used part is sent: a 10-byte payload makes a 14-byte message.
    return queue->SendMsg(&message, CoordinatorMessage::HeaderSize + payloadLength, timeout);
}

unsigned int PostQueueMessageTo(quint16 messageDomain, quint16 messageType, unsigned int queueId,
                                const void *payload, int payloadLength, unsigned int timeout)
{
    if (!IsPayloadAccepted(payload, payloadLength))
        return PostPayloadTooLarge;
    const CoordinatorMessage message = MakeMessage(messageDomain, messageType, payload, payloadLength);
    return TQueue::SendMsg(queueId, &message, CoordinatorMessage::HeaderSize + payloadLength, timeout);
}
