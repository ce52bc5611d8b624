/*
 * Checks the small vector and matrix toolkit and the rotations built on it. Shorthand operations
 * are compared with the same result spelled out through full matrices or single elements, which
 * pins down index order and sign. Inversion, rotation and orthonormalisation are checked by the
 * properties their results must have, along with the inputs they must refuse. The helpers at the
 * top compare element by element, and a tolerance of 0 there demands equal values.
 */
#include "Rotations.h"
#include "TMat3.h"
#include "TVec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Values are given row by row, so element (1, 2) is the sixth. The list must not hold more than
// the nine elements of a matrix, as the copy does not check.
TMat3 Matrix(std::initializer_list<double> rowMajor)
{
    TMat3 a;
    std::copy(rowMajor.begin(), rowMajor.end(), a.m);
    return a;
}

void ExpectMatrixNear(const TMat3 &actual, const TMat3 &expected, double tolerance)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(actual(row, column), expected(row, column), tolerance)
                << "element (" << row << ", " << column << ")";
}

void ExpectVectorNear(const TVec3 &actual, const TVec3 &expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TMat3 Diagonal(const TVec3 &v)
{
    return Matrix({v.x, 0, 0, 0, v.y, 0, 0, 0, v.z});
}

// The components are small and exactly representable in binary, so sums and simple products come
// out exact and can be compared with tolerance 0.
const TVec3 A(1.0, -2.0, 3.0);
const TVec3 B(-4.0, 5.0, 0.5);
const TMat3 M = Matrix({2, -1, 0.5, 3, 4, -2, -1, 0, 7});

} // namespace

TEST(MatrixToolkitTest, VectorArithmetic)
{
    ExpectVectorNear(A + B, {-3, 3, 3.5}, 0);
    ExpectVectorNear(A - B, {5, -7, 2.5}, 0);
    ExpectVectorNear(A * 2.0, {2, -4, 6}, 0);
    ExpectVectorNear(2.0 * A, {2, -4, 6}, 0);
    ExpectVectorNear(ComponentProduct(A, B), {-4, -10, 1.5}, 0);
    ExpectVectorNear(ComponentSquare(A), {1, 4, 9}, 0);
    EXPECT_DOUBLE_EQ(Dot(A, B), -12.5);
    // Works out to (-16, -12.5, -3); swapping the operands would flip each sign.
    ExpectVectorNear(Cross(A, B), {-2 * 0.5 - 3 * 5, 3 * -4 - 1 * 0.5, 1 * 5 - (-2 * -4)}, 1e-15);
    EXPECT_DOUBLE_EQ(Norm({3, 4, 12}), 13.0);
    EXPECT_DOUBLE_EQ(Distance({1, 1, 1}, {4, 5, 13}), 13.0);
    EXPECT_EQ(MaxOf3(-1, 7, 3), 7);
    EXPECT_EQ(MaxOf3(9, 7, 3), 9);
    // With all three negative, a maximum that started from 0 would be caught.
    EXPECT_EQ(MaxOf3(-9, -7, -3), -3);
}

TEST(MatrixToolkitTest, DifferenceWithAFloatPointIsTakenInDouble)
{
    const float point[3] = {0.1f, 6378137.0f, -2.5f};
    // Near 6378137 floats are 0.5 apart, so the quarter metre would be lost if v were narrowed to
    // float before subtracting.
    const TVec3 v(0.1, 6378137.25, 1.0);
    // 0.1f is not 0.1; the double difference shows the float's own error.
    ExpectVectorNear(v - point, {0.1 - double(0.1f), 0.25, 3.5}, 0);
    ExpectVectorNear(point - v, {double(0.1f) - 0.1, -0.25, -3.5}, 0);
}

TEST(MatrixToolkitTest, MatrixProductsAndTranspose)
{
    const TMat3 other = Matrix({1, 0, 2, -1, 3, 1, 0, 5, -2});
    ExpectMatrixNear(M * other, Matrix({3, -0.5, 2, -1, 2, 14, -1, 35, -16}), 1e-15);
    ExpectMatrixNear(Transpose(M), Matrix({2, 3, -1, -1, 4, 0, 0.5, -2, 7}), 0);
    ExpectMatrixNear(M + other - other, M, 0);
    ExpectMatrixNear(0.5 * M, Matrix({1, -0.5, 0.25, 1.5, 2, -1, -0.5, 0, 3.5}), 0);
    ExpectVectorNear(M * A, {5.5, -11, 20}, 1e-15);
}

TEST(MatrixToolkitTest, OuterProductsTakeTheSecondVectorAlongTheRows)
{
    const TMat3 outer = Outer(A, B);
    const TMat3 minusDot = OuterMinusDot(A, B);
    const double a[3] = {A.x, A.y, A.z};
    const double b[3] = {B.x, B.y, B.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The row index picks from the second vector: element (0, 1) is B.x * A.y = 8, not A.x
            // * B.y = 5.
            EXPECT_DOUBLE_EQ(outer(i, j), b[i] * a[j]);
            // Here the row index picks from the first vector, the opposite of Outer, and the dot
            // product comes off the diagonal only: element (0, 0) is -4 + 12.5 = 8.5.
            EXPECT_DOUBLE_EQ(minusDot(i, j), a[i] * b[j] - (i == j ? Dot(A, B) : 0.0));
        }
    }
}

TEST(MatrixToolkitTest, SkewMatrixCrossesFromTheRight)
{
    const TSkewMatrix3 s(A);
    // Multiplying by the matrix of A gives B x A, not A x B. The first component is 3 * 5 + 2 *
    // 0.5 = 16, where Cross(A, B) has -16.
    ExpectVectorNear(s.ToMatrix() * B, Cross(B, A), 1e-15);
    ExpectMatrixNear(s.ToMatrix(), Matrix({0, 3, 2, -3, 0, 1, -2, -1, 0}), 0);

    TMat3 inPlace = M;
    inPlace += s;
    // The operators taking a skew matrix directly must agree exactly with adding or subtracting
    // its full form.
    ExpectMatrixNear(inPlace, M + s.ToMatrix(), 0);
    ExpectMatrixNear(M + s, M + s.ToMatrix(), 0);
    ExpectMatrixNear(s + M, M + s.ToMatrix(), 0);
    ExpectMatrixNear(M - s, M - s.ToMatrix(), 0);
    inPlace -= s;
    ExpectMatrixNear(inPlace, M, 1e-15);
}

TEST(MatrixToolkitTest, DiagonalAndIdentityTerms)
{
    TMat3 shifted = M;
    // A scaled identity changes only the diagonal; the scale is written on the left here and on
    // the right below, so both orders are covered.
    shifted += 2.5 * Identity3;
    ExpectMatrixNear(shifted, M + Diagonal({2.5, 2.5, 2.5}), 0);
    shifted += Identity3 * -2.5;
    ExpectMatrixNear(shifted, M, 0);

    ExpectMatrixNear(MinusDiagonal(M, A), M - Diagonal(A), 0);
    // Row i is multiplied by component i, so the middle row (3, 4, -2) becomes (-6, -8, 4).
    // ScaleColumns does the same to columns, turning the middle one (-1, 4, 0) into (2, -8, 0).
    ExpectMatrixNear(ScaleRows(A, M), Diagonal(A) * M, 0);
    ExpectMatrixNear(ScaleColumns(M, A), M * Diagonal(A), 0);
}

TEST(MatrixToolkitTest, CrossProductsRowByRowAndColumnByColumn)
{
    const TMat3 rows = CrossRows(A, M);
    const TMat3 columns = CrossColumns(M, A);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The vector is the left operand for rows but the right one for columns below; mixing them
        // up flips the signs.
        const TVec3 row = Cross(A, {M(i, 0), M(i, 1), M(i, 2)});
        ExpectVectorNear({rows(i, 0), rows(i, 1), rows(i, 2)}, row, 0);
        const TVec3 column = Cross({M(0, i), M(1, i), M(2, i)}, A);
        ExpectVectorNear({columns(0, i), columns(1, i), columns(2, i)}, column, 0);
    }
}

TEST(MatrixToolkitTest, MatrixElementFallsBackToTheFirstElement)
{
    // The expected values are addresses inside this copy, so the same object must be passed to
    // MatrixElement.
    TMat3 a = M;
    struct TCase
    {
        int row;
        int column;
        double *expected;
    };
    // A valid pair maps to row * 3 + column. Each index needs its own range check: (0, 3) and (1,
    // -1) would give offsets 3 and 2, which lie inside the array but belong to other elements.
    const TCase cases[] = {{0, 0, &a.m[0]}, {1, 2, &a.m[5]}, {2, 1, &a.m[7]}, {2, 2, &a.m[8]},
                           {3, 0, &a.m[0]}, {0, 3, &a.m[0]}, {-1, 1, &a.m[0]}, {1, -1, &a.m[0]}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << ", " << c.column);
        EXPECT_EQ(MatrixElement(a, c.row, c.column), c.expected);
    }
}

TEST(MatrixToolkitTest, InvertGivesTheInverse)
{
    const TMat3 cases[] = {
        M,
        // Zero on the diagonal: only pivoting gets through.
        Matrix({0, 1, 0, 1, 0, 0, 0, 0, 1}),
        Matrix({0, 0, 2, 0, 3, 0, 4, 0, 0}),
        // Equal pivot candidates.
        Matrix({1, 2, 3, -1, 1, 1, 1, 0, 2}),
        Matrix({1e-8, 1, 0, 1, 1e-8, 0, 0, 0, 1e8}),
    };
    for (const TMat3 &original : cases) {
        // Invert works in place, so the original is kept for the products.
        TMat3 inverse = original;
        ASSERT_TRUE(Invert(inverse));
        ExpectMatrixNear(original * inverse, TMat3::Identity(), 1e-12);
        ExpectMatrixNear(inverse * original, TMat3::Identity(), 1e-12);
    }
}

TEST(MatrixToolkitTest, InvertRefusesASingularMatrix)
{
    // In order: a default-constructed matrix, a second row twice the first, an empty middle
    // column, and an empty last row that shows up only at the last pivot.
    const TMat3 cases[] = {
        TMat3(),
        Matrix({1, 2, 3, 2, 4, 6, 1, 0, 1}),
        Matrix({1, 0, 3, 2, 0, 5, 1, 0, 1}),
        Matrix({1, 0, 0, 0, 1, 0, 0, 0, 0}),
    };
    for (const TMat3 &singular : cases) {
        TMat3 a = singular;
        EXPECT_FALSE(Invert(a));
    }
}

TEST(MatrixToolkitTest, RotationsAboutTheAxes)
{
    const double t = 0.3;
    const double c = std::cos(t);
    const double s = std::sin(t);
    // Each turns the frame by t, that is the vectors by -t.
    ExpectMatrixNear(RotationFromAxisAngle({1, 0, 0}, t), Matrix({1, 0, 0, 0, c, s, 0, -s, c}), 1e-15);
    // Around y the minus sign sits in the upper right corner, unlike the other two axes; this
    // follows from the cyclic order of the axes.
    ExpectMatrixNear(RotationFromAxisAngle({0, 1, 0}, t), Matrix({c, 0, -s, 0, 1, 0, s, 0, c}), 1e-15);
    ExpectMatrixNear(RotationFromAxisAngle({0, 0, 1}, t), Matrix({c, s, 0, -s, c, 0, 0, 0, 1}), 1e-15);

    // The vector's direction is the axis and its length the angle in radians.
    ExpectMatrixNear(RotationFromVector({0, 0, 0.3}), RotationFromAxisAngle({0, 0, 1}, 0.3), 1e-15);
    const TVec3 v(0.2, -0.4, 0.1);
    const TMat3 r = RotationFromVector(v);
    ExpectMatrixNear(r * Transpose(r), TMat3::Identity(), 1e-15);
    // The axis itself stays.
    ExpectVectorNear(r * v, v, 1e-15);
}

TEST(MatrixToolkitTest, RotationFromAVectorTooShortIsTheIdentity)
{
    // Lengths up to 9e-12 must give the exact identity, while 2e-11 below must not, so the
    // threshold lies between them.
    for (const TVec3 &v : {TVec3(0, 0, 0), TVec3(5e-12, 0, 0), TVec3(0, -9e-12, 0)}) {
        SCOPED_TRACE(v.x + v.y);
        ExpectMatrixNear(RotationFromVector(v), TMat3::Identity(), 0);
    }
    // Just above the threshold the rotation is built.
    const TMat3 r = RotationFromVector({0, 0, 2e-11});
    // An off-diagonal element is examined because the cosine of so small an angle rounds to 1,
    // leaving the diagonal the same as the identity's.
    EXPECT_NE(r(0, 1), 0.0);
}

TEST(MatrixToolkitTest, EulerAnglesOfAxisRotations)
{
    struct TCase
    {
        TVec3 axis;
        double degrees;
        double pitch;
        double roll;
        double yaw;
    };
    // Pitch belongs to the y axis, roll to x and yaw to z. Each angle comes back negated, since
    // the matrix turns the frame rather than the vectors.
    const TCase cases[] = {
        {{0, 1, 0}, 20, -20, 0, 0},
        {{1, 0, 0}, 35, 0, -35, 0},
        {{0, 0, 1}, 120, 0, 0, -120},
        {{1, 0, 0}, -90, 0, 90, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.degrees);
        double pitch = 0;
        double roll = 0;
        double yaw = 0;
        EulerAnglesDegrees(RotationFromAxisAngle(c.axis, c.degrees * M_PI / 180.0), pitch, roll, yaw);
        EXPECT_NEAR(pitch, c.pitch, 1e-9);
        EXPECT_NEAR(roll, c.roll, 1e-9);
        EXPECT_NEAR(yaw, c.yaw, 1e-9);
    }
}

TEST(MatrixToolkitTest, EulerRollOfAQuarterTurnStaysANumber)
{
    // A quarter roll combined with a yaw: rounding puts the sine of the roll next to 1.
    for (int step = 1; step < 200; ++step) {
        // Goes up to about 2.73 radians, with many values so that rounding falls on either side of
        // 1. An arc sine of anything above 1 is not a number.
        const double yaw = step * 0.0137;
        const TMat3 r = RotationFromAxisAngle({1, 0, 0}, M_PI / 2) * RotationFromAxisAngle({0, 0, 1}, yaw);
        double pitch = 0;
        double roll = 0;
        double yawOut = 0;
        EulerAnglesDegrees(r, pitch, roll, yawOut);
        ASSERT_FALSE(std::isnan(roll)) << yaw;
        // Close to 1 an arc sine magnifies rounding errors, hence a wider tolerance than for the
        // plain axis rotations. The sign of the roll is left open.
        EXPECT_NEAR(std::fabs(roll), 90.0, 1e-3);
    }
}

TEST(MatrixToolkitTest, OrthonormaliseRepairsASmallDrift)
{
    TMat3 r = RotationFromVector({0.3, -0.2, 0.5});
    // Uneven errors in two elements make the matrix slightly non-orthogonal, as accumulated
    // rounding would.
    r(0, 1) += 1e-6;
    r(2, 0) -= 2e-7;
    ASSERT_TRUE(Orthonormalise(r));
    // The transpose of an orthonormal matrix is its inverse, so this difference measures what
    // drift remains.
    const TMat3 error = TMat3::Identity() - r * Transpose(r);
    for (double e : error.m)
        EXPECT_LT(std::fabs(e), 1e-12);

    TMat3 exact = TMat3::Identity();
    ASSERT_TRUE(Orthonormalise(exact));
    // A matrix that is already orthonormal must come through without any change.
    ExpectMatrixNear(exact, TMat3::Identity(), 0);
}

TEST(MatrixToolkitTest, OrthonormaliseGivesUpAfterThreeCorrections)
{
    // The first is a shear far from any rotation. The scaled identity starts with an error of 1 -
    // 1.05² = -0.1025 on the diagonal.
    const TMat3 cases[] = {
        Matrix({1, 1, 0, 0, 1, 0, 0, 0, 1}),
        // Converges, but only after more than three corrections.
        1.05 * TMat3::Identity(),
    };
    for (const TMat3 &start : cases) {
        TMat3 r = start;
        EXPECT_FALSE(Orthonormalise(r));
        // On failure the caller gets its matrix back exactly as passed in, not a half-corrected
        // one.
        ExpectMatrixNear(r, start, 0);
    }
}
