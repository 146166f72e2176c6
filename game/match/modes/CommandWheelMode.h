// CommandWheelMode: mode 1, the radial menu of ten commands on the selected
// waypoint of the selected unit. Five segments switch to a mode that places
// orders (aim, sweep, check, focus, wait) or explains the unit's state; four
// act at once on the waypoint's orders (duck or stand, engage or continue on
// sight, reset targeting, clear the waypoint or the plan). The mode decides
// which segments a unit may use, which one is highlighted, what the hint bar
// says and what each command does to the plan; the HUD draws the wheel.
#pragma once

#include <cstdint>
#include <string>

#include "game/input/ActionMode.h"
#include "game/match/modes/ActionModeBase.h"

class OrderStack;
class PlanEdge;

class CommandWheelMode : public ActionModeBase {
 public:
  static constexpr int kSegments = 10;
  static constexpr int kNoCommand = 10;
  // The segments, by the HUD's index.
  enum Command {
    kAim = 0,
    kSweep = 1,
    kCheck = 2,
    kFocus = 3,
    kUnitState = 4,
    kClear = 5,
    kResetTargeting = 6,
    kWait = 7,
    kEngage = 8,
    kStance = 9,
  };
  // The answers of the clear question.
  static constexpr std::uint32_t kClearWaypoint = 0xDE3B888Cu;
  static constexpr std::uint32_t kClearPlan = 0x8F6CE5BCu;
  static constexpr std::uint32_t kClearNothing = 0xA59469CFu;
  static constexpr int kUnitStateMode = 21;

  CommandWheelMode();

  void enter(int previous) override;
  void exit(int next) override;
  void update() override;
  void pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
               bool shiftHeld) override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void cycleUnitBy(std::int32_t direction) override;
  void hideInterface() override;
  void refreshHints() override;
  void onConfirmButton() override { leaveWheel(); }
  void onUndoButton() override { leaveWheel(); }
  void registerInputs() override;

  // The HUD's segment choice: highlights the segment and shows its hint.
  void selectCommand(int kind);
  // Carries out the highlighted command, when its segment is enabled.
  void activateCommand();
  // A command's key: carries it out at once unless the tutorial blocks it.
  void runCommand(int kind);
  void leaveWheel();
  bool canEnterWait() const;
  void toggleStance();
  void toggleEngage();
  // The turn start's command for the selected unit: it engages enemies on
  // sight from its current waypoint on (never the other way).
  void runDefaultCommand() override;
  void toggleResetTargeting();
  void askClear();
  void onClearAnswer(std::uint32_t answer);

  // The segment the pad's stick points at (kNoCommand for none): the shown
  // segment under the stick, else the shown one whose centre lies nearest.
  static int segmentForStick(float x, float y, const bool shown[kSegments]);
  int stickSegment() const;

  int getCurrentCommand() const { return currentCommand; }
  bool isSegmentShown(int kind) const { return segmentShown[kind]; }
  bool isSegmentEnabled(int kind) const { return segmentEnabled[kind]; }
  // The hint of the command as the bar shows it: a text id, or with the
  // no-camera redirect the text with the time bar's value.
  void showCommandHint(int kind);
  // Fills in the time bar's value ("%.1f") for the first "0" of the text.
  static std::string withBarTime(const std::string& text, float seconds);

 private:
  // What the HUD's wheel calls: the segment the pointer is over, and a
  // click on it.
  class WheelAction : public CommandWheelAction {
   public:
    explicit WheelAction(CommandWheelMode& mode) : m_mode(mode) {}
    void selectCommand(int segment) override { m_mode.selectCommand(segment); }
    void executeCommand() override { m_mode.activateCommand(); }

   private:
    CommandWheelMode& m_mode;
  };

  void setUpWheel();
  void lockSegment(int kind, bool keepShown);
  void applyTutorialLocks();
  void refreshIndicators();
  void switchForCommand(int kind);
  void closeUnlessOnWheel(const qvl::InputInformation_c* event);
  void onCommandKey(const qvl::InputInformation_c* event);
  void onLeaveKey(const qvl::InputInformation_c* event);
  // The first engage and continue orders on sight of the waypoint edge's
  // stacks after its last turn-wait order (index -1: none).
  struct OnSightOrders {
    OrderStack* eosStack = nullptr;
    std::int32_t eos = -1;
    OrderStack* cosStack = nullptr;
    std::int32_t cos = -1;
  };
  static OnSightOrders findOnSightOrders(PlanEdge* edge);
  // The last stack of the selected edge when it is a waypoint edge.
  static OrderStack* lastStackOfSelectedEdge();
  static void removeUserOrders(PlanEdge& edge);

  WheelAction m_action;
  int currentCommand = 0;
  qvl::Ref_c wheelEdge;
  qvl::Ref_c wheelUnit;
  float cursorX = 0.0f;
  float cursorY = 0.0f;
  bool segmentShown[kSegments] = {};
  bool segmentEnabled[kSegments] = {};
};
