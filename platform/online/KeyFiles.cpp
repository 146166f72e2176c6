/*
 * Reads and writes the small secret files of the service and keeps them closed to other accounts.
 * Both readers ask readableByOthers before they open a file, and both writers create theirs with
 * mode 0600, so a file written here passes the check when it is read back. Failures come back as
 * false, with a reason in error where the function has one.
 */
#include "platform/online/KeyFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/online/Ticket.h"

namespace online {

bool readableByOthers(const std::string& path) {
  struct stat info;
  // A file that cannot be examined counts as readable, so callers refuse it without a separate
  // test for existence.
  if (::stat(path.c_str(), &info) != 0) return true;
  return (info.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

bool readCredentials(const std::string& path, std::uint64_t& userId, Secret& secret,
                     std::string& error) {
  if (readableByOthers(path)) {
    error = "refused: the credential file " + path + " is missing or readable by others";
    return false;
  }
  std::ifstream in(path);
  std::string userWord, secretWord, userHex, secretHex;
  // The extraction skips any white space, so the line breaks are not required; the words, their
  // order and the exact digit counts are.
  if (!(in >> userWord >> userHex >> secretWord >> secretHex) || userWord != "user" ||
      secretWord != "secret" || userHex.size() != 16 || secretHex.size() != 2 * kSecretSize) {
    error = "refused: the credential file " + path + " does not parse";
    return false;
  }
  char* end = nullptr;
  userId = std::strtoull(userHex.c_str(), &end, 16);
  if (*end != '\0') {
    error = "refused: the credential file " + path + " does not parse";
    return false;
  }
  for (std::size_t i = 0; i < kSecretSize; ++i) {
    unsigned byte = 0;
    // Byte i sits at digits 2i and 2i+1, and %2x stops after two digits: "0aff" gives 0x0a, then
    // 0xff.
    if (std::sscanf(secretHex.c_str() + 2 * i, "%2x", &byte) != 1) {
      error = "refused: the credential file " + path + " does not parse";
      return false;
    }
    secret.bytes[i] = static_cast<std::uint8_t>(byte);
  }
  return true;
}

bool writeCredentials(const std::string& path, std::uint64_t userId, const Secret& secret) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  // The text needs 5 + 16 + 8 characters before the secret, 64 digits for 32 bytes and a line
  // break, 94 in all.
  char text[128];
  int length = std::snprintf(text, sizeof text, "user %016" PRIx64 "\nsecret ", userId);
  for (std::size_t i = 0; i < kSecretSize; ++i)
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%02x",
                            secret.bytes[i]);
  text[length++] = '\n';
  const bool ok = ::write(fd, text, static_cast<std::size_t>(length)) == length;
  // close comes first in the condition so that the descriptor is released even when the write
  // failed.
  return ::close(fd) == 0 && ok;
}

bool makePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return ::chmod(path.c_str(), 0700) == 0;
}

bool loadOrMakeKey(const std::string& path, std::size_t size, std::vector<std::uint8_t>& key,
                   std::string& error) {
  if (::access(path.c_str(), F_OK) != 0) {
    key.assign(size, 0);
    if (!randomBytes(key.data(), key.size())) {
      error = "no random bytes for " + path;
      return false;
    }
    // O_EXCL makes the open fail if the file has appeared since the access check, so a key made
    // meanwhile by another process is not overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && ::write(fd, key.data(), key.size()) ==
                                   static_cast<ssize_t>(key.size());
    if (fd >= 0) ::close(fd);
    if (!ok) error = "cannot write " + path;
    return ok;
  }
  if (readableByOthers(path)) {
    error = "refused: " + path + " is readable by others";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  // The whole file is read, so one that is too long is noticed as well as one that is too short.
  key.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (key.size() != size) {
    error = "refused: " + path + " is not a key of " + std::to_string(size) + " bytes";
    return false;
  }
  return true;
}

void closeDescriptor(int fd) {
  if (fd >= 0) ::close(fd);
}

}  // namespace online
