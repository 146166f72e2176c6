// Quaternion and rotation-matrix operations. Quaternions are (x, y, z, w);
// matrices are in row-vector form; angles are radians.
#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {

// The Hamilton product a·b.
Quaternion_s quaternionMultiply(const Quaternion_s& a, const Quaternion_s& b);
// q divided by its length; a zero quaternion stays zero.
Quaternion_s quaternionNormalise(const Quaternion_s& q);
// a + (b − a)·t per component.
Vector4_s lerp4(const Vector4_s& a, const Vector4_s& b, float t);
// The rotation matrix of a unit quaternion, with no translation.
Matrix44_s matrixFromQuaternion(const Quaternion_s& q);
// The quaternion of the rotation in the upper 3x3 of m.
Quaternion_s quaternionFromMatrix(const Matrix44_s& m);
// Rotation by angle about a unit axis, with no translation.
Matrix44_s rotationAboutAxis(const Vector3_s& axis, float angle);

}  // namespace qvl
