#include "engine/graphics/D3DGraphicsSystem.h"

#include "engine/components/ComponentSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"

namespace qvl {

namespace {

// The graphics system's resource types, in the order it registers them.
const char* const kResourceTypes[] = {
    "D3DDepthStencilSurface_c", "D3DRenderTarget_c", "D3DIndexBuffer_c", "D3DVertexDeclaration_c",
    "D3DVertexBuffer_c",        "D3DVertexShader_c", "D3DPixelShader_c", "D3DShaderProgram_c",
    "D3DTexture_c",             "Material_c",        "Mesh_c",           "Font_c",
    "SpriteAtlas_c",            "TextureAtlas_c",
};

// The resource types and the component pools the graphics system brings.
// Of its pools only the transform's class exists so far; the others join
// this list with their classes.
void registerGraphicsTypes() {
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    for (const char* type : kResourceTypes) resources->RegisterResourceType(type);
  }
  if (ComponentSystem_c* components = ComponentSystem_c::GetInstance()) {
    components->RegisterPool("TransformComponent_c", &TransformComponent_c::Pool_t::Instance(), 16,
                             false);
  }
}

}  // namespace

D3DGraphicsSystem_c* D3DGraphicsSystem_c::Create(::gfx::Device* device) {
  if (!device) return nullptr;
  D3DGraphicsSystem_c* system = new D3DGraphicsSystem_c(device);
  system->Register(true);
  registerGraphicsTypes();
  return system;
}

}  // namespace qvl
