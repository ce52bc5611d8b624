/*
 * Checks how coordinator messages are posted to a queue, by pointer or by queue id, and how they
 * are read back. A message is a 16-bit domain, a 16-bit type and then the payload bytes. Refused
 * posts are told apart by their status and leave nothing in the queue.
 */
#include "CoordinatorMessage.h"
#include "TQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A coordinator's queue: 72-byte messages, 200 deep.
std::unique_ptr<TQueue> CoordinatorQueue(const QString &name)
{
    unsigned int status = 0;
    std::unique_ptr<TQueue> queue(TQueue::CreateQueue(72, 200, name, &status));
    EXPECT_EQ(status, 0u);
    return queue;
}

} // namespace

TEST(CoordinatorMessageTest, PayloadLimitsOfTheMessageAndOfTheQueue)
{
    const auto queue = CoordinatorQueue(QStringLiteral("MessageLimitsQueue"));
    // Longer than or equal to the greatest length posted, so no case reads past its end.
    const std::vector<char> payload(120, 'x');
    struct TCase
    {
        int length;
        unsigned int result;
    };
    // The four header bytes count too: 67 makes 71 bytes and passes, while 68 makes 72, the full
    // message size, and is refused. A negative length gets the same status.
    const TCase cases[] = {
        {0, 0}, {67, 0}, {68, 64}, {99, 64}, {100, 64}, {120, 64}, {-1, 64},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(PostQueueMessage(1, 1, queue.get(), payload.data(), c.length, TQueue::NoWait), c.result)
            << c.length;
        EXPECT_EQ(PostQueueMessageTo(1, 1, queue->GetQueueId(), payload.data(), c.length, TQueue::NoWait), c.result)
            << c.length;
    }
    // Two accepted lengths, each posted both ways.
    EXPECT_EQ(queue->GetWaitingMessageCount(), 4);
}

TEST(CoordinatorMessageTest, DomainTypeAndPayloadArriveInOrder)
{
    const auto queue = CoordinatorQueue(QStringLiteral("MessageOrderQueue"));
    const char payload[] = {'a', 'b', 'c'};
    ASSERT_EQ(PostQueueMessage(1, 2, queue.get(), nullptr, 0, TQueue::WaitForever), 0u);
    ASSERT_EQ(PostQueueMessageTo(0xFFFF, 7, queue->GetQueueId(), payload, 3, TQueue::NoWait), 0u);

    quint16 buffer[36] = {};
    unsigned int status = 0;
    // The received size includes the header: 4 bytes without a payload, and 4 + 3 = 7 for the next
    // message.
    ASSERT_EQ(queue->ReceiveMsg(buffer, sizeof buffer, TQueue::NoWait, &status), 4);
    EXPECT_EQ(CoordinatorMessage::GetMessageDomain(buffer), 1);
    EXPECT_EQ(CoordinatorMessage::GetMessageType(buffer), 2);

    ASSERT_EQ(queue->ReceiveMsg(buffer, sizeof buffer, TQueue::NoWait, &status), 7);
    EXPECT_EQ(CoordinatorMessage::GetMessageDomain(buffer), 0xFFFF);
    EXPECT_EQ(CoordinatorMessage::GetMessageType(buffer), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(buffer) + 4, 3), "abc");
}

TEST(CoordinatorMessageTest, MissingQueueFullQueueAndBadTimeout)
{
    EXPECT_EQ(PostQueueMessage(1, 1, nullptr, nullptr, 0, TQueue::NoWait), 32u);
    EXPECT_EQ(PostQueueMessageTo(1, 1, 0xFFFFFFF0u, nullptr, 0, TQueue::NoWait), 2u);

    unsigned int status = 0;
    std::unique_ptr<TQueue> queue(TQueue::CreateQueue(72, 2, QStringLiteral("MessageFullQueue"), &status));
    // The timeout is refused although the queue has room, so both places are still free for the
    // next two posts.
    EXPECT_EQ(PostQueueMessage(1, 1, queue.get(), nullptr, 0, 5), 128u);
    EXPECT_EQ(PostQueueMessage(1, 1, queue.get(), nullptr, 0, TQueue::NoWait), 0u);
    EXPECT_EQ(PostQueueMessage(1, 1, queue.get(), nullptr, 0, TQueue::NoWait), 0u);
    // The epoch message is dropped rather than making the GPS thread wait.
    EXPECT_EQ(PostQueueMessage(1, 1, queue.get(), nullptr, 0, TQueue::NoWait), 1u);
    EXPECT_EQ(queue->GetWaitingMessageCount(), 2);
}
