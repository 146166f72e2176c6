/*
 * Holds a material's draw state and plays it back to the render interface. The setters fill one
 * render state and the reference-counted texture and program slots, keeping the texture mask and
 * the transparent flag in step; Bind then sends all of this for one pass and fills the two
 * constant blocks. The layouts of those blocks are shared by all materials, so
 * InitMaterialConstantLayouts has to run before Bind can use them. CopyFrom takes over another
 * material's look but not its serial.
 */
#include "engine/graphics/Material.h"

#include <atomic>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"

namespace qvl {
namespace {

ConstantBufferLayout_c materialPixelLayout;
ConstantBufferLayout_c materialVertexLayout;

// Materials made so far in the whole program.
std::atomic<std::uint64_t> g_materialSerial{0};

// Puts a counted reference in a slot. The new value is referenced before the old one is released,
// so an object that only the old one kept alive survives the swap.
template <typename T>
void Replace(T*& slot, T* value) {
  if (slot == value) return;
  if (value) value->AddRef();
  if (slot) slot->Release();
  slot = value;
}

}  // namespace

void Material_c::InitMaterialConstantLayouts() {
  // The entries lie four apart, in the order in which Bind writes its groups of four floats;
  // changing one side means changing the other.
  const ConstantBufferEntry_s pixel[] = {
      {96, kConstantFloat4, 1, HashedName_c::FromHash(0xbc4630ddu)},
      {100, kConstantFloat4, 1, HashedName_c::FromHash(0x2fb27882u)},
      {104, kConstantFloat4, 1, HashedName_c::FromHash(0x3b86ef11u)},
      {108, kConstantFloat4, 1, HashedName_c::FromHash(0xcfbc866fu)},
      {112, kConstantFloat, 1, HashedName_c::FromHash(0x9360577cu)}};
  const ConstantBufferEntry_s vertex[] = {
      {152, kConstantFloat4, 1, HashedName_c::FromHash(0xee67dffcu)},
      {156, kConstantFloat4, 1, HashedName_c::FromHash(0x46198d57u)}};
  materialPixelLayout.Init(1, pixel, 5, false);
  materialVertexLayout.Init(5, vertex, 2, true);
}

void Material_c::ReleaseMaterialConstantLayouts() {
  materialPixelLayout.Clear();
  materialVertexLayout.Clear();
}

const ConstantBufferLayout_c& Material_c::GetPixelLayout() {
  return materialPixelLayout;
}

const ConstantBufferLayout_c& Material_c::GetVertexLayout() {
  return materialVertexLayout;
}

Material_c::Material_c()
    : m_serial(g_materialSerial.fetch_add(1, std::memory_order_relaxed)),
      m_renderState(new MaterialRenderState()) {}

Material_c::~Material_c() {
  ReleaseSlots();
  delete m_renderState;
}

void Material_c::ReleaseSlots() {
  for (Texture_c*& texture : m_textures) Replace<Texture_c>(texture, nullptr);
  for (ShaderProgram_c*& program : m_programs) Replace<ShaderProgram_c>(program, nullptr);
}

// Puts the material back to its default state without textures or programs. The render state
// object itself stays, so references from GetRenderState remain valid.
void Material_c::Unload() {
  ReleaseSlots();
  *m_renderState = MaterialRenderState();
}

// Returns the texture now in the slot, or null for a slot out of range. The slot takes its own
// reference, so the caller still has to release the one it holds.
Texture_c* Material_c::SetTexture(std::int32_t slot, Texture_c* texture) {
  if (slot < 0 || slot >= kTextureSlots) return nullptr;
  if (m_textures[slot] == texture) return texture;
  Replace(m_textures[slot], texture);
  // One mask bit per slot: slot 3 gives 1 << 3 = 8. Bind skips slots whose bit is clear.
  const std::uint32_t bit = 1u << slot;
  if (texture) {
    m_renderState->textureMask |= bit;
  } else {
    m_renderState->textureMask &= ~bit;
  }
  // Equality of render states does not look at the texture pointers, so the name kept here is what
  // tells the textures of two materials apart.
  m_renderState->slots[slot].textureName = texture ? texture->GetName() : HashedName_c();
  return texture;
}

void Material_c::SetShaderProgram(ShaderProgram_c* program, std::int32_t pass) {
  if (pass < 0 || pass >= kPasses) return;
  Replace(m_programs[pass], program);
}

// The modes are kept even while the slot is empty, and reach the renderer once a texture is set.
void Material_c::SetTextureAddressingModes(std::int32_t slot, std::int32_t u, std::int32_t v,
                                           std::int32_t w) {
  if (slot < 0 || slot >= kTextureSlots) return;
  MaterialTextureSlot& record = m_renderState->slots[slot];
  record.addressU = u;
  record.addressV = v;
  record.addressW = w;
}

void Material_c::SetTextureFilteringModes(std::int32_t slot, std::int32_t mag, std::int32_t min,
                                          std::int32_t mip) {
  if (slot < 0 || slot >= kTextureSlots) return;
  MaterialTextureSlot& record = m_renderState->slots[slot];
  record.filterMag = mag;
  record.filterMin = min;
  record.filterMip = mip;
}

void Material_c::SetDiffuseColour(float r, float g, float b, float a) {
  float* colour = m_renderState->diffuseColour;
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
  colour[3] = a;
  UpdateTransparency();
}

void Material_c::SetSpecularColour(float r, float g, float b, float a) {
  float* colour = m_renderState->specularColour;
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
  colour[3] = a;
}

void Material_c::SetEmissiveColour(float r, float g, float b, float a) {
  float* colour = m_renderState->emissiveColour;
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
  colour[3] = a;
}

void Material_c::SetBlendModes(std::int32_t source, std::int32_t dest, std::int32_t sourceAlpha,
                               std::int32_t destAlpha) {
  m_renderState->blendSource = source;
  m_renderState->blendDest = dest;
  m_renderState->blendSourceAlpha = sourceAlpha;
  m_renderState->blendDestAlpha = destAlpha;
  UpdateTransparency();
}

// Has to run after any change to the colour mask, the blend switch, the destination factors or the
// diffuse alpha; code that writes those through GetRenderState must call it itself. A partial
// colour mask wins over the rest. With blending on, zero destination factors still count as
// opaque; with it off, a diffuse alpha of 0.5 makes the material transparent.
void Material_c::UpdateTransparency() {
  MaterialRenderState& state = *m_renderState;
  if (state.colourMask != 15) {
    state.transparent = true;
  } else if (state.alphaBlend) {
    state.transparent = state.blendDest != 0 || state.blendDestAlpha != 0;
  } else {
    state.transparent = state.diffuseColour[3] < 1.0f;
  }
}

void Material_c::Bind(std::int32_t pass) {
  RenderInterface_c* renderer = GraphicsSystem_c::GetRenderInterface();
  if (!renderer) return;
  const MaterialRenderState& state = *m_renderState;
  renderer->BindShaderProgram(GetShaderProgram(pass));
  for (std::int32_t slot = 0; slot < kTextureSlots; ++slot) {
    if (!(state.textureMask & (1u << slot))) continue;
    const MaterialTextureSlot& record = state.slots[slot];
    renderer->SetTextureFilteringModes(slot, record.filterMag, record.filterMin,
                                       record.filterMip);
    renderer->SetTextureAddressingModes(slot, record.addressU, record.addressV, record.addressW);
    renderer->BindTexture(slot, m_textures[slot]);
  }
  renderer->SetCullMode(state.cullMode);
  renderer->SetZEnable(state.zEnable);
  renderer->SetZWrites(state.zWrites);
  renderer->SetZCompareMode(state.zCompare);
  const float alpha = state.diffuseColour[3];
  // An alpha below 1 fades a material that has no blending of its own: alpha 0.4 gives a blend
  // factor of 0.4 in all four components. A material with its own blend modes keeps them whatever
  // its alpha.
  if (!state.alphaBlend && alpha < 1.0f) {
    renderer->SetAlphaBlend(true);
    renderer->SetAlphaBlendModes(11, 12, 13, 14);
    renderer->SetAlphaBlendOps(0, 0);
    renderer->SetBlendFactor(Colour_c(alpha, alpha, alpha, alpha));
  } else {
    renderer->SetAlphaBlend(state.alphaBlend);
    if (state.alphaBlend) {
      renderer->SetAlphaBlendModes(state.blendSource, state.blendDest, state.blendSourceAlpha,
                                   state.blendDestAlpha);
      renderer->SetAlphaBlendOps(state.blendOp, state.blendOpAlpha);
    }
  }
  renderer->SetColourMask(state.colourMask);
  // 80 bytes are 20 floats, indices 0 to 19, and the writes below fill them all. A null area skips
  // the block.
  if (float* pixel = static_cast<float*>(renderer->BindPixelConstants(materialPixelLayout, 80))) {
    for (int i = 0; i < 3; ++i) pixel[i] = state.reflectionColour[i];
    pixel[3] = 0.0f;
    for (int i = 0; i < 4; ++i) {
      pixel[4 + i] = state.diffuseColour[i];
      pixel[8 + i] = state.specularColour[i];
      pixel[12 + i] = state.emissiveColour[i];
      pixel[16 + i] = state.specularPower;
    }
    // Comes after the loop, which has just written the material's own zero to index 11.
    if (state.specularColour[3] == 0.0f) pixel[11] = s_defaultSpecularW;
  }
  if (float* vertex = static_cast<float*>(renderer->BindVertexConstants(materialVertexLayout, 32))) {
    for (int i = 0; i < 4; ++i) vertex[i] = state.specularColour[0];
    // Cosine 1, sine 0 and no offset leave the texture coordinates as they are.
    static const UvKeyFrame kNoAnimation = {{1.0f, 0.0f, 0.0f, 0.0f}};
    const UvKeyFrame* frame = &kNoAnimation;
    const std::size_t count = state.keyFrames.size();
    if (count > 0) {
      // With one key frame that frame is used: the cycle over n - 1 frames
      // would divide by zero.
      const float animation = renderer->GetAnimationFrame();
      // Converting a negative, NaN or too large float to an unsigned integer is undefined, so such
      // values fail the test and count as step 0.
      const auto step = animation > 0.0f && animation < 4294967295.0f
                            ? static_cast<std::uint32_t>(animation)
                            : 0u;
      // With 4 key frames, step 7 gives 7 % 3 = 1, the second frame.
      frame = &state.keyFrames[count > 1 ? step % (count - 1) : 0];
    }
    for (int i = 0; i < 4; ++i) vertex[4 + i] = frame->values[i];
  }
}

// Copying onto itself returns at once. Textures and programs are shared with the other material by
// reference, not duplicated.
void Material_c::CopyFrom(const Material_c& other) {
  if (&other == this) return;
  // The mask has to describe this material's own slots until each is replaced below, so it is
  // saved before the whole state is overwritten and then put back.
  const std::uint32_t mask = m_renderState->textureMask;
  *m_renderState = *other.m_renderState;
  m_renderState->textureMask = mask;
  for (std::int32_t slot = 0; slot < kTextureSlots; ++slot) {
    if (m_textures[slot] == other.m_textures[slot]) {
      // The same pointer in both slots needs no reference change, but the bit still follows the
      // other material.
      m_renderState->textureMask = (m_renderState->textureMask & ~(1u << slot)) |
                                   (other.m_renderState->textureMask & (1u << slot));
      continue;
    }
    Texture_c* texture = other.m_textures[slot];
    Replace(m_textures[slot], texture);
    if (texture) {
      m_renderState->textureMask |= 1u << slot;
    } else {
      m_renderState->textureMask &= ~(1u << slot);
    }
    m_renderState->slots[slot].textureName = texture ? texture->GetName() : HashedName_c();
  }
  for (std::int32_t pass = 0; pass < kPasses; ++pass) Replace(m_programs[pass], other.m_programs[pass]);
}

}  // namespace qvl
