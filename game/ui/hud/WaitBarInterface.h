// WaitBarInterface_c: the bar of a unit's waits along its waypoints. The
// HUD shows and hides it and switches its editing; it keeps the waypoint
// list it was given with the selected waypoint's time.
#pragma once

#include <vector>

#include "game/ui/hud/HUDScreen.h"

class WaitBarInterface_c : public HUDScreen_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/WaitBar/WaitBar.gfx";

  // The waypoints' times (ms) and the selected one's index (-1 none).
  void SetupWaypointList(std::vector<float> times, int selected) {
    m_times = std::move(times);
    m_selected = selected;
  }
  // Plays the intro or outro when shown changes and enters or leaves the
  // editing when editing changes; input while shown.
  void SetState(bool shown, bool editing);
  // The selected waypoint's time in seconds when it is neither the first
  // nor the last; -1 otherwise.
  float GetSelectedWaypointTime() const;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  void OnMovieLoaded() override { SetAcceptsInput(false); }

 private:
  std::vector<float> m_times;
  int m_selected = -1;
  bool m_shown = false;
  bool m_editing = false;
};
