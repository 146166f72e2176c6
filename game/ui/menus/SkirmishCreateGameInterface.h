// SkirmishCreateGameInterface: the summary of the match being set up (its
// settings, its map, its match type, the two squads as unit icons in their
// team colours) with the buttons that launch it or lead to the map, team
// and match settings; each button selects its item of the page.
// SpecialSkirmishCreateGameInterface shows the same movie for a special
// skirmish, summarising its arena's entry instead.
#pragma once

#include <cstdint>

#include "game/ui/HJMenuInterface.h"

class MatchSettingsHolder_c;
struct SquadCounts;

class SkirmishCreateGameInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "SkirmishCreateGameInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/SkirmishCreateGame/SkirmishCreateGame.gfx";
  // The page items the buttons select.
  static constexpr std::uint32_t kLaunchItem = 0xA6C37660u;
  static constexpr std::uint32_t kMapCreationItem = 0xCC8CEB0Au;
  static constexpr std::uint32_t kTeamSettingsItem = 0x79673669u;
  static constexpr std::uint32_t kMatchSettingsItem = 0x3E5DC9D7u;
  static constexpr std::int32_t kIconSet = 7;

  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnActivated() override { SetAcceptsInput(true); }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  MatchSettingsHolder_c* Holder() const;
  // setTeamIcons with the two squads and the match's team colours.
  void SendTeamIcons(const SquadCounts& team1, const SquadCounts& team2);
  void Invoke(const char* method, const uikit::Value* args, unsigned count);
  // The item of the button index, 0 for none.
  virtual std::uint32_t ItemOfButton(std::int64_t index) const;
};

class SpecialSkirmishCreateGameInterface : public SkirmishCreateGameInterface {
 public:
  static constexpr const char* kInterfaceName = "SpecialSkirmishCreateGameInterface";

  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;

 protected:
  std::uint32_t ItemOfButton(std::int64_t index) const override;
};
