#include "game/ui/hud/WaitBarInterface.h"

float WaitBarInterface_c::GetSelectedWaypointTime() const {
  const int count = static_cast<int>(m_times.size());
  if (m_selected <= 0 || m_selected >= count - 1) return -1.0f;
  return m_times[static_cast<std::size_t>(m_selected)] * 0.001f;
}

void WaitBarInterface_c::SetState(bool shown, bool editing) {
  if (shown != m_shown) Call(shown ? "PlayIntro" : "PlayOutro");
  if (editing != m_editing) Call(editing ? "EnterWPEditMode" : "ExitWPEditMode");
  m_shown = shown;
  m_editing = editing;
  SetAcceptsInput(shown);
}
