// qvl::GestureRecogniser_c: a gesture followed over the touchpad's contacts,
// once per frame. qvl::PinchGestureRecogniser_c follows two contacts that
// began together and reports how far they moved apart in the frame.
#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {

class GestureRecogniser_c {
 public:
  virtual ~GestureRecogniser_c() = default;
  virtual void Update() = 0;
  virtual void Reset() = 0;
};

class PinchGestureRecogniser_c : public GestureRecogniser_c {
 public:
  // Starts on a frame in which at least one of exactly two live contacts
  // began; follows them until either goes.
  void Update() override;
  // Clears the positions and stops following.
  void Reset() override;

  // The change of the distance between the two contacts in this frame;
  // false when no pinch is followed.
  bool GetPinchDelta(float& delta) const;
  Point2_s GetPinchCentre() const;

  int contactIdA = 0;
  int contactIdB = 0;
  Point2_s currentA, currentB, previousA, previousB;
  bool active = false;
};

}  // namespace qvl
