/*
 * Keeps an object's shader values in one float array and copies them into the shader parameters
 * when it is drawn. GetConstant makes a handle with a slot of four floats, the handle's setters
 * write into that slot, and Apply passes each slot to the parameter found when the handle was
 * made. The setters leave the dirty flag alone, so SetDirty must be called before Apply does
 * anything.
 */
#include "engine/graphics/ShaderConstants.h"

#include "engine/core/string/NameHash.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/graphics/ShaderProgram.h"

namespace qvl {

void ShaderConstant_c::SetFloat(float value) {
  // Addressed by offset on each write, because adding a constant can move the array.
  m_owner->GetValues()[m_offset] = value;
}

void ShaderConstant_c::SetVector(float x, float y, float z, float w) {
  float* values = m_owner->GetValues() + m_offset;
  values[0] = x;
  values[1] = y;
  values[2] = z;
  values[3] = w;
}

ShaderConstants_c::~ShaderConstants_c() {
  // The set owns its handles, so pointers given out by the getters end with it.
  for (const Entry_s& entry : m_constants) delete entry.constant;
}

ShaderConstant_c* ShaderConstants_c::GetFloatConstant(const char* name, ShaderProgram_c* program) {
  return GetConstant(ShaderConstant_c::kFloat, name, program);
}

ShaderConstant_c* ShaderConstants_c::GetVectorConstant(const char* name,
                                                       ShaderProgram_c* program) {
  return GetConstant(ShaderConstant_c::kFloat4, name, program);
}

ShaderConstant_c* ShaderConstants_c::GetConstant(std::int32_t kind, const char* name,
                                                 ShaderProgram_c* program) {
  if (!name || !program) return nullptr;
  // The name's hash continued from the program's: one constant per name
  // and program.
  const std::uint32_t key = hashFnv1String(name, program->GetName().Hash());
  // The kind is not part of the key: asking for an existing name with the other getter returns the
  // first handle, with its original kind.
  for (const Entry_s& entry : m_constants) {
    if (entry.key == key) return entry.constant;
  }
  // The offset must be read before the array grows: successive constants get 0, 4, 8. The
  // parameter is looked up only here, so the program must keep it for as long as Apply may use it.
  auto* constant = new ShaderConstant_c(this, kind, GetValueCount(), program,
                                        program->FindParameterByName(name));
  m_constants.push_back({key, constant});
  m_values.resize(m_values.size() + 4, 0.0f);
  return constant;
}

void ShaderConstants_c::Apply(ShaderProgram_c* program) const {
  if (!m_dirty) return;
  for (const Entry_s& entry : m_constants) {
    const ShaderConstant_c* constant = entry.constant;
    if (!constant->GetParameter() || (program && constant->GetProgram() != program)) continue;
    // A constant holds four floats; a larger parameter of the same name
    // would read past them.
    if (constant->GetParameter()->floatCount > 4) continue;
    constant->GetParameter()->Set(m_values.data() + constant->GetOffset());
  }
  // The palette is sent whichever program was asked for, even if no constant matched.
  if (m_bonePalette) {
    if (RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface()) {
      render->SetBoneMatrices(m_bonePalette->count, m_bonePalette->matrices);
    }
  }
}

}  // namespace qvl
