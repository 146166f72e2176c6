#include "engine/graphics/RenderScene.h"

#include <algorithm>

#include "engine/components/GameObject.h"
#include "engine/core/string/HashedName.h"
#include "engine/graphics/Camera.h"

namespace qvl {

namespace {

// Objects given an id by AddObjectAutoId so far, in the whole program.
std::uint32_t g_autoIdCounter = 0;

const Aabb_c kInitialBounds({-100000.0f, -100000.0f, -100000.0f},
                            {100000.0f, 100000.0f, 100000.0f});

template <typename V>
void eraseAll(THashTable_c<std::uint32_t, V>& table) {
  for (auto it = table.begin(); it != table.end(); it = table.begin()) table.Erase(&*it);
}

GameObject_c* createGameObject() {
  return new GameObject_c();
}

}  // namespace

RenderScene_c::RenderScene_c() : m_worldBounds(kInitialBounds), m_shadowBounds(kInitialBounds) {}

RenderScene_c::~RenderScene_c() {
  Shutdown();
}

void RenderScene_c::Init() {
  const std::uint32_t objectHash = HashedName_c("GameObject_c").Hash();
  if (!m_objectFactories.Find(objectHash)) m_objectFactories[objectHash] = &createGameObject;
  if (!m_debugCamera) m_debugCamera = new DebugCamera_c();
  m_initialised = true;
}

void RenderScene_c::Shutdown() {
  delete m_debugCamera;
  m_debugCamera = nullptr;
  DeleteAllObjects();
  eraseAll(m_objectFactories);
  eraseAll(m_componentFactories);
  m_initialised = false;
}

void RenderScene_c::AddObject(GameObject_c* object, std::uint32_t id) {
  if (!object) return;
  object->SetSceneId(id);
  m_objectMap.Insert(id, object).slot->value = object;
  m_objects.PushBack(object);
}

std::uint32_t RenderScene_c::AddObjectAutoId(GameObject_c* object) {
  const std::uint32_t id = (g_autoIdCounter++) << 8;
  AddObject(object, id);
  return id;
}

GameObject_c* RenderScene_c::FindObject(std::uint32_t id) const {
  auto* slot = m_objectMap.Find(id);
  return slot ? slot->value : nullptr;
}

void RenderScene_c::RemoveObject(GameObject_c* object) {
  if (!object) return;
  if (auto* slot = m_objectMap.Find(object->GetSceneId()); slot && slot->value == object) {
    m_objectMap.Erase(slot);
  }
  for (GameObject_c** at = m_objects.begin(); at != m_objects.end(); ++at) {
    if (*at == object) {
      m_objects.Erase(at);
      return;
    }
  }
}

void RenderScene_c::DeleteAllObjects() {
  // Each object once, even when it was added twice.
  Vector_c<GameObject_c*> objects = m_objects;
  m_objects.RemoveAll();
  eraseAll(m_objectMap);
  std::sort(objects.begin(), objects.end());
  GameObject_c* last = nullptr;
  for (GameObject_c* object : objects) {
    if (object != last) delete object;
    last = object;
  }
}

RenderScene_c::ObjectFactory_t RenderScene_c::FindObjectFactory(std::uint32_t nameHash) const {
  auto* slot = m_objectFactories.Find(nameHash);
  return slot ? slot->value : nullptr;
}

RenderScene_c::ComponentFactory_t RenderScene_c::FindComponentFactory(
    std::uint32_t nameHash) const {
  auto* slot = m_componentFactories.Find(nameHash);
  return slot ? slot->value : nullptr;
}

}  // namespace qvl
