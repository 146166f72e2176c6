/*
 * Brings up the engine's systems in order of dependence, runs frames on them and takes them down
 * again. Open and OpenRecording share OpenSystems and OpenGraphics and differ in the device
 * between them: OpenGL on a window, or the null device. After one of them succeeds, the caller
 * alternates PumpEvents and RenderFrame; a resize noted by the first is carried out by the reset
 * check of the second. A failed start leaves what it made in the members, for the destructor to
 * clear.
 */
#include "tools/vorsk-view/Viewer.h"

#include <cstdlib>

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/components/ComponentSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/graphics/RenderOpcodes.h"
#include "platform/animkit/AnimKit.h"
#include "platform/gfx/BackBufferReadBack.h"
#include "platform/gfx/NullDevice.h"
#include "platform/gfx/gl/GlDevice.h"
#include "platform/os/sdl/SdlWindow.h"
#include "tools/vorsk-view/ViewScene.h"

namespace vorsk_view {

namespace {

constexpr std::uint32_t kBackground = 0xFF202830u;

}  // namespace

Viewer_c::Viewer_c() = default;

// Takes things down in dependence order: the 2D and font systems before the graphics system, and
// that before the window its device draws on. Each step copes with a null member, so a viewer
// whose start failed halfway can be destroyed too.
Viewer_c::~Viewer_c() {
  if (m_graphics) {
    if (qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface()) {
      render->ResetCommands();
    }
  }
  m_fonts.reset();
  m_g2d.reset();
  m_graphics.reset();
  m_window.reset();
  // The mount manager was given a bare pointer to the file system, so it has to let go of it
  // before the file system is freed.
  if (m_data) qvl::MountManager_c::GetInstance()->RemoveFileSystem(m_data.get());
  m_data.reset();
  if (m_components) m_components->Shutdown();
  delete m_components;
  if (m_resources) m_resources->Shutdown();
  delete m_resources;
  // The kit stops only once the skeletons and clips it made are gone.
  delete m_animation;
  if (m_kit) {
    m_kit->Shutdown();
    delete m_kit;
  }
  if (m_config) m_config->Shutdown();
  delete m_config;
}

bool Viewer_c::OpenSystems(const char* dataFolder, std::string& error) {
  m_config = qvl::ConfigSystem_c::Create();
  m_resources = qvl::ResourceSystem_c::Create();
  m_components = qvl::ComponentSystem_c::Create();
  m_kit = qvl::Havok_c::Create(new animkit::AnimKit());
  m_animation = m_kit ? qvl::HavokAnimSystem_c::Create() : nullptr;
  if (!m_animation) {
    error = "the animation kit cannot start";
    return false;
  }
  m_data = std::make_unique<qvl::Win7FileSystem_c>(dataFolder);
  qvl::MountManager_c::Create()->Mount("/", m_data.get(), true);
  return true;
}

bool Viewer_c::OpenGraphics(gfx::Device* device, std::string& error) {
  // The reason is already in error here, written by the call that failed to make the device.
  if (!device) return false;
  m_graphics.reset(qvl::D3DGraphicsSystem_c::Create(device));
  if (!m_graphics) {
    error = "the graphics system cannot start";
    return false;
  }
  m_g2d.reset(qvl::Graphics2DSystem_c::Create());
  m_fonts.reset(qvl::FontSystem_c::Create());
  return true;
}

bool Viewer_c::Open(const char* dataFolder, int width, int height, bool shown,
                    std::string& error) {
  // Set before the window and the OpenGL device exist, because Mesa reads these variables when its
  // driver starts. They replace values the user has set and hold for the whole process.
  if (!shown) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("LP_NATIVE_VECTOR_WIDTH", "128", 1);
  }
  if (!OpenSystems(dataFolder, error)) return false;
  m_window.reset(os::SdlWindow::Create(error));
  if (!m_window) return false;
  if (!m_window->Open("vorsk-view", width, height, 0, 0)) {
    error = "the window cannot be opened";
    return false;
  }
  if (!OpenGraphics(gfx::GlDevice::Create(m_window.get(), shown ? 1 : 0, error), error)) {
    return false;
  }
  // Shown last, so that a start that fails on the way returns before this.
  if (shown) m_window->Show();
  return true;
}

bool Viewer_c::OpenRecording(const char* dataFolder, int width, int height, std::string& error) {
  if (!OpenSystems(dataFolder, error)) return false;
  gfx::NullDevice* device = gfx::NullDevice::Create(false);
  device->SetBackBufferSize(width, height);
  return OpenGraphics(device, error);
}

bool Viewer_c::PumpEvents() {
  bool open = true;
  if (!m_window) return open;
  os::WindowEvent_s event;
  // The queue is drained even after a quit event, so resizes and text behind it are still handled.
  while (m_window->PollEvent(event)) {
    if (event.kind == os::WindowEvent_s::Quit) open = false;
    // A size with a zero side is skipped, so that no reset is requested for a back buffer without
    // pixels. Of several resizes in one call the last one's size stands.
    if (event.kind == os::WindowEvent_s::Resized && event.x > 0 && event.y > 0) {
      m_graphics->SetScreenSize(event.x, event.y);
      m_graphics->RequestReset();
    }
    if (event.kind == os::WindowEvent_s::Text) {
      if (qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance()) {
        input->AddTypedText(event.text.c_str());
      }
    }
  }
  return open;
}

// Needs a successful Open or OpenRecording, since the systems are used unchecked. When the device
// is not ready the frame is skipped whole, with nothing recorded. The screen size is read after
// the reset check, so that the scene gets the size after a resize.
void Viewer_c::RenderFrame(ViewScene_c& scene, float time) {
  if (!m_graphics->HandleDeviceReset()) return;
  qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface();
  render->BeginScene(true);
  render->SetClearColour(kBackground);
  render->Clear(qvl::kClearColour | qvl::kClearDepth | qvl::kClearStencil);
  scene.Draw(time, m_graphics->GetScreenWidth(), m_graphics->GetScreenHeight());
  // The quads are flushed before the debug lines, so the lines are drawn later and land on top of
  // them.
  m_g2d->Flush();
  if (qvl::DebugRenderer_c* lines = qvl::GraphicsSystem_c::GetDebugRenderer()) lines->Flush();
  render->EndScene(true);
  m_graphics->ExecuteCommandList();
  m_graphics->AdvanceCommandList();
}

bool Viewer_c::ReadBack(int& width, int& height, std::vector<std::uint8_t>& bgra) {
  return gfx::ReadBackBuffer(*m_graphics->GetDevice(), width, height, bgra);
}

}  // namespace vorsk_view
