// WaitBarTarget_c: what the wait bar asks of the Wait mode whose waypoints
// it shows. The bar's list and the mode's list hold the same entries: a
// slot's id, its time in ms and the icons of its orders.
#pragma once

#include <cstdint>
#include <vector>

#include "game/ui/hud/HintStringList.h"

struct WaitSlot {
  std::int32_t slotId = -1;
  std::int32_t time = 0;
  std::int32_t iconFlags = 0;
  bool operator==(const WaitSlot&) const = default;
};

class WaitBarTarget_c {
 public:
  virtual ~WaitBarTarget_c() = default;

  // The list as the bar shows it.
  virtual const std::vector<WaitSlot>& getShownSlots() const = 0;
  // The bar's list re-times the waits; leave also ends the editing.
  virtual void applyBarList(const std::vector<WaitSlot>& list, bool leave) = 0;
  virtual void openWheel() = 0;
  virtual bool selectSlot(std::int32_t slotId) = 0;
  // Selects the slot and, when found, lets the command wheel act on it.
  virtual void pickSlot(std::int32_t slotId) = 0;
  // Tenths of a second.
  virtual void setBarTime(std::int32_t tenths) = 0;
  virtual void addSlot(std::int32_t slotId, std::int32_t barTimeMs) = 0;
  virtual void removeSlot(std::int32_t slotId) = 0;
  // A fresh hint list whose timer counts from now, which the bar fills and
  // then shows.
  virtual void restartHintTimer() = 0;
  virtual HintStringList& barHints() = 0;
  virtual void refreshHints() = 0;
  // Whether the plan takes no further waypoint.
  virtual bool planFull() const = 0;
};
