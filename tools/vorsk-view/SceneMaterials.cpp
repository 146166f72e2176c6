#include "tools/vorsk-view/SceneMaterials.h"

#include "engine/components/GameObject.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/math/AffineMath.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ViewComponent.h"
#include "tools/vorsk-view/ArenaView.h"
#include "tools/vorsk-view/PointLight.h"

namespace vorsk_view {

namespace {

constexpr std::uint32_t kAllLods = 0xF0000000u;
constexpr const char* kSheetPath = "Meshes/Materials/sheet.qvlmesh";
constexpr const char* kFontPath = "Textures/Arial_11.fnt";

// The sun shines low from the left, so that each sphere's shadow falls on
// the floor and on the sphere to its right: the shadowed sphere takes the
// shadow of its neighbour.
constexpr const char* kSunDirectionPath = "Graphics/GlobalDirectionalLight0/Direction";
constexpr float kSunDirection[3] = {0.9f, -0.42f, 0.12f};
// How far the two point lights by the front row reach.
constexpr float kLightReach = 220.0f;

// The sheet's layout as vorsk-mesh writes it: 8 columns and 7 rows of
// spheres of radius 38, 100 units apart, the first row at the back.
constexpr int kColumns = 8;
constexpr int kRows = 7;
constexpr float kCell = 100.0f;
constexpr float kRadius = 38.0f;
constexpr std::uint32_t kLabelColour = 0xFFFFFFFFu;
constexpr int kLineHeight = 14;

// What each column, each of the six back rows and each sphere of the front
// row adds, in the letters of the key.
constexpr const char* kKey[2] = {
    "D diffuse map   N normal map   R reflection   S specular   M specular map   L light map",
    "all: D N M R L, shadowed and glowing"};
constexpr const char* kColumnLabels[kColumns] = {"-", "D", "N", "DN", "R", "DR", "NR", "DNR"};
constexpr const char* kRowLabels[kRows - 1] = {"-", "L", "S", "S L", "M", "M L"};
constexpr const char* kFrontLabels[kColumns] = {
    "full-bright", "D full-bright", "glowing",  "DN glowing",
    "fading",      "DS fading",     "shadowed", "all"};

float columnX(int column) {
  return (static_cast<float>(column) - (kColumns - 1) / 2.0f) * kCell;
}

float rowZ(int row) {
  return ((kRows - 1) / 2.0f - static_cast<float>(row)) * kCell;
}

}  // namespace

SceneMaterials_c::SceneMaterials_c(bool deferred) : m_deferred(deferred) {}

SceneMaterials_c::~SceneMaterials_c() {
  m_view.reset();
  if (qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene()) {
    scene->DeleteAllObjects();
  }
  m_lights.clear();
  m_camera.reset();
  if (m_sheet) m_sheet->Release();
  qvl::releaseAndClear(m_font);
}

bool SceneMaterials_c::Load(std::string& error) {
  m_font = new qvl::Font_c();
  m_font->AddRef();
  if (!m_font->LoadFromFile(kFontPath) || !m_font->GetMaterial()) {
    error = std::string("the font ") + kFontPath + " cannot be read";
    return false;
  }
  m_sheet = qvl::ResourceSystem_c::GetInstance()->LoadMesh(kSheetPath);
  if (!m_sheet) {
    error = std::string("the mesh ") + kSheetPath + " cannot be loaded";
    return false;
  }
  auto* object = new qvl::GameObject_c();
  auto* renderable = static_cast<qvl::RenderableComponent_c*>(
      object->AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
  object->InitialiseComponents();
  if (renderable) renderable->AddDrawItems(m_sheet->GetDrawItems(), false, kAllLods);
  object->HoldResource(m_sheet);
  qvl::GraphicsSystem_c::GetRenderScene()->AddObjectAutoId(object);

  // A warm light behind the front row's left end and a cool one behind its
  // right, each reaching the two front rows; the floor meets both.
  addPointLight(m_lights, {-300, 110, -250}, {1.0f, 0.55f, 0.25f, 1.5f}, 40.0f, kLightReach);
  addPointLight(m_lights, {300, 110, -250}, {0.3f, 0.55f, 1.0f, 1.5f}, 40.0f, kLightReach);

  m_camera = std::make_unique<qvl::Camera_c>();
  qvl::TransformComponent_c* eye = m_camera->GetTransform();
  qvl::ViewComponent_c* view = m_camera->GetView();
  if (!eye || !view) {
    error = "the camera cannot be made";
    return false;
  }
  eye->SetPosition({0.0f, 640.0f, -520.0f});
  eye->SetOrientation({0.0f, -0.79f, 0.61f}, {0.0f, 1.0f, 0.0f});
  view->SetFieldOfView(1.0f);
  view->SetClipPlanes(10.0f, 4000.0f);
  return true;
}

void SceneMaterials_c::Draw(float /*time*/, int width, int height) {
  if (!m_view) {
    m_view = std::make_unique<ArenaView_c>(m_deferred, static_cast<std::uint32_t>(width),
                                           static_cast<std::uint32_t>(height));
    m_view->SetClearColour(0.3f, 0.32f, 0.36f, 0.0f);
    m_view->SetCamera(m_camera->GetView());
    SetSun();
  } else {
    m_view->SetSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  }
  m_camera->GetView()->SetViewSize(static_cast<float>(width), static_cast<float>(height));
  qvl::PointLightingComponentPool_c::Instance().Update(0.0f);
  // The sun's shadow map is fitted around the bounds of the surfaces that
  // take shadows.
  qvl::GraphicsSystem_c::GetRenderScene()->ComputeWorldBounds();
  m_view->RenderFrame();
  DrawLabels(width, height);
}

void SceneMaterials_c::SetSun() {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  if (!config) return;
  const char* axes[3] = {"x", "y", "z"};
  for (int a = 0; a < 3; ++a) {
    config->GetFloat(axes[a], kSunDirectionPath, kSunDirection[a], true, true)
        ->SetFloat(kSunDirection[a]);
  }
}

void SceneMaterials_c::DrawLabels(int width, int height) {
  qvl::FontSystem_c* fonts = qvl::FontSystem_c::GetInstance();
  qvl::ViewComponent_c* view = m_camera->GetView();
  if (!fonts || !m_font) return;
  const qvl::Matrix44_s toScreen =
      qvl::multiplyAffineByMatrix44(view->GetView(), view->GetProjection());
  // The text centred on, or ending at, the point's place on the screen,
  // moved up by the lines given.
  const auto label = [&](float x, float y, float z, int alignment, int linesUp, const char* text) {
    float clip[4];
    for (int j = 0; j < 4; ++j) {
      clip[j] =
          x * toScreen.m[0][j] + y * toScreen.m[1][j] + z * toScreen.m[2][j] + toScreen.m[3][j];
    }
    if (clip[3] <= 0.0f) return;
    const float sx = (0.5f + 0.5f * clip[0] / clip[3]) * static_cast<float>(width);
    const float sy = (0.5f - 0.5f * clip[1] / clip[3]) * static_cast<float>(height);
    fonts->DrawText(static_cast<int>(sx), static_cast<int>(sy) - linesUp * kLineHeight,
                    kLabelColour, m_font, alignment, text);
  };
  fonts->SetDropShadow(true);
  for (int line = 0; line < 2; ++line) {
    fonts->DrawText(width / 2, 8 + line * kLineHeight, kLabelColour, m_font,
                    qvl::FontSystem_c::kAlignCentre, kKey[line]);
  }
  for (int column = 0; column < kColumns; ++column) {
    label(columnX(column), 2.0f * kRadius, rowZ(0), qvl::FontSystem_c::kAlignCentre, 1,
          kColumnLabels[column]);
    label(columnX(column), 0.0f, rowZ(kRows - 1) - kRadius, qvl::FontSystem_c::kAlignCentre, 0,
          kFrontLabels[column]);
  }
  for (int row = 0; row + 1 < kRows; ++row) {
    label(columnX(0) - kCell * 1.1f, 1.6f * kRadius, rowZ(row), qvl::FontSystem_c::kAlignRight, 0,
          kRowLabels[row]);
  }
}

}  // namespace vorsk_view
