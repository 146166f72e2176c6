// The online service's files: the data folder (mode 0700), key files of 32
// random bytes and the users' credential files (mode 0600 each). A key or
// credential file that group or others can read is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/Protocol.h"

namespace online {

// A credential file: "user <16 hex digits>" and "secret <64 hex digits>"
// lines. False for a file group or others can read, or one that does not
// parse; error says which.
bool readCredentials(const std::string& path, std::uint64_t& userId, Secret& secret,
                     std::string& error);
// Writes the file with mode 0600; false when it cannot.
bool writeCredentials(const std::string& path, std::uint64_t userId, const Secret& secret);
// Whether group or others may read the file (or it cannot be examined).
bool readableByOthers(const std::string& path);

// Makes the folder (mode 0700) or sets an existing one to 0700.
bool makePrivateFolder(const std::string& path);
// Reads the key file, or makes one of size random bytes (mode 0600) when
// there is none; false with the reason for one others can read or of
// another size.
bool loadOrMakeKey(const std::string& path, std::size_t size, std::vector<std::uint8_t>& key,
                   std::string& error);
// Closes a socket or file descriptor.
void closeDescriptor(int fd);

}  // namespace online
