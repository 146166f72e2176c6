// IMMessage: an in-game message of a mission: who speaks, the text, and
// what the camera looks at while it shows (zoom type 1 a unit, 2 a zone,
// any other a list of both, by the target's names). Mission_c: the mission
// an in-game message belongs to, as far as its texts need it.
#pragma once

#include <string>

struct IMMessage {
  std::string who;
  std::string text;
  int zoomType = 0;
  std::string zoomTarget;
  bool zoomHoldCamera = false;
  bool displayAllCommands = false;
};

struct Mission_c {
  int turnLimit = 0;
};
