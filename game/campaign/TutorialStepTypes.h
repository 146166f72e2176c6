// The names a tutorial file uses, mapped to the numbers the game posts and
// asks: step types (by the name hash of the step's "type"), the input modes
// a step allows ("context"), the command-wheel options ("option"), the hint
// shown with a step and the statistic that records a finished tutorial.
#pragma once

#include <cstdint>

// The step types the tutorial's own code names; the others are only posted
// and compared as numbers. See the event table in TutorialManager.h.
enum TutorialStepType_e : std::int32_t {
  kTutorialWaypointAdded = 4,
  kTutorialWaypointPlaced = 5,
  kTutorialCommandLeft = 7,
  kTutorialWheelToMode7 = 12,
  kTutorialWaitButton0 = 13,
  kTutorialWaitButton2 = 14,
  kTutorialCommandDuck = 15,
  kTutorialCommandOrderCleared = 19,
  kTutorialWaitButton1 = 23,
  kTutorialAimDone = 24,
  kTutorialMode7Done = 28,
  kTutorialTargetEnemy = 29,
  kTutorialIgnoreEnemy = 30,
  kTutorialUnitSelected = 33,
  kTutorialWaypointSelected = 34,
  kTutorialPlaybackPaused = 35,
  kTutorialPlaybackLeft = 36,
  kTutorialKillCamLeft = 37,
  kTutorialUnitAndPlanSelected = 38,
  kTutorialDragFinished = 39,
  kTutorialUnitWaypointSelected = 40,
  kTutorialKillCamEntered = 79,
  // Any name outside the table, and "no current step".
  kTutorialNoStep = 83,
};

// The prime (commit) mode's context, which turns the confirm button on.
inline constexpr std::int32_t kTutorialPrimeContext = 12;

// The step type of a name hash; kTutorialNoStep for a hash of no type.
std::int32_t tutorialStepTypeOfHash(std::uint32_t nameHash);
// The name hash that selects a type (0 for type 41 and 83, which have none).
std::uint32_t tutorialStepTypeHash(std::int32_t type);
// The input mode an "allow" context names; 22 for any other name.
std::int32_t tutorialContextOfName(const char* name);
// The command-wheel option an "allow" option names; 10 for any other name.
std::int32_t tutorialOptionOfName(const char* name);
// The text id of the hint a step of the type shows; 0 for types above 40.
std::uint32_t tutorialHintTextId(std::int32_t type);
// The statistic set to 1.0 when tutorial number 1 to 6 is finished; 0 for
// other numbers.
std::uint32_t tutorialCompletionStatistic(std::int32_t number);
