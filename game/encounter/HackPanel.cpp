/*
 * Extends the base object's saved record with a hack time and a trigger name prefix; write and
 * read must keep the same field order.
 */
#include "game/encounter/HackPanel.h"

#include <cstring>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

IMPLEMENT_WORLD_OBJECT_CLASS(HackPanel, WorldObject)

HackPanel::HackPanel() {
  m_type = kTypeHackPanel;
  m_flag7 = 1;
  m_visibilityTracked = true;
  m_box = {0.0f, 0.0f, 24.0f, 24.0f};
}

bool HackPanel::write(qvl::BinaryWriter_c& writer) const {
  if (!WorldObject::write(writer)) return false;
  writer.WriteFloat(m_hackTime);
  const char* prefix = m_triggerPrefix ? m_triggerPrefix : "";
  std::size_t length = std::strlen(prefix);
  // The length is stored in one byte, so a prefix of 300 characters is cut to its first 255.
  if (length > kMaxPrefixLength) length = kMaxPrefixLength;
  writer.WriteU8(static_cast<std::uint8_t>(length));
  writer.WriteBytes(prefix, static_cast<std::int32_t>(length));
  return writer.IsOk();
}

bool HackPanel::read(qvl::BinaryReader_c& reader) {
  if (!WorldObject::read(reader)) return false;
  const float hackTime = reader.ReadFloat();
  const std::uint8_t length = reader.ReadU8();
  // Zero-filled with one spare byte, so even 255 characters stay terminated.
  char text[kMaxPrefixLength + 1] = {};
  if (length > 0) reader.ReadBytes(text, length);
  // Checked before the assignments, so a short record leaves both fields unchanged.
  if (!reader.IsOk()) return false;
  m_hackTime = hackTime;
  m_triggerPrefix = StringTable::insert(text);
  return true;
}
