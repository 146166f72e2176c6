// HUDManager_c: the in-match HUD. It exists only while a match shows its
// HUD; no match builds one yet, so getHUDManager answers null until then.
#pragma once

#include <cstdint>
#include <string>

// Up to ten hints for the HUD's hint bar; a forced list replaces the shown
// hints at once.
struct HintStringList {
  static constexpr int kMaxHints = 10;
  std::string hints[kMaxHints];
  int count = 0;
  bool forced = false;
};

// How the multiplayer indicator takes input: whether at all, its input
// group, and whether it expands (1), collapses (-1) or stays (0).
struct MPIndicatorState {
  bool inputEnabled = false;
  std::uint32_t inputPriority = 0;
  std::int32_t expanded = 0;
};

class HUDManager_c {
 public:
  static HUDManager_c* Create();

  void SetHintStrings(const HintStringList& hints, bool forced);
  const HintStringList& GetHintStrings() const { return m_hints; }
  // True while the HUD shows an in-game message.
  bool IsShowingIM() const { return false; }
  // The overlay message fades out (nothing is drawn yet).
  void FadeOutOverlay() {}
  // The processing screen's load bar (nothing is drawn yet).
  void SetLoadBarValue(float value) { m_loadBarValue = value; }
  float GetLoadBarValue() const { return m_loadBarValue; }
  // Whether the main HUD takes input (not while a transition runs).
  void SetMainHUDAcceptingInput(bool accepting) { m_mainHUDAcceptingInput = accepting; }
  bool IsMainHUDAcceptingInput() const { return m_mainHUDAcceptingInput; }
  // The processing screen shown over a level build (nothing is drawn yet).
  void ShowProcessingScreen(bool shown) { m_processingScreenShown = shown; }
  bool IsProcessingScreenShown() const { return m_processingScreenShown; }
  void SetMPIndicatorState(const MPIndicatorState& state) { m_mpState = state; }
  void SetOpponentSpeaking(bool speaking) { m_opponentSpeaking = speaking; }
  bool IsOpponentSpeaking() const { return m_opponentSpeaking; }

 private:
  HUDManager_c() = default;

  HintStringList m_hints;
  MPIndicatorState m_mpState;
  bool m_opponentSpeaking = false;
  float m_loadBarValue = 0.0f;
  bool m_mainHUDAcceptingInput = true;
  bool m_processingScreenShown = false;
};

// The HUD, or null when there is none.
HUDManager_c* getHUDManager();
void destroyHUDManager();
