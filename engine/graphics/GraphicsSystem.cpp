#include "engine/graphics/GraphicsSystem.h"

#include "engine/graphics/DebugMenu.h"

namespace qvl {

namespace {

std::uint32_t channel(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<std::uint32_t>(value * 255.0f + 0.5f);
}

}  // namespace

GraphicsSystem_c::GraphicsSystem_c(::gfx::Device* device) : m_device(device) {
  m_debugMenu = new DebugMenu_c();
  m_debugMenu->Init();
}

GraphicsSystem_c::~GraphicsSystem_c() {
  Shutdown();
  delete m_device;
}

void GraphicsSystem_c::Shutdown() {
  if (!m_debugMenu) return;
  m_debugMenu->Release();
  m_debugMenu->ClearRows();
  delete m_debugMenu;
  m_debugMenu = nullptr;
}

int GraphicsSystem_c::GetDisplayModeCount() const {
  return static_cast<int>(m_device->GetDisplayModes().size());
}

DisplayMode_s GraphicsSystem_c::GetDisplayMode(int index) const {
  const auto& modes = m_device->GetDisplayModes();
  if (index < 0 || index >= static_cast<int>(modes.size())) return {0, 0, 0};
  const auto& mode = modes[static_cast<std::size_t>(index)];
  return {mode.width, mode.height, mode.refreshRate};
}

void GraphicsSystem_c::SetDisplayMode(int width, int height, int refreshRate, bool windowed) {
  m_device->SetBackBufferSize(width, height);
  m_device->SetWindowed(windowed);
  m_refreshRate = refreshRate;
}

void GraphicsSystem_c::RequestReset() {
  m_resetPending = true;
}

bool GraphicsSystem_c::Reset() {
  if (!m_device->Reset()) return false;
  m_resetPending = false;
  return true;
}

void GraphicsSystem_c::ToggleDisplayMode() {
  m_device->SetWindowed(!m_device->IsWindowed());
  RequestReset();
}

std::uint32_t GraphicsSystem_c::PackColour(float r, float g, float b, float a) const {
  return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

}  // namespace qvl
