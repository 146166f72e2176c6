/*
 * Passes the opponent's state to the indicator's movie as ready-made texts. Most opponent calls go
 * to the named instance, while the three indicator texts go to the root once the movie has loaded.
 * The expanded state is taken from the movie's own callback, and the speaking state is kept here
 * to drop repeated calls.
 */
#include "game/ui/hud/MPHudIndicatorInterface.h"

#include "engine/core/string/NameHash.h"
#include "game/ui/hud/HUDTexts.h"

namespace {

constexpr std::uint32_t kExpanded = qvl::constHashString("Expanded");

std::string primedText(int kind) {
  switch (kind) {
    case 0: return hudtext::Get("STR_MP_OPPONENT_PLANNING", "Opponent is planning");
    case 1: return hudtext::Get("STR_MP_OPPONENT_PRIMED", "Opponent is ready");
    case 2: return hudtext::Get("STR_MP_OPPONENT_PLAYING", "Opponent is watching");
    default: return {};
  }
}

std::string statusText(int kind) {
  switch (kind) {
    case 0: return hudtext::Get("STR_MP_OPPONENT_ONLINE", "Online");
    case 1: return hudtext::Get("STR_MP_OPPONENT_AWAY", "Away");
    // Status 2 shares its text with the first indicator state, so both change together in the
    // localisation.
    case 2: return hudtext::IndicatorText(0);
    default: return {};
  }
}

}  // namespace

void MPHudIndicatorInterface_c::SetOpponentPrimedString(int kind) {
  // The flag is true for kind 1 alone, so the movie can tell the ready state without comparing
  // texts.
  CallOn("i_MPIndicator", "SetOpponentPrimedString",
         {uikit::Value(primedText(kind)), uikit::Value(kind == 1)});
}

void MPHudIndicatorInterface_c::SetOpponentStatus(int kind) {
  // The kind goes along with the text, even when it is out of range and the text is empty.
  CallOn("i_MPIndicator", "SetOpponentStatus",
         {uikit::Value(statusText(kind)), uikit::Value(static_cast<std::int32_t>(kind))});
}

void MPHudIndicatorInterface_c::SetOpponentSpeaking(bool speaking) {
  if (speaking == m_opponentSpeaking) return;
  m_opponentSpeaking = speaking;
  CallOn("i_MPIndicator", "SetOpponentSpeaking", {uikit::Value(speaking)});
}

bool MPHudIndicatorInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                               unsigned count) {
  if (hash != kExpanded) return false;
  // A callback without an argument counts as collapsed.
  m_expanded = count > 0 && args[0].GetBool();
  return true;
}

void MPHudIndicatorInterface_c::OnMovieLoaded() {
  Call("SetIndicatorStrings", {uikit::Value(hudtext::IndicatorText(0)),
                               uikit::Value(hudtext::IndicatorText(1)),
                               uikit::Value(hudtext::IndicatorText(2))});
}

void MPHudIndicatorInterface_c::SetupInput() {
  SetMouseInput(true, 3);
  SetTouchInput(true, true, 3);
  SetPadInput(true, false);
  SetKeyboardInput(true);
  SetInputMapping(4, 11, 1234);
}
