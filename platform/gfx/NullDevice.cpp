/*
 * Implements the device without drawing: calls that pass their argument checks update a table of
 * objects or a few state arrays and append a record of their kind and arguments to a log. Creation
 * goes through AddObject, whose handle is the key by which the lock, copy and release methods find
 * the object again. Buffer and texture bytes are allocated as zeros on first use. Stored state is
 * written apart from the log, so it stays current while logging is off. Failures can be set up in
 * advance: refused shaders, unsupported formats, a failing reset, or a device lost at Present
 * until a Reset succeeds.
 */
#include "platform/gfx/NullDevice.h"

#include <algorithm>
#include <cstring>

namespace gfx {
namespace {

// Gives the float's bit pattern, so that it fits an integer log argument without rounding: 1.0f is
// recorded as 0x3F800000.
std::uint32_t Bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// Copies a run of registers into a register file when it lies inside it.
bool WriteRegisters(float* file, int fileRegisters, int start, const float* data, int count) {
  // Subtracting count avoids the overflow that start + count could have. With 224 registers and a
  // count of 4 the last accepted start is 220; a count above 224 makes the limit negative, which
  // refuses any start. A count of 0 passes even with null data.
  if (start < 0 || count < 0 || start > fileRegisters - count || (!data && count > 0)) {
    return false;
  }
  // A register is four floats, so start 10 writes from float 40 on.
  if (count > 0) std::memcpy(file + start * 4, data, sizeof(float) * 4 * static_cast<unsigned>(count));
  return true;
}

}  // namespace

// These modes hold until SetDisplayModes replaces them.
NullDevice::NullDevice()
    : m_modes{{640, 360, 60}, {960, 544, 60}, {1280, 720, 60}, {1920, 1080, 60}} {}

// Nothing here keeps the pointer, so the caller has to delete the device. Passing fail gives the
// null result of a device that could not be made.
NullDevice* NullDevice::Create(bool fail) {
  if (fail) return nullptr;
  return new NullDevice();
}

// Appends one record while logging is on. The text is copied into the record, and a null text
// becomes an empty one.
void NullDevice::Log(DeviceCall_s::Kind_e kind, std::initializer_list<std::uint32_t> args,
                     const char* text) {
  if (!m_logging) return;
  DeviceCall_s call{kind, {}, text ? text : ""};
  int i = 0;
  // No bound is checked here. The longest lists in use have six values (CreateTexture,
  // SetViewport, DrawIndexedPrimitive); a longer one needs more room in args. Values not given
  // stay zero.
  for (std::uint32_t arg : args) call.args[i++] = arg;
  m_log.push_back(std::move(call));
}

void NullDevice::SetBackBufferSize(int width, int height) {
  m_width = width;
  m_height = height;
}

bool NullDevice::GetShaderVersions(std::uint32_t& vertexVersion,
                                   std::uint32_t& pixelVersion) const {
  // A failure code other than 0 makes the query fail and is handed back in vertexVersion, as the
  // interface lays down.
  if (m_capabilitiesFailure != 0) {
    vertexVersion = m_capabilitiesFailure;
    pixelVersion = 0;
    return false;
  }
  vertexVersion = m_vertexShaderVersion;
  pixelVersion = m_pixelShaderVersion;
  return true;
}

// Counts failed attempts too, and leaves no log record. A failed reset keeps the device lost, so
// Present goes on reporting it; a successful one clears that flag and leaves the objects and
// states as they are.
bool NullDevice::Reset() {
  ++m_resetCount;
  if (m_resetFails) return false;
  m_lost = false;
  return true;
}

// The index is stored as given, so it has to fit the new list.
void NullDevice::SetDisplayModes(std::vector<DisplayMode_s> modes, int defaultIndex) {
  m_modes = std::move(modes);
  m_defaultMode = defaultIndex;
}

Handle NullDevice::GetBackBuffer(int index) const {
  // The back buffers are the device's first surfaces: handles 1 to 3.
  return index >= 0 && index < kBackBufferCount ? static_cast<Handle>(index + 1) : 0;
}

// Handles count up and a release does not hand them back, so a stale handle does not come to mean
// a newer object.
Handle NullDevice::AddObject(Object_s object) {
  const Handle handle = m_nextHandle++;
  m_objects.emplace(handle, std::move(object));
  return handle;
}

// Only the size is kept at creation; LockBuffer makes the bytes. Whether the buffer is dynamic
// goes into the log and nowhere else.
Handle NullDevice::CreateVertexBuffer(std::uint32_t bytes, bool dynamic) {
  if (bytes == 0) return 0;
  Object_s buffer;
  buffer.bufferSize = bytes;
  const Handle handle = AddObject(std::move(buffer));
  Log(DeviceCall_s::CreateVertexBuffer, {handle, bytes, dynamic ? 1u : 0u});
  return handle;
}

// Works as CreateVertexBuffer does: the index width and the dynamic flag are seen only in the log
// record.
Handle NullDevice::CreateIndexBuffer(std::uint32_t bytes, bool sixteenBit, bool dynamic) {
  if (bytes == 0) return 0;
  Object_s buffer;
  buffer.bufferSize = bytes;
  const Handle handle = AddObject(std::move(buffer));
  Log(DeviceCall_s::CreateIndexBuffer, {handle, bytes, sixteenBit ? 1u : 0u, dynamic ? 1u : 0u});
  return handle;
}

// A buffer has one lock at a time, and a refused lock leaves no record. The flags are logged but
// do not alter the bytes, which keep what earlier locks wrote.
void* NullDevice::LockBuffer(Handle buffer, std::uint32_t offset, std::uint32_t size,
                             std::uint32_t flags) {
  auto it = m_objects.find(buffer);
  if (it == m_objects.end() || it->second.locked) return nullptr;
  // A buffer's bytes (zeros) are made when it is first locked.
  std::vector<std::uint8_t>& bytes = it->second.bytes;
  if (bytes.size() != it->second.bufferSize) bytes.assign(it->second.bufferSize, 0);
  // The offset is checked before it is subtracted, since the unsigned difference would wrap
  // otherwise. In a buffer of 100 bytes, offset 40 with size 0 locks the remaining 60, and size 61
  // is refused.
  if (offset > bytes.size()) return nullptr;
  if (size == 0) size = static_cast<std::uint32_t>(bytes.size()) - offset;
  if (size > bytes.size() - offset) return nullptr;
  it->second.locked = true;
  Log(DeviceCall_s::LockBuffer, {buffer, offset, size, flags});
  return bytes.data() + offset;
}

void NullDevice::UnlockBuffer(Handle buffer) {
  auto it = m_objects.find(buffer);
  // An unlock without a matching lock is ignored and not logged.
  if (it == m_objects.end() || !it->second.locked) return;
  it->second.locked = false;
  Log(DeviceCall_s::UnlockBuffer, {buffer});
}

Handle NullDevice::CreateVertexDeclaration(const VertexElement_s* elements) {
  if (!elements) return 0;
  // At most sixteen elements, then the end marker.
  constexpr int kMaxElements = 16;
  Object_s declaration;
  int count = 0;
  // The loop may look at index 16, but only to find the end marker there: sixteen elements and a
  // marker are accepted, a seventeenth element is refused. The marker itself is neither stored nor
  // counted.
  for (; count <= kMaxElements && elements[count].stream != 0xFF; ++count) {
    const VertexElement_s& element = elements[count];
    if (count == kMaxElements || element.stream >= kStreams || element.type > DeclUnused) return 0;
    declaration.elements.push_back(element);
  }
  const Handle handle = AddObject(std::move(declaration));
  Log(DeviceCall_s::CreateVertexDeclaration, {handle, static_cast<std::uint32_t>(count)});
  return handle;
}

// Nothing is compiled: any text that is not empty makes a shader. The kind only tells the log
// which of the two public calls was made.
Handle NullDevice::CreateShader(const char* source, DeviceCall_s::Kind_e kind) {
  if (!source || !*source) return 0;
  // Each refusal is used up by one creation, so a value of 2 fails the next two and lets the third
  // through. Null or empty sources fail earlier and use none up.
  if (m_refusedShaders > 0) {
    --m_refusedShaders;
    return 0;
  }
  Object_s shader;
  // The text is kept without its terminator, for GetShaderText to return.
  shader.bytes.assign(source, source + std::strlen(source));
  const Handle handle = AddObject(std::move(shader));
  Log(kind, {handle});
  return handle;
}

Handle NullDevice::CreateVertexShader(const char* source) {
  return CreateShader(source, DeviceCall_s::CreateVertexShader);
}

Handle NullDevice::CreatePixelShader(const char* source) {
  return CreateShader(source, DeviceCall_s::CreatePixelShader);
}

Handle NullDevice::CreateTexture(int width, int height, int levels, Format format, bool cube,
                                 std::uint32_t usage, Pool pool) {
  constexpr int kMaxSize = 8192;
  // A cube needs square faces. The format is checked against the usage too, so a depth format
  // passes only with UsageDepthStencil.
  if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize || levels < 0 ||
      (cube && width != height) || !IsFormatSupported(format, usage)) {
    return 0;
  }
  // Render targets and dynamic textures live in the device's own pool.
  if ((usage & (UsageDynamic | UsageRenderTarget | UsageDepthStencil)) && pool != Pool::Default) {
    return 0;
  }
  const int chain = FullMipChain(width, height);
  Object_s texture;
  texture.width = width;
  texture.height = height;
  texture.faces = cube ? 6 : 1;
  // Both 0 and a count beyond the chain give the full chain: for 256 x 256, whose chain has 9
  // levels, a request for 12 is cut to 9.
  texture.levels = levels == 0 || levels > chain ? chain : levels;
  texture.format = format;
  // A level's bytes are made when it is first locked.
  texture.levelBytes.resize(static_cast<std::size_t>(texture.faces * texture.levels));
  const Handle handle = AddObject(std::move(texture));
  // The level count is read back from the table because texture was moved from, and the log should
  // hold the count after the cut rather than the one asked for.
  Log(DeviceCall_s::CreateTexture,
      {handle, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
       static_cast<std::uint32_t>(m_objects[handle].levels), format, cube ? 1u : 0u});
  return handle;
}

// A face count of 0 marks an object that is not a texture. Surfaces have one face, so they are
// found here as well.
const NullDevice::Object_s* NullDevice::FindTexture(Handle texture) const {
  auto it = m_objects.find(texture);
  return it == m_objects.end() || it->second.faces == 0 ? nullptr : &it->second;
}

int NullDevice::GetTextureLevelCount(Handle texture) const {
  const Object_s* object = FindTexture(texture);
  return object ? object->levels : 0;
}

bool NullDevice::GetTextureLevelSize(Handle texture, int level, int& width, int& height) const {
  const Object_s* object = FindTexture(texture);
  if (!object || level < 0 || level >= object->levels) return false;
  // The shorter side reaches 0 before the longer one is down to 1, hence the lower limit: level 9
  // of 640 x 360 is 1 x 1.
  width = std::max(1, object->width >> level);
  height = std::max(1, object->height >> level);
  return true;
}

bool NullDevice::LockTexture(Handle texture, int face, int level, std::uint32_t flags,
                             LockedRect_s& locked) {
  auto it = m_objects.find(texture);
  if (it == m_objects.end() || it->second.faces == 0) return false;
  Object_s& object = it->second;
  // The lock flag belongs to the whole texture, so a second face or level cannot be locked until
  // UnlockTexture is called.
  if (object.locked || face < 0 || face >= object.faces || level < 0 || level >= object.levels) {
    return false;
  }
  const int pitch = FormatPitch(object.format, std::max(1, object.width >> level));
  // Levels are stored face by face: in a cube of 3 levels, level 1 of face 2 is entry 2 * 3 + 1 =
  // 7 of 18.
  std::vector<std::uint8_t>& bytes =
      object.levelBytes[static_cast<std::size_t>(face * object.levels + level)];
  // Only the first use fills the level with zeros; later locks find what was written before.
  if (bytes.empty()) {
    bytes.assign(static_cast<std::size_t>(pitch) *
                     FormatRows(object.format, std::max(1, object.height >> level)),
                 0);
  }
  object.locked = true;
  locked.data = bytes.data();
  locked.pitch = pitch;
  Log(DeviceCall_s::LockTexture, {texture, static_cast<std::uint32_t>(face),
                                  static_cast<std::uint32_t>(level), flags});
  return true;
}

void NullDevice::UnlockTexture(Handle texture) {
  auto it = m_objects.find(texture);
  // As with buffers, an unlock without a lock changes nothing and is not logged.
  if (it == m_objects.end() || it->second.faces == 0 || !it->second.locked) return;
  it->second.locked = false;
  Log(DeviceCall_s::UnlockTexture, {texture});
}

bool NullDevice::IsFormatSupported(Format format, std::uint32_t usage) const {
  // The range test has to come first, as the format is used as an index into m_unsupported.
  if (format <= FormatUnknown || format >= FormatCount || m_unsupported[format]) return false;
  const bool depth = format == FormatD16 || format == FormatD24S8 || format == FormatIntz;
  // Depth formats are only for depth-stencil use, and no block format is a target.
  if (usage & UsageDepthStencil) return depth;
  if (depth) return false;
  return !(usage & UsageRenderTarget) || !IsBlockCompressed(format);
}

// Formats outside the valid range are ignored, which keeps the write inside the table.
void NullDevice::SetFormatSupported(Format format, bool supported) {
  if (format > FormatUnknown && format < FormatCount) m_unsupported[format] = !supported;
}

// A surface is stored as a texture of one face and one level, so the copy methods can treat both
// alike. The single levelBytes entry must exist because FirstLevel reads it without a check.
// Logging is left to the callers, which record different kinds.
Handle NullDevice::AddSurface(int width, int height, Format format) {
  Object_s surface;
  surface.width = width;
  surface.height = height;
  surface.faces = 1;
  surface.levels = 1;
  surface.format = format;
  surface.levelBytes.resize(1);
  return AddObject(std::move(surface));
}

// The sample count is tested only above 1 and is not kept, only logged. A count of 3 is refused,
// since IsMultiSampleSupported knows just 2 and 4.
Handle NullDevice::CreateRenderTargetSurface(int width, int height, Format format, int samples) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
      !IsFormatSupported(format, UsageRenderTarget) ||
      (samples > 1 && !IsMultiSampleSupported(format, samples))) {
    return 0;
  }
  const Handle handle = AddSurface(width, height, format);
  Log(DeviceCall_s::CreateRenderTargetSurface,
      {handle, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), format,
       static_cast<std::uint32_t>(samples)});
  return handle;
}

// Differs from the colour target in the usage it checks, which lets only depth formats through.
Handle NullDevice::CreateDepthStencilSurface(int width, int height, Format format, int samples) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
      !IsFormatSupported(format, UsageDepthStencil) ||
      (samples > 1 && !IsMultiSampleSupported(format, samples))) {
    return 0;
  }
  const Handle handle = AddSurface(width, height, format);
  Log(DeviceCall_s::CreateDepthStencilSurface,
      {handle, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), format,
       static_cast<std::uint32_t>(samples)});
  return handle;
}

// The texture's own handle serves as the surface of its levels. It carries no level, so a copy
// from it reads level 0.
Handle NullDevice::GetTextureSurface(Handle texture, int level) const {
  const Object_s* object = FindTexture(texture);
  return object && level >= 0 && level < object->levels ? texture : 0;
}

// Returns the bytes of face 0, level 0, made as zeros when not yet used. LockTexture uses the same
// entry, so what a copy writes can be read through a lock.
std::vector<std::uint8_t>* NullDevice::FirstLevel(Handle object) {
  auto it = m_objects.find(object);
  if (it == m_objects.end() || it->second.faces == 0) return nullptr;
  Object_s& o = it->second;
  std::vector<std::uint8_t>& bytes = o.levelBytes[0];
  if (bytes.empty()) {
    bytes.assign(static_cast<std::size_t>(FormatPitch(o.format, o.width)) * FormatRows(o.format, o.height),
                 0);
  }
  return &bytes;
}

// The rectangle must fit level 0 of a texture with one face; cubes are refused. An unsuitable
// source does not fail the call but copies as zeros.
bool NullDevice::StretchRect(Handle surface, Handle texture, int width, int height) {
  auto target = m_objects.find(texture);
  if (target == m_objects.end() || target->second.faces != 1 || width <= 0 || height <= 0 ||
      width > target->second.width || height > target->second.height) {
    return false;
  }
  Log(DeviceCall_s::StretchRect, {surface, texture, static_cast<std::uint32_t>(width),
                                  static_cast<std::uint32_t>(height)});
  // A back buffer holds no bytes here: what it shows copies as zeros.
  std::vector<std::uint8_t>* to = FirstLevel(texture);
  // Handles up to kDepthStencilSurface are the device's own surfaces, which have no entry with
  // bytes to copy.
  std::vector<std::uint8_t>* from = surface > kDepthStencilSurface ? FirstLevel(surface) : nullptr;
  const Object_s& t = target->second;
  const int pitch = FormatPitch(t.format, t.width);
  // Only the rectangle's part of each row is written: 100 pixels into a 256 pixel wide 32-bit
  // texture copy 400 bytes of a 1024 byte pitch, and the rest of the row stays.
  const int rowBytes = std::min(pitch, FormatPitch(t.format, width));
  for (int row = 0; row < FormatRows(t.format, height); ++row) {
    std::uint8_t* out = to->data() + static_cast<std::size_t>(row) * pitch;
    const std::size_t fromOffset = static_cast<std::size_t>(row) * pitch;
    // Rows are copied without conversion, so format and width must match for the offsets to mean
    // the same pixels. Testing from first also matters because indexing m_objects with an unknown
    // handle would add an entry. A source with fewer rows leaves zeros below its end.
    if (from && surface != texture && m_objects[surface].format == t.format && m_objects[surface].width == t.width &&
        fromOffset + rowBytes <= from->size()) {
      std::memcpy(out, from->data() + fromOffset, static_cast<std::size_t>(rowBytes));
    } else {
      std::memset(out, 0, static_cast<std::size_t>(rowBytes));
    }
  }
  return true;
}

// A handle that is not a texture with one face is refused before anything is logged.
bool NullDevice::GetRenderTargetData(Handle surface, Handle texture) {
  auto target = m_objects.find(texture);
  if (target == m_objects.end() || target->second.faces != 1) return false;
  Log(DeviceCall_s::GetRenderTargetData, {surface, texture});
  std::vector<std::uint8_t>* to = FirstLevel(texture);
  std::vector<std::uint8_t>* from = surface > kDepthStencilSurface ? FirstLevel(surface) : nullptr;
  // Only the byte counts are compared. A source of another size, or one without bytes such as a
  // back buffer, reads as zeros, and the call still succeeds.
  if (from && from->size() == to->size()) {
    *to = *from;
  } else {
    std::fill(to->begin(), to->end(), 0);
  }
  return true;
}

// One sample gives false, which is why the surface methods ask only for counts above 1. The count
// is checked before it indexes m_noMultiSample.
bool NullDevice::IsMultiSampleSupported(Format format, int samples) const {
  if (format <= FormatUnknown || format >= FormatCount || IsBlockCompressed(format)) return false;
  return (samples == 2 || samples == 4) && !m_noMultiSample[samples];
}

// Counts other than 2 and 4 are ignored, as they have no switch.
void NullDevice::SetMultiSampleSupported(int samples, bool supported) {
  if (samples == 2 || samples == 4) m_noMultiSample[samples] = !supported;
}

// Gives back the source passed at creation, or an empty string for an unknown or released handle.
std::string NullDevice::GetShaderText(Handle shader) const {
  auto it = m_objects.find(shader);
  if (it == m_objects.end()) return std::string();
  return std::string(it->second.bytes.begin(), it->second.bytes.end());
}

// Logs only when something was removed, so releasing 0 or the same handle twice leaves no extra
// record. A locked object is removed as well, and its locked pointer is then no longer valid.
void NullDevice::ReleaseObject(Handle object) {
  if (m_objects.erase(object) != 0) Log(DeviceCall_s::ReleaseObject, {object});
}

// Returns a copy without the end marker, empty for an unknown handle.
std::vector<VertexElement_s> NullDevice::GetDeclaration(Handle declaration) const {
  auto it = m_objects.find(declaration);
  return it == m_objects.end() ? std::vector<VertexElement_s>{} : it->second.elements;
}

// Stores the value before logging it, so GetRenderState gives the latest one even while logging is
// off. States outside the enum are dropped without a record.
void NullDevice::SetRenderState(RenderState state, std::uint32_t value) {
  const int index = static_cast<int>(state);
  if (index < 0 || index >= static_cast<int>(RenderState::Count)) return;
  m_renderStates[index] = value;
  Log(DeviceCall_s::SetRenderState, {static_cast<std::uint32_t>(index), value});
}

std::uint32_t NullDevice::GetRenderState(RenderState state) const {
  const int index = static_cast<int>(state);
  return index >= 0 && index < static_cast<int>(RenderState::Count) ? m_renderStates[index] : 0;
}

void NullDevice::SetSamplerState(int sampler, SamplerState state, std::uint32_t value) {
  const int index = static_cast<int>(state);
  // The state's type is unsigned, so only its upper limit needs a test; the sampler is an int and
  // needs both.
  if (sampler < 0 || sampler >= kTextureStages || index >= static_cast<int>(SamplerState::Count)) {
    return;
  }
  m_samplerStates[sampler][index] = value;
  Log(DeviceCall_s::SetSamplerState,
      {static_cast<std::uint32_t>(sampler), static_cast<std::uint32_t>(index), value});
}

std::uint32_t NullDevice::GetSamplerState(int sampler, SamplerState state) const {
  const int index = static_cast<int>(state);
  if (sampler < 0 || sampler >= kTextureStages || index >= static_cast<int>(SamplerState::Count)) {
    return 0;
  }
  return m_samplerStates[sampler][index];
}

// The binding lives only in the log. The handle is not looked up, so 0 or a released texture is
// recorded as given.
void NullDevice::SetTexture(int stage, Handle texture) {
  if (stage < 0 || stage >= kTextureStages) return;
  Log(DeviceCall_s::SetTexture, {static_cast<std::uint32_t>(stage), texture});
}

// Slots outside the range are dropped without a record; the surface handle is not checked.
void NullDevice::SetRenderTarget(int slot, Handle surface) {
  if (slot < 0 || slot >= kRenderTargets) return;
  Log(DeviceCall_s::SetRenderTarget, {static_cast<std::uint32_t>(slot), surface});
}

void NullDevice::SetDepthStencilSurface(Handle surface) {
  Log(DeviceCall_s::SetDepthStencilSurface, {surface});
}

void NullDevice::SetVertexShader(Handle shader) {
  Log(DeviceCall_s::SetVertexShader, {shader});
}

void NullDevice::SetPixelShader(Handle shader) {
  Log(DeviceCall_s::SetPixelShader, {shader});
}

void NullDevice::SetVertexDeclaration(Handle declaration) {
  Log(DeviceCall_s::SetVertexDeclaration, {declaration});
}

// Only the stream number is checked; offset and stride are recorded without comparing them to the
// buffer's size.
void NullDevice::SetStreamSource(int stream, Handle buffer, std::uint32_t offset,
                                 std::uint32_t stride) {
  if (stream < 0 || stream >= kStreams) return;
  Log(DeviceCall_s::SetStreamSource, {static_cast<std::uint32_t>(stream), buffer, offset, stride});
}

void NullDevice::SetIndices(Handle buffer) {
  Log(DeviceCall_s::SetIndices, {buffer});
}

// The values go into the register array, while the log holds just the start and the count. A later
// call on the same registers overwrites them, so the log alone cannot give the earlier values.
void NullDevice::SetVertexShaderConstantF(int startRegister, const float* data,
                                          int registerCount) {
  if (!WriteRegisters(m_vertexConstants, kVertexConstantRegisters, startRegister, data,
                      registerCount)) {
    return;
  }
  Log(DeviceCall_s::SetVertexShaderConstantF, {static_cast<std::uint32_t>(startRegister),
                                               static_cast<std::uint32_t>(registerCount)});
}

// Refuses a run that passes register 223, the last of the pixel registers, as a whole rather than
// cutting it.
void NullDevice::SetPixelShaderConstantF(int startRegister, const float* data, int registerCount) {
  if (!WriteRegisters(m_pixelConstants, kPixelConstantRegisters, startRegister, data,
                      registerCount)) {
    return;
  }
  Log(DeviceCall_s::SetPixelShaderConstantF, {static_cast<std::uint32_t>(startRegister),
                                              static_cast<std::uint32_t>(registerCount)});
}

void NullDevice::Clear(std::uint32_t flags, std::uint32_t argb, float depth,
                       std::uint32_t stencil) {
  // The depth is logged as its bit pattern and must be turned back into a float by whoever reads
  // the record.
  Log(DeviceCall_s::Clear, {flags, argb, Bits(depth), stencil});
}

// Negative positions are logged in unsigned form, -1 as 0xFFFFFFFF; a cast back to int restores
// them. The depth range is stored as float bits.
void NullDevice::SetViewport(int x, int y, int width, int height, float minZ, float maxZ) {
  Log(DeviceCall_s::SetViewport,
      {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
       static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), Bits(minZ),
       Bits(maxZ)});
}

void NullDevice::SetScissorRect(int left, int top, int right, int bottom) {
  Log(DeviceCall_s::SetScissorRect,
      {static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
       static_cast<std::uint32_t>(right), static_cast<std::uint32_t>(bottom)});
}

void NullDevice::BeginScene() {
  Log(DeviceCall_s::BeginScene, {});
}

void NullDevice::EndScene() {
  Log(DeviceCall_s::EndScene, {});
}

// Draws are recorded without checking the counts or whether a scene has begun.
void NullDevice::DrawPrimitive(Primitive type, int startVertex, int primitiveCount) {
  Log(DeviceCall_s::DrawPrimitive, {type, static_cast<std::uint32_t>(startVertex),
                                    static_cast<std::uint32_t>(primitiveCount)});
}

// A negative baseVertex wraps in the log as viewport positions do.
void NullDevice::DrawIndexedPrimitive(Primitive type, int baseVertex, int minVertexIndex,
                                      int vertexCount, int startIndex, int primitiveCount) {
  Log(DeviceCall_s::DrawIndexedPrimitive,
      {type, static_cast<std::uint32_t>(baseVertex), static_cast<std::uint32_t>(minVertexIndex),
       static_cast<std::uint32_t>(vertexCount), static_cast<std::uint32_t>(startIndex),
       static_cast<std::uint32_t>(primitiveCount)});
}

PresentResult NullDevice::Present() {
  Log(DeviceCall_s::Present, {});
  // The order makes the loss show at once: this call already returns DeviceLost. The request is
  // cleared after one use, but m_lost remains, so later calls report the loss too until Reset
  // succeeds.
  if (m_loseAtPresent) {
    m_loseAtPresent = false;
    m_lost = true;
  }
  return m_lost ? PresentResult::DeviceLost : PresentResult::Ok;
}

// The text goes into the record's text field, since the arguments hold only integers.
void NullDevice::BeginEvent(const char* text) {
  Log(DeviceCall_s::BeginEvent, {}, text);
}

void NullDevice::EndEvent() {
  Log(DeviceCall_s::EndEvent, {});
}

}  // namespace gfx
