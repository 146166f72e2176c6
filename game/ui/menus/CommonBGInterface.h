// CommonBGInterface: the front end's background, drawn behind the menu
// screens that want it; the screens renderer makes, shows and hides it as
// it does the menu screens. It takes no input.
#pragma once

#include "game/ui/HJMenuInterface.h"

class CommonBGInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "CommonBGInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/FrontEndBackGround/FrontEndBackGround.gfx";

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  void SetupInput() override { SetAcceptsInput(false); }
};
