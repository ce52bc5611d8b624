#include "TWorldPoint.h"

#include "TCellPoint.h"
#include "TRect.h"

#include <climits>
#include <cmath>

namespace {

int CellIndex(float coordinate)
{
    // The quotient is rounded to float before the floor: a point a hair below a cell edge
    // then falls into the next cell, and every user of the cells must agree on that.
    const float cell = std::floor(coordinate / TCellPoint::CellSize);
    // Far beyond any field (or not a number) the index saturates rather than overflow.
    if (!(cell > static_cast<float>(INT_MIN)))
        return INT_MIN;
    if (cell >= static_cast<float>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(cell);
}

} // namespace

TWorldPoint &TWorldPoint::operator+=(const TWorldPoint &other)
{
    x += other.x;
    y += other.y;
    return *this;
}

TWorldPoint &TWorldPoint::operator-=(const TWorldPoint &other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}

TWorldPoint &TWorldPoint::operator*=(float factor)
{
    x *= factor;
    y *= factor;
    return *this;
}

TWorldPoint &TWorldPoint::operator/=(float divisor)
{
    x /= divisor;
    y /= divisor;
    return *this;
}

bool TWorldPoint::operator==(const TWorldPoint &other) const
{
    // The differences are taken in double: rounding them to float first could pull a
    // difference just above the tolerance back onto it.
    return std::fabs(static_cast<double>(x) - other.x) <= Tolerance
        && std::fabs(static_cast<double>(y) - other.y) <= Tolerance;
}

float TWorldPoint::Length() const
{
    return std::sqrt(x * x + y * y);
}

void TWorldPoint::Normalize()
{
    const float length = Length();
    if (length > Tolerance) {
        x /= length;
        y /= length;
    } else {
        Set(0.0f, 1.0f);
    }
}

float TWorldPoint::DistanceTo(const TWorldPoint &other) const
{
    return std::sqrt(DistanceSquared(other));
}

float TWorldPoint::DistanceSquared(const TWorldPoint &other) const
{
    const float dx = other.x - x;
    const float dy = other.y - y;
    return dx * dx + dy * dy;
}

int TWorldPoint::CellColumn() const
{
    return CellIndex(x);
}

int TWorldPoint::CellRow() const
{
    return CellIndex(y);
}

TCellPoint TWorldPoint::ToCellPoint() const
{
    return TCellPoint(CellColumn(), CellRow());
}

void TWorldPoint::ExtendRect(TRect &rect) const
{
    rect.ExtendToInclude(*this, 0.0f);
}

TWorldPoint TWorldPoint::Midpoint(const TWorldPoint &a, const TWorldPoint &b)
{
    return TWorldPoint((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

TWorldPoint TWorldPoint::NormalBetween(const TWorldPoint &a, const TWorldPoint &b)
{
    return TWorldPoint(b.y - a.y, a.x - b.x);
}
