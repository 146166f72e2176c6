// Lobby data is text without zero bytes: qvl::encodeLobbyValue escapes a
// block of bytes (1 to 254 become b+1, 0 becomes 01 01, 255 becomes 01 02)
// and qvl::decodeLobbyValue undoes it. The serialise helpers write a
// description or member data little-endian into such a text and read it
// back through a reader bounded by the decoded block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/online/LobbyData.h"

namespace qvl {

std::string encodeLobbyValue(const std::uint8_t* bytes, std::size_t size);
// A 0x01 with nothing after it ends the text.
std::vector<std::uint8_t> decodeLobbyValue(const char* text);

// What write puts into a little-endian writer, escaped.
std::string serialiseLobbyValue(const std::function<void(BinaryWriter_c&)>& write);
// Hands read a little-endian reader over the unescaped text, which it cannot
// read past.
void deserialiseLobbyValue(const char* text, const std::function<void(BinaryReader_c&)>& read);

// The public member list of an escaped block (uint32 count, then per member
// a uint64 id and a length-prefixed name): at most limit members and only
// those wholly present.
std::vector<LobbyPublicMember_s> readPublicMemberList(const char* text, std::int32_t limit);

}  // namespace qvl
