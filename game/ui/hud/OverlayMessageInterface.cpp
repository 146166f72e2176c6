/*
 * Fills an overlay movie through named calls and turns its callbacks into a yes or no for an
 * ActionMode. SetMessage or ShowVsMessage sets the content, and ShowTimed starts the fade-in and
 * keeps the completion. A chosen option or the timer in OnUpdate leads to FadeOut, and the movie's
 * Finished callback then hides the screen and delivers the answer. Input is on from DoneFadeIn
 * until the fade-out starts.
 */
#include "game/ui/hud/OverlayMessageInterface.h"

#include "engine/core/string/NameHash.h"
#include "game/match/VorskManager.h"
#include "game/ui/hud/HUDTexts.h"

namespace {

constexpr std::uint32_t kFinished = qvl::constHashString("Finished");
constexpr std::uint32_t kOptionSelected = qvl::constHashString("OPTION_SELECTED");
constexpr std::uint32_t kDoneFadeIn = qvl::constHashString("DoneFadeIn");
constexpr const char* kMessage = "ContainerInst.MessInst";

std::string buttonText(std::uint32_t id) {
  if (id == 0) return hudtext::Get("STR_HUD_OVERLAY_CONTINUE", "Continue");
  return LocalisedTextRef{id, {}}.Resolve();
}

// NaN fails both comparisons and becomes 0, so the cast gets a value from 0 to 255; 0.5 gives
// 127.5, cut to 127.
std::uint32_t channel(float value) {
  const float clamped = value > 1.0f ? 1.0f : value >= 0.0f ? value : 0.0f;
  return static_cast<std::uint32_t>(clamped * 255.0f);
}

}  // namespace

std::uint32_t OverlayMessageInterface_c::PackColour(float r, float g, float b, float a) {
  // No channel exceeds 255, so the shifted bytes cannot overlap: r 1, g 0.5, b 0, a 1 pack to
  // 0xFFFF7F00.
  return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

std::int32_t OverlayMessageInterface_c::IconOf(int kind) {
  static constexpr std::int32_t kIcons[] = {-1, 2, 1, 3, 5, 4, 9, 6, 7, 8};
  // The bounds must match the ten entries above. Kind 0 gives -1 just like a kind outside the
  // table.
  return kind >= 0 && kind <= 9 ? kIcons[kind] : -1;
}

void OverlayMessageInterface_c::SetMessage(const std::string& text, int turn,
                                           std::uint32_t buttonTextId) {
  CallOn(kMessage, "SetOverlayMessageString",
         {uikit::Value(text), uikit::Value(turn == -1 ? std::string() : hudtext::TurnLabel(turn))});
  CallOn(kMessage, "SetMessageButtonStrings",
         {uikit::Value(""), uikit::Value(buttonText(buttonTextId)), uikit::Value(""),
          uikit::Value(true)});
}

void OverlayMessageInterface_c::ShowVsMessage(const VsMessageDesc& desc) {
  std::string campaignLabel;
  if (desc.turn != -1) {
    // Without a limit the turn stands alone; turn 5 of 5 takes the last-turn label and turn 3 of 5
    // the turn-of-limit one.
    campaignLabel = desc.turnLimit < 1          ? hudtext::TurnLabel(desc.turn)
                    : desc.turn == desc.turnLimit ? hudtext::LastTurnLabel()
                                                  : hudtext::TurnOfLimitLabel(desc.turn, desc.turnLimit);
  }
  const std::string a = desc.textA.Resolve();
  const std::string b = desc.textB.Resolve();
  CallOn(kMessage, "SetCampaignMessageString",
         {uikit::Value(a), uikit::Value(b), uikit::Value(desc.textC.Resolve()),
          uikit::Value(campaignLabel)});
  // The icons are built up in the movie: a reset first, then one call per icon with its row, and
  // SetPlayerIcons once both rows are in.
  CallOn(kMessage, "ResetPlayerIcons");
  for (std::uint32_t row = 0; row < 2; ++row) {
    for (const PlayerIcon& icon : desc.rows[row].icons) {
      CallOn(kMessage, "AddPlayerIcon",
             {uikit::Value(row), uikit::Value(IconOf(icon.kind)), uikit::Value(icon.outOfPlay),
              uikit::Value(icon.outWithBoxes),
              uikit::Value(PackColour(icon.red, icon.green, icon.blue, icon.alpha))});
    }
  }
  CallOn(kMessage, "SetPlayerIcons");
  CallOn(kMessage, "SetVsScores",
         {uikit::Value(static_cast<std::int32_t>(desc.rows[0].score)),
          uikit::Value(static_cast<std::int32_t>(desc.rows[1].score))});
  const std::string vsLabel = desc.turnLimit < 1 ? hudtext::TurnLabel(desc.turn)
                                                 : hudtext::TurnOfLimitLabel(desc.turn, desc.turnLimit);
  CallOn(kMessage, "SetVsMessageString",
         {uikit::Value(desc.rows[0].label.Resolve()), uikit::Value(desc.rows[1].label.Resolve()),
          uikit::Value(a), uikit::Value(b), uikit::Value(vsLabel)});
  if (desc.hasButtons) {
    CallOn(kMessage, "SetMessageButtonStrings",
           {uikit::Value(desc.mainButton.Resolve()), uikit::Value(desc.buttons[0].Resolve()),
            uikit::Value(desc.buttons[1].Resolve()), uikit::Value(true)});
  } else {
    CallOn(kMessage, "SetMessageButtonStrings",
           {uikit::Value(""), uikit::Value(""), uikit::Value(""), uikit::Value(false)});
  }
}

void OverlayMessageInterface_c::ShowTimed(float seconds, ActionMode* completion) {
  // Held but not owned: the mode must stay alive until Finished hands it the answer or Reset drops
  // it.
  m_completion = completion;
  m_remaining = seconds;
  m_fadingOut = false;
  Show();
  // Running out of time counts as no, since it takes an OPTION_SELECTED callback to set this to
  // true.
  m_answer = false;
  CallOn("ContainerInst", "PlayFadeIn");
  SetAcceptsInput(false);
}

void OverlayMessageInterface_c::FadeOut() {
  // Keeps a timer that ends during a button's fade-out from playing it again.
  if (m_fadingOut) return;
  m_fadingOut = true;
  CallOn("ContainerInst", "PlayFadeOut");
  SetAcceptsInput(false);
}

void OverlayMessageInterface_c::Reset() {
  Hide();
  m_remaining = -1.0f;
  m_completion = nullptr;
  m_fadingOut = false;
}

bool OverlayMessageInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                               unsigned count) {
  switch (hash) {
    case kFinished:
      m_fadingOut = false;
      Hide();
      SetAcceptsInput(false);
      if (ActionMode* completion = m_completion) {
        // Cleared before the call, so a mode that answers by calling ShowTimed again keeps its new
        // completion.
        m_completion = nullptr;
        completion->OnOverlayAnswer(m_answer);
        m_answer = false;
      }
      return true;
    case kOptionSelected:
      // Option 1 is yes; another number or a missing argument is no. The mode hears it at
      // Finished, not here.
      m_answer = count > 0 && args[0].ToNumber() == 1;
      PlayEffect("Select");
      FadeOut();
      return true;
    case kDoneFadeIn: SetAcceptsInput(true); return true;
    default: return false;
  }
}

void OverlayMessageInterface_c::OnMovieLoaded() {
  SetMessage("STR_OUTCOME", -1, 0);
  Hide();
}

void OverlayMessageInterface_c::SetupInput() {
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetPadInput(true, true);
  SetKeyboardInput(true);
  SetDirectionRepeat(true);
  const std::uint32_t map[][2] = {{28, 1003}, {29, 1004}, {30, 1005}, {31, 1006}, {36, 1001},
                                  {37, 1002}, {43, 1003}, {44, 1004}, {45, 1005}, {46, 1006}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
  SetAcceptsInput(false);
}

void OverlayMessageInterface_c::OnUpdate(float dt) {
  const VorskManager* match = VorskManager::getInstance();
  if (m_remaining <= -1.0f || (match && match->inGamePause)) return;
  m_remaining -= dt;
  if (m_remaining <= 0) {
    // Under overlayHold the timer ends without a fade, and the message stays. Either way the timer
    // goes back to -1: with 0.3 left and a step of 0.5 it would stand at -0.2, which the check
    // above still counts as running.
    if (!match || !match->overlayHold) FadeOut();
    m_remaining = -1.0f;
  }
}
