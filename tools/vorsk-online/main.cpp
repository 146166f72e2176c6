// vorsk-online: our online service, a program of its own.
//   vorsk-online serve --data DIR [--port N] [--bind ADDR] [--achievements FILE]
//   vorsk-online adduser NAME --persona TEXT --data DIR
//   vorsk-online friends A B --data DIR
// The data folder (mode 0700) holds the database, the master key from which
// every user's secret is derived, the ticket key and the users' credential
// files; a key or credential file that group or others can read is refused.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/online/KeyFiles.h"
#include "platform/online/Protocol.h"
#include "platform/online/Ticket.h"
#include "tools/vorsk-online/Server.h"
#include "tools/vorsk-online/Store.h"

namespace {

constexpr std::size_t kKeySize = 32;

// Written by the signal handler and read through a reference by Server::Run; volatile makes the
// loop read it afresh each time.
volatile bool g_stop = false;

// Does no more than set the flag, since little else may be done inside a signal handler.
void requestStop(int) {
  g_stop = true;
}

// Returns the exit code 1, so a caller can report and leave in one statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "vorsk-online: %s\n", message.c_str());
  return 1;
}

struct Arguments {
  std::vector<std::string> words;
  std::map<std::string, std::string> options;
};

// Each option takes the next argument as its value, whatever that looks like, and a repeated
// option keeps the last one. "adduser ann --persona Ann --data d" gives the words adduser and ann
// and the options persona=Ann and data=d. An option without a value, or no plain word at all,
// gives false.
bool parse(int argc, char** argv, Arguments& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return false;
      out.options[word.substr(2)] = argv[++i];
    } else {
      out.words.push_back(word);
    }
  }
  return !out.words.empty();
}

struct Folder {
  std::string path;
  Store store;
  std::vector<std::uint8_t> master;
};

// Returns 0 with the folder filled in, or the exit code after printing the reason. A folder, key
// or database that does not exist yet is made, so the first command run sets everything up.
int openFolder(const Arguments& args, Folder& folder) {
  auto data = args.options.find("data");
  if (data == args.options.end()) return fail("--data DIR is needed");
  folder.path = data->second;
  if (!online::makePrivateFolder(folder.path) ||
      !online::makePrivateFolder(folder.path + "/credentials"))
    return fail("cannot make the data folder " + folder.path);
  std::string error;
  if (!online::loadOrMakeKey(folder.path + "/master.key", kKeySize, folder.master, error))
    return fail(error);
  if (!folder.store.Open(folder.path + "/online.db", error)) return fail(error);
  return 0;
}

// A file that cannot be opened gives an empty list, which serve then refuses. Blank lines are
// skipped.
std::vector<std::string> readAchievements(const std::string& path) {
  std::vector<std::string> names;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

int serve(const Arguments& args) {
  // Declared before the server, which keeps a reference to its store, so it is destroyed after it.
  Folder folder;
  if (int code = openFolder(args, folder)) return code;
  std::string error;
  std::vector<std::uint8_t> ticketBytes;
  if (!online::loadOrMakeKey(folder.path + "/ticket.key", online::kTicketKeySize, ticketBytes,
                             error))
    return fail(error);
  online::TicketKey ticketKey;
  std::memcpy(ticketKey.bytes, ticketBytes.data(), sizeof ticketKey.bytes);

  auto option = [&](const char* name, const char* fallback) {
    auto it = args.options.find(name);
    return it == args.options.end() ? std::string(fallback) : it->second;
  };
  const std::vector<std::string> achievements =
      readAchievements(option("achievements", VORSK_ONLINE_ACHIEVEMENTS));
  if (achievements.empty()) return fail("no achievement names");
  char* end = nullptr;
  const std::string portText = option("port", "28660");
  const unsigned long port = std::strtoul(portText.c_str(), &end, 10);
  // The parse must reach the end of the text: "80x" stops at the x and is refused, as is 70000.
  // Port 0 passes and lets Listen pick a free one.
  if (*end != '\0' || port > 65535) return fail("not a port: " + portText);

  Server server(folder.store, folder.master, ticketKey, achievements);
  const std::string address = option("bind", "127.0.0.1");
  if (!server.Listen(address, static_cast<std::uint16_t>(port), error)) return fail(error);
  std::signal(SIGTERM, &requestStop);
  std::signal(SIGINT, &requestStop);
  // Writing to a connection the peer has closed would otherwise kill the process; ignored, the
  // signal becomes an error return from the write.
  std::signal(SIGPIPE, SIG_IGN);
  // Prints the port the server reports rather than the option, because the two differ when 0 was
  // asked for.
  std::printf("listening %s:%u\n", address.c_str(), server.GetPort());
  // Output to a pipe or file is buffered, so without the flush a program waiting for this line
  // would not see it while the service runs.
  std::fflush(stdout);
  server.Run(g_stop);
  return 0;
}

int addUser(const Arguments& args) {
  // The command itself is the first word, hence 2. Arguments are checked before openFolder, so a
  // mistyped call creates no folder or keys.
  if (args.words.size() != 2) return fail("adduser NAME --persona TEXT --data DIR");
  auto persona = args.options.find("persona");
  if (persona == args.options.end()) return fail("--persona TEXT is needed");
  const std::string& name = args.words[1];
  // The name is a file name in the credentials folder.
  if (name.empty() || name.size() > 64 ||
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
          std::string::npos)
    return fail("a user name is 1 to 64 letters, digits, '_' or '-'");
  Folder folder;
  if (int code = openFolder(args, folder)) return code;
  // The user is added before the secret is made because the secret is derived from the new id.
  const std::optional<std::uint64_t> id = folder.store.AddUser(name, persona->second);
  if (!id) return fail("cannot add the user " + name + " (is the name taken?)");
  const online::Secret secret =
      online::deriveSecret(folder.master.data(), folder.master.size(), "user", *id);
  if (!online::writeCredentials(folder.path + "/credentials/" + name, *id, secret))
    return fail("cannot write the credential file of " + name);
  // Prints the id as 16 hex digits, 0110000100000001 for the first user.
  std::printf("%016llx\n", static_cast<unsigned long long>(*id));
  return 0;
}

// The order of the two names does not matter, as the friendship is stored both ways. An unknown
// name fails, and so does naming the same user twice.
int friends(const Arguments& args) {
  if (args.words.size() != 3) return fail("friends A B --data DIR");
  Folder folder;
  if (int code = openFolder(args, folder)) return code;
  const std::optional<std::uint64_t> a = folder.store.FindUser(args.words[1]);
  const std::optional<std::uint64_t> b = folder.store.FindUser(args.words[2]);
  if (!a || !b || !folder.store.MakeFriends(*a, *b)) return fail("cannot make them friends");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parse(argc, argv, args)) return fail("serve | adduser NAME | friends A B, with --data DIR");
  // parse succeeds only with at least one word, so the first one exists.
  const std::string& command = args.words[0];
  if (command == "serve") return serve(args);
  if (command == "adduser") return addUser(args);
  if (command == "friends") return friends(args);
  return fail("unknown command " + command);
}
