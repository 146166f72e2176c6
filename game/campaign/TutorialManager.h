// TutorialManager_c: runs the tutorial's steps. No tutorial is loaded yet.
#pragma once

#include "engine/core/memory/Singleton.h"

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
  bool IsInTutorial() const { return false; }
  int GetCurrentStepType() const { return 0; }
  // The per-pass update and the refresh of the current step.
  void Update() {}
  void RefreshStep() {}

 private:
  friend class qvl::TSingleton_c<TutorialManager_c>;
  friend TutorialManager_c* getTutorialManager();
  TutorialManager_c() = default;
};

// The tutorial manager, or null.
TutorialManager_c* getTutorialManager();
