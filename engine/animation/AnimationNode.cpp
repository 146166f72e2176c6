/*
 * Base behaviour for graph nodes: flag changes and the start of the state record, plus helpers for
 * reading and writing ids and floats. The reader's status is checked after each read, before the
 * value is used.
 */
#include "engine/animation/AnimationNode.h"

#include <cmath>

#include "engine/animation/SkeletonInstance.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

namespace qvl {

void AnimationNode_c::SetFlags(std::uint8_t mask, bool on) {
  m_flags =
      on ? static_cast<std::uint8_t>(m_flags | mask) : static_cast<std::uint8_t>(m_flags & ~mask);
}

void AnimationNode_c::Activate(float /*syncPhase*/) {
  m_flags = ACTIVE;
}

void AnimationNode_c::Deactivate() {
  m_flags = 0;
}

void AnimationNode_c::WriteState(BinaryWriter_c* writer) const {
  writer->WriteU8(m_flags);
  // An inactive node's record is the flags byte alone; ReadState tests the same bit to know
  // whether a rate follows.
  if (m_flags & ACTIVE) writer->WriteFloat(m_rate);
}

bool AnimationNode_c::ReadState(BinaryReader_c* reader, SkeletonInstance_c* /*instance*/) {
  const std::uint8_t flags = reader->ReadU8();
  // A bit outside the three defined flags rejects the record before m_flags changes.
  if (!reader->IsOk() || (flags & ~(ACTIVE | BLENDING_IN | BLENDING_OUT)) != 0) return false;
  m_flags = flags;
  if (flags & ACTIVE) return readFiniteFloat(reader, m_rate);
  return true;
}

void writeNodeId(BinaryWriter_c* writer, const AnimationNode_c* node) {
  writer->WriteU32(node ? static_cast<std::uint32_t>(node->GetId()) : 0xFFFFFFFFu);
}

bool readNodeId(BinaryReader_c* reader, SkeletonInstance_c* instance, AnimationNode_c*& node) {
  const std::int32_t id = static_cast<std::int32_t>(reader->ReadU32());
  if (!reader->IsOk()) return false;
  node = id < 0 ? nullptr : instance->FindNode(id);
  return id < 0 || node != nullptr;
}

bool readFiniteFloat(BinaryReader_c* reader, float& value) {
  const float read = reader->ReadFloat();
  // A failed read leaves the caller's value as it was.
  if (!reader->IsOk() || !std::isfinite(read)) return false;
  value = read;
  return true;
}

}  // namespace qvl
