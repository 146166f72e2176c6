// qvl::ShaderConstants_c: a set of named float and float4 values that an
// object hands its shader programs when it is drawn, with a handle
// (qvl::ShaderConstant_c) per name and program. The values are written into
// the programs' constant blocks by Apply, with the object's bone palette
// when it has one.
#pragma once

#include <cstdint>
#include <vector>

namespace qvl {

class ShaderConstants_c;
class ShaderParameter_c;
class ShaderProgram_c;

class ShaderConstant_c {
 public:
  enum Kind_e : std::int32_t { kFloat = 2, kFloat4 = 3 };

  // Write the value; neither marks the set dirty (its owner does).
  void SetFloat(float value);
  void SetVector(float x, float y, float z, float w);

  std::int32_t GetKind() const { return m_kind; }
  std::int32_t GetOffset() const { return m_offset; }
  ShaderProgram_c* GetProgram() const { return m_program; }
  // The program's parameter of the constant's name, null when it has none.
  ShaderParameter_c* GetParameter() const { return m_parameter; }

 private:
  friend class ShaderConstants_c;
  ShaderConstant_c(ShaderConstants_c* owner, std::int32_t kind, std::int32_t offset,
                   ShaderProgram_c* program, ShaderParameter_c* parameter)
      : m_owner(owner), m_kind(kind), m_offset(offset), m_program(program),
        m_parameter(parameter) {}

  ShaderConstants_c* m_owner;
  std::int32_t m_kind;
  std::int32_t m_offset;
  ShaderProgram_c* m_program;
  ShaderParameter_c* m_parameter;
};

class ShaderConstants_c {
 public:
  // Bone matrices sent with the constants: count 4x4 row matrices.
  struct BonePalette_s {
    const float* matrices = nullptr;
    std::int32_t count = 0;
  };

  ShaderConstants_c() = default;
  ShaderConstants_c(const ShaderConstants_c&) = delete;
  ShaderConstants_c& operator=(const ShaderConstants_c&) = delete;
  ~ShaderConstants_c();

  // The constant of the name for the program, made on first use with four
  // floats of its own (also for a float).
  ShaderConstant_c* GetFloatConstant(const char* name, ShaderProgram_c* program);
  ShaderConstant_c* GetVectorConstant(const char* name, ShaderProgram_c* program);
  void SetDirty() { m_dirty = true; }
  bool IsDirty() const { return m_dirty; }
  // When dirty: sets each constant's parameter of at most four floats
  // (only the program's constants when a program is given), then the bone
  // palette. The dirty flag stays.
  void Apply(ShaderProgram_c* program) const;
  void SetBonePalette(const BonePalette_s* palette) { m_bonePalette = palette; }

  float* GetValues() { return m_values.data(); }
  std::int32_t GetValueCount() const { return static_cast<std::int32_t>(m_values.size()); }

 private:
  ShaderConstant_c* GetConstant(std::int32_t kind, const char* name, ShaderProgram_c* program);

  struct Entry_s {
    std::uint32_t key;
    ShaderConstant_c* constant;
  };
  std::vector<Entry_s> m_constants;
  std::vector<float> m_values;
  const BonePalette_s* m_bonePalette = nullptr;
  bool m_dirty = false;
};

}  // namespace qvl
