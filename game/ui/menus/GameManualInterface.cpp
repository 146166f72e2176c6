/*
 * Shows the manual section that the bound page holds and turns the movie's buttons into steps on
 * that page. The screen keeps no section number itself: Build reads it from the page at each
 * refresh, and a step only changes the page.
 */
#include "game/ui/menus/GameManualInterface.h"

#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/UISound.h"
#include "game/ui/menus/ManualTarget.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kOptionSelected = qvl::constHashString("OPTION_SELECTED");
constexpr std::uint32_t kSelectSound = qvl::constHashString("Select");

struct ManualPage_s {
  const char* titleKey;
  const char* name;
  std::int32_t position;
};
// Indexed by section number, so the order matters, and the bound of 6 in Build must follow the
// number of rows. Only the first and last rows have a position other than 0.
constexpr ManualPage_s kPages[] = {
    {"STR_MANUAL_TITLE_INTRO", "intro", -1},     {"STR_MANUAL_TITLE_CLASSES", "classes", 0},
    {"STR_MANUAL_TITLE_COMBAT", "combat", 0},    {"STR_MANUAL_TITLE_ZENTH", "zenth", 0},
    {"STR_MANUAL_TITLE_MATCHTYPES", "matchTypes", 0}, {"STR_MANUAL_TITLE_SCORING", "scoring", 1},
};
// Stands in for a section outside 0..5, so the movie still gets a title and a name.
constexpr ManualPage_s kNoPage = {"STR_MAIN_MENU_TITLE", "dummy", 0};

}  // namespace

void GameManualInterface::OnMovieLoaded() {
  const uikit::Value strings[4] = {
      uikit::Value(localisedText(qvl::hashString("STR_MAIN_MENU_TITLE"))),
      uikit::Value(localisedText(0xB72C7DC2u)), uikit::Value(localisedText(0xE60936E6u)),
      uikit::Value(localisedText(0x1239ED5Du))};
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("root.SetStrings", strings, 4);
}

void GameManualInterface::Build() {
  const auto* target = dynamic_cast<const ManualTarget_c*>(GetPage());
  uikit::Movie* movie = GetMovie();
  if (!target || !movie) return;
  const std::int32_t section = target->GetSection();
  const ManualPage_s& page = section >= 0 && section < 6 ? kPages[section] : kNoPage;
  const std::string title = localisedText(qvl::hashString(page.titleKey));
  // The movie is given the page first at its middle position, then at its
  // own.
  for (const std::int32_t position : {0, page.position}) {
    // Section 5 sends "scoring" with 0 and then with 1; a middle section such as 2 sends 0 twice.
    const uikit::Value args[3] = {uikit::Value(title), uikit::Value(page.name), uikit::Value(position)};
    movie->Invoke("root.buildScreen", args, 3);
  }
}

bool GameManualInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
  if (hash != kOptionSelected) return HJMenuInterface::HandleCallback(hash, args, count);
  FrontEndPage_c* page = GetPage();
  if (!page) return true;
  // Without an argument the action is -1, which matches no branch, yet the select sound still
  // plays.
  const std::int32_t action = count > 0 ? static_cast<std::int32_t>(args[0].ToNumber()) : -1;
  auto* target = dynamic_cast<ManualTarget_c*>(page);
  if (action == 0) {
    page->OnBack();
  } else if ((action == 1 || action == 2) && target) {
    target->StepSection(action == 1 ? 1 : -1);
  }
  playUIEffect(kSelectSound);
  return true;
}
