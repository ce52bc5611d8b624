/*
 * Arithmetic on 3x3 matrices, with short forms for skew, diagonal and scaled-identity operands.
 * Most products are put together from whole rows or columns through the small helpers below and
 * the vector functions Dot and Cross. Results are built in a separate matrix before they are
 * returned or assigned, except where only the diagonal changes, so an operand may also be the
 * target.
 */
#include "TMat3.h"

#include <cmath>
#include <utility>

namespace {

TVec3 Row(const TMat3 &a, int row)
{
    return {a(row, 0), a(row, 1), a(row, 2)};
}

TVec3 Column(const TMat3 &a, int column)
{
    return {a(0, column), a(1, column), a(2, column)};
}

void SetRow(TMat3 &a, int row, const TVec3 &v)
{
    a(row, 0) = v.x;
    a(row, 1) = v.y;
    a(row, 2) = v.z;
}

void SetColumn(TMat3 &a, int column, const TVec3 &v)
{
    a(0, column) = v.x;
    a(1, column) = v.y;
    a(2, column) = v.z;
}

// An index other than 0 or 1 gives z, so callers keep to 0 to 2.
double Component(const TVec3 &v, int index)
{
    return index == 0 ? v.x : index == 1 ? v.y : v.z;
}

void SwapRows(TMat3 &a, int first, int second)
{
    for (int column = 0; column < 3; ++column)
        std::swap(a(first, column), a(second, column));
}

} // namespace

TMat3 TMat3::Identity()
{
    TMat3 identity;
    // Only the diagonal is written; the zeros elsewhere come from the default construction of
    // TMat3.
    identity(0, 0) = identity(1, 1) = identity(2, 2) = 1.0;
    return identity;
}

// The signs make this matrix times w equal w x v, not v x w: with v = (0, 0, 1) and w = (1, 0, 0)
// the product is (0, -1, 0). CrossRows and CrossColumns follow the same sign.
TMat3 TSkewMatrix3::ToMatrix() const
{
    TMat3 s;
    s(0, 1) = v.z;
    s(0, 2) = -v.y;
    s(1, 0) = -v.z;
    s(1, 2) = v.x;
    s(2, 0) = v.y;
    s(2, 1) = -v.x;
    return s;
}

TScaledIdentity3 operator*(const TScaledIdentity3 &identity, double factor)
{
    return {identity.dimension, identity.factor * factor};
}

TScaledIdentity3 operator*(double factor, const TScaledIdentity3 &identity)
{
    return identity * factor;
}

TMat3 operator+(const TMat3 &a, const TMat3 &b)
{
    TMat3 sum;
    for (int i = 0; i < 9; ++i)
        sum.m[i] = a.m[i] + b.m[i];
    return sum;
}

TMat3 operator-(const TMat3 &a, const TMat3 &b)
{
    TMat3 difference;
    for (int i = 0; i < 9; ++i)
        difference.m[i] = a.m[i] - b.m[i];
    return difference;
}

TMat3 operator*(double factor, const TMat3 &a)
{
    TMat3 scaled;
    for (int i = 0; i < 9; ++i)
        scaled.m[i] = factor * a.m[i];
    return scaled;
}

TMat3 operator*(const TMat3 &a, const TMat3 &b)
{
    TMat3 product;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            product(row, column) = Dot(Row(a, row), Column(b, column));
    return product;
}

TVec3 operator*(const TMat3 &a, const TVec3 &v)
{
    return {Dot(Row(a, 0), v), Dot(Row(a, 1), v), Dot(Row(a, 2), v)};
}

TMat3 Transpose(const TMat3 &a)
{
    TMat3 transposed;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            transposed(column, row) = a(row, column);
    return transposed;
}

// The second argument supplies the rows and the first the columns, so the result is b times a
// transposed: a = (1, 0, 0) and b = (0, 1, 0) put the single 1 at row 1, column 0.
TMat3 Outer(const TVec3 &a, const TVec3 &b)
{
    TMat3 outer;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            outer(row, column) = Component(b, row) * Component(a, column);
    return outer;
}

TMat3 OuterMinusDot(const TVec3 &a, const TVec3 &b)
{
    // The swapped arguments undo the order of Outer and give a times b transposed. With the dot
    // product taken off the diagonal, the result times w equals b x (a x w); a = b = (1, 0, 0)
    // gives the diagonal 0, -1, -1.
    TMat3 result = Outer(b, a);
    result += Identity3 * -Dot(a, b);
    return result;
}

TMat3 &operator+=(TMat3 &a, const TSkewMatrix3 &s)
{
    a = a + s.ToMatrix();
    return a;
}

TMat3 &operator-=(TMat3 &a, const TSkewMatrix3 &s)
{
    a = a - s.ToMatrix();
    return a;
}

TMat3 operator+(const TMat3 &a, const TSkewMatrix3 &s)
{
    return a + s.ToMatrix();
}

TMat3 operator-(const TMat3 &a, const TSkewMatrix3 &s)
{
    return a - s.ToMatrix();
}

TMat3 operator+(const TSkewMatrix3 &s, const TMat3 &a)
{
    return s.ToMatrix() + a;
}

TMat3 &operator+=(TMat3 &a, const TScaledIdentity3 &identity)
{
    for (int i = 0; i < 3; ++i)
        a(i, i) += identity.factor;
    return a;
}

TMat3 MinusDiagonal(const TMat3 &a, const TVec3 &v)
{
    TMat3 result = a;
    for (int i = 0; i < 3; ++i)
        result(i, i) -= Component(v, i);
    return result;
}

// Same as multiplying from the left by a diagonal matrix of v; ScaleColumns multiplies from the
// right.
TMat3 ScaleRows(const TVec3 &v, const TMat3 &a)
{
    TMat3 result;
    for (int row = 0; row < 3; ++row)
        SetRow(result, row, Component(v, row) * Row(a, row));
    return result;
}

TMat3 ScaleColumns(const TMat3 &a, const TVec3 &v)
{
    TMat3 result;
    for (int column = 0; column < 3; ++column)
        SetColumn(result, column, Component(v, column) * Column(a, column));
    return result;
}

// Equals a times the skew matrix of v, without building that matrix.
TMat3 CrossRows(const TVec3 &v, const TMat3 &a)
{
    TMat3 result;
    for (int row = 0; row < 3; ++row)
        SetRow(result, row, Cross(v, Row(a, row)));
    return result;
}

// Equals the skew matrix of v times a. The vector stands second in the cross product here and
// first in CrossRows.
TMat3 CrossColumns(const TMat3 &a, const TVec3 &v)
{
    TMat3 result;
    for (int column = 0; column < 3; ++column)
        SetColumn(result, column, Cross(Column(a, column), v));
    return result;
}

double *MatrixElement(TMat3 &a, int row, int column)
{
    const auto inRange = [](int index) { return index >= 0 && index <= 2; };
    // An index outside 0 to 2 yields the first stored element, so the pointer is never null, but a
    // write through it then changes that element.
    if (!inRange(row) || !inRange(column))
        return &a.m[0];
    return &a(row, column);
}

// Gauss-Jordan elimination: the row steps that turn work into the identity turn inverse into the
// result. For rows (0, 2, 0), (1, 0, 0), (0, 0, 1) the first column swaps rows 0 and 1, the second
// halves row 1, and the result is (0, 1, 0), (0.5, 0, 0), (0, 0, 1).
bool Invert(TMat3 &a)
{
    TMat3 work = a;
    TMat3 inverse = TMat3::Identity();
    for (int c = 0; c < 3; ++c) {
        // On equal magnitudes the later row is the pivot.
        int pivotRow = c;
        for (int row = c + 1; row < 3; ++row)
            if (std::fabs(work(row, c)) >= std::fabs(work(pivotRow, c)))
                pivotRow = row;
        const double pivot = work(pivotRow, c);
        // Only an exact zero counts as singular. The work is done on copies, so a keeps its value
        // on this return.
        if (pivot == 0.0)
            return false;
        for (int column = 0; column < 3; ++column) {
            work(pivotRow, column) /= pivot;
            inverse(pivotRow, column) /= pivot;
        }
        SwapRows(work, pivotRow, c);
        SwapRows(inverse, pivotRow, c);
        for (int row = 0; row < 3; ++row) {
            if (row == c)
                continue;
            // Read before the loop, which overwrites this element with the first subtraction that
            // reaches column c.
            const double factor = work(row, c);
            for (int column = 0; column < 3; ++column) {
                work(row, column) -= factor * work(c, column);
                inverse(row, column) -= factor * inverse(c, column);
            }
        }
    }
    a = inverse;
    return true;
}
