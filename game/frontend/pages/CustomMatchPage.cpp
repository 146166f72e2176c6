/*
 * Sets up an online match, custom or special, and has the server create it. Settings arrive in a
 * page context, from the saved preferences or from a special list entry, and travel to the
 * sub-pages and back in a context. A confirmed launch starts a countdown that Update runs down
 * before it submits the match and sets m_busy. "MTCreated" then brings the game's id and triggers
 * the download of its turn file, whose arrival opens the game. Failure, logout or timeout ends the
 * wait by clearing m_busy, and most handlers ignore replies without it.
 */
#include "game/frontend/pages/CustomMatchPage.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math/Random.h"
#include "engine/core/string/NameHash.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/MatchLoadingScreen.h"
#include "game/frontend/pages/OnlineGameOpening.h"
#include "game/frontend/pages/SkirmishPages.h"
#include "game/frontend/pages/SkirmishSettingsPages.h"
#include "game/frontend/pages/SkirmishSettingsRecord.h"
#include "game/match/GameTypes.h"
#include "game/match/VorskManager.h"
#include "game/online/ServerScript.h"
#include "game/sound/SoundManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/PageContexts.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"

namespace {

constexpr const char* kTurnFile = "vorsk/recChooseMT.enc";
// The seconds a seat has for a turn and the turn's length, as the server
// takes them.
constexpr const char* kTurnMs = "5000";
// 252900 seconds are 70 hours and 15 minutes.
constexpr const char* kSeatSeconds = "252900";

constexpr std::uint32_t kOk = 0x99847D17u;
constexpr std::uint32_t kTooManyTitle = 0x2C62E49Bu;
constexpr std::uint32_t kTooManyMessage = 0x09AD7D3Cu;
constexpr std::uint32_t kRefusedTitle = 0xE9ABA037u;
constexpr std::uint32_t kRefusedMessage = 0x21F4ADD4u;
constexpr std::uint32_t kFailTitle = 0x3785B689u;
constexpr std::uint32_t kFailMessage = 0xC43021D5u;  // "STR_MP_QUICK_FAIL"
constexpr std::uint32_t kTimeoutMessage = qvl::constHashString("STR_MP_CREATE_TIMEOUT");

namespace status {
constexpr std::uint32_t kRefused = 0x2FD38A8Bu;
constexpr std::uint32_t kFailedA = 0x90CB1EDBu;
constexpr std::uint32_t kFailedB = 0xA5251DD6u;
// OnServerMessage compares these with qvl::hashString of the message name, so the compile-time and
// run-time hashes must agree.
constexpr std::uint32_t kLoggedOut = qvl::constHashString("LoggedOut");
constexpr std::uint32_t kNewGame = qvl::constHashString("MTNewGame");
constexpr std::uint32_t kCreated = qvl::constHashString("MTCreated");
constexpr std::uint32_t kTooManyGames = qvl::constHashString("MTTooManyGames");
}  // namespace status

void playMenuMusic() {
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) sounds->PlayMenuMusic(5000, 3000);
}

// There is at least one field, even for null or empty text. Empty fields are kept: "a\t\tb" gives
// "a", "" and "b", so a field's position stays meaningful.
std::vector<std::string> splitTabs(const char* text) {
  std::vector<std::string> fields(1);
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += *c;
    }
  }
  return fields;
}

}  // namespace

CustomMatchPage_c::CustomMatchPage_c(FrontEndManager_c* owner, bool special)
    : MenuPage_c(owner), m_frontEnd(owner), m_special(special) {}

CustomMatchPage_c::~CustomMatchPage_c() = default;

void CustomMatchPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  PageContext_c* pending = GetOwner()->GetPendingContext();
  auto* tagged = dynamic_cast<TaggedValueContext_c*>(pending);
  // A settings context wins over the other sources and is taken as it is, which keeps the player's
  // changes when a sub-page hands them back.
  if (auto* context = dynamic_cast<MatchSettingsContext_c*>(pending)) {
    m_settings.copyFrom(context->settings);
    if (m_special) m_specialIndex = context->specialIndex;
  } else if (!tagged) {
    if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
      prefs->FinishPendingStep();
      prefs->ReadPrefVariables();
      settingsFromSaved(prefs->Prefs().customGameSettings, m_settings);
    }
    // Saved settings start with the opponent left to chance, whatever was saved. A random map
    // preset gets new level values here, on entry, and not at launch.
    m_settings.randomFlags |= MatchSettings::kRandomOpponent;
    if (m_settings.selection2 == MatchSettings::kRandomMapPreset)
      m_settings.levelGen.randomise(m_settings.getGameMode());
  } else if (tagged->tag == context_tag::kSpecialIndex) {
    m_specialIndex = tagged->value;
    // An index without an entry leaves the settings as they were.
    if (const SpecialSkirmishEntry* entry = getSpecialSkirmishList()->GetEntry(tagged->value)) {
      m_settings.options.aiStyle = entry->aiStyle;
      m_settings.theme = entry->theme;
      m_settings.options.cycles = entry->turns;
    }
  }
  playMenuMusic();
  const auto subPage = [this](std::uint32_t page, bool duringCountdown) {
    return [this, page, duringCountdown](std::uint32_t, double) {
      // Nothing opens while a submitted match is pending. During the countdown only the team
      // settings do, since their button alone passes true.
      if (m_busy || (m_launchCountdown > 0 && !duringCountdown)) return;
      GotoSubPage(page);
    };
  };
  AddItem(skirmish_item::kMatchSettings, 0, "Match Settings",
          subPage(skirmish_page::kOnlineSettings, false));
  AddItem(skirmish_item::kMapCreation, 0, "Map Creation",
          subPage(m_special ? skirmish_page::kSpecialMap : skirmish_page::kMap, false));
  AddItem(skirmish_item::kLaunch, 0, "Launch", [this](std::uint32_t, double) { AskLaunch(); });
  AddItem(skirmish_item::kTeamSettings, 0, "Team Settings", subPage(skirmish_page::kTeams, true));
  m_busy = false;
}

void CustomMatchPage_c::OnLeave() { m_loadingScreen.reset(); }

void CustomMatchPage_c::GotoSubPage(std::uint32_t page) {
  // The special flag and index go along with the settings because OnEnter takes all its state from
  // the context when it gets one of this type.
  auto context = std::make_unique<MatchSettingsContext_c>(m_settings);
  context->special = m_special;
  context->specialIndex = m_specialIndex;
  GetOwner()->GotoPageWithContext(page, std::move(context));
}

void CustomMatchPage_c::AskLaunch() {
  if (m_busy || m_launchCountdown > 0) return;
  // Set before the question is asked; OnLaunchAnswer takes it back unless the player confirms.
  m_frontEnd->SetCreatingGame(true);
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = m_special ? custom_match_box::kSpecialLaunchTitle : custom_match_box::kLaunchTitle;
  request.message.id = custom_match_box::kLaunchMessage;
  request.addButton(static_cast<std::int32_t>(custom_match_box::kLaunchAnswer),
                    custom_match_box::kLaunchAnswer);
  request.addButton(static_cast<std::int32_t>(custom_match_box::kCancelAnswer),
                    custom_match_box::kCancelAnswer);
  request.defaultResult = static_cast<std::int32_t>(custom_match_box::kLaunchAnswer);
  dialogs->QueueRequestFor(this, &CustomMatchPage_c::OnLaunchAnswer, 0, request);
  // While this is set, OnFileReceived ignores turn files.
  m_launchDialogOpen = true;
}

void CustomMatchPage_c::OnLaunchAnswer(bool cancelled, std::int32_t answer, int) {
  m_launchDialogOpen = false;
  if (cancelled || m_busy || static_cast<std::uint32_t>(answer) != custom_match_box::kLaunchAnswer) {
    m_frontEnd->SetCreatingGame(false);
    return;
  }
  // Nothing is sent yet: Update counts this down and submits when it reaches 0.
  m_launchCountdown = kLaunchCountdown;
  if (!m_special) return;
  // SubmitSpecial reads turns, theme and visibility from the list entry, not from m_settings, so
  // the player's choices must be written back before the countdown ends. Visibility is the
  // opposite of dark mode: dark mode on gives false here, which is sent as "1", the same value
  // SubmitCustom sends for it.
  if (SpecialSkirmishEntry* entry = getSpecialSkirmishList()->GetEntry(m_specialIndex)) {
    entry->aiStyle = m_settings.options.aiStyle;
    entry->theme = m_settings.theme;
    entry->turns = m_settings.options.cycles;
    entry->visibility = !m_settings.options.darkMode;
  }
}

void CustomMatchPage_c::Update() {
  if (m_launchCountdown > 0) {
    // Created on the first update of the countdown, so the loading screen exists before the match
    // is submitted.
    if (!m_loadingScreen) m_loadingScreen = std::make_unique<MatchLoadingScreen>();
    if (--m_launchCountdown == 0) {
      // Replies such as "MTCreated" count only while m_busy is set, so it is set before the
      // request goes out. Submit also sets m_submitTime, which the time limit below reads in this
      // same update.
      m_busy = true;
      Submit();
    }
  }
  // Receiving the game's id does not clear m_busy, so the limit covers the wait for the turn file
  // as well as for the creation. Once it has passed, a late reply or file is ignored.
  if (m_busy && m_frontEnd->NowMs() - m_submitTime > kCreateLimitMs) {
    m_submitTime = 0;
    m_busy = false;
    m_createdGameId = -1;
    m_loadingScreen.reset();
    QueueBox(custom_match_box::kErrorTitle, kTimeoutMessage, &CustomMatchPage_c::OnTimeoutAnswer,
             {kOk});
  }
  if (m_loadingScreen) m_loadingScreen->Advance();
}

// The server gets "Open" for an opponent who is unnamed or left to chance. OnServerMessage
// compares with the same text, so both must come from here.
std::string CustomMatchPage_c::OpponentText() const {
  const std::string opponent = m_settings.getOpponentNameText();
  return opponent == "Random" || opponent.empty() ? "Open" : opponent;
}

void CustomMatchPage_c::Submit() {
  if (m_special) {
    SubmitSpecial();
  } else {
    SubmitCustom();
  }
  m_submitTime = m_frontEnd->NowMs();
}

void CustomMatchPage_c::SubmitSpecial() {
  VorskManager* match = VorskManager::getInstance();
  // The list counts from 0, but the match manager and the server are given the index plus one:
  // entry 0 is sent as "1".
  if (match) match->specialSkirmish = m_specialIndex + 1;
  const SpecialSkirmishEntry* entry = getSpecialSkirmishList()->GetEntry(m_specialIndex);
  if (!entry) return;
  const std::string turns = std::to_string(entry->turns);
  const std::string index = std::to_string(m_specialIndex + 1);
  const std::string theme = std::to_string(entry->theme);
  callServerScript("createGame_SubmitSpecial", entry->encounterName.c_str(), OpponentText().c_str(),
                   entry->visibility ? "0" : "1", turns.c_str(), index.c_str(), theme.c_str());
}

void CustomMatchPage_c::SubmitCustom() {
  // A theme left to chance is drawn before the settings are copied, so the match manager and the
  // generator script work with the same theme.
  if (m_settings.theme >= MatchSettings::kRandomTheme)
    m_settings.theme = Sim::gameRandom().nextInRange(0, 5);
  if (VorskManager* match = VorskManager::getInstance()) {
    if (MatchSettings* current = match->getMatchSettings()) {
      current->copyFrom(m_settings);
      current->flushChangeFlags();
    }
  }
  const char* serverName = gameTypeServerName(m_settings.getGameMode());
  // The type's name is part of the script function's name as well as an argument to the server. A
  // mode without a server name falls back to "Extermination" and so calls
  // createCustomGame_GenExterminationEnc.
  const std::string type = serverName ? serverName : "Extermination";
  // The settings are registered just for the script call, which is given them by id. They are
  // unregistered only when the registration here succeeded.
  const bool registered = m_settings.registerObject();
  Con::executef(("createCustomGame_Gen" + type + "Enc").c_str(), m_settings.getIdString());
  if (registered) m_settings.unregisterObject();
  // A turn count left to chance is 5, 10 or 15.
  std::string turns;
  if ((m_settings.randomFlags & MatchSettings::kRandomTurnLimit) != 0) {
    qvl::Random_c random;
    random.SeedFromGlobal();
    turns = std::to_string(5 * random.NextIntBetween(1, 4));
  } else {
    turns = std::to_string(m_settings.options.cycles);
  }
  callServerScript("createGame_Submit", OpponentText().c_str(), type.c_str(),
                   m_settings.options.darkMode ? "1" : "0", turns.c_str(), kTurnMs, kSeatSeconds);
}

// Each button's id serves as both its text and its answer, so the handlers can compare the answer
// with the same constant. The first button is the default result, so the list must not be empty:
// retry and cancel, in that order, default to retry.
void CustomMatchPage_c::QueueBox(std::uint32_t title, std::uint32_t message,
                                 void (CustomMatchPage_c::*answer)(bool, std::int32_t, int),
                                 std::initializer_list<std::uint32_t> buttons) {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = title;
  request.message.id = message;
  for (const std::uint32_t button : buttons) request.addButton(static_cast<std::int32_t>(button), button);
  request.defaultResult = static_cast<std::int32_t>(*buttons.begin());
  dialogs->QueueRequestFor(this, answer, 0, request);
}

bool CustomMatchPage_c::OnServerMessage(const char* name, const char* data) {
  // The base class sees the message first, and one it reports as handled goes no further.
  if (MenuPage_c::OnServerMessage(name, data)) return true;
  if (!name) return false;
  switch (qvl::hashString(name)) {
    case status::kRefused:
      // m_busy stays set until the box is answered; OnFailureAnswer clears it and leaves the page.
      QueueBox(kRefusedTitle, kRefusedMessage, &CustomMatchPage_c::OnFailureAnswer,
               {custom_match_box::kQuickCancelAnswer});
      m_loadingScreen.reset();
      return false;
    case status::kLoggedOut:
      m_busy = false;
      m_createdGameId = -1;
      return false;
    case status::kNewGame: {
      // Our server tells the creator with "MTCreated": a new game names the
      // player's opponent in it, and is never taken as this page's game.
      const std::vector<std::string> fields = splitTabs(data);
      // The second field is compared with this page's opponent: with an opponent left to chance,
      // "41\tOpen" gives true. Data with fewer than two fields gives false.
      return fields.size() >= 2 && fields[1] == OpponentText();
    }
    case status::kCreated:
      // Without a pending submission the id is not taken. It is turned into a number and back, so
      // only the leading digits of the data reach the download request.
      if (m_busy && data) {
        m_createdGameId = std::atoi(data);
        const std::string id = std::to_string(m_createdGameId);
        callServerScript("commandToServer", "DownloadMT", id.c_str(), "0", "1");
      }
      return false;
    case status::kTooManyGames:
      if (m_busy) {
        m_loadingScreen.reset();
        QueueBox(kTooManyTitle, kTooManyMessage, &CustomMatchPage_c::OnTooManyGamesAnswer, {kOk});
      }
      return false;
    case status::kFailedA:
    case status::kFailedB:
      QueueBox(kFailTitle, kFailMessage, &CustomMatchPage_c::OnFailureAnswer,
               {custom_match_box::kRetryAnswer, custom_match_box::kQuickCancelAnswer});
      m_loadingScreen.reset();
      return false;
    default:
      return false;
  }
}

void CustomMatchPage_c::OnFailureAnswer(bool cancelled, std::int32_t answer, int) {
  // This must come first: with m_busy still set, OnLaunchAnswer would refuse the retry and OnBack
  // would do nothing.
  m_busy = false;
  if (!cancelled && static_cast<std::uint32_t>(answer) == custom_match_box::kRetryAnswer) {
    // A retry acts as a confirmed launch, so it skips the question but runs the whole countdown
    // again.
    OnLaunchAnswer(false, static_cast<std::int32_t>(custom_match_box::kLaunchAnswer), 0);
  } else {
    OnBack();
  }
}

void CustomMatchPage_c::OnTooManyGamesAnswer(bool, std::int32_t, int) {
  // Cleared first, since OnBack does nothing while it is set. There is no retry, so any answer
  // leaves the page.
  m_busy = false;
  OnBack();
}

void CustomMatchPage_c::OnFileReceived(const char* fileName) {
  if (!fileName || std::strcmp(fileName, kTurnFile) != 0 || m_launchDialogOpen || !m_busy) return;
  // If the file is not taken for the created game, the page goes on waiting until another file
  // arrives or the time limit ends it.
  if (!takeFirstTurnFile(*m_frontEnd, fileName, m_createdGameId)) return;
  // The old match is cleared before the new game is opened; the other way round would clear the
  // game just opened.
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
  openOnlineGame(*m_frontEnd, m_createdGameId);
}

void CustomMatchPage_c::OnBack() {
  // Leaving is blocked from the confirmed launch until the server's answer has been dealt with.
  if (m_busy || m_launchCountdown > 0) return;
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
  if (m_special) {
    // The index goes back with the player so that the list can select the same entry again.
    GetOwner()->GotoPageWithContext(
        skirmish_page::kSpecialList,
        std::make_unique<TaggedValueContext_c>(context_tag::kArenaListSelect, m_specialIndex));
  } else {
    GetOwner()->GotoPage(frontend_page::kMultiplayer);
  }
}

void registerCustomMatchPages(FrontEndManager_c& frontEnd) {
  for (const auto& [page, special] : {std::pair{skirmish_page::kOnlineCreate, false},
                                      std::pair{skirmish_page::kOnlineSpecialCreate, true}}) {
    // The flag is copied into the factory under its own name because, before C++20, a lambda
    // cannot capture a structured binding directly. The front end is held by reference and must
    // outlive the factory.
    frontEnd.RegisterPage(page, [&frontEnd, special = special](PageManager_c&) {
      return std::make_unique<CustomMatchPage_c>(&frontEnd, special);
    });
  }
}
