/*
 * Draws a ring near the ground and an icon above it into one generated mesh, which Render fills
 * anew. Init stores the look, finds or adds the icon component on the same object and renders
 * once; later calls of SetColours and SetKind change state that the next Update shows. Update
 * first gives the icon component its anchor and wanted size, then Render reads fade, scale and
 * push back from it. Whether the icon shows is settled in SetColours, not in Render, so a change
 * of camera reaches that flag only through SetColours.
 */
#include "game/presentation/overlays/PlayerGlowSceneComponent.h"

#include <cmath>

#include "engine/components/Object.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/input/InputController.h"
#include "game/presentation/cameras/TopDownCameraController.h"
#include "game/presentation/overlays/OverlayFade.h"
#include "game/presentation/overlays/OverlayMaterialStates.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/overlays/WorldSpaceUIComponent.h"
#include "game/presentation/scene/GameRenderView.h"

namespace {

using qvl::Vector3_s;

// Render returns at once for this kind, before the ring too, although glowIconMaterialName has a
// material for it.
constexpr int kNoIconKind = 12;
constexpr int kFirstDataCellKind = 13;

Vector3_s add(const Vector3_s& a, const Vector3_s& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3_s scale(const Vector3_s& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

Vector3_s normalised(const Vector3_s& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? scale(v, 1.0f / length) : v;
}

// A camera axis along the ground: its height taken out; the ground's z axis
// for an axis that points straight up or down.
Vector3_s groundAxis(const Vector3_s& axis) {
  const Vector3_s flat{axis.x, 0.0f, axis.z};
  // The test uses the squared length, so an axis counts as vertical when its ground part is at
  // most 0.001 long.
  return flat.x * flat.x + flat.z * flat.z > 1e-6f ? normalised(flat) : Vector3_s{0.0f, 0.0f, 1.0f};
}

// The icon's axis for the layout fade w: from the axis on the ground (w = 0)
// to the camera's own (w = 1).
Vector3_s iconAxis(const Vector3_s& flat, const Vector3_s& facing, float w) {
  // A mix of two unit axes is shorter than 1: at right angles and w = 0.5 it is about 0.71 long.
  // Normalising keeps the icon from shrinking halfway through the fade.
  return normalised(add(scale(flat, 1.0f - w), scale(facing, w)));
}

// The view's live top-down controller while the top-down camera shows, or null.
TopDownCameraController_c* liveTopDownController() {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (view == nullptr || view->GetCameraType() != CAM_TOP_DOWN) return nullptr;
  ViewCameras_c* cameras = view->GetCameras();
  return asTopDownCameraController(cameras != nullptr ? cameras->GetController() : nullptr);
}

}  // namespace

const char* glowIconMaterialName(int kind) {
  // The null at index 0 keeps the index equal to the kind. Kinds 12 to 19 share one material, and
  // from 13 on Render picks the cell within it.
  static const char* const kNames[] = {
      nullptr,
      "Char_class_Shotgun",
      "Char_class_MG",
      "Char_class_Sniper",
      "Char_class_Grenade",
      "Char_class_Rocket",
      "Char_class_Civ",
      "Char_class_Hostage",
      "Char_class_Devastater",
      "Char_class_Commando",
      "Spectre_Unseen",
      "Spectre_LastSeen",
  };
  if (kind >= 1 && kind <= 11) return kNames[kind];
  if (kind >= 12 && kind <= 19) return "DataCellIcon";
  return nullptr;
}

// With limits of 150 and 1500 the ring starts at 690, and a zoom of 1095 gives (1095 - 690) / 810
// = 0.5. The negated comparison also turns away a range that is not a number.
float glowRingAlpha(float zoom, float closest, float widest) {
  const float lowest = closest + (widest - closest) * 0.4f;
  const float range = widest - lowest;
  if (!(range > 0.0f)) return 0.0f;
  const float f = (zoom - lowest) / range;
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// Unlike the ring's alpha this is not clamped, so a zoom outside the limits leads below 0.5 or
// above 1.45. Halfway between 150 and 1500, at 825, the scale is 0.975.
float glowIconScale(float zoom, float closest, float widest) {
  const float range = widest - closest;
  if (!(range > 0.0f)) return 1.0f;
  return (zoom - closest) / range * 0.95f + 0.5f;
}

void PlayerGlowSceneComponent_c::OnDestroy() {
  qvl::releaseAndClear(m_mesh);
  qvl::releaseAndClear(m_declaration);
}

void PlayerGlowSceneComponent_c::Init(const Vector3_s& position, const float colourA[4],
                                      const float colourB[4], int kind, float size,
                                      const Vector3_s& offset, const char* name) {
  if (qvl::TransformComponent_c* transform = GetTransform()) {
    transform->SetPosition(position);
    transform->AddFlags(qvl::Component_c::kFlagTransformChanged);
  }
  m_size = size;
  for (int i = 0; i < 4; ++i) {
    m_colourA[i] = colourA[i];
    m_colourB[i] = colourB[i];
  }
  m_offset = offset;
  m_name = name != nullptr ? name : "";
  // Clearing the mesh makes Render create it again and look up the glow material anew, so Init can
  // run more than once on the same component.
  qvl::releaseAndClear(m_mesh);
  qvl::releaseAndClear(m_declaration);
  m_glowMaterial = nullptr;
  SetKind(kind);
  const int iconType = WorldSpaceUIComponent_c::Pool().GetTypeId();
  qvl::Object_c* owner = GetOwner();
  if (owner != nullptr && iconType >= 0) {
    qvl::Component_c* icon = owner->FindComponent(iconType);
    // The static_cast below needs exactly this type, so a found component with another type id is
    // passed over and a new one is added.
    if (icon == nullptr || icon->GetTypeId() != iconType) icon = owner->AddComponent(iconType);
    m_icon = icon != nullptr && icon->GetTypeId() == iconType
                 ? static_cast<WorldSpaceUIComponent_c*>(icon)
                 : nullptr;
  }
  Render();
}

void PlayerGlowSceneComponent_c::SetKind(int kind) {
  m_kind = kind;
  const char* name = glowIconMaterialName(kind);
  m_iconMaterial = name != nullptr ? qvl::VisualEffects_c::FindMaterial(name) : nullptr;
}

void PlayerGlowSceneComponent_c::SetColours(const float colourA[4], const float colourB[4]) {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  const InputController_c* input = InputController_c::Instance();
  // The conditions short-circuit: PollIntroCamera is called only while the top-down camera shows
  // and the icons are not suppressed. Without a view the icon is hidden.
  const std::uint8_t visible = view != nullptr && view->GetCameraType() == CAM_TOP_DOWN &&
                                       !(input != nullptr && input->GetOverlay().iconSuppress) &&
                                       view->PollIntroCamera()
                                   ? 1
                                   : 0;
  // The second colour draws nothing: it is kept as it comes.
  for (int i = 0; i < 4; ++i) m_colourB[i] = colourB[i];
  float difference = 0.0f;
  for (int i = 0; i < 4; ++i) difference += (colourA[i] - m_colourA[i]) * (colourA[i] - m_colourA[i]);
  // A change of visibility alone has to get past this test, or the icon would stay shown or hidden
  // for as long as the colour is steady.
  if (!(difference > 0.0f) && visible == m_iconVisible) return;
  for (int i = 0; i < 4; ++i) m_colourA[i] = colourA[i];
  m_iconVisible = visible;
}

void PlayerGlowSceneComponent_c::Update(float /*dt*/) {
  if (m_icon != nullptr) {
    const qvl::TransformComponent_c* transform = GetTransform();
    const Vector3_s position = transform != nullptr ? transform->GetPosition() : Vector3_s{};
    const GameRenderView_c* view = GameRenderView_c::GetInstance();
    const float height = view != nullptr ? static_cast<float>(view->GetHeight()) : 0.0f;
    // The wanted pixel size follows the view's height, with 960 as the height at which it equals
    // m_size: a size of 30 at a height of 720 asks for 22.5 pixels. Without a view it is 0.
    m_icon->Place(add(position, m_offset), m_layoutGroup, m_size, height * m_size / 960.0f);
  }
  Render();
}

void PlayerGlowSceneComponent_c::Render() {
  if (m_kind == kNoIconKind) return;
  if (m_mesh == nullptr) {
    if (qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance())
      m_mesh = resources->CreateGeneratedMesh(nullptr);
    m_declaration = getOverlayVertexDeclaration();
    m_glowMaterial = findOverlayMaterial("PlayerGlow");
  }
  if (m_mesh == nullptr) return;
  m_mesh->Begin(true);
  m_mesh->SetVertexDeclaration(m_declaration, false);
  setOverlayMaterialStates(m_glowMaterial, kOverlayBlendAlpha, true, false);
  m_mesh->SetMaterial(m_glowMaterial);

  // The zoom range the input controller took from the top-down camera.
  const TopDownCameraController_c* topDown = liveTopDownController();
  const InputController_c* limits = InputController_c::Instance();
  const float closest = limits != nullptr ? limits->GetNearestZoom() : 150.0f;
  const float widest = limits != nullptr ? limits->GetFarthestZoom() : 1500.0f;
  // The 0 is never used as a zoom: without a controller the ring is skipped and the icon's scale
  // is 1.
  const float zoom = topDown != nullptr ? topDown->GetSoftenedDistance().GetCurrent() : 0.0f;
  if (topDown != nullptr) {
    const float f = glowRingAlpha(zoom, closest, widest);
    if (f > 0.0f) {
      // A size of 30 gives axes 26.25 long. The zoom's alpha f takes the place of the colour's own
      // alpha, while red, green and blue stay.
      const float h = m_size * 0.5f * 2.5f * 0.7f;
      const float colour[4] = {m_colourA[0], m_colourA[1], m_colourA[2], f};
      m_mesh->SetSortKey(kSortRing);
      drawOverlayQuad(*m_mesh, Vector3_s{0.0f, 2.0f, 0.0f}, Vector3_s{h, 0.0f, 0.0f},
                      Vector3_s{0.0f, 0.0f, h}, 0.0f, 0.0f, 1.0f, 1.0f, colour);
    }
  }

  if (m_iconMaterial != nullptr && m_iconVisible != 0) {
    float a = currentOverlayFade();
    if (a > 1.0f) a = 1.0f;
    m_mesh->SetSortKey(kSortIcon);
    setOverlayMaterialStates(m_iconMaterial, kOverlayBlendAlphaClearingAlpha, false, false);
    m_mesh->SetMaterial(m_iconMaterial);
    float colour[4];
    for (int i = 0; i < 4; ++i) colour[i] = m_colourA[i] * a;
    if (limits != nullptr && limits->GetOverlay().halfAlpha && colour[3] > 0.5f) colour[3] = 0.5f;
    const float e = topDown != nullptr ? glowIconScale(zoom, closest, widest) : 1.0f;
    float w = 0.0f, s = 1.0f;
    Vector3_s o{0.0f, 0.0f, 0.0f};
    if (m_icon != nullptr) m_icon->GetLayout(w, s, o);
    // The scale moves from the zoom's e to the layout's s as w rises: e = 0.9, s = 1.3 and w = 0.5
    // give 1.1. Without an icon component w stays 0 and e alone counts.
    const float eLaid = e + (s - e) * w;
    Vector3_s cameraUp{0.0f, 1.0f, 0.0f}, cameraRight{1.0f, 0.0f, 0.0f};
    if (const qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance()) {
      cameraUp = effects->GetCameraUp();
      cameraRight = effects->GetCameraRight();
    }
    // Laid flat (w = 0) the icon lies on the ground along the camera's
    // right and down as seen from above; laid out (w = 1) it faces the
    // camera. Either way it reads left to right and top to bottom on screen.
    const Vector3_s u = iconAxis(groundAxis(cameraRight), cameraRight, w);
    const Vector3_s v = iconAxis(groundAxis(scale(cameraUp, -1.0f)), scale(cameraUp, -1.0f), w);
    // The icon's offset grows with the zoom scale e, not with eLaid: -30 becomes -43.5 at 1.45.
    // The height of 4 keeps the icon above the ring, which lies at 2, and o adds the layout's
    // push.
    const Vector3_s centre = add(add(scale(m_offset, e), Vector3_s{0.0f, 4.0f, 0.0f}), o);
    const float half = m_size * eLaid * 0.5f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    // Kinds 13 to 19 take cells 0 to 6 of a 4 by 2 sheet; the other kinds show their whole
    // texture.
    if (m_kind >= kFirstDataCellKind && m_kind <= 19) sheetCell(m_kind - kFirstDataCellKind, 4, 2, u0, v0, u1, v1);
    drawOverlayQuad(*m_mesh, centre, scale(u, half), scale(v, half), u0, v0, u1, v1, colour);
  }
  m_mesh->End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}
