/*
 * Checks TQueue as a bounded first-in, first-out message queue: its limits, its failure answers,
 * its registry and its behaviour between threads. Most tests go through Create, Send and Receive,
 * which turn status codes into values that are easy to compare. Names are registered for the whole
 * process, so a queue must be gone before its name can be created again. The last test runs
 * producers and consumers against one small queue and examines the results only after all threads
 * have been joined.
 */
#include "TQueue.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Put into a status before a call, so that a test can tell whether the call wrote to it.
constexpr unsigned int Untouched = 0xDEADBEEF;

// The caller owns the queue; letting go of it also frees its name for another Create.
std::unique_ptr<TQueue> Create(int maxMsgSize, int depth, const QString &name)
{
    unsigned int status = Untouched;
    std::unique_ptr<TQueue> queue(TQueue::CreateQueue(maxMsgSize, depth, name, &status));
    EXPECT_EQ(status, TQueue::StatusOk);
    return queue;
}

// Without a time-out argument a full queue answers at once instead of hanging the test.
unsigned int Send(TQueue &queue, const QByteArray &message, unsigned int timeout = TQueue::NoWait)
{
    return queue.SendMsg(message.constData(), message.size(), timeout);
}

// The next message, or "<status N>" when the receive failed.
QByteArray Receive(TQueue &queue, int bufferSize = 256, unsigned int timeout = TQueue::NoWait)
{
    QByteArray buffer(bufferSize, '\0');
    unsigned int status = Untouched;
    const int length = queue.ReceiveMsg(buffer.data(), bufferSize, timeout, &status);
    // Only the length tells success from failure, as the status is written on failure alone. An
    // empty message has length 0 and is a success.
    if (length < 0)
        return "<status " + QByteArray::number(status) + ">";
    EXPECT_EQ(status, Untouched) << "a successful receive must leave the status alone";
    return buffer.left(length);
}

} // namespace

TEST(TQueueTest, SendChecksSizeFirstThenTheTimeout)
{
    struct Case {
        const char *what;
        int length;
        unsigned int timeout;
        unsigned int status;
    };
    // The limit is strict: with a slot size of 72 the largest message is 71 bytes. NoWait and
    // WaitForever are accepted as time-outs, while the finite waits 5 and 0xFFFFFFFE are refused
    // even though there is room.
    const Case cases[] = {
        {"largest message", 71, TQueue::NoWait, TQueue::StatusOk},
        {"exactly the slot size", 72, TQueue::NoWait, TQueue::StatusTooLarge},
        {"far too large", 500, TQueue::NoWait, TQueue::StatusTooLarge},
        {"negative length", -1, TQueue::NoWait, TQueue::StatusTooLarge},
        {"empty message", 0, TQueue::NoWait, TQueue::StatusOk},
        {"wait without limit", 10, TQueue::WaitForever, TQueue::StatusOk},
        {"timed wait", 10, 5, TQueue::StatusBadTimeout},
        {"one below forever", 10, 0xFFFFFFFE, TQueue::StatusBadTimeout},
        {"too large wins over bad timeout", 72, 5, TQueue::StatusTooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto queue = Create(72, 4, "SendChecks");
        // Only the buffer's size is raised to 0; c.length is passed on unchanged, so the row with
        // -1 really hands over -1.
        const QByteArray message(qMax(c.length, 0), 'm');
        EXPECT_EQ(queue->SendMsg(message.constData(), c.length, c.timeout), c.status);
        EXPECT_EQ(queue->GetWaitingMessageCount(), c.status == TQueue::StatusOk ? 1 : 0);
    }
}

TEST(TQueueTest, MessagesArriveWholeUpToTheLargest)
{
    auto queue = Create(72, 4, "WholeMessages");
    // Filled with i * 7 + 1 cut to a byte, from 1 at i = 0 to 491 - 256 = 235 at i = 70. All 71
    // values differ, so a lost or shifted byte shows.
    QByteArray largest(71, '\0');
    for (int i = 0; i < largest.size(); ++i)
        largest[i] = char(i * 7 + 1);

    ASSERT_EQ(Send(*queue, largest), TQueue::StatusOk);
    ASSERT_EQ(Send(*queue, QByteArray()), TQueue::StatusOk);
    EXPECT_EQ(Receive(*queue, 71), largest);
    // An empty message takes a place in the queue and arrives with length 0, unlike the empty
    // queue in the next check, which answers a failure.
    EXPECT_EQ(Receive(*queue, 0), QByteArray());
    EXPECT_EQ(Receive(*queue), "<status 1>");
}

TEST(TQueueTest, ReceiveFailures)
{
    auto queue = Create(72, 4, "ReceiveFailures");
    unsigned int status = Untouched;
    char buffer[72];

    EXPECT_EQ(queue->ReceiveMsg(buffer, sizeof buffer, TQueue::NoWait, &status), -1);
    EXPECT_EQ(status, TQueue::StatusWouldBlock);

    ASSERT_EQ(Send(*queue, "waiting"), TQueue::StatusOk);
    status = Untouched;
    // The time-out is refused although a message is waiting, so it is checked before anything is
    // taken out.
    EXPECT_EQ(queue->ReceiveMsg(buffer, sizeof buffer, 5, &status), -1);
    EXPECT_EQ(status, TQueue::StatusBadTimeout);
    EXPECT_EQ(queue->GetWaitingMessageCount(), 1) << "a refused time-out must not consume";
    EXPECT_EQ(Receive(*queue), "waiting");
}

TEST(TQueueTest, ShortBufferDiscardsOnlyThatMessage)
{
    auto queue = Create(72, 4, "ShortBuffer");
    ASSERT_EQ(Send(*queue, "thirteen char"), TQueue::StatusOk);
    ASSERT_EQ(Send(*queue, "exact"), TQueue::StatusOk);
    ASSERT_EQ(Send(*queue, "after"), TQueue::StatusOk);

    // The message has 13 characters and the buffer 12. It is neither cut short nor kept for a
    // second try: the next receive already gets "exact".
    EXPECT_EQ(Receive(*queue, 12), "<status 64>");
    EXPECT_EQ(Receive(*queue, 5), "exact") << "a buffer of exactly the length suffices";
    EXPECT_EQ(Receive(*queue), "after");
    EXPECT_EQ(queue->GetWaitingMessageCount(), 0);
}

TEST(TQueueTest, FullQueueRefusesWithoutOverwritingAndKeepsOrderAcrossTheWrap)
{
    auto queue = Create(72, 3, "DepthThree");
    EXPECT_EQ(Send(*queue, "one"), TQueue::StatusOk);
    EXPECT_EQ(Send(*queue, "two"), TQueue::StatusOk);
    EXPECT_EQ(Send(*queue, "three"), TQueue::StatusOk);
    EXPECT_EQ(Send(*queue, "four"), TQueue::StatusWouldBlock);
    EXPECT_EQ(queue->GetWaitingMessageCount(), 3);

    // Taking "one" makes room for "four" while "two" and "three" still wait, and "five" follows in
    // the same way. The queue thus accepts more messages than its depth without running empty, and
    // the order must hold.
    EXPECT_EQ(Receive(*queue), "one");
    EXPECT_EQ(Send(*queue, "four"), TQueue::StatusOk);
    EXPECT_EQ(Receive(*queue), "two");
    EXPECT_EQ(Send(*queue, "five"), TQueue::StatusOk);
    EXPECT_EQ(Receive(*queue), "three");
    EXPECT_EQ(Receive(*queue), "four");
    EXPECT_EQ(Receive(*queue), "five");
    EXPECT_EQ(Receive(*queue), "<status 1>");
}

TEST(TQueueTest, RegisteredByNameAndIdWithIdsNeverReused)
{
    auto first = Create(72, 200, "Registry");
    ASSERT_TRUE(first);
    const unsigned int firstId = first->GetQueueId();
    // Ids start at 1, which leaves 0 free as GetQueueId's answer for an unknown name.
    EXPECT_GE(firstId, 1u);
    EXPECT_EQ(TQueue::FindQueue("Registry"), first.get());
    EXPECT_EQ(TQueue::FindQueue(firstId), first.get());
    EXPECT_EQ(TQueue::GetQueueName(firstId), "Registry");
    EXPECT_EQ(TQueue::GetQueueId("Registry"), firstId);

    // The first queue has to go before the second is created, or the name would still be taken.
    first.reset();
    auto again = Create(72, 200, "Registry");
    EXPECT_GT(again->GetQueueId(), firstId);
    // A stale id must find nothing, even though a queue of the same name exists again.
    EXPECT_EQ(TQueue::FindQueue(firstId), nullptr);
}

TEST(TQueueTest, SecondQueueOfANameIsRefused)
{
    auto first = Create(72, 4, "Taken");
    unsigned int status = Untouched;
    // The refusal gives back no queue, and the checks below show that the first one keeps its name
    // and still works.
    EXPECT_EQ(TQueue::CreateQueue(72, 4, "Taken", &status), nullptr);
    EXPECT_EQ(status, TQueue::StatusNameInUse);

    EXPECT_EQ(TQueue::FindQueue("Taken"), first.get());
    EXPECT_EQ(Send(*first, "still works"), TQueue::StatusOk);
    EXPECT_EQ(Receive(*first), "still works");
}

TEST(TQueueTest, QueueBuiltDirectlyUnderATakenNameLeavesTheOwnerRegistered)
{
    auto owner = Create(72, 4, "Shared");
    // The constructor does not refuse a taken name as CreateQueue does. The duplicate is
    // registered under its own id only, and the name keeps leading to the owner.
    auto duplicate = std::make_unique<TQueue>(72, 4, "Shared");
    const unsigned int duplicateId = duplicate->GetQueueId();
    EXPECT_EQ(TQueue::FindQueue("Shared"), owner.get());
    EXPECT_EQ(TQueue::FindQueue(duplicateId), duplicate.get());

    // Destroying the duplicate may remove its id but not the name, which belongs to the other
    // queue.
    duplicate.reset();
    EXPECT_EQ(TQueue::FindQueue("Shared"), owner.get());
    EXPECT_EQ(TQueue::GetQueueId("Shared"), owner->GetQueueId());
    EXPECT_EQ(TQueue::FindQueue(duplicateId), nullptr);
}

TEST(TQueueTest, StaticFormsWorkByIdAndAnswerNoQueueAfterDestroy)
{
    // A null status pointer is accepted here. The queue is destroyed by id further down, and from
    // there on the test uses only the id and the name, never this pointer.
    TQueue *queue = TQueue::CreateQueue(72, 4, "ById", nullptr);
    ASSERT_TRUE(queue);
    const unsigned int id = queue->GetQueueId();

    // Waiting without limit cannot hang here: there is room for the send, and then a message for
    // the receive.
    ASSERT_EQ(TQueue::SendMsg(id, "abc", 3, TQueue::WaitForever), TQueue::StatusOk);
    char buffer[8] = {};
    unsigned int status = Untouched;
    ASSERT_EQ(TQueue::ReceiveMsg(id, buffer, sizeof buffer, TQueue::WaitForever, &status), 3);
    EXPECT_EQ(QByteArray(buffer, 3), "abc");
    EXPECT_EQ(status, Untouched);

    EXPECT_EQ(TQueue::DestroyQueue(id), TQueue::StatusOk);

    EXPECT_EQ(TQueue::FindQueue("ById"), nullptr);
    EXPECT_EQ(TQueue::FindQueue(id), nullptr);
    EXPECT_EQ(TQueue::GetQueueName(id), TQueue::InvalidQueueName);
    EXPECT_TRUE(TQueue::GetQueueName(id).isEmpty());
    EXPECT_EQ(TQueue::GetQueueId("ById"), 0u);
    EXPECT_EQ(TQueue::SendMsg(id, "abc", 3, TQueue::NoWait), TQueue::StatusNoSuchQueue);
    EXPECT_EQ(TQueue::ReceiveMsg(id, buffer, sizeof buffer, TQueue::NoWait, &status), -1);
    EXPECT_EQ(status, TQueue::StatusNoSuchQueue);
    EXPECT_EQ(TQueue::DestroyQueue(id), TQueue::StatusNoSuchQueue);
}

TEST(TQueueTest, QueueWithoutSlotsIsUnregisteredAndCarriesNothing)
{
    struct Case {
        const char *what;
        int maxMsgSize;
        int depth;
        QString name;
    };
    // Each row spoils one of the three arguments and keeps the other two usable, so each is enough
    // by itself to leave the queue without slots.
    const Case cases[] = {
        {"no message size", 0, 4, "NoSize"},
        {"negative depth", 72, -1, "NoDepth"},
        {"empty name", 72, 4, TQueue::InvalidQueueName},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto queue = std::make_unique<TQueue>(c.maxMsgSize, c.depth, c.name);
        EXPECT_EQ(TQueue::FindQueue(queue->GetQueueId()), nullptr);
        EXPECT_EQ(TQueue::FindQueue(c.name), nullptr);

        // Nothing can ever arrive, so even an unlimited wait answers at once.
        EXPECT_NE(queue->SendMsg("", 0, TQueue::WaitForever), TQueue::StatusOk);
        unsigned int status = Untouched;
        char buffer[4];
        EXPECT_EQ(queue->ReceiveMsg(buffer, sizeof buffer, TQueue::WaitForever, &status), -1);
        // The same status as for an empty queue asked without waiting, although the call allowed
        // an unlimited wait.
        EXPECT_EQ(status, TQueue::StatusWouldBlock);
        EXPECT_EQ(queue->GetWaitingMessageCount(), 0);
    }
}

// Real producer and consumer threads on one small queue, so that senders and receivers
// block on full and empty: every message must come out exactly once, intact, and each
// consumer must see every producer's messages in the order they were sent.
TEST(TQueueTest, ConcurrentProducersAndConsumersDeliverEveryMessageOnceInOrder)
{
    struct Message {
        qint32 producer; // -1 tells a consumer to stop
        qint32 sequence;
        char payload[60];
    };
    // 4 + 4 + 60 makes 68 bytes, below the 71 that a slot of 72 can carry.
    static_assert(sizeof(Message) < 72, "must fit a coordinator slot");

    struct Case {
        int producers;
        int consumers;
    };
    // One consumer sees the whole stream; three compete for it, so each sees only a part.
    for (const Case c : {Case{4, 1}, Case{4, 3}}) {
        SCOPED_TRACE(testing::Message() << c.producers << " producers, " << c.consumers << " consumers");
        constexpr int PerProducer = 3000;
        // Eight places for 4 * 3000 = 12000 messages.
        auto queue = Create(72, 8, "Concurrent");

        // Each consumer writes only to its own element and the outer vector never grows, so no
        // lock is needed. The elements are read after the join.
        std::vector<std::vector<Message>> received(std::size_t(c.consumers));
        std::vector<std::thread> consumers;
        for (int k = 0; k < c.consumers; ++k) {
            consumers.emplace_back([&queue, &received, k] {
                for (;;) {
                    Message message;
                    unsigned int status = TQueue::StatusOk;
                    const int length =
                        queue->ReceiveMsg(&message, sizeof message, TQueue::WaitForever, &status);
                    // A failed or short receive ends the consumer as well as a stop message does;
                    // anything lost that way shows up in the count at the end.
                    if (length != int(sizeof message) || message.producer < 0)
                        return;
                    received[std::size_t(k)].push_back(message);
                }
            });
        }
        std::vector<std::thread> producers;
        for (int p = 0; p < c.producers; ++p) {
            producers.emplace_back([&queue, p] {
                for (int s = 0; s < PerProducer; ++s) {
                    Message message{p, s, {}};
                    // One byte value fills the payload, so a mix of two messages would show.
                    // Producer 3 with sequence 200 gives 293, which is 37 as a byte.
                    std::memset(message.payload, char(p * 31 + s), sizeof message.payload);
                    queue->SendMsg(&message, sizeof message, TQueue::WaitForever);
                }
            });
        }
        // All producers must be done before the first stop is sent; otherwise a consumer could
        // leave while messages are still to come.
        for (std::thread &producer : producers)
            producer.join();
        // A consumer takes one stop and returns, so there must be one for each.
        for (int k = 0; k < c.consumers; ++k) {
            const Message stop{-1, 0, {}};
            queue->SendMsg(&stop, sizeof stop, TQueue::WaitForever);
        }
        for (std::thread &consumer : consumers)
            consumer.join();

        std::map<std::pair<int, int>, int> copies;
        for (const std::vector<Message> &stream : received) {
            // Starting at -1 lets sequence 0 pass. Numbers must rise but may leave gaps, since
            // another consumer can have taken those between.
            std::vector<int> last(std::size_t(c.producers), -1);
            for (const Message &m : stream) {
                // These two must end the test on failure, because the producer number is used as
                // an index right after.
                ASSERT_GE(m.producer, 0);
                ASSERT_LT(m.producer, c.producers);
                EXPECT_GT(m.sequence, last[std::size_t(m.producer)]) << "producer " << m.producer;
                last[std::size_t(m.producer)] = m.sequence;
                EXPECT_EQ(QByteArray(m.payload, sizeof m.payload),
                          QByteArray(sizeof m.payload, char(m.producer * 31 + m.sequence)));
                ++copies[{m.producer, m.sequence}];
            }
        }
        // A lost message makes the map smaller than 12000; a doubled one leaves the size alone and
        // shows as a count of 2 below.
        EXPECT_EQ(copies.size(), std::size_t(c.producers * PerProducer));
        for (const auto &entry : copies)
            EXPECT_EQ(entry.second, 1) << entry.first.first << "/" << entry.first.second;
        // Zero here means that the stop messages were all taken too.
        EXPECT_EQ(queue->GetWaitingMessageCount(), 0);
    }
}
