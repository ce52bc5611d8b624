// A steering test's temporary log of any content, read for the test's statistics the way
// the results screen reads it, from the internal drive, and from memory.

#include "FuzzSupport.h"
#include "TPerformanceTest.h"
#include "TSystemSettingsProxy.h"

#include <QBuffer>

#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace {

using namespace FuzzSupport;

void TouchResults(const SPerformanceTestResults &results)
{
    Touch(results.minimumCrossTrack + results.maximumCrossTrack + results.meanCrossTrack);
    Touch(results.deviation + results.meanSpeed);
    Touch(double(results.sampleCount));
}

// Logs as the test writes them: a straight-line test that approaches, holds a candidate
// run and goes onto the line; a pattern test; one that ends on a candidate run.
std::vector<QByteArray> Seeds(const QString &)
{
    const auto sample = [](int second, double crossTrack, std::optional<double> relative, double along,
                           int state) {
        const QString time = QStringLiteral("10:00:%1").arg(second, 2, 10, QLatin1Char('0'));
        return TPerformanceTest::LogLine(time, crossTrack, relative, along, 90.0, 0.833, state);
    };
    QByteArray line;
    QByteArray pattern;
    QByteArray candidate;
    const int states[] = {0, 1, 1, 3, 3, 2, 2, 2, 1, 3, 2};
    for (int index = 0; index < int(std::size(states)); ++index) {
        const double crossTrack = 1.5 / (index + 1) - 0.02;
        line += sample(index, crossTrack, 3.25 - index, index * 1.5, states[index]);
        pattern += sample(index, -crossTrack, std::nullopt, index * 2.0, states[index]);
        candidate += sample(index, crossTrack, -1.0, index * 0.5, index < 6 ? states[index] : 3);
    }
    return {line, pattern, candidate, QByteArray()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString path = TSystemSettingsProxy().GetPerformanceTempLogPath();
    if (path.isEmpty() || !WriteFile(path, bytes))
        return 0;

    TPerformanceTest test;
    SPerformanceTestResults results;
    if (test.GetResults(results)) {
        TouchResults(results);
        Taken();
    }
    test.DiscardLog();

    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (buffer.open(QIODevice::ReadOnly) && TPerformanceTest::ReadLogStatistics(buffer, results))
        TouchResults(results);
    return 0;
}
