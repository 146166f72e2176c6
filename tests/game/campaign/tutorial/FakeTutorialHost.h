// A tutorial host whose clock, message, pause and input mode the test sets,
// with one trigger zone, and which records what the tutorial asked of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/campaign/TutorialHost.h"

// Answers the tutorial's queries from public fields that a test sets directly, and keeps what the
// tutorial orders in fields the test reads back. Time stands still until the test moves now, and
// loading always counts as idle. The turn limit and visibility mode start at -1, so a value of 0
// or more set by the tutorial shows.
class FakeTutorialHost : public TutorialHost {
 public:
  std::uint32_t nowMs() const override { return now; }
  bool isLoadingIdle() const override { return true; }
  bool isPauseMenuOpen() const override { return paused; }
  void setTurnLimit(std::int32_t limit) override { turnLimit = limit; }
  void setVisibilityMode(std::int32_t mode) override { visibilityMode = mode; }
  // Any name but zoneName returns false and leaves both rect and zoneShown untouched. Hiding the
  // zone fills in rect as well.
  bool showTutorialZone(const std::string& name, bool shown, ZoneRect_s& rect) override {
    if (name != zoneName) return false;
    zoneShown = shown;
    rect = zone;
    return true;
  }
  std::int32_t inputMode() const override { return mode; }
  bool selectedWaypoint(float& x, float& y) const override {
    if (!hasWaypoint) return false;
    x = waypointX;
    y = waypointY;
    return true;
  }
  std::int32_t selectedUnitId() const override { return selectedUnit; }
  bool isShowingMessage() const override { return message; }
  // Appends, so a hint shown twice leaves two entries.
  void showHint(std::uint32_t textId) override { hints.push_back(textId); }
  void setWaitBarInput(bool accepts) override { waitBarInput = accepts; }

  std::uint32_t now = 1000;
  bool paused = false;
  bool message = false;
  std::int32_t mode = 0;
  std::int32_t turnLimit = -1;
  std::int32_t visibilityMode = -1;
  std::string zoneName = "tutZone";
  ZoneRect_s zone{100.0f, 100.0f, 200.0f, 200.0f};
  bool zoneShown = false;
  bool hasWaypoint = false;
  float waypointX = 0.0f;
  float waypointY = 0.0f;
  std::int32_t selectedUnit = 0;
  std::vector<std::uint32_t> hints;
  bool waitBarInput = false;
};
