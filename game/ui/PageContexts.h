// The contexts the front end's pages hand each other with a page switch:
// the page to return to, a tagged value, a skirmish's settings, the
// restart byte of an instant skirmish, the campaign mission and the
// tutorial to play.
#pragma once

#include <cstdint>

#include "game/match/MatchSettings.h"
#include "game/ui/PageManager.h"

// The page "back" goes to, by its name hash.
class ReturnPageContext_c : public PageContext_c {
 public:
  explicit ReturnPageContext_c(std::uint32_t page) : returnPage(page) {}
  std::uint32_t returnPage;
};

// A value with a tag saying what it is.
class TaggedValueContext_c : public PageContext_c {
 public:
  TaggedValueContext_c(std::uint32_t tagValue, std::int32_t valueOfTag)
      : tag(tagValue), value(valueOfTag) {}
  std::uint32_t tag;
  std::int32_t value;
};

// The tags of the tagged contexts.
namespace context_tag {
// value: an index into the special skirmish list.
inline constexpr std::uint32_t kSpecialIndex = 0x606CED0Fu;
// the special list shows the arenas.
inline constexpr std::uint32_t kArenaList = 0x646CF3C7u;
// the arena list, value: the entry to select.
inline constexpr std::uint32_t kArenaListSelect = 0xFE839992u;
// value: the page to return to.
inline constexpr std::uint32_t kReturnPage = 0x60D549BAu;
}  // namespace context_tag

// A skirmish's settings: a copy of them, the special skirmish (1-based on
// the way to the match, 0 for none; among the settings pages the entry's
// index, with the special flag), and whether the settings or the map were
// edited.
class MatchSettingsContext_c : public PageContext_c {
 public:
  MatchSettingsContext_c() = default;
  explicit MatchSettingsContext_c(const MatchSettings& from) { settings.copyFrom(from); }
  MatchSettings settings;
  std::int32_t specialIndex = 0;
  bool special = false;
  bool settingsEdited = false;
  bool mapEdited = false;
};

// A skirmish on a generated map, again (restart) or new.
class InstantSkirmishContext_c : public PageContext_c {
 public:
  explicit InstantSkirmishContext_c(bool restartMatch) : restart(restartMatch) {}
  bool restart;
};

// A tutorial to play: its number (1 or 2).
class TutorialContext_c : public PageContext_c {
 public:
  explicit TutorialContext_c(std::int32_t number) : tutorialNumber(number) {}
  std::int32_t tutorialNumber;
};

// A campaign mission to play: its id hash, whether it goes on from the turn
// saved in the middle, and whether it is a replay of a completed mission.
class MissionStartContext_c : public PageContext_c {
 public:
  MissionStartContext_c(std::uint32_t idHash, bool fromSaved, bool replayMission)
      : missionIdHash(idHash), startFromSaved(fromSaved), replay(replayMission) {}
  std::uint32_t missionIdHash;
  bool startFromSaved;
  bool replay;
};
