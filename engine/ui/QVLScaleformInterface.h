// QVLScaleformInterface_c: one UI interface (a screen with its movie),
// known by the name hash it was created with.
#pragma once

#include <cstdint>

class QVLScaleformInterface_c {
 public:
  explicit QVLScaleformInterface_c(std::uint32_t nameHash) : m_nameHash(nameHash) {}

  std::uint32_t GetNameHash() const { return m_nameHash; }
  void SetTabEnabled(bool enabled) { m_tabEnabled = enabled; }
  bool IsTabEnabled() const { return m_tabEnabled; }

 private:
  std::uint32_t m_nameHash;
  bool m_tabEnabled = true;
};
