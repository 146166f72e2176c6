#include "platform/audio/StateVariableFilter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio/SampleLoops.h"

namespace audio {

namespace {

// One step of the filter on one channel's state, with its output for the
// filter's type.
struct Step {
  float low, band, out;
};

Step step(int type, float f, float q, float low, float band, float in) {
  const float newLow = low + f * band;
  const float high = in - newLow - q * band;
  const float newBand = band + f * high;
  const float out = type == kHighPass ? high : type == kBandPass ? newBand : newLow;
  return {newLow, newBand, out};
}

}  // namespace

void StateVariableFilter::Set(const FilterSettings& settings) {
  m_settings = settings;
  // The filter is stable only while the coefficient stays below 2 - 1/Q;
  // a coefficient that high asks for frequencies near Nyquist anyway.
  m_q = std::clamp(settings.oneOverQ, 0.01f, 1.99f);
  m_f = std::clamp(settings.coefficient, 0.0f, 2.0f - m_q);
}

float StateVariableFilter::Process(int channel, float in) {
  if (m_settings.IsOpen()) return in;
  const Step s = step(m_settings.type, m_f, m_q, m_low[channel], m_band[channel], in);
  m_low[channel] = s.low;
  m_band[channel] = s.band;
  return s.out;
}

#if defined(__SSE2__)

namespace {

// Four samples of a channel as one linear map: the four outputs and the
// state after them follow from the state before them and the four inputs.
// Each coefficient is read off the one-sample step driven by a unit state
// or a unit input, so the map is the step's own.
struct FourSamples {
  // Outputs: lane k is sample k's output for a unit low, a unit band, and a
  // unit input at sample j.
  __m128 outLow, outBand, outInput[4];
  // The state after four samples, as lanes (low, low, band, band) of two
  // channels side by side: from the state itself, from the state with low
  // and band swapped, and from a unit input at sample j.
  __m128 keep, cross, fromInput[4];
};

FourSamples fourSamples(int type, float f, float q) {
  // Runs four steps from a state and an impulse, recording the outputs.
  struct Run {
    float out[4];
    float low, band;
  };
  const auto run = [&](float low, float band, int impulse) {
    Run r{};
    for (int k = 0; k < 4; ++k) {
      const Step s = step(type, f, q, low, band, k == impulse ? 1.0f : 0.0f);
      r.out[k] = s.out;
      low = s.low;
      band = s.band;
    }
    r.low = low;
    r.band = band;
    return r;
  };
  FourSamples m;
  const Run fromLow = run(1.0f, 0.0f, -1), fromBand = run(0.0f, 1.0f, -1);
  m.outLow = _mm_loadu_ps(fromLow.out);
  m.outBand = _mm_loadu_ps(fromBand.out);
  // low' = fromLow.low * low + fromBand.low * band, band' = fromLow.band *
  // low + fromBand.band * band.
  m.keep = _mm_setr_ps(fromLow.low, fromLow.low, fromBand.band, fromBand.band);
  m.cross = _mm_setr_ps(fromBand.low, fromBand.low, fromLow.band, fromLow.band);
  for (int j = 0; j < 4; ++j) {
    const Run fromInput = run(0.0f, 0.0f, j);
    m.outInput[j] = _mm_loadu_ps(fromInput.out);
    m.fromInput[j] = _mm_setr_ps(fromInput.low, fromInput.low, fromInput.band, fromInput.band);
  }
  return m;
}

template <int kLane>
__m128 broadcast(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(kLane, kLane, kLane, kLane));
}

// One channel's four outputs from its state lanes and its four inputs.
template <int kLowLane, int kBandLane>
__m128 fourOutputs(const FourSamples& m, __m128 state, __m128 in) {
  __m128 out = _mm_add_ps(_mm_mul_ps(m.outLow, broadcast<kLowLane>(state)),
                          _mm_mul_ps(m.outBand, broadcast<kBandLane>(state)));
  out = _mm_add_ps(out, _mm_add_ps(_mm_mul_ps(m.outInput[0], broadcast<0>(in)),
                                   _mm_mul_ps(m.outInput[1], broadcast<1>(in))));
  return _mm_add_ps(out, _mm_add_ps(_mm_mul_ps(m.outInput[2], broadcast<2>(in)),
                                    _mm_mul_ps(m.outInput[3], broadcast<3>(in))));
}

}  // namespace

#endif

VORSK_SAMPLE_LOOPS void StateVariableFilter::ProcessBlock(float* first, float* second, unsigned count) {
  if (m_settings.IsOpen()) return;
  const int type = m_settings.type;
  unsigned i = 0;
#if defined(__SSE2__)
  // Four samples at a time, both channels side by side (a missing second
  // channel runs on silence and is not stored): the chain of dependent
  // operations from one state to the next, which bounds a recursive
  // filter's speed, is one step long for four samples.
  if (count >= 4) {
    const FourSamples m = fourSamples(type, m_f, m_q);
    __m128 state = _mm_setr_ps(m_low[0], m_low[1], m_band[0], m_band[1]);
    for (; i + 4 <= count; i += 4) {
      const __m128 left = _mm_loadu_ps(first + i);
      const __m128 right = second ? _mm_loadu_ps(second + i) : _mm_setzero_ps();
      // Sample j's inputs as (left, right, left, right).
      const __m128 early = _mm_unpacklo_ps(left, right), late = _mm_unpackhi_ps(left, right);
      const __m128 fromInputs = _mm_add_ps(
          _mm_add_ps(_mm_mul_ps(m.fromInput[0], _mm_movelh_ps(early, early)),
                     _mm_mul_ps(m.fromInput[1], _mm_movehl_ps(early, early))),
          _mm_add_ps(_mm_mul_ps(m.fromInput[2], _mm_movelh_ps(late, late)),
                     _mm_mul_ps(m.fromInput[3], _mm_movehl_ps(late, late))));
      _mm_storeu_ps(first + i, fourOutputs<0, 2>(m, state, left));
      if (second) _mm_storeu_ps(second + i, fourOutputs<1, 3>(m, state, right));
      const __m128 swapped = _mm_shuffle_ps(state, state, _MM_SHUFFLE(1, 0, 3, 2));
      state = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m.keep, state), _mm_mul_ps(m.cross, swapped)),
                         fromInputs);
    }
    float lanes[4];
    _mm_storeu_ps(lanes, state);
    m_low[0] = lanes[0];
    m_low[1] = lanes[1];
    m_band[0] = lanes[2];
    m_band[1] = lanes[3];
  }
#endif
  float* const data[2] = {first, second};
  for (int c = 0; c < (second ? 2 : 1); ++c) {
    for (unsigned k = i; k < count; ++k) {
      const Step s = step(type, m_f, m_q, m_low[c], m_band[c], data[c][k]);
      m_low[c] = s.low;
      m_band[c] = s.band;
      data[c][k] = s.out;
    }
  }
}

}  // namespace audio
