/*
 * Turns structured lobby data into text without zero bytes and back. Writing fills a memory stream
 * and then escapes its contents; reading unescapes the text first and then lets a callback parse
 * the block. Both directions must keep the same byte order, and the public member list is parsed
 * through the same reading path.
 */
#include "engine/online/LobbyValue.h"

#include "engine/core/io/ByteOrder.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"

namespace qvl {

std::string encodeLobbyValue(const std::uint8_t* bytes, std::size_t size) {
  std::string text;
  text.reserve(size + size / 8);
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = bytes[i];
    // Adding one leaves the value 1 free to mark an escape, so the bytes 00 41 FF become 01 01 42
    // 01 02.
    if (b == 0) {
      text += "\x01\x01";
    } else if (b == 255) {
      text += "\x01\x02";
    } else {
      text.push_back(static_cast<char>(b + 1));
    }
  }
  return text;
}

std::vector<std::uint8_t> decodeLobbyValue(const char* text) {
  std::vector<std::uint8_t> bytes;
  if (!text) return bytes;
  for (const char* at = text; *at; ++at) {
    auto c = static_cast<std::uint8_t>(*at);
    if (c == 1) {
      // Tested before stepping on, because the loop's own increment would otherwise move past the
      // terminator.
      if (!at[1]) break;
      c = static_cast<std::uint8_t>(*++at);
      bytes.push_back(c == 2 ? 255 : static_cast<std::uint8_t>(c - 1));
    } else {
      bytes.push_back(static_cast<std::uint8_t>(c - 1));
    }
  }
  return bytes;
}

std::string serialiseLobbyValue(const std::function<void(BinaryWriter_c&)>& write) {
  MemWriteStream_c stream(nullptr, 1024);
  BinaryWriter_c writer(&stream, kLittleEndian);
  write(writer);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.GetSize()));
  if (!bytes.empty()) stream.ReadAt(bytes.data(), static_cast<std::int32_t>(bytes.size()), 0);
  return encodeLobbyValue(bytes.data(), bytes.size());
}

void deserialiseLobbyValue(const char* text, const std::function<void(BinaryReader_c&)>& read) {
  const std::vector<std::uint8_t> bytes = decodeLobbyValue(text);
  MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  BinaryReader_c reader(&stream, kLittleEndian);
  // The reader and its stream are locals, so the callback must not keep the reader after it
  // returns.
  read(reader);
}

std::vector<LobbyPublicMember_s> readPublicMemberList(const char* text, std::int32_t limit) {
  std::vector<LobbyPublicMember_s> members;
  deserialiseLobbyValue(text, [&members, limit](BinaryReader_c& reader) {
    const std::uint32_t count = reader.ReadU32();
    // The count comes from the text, so the limit and the reader's state bound the loop as well: a
    // count of 5 with a limit of 3 gives at most 3 members, and a limit of zero or less gives
    // none.
    for (std::uint32_t i = 0; reader.IsOk() && i < count && static_cast<std::int32_t>(i) < limit;
         ++i) {
      LobbyPublicMember_s member;
      member.member.SetSteamIdCleared(reader.ReadU64());
      reader.ReadString(&member.name);
      if (!reader.IsOk()) break;
      members.push_back(member);
    }
  });
  return members;
}

}  // namespace qvl
