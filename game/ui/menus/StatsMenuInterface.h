// StatsMenuInterface: the player's statistics in titled sections of name
// and value lines. The statistics page lists them flat: a header item opens
// each section (and closes the one before), then the names and the values,
// the k-th name pairing with the k-th value; one more header ends the list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/HJMenuInterface.h"

class StatsMenuInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "StatsMenuInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/StatsScreen/StatsScreen.gfx";
  static constexpr std::uint32_t kHeaderItem = 0x2780D950u;
  static constexpr std::uint32_t kNameItem = 0xDA4ECC6Au;

  void SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) override;
  // The match's input stays with the screen while it shows.
  void OnActivated() override;
  void OnDeactivated() override;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }

 private:
  void SendSection();

  bool m_inSection = false;
  std::string m_title;
  std::vector<std::string> m_names;
  std::vector<std::string> m_values;
};
