#ifndef TMAT3_H
#define TMAT3_H

#include "TVec3.h"

// A 3x3 matrix of doubles, row-major; element (row, column).
struct TMat3
{
    double m[9] = {};

    double &operator()(int row, int column) { return m[3 * row + column]; }
    double operator()(int row, int column) const { return m[3 * row + column]; }

    static TMat3 Identity();
};

// S(v) = [0 z -y; -z 0 x; y -x 0] of a vector v, so that S(v) * w = w x v. Stands in
// matrix expressions without being built as a full matrix.
struct TSkewMatrix3
{
    TVec3 v;

    explicit TSkewMatrix3(const TVec3 &v) : v(v) {}
    TMat3 ToMatrix() const;
};

// factor * I of the given dimension.
struct TScaledIdentity3
{
    int dimension;
    double factor;
};

constexpr TScaledIdentity3 Identity3{3, 1.0};

TScaledIdentity3 operator*(const TScaledIdentity3 &identity, double factor);
TScaledIdentity3 operator*(double factor, const TScaledIdentity3 &identity);

TMat3 operator+(const TMat3 &a, const TMat3 &b);
TMat3 operator-(const TMat3 &a, const TMat3 &b);
TMat3 operator*(double factor, const TMat3 &a);
TMat3 operator*(const TMat3 &a, const TMat3 &b);
TVec3 operator*(const TMat3 &a, const TVec3 &v);
TMat3 Transpose(const TMat3 &a);

// Element (i, j) = b_i * a_j.
TMat3 Outer(const TVec3 &a, const TVec3 &b);
// Element (i, j) = a_i * b_j, less a . b on the diagonal.
TMat3 OuterMinusDot(const TVec3 &a, const TVec3 &b);

TMat3 &operator+=(TMat3 &a, const TSkewMatrix3 &s);
TMat3 &operator-=(TMat3 &a, const TSkewMatrix3 &s);
TMat3 operator+(const TMat3 &a, const TSkewMatrix3 &s);
TMat3 operator-(const TMat3 &a, const TSkewMatrix3 &s);
TMat3 operator+(const TSkewMatrix3 &s, const TMat3 &a);

TMat3 &operator+=(TMat3 &a, const TScaledIdentity3 &identity);

// a - diag(v).
TMat3 MinusDiagonal(const TMat3 &a, const TVec3 &v);
// diag(v) * a: row i scaled by v's component i.
TMat3 ScaleRows(const TVec3 &v, const TMat3 &a);
// a * diag(v): column j scaled by v's component j.
TMat3 ScaleColumns(const TMat3 &a, const TVec3 &v);
// v x (each row of a), row by row.
TMat3 CrossRows(const TVec3 &v, const TMat3 &a);
// (each column of a) x v, column by column.
TMat3 CrossColumns(const TMat3 &a, const TVec3 &v);

// Address of element (row, column); the first element for an index outside 0..2.
double *MatrixElement(TMat3 &a, int row, int column);

// Inverts a in place by Gauss-Jordan elimination with partial pivoting. Answers false,
// leaving a as it was, when a pivot is exactly zero.
bool Invert(TMat3 &a);

#endif
