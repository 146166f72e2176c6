/*
 * Keeps position, rotation and scale as the source of truth and derives a cached world matrix from
 * them on demand. Setters store a value and call MarkDirty, and the next GetWorldMatrix rebuilds
 * the cache, going up the parent chain as it does. SetWorldMatrix runs the other way: it stores
 * the matrix first, then splits it into position, scale and rotation relative to the parent.
 * Vectors are rows, so in a product the left matrix acts first and the translation sits in row 3.
 */
#include "engine/components/TransformComponent.h"

#include <cmath>

#include "engine/core/math/Rotation.h"

namespace qvl {

namespace {

// a·b: applies a first (row vectors).
Matrix44_s multiply(const Matrix44_s& a, const Matrix44_s& b) {
  Matrix44_s r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

// The inverse by Gauss-Jordan elimination with partial pivoting; a singular
// matrix gives the identity.
Matrix44_s inverse(const Matrix44_s& m) {
  // The left half starts as m and the right half as the identity; the row steps that turn the left
  // into the identity turn the right into the inverse. Doubles keep rounding low until the final
  // cast to float.
  double a[4][8];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m.m[i][j];
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  }
  for (int column = 0; column < 4; ++column) {
    int pivot = column;
    // Only rows from column downwards may become the pivot, since those above have already been
    // reduced. Taking the largest entry avoids dividing by a tiny one.
    for (int row = column + 1; row < 4; ++row) {
      if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
    }
    if (a[pivot][column] == 0.0) return Matrix44_s();
    if (pivot != column) {
      for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[column][j]);
    }
    double scale = 1.0 / a[column][column];
    for (int j = 0; j < 8; ++j) a[column][j] *= scale;
    for (int row = 0; row < 4; ++row) {
      if (row == column) continue;
      // The factor is copied first because the loop below overwrites a[row][column] with zero on
      // its way.
      double factor = a[row][column];
      for (int j = 0; j < 8; ++j) a[row][j] -= factor * a[column][j];
    }
  }
  Matrix44_s r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(a[i][j + 4]);
  }
  return r;
}

Vector3_s cross(const Vector3_s& a, const Vector3_s& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3_s normalise(const Vector3_s& v) {
  float length = std::sqrt(dot(v, v));
  // A zero vector has no direction and comes back unchanged, which avoids a division by zero.
  if (length == 0.0f) return v;
  return {v.x / length, v.y / length, v.z / length};
}

float rowLength(const Matrix44_s& m, int row) {
  return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] +
                   m.m[row][2] * m.m[row][2]);
}

}  // namespace

Quaternion_s eulerToQuaternion(const Vector3_s& angles, int order) {
  // Places of the x, y and z rotations for each order.
  static const int kPlaces[6][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0},
                                    {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
  if (order < 0 || order > 5) order = 0;
  const Quaternion_s qx{std::sin(angles.x / 2), 0, 0, std::cos(angles.x / 2)};
  const Quaternion_s qy{0, std::sin(angles.y / 2), 0, std::cos(angles.y / 2)};
  const Quaternion_s qz{0, 0, std::sin(angles.z / 2), std::cos(angles.z / 2)};
  Quaternion_s place[3];
  // The table is indexed by axis and gives a place, not the reverse. Order 1 is {2, 0, 1}: x goes
  // to place 2, y to 0 and z to 1, so the product below is qx·qz·qy.
  place[kPlaces[order][0]] = qx;
  place[kPlaces[order][1]] = qy;
  place[kPlaces[order][2]] = qz;
  return quaternionMultiply(quaternionMultiply(place[2], place[1]), place[0]);
}

const HashedName_c& getRootNodeName() {
  static const HashedName_c name = HashedName_c::FromHash(0xFDC0F137u);
  return name;
}

void TransformComponent_c::MarkDirty() {
  m_dirty = true;
  for (Component_c* dependent : m_dependents) dependent->AddFlags(kFlagTransformChanged);
}

const Matrix44_s& TransformComponent_c::GetWorldMatrix() {
  if (m_dirty) {
    // Scaling whole rows of the rotation makes the scale act before the turn. With a scale of (2,
    // 1, 1) only the first row doubles, so the point (1, 0, 0) lands 2 units along the turned x
    // axis.
    Matrix44_s local = matrixFromQuaternion(m_rotation);
    const float scale[3] = {m_scale.x, m_scale.y, m_scale.z};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) local.m[row][column] *= scale[row];
    }
    local.m[3][0] = m_position.x;
    local.m[3][1] = m_position.y;
    local.m[3][2] = m_position.z;
    local.m[3][3] = 1;
    // Local goes on the left so that it acts before the parent's matrix. The call on the parent
    // rebuilds that one first if it is dirty.
    m_world = m_parent ? multiply(local, m_parent->GetWorldMatrix()) : local;
    m_dirty = false;
  }
  return m_world;
}

void TransformComponent_c::SetWorldMatrix(const Matrix44_s& m) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) m_world.m[row][column] = m.m[row][column];
  }
  // Multiplying by the parent's inverse takes the parent's part out of m, because world = local ·
  // parent. A singular parent matrix gives the identity here, so m is then used as the local
  // matrix.
  Matrix44_s local = m_parent ? multiply(m, inverse(m_parent->GetWorldMatrix())) : m;
  m_position = {local.m[3][0], local.m[3][1], local.m[3][2]};
  m_scale = {rowLength(local, 0), rowLength(local, 1), rowLength(local, 2)};
  // The rotation is read from the axes with the scale divided out.
  Matrix44_s rotation = local;
  const float scale[3] = {m_scale.x, m_scale.y, m_scale.z};
  for (int i = 0; i < 3; ++i) {
    // A row such as (0, 2, 0) has scale 2 and becomes the unit axis (0, 1, 0). A row of length
    // zero is left alone, as dividing it would give NaNs.
    if (scale[i] != 0.0f) {
      for (int j = 0; j < 3; ++j) rotation.m[i][j] /= scale[i];
    }
    rotation.m[i][3] = 0;
    rotation.m[3][i] = 0;
  }
  rotation.m[3][3] = 1;
  m_rotation = quaternionNormalise(quaternionFromMatrix(rotation));
  // The cache was filled from m at the top, so no rebuild is due.
  m_dirty = false;
}

void TransformComponent_c::SetEulerRotation(const Vector3_s& angles) {
  m_rotation = eulerToQuaternion(angles, 0);
  MarkDirty();
}

void TransformComponent_c::SetEulerRotationOrder2(const Vector3_s& angles) {
  m_rotation = eulerToQuaternion(angles, 2);
  MarkDirty();
}

// Builds the three axes as rows and hands them to SetWorldMatrix, which also derives the scale
// anew from the row lengths. Forward must therefore have unit length, as it is used without
// normalising. With up (0, 1, 0) and forward (0, 0, 1), right comes out as (1, 0, 0).
void TransformComponent_c::SetOrientation(const Vector3_s& forward, const Vector3_s& up) {
  Vector3_s right = normalise(cross(up, forward));
  Vector3_s trueUp = normalise(cross(forward, right));
  Matrix44_s m;
  const Vector3_s rows[3] = {right, trueUp, forward};
  for (int row = 0; row < 3; ++row) {
    m.m[row][0] = rows[row].x;
    m.m[row][1] = rows[row].y;
    m.m[row][2] = rows[row].z;
    m.m[row][3] = 0;
  }
  m.m[3][0] = m_position.x;
  m.m[3][1] = m_position.y;
  m.m[3][2] = m_position.z;
  m.m[3][3] = 1;
  SetWorldMatrix(m);
}

// A component already listed is ignored, so it gets one AddFlags call per MarkDirty. The pointer
// must stay valid for as long as this transform can be marked dirty.
void TransformComponent_c::AddDependent(Component_c* component) {
  for (Component_c* known : m_dependents) {
    if (known == component) return;
  }
  m_dependents.PushBack(component);
}

}  // namespace qvl
