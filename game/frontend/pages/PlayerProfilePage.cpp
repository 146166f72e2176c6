/*
 * Asks the game server for one player's statistics and shows them as text items. OnEnter takes the
 * player from the pending context and sends the request; the answer arrives later as a file in the
 * "memory:" file system, and OnFileReceived reads it and hands its text to ReadDocument. The
 * player key stored on entry ties the two ends together, because a document whose "Name" differs
 * from it is refused. Weapon class and mode counts are not shown as numbers but reduced to two
 * favourites.
 */
#include "game/frontend/pages/PlayerProfilePage.h"

#include <json/json.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/online/ServerScript.h"
#include "game/ui/LocalisedText.h"

namespace {

// Serves both as the name compared with the received file and as the path opened in "memory:".
constexpr const char* kStatsFile = "vorsk/playerStats.txt";

// The counted statistics: five weapon classes, then the ten of the five
// modes by the side flag (clear, set).
constexpr std::uint32_t kClassMembers[5] = {0x279A4CFBu, 0xEE61FB12u, 0x7E32BDB5u, 0xD82AE7ECu,
                                            0x5554898Eu};
// Position is mode * 2 + side, so ReadDocument gets the mode back with / 2 and the side with % 2.
// Reordering the entries would pair counts with the wrong labels.
constexpr std::uint32_t kModeSideMembers[10] = {0x91584E51u, 0x1257019Du, 0x4597A7C9u,
                                                0x5754D1C5u, 0xF05D9ADCu, 0x31E33018u,
                                                0x80E2E629u, 0xBFD24E35u, 0x16F35A04u,
                                                0x90E01B48u};
constexpr std::uint32_t kClassLabels[5] = {0x6AD50B07u, 0x9A4A858Du, 0x4DCEEF00u, 0x454ED957u,
                                           0xE12C2019u};
constexpr std::uint32_t kModeLabels[5] = {
    qvl::constHashString("STR_EXTERMINATION"), qvl::constHashString("STR_SECURE"),
    qvl::constHashString("STR_DISPUTED"), qvl::constHashString("STR_HOSTAGE"),
    qvl::constHashString("STR_CHARGE")};
constexpr std::uint32_t kSideLabels[2] = {0xEDEB45B9u, 0x1E662223u};

// The position of the largest count; an equal count later keeps the earlier.
template <std::size_t N>
std::size_t largest(const std::uint32_t (&counts)[N]) {
  // Counts {3, 7, 7, 2, 0} give 1, and all zeros give 0, so a player without any counts still gets
  // the first entry as favourite.
  std::size_t best = 0;
  for (std::size_t i = 1; i < N; ++i)
    if (counts[i] > counts[best]) best = i;
  return best;
}

// The memory file's text, at most one byte past the limit; false when it
// does not open.
bool readLimited(const char* name, std::size_t limit, std::string& text) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  qvl::FileSystem_c* memory = mounts ? mounts->GetMountedFileSystem("memory:") : nullptr;
  std::unique_ptr<qvl::Stream_c> file(memory ? memory->OpenRead(name, qvl::SHARE_READ, 0)
                                             : nullptr);
  if (!file) return false;
  char chunk[4096];
  // Reading stops once the text has passed the limit, which is enough for ReadDocument's size
  // check to refuse it without loading the rest.
  for (std::int32_t got; text.size() <= limit && (got = file->Read(chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<std::size_t>(got));
  return true;
}

}  // namespace

PlayerProfilePage_c::PlayerProfilePage_c(FrontEndManager_c* owner)
    : MenuPage_c(owner), m_frontEnd(owner) {}

void PlayerProfilePage_c::OnEnter() {
  MenuPage_c::OnEnter();
  // The cast gives null when there is no pending context or it is of another type; then nothing is
  // requested and the name already held is used.
  const auto* player = dynamic_cast<const PlayerProfileContext_c*>(m_frontEnd->GetPendingContext());
  if (!player) {
    SetText(profile_item::kName, m_displayName.c_str());
    return;
  }
  m_displayName = player->playerName;
  // The key has to be stored before the request goes out, since ReadDocument compares the answer
  // with it.
  m_playerKey = player->playerKey;
  m_returnPage = player->returnPage;
  m_gameId = player->gameId;
  callServerScript("commandToServer", "GetPlayerStats", m_playerKey.c_str());
  AddTextItem(profile_item::kPlayerName, 0, m_displayName.c_str());
  AddTextItem(profile_item::kWaiting, 0, "");
}

void PlayerProfilePage_c::OnBack() {
  // The game id received on entry is handed back, so the page returned to gets its context again.
  m_frontEnd->GotoPageWithContext(m_returnPage, std::make_unique<SelectGameContext_c>(m_gameId));
}

void PlayerProfilePage_c::OnFileReceived(const char* fileName) {
  if (!fileName || std::strcmp(fileName, kStatsFile) != 0) return;
  // The waiting item goes as soon as the answer arrives, even if the file then fails to open or is
  // refused.
  RemoveItem(profile_item::kWaiting);
  std::string text;
  if (!readLimited(kStatsFile, kMaxDocumentBytes, text)) return;
  ReadDocument(text);
  SetDirty(true);
}

bool PlayerProfilePage_c::ReadDocument(std::string_view text) {
  if (text.size() > kMaxDocumentBytes) return false;
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  Json::Value root;
  std::string errors;
  std::istringstream stream{std::string(text)};
  if (!Json::parseFromStream(builder, stream, &root, &errors) || !root.isObject()) return false;
  // The limit counts "Name" too, so at most 63 statistics are accepted beside it.
  if (root.size() > kMaxMembers) return false;
  const Json::Value& name = root["Name"];
  if (!name.isString() || name.asString() != m_playerKey) return false;

  // These start at "0" so that they have a value even when the document omits them; the loop below
  // overwrites them when it meets their names.
  for (const std::uint32_t id : profile_item::kAlwaysShown) {
    m_values[id] = "0";
    AddTextItem(id, 0, "0");
  }
  std::uint32_t classes[5] = {};
  std::uint32_t modeSides[10] = {};
  // Members in ascending name order, as the document's object yields them.
  for (const std::string& member : root.getMemberNames()) {
    if (member == "Name") continue;
    const Json::Value& value = root[member];
    // A member that is not a string is treated as empty text: it counts as 0 for a favourite and
    // is shown as "-" otherwise.
    const std::string valueText = value.isString() ? value.asString() : std::string();
    const std::uint32_t hash = qvl::hashString(member.c_str());
    bool counted = false;
    for (std::size_t i = 0; i < 5 && !counted; ++i)
      if (hash == kClassMembers[i]) {
        classes[i] = static_cast<std::uint32_t>(std::atoi(valueText.c_str()));
        counted = true;
      }
    for (std::size_t i = 0; i < 10 && !counted; ++i)
      if (hash == kModeSideMembers[i]) {
        modeSides[i] = static_cast<std::uint32_t>(std::atoi(valueText.c_str()));
        counted = true;
      }
    // A counted member feeds a favourite only; it gets no item and no entry in m_values.
    if (counted) continue;
    const std::string shown = valueText.empty() ? "-" : valueText;
    m_values[hash] = shown;
    AddTextItem(hash, 0, shown.c_str());
  }
  m_favouriteClass = largest(classes);
  m_favouriteModeSide = largest(modeSides);
  AddTextItem(profile_item::kFavouriteClass, 0, localisedText(kClassLabels[m_favouriteClass]).c_str());
  // Position 7 gives mode 7 / 2 = 3, the hostage label, and side 7 % 2 = 1, the second side label.
  const std::string favourite = localisedText(kModeLabels[m_favouriteModeSide / 2]) + " : " +
                                localisedText(kSideLabels[m_favouriteModeSide % 2]);
  AddTextItem(profile_item::kFavouriteModeSide, 0, favourite.c_str());
  return true;
}

void registerPlayerProfilePage(FrontEndManager_c& frontEnd) {
  // The factory keeps a reference to the front end, which must therefore outlive the registration.
  frontEnd.RegisterPage(frontend_page::kPlayerProfile, [&frontEnd](PageManager_c&) {
    return std::make_unique<PlayerProfilePage_c>(&frontEnd);
  });
}
