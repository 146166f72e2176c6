/*
 * Records drawing state and draws into a command list, and keeps a copy of the state so that many
 * setters can skip a value that is already set. A setter compares, updates the copy and records;
 * ResetStateCache returns most of the copy to fixed defaults at the start of a new frame. User
 * geometry is appended to two shared buffers at running byte offsets, which the same reset
 * rewinds. Draw sits on top of the setters: it gathers lights, picks the material pass from their
 * number, fills the object constants and records an indexed draw.
 */
#include "engine/graphics/RenderInterface.h"

#include <cstdlib>
#include <cstring>

#include "engine/components/TransformComponent.h"
#include "engine/core/math/Aabb.h"
#include "engine/core/math/AffineMath.h"
#include "engine/core/math/ViewMath.h"
#include "engine/graphics/ConstantBufferLayout.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShaderConstants.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {
namespace {

constexpr float kDefaultFieldOfView = 0.95993114f;  // 55 degrees
constexpr float kDefaultNearPlane = 0.1f;
constexpr float kDefaultFarPlane = 10000.0f;
constexpr std::int32_t kDefaultLodBias = 32;
// 1 MiB, shared by all user vertices of a frame; at 8 bytes each that is 131072 vertices.
constexpr std::int32_t kUserVertexBytes = 0x100000;
constexpr std::int32_t kUserIndexCount = 65535;

// The animation frame as the unsigned word the command carries, truncated;
// values outside the range of the word saturate.
std::int32_t FrameWord(float frame) {
  // Written as a negated test so that not-a-number, which fails every comparison, also gives 0.
  if (!(frame > 0.0f)) return 0;
  // As a float the literal rounds to 4294967296, and the next float below it is 4294967040, so
  // whatever reaches the cast fits in 32 bits. A larger value would make the cast undefined; -1 is
  // the word with all bits set.
  if (frame >= 4294967295.0f) return -1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(frame));
}

// Row 3 of the input is the translation. The fourth column is not in the input and stays as a
// default Matrix44_s has it.
Matrix44_s AffineToMatrix(const float (*affine)[3]) {
  Matrix44_s matrix;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) matrix.m[row][column] = affine[row][column];
  }
  return matrix;
}

}  // namespace

RenderInterface_c::RenderInterface_c() = default;

// The order is free: a user buffer named by a recorded command is also held by the list, which
// gives up its own count when deleted. The scratch memory came from realloc, so it goes back
// through free.
RenderInterface_c::~RenderInterface_c() {
  if (m_userVertexBuffer) m_userVertexBuffer->Release();
  if (m_userIndexBuffer) m_userIndexBuffer->Release();
  delete m_commandList;
  std::free(m_scratch);
}

// Before InitRecording there is no list and this does nothing, while the setters still update
// their cached values.
void RenderInterface_c::Record(std::int32_t opcode,
                               std::initializer_list<RenderOperand_s> operands) {
  if (m_commandList) writeRenderCommand(*m_commandList, opcode, operands);
}

// One block that only grows and is shared by all callers: the next call may hand out the same
// bytes or move them, so a pointer is good just until then. If growing fails the old block is kept
// and null is returned.
void* RenderInterface_c::ScratchArea(std::int32_t bytes) {
  if (bytes > m_scratchBytes) {
    void* grown = std::realloc(m_scratch, static_cast<std::size_t>(bytes));
    if (!grown) return nullptr;
    m_scratch = grown;
    m_scratchBytes = bytes;
  }
  return m_scratch;
}

void RenderInterface_c::SetClearColour(std::uint32_t argb) {
  Colour_c colour;
  colour.FromARGB(argb);
  SetClearColour(colour.m_r, colour.m_g, colour.m_b, colour.m_a);
}

// The other overloads end here. The clear values are stored but not compared, so each call records
// a command.
void RenderInterface_c::SetClearColour(float r, float g, float b, float a) {
  m_clearColour[0] = r;
  m_clearColour[1] = g;
  m_clearColour[2] = b;
  m_clearColour[3] = a;
  Record(kOpSetClearColour, {r, g, b, a});
}

void RenderInterface_c::SetClearColour(const Colour_c& colour) {
  SetClearColour(colour.m_r, colour.m_g, colour.m_b, colour.m_a);
}

void RenderInterface_c::SetClearDepth(float depth) {
  m_clearDepth = depth;
  Record(kOpSetClearDepth, {depth});
}

void RenderInterface_c::SetClearStencil(std::uint32_t stencil) {
  m_clearStencil = stencil;
  Record(kOpSetClearStencil, {static_cast<std::int32_t>(stencil)});
}

// The flags are bits that can be combined; the clear values are whatever was recorded last before
// this command.
void RenderInterface_c::Clear(std::uint32_t flags) {
  Record(kOpClear, {static_cast<std::int32_t>(flags)});
}

// The cache is reset first, so that the frame's first settings are compared with the defaults and
// not with the end of the last frame. The animation frame is recorded ahead of the begin command.
// From 10 with a step of 0.5 the member becomes 10.5 and the command carries 10. Without newFrame
// the scene continues with the state already cached.
void RenderInterface_c::BeginScene(bool newFrame) {
  if (newFrame) ResetStateCache();
  m_inScene = true;
  if (newFrame) {
    m_inFrame = true;
    SetAnimationFrame(m_animationFrame + m_animationFrameStep);
  }
  Record(kOpBeginScene, {newFrame ? 1 : 0});
}

// Without present the frame stays open, so another scene can follow in it. The command counts as
// closing in the shape table and can still be written when ordinary commands no longer fit.
void RenderInterface_c::EndScene(bool present) {
  m_inScene = false;
  if (present) m_inFrame = false;
  Record(kOpEndScene, {present ? 1 : 0});
}

// Kept even though it is not used to filter: the screen quad and the default projection take their
// width and height from it.
void RenderInterface_c::SetViewport(const Viewport& viewport) {
  m_viewport = viewport;
  Record(kOpSetViewport, {viewport.left, viewport.right, viewport.top, viewport.bottom,
                          viewport.minZ, viewport.maxZ});
}

void RenderInterface_c::SetViewport(std::int32_t left, std::int32_t right, std::int32_t top,
                                    std::int32_t bottom, float minZ, float maxZ) {
  Viewport viewport;
  viewport.left = left;
  viewport.right = right;
  viewport.top = top;
  viewport.bottom = bottom;
  viewport.minZ = minZ;
  viewport.maxZ = maxZ;
  SetViewport(viewport);
}

// The arguments come as left, top, right, bottom but are stored and recorded as left, right, top,
// bottom: (10, 20, 110, 70) becomes 10, 110, 20, 70.
void RenderInterface_c::SetScissor(std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom) {
  m_scissor[0] = left;
  m_scissor[1] = right;
  m_scissor[2] = top;
  m_scissor[3] = bottom;
  Record(kOpSetScissor, {left, right, top, bottom});
}

void RenderInterface_c::BindRenderTarget(std::int32_t slot, RenderTarget_c* target) {
  // Null is a valid value here and is recorded. ResetStateCache leaves the render targets and the
  // depth surface alone, so a target bound in one frame is still filtered in the next.
  if (slot < 0 || slot >= kRenderTargetSlots || m_renderTargets[slot] == target) return;
  m_renderTargets[slot] = target;
  Record(kOpBindRenderTarget, {slot, target});
}

void RenderInterface_c::BindDepthStencil(DepthStencilSurface_c* surface) {
  if (m_depthStencil == surface) return;
  m_depthStencil = surface;
  Record(kOpBindDepthStencil, {surface});
}

// Null is ignored and the earlier program stays bound. The command's operand kind takes a
// reference without testing for null, so a null must not get as far as Record.
void RenderInterface_c::BindShaderProgram(ShaderProgram_c* program) {
  if (!program || m_shaderProgram == program) return;
  m_shaderProgram = program;
  Record(kOpBindShaderProgram, {program});
}

void RenderInterface_c::BindVertexDeclaration(VertexDeclaration_c* declaration) {
  if (!declaration || m_vertexDeclaration == declaration) return;
  m_vertexDeclaration = declaration;
  Record(kOpBindVertexDeclaration, {declaration});
}

void RenderInterface_c::BindVertexBuffer(std::int32_t stream, VertexBuffer_c* buffer,
                                         std::int32_t offset) {
  if (!buffer || stream < 0 || stream >= kVertexStreams) return;
  VertexStream_s& cached = m_vertexStreams[stream];
  // The offset has to be compared too: successive user uploads share one buffer and differ in
  // nothing else, so comparing buffers alone would leave the second draw on the first one's
  // vertices.
  if (cached.buffer == buffer && cached.offset == offset) return;
  cached.buffer = buffer;
  cached.offset = offset;
  Record(kOpBindVertexBuffer, {stream, offset, buffer});
}

void RenderInterface_c::BindIndexBuffer(IndexBuffer_c* buffer) {
  if (!buffer || m_indexBuffer == buffer) return;
  m_indexBuffer = buffer;
  Record(kOpBindIndexBuffer, {buffer});
}

// A size of 0 means the whole layout, and source must then hold that many bytes. They are copied
// during the call, so the source may change or go away afterwards.
bool RenderInterface_c::UploadVertexConstants(const ConstantBufferLayout_c& layout,
                                              const void* source, std::int32_t size) {
  if (size == 0) size = layout.GetSize();
  void* area = BindVertexConstants(layout, size);
  if (area && size > 0) std::memcpy(area, source, static_cast<std::size_t>(size));
  return true;
}

bool RenderInterface_c::UploadPixelConstants(const ConstantBufferLayout_c& layout,
                                             const void* source, std::int32_t size) {
  if (size == 0) size = layout.GetSize();
  void* area = BindPixelConstants(layout, size);
  if (area && size > 0) std::memcpy(area, source, static_cast<std::size_t>(size));
  return true;
}

// Reserves room for constants inside the command itself and returns it for the caller to fill. The
// table remembers the latest area per buffer, so GetVertexConstants and GetPixelConstants can find
// it. The pointer stays usable until the list is reset and written again.
void* RenderInterface_c::BindConstants(std::int32_t opcode, ConstantEntry_s* table,
                                       const ConstantBufferLayout_c& layout, std::int32_t size) {
  if (size == 0) size = layout.GetSize();
  if (size < 0) size = 0;
  // Buffer indices start at -1, the program's own block, so adding one maps them to entries from
  // 0.
  const std::int32_t entryIndex = layout.GetBufferIndex() + 1;
  const bool validEntry = entryIndex >= 0 && entryIndex < kConstantEntries;
  void* area = nullptr;
  // The list gets the size rounded up to whole words, 10 becoming 12, while the entry below keeps
  // the 10 that was asked for.
  if (!m_commandList || !validEntry ||
      !writeRenderCommand(*m_commandList, opcode, {&layout, (size + 3) & ~3}, &area)) {
    // With nothing recorded the entry is emptied, so that no one reads constants of an earlier
    // bind as the current ones. The caller gets scratch memory and can write as usual, though
    // nothing of it is replayed; null is still possible if that memory cannot be had.
    if (validEntry) table[entryIndex] = ConstantEntry_s{};
    return ScratchArea(size > 0 ? size : 4);
  }
  table[entryIndex] = ConstantEntry_s{area, size, &layout};
  return area;
}

void* RenderInterface_c::BindVertexConstants(const ConstantBufferLayout_c& layout,
                                             std::int32_t size) {
  return BindConstants(kOpBindVertexConstants, m_vertexConstants, layout, size);
}

void* RenderInterface_c::BindPixelConstants(const ConstantBufferLayout_c& layout,
                                            std::int32_t size) {
  return BindConstants(kOpBindPixelConstants, m_pixelConstants, layout, size);
}

// A mode equal to the cached one records nothing, so the cached value must track each command that
// changes culling; SetStencilMode does so for its two special modes.
void RenderInterface_c::SetCullMode(std::int32_t mode) {
  if (m_cullMode == mode) return;
  m_cullMode = mode;
  Record(kOpSetCullMode, {mode});
}

void RenderInterface_c::SetZEnable(bool enable) {
  if (m_zEnable == enable) return;
  m_zEnable = enable;
  Record(kOpSetZEnable, {enable ? 1 : 0});
}

void RenderInterface_c::SetZWrites(bool enable) {
  if (m_zWrites == enable) return;
  m_zWrites = enable;
  Record(kOpSetZWrites, {enable ? 1 : 0});
}

void RenderInterface_c::SetZCompareMode(std::int32_t mode) {
  if (m_zCompareMode == mode) return;
  m_zCompareMode = mode;
  Record(kOpSetZCompareMode, {mode});
}

void RenderInterface_c::SetAlphaBlend(bool enable) {
  if (m_alphaBlend == enable) return;
  m_alphaBlend = enable;
  Record(kOpSetAlphaBlend, {enable ? 1 : 0});
}

void RenderInterface_c::SetAlphaBlendModes(std::int32_t source, std::int32_t destination,
                                           std::int32_t sourceAlpha,
                                           std::int32_t destinationAlpha) {
  // The four modes travel in one command, so a change in a single one sends them all again.
  if (m_blendModes[0] == source && m_blendModes[1] == destination &&
      m_blendModes[2] == sourceAlpha && m_blendModes[3] == destinationAlpha) {
    return;
  }
  m_blendModes[0] = source;
  m_blendModes[1] = destination;
  m_blendModes[2] = sourceAlpha;
  m_blendModes[3] = destinationAlpha;
  Record(kOpSetAlphaBlendModes, {source, destination, sourceAlpha, destinationAlpha});
}

void RenderInterface_c::SetAlphaBlendOps(std::int32_t colourOp, std::int32_t alphaOp) {
  if (m_blendOps[0] == colourOp && m_blendOps[1] == alphaOp) return;
  m_blendOps[0] = colourOp;
  m_blendOps[1] = alphaOp;
  Record(kOpSetAlphaBlendOps, {colourOp, alphaOp});
}

void RenderInterface_c::SetBlendFactor(const Colour_c& colour) {
  // Compared in packed form because that is all the command carries: two colours that differ in
  // their floats but pack to the same word would record the same command twice.
  const std::uint32_t packed = packVertexColour(colour);
  if (packVertexColour(m_blendFactor) == packed) return;
  m_blendFactor = colour;
  Record(kOpSetBlendFactor, {static_cast<std::int32_t>(packed)});
}

void RenderInterface_c::SetFillMode(std::int32_t mode) {
  if (m_fillMode == mode) return;
  m_fillMode = mode;
  Record(kOpSetFillMode, {mode});
}

void RenderInterface_c::SetColourMask(std::int32_t mask) {
  if (m_colourMask == mask) return;
  m_colourMask = mask;
  Record(kOpSetColourMask, {mask});
}

void RenderInterface_c::SetStencilMode(std::int32_t mode) {
  if (m_stencilMode == mode) return;
  m_stencilMode = mode;
  Record(kOpSetStencilMode, {mode});
  // The replay of these two modes changes culling on the device; the cache
  // follows, so that the next cull setting is filtered against what the
  // device really has.
  if (mode == kStencilShadowVolume) m_cullMode = kCullModeNone;
  // After this a call to SetCullMode with kCullModeCCW is filtered out, while kCullModeNone is
  // recorded. Neither line runs when the stencil mode was already set, since the early return
  // comes first.
  if (mode == kStencilOff) m_cullMode = kCullModeCCW;
}

void RenderInterface_c::SetScissorEnable(bool enable) {
  if (m_scissorEnable == enable) return;
  m_scissorEnable = enable;
  Record(kOpSetScissorEnable, {enable ? 1 : 0});
}

void RenderInterface_c::BindTexture(std::int32_t slot, Texture_c* texture) {
  // Null is recorded like any other texture, as the operand kind allows it. The slot test comes
  // first because the cached entry is read right after it.
  if (slot < 0 || slot >= kTextureSlots || m_textureSlots[slot].texture == texture) return;
  m_textureSlots[slot].texture = texture;
  Record(kOpBindTexture, {slot, texture});
}

void RenderInterface_c::SetTextureAddressingModes(std::int32_t slot, std::int32_t u, std::int32_t v,
                                                  std::int32_t w) {
  if (slot < 0 || slot >= kTextureSlots) return;
  TextureSlot_s& cached = m_textureSlots[slot];
  // The three directions share one command, so it is skipped only when all of them match.
  if (cached.addressU == u && cached.addressV == v && cached.addressW == w) return;
  cached.addressU = u;
  cached.addressV = v;
  cached.addressW = w;
  Record(kOpSetTextureAddressingModes, {slot, u, v, w});
}

void RenderInterface_c::SetTextureFilteringModes(std::int32_t slot, std::int32_t filter0,
                                                 std::int32_t filter1, std::int32_t filter2) {
  if (slot < 0 || slot >= kTextureSlots) return;
  TextureSlot_s& cached = m_textureSlots[slot];
  if (cached.filter0 == filter0 && cached.filter1 == filter1 && cached.filter2 == filter2) return;
  cached.filter0 = filter0;
  cached.filter1 = filter1;
  cached.filter2 = filter2;
  Record(kOpSetTextureFilteringModes, {slot, filter0, filter1, filter2});
}

void RenderInterface_c::SetTextureLodBias(std::int32_t slot, std::int32_t bias) {
  if (slot < 0 || slot >= kTextureSlots || m_textureSlots[slot].lodBias == bias) return;
  m_textureSlots[slot].lodBias = bias;
  Record(kOpSetTextureLodBias, {slot, bias});
}

// Draws are never filtered: the same call twice records two draws. They use the state recorded
// before them, so bindings must come first.
void RenderInterface_c::DrawPrimitives(std::int32_t primitiveType, std::int32_t vertexCount) {
  Record(kOpDrawPrimitives, {primitiveType, vertexCount});
}

void RenderInterface_c::DrawIndexedPrimitives(std::int32_t primitiveType,
                                              std::int32_t minVertexIndex, std::int32_t vertexCount,
                                              std::int32_t startIndex, std::int32_t indexCount) {
  Record(kOpDrawIndexedPrimitives,
         {primitiveType, minVertexIndex, vertexCount, startIndex, indexCount});
}

void RenderInterface_c::CopyRenderTargetToTexture(Texture_c* texture, RenderTarget_c* target) {
  // The destination comes first in both copies. A null on either side drops the command, because
  // both operands are of the kind that may not be null.
  if (texture && target) Record(kOpCopyRenderTargetToTexture, {texture, target});
}

void RenderInterface_c::CopyTexture(Texture_c* destination, Texture_c* source) {
  if (destination && source) Record(kOpCopyTexture, {destination, source});
}

// Only the command is truncated; the member keeps the fraction, so small steps add up. With a step
// of 0.25 the recorded word rises once in four frames.
void RenderInterface_c::SetAnimationFrame(float frame) {
  m_animationFrame = frame;
  Record(kOpSetAnimationFrame, {FrameWord(frame)});
}

void RenderInterface_c::PushMarker(const char* text) {
  if (!text) text = "";
  m_markerText = String_c(text);
  const std::int32_t length = static_cast<std::int32_t>(std::strlen(text));
  // Rounds up to whole words with at least one byte left for the terminator: 3 characters take 4
  // bytes, 4 take 8, and an empty text takes 4.
  const std::int32_t bytes = (length + 4) & ~3;
  void* reserved = nullptr;
  if (!m_commandList || !writeRenderCommand(*m_commandList, kOpPushMarker, {bytes}, &reserved)) {
    return;
  }
  char* block = static_cast<char*>(reserved);
  // Zeroing first supplies both the terminator and the padding, since the copy below brings only
  // the characters.
  std::memset(block, 0, static_cast<std::size_t>(bytes));
  std::memcpy(block, text, static_cast<std::size_t>(length));
}

// Marked as closing in the shape table, so it may use the reserved words at the end of a full
// list.
void RenderInterface_c::PopMarker() {
  Record(kOpPopMarker, {});
}

// Empties the list but not the cached state. Constant areas handed out earlier lie in that list
// and will be overwritten by the next commands.
void RenderInterface_c::ResetCommands() {
  if (m_commandList) m_commandList->Reset();
}

// May be called again: the list and the buffers are made once, and only the state cache is reset
// each time. Without a resource interface the buffers stay null, user vertices are refused, and a
// later call can still create them.
bool RenderInterface_c::InitRecording() {
  if (!m_commandList) m_commandList = new RenderCommandList_c();
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (factory && !m_userVertexBuffer) {
    const VertexDeclaration_c* position2 = factory->GetPosition2Declaration();
    const std::int32_t vertexSize = position2 ? position2->GetVertexSize() : 8;
    m_userVertexBuffer = factory->CreateVertexBuffer(nullptr);
    // The vertex size serves only to give Create a count. The space is then handed out in bytes,
    // so vertices of other sizes can share the buffer.
    m_userVertexBuffer->Create(kUserVertexBytes / vertexSize, vertexSize, true);
    m_userIndexBuffer = factory->CreateIndexBuffer(nullptr);
    m_userIndexBuffer->Create(kUserIndexCount, true, true);
  }
  ResetStateCache();
  return true;
}

// Appends to the shared buffer and returns the byte offset of the new data, or -1. Earlier data is
// not touched, because draws already recorded in this frame refer to it by offset.
std::int32_t RenderInterface_c::WriteUserVertices(const void* data, std::int32_t bytes) {
  // Vertices beyond the frame's buffer are dropped rather than written past
  // its end.
  if (!m_userVertexBuffer || bytes <= 0 ||
      bytes > m_userVertexBuffer->GetSize() - m_userVertexBytes) {
    return -1;
  }
  const std::int32_t offset = m_userVertexBytes;
  m_userVertexBuffer->Write(data, offset, bytes);
  m_userVertexBytes += bytes;
  return offset;
}

// A vertex declaration must be bound beforehand, as its stride for stream 0 turns the vertex count
// into bytes: 4 vertices of 16 bytes take 64. On failure nothing is bound and the answer is false.
bool RenderInterface_c::SetUserVertices(std::int32_t vertexCount, const void* data) {
  const auto* declaration = static_cast<const VertexDeclaration_c*>(m_vertexDeclaration);
  if (!declaration || vertexCount <= 0) return false;
  const std::int32_t offset =
      WriteUserVertices(data, vertexCount * declaration->GetStreamStride(0));
  if (offset < 0) return false;
  BindVertexBuffer(0, m_userVertexBuffer, offset);
  return true;
}

void RenderInterface_c::SetUserVerticesIndexed(std::int32_t vertexCount, std::int32_t indexCount,
                                               const void* vertices, const std::uint16_t* indices) {
  const auto* declaration = static_cast<const VertexDeclaration_c*>(m_vertexDeclaration);
  if (!declaration || vertexCount <= 0 || indexCount <= 0 || !m_userIndexBuffer) return;
  const std::int32_t indexBytes = indexCount * 2;
  // The index space is tested before any vertex is written, and the vertices are placed before any
  // index is. If either does not fit, neither offset has moved and nothing is bound.
  if (indexBytes > m_userIndexBuffer->GetSize() - m_userIndexBytes) return;
  const std::int32_t offset =
      WriteUserVertices(vertices, vertexCount * declaration->GetStreamStride(0));
  if (offset < 0) return;
  m_userIndexBuffer->Write(indices, m_userIndexBytes, indexBytes);
  m_userIndexBytes += indexBytes;
  // The stream starts at this upload's first vertex, so the indices count from 0 for each upload
  // and not from the start of the shared buffer.
  BindVertexBuffer(0, m_userVertexBuffer, offset);
  BindIndexBuffer(m_userIndexBuffer);
}

void RenderInterface_c::DrawUserPrimitives(std::int32_t primitiveType, std::int32_t vertexCount,
                                           const void* data) {
  SetUserVertices(vertexCount, data);
  Record(kOpDrawPrimitives, {primitiveType, vertexCount});
}

// The corners are in clip space, where -1 to 1 spans the viewport, with y pointing up. The state
// is left changed: the declaration and vertex stream 0 stay as the quad set them.
void RenderInterface_c::DrawScreenQuad(float x0, float y0, float x1, float y1, float tu0, float tv0,
                                       float tu1, float tv1) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory || !factory->GetPosition2TexCoordDeclaration()) return;
  // Must precede SetUserVertices, which takes the vertex size from the bound declaration.
  BindVertexDeclaration(factory->GetPosition2TexCoordDeclaration());
  const std::int32_t width = m_viewport.right - m_viewport.left;
  const std::int32_t height = m_viewport.bottom - m_viewport.top;
  // Clip space is 2 units across, so one pixel is 2 / width: an offset of 0.5 at a width of 1000
  // shifts by 0.001. The y shift is negative because pixel rows run downwards. An empty viewport
  // gives no shift instead of a division by zero.
  const float dx = width != 0 ? 2.0f * m_halfPixelOffset / static_cast<float>(width) : 0.0f;
  const float dy = height != 0 ? -2.0f * m_halfPixelOffset / static_cast<float>(height) : 0.0f;
  // Each vertex is x, y, u, v, going round from top left to bottom left as a fan needs. The upper
  // edge y1 gets tv0, since texture rows start at the top.
  const float vertices[16] = {x0 + dx, y1 + dy, tu0, tv0, x1 + dx, y1 + dy, tu1, tv0,
                              x1 + dx, y0 + dy, tu1, tv1, x0 + dx, y0 + dy, tu0, tv1};
  SetUserVertices(4, vertices);
  Record(kOpDrawPrimitives, {kPrimTypeTriangleFan, 4});
}

void RenderInterface_c::DrawFullScreenQuad(float tu0, float tv0, float tu1, float tv1) {
  DrawScreenQuad(-1.0f, -1.0f, 1.0f, 1.0f, tu0, tv0, tu1, tv1);
}

// Nothing is recorded here. These are the values the setters take as already in force, so a first
// call that asks for one of them is filtered out. They therefore have to agree with the state a
// replayed frame begins in.
void RenderInterface_c::ResetStateCache() {
  m_shaderProgram = nullptr;
  m_vertexDeclaration = nullptr;
  m_indexBuffer = nullptr;
  for (VertexStream_s& stream : m_vertexStreams) stream = VertexStream_s{};
  for (TextureSlot_s& slot : m_textureSlots) {
    // The defaults of the struct are replaced for the filters and the bias; they are what
    // SetTextureFilteringModes and SetTextureLodBias compare with first.
    slot = TextureSlot_s{};
    slot.filter0 = kFilterPoint;
    slot.filter1 = kFilterPoint;
    slot.filter2 = kFilterNone;
    slot.lodBias = kDefaultLodBias;
  }
  m_texturesUsed = 0;
  m_texturesChanged = 0;
  m_filtersChanged = 0;
  m_addressingChanged = 0;
  for (ConstantEntry_s& entry : m_vertexConstants) entry = ConstantEntry_s{};
  for (ConstantEntry_s& entry : m_pixelConstants) entry = ConstantEntry_s{};
  m_zCompareMode = kCompareModeLessEqual;
  m_zEnable = true;
  m_zWrites = true;
  m_alphaBlend = false;
  m_blendModes[0] = kBlendModeOne;
  m_blendModes[1] = kBlendModeZero;
  m_blendModes[2] = kBlendModeOne;
  m_blendModes[3] = kBlendModeZero;
  m_blendOps[0] = kBlendOpAdd;
  m_blendOps[1] = kBlendOpAdd;
  m_colourMask = 15;
  m_stencilMode = kStencilOff;
  m_scissorEnable = false;
  // From here on user vertices overwrite those of the last frame. Commands recorded before this
  // point would find other data at their offsets.
  m_userVertexBytes = 0;
  m_userIndexBytes = 0;
  m_cullMode = kCullModeCCW;
  m_fillMode = kFillModeSolid;
  m_worldMatrix = Matrix44_s{};
  m_viewMatrix = Matrix44_s{};
  const std::int32_t width = m_viewport.right - m_viewport.left;
  const std::int32_t height = m_viewport.bottom - m_viewport.top;
  // An empty viewport (before the first one is set) gives a square aspect
  // rather than a matrix of not-a-numbers.
  const float aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  // Uses the viewport as it is now. A later SetViewport does not change the projection, which
  // keeps this aspect until it is set again.
  m_projectionMatrix =
      makePerspectiveFovMatrix(kDefaultFieldOfView, aspect, kDefaultNearPlane, kDefaultFarPlane);
  m_blendFactor = Colour_c(1.0f, 1.0f, 1.0f, 1.0f);
}

RenderInterface_c::ConstantEntry_s RenderInterface_c::GetVertexConstants(
    std::int32_t bufferIndex) const {
  // The same shift by one as in BindConstants: -1 reads entry 0. An index outside the table gives
  // an empty entry, just like a buffer that was never bound.
  const std::int32_t entry = bufferIndex + 1;
  return entry >= 0 && entry < kConstantEntries ? m_vertexConstants[entry] : ConstantEntry_s{};
}

RenderInterface_c::ConstantEntry_s RenderInterface_c::GetPixelConstants(
    std::int32_t bufferIndex) const {
  const std::int32_t entry = bufferIndex + 1;
  return entry >= 0 && entry < kConstantEntries ? m_pixelConstants[entry] : ConstantEntry_s{};
}

// Finds the layout by index in the bound program, so the program must be bound first. A size of 0
// takes the whole layout. If the program has no such layout, or an empty one, the entry is cleared
// and null returned, so an older program's constants are not taken for this one's.
void* RenderInterface_c::BindProgramVertexConstants(std::int32_t bufferIndex, std::int32_t size) {
  const std::int32_t entry = bufferIndex + 1;
  if (entry < 0 || entry >= kConstantEntries) return nullptr;
  if (m_shaderProgram && entry < m_shaderProgram->GetVertexLayouts().Count()) {
    const ConstantBufferLayout_c& layout = m_shaderProgram->GetVertexLayouts()[entry];
    if (layout.GetSize() != 0) return BindVertexConstants(layout, size);
  }
  m_vertexConstants[entry] = ConstantEntry_s{};
  return nullptr;
}

// The pixel counterpart, with the same index shift and the same clearing; it looks in the
// program's pixel layouts, which may differ in number from the vertex ones.
void* RenderInterface_c::BindProgramPixelConstants(std::int32_t bufferIndex, std::int32_t size) {
  const std::int32_t entry = bufferIndex + 1;
  if (entry < 0 || entry >= kConstantEntries) return nullptr;
  if (m_shaderProgram && entry < m_shaderProgram->GetPixelLayouts().Count()) {
    const ConstantBufferLayout_c& layout = m_shaderProgram->GetPixelLayouts()[entry];
    if (layout.GetSize() != 0) return BindPixelConstants(layout, size);
  }
  m_pixelConstants[entry] = ConstantEntry_s{};
  return nullptr;
}

// Makes the next Draw bind its material and upload its constants again. That is needed when
// something other than Draw has bound a program or constants in between, which Draw's own
// comparison cannot see. The remembered pass may stay, as a null material already forces the bind.
void RenderInterface_c::ClearDrawCaches() {
  m_lastTransform = nullptr;
  m_lastMaterial = nullptr;
  m_lastShaderConstants = nullptr;
}

void RenderInterface_c::GatherDrawItemLights(const DrawItem_c& item) {
  LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
  if (!lighting || lighting->GetActivePointLightCount() == 0 ||
      !(item.flags & DrawItem_c::kFlagPointLit)) {
    return;
  }
  Aabb_c box(item.boundsMin, item.boundsMax);
  // The light query works in world space, so the item's box is moved there first; without a
  // transform it is taken to be in world space already.
  if (item.transform) box.Transform(item.transform->GetWorldMatrix());
  lighting->FindPointLights(box, m_lights);
  // The constants have room for two lights, and the count also serves as the pass number, which
  // may therefore be 0, 1 or 2. The first two in the order found are kept.
  if (m_lights.size() > 2) m_lights.resize(2);
  m_lightCount = static_cast<std::int32_t>(m_lights.size());
}

// Light i takes four floats in each area. In the object constants they follow the 16 floats of the
// matrix, so the second light's position starts at float 20; in the pixel constants its colour
// starts at float 4.
void RenderInterface_c::WriteDrawItemLightConstants(float* objectArea) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory) return;
  float* pixelArea = static_cast<float*>(BindPixelConstants(factory->GetPixelLayout2(), 32));
  // A light that is not there is written as zeros, so that no bytes of an
  // earlier frame are read as a light.
  if (objectArea) std::memset(objectArea + 16, 0, 8 * sizeof(float));
  if (pixelArea) std::memset(pixelArea, 0, 8 * sizeof(float));
  for (std::int32_t i = 0; i < m_lightCount; ++i) {
    const PointLight_c& light = *m_lights[static_cast<std::size_t>(i)];
    if (objectArea) {
      float* position = objectArea + 16 + i * 4;
      position[0] = light.position.x;
      position[1] = light.position.y;
      position[2] = light.position.z;
      position[3] = light.radius;
    }
    if (pixelArea) {
      float* colour = pixelArea + i * 4;
      // The fourth component scales the other three and is not passed on: (0.5, 1, 0) with 2
      // becomes (1, 2, 0).
      const float k = light.colour[3];
      colour[0] = light.colour[0] * k;
      colour[1] = light.colour[1] * k;
      colour[2] = light.colour[2] * k;
      colour[3] = 1.0f;
    }
  }
}

void RenderInterface_c::Draw(DrawItem_c& item) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory || !item.material) return;
  // An item without a transform is drawn with the world matrix set last, whether by SetWorldMatrix
  // or by an earlier item.
  if (item.transform) {
    const Matrix44_s& world = item.transform->GetWorldMatrix();
    float affine[4][3];
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 3; ++column) affine[row][column] = world.m[row][column];
    }
    SetWorldMatrix(affine);
  }
  m_lightCount = 0;
  m_lights.clear();
  // A pass override rules out lighting, since the pass is then not free to follow the number of
  // lights.
  const bool lit = m_materialPassOverride < 0 && !(item.flags & DrawItem_c::kFlagsNeverLit) &&
                   (item.flags & DrawItem_c::kFlagPointLit);
  if (lit) GatherDrawItemLights(item);
  const std::int32_t pass = m_materialPassOverride >= 0 ? m_materialPassOverride : m_lightCount;
  // Tested before anything is recorded, so a material without a program for this pass leaves no
  // trace in the list, only in the count.
  if (!item.material->GetShaderProgram(pass)) {
    ++m_skippedDraws;
    return;
  }
  // 96 bytes are 24 floats: 16 for the matrix and 8 for two lights. They are bound for every item,
  // as the lights can differ even where the matrix does not.
  float* objectArea = static_cast<float*>(BindVertexConstants(factory->GetVertexLayout2(), 96));
  if (objectArea) {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        // Written transposed: the translation, row 3 of the matrix, ends up in floats 3, 7 and 11.
        objectArea[row * 4 + column] = m_worldMatrix.m[column][row];
      }
    }
  }
  if (lit) WriteDrawItemLightConstants(objectArea);
  m_lastTransform = item.transform;
  // The test that follows must run before the material block below, which overwrites the last
  // material and pass that it compares with.
  ShaderProgram_c* program = item.material->GetShaderProgram(pass);
  // Constants uploaded for another program are uploaded again for this one.
  if (item.shaderConstants == m_lastShaderConstants && m_lastMaterial &&
      m_lastMaterial->GetShaderProgram(m_lastMaterialPass) != program) {
    m_lastShaderConstants = nullptr;
  }
  // The cache compares the pass actually bound: a pass override that changes
  // between two items of one material must bind the other pass's program.
  if (item.material != m_lastMaterial || m_lastMaterialPass != pass) {
    m_lastMaterialPass = pass;
    // The bind comes before the constants because BindProgramVertexConstants and its pixel
    // counterpart look up their layouts in the bound program.
    item.material->Bind(pass);
    m_lastMaterial = item.material;
  }
  if (item.shaderConstants != m_lastShaderConstants) {
    // A set with nothing to upload leaves the bound constants alone, such
    // as those the sun's shadow map gave the program's own block; a bone
    // palette goes to its own block.
    const ShaderConstants_c* constants = item.shaderConstants;
    if (constants && constants->IsDirty()) {
      if (constants->GetValueCount() > 0) {
        // Index -1 is the program's own block and size 0 its full length. Both stages get a new
        // area before Apply runs, so constants recorded for earlier draws are not overwritten.
        BindProgramVertexConstants(-1, 0);
        BindProgramPixelConstants(-1, 0);
      }
      constants->Apply(program);
    }
    m_lastShaderConstants = constants;
  }
  // These binds are filtered, so items that share a mesh repeat none of them. Offset 0 also brings
  // stream 0 back after user vertices.
  BindVertexDeclaration(item.declaration);
  BindVertexBuffer(0, item.vertexBuffer, 0);
  if (item.secondVertexBuffer) BindVertexBuffer(1, item.secondVertexBuffer, 0);
  BindIndexBuffer(item.indexBuffer);
  Record(kOpDrawIndexedPrimitives, {item.primitiveType, item.minVertexIndex, item.vertexCount,
                                    item.startIndex, item.indexCount});
}

// Fills 32 floats: the view-projection matrix in 0 to 15, the view rotation in 16 to 27 and the
// camera position in 28 to 31. It takes the matrices as they are now, so it must be called after
// they are set and before the draws that need them.
void RenderInterface_c::UploadViewConstants() {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory) return;
  float* area = static_cast<float*>(BindVertexConstants(factory->GetVertexLayout0(), 128));
  if (!area) return;
  AffineMatrix_s view;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) view.m[row][column] = m_viewMatrix.m[row][column];
  }
  const Matrix44_s viewProjection = multiplyAffineByMatrix44(view, m_projectionMatrix);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      area[row * 4 + column] = viewProjection.m[column][row];
    }
  }
  // The rotation is transposed like the matrix above, and its rows start four floats apart, at 16,
  // 20 and 24.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) area[16 + row * 4 + column] = view.m[column][row];
  }
  // The view matrix takes world space to the camera, so the translation row of its inverse is the
  // camera's place in the world. This short form of inverse holds only for a view without scale or
  // shear.
  const AffineMatrix_s camera = invertOrthonormalAffine(view);
  area[28] = camera.m[3][0];
  area[29] = camera.m[3][1];
  area[30] = camera.m[3][2];
  area[31] = 1.0f;
  if (const LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager()) {
    lighting->UploadConstants();
  }
}

void RenderInterface_c::SetBoneMatrices(std::int32_t count, const float* matrices) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory || !matrices || count <= 0) return;
  // A bone takes 48 bytes, 12 floats, in the layout but 16 floats in the input. Bones beyond the
  // layout's room are dropped: a layout of 2400 bytes holds 50.
  const std::int32_t maxBones = factory->GetBoneLayout3().GetSize() / 48;
  if (count > maxBones) count = maxBones;
  float* area = static_cast<float*>(BindVertexConstants(factory->GetBoneLayout3(), 48 * count));
  if (!area) return;
  m_boneCount = count;
  // Points at the area just bound, not at a copy, so it goes out of date along with that area.
  m_boneMatrices = area;
  for (std::int32_t bone = 0; bone < count; ++bone) {
    const float* matrix = matrices + bone * 16;
    float* out = area + bone * 12;
    // Row r of the transposed matrix is column r: the three rotation values
    // and the translation; the fourth column of the expanded matrix is not
    // stored.
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) out[row * 4 + column] = matrix[column * 4 + row];
    }
  }
}

// Only stored. It is recorded as part of the object constants of the next Draw, and an item with a
// transform replaces it first.
void RenderInterface_c::SetWorldMatrix(const float (*affine)[3]) {
  m_worldMatrix = AffineToMatrix(affine);
}

// Recorded by UploadViewConstants, so a change after that call stays unseen until it is called
// again.
void RenderInterface_c::SetViewMatrix(const float (*affine)[3]) {
  m_viewMatrix = AffineToMatrix(affine);
}

}  // namespace qvl
