#ifndef TRECT_H
#define TRECT_H

#include "TWorldPoint.h"

class TCellPoint;

// An axis-parallel rectangle of the field plane: x, y is the west and north edge (the
// smallest coordinates). A rectangle holding nothing carries the invalid marker as its
// size; any negative size makes it invalid, a valid 0 × 0 rectangle is a single point.
class TRect
{
public:
    // The float with the bit pattern 0xCCEB79A3.
    static constexpr float InvalidSize = -123456792.0f;

    TRect() = default;
    TRect(const TRect &) = default;
    TRect &operator=(const TRect &) = default;
    // From the first point towards the second; sizes are negative when the second lies
    // west or north of the first.
    TRect(const TWorldPoint &first, const TWorldPoint &second);
    TRect(float x, float y, float width, float height) : m_X(x), m_Y(y), m_Width(width), m_Height(height) {}
    virtual ~TRect() = default;

    void Reset() { *this = TRect(); }

    float X() const { return m_X; }
    float Y() const { return m_Y; }
    float Width() const { return m_Width; }
    float Height() const { return m_Height; }
    float MaxX() const { return m_X + m_Width; }
    float MaxY() const { return m_Y + m_Height; }
    TWorldPoint MinCorner() const { return TWorldPoint(m_X, m_Y); }
    TWorldPoint MaxCorner() const { return TWorldPoint(MaxX(), MaxY()); }
    TWorldPoint MaxXMinYCorner() const { return TWorldPoint(MaxX(), m_Y); }
    TWorldPoint MinXMaxYCorner() const { return TWorldPoint(m_X, MaxY()); }
    TWorldPoint Center() const { return TWorldPoint(m_X + m_Width * 0.5f, m_Y + m_Height * 0.5f); }
    TCellPoint CenterCell() const;
    TWorldPoint SizeAsPoint() const { return TWorldPoint(m_Width, m_Height); }

    bool IsValid() const { return m_Width >= 0.0f && m_Height >= 0.0f; }
    bool IsEmpty() const { return m_Width == 0.0f || m_Height == 0.0f; }
    bool HasArea() const { return m_Width > 0.0f && m_Height > 0.0f; }

    bool operator==(const TRect &other) const;
    bool operator!=(const TRect &other) const { return !(*this == other); }

    // All four sides belong to the rectangle.
    bool Contains(const TWorldPoint &point) const { return Contains(point.x, point.y); }
    bool Contains(float x, float y) const;
    bool ContainsRect(const TRect &other) const;
    // Rectangles that only touch are not disjoint.
    bool IsDisjoint(const TRect &other) const;

    // The overlap of a and b; invalid (negative size) when they do not overlap.
    static TRect Intersection(const TRect &a, const TRect &b);
    void Intersect(const TRect &other) { *this = Intersection(*this, other); }
    bool Intersects(const TRect &other) const { return Intersection(*this, other).IsValid(); }

    // The bounding box of both, whatever their validity.
    static TRect United(const TRect &a, const TRect &b);
    // An invalid rectangle adds nothing; an invalid one takes the other as it is.
    void Unite(const TRect &other);
    void UniteInto(TRect &other) const { other.Unite(*this); }

    // Grows the rectangle to hold the point and the margin around it. An invalid
    // rectangle becomes the bare point, without margin. Where the margin reaches past
    // both opposite edges only the west (north) edge moves.
    void ExtendToInclude(const TWorldPoint &point, float margin);

    TRect Normalized() const;
    void Normalize() { *this = Normalized(); }

    void Set(float x, float y, float width, float height) { *this = TRect(x, y, width, height); }
    void SetCorners(float x1, float y1, float x2, float y2) { Set(x1, y1, x2 - x1, y2 - y1); }
    void SetCorners(const TWorldPoint &p1, const TWorldPoint &p2) { SetCorners(p1.x, p1.y, p2.x, p2.y); }
    void MoveTo(float x, float y);
    void SetSize(float width, float height);
    void SetWidth(float width) { m_Width = width; }
    void SetHeight(float height) { m_Height = height; }
    // The min setters keep the opposite edge where it is; the max setters keep x or y.
    void SetMinX(float value);
    void SetMaxX(float value) { m_Width = value - m_X; }
    void SetMinY(float value);
    void SetMaxY(float value) { m_Height = value - m_Y; }
    void SetMinCorner(const TWorldPoint &p);
    void SetMaxCorner(const TWorldPoint &p);
    void SetMinXMaxY(const TWorldPoint &p);
    void SetMaxXMinY(const TWorldPoint &p);

    void Translate(float dx, float dy);
    // New size around the same centre.
    void Resize(float width, float height);
    void CenterOn(const TWorldPoint &p);
    void SetSquare(const TWorldPoint &centre, float size);

private:
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = InvalidSize;
    float m_Height = InvalidSize;
};

#endif
