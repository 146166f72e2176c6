/*
 * Encodes audio commands as a stream of words and decodes them in the same order. The words carry
 * no type or length, so each compound write here has a read that mirrors its alignment and field
 * order, and a change to one needs the same change to the other. Strings and objects go to side
 * tables and just their index enters the stream. Clear makes the buffer ready for the next round.
 */
#include "engine/audio/AudioCommandBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioResource.h"
#include "engine/audio/Bus.h"
#include "engine/audio/Sound.h"

namespace qvl {

// Rounds up to the next multiple of 128 above m_length: at 128 words the size becomes 256. A block
// written in one go must not cross that multiple, which the alignments see to: a filter starts at
// word 120 at the latest and ends at 125.
void AudioCommandBuffer_c::Grow() {
  m_words.resize((m_length / kGrowStep + 1) * kGrowStep);
}

void AudioCommandBuffer_c::WriteFilter(const FilterRecord_s& filter) {
  PadTo(8);
  std::uint32_t words[5] = {filter.enabled, std::uint32_t(filter.type)};
  std::memcpy(&words[2], &filter.frequency, 4);
  std::memcpy(&words[3], &filter.spare, 4);
  std::memcpy(&words[4], &filter.oneOverQ, 4);
  WriteWords(words, 5);
}

void AudioCommandBuffer_c::WriteString(const String_c& text) {
  PadTo(16);
  m_strings.push_back(text);
  WriteWord(std::uint32_t(m_strings.size() - 1));
}

void AudioCommandBuffer_c::WriteDescription(const PlayDescription_s& description) {
  PadTo(16);
  WriteCounted(description.sound.Get());
  WriteCounted(description.group.Get());
  WriteCounted(description.bus.Get());
  // The flags share one word, a byte each: looping and positional without deferStart give 0x10001.
  WriteWord(description.looping | description.deferStart << 8 | description.positional << 16);
  for (float value : description.position) WriteFloat(value);
  for (float value : description.velocity) WriteFloat(value);
  WriteFloat(description.volume);
  WriteFloat(description.pan);
  WriteFloat(description.pitch);
  WriteInt(description.sendParameter);
}

void AudioCommandBuffer_c::WriteReverb(const ReverbParameters_s& parameters) {
  PadTo(32);
  m_strings.push_back(parameters.name);
  WriteWord(std::uint32_t(m_strings.size() - 1));
  for (float value : {parameters.room, parameters.roomHF, parameters.roomRolloffFactor,
                      parameters.decayTime, parameters.decayHFRatio, parameters.reflections,
                      parameters.reflectionsDelay, parameters.reverb, parameters.reverbDelay,
                      parameters.diffusion, parameters.density, parameters.hfReference})
    WriteFloat(value);
}

// Hands over a reference once. Nulling release keeps Clear from releasing it again; a plain
// pointer, a null object or a second read of the same index gives null.
void* AudioCommandBuffer_c::TakeObject() {
  const std::uint32_t index = ReadWord();
  if (index >= m_objects.size() || !m_objects[index].release) return nullptr;
  m_objects[index].release = nullptr;
  --m_held;
  return m_objects[index].object;
}

FilterRecord_s AudioCommandBuffer_c::ReadFilter() {
  SkipTo(8);
  std::uint32_t words[5];
  ReadWords(words, 5);
  FilterRecord_s filter;
  filter.enabled = std::uint8_t(words[0]);
  filter.type = std::int32_t(words[1]);
  std::memcpy(&filter.frequency, &words[2], 4);
  std::memcpy(&filter.spare, &words[3], 4);
  std::memcpy(&filter.oneOverQ, &words[4], 4);
  return filter;
}

String_c AudioCommandBuffer_c::ReadString() {
  SkipTo(16);
  const std::uint32_t index = ReadWord();
  return index < m_strings.size() ? m_strings[index] : String_c();
}

PlayDescription_s AudioCommandBuffer_c::ReadDescription() {
  SkipTo(16);
  PlayDescription_s description;
  description.sound = ReadCounted<Sound_c>();
  description.group = ReadCounted<AudioGroup_c>();
  description.bus = ReadCounted<Bus_c>();
  const std::uint32_t flags = ReadWord();
  description.looping = flags & 0xFF;
  description.deferStart = (flags >> 8) & 0xFF;
  description.positional = (flags >> 16) & 0xFF;
  for (float& value : description.position) value = ReadFloat();
  for (float& value : description.velocity) value = ReadFloat();
  description.volume = ReadFloat();
  description.pan = ReadFloat();
  description.pitch = ReadFloat();
  description.sendParameter = ReadInt();
  return description;
}

ReverbParameters_s AudioCommandBuffer_c::ReadReverb() {
  SkipTo(32);
  ReverbParameters_s parameters;
  const std::uint32_t index = ReadWord();
  if (index < m_strings.size()) parameters.name = m_strings[index];
  for (float* value : {&parameters.room, &parameters.roomHF, &parameters.roomRolloffFactor,
                       &parameters.decayTime, &parameters.decayHFRatio, &parameters.reflections,
                       &parameters.reflectionsDelay, &parameters.reverb, &parameters.reverbDelay,
                       &parameters.diffusion, &parameters.density, &parameters.hfReference})
    *value = ReadFloat();
  return parameters;
}

void AudioCommandBuffer_c::Clear() {
  // m_held is 0 when the reader has taken over every counted object, and the walk is then skipped.
  if (m_held > 0) {
    for (Object_s& object : m_objects)
      if (object.release) object.release(object.object);
  }
  m_held = 0;
  m_objects.clear();
  m_strings.clear();
  // m_words keeps its size, so later rounds reuse the room. Its old contents stay too, which is
  // why PadTo writes its zeros.
  m_readPosition = 0;
  m_length = 0;
}

}  // namespace qvl
