/*
 * Component arithmetic on three doubles, from which products, lengths and distances are built up:
 * Distance goes through Norm and Norm through Dot.
 */
#include "TVec3.h"

#include "GeodeticConversions.h"

#include <algorithm>
#include <cmath>

// The leading :: selects the free function; without it the name would resolve to this
// three-argument member and not compile.
void TVec3::ECEFToGeodetic(double &latitude, double &longitude, double &height) const
{
    ::ECEFToGeodetic(x, y, z, latitude, longitude, height);
}

TVec3 operator+(const TVec3 &a, const TVec3 &b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

TVec3 operator-(const TVec3 &a, const TVec3 &b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Each float is widened to double before the subtraction, so no further rounding to float takes
// place.
TVec3 operator-(const TVec3 &a, const float (&b)[3])
{
    return {a.x - b[0], a.y - b[1], a.z - b[2]};
}

TVec3 operator-(const float (&a)[3], const TVec3 &b)
{
    return {a[0] - b.x, a[1] - b.y, a[2] - b.z};
}

TVec3 operator*(const TVec3 &v, double factor)
{
    return {v.x * factor, v.y * factor, v.z * factor};
}

TVec3 operator*(double factor, const TVec3 &v)
{
    return v * factor;
}

TVec3 ComponentProduct(const TVec3 &a, const TVec3 &b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

TVec3 ComponentSquare(const TVec3 &v)
{
    return ComponentProduct(v, v);
}

double Dot(const TVec3 &a, const TVec3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed and order-dependent: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them
// gives (0, 0, -1).
TVec3 Cross(const TVec3 &a, const TVec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Norm(const TVec3 &v)
{
    return std::sqrt(Dot(v, v));
}

double Distance(const TVec3 &a, const TVec3 &b)
{
    return Norm(b - a);
}

double MaxOf3(double a, double b, double c)
{
    return std::max({a, b, c});
}
