// The simulation: object dictionaries, the root group, the simulation clock
// and the scheduler of timed events.
//
// The clock counts milliseconds from the simulation's start. Events are posted
// for a time and run in time order (events of one time in posting order) as
// the clock advances; an event for an object is dropped when the object
// unregisters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/SimObject.h"

class SimGroup;

// A timed event; the scheduler owns it once posted.
class SimEvent {
 public:
  virtual ~SimEvent() = default;
  // Runs the event; object is its destination (null for none).
  virtual void process(SimObject* object) = 0;

 private:
  friend struct SimInternals;
  uint32_t m_time = 0;
  uint32_t m_sequence = 0;
  uint32_t m_id = 0;
  SimObject* m_destination = nullptr;
};

// Calls a console function, or a method on the destination object, with copies of the arguments.
class SimConsoleEvent : public SimEvent {
 public:
  SimConsoleEvent(int argc, const char** argv, bool onObject);
  void process(SimObject* object) override;

 private:
  std::vector<std::string> m_args;
  bool m_onObject;
};

namespace Sim {

constexpr SimObjectId kRootGroupId = 0xFFFFFFFFu;
constexpr SimObjectId kDataBlockIdFirst = 3;
constexpr SimObjectId kDataBlockIdLast = 1023;
constexpr SimObjectId kDynamicIdFirst = 1024;
// Milliseconds per tick of the tickable objects.
constexpr uint32_t kTickMs = 32;

// Starts the simulation: registers the script engine's console entries (the
// first time), builds the class table, creates the root group, sets the clock
// to 0. Does nothing when it runs already.
void init();
// Deletes the root group with everything in it, unregisters (without freeing)
// every other object, whose owner frees it, and drops every pending event.
// Objects that scripts create belong in the root group (or a group under it).
// Does nothing when it is not running.
void shutdown();
bool isRunning();

SimGroup* getRootGroup();

// Lookup: by id, by name, or by text. A text is an id ("1024"), a name, or a
// path: "name/child/...", "1024/child", "/child" (from the root group).
SimObject* findObject(SimObjectId id);
SimObject* findObject(StringTableEntry name);
SimObject* findObject(std::string_view text);
template <typename T>
bool findObject(std::string_view text, T*& out) {
  out = Con::detail::castTo<T>(findObject(text));
  return out != nullptr;
}
// Number of registered objects.
std::size_t getObjectCount();

// --- Clock and scheduler ---------------------------------------------------
uint32_t getCurrentTime();
// Posts the event for the given simulation time (a past time runs at the next
// advance). Returns the event's id (never 0); the scheduler owns the event.
// An event for an object that is not registered is deleted and 0 returned.
uint32_t postEvent(SimObject* destination, SimEvent* event, uint32_t time);
// Posts with a delay from now (a delay past the clock's range waits until its end).
inline uint32_t postEventIn(SimObject* destination, SimEvent* event, uint32_t delayMs) {
  uint32_t now = getCurrentTime();
  return postEvent(destination, event, delayMs > UINT32_MAX - now ? UINT32_MAX : now + delayMs);
}
void cancelEvent(uint32_t eventId);
bool isEventPending(uint32_t eventId);
// Milliseconds until the event runs (0 when it is not pending).
uint32_t getEventTimeLeft(uint32_t eventId);
// Queues the text as an "eval" console event at the current time.
uint32_t postEvalEvent(std::string_view text);
// Runs every event due up to the clock + delta, in time order, then sets the clock.
void advanceTime(uint32_t deltaMs);
void advanceToTime(uint32_t time);

}  // namespace Sim
