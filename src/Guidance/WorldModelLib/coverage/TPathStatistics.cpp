// Figures of a coverage path read from its full-detail quads.

#include "TPath.h"

#include "TCelledQuadBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int BinCount = 500;
// Values at or below this count as nothing applied.
constexpr double AppliedValue = 1.1920929e-7;
// When no more area than this would be trimmed at an end, the focus is the full range.
constexpr double SmallestTrimmedArea = 1.0;
// Limits that share their whole number are widened to show a range at all.
constexpr double LowerWidening = 0.9;
constexpr double UpperWidening = 1.1;

void AppendCells(const TCelledQuadBuffer *buffer, QVector<TQuadBuffer *> &out)
{
    if (!buffer)
        return;
    for (const TCellPoint &cell : buffer->m_Cells) {
        if (TQuadBuffer *quads = buffer->GetCell(cell))
            out.append(quads);
    }
}

// Signed area by the shoelace formula over the quad's four consecutive corners: positive when they
// run counter-clockwise, negative when clockwise. Corners (0,0), (2,0), (2,3), (0,3) sum to 12 and
// give 6. The products are taken in double to limit rounding.
double QuadArea(const TQuadBuffer &buffer, int quad)
{
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        const int a = 4 * quad + i, b = 4 * quad + (i + 1) % 4;
        sum += double(buffer.m_X[a]) * buffer.m_Y[b] - double(buffer.m_X[b]) * buffer.m_Y[a];
    }
    return 0.5 * sum;
}

// A buffer without the column is skipped by the statistics altogether, so its area is missing from
// the total as well.
bool HasColumn(const TQuadBuffer &buffer, int column)
{
    return column >= 0 && column < buffer.m_ValuesPerQuad;
}

} // namespace

// A strip that all levels commit at once is stored only in the shared buffer, any other in each
// level's own. The shared buffer and level 0 together therefore hold the full detail without
// counting a strip twice. Needs at least one level.
QVector<TQuadBuffer *> TPath::GetCoverageQuadBuffers() const
{
    QVector<TQuadBuffer *> buffers;
    AppendCells(sharedBuffer.get(), buffers);
    AppendCells(levels.front().buffer.get(), buffers);
    return buffers;
}

double TPath::GetCoveredArea() const
{
    double area = 0.0;
    for (const TQuadBuffer *buffer : GetCoverageQuadBuffers())
        area += buffer->m_Area;
    return area;
}

TValueStatistics TPath::GetValueStatistics(int channel, float focusPercent) const
{
    return ComputeValueStatistics(GetCoverageQuadBuffers(), GetSectionState(channel), focusPercent);
}

void TPath::GetFocusedRangeLimits(int channel, float focusPercent, double &lower, double &upper) const
{
    const TValueStatistics statistics = GetValueStatistics(channel, focusPercent);
    lower = statistics.lowerFocusLimit;
    upper = statistics.upperFocusLimit;
}

// Widens the limits passed in rather than resetting them, so the caller must initialise both.
// Starting from 0 and 0, as the statistics do, keeps zero inside the range.
void TPath::GetValueRange(const QVector<TQuadBuffer *> &buffers, int column, double &minimum, double &maximum)
{
    for (const TQuadBuffer *buffer : buffers) {
        if (!HasColumn(*buffer, column))
            continue;
        for (int quad = 0; quad < buffer->m_QuadCount; ++quad) {
            const double value = buffer->m_Values[quad * buffer->m_ValuesPerQuad + column];
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
        }
    }
}

TValueStatistics TPath::ComputeValueStatistics(const QVector<TQuadBuffer *> &buffers, int column, float focusPercent)
{
    TValueStatistics statistics;
    std::array<double, BinCount> bins {};
    // The area outside the focus is split evenly between both ends: a focus of 90 percent trims a
    // share of 0.05 at each.
    const double trimmedShare = (100.0 - focusPercent) / 100.0 * 0.5;

    GetValueRange(buffers, column, statistics.minimum, statistics.maximum);
    const double range = statistics.maximum - statistics.minimum;

    double weightedSum = 0.0;
    for (const TQuadBuffer *buffer : buffers) {
        if (!HasColumn(*buffer, column))
            continue;
        for (int quad = 0; quad < buffer->m_QuadCount; ++quad) {
            const double value = buffer->m_Values[quad * buffer->m_ValuesPerQuad + column];
            const double area = QuadArea(*buffer, quad);
            if (value > AppliedValue)
                statistics.appliedArea += area;
            // With a range of 0 to 200, a value of 50 falls in bin 125. The maximum itself
            // computes to 500, one past the end, and the clamp puts it in the last bin. Without a
            // range everything goes into bin 0.
            const int bin = range > 0.0 ? int((value - statistics.minimum) / range * BinCount) : 0;
            bins[std::clamp(bin, 0, BinCount - 1)] += area;
            statistics.totalArea += area;
            weightedSum += value * area;
        }
    }
    statistics.mean = statistics.totalArea != 0.0 ? weightedSum / statistics.totalArea : 0.0;

    const double trimmedArea = statistics.totalArea * trimmedShare;
    // Walks up from the lowest bin until the area passed reaches the trimmed area; the bin that
    // reaches it stays inside the focus. The upper end is found the same way from the top.
    int lowerBin = 0;
    for (double sum = 0.0; lowerBin < BinCount; ++lowerBin) {
        sum += bins[lowerBin];
        if (sum >= trimmedArea)
            break;
    }
    // The sum may never reach the trimmed area; the limit then falls back to the lowest bin, so
    // the index stays valid.
    if (lowerBin == BinCount)
        lowerBin = 0;
    int upperBin = BinCount - 1;
    for (double sum = 0.0; upperBin >= 0; --upperBin) {
        sum += bins[upperBin];
        if (sum >= trimmedArea)
            break;
    }
    if (upperBin < 0)
        upperBin = 0;

    // A focus of 100 percent trims nothing and so also ends up here, with the full range.
    if (trimmedArea <= SmallestTrimmedArea) {
        statistics.lowerFocusLimit = statistics.minimum;
        statistics.upperFocusLimit = statistics.maximum;
    } else {
        const double binWidth = range / BinCount;
        statistics.lowerFocusLimit = statistics.minimum + binWidth * lowerBin;
        // The lower limit is its bin's lower edge, this one its bin's upper edge, hence the + 1.
        // Over 0 to 200 a bin is 0.4 wide, so bins 125 and 374 give limits of 50 and 150.
        statistics.upperFocusLimit = std::min(statistics.minimum + binWidth * (upperBin + 1), statistics.maximum);
    }
    // Limits of 3.2 and 3.8 share the whole number 3 and become 2.88 and 4.18. Scaling leaves a
    // limit of 0 at 0, so a column holding only zeros keeps both limits at 0.
    if (std::floor(statistics.lowerFocusLimit) == std::floor(statistics.upperFocusLimit)) {
        statistics.lowerFocusLimit *= LowerWidening;
        statistics.upperFocusLimit *= UpperWidening;
    }
    return statistics;
}
