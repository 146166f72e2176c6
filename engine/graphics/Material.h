// qvl::Material_c: how a piece of geometry is drawn: its textures and how
// they are sampled, the shader program of each pass, the fixed states
// (culling, depth, blending, colour mask) and the colours and factors the
// shaders read from the two material constant layouts. Pass 0 is the main
// pass; passes 1 and 2 are drawn with one and two point lights.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/components/Resource.h"
#include "engine/core/string/HashedName.h"
#include "engine/graphics/ConstantBufferLayout.h"

namespace qvl {

class ShaderProgram_c;
class Texture_c;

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
};

// A texture-coordinate key frame: {cos r, -sin r, u, v}.
struct UvKeyFrame {
  float values[4];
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
};

class Material_c : public Resource_c, public Material_e {
 public:
  static inline int s_typeIndex = -1;
  // The fourth specular component written when the material's own is 0.
  static inline float s_defaultSpecularW = 0.1f;

  // The two material constant layouts: pixel buffer 1, vertex buffer 5.
  static void InitMaterialConstantLayouts();
  static void ReleaseMaterialConstantLayouts();
  static const ConstantBufferLayout_c& GetPixelLayout();
  static const ConstantBufferLayout_c& GetVertexLayout();

  Material_c();
  ~Material_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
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

  Texture_c* GetTexture(std::int32_t slot) const {
    return slot >= 0 && slot < kTextureSlots ? m_textures[slot] : nullptr;
  }
  ShaderProgram_c* GetShaderProgram(std::int32_t pass) const {
    return pass >= 0 && pass < kPasses ? m_programs[pass] : nullptr;
  }
  MaterialRenderState& GetRenderState() { return *m_renderState; }
  const MaterialRenderState& GetRenderState() const { return *m_renderState; }

 private:
  void ReleaseSlots();

  MaterialRenderState* m_renderState;
  Texture_c* m_textures[kTextureSlots] = {};
  ShaderProgram_c* m_programs[kPasses] = {};
};

}  // namespace qvl
