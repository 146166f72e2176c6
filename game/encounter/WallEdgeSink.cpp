/*
 * Holds the one shared sink pointer; a replaced sink that detaches late leaves its successor
 * attached.
 */
#include "game/encounter/WallEdgeSink.h"

namespace {

WallEdgeSink* g_sink = nullptr;

}  // namespace

WallEdgeSink* WallEdgeSink::attached() {
  return g_sink;
}

void WallEdgeSink::attach(WallEdgeSink* sink) {
  g_sink = sink;
}

void WallEdgeSink::detach(WallEdgeSink* sink) {
  if (g_sink == sink) g_sink = nullptr;
}
