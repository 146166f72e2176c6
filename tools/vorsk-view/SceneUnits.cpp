#include "tools/vorsk-view/SceneUnits.h"

#include <cmath>
#include <cstring>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationBlendTree.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonComponent.h"
#include "engine/components/GameObject.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/CpuSkinInstance.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/SkinMesh.h"
#include "engine/graphics/StencilMesh.h"
#include "engine/graphics/StencilShadow.h"
#include "engine/graphics/StencilShadowResources.h"

namespace vorsk_view {

namespace {

// The soldier's levels of detail, finest first, with the level bits their
// items carry. A negative projected size gives level 3, so the coarsest
// mesh draws at levels 2 and 3.
constexpr const char* kMeshPaths[SceneUnits_c::kLevels] = {"Meshes/Units/soldier.qvlmesh",
                                                           "Meshes/Units/soldier_lod1.qvlmesh",
                                                           "Meshes/Units/soldier_lod2.qvlmesh"};
constexpr std::uint32_t kLevelBits[SceneUnits_c::kLevels] = {0x10000000u, 0x20000000u, 0xC0000000u};
// The sun's shadow map sees a soldier larger than the camera does, yet its
// blurred depth shows no more than the middle level's outline: the middle
// level casts the shadow at the finest two levels, the finest casts none.
constexpr std::uint32_t kCasterBits[SceneUnits_c::kLevels] = {0u, 0x30000000u, 0xC0000000u};
// The projected sizes at which a unit model goes down a level.
constexpr float kLodSizes[3] = {200.0f, 100.0f, 0.0f};
// The level that is skinned on the CPU and casts the stencil shadows: its
// silhouette needs no more detail, and it is skinned every frame.
constexpr int kShadowLevel = SceneUnits_c::kLevels - 1;
constexpr const char* kWalkClip = "Animations/Soldier/walk";
constexpr const char* kAimClip = "Animations/Soldier/aim_forward";
constexpr int kSoldiers = 10;
// The biped is 70 units tall; this makes it as tall as the arena's
// capsules.
constexpr float kScale = 2.4f;
constexpr float kLoopRadius = 50.0f;
constexpr float kTeamColours[2][3] = {{0.80f, 0.16f, 0.12f}, {0.12f, 0.28f, 0.85f}};
// The middle of each team's half, which the other team aims at.
constexpr float kTeamZ[2] = {-280.0f, 280.0f};

template <typename T>
T* addComponent(qvl::Object_c& object) {
  return static_cast<T*>(object.AddComponent(T::Pool_t::Instance().GetTypeId()));
}

// Places the transform at (x, 0, z), facing the heading (radians from +z
// towards +x), at the scale.
void place(qvl::TransformComponent_c& transform, float x, float z, float heading, float scale) {
  transform.SetPosition({x, 0.0f, z});
  transform.SetRotation({0.0f, std::sin(heading / 2.0f), 0.0f, std::cos(heading / 2.0f)});
  transform.SetScale({scale, scale, scale});
}

// Whether two skeletons name the same bones in the same order, so that one
// skeleton instance's bone palette skins meshes bound to either.
bool sameBones(const qvl::Skeleton_c& a, const qvl::Skeleton_c& b) {
  if (a.GetBoneCount() != b.GetBoneCount()) return false;
  for (int bone = 0; bone < a.GetBoneCount(); ++bone) {
    if (a.GetParentIndex(bone) != b.GetParentIndex(bone) ||
        std::strcmp(a.GetBoneName(bone), b.GetBoneName(bone)) != 0)
      return false;
  }
  return true;
}

}  // namespace

SceneUnits_c::SceneUnits_c(bool deferred, Framing_e framing)
    : ArenaStage_c(deferred), m_framing(framing) {}

SceneUnits_c::~SceneUnits_c() {
  // The shadow objects read the bodies' skeletons, which go with the scene's
  // objects.
  for (Soldier_s& soldier : m_soldiers) soldier.shadow.reset();
  // The effects take their object out of the render scene themselves.
  m_effects.reset();
  ClearStage();
  m_soldiers.clear();
  if (m_stencilResources) qvl::StencilShadowResources::Get().Release();
  qvl::releaseAndClear(m_aim);
  qvl::releaseAndClear(m_walk);
  for (qvl::SkinMesh_c*& mesh : m_meshes) qvl::releaseAndClear(mesh);
}

bool SceneUnits_c::LoadContent(std::string& error) {
  if (!LoadSoldiers(error)) return false;
  if (IsDeferred() && !AddStencilLight(error)) return false;
  if (!AddEffects(error) || !AddSlicedWall(error)) return false;
  FrameCamera();
  return true;
}

void SceneUnits_c::UpdateContent(float time, float dt) {
  MoveSoldiers(time, dt);
  m_effects->Update(time, GetCamera());
}

bool SceneUnits_c::LoadSoldiers(std::string& error) {
  for (int level = 0; level < kLevels; ++level) {
    qvl::SkinMesh_c*& mesh = m_meshes[static_cast<std::size_t>(level)];
    mesh = qvl::loadResource<qvl::SkinMesh_c>(kMeshPaths[level]);
    if (!mesh || !mesh->GetSkeleton()) {
      error = std::string("the skinned mesh ") + kMeshPaths[level] + " cannot be loaded";
      return false;
    }
    if (!sameBones(*mesh->GetSkeleton(), *m_meshes[0]->GetSkeleton())) {
      error = std::string("the skinned mesh ") + kMeshPaths[level] +
              " is bound to the bones of another skeleton than " + kMeshPaths[0];
      return false;
    }
  }
  qvl::Skeleton_c* bones = m_meshes[0]->GetSkeleton();
  qvl::AnimationSystem_c* animation = qvl::AnimationSystem_c::GetInstance();
  m_walk = animation ? animation->LoadAnimation(kWalkClip) : nullptr;
  m_aim = animation ? animation->LoadAnimation(kAimClip) : nullptr;
  if (!m_walk || !m_aim) {
    error = std::string("the clips ") + kWalkClip + " and " + kAimClip + " cannot be loaded";
    return false;
  }
  // Walking moves the lower body, aiming the upper body.
  bones->PartitionAnimation(m_walk, 0);
  bones->PartitionAnimation(m_aim, 1);
  const float duration = m_walk->GetDuration();
  const qvl::Vector3_s stride = m_walk->GetMotionTranslation(0.0f, duration);
  m_walkSpeed = duration > 0.0f
                    ? kScale * std::sqrt(stride.x * stride.x + stride.z * stride.z) / duration
                    : 0.0f;
  // Building the skinning program reorders the mesh's vertices, so it is
  // built before the soldiers copy the mesh's items.
  if (IsDeferred() && !m_meshes[kShadowLevel]->GetCpuSkinData()) {
    error = std::string("the mesh ") + kMeshPaths[kShadowLevel] + " cannot be skinned on the CPU";
    return false;
  }

  m_soldiers.resize(kSoldiers);
  for (int i = 0; i < kSoldiers; ++i) {
    Soldier_s& soldier = m_soldiers[static_cast<std::size_t>(i)];
    const int rank = i / 2;
    soldier.team = i % 2;
    const float step = 30.0f * static_cast<float>(rank % 2);
    soldier.centreX = -240.0f + 120.0f * static_cast<float>(rank) + 40.0f * soldier.team;
    soldier.centreZ = soldier.team == 0 ? -290.0f + step : 270.0f - step;
    soldier.turnRate = (rank % 2 ? -1.0f : 1.0f) * m_walkSpeed / kLoopRadius;
    soldier.startAngle = 1.3f * static_cast<float>(i);
    if (!AddSoldier(soldier, error)) return false;
    // Each one a little further into its stride.
    soldier.skeleton->Update(0.11f * static_cast<float>(i));
  }
  return true;
}

bool SceneUnits_c::AddSoldier(Soldier_s& soldier, std::string& error) {
  auto body = std::make_unique<qvl::GameObject_c>();
  auto* renderable = addComponent<qvl::RenderableComponent_c>(*body);
  auto* skeleton = addComponent<qvl::SkeletonComponent_c>(*body);
  body->InitialiseComponents();
  if (!renderable || !skeleton || !body->GetTransform()) {
    error = "a soldier's components cannot be made";
    return false;
  }
  skeleton->CreateInstance();
  auto* instance = static_cast<qvl::HavokSkeletonInstance_c*>(skeleton->GetInstance());
  if (!instance) {
    error = "a soldier's skeleton instance cannot be made";
    return false;
  }
  instance->BindSkeleton(m_meshes[0]->GetSkeleton());
  qvl::Vector_c<qvl::AnimationNode_c*> layers;
  layers.PushBack(instance->AddTrack(m_walk, 0.0f, true, true));
  layers.PushBack(instance->AddTrack(m_aim, 0.0f, true, false));
  qvl::AnimationBlendTree_c* root =
      instance->AddBlendTree(layers, qvl::AnimationBlendTree_c::SYNC_NONE, false);
  root->SetParameter(0.5f);
  instance->SetRoot(root);
  instance->SetLegIkEnabled(true);
  instance->m_legIkWeight = 1.0f;
  instance->m_bodyAimEnabled = true;
  instance->m_bodyAimWeight = 1.0f;
  soldier.skeleton = instance;

  // Every level's items share the renderable's constants, and with them the
  // one skeleton instance's bone palette.
  for (int level = 0; level < kLevels; ++level) {
    qvl::SkinMesh_c* mesh = m_meshes[static_cast<std::size_t>(level)];
    for (const qvl::DrawItem_c& item : mesh->GetDrawItems()) {
      const bool caster = (item.flags & qvl::Mesh_c::kFlagShadowCasters) != 0;
      const std::uint32_t bits = caster ? kCasterBits[level] : kLevelBits[level];
      if (bits != 0) renderable->AddDrawItem(item, true, bits);
    }
    body->HoldResource(mesh);
  }
  renderable->SetLodSizes(kLodSizes[0], kLodSizes[1], kLodSizes[2]);
  const float* colour = kTeamColours[soldier.team];
  for (qvl::DrawItem_c& item : renderable->GetDrawItems()) {
    if (!(item.flags & qvl::Mesh_c::kFlagShadowCasters) && item.material) {
      item.material->SetDiffuseColour(colour[0], colour[1], colour[2], 1.0f);
    }
  }
  renderable->SetSkeleton(skeleton);

  if (IsDeferred()) {
    qvl::SkinMesh_c* shadowMesh = m_meshes[kShadowLevel];
    soldier.shadow = std::make_unique<qvl::GameObject_c>();
    auto* follower = addComponent<qvl::RenderableComponent_c>(*soldier.shadow);
    auto* skin = addComponent<qvl::CpuSkinInstance_c>(*soldier.shadow);
    auto* stencil = addComponent<qvl::StencilMesh_c>(*soldier.shadow);
    soldier.shadow->InitialiseComponents();
    if (!follower || !skin || !stencil || !soldier.shadow->GetTransform() ||
        !stencil->BuildFromMesh(shadowMesh)) {
      error = "a soldier's stencil mesh cannot be made";
      return false;
    }
    skin->SetSkinData(shadowMesh->GetCpuSkinData());
    follower->SetSkeleton(skeleton);
  }
  soldier.body = body.get();
  qvl::GraphicsSystem_c::GetRenderScene()->AddObjectAutoId(body.release());
  return true;
}

bool SceneUnits_c::AddStencilLight(std::string& error) {
  m_stencilResources = true;
  if (!qvl::StencilShadowResources::Get().Load()) {
    error = "the stencil shadow shaders cannot be loaded";
    return false;
  }
  qvl::PointLight_c* light = AddPointLight(0.0f, 260.0f, 0.0f, 1.8f, 1.7f, 1.5f);
  qvl::Object_c* owner = light ? light->GetOwner() : nullptr;
  if (!owner || !addComponent<qvl::StencilShadow_c>(*owner)) {
    error = "the stencil shadows' light cannot be made";
    return false;
  }
  light->innerRadius = 200.0f;
  light->radius = 800.0f;
  light->falloffScale = 1.0f / (light->radius - light->innerRadius);
  return true;
}

void SceneUnits_c::MoveSoldiers(float time, float dt) {
  const qvl::CpuSkinData* skinData =
      IsDeferred() ? m_meshes[kShadowLevel]->GetCpuSkinData() : nullptr;
  const float invScale = skinData ? skinData->invScale : 0.0f;
  for (Soldier_s& soldier : m_soldiers) {
    const float angle = soldier.startAngle + soldier.turnRate * time;
    const float x = soldier.centreX + kLoopRadius * std::sin(angle);
    const float z = soldier.centreZ + kLoopRadius * std::cos(angle);
    // Along the loop, in the sense it is walked.
    const float sense = soldier.turnRate < 0.0f ? -1.0f : 1.0f;
    const float heading = std::atan2(sense * std::cos(angle), -sense * std::sin(angle));
    place(*soldier.body->GetTransform(), x, z, heading, kScale);
    if (soldier.shadow) place(*soldier.shadow->GetTransform(), x, z, heading, kScale * invScale);

    // The other team's half in the soldier's own frame.
    const float toX = -x;
    const float toZ = kTeamZ[1 - soldier.team] - z;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    soldier.skeleton->m_aimDirection = {toX * c - toZ * s, 0.0f, toX * s + toZ * c};
    soldier.skeleton->Update(dt);
    soldier.skeleton->UpdateBoneMatrices();
  }
}

}  // namespace vorsk_view
