/*
 * Runs the game view frame by frame: an update moves cameras, styles, effects and timers on, then
 * a render pass draws shadows, scene, glow and the graded composite with the 2D layer on top.
 * RenderFrame uses the camera, colours and timers that Update left. The view holds its own targets
 * and materials, and after targets are remade or swapped the materials must be bound to them
 * again. Cameras and styles are handed in from outside; without them the calls that need them do
 * nothing or give defaults. RenderLoadingFrame is a shorter path that submits its own commands.
 */
#include "game/presentation/scene/GameRenderView.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/components/ComponentSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/components/Updatable.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/math/Colour.h"
#include "engine/core/thread/TimeHelpers.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandReplay.h"
#include "engine/graphics/DebugMenu.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/ViewComponent.h"
#include "engine/graphics/VisualEffects.h"
#include "engine/system/Engine.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/scene/GameScene.h"
#include "game/presentation/scene/SceneObject.h"

namespace {

GameRenderView_c* g_view = nullptr;

constexpr const char* kGraphics = "Graphics";
constexpr const char* kGame = "Game";
// The index here is the index into m_colourSets: EaseColourCorrection takes set 0 while playing
// and set 1 otherwise.
constexpr const char* kColourGroups[2] = {"Graphics/ColoursPlaying", "Graphics/ColoursHalvane"};
constexpr const char* kDebugFont = "Fonts/HalvaneJorix.fnt";
constexpr const char* kKeptMeshes[2] = {"Meshes/Weapons/GR-Projectile.qvlmesh",
                                        "Meshes/Weapons/RL-Projectile.qvlmesh"};
constexpr const char* kNoiseTexture = "Textures/Vfx/noise.dds";
// The input controller's mode in which the colours are the playing set.
constexpr int kPlayingColourMode = 7;
// The cross-fade's two program constants, known by the hashes of their names.
constexpr std::uint32_t kCrossFadeShape = 0x36786b0cu;
constexpr std::uint32_t kCrossFadeMix = 0x3c58535fu;
// With every bit set the value is opaque white in whichever order the colour bytes are read.
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

qvl::RenderInterface_c* renderInterface() {
  return qvl::GraphicsSystem_c::GetRenderInterface();
}

// Passes null through, so binding a target that could not be made empties the material's slot
// instead of crashing.
qvl::Texture_c* textureOf(const qvl::RenderTarget_c* target) {
  return target ? target->GetTexture() : nullptr;
}

// The variables stay null when Init found no config system; the fallback then stands in for the
// value.
float valueOf(const qvl::ConfigVar_c* variable, float fallback) {
  return variable ? variable->GetFloat() : fallback;
}

bool isOn(const qvl::ConfigVar_c* variable) {
  return variable && variable->GetBool();
}

// A program that lacks the constant gives a null parameter, and the value is then dropped. This
// lets one drawing path serve programs with different constants.
void setParameter(const qvl::ShaderParameter_c* parameter, const float* value) {
  if (parameter) parameter->Set(value);
}

// The lookup goes through the program bound at that moment. The material must therefore be bound
// first, or the parameter of another program, or none, is found.
const qvl::ShaderParameter_c* parameterNamed(const char* name) {
  qvl::RenderInterface_c* render = renderInterface();
  const qvl::ShaderProgram_c* program = render ? render->GetShaderProgram() : nullptr;
  return program ? program->FindParameterByName(name) : nullptr;
}

const qvl::ShaderParameter_c* parameterHashed(std::uint32_t hash) {
  qvl::RenderInterface_c* render = renderInterface();
  const qvl::ShaderProgram_c* program = render ? render->GetShaderProgram() : nullptr;
  return program ? program->FindParameter(hash) : nullptr;
}

// The render target of the name (found, or made when there is none) made at
// the size in the engine's colour format; null when it cannot be made.
qvl::RenderTarget_c* makeTarget(const char* name, std::uint32_t width, std::uint32_t height) {
  qvl::ResourceInterface_c* factory = qvl::GraphicsSystem_c::GetResourceInterface();
  // A screen 1 pixel wide halves to 0 for the map preview and ends here with null. The users of a
  // target therefore test it or go through textureOf.
  if (!factory || width == 0 || height == 0) return nullptr;
  qvl::RenderTarget_c* target = factory->FindRenderTarget(name);
  if (!target) target = factory->CreateRenderTarget(name);
  if (target && !target->Create(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                                qvl::kFormatA8R8G8B8, 0, 1, 1, 0)) {
    // The reference is given back on failure, so the caller gets either a usable target or null.
    target->Release();
    target = nullptr;
  }
  return target;
}

// Makes a material for drawing over the whole screen, hence without depth test or depth writes. It
// gives null without a resource system; without a resource interface the material comes back with
// no program set.
qvl::Material_c* makeMaterial(const char* vertexPath, const char* pixelPath) {
  qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance();
  qvl::Material_c* material = resources ? resources->CreateMaterial(nullptr) : nullptr;
  if (!material) return nullptr;
  if (qvl::ResourceInterface_c* factory = qvl::GraphicsSystem_c::GetResourceInterface()) {
    qvl::ShaderProgram_c* program = factory->GetShaderProgram(vertexPath, pixelPath);
    material->SetShaderProgram(program, 0);
    // The factory's reference is dropped here; from now on the program belongs to the material.
    // The caller owns the returned material and has to release it.
    if (program) program->Release();
  }
  qvl::MaterialRenderState& state = material->GetRenderState();
  state.zEnable = false;
  state.zWrites = false;
  return material;
}

void blendOver(qvl::Material_c* material) {
  material->GetRenderState().alphaBlend = true;
  material->SetBlendModes(qvl::kBlendModeSrcAlpha, qvl::kBlendModeInvSrcAlpha,
                          qvl::kBlendModeSrcAlpha, qvl::kBlendModeInvSrcAlpha);
  material->UpdateTransparency();
}

// The colour (0, 0, 0, alpha) in the graphics system's vertex colour order.
std::uint32_t blackWithAlpha(float alpha) {
  // Clamping comes before rounding, so an alpha outside 0 to 1 cannot spill into the colour bytes.
  // An alpha of 0.5 gives 127.5, rounded to 128: 0x00000080 where alpha is the lowest byte,
  // 0x80000000 where it is the highest.
  const std::uint32_t a =
      static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  switch (qvl::getVertexColourOrder()) {
    case 0:  // RGBA
    case 2:  // BGRA
      return a;
    default:  // ABGR, ARGB
      return a << 24;
  }
}

float engineFrameTime() {
  const qvl::Engine_c* engine = qvl::Engine_c::GetInstance();
  return engine ? engine->GetFrameDelta() : 0.0f;
}

}  // namespace

GameRenderView_c::GameRenderView_c() {
  // The view built last becomes the one GetInstance gives.
  g_view = this;
  MatchPresentation::attach(this);
  if (const qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance()) {
    // Negative sizes are raised to 0 before the cast, as they would otherwise wrap to huge
    // unsigned values.
    m_width = static_cast<std::uint32_t>(std::max(graphics->GetScreenWidth(), 0));
    m_height = static_cast<std::uint32_t>(std::max(graphics->GetScreenHeight(), 0));
  }
  m_quarterWidth = m_width / 4;
  m_quarterHeight = m_height / 4;
  m_shadowMapWidth = 1024;
  m_shadowMapHeight = 512;
  m_shadowMapMode = 1;
  m_clearFlags = 2;
}

GameRenderView_c::~GameRenderView_c() {
  // A newer view may have taken the global over in the meantime; it is cleared only if it still
  // points here.
  if (g_view == this) g_view = nullptr;
  MatchPresentation::detach(this);
  UnloadResources();
}

GameRenderView_c* GameRenderView_c::GetInstance() {
  return g_view;
}

// Order matters here. CreateMapPreviewResources copies the corners of m_fullQuad, so the screen
// quads are built before it, and BindResolvedTargets comes after the targets it hands to the
// materials.
void GameRenderView_c::Init(bool loadResources) {
  RenderView_c::Init(loadResources);
  CreateTargets();
  CreateViewTargets();
  AttachSunShadow();
  BuildScreenQuads();
  CreatePostResources();
  CreateMapPreviewResources();
  BindResolvedTargets();

  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()) {
    // The config system gives the variable itself, not its value. isOn reads it at each use, so a
    // later change of the variable takes effect without another Init.
    m_fxaa = config->GetBool("FXAA", kGraphics, false, true, true);
    // Registered for the options; nothing reads these yet.
    config->GetBool("MLAA", kGraphics, false, true, true);
    m_displayFps = config->GetBool("DisplayFPS", kGame, false, true, true);
    config->GetBool("DisplayMemory", kGame, false, true, true);
    m_displayDrawStats = config->GetBool("DisplayDrawStats", kGame, false, true, true);
    config->GetBool("DisplaySVNRevision", kGame, false, true, true);
    config->GetBool("DisplayRandomSeed", kGame, false, true, true);
    config->GetBool("Display Instant Skirmish Settings", kGame, false, true, true);
    m_startSpinning = config->GetBool("Start Spinning", "Game/IntroCam", false, true, true);
    for (int i = 0; i < 2; ++i) {
      // The set holds variables too, which makes them the targets that EaseColourCorrection moves
      // towards, and lets SetColourCorrection write new targets into them.
      ColourSet_s& set = m_colourSets[i];
      const char* group = kColourGroups[i];
      set.saturation = config->GetFloat("Saturation", group, 1.0f, true, true);
      set.hue = config->GetFloat("Hue", group, 0.0f, true, true);
      set.contrast = config->GetFloat("Contrast", group, 1.0f, true, true);
      set.tint[0] = config->GetFloat("Tint R", group, 0.0f, true, true);
      set.tint[1] = config->GetFloat("Tint G", group, 0.0f, true, true);
      set.tint[2] = config->GetFloat("Tint B", group, 0.0f, true, true);
      set.tint[3] = config->GetFloat("Tint A", group, 1.0f, true, true);
      set.brightness = config->GetFloat("Brightness", group, 1.0f, true, true);
    }
  }
  // Indices 0 and 1 write these values into the variables fetched above, index 2 into the values
  // in use. Current values and targets thus start out equal, and the easing has nothing to do
  // until a variable changes.
  for (int index = 0; index < 3; ++index)
    SetColourCorrection(index, 0.0f, 1.0f, 1.0f, {1.0f, 1.0f, 1.0f}, 0.0f, 1.0f);

  if (!m_camera) m_camera = std::make_unique<qvl::Camera_c>();
  m_cameraType = CAM_TOP_DOWN;
  if (qvl::RenderInterface_c* render = renderInterface()) render->SetAnimationFrameStep(0.1f);
  // SetStyles merely stores its object, so the styles have to be handed in before Init for this
  // load to reach them.
  if (m_styles) m_styles->Load("Missions/styles.xml");
}

void GameRenderView_c::CreateViewTargets() {
  qvl::releaseAndClear(m_mainResolved);
  qvl::releaseAndClear(m_main2);
  m_mainResolved = makeTarget("MainResolved", m_width, m_height);
  m_main2 = makeTarget("Main2", m_width, m_height);
}

void GameRenderView_c::CreateMapPreviewResources() {
  qvl::releaseAndClear(m_mapPreview[0]);
  qvl::releaseAndClear(m_mapPreview[1]);
  m_mapPreview[0] = makeTarget("MapPreview1", m_width / 2, m_height / 2);
  m_mapPreview[1] = makeTarget("MapPreview2", m_width / 2, m_height / 2);
  qvl::RenderInterface_c* render = renderInterface();
  const float offset = render ? render->GetHalfPixelOffset() : 0.0f;
  // At least 1, because both values are divisors below.
  const float halfWidth = static_cast<float>(std::max(m_width / 2, 1u));
  const float halfHeight = static_cast<float>(std::max(m_height / 2, 1u));
  for (int i = 0; i < 4; ++i) {
    m_previewQuad[i] = m_fullQuad[i];
    // The shift is in clip units, where 2 units span the target. With a target 960 pixels wide and
    // an offset of 0.5, x moves by 2 * 0.5 / 960, about 0.001. y moves the other way, since clip
    // space points up while pixel rows count down.
    m_previewQuad[i].x += 2.0f * offset / halfWidth;
    m_previewQuad[i].y -= 2.0f * offset / halfHeight;
  }
}

// Can run again for a view that already has its resources: what it makes is released first, so a
// reload does not leave a second reference behind.
void GameRenderView_c::LoadResources() {
  RenderView_c::LoadResources();
  qvl::ResourceInterface_c* factory = qvl::GraphicsSystem_c::GetResourceInterface();

  qvl::releaseAndClear(m_crossFadeMaterial);
  m_crossFadeMaterial = makeMaterial("Shaders/vs_CrossFade.hlsl", "Shaders/ps_CrossFadeMsaa.hlsl");
  if (m_crossFadeMaterial) {
    // Slot 0 gets just its sampling modes here; its texture, the picture to fade from, comes from
    // BindResolvedTargets. That picture has the screen's size, so point filtering takes one texel
    // for one pixel.
    m_crossFadeMaterial->SetTextureAddressingModes(0, qvl::kAddressClampToEdge,
                                                   qvl::kAddressClampToEdge, qvl::kAddressClamp);
    m_crossFadeMaterial->SetTextureFilteringModes(0, qvl::kFilterPoint, qvl::kFilterPoint,
                                                  qvl::kFilterNone);
    blendOver(m_crossFadeMaterial);
    m_crossFadeMaterial->GetRenderState().colourMask = 7;
    if (factory) {
      qvl::Texture_c* noise = factory->LoadTexture(kNoiseTexture, true);
      m_crossFadeMaterial->SetTexture(1, noise);
      // The material has the texture now, so the reference from loading is given back.
      if (noise) noise->Release();
    }
    m_crossFadeMaterial->SetTextureAddressingModes(1, qvl::kAddressClamp, qvl::kAddressClamp,
                                                   qvl::kAddressClamp);
    m_crossFadeMaterial->SetTextureFilteringModes(1, qvl::kFilterNone, qvl::kFilterNone,
                                                  qvl::kFilterNone);
  }

  qvl::releaseAndClear(m_material2D);
  m_material2D = makeMaterial("Shaders/vs_2D.hlsl", "Shaders/ps_2D.hlsl");
  if (m_material2D) {
    if (qvl::Texture_c* white = factory ? factory->GetDefaultTexture() : nullptr) {
      m_material2D->SetTexture(0, white);
      white->Release();
    }
    m_material2D->SetTextureAddressingModes(0, qvl::kAddressClamp, qvl::kAddressClamp,
                                            qvl::kAddressClamp);
    blendOver(m_material2D);
  }

  qvl::releaseAndClear(m_material2DTex);
  m_material2DTex = makeMaterial("Shaders/vs_2DTex.hlsl", "Shaders/ps_2DTex.hlsl");
  if (m_material2DTex) {
    m_material2DTex->SetTexture(0, textureOf(m_mainTarget));
    m_material2DTex->SetTextureAddressingModes(0, qvl::kAddressClampToEdge,
                                               qvl::kAddressClampToEdge, qvl::kAddressClamp);
  }

  qvl::releaseAndClear(m_mapPreviewProgram);
  if (factory)
    m_mapPreviewProgram = factory->GetShaderProgram("Shaders/vs_PostFXComposite.hlsl",
                                                    "Shaders/ps_PostFXCompositeMapPreview.hlsl");
  qvl::releaseAndClear(m_fxaaMaterial);
  m_fxaaMaterial = makeMaterial("Shaders/vs_FXAA.hlsl", "Shaders/ps_FXAA.hlsl");
  if (m_fxaaMaterial) {
    m_fxaaMaterial->SetTexture(0, textureOf(m_mainTarget));
    m_fxaaMaterial->SetTextureFilteringModes(0, qvl::kFilterLinear, qvl::kFilterLinear,
                                             qvl::kFilterNone);
    m_fxaaMaterial->SetTextureAddressingModes(0, qvl::kAddressClampToEdge,
                                              qvl::kAddressClampToEdge, qvl::kAddressClamp);
  }
  // The materials made above start without the view's targets in their slots, so these are bound
  // once more.
  BindResolvedTargets();

  // The debug font loads when a debug text or a name tag is first shown, the
  // kept meshes when a match is first shown (a start without a window needs neither).
  qvl::releaseAndClear(m_debugFont);
  // Clearing the flag lets DebugFont try again after a reload, even if the font could not be
  // loaded before.
  m_debugFontTried = false;
  for (qvl::Mesh_c*& mesh : m_keptMeshes) qvl::releaseAndClear(mesh);
}

// Fills empty slots only. Repeated calls therefore hold one reference per mesh, and a mesh that
// failed to load is tried again on the next call.
void GameRenderView_c::KeepProjectileMeshes() {
  qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance();
  if (!resources) return;
  for (int i = 0; i < 2; ++i)
    if (!m_keptMeshes[i]) m_keptMeshes[i] = resources->LoadMesh(kKeptMeshes[i]);
}

// Also called by the destructor, so it has to cope with pointers that are already null. Afterwards
// the camera and style calls find no object, and GetCameraState gives its initial state until new
// cameras are set.
void GameRenderView_c::UnloadResources() {
  // The materials may outlive this view in the resource tables: they let
  // their textures go now.
  for (qvl::Material_c* material : {m_material2D, m_material2DTex, m_crossFadeMaterial}) {
    if (!material) continue;
    material->SetTexture(0, nullptr);
    material->SetTexture(1, nullptr);
  }
  RenderView_c::UnloadResources();
  m_cameras.reset();
  // The styles are stopped while their object still exists; the reset below destroys it.
  if (m_styles) m_styles->Stop();
  m_styles.reset();
  m_camera.reset();
  m_cursorObject.reset();
  for (qvl::Mesh_c*& mesh : m_keptMeshes) qvl::releaseAndClear(mesh);
  qvl::releaseAndClear(m_material2D);
  qvl::releaseAndClear(m_debugFont);
  qvl::releaseAndClear(m_main2);
  qvl::releaseAndClear(m_crossFadeMaterial);
  qvl::releaseAndClear(m_mainResolved);
  qvl::releaseAndClear(m_material2DTex);
  qvl::releaseAndClear(m_mapPreview[0]);
  qvl::releaseAndClear(m_mapPreview[1]);
  qvl::releaseAndClear(m_mapPreviewProgram);
}

// The downsample and composite materials read the resolved scene, composite slot 3 reads the first
// preview target, and the cross-fade reads m_main2, the picture from before a swap. Call this
// after remaking the targets or materials or swapping the main targets, or a material goes on
// sampling the earlier texture.
void GameRenderView_c::BindResolvedTargets() {
  qvl::Texture_c* resolved = textureOf(m_mainResolved);
  if (m_downsampleMaterial) m_downsampleMaterial->SetTexture(0, resolved);
  if (m_compositeMaterial) {
    m_compositeMaterial->SetTexture(1, resolved);
    m_compositeMaterial->SetTexture(3, textureOf(m_mapPreview[0]));
  }
  if (m_crossFadeMaterial) m_crossFadeMaterial->SetTexture(0, textureOf(m_main2));
}

void GameRenderView_c::Resize(int width, int height) {
  // A size without area is ignored and the present targets stay in use.
  if (width <= 0 || height <= 0) return;
  RenderView_c::Resize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  // The view's own targets follow the new size too (fetching them by name
  // alone would keep the old size).
  CreateViewTargets();
  CreateMapPreviewResources();
  // These two sample the main target directly and are not covered by BindResolvedTargets, so they
  // are bound again here.
  if (m_material2DTex) m_material2DTex->SetTexture(0, textureOf(m_mainTarget));
  if (m_fxaaMaterial) m_fxaaMaterial->SetTexture(0, textureOf(m_mainTarget));
  BindResolvedTargets();
}

// Takes ownership; a manager set earlier is destroyed, so pointers obtained from
// GetCameraController before this call must not be used afterwards.
void GameRenderView_c::SetCameras(std::unique_ptr<ViewCameras_c> cameras) {
  m_cameras = std::move(cameras);
}

void GameRenderView_c::SetStyles(std::unique_ptr<ViewStyles_c> styles) {
  m_styles = std::move(styles);
}

CameraControllerBase_c* GameRenderView_c::GetCameraController() const {
  return m_cameras ? m_cameras->GetController() : nullptr;
}

void GameRenderView_c::SetCameraBounds(const float minimum[3], const float maximum[3]) {
  // The first bounds come in when there is a match to show, which makes this the place to load the
  // kept meshes.
  KeepProjectileMeshes();
  for (int i = 0; i < 3; ++i) {
    m_cameraBounds.min[i] = minimum[i];
    m_cameraBounds.max[i] = maximum[i];
  }
  if (m_cameras)
    m_cameras->SetCameraBounds({minimum[0], minimum[1], minimum[2]},
                               {maximum[0], maximum[1], maximum[2]});
}

void GameRenderView_c::SetController(CameraControllerBase_c* controller) {
  if (m_cameras) m_cameras->SetController(controller);
}

void GameRenderView_c::BlendToController(CameraControllerBase_c* controller, float seconds) {
  if (m_cameras) m_cameras->BlendToController(controller, seconds);
}

void GameRenderView_c::PanCamera(float dx, float dy, float dz) {
  if (m_cameras) m_cameras->PanCamera(dx, dy, dz);
}

void GameRenderView_c::SetCameraPanEnabled(bool enabled) {
  if (m_cameras) m_cameras->SetCameraPanEnabled(enabled);
}

void GameRenderView_c::ResetCamera() {
  if (m_cameras) m_cameras->ResetCamera();
}

void GameRenderView_c::RestartIntroCamera() {
  // The style is applied before its lights are stored. RenderFrame calls ApplyLightingConfig again
  // and again, so lights that were not stored would give way to the earlier settings.
  if (m_styles) {
    m_styles->ApplyCurrentStyle();
    // The base view applies the global light settings every frame.
    StoreLightingConfig();
  }
  if (m_cameras) m_cameras->RestartIntroCamera();
}

// Tells whether the intro camera is out of the way, which is also the case without a camera
// manager. The call is not a plain query: once the intro has finished, it fires the styles and
// ends the intro itself, so someone has to keep polling.
bool GameRenderView_c::PollIntroCamera() {
  if (!m_cameras) return true;
  if (m_cameras->IsIntroCameraFinished()) {
    if (m_styles) m_styles->FireAll();
    m_cameras->EndIntroCamera();
  }
  return !m_cameras->HasIntroCamera();
}

// Unlike PollIntroCamera this does not wait for the intro to finish, and it stops the styles as
// well. FireAll comes before Stop, so the styles fire while they are still running.
void GameRenderView_c::EndStyleAndIntro(bool /*keep*/) {
  if (m_styles) m_styles->FireAll();
  if (m_cameras) m_cameras->EndIntroCamera();
  if (m_styles) m_styles->Stop();
}

void GameRenderView_c::SkipIntroCamera() {
  if (m_cameras) m_cameras->SkipIntroCamera();
}

const CameraState_s& GameRenderView_c::GetCameraState() const {
  // A static object, so that the returned reference stays valid for callers that keep it while
  // there are no cameras. Its axes are the defaults: direction along +z, right along +x and up
  // along +y.
  static const CameraState_s initial;
  return m_cameras ? m_cameras->GetState() : initial;
}

std::uint32_t GameRenderView_c::GetVisualStyleNameHash() const {
  return m_styles ? m_styles->GetVisualStyleNameHash() : 0u;
}

// Index 0 or 1 changes the target values of that colour set, which the picture then eases towards.
// Another index sets the values in use at once and leaves the targets alone, so
// EaseColourCorrection leads the picture back from there.
void GameRenderView_c::SetColourCorrection(int index, float hue, float saturation,
                                           float contrast, const qvl::Vector3_s& tint,
                                           float tintAlpha, float brightness) {
  if (index == 0 || index == 1) {
    ColourSet_s& set = m_colourSets[index];
    // The two arrays are matched by position and must keep the same order. It starts with
    // saturation, while the parameters start with hue.
    const float values[8] = {saturation, hue, contrast, tint.x, tint.y, tint.z, tintAlpha,
                             brightness};
    qvl::ConfigVar_c* variables[8] = {set.saturation, set.hue,     set.contrast, set.tint[0],
                                      set.tint[1],    set.tint[2], set.tint[3],  set.brightness};
    for (int i = 0; i < 8; ++i)
      if (variables[i]) variables[i]->SetFloat(values[i]);
    return;
  }
  m_hue = hue;
  m_saturation = saturation;
  m_contrast = contrast;
  m_tint = tint;
  m_tintMix = tintAlpha;
  m_brightness = brightness;
}

bool GameRenderView_c::IsMapPreview() const {
  const PresentedMatch* match = PresentedMatch::current();
  return match && match->isMapPreviewShown();
}

void GameRenderView_c::EaseColourCorrection() {
  const PresentedMatch* match = PresentedMatch::current();
  const InputController_c* input = InputController_c::Instance();
  // Set 1 applies when neither the playback is running nor the input is in the playing mode, which
  // includes having no match and no controller.
  const bool halvane = !(match && match->isPlaybackPlaying()) &&
                       !(input && input->GetMode() == kPlayingColourMode);
  const ColourSet_s& set = m_colourSets[halvane ? 1 : 0];
  // Moves a quarter of the remaining way per call: from 1 towards 0 it goes 0.75, 0.5625, 0.42,
  // and after 8 calls about a tenth is left. The step counts frames, not seconds.
  const auto ease = [](float& current, float target) { current += (target - current) * 0.25f; };
  ease(m_hue, valueOf(set.hue, 0.0f));
  ease(m_saturation, valueOf(set.saturation, 1.0f));
  ease(m_contrast, valueOf(set.contrast, 1.0f));
  ease(m_brightness, valueOf(set.brightness, 1.0f));
  ease(m_tint.x, valueOf(set.tint[0], 1.0f));
  ease(m_tint.y, valueOf(set.tint[1], 1.0f));
  ease(m_tint.z, valueOf(set.tint[2], 1.0f));
  ease(m_tintMix, valueOf(set.tint[3], 0.0f));
}

// Keeps the last resolved picture as the one to fade from. After the swap it sits in m_main2, and
// the next resolve writes into the other target; without the swap that copy would overwrite it. A
// request during a running fade is ignored, so the fade is not restarted.
void GameRenderView_c::SwapMainTargets() {
  if (m_crossFadeTimer > 0.0f) return;
  std::swap(m_mainResolved, m_main2);
  BindResolvedTargets();
  m_crossFadeTimer = kCrossFadeSeconds;
}

void GameRenderView_c::SwapMapPreviewTargets() {
  if (m_mapPreviewTimer > 0.0f) return;
  std::swap(m_mapPreview[0], m_mapPreview[1]);
  // Composite draws into the second preview target while its material samples the first, so this
  // slot has to follow the swap.
  if (m_compositeMaterial) m_compositeMaterial->SetTexture(3, textureOf(m_mapPreview[0]));
  m_mapPreviewTimer = kMapPreviewSeconds;
}

void GameRenderView_c::Update(float frameSeconds, float playbackSeconds) {
  UpdateFrame(frameSeconds, playbackSeconds, false);
}

// A frame time of 0 leaves the fade timers where they are, while the playback step can still be up
// to 1 second. The flag makes the cameras settle before they are updated.
void GameRenderView_c::UpdateStill(float playbackSeconds) {
  UpdateFrame(0.0f, playbackSeconds, true);
}

void GameRenderView_c::UpdateFrame(float frameSeconds, float playbackSeconds,
                                   bool settleCamera) {
  PresentedMatch* match = PresentedMatch::current();
  // Cleared before the world's sync is given this view, so that tags of the frame before are not
  // drawn again in Render2D.
  m_nameTags.clear();
  if (WorldState* world = currentMatchWorld()) world->syncUnitPresentation(*this);
  PruneSceneObjects();
  EaseColourCorrection();
  // A step backwards of whatever length, or one forwards beyond kClockJumpSeconds, counts as a
  // jump and starts a cross-fade. The test needs the time of the previous frame, so it has to stay
  // ahead of the assignment to m_lastPlaybackTime.
  if (playbackSeconds < m_lastPlaybackTime ||
      playbackSeconds > m_lastPlaybackTime + kClockJumpSeconds) {
    SwapMainTargets();
  }
  // One frame takes at most 0.1 seconds off the timers. A stall of 2 seconds therefore shortens a
  // fade by 0.1 instead of ending it unseen.
  const float timerStep = std::min(frameSeconds, 0.1f);
  m_crossFadeTimer = std::max(m_crossFadeTimer - timerStep, 0.0f);
  if (!m_mapPreviewHold) m_mapPreviewTimer = std::max(m_mapPreviewTimer - timerStep, 0.0f);

  m_clampedFrameTime = std::min(frameSeconds, 0.03f);
  // Going from 10 back to 4 gives a step of 0, and going from 10 on to 15 gives 1, so the
  // updatables do not see negative time or a large leap. The frame time above is capped in the
  // same way: 0.05 becomes 0.03.
  m_playbackStep = std::clamp(playbackSeconds - m_lastPlaybackTime, 0.0f, 1.0f);
  m_lastPlaybackTime = playbackSeconds;

  if (m_cameras) {
    m_cameras->UpdateIntroCamera(isOn(m_startSpinning));
    // The wheel zooms unless the in-game pause menu is up; it is held while
    // an in-game message takes the input and in map-preview mode.
    if (!(match && match->isInGamePauseShown()))
      m_cameras->UpdateWheelZoom(IsMapPreview() || (match && match->getOpenIMCount() > 0));
  }
  qvl::updateAllUpdatables(m_clampedFrameTime, m_playbackStep);
  // The updatables have run by now, so the cameras settle on this frame's state; the regular
  // update below then works from the settled camera.
  if (m_cameras && settleCamera) m_cameras->SettleCamera();
  if (m_cameras) m_cameras->Update(m_clampedFrameTime);
  if (m_styles) m_styles->Update(m_clampedFrameTime);

  const CameraState_s& camera = GetCameraState();
  if (qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance()) {
    effects->SetTime(m_lastPlaybackTime);
    // Read after the camera update, so the effects get this frame's axes and position. Moved
    // further up, they would trail the camera by one frame.
    effects->SetCamera(camera.up, camera.direction, camera.position);
    // Every effect ticks by the frame's time, shows or hides itself by the
    // match time, and the ones that ended are deleted.
    effects->Update(m_clampedFrameTime);
  }
  UpdateCamera();

  if (qvl::ComponentSystem_c* components = qvl::ComponentSystem_c::GetInstance()) {
    for (int id = 0; id < components->GetPoolCount(); ++id) {
      const qvl::ComponentPool_c* pool = components->GetPool(id);
      // The icon layout projects through this view, so its pool is updated after UpdateCamera. The
      // name is tested for null first, because a string_view must not be built from a null
      // pointer.
      if (pool && pool->GetName() && std::string_view(pool->GetName()) == "WorldSpaceUIComponent_c")
        components->UpdatePool(id, frameSeconds);
    }
  }

  UpdateSceneComponents(frameSeconds);
  ++m_frameCounter;
  if (match) match->updateWorldBounds();
}

// Copies the frame's camera state into the engine camera that the scene is rendered with. Without
// a camera or its view component nothing is changed.
void GameRenderView_c::UpdateCamera() {
  if (!m_camera || !m_camera->GetView()) return;
  const CameraState_s& camera = GetCameraState();
  qvl::ViewComponent_c* view = m_camera->GetView();
  if (qvl::TransformComponent_c* eye = m_camera->GetTransform()) {
    eye->SetPosition(camera.position);
    eye->SetOrientation(camera.direction, camera.up);
  }
  if (const qvl::RenderInterface_c* render = renderInterface()) {
    const qvl::Viewport& viewport = render->GetViewport();
    // The size comes from the renderer's current viewport, not from m_width and m_height.
    view->SetViewSize(static_cast<float>(viewport.right - viewport.left),
                      static_cast<float>(viewport.bottom - viewport.top));
  }
  view->SetFieldOfView(camera.fov);
  view->SetClipPlanes(camera.nearPlane, camera.farPlane);
}

void GameRenderView_c::RenderFrame() {
  qvl::RenderInterface_c* render = renderInterface();
  if (!render) return;
  // RenderLoadingFrame measures its waiting time from this value, so a normal frame also holds
  // back the next loading frame.
  m_frameStartMs = qvl::getPerformanceTimeMs();
  const bool preview = IsMapPreview();
  // The scene clears its colour in the map preview, and whenever no sky dome
  // covers the background, which would otherwise keep what earlier frames
  // drew there as the camera moves.
  const bool covered = m_styles && m_styles->IsBackgroundCovered();
  m_clearFlags = preview || !covered ? 7 : 2;
  // Until the game is ready the frame is a black screen; Render2D does no more than flush the 2D
  // queue in that state.
  if (!GameScene_c::IsGameReady()) {
    render->BindRenderTarget(0, nullptr);
    render->BindDepthStencil(nullptr);
    render->BeginScene(true);
    render->SetViewport(0, static_cast<std::int32_t>(m_width), 0,
                        static_cast<std::int32_t>(m_height), 0.0f, 1.0f);
    render->SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    render->Clear(qvl::kClearColour);
    Render2D();
    render->EndScene(true);
    return;
  }
  qvl::ViewComponent_c* view = m_camera ? m_camera->GetView() : nullptr;
  ApplyLightingConfig();
  RenderShadows(view);
  ScenePass(view);
  if (m_mainResolved && m_mainTarget) {
    render->PushMarker("Resolve");
    // The later passes sample this copy. That leaves the main target free to be drawn into again,
    // which Composite does when FXAA is on.
    render->CopyRenderTargetToTexture(m_mainResolved->GetTexture(), m_mainTarget);
    render->PopMarker();
  }
  // The downsample reads the resolved scene, so it follows the copy above. The composite comes
  // last because it also takes in the glow.
  DownsamplePass();
  BlurGlow();
  Composite();
}

void GameRenderView_c::Composite() {
  qvl::RenderInterface_c* render = renderInterface();
  const bool preview = IsMapPreview();
  qvl::Material_c* composite = m_compositeMaterial;
  qvl::ShaderProgram_c* ownProgram = nullptr;
  if (composite) {
    if (preview && m_mapPreviewProgram) {
      ownProgram = composite->GetShaderProgram(0);
      // The reference keeps the composite's own program alive while the preview program takes its
      // place in the material. It is put back and released near the end of this method.
      if (ownProgram) ownProgram->AddRef();
      composite->SetShaderProgram(m_mapPreviewProgram, 0);
    }
    const std::int32_t address = preview ? qvl::kAddressClampToEdge : qvl::kAddressClamp;
    composite->SetTextureAddressingModes(1, address, address, qvl::kAddressClamp);
    composite->SetTextureAddressingModes(3, address, address, qvl::kAddressClamp);
  }

  render->BindRenderTarget(0, nullptr);
  render->BindDepthStencil(nullptr);
  // Shared by the three places that draw the composite. The material is bound before the constants
  // are looked up, since parameterNamed searches the bound program. Target and viewport are left
  // to the caller.
  const auto bindComposite = [&] {
    if (!composite) return;
    render->BindVertexDeclaration(m_compositeDeclaration);
    composite->Bind(0);
    render->BindProgramPixelConstants(-1, 0);
    const qvl::Matrix44_s grading =
        BuildColourTransform(m_hue, m_saturation, m_contrast, m_tint, m_tintMix, m_brightness);
    setParameter(parameterNamed("colourTransform"), &grading.m[0][0]);
    const float glow = GetGlowIntensity();
    const float intensity[4] = {glow, glow, glow, glow};
    setParameter(parameterNamed("glowIntensity"), intensity);
  };

  if (preview) {
    // Marks the preview targets as used, so that the first frame after the preview clears them
    // once.
    m_previewCleared = false;
    if (m_mapPreview[1]) {
      render->BindRenderTarget(0, m_mapPreview[1]);
      // The argument is true when no frame is open yet, so the first scene opens the frame and
      // later ones join it. EndScene(false) closes a scene within the frame, and EndScene(true) at
      // the bottom ends the frame itself.
      render->BeginScene(!render->IsInFrame());
      render->SetViewport(0, m_mapPreview[1]->GetWidth(), 0, m_mapPreview[1]->GetHeight(), 0.0f,
                          1.0f);
      render->PushMarker("Composite");
      bindComposite();
      // Runs from 1 right after SwapMapPreviewTargets down to 0; with half the time left it is
      // 0.5. It is set after bindComposite because the constant is looked up in the program bound
      // there.
      const float fade = std::clamp(m_mapPreviewTimer / kMapPreviewSeconds, 0.0f, 1.0f);
      const float crossFade[4] = {fade, fade, fade, fade};
      setParameter(parameterNamed("crossFade"), crossFade);
      render->DrawUserPrimitives(qvl::kPrimTypeTriangleFan, 4, m_compositeQuad);
      render->PopMarker();
      render->EndScene(false);
    }
  } else if (!m_previewCleared) {
    // Done once after leaving the preview, so that its last picture does not show up when the
    // preview is opened again.
    for (int i = 0; i < 2; ++i) {
      if (!m_mapPreview[i]) continue;
      render->BindRenderTarget(0, m_mapPreview[i]);
      render->BeginScene(!render->IsInFrame());
      render->PushMarker(i == 0 ? "ClearMapPreview0" : "ClearMapPreview1");
      if (m_material2DTex) m_material2DTex->Bind(0);
      render->SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
      render->Clear(qvl::kClearColour);
      render->PopMarker();
      render->EndScene(false);
    }
    render->BindRenderTarget(0, nullptr);
    m_previewCleared = true;
  }

  const std::int32_t width = static_cast<std::int32_t>(m_width);
  const std::int32_t height = static_cast<std::int32_t>(m_height);
  // With FXAA the composite goes into the main target first, and a second pass filters it onto the
  // back buffer. The filter reads the neighbours of a pixel, so it needs the finished picture as a
  // texture.
  if (!preview && isOn(m_fxaa) && m_fxaaMaterial && m_mainTarget) {
    render->BindRenderTarget(0, m_mainTarget);
    render->BeginScene(!render->IsInFrame());
    render->SetViewport(0, m_mainTarget->GetWidth(), 0, m_mainTarget->GetHeight(), 0.0f, 1.0f);
    render->PushMarker("Composite");
    bindComposite();
    render->DrawUserPrimitives(qvl::kPrimTypeTriangleFan, 4, m_compositeQuad);
    render->PopMarker();
    render->EndScene(false);
    render->BindRenderTarget(0, nullptr);
    render->BeginScene(!render->IsInFrame());
    render->SetViewport(0, width, 0, height, 0.0f, 1.0f);
    render->PushMarker("FXAA");
    render->BindVertexDeclaration(m_quadDeclaration);
    m_fxaaMaterial->Bind(0);
    render->BindProgramPixelConstants(-1, 0);
    // The size of one texel: a target of 1920 by 1080 gives about 0.00052 and 0.00093. The lower
    // bound of 1 keeps an empty target from causing a division by zero.
    const float recip[4] = {1.0f / static_cast<float>(std::max(m_mainTarget->GetWidth(), 1)),
                            1.0f / static_cast<float>(std::max(m_mainTarget->GetHeight(), 1)),
                            0.0f, 0.0f};
    setParameter(parameterNamed("recipScreenSize"), recip);
    render->DrawUserPrimitives(qvl::kPrimTypeTriangleFan, 4, m_fullQuad);
    render->PopMarker();
  } else {
    render->BeginScene(!render->IsInFrame());
    render->SetViewport(0, width, 0, height, 0.0f, 1.0f);
    if (m_processing || preview) {
      render->SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
      render->Clear(qvl::kClearColour);
    }
    if (!preview) {
      render->PushMarker("Composite");
      bindComposite();
      render->DrawUserPrimitives(qvl::kPrimTypeTriangleFan, 4, m_compositeQuad);
      render->PopMarker();
    }
  }
  if (ownProgram) {
    composite->SetShaderProgram(ownProgram, 0);
    ownProgram->Release();
  }
  // Both branches above leave their last scene open, so the 2D layer is drawn into it before the
  // frame ends.
  render->PushMarker("Render2D");
  Render2D();
  render->PopMarker();
  render->EndScene(true);
}

void GameRenderView_c::DrawAfterTransparent() {
  if (!IsMapPreview()) DrawCrossFade();
  // Flushed after the cross-fade, so that the debug lines are not faded along with the scene.
  if (qvl::DebugRenderer_c* lines = qvl::GraphicsSystem_c::GetDebugRenderer()) lines->Flush();
}

void GameRenderView_c::DrawCrossFade() {
  qvl::RenderInterface_c* render = renderInterface();
  if (m_crossFadeTimer <= 0.0f || !m_crossFadeMaterial || !render) return;
  // t falls from 1 to 0 over the fade, and s rises from 0 to 1 at the middle and back. Halfway,
  // with t at 0.5, shape is 0.05, 0.35, 3.5, 12 and mix is 0.05, 0.5, 0.6, 0. Since s vanishes at
  // both ends, mix starts at 0, 0, 1 and ends at 0, 1, 0.
  const float t = m_crossFadeTimer / kCrossFadeSeconds;
  const float s = std::sin(t * 3.14159265f);
  m_crossFadeMaterial->Bind(0);
  render->BindProgramPixelConstants(-1, 0);
  const float shape[4] = {t * 0.1f, t * 0.7f, 3.5f, 12.0f};
  const float mix[4] = {0.05f * s, 1.0f - t, t + 0.1f * s, 0.0f};
  setParameter(parameterHashed(kCrossFadeShape), shape);
  setParameter(parameterHashed(kCrossFadeMix), mix);
  render->DrawFullScreenQuad(0.0f, 0.0f, 1.0f, 1.0f);
}

int GameRenderView_c::GetDrawStatsX() const {
  // On a screen 1920 wide, both texts on give 960 - 106 + 60 = 914. With the draw statistics alone
  // it is 36 less, 878. DrawDebugTexts takes the 60 off again to find where the FPS text starts.
  int x = static_cast<int>(m_width) / 2 - (isOn(m_displayDrawStats) ? 106 : 30);
  if (!isOn(m_displayFps)) x -= 36;
  return x + 60;
}

qvl::Font_c* GameRenderView_c::DebugFont() {
  if (!m_debugFontTried) {
    // Set before loading, so a missing font is requested once and not in every frame.
    // LoadResources clears it.
    m_debugFontTried = true;
    if (qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance())
      m_debugFont = resources->LoadFont(kDebugFont);
  }
  return m_debugFont;
}

void GameRenderView_c::DrawDebugTexts() {
  qvl::FontSystem_c* fonts = qvl::FontSystem_c::GetInstance();
  // DebugFont comes last in the test, so the font is not loaded while both texts are off. Past
  // this line m_debugFont is not null.
  if (!fonts || !(isOn(m_displayFps) || isOn(m_displayDrawStats)) || !DebugFont()) return;
  const int x = GetDrawStatsX() - 60;
  if (isOn(m_displayFps)) {
    const float frame = engineFrameTime();
    // A frame time of 0 shows 0 instead of dividing by it; 0.02 seconds shows 50.
    fonts->DrawTextFormat(x, 4, kOpaqueWhite, m_debugFont, 0, "FPS %.0f",
                          frame > 0.0f ? 1.0f / frame : 0.0f);
  }
  if (isOn(m_displayDrawStats)) {
    const qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene();
    const qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
    const qvl::ReplayStats_s stats = graphics ? graphics->GetReplayStats() : qvl::ReplayStats_s();
    fonts->DrawTextFormat(x + 60, 4, kOpaqueWhite, m_debugFont, 0, " GO %d D %d V %d P %d",
                          scene ? static_cast<int>(scene->GetObjects().Count()) : 0,
                          stats.drawCalls, stats.vertices, stats.primitives);
  }
}

void GameRenderView_c::DrawNameTags() {
  qvl::FontSystem_c* fonts = qvl::FontSystem_c::GetInstance();
  // The list is tested before DebugFont, so frames without tags do not cause the font to load.
  if (fonts == nullptr || m_nameTags.empty() || DebugFont() == nullptr) return;
  for (const NameTag_s& tag : m_nameTags) {
    int x = 0, y = 0;
    WorldToScreenInt(tag.at, x, y);
    fonts->DrawText(x, y, kOpaqueWhite, m_debugFont, qvl::FontSystem_c::kAlignCentre, tag.text.c_str());
  }
}

// The quad is black and the fade's alpha decides how much of the picture it hides. In the map
// preview no fade is drawn, and a clear fade saves the quad.
void GameRenderView_c::DrawFadeQuad() {
  if (IsMapPreview() || m_fade.GetState() == ScreenFade_c::kClear || !m_material2D) return;
  if (qvl::Graphics2DSystem_c* g2d = qvl::Graphics2DSystem_c::GetInstance())
    g2d->DrawQuad(0, 0, static_cast<int>(m_width), static_cast<int>(m_height), 0.0f, 0.0f, 1.0f,
                  1.0f, blackWithAlpha(m_fade.GetAlpha()), m_material2D);
}

void GameRenderView_c::Render2D() {
  qvl::Graphics2DSystem_c* g2d = qvl::Graphics2DSystem_c::GetInstance();
  if (!GameScene_c::IsGameReady()) {
    // What was queued before the game is ready is still flushed, so that it does not pile up for a
    // later frame.
    if (g2d) g2d->Flush();
    return;
  }
  const InputController_c* input = InputController_c::Instance();
  if (m_markersDraw && !(input && input->GetButtonState().flags[3])) m_markersDraw();
  DrawNameTags();
  // UpdateCursor also polls the intro camera, so with a count of 0 the intro is not ended from
  // here.
  if (m_cameraInputCount > 0) UpdateCursor();
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance()) ui->DrawFrame();
  if (m_pagesDraw) m_pagesDraw();
  DrawDebugTexts();
  // Advanced before the quad is drawn, so the quad has this frame's alpha. RenderLoadingFrame
  // draws the quad without this step, which holds the fade still during loading.
  AdvanceFade(engineFrameTime());
  DrawFadeQuad();
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  if (graphics && graphics->GetDebugMenu()) graphics->GetDebugMenu()->Draw();
  if (g2d) g2d->Flush();
}

void GameRenderView_c::UpdateCursor() {
  WorldCursor_c* cursor = CursorComponent();
  if (cursor == nullptr) return;
  const PresentedMatch* match = PresentedMatch::current();
  const bool pauseMenu = match != nullptr && match->isInGamePauseShown();
  // The pause menu is tested first, and while it is up the intro is not polled at all. The cursor
  // thus stays put and a finished intro is not ended until the menu closes.
  if (!pauseMenu && PollIntroCamera()) cursor->SetPosition(m_cursorPosition[0], m_cursorPosition[1]);
  if (match == nullptr || !match->isInMatch()) cursor->SetWindowsCursorSuppressed(true);
}

// Draws a black frame with the UI and the fade during loading. Calls that come sooner than
// kLoadingFrameSeconds after the last frame's start return at once, so loading code may call it
// often.
void GameRenderView_c::RenderLoadingFrame() {
  const int now = qvl::getPerformanceTimeMs();
  if (now - m_frameStartMs < static_cast<int>(kLoadingFrameSeconds * 1000.0f)) return;
  qvl::RenderInterface_c* render = renderInterface();
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  // The start time is stored after this test, so a device that is not ready yet is tried again on
  // the next call without waiting.
  if (!render || !graphics || !graphics->HandleDeviceReset()) return;
  m_frameStartMs = now;
  render->BindRenderTarget(0, nullptr);
  render->BindDepthStencil(nullptr);
  render->BeginScene(true);
  render->SetViewport(0, static_cast<std::int32_t>(m_width), 0,
                      static_cast<std::int32_t>(m_height), 0.0f, 1.0f);
  // The quads and the UI are drawn without depth, whatever state the last frame left behind.
  render->SetZEnable(false);
  render->SetZWrites(false);
  render->SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
  render->Clear(qvl::kClearColour);
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance()) ui->DrawFrame();
  DrawFadeQuad();
  if (graphics->GetDebugMenu()) graphics->GetDebugMenu()->Draw();
  if (qvl::Graphics2DSystem_c* g2d = qvl::Graphics2DSystem_c::GetInstance()) g2d->Flush();
  render->EndScene(true);
  // This path submits its commands itself and then moves on to the next list, which RenderFrame
  // leaves to its caller. Without it the loading picture would be recorded but not shown.
  graphics->ExecuteCommandList();
  graphics->AdvanceCommandList();
}

void GameRenderView_c::SetLastMouse(float x, float y) {
  m_lastMouse[0] = x;
  m_lastMouse[1] = y;
}

