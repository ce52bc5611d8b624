// Partial boundary files ("partialbdy") of any content, read the way a field load reads
// them, then recorded on from where they end and committed again, as a recording that
// survived a restart goes on.
//
// Input: the file.

#include "FuzzSupport.h"
#include "TGeographicPoint.h"
#include "TPartialBoundary.h"

#include <cstdint>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);

// Files the console's own recording wrote: a few points, and a commit of a full tail.
std::vector<QByteArray> Seeds(const QString &folder)
{
    std::vector<QByteArray> seeds;
    for (int points : {3, TPartialBoundary::MaximumTailPoints + 1}) {
        const QString path = folder + QStringLiteral("/partialbdy-%1").arg(points);
        TPartialBoundary partial;
        partial.Load(path, Reference);
        for (int i = 0; i < points; ++i)
            partial.AddPoint(TWorldPoint(float(i) * 1.5f, float(i % 7) * -2.0f));
        partial.Flush();
        seeds.push_back(ReadFile(path));
    }
    return seeds;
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
    const TRunFolder run;
    const QString path = run.Write(QStringLiteral("Field/Boundaries/partialbdy"),
                                   QByteArray(reinterpret_cast<const char *>(data), int(size)));
    TPartialBoundary partial;
    partial.Load(path, Reference);
    if (!partial.GetPoints().empty() || !partial.GetTail().empty())
        Taken();
    Touch(partial.GetPoints());
    Touch(partial.GetTail());
    const std::vector<TWorldPoint> tail = partial.GetTail();
    const TWorldPoint last = tail.empty() ? TWorldPoint(0, 0) : tail.back();
    if (IsDrivable(last)) {
        partial.AddPoint(last + TWorldPoint(3, 0));
        partial.AddPoint(last + TWorldPoint(3, -3));
        partial.Flush();
        Touch(partial.GetPoints());
    }
    partial.Clear();
    return 0;
}
