// ViewPortInterface_c: the one-line screen over the game view. Its text is
// set once, when the movie has loaded; a later change of language leaves
// it as it was.
#pragma once

#include "game/ui/HJMenuInterface.h"

class ViewPortInterface_c : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "ViewportScreen";
  static constexpr const char* kMoviePath = "QVLInterfaces/ViewPort/ViewPort.gfx";
  static constexpr std::uint32_t kTextId = 0xC758E3A1u;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  void OnMovieLoaded() override;
  void SetupInput() override;
};
