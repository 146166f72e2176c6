// WallEdgeSink: what takes the current world's wall edges to draw them. The
// walls are simulated below everything that draws, so the drawing side
// attaches itself here and the wall set hands its edges over without knowing
// who draws them; with nothing attached the edges go nowhere.
#pragma once

#include <cstdint>

class WallEdgeSink {
 public:
  // The attached sink, or null.
  static WallEdgeSink* attached();
  static void attach(WallEdgeSink* sink);
  // Detaches the sink if it is the attached one.
  static void detach(WallEdgeSink* sink);

  // The edges, 16 values per wall; atMatchStart: the playback time is 0.
  virtual void setWallEdges(const std::int32_t* values, int edgeCount, bool atMatchStart) = 0;

 protected:
  ~WallEdgeSink() = default;
};
