// The save-game store: blobs of game data (preferences, campaign progress,
// encounters) kept as one file each behind a small verified header. Saves
// and loads run directly or as jobs on the job manager.
//
// Save file, all numbers 32-bit little-endian:
//   0 version 2 | 4 CRC-32 of the stored data | 8 data length L |
//   12 reserved 0 | 16 packed date-time, 64 bits | 24 L bytes of data,
//   scrambled with an 8-bit key stream.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/string/String.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/core/thread/JobCounter.h"
#include "engine/core/thread/TimeHelpers.h"

namespace qvl {

class Stream_c;
class StringStream_c;

enum SaveGameResult_e : int32_t {
  SAVEGAME_OK = 0,
  SAVEGAME_MISSING = 1,  // no file at the save path
  SAVEGAME_CORRUPT = 2,  // wrong size, version, length or checksum
  SAVEGAME_FAILED = 4,   // out of memory, empty data, or the file could not be written
};

// Packs a date-time into the save header's 64-bit form: year above bit 36,
// month at 32, day at 27, hour at 22, minute at 16, second at 10 and
// milliseconds at 0.
uint64_t packDateTime(const DateTime_s& dateTime);
DateTime_s unpackDateTime(uint64_t packed);

class SaveGameDesc_c {
 public:
  static constexpr int kTextCount = 9;

  SaveGameDesc_c() { Reset(); }
  // Texts 0 to 7 empty, text 8 the default code.
  void Reset();
  // Copies the nine texts, not the date-time.
  void Assign(const SaveGameDesc_c& other);

  // Text 1 + "_" + text 0 names the file; text 8 is an eight-character code.
  String_c m_texts[kTextCount];
  DateTime_s m_dateTime;
};

class SaveGameRequest_c;
using SaveGameCallback_t = void (*)(SaveGameRequest_c* request);

// One asynchronous client's request. It must not be reset or destroyed
// while its job runs; every queuing call first waits for the previous job.
class SaveGameRequest_c {
 public:
  enum Operation_e : int32_t { READ_INTO_BUFFER = 0, LOAD = 1, SAVE = 2, IDLE = 3 };

  SaveGameRequest_c() = default;
  SaveGameRequest_c(const SaveGameRequest_c&) = delete;
  SaveGameRequest_c& operator=(const SaveGameRequest_c&) = delete;
  ~SaveGameRequest_c();

  // Frees a buffer the store made (loads and saves), then returns to idle
  // with result 4.
  void ResetBuffer();

  uint8_t* m_data = nullptr;
  int32_t m_length = 0;
  int32_t m_result = SAVEGAME_FAILED;
  int32_t m_operation = IDLE;
  DateTime_s m_timeStamp;
  SaveGameDesc_c m_descriptor;
  SaveGameCallback_t m_callback = nullptr;
  JobCounter_c m_jobCounter;
};

class SaveGame_c {
 public:
  // The default key of the data scramble; the setting "SaveGame" /
  // "ScrambleSeed", "ScrambleMultiplier" and "ScrambleAddend" may change it
  // (then for every file to be exchanged).
  static constexpr uint8_t kDefaultScrambleSeed = 0xA7;
  static constexpr uint8_t kDefaultScrambleMultiplier = 0x65;
  static constexpr uint8_t kDefaultScrambleAddend = 0x3B;
  static constexpr int32_t kHeaderSize = 24;
  static constexpr uint32_t kVersion = 2;

  static SaveGame_c* GetInstance();

  SaveGame_c(const SaveGame_c&) = delete;
  SaveGame_c& operator=(const SaveGame_c&) = delete;
  virtual ~SaveGame_c();

  virtual int32_t Write(const SaveGameDesc_c& descriptor, const void* data, int32_t length) = 0;
  // Reads the save of exactly length data bytes into the buffer and checks it.
  virtual int32_t ReadVerify(SaveGameDesc_c& descriptor, uint8_t* buffer, int32_t length);
  // Reads the save into a new buffer (new[]) that the caller frees with
  // delete[], also after a failed check.
  virtual int32_t Load(SaveGameDesc_c& descriptor, uint8_t** data, int32_t* length);
  virtual bool Remove(const SaveGameDesc_c& descriptor);
  virtual bool Exists(const SaveGameDesc_c& descriptor);
  virtual String_c GetDefaultFolder(const String_c& name);
  // XOR with the key stream that starts at the seed; applying it twice
  // restores the data. Returns the length.
  virtual int32_t Scramble(uint8_t* data, int32_t length, uint8_t seed);

  // Makes the folder (one level) when it is missing; 4 when that fails. A
  // mount prefix ("name:") names the root of its file system. Temporary
  // files that processes no longer running left in the folder are removed.
  int32_t SetFolder(const String_c& path);
  const String_c& GetFolder() const { return m_folder; }
  String_c GetFileName(const SaveGameDesc_c& descriptor) const;
  String_c GetFilePath(const SaveGameDesc_c& descriptor) const { return GetFileName(descriptor); }
  // Loads the save and writes its bytes to the target stream.
  int32_t LoadToReader(SaveGameDesc_c& descriptor, Stream_c* target);

  void SetScrambleKey(uint8_t seed, uint8_t multiplier, uint8_t addend);

  void SaveAsync(const SaveGameDesc_c& descriptor, const void* data, int32_t length,
                 SaveGameCallback_t callback, SaveGameRequest_c& request);
  void LoadAsync(const SaveGameDesc_c& descriptor, SaveGameCallback_t callback,
                 SaveGameRequest_c& request);
  void SaveStreamAsync(const SaveGameDesc_c& descriptor, StringStream_c* source,
                       SaveGameCallback_t callback, SaveGameRequest_c& request);
  // True while queued requests have not finished.
  bool IsBusy(bool wait = false) const;

  int32_t GetStatusCode() const { return m_statusCode; }
  bool IsStorageAvailable() const { return m_storageAvailable; }

 protected:
  SaveGame_c();

  // Carries out one request on a job worker, under the store lock.
  static void RunRequest(void* store, void* request);

  CriticalSection_c m_storeLock;
  uint8_t m_scrambleSeed = kDefaultScrambleSeed;
  uint8_t m_scrambleMultiplier = kDefaultScrambleMultiplier;
  uint8_t m_scrambleAddend = kDefaultScrambleAddend;

 private:
  void Queue(const SaveGameDesc_c& descriptor, int32_t operation, uint8_t* data, int32_t length,
             SaveGameCallback_t callback, SaveGameRequest_c& request);

  CriticalSection_c m_requestLock;
  std::atomic<int32_t> m_pendingCount{0};
  String_c m_folder;
  int32_t m_statusCode = 0;
  bool m_storageAvailable = true;
};

// The store of this program: files through the mount manager, each save
// written to a temporary file beside its destination, flushed and renamed
// over the old file, so that a crash at any moment leaves one whole save.
// The temporary files a killed process left for a save go before its next
// write.
class SaveGameWin32_c : public SaveGame_c {
 public:
  // Makes the program's store (once) with the scramble key from the settings.
  static SaveGameWin32_c* Create();

  SaveGameWin32_c() = default;
  ~SaveGameWin32_c() override;

  int32_t Write(const SaveGameDesc_c& descriptor, const void* data, int32_t length) override;
  int32_t ReadVerify(SaveGameDesc_c& descriptor, uint8_t* buffer, int32_t length) override;
  // The user's data folder ($XDG_DATA_HOME, else ~/.local/share) + "/" + name.
  String_c GetDefaultFolder(const String_c& name) override;
};

}  // namespace qvl
