/*
 * Does the geometry of a rectangle stored as its smallest corner plus a size. The far edges are
 * computed as corner plus size, so moving a near edge must also correct the size. The sign of the
 * size carries validity: Intersection shows a missing overlap as a negative size, and Unite and
 * ExtendToInclude check it before merging.
 */
#include "TRect.h"

#include "TCellPoint.h"

#include <algorithm>

namespace {

// Grows one axis of a valid rectangle: the low edge first, the high edge only when the
// low edge stayed.
void ExtendAxis(float &low, float &size, float value, float margin)
{
    const float lowest = value - margin;
    if (low > lowest) {
        // The size is corrected while low still holds the old edge, which keeps the far edge in
        // place. Low 10, size 5, value 8 and margin 1 give size 8 and low 7; the far edge stays
        // 15.
        size += low - lowest;
        low = lowest;
        return;
    }
    const float highest = value + margin;
    if (highest > low + size)
        size = highest - low;
}

} // namespace

TRect::TRect(const TWorldPoint &first, const TWorldPoint &second)
    : m_X(first.x), m_Y(first.y), m_Width(second.x - first.x), m_Height(second.y - first.y)
{
}

TCellPoint TRect::CenterCell() const
{
    return Center().ToCellPoint();
}

bool TRect::operator==(const TRect &other) const
{
    return m_X == other.m_X && m_Y == other.m_Y && m_Width == other.m_Width && m_Height == other.m_Height;
}

bool TRect::Contains(float x, float y) const
{
    return m_X <= x && x <= MaxX() && m_Y <= y && y <= MaxY();
}

bool TRect::ContainsRect(const TRect &other) const
{
    return Contains(other.MinCorner()) && Contains(other.MaxCorner());
}

bool TRect::IsDisjoint(const TRect &other) const
{
    return other.MaxX() < m_X || other.m_X > MaxX() || other.m_Y > MaxY() || other.MaxY() < m_Y;
}

TRect TRect::Intersection(const TRect &a, const TRect &b)
{
    const float x = std::max(a.m_X, b.m_X);
    const float y = std::max(a.m_Y, b.m_Y);
    // Without an overlap the size turns negative: spans 0 to 4 and 6 to 9 give x 6 and width -2.
    // Spans that only touch give width 0, which is still valid.
    return TRect(x, y, std::min(a.MaxX(), b.MaxX()) - x, std::min(a.MaxY(), b.MaxY()) - y);
}

TRect TRect::United(const TRect &a, const TRect &b)
{
    const float x = std::min(a.m_X, b.m_X);
    const float y = std::min(a.m_Y, b.m_Y);
    return TRect(x, y, std::max(a.MaxX(), b.MaxX()) - x, std::max(a.MaxY(), b.MaxY()) - y);
}

void TRect::Unite(const TRect &other)
{
    // United would take the corner and marker size of an invalid rectangle as real edges, so both
    // operands are checked first.
    if (!other.IsValid())
        return;
    *this = IsValid() ? United(*this, other) : other;
}

void TRect::ExtendToInclude(const TWorldPoint &point, float margin)
{
    if (!IsValid()) {
        Set(point.x, point.y, 0.0f, 0.0f);
        return;
    }
    ExtendAxis(m_X, m_Width, point.x, margin);
    ExtendAxis(m_Y, m_Height, point.y, margin);
}

TRect TRect::Normalized() const
{
    TRect result(*this);
    if (result.m_Width < 0.0f) {
        // The corner moves before the sign is flipped: x 5 with width -3 becomes x 2 with width 3.
        result.m_X += result.m_Width;
        result.m_Width = -result.m_Width;
    }
    if (result.m_Height < 0.0f) {
        result.m_Y += result.m_Height;
        result.m_Height = -result.m_Height;
    }
    return result;
}

void TRect::MoveTo(float x, float y)
{
    m_X = x;
    m_Y = y;
}

void TRect::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
}

void TRect::SetMinX(float value)
{
    // Uses the old m_X, so it has to come before the assignment. A value beyond the far edge
    // leaves a negative width, hence an invalid rectangle.
    m_Width = m_X + m_Width - value;
    m_X = value;
}

void TRect::SetMinY(float value)
{
    m_Height = m_Y + m_Height - value;
    m_Y = value;
}

void TRect::SetMinCorner(const TWorldPoint &p)
{
    SetMinY(p.y);
    SetMinX(p.x);
}

void TRect::SetMaxCorner(const TWorldPoint &p)
{
    SetMaxY(p.y);
    SetMaxX(p.x);
}

void TRect::SetMinXMaxY(const TWorldPoint &p)
{
    SetMaxY(p.y);
    SetMinX(p.x);
}

void TRect::SetMaxXMinY(const TWorldPoint &p)
{
    SetMinY(p.y);
    SetMaxX(p.x);
}

void TRect::Translate(float dx, float dy)
{
    m_X += dx;
    m_Y += dy;
}

void TRect::Resize(float width, float height)
{
    // Half the size difference moves the corner, so the old size is needed until SetSize: width 10
    // at x 0 resized to 4 starts at x 3.
    m_X += (m_Width - width) * 0.5f;
    m_Y += (m_Height - height) * 0.5f;
    SetSize(width, height);
}

void TRect::CenterOn(const TWorldPoint &p)
{
    m_X = p.x - m_Width * 0.5f;
    m_Y = p.y - m_Height * 0.5f;
}

void TRect::SetSquare(const TWorldPoint &centre, float size)
{
    Set(centre.x - size * 0.5f, centre.y - size * 0.5f, size, size);
}
