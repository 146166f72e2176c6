/*
 * Packs a lobby into a frame and unpacks it again, with the two directions mirroring each other
 * field by field, so a change to one needs the same change in the other. Maps and member lists are
 * preceded by a 16-bit count, which the reader compares with the bytes left before looping.
 */
#include "platform/online/LobbyWire.h"

namespace online {

namespace {

void writeData(FrameWriter& frame, const std::map<std::string, std::string>& data) {
  frame.U16(static_cast<std::uint16_t>(data.size()));
  for (const auto& [key, value] : data) frame.Text(key).Text(value);
}

bool readData(PayloadReader& reader, std::map<std::string, std::string>& data) {
  std::uint16_t count = 0;
  // Each entry takes at least its two lengths.
  if (!reader.U16(count) || count * std::size_t{4} > reader.Left()) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string key, value;
    if (!reader.Text(key) || !reader.Text(value)) return false;
    data[key] = value;
  }
  return true;
}

}  // namespace

void writeLobbyState(FrameWriter& frame, const LobbyRegistry::Lobby& lobby, bool memberData) {
  frame.U64(lobby.id)
      .U64(lobby.owner)
      .U8(static_cast<std::uint8_t>(lobby.type))
      .U16(static_cast<std::uint16_t>(lobby.maxMembers));
  writeData(frame, lobby.data);
  // The flag goes ahead of the members because the reader needs it to know whether a data map
  // follows each id.
  frame.U8(memberData ? 1 : 0).U16(static_cast<std::uint16_t>(lobby.members.size()));
  static const std::map<std::string, std::string> kNone;
  for (std::uint64_t member : lobby.members) {
    frame.U64(member);
    if (!memberData) continue;
    auto it = lobby.memberData.find(member);
    writeData(frame, it == lobby.memberData.end() ? kNone : it->second);
  }
}

// Appends to lobby's members and merges into its data, so the caller passes a fresh Lobby and
// discards it on false.
bool readLobbyState(PayloadReader& reader, LobbyRegistry::Lobby& lobby) {
  std::uint8_t type = 0, withData = 0;
  std::uint16_t maxMembers = 0, members = 0;
  if (!reader.U64(lobby.id) || !reader.U64(lobby.owner) || !reader.U8(type) ||
      !reader.U16(maxMembers) || !readData(reader, lobby.data) || !reader.U8(withData) ||
      !reader.U16(members) || members > LobbyRegistry::kMemberLimit ||
      members * std::size_t{8} > reader.Left())
    return false;
  lobby.type = type;
  lobby.maxMembers = maxMembers;
  for (std::uint16_t i = 0; i < members; ++i) {
    std::uint64_t member = 0;
    if (!reader.U64(member)) return false;
    lobby.members.push_back(member);
    // Indexing creates the member's entry even when its data is empty, so memberData stays empty
    // for a non-empty lobby only when the data was left out. LoopbackService::KeepLobby relies on
    // that.
    if (withData && !readData(reader, lobby.memberData[member])) return false;
  }
  return true;
}

}  // namespace online
