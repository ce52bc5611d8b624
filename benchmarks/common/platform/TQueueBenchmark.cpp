#include "TQueue.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One send and one receive of the largest message a coordinator slot of 72 bytes carries.
void QueueSendReceive(benchmark::State &state)
{
    unsigned int status = 0;
    std::unique_ptr<TQueue> queue(TQueue::CreateQueue(72, 200, "BenchmarkQueue", &status));
    char message[71] = {1, 2, 3};
    char buffer[72];
    for (auto _ : state) {
        queue->SendMsg(message, sizeof message, TQueue::NoWait);
        benchmark::DoNotOptimize(queue->ReceiveMsg(buffer, sizeof buffer, TQueue::NoWait, &status));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof message));
}
BENCHMARK(QueueSendReceive);

// The same through the id, as producers that looked the queue up once post to it.
void QueueSendReceiveById(benchmark::State &state)
{
    unsigned int status = 0;
    std::unique_ptr<TQueue> queue(TQueue::CreateQueue(72, 200, "BenchmarkQueueById", &status));
    const unsigned int id = queue->GetQueueId();
    char message[71] = {1, 2, 3};
    char buffer[72];
    for (auto _ : state) {
        TQueue::SendMsg(id, message, sizeof message, TQueue::NoWait);
        benchmark::DoNotOptimize(TQueue::ReceiveMsg(id, buffer, sizeof buffer, TQueue::NoWait, &status));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof message));
}
BENCHMARK(QueueSendReceiveById);

} // namespace
