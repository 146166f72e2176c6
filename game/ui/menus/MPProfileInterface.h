// MPProfileInterface: a player's online profile, the values the profile
// page keeps as its items: the name, wins, draws, losses, level, rank, two
// more statistics and the favourite mode and side and weapon class. While
// the page waits for the server every value but the name is blank.
#pragma once

#include <memory>
#include <vector>

#include "game/ui/HJMenuInterface.h"

class MPProfileInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "MPProfileInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/MultiplayerProfile/MultiplayerProfile.gfx";
  static constexpr int kValues = 10;

  MPProfileInterface() { m_screenGroup = 2; }

  void SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) override;
  void OnActivated() override { SetAcceptsInput(true); }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
};
