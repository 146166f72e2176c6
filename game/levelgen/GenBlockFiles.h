// Generator block files: ordinary encounter files whose walls and zones form
// one block. loadGenBlock turns one into a GenBlock of the level generator;
// saveLevelSubsection cuts a rectangle out of the live map and saves it as one.
#pragma once

#include <string>

class LevelGenerator;
class Encounter;
class WallSet;

// Loads the block file at the path into a new block of the generator, whose
// file encounter the generator keeps. The file is read as a side encounter:
// the match's zones, commands and turn records stay as they are. False, with
// the reason, when the file does not load, has no walls or spans less than
// one unit either way; nothing is added then.
bool loadGenBlock(const char* path, LevelGenerator& generator, std::string* error);

// Saves the walls and zones lying wholly inside the rectangle spanned by the
// two corners, and a "blockZone" zone over it, as an encounter file; false
// when the file could not be written.
bool saveLevelSubsection(float x1, float y1, float x2, float y2, const WallSet& walls,
                         const Encounter& zones, const char* path);
