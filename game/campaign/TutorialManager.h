// TutorialManager_c: runs the tutorial's steps. A tutorial runs while its
// number is above 0; reading a tutorial's steps comes later, so a loaded
// tutorial has none yet.
#pragma once

#include "engine/core/memory/Singleton.h"

class Player;

// What the planning tells the tutorial: the event kind and the place and id
// of the unit it concerns.
struct TutorialEvent_s {
  int kind;
  float x;
  float y;
  int id;
};

class TutorialManager_c : public qvl::TSingleton_c<TutorialManager_c> {
 public:
  // The steps that wait for an event see it; without a tutorial nothing does.
  void PostEvent(const TutorialEvent_s&) {}
  bool IsInTutorial() const { return m_number > 0; }
  int GetTutorialNumber() const { return m_number; }
  int GetCurrentStepType() const { return 0; }
  // What the modes and the input controller tell and ask the current step.
  // The steps are not read yet, so every event is dropped and everything is
  // allowed; outside a tutorial that is the rule.
  void PostEventType(int type) { PostEvent({type, -1.0f, -1.0f, -1}); }
  void PostEventAtPosition(int type, float x, float y) { PostEvent({type, x, y, -1}); }
  void PostEventWithValue(int type, int value) { PostEvent({type, -1.0f, -1.0f, value}); }
  // Whether the current step accepts the event; false without a step.
  bool TestCurrentStep(const TutorialEvent_s&) const { return false; }
  // Whether the current step leaves the context (a mode number) or the
  // option out of what it allows.
  bool IsContextBlocked(int) const { return false; }
  bool IsOptionBlocked(int) const { return false; }
  // Whether the current step lets the unit be commanded.
  bool IsOrderPermitted(const Player*) const { return true; }
  bool IsZoomInAllowed() const { return true; }
  bool IsZoomOutAllowed() const { return true; }
  // Starts tutorial number from the file at path (a second load starts over).
  void LoadTutorial(int number, const char* path);
  // Ends the tutorial and tells the scripts ("ExitQVLTutorial").
  void ExitTutorial();
  // The per-pass update and the refresh of the current step.
  void Update() {}
  void RefreshStep() {}

 private:
  friend class qvl::TSingleton_c<TutorialManager_c>;
  friend TutorialManager_c* getTutorialManager();
  TutorialManager_c() = default;

  // -1 without a tutorial.
  int m_number = -1;
};

// The tutorial manager, or null.
TutorialManager_c* getTutorialManager();
