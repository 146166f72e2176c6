// The turn-record block of an encounter file: u32 tag 14, u32 length of
// what follows, then the u32 record count and the records. A block with
// another tag is skipped by its length.
#pragma once

#include <cstdint>

#include "game/sim/TurnRecordList.h"

namespace qvl {
class BinaryReader_c;
class BinaryWriter_c;
}  // namespace qvl

inline constexpr std::uint32_t kTurnRecordBlockTag = 14;

// Writes the block; with writeEmpty (or no list) a block of count 0.
// False when the writer failed or the records do not fit a 32-bit length.
bool writeTurnRecordBlock(qvl::BinaryWriter_c& writer, const TurnRecordList* records,
                          bool writeEmpty);

// Reads one block. With keep and a count above 0 the list's records are
// replaced by those read; otherwise they are read and dropped. Every count
// is checked against the bytes its block still holds, and the reader never
// goes past the block's length: a block that claims more than the stream
// holds, or whose records do not fit it, fails and leaves the list as it
// was.
bool readTurnRecordBlock(qvl::BinaryReader_c& reader, TurnRecordList* records, bool keep);
