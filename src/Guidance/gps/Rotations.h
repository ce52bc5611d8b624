#ifndef ROTATIONS_H
#define ROTATIONS_H

#include "TMat3.h"

// Pulls a nearly orthonormal matrix back to orthonormal by at most three first-order
// corrections. Answers false, leaving r as it was, when that is not enough.
bool Orthonormalise(TMat3 &r);

// cos t * I + (1 - cos t) * Outer(u, u) + S(sin t * u), for a unit vector u.
TMat3 RotationFromAxisAngle(const TVec3 &u, double t);

// The rotation about v by the angle |v|; the identity for a vector too short to give an
// axis.
TMat3 RotationFromVector(const TVec3 &v);

void EulerAnglesDegrees(const TMat3 &r, double &pitch, double &roll, double &yaw);

#endif
