// The engine systems a headless renderer test needs, made in order and
// destroyed in reverse: configuration, resources, components and a graphics
// system on the recording null device with a 1280 x 720 back buffer.
#pragma once

#include <memory>

#include "engine/components/ComponentSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/RenderInterface.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {

struct NullGraphics {
  NullGraphics() {
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    components = ComponentSystem_c::Create();
    device = gfx::NullDevice::Create(false);
    device->SetBackBufferSize(1280, 720);
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    recorder = GraphicsSystem_c::GetRenderInterface();
  }
  ~NullGraphics() {
    if (recorder) recorder->ResetCommands();
    graphics.reset();
    components->Shutdown();
    delete components;
    resources->Shutdown();
    delete resources;
    config->Shutdown();
    delete config;
  }

  ConfigSystem_c* config = nullptr;
  ResourceSystem_c* resources = nullptr;
  ComponentSystem_c* components = nullptr;
  gfx::NullDevice* device = nullptr;  // owned by graphics
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  RenderInterface_c* recorder = nullptr;
};

}  // namespace qvl
