// FileObject: the scripts' reading and writing of whole files.
//
// Reading fills an in-memory buffer with the whole file (a "memory:" file of
// exactly that name first, then the mounted file systems); lines are read from
// it, and it can be compressed and inflated in place as raw deflate data.
// Writing goes through a binary writer over a file opened for writing or
// appending, or over a new "memory:" file. Every open releases what the
// object held before.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/Stream.h"
#include "platform/script/SimObject.h"
#include "script/ScriptFileAccess.h"

class FileObject : public SimObject {
  DECLARE_CONSOLE_CLASS(FileObject, SimObject)

 public:
  ~FileObject() override;
  static void initPersistFields() { SimObject::initPersistFields(); }

  bool openForRead(const char* fileName);
  bool openForMemoryWrite(const char* fileName);
  bool openForWrite(const char* fileName);
  bool openForAppend(const char* fileName);
  void close();

  bool isEOF() const { return m_position == m_size; }
  // The next line without its line end ("\r", "\n" or "\r\n"); empty at the end.
  std::string readLine();
  void writeLine(const char* text);
  // Raw bytes through the writer; nothing without a writer.
  void writeBytes(int32_t length, const void* bytes);

  // Replaces the buffer by its raw deflate form. False without a buffer or
  // when zlib fails (the buffer is then unchanged).
  bool compress();
  // Replaces the buffer by what it inflates to, which must be exactly
  // originalSize bytes. False without a buffer, for damaged data or another
  // size; the buffer is then unchanged.
  bool decompress(int32_t originalSize);

  // The read buffer.
  const uint8_t* getBuffer() const { return m_buffer.data(); }
  int32_t getSize() const { return m_size; }
  int32_t getPosition() const { return m_position; }
  bool hasWriter() const { return m_writer != nullptr; }

 private:
  bool readWhole(qvl::Stream_c& stream);
  // The name after the script engine's file-name expansion; false when it has none.
  static bool expand(const char* fileName, std::string& out);
  bool openWriteFile(const char* fileName, int32_t mode);

  std::vector<uint8_t> m_buffer;  // m_size bytes, then a zero when read from a stream
  int32_t m_size = 0;
  int32_t m_position = 0;
  std::unique_ptr<qvl::Stream_c> m_memoryStream;
  qvl::StreamHolder_c m_fileStream;
  std::unique_ptr<qvl::BinaryWriter_c> m_writer;
};
