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

}  // namespace audio
