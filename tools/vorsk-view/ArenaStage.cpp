/*
 * Builds a walled square floor with cover and lamps in the render scene and draws it through a
 * debug camera. Load places the pieces, then the content, the lamps and the camera; Draw relies on
 * that camera without testing it, so it may only follow a Load that succeeded. The view is made on
 * the first Draw, when the size is known. Meshes all pass through LoadArenaMesh, which notes them
 * in m_meshes, and ClearStage takes the stage down again, also after a Load that stopped halfway.
 */
#include "tools/vorsk-view/ArenaStage.h"

#include "engine/components/GameObject.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugCameraControlComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ViewComponent.h"
#include "engine/input/DXInputSystem.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/os/sdl/SdlWindow.h"
#include "tools/vorsk-view/ArenaView.h"
#include "tools/vorsk-view/PointLight.h"

namespace vorsk_view {

namespace {

// The floor is 900 across, and the pieces must fill it exactly: 6 tiles of 150, or 3 wall pieces
// of 300 a side. Changing one of these sizes means changing its partner.
constexpr float kHalfFloor = 450.0f;
constexpr float kWallHeight = 120.0f;
constexpr float kTileSize = 150.0f;
constexpr int kTilesPerSide = 6;
constexpr float kWallPieceLength = 300.0f;
constexpr int kWallPieces = 3;
constexpr std::uint32_t kAllLods = 0xF0000000u;
constexpr const char* kFolder = "Meshes/Arena/";

// How far a lamp's light reaches: short enough that no floor tile or wall
// piece is touched by more than the two lights an item is drawn with.
constexpr float kLampReach = 200.0f;

// A place on the floor and a colour. Load pulls the post and its light inwards from this point by
// different amounts.
struct Lamp_s {
  float x, z, r, g, b;
};

// The eight point lights, each above a glowing lamp post, along the walls.
constexpr Lamp_s kLamps[8] = {
    {-300, -420, 1.0f, 0.6f, 0.3f}, {300, -420, 1.0f, 0.6f, 0.3f},
    {-420, -100, 0.4f, 0.6f, 1.0f}, {420, -100, 0.4f, 0.6f, 1.0f},
    {-420, 150, 0.5f, 1.0f, 0.5f},  {420, 150, 0.5f, 1.0f, 0.5f},
    {-300, 420, 1.0f, 0.4f, 0.8f},  {300, 420, 1.0f, 0.4f, 0.8f},
};

struct Setting_s {
  const char* path;
  float r, g, b;
};

// The view's lighting settings for the arena: a dim ambient and fill, so
// that the sun's shadows and the lamps' colours show, and a warm sun.
constexpr Setting_s kLighting[] = {
    {"Graphics/GlobalAmbientLight", 0.22f, 0.22f, 0.25f},
    {"Graphics/GlobalDirectionalLight0/Colour", 0.9f, 0.85f, 0.75f},
    {"Graphics/GlobalDirectionalLight1/Colour", 0.15f, 0.15f, 0.2f},
};

struct Cover_s {
  const char* mesh;
  float x, y, z;
};

// Low cover between the two teams; y lifts each box onto the floor.
constexpr Cover_s kCover[] = {
    {"crate", -220, 30, -120}, {"barrier", 180, 25, -140}, {"block", 0, 45, 0},
    {"barrier", -150, 25, 130}, {"crate", 230, 30, 110},   {"pillar", -330, 25, 10},
    {"pillar", 330, 25, -20},
};

}  // namespace

ArenaStage_c::ArenaStage_c(bool deferred) : m_deferred(deferred) {}

ArenaStage_c::~ArenaStage_c() { ClearStage(); }

void ArenaStage_c::ClearStage() {
  // The order matters: the view was given the camera's component, so it goes before the camera,
  // and the placed objects took draw items from the meshes, so they go before the meshes are
  // released.
  m_view.reset();
  if (qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene()) {
    scene->DeleteAllObjects();
  }
  m_lights.clear();
  m_camera.reset();
  delete m_input;
  // Nulling this and emptying m_meshes below lets a second call, such as the destructor's, pass
  // without deleting or releasing twice.
  m_input = nullptr;
  // One release for each successful LoadArenaMesh call.
  for (qvl::Mesh_c* mesh : m_meshes) mesh->Release();
  m_meshes.clear();
}

bool ArenaStage_c::Load(std::string& error) {
  qvl::Mesh_c* tile = LoadArenaMesh("tile", error);
  qvl::Mesh_c* wall = LoadArenaMesh("wallpiece", error);
  qvl::Mesh_c* side = LoadArenaMesh("sidepiece", error);
  qvl::Mesh_c* lamp = LoadArenaMesh("lamp", error);
  // All four are tried before the test, so with several missing the error names the last one.
  // Those that did load stay in m_meshes for ClearStage.
  if (!tile || !wall || !side || !lamp) return false;

  // The floor and the walls are drawn in pieces, each lit by the point
  // lights near it.
  for (int row = 0; row < kTilesPerSide; ++row) {
    for (int column = 0; column < kTilesPerSide; ++column) {
      // The half tile addresses the middle of each tile: the columns stand at -375, -225 and so on
      // up to 375.
      Place(tile, kTileSize * (static_cast<float>(column) + 0.5f) - kHalfFloor, 0,
            kTileSize * (static_cast<float>(row) + 0.5f) - kHalfFloor);
    }
  }
  for (int piece = 0; piece < kWallPieces; ++piece) {
    // The pieces centre on -300, 0 and 300; each pass sets one on all four sides.
    const float along = kWallPieceLength * (static_cast<float>(piece) + 0.5f) - kHalfFloor;
    Place(wall, along, kWallHeight / 2, -kHalfFloor);
    Place(wall, along, kWallHeight / 2, kHalfFloor);
    Place(side, -kHalfFloor, kWallHeight / 2, along);
    Place(side, kHalfFloor, kWallHeight / 2, along);
  }
  for (const Cover_s& cover : kCover) {
    // A mesh named twice in the table is loaded and noted twice, which keeps loads and releases in
    // balance.
    qvl::Mesh_c* box = LoadArenaMesh(cover.mesh, error);
    if (!box) return false;
    Place(box, cover.x, cover.y, cover.z);
  }
  if (!LoadContent(error)) return false;
  for (const Lamp_s& at : kLamps) {
    // The light hangs higher and a little nearer the middle than its post: for x = -300 the post
    // is at -285 and the light at -270.
    Place(lamp, at.x * 0.95f, 40, at.z * 0.95f);
    AddPointLight(at.x * 0.9f, 70, at.z * 0.9f, at.r, at.g, at.b);
  }

  m_camera = std::make_unique<qvl::DebugCamera_c>();
  qvl::TransformComponent_c* eye = m_camera->GetTransform();
  qvl::ViewComponent_c* view = m_camera->GetView();
  if (!eye || !view) {
    error = "the debug camera cannot be made";
    return false;
  }
  eye->SetPosition(m_cameraPosition);
  eye->SetOrientation(m_cameraDirection, {0.0f, 1.0f, 0.0f});
  view->SetFieldOfView(1.0f);
  view->SetClipPlanes(10.0f, 4000.0f);
  // Without a window m_input stays null, and Draw then skips the input update.
  if (m_window && m_window->GetSdlWindow()) {
    m_input = qvl::DXInputSystem_c::Create(new input::SdlInput(m_window->GetSdlWindow()));
  }
  return true;
}

void ArenaStage_c::Draw(float time, int width, int height) {
  if (!m_view) {
    m_view = std::make_unique<ArenaView_c>(m_deferred, static_cast<std::uint32_t>(width),
                                           static_cast<std::uint32_t>(height));
    m_view->SetClearColour(0.35f, 0.45f, 0.6f, 0.0f);
    m_view->SetCamera(m_camera->GetView());
    // Written only when the view is made, so settings changed later are not overwritten by the
    // next frame.
    SetLighting();
  } else {
    m_view->SetSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  }
  m_camera->GetView()->SetViewSize(static_cast<float>(width), static_cast<float>(height));
  // A clock that stands still or jumps back gives a step of 0, never a negative one. After 5.0, a
  // time of 1.0 gives 0, and 1.1 then gives 0.1 because the last time follows either way.
  const float dt = time > m_lastTime ? time - m_lastTime : 0.0f;
  m_lastTime = time;
  // Input is read before the camera control runs, so the camera can answer in the same frame.
  // Content and lights are updated next, and the bounds are computed only after these, or they
  // would describe the previous frame's positions.
  if (m_input) m_input->Update(dt);
  qvl::DebugCameraControlPool_c::Instance().Update(dt);
  UpdateContent(time, dt);
  qvl::PointLightingComponentPool_c::Instance().Update(dt);
  // The sun's shadow map is fitted around the bounds of the surfaces that
  // take shadows.
  qvl::GraphicsSystem_c::GetRenderScene()->ComputeWorldBounds();
  m_view->RenderFrame();
}

void ArenaStage_c::SetLighting() {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  if (!config) return;
  for (const Setting_s& setting : kLighting) {
    const float values[3] = {setting.r, setting.g, setting.b};
    const char* channels[3] = {"r", "g", "b"};
    for (int c = 0; c < 3; ++c) {
      // Each colour is three floats named r, g and b under one path. SetFloat runs whether or not
      // the variable existed before, so the arena's value replaces an earlier one.
      config->GetFloat(channels[c], setting.path, values[c], true, true)->SetFloat(values[c]);
    }
  }
}

// Null before Load has made the camera and after ClearStage.
qvl::ViewComponent_c* ArenaStage_c::GetCamera() const {
  return m_camera ? m_camera->GetView() : nullptr;
}

qvl::Mesh_c* ArenaStage_c::LoadArenaMesh(const char* name, std::string& error) {
  const std::string path = std::string(kFolder) + name + ".qvlmesh";
  qvl::Mesh_c* mesh = qvl::ResourceSystem_c::GetInstance()->LoadMesh(path.c_str());
  if (!mesh) {
    error = "the mesh " + path + " cannot be loaded";
    return nullptr;
  }
  // The stage keeps the reference, so callers must not release the mesh themselves.
  m_meshes.push_back(mesh);
  return mesh;
}

qvl::GameObject_c* ArenaStage_c::Place(qvl::Mesh_c* mesh, float x, float y, float z) {
  // The scene takes the object in below and ClearStage has it deleted there; the returned pointer
  // is for use, not for deleting.
  auto* object = new qvl::GameObject_c();
  auto* renderable = static_cast<qvl::RenderableComponent_c*>(
      object->AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
  // The components are initialised before the transform and the draw items are touched.
  object->InitialiseComponents();
  object->GetTransform()->SetPosition({x, y, z});
  if (renderable) renderable->AddDrawItems(mesh->GetDrawItems(), false, kAllLods);
  object->HoldResource(mesh);
  qvl::GraphicsSystem_c::GetRenderScene()->AddObjectAutoId(object);
  return object;
}

qvl::PointLight_c* ArenaStage_c::AddPointLight(float x, float y, float z, float r, float g,
                                               float b) {
  return addPointLight(m_lights, {x, y, z}, {r, g, b, 2.0f}, 40.0f, kLampReach);
}

}  // namespace vorsk_view
