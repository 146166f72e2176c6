// The TCP objects' file transfers: received bytes dumped into a FileObject,
// optionally as raw deflate data inflated at the end, and a FileObject's
// contents sent in steps.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/files/ZlibCodec.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "platform/script/TCPObject.h"
#include "script/ConsoleRegistration.h"
#include "script/FileObject.h"

namespace {

// The largest dump a peer may announce, compressed or inflated: the setting
// "TCPObject" / "MaxDumpSize", by default 32 MiB so that a dump and what it
// inflates to always fit the game heap, and never above 256 MiB.
constexpr uint32_t kDefaultMaxDumpSize = 32 * 1024 * 1024;
constexpr uint32_t kLargestMaxDumpSize = 256 * 1024 * 1024;

class FileDumpSink : public TCPObject::DumpSink {
 public:
  explicit FileDumpSink(FileObject* target) : m_target(target) {}
  void write(const uint8_t* bytes, size_t length) override {
    if (m_target) m_target->writeBytes(static_cast<int32_t>(length), bytes);
  }
  bool finish() override { return true; }

 private:
  SimObjectPtr<FileObject> m_target;
};

// Collects the compressed bytes as they arrive (never more than announced)
// and writes what they inflate to once all are in.
// A failed allocation fails the dump (onDumpFailed), not the program.
class CompressedDumpSink : public TCPObject::DumpSink {
 public:
  CompressedDumpSink(FileObject* target, int32_t inflatedSize)
      : m_target(target), m_inflatedSize(static_cast<size_t>(inflatedSize)) {}
  void write(const uint8_t* bytes, size_t length) override {
    if (m_failed) return;
    try {
      m_compressed.insert(m_compressed.end(), bytes, bytes + length);
    } catch (const std::bad_alloc&) {
      std::vector<uint8_t>().swap(m_compressed);
      m_failed = true;
    }
  }
  bool finish() override {
    if (m_failed) return false;
    try {
      std::vector<uint8_t> inflated;
      if (!qvl::inflateExact(m_compressed.data(), m_compressed.size(), m_inflatedSize, inflated,
                             qvl::DEFLATE_RAW))
        return false;
      if (m_target && !inflated.empty())
        m_target->writeBytes(static_cast<int32_t>(inflated.size()), inflated.data());
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

 private:
  SimObjectPtr<FileObject> m_target;
  size_t m_inflatedSize;
  std::vector<uint8_t> m_compressed;
  bool m_failed = false;
};

class FileSendSource : public TCPObject::SendSource {
 public:
  explicit FileSendSource(FileObject* file) : m_file(file), m_id(file->getIdString()) {}
  const uint8_t* data() const override { return m_file ? m_file->getBuffer() : nullptr; }
  uint32_t size() const override { return m_file ? static_cast<uint32_t>(m_file->getSize()) : 0; }
  std::string id() const override { return m_id; }

 private:
  SimObjectPtr<FileObject> m_file;
  std::string m_id;
};

uint32_t maxDumpSize() {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  const uint32_t limit =
      config ? config->GetUInt("MaxDumpSize", "TCPObject", kDefaultMaxDumpSize, false, false)
                   ->GetUInt()
             : kDefaultMaxDumpSize;
  return std::min(limit, kLargestMaxDumpSize);
}

bool isDumpSize(int32_t size) {
  return size > 0 && static_cast<uint32_t>(size) <= maxDumpSize();
}

// The file object a dump names; false when the dump is to stay as it is.
// A target that is not a FileObject switches dumping off.
bool dumpTarget(TCPObject* object, const char* name, FileObject*& target) {
  target = nullptr;
  if (Con::toInt(name) == 0) {
    object->clearDump();
    return false;
  }
  SimObject* found = Sim::findObject(std::string_view(name));
  if (!found) return false;
  target = Con::detail::castTo<FileObject>(found);
  if (!target) object->clearDump();
  return target != nullptr;
}

}  // namespace

CONSOLE_FILE(Con::registerTCPFileTransfer);

// Sizes outside 1 byte to the largest dump switch dumping off; true when a
// dump is set.
CONSOLE_METHOD(TCPObject, setDumpFile, bool, 4, 4, "(file object, file size)Set the dump file") {
  FileObject* target = nullptr;
  if (!dumpTarget(object, argv[2], target)) return false;
  const int32_t size = Con::toInt(argv[3]);
  if (!isDumpSize(size)) {
    object->clearDump();
    return false;
  }
  object->setDump(std::make_unique<FileDumpSink>(target), static_cast<uint32_t>(size));
  return true;
}

CONSOLE_METHOD(TCPObject, setCompressedDumpFile, bool, 5, 5,
               "(file object, file compressedSize, file originalSize)Set the dump file") {
  FileObject* target = nullptr;
  if (!dumpTarget(object, argv[2], target)) return false;
  const int32_t compressedSize = Con::toInt(argv[3]);
  const int32_t inflatedSize = Con::toInt(argv[4]);
  if (!isDumpSize(compressedSize) || !isDumpSize(inflatedSize)) {
    object->clearDump();
    return false;
  }
  object->setDump(std::make_unique<CompressedDumpSink>(target, inflatedSize),
                  static_cast<uint32_t>(compressedSize));
  return true;
}

CONSOLE_METHOD(TCPObject, sendFile, bool, 3, 4, "(file object, offset)Send file over network") {
  FileObject* file = nullptr;
  if (!Sim::findObject(argv[2], file)) return false;
  const uint32_t offset = argc > 3 ? static_cast<uint32_t>(Con::toInt(argv[3])) : 0;
  return object->sendFile(std::make_unique<FileSendSource>(file), offset);
}
