#include "engine/graphics/CpuSkinning.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvl {

namespace {

constexpr float kWeightScale = 1.0f / 32767.0f;

// The bone matrix with its translation in quantised units.
struct BoneRows {
  float m[4][3];
};

BoneRows scaledBone(const Matrix44_s* bones, std::int32_t boneCount, std::uint16_t index, float scale) {
  static const Matrix44_s identity;
  const Matrix44_s& bone = index < boneCount ? bones[index] : identity;
  BoneRows rows;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) rows.m[r][c] = r == 3 ? bone.m[r][c] * scale : bone.m[r][c];
  }
  return rows;
}

// Float to int32 truncated toward zero, as the SSE2 conversion does: values
// outside the int32 range (and NaN) give INT32_MIN.
std::int32_t truncate(float value) {
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

std::int16_t low16(std::int32_t value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }

std::int16_t add16(std::int16_t a, std::int32_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(a) + static_cast<std::uint16_t>(b)));
}

// The weighted position of one entry, before truncation. Both paths use
// this order of operations, so that they round alike.
void weighted(const BoneRows& bone, float x, float y, float z, float weight, float out[3]) {
  const float w = weight * kWeightScale;
  for (int c = 0; c < 3; ++c) out[c] = (((x * bone.m[0][c]) + (y * bone.m[1][c])) + (z * bone.m[2][c]) + bone.m[3][c]) * w;
}

void writeRecord(std::int16_t* output, std::int32_t n, std::int32_t i, const std::int32_t c[3], bool add) {
  std::int16_t* record = output + 4 * i;
  for (int k = 0; k < 3; ++k) record[k] = add ? add16(record[k], c[k]) : low16(c[k]);
  if (!add) record[3] = 0;
  std::int16_t* lifted = output + 4 * (n + i);
  std::memcpy(lifted, record, 4 * sizeof(std::int16_t));
  lifted[3] = static_cast<std::int16_t>(record[3] + 1);
}

// Walks the program; block (bone, units, count, indices or null, first output)
// processes one block of up to four entries.
template <typename Block>
void walkProgram(const CpuSkinData& data, Block block) {
  const CpuSkinUnit_s* unit = data.program.data();
  const CpuSkinUnit_s* end = unit + data.program.size();
  while (unit < end && unit->word[0] != CpuSkinData::kEnd) {
    const std::uint16_t bone = unit->word[0];
    const std::int32_t indexedCount = unit->word[1];
    const std::int32_t newCount = unit->word[2];
    const std::int32_t base = unit->word[3];
    ++unit;
    for (std::int32_t done = 0; done < indexedCount; done += 4, unit += 5) {
      if (unit + 5 > end) return;
      block(bone, unit + 1, std::min(4, indexedCount - done), unit->word, 0);
    }
    for (std::int32_t done = 0; done < newCount; done += 4, unit += 4) {
      if (unit + 4 > end) return;
      block(bone, unit, std::min(4, newCount - done), nullptr, base + done);
    }
  }
}

}  // namespace

void SkinVerticesScalar(const CpuSkinData& data, std::int16_t* output, const Matrix44_s* bones,
                        std::int32_t boneCount) {
  const std::int32_t n = data.vertexCount;
  walkProgram(data, [&](std::uint16_t boneIndex, const CpuSkinUnit_s* units, std::int32_t count,
                        const std::uint16_t* indices, std::int32_t first) {
    const BoneRows bone = scaledBone(bones, boneCount, boneIndex, data.scale);
    for (std::int32_t lane = 0; lane < count; ++lane) {
      float c[3];
      weighted(bone, static_cast<std::int16_t>(units[0].word[lane]), static_cast<std::int16_t>(units[1].word[lane]),
               static_cast<std::int16_t>(units[2].word[lane]), units[3].word[lane], c);
      const std::int32_t q[3] = {truncate(c[0]), truncate(c[1]), truncate(c[2])};
      writeRecord(output, n, indices ? indices[lane] : first + lane, q, indices != nullptr);
    }
  });
}

#if defined(__SSE2__)

void SkinVertices(const CpuSkinData& data, std::int16_t* output, const Matrix44_s* bones, std::int32_t boneCount) {
  const std::int32_t n = data.vertexCount;
  const __m128 weightScale = _mm_set1_ps(kWeightScale);
  const __m128i zero = _mm_setzero_si128();
  walkProgram(data, [&](std::uint16_t boneIndex, const CpuSkinUnit_s* units, std::int32_t count,
                        const std::uint16_t* indices, std::int32_t first) {
    const BoneRows bone = scaledBone(bones, boneCount, boneIndex, data.scale);
    auto lanes = [&](int u) {
      const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units[u].word));
      return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16));
    };
    const __m128 x = lanes(0), y = lanes(1), z = lanes(2);
    const __m128i weightWords = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units[3].word));
    const __m128 w = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(weightWords, zero)), weightScale);
    alignas(16) std::int32_t c[3][4];
    for (int k = 0; k < 3; ++k) {
      __m128 sum = _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(bone.m[0][k])), _mm_mul_ps(y, _mm_set1_ps(bone.m[1][k])));
      sum = _mm_add_ps(sum, _mm_mul_ps(z, _mm_set1_ps(bone.m[2][k])));
      sum = _mm_add_ps(sum, _mm_set1_ps(bone.m[3][k]));
      _mm_store_si128(reinterpret_cast<__m128i*>(c[k]), _mm_cvttps_epi32(_mm_mul_ps(sum, w)));
    }
    for (std::int32_t lane = 0; lane < count; ++lane) {
      const std::int32_t q[3] = {c[0][lane], c[1][lane], c[2][lane]};
      writeRecord(output, n, indices ? indices[lane] : first + lane, q, indices != nullptr);
    }
  });
}

#else

void SkinVertices(const CpuSkinData& data, std::int16_t* output, const Matrix44_s* bones, std::int32_t boneCount) {
  SkinVerticesScalar(data, output, bones, boneCount);
}

#endif

}  // namespace qvl
