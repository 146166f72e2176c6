// WallRecordSink_c: takes the match's walls, as the wall set hands them on,
// to the wall renderer's hand-off.
#pragma once

#include "game/encounter/WallEdgeSink.h"

class WallRecordSink_c final : public WallEdgeSink {
 public:
  // The program's one sink.
  static WallRecordSink_c& Instance();
  void setWallEdges(const std::int32_t* values, int edgeCount, bool atMatchStart) override;
};
