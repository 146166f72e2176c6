// The content of an encounter's save-game slot: the encounter's length n as
// a 32-bit little-endian word, then the n bytes as one zlib stream
// compressed at level 9. The save-game store adds its own header and
// checksum around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Builds the slot content; false (and the slot left empty) when zlib fails.
bool packSaveSlot(const std::uint8_t* bytes, std::size_t length, std::vector<std::uint8_t>& slot);

// Inflates the slot content into bytes. False, with bytes left empty, when
// the content is shorter than the length word, the word exceeds what any
// save can hold, or the stream is damaged or inflates to another length.
bool unpackSaveSlot(const std::uint8_t* slot, std::size_t size, std::vector<std::uint8_t>& bytes);
