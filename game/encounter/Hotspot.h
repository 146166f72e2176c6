// Hotspots of a generated level: the rooms the computer opponent's scripts
// plan around, each with the prepared splits of its four phases, and the
// cover points laid out in free rooms.
#pragma once

#include <cstdint>
#include <vector>

#include "game/encounter/PlaneTypes.h"

class Plan;
class Trigger;

struct HotspotRecord {
  std::int32_t number = 0;
  // The first hotspot zone of the number (not owned); null once deleted.
  Trigger* zone = nullptr;
  std::vector<RectF> rects;  // one per hotspot zone of the number
  // The splits of each phase; not owned.
  std::vector<Plan*> activity;
  std::vector<Plan*> deploy;
  std::vector<Plan*> attack;
  std::vector<Plan*> terminal;

  // The list of the phase "ACTIVITY", "DEPLOY", "ATTACK" or "TERMINAL"
  // (any letter case); null for any other text.
  std::vector<Plan*>* phaseList(const char* phase);
};

// A place to take cover at in a room's corner (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right); each may be handed out three times.
struct CoverPoint {
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t uses = 0;
  std::int32_t corner = 0;
};
