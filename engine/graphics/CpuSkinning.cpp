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

namespace {

// One bone's rows, each element in all four lanes.
struct BoneLanes {
  __m128 m[4][3];
};

BoneLanes boneLanes(const BoneRows& bone) {
  BoneLanes lanes;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) lanes.m[r][c] = _mm_set1_ps(bone.m[r][c]);
  }
  return lanes;
}

// The four int16 values of a unit in the four int32 lanes, sign-extended.
__m128 signedLanes(const CpuSkinUnit_s& unit) {
  const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(unit.word));
  return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16));
}

// The low 16 bits of each lane, sign-extended, so that packing with
// saturation keeps them as they are.
__m128i low16Lanes(__m128i value) {
  return _mm_srai_epi32(_mm_slli_epi32(value, 16), 16);
}

// The weighted, truncated positions of a block as four (x, y, z, 0) int16
// records: records 0 and 1 in first, 2 and 3 in second.
void skinBlock(const BoneLanes& bone, const CpuSkinUnit_s* units, __m128i& first, __m128i& second) {
  const __m128 weightScale = _mm_set1_ps(kWeightScale);
  const __m128 x = signedLanes(units[0]), y = signedLanes(units[1]), z = signedLanes(units[2]);
  const __m128i weightWords = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units[3].word));
  const __m128 w = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(weightWords, _mm_setzero_si128())),
                              weightScale);
  __m128i c[3];
  for (int k = 0; k < 3; ++k) {
    __m128 sum = _mm_add_ps(_mm_mul_ps(x, bone.m[0][k]), _mm_mul_ps(y, bone.m[1][k]));
    sum = _mm_add_ps(sum, _mm_mul_ps(z, bone.m[2][k]));
    sum = _mm_add_ps(sum, bone.m[3][k]);
    c[k] = low16Lanes(_mm_cvttps_epi32(_mm_mul_ps(sum, w)));
  }
  const __m128i xy = _mm_packs_epi32(c[0], c[1]);                 // x0..x3 y0..y3
  const __m128i z0 = _mm_packs_epi32(c[2], _mm_setzero_si128());  // z0..z3 0..0
  const __m128i xz = _mm_unpacklo_epi16(xy, z0);                  // x0 z0 x1 z1 ...
  const __m128i y0 = _mm_unpackhi_epi16(xy, z0);                  // y0 0 y1 0 ...
  first = _mm_unpacklo_epi16(xz, y0);                             // x0 y0 z0 0 x1 y1 z1 0
  second = _mm_unpackhi_epi16(xz, y0);
}

// The four records of a block as 64-bit lanes.
void recordsOf(__m128i first, __m128i second, std::uint64_t out[4]) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2), second);
}

}  // namespace

void SkinVertices(const CpuSkinData& data, std::int16_t* output, const Matrix44_s* bones,
                  std::int32_t boneCount) {
  const std::int32_t n = data.vertexCount;
  // w = 1 in the fourth value of each record.
  const __m128i lift = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
  const CpuSkinUnit_s* unit = data.program.data();
  const CpuSkinUnit_s* end = unit + data.program.size();
  while (unit < end && unit->word[0] != CpuSkinData::kEnd) {
    const BoneLanes bone = boneLanes(scaledBone(bones, boneCount, unit->word[0], data.scale));
    const std::int32_t indexedCount = unit->word[1];
    const std::int32_t newCount = unit->word[2];
    const std::int32_t base = unit->word[3];
    ++unit;
    for (std::int32_t done = 0; done < indexedCount; done += 4, unit += 5) {
      if (unit + 5 > end) return;
      __m128i first, second;
      skinBlock(bone, unit + 1, first, second);
      std::uint64_t added[4];
      recordsOf(first, second, added);
      const std::int32_t count = std::min(4, indexedCount - done);
      for (std::int32_t lane = 0; lane < count; ++lane) {
        std::int16_t* record = output + 4 * unit->word[lane];
        const __m128i sum =
            _mm_add_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(record)),
                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&added[lane])));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(record), sum);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(record + 4 * n), _mm_add_epi16(sum, lift));
      }
    }
    for (std::int32_t done = 0; done < newCount; done += 4, unit += 4) {
      if (unit + 4 > end) return;
      __m128i first, second;
      skinBlock(bone, unit, first, second);
      std::int16_t* records = output + 4 * (base + done);
      std::int16_t* lifted = records + 4 * n;
      if (newCount - done >= 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(records), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(records + 8), second);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lifted), _mm_add_epi16(first, lift));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lifted + 8), _mm_add_epi16(second, lift));
        continue;
      }
      std::uint64_t written[4], liftedWritten[4];
      recordsOf(first, second, written);
      recordsOf(_mm_add_epi16(first, lift), _mm_add_epi16(second, lift), liftedWritten);
      for (std::int32_t lane = 0; lane < newCount - done; ++lane) {
        std::memcpy(records + 4 * lane, &written[lane], 8);
        std::memcpy(lifted + 4 * lane, &liftedWritten[lane], 8);
      }
    }
  }
}

#else

void SkinVertices(const CpuSkinData& data, std::int16_t* output, const Matrix44_s* bones, std::int32_t boneCount) {
  SkinVerticesScalar(data, output, bones, boneCount);
}

#endif

}  // namespace qvl
