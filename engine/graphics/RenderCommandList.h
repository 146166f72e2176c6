// qvl::RenderCommandList_c: one frame of recorded render commands as 32-bit
// words in a buffer allocated once, with the resources the commands name.
//
// A command names a resource by its index in the list's references, a
// constant-buffer layout or a callback by its index in a side table; all of
// them are emptied by Reset. The buffer never grows: a command that does not
// fit is dropped and counted, while room is kept at the end for the commands
// that close a frame, so a full frame still ends and presents. Its words read
// as zero until first written, but are cleared only as commands first reach
// them, so that a program that draws little never touches most of the buffer.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class ConstantBufferLayout_c;

// A function the replay calls (opcode 39).
using RenderCallback_t = void (*)();

class RenderCommandList_c {
 public:
  static constexpr std::int32_t kWordCount = 0x80000;
  // Words kept free for the commands that close a frame.
  static constexpr std::int32_t kClosingReserve = 64;

  RenderCommandList_c();
  ~RenderCommandList_c();
  RenderCommandList_c(const RenderCommandList_c&) = delete;
  RenderCommandList_c& operator=(const RenderCommandList_c&) = delete;

  // True when a command of the given number of words fits. A closing command
  // may use the reserved room. A command that does not fit is counted, and
  // the first of a frame is written to the debug log.
  bool HasRoom(std::int32_t words, bool closing = false);

  void Write(std::int32_t word) { m_words[m_writePosition++] = word; }
  void WriteU32(std::uint32_t word) { Write(static_cast<std::int32_t>(word)); }
  void WriteFloat(float value);
  // Raises the resource's count, writes its index and appends it.
  void AddReference(Resource_c* resource);
  // The same, but null is appended without touching a count.
  void AddReferenceOrNull(Resource_c* resource);
  // Writes the index of the layout in the side table.
  void AddLayout(const ConstantBufferLayout_c* layout);
  void AddCallback(RenderCallback_t callback);
  // Moves the write position to the next multiple of 4 words and past a
  // block of the given bytes; returns the block. The skipped words keep
  // what they held.
  void* ReserveBlock(std::int32_t bytes);

  std::int32_t Read() { return m_words[m_readPosition++]; }
  std::uint32_t ReadU32() { return static_cast<std::uint32_t>(Read()); }
  float ReadFloat();
  // The resource, layout or callback of the index word read next; null for
  // an index outside its table.
  Resource_c* ReadReference();
  const ConstantBufferLayout_c* ReadLayout();
  RenderCallback_t ReadCallback();
  // The block of the given bytes at the next multiple of 4 words.
  const void* ReadBlock(std::int32_t bytes);
  // True while the read position is before the write position.
  bool HasMore() const { return m_readPosition < m_writePosition; }

  // Empties the list: both positions 0, every named resource released once,
  // the side tables emptied, the dropped-command count cleared.
  void Reset();

  std::int32_t* GetWords() { return m_words; }
  const std::int32_t* GetWords() const { return m_words; }
  std::int32_t GetSize() const { return m_size; }
  std::int32_t GetCapacity() const { return m_capacity; }
  std::int32_t GetReadPosition() const { return m_readPosition; }
  void SetReadPosition(std::int32_t position) { m_readPosition = position; }
  std::int32_t GetWritePosition() const { return m_writePosition; }
  const Vector_c<Resource_c*>& GetReferences() const { return m_references; }
  std::int32_t GetDroppedCommands() const { return m_droppedCommands; }

 private:
  static std::int32_t AlignUp(std::int32_t position) { return (position + 3) & ~3; }
  // Clears the words from the write position (or the end of those cleared
  // before) up to end, and a step beyond.
  void ClearUpTo(std::int32_t end);

  std::int32_t* m_words;
  std::int32_t m_size = kWordCount;
  std::int32_t m_capacity = kWordCount;
  std::int32_t m_readPosition = 0;
  std::int32_t m_writePosition = 0;
  std::int32_t m_cleared = 0;  // words below this were cleared or written once
  Vector_c<Resource_c*> m_references;
  Vector_c<const ConstantBufferLayout_c*> m_layouts;
  Vector_c<RenderCallback_t> m_callbacks;
  std::int32_t m_droppedCommands = 0;
};

}  // namespace qvl
