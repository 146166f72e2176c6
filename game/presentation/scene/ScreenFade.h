// ScreenFade_c: the fade of the whole view to and from black. States: 0
// clear, 1 fading in, 2 fading out, 3 black. It starts black, so the game is
// black until the first FadeIn, and runs on the engine's frame time.
#pragma once

class ScreenFade_c {
 public:
  static constexpr int kClear = 0;
  static constexpr int kFadingIn = 1;
  static constexpr int kFadingOut = 2;
  static constexpr int kBlack = 3;

  // From black over the seconds (0 or less: clear at once); nothing when
  // clear already.
  void FadeIn(float seconds);
  // To black over the seconds (0 or less: black at once); nothing when black
  // already.
  void FadeOut(float seconds);
  void Advance(float dt);

  int GetState() const { return m_state; }
  // The black overlay's opacity.
  float GetAlpha() const { return m_alpha; }

 private:
  int m_state = kBlack;
  float m_elapsed = 0.0f;
  float m_duration = 1.0f;
  float m_alpha = 1.0f;
};
