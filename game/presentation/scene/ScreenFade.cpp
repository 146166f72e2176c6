/*
 * A four-state fade in which FadeIn and FadeOut choose the direction and Advance moves the opacity
 * until the clear or black end state is reached.
 */
#include "game/presentation/scene/ScreenFade.h"

#include <algorithm>

void ScreenFade_c::FadeIn(float seconds) {
  if (m_state == kClear) return;
  if (seconds <= 0.0f) {
    m_state = kClear;
    m_alpha = 0.0f;
    m_duration = 1.0f;
    return;
  }
  m_state = kFadingIn;
  m_elapsed = 0.0f;
  // Positive here because the branch above returned, so Advance can divide by it.
  m_duration = seconds;
}

void ScreenFade_c::FadeOut(float seconds) {
  if (m_state == kBlack) return;
  if (seconds <= 0.0f) {
    m_state = kBlack;
    m_elapsed = 0.0f;
    m_duration = 1.0f;
    m_alpha = 1.0f;
    return;
  }
  m_state = kFadingOut;
  m_elapsed = 0.0f;
  m_duration = seconds;
}

void ScreenFade_c::Advance(float dt) {
  if (m_state == kFadingOut) {
    // Capping the elapsed time makes the opacity end at exactly 1: 0.9 plus 0.3 of a one-second
    // fade counts as 1.0.
    m_elapsed = std::min(m_elapsed + dt, m_duration);
    m_alpha = m_elapsed / m_duration;
    if (m_duration <= m_elapsed) m_state = kBlack;
  } else if (m_state == kFadingIn) {
    m_elapsed += dt;
    if (m_duration <= m_elapsed) {
      m_state = kClear;
      m_alpha = 0.0f;
    } else {
      m_alpha = 1.0f - m_elapsed / m_duration;
    }
  }
}
