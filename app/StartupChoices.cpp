/*
 * Maps the store's language name to a language number, and a wished size and refresh rate to a
 * display mode index. Each choice is split in two: one function decides from its arguments alone,
 * the other fetches the input from an engine singleton and passes it on. Input that matches
 * nothing ends in a default.
 */
#include "app/StartupChoices.h"

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/online/SteamNetworkManager.h"

std::int32_t languageFromStoreText(const char* language) {
  std::string lower = language ? language : "";
  // The case labels are hashes of lower-case names, so lowering must come before hashing. The
  // unsigned char cast keeps tolower defined for bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  switch (qvl::hashString(lower.c_str())) {
    case 0xC9A81C07u:  // english
      return 18;
    case 0xBABF3B35u:  // french
      return 2;
    case 0xF0C7D887u:  // spanish
      return 3;
    case 0xFFB9E71Bu:  // german
      return 4;
    case 0x49D84887u:  // italian
      return 5;
    case 0x77BA6750u:  // japanese
      return 0;
    default:
      return 18;
  }
}

std::int32_t languageFromStore() {
  qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance();
  return languageFromStoreText(network ? network->GetStoreLanguage() : "");
}

int pickDisplayModeFrom(const qvl::DisplayMode_s* modes, int count, int width, int height,
                        int refreshRate, int defaultIndex) {
  const auto wanted = std::make_tuple(width, height, refreshRate);
  int best = -1;
  for (int i = 0; i < count; ++i) {
    const auto mode = std::make_tuple(modes[i].width, modes[i].height, modes[i].refreshRate);
    // Width decides first, then height, then rate: for a wanted 1920x1080 at 60, 1920x1080 at 144
    // is skipped but 1680x1050 at 144 qualifies.
    if (mode > wanted) continue;
    if (best < 0 ||
        mode > std::make_tuple(modes[best].width, modes[best].height, modes[best].refreshRate))
      best = i;
  }
  return best < 0 ? defaultIndex : best;
}

int pickDisplayMode(int width, int height, int refreshRate) {
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  if (!graphics) return 0;
  const int count = graphics->GetDisplayModeCount();
  std::vector<qvl::DisplayMode_s> modes;
  // Copied in index order, so the position found is also the graphics system's index.
  for (int i = 0; i < count; ++i) modes.push_back(graphics->GetDisplayMode(i));
  return pickDisplayModeFrom(modes.data(), count, width, height, refreshRate,
                             graphics->GetDefaultDisplayModeIndex());
}
