/*
 * Turns the kit's 2D drawing calls into batches of indexed triangles that are recorded per movie
 * and then replayed. DrawMeshes and FillSolidRectangle set up the current material, reserve room
 * through AllocBatch and write finished vertices into staging memory. AllocBatch extends the
 * current batch or starts another, and notes its number in the movie set by BeginMovieRender.
 * EndMovieRender copies the staged data into the GPU buffers, which has to happen before
 * DrawRecordedBatches. Batch numbers and buffer positions run on from movie to movie until
 * ResetBatches, so a recorded number is good only until then.
 */
#include "engine/ui/QVLGFxHAL.h"

#include <algorithm>
#include <cstring>

#include "engine/components/ResourceSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/ui/MovieRenderRecord.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

// The kit's blend-mode table: per mode the operation (0 add, 1 max, 2 min,
// 3 reverse subtract) and the source and destination factors (0 zero, 1
// one, 2 source alpha, 3 inverse source alpha, 4 destination colour).
struct KitBlend {
  // Indices into kBlendOps and kBlendFactors, not engine constants.
  int op, source, dest;
};
// ApplyBlendMode uses the kit's mode value as the row number, so the order of the rows matters.
// The subtract row {3, 2, 1} reads as destination x 1 minus source x source alpha.
constexpr KitBlend kKitBlends[] = {
    {0, 2, 3},  // normal
    {0, 2, 3},  // layer
    {0, 4, 3},  // multiply (the "_Mul" programs fade the source to white)
    {0, 1, 3},  // screen
    {1, 2, 3},  // lighten
    {2, 2, 3},  // darken
    {0, 2, 3},  // difference
    {0, 2, 1},  // add
    {3, 2, 1},  // subtract
    {0, 2, 3},  // invert
    {0, 0, 2},  // alpha
    {0, 0, 3},  // erase
    {0, 2, 3},  // overlay
    {0, 2, 3},  // hard light
};
// The position in these two tables is the code used in kKitBlends; inserting an element in the
// middle would shift the meaning of the rows above.
constexpr std::int32_t kBlendOps[] = {kBlendOpAdd, kBlendOpMaximum, kBlendOpMinimum,
                                      kBlendOpReverseSubtract};
constexpr std::int32_t kBlendFactors[] = {kBlendModeZero, kBlendModeOne, kBlendModeSrcAlpha,
                                          kBlendModeInvSrcAlpha, kBlendModeDestColor};

Material_c* makeMaterial() {
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  return resources ? resources->CreateMaterial(nullptr) : nullptr;
}

// Draws may merge when they would draw alike.
bool drawsAlike(const Material_c& a, const Material_c& b) {
  // The colour transform is not part of the material, so AllocBatch compares it separately.
  if (!(a.GetRenderState() == b.GetRenderState())) return false;
  if (a.GetShaderProgram(0) != b.GetShaderProgram(0)) return false;
  for (int slot = 0; slot < Material_e::kTextureSlots; ++slot) {
    if (a.GetTexture(slot) != b.GetTexture(slot)) return false;
  }
  return true;
}

// A null texture, or one that is not the engine's own class, gives null, and the slot is then
// cleared.
Texture_c* engineTexture(uikit::Texture* texture) {
  auto* ours = dynamic_cast<QVLGFx_Texture_c*>(texture);
  return ours ? ours->GetCurrentTexture() : nullptr;
}

// The two values are set together or not at all; a program that lacks either parameter is left as
// it is.
void setCxformConstants(ShaderProgram_c* program, const uikit::ColourTransform& cxform) {
  if (!program) return;
  const ShaderParameter_c* mul = program->FindParameterByName("CxMul");
  const ShaderParameter_c* add = program->FindParameterByName("CxAdd");
  if (mul && add) {
    mul->Set(cxform.mul);
    add->Set(cxform.add);
  }
}

}  // namespace

// A failed Init destroys the half-built object here, so the destructor has to cope with members
// that were not filled yet.
std::unique_ptr<QVLGFx_HAL_c> QVLGFx_HAL_c::Create(
    std::shared_ptr<QVLGFx_Texture_Manager_c> textures, const Params_s& params) {
  std::unique_ptr<QVLGFx_HAL_c> hal(new QVLGFx_HAL_c(std::move(textures), params));
  if (!hal->Init()) return nullptr;
  return hal;
}

std::unique_ptr<QVLGFx_HAL_c> QVLGFx_HAL_c::Create(
    std::shared_ptr<QVLGFx_Texture_Manager_c> textures) {
  return Create(std::move(textures), Params_s{});
}

QVLGFx_HAL_c::QVLGFx_HAL_c(std::shared_ptr<QVLGFx_Texture_Manager_c> textures,
                           const Params_s& params)
    : m_params(params), m_textures(std::move(textures)) {
  m_meshCache.SetParams(QVLGFx_Simple_Mesh_Cache_c::kRendererParams);
  // The other methods use m_textures without a null check and rely on this.
  if (!m_textures) m_textures = std::make_shared<QVLGFx_Texture_Manager_c>();
}

bool QVLGFx_HAL_c::Init() {
  ResourceInterface_c* resources = GraphicsSystem_c::GetResourceInterface();
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  if (!resources || !graphics || !m_shaders.LoadShaders()) return false;
  m_defaultMaterial = makeMaterial();
  m_currentMaterial = makeMaterial();
  if (!m_defaultMaterial || !m_currentMaterial) return false;
  // The default material is the clean slate that BeginFrame and BeginMovieRender copy back.
  // Culling is off because a mirrored instance matrix reverses the winding of its triangles, and
  // depth is neither tested nor written, so overlapping shapes layer in draw order.
  MaterialRenderState& state = m_defaultMaterial->GetRenderState();
  state.cullMode = kCullModeNone;
  state.alphaBlend = true;
  state.zWrites = false;
  state.zEnable = false;
  m_defaultMaterial->SetBlendModes(kBlendModeSrcAlpha, kBlendModeInvSrcAlpha, kBlendModeSrcAlpha,
                                   kBlendModeInvSrcAlpha);
  m_defaultMaterial->UpdateTransparency();
  m_currentMaterial->CopyFrom(*m_defaultMaterial);

  // One buffer pair per recorder, and at least one. A null buffer is stored too, which keeps the
  // position in the list equal to the recorder's number for SelectBuffers.
  const int lists = std::max(graphics->GetRecorderCount(), 1);
  for (int i = 0; i < lists; ++i) {
    VertexBuffer_c* vertices = resources->CreateVertexBuffer(nullptr);
    IndexBuffer_c* indices = resources->CreateIndexBuffer(nullptr);
    if (vertices) vertices->Create(static_cast<std::int32_t>(m_params.vertices), 28, true);
    if (indices) indices->Create(static_cast<std::int32_t>(m_params.indices), true, true);
    m_vertexBuffers.push_back(vertices);
    m_indexBuffers.push_back(indices);
  }
  m_stagingVertices.assign(m_params.stagingVertices, UIVertex{});
  m_stagingIndices.assign(m_params.stagingIndices, 0);
  m_batches.resize(m_params.batches);
  // Each batch has a material of its own, so changes to the current material for later draws do
  // not reach batches that wait to be replayed.
  for (UIBatch& batch : m_batches) {
    batch.material = makeMaterial();
    if (!batch.material) return false;
    batch.material->CopyFrom(*m_currentMaterial);
  }
  ResetBatches();
  m_defaultTexture = resources->GetDefaultTexture();
  SelectBuffers();
  return true;
}

QVLGFx_HAL_c::~QVLGFx_HAL_c() {
  releaseAndClear(m_defaultTexture);
  for (UIBatch& batch : m_batches) releaseAndClear(batch.material);
  for (VertexBuffer_c*& buffer : m_vertexBuffers) releaseAndClear(buffer);
  for (IndexBuffer_c*& buffer : m_indexBuffers) releaseAndClear(buffer);
  releaseAndClear(m_currentMaterial);
  releaseAndClear(m_defaultMaterial);
}

// A recorder number beyond the list falls back to pair 0. With no pairs both pointers become null,
// and AllocBatch then refuses draws for want of an index buffer.
void QVLGFx_HAL_c::SelectBuffers() {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  std::size_t list = graphics ? static_cast<std::size_t>(graphics->GetCurrentRecorder()) : 0;
  if (list >= m_vertexBuffers.size()) list = 0;
  m_vertexBuffer = m_vertexBuffers.empty() ? nullptr : m_vertexBuffers[list];
  m_indexBuffer = m_indexBuffers.empty() ? nullptr : m_indexBuffers[list];
}

// The buffers are chosen first because the current recorder may differ from the last frame's, and
// uploads and replays both use the chosen pair.
void QVLGFx_HAL_c::BeginFrame() {
  SelectBuffers();
  m_currentMaterial->CopyFrom(*m_defaultMaterial);
  m_materialChanged = true;
  m_textures->BeginFrame();
}

void QVLGFx_HAL_c::EndFrame() {
  m_textures->EndFrame();
  m_meshCache.EndFrame();
}

// Works out how clip coordinates of the whole buffer shrink into the viewport. For a 1000 x 500
// buffer with a 500 x 250 viewport at left 100, top 50, the offsets are 0.2 and -0.2 and both
// scales are 0.5. The lower bound of 1 keeps an empty buffer from dividing by zero.
void QVLGFx_HAL_c::BeginDisplay(const uikit::Viewport& viewport) {
  m_inDisplay = true;
  const float bufferWidth = static_cast<float>(std::max(viewport.bufferWidth, 1));
  const float bufferHeight = static_cast<float>(std::max(viewport.bufferHeight, 1));
  m_offsetX = 2.0f * static_cast<float>(viewport.left) / bufferWidth;
  m_offsetY = -2.0f * static_cast<float>(viewport.top) / bufferHeight;
  // Equal sizes leave the scale untouched, which relies on EndDisplay having put it back to 1.
  if (viewport.width != viewport.bufferWidth) {
    m_scaleX = static_cast<float>(viewport.width) / bufferWidth;
  }
  if (viewport.height != viewport.bufferHeight) {
    m_scaleY = static_cast<float>(viewport.height) / bufferHeight;
  }
}

void QVLGFx_HAL_c::EndDisplay() {
  m_inDisplay = false;
  m_offsetX = m_offsetY = 0;
  m_scaleX = m_scaleY = 1;
  m_masks.clear();
  m_maskState = 0;
}

// The scaling is done from the top left corner (-1, 1), which is moved to the origin and back.
// With the offsets 0.2 and -0.2 and scales of 0.5, that corner lands on (-0.8, 0.8), which is
// pixel (100, 50) of a 1000 x 500 buffer. Outside a display the point stays as it is.
void QVLGFx_HAL_c::MapToViewport(float& x, float& y) const {
  if (!m_inDisplay) return;
  x = (x + 1.0f) * m_scaleX + m_offsetX - 1.0f;
  y = (y - 1.0f) * m_scaleY + m_offsetY + 1.0f;
}

// Maps stage units to clip space; the rectangle gives the size and offset gives the origin. For
// 960 x 544 at offset 0 without a flip, x = 480 becomes 480 x 2 / 960 - 1 = 0, and y runs from 1
// at 0 down to -1 at 544. An empty rectangle keeps the previous matrix. The entries written
// include the four that DrawMeshes reads.
void QVLGFx_HAL_c::UpdateViewMatrix(const uikit::Rect& viewRect, uikit::Point offset, bool flipY) {
  const float width = viewRect.right - viewRect.left;
  const float height = viewRect.bottom - viewRect.top;
  if (width <= 0 || height <= 0) return;
  const float sx = 2.0f / width;
  const float sy = flipY ? 2.0f / height : -2.0f / height;
  m_view[0][0] = sx;
  m_view[0][1] = 0;
  m_view[0][3] = -1.0f - sx * offset.x;
  m_view[1][0] = 0;
  m_view[1][1] = sy;
  m_view[1][3] = (flipY ? -1.0f : 1.0f) - sy * offset.y;
}

void QVLGFx_HAL_c::ApplyBlendMode(uikit::BlendMode mode, bool sourcePremultiplied) {
  const std::size_t index = static_cast<std::size_t>(mode);
  // A mode outside the table is drawn as normal, row 0.
  const KitBlend& blend = kKitBlends[index < std::size(kKitBlends) ? index : 0];
  std::int32_t source = kBlendFactors[blend.source];
  std::int32_t dest = kBlendFactors[blend.dest];
  // The alpha factors are taken before the premultiplied change below, which concerns colour
  // alone: normal mode then has a colour source of one while its alpha source stays source alpha.
  std::int32_t sourceAlpha = source;
  std::int32_t destAlpha = dest;
  if (sourcePremultiplied && source == kBlendModeSrcAlpha) source = kBlendModeOne;
  if (WorldSpace()) sourceAlpha = destAlpha = kBlendModeZero;
  const std::int32_t op = kBlendOps[blend.op];
  // This comes last because minimum and maximum take unscaled operands, so it overrides both
  // adjustments above, including the zeroed alpha factors of world space.
  if (op == kBlendOpMinimum || op == kBlendOpMaximum) {
    source = dest = sourceAlpha = destAlpha = kBlendModeOne;
  }
  m_currentMaterial->SetBlendModes(source, dest, sourceAlpha, destAlpha);
  m_currentMaterial->UpdateTransparency();
  m_currentMaterial->GetRenderState().blendOp = op;
  m_currentMaterial->GetRenderState().blendOpAlpha = op;
  m_materialChanged = true;
}

// Like the setters for the program and the depth test, this returns early on an equal value. The
// change flag then stays down, and AllocBatch can skip the full material comparison.
void QVLGFx_HAL_c::SetTexture(int slot, Texture_c* texture) {
  if (m_currentMaterial->GetTexture(slot) == texture) return;
  m_currentMaterial->SetTexture(slot, texture);
  m_materialChanged = true;
}

void QVLGFx_HAL_c::SetProgram(ShaderProgram_c* program) {
  if (m_currentMaterial->GetShaderProgram(0) == program) return;
  m_currentMaterial->SetShaderProgram(program, 0);
  m_materialChanged = true;
}

void QVLGFx_HAL_c::SetZEnable(bool on) {
  if (m_currentMaterial->GetRenderState().zEnable == on) return;
  m_currentMaterial->GetRenderState().zEnable = on;
  m_materialChanged = true;
}

bool QVLGFx_HAL_c::WorldSpace() const { return m_movie && m_movie->worldSpace; }

// Picks one of four program rows: multiply counts 2 and a colour transform 1, so a multiplied fill
// with a transform gives 3. The transform may come from the instance or from the fill's flags.
int QVLGFx_HAL_c::Row(std::uint8_t fillFlags, bool cxform) const {
  return ((fillFlags & uikit::kFillFlagMultiply) ? 2 : 0) +
         ((cxform || (fillFlags & uikit::kFillFlagCxform)) ? 1 : 0);
}

void QVLGFx_HAL_c::Drop(const char* why) {
  ++m_droppedDraws;
  os::debugLogLine("uikit: a draw is dropped: %s", why);
}

// Reserves room for one draw and hands out where to write it. The checks come before the changes,
// so a refused draw leaves the batches and counters as they were. On success the caller must fill
// the whole reserved range and add base to its indices. Material, colour transform and mask state
// have to be set beforehand, because they decide whether the draw joins the current batch.
bool QVLGFx_HAL_c::AllocBatch(std::int32_t fillType, std::uint32_t vertexCount,
                              std::uint32_t indexCount, UIVertex*& vertices,
                              std::uint16_t*& indices, std::uint16_t& base) {
  // The comparison also refuses an exact fit: with 100 staging vertices, 99 can be used. The index
  // buffer is checked in bytes, two per index, and counts what earlier movies uploaded as well as
  // what is staged.
  if (m_stagedVertices + vertexCount >= m_stagingVertices.size() ||
      m_stagedIndices + indexCount >= m_stagingIndices.size() || !m_indexBuffer ||
      (m_stagedIndices + m_uploadedIndices + indexCount) * 2 >=
          static_cast<std::uint32_t>(m_indexBuffer->GetSize())) {
    Drop("the frame's buffers are full");
    return false;
  }
  // Every vertex index of the frame must fit the 16-bit indices.
  if (m_uploadedVertices + m_stagedVertices + vertexCount > kFrameVertexLimit) {
    Drop("the frame passes 65536 vertices");
    return false;
  }
  // Only the current batch is a candidate for merging; joining an older one would draw this shape
  // before shapes that were submitted earlier.
  UIBatch* batch = &m_batches[m_currentBatch];
  // The current material is compared with the batch's only when it was
  // changed since the batch took its copy.
  const bool merges = batch->vertexCount > 0 && batch->maskState == m_maskState &&
                      batch->fillType == fillType && batch->cxform == m_cxform &&
                      (!m_materialChanged || drawsAlike(*batch->material, *m_currentMaterial));
  if (!merges) {
    // A batch with no vertices and mask state -1 is blank, as ResetBatches leaves it, and is taken
    // as it is. That is how the first draw after a reset lands in batch 0 and not in batch 1.
    if (batch->vertexCount > 0 || batch->maskState != -1) {
      if (m_currentBatch + 1 >= m_batches.size()) {
        Drop("every batch of the frame is used");
        return false;
      }
      batch = &m_batches[++m_currentBatch];
    }
    batch->maskState = m_maskState;
    batch->fillType = fillType;
    batch->cxform = m_cxform;
    batch->material->CopyFrom(*m_currentMaterial);
    // Staged data is uploaded right behind what is already in the buffer, so its final position is
    // known now: with 100 vertices uploaded and 20 staged, the batch starts at vertex 120.
    batch->firstVertex = m_uploadedVertices + m_stagedVertices;
    batch->firstIndex = m_uploadedIndices + m_stagedIndices;
    batch->vertexCount = 0;
    batch->indexCount = 0;
  }
  // The batch's material now matches the current one, either freshly copied or found alike, so the
  // next draw can merge without a comparison until a setter raises the flag again.
  m_materialChanged = false;
  batch->vertexCount += vertexCount;
  batch->indexCount += indexCount;
  // A draw that merged must not add the number a second time, or the replay would draw the batch
  // twice.
  if (m_movie && static_cast<std::int64_t>(m_currentBatch) != m_lastRecorded) {
    m_movie->AppendBatch(static_cast<std::int32_t>(m_currentBatch));
    m_lastRecorded = m_currentBatch;
  }
  // The position is read before the staged counts move on below. The frame's vertex limit checked
  // above keeps it within 16 bits.
  base = static_cast<std::uint16_t>(m_uploadedVertices + m_stagedVertices);
  vertices = m_stagingVertices.data() + m_stagedVertices;
  indices = m_stagingIndices.data() + m_stagedIndices;
  m_stagedVertices += vertexCount;
  m_stagedIndices += indexCount;
  return true;
}

void QVLGFx_HAL_c::SetFillTextures(const uikit::Fill& fill) {
  for (int slot = 0; slot < Material_e::kTextureSlots; ++slot) {
    Texture_c* texture = nullptr;
    // Fill types up to kFillVertexColourExtraAlpha carry no textures. Their slots, and those from
    // 2 upward, are set to null, so that a texture left by an earlier draw neither gets bound nor
    // prevents a merge.
    if (slot < 2 && fill.type > uikit::kFillVertexColourExtraAlpha) {
      texture = engineTexture(fill.textures[slot]);
      if (texture) {
        const std::uint8_t mode = fill.textureModes[slot];
        const std::int32_t address = (mode & uikit::kTextureClamp) ? kAddressClamp : kAddressWrap;
        const std::int32_t filter = (mode & uikit::kTextureLinear) ? kFilterLinear : kFilterPoint;
        const MaterialTextureSlot& now = m_currentMaterial->GetRenderState().slots[slot];
        // The modes are compared first because setting them raises the change flag, which costs
        // the next AllocBatch a full comparison.
        if (now.addressU != address || now.addressV != address || now.addressW != address ||
            now.filterMag != filter || now.filterMin != filter || now.filterMip != filter) {
          m_currentMaterial->SetTextureAddressingModes(slot, address, address, address);
          m_currentMaterial->SetTextureFilteringModes(slot, filter, filter, filter);
          m_materialChanged = true;
        }
      }
    }
    SetTexture(slot, texture);
  }
}

void QVLGFx_HAL_c::DrawMeshes(const uikit::Fill& fill, const uikit::MeshInstance* meshes,
                              unsigned count) {
  // The converter is kept between calls and looked up again when the format changes or the last
  // lookup found none.
  if (fill.vertexFormat != m_converterFormat || !m_converter) {
    m_converter = SelectVertexConverter(fill.vertexFormat);
    m_converterFormat = fill.vertexFormat;
  }
  if (!m_converter) {
    // Meshes of a format without a converter are not drawn.
    const auto format = static_cast<std::size_t>(fill.vertexFormat) % std::size(m_loggedFormat);
    // One log line per table entry is enough; this branch could otherwise write one for each call
    // in a frame.
    if (!m_loggedFormat[format]) {
      m_loggedFormat[format] = true;
      os::debugLogLine("uikit: meshes of vertex format %zu are not drawn", format);
    }
    return;
  }
  SetFillTextures(fill);
  // A movie placed in the 3D scene is tested against the scene's depth, while one on the screen is
  // not.
  SetZEnable(WorldSpace());
  for (unsigned m = 0; m < count; ++m) {
    const uikit::MeshInstance& instance = meshes[m];
    // An instance whose mesh is not in this renderer's cache has no vertices to read and is
    // skipped.
    const auto* item = dynamic_cast<const QVLGFx_MeshCacheItem_s*>(instance.cacheItem);
    if (!item) continue;
    // The view matrix has no cross terms, so each product is a single multiplication. With a view
    // scale of 1/480 and an offset of -1, tx = 240 gives m03 = 240 / 480 - 1 = -0.5.
    const uikit::Matrix2D& k = instance.matrix;
    // M = view x instance matrix, as 2 x 4.
    const float m00 = m_view[0][0] * k.a, m01 = m_view[0][0] * k.c;
    const float m03 = m_view[0][0] * k.tx + m_view[0][3];
    const float m10 = m_view[1][1] * k.b, m11 = m_view[1][1] * k.d;
    const float m13 = m_view[1][1] * k.ty + m_view[1][3];
    // The transform is stored before AllocBatch, which compares it with the batch's and copies it
    // into a new one. It also selects the program, so the program is chosen per instance and not
    // once per fill.
    m_cxform = instance.cxform;
    const int row = Row(fill.flags, !m_cxform.IsIdentity());
    SetProgram(m_shaders.GetProgram(WorldSpace(), row, fill.type));
    UIVertex* out = nullptr;
    std::uint16_t* indexOut = nullptr;
    std::uint16_t base = 0;
    // A refused mesh does not end the loop, since a smaller one after it may still fit.
    if (!AllocBatch(fill.type, item->vertexCount, item->indexCount, out, indexOut, base)) continue;
    const uikit::Matrix2D& t = instance.textureMatrix;
    // Below this fill type the texture coordinates come from the position through the texture
    // matrix; from it upward, those the converter wrote are kept.
    const bool computeUV = fill.type < uikit::kFillTextureFromVertices;
    for (std::uint32_t v = 0; v < item->vertexCount; ++v) {
      UIVertex& vertex = out[v];
      vertex = UIVertex{};
      m_converter(item->Vertices(), v, vertex);
      // The position before the transform is kept, because the texture matrix below works on mesh
      // coordinates and not on clip coordinates.
      const float x = vertex.x, y = vertex.y;
      vertex.x = m00 * x + m01 * y + m03;
      vertex.y = m10 * x + m11 * y + m13;
      vertex.z = 0;
      MapToViewport(vertex.x, vertex.y);
      if (computeUV) {
        vertex.u = t.a * x + t.c * y + t.tx;
        vertex.v = t.b * x + t.d * y + t.ty;
      }
    }
    const std::uint16_t* source = item->Indices();
    for (std::uint32_t i = 0; i < item->indexCount; ++i) {
      // The mesh counts its vertices from 0, the shared buffer does not: with base 120, the
      // indices 0, 1, 2 become 120, 121, 122.
      indexOut[i] = static_cast<std::uint16_t>(source[i] + base);
    }
    // Reached only by meshes that got room; a dropped one is not marked.
    m_meshCache.MarkUsed(*item);
  }
}

// Draws one untextured quad through the same batches as the meshes. The state is set in full
// first, since the current material still holds what the last draw needed.
void QVLGFx_HAL_c::FillSolidRectangle(const uikit::Rect& rect, std::uint32_t colour) {
  for (int slot = 0; slot < Material_e::kTextureSlots; ++slot) SetTexture(slot, nullptr);
  m_cxform = uikit::ColourTransform{};
  SetZEnable(WorldSpace());
  SetProgram(m_shaders.GetProgram(WorldSpace(), Row(0, false), uikit::kFillSolid));
  UIVertex* out = nullptr;
  std::uint16_t* indices = nullptr;
  std::uint16_t base = 0;
  if (!AllocBatch(uikit::kFillSolid, 4, 6, out, indices, base)) return;
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  // The colour holds alpha in the top byte, then red, green and blue: 0x80FF0000 gives red 1 and
  // alpha 128 / 255, about 0.5.
  const auto channel = [colour](int shift) {
    return static_cast<float>((colour >> shift) & 0xFFu) * (1.0f / 255.0f);
  };
  const std::uint32_t packed =
      graphics ? graphics->PackColour(channel(16), channel(8), channel(0), channel(24)) : colour;
  const std::uint32_t white = graphics ? graphics->PackColour(1, 1, 1, 1) : 0xFFFFFFFFu;
  // A fixed 960 x 544 stage, y growing downward as the view matrix has it.
  const float xs[4] = {rect.left, rect.right, rect.right, rect.left};
  const float ys[4] = {rect.top, rect.top, rect.bottom, rect.bottom};
  // The corners go straight to clip space, past the view matrix and MapToViewport: the stage point
  // (480, 136) becomes (0, 0.5).
  for (int i = 0; i < 4; ++i) {
    out[i] = UIVertex{xs[i] / 960.0f * 2.0f - 1.0f, 1.0f - ys[i] / 544.0f * 2.0f, 0, 0, 0,
                      packed, white};
  }
  // Two triangles share the diagonal from corner 0 to corner 2.
  const std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) indices[i] = static_cast<std::uint16_t>(base + order[i]);
}

// Starts the mask sequence: state 1 while the mask's shape is submitted, then 2 from EndMaskSubmit
// for what is drawn under it. AllocBatch does not merge draws of different states. The list stores
// the address of the primitive, not a copy.
void QVLGFx_HAL_c::PushMaskBeginSubmit(const uikit::Primitive& mask) {
  if (!m_inDisplay) return;
  m_masks.push_back(&mask);
  m_maskState = 1;
}

void QVLGFx_HAL_c::EndMaskSubmit() {
  if (!m_inDisplay || m_maskState != 1) return;
  m_maskState = 2;
}

void QVLGFx_HAL_c::PopMask() {
  if (!m_inDisplay) return;
  if (!m_masks.empty()) m_masks.pop_back();
  m_maskState = 0;
}

// Resetting the last recorded number makes the first draw add its batch to this record, and the
// material starts from the default so that nothing carries over from the movie before.
void QVLGFx_HAL_c::BeginMovieRender(MovieRenderRecord& record) {
  m_movie = &record;
  m_lastRecorded = -1;
  m_currentMaterial->CopyFrom(*m_defaultMaterial);
  m_materialChanged = true;
  m_cxform = uikit::ColourTransform{};
}

void QVLGFx_HAL_c::EndMovieRender() {
  // The next movie never merges into this movie's last batch.
  if (m_lastRecorded >= 0 && m_currentBatch + 1 < m_batches.size()) ++m_currentBatch;
  m_movie = nullptr;
  // The upload adds the staged counts to the uploaded ones, so staging may be emptied only
  // afterwards. The next movie then writes from the start of staging but lands behind this one in
  // the buffers.
  UploadStaging();
  m_stagedVertices = 0;
  m_stagedIndices = 0;
}

// Appends the staged data behind what the frame has uploaded so far. The offsets are in bytes:
// after 300 indices, the next ones go to byte 600. An empty stage writes nothing.
void QVLGFx_HAL_c::UploadStaging() {
  if (m_stagedVertices && m_vertexBuffer) {
    m_vertexBuffer->Write(m_stagingVertices.data(),
                          static_cast<std::int32_t>(m_uploadedVertices * sizeof(UIVertex)),
                          static_cast<std::int32_t>(m_stagedVertices * sizeof(UIVertex)));
    m_uploadedVertices += m_stagedVertices;
  }
  if (m_stagedIndices && m_indexBuffer) {
    m_indexBuffer->Write(m_stagingIndices.data(), static_cast<std::int32_t>(m_uploadedIndices * 2),
                         static_cast<std::int32_t>(m_stagedIndices * 2));
    m_uploadedIndices += m_stagedIndices;
  }
}

void QVLGFx_HAL_c::ResetBatches() {
  m_uploadedVertices = m_stagedVertices = 0;
  m_uploadedIndices = m_stagedIndices = 0;
  // Batches beyond the current one have not been used since the last reset, so the loop stops
  // there. It must run before m_currentBatch goes back to 0. The materials stay allocated for
  // reuse.
  const std::uint32_t end = std::min<std::uint32_t>(m_currentBatch + 1, GetBatchCount());
  for (std::uint32_t i = 0; i < end; ++i) {
    UIBatch& batch = m_batches[i];
    batch.maskState = -1;
    batch.fillType = 0;
    batch.firstVertex = batch.vertexCount = batch.firstIndex = batch.indexCount = 0;
    batch.cxform = uikit::ColourTransform{};
  }
  m_currentBatch = 0;
  m_lastRecorded = -1;
}

// Draws the batches in recorded order from the buffers selected now, so it has to run while the
// same pair is selected and before the batches are reset. Numbers out of range and batches without
// vertices are skipped.
void QVLGFx_HAL_c::DrawRecordedBatches(const MovieRenderRecord& record) {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render || record.recordedBatches.empty()) return;
  render->BindVertexDeclaration(m_shaders.GetDeclaration());
  render->BindVertexBuffer(0, m_vertexBuffer, 0);
  render->BindIndexBuffer(m_indexBuffer);
  for (const std::int32_t index : record.recordedBatches) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= GetBatchCount()) continue;
    const UIBatch& batch = m_batches[static_cast<std::size_t>(index)];
    if (!batch.vertexCount) continue;
    batch.material->Bind(0);
    // An alpha texture gets its colour transform even when that is the identity; other fills get
    // it only when it changes something. It is set after Bind, on the program of this batch's own
    // material.
    if (batch.fillType == uikit::kFillAlphaTexture || !batch.cxform.IsIdentity()) {
      render->BindProgramVertexConstants(-1, 0);
      setCxformConstants(batch.material->GetShaderProgram(0), batch.cxform);
    }
    render->DrawIndexedPrimitives(kPrimTypeTriangleList, static_cast<std::int32_t>(batch.firstVertex),
                                  static_cast<std::int32_t>(batch.vertexCount),
                                  static_cast<std::int32_t>(batch.firstIndex),
                                  static_cast<std::int32_t>(batch.indexCount));
  }
}

}  // namespace qvl
