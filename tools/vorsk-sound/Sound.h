// A generated sound: interleaved float samples at 44,100 Hz, one or two
// channels, and whether it is made to loop.
#pragma once

#include <vector>

namespace sound {

struct Sound {
  int channels = 1;
  std::vector<float> samples;
};

}  // namespace sound
