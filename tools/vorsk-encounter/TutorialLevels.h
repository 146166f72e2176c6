// The levels of the game's two tutorials, made from the tables in
// TutorialLevels.cpp: small encounters with the trigger zones their steps
// name. The pack's build writes them as "Tutorials/tutorialNN.enc".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The level names ("tutorial01", "tutorial02").
std::vector<std::string> tutorialLevelNames();

// The bytes of the named level; false for an unknown name. Needs the
// simulation and a registered match manager with the squad unit types.
bool makeTutorialLevel(const std::string& name, std::vector<std::uint8_t>& bytes);
