// The spatialiser of positional mono voices: the stereo gains from the
// emitter's direction on the listener's right axis (constant-power panning,
// scaled by the distance gain the caller computes), the Doppler factor from
// the two velocities along the line between them, and the direct low-pass
// coefficient, which is always open.
#pragma once

namespace audio {

struct Listener {
  float position[3];
  float velocity[3];
  float front[3];
  float top[3];
};

struct Emitter {
  float position[3];
  float velocity[3];
  float dopplerScaler;
};

struct SpatialResult {
  float matrix[2];
  float doppler;
  float lowPassDirect;
};

class Spatialiser {
 public:
  // speakerMask 3 is front left and front right, the only layout we mix.
  void Init(unsigned speakerMask, float speedOfSound);
  SpatialResult Calculate(const Listener& listener, const Emitter& emitter,
                          float distanceGain) const;

 private:
  float m_speedOfSound = 3433000.0f;
};

}  // namespace audio
