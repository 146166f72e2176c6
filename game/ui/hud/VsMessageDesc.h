// VsMessageDesc: what a versus overlay shows: up to three lines, the turn
// and its limit for the labels, the buttons, and one row of player icons
// with a label and a score for each side.
#pragma once

#include <vector>

#include "game/ui/LocalisedTextRef.h"

struct PlayerIcon {
  int kind = 0;
  bool outOfPlay = false;
  bool outWithBoxes = false;
  float red = 0, green = 0, blue = 0, alpha = 1;
};

struct PlayerIconRow {
  LocalisedTextRef label;
  int score = -1;
  std::vector<PlayerIcon> icons;
};

struct VsMessageDesc {
  bool hasButtons = false;
  int turn = -1;
  int turnLimit = 0;
  LocalisedTextRef textA, textB, textC;
  LocalisedTextRef mainButton;
  LocalisedTextRef buttons[2];
  PlayerIconRow rows[2];

  // Appends to row 0 or 1; other rows are ignored.
  void AddPlayerIcon(int row, int kind, bool outOfPlay, bool outWithBoxes, float r, float g,
                     float b, float a) {
    if (row < 0 || row > 1) return;
    rows[row].icons.push_back(PlayerIcon{kind, outOfPlay, outWithBoxes, r, g, b, a});
  }
};
