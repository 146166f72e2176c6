/*
 * Builds scene objects from component type ids and keeps an atomic count of the live ones through
 * the constructor and destructor. Creation is all or nothing: one failed component deletes the
 * object.
 */
#include "game/presentation/scene/SceneObject.h"

#include <atomic>

#include "game/presentation/scene/SceneComponent.h"

namespace {

std::atomic<int> g_liveObjects{0};

}  // namespace

SceneObject_c::SceneObject_c() : m_references(this) {
  ++g_liveObjects;
}

SceneObject_c::~SceneObject_c() {
  m_references.Clear();
  --g_liveObjects;
}

SceneObject_c* SceneObject_c::Create(std::initializer_list<int> componentTypeIds) {
  auto* object = new SceneObject_c();
  const int sceneType = SceneComponent_c::Pool().GetTypeId();
  for (int typeId : componentTypeIds) {
    // An id of 0 or less counts as a failure, not as a slot to skip.
    qvl::Component_c* component = typeId > 0 ? object->AddComponent(typeId) : nullptr;
    if (component == nullptr) {
      delete object;
      return nullptr;
    }
    // The first match wins; later scene components are still added but not recorded here.
    if (object->m_sceneComponent == nullptr &&
        (component->GetTypeId() == sceneType || component->GetBaseTypeId() == sceneType))
      object->m_sceneComponent = static_cast<SceneComponent_c*>(component);
  }
  object->InitialiseComponents();
  return object;
}

int SceneObject_c::LiveCount() {
  return g_liveObjects.load();
}
