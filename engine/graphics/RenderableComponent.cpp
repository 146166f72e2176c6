/*
 * Keeps one object's draw items and derives their pass flags, bounds, node transforms and material
 * copies. Attach has to find the root transform before items are added, because each item is bound
 * to a transform as it is appended. Most changes just set bits in m_state, and IntersectRay and
 * GetLodMask bring the boxes up to date when they need them, local before world because the second
 * is built from the first. Items share the component's one set of shader constants by pointer, so
 * the list is emptied before Shutdown deletes that set.
 */
#include "engine/graphics/RenderableComponent.h"

#include <cmath>

#include "engine/animation/SkeletonComponent.h"
#include "engine/animation/SkeletonInstance.h"
#include "engine/components/GameObject.h"
#include "engine/components/Object.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/math/AffineMath.h"
#include "engine/graphics/Material.h"

namespace qvl {
namespace {

// An item with either of these bits keeps the material it came with, even when material instances
// are asked for.
constexpr std::uint32_t kFlagShadowCasters = 0x04u | 0x20u;
constexpr std::uint32_t kFlagReceivesShadows = 0x10u;

// The box is inside out so that the first growBox replaces it entirely: growing it by
// (0,0,0)-(1,1,1) gives exactly that box, which a start at the origin would not do for items lying
// elsewhere.
const Aabb_c kEmptyBox({1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f});

// fmin and fmax return the other operand when one is NaN, so a NaN bound leaves that side of the
// box as it was.
void growBox(Aabb_c& box, const Vector3_s& minimum, const Vector3_s& maximum) {
  box.m_min.x = std::fmin(box.m_min.x, minimum.x);
  box.m_min.y = std::fmin(box.m_min.y, minimum.y);
  box.m_min.z = std::fmin(box.m_min.z, minimum.z);
  box.m_max.x = std::fmax(box.m_max.x, maximum.x);
  box.m_max.y = std::fmax(box.m_max.y, maximum.y);
  box.m_max.z = std::fmax(box.m_max.z, maximum.z);
}

}  // namespace

RenderableComponent_c::RenderableComponent_c()
    : m_shaderConstants(new ShaderConstants_c()),
      m_worldBounds(kEmptyBox),
      m_localBounds(kEmptyBox) {}

RenderableComponent_c::~RenderableComponent_c() {
  ClearMaterialInstances();
  delete m_shaderConstants;
}

// The root goes into the node table under its own name, so an object without further nodes has a
// count of 1, which UpdateLocalBounds tests for. Without an owner or a transform the root stays
// null.
void RenderableComponent_c::Attach() {
  Object_c* owner = GetOwner();
  if (!owner) return;
  if (auto* gameObject = dynamic_cast<GameObject_c*>(owner)) gameObject->SetRenderable(this);
  m_rootTransform = static_cast<TransformComponent_c*>(
      owner->FindComponent(TransformComponent_c::Pool_t::Instance().GetTypeId()));
  if (!m_rootTransform) return;
  m_rootTransform->AddDependent(this);
  m_nodeTransforms[getRootNodeName().Hash()] = m_rootTransform;
}

// A move leaves the local box valid, since that box is relative to the root, so the world box
// alone is marked.
void RenderableComponent_c::AddFlags(std::uint32_t bits) {
  Component_c::AddFlags(bits);
  if (bits & kFlagTransformChanged) m_state |= kStateWorldBounds;
}

void RenderableComponent_c::OnDestroy() {
  // While the owner is being destroyed it is no longer a GameObject_c, and
  // nothing reads its renderable any more.
  if (auto* gameObject = dynamic_cast<GameObject_c*>(GetOwner())) {
    // The owner may hold another renderable by now, and that one must stay.
    if (gameObject->GetRenderable() == this) gameObject->SetRenderable(nullptr);
  }
  Shutdown();
}

// The constants pointer is nulled after the delete because the destructor deletes it again and
// SetSkeleton tests it. Items appended after this would carry null constants.
void RenderableComponent_c::Shutdown() {
  m_drawItems.RemoveAll();
  m_itemFlags &= kOwnFlags;
  m_localBounds = kEmptyBox;
  m_state |= kStateWorldBounds;
  ClearMaterialInstances();
  delete m_shaderConstants;
  m_shaderConstants = nullptr;
}

void RenderableComponent_c::ClearDrawItems() {
  m_drawItems.RemoveAll();
  m_itemFlags &= kOwnFlags;
  m_localBounds = kEmptyBox;
  m_state |= kStateWorldBounds;
}

void RenderableComponent_c::AppendItem(const DrawItem_c& item, bool useMaterialInstances,
                                       std::uint32_t lodBits) {
  DrawItem_c& copy = m_drawItems.PushBack(item);
  // The caller's levels replace the item's own, and other bits of lodBits are ignored: flags
  // 0x10000001 with lodBits 0x30000000 become 0x30000001.
  copy.flags = (copy.flags & ~kLodBits) | (lodBits & kLodBits);
  m_itemFlags |= copy.flags & kItemPassBits;
  growBox(m_localBounds, copy.boundsMin, copy.boundsMax);
  m_state |= kStateWorldBounds;
  if (useMaterialInstances && !(copy.flags & kFlagShadowCasters) && copy.material) {
    // The copy is found by name, so an item whose material is not registered under that name ends
    // up with none. When there is a copy, its render state decides the shadow-receiving bit in
    // both directions, while the point-light bit can just be added.
    copy.material = GetMaterialInstance(copy.material->GetName());
    if (copy.material) {
      const MaterialRenderState& state = copy.material->GetRenderState();
      copy.flags = state.receivesShadows ? copy.flags | kFlagReceivesShadows
                                         : copy.flags & ~kFlagReceivesShadows;
      if (state.receivesPointLights) copy.flags |= DrawItem_c::kFlagPointLit;
    }
  }
  // Items named after the root, or after a node that is not mapped yet, follow the root. The
  // choice is made once, so map the nodes before adding the items that should follow them.
  const bool root = copy.nodeName.Hash() == getRootNodeName().Hash();
  TransformComponent_c* node = root ? nullptr : FindNodeTransform(copy.nodeName, false);
  copy.transform = node ? node : m_rootTransform;
  copy.shaderConstants = m_shaderConstants;
}

void RenderableComponent_c::AddDrawItem(const DrawItem_c& item, bool useMaterialInstances,
                                        std::uint32_t lodBits) {
  AppendItem(item, useMaterialInstances, lodBits);
}

void RenderableComponent_c::AddDrawItems(const Vector_c<DrawItem_c>& items,
                                         bool useMaterialInstances, std::uint32_t lodBits) {
  // The items may be this component's own: copy by index, not by pointer,
  // since appending can move the block.
  const std::int32_t count = items.Count();
  // The count is read before the loop so that passing the component's own list ends: three items
  // become six, where a live count would grow with each append.
  for (std::int32_t i = 0; i < count; ++i) {
    const DrawItem_c item = items[i];
    AppendItem(item, useMaterialInstances, lodBits);
  }
}

// The index stays put after a removal, because the item moved into the gap has not been tested
// yet. Removing A from A B A A gives A B A, then A B, then B, all at index 0.
void RenderableComponent_c::RemoveDrawItems(const HashedName_c& name) {
  bool removed = false;
  for (std::int32_t i = 0; i < m_drawItems.Count();) {
    if (m_drawItems[i].name.Hash() != name.Hash()) {
      ++i;
      continue;
    }
    const std::int32_t last = m_drawItems.Count() - 1;
    if (i != last) m_drawItems[i] = m_drawItems[last];
    m_drawItems.SetCount(last);
    removed = true;
  }
  // An OR cannot have one item's bits taken out again, and a box cannot be shrunk by one item, so
  // flags are rebuilt from the remaining items and the local box is marked for a rebuild.
  RecomputeItemFlags();
  if (removed) m_state |= kStateLocalBounds | kStateWorldBounds;
}

void RenderableComponent_c::RecomputeItemFlags() {
  std::uint32_t flags = m_itemFlags & kOwnFlags;
  for (const DrawItem_c& item : m_drawItems) flags |= item.flags & kItemPassBits;
  m_itemFlags = flags;
}

// Items naming the same material share one copy. The table keeps a reference to both the copy and
// its source, which ClearMaterialInstances releases together. A failed lookup is not stored, so
// the next call tries again.
Material_c* RenderableComponent_c::GetMaterialInstance(const HashedName_c& name) {
  if (MaterialTable_t::Slot* slot = m_materialInstances.Find(name.Hash())) {
    return slot->value.instance;
  }
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  if (!resources || Material_c::s_typeIndex < 0) return nullptr;
  auto* source =
      static_cast<Material_c*>(resources->GetResourceByHash(Material_c::s_typeIndex, name.Hash()));
  if (!source) return nullptr;
  Material_c* instance = resources->CreateMaterial(nullptr);
  if (!instance) {
    source->Release();
    return nullptr;
  }
  instance->CopyFrom(*source);
  m_materialInstances.Insert(name.Hash(), MaterialInstance_s{instance, source});
  return instance;
}

void RenderableComponent_c::ClearMaterialInstances() {
  for (auto& slot : m_materialInstances) {
    if (slot.value.instance) slot.value.instance->Release();
    if (slot.value.source) slot.value.source->Release();
    slot.value = MaterialInstance_s{};
  }
  // Each round starts from a fresh begin(), so no iterator is used after its slot has been erased.
  for (auto it = m_materialInstances.begin(); it != m_materialInstances.end();
       it = m_materialInstances.begin()) {
    m_materialInstances.Erase(&*it);
  }
}

TransformComponent_c* RenderableComponent_c::FindNodeTransform(const HashedName_c& name,
                                                               bool orRoot) const {
  // The root's name skips the table because SetRootNode may have changed m_rootTransform while the
  // entry made by Attach still holds the old one.
  if (name.Hash() != getRootNodeName().Hash()) {
    if (NodeTable_t::Slot* slot = m_nodeTransforms.Find(name.Hash())) return slot->value;
  }
  return orRoot ? m_rootTransform : nullptr;
}

// Items added earlier keep the transform they were bound to.
bool RenderableComponent_c::SetRootNode(const HashedName_c& name) {
  NodeTable_t::Slot* slot = m_nodeTransforms.Find(name.Hash());
  if (!slot) return false;
  m_rootTransform = slot->value;
  return true;
}

// Add parents before children: an unmapped parent puts the node under the root, and a later call
// with the same name returns early without moving it. The name's hash doubles as the component id
// on the owner.
TransformComponent_c* RenderableComponent_c::AddNodeTransform(const HashedName_c& name,
                                                              const HashedName_c& parentName) {
  if (name.Hash() == getRootNodeName().Hash()) return m_rootTransform;
  // A name mapped already keeps its transform.
  if (NodeTable_t::Slot* slot = m_nodeTransforms.Find(name.Hash())) return slot->value;
  Object_c* owner = GetOwner();
  if (!owner) return nullptr;
  auto* node = static_cast<TransformComponent_c*>(owner->AddComponentWithId(
      TransformComponent_c::Pool_t::Instance().GetTypeId(), static_cast<std::int32_t>(name.Hash())));
  if (!node) return nullptr;
  if (TransformComponent_c* parent = FindNodeTransform(parentName, true)) {
    node->SetParent(parent);
    parent->AddDependent(node);
  }
  m_nodeTransforms[name.Hash()] = node;
  return node;
}

void RenderableComponent_c::SetSkeleton(SkeletonComponent_c* skeleton) {
  m_skeleton = skeleton;
  if (!skeleton || !m_shaderConstants) return;
  SkeletonInstance_c* instance = skeleton->GetInstance();
  if (!instance) return;
  const Vector_c<Matrix44_s>& matrices = instance->GetSkinMatrices();
  // The palette points into the skeleton instance's matrix array instead of copying it, so the
  // array must stay in place while items draw with these constants.
  m_bonePalette.matrices = matrices.IsEmpty() ? nullptr : &matrices[0].m[0][0];
  m_bonePalette.count = matrices.Count();
  m_shaderConstants->SetBonePalette(&m_bonePalette);
  // The set now has the palette to upload with every draw.
  m_shaderConstants->SetDirty();
}

void RenderableComponent_c::SetLodSizes(float s0, float s1, float s2) {
  m_lodSizes[0] = s0;
  m_lodSizes[1] = s1;
  m_lodSizes[2] = s2;
}

// With no nodes besides the root, item boxes are already in root space and are merged directly.
// Otherwise each box goes through its node's world matrix and then the inverse of the root's: with
// the root at x 10 and a node at x 12, an item spanning 0 to 1 spans 2 to 3 here.
void RenderableComponent_c::UpdateLocalBounds() {
  m_localBounds = kEmptyBox;
  if (m_nodeTransforms.Count() <= 1 || !m_rootTransform) {
    for (const DrawItem_c& item : m_drawItems) growBox(m_localBounds, item.boundsMin, item.boundsMax);
  } else {
    const Matrix44_s toRoot =
        expandAffineToMatrix44(invertAffine(affineFromMatrix44(m_rootTransform->GetWorldMatrix())));
    for (const DrawItem_c& item : m_drawItems) {
      Aabb_c box(item.boundsMin, item.boundsMax);
      TransformComponent_c* transform = item.transform ? item.transform : m_rootTransform;
      box.Transform(
          multiplyAffineByMatrix44(affineFromMatrix44(transform->GetWorldMatrix()), toRoot));
      growBox(m_localBounds, box.m_min, box.m_max);
    }
  }
  m_state = (m_state & ~kStateLocalBounds) | kStateWorldBounds;
}

void RenderableComponent_c::UpdateWorldBounds() {
  m_worldBounds = m_localBounds;
  if (m_rootTransform) m_worldBounds.Transform(m_rootTransform->GetWorldMatrix());
  const Vector3_s& lo = m_worldBounds.m_min;
  const Vector3_s& hi = m_worldBounds.m_max;
  const Vector3_s half{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
  m_worldCentre = {lo.x + half.x, lo.y + half.y, lo.z + half.z};
  // Half the diagonal gives a sphere around the whole box: half sizes 1, 2 and 2 make a radius of
  // 3.
  m_worldRadius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
  m_state &= ~kStateWorldBounds;
  ClearFlags(kFlagTransformChanged);
}

bool RenderableComponent_c::IntersectRay(RayQuery_c& ray) {
  if (m_drawItems.Count() == 0) return false;
  // This order matters, because rebuilding the local box marks the world box out of date.
  if (m_state & kStateLocalBounds) UpdateLocalBounds();
  if (m_state & kStateWorldBounds) UpdateWorldBounds();
  return m_worldBounds.IntersectRay(ray);
}

// Sizes are expected in falling order, and a first size of zero or less turns level selection off.
// With sizes 0.5, 0.25 and 0.1, radius 2, scale 1 and distance 10 the projected size is 0.2, below
// the second but not the third, which gives 0x40000000. A centre behind the plane gives a negative
// size and so, with positive sizes and scale, the last level.
std::uint32_t RenderableComponent_c::GetLodMask(float scale, const Vector4_s& plane) {
  const float s0 = m_lodSizes[0], s1 = m_lodSizes[1], s2 = m_lodSizes[2];
  if (!(s0 > 0.0f)) return kLevel0;
  if (m_state & kStateLocalBounds) UpdateLocalBounds();
  if (m_state & kStateWorldBounds) UpdateWorldBounds();
  const float distance = plane.x * m_worldCentre.x + plane.y * m_worldCentre.y +
                         plane.z * m_worldCentre.z + plane.w;
  // A centre on the plane has no projected size: the most detailed level.
  if (distance == 0.0f) return kLevel0;
  const float size = m_worldRadius * scale / distance;
  if (s1 > size) return s2 > size ? 0x80000000u : 0x40000000u;
  return s0 > size ? 0x20000000u : kLevel0;
}

}  // namespace qvl
