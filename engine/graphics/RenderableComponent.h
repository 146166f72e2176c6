// qvl::RenderableComponent_c: the draw items of one object, with their
// combined bounds in local and world space, the named node transforms items
// can follow, per-object copies of materials, the link to the object's
// skeleton for the bone palette and the size thresholds that choose a level
// of detail. The render scene culls components and collects their items.
#pragma once

#include <cstdint>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/core/math/Aabb.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/HashedName.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/ShaderConstants.h"

namespace qvl {

class Material_c;
class RayQuery_c;
class SkeletonComponent_c;
class TransformComponent_c;

class RenderableComponent_c : public Component_c {
 public:
  using Pool_t = TComponentPool_c<RenderableComponent_c>;

  // Bits of the state word.
  static constexpr std::uint32_t kStateLocalBounds = 1;
  static constexpr std::uint32_t kStateWorldBounds = 2;
  static constexpr std::uint32_t kStateRefresh = 4;
  // The component's own bits of itemFlags: enabled and the levels of
  // detail; the rest is the OR of the items' pass bits.
  static constexpr std::uint32_t kOwnFlags = 0xF1000000u;
  static constexpr std::uint32_t kItemPassBits = 0x0EFFFFFFu;
  static constexpr std::uint32_t kLodBits = 0xF0000000u;
  static constexpr std::uint32_t kLevel0 = 0x10000000u;

  struct MaterialInstance_s {
    Material_c* instance = nullptr;
    Material_c* source = nullptr;
  };

  RenderableComponent_c();
  ~RenderableComponent_c() override;

  // Takes the owner's transform as the root node's and follows its moves;
  // a GameObject_c owner keeps the component as its renderable.
  void Attach() override;
  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }
  // A moved transform marks the world bounds out of date.
  void AddFlags(std::uint32_t bits) override;
  // Leaves the component empty before the pool destroys it, and no longer
  // the owner's renderable.
  void OnDestroy() override;
  void Shutdown();
  void RequestRefresh() { m_state |= kStateRefresh; }
  // The scene calls it when a refresh was requested.
  void Refresh() { m_state &= ~kStateRefresh; }

  void ClearDrawItems();
  // Appends copies of the items at the levels of detail of lodBits; with
  // useMaterialInstances, items that cast no shadow draw with this
  // component's copy of their material.
  void AddDrawItem(const DrawItem_c& item, bool useMaterialInstances, std::uint32_t lodBits);
  void AddDrawItems(const Vector_c<DrawItem_c>& items, bool useMaterialInstances,
                    std::uint32_t lodBits);
  // Removes the items of the name; the last item moves into each freed
  // place.
  void RemoveDrawItems(const HashedName_c& name);
  void RecomputeItemFlags();

  // This component's copy of the registered material of the name, made on
  // first use; null when no such material is registered.
  Material_c* GetMaterialInstance(const HashedName_c& name);
  void ClearMaterialInstances();

  // The transform of a mapped node name; for the root node's name or a name
  // not mapped, the root transform with orRoot, else null.
  TransformComponent_c* FindNodeTransform(const HashedName_c& name, bool orRoot) const;
  // Makes the mapped node the root; false when the name is not mapped.
  bool SetRootNode(const HashedName_c& name);
  // The transform of the node name, made on the owner and placed under the
  // parent node (the root when the parent is not mapped) when the name is
  // not mapped yet. The root node's name gives the root transform.
  TransformComponent_c* AddNodeTransform(const HashedName_c& name, const HashedName_c& parentName);

  // The skeleton whose bone palette the items' constants carry (null: none).
  void SetSkeleton(SkeletonComponent_c* skeleton);
  void SetLodSizes(float s0, float s1, float s2);

  void UpdateLocalBounds();
  void UpdateWorldBounds();
  // Tests the ray against the world box around the items (brought up to date
  // first); true when this component recorded a hit nearer than the
  // query's nearest so far. A component without items is never hit.
  bool IntersectRay(RayQuery_c& ray);
  // The level-of-detail bit of the projected size: radius x scale over the
  // centre's distance to the plane. A centre on the plane gives level 0.
  std::uint32_t GetLodMask(float scale, const Vector4_s& plane);

  const Vector_c<DrawItem_c>& GetDrawItems() const { return m_drawItems; }
  Vector_c<DrawItem_c>& GetDrawItems() { return m_drawItems; }
  std::uint32_t GetItemFlags() const { return m_itemFlags; }
  void SetItemFlags(std::uint32_t flags) { m_itemFlags = flags; }
  std::uint32_t GetState() const { return m_state; }
  const Aabb_c& GetLocalBounds() const { return m_localBounds; }
  const Aabb_c& GetWorldBounds() const { return m_worldBounds; }
  const Vector3_s& GetWorldCentre() const { return m_worldCentre; }
  float GetWorldRadius() const { return m_worldRadius; }
  TransformComponent_c* GetRootTransform() const { return m_rootTransform; }
  SkeletonComponent_c* GetSkeleton() const { return m_skeleton; }
  ShaderConstants_c* GetShaderConstants() const { return m_shaderConstants; }
  std::int32_t GetNodeTransformCount() const { return m_nodeTransforms.Count(); }

 private:
  using NodeTable_t = THashTable_c<std::uint32_t, TransformComponent_c*, PreHashedKeyHash_s>;
  using MaterialTable_t = THashTable_c<std::uint32_t, MaterialInstance_s, PreHashedKeyHash_s>;

  void AppendItem(const DrawItem_c& item, bool useMaterialInstances, std::uint32_t lodBits);

  NodeTable_t m_nodeTransforms;
  TransformComponent_c* m_rootTransform = nullptr;
  ShaderConstants_c* m_shaderConstants;
  Aabb_c m_worldBounds;
  Aabb_c m_localBounds;
  Vector3_s m_worldCentre{0.0f, 0.0f, 0.0f};
  float m_worldRadius = 0.0f;
  Vector_c<DrawItem_c> m_drawItems;
  SkeletonComponent_c* m_skeleton = nullptr;
  ShaderConstants_c::BonePalette_s m_bonePalette;
  MaterialTable_t m_materialInstances;
  std::uint32_t m_itemFlags = 0x11000000u;
  std::uint32_t m_state = 7;
  float m_lodSizes[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace qvl
