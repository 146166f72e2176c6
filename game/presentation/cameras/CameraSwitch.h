// The switch of the game view to the camera a camera event asks for: each
// camera type gets its controller, and the kill camera its subject and the
// input controller's kill-camera mode. Nothing happens without a view or
// when the view has that camera already.
#pragma once

#include <cstdint>

struct CameraSwitch_s {
  std::int32_t kind;  // a CameraType_e
  std::int32_t mode;
  std::int32_t unitParameter;
  std::uint8_t flag;
};

void switchCamera(const CameraSwitch_s& request);
