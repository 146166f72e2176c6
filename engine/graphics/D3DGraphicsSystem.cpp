/*
 * Carries the engine's graphics calls to one gfx::Device and remembers what was last set. Create
 * checks the device, builds the system and registers the resource types and component pools.
 * Render states, targets and buffers reach the device at once, while textures and sampler modes
 * are marked by slot and sent by ApplySamplers just before a draw. Stream strides come from the
 * bound vertex declaration, so it has to be bound before the vertex buffers. A device lost at
 * present asks for a reset, and NotifyResetHandlers passes the news to the registered handlers.
 */
#include "engine/graphics/D3DGraphicsSystem.h"

#include <algorithm>

#include "engine/animation/NodeAnimator.h"
#include "engine/components/ComponentSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/ConstantBufferLayout.h"
#include "engine/graphics/CpuSkinInstance.h"
#include "engine/graphics/D3DRenderInterface.h"
#include "engine/graphics/D3DResetHandler.h"
#include "engine/graphics/D3DBuffers.h"
#include "engine/graphics/D3DRenderTargets.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/D3DShaders.h"
#include "engine/graphics/D3DTexture.h"
#include "engine/graphics/D3DVertexDeclaration.h"
#include "engine/graphics/DebugCameraControlComponent.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/NodeHierarchy.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/RenderStateNames.h"
#include "engine/graphics/ShadowMapComponent.h"
#include "engine/graphics/StencilMesh.h"
#include "engine/graphics/StencilShadow.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/ViewComponent.h"
#include "engine/graphics/Win7WindowSystem.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

using ::gfx::RenderState;
using ::gfx::SamplerState;

// Accepts null and gives handle 0, so the binding methods can unbind through the same call.
template <typename T>
gfx::Handle SurfaceOf(T* resource) {
  return resource ? resource->GetDeviceSurface() : 0;
}

// A new resource of the device class, registered under the name (null: an
// automatic one) when a resource system exists; one reference for the
// caller.
template <typename T>
T* CreateResource(const char* name) {
  T* resource = new T();
  resource->AddRef();
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    // This second reference stands for the resource system's entry, so the caller's Release does
    // not destroy an object that is still listed.
    resource->AddRef();
    resources->AddResource(resource, name);
  }
  return resource;
}

// The resource of the path, loaded at most once however many threads ask;
// null when it cannot be loaded. Without a resource system (or before the
// types are registered) each call loads its own.
template <typename T>
T* LoadOnce(const char* path) {
  if (!path) return nullptr;
  // A negative type index means the type is not registered yet, so a shared lookup by type and
  // name is not possible.
  if (ResourceSystem_c::GetInstance() && T::s_typeIndex >= 0) return loadResource<T>(path);
  T* resource = new T();
  resource->AddRef();
  if (resource->Load(path)) return resource;
  // Gives up the one reference taken above, so a failed load leaves no object behind.
  resource->Release();
  return nullptr;
}

template <typename T>
T* FindResource(const char* name) {
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  if (!resources || !name) return nullptr;
  // The lookup is keyed by the type index of T, which is what makes the unchecked cast valid.
  return static_cast<T*>(resources->GetResource(T::s_typeIndex, name));
}

}  // namespace

D3DGraphicsSystem_c::D3DGraphicsSystem_c(::gfx::Device* device) : GraphicsSystem_c(device) {
  // "DisplayWidth" and "DisplayHeight" give the primary screen's size.
  const Win7WindowSystem_c* window = Win7WindowSystem_c::GetInstance();
  const std::vector<os::ScreenRect_s> screens =
      window ? window->GetPlatformWindow()->GetDisplayBounds() : std::vector<os::ScreenRect_s>();
  // The first screen in the list is taken as the primary one. Its size is the difference of its
  // edges, so a screen from 0 to 1920 gives a width of 1920.
  if (!screens.empty()) {
    const os::ScreenRect_s& primary = screens[0];
    if (ConfigVar_c* width = GetSetting(kDisplayWidth)) width->SetInt(primary.right - primary.left);
    if (ConfigVar_c* height = GetSetting(kDisplayHeight)) height->SetInt(primary.bottom - primary.top);
  }
  setVertexColourOrder(1);
  // Loose constants keep their register positions in both stages.
  ShaderProgram_c::SetConstantBufferMode(true, 1);
  ShaderProgram_c::SetConstantBufferMode(false, 1);
  // No render target is bound yet, so the back buffer's size is the first limit SetViewport works
  // with.
  m_targetWidth = device->GetBackBufferWidth();
  m_targetHeight = device->GetBackBufferHeight();
}

namespace {

// The graphics system's resource types, in the order it registers them,
// with the type index of each device class that exists so far.
struct ResourceType_s {
  const char* name;
  // Where the index given at registration is stored; null for a type that is registered by name
  // alone.
  int* typeIndex;
};
const ResourceType_s kResourceTypes[] = {
    {"D3DDepthStencilSurface_c", &D3DResourceType_s<D3DDepthStencilSurface_c>::s_typeIndex},
    {"D3DRenderTarget_c", &D3DResourceType_s<D3DRenderTarget_c>::s_typeIndex},
    {"D3DIndexBuffer_c", &D3DResourceType_s<D3DIndexBuffer_c>::s_typeIndex},
    {"D3DVertexDeclaration_c", &D3DResourceType_s<D3DVertexDeclaration_c>::s_typeIndex},
    {"D3DVertexBuffer_c", &D3DResourceType_s<D3DVertexBuffer_c>::s_typeIndex},
    {"D3DVertexShader_c", &D3DResourceType_s<D3DVertexShader_c>::s_typeIndex},
    {"D3DPixelShader_c", &D3DResourceType_s<D3DPixelShader_c>::s_typeIndex},
    {"D3DShaderProgram_c", &D3DResourceType_s<D3DShaderProgram_c>::s_typeIndex},
    {"D3DTexture_c", &D3DResourceType_s<D3DTexture_c>::s_typeIndex},
    {"Material_c", &Material_c::s_typeIndex},
    {"Mesh_c", &Mesh_c::s_typeIndex},
    {"NodeHierarchy_c", &NodeHierarchy_c::s_typeIndex},
    {"Font_c", &Font_c::s_typeIndex},
    {"SpriteAtlas_c", nullptr},
    {"TextureAtlas_c", nullptr},
};

// Takes two references, one for the caller and one for the resource system's entry.
Material_c* MakeMaterial(ResourceSystem_c& resources, const char* name) {
  auto* material = new Material_c();
  material->AddRef();
  material->AddRef();
  resources.AddResource(material, name);
  return material;
}

Material_c* LoadMaterialResource(const char* name) {
  return loadResource<Material_c>(name);
}

Mesh_c* LoadMeshResource(const char* name) {
  return loadResource<Mesh_c>(name);
}

Font_c* LoadFontResource(const char* name) {
  return loadResource<Font_c>(name);
}

// Works without a resource system too; the mesh then carries the caller's reference alone and is
// not listed under its name.
GeneratedMesh_c* MakeGeneratedMesh(const char* name) {
  auto* mesh = new GeneratedMesh_c();
  mesh->AddRef();
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    mesh->AddRef();
    resources->AddResource(mesh, name);
  }
  return mesh;
}

// The resource types and the component pools the graphics system brings.
void registerGraphicsTypes() {
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    // These hooks let the resource system make and load graphics resources through plain function
    // pointers.
    resources->SetMaterialMaker(&MakeMaterial);
    resources->SetGraphicsLoaders(&LoadMaterialResource, &LoadMeshResource);
    resources->SetFontLoader(&LoadFontResource);
    resources->SetGeneratedMeshMaker(&MakeGeneratedMesh);
    // A type registered already keeps the index it has.
    for (const ResourceType_s& type : kResourceTypes) {
      const int index = resources->RegisterResourceType(type.name);
      // A failed registration leaves the class's index as it was, so LoadOnce goes on treating an
      // unregistered type as such.
      if (index >= 0 && type.typeIndex) *type.typeIndex = index;
    }
  }
  if (ComponentSystem_c* components = ComponentSystem_c::GetInstance()) {
    components->RegisterPool("TransformComponent_c", &TransformComponent_c::Pool_t::Instance(), 16,
                             false);
    components->RegisterPool("ViewComponent_c", &ViewComponent_c::Pool_t::Instance(), 4, false);
    components->RegisterPool("RenderableComponent_c",
                             &RenderableComponent_c::Pool_t::Instance(), 16, false);
    components->RegisterPool("DebugCameraControlComponent_c",
                             &DebugCameraControlComponent_c::Pool_t::Instance(), 4, true);
    components->RegisterPool("ShadowMapComponent_c", &ShadowMapComponent_c::Pool_t::Instance(),
                             4, false);
    components->RegisterPool("StencilMesh_c", &StencilMesh_c::Pool_t::Instance(), 4, false);
    components->RegisterPool("CpuSkinInstance_c", &CpuSkinInstance_c::Pool_t::Instance(), 4, false);
    components->RegisterPool("StencilShadow_c", &StencilShadow_c::Pool_t::Instance(), 4, false);
    components->RegisterPool("NodeAnimator_c", &NodeAnimator_c::Pool_t::Instance(), 1, true);
  }
}

}  // namespace

// Passes a device whose vertex and pixel shader versions both reach 3.0; otherwise a text for the
// error box is appended to failure.
bool D3DGraphicsSystem_c::CheckCapabilities(const ::gfx::Device& device, String_c& failure) {
  std::uint32_t vertexVersion = 0;
  std::uint32_t pixelVersion = 0;
  if (!device.GetShaderVersions(vertexVersion, pixelVersion)) {
    // When the query itself fails, the text shows what it left in vertexVersion, which starts at
    // 0.
    failure.AppendFormat("GetDeviceCaps() failed 0x%08X", vertexVersion);
    return false;
  }
  // One stage below 3.0 is enough to refuse the device, and the text then gives both versions.
  if (vertexVersion < ::gfx::Device::kVertexShader30 || pixelVersion < ::gfx::Device::kPixelShader30) {
    failure.AppendFormat("Version Mismatch: VS 0x%08X PS 0x%08X", vertexVersion, pixelVersion);
    return false;
  }
  return true;
}

// Takes over the device: it is deleted here when the capability check fails and handed to the new
// system otherwise. Returns null on failure, after the window, if there is one, has shown the
// error.
D3DGraphicsSystem_c* D3DGraphicsSystem_c::Create(::gfx::Device* device) {
  Win7WindowSystem_c* window = Win7WindowSystem_c::GetInstance();
  // A failed start opens the default window next time, in case the saved one
  // is what the device could not take.
  if (!device) {
    if (window) {
      window->ShowErrorCode(Win7WindowSystem_c::kErrorFindDevice, 0);
      window->DeleteSavedPlacement();
    }
    return nullptr;
  }
  String_c failure;
  if (!CheckCapabilities(*device, failure)) {
    if (window) {
      window->ShowErrorText(Win7WindowSystem_c::kErrorCapabilities, failure.Data());
      window->DeleteSavedPlacement();
    }
    delete device;
    return nullptr;
  }
  D3DGraphicsSystem_c* system = new D3DGraphicsSystem_c(device);
  system->Register(true);
  // Registration comes before the set-up below, since until a type has its index LoadOnce loads a
  // separate copy on each call.
  registerGraphicsTypes();
  // The buffer count setting guards both values: without it the back buffer count and the
  // depth-stencil choice keep their defaults.
  if (system->GetSetting(kDisplayBufferCount)) {
    system->SetBackBufferCount(system->GetSettingInt(kDisplayBufferCount));
    system->SetCreateDepthStencil(system->GetSettingInt(kCreateDepthStencil) != 0);
  }
  // The start-up presentation: full screen from the first frame's reset.
  system->m_fullScreen = system->m_enteringFullScreen = system->GetSettingInt(kFullScreen) != 0;
  if (window) window->SetWindowed(!system->m_fullScreen);
  // Noting the display now keeps the first CheckMonitor from taking the starting display for a
  // change and asking for a reset.
  system->m_display = window ? window->GetPlatformWindow()->GetDisplayIndex() : 0;
  system->EnumerateDisplayModes();
  system->SetUpAfterDevice();
  system->CreateCommandLists(1);
  // A windowed start needs no reset here. For full screen the first HandleDeviceReset does the
  // switch, with m_enteringFullScreen telling it to save the window's placement first.
  if (system->m_fullScreen) system->RequestReset();
  return system;
}

D3DGraphicsSystem_c::~D3DGraphicsSystem_c() {
  // The resources released here still reach the device and this system's
  // handler list, so the shutdown runs while both exist.
  Shutdown();
  // Handlers that outlive the system must not call back into it.
  m_resetHandlers.RemoveAll();
}

// The extra reference belongs to m_declarations, so a declaration stays alive after its caller has
// released it.
VertexDeclaration_c* D3DGraphicsSystem_c::CreateVertexDeclaration(const char* name) {
  D3DVertexDeclaration_c* declaration = CreateResource<D3DVertexDeclaration_c>(name);
  declaration->AddRef();
  m_declarations.PushBack(declaration);
  return declaration;
}

VertexDeclaration_c* D3DGraphicsSystem_c::FindVertexDeclaration(const char* name) {
  return FindResource<D3DVertexDeclaration_c>(name);
}

// The new object has no device buffer yet: its handle is 0 and Lock returns null until its own
// Create succeeds.
VertexBuffer_c* D3DGraphicsSystem_c::CreateVertexBuffer(const char* name) {
  return CreateResource<D3DVertexBuffer_c>(name);
}

VertexBuffer_c* D3DGraphicsSystem_c::FindVertexBuffer(const char* name) {
  return FindResource<D3DVertexBuffer_c>(name);
}

IndexBuffer_c* D3DGraphicsSystem_c::CreateIndexBuffer(const char* name) {
  return CreateResource<D3DIndexBuffer_c>(name);
}

IndexBuffer_c* D3DGraphicsSystem_c::FindIndexBuffer(const char* name) {
  return FindResource<D3DIndexBuffer_c>(name);
}

DepthStencilSurface_c* D3DGraphicsSystem_c::CreateDepthStencilSurface(const char* name) {
  return CreateResource<D3DDepthStencilSurface_c>(name);
}

DepthStencilSurface_c* D3DGraphicsSystem_c::FindDepthStencilSurface(const char* name) {
  return FindResource<D3DDepthStencilSurface_c>(name);
}

RenderTarget_c* D3DGraphicsSystem_c::CreateRenderTarget(const char* name) {
  return CreateResource<D3DRenderTarget_c>(name);
}

RenderTarget_c* D3DGraphicsSystem_c::FindRenderTarget(const char* name) {
  return FindResource<D3DRenderTarget_c>(name);
}

// Asks the device about the engine format's device equivalent, as a render target or for plain
// use. Without a device the answer is false.
bool D3DGraphicsSystem_c::IsTextureFormatSupported(std::int32_t format,
                                                   bool asRenderTarget) const {
  return GetDevice() && GetDevice()->IsFormatSupported(
                            GetDeviceFormat(format), asRenderTarget ? std::uint32_t{gfx::UsageRenderTarget} : 0u);
}

bool D3DGraphicsSystem_c::IsMultiSampleSupported(std::int32_t format, std::int32_t level) const {
  // Level 1 asks for 2 samples and other values ask for 4.
  return GetDevice() && GetDevice()->IsMultiSampleSupported(GetDeviceFormat(format),
                                                            level == 1 ? 2 : 4);
}

bool D3DGraphicsSystem_c::HasTexture(const char* name) {
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  // The index test keeps a lookup from being made with the index of an unregistered type.
  return resources && name && D3DTexture_c::s_typeIndex >= 0 &&
         resources->HasResource(D3DTexture_c::s_typeIndex, name);
}

int D3DGraphicsSystem_c::GetTextureType() const {
  return D3DTexture_c::s_typeIndex;
}

int D3DGraphicsSystem_c::GetShaderProgramType() const {
  return D3DShaderProgram_c::s_typeIndex;
}

int D3DGraphicsSystem_c::GetVertexShaderType() const {
  return D3DVertexShader_c::s_typeIndex;
}

int D3DGraphicsSystem_c::GetPixelShaderType() const {
  return D3DPixelShader_c::s_typeIndex;
}

int D3DGraphicsSystem_c::GetVertexBufferType() const {
  return D3DVertexBuffer_c::s_typeIndex;
}

int D3DGraphicsSystem_c::GetIndexBufferType() const {
  return D3DIndexBuffer_c::s_typeIndex;
}

int D3DGraphicsSystem_c::GetVertexDeclarationType() const {
  return D3DVertexDeclaration_c::s_typeIndex;
}

ShaderProgram_c* D3DGraphicsSystem_c::CreateShaderProgram(const char* name) {
  return CreateResource<D3DShaderProgram_c>(name);
}

VertexShader_c* D3DGraphicsSystem_c::CreateVertexShader(const char* name) {
  return CreateResource<D3DVertexShader_c>(name);
}

PixelShader_c* D3DGraphicsSystem_c::CreatePixelShader(const char* name) {
  return CreateResource<D3DPixelShader_c>(name);
}

Texture_c* D3DGraphicsSystem_c::CreateTexture(const char* name) {
  return CreateResource<D3DTexture_c>(name);
}

// A null path or a failed load gives the default shader, so callers need not handle a missing
// shader themselves.
VertexShader_c* D3DGraphicsSystem_c::LoadVertexShader(const char* path) {
  VertexShader_c* shader = LoadOnce<D3DVertexShader_c>(path);
  return shader ? shader : GetDefaultVertexShader();
}

PixelShader_c* D3DGraphicsSystem_c::LoadPixelShader(const char* path) {
  PixelShader_c* shader = LoadOnce<D3DPixelShader_c>(path);
  return shader ? shader : GetDefaultPixelShader();
}

// With useDefault false a failed load gives null, which lets the caller tell a missing texture
// from a loaded one.
Texture_c* D3DGraphicsSystem_c::LoadTexture(const char* path, bool useDefault) {
  Texture_c* texture = LoadOnce<D3DTexture_c>(path);
  return texture || !useDefault ? texture : GetDefaultTexture();
}

D3DGraphicsSystem_c* D3DGraphicsSystem_c::GetD3DGraphicsSystem() {
  // The cast is unchecked: it relies on the registered graphics system being of this class. A null
  // instance stays null.
  return static_cast<D3DGraphicsSystem_c*>(GetInstance());
}

void D3DGraphicsSystem_c::AddResetHandler(D3DResetHandler_c* handler) {
  m_resetHandlers.PushBack(handler);
}

// Outside a walk the last handler fills the gap, so the order is not kept: removing A from A, B, C
// leaves C, B. A handler that is not in the list is ignored.
void D3DGraphicsSystem_c::RemoveResetHandler(D3DResetHandler_c* handler) {
  for (std::int32_t i = 0; i < m_resetHandlers.Count(); ++i) {
    if (m_resetHandlers[i] != handler) continue;
    if (m_notifying) {
      // Moving the last handler into this slot during a walk could put it behind the walk's
      // position, and it would miss the notice. The slot is emptied instead and closed up after
      // the walk.
      m_resetHandlers[i] = nullptr;
    } else {
      m_resetHandlers[i] = m_resetHandlers.Back();
      m_resetHandlers.SetCount(m_resetHandlers.Count() - 1);
    }
    return;
  }
}

// Tells the handlers that the device is lost or reset. A handler may add or remove handlers from
// within its callback, so the walk goes by index and m_notifying makes removals leave a hole.
void D3DGraphicsSystem_c::NotifyResetHandlers(bool lost) {
  m_notifying = true;
  std::int32_t told = 0;
  // Handlers added during the walk are told too: the count is read anew.
  for (std::int32_t i = 0; i < m_resetHandlers.Count(); ++i) {
    D3DResetHandler_c* handler = m_resetHandlers[i];
    if (!handler) continue;
    ++told;
    if (lost) {
      handler->OnLostDevice();
    } else {
      handler->OnResetDevice();
    }
  }
  m_notifying = false;
  // The entries of handlers removed during the walk go now.
  std::int32_t kept = 0;
  // Closes the holes in place: A, null, C becomes A, C with kept at 2. kept does not pass i, so no
  // entry is overwritten before it has been read.
  for (std::int32_t i = 0; i < m_resetHandlers.Count(); ++i) {
    if (m_resetHandlers[i]) m_resetHandlers[kept++] = m_resetHandlers[i];
  }
  m_resetHandlers.SetCount(kept);
  os::debugLogLine("graphics: %d reset handlers told the device is %s", told,
                   lost ? "lost" : "reset");
}

// A new interface comes from each call and no pointer to it is kept here. The device's half-pixel
// offset is fixed in it at creation.
RenderInterface_c* D3DGraphicsSystem_c::CreateRenderInterface() {
  return new D3DRenderInterface_c(m_device->GetHalfPixelOffset());
}

// The packed and Colour_c forms both end in the one with four floats. The colour is just stored;
// Clear sends it.
void D3DGraphicsSystem_c::SetClearColour(std::uint32_t argb) {
  Colour_c colour;
  colour.FromARGB(argb);
  SetClearColour(colour);
}

void D3DGraphicsSystem_c::SetClearColour(float r, float g, float b, float a) {
  m_clearColour[0] = r;
  m_clearColour[1] = g;
  m_clearColour[2] = b;
  m_clearColour[3] = a;
}

void D3DGraphicsSystem_c::SetClearColour(const Colour_c& colour) {
  SetClearColour(colour.m_r, colour.m_g, colour.m_b, colour.m_a);
}

// Translates the engine's clear flags one by one, so colour, depth and stencil can be cleared
// separately or together with the values stored earlier.
void D3DGraphicsSystem_c::Clear(std::uint32_t flags) {
  std::uint32_t deviceFlags = 0;
  if (flags & kClearColour) deviceFlags |= gfx::ClearTarget;
  if (flags & kClearDepth) deviceFlags |= gfx::ClearZBuffer;
  if (flags & kClearStencil) deviceFlags |= gfx::ClearStencil;
  const Colour_c colour(m_clearColour[0], m_clearColour[1], m_clearColour[2], m_clearColour[3]);
  m_device->Clear(deviceFlags, packVertexColour(colour), m_clearDepth, m_clearStencil);
}

void D3DGraphicsSystem_c::BeginScene(bool newFrame) {
  m_inScene = true;
  // A new frame puts the device and the cache back to the same defaults, so no state leaks in from
  // the last frame. A further scene in the same frame passes false and keeps the state.
  if (newFrame) ResetDeviceState();
  m_device->BeginScene();
}

void D3DGraphicsSystem_c::EndScene(bool present) {
  m_inScene = false;
  m_device->EndScene();
  if (present) {
    // The capture is moved out and the member cleared before the call, so it runs for one frame
    // and may ask for another capture from inside. It runs before Present, while the back buffer
    // still holds the finished frame.
    if (FrameCapture_t capture = std::move(m_capture)) {
      m_capture = nullptr;
      capture(*m_device);
    }
    const gfx::PresentResult result = m_device->Present();
    if (result == gfx::PresentResult::DeviceLost ||
        result == gfx::PresentResult::DriverInternalError) {
      RequestReset();
      // Set here as well because RequestReset returns early when a reset is already pending; the
      // handlers must still be told of this loss.
      m_releasePending = true;
      m_forceReset = false;
    }
    // Steps to the next back buffer, wrapping to 0 after the last. BindRenderTarget uses the index
    // when it returns slot 0 to the back buffer.
    m_backBufferIndex = (m_backBufferIndex + 1) % kBackBufferCount;
  }
}

// Keeps the viewport as asked and sends a limited one: left and top are at least 0, and width and
// height are at most those of the current target. A viewport from 0 to 1920 on a target 1024 wide
// is sent with width 1024.
void D3DGraphicsSystem_c::SetViewport(const Viewport& viewport) {
  m_viewport = viewport;
  const int x = std::max(viewport.left, 0);
  const int y = std::max(viewport.top, 0);
  const int width = std::min(m_targetWidth, viewport.right - viewport.left);
  const int height = std::min(m_targetHeight, viewport.bottom - viewport.top);
  m_device->SetViewport(x, y, width, height, viewport.minZ, viewport.maxZ);
}

void D3DGraphicsSystem_c::SetScissor(std::int32_t left, std::int32_t top, std::int32_t right,
                                     std::int32_t bottom) {
  // The stored order is left, right, top, bottom, unlike the order of the arguments and of the
  // device call.
  m_scissor[0] = left;
  m_scissor[1] = right;
  m_scissor[2] = top;
  m_scissor[3] = bottom;
  m_device->SetScissorRect(left, top, right, bottom);
}

// Sends the textures of the given slots at once, without waiting for a draw. The changed bits stay
// set, so ApplySamplers sends them again.
void D3DGraphicsSystem_c::SetTextures(std::uint32_t slots) {
  for (int slot = 0; slot < kTextureSlots; ++slot) {
    const std::uint32_t bit = 1u << slot;
    // Slots above the highest one used hold nothing to send. With slots 0 and 2 used the mask is
    // 5, so slot 3, whose bit is 8, ends the loop.
    if (bit > m_texturesUsed) break;
    if (!(slots & bit)) continue;
    const D3DTexture_c* texture = static_cast<const D3DTexture_c*>(m_textureSlots[slot].texture);
    m_device->SetTexture(slot, texture ? texture->GetDeviceTexture() : 0);
  }
}

// Binds a target to a slot, skipping a slot out of range or a target already there. Null puts the
// back buffer in slot 0 and unbinds the other slots.
void D3DGraphicsSystem_c::BindRenderTarget(std::int32_t slot, RenderTarget_c* target) {
  if (slot < 0 || slot >= kRenderTargetSlots || m_renderTargets[slot] == target) return;
  // A texture bound now may be the target's own; the device must let go of
  // it before it is drawn into.
  SetTextures(m_texturesChanged);
  gfx::Handle surface = SurfaceOf(static_cast<D3DRenderTarget_c*>(target));
  if (!target && slot == 0) surface = m_device->GetBackBuffer(m_backBufferIndex);
  m_device->SetRenderTarget(slot, surface);
  m_renderTargets[slot] = target;
  // The back buffer's size bounds the viewport again once it is bound.
  if (slot == 0) {
    m_targetWidth = target ? target->GetWidth() : m_device->GetBackBufferWidth();
    m_targetHeight = target ? target->GetHeight() : m_device->GetBackBufferHeight();
  }
}

void D3DGraphicsSystem_c::CopyRenderTargetToTexture(Texture_c* texture, RenderTarget_c* target) {
  if (!texture || !target) return;
  // Copies the part that both have room for: a 512x512 texture and a 1024x256 target give 512x256.
  target->ResolveToRect(texture, std::min(texture->GetWidth(), target->GetWidth()),
                        std::min(texture->GetHeight(), target->GetHeight()));
}

void D3DGraphicsSystem_c::BindDepthStencil(DepthStencilSurface_c* surface) {
  if (m_depthStencil == surface) return;
  auto* deviceSurface = static_cast<D3DDepthStencilSurface_c*>(surface);
  m_device->SetDepthStencilSurface(SurfaceOf(deviceSurface));
  if (deviceSurface) {
    // The depth surface now sets the limits SetViewport uses, so between this call and
    // BindRenderTarget on slot 0 the later one decides. Unbinding with null leaves the limits
    // alone.
    m_targetWidth = deviceSurface->GetWidth();
    m_targetHeight = deviceSurface->GetHeight();
  }
  m_depthStencil = surface;
}

// Binds both stages together; a null program unbinds both, so no shader of the last program stays
// behind.
void D3DGraphicsSystem_c::BindShaderProgram(ShaderProgram_c* program) {
  const auto* deviceProgram = static_cast<const D3DShaderProgram_c*>(program);
  m_device->SetVertexShader(deviceProgram ? deviceProgram->GetDeviceVertexShader() : 0);
  m_device->SetPixelShader(deviceProgram ? deviceProgram->GetDevicePixelShader() : 0);
  m_shaderProgram = program;
}

// BindVertexBuffer reads its stride from the declaration stored here. Streams already bound keep
// their old stride, so after a change of declaration they must be bound again.
void D3DGraphicsSystem_c::BindVertexDeclaration(VertexDeclaration_c* declaration) {
  const auto* deviceDeclaration = static_cast<const D3DVertexDeclaration_c*>(declaration);
  m_device->SetVertexDeclaration(deviceDeclaration ? deviceDeclaration->GetDeviceDeclaration()
                                                   : 0);
  m_vertexDeclaration = declaration;
}

// Binds a buffer from a byte offset, or unbinds the stream when buffer is null. A stream number
// out of range is ignored.
void D3DGraphicsSystem_c::BindVertexBuffer(std::int32_t stream, VertexBuffer_c* buffer,
                                           std::int32_t offset) {
  if (stream < 0 || stream >= kVertexStreams) return;
  const auto* deviceBuffer = static_cast<const D3DVertexBuffer_c*>(buffer);
  if (!deviceBuffer) {
    m_device->SetStreamSource(stream, 0, 0, 0);
  } else {
    const auto* declaration = static_cast<const D3DVertexDeclaration_c*>(m_vertexDeclaration);
    // The stride is that of the bound declaration, not the one the buffer was created with;
    // without a declaration it is 0.
    const std::int32_t stride = declaration ? declaration->GetStreamStride(stream) : 0;
    m_device->SetStreamSource(stream, deviceBuffer->GetDeviceBuffer(),
                              static_cast<std::uint32_t>(offset),
                              static_cast<std::uint32_t>(stride));
  }
  m_vertexStreams[stream] = VertexStream_s{buffer, offset};
}

void D3DGraphicsSystem_c::BindIndexBuffer(IndexBuffer_c* buffer) {
  const auto* deviceBuffer = static_cast<const D3DIndexBuffer_c*>(buffer);
  m_device->SetIndices(deviceBuffer ? deviceBuffer->GetDeviceBuffer() : 0);
  m_indexBuffer = buffer;
}

// Sends a constant buffer to the vertex shader's registers and returns whether anything was sent.
// A size of 0 means the layout's full size.
bool D3DGraphicsSystem_c::UploadVertexConstants(const ConstantBufferLayout_c& layout,
                                                const void* data, std::int32_t size) {
  // The shift by one makes room for buffer index -1, which uses entry 0; buffer 0 uses entry 1.
  const std::int32_t index = layout.GetBufferIndex() + 1;
  if (index < 0 || index >= kConstantEntries) return false;
  ConstantEntry_s& entry = m_vertexConstants[index];
  // The comparison is by address, not by content: values changed in place are not sent again while
  // this entry still holds the same pointer.
  if (entry.data == data) return false;
  if (size == 0) size = layout.GetSize();
  entry = ConstantEntry_s{const_cast<void*>(data), size, &layout};
  m_vertexConstantsChanged |= 1u << index;
  // A register holds four floats, 16 bytes, so 64 bytes fill 4 registers; a rest of less than 16
  // bytes is not sent.
  m_device->SetVertexShaderConstantF(layout.GetStartRegister(), static_cast<const float*>(data),
                                     size / 16);
  return true;
}

// Works as UploadVertexConstants does, but with its own entries and changed bits, so the same data
// can be sent to both stages.
bool D3DGraphicsSystem_c::UploadPixelConstants(const ConstantBufferLayout_c& layout,
                                               const void* data, std::int32_t size) {
  const std::int32_t index = layout.GetBufferIndex() + 1;
  if (index < 0 || index >= kConstantEntries) return false;
  ConstantEntry_s& entry = m_pixelConstants[index];
  if (entry.data == data) return false;
  if (size == 0) size = layout.GetSize();
  entry = ConstantEntry_s{const_cast<void*>(data), size, &layout};
  m_pixelConstantsChanged |= 1u << index;
  m_device->SetPixelShaderConstantF(layout.GetStartRegister(), static_cast<const float*>(data),
                                    size / 16);
  return true;
}

// Like the setters after it, this sends the mapped device value at once and keeps the engine's own
// value, so the members can be compared with engine constants.
void D3DGraphicsSystem_c::SetCullMode(std::int32_t mode) {
  m_device->SetRenderState(RenderState::CullMode, MapCullMode(mode));
  m_cullMode = mode;
}

void D3DGraphicsSystem_c::SetZEnable(bool enable) {
  m_device->SetRenderState(RenderState::ZEnable, enable ? 1 : 0);
  m_zEnable = enable;
}

void D3DGraphicsSystem_c::SetZWrites(bool enable) {
  m_device->SetRenderState(RenderState::ZWriteEnable, enable ? 1 : 0);
  m_zWrites = enable;
}

void D3DGraphicsSystem_c::SetZCompareMode(std::int32_t mode) {
  m_device->SetRenderState(RenderState::ZFunc, MapCompareFunc(mode));
  m_zCompareMode = mode;
}

void D3DGraphicsSystem_c::SetAlphaBlend(bool enable) {
  m_device->SetRenderState(RenderState::AlphaBlendEnable, enable ? 1 : 0);
  // Separate alpha blending is switched along with blending itself; without it the device would
  // ignore the alpha factors and the alpha operation set below.
  m_device->SetRenderState(RenderState::SeparateAlphaBlendEnable, enable ? 1 : 0);
  m_alphaBlend = enable;
}

void D3DGraphicsSystem_c::SetAlphaBlendModes(std::int32_t source, std::int32_t destination,
                                             std::int32_t sourceAlpha,
                                             std::int32_t destinationAlpha) {
  m_device->SetRenderState(RenderState::SrcBlend, MapBlendFactor(source));
  m_device->SetRenderState(RenderState::DestBlend, MapBlendFactor(destination));
  m_device->SetRenderState(RenderState::SrcBlendAlpha, MapBlendFactor(sourceAlpha));
  m_device->SetRenderState(RenderState::DestBlendAlpha, MapBlendFactor(destinationAlpha));
  // Stored with the colour pair first, then the alpha pair, each as source and destination.
  m_blendModes[0] = source;
  m_blendModes[1] = destination;
  m_blendModes[2] = sourceAlpha;
  m_blendModes[3] = destinationAlpha;
}

void D3DGraphicsSystem_c::SetAlphaBlendOps(std::int32_t colourOp, std::int32_t alphaOp) {
  m_device->SetRenderState(RenderState::BlendOp, MapBlendOp(colourOp));
  m_device->SetRenderState(RenderState::BlendOpAlpha, MapBlendOp(alphaOp));
  m_blendOps[0] = colourOp;
  m_blendOps[1] = alphaOp;
}

void D3DGraphicsSystem_c::SetBlendFactor(const Colour_c& colour) {
  // The device takes the factor as one packed colour; the unpacked one is kept, and
  // ResetDeviceState packs it again.
  m_device->SetRenderState(RenderState::BlendFactor, packVertexColour(colour));
  m_blendFactor = colour;
}

void D3DGraphicsSystem_c::SetFillMode(std::int32_t mode) {
  m_device->SetRenderState(RenderState::FillMode, MapFillMode(mode));
  m_fillMode = mode;
}

void D3DGraphicsSystem_c::SetColourMask(std::int32_t mask) {
  // The mask is not mapped, so its bits must already be those of the device; 15, the value of
  // ResetDeviceState, sets the low four.
  m_device->SetRenderState(RenderState::ColourWriteEnable, static_cast<std::uint32_t>(mask));
  m_colourMask = mask;
}

// Sets up one of the steps of stencil shadows: counting the shadow volumes, then drawing where the
// count allows. An unknown mode changes neither the device nor m_stencilMode.
void D3DGraphicsSystem_c::SetStencilMode(std::int32_t mode) {
  switch (mode) {
    case kStencilOff:
      m_device->SetRenderState(RenderState::StencilEnable, 0);
      // The shadow volume step turns culling off, so leaving the stencil modes puts the usual
      // culling back.
      SetCullMode(kCullModeCCW);
      break;
    case kStencilShadowVolume:
      m_device->SetRenderState(RenderState::StencilEnable, 1);
      // Both faces of a volume are counted in a single draw. Where the depth test passes,
      // clockwise triangles add one and counter-clockwise ones take one away, so a pixel behind
      // the front of a volume but not behind its back ends at 1.
      m_device->SetRenderState(RenderState::TwoSidedStencilMode, 1);
      m_device->SetRenderState(RenderState::StencilFail, gfx::StencilKeep);
      m_device->SetRenderState(RenderState::StencilZFail, gfx::StencilKeep);
      m_device->SetRenderState(RenderState::StencilPass, gfx::StencilIncr);
      m_device->SetRenderState(RenderState::StencilFunc, gfx::CompareAlways);
      m_device->SetRenderState(RenderState::StencilWriteMask, 255);
      m_device->SetRenderState(RenderState::CcwStencilFail, gfx::StencilKeep);
      m_device->SetRenderState(RenderState::CcwStencilZFail, gfx::StencilKeep);
      m_device->SetRenderState(RenderState::CcwStencilPass, gfx::StencilDecr);
      m_device->SetRenderState(RenderState::CcwStencilFunc, gfx::CompareAlways);
      // Culling would drop one of the two faces and leave the count unbalanced.
      SetCullMode(kCullModeNone);
      break;
    case kStencilShadowApply:
      m_device->SetRenderState(RenderState::StencilEnable, 1);
      m_device->SetRenderState(RenderState::TwoSidedStencilMode, 0);
      // Whatever the result of the tests, the stencil value goes back to 0, so the pixels drawn
      // over are ready for the next count.
      m_device->SetRenderState(RenderState::StencilFail, gfx::StencilZero);
      m_device->SetRenderState(RenderState::StencilZFail, gfx::StencilZero);
      m_device->SetRenderState(RenderState::StencilPass, gfx::StencilZero);
      // Passes where the stencil equals the reference 0. A pixel left at 1 by a volume fails and
      // is not drawn, but is still set to 0.
      m_device->SetRenderState(RenderState::StencilFunc, gfx::CompareEqual);
      m_device->SetRenderState(RenderState::StencilRef, 0);
      m_device->SetRenderState(RenderState::StencilMask, 255);
      m_device->SetRenderState(RenderState::StencilWriteMask, 255);
      break;
    default:
      return;
  }
  m_stencilMode = mode;
}

void D3DGraphicsSystem_c::SetScissorEnable(bool enable) {
  m_device->SetRenderState(RenderState::ScissorTestEnable, enable ? 1 : 0);
  m_scissorEnable = enable;
}

// Records the texture and leaves the device alone until ApplySamplers or SetTextures. A null
// texture marks the slot as used too, so that the unbinding is sent.
void D3DGraphicsSystem_c::BindTexture(std::int32_t slot, Texture_c* texture) {
  if (slot < 0 || slot >= kTextureSlots) return;
  m_textureSlots[slot].texture = texture;
  m_texturesUsed |= 1u << slot;
  m_texturesChanged |= 1u << slot;
}

// Marks the addressing for sending but does not mark the slot as used; the change can wait in its
// bit until a texture is bound there.
void D3DGraphicsSystem_c::SetTextureAddressingModes(std::int32_t slot, std::int32_t u,
                                                    std::int32_t v, std::int32_t w) {
  if (slot < 0 || slot >= kTextureSlots) return;
  m_textureSlots[slot].addressU = u;
  m_textureSlots[slot].addressV = v;
  m_textureSlots[slot].addressW = w;
  m_addressingChanged |= 1u << slot;
}

void D3DGraphicsSystem_c::SetTextureFilteringModes(std::int32_t slot, std::int32_t filter0,
                                                   std::int32_t filter1, std::int32_t filter2) {
  if (slot < 0 || slot >= kTextureSlots) return;
  // ApplySamplers sends filter0 as the magnification filter, filter1 as the minification filter
  // and filter2 as the mip filter.
  m_textureSlots[slot].filter0 = filter0;
  m_textureSlots[slot].filter1 = filter1;
  m_textureSlots[slot].filter2 = filter2;
  m_filtersChanged |= 1u << slot;
}

void D3DGraphicsSystem_c::SetTextureLodBias(std::int32_t slot, std::int32_t bias) {
  if (slot < 0 || slot >= kTextureSlots) return;
  // Kept for the cache only: no bias reaches the device.
  m_textureSlots[slot].lodBias = bias;
  m_addressingChanged |= 1u << slot;
}

// Sends what has changed in the texture slots. The draw methods call it first, so several changes
// to one slot between two draws cost a single update.
void D3DGraphicsSystem_c::ApplySamplers() {
  for (int slot = 0; slot < kTextureSlots; ++slot) {
    const std::uint32_t bit = 1u << slot;
    if (bit > m_texturesUsed) break;
    const TextureSlot_s& state = m_textureSlots[slot];
    if (m_texturesChanged & bit) {
      const auto* texture = static_cast<const D3DTexture_c*>(state.texture);
      m_device->SetTexture(slot, texture ? texture->GetDeviceTexture() : 0);
    }
    if (m_filtersChanged & bit) {
      m_device->SetSamplerState(slot, SamplerState::MinFilter, MapFilterMode(state.filter1));
      m_device->SetSamplerState(slot, SamplerState::MagFilter, MapFilterMode(state.filter0));
      m_device->SetSamplerState(slot, SamplerState::MipFilter, MapFilterMode(state.filter2));
    }
    if (m_addressingChanged & bit) {
      m_device->SetSamplerState(slot, SamplerState::AddressU, MapAddressMode(state.addressU));
      m_device->SetSamplerState(slot, SamplerState::AddressV, MapAddressMode(state.addressV));
      m_device->SetSamplerState(slot, SamplerState::AddressW, MapAddressMode(state.addressW));
    }
  }
  // Bits of slots not yet used stay set, so their modes go out once a texture is bound there. With
  // slots 0 and 1 used, 0xFFFF becomes 0xFFFC.
  m_filtersChanged &= ~m_texturesUsed;
  m_addressingChanged &= ~m_texturesUsed;
  // This mask can be cleared whole, since BindTexture marks a slot as changed and as used
  // together.
  m_texturesChanged = 0;
}

void D3DGraphicsSystem_c::DrawPrimitives(std::int32_t primitiveType, std::int32_t vertexCount) {
  ApplySamplers();
  m_device->DrawPrimitive(MapPrimitiveType(primitiveType), 0,
                          PrimitiveCount(primitiveType, vertexCount));
}

// The indices are used without a base offset. minVertexIndex and vertexCount describe the range of
// vertices they refer to, and startIndex is where reading begins in the bound index buffer.
void D3DGraphicsSystem_c::DrawIndexedPrimitives(std::int32_t primitiveType,
                                                std::int32_t minVertexIndex,
                                                std::int32_t vertexCount, std::int32_t startIndex,
                                                std::int32_t indexCount) {
  ApplySamplers();
  m_device->DrawIndexedPrimitive(MapPrimitiveType(primitiveType), 0, minVertexIndex, vertexCount,
                                 startIndex, PrimitiveCount(primitiveType, indexCount));
}

// Opens a named event on the device; each one needs a PopMarker. The text of the last marker stays
// in m_markerText after it is closed.
void D3DGraphicsSystem_c::PushMarker(const char* text) {
  m_markerText = String_c(text);
  m_device->BeginEvent(text);
}

void D3DGraphicsSystem_c::PopMarker() {
  m_device->EndEvent();
}

// Puts the cache and the device back to the same defaults. A default changed in ResetStateCache
// has to be changed here as well, or the two will disagree.
void D3DGraphicsSystem_c::ResetDeviceState() {
  ResetStateCache();
  // Filters and addressing are not sent here but marked for the 16 slots, so ApplySamplers sends
  // them again as slots come into use.
  m_filtersChanged = 0xFFFF;
  m_addressingChanged = 0xFFFF;
  m_device->SetRenderState(RenderState::CullMode, gfx::CullCounterClockwise);
  m_device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  m_device->SetRenderState(RenderState::SrcBlend, gfx::BlendOne);
  m_device->SetRenderState(RenderState::DestBlend, gfx::BlendZero);
  m_device->SetRenderState(RenderState::SrcBlendAlpha, gfx::BlendOne);
  m_device->SetRenderState(RenderState::DestBlendAlpha, gfx::BlendZero);
  m_device->SetRenderState(RenderState::BlendOp, gfx::BlendOpAdd);
  m_device->SetRenderState(RenderState::BlendOpAlpha, gfx::BlendOpAdd);
  m_device->SetRenderState(RenderState::ZEnable, 1);
  m_device->SetRenderState(RenderState::ZWriteEnable, 1);
  m_device->SetRenderState(RenderState::ZFunc, gfx::CompareLessEqual);
  m_device->SetRenderState(RenderState::FillMode, gfx::FillSolid);
  m_device->SetRenderState(RenderState::AntialiasedLineEnable, 1);
  m_device->SetRenderState(RenderState::MultisampleAntialias, 1);
  // The recorder's cache resets these too: the device must match it, or a
  // frame that needs their defaults after one that changed them would record
  // nothing for them.
  m_device->SetRenderState(RenderState::StencilEnable, 0);
  m_device->SetRenderState(RenderState::ColourWriteEnable, 15);
  m_device->SetRenderState(RenderState::ScissorTestEnable, 0);
  // Read after ResetStateCache, so the device gets the factor the cache now holds.
  m_device->SetRenderState(RenderState::BlendFactor, packVertexColour(m_blendFactor));
}

// Clears shaders, declaration, index buffer, streams and textures on the device alone. The members
// still name what was bound before, and render targets and the depth surface stay bound, so a
// caller has to bind its inputs again before it draws.
void D3DGraphicsSystem_c::UnbindAll() {
  m_device->SetVertexShader(0);
  m_device->SetPixelShader(0);
  m_device->SetVertexDeclaration(0);
  m_device->SetIndices(0);
  for (int stream = 0; stream < kVertexStreams; ++stream) m_device->SetStreamSource(stream, 0, 0, 0);
  for (int stage = 0; stage < kTextureSlots; ++stage) m_device->SetTexture(stage, 0);
}

}  // namespace qvl
