/*
 * Tests TCP and HTTP script objects through their script methods, partly by handing bytes straight
 * to the receive path and partly over loopback sockets. The fixture installs one recording handler
 * for a list of callbacks, and tests judge behaviour from the recorded events and from the bytes
 * that land in memory files. Two hooks let a test act from inside a callback, which is when a
 * cipher, a dump or an offered connection has to be set up. Sockets and file sends are driven from
 * the test's own thread by a bounded pump loop, so both ends of a connection take turns there.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/files/MountManager.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleClass.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "platform/script/StreamCipher.h"
#include "platform/script/TCPObject.h"
#include "script/ConsoleRegistration.h"
#include "script/FileObject.h"
#include "script/RawDeflate.h"
#include "script/ScriptFileAccess.h"
#include "tests/engine/core/memory/AllocationLimit.h"

namespace {

// One recorded callback. The object pointer serves only to tell whose event it is; args starts at
// the first script argument, without the callback name.
struct Event {
  SimObject* object;
  std::string name;
  std::vector<std::string> args;
};

// Kept in order of arrival across all objects, so a test can also check which end reported last.
std::vector<Event> g_events;
// What a test does on onLine and onConnectRequest beyond recording them.
std::function<void(SimObject*, const std::string&)> g_onLine;
// The tag is the second recorded argument of onConnectRequest, a number in text form that
// attachSocket accepts.
std::function<void(SimObject*, const std::string& tag)> g_onConnectRequest;

// A callback missing from this list is not recorded, so a check that expects no such event would
// pass without proving anything.
const char* const kCallbacks[] = {
    "onConnectRequest",   "onDNSResolved", "onDNSFailed",    "onConnected",
    "onConnectFailed",    "onDisconnect",  "onLine",         "onDumpProcess",
    "onDumpDone",         "onDumpFailed",  "onSendFileData", "onSendFileFinished",
    "onSendFileCancelled"};

// Deterministic bytes of every value, line ends and zeros included.
std::string testBytes(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // Unsigned arithmetic wraps, so a given seed yields the same bytes on each run.
    seed = seed * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

class TCPObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerScriptHostEntries();
    Sim::init();
    qvl::ScriptMounts();
    g_events.clear();
    // Hooks capture locals of the test that set them by reference, so one left over from an
    // earlier test would reach variables that no longer exist.
    g_onLine = nullptr;
    g_onConnectRequest = nullptr;
    for (const char* callback : kCallbacks) {
      // Handlers go on the class name, and events of HTTPObject instances are recorded through
      // them too.
      Con::addScriptHandler("TCPObject", callback,
                            [](SimObject* object, int argc, const char** argv) {
                              Event event{object, argv[0], {}};
                              // Script arguments start at argv[2]: an onConnectRequest call with
                              // argc 4 gives two entries, argv[2] and argv[3].
                              for (int i = 2; i < argc; ++i) event.args.emplace_back(argv[i]);
                              // Recorded before the hooks run, so callbacks raised from inside a
                              // hook come later in the list. The hooks are given the local event,
                              // which stays valid when nested callbacks make the vector grow.
                              g_events.push_back(event);
                              if (event.name == "onLine" && g_onLine)
                                g_onLine(object, event.args[0]);
                              if (event.name == "onConnectRequest" && g_onConnectRequest)
                                g_onConnectRequest(object, event.args[1]);
                              return std::string();
                            });
    }
    Con::setVariable("$pref::Net::BindAddress", "127.0.0.1");
  }
  void TearDown() override {
    Sim::shutdown();
    // Tests write memory files under fixed names, which must not carry over into the next test.
    ResourceManager::get().removeAllMemoryFiles();
    // The RC4 test changes this setting, and the change would otherwise affect keys made in later
    // tests.
    Con::setVariable(StreamCiphers::kSaltVariable, "");
  }

  // The cast is unchecked, so className must name a class that is T or derives from it. Use
  // SimObject as T when the concrete type is not at hand, as the HTTP test does.
  template <typename T>
  T* make(const char* className) {
    SimObject* object = ConsoleClass::createObject(className);
    EXPECT_TRUE(object && object->registerObject());
    Sim::getRootGroup()->addObject(object);
    return static_cast<T*>(object);
  }
  TCPObject* makeTcp() { return make<TCPObject>("TCPObject"); }

  // A file object holding the bytes in its read buffer.
  FileObject* fileWith(const std::string& bytes, const char* name) {
    // The bytes are written under the name, then the same object is closed and reopened for
    // reading under that name. The name must be one that no other file in the test is using.
    FileObject* file = make<FileObject>("FileObject");
    EXPECT_TRUE(file->openForMemoryWrite(name));
    file->writeBytes(static_cast<int32_t>(bytes.size()), bytes.data());
    file->close();
    EXPECT_TRUE(file->openForRead(name));
    return file;
  }
  static std::string contents(FileObject* file) {
    // The file must be open for reading. The explicit length keeps zero bytes, which a plain C
    // string conversion would stop at.
    return std::string(reinterpret_cast<const char*>(file->getBuffer()),
                       static_cast<size_t>(file->getSize()));
  }

  // Runs passes of the loop until done, waiting at most 1 ms between them;
  // false when it is not done within the bound.
  static bool pumpUntil(const std::function<bool()>& done, bool receive = true) {
    // With a sleep of at most 1 ms per pass, 5000 passes bound the waiting to about five seconds,
    // plus the time spent in the callbacks.
    for (int pass = 0; pass < 5000; ++pass) {
      // With receive false only file sends advance and arriving bytes stay in the socket.
      if (receive) TCPObject::processAll();
      TCPObject::pumpFileSends();
      // Checked after the pumps, so at least one pass runs even if the condition already holds on
      // entry.
      if (done()) return true;
      ::poll(nullptr, 0, 1);
    }
    return false;
  }

  // Returns copies in order of arrival, so a result stays usable while further callbacks append to
  // the list.
  static std::vector<Event> eventsOf(SimObject* object, const std::string& name) {
    std::vector<Event> out;
    for (const Event& e : g_events)
      if (e.object == object && e.name == name) out.push_back(e);
    return out;
  }

  // A connected pair: client connects to a listener, whose offer is taken by a new object.
  void connectPair(TCPObject*& client, TCPObject*& server) {
    TCPObject* listener = makeTcp();
    // Port 0 lets the system pick a free port, which getPort then reports; tests running side by
    // side do not collide on a fixed number.
    ASSERT_STREQ(Con::executef(listener, "listen", "0"), "1");
    ASSERT_NE(listener->getPort(), 0);
    // Left null if the offer is not taken. A failed ASSERT here returns only from this helper, so
    // callers check server again before using it.
    server = nullptr;
    // The offer is taken while its callback is still running, and the new object is written
    // straight into the caller's pointer.
    g_onConnectRequest = [this, &server](SimObject*, const std::string& tag) {
      server = makeTcp();
      EXPECT_TRUE(server->attachSocket(std::stoi(tag)));
    };
    client = makeTcp();
    Con::executef(client, "connect", "127.0.0.1:" + std::to_string(listener->getPort()));
    // Both halves are needed: server is set when the offer arrives, while the client learns of its
    // connection separately, in either order.
    ASSERT_TRUE(
        pumpUntil([&] { return server && client->getState() == TCPObject::State_e::Connected; }));
    EXPECT_EQ(eventsOf(client, "onDNSResolved").size(), 1u);
    EXPECT_EQ(eventsOf(client, "onConnected").size(), 1u);
    ASSERT_EQ(eventsOf(listener, "onConnectRequest").size(), 1u);
    // Searching only at position 0 makes this a starts-with check; the client's port follows the
    // prefix and differs from run to run.
    EXPECT_EQ(eventsOf(listener, "onConnectRequest")[0].args[0].rfind("IP:127.0.0.1:", 0), 0u);
    // The hook refers to the caller's pointer and must not outlive the use made of it here.
    g_onConnectRequest = nullptr;
    // The accepted connection now belongs to server, so the pair goes on working without the
    // listener.
    listener->deleteObject();
  }
};

TEST_F(TCPObjectTest, Md5Digests) {
  struct Case {
    std::string text;
    const char* digest;
  };
  // The lengths sit on MD5's padding edges. 55 bytes plus one marker byte and the 8-byte length
  // fill one 64-byte block exactly, 56 bytes push the padding into a second block, and 64 bytes
  // fill a block before any padding. Digests are expected in upper case.
  const Case cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
      {std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
      {std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
      {std::string(64, 'a'), "014842D480B571495A4A0363793F7367"}};
  for (const Case& c : cases)
    EXPECT_STREQ(Con::executef("getStringMD5", c.text), c.digest) << c.text.size();
}

TEST_F(TCPObjectTest, Rc4MatchesItsReferenceStream) {
  const std::string key = "Key";
  uint8_t text[] = {'P', 'l', 'a', 'i', 'n', 't', 'e', 'x', 't'};
  RC4StreamCipher cipher(reinterpret_cast<const uint8_t*>(key.data()), key.size(), 0);
  // Encrypts in place, so text holds the cipher bytes afterwards.
  cipher.Encrypt(text, sizeof(text));
  // The widely used RC4 test vector for the key "Key" and the text "Plaintext".
  const uint8_t expected[] = {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
  EXPECT_EQ(std::memcmp(text, expected, sizeof(text)), 0);

  // Cipher id 4: one end's send stream is the other end's receive stream,
  // and the salt setting changes the key.
  auto run = [](const char* keyText) {
    std::string bytes = "stream of bytes";
    // Each call creates a new cipher that starts at the beginning of its key stream, which makes
    // the results of separate runs comparable.
    StreamCiphers::create(StreamCiphers::kRC4Md5, keyText)
        ->Encrypt(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    return bytes;
  };
  const std::string withDefault = run("secret");
  std::string back = withDefault;
  // A stream cipher only undoes bytes at the same stream position, so decryption starts with a
  // fresh cipher too.
  StreamCiphers::create(4, "secret")->Decrypt(reinterpret_cast<uint8_t*>(back.data()), back.size());
  EXPECT_EQ(back, "stream of bytes");
  EXPECT_NE(run("other"), withDefault);
  // Only the salt changes here; the same key text must then give other bytes, which shows that the
  // setting takes effect for ciphers created afterwards.
  Con::setVariable(StreamCiphers::kSaltVariable, "AnotherSalt1234567890");
  EXPECT_NE(run("secret"), withDefault);
  // An id that names no cipher yields null instead of a default cipher.
  EXPECT_EQ(StreamCiphers::create(3, "secret"), nullptr);
}

TEST_F(TCPObjectTest, ReceivedBytesBecomeLines) {
  TCPObject* tcp = makeTcp();
  // The zero byte is appended as a char because a string literal would be cut off there. It ends a
  // line just as a line feed does, a carriage return before a line feed is dropped, and two line
  // feeds in a row give an empty line.
  std::string block = std::string("one\r\ntwo\n\nthr") + '\0' + "partial";
  tcp->processReceived(reinterpret_cast<uint8_t*>(block.data()), block.size());
  // The tail "partial" has no line end yet, so it has to be held between the calls and joined with
  // this piece into "partial-line".
  std::string rest = "-line\n";
  tcp->processReceived(reinterpret_cast<uint8_t*>(rest.data()), rest.size());
  std::vector<std::string> lines;
  for (const Event& e : eventsOf(tcp, "onLine")) lines.push_back(e.args[0]);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "thr", "partial-line"}));
}

TEST_F(TCPObjectTest, OverLongLineDropsTheConnection) {
  TCPObject* tcp = makeTcp();
  // One byte over the limit and no line end: the text is not reported as a line, and onDisconnect
  // is raised.
  std::string block(TCPObject::kMaxLineLength + 1, 'x');
  tcp->processReceived(reinterpret_cast<uint8_t*>(block.data()), block.size());
  EXPECT_TRUE(eventsOf(tcp, "onLine").empty());
  EXPECT_EQ(eventsOf(tcp, "onDisconnect").size(), 1u);
}

TEST_F(TCPObjectTest, CipherAndDumpSetFromOnLineApplyToTheRestOfTheBlock) {
  TCPObject* tcp = makeTcp();
  FileObject* target = make<FileObject>("FileObject");
  ASSERT_TRUE(target->openForMemoryWrite("dump/plain.bin"));
  // These calls change the receiver's cipher and dump while processReceived is still in the middle
  // of its block, so both must apply from the very next byte.
  g_onLine = [&](SimObject*, const std::string& line) {
    if (line == "CIPHER") Con::executef(tcp, "setReceiveCipher", "4", "k");
    if (line == "DUMP") Con::executef(tcp, "setDumpFile", target->getIdString(), "5");
  };
  // After the line DUMP, the five dump bytes are a, b, line feed, c, d. The line feed among them
  // is data, and "after" begins the next line without any separator.
  std::string secret =
      "DUMP\nab\ncd"
      "after\n";
  // The key stream starts at the first byte after "CIPHER\n", so a receiver that switched one byte
  // early or late would read garbage.
  StreamCiphers::create(4, "k")->Encrypt(reinterpret_cast<uint8_t*>(secret.data()), secret.size());
  std::string block = "CIPHER\n" + secret;
  tcp->processReceived(reinterpret_cast<uint8_t*>(block.data()), block.size());

  std::vector<std::string> lines;
  for (const Event& e : eventsOf(tcp, "onLine")) lines.push_back(e.args[0]);
  EXPECT_EQ(lines, (std::vector<std::string>{"CIPHER", "DUMP", "after"}));
  // A dump that is completed within one block raises onDumpDone alone; onDumpProcess reports only
  // dumps still waiting for bytes.
  ASSERT_EQ(eventsOf(tcp, "onDumpProcess").size(), 0u);
  EXPECT_EQ(eventsOf(tcp, "onDumpDone").size(), 1u);
  target->close();
  ASSERT_TRUE(target->openForRead("dump/plain.bin"));
  EXPECT_EQ(contents(target), "ab\ncd");
}

TEST_F(TCPObjectTest, CompressedDumps) {
  // The mixed half hardly compresses, which keeps the packed stream well over the 1000 bytes at
  // which it is split below; the run of one letter compresses strongly.
  const std::string original = testBytes(20000, 7) + std::string(20000, 'z');
  std::vector<uint8_t> packed;
  ASSERT_TRUE(
      rawDeflate(reinterpret_cast<const uint8_t*>(original.data()), original.size(), packed));
  struct Case {
    const char* name;
    std::string stream;
    int32_t inflatedSize;
    bool done;
  };
  std::string good(packed.begin(), packed.end());
  std::string damaged = good;
  damaged[damaged.size() / 2] ^= 0x55;
  // The announced inflated size must match exactly: 100 is too small for the 40000 bytes that come
  // out, and 40001 is one more than arrives. Either way the dump fails although the stream itself
  // is sound.
  const Case cases[] = {{"good", good, static_cast<int32_t>(original.size()), true},
                        {"short size", good, 100, false},
                        {"long size", good, static_cast<int32_t>(original.size()) + 1, false},
                        {"damaged", damaged, static_cast<int32_t>(original.size()), false}};
  for (const Case& c : cases) {
    // Every case expects exact event counts, so the events of the previous case must go.
    g_events.clear();
    TCPObject* tcp = makeTcp();
    FileObject* target = make<FileObject>("FileObject");
    ASSERT_TRUE(target->openForMemoryWrite("dump/packed.bin"));
    ASSERT_STREQ(Con::executef(tcp, "setCompressedDumpFile", target->getIdString(),
                               std::to_string(c.stream.size()), std::to_string(c.inflatedSize)),
                 "1");
    // Arrives in two pieces, then a line.
    std::string first = c.stream.substr(0, 1000);
    // The line shares a block with the end of the dump. It must be read as a line in the failing
    // cases as well, so a failed dump still consumes exactly its announced bytes.
    std::string second = c.stream.substr(1000) + "next\n";
    tcp->processReceived(reinterpret_cast<uint8_t*>(first.data()), first.size());
    ASSERT_EQ(eventsOf(tcp, "onDumpProcess").size(), 1u) << c.name;
    // The argument is the number of compressed bytes still to come, here the stream size less the
    // 1000 already received.
    EXPECT_EQ(eventsOf(tcp, "onDumpProcess")[0].args[0], std::to_string(c.stream.size() - 1000));
    tcp->processReceived(reinterpret_cast<uint8_t*>(second.data()), second.size());
    EXPECT_EQ(eventsOf(tcp, "onDumpDone").size(), c.done ? 1u : 0u) << c.name;
    EXPECT_EQ(eventsOf(tcp, "onDumpFailed").size(), c.done ? 0u : 1u) << c.name;
    ASSERT_EQ(eventsOf(tcp, "onLine").size(), 1u) << c.name;
    target->close();
    ASSERT_TRUE(target->openForRead("dump/packed.bin"));
    // A failed dump writes nothing to the file, not even the part that could be inflated.
    EXPECT_EQ(contents(target), c.done ? original : std::string()) << c.name;
  }
}

TEST_F(TCPObjectTest, DumpArgumentsAreChecked) {
  TCPObject* tcp = makeTcp();
  FileObject* file = make<FileObject>("FileObject");
  const std::string id = file->getIdString();
  struct Case {
    std::vector<std::string> args;  // method and its arguments
    bool set;
  };
  // Sizes must be positive, fit the number range and stay under the dump limit; for compressed
  // dumps this goes for both the compressed and the inflated size.
  const Case cases[] = {
      {{"setDumpFile", id, "10"}, true},
      {{"setDumpFile", id, "0"}, false},
      {{"setDumpFile", id, "-5"}, false},
      {{"setDumpFile", id, "999999999999"}, false},
      {{"setCompressedDumpFile", id, "10", "2147483647"}, false},
      {{"setCompressedDumpFile", id, "-1", "10"}, false},
      {{"setCompressedDumpFile", id, "10", "20"}, true},
      {{"setDumpFile", tcp->getIdString(), "10"}, false},  // not a file object
      {{"setDumpFile", "0", "10"}, false},
  };
  for (const Case& c : cases) {
    Con::executef(tcp, "setDumpFile", id, "3");  // a dump that each case replaces or keeps
    // The count includes the method name, so three entries mean two script arguments and four mean
    // three.
    const char* result =
        c.args.size() == 3 ? Con::executef(tcp, c.args[0].c_str(), c.args[1], c.args[2])
                           : Con::executef(tcp, c.args[0].c_str(), c.args[1], c.args[2], c.args[3]);
    EXPECT_STREQ(result, c.set ? "1" : "0") << c.args[0] << " " << c.args[2];
    // Remaining counts compressed bytes, hence 10 for the case with sizes 10 and 20. Refused calls
    // in this table end at 0, so they drop the earlier dump of 3 bytes.
    EXPECT_EQ(tcp->getDumpRemaining(), c.set ? 10u : 0u) << c.args[0] << " " << c.args[2];
  }
  // A missing object leaves the dump as it was.
  Con::executef(tcp, "setDumpFile", id, "3");
  // Unlike the refusals above, an id that finds no object does not touch the dump, and the 3 bytes
  // stay due.
  EXPECT_STREQ(Con::executef(tcp, "setDumpFile", "987654", "10"), "0");
  EXPECT_EQ(tcp->getDumpRemaining(), 3u);
}

// Dump sizes a peer announces are held to the setting "TCPObject" /
// "MaxDumpSize" (32 MiB unless set, never above 256 MiB).
TEST_F(TCPObjectTest, AnnouncedDumpSizesAreHeldToTheSetting) {
  // The configuration is a single shared instance that may exist already, so it is created only
  // when there is none.
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()
                                    ? qvl::ConfigSystem_c::GetInstance()
                                    : qvl::ConfigSystem_c::Create();
  TCPObject* tcp = makeTcp();
  const std::string id = make<FileObject>("FileObject")->getIdString();
  struct Case {
    const char* limit;  // the setting, or null for none
    std::vector<std::string> args;
    bool set;
  };
  // 33554432 is 32 MiB exactly and passes, while one byte more does not. Compressed and inflated
  // sizes are each checked: 202375168 compressed bytes are refused although they announce only
  // 1000 inflated ones. The last case raises the setting to the top of the 32-bit range, and 256
  // MiB plus one byte is still refused.
  const Case cases[] = {
      {nullptr, {"setDumpFile", id, "33554432"}, true},
      {nullptr, {"setDumpFile", id, "33554433"}, false},
      {nullptr, {"setCompressedDumpFile", id, "262144", "268435456"}, false},
      {nullptr, {"setCompressedDumpFile", id, "202375168", "1000"}, false},
      {"67108864", {"setCompressedDumpFile", id, "262144", "67108864"}, true},
      {"67108864", {"setDumpFile", id, "67108865"}, false},
      {"4294967295", {"setDumpFile", id, "268435457"}, false},
  };
  for (const Case& c : cases) {
    qvl::ConfigVar_c* limit = config->FindVariable("MaxDumpSize", "TCPObject");
    // Removing the variable brings back the built-in limit, which the cases with a null limit rely
    // on.
    if (limit) config->DeleteVariable(limit);
    if (c.limit)
      config->GetUInt("MaxDumpSize", "TCPObject", 0, false, false)
          ->SetUInt(static_cast<uint32_t>(std::stoul(c.limit)));
    const char* result =
        c.args.size() == 3 ? Con::executef(tcp, c.args[0].c_str(), c.args[1], c.args[2])
                           : Con::executef(tcp, c.args[0].c_str(), c.args[1], c.args[2], c.args[3]);
    EXPECT_STREQ(result, c.set ? "1" : "0") << c.args[0] << " " << c.args[2];
  }
  // The last case leaves a raised limit behind, which later tests would otherwise see.
  if (qvl::ConfigVar_c* limit = config->FindVariable("MaxDumpSize", "TCPObject"))
    config->DeleteVariable(limit);
}

// A compressed dump the heap cannot hold, in its compressed bytes or in what
// they inflate to, fails the dump and leaves the connection working.
TEST_F(TCPObjectTest, ADumpTheHeapCannotHoldFailsTheDump) {
  if (!qvl::test::AllocationLimit::kWorks) GTEST_SKIP() << "the sanitizer's allocator cannot fail";
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()
                                    ? qvl::ConfigSystem_c::GetInstance()
                                    : qvl::ConfigSystem_c::Create();
  // Raised to 64 MiB so that the size check accepts both cases and it is the allocation that
  // fails.
  config->GetUInt("MaxDumpSize", "TCPObject", 0, false, false)->SetUInt(64 * 1024 * 1024);
  TCPObject* client = nullptr;
  TCPObject* server = nullptr;
  connectPair(client, server);
  ASSERT_NE(server, nullptr);

  // About 64 KB of deflate data that inflates to 64 MiB.
  const std::string zeros(64 * 1024 * 1024, '\0');
  std::vector<uint8_t> bomb;
  ASSERT_TRUE(rawDeflate(reinterpret_cast<const uint8_t*>(zeros.data()), zeros.size(), bomb));
  const std::string bombBytes(bomb.begin(), bomb.end());
  struct Case {
    const char* name;
    std::string stream;  // what the peer sends
    int32_t inflatedSize;
  };
  // The first case has a small stream whose 64 MiB of output exceed the 16 MiB heap limit. The
  // second fails earlier, as its 40 MiB of compressed bytes cannot be held; its content is never
  // inflated, so it need not be valid deflate data.
  const Case cases[] = {
      {"inflates past the heap", bombBytes, static_cast<int32_t>(zeros.size())},
      {"compressed bytes past the heap", testBytes(40 * 1024 * 1024, 9), 1000},
  };
  int lines = 0;
  for (const Case& c : cases) {
    g_events.clear();
    FileObject* target = make<FileObject>("FileObject");
    // The counter gives each case its own file name, bomb0 and bomb1.
    const std::string file = "dump/bomb" + std::to_string(lines) + ".bin";
    ASSERT_TRUE(target->openForMemoryWrite(file.c_str()));
    ASSERT_STREQ(Con::executef(server, "setCompressedDumpFile", target->getIdString(),
                               std::to_string(c.stream.size()), std::to_string(c.inflatedSize)),
                 "1")
        << c.name;
    // The peer's bytes go straight onto its socket, as fast as it takes them.
    const std::string wire = c.stream + "after\n";
    size_t sent = 0;
    {
      // The limit covers only the transfer. The large test strings are built before it starts, and
      // the checks afterwards run without it.
      qvl::test::AllocationLimit heap(16 * 1024 * 1024);
      ASSERT_TRUE(pumpUntil([&] {
        if (sent < wire.size()) {
          // Sender and receiver share this thread, so a blocking send on a full socket would wait
          // for a reader that never gets its turn. MSG_NOSIGNAL turns a closed connection into an
          // error return instead of a signal that ends the process.
          const ssize_t n = ::send(client->getSocketTag(), wire.data() + sent, wire.size() - sent,
                                   MSG_DONTWAIT | MSG_NOSIGNAL);
          // A full socket gives a negative result; the same bytes are then offered again on the
          // next pass.
          if (n > 0) sent += static_cast<size_t>(n);
        }
        // The line follows the whole dump on the wire, so its arrival shows that the failed dump
        // was skipped to its exact end.
        return eventsOf(server, "onLine").size() == 1;
      })) << c.name;
    }
    ++lines;
    EXPECT_EQ(eventsOf(server, "onDumpFailed").size(), 1u) << c.name;
    EXPECT_TRUE(eventsOf(server, "onDumpDone").empty()) << c.name;
    EXPECT_EQ(eventsOf(server, "onLine")[0].args[0], "after") << c.name;
  }
  EXPECT_EQ(lines, 2);
  config->DeleteVariable(config->FindVariable("MaxDumpSize", "TCPObject"));
}

TEST_F(TCPObjectTest, ANamedListenerTakesItsOwnConnectionThroughItsNamespace) {
  // Callbacks of the object's name come before the class's.
  static std::vector<std::string> named;
  named.clear();
  Con::addScriptHandler("NamedLinkTest", "onConnectRequest",
                        [](SimObject* object, int argc, const char** argv) {
                          named.push_back(std::string("request ") + argv[3]);
                          EXPECT_EQ(argc, 4);
                          // The listener attaches the offered connection to itself instead of to a
                          // new object, and so turns from listener into connection.
                          return std::string(Con::executef(object, "attachSocket", argv[3]));
                        });
  Con::addScriptHandler("NamedLinkTest", "onLine", [](SimObject*, int, const char** argv) {
    named.push_back(std::string("line ") + argv[2]);
    return std::string();
  });
  // Made by hand because makeTcp registers the object at once, and the name has to be assigned
  // before registration.
  SimObject* made = ConsoleClass::createObject("TCPObject");
  ASSERT_NE(made, nullptr);
  made->assignName("NamedLinkTest");
  ASSERT_TRUE(made->registerObject());
  Sim::getRootGroup()->addObject(made);
  TCPObject* link = static_cast<TCPObject*>(made);
  ASSERT_STREQ(Con::executef(link, "listen", "0"), "1");
  const std::string address = "127.0.0.1:" + std::to_string(link->getPort());

  TCPObject* client = makeTcp();
  Con::executef(client, "connect", address);
  ASSERT_TRUE(pumpUntil([&] {
    return link->getState() == TCPObject::State_e::Connected &&
           client->getState() == TCPObject::State_e::Connected;
  }));
  ASSERT_EQ(named.size(), 1u);
  // The object's socket is now the offered one, so its tag equals the tag passed to the callback.
  EXPECT_EQ(named[0], "request " + std::to_string(link->getSocketTag()));
  EXPECT_STREQ(Con::executef(client, "send", "ready\n"), "1");
  ASSERT_TRUE(pumpUntil([&] { return named.size() == 2; }));
  EXPECT_EQ(named[1], "line ready");
  // The class's callbacks still reach what the name does not define.
  EXPECT_TRUE(eventsOf(link, "onLine").empty());
  EXPECT_TRUE(eventsOf(link, "onConnectRequest").empty());
  Con::executef(link, "send", "done out.enc 21\n");
  ASSERT_TRUE(pumpUntil([&] { return !eventsOf(client, "onLine").empty(); }));
  EXPECT_EQ(eventsOf(client, "onLine")[0].args[0], "done out.enc 21");

  // The listener that took its connection listens no more.
  TCPObject* late = makeTcp();
  Con::executef(late, "connect", address);
  // The listening socket is gone once the object holds a connection, so a second client at the
  // same address is refused.
  ASSERT_TRUE(pumpUntil([&] { return !eventsOf(late, "onConnectFailed").empty(); }));
  // This tag was not offered to the object, so the call is refused.
  EXPECT_STREQ(Con::executef(link, "attachSocket", "12345"), "0");
  client->disconnect();
  // The name defines no onDisconnect, so the event falls through to the class handler and is
  // recorded.
  ASSERT_TRUE(pumpUntil([&] { return !eventsOf(link, "onDisconnect").empty(); }));
}

TEST_F(TCPObjectTest, EncipheredFileSendOverLoopback) {
  TCPObject* client = nullptr;
  TCPObject* server = nullptr;
  connectPair(client, server);
  ASSERT_NE(server, nullptr);
  // Room for a whole step at once, so that every step leaves whole.
  const int big = 1 << 20;
  ASSERT_EQ(::setsockopt(client->getSocketTag(), SOL_SOCKET, SO_SNDBUF, &big, sizeof(big)), 0);

  // More than two steps of 32768 bytes, so full steps and a short last one both occur.
  const std::string payload = testBytes(70000, 11);
  FileObject* source = fileWith(payload, "send/source.bin");
  FileObject* target = make<FileObject>("FileObject");
  ASSERT_TRUE(target->openForMemoryWrite("send/target.bin"));
  // The dump has to be set from within the header line's callback, because file bytes may already
  // follow in the same block and would otherwise be read as lines.
  g_onLine = [&](SimObject* object, const std::string& line) {
    if (object == server && line == "FILE 70000")
      Con::executef(server, "setDumpFile", target->getIdString(), "70000");
  };
  // Both ends switch before anything is sent, so that their key streams start at the same byte.
  EXPECT_STREQ(Con::executef(client, "setSendCipher", "4", "session key"), "1");
  EXPECT_STREQ(Con::executef(server, "setReceiveCipher", "4", "session key"), "1");
  // The pieces are joined without separators and go out as the single line "FILE 70000".
  EXPECT_STREQ(Con::executef(client, "send", "FILE ", "70000", "\n"), "1");
  ASSERT_STREQ(Con::executef(client, "sendFile", source->getIdString()), "1");
  ASSERT_TRUE(pumpUntil([&] { return !eventsOf(server, "onDumpDone").empty(); }));

  std::vector<std::vector<std::string>> steps;
  for (const Event& e : eventsOf(client, "onSendFileData")) steps.push_back(e.args);
  const std::string id = source->getIdString();
  // Arguments are the file id, the bytes taken in this step, the bytes left before it, and the
  // total. 70000 less 32768 leaves 37232, and another 32768 less leaves 4464 for the last step.
  EXPECT_EQ(steps, (std::vector<std::vector<std::string>>{{id, "32768", "70000", "70000"},
                                                          {id, "32768", "37232", "70000"},
                                                          {id, "4464", "4464", "70000"}}));
  ASSERT_EQ(eventsOf(client, "onSendFileFinished").size(), 1u);
  // The sender reports its finish before the receiver has read the last step, so the receiver's
  // event comes last.
  EXPECT_EQ(g_events.back().name, "onDumpDone");
  EXPECT_FALSE(client->isSendingFile());
  target->close();
  ASSERT_TRUE(target->openForRead("send/target.bin"));
  // Compared inside EXPECT_TRUE so that a mismatch does not print 70000 bytes of binary data.
  EXPECT_TRUE(contents(target) == payload);

  // The streams stay in step: a line sent after the file reads back plain.
  Con::executef(client, "send", "bye\n");
  ASSERT_TRUE(pumpUntil([&] { return eventsOf(server, "onLine").size() == 2; }));
  EXPECT_EQ(eventsOf(server, "onLine")[1].args[0], "bye");
}

TEST_F(TCPObjectTest, PartlyTakenStepsSendEveryByteOnce) {
  TCPObject* client = nullptr;
  TCPObject* server = nullptr;
  connectPair(client, server);
  ASSERT_NE(server, nullptr);
  // A send buffer well below the 32768-byte step makes the socket accept only part of a step.
  const int small = 4096;
  ::setsockopt(client->getSocketTag(), SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));

  // The extra 123 bytes keep the size from being a multiple of the step length.
  const std::string payload = testBytes(2 * 1024 * 1024 + 123, 5);
  FileObject* source = fileWith(payload, "send/big.bin");
  FileObject* target = make<FileObject>("FileObject");
  ASSERT_TRUE(target->openForMemoryWrite("send/big-target.bin"));
  // Set before the file is sent, since no header line announces the length here.
  Con::executef(server, "setDumpFile", target->getIdString(), std::to_string(payload.size()));
  ASSERT_STREQ(Con::executef(client, "sendFile", source->getIdString()), "1");
  // Nobody reads yet, so the socket soon stops taking bytes.
  for (int i = 0; i < 100; ++i) TCPObject::pumpFileSends();
  EXPECT_TRUE(client->isSendingFile());
  // The offset must stay short of the end while the receiver reads nothing, or the rest of the
  // test would not see a stalled send.
  EXPECT_LT(client->getFileSendOffset(), payload.size());

  ASSERT_TRUE(pumpUntil([&] { return !eventsOf(server, "onDumpDone").empty(); }));
  uint64_t sent = 0;
  bool partial = false;
  for (const Event& e : eventsOf(client, "onSendFileData")) {
    // The reported remainder must equal the total less all earlier steps, which would expose both
    // a skipped and a repeated byte.
    EXPECT_EQ(e.args[2], std::to_string(payload.size() - sent));
    const uint64_t taken = std::stoull(e.args[1]);
    EXPECT_GT(taken, 0u);
    EXPECT_LE(taken, 32768u);
    // A short step counts as partial only if the file goes on after it; otherwise the ordinary
    // short last step would satisfy the check.
    partial = partial || (taken < 32768 && sent + taken < payload.size());
    sent += taken;
  }
  EXPECT_EQ(sent, payload.size());
  EXPECT_TRUE(partial);
  target->close();
  ASSERT_TRUE(target->openForRead("send/big-target.bin"));
  EXPECT_TRUE(contents(target) == payload);
}

TEST_F(TCPObjectTest, DisconnectsCancelFileSends) {
  TCPObject* client = nullptr;
  TCPObject* server = nullptr;
  connectPair(client, server);
  ASSERT_NE(server, nullptr);
  // The loop is not pumped between sendFile and disconnect, and 4 MiB keeps the send unfinished at
  // that point.
  FileObject* source = fileWith(testBytes(4 * 1024 * 1024, 3), "send/cancel.bin");
  Con::executef(client, "send", "half a line");
  ASSERT_STREQ(Con::executef(client, "sendFile", source->getIdString(), "0"), "1");
  Con::executef(client, "disconnect");
  ASSERT_EQ(eventsOf(client, "onSendFileCancelled").size(), 1u);
  EXPECT_EQ(eventsOf(client, "onSendFileCancelled")[0].args[0], source->getIdString());
  // An object that disconnects itself gets no onDisconnect; only the other end is told.
  EXPECT_TRUE(eventsOf(client, "onDisconnect").empty());

  // The peer sees the close: the partial line first, then onDisconnect.
  ASSERT_TRUE(pumpUntil([&] { return !eventsOf(server, "onDisconnect").empty(); }));
  const std::vector<Event> lines = eventsOf(server, "onLine");
  ASSERT_FALSE(lines.empty());
  // Only the start is compared, because file bytes sent before the close may have been added to
  // the same unfinished line.
  EXPECT_EQ(lines[0].args[0].rfind("half a line", 0), 0u);
  EXPECT_EQ(server->getState(), TCPObject::State_e::Disconnected);

  // Offsets at or past the end, and objects that are no file, are refused.
  EXPECT_STREQ(
      Con::executef(client, "sendFile", source->getIdString(), std::to_string(source->getSize())),
      "0");
  EXPECT_STREQ(Con::executef(client, "sendFile", client->getIdString()), "0");
  EXPECT_STREQ(Con::executef(client, "sendFile", source->getIdString(), "-1"), "0");
}

TEST_F(TCPObjectTest, ConnectFailures) {
  TCPObject* closed = makeTcp();
  // Listening briefly and then closing yields a port number that nothing listens on, so the
  // connection below is refused.
  ASSERT_TRUE(closed->listen(0));
  const std::string port = std::to_string(closed->getPort());
  closed->disconnect();

  TCPObject* refused = makeTcp();
  Con::executef(refused, "connect", "IP:127.0.0.1:" + port);
  TCPObject* malformed = makeTcp();
  // An address without a port fails while it is being resolved, so it ends in onDNSFailed and not
  // in onConnectFailed.
  Con::executef(malformed, "connect", "no port here");
  ASSERT_TRUE(pumpUntil([&] {
    return !eventsOf(refused, "onConnectFailed").empty() &&
           !eventsOf(malformed, "onDNSFailed").empty();
  }));
  EXPECT_EQ(refused->getState(), TCPObject::State_e::Disconnected);
  EXPECT_EQ(malformed->getState(), TCPObject::State_e::Disconnected);
  EXPECT_FALSE(refused->attachSocket(3));  // only offered connections can be taken
}

}  // namespace

namespace {

TEST_F(TCPObjectTest, HttpRequestsThroughTheSendQueue) {
  struct Case {
    const char* method;
    std::vector<std::string> expectedLines;  // what the server reads, up to the blank line
    std::string body;
  };
  TCPObject* listener = makeTcp();
  ASSERT_TRUE(listener->listen(0));
  const std::string host = "127.0.0.1:" + std::to_string(listener->getPort());
  // Spaces and line ends in the path and query are escaped, so the text after the line break stays
  // inside the request line and cannot become a header of its own. Content-Length is 7 for
  // "k=v&w=z", and the final empty entry is the blank line that ends the headers.
  const Case cases[] = {
      {"get", {"GET /path%20x?a=1&b=x%0D%0AHost:%20evil HTTP/1.0", "Host: " + host, ""}, ""},
      {"post",
       {"POST /form HTTP/1.0", "Host: " + host, "Content-Type: application/x-www-form-urlencoded",
        "Content-Length: 7", ""},
       "k=v&w=z"}};
  FileObject* target = make<FileObject>("FileObject");
  for (const Case& c : cases) {
    g_events.clear();
    TCPObject* server = nullptr;
    // The server reads a posted body as a dump of its announced length.
    ASSERT_TRUE(target->openForMemoryWrite("http/body.txt"));
    // The body has no line end and would never be reported as a line, so the blank line starts a
    // dump of its length. Comparing the object leaves out lines that the HTTP client receives.
    g_onLine = [&](SimObject* object, const std::string& line) {
      if (object == server && line.empty() && !c.body.empty())
        Con::executef(server, "setDumpFile", target->getIdString(), std::to_string(c.body.size()));
    };
    g_onConnectRequest = [&](SimObject*, const std::string& tag) {
      server = makeTcp();
      server->attachSocket(std::stoi(tag));
      // Set as soon as the connection is taken, before the first request byte is read.
      Con::executef(server, "setReceiveCipher", "4", "web");
    };
    SimObject* http = make<SimObject>("HTTPObject");
    ASSERT_STREQ(Con::executef(http, "isMemberOfClass", "TCPObject"), "1");
    // Only the request direction is enciphered; the server sends its reply below in plain text.
    Con::executef(http, "setSendCipher", "4", "web");
    if (std::string(c.method) == "get")
      ASSERT_STREQ(Con::executef(http, "get", host, "/path x", "a=1&b=x\r\nHost: evil"), "1");
    else
      ASSERT_STREQ(Con::executef(http, "post", host, "/form", "", c.body), "1");
    const size_t wanted = c.expectedLines.size();
    ASSERT_TRUE(pumpUntil([&] { return server && eventsOf(server, "onLine").size() >= wanted; }));
    std::vector<std::string> lines;
    for (const Event& e : eventsOf(server, "onLine")) lines.push_back(e.args[0]);
    EXPECT_EQ(lines, c.expectedLines) << c.method;
    if (!c.body.empty()) {
      ASSERT_TRUE(pumpUntil([&] { return !eventsOf(server, "onDumpDone").empty(); }));
      target->close();
      ASSERT_TRUE(target->openForRead("http/body.txt"));
      EXPECT_EQ(contents(target), c.body);
    }

    // The status line, the header and the blank line are consumed by the HTTP object, so only
    // "hello" and "world" reach its onLine.
    Con::executef(server, "send",
                  "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nhello\r\nworld\n");
    // The server closes directly after sending, and the client must still receive the whole reply
    // before its onDisconnect.
    Con::executef(server, "disconnect");
    ASSERT_TRUE(pumpUntil([&] { return !eventsOf(http, "onDisconnect").empty(); }));
    std::vector<std::string> body;
    for (const Event& e : eventsOf(http, "onLine")) body.push_back(e.args[0]);
    EXPECT_EQ(body, (std::vector<std::string>{"hello", "world"})) << c.method;
    EXPECT_EQ(eventsOf(http, "onConnected").size(), 1u);
  }
  g_onConnectRequest = nullptr;
  SimObject* http = make<SimObject>("HTTPObject");
  // A host containing a space is refused by the call itself, with no later failure callback to
  // wait for.
  EXPECT_STREQ(Con::executef(http, "get", "bad host:80", "/", ""), "0");
  // The body alone is one byte over what the send queue may hold, so the request is refused as a
  // whole.
  EXPECT_STREQ(
      Con::executef(http, "post", host, "/", "", std::string(TCPObject::kMaxQueuedBytes + 1, 'a')),
      "0");
}

}  // namespace
