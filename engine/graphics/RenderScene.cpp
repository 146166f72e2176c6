/*
 * Holds the registered game objects and turns them, pass by pass, into two lists of draw items for
 * the renderer. Cull walks the objects, tests each box against the frustum, filters the items by
 * pass and level of detail and refills both lists; DrawList then records one list through the
 * render interface, so a Cull must come before the drawing of its pass. The lists point at items
 * held by the renderables, which must therefore stay alive until the next Cull. Render drives a
 * whole frame: the active view's part, then the execution of the command list and the switch to
 * the next.
 */
#include "engine/graphics/RenderScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/components/GameObject.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/string/HashedName.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderView.h"

namespace qvl {

namespace {

// Objects given an id by AddObjectAutoId so far, in the whole program.
std::uint32_t g_autoIdCounter = 0;

// Stands as both boxes until the first ComputeWorldBounds, so the getters have a usable box from
// the start.
const Aabb_c kInitialBounds({-100000.0f, -100000.0f, -100000.0f},
                            {100000.0f, 100000.0f, 100000.0f});

// Starts again from begin() after each erase, so no iterator is used after the table has changed
// under it.
template <typename V>
void eraseAll(THashTable_c<std::uint32_t, V>& table) {
  for (auto it = table.begin(); it != table.end(); it = table.begin()) table.Erase(&*it);
}

// Inside out, with min above max: the first grow takes over the other box whole, and with nothing
// to grow by the box stays inside out.
const Aabb_c kEmptyBox({1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f});

// Bits of a component's item flags and of an item's flags that culling
// reads.
constexpr std::uint32_t kItemReceivesShadows = 0x10;
// Bits 0 to 23 and 25 to 27, so that bit 24 and the four level-of-detail bits cannot make an item
// match a pass.
constexpr std::uint32_t kPassBits = 0x0EFFFFFFu;
constexpr std::uint32_t kLodBits = 0xF0000000u;

void grow(Aabb_c& box, const Aabb_c& other) {
  box.m_min = vectorMin(box.m_min, other.m_min);
  box.m_max = vectorMax(box.m_max, other.m_max);
}

std::uint64_t serialOf(const Material_c* material) {
  return material ? material->GetSerial() : 0;
}

// The sort key first, then the depth farthest first: the depth's bits made
// into a number whose unsigned order is the order of the depths (both zeros
// the same depth), inverted.
std::uint64_t transparentKey(std::uint32_t sortKey, float depth) {
  // Minus zero compares equal to zero, so both become plus zero and get the same bits.
  const float value = depth == 0.0f ? 0.0f : depth;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Raw float bits rise with positive values but run backwards for negative ones, so negatives are
  // flipped whole and the rest get the top bit, which puts them above. Depth 1.0 is 0x3F800000,
  // becomes 0xBF800000 and ends inverted as 0x407FFFFF; depth 2.0 ends as 0x3FFFFFFF, which is
  // smaller, so the farther item comes first.
  const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  return (std::uint64_t{sortKey} << 32) | ~ascending;
}

GameObject_c* createGameObject() {
  return new GameObject_c();
}

Component_c* addRenderable(Object_c* object) {
  return object ? object->AddComponent(RenderableComponent_c::Pool_t::Instance().GetTypeId())
                : nullptr;
}

}  // namespace

RenderScene_c::RenderScene_c() : m_worldBounds(kInitialBounds), m_shadowBounds(kInitialBounds) {}

RenderScene_c::~RenderScene_c() {
  Shutdown();
}

// Can be called again: creators already registered and an existing debug camera are kept.
void RenderScene_c::Init() {
  const std::uint32_t objectHash = HashedName_c("GameObject_c").Hash();
  if (!m_objectFactories.Find(objectHash)) m_objectFactories[objectHash] = &createGameObject;
  const std::uint32_t renderableHash = HashedName_c("RenderableComponent_c").Hash();
  if (!m_componentFactories.Find(renderableHash)) {
    m_componentFactories[renderableHash] = &addRenderable;
  }
  if (!m_debugCamera) m_debugCamera = new DebugCamera_c();
  m_initialised = true;
}

// The destructor runs this too, so a second call must do no harm: the camera pointer is cleared
// after the delete, and the tables are empty by then.
void RenderScene_c::Shutdown() {
  delete m_debugCamera;
  m_debugCamera = nullptr;
  DeleteAllObjects();
  eraseAll(m_objectFactories);
  eraseAll(m_componentFactories);
  m_initialised = false;
}

void RenderScene_c::Render() {
  if (!m_activeView) return;
  m_activeView->RenderFrame();
  if (GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance()) {
    graphics->ExecuteCommandList();
    graphics->AdvanceCommandList();
  }
}

void RenderScene_c::AddObject(GameObject_c* object, std::uint32_t id) {
  if (!object) return;
  object->SetSceneId(id);
  // Writing the value after Insert covers an id already in use. The object displaced from the
  // lookup stays in m_objects, so it is still culled and later deleted.
  m_objectMap.Insert(id, object).slot->value = object;
  m_objects.PushBack(object);
}

std::uint32_t RenderScene_c::AddObjectAutoId(GameObject_c* object) {
  // Ids run 0, 256, 512 and so on, with the low eight bits zero.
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
  // The id may by now belong to an object added later, whose entry has to stay.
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
  // The list and the lookup are emptied before the first delete, so a destructor that reaches back
  // to the scene finds no dying object there.
  m_objects.RemoveAll();
  eraseAll(m_objectMap);
  // Sorting by address puts repeated entries side by side, so a comparison with the previous
  // pointer is enough to skip them.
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

// Walks the pool of live renderables rather than m_objects, so renderables of unregistered objects
// count too.
void RenderScene_c::ComputeWorldBounds() {
  Aabb_c world(kEmptyBox);
  Aabb_c shadow(kEmptyBox);
  const Vector_c<Component_c*>* live = RenderableComponent_c::Pool_t::Instance().GetLive();
  for (std::int32_t i = 0; live && i < live->Count(); ++i) {
    auto* renderable = static_cast<RenderableComponent_c*>((*live)[i]);
    if (renderable->GetState() & RenderableComponent_c::kStateLocalBounds) {
      renderable->UpdateLocalBounds();
    }
    // The state is read again here, so a world flag raised by the local update is acted on in the
    // same pass.
    if (renderable->GetState() & RenderableComponent_c::kStateWorldBounds) {
      renderable->UpdateWorldBounds();
    }
    grow(world, renderable->GetWorldBounds());
    // Comes before the item flags are read, so that the shadow test sees the refreshed ones.
    if (renderable->GetState() & RenderableComponent_c::kStateRefresh) renderable->Refresh();
    if (renderable->GetItemFlags() & kItemReceivesShadows) {
      grow(shadow, renderable->GetWorldBounds());
    }
  }
  m_worldBounds = world;
  m_shadowBounds = shadow;
}

void RenderScene_c::Cull(const Frustum_c& frustum, const Matrix44_s& viewProjection,
                         std::uint32_t passMask) {
  Vector_c<DrawItem_c*>& opaque = m_visibleLists[0];
  Vector_c<DrawItem_c*>& transparent = m_visibleLists[1];
  opaque.RemoveAll();
  transparent.RemoveAll();
  // The shadow-caster pass keeps culling order; other passes collect the
  // items with their sort keys and sort them at the end.
  const bool sorted = passMask != kPassMaskShadowCasters;
  m_sorters[0].Clear();
  m_sorters[1].Clear();
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  // Without a render interface the width is zero, and so is the scale handed to GetLodMask.
  const float viewportWidth =
      render ? static_cast<float>(render->GetViewport().right - render->GetViewport().left)
             : 0.0f;
  const Matrix44_s& m = viewProjection;
  // Column 0 turns a world position into clip x, so its length times the width is proportional to
  // the size of a world unit on screen before the divide by w. A column of length 1.5 and a width
  // of 1280 give 1920.
  const float projectedScale =
      std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0] + m.m[2][0] * m.m[2][0]) *
      viewportWidth;
  // Column 3: its dot product with (x, y, z, 1) gives clip w, the divisor that goes with the
  // scale.
  const Vector4_s wRow{m.m[0][3], m.m[1][3], m.m[2][3], m.m[3][3]};
  // Only the normal is used for the depth below. The plane's w would add the same amount for each
  // object and leave their order alone.
  const Vector4_s& nearPlane = frustum.GetPlane(Frustum_c::PLANE_NEAR);
  for (GameObject_c* object : m_objects) {
    RenderableComponent_c* renderable = object->GetRenderable();
    if (!renderable || !(renderable->GetItemFlags() & DrawItem_c::kFlagEnabled)) continue;
    if (renderable->GetState() & RenderableComponent_c::kStateRefresh) renderable->Refresh();
    // A cheap way out for the whole object; its items are still tested one by one below.
    if (!(passMask & renderable->GetItemFlags())) continue;
    TransformComponent_c* root = renderable->GetRootTransform();
    const Matrix44_s world = root ? root->GetWorldMatrix() : Matrix44_s();
    // Only the local box is needed here, because TestBox takes it together with the world matrix.
    if (renderable->GetState() & RenderableComponent_c::kStateLocalBounds) {
      renderable->UpdateLocalBounds();
    }
    const Aabb_c& local = renderable->GetLocalBounds();
    const Vector3_s centre{(local.m_min.x + local.m_max.x) / 2.0f,
                           (local.m_min.y + local.m_max.y) / 2.0f,
                           (local.m_min.z + local.m_max.z) / 2.0f};
    const Vector3_s halfExtents{(local.m_max.x - local.m_min.x) / 2.0f,
                                (local.m_max.y - local.m_min.y) / 2.0f,
                                (local.m_max.z - local.m_min.z) / 2.0f};
    if (!frustum.TestBox(world, centre, halfExtents)) continue;
    // Taken at the object's origin, so that all its items share one depth.
    const float depth = nearPlane.x * world.m[3][0] + nearPlane.y * world.m[3][1] +
                        nearPlane.z * world.m[3][2];
    const std::uint32_t lodMask = renderable->GetLodMask(projectedScale, wRow);
    for (DrawItem_c& item : renderable->GetDrawItems()) {
      // An item needs the enabled flag, a shared pass bit and a shared level-of-detail bit. With
      // the shadow-caster mask 0x24 the pass bit has to be bit 2 or bit 5. An item with none of
      // bits 28 to 31 set is skipped at every level.
      if (!(item.flags & DrawItem_c::kFlagEnabled) || !(item.flags & passMask & kPassBits) ||
          !(item.flags & lodMask & kLodBits)) {
        continue;
      }
      item.depth = depth;
      // An item without a material counts as opaque and sorts under serial 0.
      const bool isTransparent = item.material && item.material->GetRenderState().transparent;
      if (!sorted) {
        (isTransparent ? transparent : opaque).PushBack(&item);
      } else if (isTransparent) {
        m_sorters[1].Add(transparentKey(item.sortKey, depth), &item);
      } else {
        m_sorters[0].Add(serialOf(item.material), &item);
      }
    }
  }
  // Both lists are already filled in this case, as the items bypassed the sorters.
  if (!sorted) return;
  // Opaque items group by material. The serial, given at creation, orders
  // them the same way in every run; the stable sort keeps culling order
  // within a material. Transparent items go by sort key, then farthest
  // first; ties keep culling order.
  m_sorters[0].SortInto(opaque);
  m_sorters[1].SortInto(transparent);
}

// Any index other than 1 selects the opaque list.
void RenderScene_c::DrawList(std::int32_t index) {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render) return;
  render->ClearDrawCaches();
  RenderCommandList_c* list = render->GetCommandList();
  for (DrawItem_c* item : m_visibleLists[index == 1 ? 1 : 0]) {
    // Keeps draws from starting in the last tenth of the list. With a size of 1000, position 900
    // still draws and 901 does not. The position is read afresh for each item, and without a list
    // there is no limit.
    if (list && list->GetWritePosition() > list->GetSize() * 9 / 10) continue;
    render->Draw(*item);
  }
}

void RenderScene_c::DrawVisible() {
  // Opaque items go first, because transparent ones blend with the colours already in the target.
  DrawList(0);
  DrawList(1);
}

}  // namespace qvl
