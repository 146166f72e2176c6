/*
 * Gives up the textures behind render targets and depth-stencil surfaces, and supplies base
 * creation methods that refuse by returning false. Unload also removes the surface from the
 * statistics and zeroes its size.
 */
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/RenderTarget.h"

namespace qvl {

RenderTarget_c::~RenderTarget_c() {
  ReleaseTexture();
}

void RenderTarget_c::Unload() {
  ReleaseTexture();
  m_statistic.Remove();
  m_size = 0;
}

// Clearing the pointer makes a repeated call harmless: Unload followed by the destructor releases
// the texture once.
void RenderTarget_c::ReleaseTexture() {
  if (m_texture) m_texture->Release();
  m_texture = nullptr;
}

bool RenderTarget_c::Create(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, std::int32_t) {
  return false;
}

// Only level 0 is locked. Without a texture the result is false and locked stays unchanged.
bool RenderTarget_c::LockContents(LockedLevel_s& locked) {
  return m_texture && m_texture->LockLevel(locked, 0);
}

void RenderTarget_c::UnlockContents() {
  if (m_texture) m_texture->UnlockLevel(0);
}

void RenderTarget_c::ResolveTo(Texture_c*) {}

void RenderTarget_c::ResolveToRect(Texture_c*, std::int32_t, std::int32_t) {}

DepthStencilSurface_c::~DepthStencilSurface_c() {
  ReleaseTexture();
}

void DepthStencilSurface_c::Unload() {
  ReleaseTexture();
  m_statistic.Remove();
  m_size = 0;
}

void DepthStencilSurface_c::ReleaseTexture() {
  if (m_texture) m_texture->Release();
  m_texture = nullptr;
}

bool DepthStencilSurface_c::Create(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  return false;
}

}  // namespace qvl
