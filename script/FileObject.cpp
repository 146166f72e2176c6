/*
 * Gives scripts line-wise reading of a file held in memory, and writing through a binary writer.
 * Reading, compressing and inflating share the buffer, its size and the position, while the write
 * methods depend only on the writer. Each open starts with close, so an object is either reading
 * or writing, and a failed open leaves it empty. The console methods at the end pass their
 * arguments on to the class.
 */
#include "script/FileObject.h"

#include <cstring>
#include <string>

#include "engine/core/io/ByteOrder.h"
#include "engine/files/ZlibCodec.h"
#include "platform/script/Console.h"
#include "script/CompiledScriptCache.h"
#include "script/ConsoleRegistration.h"
#include "script/RawDeflate.h"

CONSOLE_FILE(Con::registerFileObject);

IMPLEMENT_CONSOLE_CLASS(FileObject, SimObject);

namespace {

// Streams count in 32-bit steps: a file of 2 GiB or more is not read whole.
constexpr int64_t kMaxReadSize = 0x7FFFFFFE;

}  // namespace

// Takes the same ordered release as an explicit close, so a script may delete the object without
// closing it.
FileObject::~FileObject() {
  close();
}

// The writer goes first because it works on a stream it does not own. Calling this twice is
// harmless, as everything is already empty the second time.
void FileObject::close() {
  m_writer.reset();
  if (m_memoryStream) m_memoryStream->Close();
  m_memoryStream.reset();
  m_fileStream.Release();
  m_buffer.clear();
  // clear alone would keep the memory of a large file allocated. The empty vector is also how
  // compress and decompress tell that nothing was read.
  m_buffer.shrink_to_fit();
  m_size = 0;
  m_position = 0;
}

bool FileObject::readWhole(qvl::Stream_c& stream) {
  const int64_t size = stream.GetSize();
  if (size < 0 || size > kMaxReadSize) return false;
  // One byte more than the file, left zero. It also keeps the buffer non-empty for a file of size
  // 0, which thus still counts as read.
  std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1, 0);
  if (size > 0 && stream.Read(bytes.data(), static_cast<int32_t>(size)) != size) return false;
  // The members change only after the full read, so a short read leaves the object as close left
  // it.
  m_buffer.swap(bytes);
  m_size = static_cast<int32_t>(size);
  m_position = 0;
  return true;
}

bool FileObject::expand(const char* fileName, std::string& out) {
  return ScriptCache::expandScriptFilename(fileName, out);
}

// The memory file is looked up under the name exactly as given, before expansion. If it exists its
// result is final, and the mounted files are not tried.
bool FileObject::openForRead(const char* fileName) {
  close();
  ResourceManager& resources = ResourceManager::get();
  if (std::unique_ptr<qvl::Stream_c> memory{resources.openMemoryFile(fileName)})
    return readWhole(*memory);
  std::string name;
  if (!expand(fileName, name)) return false;
  std::unique_ptr<qvl::Stream_c> file{resources.openResourceStream(resources.lookUp(name.c_str()))};
  return file && readWhole(*file);
}

bool FileObject::openForMemoryWrite(const char* fileName) {
  close();
  m_memoryStream.reset(ResourceManager::get().createMemoryFile(fileName));
  if (!m_memoryStream) return false;
  m_writer = std::make_unique<qvl::BinaryWriter_c>(m_memoryStream.get(), qvl::kHostOrder);
  return true;
}

// mode is 1 to write and 2 to append. On failure no writer is made, so later writes do nothing.
bool FileObject::openWriteFile(const char* fileName, int32_t mode) {
  close();
  std::string name;
  if (!expand(fileName, name) ||
      !ResourceManager::get().openForWrite(m_fileStream, name.c_str(), mode))
    return false;
  m_writer = std::make_unique<qvl::BinaryWriter_c>(m_fileStream.Get(), qvl::kHostOrder);
  return true;
}

bool FileObject::openForWrite(const char* fileName) {
  return openWriteFile(fileName, 1);
}

bool FileObject::openForAppend(const char* fileName) {
  return openWriteFile(fileName, 2);
}

// "a\r\n\nb" gives "a", then an empty line, then "b". An empty result can be a blank line or the
// end, so a loop has to test isEOF.
std::string FileObject::readLine() {
  if (m_position < 0 || m_position >= m_size) return std::string();
  const char* text = reinterpret_cast<const char*>(m_buffer.data());
  int32_t end = m_position;
  while (end < m_size && text[end] != '\r' && text[end] != '\n') ++end;
  std::string line(text + m_position, static_cast<size_t>(end - m_position));
  if (end < m_size) {
    const bool carriageReturn = text[end] == '\r';
    ++end;
    // Only a "\n" directly after "\r" belongs to the same line end; "\n\r" counts as two.
    if (carriageReturn && end < m_size && text[end] == '\n') ++end;
  }
  m_position = end;
  return line;
}

void FileObject::writeLine(const char* text) {
  if (!m_writer) return;
  m_writer->WriteBytes(text, static_cast<int32_t>(std::strlen(text)));
  m_writer->WriteBytes("\r\n", 2);
}

void FileObject::writeBytes(int32_t length, const void* bytes) {
  if (m_writer && length > 0) m_writer->WriteBytes(bytes, length);
}

// Tests the buffer and not m_size, so an empty file can be compressed too.
bool FileObject::compress() {
  if (m_buffer.empty()) return false;
  std::vector<uint8_t> packed;
  if (!rawDeflate(m_buffer.data(), static_cast<size_t>(m_size), packed)) return false;
  m_size = static_cast<int32_t>(packed.size());
  m_buffer.swap(packed);
  return true;
}

// The size is not stored with the data, so the script has to keep it: call getSize before
// compress, and pass that number, say 1000, here afterwards.
bool FileObject::decompress(int32_t originalSize) {
  if (m_buffer.empty() || originalSize < 0) return false;
  std::vector<uint8_t> unpacked;
  if (!qvl::inflateExact(m_buffer.data(), static_cast<size_t>(m_size),
                         static_cast<size_t>(originalSize), unpacked, qvl::DEFLATE_RAW))
    return false;
  m_size = originalSize;
  m_buffer.swap(unpacked);
  return true;
}

// --- Console methods -------------------------------------------------------

CONSOLE_METHOD(FileObject, openForRead, bool, 3, 3, "(string filename)") {
  return object->openForRead(argv[2]);
}

// argv[2] is the first script argument, which is why a method with one argument asks for a count
// of 3.
CONSOLE_METHOD(FileObject, openForMemoryWrite, bool, 3, 3, "(string filename)") {
  return object->openForMemoryWrite(argv[2]);
}

CONSOLE_METHOD(FileObject, openForWrite, bool, 3, 3, "(string filename)") {
  return object->openForWrite(argv[2]);
}

CONSOLE_METHOD(FileObject, openForAppend, bool, 3, 3, "(string filename)") {
  return object->openForAppend(argv[2]);
}

CONSOLE_METHOD(FileObject, isEOF, bool, 2, 2, "Are we at the end of the file?") {
  return object->isEOF();
}

CONSOLE_METHOD(FileObject, readLine, const char*, 2, 2, "Read a line from the file.") {
  // The line is a temporary string, so it is copied to the console's return buffer to outlive this
  // call.
  return Con::copyToReturnBuffer(object->readLine());
}

CONSOLE_METHOD(FileObject, writeLine, void, 3, 3,
               "(string text)Write a line to the file, if it was opened for writing.") {
  object->writeLine(argv[2]);
}

// A size beyond the text writes the whole text; a negative size writes nothing.
CONSOLE_METHOD(FileObject, writeBinary, void, 4, 4,
               "(size, buffer)Write binary data to the file, if it was opened for writing.") {
  const int32_t size = Con::toInt(argv[2]);
  // The text ends at its first zero byte, so a zero cannot be written this way. Size 10 with "abc"
  // writes 3 bytes.
  const int32_t available = static_cast<int32_t>(std::strlen(argv[3]));
  object->writeBytes(size < available ? size : available, argv[3]);
}

CONSOLE_METHOD(FileObject, getSize, int32_t, 2, 2, "Get file size") {
  return object->getSize();
}

CONSOLE_METHOD(FileObject, close, void, 2, 2, "Close the file.") {
  object->close();
}

CONSOLE_METHOD(FileObject, compress, bool, 2, 2, "Compress the file in-memory.") {
  return object->compress();
}

CONSOLE_METHOD(FileObject, decompress, bool, 3, 3,
               "(originalSize) Decompress the file in-memory.") {
  return object->decompress(Con::toInt(argv[2]));
}
