/*
 * Builds, shares and tears down the graphics resources that other rendering code relies on, and
 * keeps count of them. CreateDefaultResources makes the standard vertex declarations, default
 * shaders and textures, constant layouts and clear quad in an order where later steps look up
 * earlier ones, and ReleaseResources gives them back. Vertex declarations and shader programs are
 * searched for before new ones are made, so equal requests share one object. Sharing works by
 * reference counts: the lookups that add a reference leave it to the caller to release. Counters
 * per resource type are kept in memory and reach the configuration variables when PublishStats
 * runs.
 */
#include "engine/graphics/ResourceInterface.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/components/Resource.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/string/String.h"
#include "engine/components/ResourceSystem.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {
namespace {

// One named vertex layout; count tells how many places of elements are filled.
struct VertexFormat_s {
  const char* name;
  std::int32_t count;
  VertexElementRecord_s elements[5];
};

// Fields are usage, stream, component type and component count. These elements all read from
// stream 0.
constexpr VertexElementRecord_s Position2{kUsagePosition, 0, kElementFloat, 2};
constexpr VertexElementRecord_s Position3{kUsagePosition, 0, kElementFloat, 3};
constexpr VertexElementRecord_s Normal3{kUsageNormal, 0, kElementFloat, 3};
constexpr VertexElementRecord_s Tangent3{kUsageTangent, 0, kElementFloat, 3};
constexpr VertexElementRecord_s TexCoord2{kUsageTexCoord, 0, kElementFloat, 2};
constexpr VertexElementRecord_s Colour4{kUsageColour, 0, kElementColour, 4};

// CreateClearResources and CreateDefaultResources look up "+Position2" and "+Position2TexCoord" by
// these exact names, so a renamed entry must be renamed there too. The order of the elements is
// part of a layout's identity, since GetVertexDeclaration compares them place by place.
const VertexFormat_s kVertexFormats[] = {
    {"+Position2", 1, {Position2}},
    {"+Position2TexCoord", 2, {Position2, TexCoord2}},
    {"+Position2Colour", 2, {Position2, Colour4}},
    {"+PositionColour", 2, {Position3, Colour4}},
    {"+Position2TexCoordColour", 3, {Position2, TexCoord2, Colour4}},
    {"+Position3TexCoordColour", 3, {Position3, TexCoord2, Colour4}},
    {"+PositionTexCoordColour", 3, {Position3, TexCoord2, Colour4}},
    {"+Position2TexCoordX2Colour", 4, {Position2, TexCoord2, TexCoord2, Colour4}},
    {"+PositionTexCoordX2Colour", 4, {Position3, TexCoord2, TexCoord2, Colour4}},
    {"+PositionNormalTexCoord", 3, {Position3, Normal3, TexCoord2}},
    {"+PositionNormalTangentTexCoord", 4, {Position3, Normal3, Tangent3, TexCoord2}},
};


// Compares just the four fields a record can state; anything else an element holds plays no part
// in the match.
bool SameElement(const VertexElement_s& element, std::int32_t usage, std::int32_t stream,
                 std::int32_t type, std::int32_t count) {
  return element.usage == usage && element.stream == stream && element.type == type &&
         element.componentCount == count;
}

}  // namespace

namespace {

// How a type's byte total is displayed: 2500000 bytes with scale 0.000001 and "%.3fMB" reads
// 2.500MB, so the units are decimal.
struct StatInfo_s {
  const char* name;
  const char* format;  // null: no size variable
  float scale;
};
// Indexed by resource type, in step with m_stats, so the order here must follow the type numbers.
// Vertex declarations are counted but have no size variable.
const StatInfo_s kStatInfo[ResourceInterface_c::kStatTypes] = {
    {"DepthStencilSurface", "%.3fMB", 0.000001f}, {"RenderTarget", "%.3fMB", 0.000001f},
    {"PixelShader", "%.3fKB", 0.001f},           {"VertexShader", "%.3fKB", 0.001f},
    {"ShaderProgram", "%.3fKB", 0.001f},         {"VertexBuffer", "%.3fMB", 0.000001f},
    {"IndexBuffer", "%.3fMB", 0.000001f},        {"Texture", "%.3fMB", 0.000001f},
    {"VertexDeclaration", nullptr, 0.0f},
};

// Guards each access to m_stats; a type outside the table is ignored by the counters and reads as
// zero.
bool IsStatType(std::int32_t type) {
  return type >= 0 && type < ResourceInterface_c::kStatTypes;
}

// Byte totals are 64-bit but the variables take an int. 3000000000 bytes are shown as 2147483647
// instead of wrapping to a negative number; the lower end is not clamped.
std::int32_t ClampToInt(std::int64_t value) {
  return static_cast<std::int32_t>(value > 0x7FFFFFFF ? 0x7FFFFFFF : value);
}

constexpr const char* kStatsGroup = "Graphics/Stats";
constexpr const char* kCountsGroup = "Graphics/Stats/Resource counts";
constexpr const char* kSizesGroup = "Graphics/Stats/Resource sizes";

// A variable that was not registered is skipped, which is the case when the constructor ran
// without a configuration system.
void SetStat(ConfigSystem_c& config, const char* name, const char* group, std::int64_t value) {
  if (ConfigVar_c* variable = config.FindVariable(name, group)) variable->SetInt(ClampToInt(value));
}

}  // namespace

// Registers the variables that PublishStats later finds by the same names and groups, so both
// places have to change together.
ResourceInterface_c::ResourceInterface_c() {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  if (!config) return;
  ConfigVar_c* count = config->GetInt("ResourceCount", kStatsGroup, 0, true, false);
  count->SetDescription("Total number of graphics resources");
  ConfigVar_c* size = config->GetInt("ResourceSize", kStatsGroup, 0, true, false);
  size->SetDescription("Total GPU resource memory used");
  size->SetFormat("%.3fMB");
  size->SetScale(0.000001f);
  for (const StatInfo_s& info : kStatInfo) {
    config->GetInt(info.name, kCountsGroup, 0, true, false);
    if (!info.format) continue;
    ConfigVar_c* bytes = config->GetInt(info.name, kSizesGroup, 0, true, false);
    bytes->SetFormat(info.format);
    bytes->SetScale(info.scale);
  }
}

ResourceInterface_c::~ResourceInterface_c() = default;

// Each call needs a matching UncountResource with the same type, and bytes added need the same
// amount removed, because nothing here checks that a counter stays at or above zero.
void ResourceInterface_c::CountResource(std::int32_t type) {
  if (IsStatType(type)) ++m_stats[type].count;
}

void ResourceInterface_c::UncountResource(std::int32_t type) {
  if (IsStatType(type)) --m_stats[type].count;
}

void ResourceInterface_c::AddResourceBytes(std::int32_t type, std::int64_t bytes) {
  if (IsStatType(type)) m_stats[type].bytes += bytes;
}

void ResourceInterface_c::RemoveResourceBytes(std::int32_t type, std::int64_t bytes) {
  if (IsStatType(type)) m_stats[type].bytes -= bytes;
}

std::int32_t ResourceInterface_c::GetResourceCount(std::int32_t type) const {
  return IsStatType(type) ? m_stats[type].count : 0;
}

std::int64_t ResourceInterface_c::GetResourceBytes(std::int32_t type) const {
  return IsStatType(type) ? m_stats[type].bytes : 0;
}

void ResourceInterface_c::PublishStats() {
  // The variables are looked up each time: the configuration system may
  // be gone before the factory.
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  if (!config) return;
  std::int32_t count = 0;
  std::int64_t bytes = 0;
  for (int i = 0; i < kStatTypes; ++i) {
    SetStat(*config, kStatInfo[i].name, kCountsGroup, m_stats[i].count);
    if (kStatInfo[i].format) SetStat(*config, kStatInfo[i].name, kSizesGroup, m_stats[i].bytes);
    // The sums are taken from the full 64-bit counters, so the total is right even when a single
    // type's variable was clamped.
    count += m_stats[i].count;
    bytes += m_stats[i].bytes;
  }
  SetStat(*config, "ResourceCount", kStatsGroup, count);
  SetStat(*config, "ResourceSize", kStatsGroup, bytes);
}

// The first number of an entry moves on by the float count of the entry before it: a 4x4 matrix at
// 64 puts the next at 80, and a 3x4 matrix there puts the next at 92. The count given to Init must
// match the array's length. GetShaderProgram hands these layouts to each program it loads, so this
// has to run before the first one.
void ResourceInterface_c::InitGlobalLayouts() {
  const ConstantBufferEntry_s view[] = {
      {64, kConstantFloat4x4, 1, HashedName_c::FromHash(0x97ccb0e8u)},
      {80, kConstantFloat3x4, 1, HashedName_c::FromHash(0x6a76ef2au)},
      {92, kConstantFloat4, 1, HashedName_c::FromHash(0x94039437u)}};
  const ConstantBufferEntry_s object[] = {
      {128, kConstantFloat4x4, 1, HashedName_c::FromHash(0x80d6fafbu)},
      {144, kConstantFloat4, 1, HashedName_c::FromHash(0x7f9a621eu)},
      {148, kConstantFloat4, 1, HashedName_c::FromHash(0x7f9a621fu)}};
  const ConstantBufferEntry_s bones[] = {
      {192, kConstantFloat4, 192, HashedName_c::FromHash(0x31480b48u)}};
  const ConstantBufferEntry_s lights[] = {
      {128, kConstantFloat4, 1, HashedName_c::FromHash(0xeef2ed33u)},
      {132, kConstantFloat4, 1, HashedName_c::FromHash(0xeef2ed32u)}};
  m_vertexLayout0.Init(0, view, 3, true);
  m_vertexLayout2.Init(2, object, 3, true);
  m_boneLayout3.Init(3, bones, 1, true);
  m_pixelLayout2.Init(2, lights, 2, false);
}

// Returns a declaration with one reference for the caller, either a shared one whose elements
// match in number, order and content, or a new one. Null means the elements were refused.
VertexDeclaration_c* ResourceInterface_c::GetVertexDeclaration(
    std::int32_t count, const VertexElementRecord_s* records) {
  for (VertexDeclaration_c* declaration : m_declarations) {
    if (declaration->GetElementCount() != count) continue;
    bool same = true;
    for (std::int32_t i = 0; i < count && same; ++i) {
      const VertexElementRecord_s& r = records[i];
      same = SameElement(declaration->GetElement(i), r.usage, r.stream, r.type, r.count);
    }
    if (same) {
      declaration->AddRef();
      return declaration;
    }
  }
  // The new declaration has a reference for the shared list and one for the caller. On failure
  // both are released, the list's after its entry is erased, so that a later search cannot meet a
  // half-made declaration.
  VertexDeclaration_c* declaration = CreateVertexDeclaration(nullptr);
  if (!declaration->AddElements(count, records) || !declaration->Commit()) {
    // Refused elements give no declaration; the shared list keeps nothing
    // half made.
    for (std::int32_t i = 0; i < m_declarations.Count(); ++i) {
      if (m_declarations[i] != declaration) continue;
      m_declarations.Erase(m_declarations.begin() + i);
      declaration->Release();
      break;
    }
    declaration->Release();
    return nullptr;
  }
  return declaration;
}

// Reduces full elements to the four fields that take part in the comparison, so elements from an
// existing declaration can be used to find or make an equal one. A negative count reserves nothing
// and copies nothing.
VertexDeclaration_c* ResourceInterface_c::GetMatchingVertexDeclaration(
    std::int32_t count, const VertexElement_s* elements) {
  std::vector<VertexElementRecord_s> records;
  records.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (std::int32_t i = 0; i < count; ++i) {
    const VertexElement_s& e = elements[i];
    records.push_back({e.usage, e.stream, e.type, e.componentCount});
  }
  return GetVertexDeclaration(count, records.data());
}

// Programs are shared under both paths joined by a bar and in lower case, so
// "Shaders/vs_Clear.hlsl" and "shaders/VS_clear.hlsl" lead to the same program. The files
// themselves are loaded by the paths as given, which keeps their case for file systems that
// distinguish it. A missing path or a failed load gives null.
ShaderProgram_c* ResourceInterface_c::GetShaderProgram(const char* vertexPath,
                                                       const char* pixelPath) {
  if (!vertexPath || !pixelPath) return nullptr;
  std::string name = std::string(vertexPath) + "|" + pixelPath;
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the step through unsigned char.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  if (resources && GetShaderProgramType() >= 0) {
    if (Resource_c* found = resources->GetResource(GetShaderProgramType(), name.c_str())) {
      return static_cast<ShaderProgram_c*>(found);
    }
  }
  ShaderProgram_c* program = CreateShaderProgram(name.c_str());
  if (!program->Load(vertexPath, pixelPath)) {
    program->Release();
    return nullptr;
  }
  // A program found above returns before this point, so the layouts are set once, when it is first
  // loaded.
  program->SetConstantBufferLayout(m_vertexLayout0);
  program->SetConstantBufferLayout(m_vertexLayout2);
  program->SetConstantBufferLayout(m_boneLayout3);
  program->SetConstantBufferLayout(m_pixelLayout2);
  return program;
}

// This getter and the two after it add a reference that the caller must release; they return null
// while the default does not exist.
VertexShader_c* ResourceInterface_c::GetDefaultVertexShader() const {
  if (m_defaultVertexShader) m_defaultVertexShader->AddRef();
  return m_defaultVertexShader;
}

PixelShader_c* ResourceInterface_c::GetDefaultPixelShader() const {
  if (m_defaultPixelShader) m_defaultPixelShader->AddRef();
  return m_defaultPixelShader;
}

Texture_c* ResourceInterface_c::GetDefaultTexture() const {
  if (m_defaultTexture) m_defaultTexture->AddRef();
  return m_defaultTexture;
}

// Dropping the old shader first lets this be called again without leaking it. The pixel shader and
// the textures follow the same pattern.
void ResourceInterface_c::CreateDefaultVertexShader() {
  releaseAndClear(m_defaultVertexShader);
  m_defaultVertexShader = CreateVertexShader("Shaders/vs_Default.hlsl");
  m_defaultVertexShader->Load("Shaders/vs_Default.hlsl", 0);
}

void ResourceInterface_c::CreateDefaultPixelShader() {
  releaseAndClear(m_defaultPixelShader);
  m_defaultPixelShader = CreatePixelShader("Shaders/ps_Default.hlsl");
  m_defaultPixelShader->Load("Shaders/ps_Default.hlsl", 0);
}

void ResourceInterface_c::CreateDefaultTextures() {
  releaseAndClear(m_defaultTexture);
  releaseAndClear(m_whiteTexture);
  m_defaultTexture = CreateTexture("_Default");
  m_defaultTexture->LoadFromFile("Textures/Default.dds");
  m_whiteTexture = CreateTexture("_White");
  m_whiteTexture->LoadFromFile("Textures/White.dds");
}

// Each declaration's creation reference is released at once. The shared list's own reference keeps
// it alive, so later lookups find it until ReleaseResources empties the list.
void ResourceInterface_c::CreateStandardVertexDeclarations() {
  for (const VertexFormat_s& format : kVertexFormats) {
    VertexDeclaration_c* declaration = CreateVertexDeclaration(format.name);
    declaration->AddElements(format.count, format.elements);
    declaration->Commit();
    declaration->Release();
  }
}

// A count of 0 becomes 1 and 5 becomes 3, which keeps the loop in CreateDefaultResources inside
// m_backBuffers. Set it before that call, since targets are made there and not here.
void ResourceInterface_c::SetBackBufferCount(std::int32_t count) {
  // Only three back-buffer targets are kept.
  m_backBufferCount = count < 1 ? 1 : count > kMaxBackBuffers ? kMaxBackBuffers : count;
}

// The order is fixed by what later steps use: the clear resources need the "+Position2"
// declaration and load a program that takes the global layouts, so both come first.
void ResourceInterface_c::CreateDefaultResources() {
  if (m_createDepthStencil) {
    m_depthStencilSurface = CreateDepthStencilSurface("+DepthStencil");
    m_depthStencilSurface->Create(0, 0, 0, 0);
  }
  for (std::int32_t i = 0; i < m_backBufferCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "+Backbuffer%d", i);
    m_backBuffers[i] = CreateRenderTarget(name);
    m_backBuffers[i]->Create(0, 0, 0, 0, 1, 1, 0);
    // Ends as the index of the last target made, 1 for two back buffers; ReleaseResources sets it
    // back to -1.
    m_lastBackBuffer = i;
  }
  CreateStandardVertexDeclarations();
  CreateDefaultVertexShader();
  CreateDefaultPixelShader();
  CreateDefaultTextures();
  InitGlobalLayouts();
  Material_c::InitMaterialConstantLayouts();
  CreateClearResources();
  // Holds 0, 1, 2 and so on, so vertices can be drawn in order through an indexed call. The
  // indices are 16-bit, which explains the two bytes each in the write and limits the count to
  // 65536 before values would repeat.
  m_sequentialIndices = CreateIndexBuffer(nullptr);
  if (m_sequentialIndices->Create(kSequentialIndexCount, true, false)) {
    std::vector<std::uint16_t> indices(kSequentialIndexCount);
    for (int i = 0; i < kSequentialIndexCount; ++i) indices[i] = static_cast<std::uint16_t>(i);
    m_sequentialIndices->Write(indices.data(), 0, kSequentialIndexCount * 2);
  }
  m_position2TexCoordDeclaration = FindVertexDeclaration("+Position2TexCoord");
}

// The four corners run round the full square from -1 to 1: top left, top right, bottom right,
// bottom left. The index buffer keeps that order, so a change to one must be matched in the other.
void ResourceInterface_c::CreateClearResources() {
  m_position2Declaration = FindVertexDeclaration("+Position2");
  m_clearProgram = GetShaderProgram("Shaders/vs_Clear.hlsl", "Shaders/ps_Clear.hlsl");
  const float corners[] = {-1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f};
  const std::int32_t stride =
      m_position2Declaration ? m_position2Declaration->GetStreamStride(0) : 0;
  m_clearVertexBuffer = CreateVertexBuffer("+ClearVB");
  // The corners are packed as two floats, so they are written just when the declaration's stride
  // is the same 8 bytes. A missing declaration gives stride 0 and leaves the buffer without data.
  if (stride == static_cast<std::int32_t>(2 * sizeof(float)) &&
      m_clearVertexBuffer->Create(4, stride, false)) {
    m_clearVertexBuffer->Write(corners, 0, static_cast<std::int32_t>(sizeof corners));
  }
  const std::uint16_t indices[] = {0, 1, 2, 3};
  m_clearIndexBuffer = CreateIndexBuffer("+ClearIB");
  if (m_clearIndexBuffer->Create(4, true, false)) {
    m_clearIndexBuffer->Write(indices, 0, static_cast<std::int32_t>(sizeof indices));
  }
}

// Unbinding comes first so that nothing released below is still bound for drawing. Then the shared
// list and the members give up their references, and the resource system flushes what it holds by
// type after that.
void ResourceInterface_c::ReleaseResources() {
  UnbindAll();
  Material_c::ReleaseMaterialConstantLayouts();
  for (VertexDeclaration_c* declaration : m_declarations) declaration->Release();
  m_declarations.RemoveAll();
  releaseAndClear(m_sequentialIndices);
  releaseAndClear(m_position2Declaration);
  releaseAndClear(m_clearProgram);
  releaseAndClear(m_clearVertexBuffer);
  releaseAndClear(m_clearIndexBuffer);
  releaseAndClear(m_defaultVertexShader);
  releaseAndClear(m_defaultPixelShader);
  releaseAndClear(m_whiteTexture);
  releaseAndClear(m_defaultTexture);
  releaseAndClear(m_depthStencilSurface);
  releaseAndClear(m_position2TexCoordDeclaration);
  // The loop variable is a reference to the pointer, so the array's own slots are cleared and not
  // a copy.
  for (RenderTarget_c*& backBuffer : m_backBuffers) releaseAndClear(backBuffer);
  m_lastBackBuffer = -1;
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    for (int type : {Material_c::s_typeIndex, GetTextureType(), GetShaderProgramType(),
                     GetPixelShaderType(), GetVertexShaderType(), GetVertexBufferType(),
                     GetVertexDeclarationType(), GetIndexBufferType()}) {
      // A negative index means the type has no place in the resource system.
      if (type >= 0) resources->FlushType(type);
    }
  }
  // Published last, so the variables show what is left after the release.
  PublishStats();
}

// Turns a pixel into a ray in world space. The camera matrix holds its axes in rows 0 to 2 and its
// position in row 3. Every failure returns false before origin and direction are written, so the
// caller's values stay as they were.
bool ScreenPointToRay(float width, float height, const Matrix44_s& camera,
                      const Matrix44_s& projection, Vector3_s& origin, Vector3_s& direction,
                      float x, float y) {
  if (width < 0.001f || height < 0.001f) return false;
  if (std::fabs(projection.m[0][0]) < 0.001f || std::fabs(projection.m[1][1]) < 0.001f) {
    return false;
  }
  // Pixels are mapped to -1 to 1 and divided by the projection's scale; y is negated because it
  // grows downwards on the screen. On an 800 by 600 screen, x 400 and y 300 give 0 and 0, while y
  // 0 gives 1 / projection.m[1][1].
  const float nx = (2.0f * x / width - 1.0f) / projection.m[0][0];
  const float ny = -((2.0f * y / height - 1.0f) / projection.m[1][1]);
  float d[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = nx * camera.m[0][i] + ny * camera.m[1][i] - camera.m[2][i];
  }
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Written as a negated comparison so that a NaN length is refused as well as zero.
  if (!(length > 0.0f)) return false;
  origin = {camera.m[3][0], camera.m[3][1], camera.m[3][2]};
  // The result has the opposite sign to d: for the centre pixel d is minus row 2 of the camera,
  // and direction is row 2 itself at unit length.
  direction = {-d[0] / length, -d[1] / length, -d[2] / length};
  return true;
}

}  // namespace qvl
