/*
 * Draws the beacon of a trigger zone: a box mesh, and above it a camera-facing sign with a light
 * cone, or for a trip wire a box at one end and a dashed line between both ends. The constructor
 * loads the mesh and materials, SetUp fits the box to the zone, and Rebuild replaces the draw
 * items whenever the zone's rectangle changes. Update runs once a frame; it kills the effect when
 * the zone is gone and otherwise redraws the sign and cone, since they follow the camera. The box
 * transform is the shared anchor from which the points above the box are derived.
 */
#include "game/presentation/walls/ZoneBeaconEffect.h"

#include <cmath>

#include "engine/components/Object.h"
#include "engine/core/math/Aabb.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/components/ResourceSystem.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/overlays/WorldSpaceUIComponent.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/walls/SpawnRingEffect.h"
#include "game/presentation/walls/ZoneDisplayEffect.h"

namespace {

constexpr const char* kBoxMesh = "Meshes/WallPanels/ZonesBox01.qvlmesh";
constexpr std::uint32_t kAllLayers = 0xF0000000u;
constexpr std::uint32_t kGlowSortKey = 32767;
constexpr std::uint32_t kConeSortKey = 32766;
constexpr std::uint32_t kSignSortKey = 32768;
constexpr int kConeTriangles = 15;
constexpr float kConeRadius = 15.0f;
// The angle of one cone triangle in radians: 15 steps of it make a full turn, so it must change
// together with kConeTriangles.
constexpr float kConeStep = 0.41887903f;
constexpr float kSignSize = 16.0f;
constexpr std::int32_t kOnlineMatchSign = 6;
constexpr std::int32_t kOnlineMatch = 3;

qvl::Vector3_s add(const qvl::Vector3_s& a, const qvl::Vector3_s& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
qvl::Vector3_s scaled(const qvl::Vector3_s& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

}  // namespace

ZoneBeaconEffect_c::ZoneBeaconEffect_c(Trigger* trigger, std::uint8_t end) : m_trigger(trigger), m_end(end) {
  if (qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance()) m_box = resources->LoadMesh(kBoxMesh);
  if (m_box) {
    m_boxMin = m_box->GetBoundsMin();
    m_boxMax = m_box->GetBoundsMax();
  }
  m_declaration = getOverlayVertexDeclaration();
  m_glowLine = qvl::VisualEffects_c::FindMaterial("GlowLine");
  m_cone = qvl::VisualEffects_c::FindMaterial("TriggerCone");
  m_sign = qvl::VisualEffects_c::FindMaterial("TriggerSign");
  EffectMaterialStates_s glow;
  glow.depthWrites = 0;
  if (m_glowLine) applyEffectMaterialStates(*m_glowLine, glow);
  // Cone and sign both start from the glow's states, so neither writes depth; the sign copies glow
  // and not cone, and so does not take over the cone's colour mask.
  EffectMaterialStates_s cone = glow;
  cone.colourMask = 7;
  if (m_cone) applyEffectMaterialStates(*m_cone, cone);
  EffectMaterialStates_s sign = glow;
  sign.cull = 0;
  sign.alphaBlend = 1;
  sign.source = qvl::kBlendModeSrcAlpha;
  sign.dest = qvl::kBlendModeInvSrcAlpha;
  // Zero for the source and one for the destination keep the target's alpha as it was, while the
  // colours blend by the sign's alpha.
  sign.sourceAlpha = qvl::kBlendModeZero;
  sign.destAlpha = qvl::kBlendModeOne;
  if (m_sign) applyEffectMaterialStates(*m_sign, sign);
  if (m_trigger) {
    // Reads the trigger without asking isZoneAlive, so the caller must pass a living trigger or
    // null. The copied rectangle is what Update later compares with.
    m_trigger->computeRenderColours();
    m_rect = m_trigger->rect;
  }
}

ZoneBeaconEffect_c::~ZoneBeaconEffect_c() {
  // The extras go before the vertex declaration they were built with. The materials found by name
  // are not released here.
  m_extras.Unload();
  qvl::releaseAndClear(m_box);
  qvl::releaseAndClear(m_declaration);
}

void ZoneBeaconEffect_c::SetUp() {
  if (m_trigger && !m_trigger->tripWire) {
    qvl::RenderableComponent_c* renderable = GetRenderable();
    qvl::Object_c* owner = renderable ? renderable->GetOwner() : nullptr;
    const int iconType = WorldSpaceUIComponent_c::Pool().GetTypeId();
    if (owner && iconType >= 0) {
      // Uses the icon component the owner already has and adds one only when there is none. The
      // type id is checked before the cast because the cast itself checks nothing.
      qvl::Component_c* icon = owner->FindComponent(iconType);
      if (!icon) icon = owner->AddComponent(iconType);
      m_icon = icon && icon->GetTypeId() == iconType ? static_cast<WorldSpaceUIComponent_c*>(icon) : nullptr;
    }
    const float width = m_boxMax.x - m_boxMin.x, depth = m_boxMax.z - m_boxMin.z;
    // Zone size over mesh size: a mesh 10 wide in a zone 40 wide gives 4. A mesh without extent,
    // as when none was loaded, keeps 1 and avoids a division by zero.
    m_scaleX = width > 0.0f ? m_rect.width / width : 1.0f;
    m_scaleZ = depth > 0.0f ? m_rect.height / depth : 1.0f;
    // A zone much larger than the box keeps a small box and is drawn flat
    // as well.
    for (float* scale : {&m_scaleX, &m_scaleZ}) {
      // Each axis is judged alone, so a long narrow zone can have one axis reduced while the other
      // still fits; either one sets the flag.
      if (*scale > kLargestScale) {
        m_tooLarge = 1;
        *scale = kSmallestScale;
      }
    }
  }
  Rebuild();
  // Hidden until its first update says whether its zone is shown.
  setEffectVisible(*this, false);
}

qvl::Vector3_s ZoneBeaconEffect_c::BoxPoint(float up) const {
  qvl::TransformComponent_c& transform = const_cast<qvl::TransformComponent_c&>(m_boxTransform);
  const qvl::Matrix44_s& world = transform.GetWorldMatrix();
  // Row vectors: the point (0, up, 0) is the translation plus up times the
  // second row.
  return {world.m[3][0] + up * world.m[1][0], world.m[3][1] + up * world.m[1][1],
          world.m[3][2] + up * world.m[1][2]};
}

// At 1.75 box heights the point lies between the cone's tip at 1 and its rim at 2.
qvl::Vector3_s ZoneBeaconEffect_c::BeaconPoint() const { return BoxPoint(1.75f * (m_boxMax.y - m_boxMin.y)); }

void ZoneBeaconEffect_c::Rebuild() {
  qvl::RenderableComponent_c* renderable = GetRenderable();
  if (!renderable || !isZoneAlive(m_trigger)) return;
  const RectF& r = m_rect;
  qvl::Vector3_s position{r.x + r.width / 2.0f, 0.0f, r.y + r.height / 2.0f};
  // The height takes the mean of both ground scales: 2 and 4 give 3.
  qvl::Vector3_s scale{m_scaleX, (m_scaleX + m_scaleZ) / 2.0f, m_scaleZ};
  qvl::Vector3_s a{}, b{};
  if (m_trigger->tripWire) {
    const float bx = (m_boxMax.x - m_boxMin.x) * kTripwireScale, by = (m_boxMax.y - m_boxMin.y) * kTripwireScale;
    const float bz = (m_boxMax.z - m_boxMin.z) * kTripwireScale;
    // The wire runs along the longer side, with each end moved in by half a box so that the boxes
    // stay inside the zone. From 0 with a width of 100 and a box 4 wide, the ends are 2 and 98.
    if (r.height < r.width) {
      a = {r.x + bx / 2.0f, 0.0f, r.y + r.height / 2.0f};
      b = {r.x + r.width - bx / 2.0f, 0.0f, r.y + r.height / 2.0f};
    } else {
      a = {r.x + r.width / 2.0f, 0.0f, r.y + bz / 2.0f};
      b = {r.x + r.width / 2.0f, 0.0f, r.y + r.height - bz / 2.0f};
    }
    position = m_end == 0 ? b : a;
    scale = {kTripwireScale, kTripwireScale, kTripwireScale};
    // Raised only after position was taken from them: the boxes keep their origin at ground
    // height, while the line runs at half the height of a box.
    a.y = b.y = by / 2.0f;
  }
  m_boxTransform.SetPosition(position);
  m_boxTransform.SetScale(scale);

  // Clears the old extras along with the old box. The loop below touches every item on the
  // renderable, so the box has to be added first and the extras only after the loop.
  renderable->ClearDrawItems();
  if (m_box) {
    renderable->AddDrawItems(m_box->GetDrawItems(), false, kAllLayers);
    // The box's items are placed by the beacon's own transform; the extras
    // are drawn in world space.
    const qvl::Matrix44_s& world = m_boxTransform.GetWorldMatrix();
    for (qvl::DrawItem_c& item : renderable->GetDrawItems()) {
      item.transform = &m_boxTransform;
      qvl::Aabb_c box(item.boundsMin, item.boundsMax);
      box.Transform(world);
      item.boundsMin = box.m_min;
      item.boundsMax = box.m_max;
    }
  }
  if (m_trigger->tripWire) {
    // A trip wire has a beacon at each end; one of them draws the line, or it would be there
    // twice.
    if (m_end == 1) DrawTripwireLine(a, b);
    return;
  }
  DrawExtras();
}

void ZoneBeaconEffect_c::DrawTripwireLine(const qvl::Vector3_s& from, const qvl::Vector3_s& to) {
  m_extras.Begin(true);
  if (m_glowLine && m_declaration) {
    m_extras.SetMaterial(m_glowLine);
    m_extras.SetVertexDeclaration(m_declaration, false);
    m_extras.SetSortKey(kGlowSortKey);
    const float colour[4] = {kColour[0], kColour[1], kColour[2], 1.0f};
    drawDashedLine(m_extras, from, to, {0.0f, 1.0f, 0.0f}, colour, 2.0f, 0.0f, 0.0f, false, 0.0f, 0.0f, 1.0f, 1.0f);
  }
  m_extras.End(GetRenderable(), false, kAllLayers);
}

std::int32_t ZoneBeaconEffect_c::SignCell() const {
  const VorskManager* match = VorskManager::getInstance();
  // The missions carry no sign icons of their own: a campaign mission shows
  // the first cell as every other single-player match does.
  return match && match->getMatchType() == kOnlineMatch ? kOnlineMatchSign : 0;
}

void ZoneBeaconEffect_c::DrawExtras() {
  if (!m_trigger || m_trigger->tripWire) return;
  qvl::Vector3_s signPoint = BeaconPoint();
  float fade = 0.0f;
  m_signSize = kSignSize;
  if (m_icon) {
    float scale = 1.0f;
    qvl::Vector3_s offset{};
    // Without an icon the fade stays 0, the sign keeps its size of 16 and stands at the beacon
    // point. With one, the size moves from 16 towards 32 times the icon's scale: a fade of 0.5 at
    // scale 1 gives 24.
    m_icon->GetLayout(fade, scale, offset);
    m_signSize = kSignSize + (32.0f * scale - kSignSize) * fade;
    signPoint = add(signPoint, offset);
  }
  if (m_sign) {
    EffectMaterialStates_s depth;
    // As soon as the fade rises above 0 the sign is drawn without a depth test, so that walls in
    // front no longer hide it.
    depth.depthTest = fade <= 0.0f ? 1 : 0;
    applyEffectMaterialStates(*m_sign, depth);
  }
  m_extras.Begin(true);
  const qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance();
  if (effects && m_declaration && m_glowLine && m_cone && m_sign) {
    const float d = m_boxMax.y - m_boxMin.y;
    const qvl::Vector3_s top = BoxPoint(d), far = BoxPoint(2.0f * d);
    const qvl::Vector3_s forward = effects->GetCameraForward(), up = effects->GetCameraUp();
    const qvl::Vector3_s right = effects->GetCameraRight();
    const qvl::Vector3_s facing = scaled(forward, -1.0f);
    m_extras.SetVertexDeclaration(m_declaration, false);

    m_extras.SetMaterial(m_glowLine);
    m_extras.SetSortKey(kGlowSortKey);
    const float strip[4] = {kColour[0], kColour[1], kColour[2], 1.0f - fade};
    // The two strips run from the tip to 15 below and above the rim's centre, measured along the
    // camera's up direction. That 15 equals kConeRadius, so both must change together for the
    // strips to meet the cone's outline.
    drawDashedLine(m_extras, top, add(far, scaled(up, -15.0f)), facing, strip, 0.8f, 0.0f, 0.0f, false, 0.0f, 0.0f,
                   1.0f, 1.0f);
    drawDashedLine(m_extras, top, add(far, scaled(up, 15.0f)), facing, strip, 0.8f, 0.0f, 0.0f, false, 0.0f, 0.0f,
                   1.0f, 1.0f);

    m_extras.SetMaterial(m_cone);
    m_extras.SetSortKey(kConeSortKey);
    // Triangles share no vertices, hence 45 vertices and 45 indices. The tip carries the alpha and
    // the rim has none, so the cone fades out towards its wide end.
    if (auto* v = static_cast<OverlayVertex_s*>(m_extras.Allocate(3 * kConeTriangles, 3 * kConeTriangles))) {
      qvl::Vector4_s bounds[2] = {{far.x - kConeRadius, top.y, far.z - kConeRadius, 1.0f},
                                  {far.x + kConeRadius, far.y, far.z + kConeRadius, 1.0f}};
      for (int k = 0; k < kConeTriangles; ++k) {
        const float a0 = static_cast<float>(k) * kConeStep, a1 = static_cast<float>(k + 1) * kConeStep;
        const qvl::Vector3_s points[3] = {top,
                                          {far.x + kConeRadius * std::cos(a0), far.y, far.z + kConeRadius * std::sin(a0)},
                                          {far.x + kConeRadius * std::cos(a1), far.y, far.z + kConeRadius * std::sin(a1)}};
        for (int i = 0; i < 3; ++i) {
          OverlayVertex_s& vertex = v[3 * k + i];
          vertex = {{points[i].x, points[i].y, points[i].z},
                    {0.0f, 0.0f},
                    {kColour[0], kColour[1], kColour[2], i == 0 ? 1.0f - fade : 0.0f}};
        }
        m_extras.AddTriangleIndices(3 * k, 3 * k + 1, 3 * k + 2);
      }
      m_extras.AddBoundsPoints(bounds, 2);
    }

    m_extras.SetMaterial(m_sign);
    m_extras.SetSortKey(kSignSortKey);
    if (auto* v = static_cast<OverlayVertex_s*>(m_extras.Allocate(4, 6))) {
      const std::int32_t cell = SignCell();
      // The sign texture has two columns and four rows, counted row by row. Cell 6 is column 0 of
      // row 3, so u runs from 0 to 0.5 and v from 0.75 to 1.
      const float u0 = static_cast<float>(cell % 2) / 2.0f, v0 = static_cast<float>(cell / 2) / 4.0f;
      const float half = m_signSize / 2.0f;
      // Corners and texture coordinates share one order, starting at the lower left; v grows
      // downwards, so the lower corners get v0 + 0.25. Building them from the camera's right and
      // up keeps the sign facing the viewer.
      const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
      const float uv[4][2] = {{u0, v0 + 0.25f}, {u0, v0}, {u0 + 0.5f, v0}, {u0 + 0.5f, v0 + 0.25f}};
      qvl::Vector4_s bounds[4];
      for (int i = 0; i < 4; ++i) {
        const qvl::Vector3_s p =
            add(signPoint, add(scaled(right, corners[i][0] * half), scaled(up, corners[i][1] * half)));
        v[i] = {{p.x, p.y, p.z}, {uv[i][0], uv[i][1]}, {1.0f, 1.0f, 1.0f, 1.0f}};
        bounds[i] = {p.x, p.y, p.z, 1.0f};
      }
      m_extras.AddQuadIndices(0, 1, 2, 3);
      m_extras.AddBoundsPoints(bounds, 4);
    }
  }
  m_extras.End(GetRenderable(), false, kAllLayers);
}

void ZoneBeaconEffect_c::SpawnRings() const {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (!view) return;
  const qvl::Vector3_s& position = m_boxTransform.GetPosition();
  const qvl::Vector3_s centre{position.x, 0.0f, position.z};
  const float colour[4] = {kColour[0], kColour[1], kColour[2], 1.0f};
  // Two rings at the same spot on the ground, one for each value of firstLook. The handle is
  // local, so the beacon keeps no hold on them.
  for (bool firstLook : {false, true}) {
    qvl::VfxHandle_c ring;
    view->SpawnEffect(ring, new SpawnRingEffect_c(centre, -1.0f, colour, firstLook), kEffectLayer);
  }
}

void ZoneBeaconEffect_c::Update(float /*dt*/) {
  // Has to come before anything that reads the trigger, since the zone can end while its beacon
  // still runs.
  if (IsReleased() || !isZoneAlive(m_trigger)) {
    Kill();
    return;
  }
  const RectF& now = m_trigger->rect;
  // An exact comparison is enough because m_rect is a plain copy: any difference means that the
  // zone was moved or resized.
  if (now.x != m_rect.x || now.y != m_rect.y || now.width != m_rect.width || now.height != m_rect.height) {
    m_rect = now;
    Rebuild();
  }
  if (m_icon) {
    const GameRenderView_c* view = GameRenderView_c::GetInstance();
    const float height = view ? static_cast<float>(view->GetHeight()) : 0.0f;
    // Placed before DrawExtras, which asks the icon for its layout, so the sign follows this
    // frame's beacon point. The last argument is a thirtieth of the view's height: 36 for 1080
    // lines, and 0 without a view.
    m_icon->Place(BeaconPoint(), -1, kSignSize, height / 30.0f);
  }
  DrawExtras();
  const bool shown = isZoneShown(*m_trigger);
  // Rings mark both changes, when the zone appears and when it disappears; while the state stays
  // the same none are spawned.
  if (static_cast<std::uint8_t>(shown) != m_lastShown) {
    m_lastShown = static_cast<std::uint8_t>(shown);
    SpawnRings();
  }
  setEffectVisible(*this, shown);
}
