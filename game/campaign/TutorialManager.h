// TutorialManager_c: runs the tutorial's steps. No tutorial is loaded yet.
#pragma once

#include "engine/core/memory/Singleton.h"

class TutorialManager_c : public qvl::TSingleton_c<TutorialManager_c> {
 public:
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
