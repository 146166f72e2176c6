/*
 * Builds the pages reached from the extras menu and registers a factory for each with the page
 * manager. The menu and manual pages pass on where to go, and what to hand back, through page
 * contexts that the next page reads in OnEnter. The statistics page does its work on entry: it
 * reads the statistics by id, sums and formats them, and adds the results as label and value text
 * items. Declining the licence takes two steps, a queued question and then its answer handler,
 * which alone changes the stored preferences.
 */
#include "game/frontend/pages/ExtrasPages.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticsManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/LocalisedTextRef.h"
#include "game/ui/PageContexts.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "platform/script/Console.h"

namespace {

constexpr std::uint32_t kMainPage = 0x5040BCD7u;
constexpr std::uint32_t kDeclineTitle = 0xC5532382u;
constexpr std::uint32_t kDeclineMessage = 0xFFE30153u;

void playMenuMusic() {
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) sounds->PlayMenuMusic(5000, 3000);
}

// Resolved with no arguments, because textWith needs the markers still in the returned text.
std::string text(std::uint32_t id) {
  return LocalisedTextRef{id, {}}.Resolve();
}

// The localised text of the id with its "%s" (or "%d") replaced by the word.
std::string textWith(std::uint32_t id, const std::string& word) {
  // Only one marker is replaced, the first "%s" or, if there is none, the first "%d". A text with
  // neither comes back unchanged and the word is dropped.
  std::string format = text(id);
  for (const char* marker : {"%s", "%d"}) {
    const std::size_t at = format.find(marker);
    if (at != std::string::npos) return format.replace(at, 2, word);
  }
  return format;
}

// The statistic, truncated toward zero.
std::int64_t stat(std::uint32_t id) {
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  // With no statistics manager each statistic reads as 0, so the page still shows all its rows.
  const double value = statistics ? statistics->GetStatistic(id) : 0.0;
  // Converting a NaN or an infinity to an integer is undefined in C++, so those become 0 first.
  // 12.9 gives 12 and -0.5 gives 0.
  return std::isfinite(value) ? static_cast<std::int64_t>(std::trunc(value)) : 0;
}

std::string number(std::int64_t value) {
  return std::to_string(value);
}

// The mode rows use the first five names, in the order of ModeRows_s::modes. The favourite row can
// pick from all seven.
constexpr std::uint32_t kNames[7] = {0x6AD50B07u, 0x9A4A858Du, 0x4DCEEF00u, 0x454ED957u,
                                     0xE12C2019u, 0x854DBE36u, 0x3C5277E7u};
// Entry k names the class whose counts are entries 3k to 3k+2 of kClassCounts, so the two tables
// must keep the same order.
constexpr std::uint32_t kClassNames[5] = {0xB7695EB0u, 0x2D5A269Du, 0xCAC6CD59u, 0xE823E3AEu,
                                          0xB17860B4u};

// The statistics each of the fifteen unit-class counts sums.
const std::vector<std::uint32_t> kClassCounts[15] = {
    {0xDEA0AD34u, 0x9ED25D20u}, {0x2CA6B622u, 0x47A98A1Eu}, {0xBB9A9A1Du, 0x40A30B81u},
    {0xF095442Fu, 0xC61D488Bu}, {0x20CA151Bu, 0x2C7C19B7u}, {0x9FA9F218u, 0xEAD50E94u},
    {0xE6F1637Fu, 0xB1117363u}, {0x89AFB103u, 0x6D231947u}, {0x9E14AB08u, 0xED7976DCu},
    {0x2DBE5708u, 0x518A1DACu}, {0xF5BD7BBAu, 0xD4C85F66u}, {0x6D855589u, 0xC8798BB5u},
    {0xD1F36058u, 0x3CCA93E4u, 0x9BA34757u, 0x052056C3u},
    {0x21A4D332u, 0x4AF3C301u, 0x94BE9C16u, 0x86E146D5u},
    {0x4A10AABDu, 0x17B54914u, 0xCEAA1218u, 0xF5226E91u},
};

// One block of rows: a total, then a line for each of the five modes. When total is 0 the block
// has no total statistic of its own, and the sum of its modes is shown instead.
struct ModeRows_s {
  std::uint32_t label;
  std::uint32_t total;
  std::uint32_t modeLabel;
  std::uint32_t modes[5];
};

constexpr ModeRows_s kModeRows[3] = {
    {0xE9BCA726u, 0x36D6EA23u, 0x6882780Eu,
     {0xF491E47Cu, 0x86B7F3EFu, 0x30519D38u, 0x3B258BCFu, 0xB222BAC7u}},
    {0x866EEDC4u, 0xD096D83Au, 0xD3F17638u,
     {0x4ECD1775u, 0x9E6BB7C0u, 0xE816736Fu, 0xFA1755AEu, 0x2C3F7670u}},
    {0x08A0611Cu, 0, 0xE7DA4F0Cu, {0xC9126A69u, 0x713473A4u, 0x587C8A9Fu, 0x2774824Au, 0x24F02364u}},
};

}  // namespace

// --- Extras menu -----------------------------------------------------------------

void ExtrasMenuPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  AddItem(extras_item::kStatistics, 0, "STR_EXTRASMENU_STATISTICS",
          [this](std::uint32_t, double) { GetOwner()->GotoPage(extras_page::kStatistics); });
  AddItem(extras_item::kManual, 0, "STR_EXTRASMENU_MANUAL",
          [this](std::uint32_t, double) { GetOwner()->GotoPage(extras_page::kManualIndex); });
  AddItem(extras_item::kCredits, 0, "STR_EXTRASMENU_CREDITS", [this](std::uint32_t, double) {
    GetOwner()->GotoPageWithContext(extras_page::kCredits,
                                    std::make_unique<ReturnPageContext_c>(extras_page::kMenu));
  });
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  // A non-zero hash stands for an accepted licence. OnDeclineAnswer sets it to 0, so the item does
  // not return on a later visit.
  if (prefs && prefs->Prefs().eulaAcceptedHash != 0)
    AddItem(extras_item::kEula, 0, "STR_EULA", [this](std::uint32_t, double) { AskDecline(); });
  playMenuMusic();
}

void ExtrasMenuPage_c::OnBack() {
  GetOwner()->GotoPage(kMainPage);
}

void ExtrasMenuPage_c::AskDecline() {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = kDeclineTitle;
  request.message.id = kDeclineMessage;
  request.addButton(static_cast<std::int32_t>(kStrYes), kStrYes);
  request.addButton(static_cast<std::int32_t>(kStrNo), kStrNo);
  // The default result is No, so an answer that falls back to it leaves the licence accepted.
  request.defaultResult = static_cast<std::int32_t>(kStrNo);
  dialogs->QueueRequestFor(this, &ExtrasMenuPage_c::OnDeclineAnswer, 0, request);
}

void ExtrasMenuPage_c::OnDeclineAnswer(bool cancelled, std::int32_t result, int) {
  SetDirty(true);
  // Anything but an explicit Yes ends here, with the stored acceptance untouched.
  if (cancelled || static_cast<std::uint32_t>(result) != kStrYes) return;
  Con::executef("onEulaDeclined");
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance())
    frontEnd->SetEulaState(FrontEndManager_c::kEulaDeclined);
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
    // Cleared before the save, so that the preferences are written with the acceptance already
    // gone.
    prefs->Prefs().eulaAcceptedHash = 0;
    prefs->SavePrefsFile(false);
  }
  // OnEnter tests the hash only on entry, so the item has to be taken off the open page by hand.
  RemoveItem(extras_item::kEula);
}

// --- Manual ----------------------------------------------------------------------

void ManualIndexPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  // Each instance is ten times the section number, which the click handler below undoes. A new
  // section needs the next multiple of ten and a matching ManualSectionPage_c::kSections.
  static constexpr struct {
    const char* label;
    std::uint32_t id;
    std::int32_t instance;
  } kSections[] = {
      {"STR_MANUAL_TITLE_INTRO", 0x5BEB905Bu, 0},      {"STR_MANUAL_TITLE_CLASSES", 0x5BEB9058u, 10},
      {"STR_MANUAL_TITLE_COMBAT", 0x5BEB9059u, 20},    {"STR_MANUAL_TITLE_PRIME", 0x5BEB905Eu, 30},
      {"STR_MANUAL_TITLE_MATCHTYPES", 0x5BEB905Fu, 40}, {"STR_MANUAL_TITLE_SCORING", 0x5BEB905Cu, 50},
  };
  for (const auto& section : kSections) {
    AddItem(section.id, section.instance, section.label, [this](std::uint32_t, double value) {
      auto context = std::make_unique<ManualSectionContext_c>();
      // A value of 30 gives section 3, the fourth entry. The context's returnPage stays 0, which
      // sends the section page back to this index.
      context->section = static_cast<std::int32_t>(value) / 10;
      GetOwner()->GotoPageWithContext(extras_page::kManualSection, std::move(context));
    });
  }
  playMenuMusic();
}

void ManualIndexPage_c::OnBack() {
  GetOwner()->GotoPage(extras_page::kMenu);
}

void ManualSectionPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  playMenuMusic();
  // Without a context of this type, the section, return page and settings keep the values they
  // already hold.
  if (auto* context = dynamic_cast<ManualSectionContext_c*>(GetOwner()->GetPendingContext())) {
    // In C++ the remainder takes the sign of the dividend, so adding kSections and reducing again
    // brings negative numbers into 0 to 5: -1 gives -1, then 5, and stays 5.
    m_section = ((context->section % kSections) + kSections) % kSections;
    m_returnPage = context->returnPage;
    m_settings.copyFrom(context->settings);
  }
}

void ManualSectionPage_c::StepSection(std::int32_t step) {
  // Wraps at both ends: a step of 1 from section 5 gives 0, and a step of -1 from section 0 gives
  // 5.
  m_section = ((m_section + step) % kSections + kSections) % kSections;
  SetDirty(true);
}

void ManualSectionPage_c::OnBack() {
  // The online settings page gets the settings that came in with the context, so a detour through
  // the manual does not lose them. Other return pages are opened without a context.
  if (m_returnPage == kOnlineSettingsPage) {
    GetOwner()->GotoPageWithContext(m_returnPage,
                                    std::make_unique<MatchSettingsContext_c>(m_settings));
  } else {
    GetOwner()->GotoPage(m_returnPage != 0 ? m_returnPage : extras_page::kManualIndex);
  }
}

// --- Credits ---------------------------------------------------------------------

void CreditsPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  // Without a context m_returnPage keeps its value, which starts as the extras menu.
  if (auto* context = dynamic_cast<ReturnPageContext_c*>(GetOwner()->GetPendingContext()))
    m_returnPage = context->returnPage;
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) sounds->PlayDeeperMusic();
}

void CreditsPage_c::OnBack() {
  GetOwner()->GotoPage(m_returnPage);
}

// --- Statistics ------------------------------------------------------------------

void StatisticsPage_c::Header(std::uint32_t id) {
  // The text id travels as the item's instance number and the text itself stays empty.
  AddTextItem(extras_item::kHeader, static_cast<std::int32_t>(id), "");
}

// Label and value take neighbouring instance numbers, 0 and 1 for the first row, 2 and 3 for the
// next. The label must therefore be added first.
void StatisticsPage_c::Row(const std::string& label, const std::string& value) {
  AddTextItem(extras_item::kLabel, m_instance++, label.c_str());
  AddTextItem(extras_item::kValue, m_instance++, value.c_str());
}

void StatisticsPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  char buffer[64];
  Header(0xDB12B2CDu);
  // Printed from the raw double and so rounded, not truncated as stat() does: 41.6 shows as "42%".
  // The value is taken to be a percentage already.
  std::snprintf(buffer, sizeof buffer, "%.0f%%",
                statistics ? statistics->GetStatistic(0x0723D620u) : 0.0);
  Row(text(0x13F8EEFDu), buffer);

  Header(0x61EB87C6u);
  for (const ModeRows_s& rows : kModeRows) {
    // Summed for each block but shown only where rows.total is 0, as in the third one.
    std::int64_t total = 0;
    for (const std::uint32_t id : rows.modes) total += stat(id);
    Row(text(rows.label), number(rows.total ? stat(rows.total) : total));
    for (int mode = 0; mode < 5; ++mode)
      Row(textWith(rows.modeLabel, text(kNames[mode])), number(stat(rows.modes[mode])));
  }
  // A name index outside the list shows nothing.
  const std::int64_t favourite = stat(0x6154D64Cu);
  // The range test guards the kNames lookup. A missing statistic manager reads as 0 and so shows
  // the first name.
  Row(text(0xAD5E4DBCu), favourite >= 0 && favourite < 7 ? text(kNames[favourite]) : "");

  Header(0x6E50A255u);
  Row(text(0x5102F612u), number(stat(0xFE7932ACu)));
  Row(text(0xA581C0F5u), number(stat(0xDD08EC7Du)));
  Row(text(0xFCC265F2u), number(stat(0xF63E7CD9u)));

  // The counts lie flat, three to a class: class 2, member 1 is entry 3 * 2 + 1 = 7.
  std::int64_t counts[15] = {};
  for (int i = 0; i < 15; ++i)
    for (const std::uint32_t id : kClassCounts[i]) counts[i] += stat(id);
  std::int64_t all = 0;
  std::int64_t members[3] = {};
  std::int64_t sums[5] = {};
  int best = 0;
  // One pass fills both views: sums adds up the three members of a class, members adds up the same
  // position across the five classes.
  for (int k = 0; k < 5; ++k) {
    for (int m = 0; m < 3; ++m) {
      sums[k] += counts[3 * k + m];
      members[m] += counts[3 * k + m];
    }
    all += sums[k];
    // The strict comparison keeps the earlier class on a tie: sums of 4, 9, 9, 2, 0 choose class
    // 1. If nothing was counted, class 0 stays.
    if (static_cast<std::uint64_t>(sums[k]) > static_cast<std::uint64_t>(sums[best])) best = k;
  }
  // Writes into the buffer shared with the percentage above, so it returns a string copy that
  // later calls cannot overwrite.
  const auto triple = [&buffer](std::int64_t a, std::int64_t b, std::int64_t c) {
    std::snprintf(buffer, sizeof buffer, "%lld : %lld : %lld", static_cast<long long>(a),
                  static_cast<long long>(b), static_cast<long long>(c));
    return std::string(buffer);
  };
  Header(0xB652FAFEu);
  const std::string allClasses = text(0x532B2E30u);
  // The same two formats serve the overall rows and the rows of each class below; only the
  // inserted name differs.
  Row(textWith(0xA212024Du, allClasses), number(all));
  Row(textWith(0x351556D3u, allClasses), triple(members[0], members[1], members[2]));
  Row(text(0x077539E5u), text(kClassNames[best]));
  for (int k = 0; k < 5; ++k) {
    const std::string name = text(kClassNames[k]);
    Row(textWith(0xA212024Du, name), number(sums[k]));
    Row(textWith(0x351556D3u, name), triple(counts[3 * k], counts[3 * k + 1], counts[3 * k + 2]));
  }
  Row(text(0xE8C942DCu), number(stat(0x1B607967u)));
  Row(text(0xF43A9158u), number(stat(0x1D62697Du)));
  Row(text(0xA7CA2B75u), number(stat(0xE26CEA44u)));
  // This closing header carries the next free instance number, not a text id as Header() would
  // pass.
  AddTextItem(extras_item::kHeader, m_instance, "");
  SetDirty(true);
}

void StatisticsPage_c::OnBack() {
  GetOwner()->GotoPage(extras_page::kMenu);
}

// Each factory builds its page for the owner it is given and hands over ownership through the
// unique_ptr.
void registerExtrasPages(PageManager_c& frontEnd) {
  frontEnd.RegisterPage(extras_page::kMenu, [](PageManager_c& owner) {
    return std::make_unique<ExtrasMenuPage_c>(&owner);
  });
  frontEnd.RegisterPage(extras_page::kManualIndex, [](PageManager_c& owner) {
    return std::make_unique<ManualIndexPage_c>(&owner);
  });
  frontEnd.RegisterPage(extras_page::kManualSection, [](PageManager_c& owner) {
    return std::make_unique<ManualSectionPage_c>(&owner);
  });
  frontEnd.RegisterPage(extras_page::kCredits, [](PageManager_c& owner) {
    return std::make_unique<CreditsPage_c>(&owner);
  });
  frontEnd.RegisterPage(extras_page::kStatistics, [](PageManager_c& owner) {
    return std::make_unique<StatisticsPage_c>(&owner);
  });
}
