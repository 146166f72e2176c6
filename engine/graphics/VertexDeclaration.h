// qvl::VertexDeclaration_c: the vertex elements of up to eight streams.
// Elements are added in order; each takes the next bytes of its stream, and
// its usage index counts the earlier elements of the same usage. The device
// class D3DVertexDeclaration_c makes the device declaration on Commit.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/graphics/ResourceStatistic.h"
#include "platform/gfx/DeviceTypes.h"

namespace qvl {

enum VertexUsage : std::int32_t {
  kUsagePosition = 0,
  kUsageNormal = 1,
  kUsageTangent = 2,
  kUsageTexCoord = 3,
  kUsageColour = 4,
  kUsageBlendIndices = 5,
  kUsageBlendWeights = 6,
  kUsageNone = 7,
};

enum VertexElementType : std::int32_t {
  kElementFloat = 0,
  kElementHalf = 1,
  kElementColour = 2,  // four normalised unsigned bytes
  kElementUByte4 = 3,
  kElementFloatAlias = 4,  // read as float
  kElementShort = 5,
  kElementNone = 6,
};

struct VertexElement_s {
  std::int32_t usage = kUsageNone;
  gfx::DeclarationUsage deviceUsage = gfx::DeclUsageSample;
  std::int32_t stream = 0;
  std::int32_t type = kElementNone;
  gfx::DeclarationType deviceType = gfx::DeclUnused;
  std::int32_t componentCount = 0;
  std::int32_t offset = 0;
  std::int32_t usageIndex = 0;
  bool normalized = false;
};

// The compact form of an element: {usage, stream, type, count}.
struct VertexElementRecord_s {
  std::int32_t usage;
  std::int32_t stream;
  std::int32_t type;
  std::int32_t count;
};

class VertexDeclaration_c : public Resource_c {
 public:
  static constexpr int kMaxElements = 16;
  static constexpr int kStreams = 8;
  static constexpr int kUsages = 8;

  // Makes the device declaration of the elements added so far.
  virtual bool Commit() = 0;
  // Appends one element. Refused (false) when the declaration is full, the
  // stream is outside 0 to 7, the count outside 1 to 4, or a half-float or
  // short element has 3 components, which the device cannot read.
  virtual bool AddElement(std::int32_t stream, std::int32_t usage, std::int32_t type,
                          std::int32_t componentCount);
  // Appends the records in order; false when one is refused (the ones
  // before it stay).
  bool AddElements(std::int32_t count, const VertexElementRecord_s* records);
  bool AddElementsFrom(std::int32_t count, const VertexElement_s* elements);
  std::int32_t CountUsage(std::int32_t usage) const;
  // The index of the first element of the usage, or 16.
  std::int32_t FindUsage(std::int32_t usage) const;

  std::int32_t GetElementCount() const { return m_elementCount; }
  const VertexElement_s& GetElement(std::int32_t index) const { return m_elements[index]; }
  std::int32_t GetVertexSize() const { return m_vertexSize; }
  std::int32_t GetStreamStride(std::int32_t stream) const {
    return stream >= 0 && stream < kStreams ? m_streamStrides[stream] : 0;
  }
  std::int32_t GetStreamCount() const { return m_streamCount; }
  // Set by Commit: the first element of each usage, -1 when none.
  std::int32_t GetFirstElementOfUsage(std::int32_t usage) const {
    return usage >= 0 && usage < kUsages ? m_firstElementOfUsage[usage] : -1;
  }

 protected:
  void FillFirstElementOfUsage();

  std::int32_t m_elementCount = 0;
  VertexElement_s m_elements[kMaxElements];
  std::int32_t m_vertexSize = 0;
  std::int32_t m_streamStrides[kStreams] = {};
  std::int32_t m_streamCount = 0;
  std::int32_t m_firstElementOfUsage[kUsages] = {-1, -1, -1, -1, -1, -1, -1, -1};
  ResourceStatistic_c m_statistic{ResourceStatistic_c::kVertexDeclaration};
};

}  // namespace qvl
