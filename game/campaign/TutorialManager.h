// TutorialManager_c: runs an interactive tutorial inside a normal match. A
// tutorial is a list of steps read from an XML file; the in-match code posts
// the player's actions as events, and the current step completes when an
// event of its type passes its test (see TutorialStep.h). While a step is
// current it limits what the player may do, which the input modes, the
// command wheel and the plan editor ask here. Finishing the last step sets
// the tutorial's completion statistic; the tutorial stays loaded until the
// match is cleared.
//
// The event types the game posts (x, y and value -1 where the table says
// none):
//   0 world pointer press or drag   1 camera moves   2/3 zoom in/out
//   4 path mode adds a waypoint     5 path mode places a new waypoint
//   6/7 command mode entered/left   8-12 the wheel picks mode 2, 4, 3, 6, 7
//   13, 23, 14 wait-bar button 0, 1, 2
//   15/16 duck/stand order          17/18 continue/engage on sight
//   19 order cleared                20, 44 an order placed on a waypoint
//   21, 47 sweep placed   22, 50 check placed   24-27 aim/check/sweep/focus done
//   28 mode 7 done (or placed, with a value)
//   29/30 target/ignore an enemy (value: its unit id)
//   31, 61 focus changes targets    59, 60 focus applies
//   32 prime mode left              33 unit selected (value: its id)
//   34 waypoint selected (its position)   35 playback paused past the turn's
//   start in mode 11   36 mode 11 left   37 kill camera left (value: unit id)
//   38 unit and plan selected (value)     39 plan drag finished
//   40 a waypoint of the selected unit selected   42 undo
//   43, 45 aim mode   46 sweep target moved   49, 51 check target, further
//   53, 54 command-mode HUD buttons   55 the wheel picks mode 21
//   78 path mode entered   79 kill camera entered (sets the kill-camera flag)
//   80/81 a unit of the active team / another team dies
//   82 planning of the next turn begins after playback
// Nothing posts 41, 48, 52, 56-58 or 62-77; a step of such a type never ends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/memory/Singleton.h"
#include "game/campaign/TutorialHost.h"
#include "game/campaign/TutorialStep.h"

class Player;
class TiXmlElement;

class TutorialManager_c : public qvl::TSingleton_c<TutorialManager_c> {
 public:
  // The turn limit of a tutorial file without "turnLimit".
  static constexpr std::int32_t kDefaultTurnLimit = 11;

  // What the tutorial asks of and does to the match; null gives the base
  // host, which changes nothing. The host outlives the manager.
  void SetHost(TutorialHost* host) { m_host = host; }
  TutorialHost& Host() const;

  // Starts tutorial number (1 to 6 have completion statistics) from the
  // file at path, read through the mount manager. A file that cannot be
  // read or holds no element runs with no steps. A second load starts over.
  void LoadTutorial(std::int32_t number, const char* path);
  // Ends the tutorial (the match manager does, when it clears the match)
  // and tells the scripts ("ExitQVLTutorial").
  void ExitTutorial();
  // Enables the tutorial's text table of the control scheme ("tutorialNN"
  // with pad controls, "tutorialNN_key" without) and disables the other.
  void EnableTextTables();
  // Once per frame, after the input controller: advances past a step whose
  // delay ran out, or shows the current step.
  void Update();

  // Events; each is dispatched to the current step.
  void PostEvent(const TutorialEvent& event) { DispatchEvent(event); }
  void PostEventType(std::int32_t type) { PostEvent({type, -1.0f, -1.0f, -1}); }
  void PostEventAtPosition(std::int32_t type, float x, float y) { PostEvent({type, x, y, -1}); }
  void PostEventWithValue(std::int32_t type, std::int32_t value) {
    PostEvent({type, -1.0f, -1.0f, value});
  }
  // Hands the event to the current step when a tutorial runs, the input
  // controller is not in mode 20, no in-game message is shown and the type
  // is the step's; advances when that completes the step.
  void DispatchEvent(const TutorialEvent& event);

  bool IsInTutorial() const { return m_number > 0; }
  std::int32_t GetTutorialNumber() const { return m_number; }
  // The current step's type; 83 when there is none.
  std::int32_t GetCurrentStepType() const;
  // Whether the current step would take the event; false without one.
  bool TestCurrentStep(const TutorialEvent& event) const;
  // The current step is completed or its delay runs.
  bool IsCurrentStepDone() const;
  // Whether the current step leaves the input mode (context) or the wheel
  // option out of what it allows; false unless a step is current.
  bool IsContextBlocked(std::int32_t context) const;
  bool IsOptionBlocked(std::int32_t option) const;
  bool IsZoomInAllowed() const;
  bool IsZoomOutAllowed() const;
  // The command wheel shows every segment while either holds.
  bool IsAllCommandsFromStep() const;
  bool IsAllCommandsFromIM() const;
  // The HUD shows an in-game message with this displayAllCommands setting.
  void SetIMShowsAllCommands(bool all);
  // The kill-camera mode was entered; cleared with the steps.
  static void SetKillCamEntered(bool entered) { s_killCamEntered = entered; }
  static bool IsKillCamEntered() { return s_killCamEntered; }
  // Whether the player may select or command the unit now.
  bool IsOrderPermitted(const Player* unit) const;
  // The tutorial was started from the campaign.
  void SetFromCampaign(bool fromCampaign) { m_fromCampaign = fromCampaign; }
  bool IsFromCampaign() const { return m_fromCampaign; }

  std::int32_t GetStepCount() const { return static_cast<std::int32_t>(m_steps.size()); }
  std::int32_t GetCurrentStepIndex() const { return m_index; }
  const TutorialStep_c* GetStep(std::int32_t index) const;

 private:
  friend class qvl::TSingleton_c<TutorialManager_c>;
  friend TutorialManager_c* getTutorialManager();
  TutorialManager_c() = default;
  // Deletes the steps and their message sequences.
  ~TutorialManager_c();

  void ReadTutorial(const char* text);
  void ReadStep(const TiXmlElement* element);
  // The current step, or null outside the list.
  TutorialStep_c* CurrentStep() const;
  // Leaves the current step and enters the next; after the last sets the
  // completion statistic.
  void Advance();
  // Deletes the steps with their message sequences, clears the kill-camera
  // flag and disables the text tables of tutorials 1 and 2 and of the
  // tutorial it ends.
  void Clear();
  void DeleteMessageSequences();
  void SetTextTables(std::int32_t number, bool padEnabled, bool keyEnabled);

  TutorialHost* m_host = nullptr;
  bool m_fromCampaign = false;
  // -1 without a tutorial; it runs while above 0.
  std::int32_t m_number = -1;
  std::vector<std::unique_ptr<TutorialStep_c>> m_steps;
  // -1 before a load; the step count after the last step.
  std::int32_t m_index = -1;
  bool m_imAllCommands = false;
  static inline bool s_killCamEntered = false;
};

// The tutorial manager, or null.
TutorialManager_c* getTutorialManager();

// Whether the player's input reaches the game now: always outside a
// tutorial; in one only at a kill-camera step with no message shown and the
// kill camera not yet entered.
bool isTutorialStepOpenForInput();
