// The files of a game as the server handles them: an encounter file starts
// with its uint32 version (little-endian) and, from version 5, its name as
// an 8-bit length and the bytes; a game's match file carries, as that name,
// a header written for its recipient. A turn upload is an encounter file
// with a further name, "MT_TURN\t<game id>", put in front of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gameserver {

// The upload's game id and the encounter file inside it (the further name
// taken out); false for anything else.
bool splitTurnUpload(std::string_view upload, std::int64_t& gameId, std::string& encounter);
// The encounter's name; false when it has none (version 4 or older, or cut
// short).
bool encounterName(std::string_view encounter, std::string& name);
// The encounter with its name replaced; the bytes unchanged when it has
// none or the name is longer than 255 bytes.
std::string withName(std::string_view encounter, const std::string& name);
// A header longer than an encounter's name holds travels as a turn
// archive: the two sides' turns of the last turn played and "Header.txt",
// the header. Loading it collates the turns into the match file.
inline constexpr std::size_t kMaxNameBytes = 255;
std::string turnArchive(std::string_view side1, std::string_view side2, const std::string& header);
// The match header of 29 fields, each followed by a TAB: 0 the game id,
// 1 the recipient's side, 2 and 3 the opponent's key and online id, 5 the
// turn, 7 the game type, 9 the no-alerts flag, 27 the arena.
std::string matchHeader(std::int64_t gameId, int side, const std::string& opponent, int turn,
                        const std::string& type);
// The next turn's match file from the two sides' turns, by the game's own
// merge; false with the reason in error.
bool collateTurns(const std::string& side1, const std::string& side2, const std::string& name,
                  std::string& merged, std::string& error);
// Sets up what the game's encounter reader needs (once per process).
void initialiseSimulation();

}  // namespace gameserver
