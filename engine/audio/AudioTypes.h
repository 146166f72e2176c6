// The records that travel through the audio command buffer: the play
// description of a voice, a filter record and the reverb parameters.
#pragma once

#include <cstdint>

#include "engine/audio/AudioRef.h"
#include "engine/core/string/String.h"

namespace qvl {

class Sound_c;
class AudioGroup_c;
class Bus_c;

struct PlayDescription_s {
  AudioRef_c<Sound_c> sound;
  AudioRef_c<AudioGroup_c> group;  // empty: the device's default group
  AudioRef_c<Bus_c> bus;           // empty: the master bus
  std::uint8_t looping = 0;
  std::uint8_t deferStart = 0;
  std::uint8_t positional = 0;
  float position[4] = {0, 0, 0, 0};
  float velocity[4] = {0, 0, 0, 0};
  float volume = 1.0f;
  float pan = 0.0f;
  float pitch = 1.0f;
  std::int32_t sendParameter = 1;
};

// Filter types: 1 low-pass, 2 high-pass, 3 band-pass.
struct FilterRecord_s {
  std::uint8_t enabled = 0;
  std::int32_t type = 1;
  float frequency = 1.0f;
  float spare = 1.0f;
  float oneOverQ = 1.0f;
};

// The I3DL2 reverb parameters without the wet/dry mix.
struct ReverbParameters_s {
  String_c name;
  float room = -1000.0f;
  float roomHF = -100.0f;
  float roomRolloffFactor = 0.0f;
  float decayTime = 1.49f;
  float decayHFRatio = 0.83f;
  float reflections = -2602.0f;
  float reflectionsDelay = 0.007f;
  float reverb = 200.0f;
  float reverbDelay = 0.011f;
  float diffusion = 100.0f;
  float density = 100.0f;
  float hfReference = 5000.0f;
};

struct LowPassParameters_s {
  String_c name;
  float volume = 1.0f;
  float cutoff = 22050.0f;
};

}  // namespace qvl
