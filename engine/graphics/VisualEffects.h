// qvl::VisualEffects_c: the engine system that runs the game's visual
// effects. It owns the effect memory (a block allocator and a scratch
// buffer in one region reserved at creation; the allocator fills its blocks
// on first use), the lists through which effects
// are ticked (list 0 with the frame time, list 2 with game-time steps), the
// list of started effects, the named effect materials, the camera basis
// effects face the viewer with, the effects' vertex format and the one
// builder of generated meshes.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/math/MathTypes.h"
#include "engine/core/thread/EngineSystem.h"
#include "engine/graphics/GeneratedSegmentBuilder.h"
#include "engine/graphics/VfxBlockAllocator.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VfxList.h"
#include "engine/graphics/VfxMap.h"
#include "engine/graphics/VfxScratchBuffer.h"

namespace qvl {

class Allocator_c;
class Material_c;
class RgbaImage_c;
class VertexDeclaration_c;

// One effect material, holding one reference to it.
class VfxMaterialNode_c : public VfxListNode_c {
 public:
  explicit VfxMaterialNode_c(Material_c* material);
  ~VfxMaterialNode_c() override;
  Material_c* GetMaterial() const { return m_material; }

 private:
  Material_c* m_material;
};

// One effect image, owned by the node.
class VfxImageNode_c : public VfxListNode_c {
 public:
  explicit VfxImageNode_c(RgbaImage_c* image) : m_image(image) {}
  ~VfxImageNode_c() override;
  RgbaImage_c* GetImage() const { return m_image; }

 private:
  RgbaImage_c* m_image;
};

class VisualEffects_c : public TEngineSystem_c<VisualEffects_c> {
 public:
  static constexpr int kLinkageLists = 5;
  // The block area is capped so that its blocks keep 16-bit indices.
  static constexpr std::uint32_t kMaxBlockBytes = 0x7FFF80;
  static constexpr std::uint32_t kBlockShift = 7;

  ~VisualEffects_c() override;

  // Once per frame: ends the generated meshes' frame, merges free effect
  // memory, ticks list 0 (not for steps
  // of 0.0001 s or less), deletes the dead effects and flips the scratch.
  void Update(float dt) override;
  // The game time of the frame: a step forward ticks list 2 (by at most one
  // second); a step back kills the effects of kill group 1.
  void SetTime(float time);
  // The camera basis of the frame; right = up x forward.
  void SetCamera(const Vector3_s& up, const Vector3_s& forward, const Vector3_s& position);
  const Vector3_s& GetCameraPosition() const { return m_cameraPosition; }
  const Vector3_s& GetCameraForward() const { return m_cameraForward; }
  const Vector3_s& GetCameraUp() const { return m_cameraUp; }
  const Vector3_s& GetCameraRight() const { return m_cameraRight; }
  void GetCameraBasis(Vector3_s& up, Vector3_s& right, Vector3_s& forward) const;

  // The effect material whose name has this FNV-1 hash; null when there is
  // none or no system. No reference is added.
  static Material_c* FindMaterial(const char* name);
  // The node of the hash: the existing one (the material is then not used),
  // or a new one holding a reference to the material; null when the effect
  // memory is full.
  VfxMaterialNode_c* AddMaterialNode(std::uint32_t hash, Material_c* material);
  // The node of the hash: the existing one (the image is then deleted), or a
  // new one taking the image over; null, deleting the image, when the effect
  // memory is full.
  VfxImageNode_c* AddImageNode(std::uint32_t hash, RgbaImage_c* image);

  // Links the effect and its linkages into their lists and points handle at it.
  VfxHandle_c& StartInstance(VfxHandle_c& handle, VfxInstance_c* instance, std::uint32_t killGroups);
  // Kills every effect, oldest first, that shares a kill group with mask.
  void KillAll(std::uint32_t mask);
  // Releases every effect with this creation index.
  void ReleaseByIndex(std::int32_t index);
  // Calls every linkage of the list, oldest first.
  void UpdateLinkages(int list, float dt);
  // Deletes every dead effect, oldest first.
  void DeleteDeadInstances();

  // The next creation index of an effect (0 when no system exists).
  static std::int32_t NextCreationIndex();

  Allocator_c* GetAllocator() const { return m_allocator; }
  // The effect memory's allocator, made ready on first use: filling its
  // blocks touches the whole region, which a run without effects never needs.
  VfxBlockAllocator* GetBlockAllocator();
  VfxScratchBuffer* GetScratchBuffer() { return &m_scratch; }
  std::uint32_t GetBlockBytes() const { return m_blockBytes; }
  std::uint32_t GetScratchBytes() const { return m_scratchBytes; }
  const VfxList_c<VfxInstance_c>& GetInstances() const { return m_instances; }
  const VfxList_c<VfxLinkage_c>& GetLinkageList(int list) const { return m_linkageLists[list]; }
  VertexDeclaration_c* GetVertexDeclaration() const { return m_vertexDeclaration; }
  GeneratedSegmentBuilder_c* GetSegmentBuilder() { return &m_segmentBuilder; }

 private:
  friend VisualEffects_c* CreateVisualEffects(Allocator_c* allocator);
  explicit VisualEffects_c(Allocator_c* allocator);
  // Loads the effect materials and images once, when they are first asked
  // for: a run that shows no effect never reads them or fills the effect
  // memory they live in.
  void LoadContent();
  // Enters the materials of the material file read through the mount
  // manager, each by the hash of its bare name.
  void LoadMaterials(const char* fileName);
  // Enters the images of the list file read through the mount manager.
  void LoadImages(const char* fileName);
  // AddMaterialNode and AddImageNode without loading the content first.
  VfxMaterialNode_c* InsertMaterialNode(std::uint32_t hash, Material_c* material);
  VfxImageNode_c* InsertImageNode(std::uint32_t hash, RgbaImage_c* image);

  Allocator_c* m_allocator;
  VfxList_c<VfxLinkage_c> m_linkageLists[kLinkageLists];
  VfxList_c<VfxInstance_c> m_instances;
  GeneratedSegmentBuilder_c m_segmentBuilder;
  std::atomic<std::int32_t> m_creationCounter{0};
  float m_lastTime = 0.0f;
  Vector3_s m_cameraUp;
  Vector3_s m_cameraRight;
  Vector3_s m_cameraForward;
  Vector3_s m_cameraPosition;
  VfxList_c<VfxMaterialNode_c> m_materialNodes;
  IMap_c<VfxMaterialNode_c> m_materials;
  VfxList_c<VfxImageNode_c> m_imageNodes;
  IMap_c<VfxImageNode_c> m_images;
  VertexDeclaration_c* m_vertexDeclaration = nullptr;
  // The files the settings named at creation, loaded by LoadContent.
  std::string m_materialFile;
  std::string m_imageFile;
  std::once_flag m_contentLoaded;

  void* m_memory = nullptr;
  std::uint32_t m_blockBytes = 0;
  std::uint32_t m_scratchBytes = 0;
  VfxBlockAllocator m_blockAllocator{nullptr, 0, 0};
  std::once_flag m_blockAllocatorReady;
  VfxScratchBuffer m_scratch;
};

// Creates the system and registers it for per-frame update; allocator null
// means the thread's allocator. Reads the "VFX" settings; the effect
// materials of the file named by "VfxMaterialSrc" and the effect images of
// the list named by "VfxImageSrc" are loaded when a material is first looked
// up or a node first added.
VisualEffects_c* CreateVisualEffects(Allocator_c* allocator);

}  // namespace qvl
