/*
 * Builds rotation matrices from an axis and angle or from a rotation vector, repairs matrices that
 * have drifted from orthonormal, and reads Euler angles back in degrees. The vector form splits
 * its argument into unit axis and length and hands them to the axis form.
 */
#include "Rotations.h"

#include "GeodesyConstants.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double OrthonormalityTolerance = 1e-12;
constexpr int MaxCorrections = 3;
constexpr double ShortestRotationVector = 1e-11;

double LargestMagnitude(const TMat3 &a)
{
    double largest = 0.0;
    for (double element : a.m)
        largest = std::max(largest, std::fabs(element));
    return largest;
}

} // namespace

bool Orthonormalise(TMat3 &r)
{
    TMat3 corrected = r;
    for (int corrections = 0;; ++corrections) {
        // For an orthonormal matrix the product with its transpose is the identity, so this is the
        // drift. Each correction roughly squares it: 1e-4 becomes about 1e-8, then 1e-16.
        const TMat3 error = TMat3::Identity() - corrected * Transpose(corrected);
        if (LargestMagnitude(error) < OrthonormalityTolerance) {
            r = corrected;
            return true;
        }
        // Tested after the error check, so the result of the third correction is still judged.
        if (corrections == MaxCorrections)
            return false;
        corrected = corrected + 0.5 * (error * corrected);
    }
}

TMat3 RotationFromAxisAngle(const TVec3 &u, double t)
{
    TMat3 rotation = (1.0 - std::cos(t)) * Outer(u, u);
    rotation += Identity3 * std::cos(t);
    rotation += TSkewMatrix3(std::sin(t) * u);
    return rotation;
}

TMat3 RotationFromVector(const TVec3 &v)
{
    const double angle = Norm(v);
    // Dividing by a length of zero would give no axis.
    if (angle < ShortestRotationVector)
        return TMat3::Identity();
    return RotationFromAxisAngle(v * (1.0 / angle), angle);
}

// The bottom row starts with -sin(pitch) and cos(pitch) * sin(roll), so dividing by the root
// leaves sin(roll). Roll stays within 90 degrees either way, while yaw covers the full circle.
void EulerAnglesDegrees(const TMat3 &r, double &pitch, double &roll, double &yaw)
{
    // Rounding can push the quotient just past 1 at a roll of 90 degrees.
    const double sinRoll = std::clamp(r(2, 1) / std::sqrt(1.0 - r(2, 0) * r(2, 0)), -1.0, 1.0);
    pitch = Geodesy::ToDegrees(-std::asin(r(2, 0)));
    roll = Geodesy::ToDegrees(std::asin(sinRoll));
    yaw = Geodesy::ToDegrees(std::atan2(r(1, 0), r(0, 0)));
}
