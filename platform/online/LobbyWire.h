// A lobby's state as it travels from our service to its members: id, owner,
// type, member limit, lobby data, then the members each with their data
// (left out of list answers).
#pragma once

#include "platform/online/LobbyRegistry.h"
#include "platform/online/Protocol.h"

namespace online {

void writeLobbyState(FrameWriter& frame, const LobbyRegistry::Lobby& lobby, bool memberData);
// False when the payload breaks the format; counts are checked against the
// bytes left.
bool readLobbyState(PayloadReader& reader, LobbyRegistry::Lobby& lobby);

}  // namespace online
