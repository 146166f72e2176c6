// deps: vorsk_script
// Bytes a peer sends to a TCP object: lines, a receive cipher switched on by a
// line, plain and compressed dumps whose sizes the peer announces, and the
// raw inflation of what FileObject.decompress is given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/ZlibCodec.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleClass.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "platform/script/TCPObject.h"
#include "script/ConsoleRegistration.h"
#include "script/FileObject.h"
#include "script/ScriptFileAccess.h"

namespace {

SimObject* g_tcp = nullptr;
SimObject* g_file = nullptr;

// "DUMP n", "ZDUMP c o" and "CIPHER key" lines act as a script would.
std::string onLine(SimObject* object, int argc, const char** argv) {
  if (argc < 3) return std::string();
  const std::string line = argv[2];
  const std::string file = g_file->getIdString();
  if (line.rfind("DUMP ", 0) == 0) {
    Con::executef(object, "setDumpFile", file, line.substr(5));
  } else if (line.rfind("ZDUMP ", 0) == 0) {
    const std::string sizes = line.substr(6);
    const size_t space = sizes.find(' ');
    if (space != std::string::npos)
      Con::executef(object, "setCompressedDumpFile", file, sizes.substr(0, space),
                    sizes.substr(space + 1));
  } else if (line.rfind("CIPHER ", 0) == 0) {
    Con::executef(object, "setReceiveCipher", "4", line.substr(7));
  }
  return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    Sim::init();
    Con::registerScriptHostEntries();
    qvl::ScriptMounts();
    Con::addScriptHandler("TCPObject", "onLine", &onLine);
    return true;
  }();
  (void)ready;

  g_tcp = ConsoleClass::createObject("TCPObject");
  g_file = ConsoleClass::createObject("FileObject");
  g_tcp->registerObject();
  g_file->registerObject();
  Sim::getRootGroup()->addObject(g_tcp);
  Sim::getRootGroup()->addObject(g_file);
  static_cast<FileObject*>(g_file)->openForMemoryWrite("fuzz/dump.bin");

  // Delivered in up to three blocks, as the socket might hand them over.
  std::vector<uint8_t> bytes(data, data + size);
  const size_t cuts[] = {0, size / 3, (2 * size) / 3, size};
  for (int i = 0; i < 3 && g_tcp->isProperlyAdded(); ++i) {
    static_cast<TCPObject*>(g_tcp)->processReceived(bytes.data() + cuts[i], cuts[i + 1] - cuts[i]);
  }

  std::vector<uint8_t> inflated;
  qvl::inflateExact(data, size, size * 4, inflated, qvl::DEFLATE_RAW);

  g_tcp->deleteObject();
  g_file->deleteObject();
  ResourceManager::get().removeAllMemoryFiles();
  return 0;
}
