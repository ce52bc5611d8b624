#ifndef TVEC3_H
#define TVEC3_H

// A vector of three doubles, used for earth-centred coordinates and frame axes.
struct TVec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    TVec3() = default;
    TVec3(double x, double y, double z) : x(x), y(y), z(z) {}

    // Geodetic latitude and longitude (radians) and height (metres) of this vector taken
    // as an earth-centred earth-fixed position.
    void ECEFToGeodetic(double &latitude, double &longitude, double &height) const;
};

TVec3 operator+(const TVec3 &a, const TVec3 &b);
TVec3 operator-(const TVec3 &a, const TVec3 &b);

// Differences with a point held as three 32-bit floats, computed in double.
TVec3 operator-(const TVec3 &a, const float (&b)[3]);
TVec3 operator-(const float (&a)[3], const TVec3 &b);

TVec3 operator*(const TVec3 &v, double factor);
TVec3 operator*(double factor, const TVec3 &v);

// (a.x * b.x, a.y * b.y, a.z * b.z).
TVec3 ComponentProduct(const TVec3 &a, const TVec3 &b);
// (x^2, y^2, z^2).
TVec3 ComponentSquare(const TVec3 &v);

double Dot(const TVec3 &a, const TVec3 &b);
TVec3 Cross(const TVec3 &a, const TVec3 &b);
double Norm(const TVec3 &v);
// Norm of b - a.
double Distance(const TVec3 &a, const TVec3 &b);
double MaxOf3(double a, double b, double c);

#endif
