// qvl::D3DRenderTarget_c and qvl::D3DDepthStencilSurface_c: the surfaces
// the device draws into. Both live in the device's pool, register for
// resets, and are made again after one (a back buffer is attached again;
// contents are lost). A target with a read-back texture copies itself into
// system memory for LockContents.
#pragma once

#include <cstdint>

#include "engine/graphics/D3DResetHandler.h"
#include "engine/graphics/D3DResourceType.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/RenderTarget.h"
#include "platform/gfx/DeviceTypes.h"

namespace qvl {

class D3DRenderTarget_c : public RenderTarget_c,
                          public D3DResetHandler_c,
                          public D3DResourceType_s<D3DRenderTarget_c> {
 public:
  D3DRenderTarget_c() = default;
  // A target over a surface made elsewhere.
  D3DRenderTarget_c(gfx::Handle surface, std::int32_t width, std::int32_t height)
      : m_surface(surface) {
    m_width = width;
    m_height = height;
  }
  ~D3DRenderTarget_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
  void Unload() override;
  bool Create(std::int32_t width, std::int32_t height, std::int32_t format,
              std::int32_t multisampleLevel, std::int32_t unused1, std::int32_t unused2,
              std::int32_t flags) override;
  // Only with a read-back texture: copies the target into it and locks it.
  bool LockContents(LockedLevel_s& locked) override;
  void UnlockContents() override;
  void ResolveTo(Texture_c* texture) override;
  // Refuses a texture that is not 2D.
  void ResolveToRect(Texture_c* texture, std::int32_t width, std::int32_t height) override;
  void OnLostDevice() override;
  void OnResetDevice() override;

  gfx::Handle GetDeviceSurface() const { return m_surface; }
  Texture_c* GetReadBackTexture() const { return m_readBack; }

 private:
  void ReleaseReadBack();

  gfx::Handle m_surface = 0;
  // Made by this target (a multisampled surface), released with it.
  bool m_ownsSurface = false;
  Texture_c* m_readBack = nullptr;
};

class D3DDepthStencilSurface_c : public DepthStencilSurface_c,
                                 public D3DResetHandler_c,
                                 public D3DResourceType_s<D3DDepthStencilSurface_c> {
 public:
  D3DDepthStencilSurface_c() = default;
  // A surface made elsewhere.
  D3DDepthStencilSurface_c(gfx::Handle surface, std::int32_t width, std::int32_t height)
      : m_surface(surface) {
    m_width = width;
    m_height = height;
  }
  ~D3DDepthStencilSurface_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
  void Unload() override;
  bool Create(std::int32_t width, std::int32_t height, std::int32_t format,
              std::int32_t multisampleLevel) override;
  void OnLostDevice() override;
  void OnResetDevice() override;

  gfx::Handle GetDeviceSurface() const { return m_surface; }
  std::int32_t GetMultisampleLevel() const { return m_multisampleLevel; }

 private:
  void ReleaseSurface();

  gfx::Handle m_surface = 0;
  bool m_ownsSurface = false;
  std::int32_t m_multisampleLevel = 0;
};

}  // namespace qvl
