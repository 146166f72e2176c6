// The component that places an object: position, rotation and scale relative
// to an optional parent, with a cached world matrix (row-vector form).
#pragma once

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashedName.h"

namespace qvl {

// The quaternion of Euler angles (radians about x, y, z) turned in the axis
// order of the table: 0 gives qz·qy·qx, 2 gives qy·qx·qz.
Quaternion_s eulerToQuaternion(const Vector3_s& angles, int order);

// The node name that stands for an object's own transform (hash 0xFDC0F137,
// no text).
const HashedName_c& getRootNodeName();

class TransformComponent_c : public Component_c {
 public:
  using Pool_t = TComponentPool_c<TransformComponent_c>;

  TransformComponent_c() = default;
  ~TransformComponent_c() override = default;

  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }

  // Flags the world matrix for rebuilding and tells every dependent.
  void MarkDirty();
  // The world matrix, rebuilt first when dirty.
  const Matrix44_s& GetWorldMatrix();
  // Places the transform so that its world matrix is m (dependents are not
  // told).
  void SetWorldMatrix(const Matrix44_s& m);
  void SetEulerRotation(const Vector3_s& angles);
  void SetEulerRotationOrder2(const Vector3_s& angles);
  // Turns the transform to look along forward with up as near its up as can
  // be.
  void SetOrientation(const Vector3_s& forward, const Vector3_s& up);
  void AddDependent(Component_c* component);

  TransformComponent_c* GetParent() const { return m_parent; }
  void SetParent(TransformComponent_c* parent) {
    m_parent = parent;
    MarkDirty();
  }
  const Vector3_s& GetPosition() const { return m_position; }
  void SetPosition(const Vector3_s& position) {
    m_position = position;
    MarkDirty();
  }
  const Quaternion_s& GetRotation() const { return m_rotation; }
  void SetRotation(const Quaternion_s& rotation) {
    m_rotation = rotation;
    MarkDirty();
  }
  const Vector3_s& GetScale() const { return m_scale; }
  void SetScale(const Vector3_s& scale) {
    m_scale = scale;
    MarkDirty();
  }
  bool IsDirty() const { return m_dirty; }
  const Vector_c<Component_c*>& GetDependents() const { return m_dependents; }

 private:
  TransformComponent_c* m_parent = nullptr;
  Matrix44_s m_world;
  Vector3_s m_position;
  Quaternion_s m_rotation;
  Vector3_s m_scale{1, 1, 1};
  bool m_dirty = true;
  Vector_c<Component_c*> m_dependents;
};

}  // namespace qvl
