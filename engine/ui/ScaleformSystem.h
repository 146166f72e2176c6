// qvl::ScaleformSystem_c: the engine system that owns the UI kit. It sets
// the kit's loader up with the program's adaptors (files through the mount
// manager, the movies' calls to their interfaces, imports, text
// translation), keeps every UI interface in a list and a map from handle
// (the name's hash) to interface, creates interfaces by name, updates them
// every frame, and selects the fonts of the current language from the font
// mapping file. Without a kit that plays movies the system does not exist.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/memory/IList.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/string/String.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/ui/FontMapping.h"
#include "engine/ui/QVLGFxHAL.h"
#include "engine/ui/QVLGFxTexture.h"
#include "engine/ui/QVLScaleformInterface.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/Renderer2D.h"
#include "platform/uikit/Runtime.h"

namespace qvl {

class PackFile_c;

class ScaleformSystem_c : public TEngineSystem_c<ScaleformSystem_c> {
 public:
  // Builds, sets up and registers the system over the kit (which it takes);
  // null when there is no kit or it does not start. Over a kit without a
  // loader (the null kit) interfaces exist but load no movie.
  static ScaleformSystem_c* Create(uikit::Runtime* runtime);
  ~ScaleformSystem_c() override;

  // The interface created under the name, made with T when there is none;
  // one more reference either way. The creator releases it by handle.
  template <typename T>
  std::uint32_t CreateInterface(const char* name, T** out);
  // The interface of the handle, or null; with addRef, one more reference.
  QVLScaleformInterface_c* GetInterface(std::uint32_t handle, bool addRef) const;
  // Releases one reference; true when that destroyed the interface.
  bool ReleaseHandle(std::uint32_t handle);
  // Takes the interface out of the map and the list; its destructor calls it.
  void Forget(QVLScaleformInterface_c* ui);
  std::int32_t GetInterfaceCount() const { return m_interfaces.Count(); }

  void Update(float dt) override;
  // Releases every interface by handle, then empties the map.
  void Shutdown() override;
  // The kit's 2D renderer's frame, around the movies the layers draw in it;
  // EndFrame then frees the frame's batches. Nothing without a renderer.
  void BeginFrame();
  void EndFrame();
  // The frame's UI pass: BeginFrame, the layers' drawing, EndFrame.
  using LayerDraw_t = void (*)();
  void SetLayerDraw(LayerDraw_t draw) { m_layerDraw = draw; }
  void DrawFrame();
  // Null without a kit that plays movies or without a graphics system.
  QVLGFx_HAL_c* GetRenderer() const { return m_renderer.get(); }
  uikit::Renderer2D* GetRenderer2D() const { return m_renderer2D.get(); }
  QVLGFx_Texture_Manager_c* GetTextureManager() const { return m_textureManager.get(); }

  // Reads the font mapping file; false (the mappings as they were) when it
  // is missing or malformed. A new read replaces the mappings.
  bool LoadFontConfig(const char* path);
  // The fonts of the language (0 to 6): its font map, a new translator and
  // font library, its font movie ("en_GB"'s when it has none), and the
  // common font library movie, made once.
  void SelectFontConfig(int language);
  const FontMappingFile_s& GetFontMapping() const { return m_fontMapping; }
  const std::shared_ptr<uikit::MovieDef>& GetLanguageFontMovie() const { return m_languageFonts; }
  const std::shared_ptr<uikit::Movie>& GetFontLibraryMovie() const { return m_fontLibraryMovie; }

  // A movie's own pack, mounted while it loads; one at a time.
  bool MountMoviePack(const char* path);
  void UnmountMoviePack(const char* path);

  // Null for the null kit.
  uikit::Loader* GetLoader() const { return m_runtime->GetLoader(); }
  uikit::Runtime* GetRuntime() const { return m_runtime.get(); }

 private:
  explicit ScaleformSystem_c(uikit::Runtime* runtime);
  void SetUpLoader();
  void SetUpRenderer(uikit::Loader& loader);
  void Enter(QVLScaleformInterface_c* ui, std::uint32_t handle);

  std::unique_ptr<uikit::Runtime> m_runtime;
  std::shared_ptr<QVLGFx_Texture_Manager_c> m_textureManager;
  std::unique_ptr<QVLGFx_HAL_c> m_renderer;
  std::unique_ptr<uikit::Renderer2D> m_renderer2D;
  LayerDraw_t m_layerDraw = nullptr;
  THashTable_c<std::uint32_t, QVLScaleformInterface_c*, PreHashedKeyHash_s> m_handles;
  IList_c<QVLScaleformInterface_c> m_interfaces;
  std::int32_t m_screenHeight = 0;
  std::int32_t m_screenWidth = 0;
  FontMappingFile_s m_fontMapping;
  std::shared_ptr<uikit::FontMap> m_fontMaps[kFontLanguageCount];
  std::shared_ptr<uikit::MovieDef> m_fontLibraryDef;
  std::shared_ptr<uikit::Movie> m_fontLibraryMovie;
  std::shared_ptr<uikit::MovieDef> m_languageFonts;
  std::unique_ptr<PackFile_c> m_moviePack;
  String_c m_moviePackPrefix;
};

template <typename T>
std::uint32_t ScaleformSystem_c::CreateInterface(const char* name, T** out) {
  const std::uint32_t handle = hashString(name);
  if (QVLScaleformInterface_c* found = GetInterface(handle, true)) {
    if (out) *out = static_cast<T*>(found);
    return handle;
  }
  T* made = new T();
  Enter(made, handle);
  if (out) *out = made;
  return handle;
}

}  // namespace qvl
