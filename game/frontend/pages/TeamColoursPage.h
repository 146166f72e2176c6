// TeamColoursPage_c: the two teams' unit colours, edited channel by channel
// (red, green and blue of team 1, then of team 2) by the colours screen,
// kept in the preferences and handed to the match on accepting.
#pragma once

#include <array>
#include <cstdint>

#include "game/ui/MenuPage.h"

class TeamColoursPage_c : public MenuPage_c {
 public:
  static constexpr std::uint32_t kPage = 0xAB9F6CD0u;
  using Colour_t = std::array<float, 4>;

  explicit TeamColoursPage_c(PageManager_c* owner);

  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

  // Channels 0-2: team 1's red, green and blue; 3-5 team 2's. The channel
  // moves by delta / 255 within 0..1; another channel changes nothing.
  void AdjustChannel(std::int32_t channel, std::int32_t delta);
  // Both colours as 0xAARRGGBB: team 1, team 2.
  std::array<std::uint32_t, 2> GetColoursARGB() const;
  // Into the preferences (saved) and the match, then back.
  void Accept();
  // The colours the preferences hold.
  void Revert();
  void ResetToDefaults();

  const Colour_t& GetTeam1Colour() const { return m_team1; }
  const Colour_t& GetTeam2Colour() const { return m_team2; }
  std::uint32_t GetReturnPage() const { return m_returnPage; }

 private:
  Colour_t m_team1;
  Colour_t m_team2;
  std::uint32_t m_returnPage;
};

void registerTeamColoursPage(PageManager_c& frontEnd);
