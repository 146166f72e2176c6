/*
 * Appends hints to a fixed array; both add methods ask full first, so a refused hint changes
 * nothing and count stays within the array's bounds.
 */
#include "game/ui/hud/HintStringList.h"

#include "platform/os/DebugLog.h"

namespace {

bool full(const HintStringList& list) {
  if (list.count < HintStringList::kMaxHints) return false;
  os::debugLogLine("hint list: a hint beyond the tenth is ignored");
  return true;
}

}  // namespace

void HintStringList::addTextId(std::uint32_t id) {
  if (full(*this)) return;
  entries[count++] = LocalisedTextRef{id, {}};
}

void HintStringList::addText(const std::string& text) {
  if (full(*this)) return;
  entries[count++] = LocalisedTextRef{0, text};
}
