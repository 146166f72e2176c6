/*
 * Loads a binary mesh into vertex and index buffers and a list of draw items, and manages their
 * lifetime. A load reads the header, checks that the blocks fit in the file, reads them into
 * memory, resolves materials and declarations, and only then unloads the old geometry and builds
 * the new. Each sub-mesh yields two draw items, one for the visible surface and one for its
 * shadow, with the shadow items in the second half of the list. The items share the buffers and
 * declarations held by the geometry, but each holds its own material reference, which must be
 * released before the list is cleared or shortened.
 */
#include "engine/graphics/Mesh.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/components/Resource.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/string/Paths.h"
#include "engine/files/MountManager.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

// Two bounds vectors of 12 bytes each and five 32-bit values: 24 + 20 = 44. It must match what the
// sub-mesh loop in LoadFromStream reads.
constexpr std::int32_t kSubMeshRecordSize = 44;
// Minimum vector, four bytes that are read and dropped, maximum vector: 12 + 4 + 12 = 28.
constexpr std::int32_t kBoundsBlockSize = 28;
// With 65536 vertices the highest index is 65535, which still fits in 16 bits, so the limit itself
// counts as sixteen-bit.
constexpr std::uint32_t kSixteenBitVertexLimit = 0x10000;
constexpr std::uint32_t kRecordFlagsKept = 0xF1000001u;
constexpr std::uint32_t kRecordFlagsSet = 0x01000001u;
constexpr std::uint32_t kShadowFlagsKept = 0xF1000004u;
constexpr std::uint32_t kFlagDynamicShadow = 0x04u;
constexpr std::uint32_t kFlagReceivesShadows = 0x10u;
constexpr const char* kShadowMaterialName = "Graphics/shadowMaterial";
constexpr const char* kDefaultMaterialName = "+MeshDefault";
constexpr const char* kMeshTestVertexShader = "Shaders/vs_MeshTest.hlsl";
constexpr const char* kMeshTestPixelShader = "Shaders/ps_MeshTest.hlsl";

struct SubMesh_s {
  Vector3_s boundsMin, boundsMax;
  std::uint32_t firstVertex, vertexCount, firstIndex, indexCount, primitiveCount;
};

// What the header says about one vertex record.
struct VertexLayout_s {
  // Bytes per vertex in the file, where bone data is packed to the actual number of influences. It
  // can therefore be smaller than positionSize + attributeSize.
  std::int32_t recordSize = 0;
  std::int32_t positionSize = 0;   // stream-0 bytes: position, bone indices, weights
  std::int32_t attributeSize = 0;  // stream-1 bytes
  std::int32_t influences = 0;
};

// Assembles the value byte by byte, lowest first, so the result depends neither on the host's byte
// order nor on the alignment of the pointer.
std::uint32_t readU32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The bits are copied rather than cast, which avoids an aliasing violation.
float readF32(const std::uint8_t* bytes) {
  const std::uint32_t bits = readU32(bytes);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

Vector3_s readVector(BinaryReader_c& reader) {
  Vector3_s v;
  v.x = reader.ReadFloat();
  v.y = reader.ReadFloat();
  v.z = reader.ReadFloat();
  return v;
}

// Returns false so that a caller can log the reason and fail in one statement.
bool refuse(const char* path, const char* reason) {
  os::debugLogLine("mesh %s: %s", path ? path : "(stream)", reason);
  return false;
}

// True when [offset, offset + count x size) lies within the file.
bool fits(std::int64_t fileSize, std::uint32_t offset, std::uint64_t count, std::uint64_t size) {
  if (offset > fileSize) return false;
  const std::uint64_t room = static_cast<std::uint64_t>(fileSize - offset);
  return size == 0 || count <= room / size;
}

// Returns null on success and otherwise the reason for refusing. The limits are tested before the
// sizes are computed, which keeps the signed arithmetic below small and lets the counts be cast to
// 32-bit signed values later.
const char* checkLayout(const MeshHeader_s& h, VertexLayout_s& layout) {
  if (!h.hasPositions) return "the vertices have no positions";
  if (h.texCoordSets > static_cast<std::uint32_t>(Mesh_c::kMaxTexCoordSets)) {
    return "more than 4 texture-coordinate sets";
  }
  if (h.boneInfluences > static_cast<std::uint32_t>(Mesh_c::kMaxBoneInfluences)) {
    return "more than 4 bone influences";
  }
  if (h.vertexCount == 0) return "no vertices";
  if (h.vertexCount > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
      h.indexCount > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    return "a count beyond the vertex and index buffers' reach";
  }
  layout.influences = static_cast<std::int32_t>(h.boneInfluences);
  // A skinned vertex takes four index bytes and four float weights whatever its influence count,
  // because the declaration describes them as four wide.
  layout.positionSize = 12 + (layout.influences ? 4 + 16 : 0);
  layout.attributeSize = (h.hasNormals ? 12 : 0) + (h.hasTangents ? 12 : 0) +
                         8 * static_cast<std::int32_t>(h.texCoordSets) + (h.hasColours ? 4 : 0);
  // Each influence costs five bytes in the file: one index and one float weight. With normals, one
  // texture-coordinate set and two influences the record is 12 + 12 + 8 + 10 = 42 bytes, while
  // stream 0 takes 32 and stream 1 takes 20.
  layout.recordSize = 12 + (h.hasNormals ? 12 : 0) + (h.hasTangents ? 12 : 0) +
                      8 * static_cast<std::int32_t>(h.texCoordSets) + (h.hasColours ? 4 : 0) +
                      5 * layout.influences;
  return nullptr;
}

// The declaration records of the whole vertex and of its stream-0 part.
void declarationRecords(const MeshHeader_s& h, std::vector<VertexElementRecord_s>& full,
                        std::vector<VertexElementRecord_s>& position) {
  // The second field is the stream number. The elements must be listed in the order in which
  // splitVertices lays out the bytes, or the shaders would read the wrong data.
  position.push_back({kUsagePosition, 0, kElementFloat, 3});
  if (h.boneInfluences) {
    position.push_back({kUsageBlendIndices, 0, kElementUByte4, 4});
    position.push_back({kUsageBlendWeights, 0, kElementFloat, 4});
  }
  // The whole vertex starts with the same stream-0 elements, so the copy has to be taken after the
  // bone elements are added and before any stream-1 element.
  full = position;
  if (h.hasNormals) full.push_back({kUsageNormal, 1, kElementFloat, 3});
  if (h.hasTangents) full.push_back({kUsageTangent, 1, kElementFloat, 3});
  for (std::uint32_t set = 0; set < h.texCoordSets; ++set) {
    full.push_back({kUsageTexCoord, 1, kElementFloat, 2});
  }
  if (h.hasColours) full.push_back({kUsageColour, 1, kElementColour, 4});
}

// Splits the file's vertex records into the stream-0 and stream-1 data.
void splitVertices(const MeshHeader_s& h, const VertexLayout_s& layout,
                   const std::vector<std::uint8_t>& records, std::vector<std::uint8_t>& stream0,
                   std::vector<std::uint8_t>& stream1) {
  const std::size_t count = h.vertexCount;
  // Zero filling matters: bone slots beyond the influence count are never written by the loop
  // below.
  stream0.assign(count * static_cast<std::size_t>(layout.positionSize), 0);
  stream1.assign(count * static_cast<std::size_t>(layout.attributeSize), 0);
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  for (std::size_t v = 0; v < count; ++v) {
    const std::uint8_t* in = records.data() + v * static_cast<std::size_t>(layout.recordSize);
    std::uint8_t* position = stream0.data() + v * static_cast<std::size_t>(layout.positionSize);
    std::uint8_t* attributes = stream1.data() + v * static_cast<std::size_t>(layout.attributeSize);
    std::memcpy(position, in, 12);
    in += 12;
    // Normals, tangents and texture coordinates lie in the file just as in stream 1, so they move
    // in one copy; only the colour that follows them needs converting.
    const std::int32_t plain = layout.attributeSize - (h.hasColours ? 4 : 0);
    if (plain > 0) std::memcpy(attributes, in, static_cast<std::size_t>(plain));
    in += plain;
    if (h.hasColours) {
      std::uint32_t colour = readU32(in);
      if (graphics) {
        // The file's colour has alpha in the top byte, then red, green and blue. 0xFF8000FF is
        // passed as red 128/255, green 0, blue 1 and alpha 1. Without a graphics system the file's
        // value is stored unpacked.
        colour = graphics->PackColour(
            static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
            static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
            static_cast<float>(colour & 0xFF) / 255.0f,
            static_cast<float>(colour >> 24) / 255.0f);
      }
      std::memcpy(attributes + plain, &colour, 4);
      in += 4;
    }
    if (layout.influences) {
      // The bone indices fill four bytes and the weights four floats; the
      // missing ones stay 0.
      std::memcpy(position + 12, in, static_cast<std::size_t>(layout.influences));
      in += layout.influences;
      // Weights start at byte 16 of the stream-0 vertex, after the position and four index bytes.
      // With two influences they land at 16 and 20, and bytes 24 to 31 stay zero.
      for (std::int32_t i = 0; i < layout.influences; ++i) {
        const float weight = readF32(in + 4 * i);
        std::memcpy(position + 16 + 4 * i, &weight, 4);
      }
    }
  }
}

// Releases the one reference each item holds. The pointers are nulled as well, so a second pass
// over the same list releases nothing.
void releaseMaterials(Vector_c<DrawItem_c>& items) {
  for (DrawItem_c& item : items) {
    if (item.material) item.material->Release();
    item.material = nullptr;
  }
}

// The shadow-receiving bit follows the material both ways, set or cleared, whereas the point-light
// bit is only ever added. Without a material the flags come back unchanged.
std::uint32_t materialFlags(const Material_c* material, std::uint32_t flags) {
  if (!material) return flags;
  const MaterialRenderState& state = material->GetRenderState();
  flags = state.receivesShadows ? flags | kFlagReceivesShadows : flags & ~kFlagReceivesShadows;
  if (state.receivesPointLights) flags |= DrawItem_c::kFlagPointLit;
  return flags;
}

// The material of a sub-mesh whose name is not in the set: the default
// texture drawn by the test shaders. One reference for the caller.
Material_c* defaultMeshMaterial() {
  // A material already registered under this name is reused, so meshes with unresolved names can
  // share one. The test shaders are not set here; LoadFromStream adds them through
  // ensureMainProgram.
  if (Material_c* found = FindMaterialResource(kDefaultMaterialName)) return found;
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  Material_c* material = resources ? resources->CreateMaterial(kDefaultMaterialName) : nullptr;
  if (!material) return nullptr;
  if (ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface()) {
    Texture_c* texture = factory->GetDefaultTexture();
    material->SetTexture(0, texture);
    if (texture) texture->Release();
  }
  return material;
}

// Gives pass 0 the test shaders only when it has no program yet, so a program chosen by the
// material file is kept. The material may be shared, so the change shows wherever else it is used.
void ensureMainProgram(Material_c& material) {
  if (material.GetShaderProgram(0)) return;
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory) return;
  ShaderProgram_c* program = factory->GetShaderProgram(kMeshTestVertexShader, kMeshTestPixelShader);
  material.SetShaderProgram(program, 0);
  if (program) program->Release();
}


}  // namespace

Mesh_c::~Mesh_c() { Unload(); }

// Materials go first because the items hold the only pointers to those references. The buffers and
// declarations are released once each from the geometry, not per item, since the items merely
// point at them.
void Mesh_c::Unload() {
  releaseMaterials(m_geometry.drawItems);
  m_geometry.drawItems.Clear();
  releaseAndClear(m_geometry.fullDeclaration);
  releaseAndClear(m_geometry.positionDeclaration);
  releaseAndClear(m_geometry.attributeBuffer);
  releaseAndClear(m_geometry.positionBuffer);
  releaseAndClear(m_geometry.indexBuffer);
}

bool Mesh_c::LoadFromFile(const char* path) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  char* data = nullptr;
  const std::int64_t size = mounts ? mounts->ReadFile(path, &data, false) : 0;
  bool result = false;
  // Zero covers both an empty file and a missing mount manager; neither reaches the stream.
  if (size <= 0) {
    refuse(path, "the file cannot be read");
  } else if (size > std::numeric_limits<std::int32_t>::max()) {
    refuse(path, "the file is too large");
  } else {
    MemStream_c stream(data, static_cast<std::int32_t>(size), false);
    BinaryReader_c reader(&stream, kLittleEndian);
    // A null material set makes the loader look for the material file that goes with this path.
    result = LoadFromStream(path, reader, nullptr);
  }
  // The stream has gone out of scope by now, and the buffer is freed on success and failure alike.
  // Deleting a null pointer is harmless.
  delete[] data;
  return result;
}

// Fills the caller's header only on success. The reads and skips must keep the file's field order,
// as the values are found by position alone. With rewind set, a successful read puts the reader
// back at the start; a failed one leaves it where it stopped.
bool Mesh_c::ReadHeader(MeshHeader_s& header, BinaryReader_c& reader, bool rewind,
                        const char* path) {
  const std::int64_t start = reader.Tell();
  if (reader.GetSize() - start < MeshHeader_s::kSize) return refuse(path, "the header is cut short");
  MeshHeader_s h;
  reader.Skip(static_cast<std::int64_t>(8));
  h.version = reader.ReadU32();
  if (h.version != MeshHeader_s::kVersion) return refuse(path, "the version is not 3");
  reader.ReadU32();
  h.vertexCount = reader.ReadU32();
  h.indexCount = reader.ReadU32();
  h.triangleCount = reader.ReadU32();
  reader.ReadU32();
  h.stripFlag = reader.ReadU32();
  h.subMeshCount = reader.ReadU32();
  reader.Skip(static_cast<std::int64_t>(16));
  h.hasPositions = reader.ReadU32();
  h.hasNormals = reader.ReadU32();
  h.hasTangents = reader.ReadU32();
  reader.ReadU32();
  h.texCoordSets = reader.ReadU32();
  h.hasColours = reader.ReadU32();
  h.boneInfluences = reader.ReadU32();
  reader.Skip(static_cast<std::int64_t>(16));
  h.boundsOffset = reader.ReadU32();
  h.vertexOffset = reader.ReadU32();
  h.indexOffset = reader.ReadU32();
  h.subMeshOffset = reader.ReadU32();
  h.skinOffset = reader.ReadU32();
  h.namesOffset = reader.ReadU32();
  reader.Skip(static_cast<std::int64_t>(16));
  if (!reader.IsOk()) return refuse(path, "the header is cut short");
  if (rewind) reader.Seek(start);
  header = h;
  return true;
}

// Offsets in the header count from the reader's position on entry, so a mesh can be embedded in a
// larger stream. A failure leaves the geometry already held untouched, because Unload comes only
// after the last check that can refuse the file. A caller's material set is used but not released.
bool Mesh_c::LoadFromStream(const char* path, BinaryReader_c& reader,
                            const MaterialSet_t* materials) {
  const std::int64_t base = reader.Tell();
  MeshHeader_s h;
  if (!ReadHeader(h, reader, false, path)) return false;
  const std::int64_t fileSize = reader.GetSize() - base;
  // The blocks are read with 32-bit counts.
  if (fileSize > std::numeric_limits<std::int32_t>::max()) return refuse(path, "the file is too large");
  VertexLayout_s layout;
  if (const char* reason = checkLayout(h, layout)) return refuse(path, reason);
  const bool sixteenBit = h.vertexCount <= kSixteenBitVertexLimit;
  const std::uint32_t indexSize = sixteenBit ? 2 : 4;
  // Passing these checks also bounds the allocations below by the file size, and with it the
  // 32-bit byte counts handed to ReadBytes.
  if (!fits(fileSize, h.vertexOffset, h.vertexCount, static_cast<std::uint32_t>(layout.recordSize)) ||
      !fits(fileSize, h.indexOffset, h.indexCount, indexSize) ||
      !fits(fileSize, h.subMeshOffset, h.subMeshCount, kSubMeshRecordSize) ||
      !fits(fileSize, h.boundsOffset, 1, kBoundsBlockSize) || h.namesOffset > fileSize) {
    return refuse(path, "a block lies beyond the end of the file");
  }

  // Every block is read and checked before anything is made.
  std::vector<std::uint8_t> records(static_cast<std::size_t>(h.vertexCount) *
                                    static_cast<std::size_t>(layout.recordSize));
  reader.Seek(base + h.vertexOffset);
  reader.ReadBytes(records.data(), static_cast<std::int32_t>(records.size()));
  std::vector<std::uint8_t> indexBytes(static_cast<std::size_t>(h.indexCount) * indexSize);
  reader.Seek(base + h.indexOffset);
  reader.ReadBytes(indexBytes.data(), static_cast<std::int32_t>(indexBytes.size()));
  // Indices are checked against the vertex count of the whole mesh, not against the range of the
  // sub-mesh that uses them.
  for (std::size_t i = 0; i < h.indexCount; ++i) {
    const std::uint8_t* at = indexBytes.data() + i * indexSize;
    const std::uint32_t index = sixteenBit ? (at[0] | at[1] << 8) : readU32(at);
    if (index >= h.vertexCount) return refuse(path, "an index lies beyond the vertices");
  }
  std::vector<SubMesh_s> subMeshes(h.subMeshCount);
  reader.Seek(base + h.subMeshOffset);
  for (SubMesh_s& sub : subMeshes) {
    sub.boundsMin = readVector(reader);
    sub.boundsMax = readVector(reader);
    sub.firstVertex = reader.ReadU32();
    sub.vertexCount = reader.ReadU32();
    sub.firstIndex = reader.ReadU32();
    sub.indexCount = reader.ReadU32();
    sub.primitiveCount = reader.ReadU32();
    // Comparing with the remainder avoids wrap-around: a first index of 0xFFFFFFFF plus a count of
    // 2 would sum to 1 and look valid. The first test of each pair keeps the subtraction from
    // going below zero.
    if (sub.firstVertex > h.vertexCount || sub.vertexCount > h.vertexCount - sub.firstVertex ||
        sub.firstIndex > h.indexCount || sub.indexCount > h.indexCount - sub.firstIndex) {
      return refuse(path, "a sub-mesh range lies beyond the buffers");
    }
  }
  // The names run to the end of the file; one without its terminator ends
  // there, and missing ones are empty.
  std::vector<char> nameBytes(static_cast<std::size_t>(fileSize - h.namesOffset));
  reader.Seek(base + h.namesOffset);
  if (!nameBytes.empty()) reader.ReadBytes(nameBytes.data(), static_cast<std::int32_t>(nameBytes.size()));
  std::vector<std::string> names;
  // Takes one name per sub-mesh, in order. For three sub-meshes and the bytes "ab", terminator,
  // "c", the names are "ab", "c" and empty: after "c" the position is 5, past the 4 bytes, and
  // both ends are clamped to 4.
  for (std::size_t at = 0; names.size() < subMeshes.size();) {
    std::size_t end = at;
    while (end < nameBytes.size() && nameBytes[end] != '\0') ++end;
    names.emplace_back(nameBytes.data() + std::min(at, nameBytes.size()),
                       nameBytes.data() + std::min(end, nameBytes.size()));
    at = end + 1;
  }
  reader.Seek(base + h.boundsOffset);
  const Vector3_s boundsMin = readVector(reader);
  reader.ReadU32();
  const Vector3_s boundsMax = readVector(reader);
  // The block reads above are not tested one by one; this check stands for them all, so it must
  // follow the last read and precede any use of the data for building.
  if (!reader.IsOk()) return refuse(path, "the file is cut short");

  // Stays empty when the caller supplied a set, so releasing it at the end affects only materials
  // loaded here.
  MaterialSet_t fileMaterials;
  if (!materials) {
    // The material file sits beside the mesh under the same name: "props/crate.mesh" leads to
    // "props/crate.qvlmtl".
    const std::string materialPath = std::string(stripFileExtension(path).Data()) + ".qvlmtl";
    if (!LoadMaterialFile(materialPath.c_str(), nullptr, &fileMaterials)) {
      ReleaseMaterialSet(fileMaterials);
      return refuse(path, "its material file does not load");
    }
    materials = &fileMaterials;
  }

  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  std::vector<VertexElementRecord_s> fullRecords, positionRecords;
  declarationRecords(h, fullRecords, positionRecords);
  VertexDeclaration_c* full =
      factory ? factory->GetVertexDeclaration(static_cast<std::int32_t>(fullRecords.size()),
                                              fullRecords.data())
              : nullptr;
  VertexDeclaration_c* position =
      factory ? factory->GetVertexDeclaration(static_cast<std::int32_t>(positionRecords.size()),
                                              positionRecords.data())
              : nullptr;
  // Either declaration may have been obtained without the other, so both are released. This also
  // catches a missing factory, which is why the code below uses it without a test.
  if (!full || !position) {
    releaseAndClear(full);
    releaseAndClear(position);
    ReleaseMaterialSet(fileMaterials);
    return refuse(path, "no vertex declaration for its elements");
  }

  Unload();
  m_geometry.fullDeclaration = full;
  m_geometry.positionDeclaration = position;
  m_geometry.vertexCount = static_cast<std::int32_t>(h.vertexCount);
  std::vector<std::uint8_t> stream0, stream1;
  splitVertices(h, layout, records, stream0, stream1);
  // A vertex with nothing but position and bone data has an empty stream 1. Its stream-0 data then
  // goes into attributeBuffer, and positionBuffer stays null.
  const bool twoBuffers = layout.attributeSize > 0;
  m_geometry.attributeBuffer = factory->CreateVertexBuffer(nullptr);
  if (twoBuffers) {
    m_geometry.attributeBuffer->Create(m_geometry.vertexCount, layout.attributeSize, false);
    m_geometry.attributeBuffer->Write(stream1.data(), 0, static_cast<std::int32_t>(stream1.size()));
    m_geometry.positionBuffer = factory->CreateVertexBuffer(nullptr);
    m_geometry.positionBuffer->Create(m_geometry.vertexCount, layout.positionSize, false);
    m_geometry.positionBuffer->Write(stream0.data(), 0, static_cast<std::int32_t>(stream0.size()));
  } else {
    m_geometry.attributeBuffer->Create(m_geometry.vertexCount, layout.positionSize, false);
    m_geometry.attributeBuffer->Write(stream0.data(), 0, static_cast<std::int32_t>(stream0.size()));
  }
  m_geometry.indexCount = static_cast<std::int32_t>(h.indexCount);
  m_geometry.triangleCount = static_cast<std::int32_t>(h.triangleCount);
  m_geometry.indexBuffer = factory->CreateIndexBuffer(nullptr);
  // A mesh without indices still gets an index-buffer object, but no storage is created in it.
  if (m_geometry.indexCount > 0) {
    m_geometry.indexBuffer->Create(m_geometry.indexCount, sixteenBit, false);
    m_geometry.indexBuffer->Write(indexBytes.data(), 0, static_cast<std::int32_t>(indexBytes.size()));
  }

  const std::int32_t count = static_cast<std::int32_t>(subMeshes.size());
  // Item i draws sub-mesh i and item count + i is its shadow: three sub-meshes give surfaces 0 to
  // 2 and shadows 3 to 5.
  m_geometry.drawItems.SetCount(2 * count);
  const std::int32_t primitiveType = h.stripFlag ? kPrimTypeTriangleStrip : kPrimTypeTriangleList;
  for (std::int32_t i = 0; i < count; ++i) {
    const SubMesh_s& sub = subMeshes[static_cast<std::size_t>(i)];
    DrawItem_c& item = m_geometry.drawItems[i];
    item.boundsMin = sub.boundsMin;
    item.boundsMax = sub.boundsMax;
    item.flags = (item.flags & kRecordFlagsKept) | kRecordFlagsSet;
    item.name = GetName();
    item.primitiveType = primitiveType;
    item.primitiveCount = static_cast<std::int32_t>(sub.primitiveCount);
    item.declaration = m_geometry.fullDeclaration;
    // The order follows the declaration's stream numbers: positions as the first buffer,
    // attributes as the second.
    item.vertexBuffer = twoBuffers ? m_geometry.positionBuffer : m_geometry.attributeBuffer;
    item.secondVertexBuffer = twoBuffers ? m_geometry.attributeBuffer : nullptr;
    item.minVertexIndex = static_cast<std::int32_t>(sub.firstVertex);
    item.vertexCount = static_cast<std::int32_t>(sub.vertexCount);
    item.startIndex = static_cast<std::int32_t>(sub.firstIndex);
    item.indexCount = static_cast<std::int32_t>(sub.indexCount);
    item.indexBuffer = m_geometry.indexBuffer;
    const MaterialSet_t::Slot* entry =
        materials->Find(HashedName_c(names[static_cast<std::size_t>(i)].c_str()).Hash());
    Material_c* material = entry ? entry->value : nullptr;
    if (material) {
      // The set gives up its references at the end of the load, so the item needs one of its own.
      // The default material already arrives with one.
      material->AddRef();
    } else {
      material = defaultMeshMaterial();
    }
    if (material) ensureMainProgram(*material);
    item.material = material;
    item.flags = materialFlags(material, item.flags);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    DrawItem_c& shadow = m_geometry.drawItems[count + i];
    // Copying brings over the surface item's material pointer without a reference, so it is
    // overwritten rather than released. The surface loop must be finished first, as ranges and
    // flags are taken from it.
    shadow = m_geometry.drawItems[i];
    shadow.material = FindMaterialResource(kShadowMaterialName);
    // Drops the surface bits, shadow receiving among them: 0x01000011 becomes 0x01000004.
    shadow.flags = (shadow.flags & kShadowFlagsKept) | kFlagDynamicShadow;
    // Shadows need only positions and bones, so they skip the attribute stream. With a single
    // buffer the copied fields already describe just that data.
    if (twoBuffers) {
      shadow.declaration = m_geometry.positionDeclaration;
      shadow.vertexBuffer = m_geometry.positionBuffer;
      shadow.secondVertexBuffer = nullptr;
    }
  }
  ReleaseMaterialSet(fileMaterials);
  m_geometry.boundsMin = boundsMin;
  m_geometry.boundsMax = boundsMax;
  return true;
}

// Takes over the references in the given geometry without adding any. The source pointers are
// nulled and its items cleared without releasing their materials, so each reference keeps exactly
// one holder.
void Mesh_c::Adopt(MeshGeometry_s& geometry) {
  Unload();
  m_geometry = geometry;
  geometry.fullDeclaration = geometry.positionDeclaration = nullptr;
  geometry.attributeBuffer = geometry.positionBuffer = nullptr;
  geometry.indexBuffer = nullptr;
  geometry.drawItems.Clear();
}

// Swaps the dynamic-shadow bit for 0x20 and leaves the others alone: 0x01000004 becomes
// 0x01000020. Surface items are passed over.
void Mesh_c::ConvertShadowItemsToStencil() {
  for (DrawItem_c& item : m_geometry.drawItems) {
    if (item.flags & kFlagShadowCasters) item.flags = (item.flags & ~kFlagDynamicShadow) | 0x20u;
  }
}

// Fills each gap with the last item, so removal moves at most one item but may change the order.
// The index does not advance after a removal, since the item moved in has yet to be tested. With
// two surfaces and two shadows, the last shadow moves to slot 2 and is removed there next, leaving
// two items.
void Mesh_c::RemoveShadowItems() {
  for (std::int32_t i = 0; i < m_geometry.drawItems.Count();) {
    if (!(m_geometry.drawItems[i].flags & kFlagShadowCasters)) {
      ++i;
      continue;
    }
    // The reference must be released before the slot is overwritten or cut off, because nothing
    // else remembers it.
    if (m_geometry.drawItems[i].material) m_geometry.drawItems[i].material->Release();
    const std::int32_t last = m_geometry.drawItems.Count() - 1;
    if (i != last) m_geometry.drawItems[i] = m_geometry.drawItems[last];
    m_geometry.drawItems.SetCount(last);
  }
}

}  // namespace qvl
