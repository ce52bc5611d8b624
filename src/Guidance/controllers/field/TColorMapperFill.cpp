// The two members of the colour mapper that the console defines itself, for its own
// colour schemes: how a scale is filled and recoloured is the console's, not the
// library's.
#include "TColorMapper.h"

#include "TColorInterpolator.h"
#include "TColorMapperHelpers.h"

// Equal bounds are compared exactly: a step whose bounds a NaN makes incomparable is
// kept.
void TColorMapper::Fill(unsigned count, double low, double high, const TColorInterpolator &scheme)
{
    if (low == high) {
        if (low == 0.0)
            high = 100.0;
        else if (low < 0.0)
            high = 0.0;
        else
            low = 0.0;
    }
    std::vector<TColorMapping> mappings;
    for (unsigned i = 0; i < count; ++i) {
        const double a = TColorMapperHelpers::GetValue(low, high, count, i);
        const double b = TColorMapperHelpers::GetValue(low, high, count, i + 1);
        if (i > 0 && !mappings.empty() && b == mappings.back().upperBound)
            continue;
        if (a == b)
            continue;
        mappings.push_back({a, b, scheme.GetLowColor()});
    }
    m_Mappings.swap(mappings);
    RefreshColors(scheme);
}

void TColorMapper::RefreshColors(const TColorInterpolator &scheme)
{
    const size_t count = m_Mappings.size();
    const unsigned lastStep = count == 1 ? 1u : unsigned(count - 1);
    for (size_t i = 0; i < count; ++i)
        m_Mappings[i].color = scheme.GetColor(lastStep, unsigned(i));
    m_LowColor = scheme.GetLowColor();
    m_HighColor = scheme.GetHighColor();
    m_InterpolatorIndex = scheme.GetListIndex();
}
