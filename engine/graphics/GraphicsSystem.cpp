/*
 * Sets up and tears down the objects that depend on the device, and routes drawing to whichever
 * render interface is current. That is the system itself until CreateCommandLists makes recorders;
 * from then on callers record into the current one, ExecuteCommandList replays its list onto the
 * system and AdvanceCommandList moves to the next. SetUpAfterDevice belongs before
 * CreateCommandLists, which copies the target bindings and needs the debug renderer for its vertex
 * buffers.
 */
#include "engine/graphics/GraphicsSystem.h"

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/math/Colour.h"
#include "engine/core/string/String.h"
#include "engine/graphics/DebugMenu.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/RenderCommandDump.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RgbaImage.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/ShadowMapComponent.h"
#include "platform/os/DebugLog.h"

namespace qvl {

namespace {

float Clamped(float value) {
  // The negated comparison also catches NaN, which fails every ordering test and so becomes 0.
  if (!(value > 0.0f)) return 0.0f;
  return value >= 1.0f ? 1.0f : value;
}

}  // namespace

GraphicsSystem_c::GraphicsSystem_c(::gfx::Device* device) : m_device(device) {
  m_currentInterface = this;
  if (ConfigSystem_c* config = ConfigSystem_c::GetInstance()) {
    constexpr const char* kGroup = "Graphics";
    m_settings[kVSyncInterval] = config->GetInt("VSyncInterval", kGroup, 2, false, false);
    m_settings[kDisplayWidth] = config->GetInt("DisplayWidth", kGroup, 0, false, false);
    m_settings[kDisplayHeight] = config->GetInt("DisplayHeight", kGroup, 1, false, false);
    m_settings[kDisplayBufferCount] = config->GetInt("DisplayBufferCount", kGroup, 2, false, false);
    m_settings[kCreateDepthStencil] =
        config->GetBool("CreateDepthStencil", kGroup, false, false, false);
    m_settings[kFullScreen] = config->GetBool("FullScreen", kGroup, false, false, false);
    m_settings[kFullScreenWidth] = config->GetInt("FullScreenWidth", kGroup, 1920, false, false);
    m_settings[kFullScreenHeight] = config->GetInt("FullScreenHeight", kGroup, 1080, false, false);
    m_settings[kFullScreenRefreshRate] =
        config->GetInt("FullScreenRefreshRate", kGroup, 60, false, false);
  }
}

int GraphicsSystem_c::GetSettingInt(Setting_e setting) const {
  const ConfigVar_c* variable = m_settings[setting];
  // Without a configuration system the constructor leaves these pointers null, and a setting then
  // reads as 0 rather than as its default.
  if (!variable) return 0;
  return variable->GetType() == CONFIGVAR_UINT ? static_cast<int>(variable->GetUInt())
                                               : variable->GetInt();
}

GraphicsSystem_c::~GraphicsSystem_c() {
  Shutdown();
  delete m_device;
}

void GraphicsSystem_c::Shutdown() {
  // The destructors run it again, when the device class is gone already.
  if (m_shutDown) return;
  // Set before the work starts, so that a nested call through ReleaseResources returns at once.
  m_shutDown = true;
  // These three are borrowed from m_materials and hold no reference of their own, so they are
  // cleared before the set lets go of its materials.
  m_shadowMaterial = nullptr;
  m_shadowCopyMaterial = nullptr;
  m_skinnedShadowMaterial = nullptr;
  ReleaseMaterialSet(m_materials);
  if (m_debugMenu) {
    m_debugMenu->Release();
    m_debugMenu->ClearRows();
    delete m_debugMenu;
    m_debugMenu = nullptr;
  }
  if (m_renderScene) m_renderScene->Shutdown();
  delete m_renderScene;
  m_renderScene = nullptr;
  delete m_lightingManager;
  m_lightingManager = nullptr;
  if (m_debugRenderer) m_debugRenderer->Release();
  delete m_debugRenderer;
  m_debugRenderer = nullptr;
  for (RenderInterface_c* recorder : m_recorders) delete recorder;
  m_recorders.RemoveAll();
  // The current interface may have been one of the recorders just deleted.
  m_currentInterface = this;
  // The qualified call matters: this class's own override leads back to Shutdown, which would
  // return at the flag and leave the factory's resources unreleased.
  ResourceInterface_c::ReleaseResources();
}

void GraphicsSystem_c::ReleaseResources() {
  Shutdown();
}

void GraphicsSystem_c::SetUpAfterDevice() {
  CreateDefaultResources();
  m_renderTargets[0] = GetBackBuffer(0);
  m_depthStencil = GetDepthStencilSurface();
  m_lightingManager = new LightingManager_c();
  m_debugRenderer = new DebugRenderer_c();
  m_debugRenderer->Init();
  m_renderScene = new RenderScene_c();
  m_renderScene->Init();
  // Without the file the shadow materials stay null and the set-up goes on.
  LoadGraphicsMaterials("Graphics.qvlmtl");
  // Its font needs the device's textures and shaders.
  m_debugMenu = new DebugMenu_c();
  m_debugMenu->Init();
}

bool GraphicsSystem_c::LoadImageFile(const char* path, RgbaImage_c& image) const {
  return image.LoadFromFile(path);
}

bool GraphicsSystem_c::LoadGraphicsMaterials(const char* path) {
  MaterialSet_t read;
  if (!LoadMaterialFile(path, "Graphics", &read)) {
    ReleaseMaterialSet(read);
    return false;
  }
  for (auto& slot : read) {
    Material_c* material = slot.value;
    Material_c*& kept = m_materials[material->GetName().Hash()];
    // This material already has its reference from an earlier load; taking another would leak it.
    if (kept == material) continue;
    // The kept set needs its own reference because the one held by read is dropped at the end. An
    // older material of the same name gives way, while those the file does not contain stay.
    material->AddRef();
    if (kept) kept->Release();
    kept = material;
  }
  const auto find = [this](const char* name) -> Material_c* {
    // Find is used because the index operator, as in the loop above, would add a slot for a
    // missing name.
    auto* slot = m_materials.Find(HashedName_c(name).Hash());
    return slot ? slot->value : nullptr;
  };
  m_shadowMaterial = find("Graphics/shadowMaterial");
  m_shadowCopyMaterial = find("Graphics/shadowCopyMaterial");
  m_skinnedShadowMaterial = find("Graphics/skinnedshadowMaterial");
  // The casters' programs read the shadow map's constants from their own
  // buffer, so binding a caster material binds that layout.
  ConstantBufferLayout_c caster;
  ShadowMapComponent_c::InitCasterLayout(caster);
  for (const Material_c* material : {m_shadowMaterial, m_skinnedShadowMaterial}) {
    if (ShaderProgram_c* program = material ? material->GetShaderProgram(0) : nullptr) {
      program->SetConstantBufferLayout(caster);
    }
  }
  ReleaseMaterialSet(read);
  return true;
}

LightingManager_c* GraphicsSystem_c::GetLightingManager() {
  GraphicsSystem_c* graphics = GetInstance();
  return graphics ? graphics->m_lightingManager : nullptr;
}

DebugRenderer_c* GraphicsSystem_c::GetDebugRenderer() {
  GraphicsSystem_c* graphics = GetInstance();
  return graphics ? graphics->m_debugRenderer : nullptr;
}

RenderScene_c* GraphicsSystem_c::GetRenderScene() {
  GraphicsSystem_c* graphics = GetInstance();
  return graphics ? graphics->m_renderScene : nullptr;
}

RenderInterface_c* GraphicsSystem_c::GetRenderInterface() {
  GraphicsSystem_c* graphics = GetInstance();
  return graphics ? graphics->m_currentInterface : nullptr;
}

ResourceInterface_c* GraphicsSystem_c::GetResourceInterface() {
  return GetInstance();
}

DisplayMode_s GraphicsSystem_c::GetDisplayMode(int index) const {
  if (index < 0 || index >= m_displayModes.Count()) return {0, 0, 0};
  return m_displayModes[index];
}

void GraphicsSystem_c::RequestReset() {
  // Only marks the reset. HandleDeviceReset carries it out before a frame, so several requests in
  // between lead to a single reset.
  m_resetPending = true;
}

std::uint32_t GraphicsSystem_c::PackColour(float r, float g, float b, float a) const {
  // Rounded to the nearest step: 0.5 of a channel gives 128.
  const float step = 0.5f / 255.0f;
  // Clamping comes before the half step, so 0.5 goes in as 128 / 255 and 1.0 as 255.5 / 255,
  // slightly above one.
  return packVertexColour(
      Colour_c(Clamped(r) + step, Clamped(g) + step, Clamped(b) + step, Clamped(a) + step));
}

RenderInterface_c* GraphicsSystem_c::CreateRenderInterface() {
  return new RenderInterface_c();
}

void GraphicsSystem_c::CreateCommandLists(int count) {
  // A second call does nothing, so the number of recorders is fixed until Shutdown.
  if (!m_recorders.IsEmpty() || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    RenderInterface_c* recorder = CreateRenderInterface();
    for (int slot = 0; slot < kRenderTargetSlots; ++slot) {
      recorder->BindRenderTarget(slot, GetRenderTarget(slot));
    }
    recorder->BindDepthStencil(GetDepthStencil());
    recorder->InitRecording();
    m_recorders.PushBack(recorder);
  }
  m_currentRecorder = 0;
  m_currentInterface = m_recorders[0];
  if (m_debugRenderer) m_debugRenderer->CreateVertexBuffers(count);
}

void GraphicsSystem_c::AdvanceCommandList() {
  if (m_recorders.IsEmpty()) return;
  // Wraps round: with two recorders the index goes 0, 1, 0. ExecuteCommandList works on the
  // current recorder, so advancing before it would replay the other list.
  m_currentRecorder = (m_currentRecorder + 1) % m_recorders.Count();
  m_currentInterface = m_recorders[m_currentRecorder];
  m_currentInterface->SetFrameNumber(m_replayStats.presentedFrames);
}

void GraphicsSystem_c::ExecuteCommandList() {
  RenderInterface_c* recorder = m_currentInterface;
  // Before the recorders exist the system itself is current, and there is no recorded list to
  // replay onto it.
  if (!recorder || recorder == this || !recorder->GetCommandList()) return;
  // Only the per-replay counters restart; presentedFrames runs on, because AdvanceCommandList
  // stamps recorders with it.
  m_replayStats.drawCalls = 0;
  m_replayStats.vertices = 0;
  m_replayStats.primitives = 0;
  replayCommandList(*recorder->GetCommandList(), *this, m_replayStats);
  recorder->ResetCommands();
  PublishStats();
}

void GraphicsSystem_c::DumpCommands() {
  RenderInterface_c* recorder = m_currentInterface;
  // Useful only before ExecuteCommandList, which resets the list after replaying it.
  if (!recorder || !recorder->GetCommandList()) return;
  String_c text;
  dumpCommandList(*recorder->GetCommandList(), text);
  os::debugLog(text.Data());
}

}  // namespace qvl
