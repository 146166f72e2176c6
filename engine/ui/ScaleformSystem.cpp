/*
 * Runs the UI kit for the engine: Create starts the runtime and fits its loader with the engine's
 * adaptors, and a renderer is added when graphics resources exist. Interfaces live in an ordered
 * list, used for updates, and in a handle map, used for lookup; Enter adds to both and Forget
 * removes from both. Their lifetime is by reference count, so code that walks the list reads the
 * next entry before an interface can go. Fonts take two steps: LoadFontConfig builds the maps and
 * SelectFontConfig hands one language's map to the loader.
 */
#include "engine/ui/ScaleformSystem.h"

#include <string>

#include "engine/core/string/Paths.h"
#include "engine/files/MountManager.h"
#include "engine/files/PackFile.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/ui/QVLGFxAdaptors.h"
#include "platform/uikit/Movie.h"

namespace qvl {

ScaleformSystem_c::ScaleformSystem_c(uikit::Runtime* runtime) : m_runtime(runtime) {}

ScaleformSystem_c::~ScaleformSystem_c() {
  Shutdown();
  // Interfaces that other holders still keep leave the list, not the process.
  m_interfaces.RemoveAll();
}

ScaleformSystem_c* ScaleformSystem_c::Create(uikit::Runtime* runtime) {
  ScaleformSystem_c* system = new ScaleformSystem_c(runtime);
  // The system already owns the runtime here, so deleting the system also destroys a runtime that
  // failed to start.
  if (!runtime || !runtime->Init()) {
    delete system;
    return nullptr;
  }
  if (GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance()) {
    // Recording the size now keeps the first Update from taking it for a resize.
    system->m_screenWidth = graphics->GetScreenWidth();
    system->m_screenHeight = graphics->GetScreenHeight();
  }
  system->SetUpLoader();
  system->Register(true);
  return system;
}

void ScaleformSystem_c::SetUpLoader() {
  // Made even without a loader, so SelectFontConfig has an empty map to give before any mapping
  // file is read.
  for (auto& map : m_fontMaps) map = std::make_shared<uikit::FontMap>();
  uikit::Loader* loader = GetLoader();
  if (!loader) return;
  loader->SetFileOpener(std::make_shared<QVLGFx_FileOpener_c>());
  loader->SetLog(std::make_shared<QVLGFx_Log_c>());
  loader->SetFSCommandHandler(std::make_shared<QVLGFx_FSCommandHandler_c>());
  loader->SetExternalInterfaceHandler(std::make_shared<QVLGFx_ExternalInterfaceHandler_c>());
  // The builder gets the address of the member. LoadFontConfig assigns into the same object, so
  // that address stays valid.
  loader->SetUrlBuilder(std::make_shared<QVLGFx_URLBuilder>(&m_fontMapping.libDir));
  loader->SetTranslator(std::make_shared<QVLGFx_Translator_c>());
  SetUpRenderer(*loader);
}

// Without graphics resources both renderer pointers stay null and the frame methods do nothing.
void ScaleformSystem_c::SetUpRenderer(uikit::Loader& loader) {
  if (!GraphicsSystem_c::GetResourceInterface()) return;
  m_textureManager = std::make_shared<QVLGFx_Texture_Manager_c>();
  loader.SetImageCreator(std::make_shared<QVLGFx_Image_Creator_c>());
  m_renderer = QVLGFx_HAL_c::Create(m_textureManager);
  if (m_renderer) m_renderer2D = std::make_unique<uikit::Renderer2D>(*m_renderer, loader);
}

void ScaleformSystem_c::BeginFrame() {
  if (m_renderer2D) m_renderer2D->BeginFrame();
}

void ScaleformSystem_c::EndFrame() {
  if (!m_renderer2D) return;
  m_renderer2D->EndFrame();
  // m_renderer needs no check: the 2D renderer is only made over an existing one.
  m_renderer->ResetBatches();
}

void ScaleformSystem_c::DrawFrame() {
  BeginFrame();
  if (m_layerDraw) m_layerDraw();
  EndFrame();
}

// The reference added here belongs to the list and is given back in Shutdown. The stored handle is
// what Forget later looks the interface up by.
void ScaleformSystem_c::Enter(QVLScaleformInterface_c* ui, std::uint32_t handle) {
  ui->Unlink();
  m_interfaces.InsertTail(ui);
  m_handles.Insert(handle, ui);
  ui->SetHandle(handle);
  ui->AddRef();
}

// Without addRef the pointer is good only while some other reference keeps the interface alive.
QVLScaleformInterface_c* ScaleformSystem_c::GetInterface(std::uint32_t handle, bool addRef) const {
  const auto* slot = m_handles.Find(handle);
  if (!slot) return nullptr;
  if (addRef) slot->value->AddRef();
  return slot->value;
}

// False means either an unknown handle or an interface that others still hold.
bool ScaleformSystem_c::ReleaseHandle(std::uint32_t handle) {
  const auto* slot = m_handles.Find(handle);
  if (!slot) return false;
  // A destroyed interface takes itself out of the map (Forget).
  return slot->value->Release();
}

void ScaleformSystem_c::Forget(QVLScaleformInterface_c* ui) {
  // The value is compared too, so an interface that was never entered cannot remove another one
  // stored under the same handle.
  if (auto* slot = m_handles.Find(ui->GetHandle()); slot && slot->value == ui) {
    m_handles.Erase(slot);
  }
  if (ui->List() == &m_interfaces) ui->Unlink();
}

void ScaleformSystem_c::Update(float dt) {
  if (GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance()) {
    const std::int32_t width = graphics->GetScreenWidth();
    const std::int32_t height = graphics->GetScreenHeight();
    if (width != m_screenWidth || height != m_screenHeight) {
      m_screenWidth = width;
      m_screenHeight = height;
      for (QVLScaleformInterface_c* ui = m_interfaces.First(); ui; ui = m_interfaces.Next(ui)) {
        ui->GetRecord().UpdateViewport();
      }
    }
  }
  for (QVLScaleformInterface_c* ui = m_interfaces.First(); ui;) {
    // Read before the update, since an interface destroyed during it leaves the list.
    QVLScaleformInterface_c* next = m_interfaces.Next(ui);
    ui->Update(dt);
    ui = next;
  }
}

void ScaleformSystem_c::Shutdown() {
  // Each listed interface loses the list's reference by its handle, so that
  // one destroyed leaves the map; those other holders keep survive outside
  // it. The map is emptied after.
  for (QVLScaleformInterface_c* ui = m_interfaces.First(); ui;) {
    QVLScaleformInterface_c* next = m_interfaces.Next(ui);
    // A destroyed interface has already unlinked itself through Forget; a survivor has to be
    // unlinked here.
    if (!ReleaseHandle(ui->GetHandle())) ui->Unlink();
    ui = next;
  }
  for (auto it = m_handles.begin(); it != m_handles.end(); ++it) m_handles.Erase(&*it);
}

bool ScaleformSystem_c::LoadFontConfig(const char* path) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!mounts || !path) return false;
  char* text = nullptr;
  const std::int64_t size = mounts->ReadFile(path, &text, true);
  FontMappingFile_s parsed;
  // Parsing into a local keeps the current mapping intact on failure, and the size check keeps an
  // unread file from the parser.
  const bool ok = size > 0 && parseFontMapping(text, parsed);
  delete[] text;
  if (!ok) return false;
  m_fontMapping = std::move(parsed);
  // A second read replaces the mappings instead of adding them again.
  for (int i = 0; i < kFontLanguageCount; ++i) {
    // The loader keeps the map it was last given until SelectFontConfig runs again.
    m_fontMaps[i] = std::make_shared<uikit::FontMap>();
    for (const FontMappingEntry_s& e : m_fontMapping.languages[i]) {
      m_fontMaps[i]->Add(e.mapName, {e.sourceFont, e.flags, e.scale});
    }
  }
  return true;
}

void ScaleformSystem_c::SelectFontConfig(int language) {
  uikit::Loader* loader = GetLoader();
  if (!loader || language < 0 || language >= kFontLanguageCount) return;
  loader->SetFontMap(m_fontMaps[language]);
  loader->SetTranslator(std::make_shared<QVLGFx_Translator_c>());
  auto library = std::make_shared<uikit::FontLibrary>();
  loader->SetFontLibrary(library);
  const auto loadFonts = [&](const char* code) {
    const std::string path = m_fontMapping.libDir + code + "_Gfx_Lang.gfx";
    // Only a pack mounted by this call is unmounted below. When another pack is already mounted,
    // MountMoviePack returns false and that pack stays.
    const bool mounted = MountMoviePack(path.c_str());
    m_languageFonts = loader->CreateMovie(path);
    if (mounted) UnmountMoviePack(path.c_str());
  };
  loadFonts(kFontLanguageCodes[language]);
  if (!m_languageFonts) loadFonts("en_GB");
  // The language's fonts are added before the common ones.
  if (m_languageFonts) library->AddFontsFrom(*m_languageFonts);
  // The common movie is kept across language changes, but its fonts are added to each new library.
  if (!m_fontLibraryMovie) {
    const std::string path = m_fontMapping.libDir + "gfxfontlib.gfx";
    const bool mounted = MountMoviePack(path.c_str());
    m_fontLibraryDef = loader->CreateMovie(path);
    if (m_fontLibraryDef) m_fontLibraryMovie = m_fontLibraryDef->CreateInstance(true);
    if (mounted) UnmountMoviePack(path.c_str());
  }
  if (m_fontLibraryDef) library->AddFontsFrom(*m_fontLibraryDef);
}

// For ui/menu.gfx the pack's base name is ui/menu, the file looked for is ui/menu.pkd plus the
// platform tag, and the prefix is scaleform/ui/menu/. The pack is mounted under that prefix and at
// the root. False means that nothing was mounted.
bool ScaleformSystem_c::MountMoviePack(const char* path) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!mounts || !path || m_moviePack) return false;
  const String_c base = stripFileExtension(path);
  const String_c data = base + ".pkd" + getPlatformTag();
  if (!mounts->Exists(data.Data())) return false;
  m_moviePack = std::make_unique<PackFile_c>(base.Data(), false);
  m_moviePackPrefix = String_c("scaleform/") + base + "/";
  mounts->Mount(m_moviePackPrefix.Data(), m_moviePack.get(), true);
  mounts->Mount("/", m_moviePack.get(), true);
  return true;
}

// The path is ignored: whichever pack is mounted goes. It leaves the mount manager before it is
// destroyed, because the manager was given a raw pointer to it.
void ScaleformSystem_c::UnmountMoviePack(const char*) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!m_moviePack) return;
  if (mounts) mounts->RemoveFileSystem(m_moviePack.get());
  m_moviePack.reset();
}

}  // namespace qvl
