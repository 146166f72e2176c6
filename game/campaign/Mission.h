// Mission_c: the mission an in-game message belongs to, as far as the
// HUD's message texts need it.
#pragma once

struct Mission_c {
  int turnLimit = 0;
};
