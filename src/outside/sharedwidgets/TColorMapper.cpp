/*
 * Keeps a colour scale as a list of ranges and turns values into either a range's colour or a
 * rounded level. The lookups take the first range as the lowest and the last as the highest, so
 * the ranges must be handed over in ascending order; nothing here sorts or checks them.
 */
#include "TColorMapper.h"

#include <algorithm>
#include <cmath>

TColorMapper::TColorMapper(double levelsPerUnit)
    : m_LevelsPerUnit(levelsPerUnit)
{
}

void TColorMapper::SetAllMappings(const std::vector<TColorMapping> &mappings, unsigned interpolatorIndex)
{
    m_Mappings = mappings;
    m_InterpolatorIndex = interpolatorIndex;
}

double TColorMapper::GetLowestValue() const
{
    return m_Mappings.empty() ? 0.0 : m_Mappings.front().lowerBound;
}

double TColorMapper::GetHighestValue() const
{
    return m_Mappings.empty() ? 0.0 : m_Mappings.back().upperBound;
}

QColor TColorMapper::GetColorBanded(double value) const
{
    if (m_Mappings.empty() || value < m_Mappings.front().lowerBound)
        return m_LowColor;
    // Only upper bounds are tested: with ranges 0 to 10 and 10 to 20, the value 10 falls to the
    // second, and a value in a gap takes the range after it.
    for (const TColorMapping &mapping : m_Mappings) {
        if (value < mapping.upperBound)
            return mapping.color;
    }
    return value == m_Mappings.back().upperBound ? m_Mappings.back().color : m_HighColor;
}

bool TColorMapper::operator==(const TColorMapper &other) const
{
    return m_LowColor == other.m_LowColor && m_HighColor == other.m_HighColor
        && m_InterpolatorIndex == other.m_InterpolatorIndex && m_Mappings == other.m_Mappings
        && m_ColorAttribute == other.m_ColorAttribute && m_LevelsPerUnit == other.m_LevelsPerUnit;
}

int TColorMapper::GetValueScaled(double value) const
{
    // Far beyond any scale; keeps the rounding within an int. No number has no level.
    constexpr double Limit = 1.0e9;
    const double scaled = value * m_LevelsPerUnit;
    if (std::isnan(scaled))
        return 0;
    return int(std::lround(std::clamp(scaled, -Limit, Limit)));
}

int TColorMapper::GetValueScaled(double value, double highest) const
{
    // The inner maximum keeps the upper limit from dropping below 0, which std::clamp does not
    // allow; a negative highest thus gives level 0.
    return std::clamp(GetValueScaled(value), 0, std::max(0, GetValueScaled(highest)));
}

bool TColorMapper::AreValueRangesEqual(const TColorMapper &other) const
{
    if (m_Mappings.size() != other.m_Mappings.size())
        return false;
    for (size_t i = 0; i < m_Mappings.size(); ++i) {
        if (m_Mappings[i].lowerBound != other.m_Mappings[i].lowerBound ||
            m_Mappings[i].upperBound != other.m_Mappings[i].upperBound)
            return false;
    }
    return true;
}

void TColorMapper::SetMapping(int index, const TColorMapping &mapping, double precision)
{
    if (index < 0 || index >= int(m_Mappings.size()))
        return;
    TColorMapping stored = mapping;
    if (precision > 0.0) {
        // With precision 0.5 a bound of 1.3 becomes 1.5. The neighbouring ranges keep their
        // bounds, so the caller has to keep them joined.
        stored.lowerBound = std::round(stored.lowerBound / precision) * precision;
        stored.upperBound = std::round(stored.upperBound / precision) * precision;
    }
    m_Mappings[size_t(index)] = stored;
}
