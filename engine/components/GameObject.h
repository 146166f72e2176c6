// An object that always has a transform and holds references to the
// resources its components use.
#pragma once

#include "engine/components/Object.h"
#include "engine/components/Resource.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class GameObject_c : public Object_c {
 public:
  // Adds the transform first (id 1); null when the transform pool is not
  // registered.
  GameObject_c();
  // Releases the held resources in order, then the components go.
  ~GameObject_c() override;

  TransformComponent_c* GetTransform() const { return m_transform; }
  // Takes a reference to the resource until the object goes.
  void HoldResource(Resource_c* resource);
  std::int32_t GetHeldCount() const { return m_held.Count(); }

 private:
  TransformComponent_c* m_transform = nullptr;
  Vector_c<Resource_c*> m_held;
};

}  // namespace qvl
