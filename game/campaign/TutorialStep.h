// TutorialEvent, TutorialStep_c and TutorialTriggerStep_c: one step of a
// tutorial waits for one event of its type that passes its test, then
// completes at once or after its delay. While it is current it tells the
// HUD which buttons, hints and inputs to offer; a trigger step also shows a
// trigger zone and takes only events inside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TutorialManager_c;

// What the game tells the tutorial: the step type it serves, a world
// position (-1, -1 when none) and a number such as a unit id (-1 when none).
struct TutorialEvent {
  std::int32_t type = 0;
  float x = -1.0f;
  float y = -1.0f;
  std::int32_t value = -1;
};

class TutorialStep_c {
 public:
  TutorialStep_c(std::int32_t type, std::int32_t delayMs) : type(type), delay(delayMs) {}
  virtual ~TutorialStep_c() = default;
  TutorialStep_c(const TutorialStep_c&) = delete;
  TutorialStep_c& operator=(const TutorialStep_c&) = delete;

  // Becoming and ceasing to be the current step.
  virtual void OnEnter(TutorialManager_c& manager);
  virtual void OnExit(TutorialManager_c& manager);
  // Whether the event would complete the step; changes nothing.
  virtual bool Test(const TutorialManager_c& manager, const TutorialEvent& event) const;

  // Takes an event of the step's type: completes the step, or starts its
  // delay. Ignored while the delay runs or when the test refuses it.
  void HandleEvent(TutorialManager_c& manager, const TutorialEvent& event);
  // Completed, or its delay has run out by now (compared as a difference of
  // the wrapping tick count).
  bool IsDone(std::uint32_t nowMs);
  // Sets the HUD up for the step once, when no message and no pause menu
  // is up.
  void Show(TutorialManager_c& manager);

  bool AllowsContext(std::int32_t context) const;
  bool AllowsOption(std::int32_t option) const;

  std::int32_t type;
  std::vector<std::int32_t> allowedContexts;
  std::vector<std::int32_t> allowedOptions;
  bool completed = false;
  // The script object id of the step's message sequence; 0 for none. The
  // manager deletes it with the steps.
  std::int32_t messagesId = 0;
  std::int32_t delay;
  std::uint32_t delayStart = 0;
  bool delayRunning = false;
  // 0 accepts any value.
  std::int32_t requiredValue = 0;
  // The unit chosen when the step ends; 0 for none.
  std::int32_t selectOnExit = 0;
  bool shown = false;
  bool disableCursor = false;
  bool disableZoomIn = false;
  bool disableZoomOut = false;
  bool displayAllCommands = false;

 protected:
  bool AcceptsValue(const TutorialEvent& event) const;

 private:
  void ReleaseHud(TutorialManager_c& manager);
  void ApplyHud(TutorialManager_c& manager);
};

class TutorialTriggerStep_c : public TutorialStep_c {
 public:
  TutorialTriggerStep_c(std::int32_t type, std::int32_t delayMs, std::string zone)
      : TutorialStep_c(type, delayMs), zoneName(std::move(zone)) {}

  // Also shows the zone; a waypoint-selection step whose selected waypoint
  // already lies inside the zone completes at once.
  void OnEnter(TutorialManager_c& manager) override;
  void OnExit(TutorialManager_c& manager) override;
  // Also asks the event's point to lie strictly inside the zone.
  bool Test(const TutorialManager_c& manager, const TutorialEvent& event) const override;

  std::string zoneName;
  // Zero until the step is entered and its zone found.
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
};
