// The kit's textures on engine textures. `qvl::QVLGFx_Texture_c` keeps a
// master engine texture that writes go to and the current one the renderer
// binds (the same for a plain texture; for an image by name, the engine
// texture of the name and no master). `qvl::QVLGFx_Updatable_Texture_c`
// (the glyph cache's) keeps one engine copy per command list as well, since
// a recorded list is replayed after the frame that recorded it: writes go to
// the master, mark every copy dirty, and the copy of the list being
// recorded is refreshed at the end of the frame. The texture manager makes
// both and walks its updatable textures at the frame hooks; the image
// creator makes the textures of images by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/Renderer.h"

namespace qvl {

class Texture_c;

class QVLGFx_Texture_c : public uikit::Texture {
 public:
  // The kit's image formats the textures know.
  enum KitFormat_e : std::int32_t { kKitRGBA = 2, kKitA8 = 9, kKitImage = 101 };

  QVLGFx_Texture_c(std::int32_t kitFormat, unsigned width, unsigned height, unsigned levels);
  ~QVLGFx_Texture_c() override;

  // Creates the engine texture(s) once; false when the engine refuses.
  virtual bool Initialize();
  unsigned GetWidth() const override { return m_width; }
  unsigned GetHeight() const override { return m_height; }
  // Alpha-only textures only; the region is clipped to the texture.
  void Update(unsigned x, unsigned y, unsigned width, unsigned height,
              const std::uint8_t* pixels, unsigned pitch) override;
  bool UpdateLevel(unsigned x, unsigned y, unsigned width, unsigned height,
                   const std::uint8_t* pixels, unsigned pitch);

  std::int32_t GetKitFormat() const { return m_kitFormat; }
  Texture_c* GetMaster() const { return m_master; }
  // What the renderer binds.
  Texture_c* GetCurrentTexture() const { return m_current; }
  // Takes a reference on the texture; the size becomes its size.
  void SetCurrentTexture(Texture_c* texture);

 protected:
  virtual void OnWritten() {}
  Texture_c* MakeEngineTexture(std::int32_t flags) const;

  std::int32_t m_kitFormat;
  unsigned m_width;
  unsigned m_height;
  unsigned m_levels;
  Texture_c* m_master = nullptr;
  Texture_c* m_current = nullptr;
};

class QVLGFx_Updatable_Texture_c : public QVLGFx_Texture_c {
 public:
  using QVLGFx_Texture_c::QVLGFx_Texture_c;
  ~QVLGFx_Updatable_Texture_c() override;

  bool Initialize() override;
  // The copy of the command list now recorded becomes current.
  void BeginFrame(int list);
  // Refreshes that copy from the master when it is dirty.
  void EndFrame(int list);
  bool IsDirty(int list) const;
  Texture_c* GetCopy(int list) const;

 private:
  void OnWritten() override;

  std::vector<Texture_c*> m_copies;
  std::vector<std::uint8_t> m_dirty;
};

class QVLGFx_Texture_Manager_c : public uikit::TextureManager {
 public:
  // Use flags that make a texture updatable.
  static constexpr std::uint32_t kUpdatableUse = 0x30;

  std::shared_ptr<uikit::Texture> CreateTexture(uikit::TextureFormat format, unsigned width,
                                                unsigned height, std::uint32_t use) override;
  // Frame hooks over the updatable textures, last to first: those only the
  // manager still holds are dropped; the others take the current list's
  // copy (BeginFrame) or refresh it (EndFrame).
  void BeginFrame();
  void EndFrame();
  std::size_t GetUpdatableCount() const { return m_updatable.size(); }

 private:
  static int CurrentList();
  void DropUnused();

  std::vector<std::shared_ptr<QVLGFx_Updatable_Texture_c>> m_updatable;
};

class QVLGFx_Image_Creator_c : public uikit::ImageCreator {
 public:
  // The texture of the render target of the name, else the engine texture
  // of the name, or the default texture when there is none; never null
  // while a graphics system exists.
  std::shared_ptr<uikit::Texture> CreateImageByName(const std::string& name) override;
};

}  // namespace qvl
