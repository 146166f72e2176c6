/*
 * Stores a frame's commands as words and keeps the pointers they name in side tables, writing just
 * an index into the words. HasRoom must come before the writes of a command: it is the capacity
 * check and also zeroes the words ahead. Reads have to mirror the writes call for call, alignment
 * included. Reset rewinds and releases but keeps m_cleared, so words are zeroed once and not once
 * per frame.
 */
#include "engine/graphics/RenderCommandList.h"

#include <cstring>

#include "platform/os/DebugLog.h"

namespace qvl {

namespace {
// Words cleared at a time ahead of the commands (64 KB).
constexpr std::int32_t kClearStep = 0x4000;
}  // namespace

// The 2 MB of words are left uninitialised on purpose; ClearUpTo zeroes them in steps as commands
// get there.
RenderCommandList_c::RenderCommandList_c()
    : m_words(new std::int32_t[static_cast<std::size_t>(kWordCount)]) {}

RenderCommandList_c::~RenderCommandList_c() {
  Reset();
  delete[] m_words;
}

bool RenderCommandList_c::HasRoom(std::int32_t words, bool closing) {
  // Ordinary commands stop 64 words early, at 524224 of 524288. Once closing commands have used
  // that reserve the difference below can turn negative, which refuses any ordinary command.
  const std::int32_t limit = closing ? m_capacity : m_capacity - kClosingReserve;
  if (words <= limit - m_writePosition) {
    // A command may skip up to three words to align a block.
    ClearUpTo(m_writePosition + words + 3);
    return true;
  }
  if (m_droppedCommands++ == 0) {
    os::debugLogLine("render commands: the frame's list is full at %d words; commands dropped",
                     m_writePosition);
  }
  return false;
}

void RenderCommandList_c::WriteFloat(float value) {
  std::int32_t word;
  std::memcpy(&word, &value, sizeof(word));
  Write(word);
}

// The index is the table's count before the append, so the write must precede PushBack. The added
// count keeps the resource alive until Reset.
void RenderCommandList_c::AddReference(Resource_c* resource) {
  resource->AddRef();
  Write(m_references.Count());
  m_references.PushBack(resource);
}

void RenderCommandList_c::AddReferenceOrNull(Resource_c* resource) {
  // Null takes a table slot too, so its index reads back as null.
  if (resource) resource->AddRef();
  Write(m_references.Count());
  m_references.PushBack(resource);
}

void RenderCommandList_c::AddLayout(const ConstantBufferLayout_c* layout) {
  Write(m_layouts.Count());
  m_layouts.PushBack(layout);
}

void RenderCommandList_c::AddCallback(RenderCallback_t callback) {
  Write(m_callbacks.Count());
  m_callbacks.PushBack(callback);
}

// From position 5, 10 bytes start at word 8 and leave the position at 11.
void* RenderCommandList_c::ReserveBlock(std::int32_t bytes) {
  const std::int32_t start = AlignUp(m_writePosition);
  ClearUpTo(start + (bytes + 3) / 4);
  m_writePosition = start + (bytes + 3) / 4;
  return m_words + start;
}

void RenderCommandList_c::ClearUpTo(std::int32_t end) {
  // A first call with end 10 clears up to word 16394, and later calls return here until a command
  // passes that.
  if (end <= m_cleared) return;
  // Words below the write position were written already.
  const std::int32_t from = m_cleared > m_writePosition ? m_cleared : m_writePosition;
  const std::int32_t to = end + kClearStep < m_capacity ? end + kClearStep : m_capacity;
  if (to > from)
    std::memset(m_words + from, 0, static_cast<std::size_t>(to - from) * sizeof(std::int32_t));
  m_cleared = to;
}

float RenderCommandList_c::ReadFloat() {
  const std::int32_t word = Read();
  float value;
  std::memcpy(&value, &word, sizeof(value));
  return value;
}

Resource_c* RenderCommandList_c::ReadReference() {
  const std::int32_t index = Read();
  return index >= 0 && index < m_references.Count() ? m_references[index] : nullptr;
}

const ConstantBufferLayout_c* RenderCommandList_c::ReadLayout() {
  const std::int32_t index = Read();
  return index >= 0 && index < m_layouts.Count() ? m_layouts[index] : nullptr;
}

RenderCallback_t RenderCommandList_c::ReadCallback() {
  const std::int32_t index = Read();
  return index >= 0 && index < m_callbacks.Count() ? m_callbacks[index] : nullptr;
}

const void* RenderCommandList_c::ReadBlock(std::int32_t bytes) {
  const std::int32_t start = AlignUp(m_readPosition);
  m_readPosition = start + (bytes + 3) / 4;
  return m_words + start;
}

void RenderCommandList_c::Reset() {
  m_readPosition = 0;
  m_writePosition = 0;
  for (Resource_c* resource : m_references) {
    if (resource) resource->Release();
  }
  m_references.RemoveAll();
  m_layouts.RemoveAll();
  m_callbacks.RemoveAll();
  m_droppedCommands = 0;
}

}  // namespace qvl
