/*
 * Keeps one unowned sink pointer, replaced on attach; detaching a sink that was already replaced
 * changes nothing.
 */
#include "game/encounter/WorldEffectSink.h"

namespace {

WorldEffectSink* g_sink = nullptr;

}  // namespace

WorldEffectSink* WorldEffectSink::attached() { return g_sink; }

void WorldEffectSink::attach(WorldEffectSink* sink) { g_sink = sink; }

void WorldEffectSink::detach(WorldEffectSink* sink) {
  if (g_sink == sink) g_sink = nullptr;
}
