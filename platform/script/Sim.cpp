/*
 * Keeps the registered objects findable by id, name and path, and runs timed events against a
 * millisecond clock. The Sim functions are the public face; posting, cancelling and advancing are
 * done in SimInternals, and both share the one SimState. Posting enters an event in queue, which
 * gives the running order, and in eventsById, which serves look-ups by id; whatever takes it out
 * must take it out of both and keep its destination's pending count right.
 */
#include "platform/script/Sim.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/script/ConsoleClass.h"
#include "platform/script/ConsoleRegistration.h"
#include "platform/script/SimIdTable.h"
#include "platform/script/SimInternals.h"
#include "platform/script/SimSet.h"
#include "platform/script/Tickable.h"

namespace {

struct SimState {
  bool running = false;
  bool shuttingDown = false;  // no object registers while the simulation is taken down
  SimGroup* root = nullptr;
  SimIdTable ids;
  // Objects may share a name; the one registered (or named) last is found.
  std::unordered_map<StringTableEntry, std::vector<SimObject*>> names;
  SimObjectId nextDynamicId = Sim::kDynamicIdFirst;
  SimObjectId nextDataBlockId = Sim::kDataBlockIdFirst;

  uint32_t currentTime = 0;
  uint32_t nextEventId = 1;
  uint32_t nextSequence = 0;
  std::map<std::pair<uint32_t, uint32_t>, SimEvent*> queue;  // (time, sequence) -> event
  std::unordered_map<uint32_t, SimEvent*> eventsById;
};

// Made on first use and never freed, so that code run by static destructors can still reach it.
SimState& state() {
  static SimState* instance = new SimState;
  return *instance;
}

}  // namespace

// Each range has a counter that moves on past the id it gives, so a freed id is not reused until
// the counter comes round again. After datablock id 1023 the next try is 3; 1021 tries cover the
// whole range once.
SimObjectId SimInternals::allocateId(bool dataBlock) {
  SimState& s = state();
  if (dataBlock) {
    for (SimObjectId tries = 0; tries <= Sim::kDataBlockIdLast - Sim::kDataBlockIdFirst; ++tries) {
      SimObjectId id = s.nextDataBlockId;
      s.nextDataBlockId = id >= Sim::kDataBlockIdLast ? Sim::kDataBlockIdFirst : id + 1;
      if (!s.ids.contains(id)) return id;
    }
    return 0;  // the datablock range is full
  }
  while (true) {
    SimObjectId id = s.nextDynamicId;
    // The last id given here is 0xFFFFFFFE, then the counter returns to 1024: the root group's id
    // is never handed out.
    s.nextDynamicId = id >= Sim::kRootGroupId - 1 ? Sim::kDynamicIdFirst : id + 1;
    if (!s.ids.contains(id)) return id;
  }
}

bool SimInternals::isShuttingDown() {
  return state().shuttingDown;
}

bool SimInternals::isIdFree(SimObjectId id) {
  return !state().ids.contains(id);
}

void SimInternals::insert(SimObject* object) {
  SimState& s = state();
  s.ids.set(object->getId(), object);
  if (object->getName()) s.names[object->getName()].push_back(object);
}

void SimInternals::remove(SimObject* object) {
  SimState& s = state();
  s.ids.erase(object->getId(), object);
  rename(object, object->getName(), nullptr);
}

void SimInternals::rename(SimObject* object, StringTableEntry oldName, StringTableEntry newName) {
  SimState& s = state();
  if (oldName) {
    auto it = s.names.find(oldName);
    if (it != s.names.end()) {
      auto& list = it->second;
      // Only this object's entry goes, wherever it stands in the list. If A and then B took one
      // name, B is found; once B is renamed, A is found again.
      auto at = std::find(list.begin(), list.end(), object);
      if (at != list.end()) list.erase(at);
      if (list.empty()) s.names.erase(it);
    }
  }
  if (newName) s.names[newName].push_back(object);
}

// The pending count lets an object without events skip the scan and ends the scan at its last
// event. An event that is running has already left the queue and the count, so it is not deleted
// under its own process call.
void SimInternals::cancelEventsOf(SimObject* object) {
  uint32_t& pending = object->m_pendingEvents;
  if (pending == 0) return;
  SimState& s = state();
  for (auto it = s.queue.begin(); it != s.queue.end() && pending > 0;) {
    SimEvent* event = it->second;
    if (event->m_destination == object) {
      s.eventsById.erase(event->m_id);
      it = s.queue.erase(it);
      --pending;
      delete event;
    } else {
      ++it;
    }
  }
  pending = 0;
}

SimConsoleEvent::SimConsoleEvent(int argc, const char** argv, bool onObject)
    : m_onObject(onObject) {
  for (int i = 0; i < argc; ++i) m_args.emplace_back(argv[i] ? argv[i] : "");
}

void SimConsoleEvent::process(SimObject* object) {
  // The pointers lead into m_args, which lives as long as the event; the scheduler deletes the
  // event only after process returns.
  std::vector<const char*> argv;
  argv.reserve(m_args.size());
  for (const std::string& arg : m_args) argv.push_back(arg.c_str());
  int argc = static_cast<int>(argv.size());
  if (m_onObject) {
    if (object) Con::execute(object, argc, argv.data());
  } else {
    Con::execute(argc, argv.data());
  }
}

namespace Sim {

void init() {
  SimState& s = state();
  if (s.running) return;
  s.running = true;
  Con::registerScriptEngineEntries();
  ConsoleClass::initialize();
  s.currentTime = 0;
  Tickable::resetTime();
  s.root = new SimGroup;
  s.root->registerObject("RootGroup", kRootGroupId);
}

void shutdown() {
  SimState& s = state();
  if (!s.running) return;
  s.shuttingDown = true;
  if (s.root) {
    s.root->deleteObject();
    s.root = nullptr;
  }
  // Objects outside the root group belong to whoever made them: they leave the
  // simulation (in id order) but are not freed here. Callbacks run meanwhile
  // cannot register further objects (an onRemove making a replacement would
  // otherwise keep the shutdown going for ever).
  while (!s.ids.empty()) {
    // Works on a copy of the ids, because unregistering changes the table. A callback may take out
    // other objects too, so each id is looked up again before use.
    std::vector<SimObjectId> ids = s.ids.ids();
    std::sort(ids.begin(), ids.end());
    for (SimObjectId id : ids) {
      SimObject* object = s.ids.find(id);
      if (!object) continue;
      object->unregisterObject();
      // Makes sure the id is gone even if unregistering left it, or the outer loop would not end.
      // The pointer is only compared, never followed.
      s.ids.erase(id, object);
    }
  }
  s.ids.clear();
  for (auto& [key, event] : s.queue) delete event;
  s.queue.clear();
  s.eventsById.clear();
  s.names.clear();
  // The event id counter is not set back, so an id kept from before the shutdown does not match an
  // event posted soon after a restart.
  s.nextDynamicId = kDynamicIdFirst;
  s.nextDataBlockId = kDataBlockIdFirst;
  s.currentTime = 0;
  s.running = false;
  s.shuttingDown = false;
}

bool isRunning() {
  return state().running;
}

SimGroup* getRootGroup() {
  return state().root;
}

SimObject* findObject(SimObjectId id) {
  SimState& s = state();
  return s.ids.find(id);
}

SimObject* findObject(StringTableEntry name) {
  if (!name) return nullptr;
  SimState& s = state();
  auto it = s.names.find(name);
  return (it == s.names.end() || it->second.empty()) ? nullptr : it->second.back();
}

// Splits at the first slash and leaves the rest to the set: "1024/a/b" finds object 1024 and asks
// it for "a/b". A head that starts with a digit must be an id throughout, so "3tank" finds nothing
// even if an object has that name.
SimObject* findObject(std::string_view text) {
  if (text.empty()) return nullptr;
  std::size_t slash = text.find('/');
  std::string_view head = text.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
  SimObject* object = nullptr;
  if (head.empty()) {
    object = getRootGroup();
  } else if (head[0] >= '0' && head[0] <= '9') {
    uint64_t id = 0;
    for (char c : head) {
      if (c < '0' || c > '9') return nullptr;
      id = id * 10 + static_cast<uint64_t>(c - '0');
      // Checked after every digit, so id cannot overflow its 64 bits, and "4294967296" is refused
      // instead of wrapping to 0.
      if (id > 0xFFFFFFFFull) return nullptr;
    }
    object = findObject(static_cast<SimObjectId>(id));
  } else {
    StringTableEntry name = StringTable::lookup(head);
    object = name ? findObject(name) : nullptr;
  }
  if (!object || slash == std::string_view::npos) return object;
  SimSet* set = Con::detail::castTo<SimSet>(object);
  return set ? set->findObject(rest) : nullptr;
}

std::size_t getObjectCount() {
  return state().ids.size();
}

uint32_t getCurrentTime() {
  return state().currentTime;
}

uint32_t postEvent(SimObject* destination, SimEvent* event, uint32_t time) {
  return SimInternals::postEvent(destination, event, time);
}

void cancelEvent(uint32_t eventId) {
  SimInternals::cancelEvent(eventId);
}

bool isEventPending(uint32_t eventId) {
  return state().eventsById.count(eventId) != 0;
}

uint32_t getEventTimeLeft(uint32_t eventId) {
  return SimInternals::eventTimeLeft(eventId);
}

uint32_t postEvalEvent(std::string_view text) {
  // argv needs terminated text, which a view does not promise. The event copies its arguments, so
  // this copy may end with the call.
  std::string copy(text);
  const char* argv[] = {"eval", copy.c_str()};
  return postEvent(nullptr, new SimConsoleEvent(2, argv, false), getCurrentTime());
}

void advanceToTime(uint32_t time) {
  SimInternals::advanceToTime(time);
}

void advanceTime(uint32_t deltaMs) {
  advanceToTime(state().currentTime + deltaMs);
}

}  // namespace Sim

// Takes ownership in every case: an event refused for its destination is deleted here, so the
// caller must not touch it after a result of 0.
uint32_t SimInternals::postEvent(SimObject* destination, SimEvent* event, uint32_t time) {
  if (!event) return 0;
  if (destination && !destination->isProperlyAdded()) {
    delete event;
    return 0;
  }
  SimState& s = state();
  // Advancing sets the clock to each event's time, so a past time left in the queue would turn the
  // clock back.
  if (time < s.currentTime) time = s.currentTime;
  event->m_time = time;
  // Makes the queue key unique and runs events of one time in posting order.
  event->m_sequence = s.nextSequence++;
  event->m_id = s.nextEventId++;
  // 0 is the result for a refused event, so the counter skips it when it wraps.
  if (s.nextEventId == 0) s.nextEventId = 1;
  event->m_destination = destination;
  if (destination) ++SimInternals::pendingEvents(destination);
  s.queue.emplace(std::make_pair(time, event->m_sequence), event);
  s.eventsById.emplace(event->m_id, event);
  return event->m_id;
}

void SimInternals::cancelEvent(uint32_t eventId) {
  SimState& s = state();
  auto it = s.eventsById.find(eventId);
  if (it == s.eventsById.end()) return;
  SimEvent* event = it->second;
  s.eventsById.erase(it);
  // The key is rebuilt from the event, so its time and sequence must not change while it is
  // queued.
  s.queue.erase(std::make_pair(event->m_time, event->m_sequence));
  if (event->m_destination) --SimInternals::pendingEvents(event->m_destination);
  delete event;
}

uint32_t SimInternals::eventTimeLeft(uint32_t eventId) {
  SimState& s = state();
  auto it = s.eventsById.find(eventId);
  if (it == s.eventsById.end()) return 0;
  // Cannot go below zero: posting never queues an event before the clock, and the clock does not
  // pass a queued event. With the clock at 420, an event for 500 has 80 left.
  return it->second->m_time - s.currentTime;
}

void SimInternals::advanceToTime(uint32_t time) {
  SimState& s = state();
  while (!s.queue.empty()) {
    // Starts from the front again each round, since the event just run may have posted or
    // cancelled others.
    auto first = s.queue.begin();
    SimEvent* event = first->second;
    if (event->m_time > time) break;
    // Taken out of both maps before it runs, so that a cancel made from within process cannot
    // delete the running event.
    s.queue.erase(first);
    s.eventsById.erase(event->m_id);
    // The clock shows the event's own time while it runs. In an advance to 200, an event at 100
    // that posts another with a delay of 10 gets it run at 110, in the same advance.
    s.currentTime = event->m_time;
    SimObject* destination = event->m_destination;
    if (destination) {
      --SimInternals::pendingEvents(destination);
      destination->lock();
      event->process(destination);
      // The destination is used once more here, so it has to stay allocated through process even
      // when the command deletes it.
      destination->unlock();
    } else {
      event->process(nullptr);
    }
    delete event;
  }
  // Covers the stretch after the last event due; a time already passed leaves the clock as it is.
  if (time > s.currentTime) s.currentTime = time;
}
