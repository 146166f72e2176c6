// qvl::AudioCommandBuffer_c: the growable array of 32-bit words the game
// thread fills with audio commands and the update thread drains. Each command
// is its code word and its operands: one word each, except a 4-float vector
// (at the next multiple of 4 words), a filter record (5 words at the next
// multiple of 8), a string (at the next multiple of 16), a play description
// (at the next multiple of 16) and reverb parameters (at the next multiple
// of 32). Alignment counts word indices in the buffer; padding words are 0.
// Objects travel as indices into a side table (a word cannot hold a 64-bit
// pointer); a counted object keeps a reference of its own while it sits in
// the buffer, which the reader takes over, and clearing the buffer releases
// what was not read.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/core/string/String.h"

namespace qvl {

class AudioCommandBuffer_c {
 public:
  static constexpr std::uint32_t kGrowStep = 128;

  AudioCommandBuffer_c() = default;
  AudioCommandBuffer_c(const AudioCommandBuffer_c&) = delete;
  AudioCommandBuffer_c& operator=(const AudioCommandBuffer_c&) = delete;
  ~AudioCommandBuffer_c() { Clear(); }

  void WriteWord(std::uint32_t word) {
    if (m_length == m_words.size()) Grow();
    m_words[m_length++] = word;
  }
  void WriteInt(std::int32_t value) { WriteWord(std::uint32_t(value)); }
  void WriteFloat(float value) {
    std::uint32_t word;
    std::memcpy(&word, &value, 4);
    WriteWord(word);
  }
  void WriteBool(bool value) { WriteWord(value ? 1u : 0u); }
  void WritePointer(void* object) { WriteObject(object, nullptr); }
  // T has AddRef and Release; the buffer holds one reference until read.
  template <typename T>
  void WriteCounted(T* object) {
    if (object) object->AddRef();
    WriteObject(object, object ? &releaseAs<T> : nullptr);
  }
  void WriteVector(const float* vector) {
    PadTo(4);
    WriteWords(vector, 4);
  }
  void WriteFilter(const FilterRecord_s& filter);
  void WriteString(const String_c& text);
  void WriteDescription(const PlayDescription_s& description);
  void WriteReverb(const ReverbParameters_s& parameters);

  bool AtEnd() const { return m_readPosition >= m_length; }
  std::uint32_t ReadWord() { return m_readPosition < m_length ? m_words[m_readPosition++] : 0; }
  std::int32_t ReadInt() { return std::int32_t(ReadWord()); }
  float ReadFloat() {
    const std::uint32_t word = ReadWord();
    float value;
    std::memcpy(&value, &word, 4);
    return value;
  }
  // Only the low byte is read.
  bool ReadBool() { return (ReadWord() & 0xFF) != 0; }
  void* ReadPointer() {
    const std::uint32_t index = ReadWord();
    return index < m_objects.size() ? m_objects[index].object : nullptr;
  }
  // The caller takes over the buffer's reference.
  template <typename T>
  AudioRef_c<T> ReadCounted() {
    return AudioRef_c<T>::Adopt(static_cast<T*>(TakeObject()));
  }
  void ReadVector(float* vector) {
    SkipTo(4);
    ReadWords(vector, 4);
  }
  FilterRecord_s ReadFilter();
  String_c ReadString();
  PlayDescription_s ReadDescription();
  ReverbParameters_s ReadReverb();

  // Read position and length 0; what was not read is released.
  void Clear();
  std::uint32_t GetLength() const { return m_length; }
  std::uint32_t GetCapacity() const { return std::uint32_t(m_words.size()); }
  std::uint32_t GetReadPosition() const { return m_readPosition; }
  const std::uint32_t* GetWords() const { return m_words.data(); }

 private:
  struct Object_s {
    void* object;
    void (*release)(void*);  // null once read, or for a plain pointer
  };
  template <typename T>
  static void releaseAs(void* object) {
    static_cast<T*>(object)->Release();
  }

  // Room for kGrowStep more words.
  void Grow();
  // Appends count words with one check for room.
  void WriteWords(const void* words, std::uint32_t count) {
    while (m_length + count > m_words.size()) Grow();
    std::memcpy(m_words.data() + m_length, words, std::size_t(count) * 4);
    m_length += count;
  }
  // Reads count words with one check for what is left; words past the end
  // read as 0.
  void ReadWords(void* words, std::uint32_t count) {
    const std::uint32_t available = m_readPosition < m_length ? m_length - m_readPosition : 0;
    const std::uint32_t read = count < available ? count : available;
    std::memcpy(words, m_words.data() + m_readPosition, std::size_t(read) * 4);
    for (std::uint32_t i = read; i < count; ++i) static_cast<std::uint32_t*>(words)[i] = 0;
    m_readPosition += read;
  }
  void WriteObject(void* object, void (*release)(void*)) {
    m_objects.push_back({object, release});
    if (release) ++m_held;
    WriteWord(std::uint32_t(m_objects.size() - 1));
  }
  void* TakeObject();
  // Alignments are powers of two; padding is at most 31 words.
  void PadTo(std::uint32_t alignment) {
    const std::uint32_t padding = (0u - m_length) & (alignment - 1);
    if (padding == 0) return;
    while (m_length + padding > m_words.size()) Grow();
    for (std::uint32_t i = 0; i < padding; ++i) m_words[m_length + i] = 0;
    m_length += padding;
  }
  void SkipTo(std::uint32_t alignment) {
    const std::uint32_t padding = (0u - m_readPosition) & (alignment - 1);
    const std::uint32_t end = m_length > m_readPosition ? m_length : m_readPosition;
    m_readPosition = m_readPosition + padding < end ? m_readPosition + padding : end;
  }

  std::vector<std::uint32_t> m_words;
  std::uint32_t m_readPosition = 0;
  std::uint32_t m_length = 0;
  std::vector<Object_s> m_objects;
  // How many of them the buffer still holds a reference to.
  std::uint32_t m_held = 0;
  std::vector<String_c> m_strings;
};

}  // namespace qvl
