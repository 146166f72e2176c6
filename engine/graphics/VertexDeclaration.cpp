/*
 * Builds a vertex layout one element at a time: AddElement checks the request, translates usage
 * and type into device terms, and places the element at the current end of its stream. The stream
 * strides are the running state, so the order of the calls decides the offsets. AddElements and
 * AddElementsFrom are loops over AddElement, and FillFirstElementOfUsage indexes the list by
 * usage.
 */
#include "engine/graphics/VertexDeclaration.h"

#include <algorithm>

#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

gfx::DeclarationUsage DeviceUsage(std::int32_t usage) {
  switch (usage) {
    case kUsagePosition:
      return gfx::DeclUsagePosition;
    case kUsageNormal:
      return gfx::DeclUsageNormal;
    case kUsageTangent:
      return gfx::DeclUsageTangent;
    case kUsageTexCoord:
      return gfx::DeclUsageTexCoord;
    case kUsageColour:
      return gfx::DeclUsageColour;
    case kUsageBlendIndices:
      return gfx::DeclUsageBlendIndices;
    case kUsageBlendWeights:
      return gfx::DeclUsageBlendWeight;
    default:
      return gfx::DeclUsageSample;
  }
}

struct DeviceType_s {
  gfx::DeclarationType type;
  std::int32_t componentBytes;
  bool normalized;
};

// The size is that of one component, so that AddElement can multiply it by the count. A type
// outside the cases gives size 0: such an element is stored but moves no offset.
DeviceType_s DeviceType(std::int32_t type, std::int32_t count) {
  switch (type) {
    case kElementFloat:
    case kElementFloatAlias:
      // Relies on the four float types having consecutive values, so that a count of 3 gives
      // DeclFloat1 + 2. AddElement has checked that the count is 1 to 4.
      return {static_cast<gfx::DeclarationType>(gfx::DeclFloat1 + (count - 1)), 4, false};
    case kElementHalf:
      return {count == 2 ? gfx::DeclFloat16x2 : gfx::DeclFloat16x4, 2, false};
    case kElementColour:
      return {gfx::DeclColour, 1, true};
    case kElementUByte4:
      return {gfx::DeclUByte4, 1, false};
    case kElementShort:
      return {count == 2 ? gfx::DeclShort2 : gfx::DeclShort4, 2, false};
    default:
      return {gfx::DeclUnused, 0, false};
  }
}

}  // namespace

bool VertexDeclaration_c::AddElement(std::int32_t stream, std::int32_t usage, std::int32_t type,
                                     std::int32_t componentCount) {
  const char* refusal = nullptr;
  if (m_elementCount >= kMaxElements) {
    refusal = "it has 16 elements already";
  } else if (stream < 0 || stream >= kStreams) {
    refusal = "the stream is outside 0 to 7";
  } else if (componentCount < 1 || componentCount > 4) {
    refusal = "the component count is outside 1 to 4";
  } else if ((type == kElementHalf || type == kElementShort) && componentCount == 3) {
    // The device reads these as 4 components, which the stride would not
    // count.
    refusal = "a half-float or short element has 2 or 4 components";
  }
  // Nothing has been changed up to here, so a refusal leaves the declaration as it was.
  if (refusal) {
    os::debugLogLine("vertex declaration: element refused: %s", refusal);
    return false;
  }
  const DeviceType_s device = DeviceType(type, componentCount);
  VertexElement_s& element = m_elements[m_elementCount];
  element.usage = usage;
  element.deviceUsage = DeviceUsage(usage);
  element.stream = stream;
  element.type = type;
  element.deviceType = device.type;
  element.componentCount = componentCount;
  element.normalized = device.normalized;
  // The usage index and the offset are read before this element is counted: the second texture
  // coordinate gets index 1, and an element added after a float3 in the same stream starts at byte
  // 12.
  element.usageIndex = CountUsage(usage);
  element.offset = m_streamStrides[stream];
  const std::int32_t bytes = componentCount * device.componentBytes;
  m_streamStrides[stream] += bytes;
  m_vertexSize += bytes;
  // The highest stream used plus one, gaps included: a single element in stream 2 gives 3.
  m_streamCount = std::max(m_streamCount, stream + 1);
  ++m_elementCount;
  return true;
}

bool VertexDeclaration_c::AddElements(std::int32_t count, const VertexElementRecord_s* records) {
  for (std::int32_t i = 0; i < count; ++i) {
    const VertexElementRecord_s& record = records[i];
    if (!AddElement(record.stream, record.usage, record.type, record.count)) return false;
  }
  return true;
}

// Offsets and usage indices are worked out anew, not copied from the source elements.
bool VertexDeclaration_c::AddElementsFrom(std::int32_t count, const VertexElement_s* elements) {
  for (std::int32_t i = 0; i < count; ++i) {
    const VertexElement_s& element = elements[i];
    if (!AddElement(element.stream, element.usage, element.type, element.componentCount)) {
      return false;
    }
  }
  return true;
}

std::int32_t VertexDeclaration_c::CountUsage(std::int32_t usage) const {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < m_elementCount; ++i) count += m_elements[i].usage == usage;
  return count;
}

std::int32_t VertexDeclaration_c::FindUsage(std::int32_t usage) const {
  for (std::int32_t i = 0; i < m_elementCount; ++i) {
    if (m_elements[i].usage == usage) return i;
  }
  return kMaxElements;
}

void VertexDeclaration_c::FillFirstElementOfUsage() {
  for (std::int32_t& first : m_firstElementOfUsage) first = -1;
  for (std::int32_t i = 0; i < m_elementCount; ++i) {
    const std::int32_t usage = m_elements[i].usage;
    // AddElement takes any usage value, so the range is checked before it indexes the table. The
    // test for -1 keeps the first of several elements with one usage.
    if (usage >= 0 && usage < kUsages && m_firstElementOfUsage[usage] == -1) {
      m_firstElementOfUsage[usage] = i;
    }
  }
}

}  // namespace qvl
