// The audio output: the back end that pulls rendered blocks from the mixer
// and plays (or keeps, or discards) them. app/ chooses one at start-up: the
// null output, the capture output of the tests, or SDL2 audio.
#pragma once

namespace audio {

class Mixer;

class Output {
 public:
  virtual ~Output() = default;
  // Starts pulling blocks from the mixer; false when the back end cannot
  // play. The mixer outlives the output's Close.
  virtual bool Open(Mixer& mixer) = 0;
  // Stops pulling; the mixer is no longer touched afterwards.
  virtual void Close() = 0;
  virtual const char* GetName() const = 0;
};

}  // namespace audio
