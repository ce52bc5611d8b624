#include "TCommBuffer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Writes and reads one block through the 1024-byte buffer of a virtual byte port. A block
// of 1000 bytes moves the positions on each round, so most rounds wrap.
void CommBufferWriteRead(benchmark::State &state)
{
    const int length = int(state.range(0));
    TCommBuffer buffer(1024);
    std::vector<char> in(std::size_t(length), 'x');
    std::vector<char> out(in.size());
    for (auto _ : state) {
        buffer.Write(in.data(), length);
        benchmark::DoNotOptimize(buffer.Read(out.data(), length));
    }
    state.SetBytesProcessed(state.iterations() * length);
}
BENCHMARK(CommBufferWriteRead)->Arg(1024)->Arg(1000);

} // namespace
