/*
 * Keeps a map's binding list free of exact duplicates; bindings that differ in any one field, even
 * just the threshold, stand side by side.
 */
#include "engine/input/InputToActionMap.h"

namespace qvl {

void InputToActionMap_c::AddBinding(int action, int input, std::uint8_t flag, float threshold) {
  for (const Binding_s& binding : m_bindings) {
    if (binding.action == action && binding.input == input && binding.flag == flag &&
        binding.threshold == threshold)
      return;
  }
  m_bindings.PushBack(Binding_s{action, input, flag, threshold});
}

void InputToActionMap_c::CopyFrom(const InputToActionMap_c& other) {
  m_id = other.m_id;
  m_bindings = other.m_bindings;
}

}  // namespace qvl
