// vorsk-gameserver: our game server, a program of its own.
//   vorsk-gameserver serve --data DIR --ticket-key FILE [--port N] [--eula FILE]
// The data folder (mode 0700) holds the database "gameserver.db". The ticket
// key is the online service's (its data folder's "ticket.key"): the server
// checks every login's app ticket with it. It listens on 127.0.0.1 only;
// port 0 takes a free port, and the line "listening 127.0.0.1:N" tells it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/online/KeyFiles.h"
#include "platform/online/Ticket.h"
#include "tools/vorsk-gameserver/Server.h"
#include "tools/vorsk-gameserver/Store.h"
#include "tools/vorsk-gameserver/TurnFiles.h"

namespace {

volatile bool g_stop = false;

void requestStop(int) {
  g_stop = true;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "vorsk-gameserver: %s\n", message.c_str());
  return 1;
}

int serve(const std::map<std::string, std::string>& options) {
  auto option = [&](const char* name, const char* fallback) {
    auto it = options.find(name);
    return it == options.end() ? std::string(fallback ? fallback : "") : it->second;
  };
  const std::string data = option("data", nullptr);
  const std::string keyPath = option("ticket-key", nullptr);
  if (data.empty() || keyPath.empty()) return fail("--data DIR and --ticket-key FILE are needed");
  if (!std::filesystem::exists(keyPath)) return fail("no ticket key " + keyPath);
  std::string error;
  std::vector<std::uint8_t> keyBytes;
  if (!online::loadOrMakeKey(keyPath, online::kTicketKeySize, keyBytes, error)) return fail(error);
  online::TicketKey key;
  std::memcpy(key.bytes, keyBytes.data(), sizeof key.bytes);
  std::ifstream eulaFile(option("eula", VORSK_GAMESERVER_EULA), std::ios::binary);
  const std::string eula((std::istreambuf_iterator<char>(eulaFile)),
                         std::istreambuf_iterator<char>());
  if (eula.empty()) return fail("no EULA text");
  char* end = nullptr;
  const std::string portText = option("port", "28021");
  const unsigned long port = std::strtoul(portText.c_str(), &end, 10);
  if (*end != '\0' || port > 65535) return fail("not a port: " + portText);
  if (!online::makePrivateFolder(data)) return fail("cannot make the data folder " + data);

  gameserver::Store store;
  if (!store.Open(data + "/gameserver.db", error)) return fail(error);
  gameserver::initialiseSimulation();
  gameserver::Server server(store, key, eula);
  if (!server.Listen(static_cast<std::uint16_t>(port), error)) return fail(error);
  std::signal(SIGTERM, &requestStop);
  std::signal(SIGINT, &requestStop);
  std::signal(SIGPIPE, SIG_IGN);
  std::printf("listening 127.0.0.1:%u\n", server.GetPort());
  std::fflush(stdout);
  server.Run(g_stop);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "serve") != 0) {
    return fail("serve --data DIR --ticket-key FILE [--port N] [--eula FILE]");
  }
  std::map<std::string, std::string> options;
  for (int i = 2; i < argc; ++i) {
    if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc) return fail("bad argument");
    options[argv[i] + 2] = argv[i + 1];
    ++i;
  }
  return serve(options);
}
