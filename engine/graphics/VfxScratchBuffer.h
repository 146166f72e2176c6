// qvl::VfxScratchBuffer: the effects' per-frame scratch memory, two halves
// of one region that swap every frame; the half not current is the one the
// previous frame wrote.
#pragma once

#include <cstdint>

#include "engine/core/thread/CriticalSection.h"

namespace qvl {

class VfxScratchBuffer {
 public:
  VfxScratchBuffer() = default;
  VfxScratchBuffer(const VfxScratchBuffer&) = delete;
  VfxScratchBuffer& operator=(const VfxScratchBuffer&) = delete;

  // Splits size bytes at memory into two halves; the first is current.
  void Init(void* memory, std::uint32_t size);
  // Makes the other half current and empty.
  void Flip();
  // Forgets the region.
  void Reset();

  bool IsValid() const { return m_valid; }
  std::uint8_t* GetCurrent() const { return m_current; }
  std::uint8_t* GetHalf(int index) const { return index == 0 ? m_half0 : m_half1; }
  int GetIndex() const { return m_index; }
  std::uint32_t GetHalfSize() const { return m_halfSize; }
  std::uint32_t GetUsed() const { return m_used; }

 private:
  std::uint8_t* m_half0 = nullptr;
  std::uint8_t* m_half1 = nullptr;
  std::uint8_t* m_current = nullptr;
  int m_index = 0;
  std::uint32_t m_halfSize = 0;
  std::uint32_t m_used = 0;
  bool m_valid = false;
  CriticalSection_c m_lock;
};

}  // namespace qvl
