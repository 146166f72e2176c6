/*
 * Registers a credits text table when the movie loads, feeds its lines to the movie one by one,
 * and goes back a page when the movie reports the end. The table stays registered until the screen
 * is destroyed or its movie loads again.
 */
#include "game/ui/menus/CreditsInterface.h"

#include <cstdio>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/UISound.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kCreditsComplete = qvl::constHashString("CREDITS_COMPLETE");
constexpr std::uint32_t kSelectSound = qvl::constHashString("Select");
constexpr std::uint32_t kTitleText = 0xDDBE2481u;
constexpr std::uint32_t kSubtitleText = 0x1239ED5Du;
constexpr const char* kPrefixes[] = {"STR_QVL_CREDITS_", "STR_PELLWICK_CREDITS_"};

}  // namespace

CreditsInterface::~CreditsInterface() { RemoveTable(); }

void CreditsInterface::RemoveTable() {
  if (!m_table) return;
  // Without a localisation object there is nothing to unregister from; the pointer is cleared
  // either way, so a second call does nothing.
  if (qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) texts->RemoveTable(m_table);
  m_table = nullptr;
}

void CreditsInterface::OnMovieLoaded() {
  RemoveTable();
  qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  if (texts) m_table = texts->AddTable("credits");
  uikit::Movie* movie = GetMovie();
  if (!movie) return;
  const uikit::Value strings[2] = {uikit::Value(localisedText(kTitleText)),
                                   uikit::Value(localisedText(kSubtitleText))};
  movie->Invoke("SetStrings", strings, 2);
  if (!m_table) return;
  for (const char* prefix : kPrefixes) {
    for (int i = 0; i < kMaxLines; ++i) {
      char key[64];
      // Numbers have at least two digits, so the first key is STR_QVL_CREDITS_00. The first number
      // without a text ends its prefix, and the next prefix starts at 00.
      std::snprintf(key, sizeof key, "%s%.2d", prefix, i);
      const qvl::TextString_c* line = m_table->Find(qvl::hashString(key));
      if (!line) break;
      const uikit::Value text(std::string(line->Data(), static_cast<std::size_t>(line->Length())));
      movie->Invoke("SetMainCredits", &text, 1);
    }
  }
}

bool CreditsInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
  if (hash != kCreditsComplete) return HJMenuInterface::HandleCallback(hash, args, count);
  if (FrontEndPage_c* page = GetPage()) {
    page->OnBack();
    playUIEffect(kSelectSound);
  }
  return true;
}
