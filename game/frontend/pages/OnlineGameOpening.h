// How the online pages take a game's first turn file and open the game:
// the file's header names the game, the game joins the player's list and
// the file becomes its match record; the game is then played from its match
// record on the in-simulation page.
#pragma once

#include <cstdint>

class FrontEndManager_c;
struct MPGameRecord;

// The turn file's header names the game: the record (the header's own when
// null) joins the player's list and the file becomes its match record.
// False for another game's file, an unreadable one, or a game already
// listed; true once the game joined the list.
bool takeFirstTurnFile(FrontEndManager_c& frontEnd, const char* fileName, std::int32_t gameId,
                       const MPGameRecord* record = nullptr);

// Loads the game's match record into the local match file and goes to the
// in-simulation page with it; false when the list has no record of it.
bool openOnlineGame(FrontEndManager_c& frontEnd, std::int32_t gameId);
