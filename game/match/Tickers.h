// Tickers: short sequences of values, one per 32 ms tick, that triggers use
// to flash. A definition is a named list of values with a repeat count; an
// instance plays one definition and is shared, by reference count, among
// the triggers that show it (a copied trigger shares its original's).
// Tickers are display state only: nothing simulated reads them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/script/StringTable.h"

struct TickerDef {
  StringTableEntry name = nullptr;
  std::vector<float> values;
  std::int32_t repeats = 0;
};

struct TickerInstance {
  const TickerDef* def = nullptr;
  std::int32_t repeatsLeft = 0;
  std::int32_t frame = 0;
  bool done = false;
  std::int32_t refCount = 1;
  // The definition's value at the current frame, which the triggers read.
  float value = 0.0f;
};

class TickerSet {
 public:
  // Adds a definition; one without values is refused (false).
  bool define(StringTableEntry name, std::int32_t repeats, std::vector<float> values);
  // A new running instance of the first definition of that name; null when
  // there is none.
  TickerInstance* start(StringTableEntry name);
  static void addRef(TickerInstance* instance);
  // The last release removes the instance from its list and deletes it.
  void release(TickerInstance* instance);
  // One frame for every running instance: at the end of its values one
  // with a single repeat left stays on its last value and finishes, one
  // with more repeats left starts again with one fewer, one with none
  // repeats for ever. Finished instances move to the finished list.
  void advance();
  std::size_t runningCount() const { return m_running.size(); }
  std::size_t finishedCount() const { return m_finished.size(); }

 private:
  std::vector<std::unique_ptr<TickerDef>> m_defs;
  std::vector<std::unique_ptr<TickerInstance>> m_running;
  std::vector<std::unique_ptr<TickerInstance>> m_finished;
};
