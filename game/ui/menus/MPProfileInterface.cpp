/*
 * Turns the profile page's items into the ten positional arguments of the movie's SetValues, where
 * an item's place in the id table is its argument's place.
 */
#include "game/ui/menus/MPProfileInterface.h"

#include <cstdint>

#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kWaitingItem = 0xD928F6CEu;
// The item of each value, in the order "SetValues" takes them.
constexpr std::uint32_t kValueItems[MPProfileInterface::kValues] = {
    0xFC43F1AFu, 0x108C84ECu, 0xC3167FA6u, 0x5E4C4CC9u, 0xFE7932ACu,
    0xF63E7CD9u, 0xFD0ECF6Cu, 0x3D9C23CDu, 0xE62AB430u, 0xA0024F77u};

}  // namespace

void MPProfileInterface::SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) {
  uikit::Value values[kValues];
  for (const auto& item : items) {
    if (item->id == kWaitingItem) {
      // Slot 0 is left as it is, and items after this one can still fill the blanked slots.
      for (int i = 1; i < kValues; ++i) values[i] = uikit::Value("");
      continue;
    }
    for (int i = 0; i < kValues; ++i)
      if (item->id == kValueItems[i]) values[i] = uikit::Value(item->label.Data());
  }
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("root.SetValues", values, kValues);
}
