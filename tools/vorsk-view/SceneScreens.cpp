/*
 * Shows one front-end screen, chosen by name, with made-up data behind it. Load starts the UI
 * system, puts up the common background and sets up the named screen; for a screen with a page,
 * that means building a fixture page, binding it and keeping it in m_page. The fixtures implement
 * the interfaces that the screens take data from and report actions to, so an action ends in a
 * fixture and, when asked, in a printed line. Draw feeds input, updates the UI, prints typed text
 * and draws. Screens are given plain pointers to the fixtures, so these must outlive them.
 */
#include "tools/vorsk-view/SceneScreens.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/Texture.h"
#include "engine/input/DXInputSystem.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualKeyboard.h"
#include "engine/system/Localisation.h"
#include "engine/ui/QVLGFxAdaptors.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/online/MPGameList.h"
#include "game/online/MPGameRecord.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/dialogs/MessageBoxCallback.h"
#include "game/ui/dialogs/TextEntryInterface.h"
#include "game/ui/hud/WaitBarInterface.h"
#include "game/ui/menus/BasicTextInterface.h"
#include "game/ui/menus/CommonBGInterface.h"
#include "game/ui/menus/CreditsInterface.h"
#include "game/ui/menus/GameManualInterface.h"
#include "game/ui/menus/InGameResults.h"
#include "game/ui/menus/ManualTarget.h"
#include "game/ui/menus/ListMenuInterface.h"
#include "game/ui/menus/MPEulaInterface.h"
#include "game/ui/menus/MPProfileInterface.h"
#include "game/ui/menus/MultiplayerActiveGamesInterface.h"
#include "game/ui/menus/MultiplayerLeaderboardsInterface.h"
#include "game/ui/menus/MultiplayerLobbyInterface.h"
#include "game/ui/menus/MultiplayerMessageInterface.h"
#include "game/ui/menus/QVLConfirmDialogInterface.h"
#include "game/ui/menus/MatchSettingsHolder.h"
#include "game/ui/menus/OptionsInterface.h"
#include "game/ui/menus/OptionsTarget.h"
#include "game/ui/menus/ReplayListInterface.h"
#include "game/ui/menus/ReplayListTarget.h"
#include "game/ui/menus/SkirmishCreateGameInterface.h"
#include "game/ui/menus/SkirmishMapInterface.h"
#include "game/ui/menus/SkirmishMapTarget.h"
#include "game/ui/menus/SkirmishSettingsInterface.h"
#include "game/ui/menus/SkirmishSettingsTarget.h"
#include "game/ui/menus/SkirmishTeamsInterface.h"
#include "game/ui/menus/SkirmishTeamsTarget.h"
#include "game/ui/menus/PauseMenuInterface.h"
#include "game/ui/menus/StatsMenuInterface.h"
#include "game/ui/menus/ViewPortInterface.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/os/sdl/SdlWindow.h"
#include "platform/script/Console.h"
#include "platform/uikit/Kit.h"
#include "tools/vorsk-view/ViewerUI.h"

namespace vorsk_view {

namespace {

// Load advances the movies by this much before the first Draw, in steps of a thirtieth of a
// second, so that a single captured frame shows a screen at rest.
constexpr float kSettleSeconds = 1.0f;
constexpr float kSettleStep = 1.0f / 30.0f;
// HasScreen accepts these names and ScreenNames lists them. A new one also needs its own branch in
// Load: with an entry here alone, the scene would show just the background.
constexpr const char* kScreens[] = {"main-menu", "confirm", "eula", "basic-text", "skirmish-settings",
                                     "create-game", "teams", "results", "stats", "text-entry", "options", "credits",
                                     "replay-list", "manual", "pause", "viewport", "wait-bar", "profile",
                                     "active-games", "lobby", "message", "map",
                                     "leaderboards"};
// The path inside the memory file system. The script handler in Load returns the same path with
// "memory:" in front, so the two have to change together.
constexpr const char* kTermsFile = "vorsk/eula.txt";
constexpr const char* kTerms =
    "These terms cover playing Vorsk online on a game server.\n\n"
    "1. Play fair: do not use programs that play for you or read what your opponent sees.\n"
    "2. Be civil in the names you choose and in the matches you share.\n"
    "3. The server keeps your matches, your record and your friends list so that you can "
    "play across days; it keeps no password.\n"
    "4. Replays of your matches may be watched by other players.\n\n"
    "Accept to play online, or decline to go back.";

// Each line is flushed at once, so that a program reading the output through a pipe sees an action
// when it happens and not when a buffer fills.
void print(bool on, const std::string& line) {
  if (!on) return;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// An input system with only the keyboard a text is typed on.
class KeyboardOnlyInput_c : public qvl::InputSystem_c {
 public:
  // Only the base class's keyboard field is filled in. Load makes this object for the text entry
  // when there is no window input to supply a keyboard.
  KeyboardOnlyInput_c() { m_virtualKeyboard = new qvl::DXVirtualKeyboard_c(); }
};

// Prints a movie's call, then hands it to its screen as the game does.
class PrintingCalls_c : public uikit::ExternalInterfaceHandler {
 public:
  // The next handler is shared and may be null, in which case a call is printed and goes no
  // further.
  explicit PrintingCalls_c(std::shared_ptr<uikit::ExternalInterfaceHandler> next) : m_next(std::move(next)) {}
  void Callback(uikit::Movie& movie, const char* method, const uikit::Value* args, unsigned count) override {
    std::string line = std::string("call ") + method;
    // One call makes one line: the method's name, then each argument's description in order,
    // separated by spaces. The line is complete before the call is passed on, so anything the
    // screen prints in answer comes after it.
    for (unsigned i = 0; i < count; ++i) line += " " + args[i].Describe();
    // The flag is simply true here because Load installs this handler only when printing was asked
    // for.
    print(true, line);
    if (m_next) m_next->Callback(movie, method, args, count);
  }

 private:
  std::shared_ptr<uikit::ExternalInterfaceHandler> m_next;
};

// A page whose items say when they are activated; a text typed for one of
// them is printed when the next frame delivers it.
class FixturePage_c : public MenuPage_c {
 public:
  explicit FixturePage_c(bool print) : MenuPage_c(nullptr), m_print(print) {}
  void OnEnter() override {}
  void OnLeave() override {}
  void Update() override {}
  void OnBack() override { print(m_print, "page back"); }
  // An item that takes text names the string it goes to; a secret one's
  // text is never printed.
  enum Text_e { kNoText, kText, kSecretText };
  // The item's id is the hash of the name, and the callback keeps the name as a bare pointer for
  // later printing. The name must therefore live as long as the page; the callers here pass string
  // literals.
  void Add(const char* name, std::int32_t instance, const char* label, Text_e text = kNoText) {
    AddItem(qvl::hashString(name), instance, label, [this, name, text](std::uint32_t, double value) {
      // The value is cut to a whole number for the line, so activating "OPTIONS" with 0.0 prints
      // "activate OPTIONS 0".
      print(m_print, std::string("activate ") + name + " " + std::to_string(static_cast<int>(value)));
      if (text == kNoText) return;
      // Typed text will land in m_text after this callback has returned, so m_secret has to
      // remember which kind of item asked for it until Typed runs.
      SetTextTarget(&m_text);
      m_secret = text == kSecretText;
    });
  }
  // Draw calls this once a frame. An empty m_text means that nothing has been delivered, and
  // clearing it after printing keeps one text from being printed again on the next frame.
  void Typed() {
    if (m_text.Length() == 0) return;
    // For a secret item just the fact that a text arrived is printed, so a typed password stays
    // out of the output.
    print(m_print, m_secret ? std::string("text (hidden)") : std::string("text ") + m_text.Data());
    m_text = "";
  }

 private:
  bool m_print;
  bool m_secret = false;
  qvl::String_c m_text;
};

// A Wait mode of three waypoints: what the bar asks of it is printed.
class FixtureWaitMode_c : public WaitBarTarget_c {
 public:
  explicit FixtureWaitMode_c(bool print) : m_print(print) {}
  const std::vector<WaitSlot>& getShownSlots() const override { return m_slots; }
  // The list is printed but not stored, so getShownSlots keeps returning the fixed slots. Times 0
  // and 1500 give "wait list 0 1500", or "wait list done 0 1500" when leave is set.
  void applyBarList(const std::vector<WaitSlot>& list, bool leave) override {
    std::string line = leave ? "wait list done" : "wait list";
    for (const WaitSlot& slot : list) line += " " + std::to_string(slot.time);
    print(m_print, line);
  }
  void openWheel() override { print(m_print, "wait wheel"); }
  // The answer is true for every slot id, including one that is not in m_slots.
  bool selectSlot(std::int32_t slotId) override {
    print(m_print, "wait select " + std::to_string(slotId));
    return true;
  }
  void pickSlot(std::int32_t slotId) override { print(m_print, "wait pick " + std::to_string(slotId)); }
  void setBarTime(std::int32_t) override {}
  void addSlot(std::int32_t slotId, std::int32_t ms) override {
    print(m_print, "wait add " + std::to_string(slotId) + " " + std::to_string(ms));
  }
  void removeSlot(std::int32_t slotId) override { print(m_print, "wait remove " + std::to_string(slotId)); }
  // The list is emptied by assignment, so a reference handed out earlier by barHints still names
  // the same object.
  void restartHintTimer() override { m_hints = HintStringList(); }
  HintStringList& barHints() override { return m_hints; }
  void refreshHints() override {}
  bool planFull() const override { return false; }

 private:
  bool m_print;
  // These three slots are never changed: adding, removing and picking are printed without touching
  // them.
  std::vector<WaitSlot> m_slots = {{0, 0, 0}, {1, 1500, 0}, {2, 3200, 0}};
  HintStringList m_hints;
};

// A skirmish's settings page: each step changes its settings and is
// printed.
class FixtureSettingsPage_c : public FixturePage_c, public SkirmishSettingsTarget_c {
 public:
  // The starting values are fixed so that the screen looks the same on each run. The step methods
  // below change these settings in place, and the screen gets them by reference through
  // GetSettings.
  explicit FixtureSettingsPage_c(bool print) : FixturePage_c(print), m_print(print) {
    m_settings.randomFlags = 0;
    m_settings.theme = 1;
    m_settings.options.cycles = 15;
  }
  MatchSettings& GetSettings() override { return m_settings; }
  // Both getters return the same object, so a step also changes what counts as the settings on
  // entry.
  MatchSettings& GetEntrySettings() override { return m_settings; }
  bool IsArena() const override { return false; }
  void StepTheme(std::int32_t step) override {
    // Wraps over six themes in both directions. The inner % can be negative in C++, so 6 is added
    // before the second one: from theme 0 a step of -1 gives -1, then 5, then 5.
    m_settings.theme = ((m_settings.theme + step) % 6 + 6) % 6;
    Note("theme", step);
  }
  void StepAIDifficulty(std::int32_t step) override {
    // The same wrap over three values: from 0 a step of -1 gives 2, and from 2 a step of 1 gives
    // 0.
    m_settings.options.aiDifficulty = ((m_settings.options.aiDifficulty + step) % 3 + 3) % 3;
    Note("difficulty", step);
  }
  void StepAIStyle(std::int32_t step) override {
    // The same wrap over four values: from 3 a step of 1 gives 0.
    m_settings.options.aiStyle = ((m_settings.options.aiStyle + step) % 4 + 4) % 4;
    Note("style", step);
  }
  void StepBaseSpawning(std::int32_t step) override {
    // There are two values, so a step in either direction switches to the other one; this relies
    // on spawnType being 0 or 1.
    m_settings.options.spawnType = 1 - m_settings.options.spawnType;
    Note("spawning", step);
  }
  void StepVisibility(std::int32_t step) override {
    // Also a plain switch, where the sign of the step makes no difference to the setting.
    m_settings.options.darkMode = !m_settings.options.darkMode;
    Note("visibility", step);
  }
  void StepCycles(std::int32_t step) override {
    // Cycles move by five and stop at the ends instead of wrapping: from 15 a step of 1 gives 20,
    // and another leaves 20. Going down, they stop at 5.
    m_settings.options.cycles = std::clamp(m_settings.options.cycles + 5 * step, 5, 20);
    Note("cycles", step);
  }
  void Accept() override { print(m_print, "accept"); }

 private:
  // The printed number is the step asked for, not the value reached, so a step that the cycles'
  // limit swallows still leaves a line.
  void Note(const char* what, std::int32_t step) {
    print(m_print, std::string("step ") + what + " " + std::to_string(step));
  }
  // FixturePage_c keeps its own flag private, so this class holds a second copy for its own lines.
  // The other derived pages that print do the same.
  bool m_print;
  MatchSettings m_settings;
};

// A skirmish's create page: two squads and its four buttons' items.
class FixtureCreatePage_c : public FixturePage_c, public MatchSettingsHolder_c {
 public:
  explicit FixtureCreatePage_c(bool print) : FixturePage_c(print) {
    m_settings.randomFlags = 0;
    m_settings.theme = 2;
    m_settings.selection2 = 4;
    // Each call gives a kind and its count. Both squads come to four: 2 + 1 + 1 over kinds 0, 1
    // and 2 here, and 2 + 1 + 1 over kinds 1, 3 and 4 for the second.
    m_settings.squad1.set(0, 2);
    m_settings.squad1.set(1, 1);
    m_settings.squad1.set(2, 1);
    m_settings.squad2.set(1, 2);
    m_settings.squad2.set(3, 1);
    m_settings.squad2.set(4, 1);
    Add("Launch", 0, "Launch");
    Add("MapCreation", 0, "Map Creation");
    Add("TeamSettings", 0, "Team Settings");
    Add("MatchSettings", 0, "Match Settings");
  }
  MatchSettings& GetSettings() override { return m_settings; }

 private:
  MatchSettings m_settings;
};

// A skirmish's teams page: each count change is applied and printed.
class FixtureTeamsPage_c : public FixturePage_c, public SkirmishTeamsTarget_c {
 public:
  explicit FixtureTeamsPage_c(bool print) : FixturePage_c(print), m_print(print) {
    m_settings.randomFlags = 0;
    // Both squads hold three, in different kinds, so that copying team 1 to team 2 makes a visible
    // difference.
    m_settings.squad1.set(0, 2);
    m_settings.squad1.set(2, 1);
    m_settings.squad2.set(1, 1);
    m_settings.squad2.set(3, 2);
  }
  MatchSettings& GetSettings() override { return m_settings; }
  // The preset is fixed: StepSquadPreset prints the step and this answer stays the same.
  std::int32_t GetSquadPreset() const override { return 10; }
  void ChangeSquadCount(std::int32_t team, std::int32_t kind, std::int32_t delta) override {
    // Team 1 means squad1, and any other number means squad2.
    SquadCounts& squad = team == 1 ? m_settings.squad1 : m_settings.squad2;
    // The new count is the old one plus delta. At the start, team 1, kind 2 and delta 1 raise that
    // count from 1 to 2 and print "count 1 2 1".
    squad.set(kind, squad.get(kind) + delta);
    print(m_print, "count " + std::to_string(team) + " " + std::to_string(kind) + " " +
                       std::to_string(delta));
  }
  void StepSquadPreset(std::int32_t step) override { print(m_print, "preset " + std::to_string(step)); }
  void CopyTeam1ToTeam2() override {
    // Team 2's previous counts are overwritten as a whole, including kinds that team 1 does not
    // have.
    m_settings.squad2 = m_settings.squad1;
    print(m_print, "copy");
  }
  void Accept() override { print(m_print, "accept"); }

 private:
  bool m_print;
  MatchSettings m_settings;
};

// The options page: volumes, switches and two choices; each change is
// printed, then applied as the page applies it.
class FixtureOptionsPage_c : public FixturePage_c, public OptionsTarget_c {
 public:
  explicit FixtureOptionsPage_c(bool print) : FixturePage_c(print), m_print(print) {
    // Sliders hold a fraction from 0 to 1 and switches hold 0 or 1. The two items of kind 3 carry
    // the texts of their choices in the label, after the key and set off by colons.
    Option(0xA524CFD1u, "STR_OPTION_MENU_MUSIC_VOLUME", FrontEndPageItem::kSlider, 0.8f);
    Option(0xE4FDA918u, "STR_OPTION_INGAME_MUSIC_VOLUME", FrontEndPageItem::kSlider, 0.6f);
    Option(0xA5B13970u, "STR_OPTION_SFX_VOLUME", FrontEndPageItem::kSlider, 1.0f);
    Option(0x72B4D0BEu, "STR_OPTION_UNIT_MARKERS", FrontEndPageItem::kSwitch, 1.0f);
    Option(0x2304C790u, "STR_OPTION_HINTS_BAR", FrontEndPageItem::kSwitch, 1.0f);
    Option(0x9341662Cu, "STR_PAD_HINTS", FrontEndPageItem::kSwitch, 0.0f);
    Option(0x424E82EAu, "STR_OPTION_GAME_RES:1280 x 720 60 Hz:1920 x 1080 60 Hz", 3, 1.0f);
    Option(0x34A78E9Fu, "STR_OPTION_FULLSCREEN", FrontEndPageItem::kSwitch, 0.0f);
    Option(0xDE7D359Au, "STR_OPTIONS_LANG:English", 3, 0.0f);
  }
  void ChangeOption(std::uint32_t id, std::int32_t instance, std::int32_t step) override {
    FrontEndPageItem* item = FindItem(id, instance, true);
    // An id and instance that match no item are ignored, and no line is printed for them.
    if (!item) return;
    print(m_print, "change " + std::to_string(id) + " " + std::to_string(step));
    // What step means depends on the kind. A slider moves by hundredths within 0 to 1, so 0.6 with
    // a step of 5 becomes 0.65. A switch flips whatever the step is. For other kinds, step is
    // itself the new value, so 0 on the resolution item replaces its 1 with 0.
    if (item->kind == FrontEndPageItem::kSlider)
      item->value = std::clamp(item->value + static_cast<float>(step) * 0.01f, 0.0f, 1.0f);
    else if (item->kind == FrontEndPageItem::kSwitch)
      item->value = item->value == 1.0f ? 0.0f : 1.0f;
    else
      item->value = static_cast<float>(step);
  }

 private:
  // The base call makes a plain text item; its kind and value are then set through the returned
  // pointer, which is what turns it into a slider, a switch or a choice.
  void Option(std::uint32_t id, const char* label, std::int32_t kind, float value) {
    FrontEndPageItem* item = AddTextItem(id, 0, label);
    item->kind = kind;
    item->value = value;
  }
  bool m_print;
};

// The replay page of all matches: it delivers at once the page of a fixed
// list of twelve that is asked for, and prints what the player does.
class FixtureReplayPage_c : public FixturePage_c, public ReplayListTarget_c {
 public:
  explicit FixtureReplayPage_c(bool print) : FixturePage_c(print), m_print(print) {
    const char* names[] = {"Halvane", "Orsk", "Tamsin", "Quill", "Mara", "Dubek"};
    // Everything is derived from the index, so the twelve matches are the same on each run. The
    // second player sits two names further on, which keeps anyone from playing themselves: entry 5
    // is Dubek against Orsk.
    for (int i = 0; i < 12; ++i) {
      ReplayEntry_s entry;
      entry.playerA = names[i % 6];
      entry.levelA = 3 + i;
      entry.playerB = names[(i + 2) % 6];
      entry.levelB = 12 - i / 2;
      // Winner runs through 1, 2 and 3 and the game type through 0 to 4, so the list shows a
      // spread of results and modes.
      entry.winner = 1 + i % 3;
      entry.gameType = i % 5;
      entry.visible = true;
      // A time ahead of the clock reads "0 minutes", the same on every run.
      entry.timePlayed = std::numeric_limits<std::int64_t>::max();
      // Entries 0, 4 and 8 are favourites.
      entry.favourite = i % 4 == 0;
      // The letter and the number both follow the index, so codes are unique: the first is "QXA10"
      // and the last "QXL21".
      entry.code = std::string("QX") + static_cast<char>('A' + i) + std::to_string(10 + i);
      m_entries.push_back(entry);
    }
  }
  std::int32_t GetChannel() const override { return kAllMatches; }
  std::int32_t GetGameModeFilter() const override { return -1; }
  std::string GetSortText() const override { return "Newest first"; }
  void SetDataCallback(DataCallback_t callback) override { m_deliver = std::move(callback); }
  // The answer is delivered inside this call, so the screen's callback runs before the request
  // returns. Without a callback, or with a negative start, the request is just printed.
  void RequestEntries(std::int32_t first, std::int32_t count) override {
    print(m_print, "request " + std::to_string(first) + " " + std::to_string(count));
    if (!m_deliver || first < 0) return;
    std::vector<ReplayEntry_s> page;
    // The page is cut at the end of the list: a request for 5 from 10 delivers entries 10 and 11.
    // A start past the end delivers an empty page, still with the total of 12.
    for (std::int32_t i = first; i < first + count && i < static_cast<std::int32_t>(m_entries.size()); ++i)
      page.push_back(m_entries[static_cast<std::size_t>(i)]);
    // The count passed on is the one asked for, not the number of entries delivered, which the
    // callback can read from the page itself.
    m_deliver(first, static_cast<std::int32_t>(m_entries.size()), count, page);
  }
  // Searching, watching and marking a favourite are printed and leave the twelve entries as they
  // were made.
  void SetSearchString(const std::string& code) override { print(m_print, "search " + code); }
  std::int32_t GetPendingDownload() const override { return -1; }
  void WatchReplay(const std::string& code) override { print(m_print, "watch " + code); }
  void ToggleFavourite(const std::string& code) override { print(m_print, "favourite " + code); }

 private:
  bool m_print;
  DataCallback_t m_deliver;
  std::vector<ReplayEntry_s> m_entries;
};

// The manual page on its combat page; each step is printed.
class FixtureManualPage_c : public FixturePage_c, public ManualTarget_c {
 public:
  explicit FixtureManualPage_c(bool print) : FixturePage_c(print), m_print(print) {}
  std::int32_t GetSection() const override { return m_section; }
  void StepSection(std::int32_t step) override {
    // Wraps over six sections in both directions: from the starting section 2 a step of -3 gives
    // -1, then 5, then 5.
    m_section = ((m_section + step) % 6 + 6) % 6;
    // The line names the section reached, not the step taken. The page is then marked dirty
    // because the section is held outside its items.
    print(m_print, "manual " + std::to_string(m_section));
    SetDirty(true);
  }

 private:
  bool m_print;
  std::int32_t m_section = 2;
};

// The active games page over five games in each of their states; what the
// player does is printed.
class FixtureGamesPage_c : public FixturePage_c, public ActiveGamesTarget_c {
 public:
  explicit FixtureGamesPage_c(bool print) : FixturePage_c(print), m_print(print) {
    // The flags are, in order, whether the player has submitted, whether the opponent has and
    // whether the opponent is online. An empty opponent name stands for a seat that nobody has
    // taken.
    const struct {
      const char* type;
      const char* opponent;
      bool ownSubmitted, opponentSubmitted, online;
      std::int32_t turn, arena;
    } games[] = {{"Extermination", "Halvane", false, true, true, 4, 0},
                 {"Secure2", "Orsk", true, false, false, 2, 0},
                 {"Charge", "", false, false, false, 0, 0},
                 {"HostageCamp", "Tamsin", true, true, true, 7, 0},
                 {"Disputed", "Quill", false, false, false, 1, 0}};
    // Ids run from 4101 to 4105 in table order. The game takes the current id and the item added
    // at the end of the loop body takes the same one before it is raised, so each row's instance
    // is its game's id.
    std::int32_t id = 4101;
    for (const auto& g : games) {
      MPGameRecord game;
      game.mGameId = id;
      game.mGameType = g.type;
      game.mTurn = g.turn;
      game.mTurnLimit = 10;
      game.mArena = g.arena;
      game.mPlayers[0].mPlayerKey = "00000000000000A1";
      game.mPlayers[0].mTurnSubmitted = g.ownSubmitted;
      game.mPlayers[0].mTeamValue = 1;
      // This tests the first character of the name: with an empty one the second player's key
      // becomes "Open", as for the "Charge" game.
      game.mPlayers[1].mPlayerKey = *g.opponent ? "00000000000000B2" : "Open";
      game.mPlayers[1].mDisplayName = g.opponent;
      game.mPlayers[1].mTurnSubmitted = g.opponentSubmitted;
      game.mPlayers[1].mTeamValue = 2;
      game.mPlayers[1].mOnline = g.online;
      // A time ahead of the clock reads "0 minutes", the same on every run.
      game.mLastActivity = std::numeric_limits<std::int64_t>::max();
      m_list.AddGame(game);
      AddTextItem(0x91AF3276u, id++, "");
    }
    // This extra item has instance 4102, so it belongs to the second game, the one against Orsk.
    AddTextItem(0x9B9EFB7Eu, 4102, "");
  }
  // The pointer is to the page's own list, so it is good only as long as the page lives.
  const MPGameList_c* GetGameList() const override { return &m_list; }
  bool IsLoginValid() const override { return true; }
  // The list never changes, so rebuilding comes down to marking the page dirty.
  void Rebuild() override { SetDirty(true); }
  void RequestActiveGames() override { print(m_print, "request active games"); }
  void OpenGame(std::int32_t id) override { print(m_print, "open " + std::to_string(id)); }
  void ConfirmGiveUp(std::int32_t id) override { print(m_print, "give up " + std::to_string(id)); }
  void ViewOpponentProfile(std::int32_t id) override { print(m_print, "profile " + std::to_string(id)); }

 private:
  bool m_print;
  MPGameList_c m_list;
};

// The open-games page with six games waiting, delivered at once as asked
// for; what the player does is printed.
class FixtureLobbyPage_c : public FixturePage_c, public OpenGamesTarget_c {
 public:
  // Six games are derived from the index, with ids 5201 to 5206, and each varies something a row
  // can show.
  explicit FixtureLobbyPage_c(bool print) : FixturePage_c(print), m_print(print) {
    const char* hosts[] = {"Halvane", "Orsk", "Tamsin", "Quill", "Mara", "Dubek"};
    const char* types[] = {"Extermination", "Secure2", "Disputed", "HostageCamp", "Charge", "Extermination"};
    for (int i = 0; i < 6; ++i) {
      MPGameRecord game;
      game.mGameId = 5201 + i;
      game.mGameType = types[i];
      // The turn limit runs through 5, 10 and 15, twice over the six games.
      game.mTurnLimit = 5 + 5 * (i % 3);
      game.mVisibility = i % 2;
      game.mPlayers[0].mDisplayName = hosts[i];
      game.mPlayers[0].mExtra1 = 4 + i;
      // The values are 5, 25, 0, 65, 85 and 105: the third game is set to zero on purpose, to show
      // a row without a figure.
      game.mPlayers[0].mExtra2 = i == 2 ? 0 : 20 * i + 5;
      // The fifth host is offline and the second is the only one with the extra flag, so that both
      // cases appear in the list.
      game.mPlayers[0].mOnline = i != 4;
      game.mPlayers[0].mExtraFlag = i == 1;
      game.mPlayers[0].mTeamValue = 1;
      game.mPlayers[1].mPlayerKey = "Open";
      game.mPlayers[1].mTeamValue = 2;
      // A time ahead of the clock reads "0 minutes", the same on every run.
      game.mLastActivity = std::numeric_limits<std::int64_t>::max();
      m_games.push_back(game);
    }
    // The labels are empty: these items are there so that stepping either filter up or down finds
    // something to activate and prints its name.
    for (const char* item : {"GameType+", "GameType-", "FriendsOnly+", "FriendsOnly-"}) Add(item, 0, "");
  }
  void SetRowsCallback(RowsCallback_t callback) override { m_rows = std::move(callback); }
  void SetHideMessageCallback(HideMessageCallback_t) override {}
  // The range excludes last, unlike the replay page's request, which takes a count. Asking for 4
  // to 10 delivers games 4 and 5, the end 6 and the total 6.
  void RequestRows(std::int32_t first, std::int32_t last) override {
    print(m_print, "rows " + std::to_string(first) + " " + std::to_string(last));
    const std::int32_t end = std::min(last, static_cast<std::int32_t>(m_games.size()));
    // With first no greater than end, the two iterators below form a valid range. A start of 6
    // still delivers an empty list, while 8 delivers nothing.
    if (!m_rows || first < 0 || first > end) return;
    m_rows(first, end, static_cast<std::int32_t>(m_games.size()),
           std::vector<MPGameRecord>(m_games.begin() + first, m_games.begin() + end));
  }
  void AcceptGame(std::int32_t id) override { print(m_print, "accept " + std::to_string(id)); }
  void ShowGameDetails(std::int32_t id) override { print(m_print, "details " + std::to_string(id)); }
  void CancelAccept() override { print(m_print, "cancel"); }
  void ClearList() override { print(m_print, "clear"); }
  // The options keep their default values, and the two answers below say that any game type and
  // any dark mode will do.
  const MatchGameOptions& GetOptions() const override { return m_options; }
  bool IsAnyGameType() const override { return true; }
  bool IsAnyDarkMode() const override { return true; }
  std::int32_t GetLocalRank() const override { return 45; }

 private:
  bool m_print;
  RowsCallback_t m_rows;
  MatchGameOptions m_options;
  std::vector<MPGameRecord> m_games;
};

// The map page of an extermination on a wide map; each step is printed.
class FixtureMapPage_c : public FixturePage_c, public SkirmishMapTarget_c {
 public:
  // The level values are fixed and the methods below only print, so the screen goes on showing
  // these settings however often it is stepped.
  explicit FixtureMapPage_c(bool print) : FixturePage_c(print), m_print(print) {
    m_settings.randomFlags = 0;
    m_settings.options.gameMode = MatchSettings::kExtermination;
    LevelGenSettings& level = m_settings.levelGen;
    level.levelWidth = 1400;
    level.levelHeight = 900;
    level.roomSizePercentage = 50;
    level.deteriorationPercentage = 95;
    level.numberOfRoomsPercentage = 100;
    level.numberOfDoorsPercentage = 10;
    level.numberOfWindowsPercentage = 50;
    level.coverPercentage = 100;
  }
  MatchSettings& GetSettings() override { return m_settings; }
  std::int32_t GetMapPreset() const override { return 10; }
  bool IsBusy() const override { return false; }
  // The option and the step are printed without changing m_settings, where the settings page
  // applies its steps.
  void StepOption(int option, std::int32_t step) override {
    print(m_print, "option " + std::to_string(option) + " " + std::to_string(step));
  }
  void StepMapPreset(std::int32_t step) override { print(m_print, "preset " + std::to_string(step)); }
  void NewSeed() override { print(m_print, "new seed"); }
  void LoadMapSlot(int slot) override { print(m_print, "load " + std::to_string(slot)); }
  // No slot is written: the number and the name are printed, and a later load of the slot is
  // printed as well.
  void SaveMapSlot(int slot, const std::string& name) override {
    print(m_print, "save " + std::to_string(slot) + " " + name);
  }
  void Accept() override { print(m_print, "accept"); }

 private:
  bool m_print;
  MatchSettings m_settings;
};

// The rankings page of everyone's all-time board, with the player tenth:
// it delivers at once the page asked for of forty players.
class FixtureRankingsPage_c : public FixturePage_c, public LeaderboardsTarget_c {
 public:
  explicit FixtureRankingsPage_c(bool print) : FixturePage_c(print), m_print(print) {
    const char* names[] = {"Halvane", "Orsk", "Tamsin", "Quill", "Mara", "Dubek", "Ilse", "Korrin"};
    // Everything follows from the index, so the board is the same on each run and scores fall from
    // 4000 to 490 in steps of 90.
    for (int i = 0; i < 40; ++i) {
      LeaderboardEntry_s entry;
      // Ranks are texts, "1" to "39"; the last entry has "0" instead of "40", so that the list
      // also holds an entry with that rank.
      entry.rank = i == 39 ? "0" : std::to_string(i + 1);
      entry.score = 4000 - 90 * i;
      // From the ninth entry on, names repeat with a number after them: index 8 gives "Halvane 2"
      // and index 39 "Korrin 5". Index 9 is the player.
      entry.name = i == 9 ? "You" : names[i % 8] + std::string(i >= 8 ? " " + std::to_string(i / 8 + 1) : "");
      entry.level = 30 - i / 2;
      entry.wins = 80 - i;
      entry.draws = i % 7;
      entry.losses = 10 + i;
      // The player's entry has flag 1. Of the others, every fifth from index 2 on has flag 2, and
      // the rest have 0.
      entry.flags = i == 9 ? 1 : i % 5 == 2 ? 2 : 0;
      m_entries.push_back(entry);
    }
  }
  void SetEntriesCallback(EntriesCallback_t callback) override { m_deliver = std::move(callback); }
  // The range excludes end, but the callback is told a count: 30 to 50 is cut at 40 and delivered
  // as start 30, count 10, total 40. A start beyond the last entry delivers nothing.
  void RequestRange(std::int32_t first, std::int32_t end) override {
    print(m_print, "range " + std::to_string(first) + " " + std::to_string(end));
    const std::int32_t last = std::min(end, static_cast<std::int32_t>(m_entries.size()));
    if (!m_deliver || first < 0 || first > last) return;
    m_deliver(first, last - first, static_cast<std::int32_t>(m_entries.size()),
              std::vector<LeaderboardEntry_s>(m_entries.begin() + first, m_entries.begin() + last));
  }
  std::int32_t GetLeaderboardType() const override { return 0; }
  std::int32_t GetView() const override { return 3; }
  // This has to agree with the constructor, where index 9 has the rank "10", the name "You" and
  // flag 1.
  std::int32_t GetLocalRank(std::int32_t) const override { return 10; }

 private:
  bool m_print;
  EntriesCallback_t m_deliver;
  std::vector<LeaderboardEntry_s> m_entries;
};

}  // namespace

const char* SceneScreens_c::ScreenNames() {
  // The list is joined once, on the first call, and kept for the rest of the run, so the returned
  // pointer stays valid.
  static const std::string names = [] {
    std::string list;
    for (const char* screen : kScreens) list += (list.empty() ? "" : ", ") + std::string(screen);
    return list;
  }();
  return names.c_str();
}

// The match is exact, including case. Load does not report a name it does not know, so a caller
// should ask here first.
bool SceneScreens_c::HasScreen(const std::string& name) {
  for (const char* screen : kScreens) {
    if (name == screen) return true;
  }
  return false;
}

SceneScreens_c::SceneScreens_c(bool printCalls, std::string screen)
    : m_printCalls(printCalls), m_screen(std::move(screen)) {}

// The terms prompt is a shared instance that Make did not create, so it is looked up and closed by
// itself. The handles are released while the UI system still exists, and the event system goes
// before the input system. The fixtures are not reset here: as members they go after this body,
// when the screens that point to them are gone.
SceneScreens_c::~SceneScreens_c() {
  if (MPEulaInterface_c* prompt = MPEulaInterface_c::Find()) prompt->Close(false);
  if (m_ui) {
    for (std::uint32_t handle : m_handles) m_ui->ReleaseHandle(handle);
  }
  destroyInterfaceLayerManager();
  delete m_ui;
  m_events.reset();
  delete m_input;
  m_keyboardOnly.reset();
  m_texts.reset();
}

void SceneScreens_c::UseWindow(os::SdlWindow* window) { m_window = window; }

// Creates a screen by its registered name, loads its movie and puts it in a layer. The UI system
// has to be running.
template <typename T>
T* SceneScreens_c::Make(const char* name, int layer) {
  T* screen = nullptr;
  const std::uint32_t handle = m_ui->CreateInterface(name, &screen);
  // The handle is kept before loading is tried, so the destructor also releases a screen whose
  // movie did not load.
  m_handles.push_back(handle);
  // A screen that fails to load is still returned, without a layer, so callers can go on to bind a
  // page to it. A negative layer such as -11 keeps its bits in the unsigned cast below.
  if (!screen->Load(nullptr)) return screen;
  getInterfaceLayerManager()->SetLayer(handle, static_cast<std::uint32_t>(layer));
  return screen;
}

bool SceneScreens_c::Load(std::string& error) {
  // The screens' texts, in English.
  if (!qvl::Localisation_c::GetInstance()) {
    // The texts are made here only if no others exist. In that case m_texts owns them and the
    // destructor frees them; otherwise it stays empty and the existing ones are left alone.
    m_texts.reset(qvl::Localisation_c::Create());
    m_texts->SetBasePath("Language");
    if (!m_texts->Init(qvl::LANGUAGE_EN_GB) || !m_texts->AddTable("ui")) {
      error = "the English texts cannot be read";
      return false;
    }
  }
  // This stays null without printing, and startViewerUI then gets no handler from the scene. With
  // printing, the usual handler is wrapped, so the screens receive their calls as before.
  std::shared_ptr<uikit::ExternalInterfaceHandler> calls;
  if (m_printCalls)
    calls = std::make_shared<PrintingCalls_c>(std::make_shared<qvl::QVLGFx_ExternalInterfaceHandler_c>());
  // The result is stored before the error is looked at, so the destructor can delete it either
  // way. The text alone tells failure, so error must come in empty.
  m_ui = startViewerUI(m_registry, std::move(calls), error);
  if (!error.empty()) return false;
  SDL_Window* window = m_window ? m_window->GetSdlWindow() : nullptr;
  // Without a window, or with a hidden one, no input is read: m_input and m_events stay null, and
  // the later uses check for that.
  if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) == 0) {
    m_input = qvl::DXInputSystem_c::Create(new input::SdlInput(window));
    // The keys reach the screens as events of the input levels.
    m_events.reset(qvl::InputInterfaceSystem_c::Create());
  }

  // The background is made for every screen name and before the screen itself.
  Make<CommonBGInterface>(CommonBGInterface::kInterfaceName, -11);
  // "confirm" also brings up the main menu, and does so first: the dialog's callback is tied to
  // the page that ShowMainMenu leaves in m_page.
  if (m_screen == "main-menu" || m_screen == "confirm") ShowMainMenu();
  if (m_screen == "confirm") ShowConfirm();
  if (m_screen == "basic-text") ShowBasicText();
  if (m_screen == "skirmish-settings") ShowSkirmishSettings();
  if (m_screen == "create-game") ShowCreateGame();
  if (m_screen == "teams") ShowTeams();
  if (m_screen == "results") ShowResults();
  if (m_screen == "stats") ShowStats();
  if (m_screen == "options") ShowOptions();
  if (m_screen == "replay-list") ShowReplayList();
  if (m_screen == "manual") ShowManual();
  if (m_screen == "pause") ShowPause();
  if (m_screen == "viewport") Make<ViewPortInterface_c>(ViewPortInterface_c::kInterfaceName, 1024);
  if (m_screen == "wait-bar") ShowWaitBar();
  if (m_screen == "profile") ShowProfile();
  if (m_screen == "active-games") ShowActiveGames();
  if (m_screen == "lobby") ShowLobby();
  if (m_screen == "map") ShowMap();
  if (m_screen == "leaderboards") {
    auto page = std::make_unique<FixtureRankingsPage_c>(m_printCalls);
    auto* screen = Make<MultiplayerLeaderboardsInterface>(MultiplayerLeaderboardsInterface::kInterfaceName, 1026);
    // The screen gets a plain pointer while the local still owns the page. Moving the owner into
    // m_page afterwards leaves the page at the same address, so the pointer stays good.
    screen->BindPage(0xA01114C0u, page.get());
    screen->OnActivated();
    m_page = std::move(page);
  }
  if (m_screen == "message") {
    auto page = std::make_unique<FixturePage_c>(m_printCalls);
    auto* screen = Make<MultiplayerMessageInterface>(MultiplayerMessageInterface::kInterfaceName, 1025);
    screen->BindPage(MultiplayerMessageInterface::kMessagePage, page.get());
    screen->OnActivated();
    m_page = std::move(page);
  }
  if (m_screen == "credits") {
    auto page = std::make_unique<FixturePage_c>(m_printCalls);
    auto* screen = Make<CreditsInterface>(CreditsInterface::kInterfaceName, 1026);
    screen->BindPage(0xB925A854u, page.get());
    m_page = std::move(page);
  }
  if (m_screen == "text-entry") {
    // Without a window's keys the entry still has its keyboard, which
    // nothing types on.
    if (!m_input) m_keyboardOnly = std::make_unique<KeyboardOnlyInput_c>();
    ShowTextEntry();
  }
  if (m_screen == "eula") {
    // The prompt finds its terms through a script function that returns a file name. The text is
    // therefore written to a file in memory first, and a script handler is added that names that
    // file.
    qvl::FileSystem_c* memory = qvl::MountManager_c::Create()->GetMountedFileSystem("memory:");
    memory->CreateDirectoryTree("vorsk");
    std::unique_ptr<qvl::Stream_c> file(memory->OpenWrite(kTermsFile, false, 0));
    // The length leaves out the closing zero, so the file holds just the text. If the file cannot
    // be opened for writing, this step is skipped.
    if (file) file->Write(kTerms, static_cast<std::int32_t>(std::string(kTerms).size()));
    // The stream is closed before the prompt opens the same file, so that the whole text is there
    // to read.
    file.reset();
    Con::addScriptHandler(nullptr, "getClientEulaFilename",
                          [](SimObject*, int, const char**) { return std::string("memory:vorsk/eula.txt"); });
    MPEulaInterface_c::GetInstance()->Open(nullptr);
  }
  // The menus take input in the front end's group (1); a dialog and the terms
  // in group 0, as the dialog manager and the prompt set it.
  if (m_events && m_screen != "text-entry")
    m_events->activeLevel = m_screen == "confirm" || m_screen == "eula" ? 0 : 1;
  // Only the UI system is advanced here, for about thirty updates; input starts with the first
  // Draw.
  for (float t = 0; t < kSettleSeconds; t += kSettleStep) m_ui->Update(kSettleStep);
  return true;
}

// The other page screens follow the same order: fill the page, make the screen, bind the page,
// activate where the screen needs it, and last move the page into m_page, which replaces any
// earlier one.
void SceneScreens_c::ShowMainMenu() {
  auto page = std::make_unique<FixturePage_c>(m_printCalls);
  page->Add("CAMPAIGN", 0, "Campaign");
  page->Add("SKIRMISH", 0, "Skirmish");
  page->Add("MULTIPLAYER", 0, "Multiplayer");
  page->Add("OPTIONS", 0, "Options");
  page->Add("EXTRAS", 0, "Extras");
  page->Add("QUIT", 0, "Quit");
  auto* menu = Make<ListMenuInterface>(ListMenuInterface::kInterfaceName, 1025);
  menu->BindPage(HJMenuInterface::kMainMenuPage, page.get());
  menu->OnActivated();
  m_page = std::move(page);
}

void SceneScreens_c::ShowConfirm() {
  auto* dialog = Make<QVLConfirmDialogInterface_c>("QVLConfirmDialogInterface_c", 1014);
  MessageBoxRequest request;
  request.title.literal = "Quit";
  request.message.literal = "Leave the game? Your campaign progress is saved.";
  // Captions and results pair up by index: "Yes" gives 1 and "No" gives 0, the same as the default
  // result.
  request.buttonCount = 2;
  request.captions[0].literal = "Yes";
  request.captions[1].literal = "No";
  request.buttonResults[0] = 1;
  request.buttonResults[1] = 0;
  request.defaultResult = 0;
  // The flag is copied so that the callback holds a plain value and no pointer to the scene.
  const bool printing = m_printCalls;
  // The callback is made with the page's reference list, so m_page must be set by now. "Yes"
  // prints "answer 1", "No" prints "answer 0" and a cancelled box prints "answer cancel".
  dialog->StartBox(request, new MessageBoxCallback(m_page->refList(), [printing](bool cancelled, std::int32_t result) {
                     print(printing, cancelled ? std::string("answer cancel")
                                               : "answer " + std::to_string(result));
                   }));
}

void SceneScreens_c::ShowBasicText() {
  auto page = std::make_unique<FixturePage_c>(m_printCalls);
  // These two items take text. Activating one points the typed text at the page, and Draw prints
  // it once it arrives; the password's text is replaced by "(hidden)".
  page->Add("username", 0, "User name", FixturePage_c::kText);
  page->Add("password", 0, "Password", FixturePage_c::kSecretText);
  page->Add("LOGIN", 0, "Log in");
  page->SetText(1, "Log in to the game server.");
  auto* screen = Make<BasicTextInterface>(BasicTextInterface::kInterfaceName, 1026);
  screen->BindPage(0x12345678u, page.get());
  screen->SetAcceptsInput(true);
  m_page = std::move(page);
}

// The page's items and its settings target are one object, so binding the page is the only link
// that has to be made between screen and data.
void SceneScreens_c::ShowSkirmishSettings() {
  auto page = std::make_unique<FixtureSettingsPage_c>(m_printCalls);
  auto* screen = Make<SkirmishSettingsInterface>(SkirmishSettingsInterface::kInterfaceName, 1025);
  screen->BindPage(0x892ADDDBu, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

void SceneScreens_c::ShowCreateGame() {
  auto page = std::make_unique<FixtureCreatePage_c>(m_printCalls);
  auto* screen = Make<SkirmishCreateGameInterface>(SkirmishCreateGameInterface::kInterfaceName, 1025);
  screen->BindPage(0x060A8DE5u, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

void SceneScreens_c::ShowTeams() {
  auto page = std::make_unique<FixtureTeamsPage_c>(m_printCalls);
  auto* screen = Make<SkirmishTeamsInterface>(SkirmishTeamsInterface::kInterfaceName, 1025);
  screen->BindPage(0xCBF9DD4Cu, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

// The items are added under readable names, which their activation callbacks print, and afterwards
// get the ids that the screen looks for.
void SceneScreens_c::ShowResults() {
  auto page = std::make_unique<FixturePage_c>(m_printCalls);
  page->Add("Mode", 1, "SkirmishMode");
  page->Add("Title", 0, "Victory");
  page->Add("TotalScore", 0, "1240");
  page->Add("PlayerModifier", 0, "+18");
  page->Add("Line0", 0, "Units lost: 1 of 6");
  page->Add("Line1", 0, "Enemies removed: 6");
  page->Add("Line2", 0, "Turns: 7");
  page->Add("Button0", 0, "Continue");
  page->Add("Button1", 1, "Play Again");
  // The results page's item ids, which the screen knows by hash.
  const std::uint32_t ids[] = {0x5742F8D4u, 0x88772C8Du, 0x5565B1DEu, 0xF5617246u, 0x4D3A6D9Cu,
                               0x4D3A6D9Du, 0x4D3A6D9Eu, InGameResults::kButtonItem, InGameResults::kButtonItem};
  std::size_t i = 0;
  // Ids are given out by position, so the nine items above and the nine ids must stay in the same
  // order and number. Both buttons get the same id and are told apart by their instances, 0 and 1.
  for (const auto& item : page->GetItems()) item->id = ids[i++];
  auto* screen = Make<InGameResults>(InGameResults::kInterfaceName, 1027);
  screen->BindPage(0x4B35A405u, page.get());
  screen->SetAcceptsInput(true);
  m_page = std::move(page);
}

void SceneScreens_c::ShowStats() {
  // The statistics page's sections: a header with its title's id, then the
  // names and values of its lines, and one header at the end.
  struct Line_s {
    const char* name;
    const char* value;
  };
  const struct {
    std::uint32_t title;
    std::vector<Line_s> lines;
  } sections[] = {
      {0xDB12B2CDu, {{"Campaign complete", "63%"}}},
      {0x61EB87C6u,
       {{"Matches played", "42"}, {"Matches played (Elimination)", "17"}, {"Matches played (Secure)", "9"},
        {"Matches played (Hostage)", "6"}, {"Matches played (Charge)", "5"}, {"Matches played (Arena)", "5"},
        {"Matches won", "27"}, {"Matches won (Elimination)", "12"}, {"Favourite mode", "Elimination"}}},
      {0x6E50A255u, {{"Longest match", "31 turns"}, {"Shortest win", "4 turns"}, {"Best streak", "6"}}},
      {0xB652FAFEu,
       {{"Enemies removed (all classes)", "311"}, {"Removed : lost : survived", "311 : 140 : 96"},
        {"Best class", "Assault"}, {"Enemies removed (Assault)", "102"}, {"Enemies removed (Shotgun)", "77"},
        {"Enemies removed (Sniper)", "64"}, {"Enemies removed (Rocket)", "41"},
        {"Enemies removed (Grenadier)", "27"}, {"Doors breached", "58"}, {"Grenades thrown", "93"}}},
  };
  auto page = std::make_unique<FixturePage_c>(m_printCalls);
  // One counter runs through all sections, and each line takes two numbers: the first line has 0
  // for its name and 1 for its value, and the next section starts at 2. Headers do not use the
  // counter but carry their title's id as instance.
  std::int32_t instance = 0;
  for (const auto& section : sections) {
    page->AddTextItem(StatsMenuInterface::kHeaderItem, static_cast<std::int32_t>(section.title), "");
    for (const Line_s& line : section.lines) {
      page->AddTextItem(StatsMenuInterface::kNameItem, instance++, line.name);
      page->AddTextItem(0xD121A8A5u, instance++, line.value);
    }
  }
  // The closing header has no title, so it takes the counter instead, which stands at 46 after 23
  // lines.
  page->AddTextItem(StatsMenuInterface::kHeaderItem, instance, "");
  auto* screen = Make<StatsMenuInterface>(StatsMenuInterface::kInterfaceName, 1025);
  screen->BindPage(0xA9478B23u, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

// The main menu is put up first, so the entry box appears over a screen and not over the bare
// background.
void SceneScreens_c::ShowTextEntry() {
  ShowMainMenu();
  // A replay's search code, upper-cased as it is typed.
  auto* popup = Make<TextEntryInterface_c>("TextEntryInterface_c", 10);
  TextEntryRequest request;
  request.title = "Find a match by its code";
  request.initialText = "";
  request.maximumLength = 8;
  // The filter gets the whole text and returns what should replace it: "qxa10" becomes "QXA10".
  request.filter = [](const std::string& text) {
    std::string upper = text;
    // The cast to unsigned char matters because std::toupper is undefined for negative values,
    // which a plain char can have for bytes outside ASCII.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
  };
  const bool printing = m_printCalls;
  // The callback tells whether the text was left as it was: a new code prints "entered QXA10",
  // while an untouched one prints "entered unchanged " and the text.
  popup->StartBox(new TextEntryCallback([printing](bool unchanged, const std::string& text) {
                    print(printing, (unchanged ? "entered unchanged " : "entered ") + text);
                  }),
                  request);
}

void SceneScreens_c::ShowOptions() {
  auto page = std::make_unique<FixtureOptionsPage_c>(m_printCalls);
  auto* screen = Make<OptionsInterface>(OptionsInterface::kInterfaceName, 1026);
  screen->BindPage(0xCC909E30u, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

// The page holds its twelve entries from the start, but the screen sees them only through
// requests, which the page answers as soon as they are made.
void SceneScreens_c::ShowReplayList() {
  auto page = std::make_unique<FixtureReplayPage_c>(m_printCalls);
  auto* screen = Make<ReplayListInterface>(ReplayListInterface::kInterfaceName, 1025);
  screen->BindPage(0xD70A5FF9u, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

void SceneScreens_c::ShowManual() {
  auto page = std::make_unique<FixtureManualPage_c>(m_printCalls);
  auto* screen = Make<GameManualInterface>(GameManualInterface::kInterfaceName, 1025);
  screen->BindPage(0x383BFE78u, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

// The labels are text keys and not finished words, unlike the main menu's above.
void SceneScreens_c::ShowPause() {
  auto page = std::make_unique<FixturePage_c>(m_printCalls);
  page->Add("CONTINUE", 0, "STR_CONTINUE");
  page->Add("RESTART", 0, "STR_RESTART_MAP");
  page->Add("NEW_MAP", 0, "STR_RESTART_NEW_MAP");
  page->Add("CUSTOM", 0, "STR_RETURN_TO_CUSTOM");
  page->Add("MENU", 0, "STR_RETURN_TO_MENU");
  page->Add("OPTIONS", 0, "STR_IGP_OPTIONS");
  auto* screen = Make<PauseMenuInterface_c>(PauseMenuInterface_c::kInterfaceName, 1026);
  screen->BindPage(0x3925BF61u, page.get());
  m_page = std::move(page);
}

void SceneScreens_c::ShowWaitBar() {
  // The mode is held in its own member because the bar keeps working with a plain pointer to it.
  // No page is made here, so m_page stays empty.
  m_waitMode = std::make_unique<FixtureWaitMode_c>(m_printCalls);
  auto* bar = Make<WaitBarInterface_c>("QVLWaitBar", 4101);
  bar->SetWaitMode(m_waitMode.get());
  bar->SetState(true, true);
  bar->SetupWaypointList(m_waitMode->getShownSlots(), 1, 23);
}

void SceneScreens_c::ShowProfile() {
  auto page = std::make_unique<FixturePage_c>(m_printCalls);
  // Each pair is an item's id and the text to show in it. The items are told apart by id alone,
  // since every one gets instance 0.
  const std::pair<std::uint32_t, const char*> values[] = {
      {0xFC43F1AFu, "Halvane"}, {0x108C84ECu, "42"},  {0xC3167FA6u, "3"},
      {0x5E4C4CC9u, "17"},      {0xFE7932ACu, "12"},  {0xF63E7CD9u, "318"},
      {0xFD0ECF6Cu, "0"},       {0x3D9C23CDu, "-"},   {0xE62AB430u, "Extermination : Attacker"},
      {0xA0024F77u, "Sniper"}};
  for (const auto& [id, text] : values) page->AddTextItem(id, 0, text);
  auto* screen = Make<MPProfileInterface>(MPProfileInterface::kInterfaceName, 1025);
  screen->BindPage(0x16A42068u, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

void SceneScreens_c::ShowActiveGames() {
  auto page = std::make_unique<FixtureGamesPage_c>(m_printCalls);
  auto* screen = Make<MultiplayerActiveGamesInterface>(MultiplayerActiveGamesInterface::kInterfaceName, 1026);
  screen->BindPage(0xFC0C42F8u, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

// As with the replay list, the rows are not part of the page's items: they come through
// RowsCallback_t when the screen asks for a range.
void SceneScreens_c::ShowLobby() {
  auto page = std::make_unique<FixtureLobbyPage_c>(m_printCalls);
  auto* screen = Make<MultiplayerLobbyInterface>(MultiplayerLobbyInterface::kInterfaceName, 1026);
  screen->BindPage(0x4E889C7Fu, page.get());
  screen->OnActivated();
  m_page = std::move(page);
}

void SceneScreens_c::ShowMap() {
  auto page = std::make_unique<FixtureMapPage_c>(m_printCalls);
  auto* screen = Make<SkirmishMapInterface>(SkirmishMapInterface::kInterfaceName, 1025);
  screen->BindPage(0xDF1B5CE4u, page.get());
  screen->OnActivated();
  // Without a match the render view draws no preview: the checker texture
  // stands in for it.
  constexpr const char* kStandIn = "Textures/Default.dds";
  qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface();
  // The preview is optional: without a resource interface or the texture, the screen is shown
  // without one and Load still succeeds.
  if (qvl::Texture_c* texture = resources ? resources->LoadTexture(kStandIn, false) : nullptr) {
    // The movie is given the texture's path and its size in pixels. The reference that loading
    // returned is given back right after.
    showMapPreview(screen->GetMovie(), kStandIn, texture->GetWidth(), texture->GetHeight());
    texture->Release();
  }
  m_page = std::move(page);
}

// Needs a Load that succeeded, since the UI system is used without a test. The size is ignored.
void SceneScreens_c::Draw(float time, int /*width*/, int /*height*/) {
  // A clock that stands still or runs back gives a step of 0; going from 1.5 to 2.0 gives 0.5.
  const float dt = time > m_lastTime ? time - m_lastTime : 0.0f;
  m_lastTime = time;
  if (m_input) m_input->Update(dt);
  if (m_events) m_events->Update(dt);
  m_ui->Update(dt);
  // This comes after the updates, so that a text delivered in this frame is printed in this frame.
  // The cast gives null when the screen has no page, as for the wait bar.
  if (auto* page = dynamic_cast<FixturePage_c*>(m_page.get())) page->Typed();
  m_ui->DrawFrame();
}

}  // namespace vorsk_view
