// Bookkeeping shared by the simulation's own files (not for other callers).
#pragma once

#include "platform/script/Sim.h"

struct SimInternals {
  // A free id: the next of the datablock range or of the dynamic range.
  static SimObjectId allocateId(bool dataBlock);
  static bool isIdFree(SimObjectId id);
  // True while Sim::shutdown runs: registrations are refused then.
  static bool isShuttingDown();
  static void insert(SimObject* object);
  static void remove(SimObject* object);
  static void rename(SimObject* object, StringTableEntry oldName, StringTableEntry newName);
  // Drops every pending event whose destination is the object.
  static void cancelEventsOf(SimObject* object);

  static void setFlags(SimObject* object, uint32_t flags) { object->m_flags |= flags; }
  static uint32_t& pendingEvents(SimObject* object) { return object->m_pendingEvents; }

  static uint32_t postEvent(SimObject* destination, SimEvent* event, uint32_t time);
  static void cancelEvent(uint32_t eventId);
  static uint32_t eventTimeLeft(uint32_t eventId);
  static void advanceToTime(uint32_t time);
};
