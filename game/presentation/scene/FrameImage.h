// The frame image: a still of the match at a playback time, read back from
// the device after it was presented and written as a PNG file. The tests
// compare such images with their goldens; a maintainer looks at them. The
// benchmarks time such stills.
#pragma once

#include <string>

// Draws the game scene's still of the playback time (seconds) and writes the
// back buffer to the path; false, with the reason in error, without a game
// scene or graphics device, when the device keeps no pixels, or when the
// file cannot be written.
bool writeFrameImage(float playbackSeconds, const std::string& path, std::string& error);

// Draws the still of the playback time the count of times (at least once)
// and gives the mean real time of one in ms: the view's update, its frame's
// recording and the replay onto the device, as the benchmarks time them;
// -1 without a game scene.
double timeFrameStills(float playbackSeconds, int count);
