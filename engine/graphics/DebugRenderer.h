// qvl::DebugRenderer_c: the debug line renderer. This least version holds
// what device set-up gives it, the number of command recorders, until its
// lines and buffers are built.
#pragma once

#include <cstdint>

namespace qvl {

class DebugRenderer_c {
 public:
  void Init() { m_recorderCount = 0; }
  // One vertex buffer per recorder is what it will draw from.
  void SetRecorderCount(std::int32_t count) { m_recorderCount = count; }
  std::int32_t GetRecorderCount() const { return m_recorderCount; }
  void Shutdown() { m_recorderCount = 0; }

 private:
  std::int32_t m_recorderCount = 0;
};

}  // namespace qvl
