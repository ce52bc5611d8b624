#ifndef TWORLDPOINT_H
#define TWORLDPOINT_H

#include <QMetaType>

class TCellPoint;
class TRect;

// A point or vector of the local field plane: x metres east and y metres south of the
// GPS reference point. Deliberately two floats and no virtual table, so that arrays of
// points can be copied as plain memory.
class TWorldPoint
{
public:
    // Two points closer than this in both coordinates are the same point.
    static constexpr float Tolerance = 1e-6f;

    TWorldPoint() = default;
    TWorldPoint(float x, float y) : x(x), y(y) {}
    TWorldPoint(const TWorldPoint &) = default;
    TWorldPoint &operator=(const TWorldPoint &) = default;
    ~TWorldPoint() = default;

    void Set(float newX, float newY)
    {
        x = newX;
        y = newY;
    }

    TWorldPoint &operator+=(const TWorldPoint &other);
    TWorldPoint &operator-=(const TWorldPoint &other);
    TWorldPoint &operator*=(float factor);
    TWorldPoint &operator/=(float divisor);

    TWorldPoint operator+(const TWorldPoint &other) const { return TWorldPoint(x + other.x, y + other.y); }
    TWorldPoint operator-(const TWorldPoint &other) const { return TWorldPoint(x - other.x, y - other.y); }
    TWorldPoint operator-() const { return TWorldPoint(-x, -y); }
    TWorldPoint operator*(float factor) const { return TWorldPoint(x * factor, y * factor); }
    TWorldPoint operator/(float divisor) const { return TWorldPoint(x / divisor, y / divisor); }

    // Within the tolerance; != is its exact negation.
    bool operator==(const TWorldPoint &other) const;
    bool operator!=(const TWorldPoint &other) const { return !(*this == other); }

    // Exact order, y first.
    bool operator<(const TWorldPoint &other) const { return y != other.y ? y < other.y : x < other.x; }
    bool operator>(const TWorldPoint &other) const { return other < *this; }
    bool operator<=(const TWorldPoint &other) const { return !(other < *this); }
    bool operator>=(const TWorldPoint &other) const { return !(*this < other); }

    float Length() const;
    // Unit length in place; a vector too short to have a direction becomes (0, 1).
    void Normalize();
    float DistanceTo(const TWorldPoint &other) const;
    float DistanceSquared(const TWorldPoint &other) const;
    float Cross(const TWorldPoint &other) const { return x * other.y - y * other.x; }
    // (y, −x): a quarter turn clockwise in coordinates, which is to the vector's left on
    // the ground because y points south.
    TWorldPoint Perpendicular() const { return TWorldPoint(y, -x); }

    int CellColumn() const;
    int CellRow() const;
    TCellPoint ToCellPoint() const;
    void ExtendRect(TRect &rect) const;

    static TWorldPoint Midpoint(const TWorldPoint &a, const TWorldPoint &b);
    // The normal of a → b on its left on the ground, not normalised.
    static TWorldPoint NormalBetween(const TWorldPoint &a, const TWorldPoint &b);

    float x = 0.0f;
    float y = 0.0f;
};

inline TWorldPoint operator*(float factor, const TWorldPoint &point)
{
    return point * factor;
}

Q_DECLARE_METATYPE(TWorldPoint)

#endif
