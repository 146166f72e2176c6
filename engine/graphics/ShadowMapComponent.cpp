/*
 * Draws a light's shadow casters into a texture and gives the scene pass the matrix and filter
 * values to read it. Bits in the component's flags carry the pending work: a moved transform or
 * new bounds raises them, and Render runs ReAim, FitProjection and BuildMatrices in that order,
 * since each reads what the one before wrote. CreateTargets has to succeed before Render does
 * anything, and FitToView supplies the bounds and camera frustum the fit is made from.
 * BindForScene comes after Render, because Render unbinds the map's texture stage before it draws.
 */
#include "engine/graphics/ShadowMapComponent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/components/Object.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/math/AffineMath.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/ViewComponent.h"

namespace qvl {

namespace {

constexpr const char* kSettingsPath = "Graphics/Shadows";
constexpr float kLn2 = 0.6931472f;
// The bleed bias b is sent as 1 / (1 - b): a b of 1 or more is taken as
// this.
constexpr float kMaxBleedBias = 0.99f;
// A matrix of 16 floats and a bias held in four more: (16 + 4) * 4 = 80 bytes.
constexpr std::int32_t kCasterBlockBytes = 80;
constexpr std::int32_t kShadowStage = 7;
// FitProjection rounds the fitted box and its offsets to these steps, so that a small camera move
// gives the same projection and shadow edges do not crawl.
constexpr float kSnapUnits = 32.0f;
constexpr float kSizeTexels = 64.0f;
constexpr float kDepthStep = 1.0f / 512.0f;
constexpr float kDepthOffsetStep = 1.0f / 32768.0f;

// Inside out, so that the first grow sets both corners to its point; until then isEmpty is true.
const Aabb_c kEmptyBox({1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f});

bool isEmpty(const Aabb_c& box) {
  return box.m_min.x > box.m_max.x || box.m_min.y > box.m_max.y || box.m_min.z > box.m_max.z;
}

void grow(Aabb_c& box, const Vector3_s& point) {
  box.m_min = vectorMin(box.m_min, point);
  box.m_max = vectorMax(box.m_max, point);
}

// Drops w without dividing by it, which holds for orthographic matrices, where w stays 1.
Vector3_s project(const Vector3_s& point, const Matrix44_s& m) {
  const Vector4_s p = transformPoint4(point, m);
  return {p.x, p.y, p.z};
}

float planeDistance(const Vector4_s& plane, const Vector3_s& p) {
  return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w;
}

// Clips a convex polygon against planes that keep the points at a distance
// of 0 or less. Each scratch buffer has room for capacity vertices; a
// rounding error that would emit more drops the surplus. The vertex count
// left, possibly 0, with the vertices in scratchA.
std::int32_t clipPolygon(const Vector3_s* polygon, std::int32_t count, const Vector4_s* planes,
                         std::int32_t planeCount, Vector3_s* scratchA, Vector3_s* scratchB,
                         std::int32_t capacity) {
  count = std::min(count, capacity);
  std::memcpy(static_cast<void*>(scratchA), polygon, sizeof(Vector3_s) * count);
  Vector3_s* in = scratchA;
  Vector3_s* out = scratchB;
  for (std::int32_t p = 0; p < planeCount && count > 0; ++p) {
    std::int32_t written = 0;
    for (std::int32_t i = 0; i < count && written < capacity; ++i) {
      const Vector3_s& current = in[i];
      const Vector3_s& next = in[(i + 1) % count];
      const float dc = planeDistance(planes[p], current);
      const float dn = planeDistance(planes[p], next);
      // The edge crosses the plane, so the meeting point is added. The two distances lie on
      // different sides, so dc - dn is not 0; dc = 3 and dn = -1 give t = 0.75.
      if ((dc <= 0.0f) != (dn <= 0.0f)) {
        const float t = dc / (dc - dn);
        out[written++] = {current.x + (next.x - current.x) * t,
                          current.y + (next.y - current.y) * t,
                          current.z + (next.z - current.z) * t};
      }
      // The end of an edge is written after its crossing, which keeps the vertices in order around
      // the polygon. Its start is left to the edge that ends there.
      if (dn <= 0.0f && written < capacity) out[written++] = next;
    }
    count = written;
    std::swap(in, out);
  }
  // After an odd number of planes the result lies in scratchB, while the caller reads scratchA.
  if (in != scratchA) std::memcpy(static_cast<void*>(scratchA), in, sizeof(Vector3_s) * count);
  return count;
}

float roundUp(float value, float step) {
  return std::ceil(value / step) * step;
}

// Rounds towards negative infinity, not towards 0: -5 with a step of 32 gives -32.
float roundDown(float value, float step) {
  return std::floor(value / step) * step;
}

// The matrices keep their translation in row 3. Transposed, its x lands in out[3], so each group
// of four floats yields one output coordinate as a dot product with the position.
void writeTransposed(float* out, const Matrix44_s& m) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) out[row * 4 + column] = m.m[column][row];
  }
}

}  // namespace

ShadowMapComponent_c::ShadowMapComponent_c() {
  // With all update bits raised, the first Render aims, fits and builds without waiting for a
  // change.
  Component_c::AddFlags(kUpdateFlags);
  m_blur.SetPixelShader("Shaders/ps_GaussianBlurDepth.hlsl");
  InitCasterLayout(m_casterLayout);
}

void ShadowMapComponent_c::InitCasterLayout(ConstantBufferLayout_c& layout) {
  // The two positions lie 16 apart, the number of floats in the matrix, because the bias follows
  // it directly in the block Render fills.
  const ConstantBufferEntry_s entries[] = {
      {160, kConstantFloat4x4, 1, HashedName_c("shadowCasterMatrix")},
      {176, kConstantFloat4, 1, HashedName_c("shadowDepthBias")}};
  layout.Init(4, entries, 2, true);
}

ShadowMapComponent_c::~ShadowMapComponent_c() {
  ReleaseTargets();
}

// Either component may be missing. Without the view, ReAim and BuildMatrices return at once and
// FitProjection falls back to a default matrix.
void ShadowMapComponent_c::Attach() {
  if (Object_c* owner = GetOwner()) {
    m_transform = static_cast<TransformComponent_c*>(
        owner->FindComponent(TransformComponent_c::Pool_t::Instance().GetTypeId()));
    m_view = static_cast<ViewComponent_c*>(
        owner->FindComponent(ViewComponent_c::Pool_t::Instance().GetTypeId()));
    if (m_transform) m_transform->AddDependent(this);
  }
  // The defaults equal the fallbacks given to Setting and the one in ShadowsEnabled, so shadows
  // look the same without a config system. Change both places together.
  if (ConfigSystem_c* config = ConfigSystem_c::GetInstance()) {
    m_enable = config->GetBool("Enable", kSettingsPath, true, true, true);
    m_depthBias = config->GetFloat("DepthBias", kSettingsPath, 2.0f, true, true);
    m_blurRadius = config->GetFloat("Blur", kSettingsPath, 1.0f, true, true);
    m_hardness = config->GetFloat("Hardness", kSettingsPath, 128.0f, true, true);
    m_bleedBias = config->GetFloat("BleedBias", kSettingsPath, 0.5f, true, true);
  }
}

void ShadowMapComponent_c::AddFlags(std::uint32_t bits) {
  Component_c::AddFlags(bits);
  // A turned light invalidates the aim, and with it the fit and the product built from them. The
  // base version is called so that the bits do not pass through this override again.
  if (bits & kFlagTransformChanged) Component_c::AddFlags(kRefit | kRebuild | kReAim);
}

float ShadowMapComponent_c::Setting(const ConfigVar_c* variable, float fallback) const {
  return variable ? variable->GetFloat() : fallback;
}

bool ShadowMapComponent_c::ShadowsEnabled() const {
  return m_enable ? m_enable->GetBool() : true;
}

bool ShadowMapComponent_c::CreateTargets(std::int32_t width, std::int32_t height,
                                         std::int32_t mode) {
  // Dropping the old set first lets this be called again for another size or mode.
  ReleaseTargets();
  m_mode = mode;
  m_created = true;
  m_singleMap = true;
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory) return false;
  std::int32_t format = kFormatNone;
  if (factory->IsTextureFormatSupported(kFormatL16, true)) {
    format = kFormatL16;
  } else if (factory->IsTextureFormatSupported(kFormatR32F, true)) {
    format = kFormatR32F;
  } else {
    return false;
  }
  m_depthStencil = factory->CreateDepthStencilSurface(nullptr);
  m_spareDepthStencil = factory->CreateDepthStencilSurface(nullptr);
  // The blurred mode needs a third region because BlurTwoPass is handed three.
  const std::int32_t regions = mode == kModeBlurred ? 3 : 2;
  if (!m_mapTargets.CreateTargets("ShadowMap", width, height, regions, format, 0, true)) {
    ReleaseTargets();
    return false;
  }
  // The depth surface takes its size from the target actually made, not from the arguments,
  // because Render binds the two together.
  const RenderTarget_c* first = m_mapTargets.GetRegion(0).target;
  if (!m_depthStencil ||
      !m_depthStencil->Create(first->GetWidth(), first->GetHeight(), kFormatD16, 0)) {
    ReleaseTargets();
    return false;
  }
  const RenderTargetRegion_s& last = m_mapTargets.GetRegion(regions - 1);
  m_textureMatrix = Matrix44_s();
  // Maps clip space to the last region's part of its texture. With a region covering 0 to 1, u = x
  // / 2 + 1/2 and v = -y / 2 + 1/2, so y = 1 at the top of the map gives v = 0.
  m_textureMatrix.m[0][0] = (last.uvRight - last.uvLeft) / 2.0f;
  m_textureMatrix.m[1][1] = -(last.uvBottom - last.uvTop) / 2.0f;
  m_textureMatrix.m[3][0] = (last.uvLeft + last.uvRight) / 2.0f;
  m_textureMatrix.m[3][1] = (last.uvTop + last.uvBottom) / 2.0f;
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    m_clearMaterial = resources->GetMaterial("Graphics/shadowClearMaterial");
  }
  m_clearDeclaration = factory->FindVertexDeclaration("+Position2TexCoord");
  m_clearQuad[0] = {-1.0f, 1.0f, 0.0f, 0.0f};
  m_clearQuad[1] = {1.0f, 1.0f, 1.0f, 0.0f};
  m_clearQuad[2] = {1.0f, -1.0f, 1.0f, 1.0f};
  m_clearQuad[3] = {-1.0f, -1.0f, 0.0f, 1.0f};
  // Raised last, so that Render starts using the set when all of it exists.
  m_targetsReady = true;
  return true;
}

// Each pointer is nulled after its release, so OnDestroy, the destructor and a failing
// CreateTargets can all come through here, in any order.
void ShadowMapComponent_c::ReleaseTargets() {
  m_targetsReady = false;
  m_mapTargets.Clear();
  for (DepthStencilSurface_c** surface : {&m_depthStencil, &m_spareDepthStencil}) {
    if (*surface) (*surface)->Release();
    *surface = nullptr;
  }
  if (m_clearMaterial) m_clearMaterial->Release();
  m_clearMaterial = nullptr;
  if (m_clearDeclaration) m_clearDeclaration->Release();
  m_clearDeclaration = nullptr;
}

bool ShadowMapComponent_c::SetBounds(const Aabb_c& box) {
  if (!box.Differs(m_bounds)) return false;
  m_bounds = box;
  // kRebuild is not needed here, because FitProjection raises it whenever it handles kRefit.
  Component_c::AddFlags(kRefit | kBoundsValid | kReAim);
  return true;
}

void ShadowMapComponent_c::FitToView(ViewComponent_c* camera) {
  RenderScene_c* scene = GraphicsSystem_c::GetRenderScene();
  if (!camera || !scene) return;
  Aabb_c world = scene->GetWorldBounds();
  world.Transform(expandAffineToMatrix44(camera->GetView()));
  const float nearPlane = camera->GetNearPlane();
  const float farPlane = camera->GetFarPlane();
  // The far plane is pulled in to the deepest point of the world in view space, so empty distance
  // does not stretch the fit: a far plane of 1000 and a world ending at 300 give 300. A far plane
  // of 0 or less counts as unset.
  camera->SetClipPlanes(nearPlane,
                        farPlane > 0.0f ? std::min(farPlane, world.m_max.z) : world.m_max.z);
  m_cameraFrustum = camera->GetFrustum();
  // The camera is borrowed for the frustum alone, so its own planes have to be put back.
  camera->SetClipPlanes(nearPlane, farPlane);
  SetBounds(scene->GetShadowBounds());
}

// Reads m_view without a check, so callers test it first. The result includes the turn ReAim adds
// to m_lightView.
Matrix44_s ShadowMapComponent_c::LightViewProjection() const {
  return multiplyMatrix44(m_lightView, m_view->GetProjection());
}

void ShadowMapComponent_c::ReAim() {
  if (!m_view || !(GetFlags() & kReAim)) return;
  // Starts from the untouched camera view, so that the angle is measured without the turn of an
  // earlier call.
  m_lightView = expandAffineToMatrix44(m_view->GetView());
  const Matrix44_s vp = LightViewProjection();
  const Vector3_s a = project(m_bounds.GetCorner(0), vp);
  const Vector3_s b = project(m_bounds.GetCorner(4), vp);
  const float angle = std::atan2(b.y - a.y, b.x - a.x);
  // A turn about the viewing axis by -angle lays the bounds' x edge along
  // the map's x axis.
  Matrix44_s turn;
  // An edge that projects to the direction (1, 1) gives an angle of 45 degrees, and this turn
  // takes it to (1.41, 0). The box around the bounds then wastes less of the map.
  turn.m[0][0] = std::cos(-angle);
  turn.m[0][1] = std::sin(-angle);
  turn.m[1][0] = -std::sin(-angle);
  turn.m[1][1] = std::cos(-angle);
  m_lightView = multiplyMatrix44(m_lightView, turn);
  ClearFlags(kReAim);
}

void ShadowMapComponent_c::FitProjection() {
  if (!(GetFlags() & kRefit)) return;
  ClearFlags(kRefit);
  // Raised before the early returns below, because the light view may have changed even when the
  // fitted projection stays.
  Component_c::AddFlags(kRebuild);
  if (!(GetFlags() & kBoundsValid) || !m_view) {
    m_fittedProjection = Matrix44_s();
    return;
  }
  const Matrix44_s vp = LightViewProjection();
  Aabb_c box = kEmptyBox;
  for (int i = 0; i < 8; ++i) grow(box, project(m_bounds.GetCorner(i), vp));
  if (m_singleMap) {
    // The near depth of the whole bounds is kept, since a caster outside the camera's view can
    // still throw its shadow into it from nearer the light.
    const float z0 = box.m_min.z;
    box = kEmptyBox;
    Vector4_s planes[Frustum_c::PLANE_COUNT];
    for (int p = 0; p < Frustum_c::PLANE_COUNT; ++p) {
      const Vector4_s& plane = m_cameraFrustum.GetPlane(p);
      // Negated because clipPolygon keeps the side at a distance of 0 or less.
      planes[p] = {-plane.x, -plane.y, -plane.z, -plane.w};
    }
    // Cutting a convex polygon by a plane adds at most one vertex, so four corners and one more
    // for each plane are enough.
    constexpr std::int32_t kRoom = 4 + Frustum_c::PLANE_COUNT;
    Vector3_s face[4], scratchA[kRoom], scratchB[kRoom];
    for (int f = 0; f < 6; ++f) {
      m_bounds.GetFaceCorners(f, face);
      const std::int32_t kept =
          clipPolygon(face, 4, planes, Frustum_c::PLANE_COUNT, scratchA, scratchB, kRoom);
      for (std::int32_t i = 0; i < kept; ++i) grow(box, project(scratchA[i], vp));
    }
    // Nothing of the bounds is in view: the previous projection stays.
    if (isEmpty(box)) return;
    box.m_min.z = std::min(box.m_min.z, z0);
    box.m_max = vectorMax(box.m_max, box.m_min);
  }
  const std::int32_t mapWidth = GetMapWidth();
  // Clip space is 2 wide, so a map of 1024 texels gives 2 / 1024 for each. Without a map this is
  // 0, which turns off the texel rounding below.
  const float texel = mapWidth > 0 ? 2.0f / static_cast<float>(mapWidth) : 0.0f;
  if (m_singleMap) {
    // Rounds outwards so that nothing fitted is cut off: x from 5 to 70 becomes 0 to 96.
    box.m_min = {roundDown(box.m_min.x, kSnapUnits), roundDown(box.m_min.y, kSnapUnits),
                 roundDown(box.m_min.z, kSnapUnits)};
    box.m_max = {roundUp(box.m_max.x, kSnapUnits), roundUp(box.m_max.y, kSnapUnits),
                 roundUp(box.m_max.z, kSnapUnits)};
  }
  Vector3_s size{box.m_max.x - box.m_min.x, box.m_max.y - box.m_min.y,
                 box.m_max.z - box.m_min.z};
  if (m_singleMap && texel > 0.0f) {
    // Sizes in whole steps keep the scale constant while the view drifts. At 1024 texels the step
    // is 64 * 2 / 1024 = 0.125.
    size.x = roundUp(size.x, kSizeTexels * texel);
    size.y = roundUp(size.y, kSizeTexels * texel);
    size.z = roundUp(size.z, kDepthStep);
  }
  // A box without extent has no projection: the previous one stays.
  if (!(size.x > 0.0f) || !(size.y > 0.0f) || !(size.z > 0.0f)) return;
  const float cx = (box.m_min.x + box.m_max.x) / 2.0f;
  const float cy = (box.m_min.y + box.m_max.y) / 2.0f;
  Matrix44_s fitted;
  // Takes the box to -1 to 1 in x and y and 0 to 1 in z. For x from 0 to 96 the scale is 2 / 96
  // and the offset -48 * 2 / 96 = -1, so 0 goes to -1 and 96 to 1.
  fitted.m[0][0] = 2.0f / size.x;
  fitted.m[1][1] = 2.0f / size.y;
  fitted.m[2][2] = 1.0f / size.z;
  fitted.m[3][0] = -cx * 2.0f / size.x;
  fitted.m[3][1] = -cy * 2.0f / size.y;
  fitted.m[3][2] = -box.m_min.z / size.z;
  const float depthRange = m_view->GetFarPlane() - m_view->GetNearPlane();
  // The map depth that one unit of distance along the light covers, by which Render scales the
  // bias setting. A range of 100 and a size of 64 give 1 / 6400, so a bias of 2 becomes 0.0003125.
  m_depthScale = depthRange != 0.0f ? (1.0f / size.z) / depthRange : 0.0f;
  if (m_singleMap) {
    if (texel > 0.0f) {
      // Moves the projection by whole texels, so that a standing object covers the same texels
      // from one frame to the next.
      fitted.m[3][0] = roundDown(fitted.m[3][0], texel);
      fitted.m[3][1] = roundDown(fitted.m[3][1], texel);
    }
    fitted.m[3][2] = roundDown(fitted.m[3][2], kDepthOffsetStep);
  }
  m_fittedProjection = fitted;
}

void ShadowMapComponent_c::BuildMatrices() {
  if (!m_view || !(GetFlags() & kRebuild)) return;
  // The fitted projection comes last because its box was measured in the space of
  // LightViewProjection. The frustum is taken from the product, so culling matches what is drawn.
  m_shadowViewProjection = multiplyMatrix44(LightViewProjection(), m_fittedProjection);
  m_shadowFrustum = Frustum_c::Build(m_shadowViewProjection);
  ClearFlags(kRebuild);
  Component_c::AddFlags(kStaticChanged | kMatricesValid);
}

void ShadowMapComponent_c::Render(bool beginFrame) {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  RenderScene_c* scene = GraphicsSystem_c::GetRenderScene();
  if (!render || !m_targetsReady) return;
  // The map may still be bound from the previous scene pass, and a texture must not be read while
  // it is drawn into.
  render->BindTexture(kShadowStage, nullptr);
  m_blur.SetRadius(Setting(m_blurRadius, 1.0f));
  // FitToView stores a new camera frustum without raising a flag when the bounds stay the same, so
  // a single map is refitted on each call.
  if (m_singleMap) Component_c::AddFlags(kRefit);
  if (GetFlags() & kUpdateFlags) {
    ReAim();
    FitProjection();
    BuildMatrices();
  }
  // Tested after the update, so the matrices stay current while shadows are switched off.
  if (!ShadowsEnabled() || !(GetFlags() & kMatricesValid)) return;
  const float bias = m_depthScale * Setting(m_depthBias, 2.0f);
  if (LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager()) {
    lighting->SetShadowDepthBias(bias);
  }
  float block[kCasterBlockBytes / 4];
  writeTransposed(block, m_shadowViewProjection);
  // The bias fills all four components of its constant.
  for (int i = 16; i < 20; ++i) block[i] = bias;
  const RenderTargetRegion_s& first = m_mapTargets.GetRegion(0);
  render->BindRenderTarget(0, first.target);
  render->BindDepthStencil(m_depthStencil);
  render->BeginScene(beginFrame);
  render->PushMarker("Dynamic Shadow Map");
  render->SetViewport(0, first.target->GetWidth(), 0, first.target->GetHeight(), 0.0f, 1.0f);
  first.Bind(0);
  ClearMap();
  // Culls with the light's frustum, not the camera's, and has to come before DrawVisible.
  if (scene) {
    scene->Cull(m_shadowFrustum, m_shadowViewProjection, RenderScene_c::kPassMaskShadowCasters);
  }
  // Recorded once, after the clear and before the casters that read it.
  render->UploadVertexConstants(m_casterLayout, block, kCasterBlockBytes);
  render->UploadViewConstants();
  if (scene) scene->DrawVisible();
  render->PopMarker();
  render->EndScene(false);
  if (m_mode == kModeBlurred) {
    // The blur draws over whole regions and needs no depth. Depth testing and writing are not
    // turned back on here, so a later pass sets what it needs.
    render->SetZEnable(false);
    render->SetZWrites(false);
    render->BindDepthStencil(nullptr);
    render->BeginScene(false);
    // Region 0 holds the casters just drawn, and region 2 is the one BindForScene binds in this
    // mode.
    m_blur.BlurTwoPass(m_mapTargets.GetRegion(0), m_mapTargets.GetRegion(1),
                       m_mapTargets.GetRegion(2));
    render->EndScene(false);
    render->SetScissorEnable(false);
  }
}

void ShadowMapComponent_c::BindForScene() const {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render || m_mapTargets.GetRegionCount() == 0) return;
  const RenderTargetRegion_s& last = m_mapTargets.GetRegion(m_mapTargets.GetRegionCount() - 1);
  render->BindTexture(kShadowStage, last.GetTexture());
  render->SetTextureFilteringModes(kShadowStage, kFilterLinear, kFilterLinear, kFilterNone);
  // Clamping keeps lookups beyond the map from wrapping round to its other side.
  render->SetTextureAddressingModes(kShadowStage, kAddressClamp, kAddressClamp, kAddressClamp);
}

// Draws the quad CreateTargets set up, so it has to run with the map bound and before the casters.
void ShadowMapComponent_c::ClearMap() const {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render || !m_clearMaterial || !m_clearDeclaration) return;
  m_clearMaterial->Bind(0);
  render->BindVertexDeclaration(m_clearDeclaration);
  render->DrawUserPrimitives(kPrimTypeTriangleFan, 4, m_clearQuad);
}

Matrix44_s ShadowMapComponent_c::GetShadowMatrix() const {
  return multiplyMatrix44(m_shadowViewProjection, m_textureMatrix);
}

void ShadowMapComponent_c::GetShadowFilterValues(float& exponent, float& bleedBias) const {
  exponent = Setting(m_hardness, 128.0f) / kLn2;
  const float bias = Setting(m_bleedBias, 0.5f);
  // A bias below 1 passes unchanged, so 0.995 still gives a factor of 200, while 1.2 is taken as
  // 0.99 and gives 100.
  bleedBias = bias < 1.0f ? bias : kMaxBleedBias;
}

std::int32_t ShadowMapComponent_c::GetMapWidth() const {
  // The 0 for a missing map keeps FitProjection from dividing by the width.
  if (m_mapTargets.GetRegionCount() == 0 || !m_mapTargets.GetRegion(0).target) return 0;
  return m_mapTargets.GetRegion(0).target->GetWidth();
}

}  // namespace qvl
