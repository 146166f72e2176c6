// TutorialManager_c: runs the tutorial's steps. No tutorial is loaded yet.
#pragma once

class TutorialManager_c {
 public:
  static TutorialManager_c* Create();
  static void Destroy();

  bool IsInTutorial() const { return false; }
  int GetCurrentStepType() const { return 0; }
  // The per-pass update and the refresh of the current step.
  void Update() {}
  void RefreshStep() {}

 private:
  TutorialManager_c() = default;
};

// The tutorial manager, or null.
TutorialManager_c* getTutorialManager();
