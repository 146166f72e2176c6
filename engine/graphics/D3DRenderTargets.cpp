/*
 * Gives render targets and depth surfaces their device handles and keeps them usable across a
 * device reset. Create takes the handle from the device's own buffer, from a surface made for this
 * object, or from level 0 of a texture, and m_ownsSurface records whether this object has to
 * release it. The first successful Create registers the object for resets and counts its bytes. On
 * a loss the handles are dropped while size, format and sample level stay, and the reset handler
 * feeds those back into Create. Contents reach the processor only through the optional
 * system-memory copy.
 */
#include "engine/graphics/D3DRenderTargets.h"

#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DTexture.h"
#include "engine/graphics/TextureFormat.h"

namespace qvl {
namespace {

D3DGraphicsSystem_c* graphics() {
  return D3DGraphicsSystem_c::GetD3DGraphicsSystem();
}

// Null when there is no graphics system. It is looked up on each use rather than stored, so
// releasing after the system has gone becomes a no-op.
gfx::Device* device() {
  D3DGraphicsSystem_c* system = graphics();
  return system ? system->GetDevice() : nullptr;
}

// Turns a level into a sample count: 0 gives 1, 1 gives 2, and any other level gives 4.
std::int32_t SamplesOf(std::int32_t multisampleLevel) {
  return multisampleLevel == 0 ? 1 : multisampleLevel == 1 ? 2 : 4;
}

std::int32_t SurfaceBytes(std::int32_t format, std::int32_t width, std::int32_t height) {
  // The product is formed in 64 bits, since width times height times bits can pass 32 bits before
  // the division. A 1920 x 1080 surface at 32 bits per pixel gives 8,294,400; larger results than
  // an int32 holds are capped at 0x7FFFFFFF.
  const std::int64_t bytes =
      static_cast<std::int64_t>(GetTextureFormatBits(format)) * width * height / 8;
  return static_cast<std::int32_t>(bytes > 0x7FFFFFFF ? 0x7FFFFFFF : bytes);
}

// A new unnamed texture of the factory, or null without one.
D3DTexture_c* NewTexture() {
  D3DGraphicsSystem_c* system = graphics();
  return system ? static_cast<D3DTexture_c*>(system->CreateTexture(nullptr)) : nullptr;
}

}  // namespace

D3DRenderTarget_c::~D3DRenderTarget_c() {
  Unload();
}

// Clearing the pointer matters as much as the release: Create makes a new copy only while
// m_readBack is null.
void D3DRenderTarget_c::ReleaseReadBack() {
  if (m_readBack) m_readBack->Release();
  m_readBack = nullptr;
}

void D3DRenderTarget_c::Unload() {
  // A surface taken from the back buffer or from a texture is only forgotten here, because
  // releasing it is not this object's business.
  if (m_ownsSurface && m_surface) {
    if (gfx::Device* d = device()) d->ReleaseObject(m_surface);
  }
  m_surface = 0;
  m_ownsSurface = false;
  ReleaseReadBack();
  RenderTarget_c::Unload();
}

// A zero width, height or format selects the back buffer, a non-zero multisample level a separate
// surface, and anything else a texture that can be sampled later. The two unnamed parameters are
// ignored.
bool D3DRenderTarget_c::Create(std::int32_t width, std::int32_t height, std::int32_t format,
                               std::int32_t multisampleLevel, std::int32_t, std::int32_t,
                               std::int32_t flags) {
  gfx::Device* d = device();
  if (!d) return false;
  // True only before anything was made. After a device loss m_surface is 0 but m_size is still
  // set, so making the target again neither registers it nor counts its bytes twice. A target
  // constructed over an existing handle is not first either.
  const bool first = m_size == 0 && !m_surface;
  if (width == 0 || height == 0 || format == 0) {
    m_surface = d->GetBackBuffer(0);
    m_ownsSurface = false;
    m_width = d->GetBackBufferWidth();
    m_height = d->GetBackBufferHeight();
    m_format = kFormatX8R8G8B8;
    m_isBackBuffer = true;
  } else if (multisampleLevel != 0) {
    const gfx::Handle surface = d->CreateRenderTargetSurface(
        width, height, GetDeviceFormat(format), SamplesOf(multisampleLevel));
    if (!surface) return false;
    m_surface = surface;
    m_ownsSurface = true;
    m_multisampleLevel = multisampleLevel;
  } else {
    // The texture object survives a device loss and is reused, so pointers to it stay valid; only
    // its device texture is made anew.
    if (!m_texture) m_texture = NewTexture();
    auto* texture = static_cast<D3DTexture_c*>(m_texture);
    if (!texture || !texture->CreateRenderTargetTexture(width, height, format, Texture_c::kKind2D)) {
      return false;
    }
    m_surface = d->GetTextureSurface(texture->GetDeviceTexture(), 0);
    m_ownsSurface = false;
  }
  // The back buffer branch has already stored the device's own size and format, which the zero
  // arguments must not overwrite.
  if (!m_isBackBuffer) {
    m_width = width;
    m_height = height;
    m_format = format;
  }
  m_flags = flags;
  if ((flags & kFlagReadBack) && !m_readBack) {
    m_readBack = NewTexture();
    // The copy has the target's size and format and a single level, because the device's read-back
    // call converts and scales nothing.
    if (!m_readBack || !m_readBack->Create(m_width, m_height, 1, m_format, Texture_c::kKind2D,
                                           Texture_c::kFlagSystemMemory)) {
      ReleaseReadBack();
      return false;
    }
  }
  if (first) {
    Register();
    // The read-back copy counts as much again: 1280 x 720 at 32 bits is 3,686,400 bytes, or
    // 7,372,800 with the copy.
    m_size = SurfaceBytes(m_format, m_width, m_height) * (m_readBack ? 2 : 1);
    m_statistic.AddBytes(m_size);
  }
  return true;
}

// Each call copies the whole target again, so the caller sees the pixels as they are now. Writes
// go to the copy and do not reach the target. A successful call is paired with UnlockContents.
bool D3DRenderTarget_c::LockContents(LockedLevel_s& locked) {
  gfx::Device* d = device();
  if (!d || !m_readBack) return false;
  // The device's read-back call copies a target into system memory.
  if (!d->GetRenderTargetData(m_surface,
                              static_cast<D3DTexture_c*>(m_readBack)->GetDeviceTexture())) {
    return false;
  }
  return m_readBack->LockLevel(locked, 0);
}

void D3DRenderTarget_c::UnlockContents() {
  if (m_readBack) m_readBack->UnlockLevel(0);
}

void D3DRenderTarget_c::ResolveTo(Texture_c* texture) {
  if (texture) ResolveToRect(texture, texture->GetWidth(), texture->GetHeight());
}

// The cast turns away null as well as textures that are not device textures, and such a call does
// nothing.
void D3DRenderTarget_c::ResolveToRect(Texture_c* texture, std::int32_t width,
                                      std::int32_t height) {
  gfx::Device* d = device();
  auto* target = dynamic_cast<D3DTexture_c*>(texture);
  if (!d || !target || target->GetKind() != Texture_c::kKind2D) return;
  d->StretchRect(m_surface, target->GetDeviceTexture(), width, height);
}

void D3DRenderTarget_c::OnLostDevice() {
  if (m_ownsSurface && m_surface) {
    if (gfx::Device* d = device()) d->ReleaseObject(m_surface);
  }
  m_surface = 0;
  m_ownsSurface = false;
  // CreateRenderTargetTexture does not register its texture for resets, so the owner has to pass
  // the loss on.
  if (auto* texture = dynamic_cast<D3DTexture_c*>(m_texture)) texture->OnLostDevice();
}

void D3DRenderTarget_c::OnResetDevice() {
  // Remembered before the release clears the pointer, as it decides whether Create is asked for a
  // new copy.
  const bool readBack = m_readBack != nullptr;
  ReleaseReadBack();
  if (m_isBackBuffer) {
    // Zeros attach the back buffer again and pick up its size after the reset, which may differ
    // from the stored one.
    Create(0, 0, 0, 0, 1, 1, 0);
  } else {
    Create(m_width, m_height, m_format, m_multisampleLevel, 0, 0,
           readBack ? kFlagReadBack : 0);
  }
}

D3DDepthStencilSurface_c::~D3DDepthStencilSurface_c() {
  ReleaseSurface();
}

void D3DDepthStencilSurface_c::ReleaseSurface() {
  if (m_ownsSurface && m_surface) {
    if (gfx::Device* d = device()) d->ReleaseObject(m_surface);
  }
  m_surface = 0;
  m_ownsSurface = false;
}

void D3DDepthStencilSurface_c::Unload() {
  ReleaseSurface();
  DepthStencilSurface_c::Unload();
}

// Without multisampling a depth texture is tried first, so that shaders can read the depth, and a
// plain surface is the fallback. A zero width, height or format attaches the device's current
// depth surface instead.
bool D3DDepthStencilSurface_c::Create(std::int32_t width, std::int32_t height,
                                      std::int32_t format, std::int32_t multisampleLevel) {
  gfx::Device* d = device();
  if (!d) return false;
  const bool first = m_size == 0 && !m_surface;
  if (width != 0 && height != 0 && format != 0) {
    if (multisampleLevel == 0) {
      if (!m_texture) m_texture = NewTexture();
      auto* texture = static_cast<D3DTexture_c*>(m_texture);
      if (texture && texture->CreateRenderTargetTexture(width, height, format, Texture_c::kKind2D)) {
        // ReleaseSurface also clears m_ownsSurface, which leaves the texture's surface marked as
        // not owned.
        ReleaseSurface();
        m_surface = d->GetTextureSurface(texture->GetDeviceTexture(), 0);
      } else {
        // The test that follows makes a plain surface only when m_texture is null, so a refused
        // texture has to go first.
        ReleaseTexture();
      }
    }
    if (!m_texture) {
      const gfx::Handle surface = d->CreateDepthStencilSurface(
          width, height, GetDeviceFormat(format), SamplesOf(multisampleLevel));
      if (!surface) return false;
      // The old surface is let go only once the new one exists; a refusal leaves the object as it
      // was.
      ReleaseSurface();
      m_surface = surface;
      m_ownsSurface = true;
    }
    m_width = width;
    m_height = height;
    m_format = format;
    m_multisampleLevel = multisampleLevel;
  } else {
    ReleaseSurface();
    m_surface = d->GetDepthStencilSurface();
    m_width = d->GetBackBufferWidth();
    m_height = d->GetBackBufferHeight();
    m_format = kFormatD24S8;
  }
  // As for render targets, a repeated Create after a reset skips registration and byte counting.
  if (first) {
    Register();
    m_size = SurfaceBytes(m_format, m_width, m_height);
    m_statistic.AddBytes(m_size);
  }
  return true;
}

void D3DDepthStencilSurface_c::OnLostDevice() {
  ReleaseSurface();
  if (auto* texture = dynamic_cast<D3DTexture_c*>(m_texture)) texture->OnLostDevice();
}

void D3DDepthStencilSurface_c::OnResetDevice() {
  // One attached to the device's own surface comes back as a depth texture
  // of the stored size.
  Create(m_width, m_height, m_format, m_multisampleLevel);
}

}  // namespace qvl
