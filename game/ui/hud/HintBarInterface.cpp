/*
 * Sends hint lists to the bar's movie and counts down until the bar is hidden. The display time
 * waits in m_duration until the movie reports the bar shown, then moves to m_remaining, which
 * OnUpdate runs down. Clear either resets both timers or holds the bar hidden until new hints
 * arrive or it is cleared without the hold.
 */
#include "game/ui/hud/HintBarInterface.h"

#include "engine/core/string/NameHash.h"

namespace {

constexpr std::uint32_t kInterfaceHidden = qvl::constHashString("InterfaceHidden");

}  // namespace

void HintBarInterface_c::SetHints(const HintStringList& list) {
  Call("ResetHintStrings");
  const int count = list.count < HintStringList::kMaxHints ? list.count : HintStringList::kMaxHints;
  for (int i = 0; i < count; ++i) Call("AddHintString", {uikit::Value(list.entries[i].Resolve())});
  Call("StartNewHintStrings", {uikit::Value(list.startNow)});
  m_duration = list.displayTime;
  m_held = false;
  m_remaining = list.startNow ? list.displayTime : kNoTimer;
}

void HintBarInterface_c::Clear(bool keepHidden) {
  Call("ResetHintStrings");
  if (m_remaining > 0 || m_remaining == kNoTimer) Call(keepHidden ? "SetHidden" : "Hide");
  m_held = keepHidden;
  if (!keepHidden) {
    m_remaining = kNoTimer;
    m_duration = kNoTimer;
  }
}

void HintBarInterface_c::ShowMain() {
  // Only a bar that Clear left held is sent this.
  if (m_held) Call("SetMain");
}

bool HintBarInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                        unsigned count) {
  if (hash != kInterfaceHidden) return false;
  // A false argument means the bar is now visible, so its display time starts here.
  if (count > 0 && !args[0].GetBool()) {
    m_remaining = m_duration;
    m_duration = kNoTimer;
  }
  return true;
}

void HintBarInterface_c::OnUpdate(float dt) {
  // A display time of -10 equals kNoTimer, so such a list stays up.
  if (m_held || m_remaining <= kNoTimer) return;
  m_remaining -= dt;
  if (m_remaining <= 0) {
    Call("Hide");
    m_remaining = kNoTimer;
  }
}
