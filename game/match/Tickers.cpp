/*
 * Plays shared sequences of values frame by frame. Definitions are held by pointer and stay put as
 * their list grows, so a started instance can keep a plain pointer to its own. Each advance moves
 * the running instances on and hands the ended ones to a second list, where they keep their last
 * value until the final release deletes them.
 */
#include "game/match/Tickers.h"

#include <algorithm>

namespace {

// Removes the instance from the list; false when it is not there.
bool eraseFrom(std::vector<std::unique_ptr<TickerInstance>>& list, const TickerInstance* instance) {
  auto it = std::find_if(list.begin(), list.end(),
                         [instance](const auto& held) { return held.get() == instance; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

// Refusing an empty list here is what lets start take the front value and advance index by frame
// without a test.
bool TickerSet::define(StringTableEntry name, std::int32_t repeats, std::vector<float> values) {
  if (values.empty()) return false;
  auto def = std::make_unique<TickerDef>();
  def->name = name;
  def->repeats = repeats;
  def->values = std::move(values);
  m_defs.push_back(std::move(def));
  return true;
}

TickerInstance* TickerSet::start(StringTableEntry name) {
  for (const std::unique_ptr<TickerDef>& def : m_defs) {
    if (def->name != name) continue;
    auto instance = std::make_unique<TickerInstance>();
    instance->def = def.get();
    instance->repeatsLeft = def->repeats;
    instance->value = def->values.front();
    m_running.push_back(std::move(instance));
    return m_running.back().get();
  }
  return nullptr;
}

void TickerSet::addRef(TickerInstance* instance) {
  if (instance != nullptr) ++instance->refCount;
}

void TickerSet::release(TickerInstance* instance) {
  if (instance == nullptr || --instance->refCount > 0) return;
  if (!eraseFrom(m_running, instance)) eraseFrom(m_finished, instance);
}

void TickerSet::advance() {
  const auto frames = [](const TickerInstance& t) {
    return static_cast<std::int32_t>(t.def->values.size());
  };
  for (const std::unique_ptr<TickerInstance>& ticker : m_running) {
    TickerInstance& t = *ticker;
    if (++t.frame >= frames(t)) {
      // With three values and two repeats, the third advance wraps to frame 0 and leaves one
      // repeat; the sixth finishes on the last value.
      if (t.repeatsLeft == 1) {
        t.frame = frames(t) - 1;
        t.done = true;
      } else {
        if (t.repeatsLeft > 1) --t.repeatsLeft;
        t.frame = 0;
      }
    }
    t.value = t.def->values[static_cast<std::size_t>(t.frame)];
  }
  // After an erase the next instance sits at i, so i moves on only when nothing was removed.
  for (std::size_t i = 0; i < m_running.size();) {
    if (m_running[i]->done) {
      m_finished.push_back(std::move(m_running[i]));
      m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}
