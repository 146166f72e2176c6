/*
 * Keeps the list of existing Tickable objects and drives them from elapsed time. Construction adds
 * an object and destruction removes it. advanceAll runs the whole ticks that have become due, then
 * hands out the fraction of the unfinished tick and the elapsed seconds. These calls may create or
 * destroy tickables, so a destroyed one leaves a null that compact removes once no iteration is
 * running.
 */
#include "platform/script/Tickable.h"

#include <algorithm>
#include <vector>

#include "platform/script/Sim.h"

namespace {

struct TickList {
  std::vector<Tickable*> items;  // construction order; removed entries become null while iterating
  int iterating = 0;
  bool hasHoles = false;
  uint32_t lastTime = 0;
};

TickList& tickList() {
  static TickList* list = new TickList;  // tickables may be static objects destroyed at exit
  return *list;
}

void compact(TickList& list) {
  if (list.iterating || !list.hasHoles) return;
  list.items.erase(std::remove(list.items.begin(), list.items.end(), nullptr), list.items.end());
  list.hasHoles = false;
}

}  // namespace

Tickable::Tickable() {
  tickList().items.push_back(this);
}

Tickable::~Tickable() {
  TickList& list = tickList();
  auto it = std::find(list.items.begin(), list.items.end(), this);
  if (it == list.items.end()) return;
  *it = nullptr;
  list.hasHoles = true;
  compact(list);
}

bool Tickable::advanceAll(uint32_t deltaMs) {
  TickList& list = tickList();
  uint32_t from = list.lastTime;
  uint32_t to = from + deltaMs;
  // Counts the tick boundaries crossed, so leftover time carries over. If a tick were 32 ms, going
  // from 30 to 70 would give 2 - 0 = 2.
  uint32_t ticks = to / Sim::kTickMs - from / Sim::kTickMs;
  list.lastTime = to;
  ++list.iterating;
  for (uint32_t tick = 0; tick < ticks; ++tick) {
    // Objects added during this tick wait for the next one. Indexing stays valid when an addition
    // reallocates the vector.
    std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
      Tickable* item = list.items[i];
      if (item && item->m_processTicks) item->processTick();
    }
  }
  float fraction = static_cast<float>(to % Sim::kTickMs) / static_cast<float>(Sim::kTickMs);
  float seconds = static_cast<float>(deltaMs) / 1000.0f;
  std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tickable* item = list.items[i];
    if (item && item->m_processTicks) item->interpolateTick(fraction);
  }
  count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tickable* item = list.items[i];
    if (item && item->m_processTicks) item->advanceTime(seconds);
  }
  --list.iterating;
  compact(list);
  return ticks > 0;
}

uint32_t Tickable::getLastTime() {
  return tickList().lastTime;
}

void Tickable::resetTime() {
  tickList().lastTime = 0;
}
