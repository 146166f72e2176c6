/*
 * Links a vertex and a pixel shader into one program with its own parameter copies, and decides
 * where each parameter lies in the constant buffers. Link merges the shaders' parameters by name
 * hash, then BuildConstantBuffers groups them by stage and buffer into layouts.
 * SetConstantBufferLayout can later move parameters into a given buffer, after which the loose
 * ones are laid out again. The mode of each stage, shared by all programs, selects how byte
 * offsets are assigned.
 */
#include "engine/graphics/ShaderProgram.h"

#include <algorithm>

#include "engine/graphics/GraphicsSystem.h"
#include <vector>

namespace qvl {
namespace {

// A list's index is the buffer index plus one, so loose parameters (-1) use list 0 and buffer 16
// uses list 17.
constexpr int kEntryLists = 18;  // buffers -1 to 16

// Mode 0 packs loose parameters one after another, mode 1 places them by register relative to the
// first one, and mode 2 keeps parameter placement unchanged when a layout is set.
std::int32_t constantBufferModes[2] = {1, 0};  // pixel, vertex

Vector_c<ConstantBufferLayout_c>& LayoutsOf(bool vertex, Vector_c<ConstantBufferLayout_c>& v,
                                            Vector_c<ConstantBufferLayout_c>& p) {
  return vertex ? v : p;
}

void GrowTo(Vector_c<ConstantBufferLayout_c>& layouts, std::int32_t count) {
  // Grows only, so layouts already stored at higher indices survive.
  if (layouts.Count() < count) layouts.SetCount(count);
}

void SortByOffset(std::vector<ConstantBufferEntry_s>& entries) {
  // The stable sort keeps parameters with equal offsets in their list order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ConstantBufferEntry_s& a, const ConstantBufferEntry_s& b) {
                     return a.offset < b.offset;
                   });
}

}  // namespace

std::int32_t ShaderProgram_c::GetConstantBufferMode(bool vertex) {
  return constantBufferModes[vertex ? 1 : 0];
}

void ShaderProgram_c::SetConstantBufferMode(bool vertex, std::int32_t mode) {
  // Programs already linked keep their offsets until their layouts are next built.
  constantBufferModes[vertex ? 1 : 0] = mode;
}

ShaderProgram_c::~ShaderProgram_c() {
  Clear();
}

void ShaderProgram_c::Unload() {
  Clear();
  m_statistic.Remove();
}

void ShaderProgram_c::Clear() {
  for (ShaderParameter_c* parameter : m_parameters) delete parameter;
  m_parameters.RemoveAll();
  m_vertexLayouts.RemoveAll();
  m_pixelLayouts.RemoveAll();
  m_vertexBuffer16Layout.Clear();
  if (m_vertexShader) m_vertexShader->Release();
  if (m_pixelShader) m_pixelShader->Release();
  m_vertexShader = nullptr;
  m_pixelShader = nullptr;
}

bool ShaderProgram_c::Load(const char* vertexPath, const char* pixelPath) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory) return false;
  VertexShader_c* vertexShader = factory->LoadVertexShader(vertexPath);
  PixelShader_c* pixelShader = factory->LoadPixelShader(pixelPath);
  // If either shader fails to load, Link is not reached and the program keeps what it had.
  const bool linked = vertexShader && pixelShader && Link(vertexShader, pixelShader);
  // Link took its own references, so those from the factory are given back whether or not it ran.
  if (vertexShader) vertexShader->Release();
  if (pixelShader) pixelShader->Release();
  return linked;
}

bool ShaderProgram_c::Link(VertexShader_c* vertexShader, PixelShader_c* pixelShader) {
  // Clear releases the old shaders before the new ones are referenced, so a caller that links the
  // same shaders again must hold references of its own.
  Clear();
  m_vertexShader = vertexShader;
  m_pixelShader = pixelShader;
  if (vertexShader) vertexShader->AddRef();
  if (pixelShader) pixelShader->AddRef();
  for (const Shader_c* shader : {static_cast<const Shader_c*>(vertexShader),
                                 static_cast<const Shader_c*>(pixelShader)}) {
    if (!shader) continue;
    for (const ShaderParameter_c* parameter : shader->GetParameters()) {
      // The program copies each parameter because it rewrites buffer index, stage and byte offset,
      // which must not alter the shader's own.
      ShaderParameter_c* copy = CloneParameter(*parameter);
      bool replaced = false;
      for (ShaderParameter_c*& existing : m_parameters) {
        if (existing->name.Hash() != copy->name.Hash()) continue;
        delete existing;
        // The pixel shader comes second, so a name declared in both stages ends up as the pixel
        // parameter, in the vertex one's place.
        existing = copy;
        replaced = true;
        break;
      }
      if (!replaced) m_parameters.PushBack(copy);
    }
  }
  BuildConstantBuffers(false);
  return true;
}

void ShaderProgram_c::BuildConstantBuffers(bool onlyLoose) {
  std::vector<ConstantBufferEntry_s> lists[2][kEntryLists];  // pixel, vertex
  std::int32_t running[2] = {0, 0};
  for (ShaderParameter_c* parameter : m_parameters) {
    if (onlyLoose && parameter->bufferIndex != -1) continue;
    // A parameter of no known shape has no element type: it stays out of
    // the layouts.
    if (parameter->componentCount < 1 || parameter->componentCount > 6) continue;
    const std::int32_t list = parameter->bufferIndex + 1;
    if (list < 0 || list >= kEntryLists) continue;
    const int stage = parameter->isVertex ? 1 : 0;
    const std::int32_t base =
        parameter->valueType == ShaderParameter_c::kInteger ? kConstantInt : kConstantFloat;
    // Types of one base follow each other by component count, so a float3 is kConstantFloat + 2.
    const std::int32_t type = base + parameter->componentCount - 1;
    const std::int32_t perElement = parameter->componentCount <= 4 ? parameter->componentCount
                                    : parameter->componentCount == 5 ? 12
                                                                     : 16;
    // The element count is floats divided by floats per element: a 4x4 parameter with floatCount
    // 64 has 64 / 16 = 4.
    ConstantBufferEntry_s entry{parameter->registerOffset, type, parameter->floatCount / perElement,
                                parameter->name};
    if (parameter->bufferIndex == -1 && GetConstantBufferMode(parameter->isVertex) == 0) {
      // Offsets count floats and byteOffset counts bytes: loose parameters of 4 and 16 floats land
      // at bytes 0 and 16, and the next at 80.
      entry.offset = running[stage];
      parameter->byteOffset = running[stage] * 4;
      running[stage] += parameter->floatCount;
    }
    lists[stage][list].push_back(entry);
  }
  for (std::int32_t index = 0; index < kEntryLists - 1; ++index) {
    for (int stage = 1; stage >= 0; --stage) {
      std::vector<ConstantBufferEntry_s>& entries = lists[stage][index];
      // A list without entries leaves its stored layout alone, which is how an onlyLoose build
      // preserves the numbered buffers.
      if (entries.empty()) continue;
      SortByOffset(entries);
      Vector_c<ConstantBufferLayout_c>& layouts =
          LayoutsOf(stage == 1, m_vertexLayouts, m_pixelLayouts);
      GrowTo(layouts, index + 1);
      layouts[index].Init(index - 1, entries.data(), static_cast<std::int32_t>(entries.size()),
                          stage == 1);
    }
  }
  // Buffer 16 has a separate layout, built for the vertex stage only.
  std::vector<ConstantBufferEntry_s>& buffer16 = lists[1][kEntryLists - 1];
  if (!buffer16.empty()) {
    SortByOffset(buffer16);
    m_vertexBuffer16Layout.Init(16, buffer16.data(), static_cast<std::int32_t>(buffer16.size()),
                                true);
  }
  for (int stage = 1; stage >= 0; --stage) {
    if (GetConstantBufferMode(stage == 1) != 1) continue;
    const Vector_c<ConstantBufferLayout_c>& layouts =
        LayoutsOf(stage == 1, m_vertexLayouts, m_pixelLayouts);
    if (layouts.IsEmpty() || layouts[0].GetEntries().IsEmpty()) continue;
    // The loose layout was sorted by offset, so its first entry is the base: with register offsets
    // 8 and 16, the parameters go to bytes 0 and 32.
    const std::int32_t first = layouts[0].GetEntries()[0].offset;
    for (ShaderParameter_c* parameter : m_parameters) {
      if (parameter->bufferIndex == -1 && parameter->isVertex == (stage == 1)) {
        parameter->byteOffset = (parameter->registerOffset - first) * 4;
      }
    }
  }
}

// Returns true only when the layout was taken: a buffer index out of range, a layout with the same
// hash already in place, no entries or no matching name all give false.
bool ShaderProgram_c::SetConstantBufferLayout(const ConstantBufferLayout_c& layout) {
  const std::int32_t index = layout.GetBufferIndex();
  const bool vertex = layout.IsVertex();
  Vector_c<ConstantBufferLayout_c>& layouts = LayoutsOf(vertex, m_vertexLayouts, m_pixelLayouts);
  if (index + 1 < 0 || index + 1 >= kEntryLists) return false;
  if (index + 1 < layouts.Count() && layouts[index + 1].GetSize() != 0 &&
      layouts[index + 1].GetHash() == layout.GetHash()) {
    return false;
  }
  if (layout.GetEntries().IsEmpty()) return false;
  const std::int32_t mode = GetConstantBufferMode(vertex);
  const std::int32_t first = layout.GetEntries()[0].offset;
  bool matched = false;
  for (const ConstantBufferEntry_s& entry : layout.GetEntries()) {
    ShaderParameter_c* parameter = FindParameter(entry.name.Hash());
    if (!parameter) continue;
    // The parameter follows the layout's stage in every mode, even when its buffer and offset stay
    // as they are.
    parameter->isVertex = vertex;
    if (mode == 0 || mode == 1) {
      parameter->bufferIndex = index;
      // Relative to the layout's first entry: offsets 4 and 8 become bytes 0 and 16.
      parameter->byteOffset = (entry.offset - first) * 4;
    }
    matched = true;
  }
  if (!matched) return false;
  GrowTo(layouts, index + 2);
  layouts[index + 1] = layout;
  if (mode == 2) return true;
  // Parameters moved to the buffer may leave no loose ones, and the rebuild skips an empty list,
  // so the old loose layout has to be cleared first.
  layouts[0].Clear();
  BuildConstantBuffers(true);
  return true;
}

ShaderParameter_c* ShaderProgram_c::FindParameter(std::uint32_t hash) const {
  for (ShaderParameter_c* parameter : m_parameters) {
    // Names are compared by hash alone, and the pointer stays the program's, valid until Clear or
    // a new Link.
    if (parameter->name.Hash() == hash) return parameter;
  }
  return nullptr;
}

ShaderParameter_c* ShaderProgram_c::FindParameterByName(const char* name) const {
  return name ? FindParameter(HashedName_c(name).Hash()) : nullptr;
}

}  // namespace qvl
