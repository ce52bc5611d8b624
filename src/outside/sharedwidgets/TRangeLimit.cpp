/*
 * Builds valid ranges, even with a minimum above the maximum, and compares them field by field
 * with exact doubles.
 */
#include "TRangeLimit.h"

TRangeLimit::TRangeLimit(const QString &name, double minimum, double maximum)
    : m_Name(name)
    , m_Minimum(minimum)
    , m_Maximum(maximum)
    , m_Valid(true)
{
}

bool TRangeLimit::operator==(const TRangeLimit &other) const
{
    return m_Valid == other.m_Valid && m_Name == other.m_Name && m_Minimum == other.m_Minimum
        && m_Maximum == other.m_Maximum;
}
