// WaitBarInterface_c: the bar of a unit's waits along its waypoints, on a
// time line in tenths of a second. The HUD shows and hides it, switches its
// editing and hands it the Wait mode whose list it shows; the movie's drags,
// inserts, deletes and hovers go back to that mode, and its hover reports
// fill the hint bar. Without a Wait mode every call does nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/ui/hud/HUDScreen.h"
#include "game/ui/hud/WaitBarTarget.h"

class WaitBarInterface_c : public HUDScreen_c {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/WaitBar/WaitBar.gfx";
  static constexpr const char* kContainer = "i_WaitBarContainer";
  static constexpr const char* kBar = "i_WaitBarContainer.i_WaitBar";
  // A stick deflection that steps the selection, and the least gap between
  // two steps (ms).
  static constexpr float kStickThreshold = 0.4f;
  static constexpr std::uint32_t kStickGapMs = 50;
  // A plan holds at most 100 edges, every other one a waypoint: a longer
  // list from the movie is cut to this.
  static constexpr unsigned kMaxWaypoints = 50;

  WaitBarInterface_c() { m_receivedList.reserve(20); }

  void SetWaitMode(WaitBarTarget_c* waitMode) { m_waitMode = waitMode; }
  WaitBarTarget_c* GetWaitMode() const { return m_waitMode; }
  // Sends the list (times in tenths), the selected id (-1 none) and the
  // cursor (tenths); an empty list sends an empty array.
  void SetupWaypointList(const std::vector<WaitSlot>& list, std::int32_t selected,
                         std::int32_t cursor);
  // Plays the intro or outro when shown changes and enters or leaves the
  // editing when editing changes; input while shown.
  void SetState(bool shown, bool editing);
  void SetTutorialMode(bool on) { CallOn(kBar, on ? "EnableTutorialMode" : "DisableTutorialMode"); }
  void ForceDumpWaypoints() { CallOn(kContainer, "ForceDumpWaypoints"); }
  void ExternalDeleteWaypoint() { CallOn(kBar, "ExternalDeleteWaypoint"); }
  // The chosen waypoint's time in seconds when it is in the last list sent
  // and neither its first nor its last entry; -1 otherwise.
  float GetSelectedWaypointTime() const;

  // The tutorial event the movie's progress n posts: 0, 1 and 2 post 13,
  // 23 and 14; -1 (nothing) for other values.
  static std::int32_t TutorialEventFor(std::int32_t n);

  std::int32_t GetBaseWaypointId() const { return m_baseWaypointId; }
  std::int32_t GetChosenWaypointId() const { return m_chosenWaypointId; }
  const std::vector<WaitSlot>& GetReceivedList() const { return m_receivedList; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  void OnMovieLoaded() override;
  void SetupInput() override;
  void OnAnalogInput(int axis, float value) override;
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnUnloaded() override;

 private:
  void ReadList(const uikit::Value& array, bool finish);
  void ShowHints(std::initializer_list<std::uint32_t> ids, float displayTime);
  void OnHover(const uikit::Value* args, unsigned count);

  WaitBarTarget_c* m_waitMode = nullptr;
  std::uint32_t m_lastStickMoveTime = 0;
  std::int32_t m_baseWaypointId = -1;
  std::int32_t m_chosenWaypointId = -1;
  bool m_introShown = false;
  bool m_editMode = false;
  uikit::Value m_container;
  uikit::Value m_bar;
  uikit::Value m_stepStub;
  std::vector<WaitSlot> m_receivedList;
  std::vector<WaitSlot> m_sentList;
};
