#include "DrivenProgram.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Half a minute of the drive after the program has started.
constexpr int DrivenEpochs = 300;

} // namespace

// The console works the recorded drive at the receiver's pace, its master switch on:
// positions, guidance, sections, coverage and per-point data, a frame for every change.
// Its event loops sleep whenever nothing is due, so over half a minute of it the program
// takes well under half of one processor, even built with the sanitizers. A timer of
// interval 0, or one of a hidden window, would keep a core busy all the time. Processor
// time, not wall time, so that a loaded machine cannot make it fail.
TEST(ConsoleAtRest, TheProgramTakesLessThanHalfAProcessorOnTheDrive)
{
    DrivenProgram console;
    ASSERT_TRUE(console.Start());
    const qint64 startedMs = console.ProcessorMs();
    ASSERT_GE(startedMs, 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(console.FeedUntil(DrivenEpochs));
    const qint64 elapsedMs = clock.elapsed();
    const qint64 workedMs = console.ProcessorMs() - startedMs;
    EXPECT_GE(console.MasterOnEpoch(), 0) << "the job never came back";
    RecordProperty("ProcessorShareOfOnePercent", int(100 * workedMs / elapsedMs));
    EXPECT_LT(workedMs, elapsedMs / 2) << workedMs << " ms of processor time in " << elapsedMs << " ms";
    ASSERT_TRUE(console.Program().Signal(SIGTERM));
}
