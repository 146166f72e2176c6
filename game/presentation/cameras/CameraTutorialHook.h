// The tutorial's ear for the cameras: the cameras post its events (1 the
// camera moved, 2 zoomed in, 3 zoomed out) through a hook the game sets at
// start-up, since the tutorial sits on a floor above the presentation.
// Without a hook an event goes nowhere.
#pragma once

using CameraTutorialHook = void (*)(int eventType);

enum CameraTutorialEvent_e : int {
  kCameraMoved = 1,
  kCameraZoomedIn = 2,
  kCameraZoomedOut = 3,
};

void setCameraTutorialHook(CameraTutorialHook hook);
void postCameraTutorialEvent(int eventType);
