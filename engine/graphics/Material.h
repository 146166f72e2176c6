// qvl::Material_c: how a piece of geometry is drawn: its textures and how
// they are sampled, the shader program of each pass, the fixed states
// (culling, depth, blending, colour mask) and the colours and factors the
// shaders read from the two material constant layouts. Pass 0 is the main
// pass; passes 1 and 2 are drawn with one and two point lights.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/components/Resource.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/HashedName.h"
#include "engine/graphics/ConstantBufferLayout.h"

namespace qvl {

class ShaderProgram_c;
class Texture_c;
class XmlHelper_c;

// The material's enumerations.
struct Material_e {
  static constexpr int kTextureSlots = 9;
  static constexpr int kPasses = 7;
};

struct MaterialTextureSlot {
  HashedName_c textureName;
  std::int32_t addressU = 1;
  std::int32_t addressV = 1;
  std::int32_t addressW = 1;
  std::int32_t filterMag = 2;
  std::int32_t filterMin = 2;
  std::int32_t filterMip = 2;
  bool operator==(const MaterialTextureSlot&) const = default;
};

// A texture-coordinate key frame: {cos r, -sin r, u, v}.
struct UvKeyFrame {
  float values[4];
  bool operator==(const UvKeyFrame&) const = default;
};

struct MaterialRenderState {
  std::uint32_t textureMask = 0;
  MaterialTextureSlot slots[Material_e::kTextureSlots];
  float diffuseColour[4] = {1, 1, 1, 1};
  float specularColour[4] = {1, 1, 1, 0};
  float emissiveColour[4] = {0, 0, 0, 0};
  float reflectionColour[3] = {1, 1, 1};
  float specularPower = 20.0f;
  std::int32_t cullMode = 2;
  std::int32_t zCompare = 3;
  std::int32_t blendSource = 1;
  std::int32_t blendDest = 0;
  std::int32_t blendSourceAlpha = 1;
  std::int32_t blendDestAlpha = 0;
  std::int32_t blendOp = 0;
  std::int32_t blendOpAlpha = 0;
  bool zEnable = true;
  bool zWrites = true;
  bool alphaBlend = false;
  bool transparent = false;
  bool receivesShadows = false;
  bool receivesPointLights = false;
  bool fullBright = false;
  std::int32_t colourMask = 15;
  std::vector<UvKeyFrame> keyFrames;

  // Every field equal, and the key-frame lists of the same length and
  // contents: materials that draw alike may be shared.
  bool Equals(const MaterialRenderState& other) const { return *this == other; }
  bool operator==(const MaterialRenderState&) const = default;
};

class Material_c : public Resource_c, public Material_e {
 public:
  static inline int s_typeIndex = -1;
  static int StaticTypeIndex() { return s_typeIndex; }
  // The fourth specular component written when the material's own is 0.
  static inline float s_defaultSpecularW = 0.1f;
  // Feature selection picks the skinned vertex shaders only with GPU
  // skinning, and the shadow-receiving pixel shaders only with the shadow
  // feature; stencil shadows clear both.
  static inline bool s_gpuSkinning = true;
  static inline bool s_shadowFeature = true;

  static void SetDefaultSpecularW(float w) { s_defaultSpecularW = w; }
  static void SetGpuSkinning(bool on) { s_gpuSkinning = on; }
  static void SetShadowFeature(bool on) { s_shadowFeature = on; }
  static void SetTypeIndex(int index) { s_typeIndex = index; }

  // The two material constant layouts: pixel buffer 1, vertex buffer 5.
  static void InitMaterialConstantLayouts();
  static void ReleaseMaterialConstantLayouts();
  static const ConstantBufferLayout_c& GetPixelLayout();
  static const ConstantBufferLayout_c& GetVertexLayout();

  Material_c();
  ~Material_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
  // The resource system's load: LoadFromFile.
  bool Load(const char* path) override { return LoadFromFile(path); }
  void Unload() override;

  Texture_c* SetTexture(std::int32_t slot, Texture_c* texture);
  void SetShaderProgram(ShaderProgram_c* program, std::int32_t pass);
  void SetTextureAddressingModes(std::int32_t slot, std::int32_t u, std::int32_t v,
                                 std::int32_t w);
  void SetTextureFilteringModes(std::int32_t slot, std::int32_t mag, std::int32_t min,
                                std::int32_t mip);
  void SetDiffuseColour(float r, float g, float b, float a);
  void SetSpecularColour(float r, float g, float b, float a);
  void SetEmissiveColour(float r, float g, float b, float a);
  void SetBlendModes(std::int32_t source, std::int32_t dest, std::int32_t sourceAlpha,
                     std::int32_t destAlpha);
  void UpdateTransparency();
  // Records the material's states, textures and constants with the pass's
  // program on the current render interface.
  void Bind(std::int32_t pass);
  // The render state, the textures and the programs of other.
  void CopyFrom(const Material_c& other);

  // Reads the "Material" element the reader stands on; true when the
  // reader has recorded no error.
  bool LoadFromXml(XmlHelper_c& reader);
  // Loads the material file and copies its first material, in file order,
  // into this one. False, with this material unchanged, when the file cannot
  // be read or has an error.
  bool LoadFromFile(const char* path);
  // The program of the two shaders for the pass, told the lighting
  // manager's layouts and then the material layouts; nothing when either
  // path is empty.
  void SetPassShaders(std::int32_t pass, const char* vertexPath, const char* pixelPath);
  // Names the programs of passes 0, 1, 2 and 6 by the material's features.
  void SelectFeatureShaders(bool skinned);

  Texture_c* GetTexture(std::int32_t slot) const {
    return slot >= 0 && slot < kTextureSlots ? m_textures[slot] : nullptr;
  }
  ShaderProgram_c* GetShaderProgram(std::int32_t pass) const {
    return pass >= 0 && pass < kPasses ? m_programs[pass] : nullptr;
  }
  MaterialRenderState& GetRenderState() { return *m_renderState; }
  const MaterialRenderState& GetRenderState() const { return *m_renderState; }
  // The material's place in creation order, program-wide: the render scene
  // groups opaque items by it, so that every run draws them in one order.
  std::uint64_t GetSerial() const { return m_serial; }

 private:
  void ReleaseSlots();

  std::uint64_t m_serial;
  MaterialRenderState* m_renderState;
  Texture_c* m_textures[kTextureSlots] = {};
  ShaderProgram_c* m_programs[kPasses] = {};
};

// The shader files feature selection names for one pass.
struct FeatureShaderPaths_s {
  std::int32_t pass;
  std::string vertex;
  std::string pixel;
};

// The passes feature selection sets for a material of the state: 0, the
// deferred pass 6 and, unless the material is full bright, the point-light
// passes 1 and 2, with the paths of their shaders under
// "Shaders/Materials/".
std::vector<FeatureShaderPaths_s> SelectFeatureShaderPaths(const MaterialRenderState& state,
                                                          bool skinned, bool shadowFeature);

// Materials of a file by the FNV-1 hash of their bare "Name"; each entry
// holds one reference.
using MaterialSet_t = THashTable_c<std::uint32_t, Material_c*, PreHashedKeyHash_s>;

// Releases every material of the set and empties it.
void ReleaseMaterialSet(MaterialSet_t& set);
// Reads the material file through the mount manager and loads it under
// baseName (null: the path). False when the file cannot be read or loads
// with an error.
bool LoadMaterialFile(const char* path, const char* baseName, MaterialSet_t* set);
// Registers every top-level "Material" of the text as baseName + "/" +
// Name; a name registered already is not loaded again. With a set, each
// material loaded enters it. Stops at the first error, keeping the
// materials made before it; true when there was none.
bool LoadMaterialsFromXml(const char* baseName, const char* text, MaterialSet_t* set);
// The registered material of the full name with one reference, or null.
Material_c* FindMaterialResource(const char* name);

}  // namespace qvl
