// A state-variable filter (two poles) driven by a coefficient of
// 2 sin(pi f / r) and one-over-Q. A low-pass filter whose coefficient is 1.0
// or above passes everything, as an open filter must; a type other than
// low-pass, high-pass or band-pass leaves the filter open.
#pragma once

namespace audio {

enum FilterType { kLowPass = 1, kHighPass = 2, kBandPass = 3 };

struct FilterSettings {
  int type = kLowPass;
  float coefficient = 1.0f;
  float oneOverQ = 1.0f;

  bool IsOpen() const {
    return (type == kLowPass && coefficient >= 1.0f) ||
           (type != kLowPass && type != kHighPass && type != kBandPass);
  }
};

class StateVariableFilter {
 public:
  void Set(const FilterSettings& settings);
  const FilterSettings& Get() const { return m_settings; }
  // Filters one sample of one channel (0 or 1).
  float Process(int channel, float in);
  // Filters count samples of channel 0 (first) and, when second is given,
  // of channel 1, in place.
  void ProcessBlock(float* first, float* second, unsigned count);

 private:
  FilterSettings m_settings;
  // The coefficients actually used, kept inside the filter's stable range.
  float m_f = 1.0f;
  float m_q = 1.0f;
  float m_low[2] = {0.0f, 0.0f};
  float m_band[2] = {0.0f, 0.0f};
};

}  // namespace audio
