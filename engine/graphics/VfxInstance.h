// qvl::VfxInstance_c: the base of the game's effect classes. An effect sits
// in the effect system's instance list, is ticked through up to four
// linkages (entry 0 is its default one, in list 0), ends in two stages
// (release, then kill) and is reached by game code through weak handles
// that read empty once it is killed.
#pragma once

#include <cstdint>

#include "engine/core/memory/IList.h"
#include "engine/graphics/VfxList.h"

namespace qvl {

class RenderableComponent_c;
class ShaderConstants_c;
class VfxHandle_c;
class VfxInstance_c;

// A node through which the effect system ticks an effect; listIndex names
// which of the system's five linkage lists it belongs in.
class VfxLinkage_c : public VfxListNode_c {
 public:
  explicit VfxLinkage_c(std::int32_t listIndex) : m_listIndex(listIndex) {}
  virtual void Call(float dt) = 0;
  std::int32_t GetListIndex() const { return m_listIndex; }

 private:
  std::int32_t m_listIndex;
};

// A linkage that calls a member function of its effect.
class VfxInstanceLinkage_c : public VfxLinkage_c {
 public:
  using Member_t = void (VfxInstance_c::*)(float dt);
  VfxInstanceLinkage_c(std::int32_t listIndex, VfxInstance_c* owner, Member_t member)
      : VfxLinkage_c(listIndex), m_owner(owner), m_member(member) {}
  void Call(float dt) override { (m_owner->*m_member)(dt); }

 private:
  VfxInstance_c* m_owner;
  Member_t m_member;
};

class VfxInstance_c : public VfxListNode_c {
 public:
  static constexpr int kMaxLinkages = 4;

  // Takes the next serial and creation index and makes the default linkage.
  VfxInstance_c();
  // Deletes the linkages left and detaches every handle still attached, so
  // that no handle outlives its effect.
  ~VfxInstance_c() override;

  // Makes the effect draw through the component (null for none); a new
  // component is handed to OnAttach.
  virtual void AttachRenderable(RenderableComponent_c* renderable);
  // Called with the per-object constants of the component the effect now
  // draws through, for effects that set constants of their own.
  virtual void OnAttach(ShaderConstants_c* constants) { (void)constants; }
  // Called by the game after StartInstance.
  virtual void Start() {}
  // Ticked by the default linkage while the effect has a renderable.
  virtual void Update(float dt) { (void)dt; }
  virtual void OnRelease() = 0;
  virtual void OnKill() = 0;

  // Once: marks the effect released and runs OnRelease.
  void Release();
  // Once: releases it first when needed, marks it dead, runs OnKill, deletes
  // its linkages and empties its handles. The effect system deletes it at
  // its next DeleteDeadInstances.
  void Kill();
  // The default linkage's tick.
  void Tick(float dt);

  RenderableComponent_c* GetRenderable() const { return m_renderable; }
  std::uint32_t GetSerial() const { return m_serial; }
  float GetAge() const { return m_age; }
  bool IsReleased() const { return m_released; }
  bool IsDead() const { return m_dead; }
  std::int32_t GetLinkageCount() const { return m_linkageCount; }
  VfxLinkage_c* GetLinkage(int index) const { return m_linkages[index]; }
  std::int32_t GetCreationIndex() const { return m_creationIndex; }
  std::uint32_t GetKillGroups() const { return m_killGroups; }
  void SetKillGroups(std::uint32_t killGroups) { m_killGroups = killGroups; }
  const IList_c<VfxHandle_c>& GetHandles() const { return m_handles; }

 protected:
  // Gives the effect a further linkage (taking it over), ticked from the
  // list the linkage names once the effect is started; false (and the
  // linkage deleted) when all four entries are taken.
  bool AddLinkage(VfxLinkage_c* linkage);

 private:
  friend class VfxHandle_c;

  void DeleteLinkages();
  void DetachHandles();

  RenderableComponent_c* m_renderable = nullptr;
  std::uint32_t m_serial;
  float m_age = 0.0f;
  bool m_released = false;
  bool m_dead = false;
  VfxLinkage_c* m_linkages[kMaxLinkages] = {};
  std::int32_t m_linkageCount = 0;
  std::int32_t m_creationIndex;
  std::uint32_t m_killGroups = 0;
  IList_c<VfxHandle_c> m_handles;
};

}  // namespace qvl
