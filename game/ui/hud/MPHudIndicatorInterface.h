// MPHudIndicatorInterface_c: the panel of an online match that names the
// opponent and shows the opponent's primed state and status and whether
// the opponent is speaking.
#pragma once

#include <string>

#include "game/ui/hud/HUDScreen.h"

class MPHudIndicatorInterface_c : public HUDScreen_c {
 public:
  static constexpr const char* kMoviePath =
      "QVLInterfaces/MultiplayerHudIndicator/MultiplayerHudIndicator.gfx";

  void SetOpponentName(const std::string& name) {
    CallOn("i_MPIndicator", "SetOpponentName", {uikit::Value(name)});
  }
  // Kinds 0 to 2 have a text; any other sends an empty one.
  void SetOpponentPrimedString(int kind);
  void SetOpponentStatus(int kind);
  // Sent only when it changes.
  void SetOpponentSpeaking(bool speaking);
  void SetMPIndicatorType(int type) { Call("SetMPIndicatorType", {uikit::Value(type)}); }
  void MovedMPIndicator(bool moved) { Call("MovedMPIndicator", {uikit::Value(moved)}); }
  void SetInputEnabled(bool enabled) { Call("SetInputEnabled", {uikit::Value(enabled)}); }
  void SetExpanded(bool expanded) { Call("SetExpanded", {uikit::Value(expanded)}); }
  void SetScale(float scale) { Call("SetScale", {uikit::Value(static_cast<double>(scale))}); }

  bool IsExpanded() const { return m_expanded; }
  bool IsOpponentSpeaking() const { return m_opponentSpeaking; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;
  void SetupInput() override;

 private:
  bool m_expanded = false;
  bool m_opponentSpeaking = false;
};
