// deps: vorsk_engine_core
// Drives the binary reader over arbitrary input: the first byte picks the byte
// order, the rest is read as a sequence of typed reads chosen by the input.
#include <cstddef>
#include <cstdint>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/string/String.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 65536) return 0;
  qvl::MemStream_c stream(data + 1, static_cast<int32_t>(size - 1), false);
  qvl::BinaryReader_c reader(&stream, data[0] & 3);
  char shortText[256];
  uint32_t words[16];
  qvl::String_c text;
  for (int step = 0; step < 64 && reader.Tell() < reader.GetSize(); ++step) {
    switch (reader.ReadU8() % 8) {
      case 0:
        reader.ReadU16();
        break;
      case 1:
        reader.ReadU32();
        break;
      case 2:
        reader.ReadDouble();
        break;
      case 3:
        reader.ReadShortString(shortText);
        break;
      case 4:
        reader.ReadString(&text);
        break;
      case 5:
        reader.ReadArrayU32(words, reader.ReadU8() % 16);
        break;
      case 6:
        reader.Skip(static_cast<int32_t>(static_cast<int8_t>(reader.ReadU8())));
        break;
      default:
        reader.Seek(reader.ReadU8());
        break;
    }
  }
  return 0;
}
