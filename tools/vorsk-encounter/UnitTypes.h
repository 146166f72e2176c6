// The unit types the tool reads and writes files with: the match's five
// squad kinds under the names the game's unit data gives them. A unit record
// has no length, so a file with a unit of any other type cannot be read.
#pragma once

#include <vector>

class PlayerData;

// Registers one unit type per squad kind, which the registered match manager
// lists; the caller deletes them (deleteObject) before the manager goes.
std::vector<PlayerData*> registerSquadUnitTypes();
