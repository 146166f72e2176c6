// vorsk-anim play: plays the fixture graph from a folder of kit files and
// prints each frame's node flags, track times and phases, events and the
// places of the pelvis, feet and right hand.
#pragma once

#include <string>

namespace vorskanim {

// 0 when every file loaded and the frames played; 1 with a message on
// stderr otherwise.
int play(const std::string& folder, int frames);
// The instance's state stream after the frames of the same graph and
// inputs; false with a message on stderr when the folder lacks a file.
bool fixtureState(const std::string& folder, int frames, std::string& out);

}  // namespace vorskanim
