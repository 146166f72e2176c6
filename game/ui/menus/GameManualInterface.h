// GameManualInterface: the game's manual, one of its six pages at a time,
// with the next and previous steps. The manual page holds which page shows;
// the screen gives the movie its title and its name.
#pragma once

#include <cstdint>

#include "game/ui/HJMenuInterface.h"

class GameManualInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "GameManualInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/GameManual/GameManual.gfx";

  GameManualInterface() { m_screenGroup = 2; }
  // Built whenever the page is refreshed, which binding it does too.
  void OnPageRefreshed(std::uint32_t, FrontEndPage_c*) override { Build(); }
  void OnActivated() override { SetAcceptsInput(true); }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;

 private:
  void Build();
};
