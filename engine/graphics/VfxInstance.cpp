/*
 * Carries an effect through its life: the constructor takes a serial and makes the linkage that
 * calls Tick, Release and Kill end it in two stages, and the destructor clears what is left. Kill
 * runs Release first, so OnRelease comes before OnKill. A killed effect loses its linkages and
 * handles at once, but the object itself stays until the effect system deletes it.
 */
#include "engine/graphics/VfxInstance.h"

#include <atomic>

#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VisualEffects.h"

namespace qvl {

namespace {

// Serials step by 256 per effect: the game uses them as scene ids.
std::atomic<std::uint32_t> s_serialCounter{0};

}  // namespace

VfxInstance_c::VfxInstance_c()
    : m_serial(s_serialCounter.fetch_add(1) * 256u),
      m_creationIndex(VisualEffects_c::NextCreationIndex()) {
  m_linkages[0] = new VfxInstanceLinkage_c(0, this, &VfxInstance_c::Tick);
  m_linkageCount = m_linkages[0] ? 1 : 0;
}

VfxInstance_c::~VfxInstance_c() {
  DeleteLinkages();
  DetachHandles();
}

void VfxInstance_c::AttachRenderable(RenderableComponent_c* renderable) {
  if (renderable == m_renderable) return;
  m_renderable = renderable;
  if (m_renderable) OnAttach(m_renderable->GetShaderConstants());
}

void VfxInstance_c::Release() {
  if (m_released) return;
  m_released = true;
  OnRelease();
}

void VfxInstance_c::Kill() {
  if (m_dead) return;
  Release();
  m_dead = true;
  OnKill();
  DeleteLinkages();
  DetachHandles();
}

bool VfxInstance_c::AddLinkage(VfxLinkage_c* linkage) {
  if (!linkage) return false;
  for (VfxLinkage_c*& entry : m_linkages) {
    if (!entry) {
      entry = linkage;
      ++m_linkageCount;
      return true;
    }
  }
  // The linkage is taken over even on failure, so the caller must not use it after false.
  delete linkage;
  return false;
}

void VfxInstance_c::Tick(float dt) {
  if (m_renderable) Update(dt);
  m_age += dt;
}

void VfxInstance_c::DeleteLinkages() {
  for (VfxLinkage_c*& linkage : m_linkages) {
    if (!linkage) continue;
    linkage->Unlink();
    delete linkage;
    linkage = nullptr;
  }
  m_linkageCount = 0;
}

// Detach has to take the handle off m_handles, or this loop would not end.
void VfxInstance_c::DetachHandles() {
  while (VfxHandle_c* handle = m_handles.First()) handle->Detach();
}

}  // namespace qvl
