/*
 * Gives each object its transform on construction and releases its held resources on destruction,
 * one release for every hold.
 */
#include "engine/components/GameObject.h"

namespace qvl {

GameObject_c::GameObject_c() {
  m_transform = static_cast<TransformComponent_c*>(
      AddComponent(TransformComponent_c::Pool_t::Instance().GetTypeId()));
}

GameObject_c::~GameObject_c() {
  for (Resource_c* resource : m_held) resource->Release();
  m_held.Clear();
}

void GameObject_c::HoldResource(Resource_c* resource) {
  if (!resource) return;
  resource->AddRef();
  m_held.PushBack(resource);
}

}  // namespace qvl
