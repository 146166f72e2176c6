#include "platform/audio/StateVariableFilter.h"

#include <algorithm>

namespace audio {

void StateVariableFilter::Set(const FilterSettings& settings) {
  m_settings = settings;
  // The filter is stable only while the coefficient stays below 2 - 1/Q;
  // a coefficient that high asks for frequencies near Nyquist anyway.
  m_q = std::clamp(settings.oneOverQ, 0.01f, 1.99f);
  m_f = std::clamp(settings.coefficient, 0.0f, 2.0f - m_q);
}

float StateVariableFilter::Process(int channel, float in) {
  if (m_settings.IsOpen()) return in;
  const float f = m_f;
  float& low = m_low[channel];
  float& band = m_band[channel];
  low += f * band;
  const float high = in - low - m_q * band;
  band += f * high;
  switch (m_settings.type) {
    case kHighPass: return high;
    case kBandPass: return band;
    default: return low;
  }
}

namespace {

// The filter's update as a linear map of (low, band) and the input, for one
// sample and for two at once (the map applied twice).
struct BlockCoefficients {
  float f, q, a;
  float m00, m01, m10, m11, u0, u1;
};

template <int kType, int kChannels>
void filterBlock(float* const* data, unsigned count, float* lows, float* bands,
                 const BlockCoefficients& k) {
  float low[kChannels], band[kChannels];
  for (int c = 0; c < kChannels; ++c) {
    low[c] = lows[c];
    band[c] = bands[c];
  }
  unsigned i = 0;
  for (; i + 1 < count; i += 2) {
    for (int c = 0; c < kChannels; ++c) {
      float* samples = data[c];
      const float in1 = samples[i], in2 = samples[i + 1];
      const float low1 = low[c] + k.f * band[c];
      const float band1 = k.a * band[c] - k.f * low[c] + k.f * in1;
      const float low2 = k.m00 * low[c] + k.m01 * band[c] + k.u0 * in1;
      const float band2 = k.m10 * low[c] + k.m11 * band[c] + k.u1 * in1 + k.f * in2;
      if constexpr (kType == kHighPass) {
        samples[i] = in1 - low1 - k.q * band[c];
        samples[i + 1] = in2 - low2 - k.q * band1;
      } else if constexpr (kType == kBandPass) {
        samples[i] = band1;
        samples[i + 1] = band2;
      } else {
        samples[i] = low1;
        samples[i + 1] = low2;
      }
      low[c] = low2;
      band[c] = band2;
    }
  }
  for (; i < count; ++i) {
    for (int c = 0; c < kChannels; ++c) {
      float* samples = data[c];
      const float in = samples[i];
      const float low1 = low[c] + k.f * band[c];
      const float high = in - low1 - k.q * band[c];
      band[c] = k.a * band[c] - k.f * low[c] + k.f * in;
      low[c] = low1;
      samples[i] = kType == kHighPass ? high : kType == kBandPass ? band[c] : low[c];
    }
  }
  for (int c = 0; c < kChannels; ++c) {
    lows[c] = low[c];
    bands[c] = band[c];
  }
}

template <int kType>
void filterChannels(float* const* data, int channels, unsigned count, float* lows, float* bands,
                    const BlockCoefficients& k) {
  if (channels == 2) filterBlock<kType, 2>(data, count, lows, bands, k);
  else filterBlock<kType, 1>(data, count, lows, bands, k);
}

}  // namespace

void StateVariableFilter::ProcessBlock(float* first, float* second, unsigned count) {
  if (m_settings.IsOpen()) return;
  // Written so that low and band each follow from the last low and band
  // alone (band = a band - f low + f in), two samples at a time, with the
  // channels side by side: the chain of dependent operations from one sample
  // to the next, which bounds the filter's speed, is a quarter as long.
  BlockCoefficients k;
  k.f = m_f;
  k.q = m_q;
  k.a = 1.0f - k.f * k.f - k.f * k.q;
  k.m00 = 1.0f - k.f * k.f;
  k.m01 = k.f + k.f * k.a;
  k.m10 = -k.f - k.a * k.f;
  k.m11 = k.a * k.a - k.f * k.f;
  k.u0 = k.f * k.f;
  k.u1 = k.a * k.f;
  float* const data[2] = {first, second};
  const int channels = second ? 2 : 1;
  switch (m_settings.type) {
    case kHighPass: filterChannels<kHighPass>(data, channels, count, m_low, m_band, k); break;
    case kBandPass: filterChannels<kBandPass>(data, channels, count, m_low, m_band, k); break;
    default: filterChannels<kLowPass>(data, channels, count, m_low, m_band, k); break;
  }
}

}  // namespace audio
