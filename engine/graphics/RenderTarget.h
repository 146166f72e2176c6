// qvl::RenderTarget_c: a surface the renderer draws into: a back buffer, a
// multisampled surface or the level 0 of a texture it renders into. The
// device class of the same name with the prefix D3D makes the surface; this
// base makes nothing, locks its texture's level 0 and resolves nowhere.
#pragma once

#include <cstdint>

#include "engine/graphics/Surface.h"
#include "engine/graphics/Texture.h"

namespace qvl {

class RenderTarget_c : public Surface_c {
 public:
  // Creation flags: a read-back texture for LockContents.
  enum Flags_e : std::int32_t { kFlagReadBack = 0x1 };

  RenderTarget_c() : Surface_c(ResourceStatistic_c::kRenderTarget) {}
  ~RenderTarget_c() override;
  void Unload() override;
  // width, height or format 0: the device's back buffer. multisampleLevel 1
  // asks for 2 samples, any other nonzero level for 4.
  virtual bool Create(std::int32_t width, std::int32_t height, std::int32_t format,
                      std::int32_t multisampleLevel, std::int32_t unused1, std::int32_t unused2,
                      std::int32_t flags);
  virtual bool LockContents(LockedLevel_s& locked);
  virtual void UnlockContents();
  virtual void ResolveTo(Texture_c* texture);
  virtual void ResolveToRect(Texture_c* texture, std::int32_t width, std::int32_t height);

  Texture_c* GetTexture() const { return m_texture; }
  std::int32_t GetMultisampleLevel() const { return m_multisampleLevel; }
  bool IsBackBuffer() const { return m_isBackBuffer; }

 protected:
  void ReleaseTexture();

  Texture_c* m_texture = nullptr;
  std::int32_t m_multisampleLevel = 0;
  bool m_isBackBuffer = false;
};

}  // namespace qvl
