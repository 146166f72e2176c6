// qvl::InputToActionMap_c: which inputs of one device kind trigger which
// actions: keyboard scan codes, mouse buttons 0 to 4 or pad buttons 0 to 175
// (164 to 175 being stick half-axes). The game's maps are subclasses whose
// constructors add their bindings.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"

namespace qvl {

class InputToActionMap_c {
 public:
  struct Binding_s {
    int action;
    int input;
    std::uint8_t flag;
    // A pad input fires as digital input only above this value.
    float threshold;
  };

  explicit InputToActionMap_c(std::uint32_t id = 0) : m_id(id) {}
  virtual ~InputToActionMap_c() = default;

  // Appends the binding unless an equal one is there already.
  void AddBinding(int action, int input, std::uint8_t flag, float threshold);
  // Takes the other map's id and bindings.
  void CopyFrom(const InputToActionMap_c& other);

  std::uint32_t GetId() const { return m_id; }
  const Vector_c<Binding_s>& GetBindings() const { return m_bindings; }

 private:
  std::uint32_t m_id;
  Vector_c<Binding_s> m_bindings;
};

}  // namespace qvl
