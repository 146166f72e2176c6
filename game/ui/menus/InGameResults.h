// InGameResults: the results screen at the end of a match, a mission, a
// tutorial or a replay. It reads the outcome from the results page's items,
// fills one of three layouts (career, versus, replay) and sets up to four
// buttons; a button the player presses selects the page's button item with
// its index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/HJMenuInterface.h"

class InGameResults : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "InGameResults";
  static constexpr const char* kMoviePath = "QVLInterfaces/ResultsScreen/ResultsScreen.gfx";
  // The screen key every results page shares.
  static constexpr std::uint32_t kScreenKey = 0xC24A7C46u;
  // The page's button items; the movie's button raises a call of this hash.
  static constexpr std::uint32_t kButtonItem = 0xAAA64F7Du;
  static constexpr int kButtons = 4;

  void SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) override;
  void OnActivated() override;
  void OnDeactivated() override;
  void PlayInterfaceIntro() override;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }

 private:
  void Setup(const std::vector<std::unique_ptr<FrontEndPageItem>>& items);
};
