/*
 * Keeps each blob of game data as one file: a 24-byte header, then the data XORed with a key
 * stream. Write scrambles a copy, checksums the scrambled bytes and renames a finished temporary
 * file over the save; reading checks size, header and checksum first and only then unscrambles.
 * Load goes through the virtual ReadVerify, so it gets the derived store's unscrambling. The async
 * calls fill a request in Queue, and RunRequest carries it out on a job worker or, failing that,
 * on the calling thread. File access and the scramble key are guarded by the store lock, which
 * nested calls take again on the same thread, so it has to be re-entrant.
 */
#include "engine/files/SaveGame.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/io/StringStream.h"
#include "engine/core/thread/JobManager.h"
#include "engine/files/MountManager.h"
#include "platform/os/Process.h"

namespace qvl {

namespace {

constexpr int kSaveJobPriority = 4;
constexpr const char* kDefaultCode = "FDBE0259";
constexpr const char* kTemporaryPrefix = "SAVEGAME";
constexpr const char* kTemporarySuffix = ".tmp";

// Set only by Create and cleared by the destructor of the store it points to.
SaveGame_c* g_instance = nullptr;

// memcpy works at any alignment and keeps the machine's byte order, so the little-endian file
// layout relies on a little-endian machine.
void putWord(uint8_t* at, uint32_t value) {
  std::memcpy(at, &value, 4);
}

uint32_t wordAt(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

// The CRC of zero bytes is 0, so an empty save verifies too.
uint32_t crcOf(const uint8_t* data, int32_t length) {
  return static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(length)));
}

// The length of the folder part of a save path: up to its last separator, or
// up to the ':' of a mount prefix.
int32_t folderLength(const String_c& path) {
  // A later separator replaces an earlier one, and the separator itself is counted: "saves/a_b"
  // gives 6, "memory:a_b" gives 7, and a bare "a_b" gives 0.
  int32_t cut = 0;
  for (int32_t i = 0; i < path.Length(); ++i) {
    if (path[i] == '/' || path[i] == '\\' || path[i] == ':') cut = i + 1;
  }
  return cut;
}

// Text 0 to 7 may name folders; the temporary file goes beside the save and
// is named "SAVEGAME<process>-<count>-<save file>.tmp", so that a write can
// find the ones a killed process left behind for the same save.
String_c temporaryPathFor(const String_c& path) {
  // The count keeps names apart within one process, the process id between processes. For
  // "saves/a_b" in process 0x1f2 the first name is "saves/SAVEGAME1f2-0-a_b.tmp".
  static std::atomic<uint32_t> s_counter{0};
  const int32_t cut = folderLength(path);
  String_c temporary(path.Data(), cut);
  temporary.AppendFormat("%s%x-%x-%s%s", kTemporaryPrefix, static_cast<unsigned>(os::processId()),
                         static_cast<unsigned>(s_counter.fetch_add(1)), path.Data() + cut,
                         kTemporarySuffix);
  return temporary;
}

bool endsWith(const char* text, size_t length, const char* tail) {
  const size_t tailLength = std::strlen(tail);
  return length >= tailLength && std::memcmp(text + length - tailLength, tail, tailLength) == 0;
}

// Removes the temporary files in the folder that no running write will
// rename: those of processes that are gone, and this process's own, since
// the caller holds the store lock that every write of this process takes.
// With a save file name only that save's temporaries are looked at.
void removeStaleTemporaries(MountManager_c& mounts, const String_c& folder, const char* saveFile) {
  std::unique_ptr<DirEnum_c> listing(mounts.OpenDirectory(folder.Data()));
  if (!listing) return;
  const size_t prefixLength = std::strlen(kTemporaryPrefix);
  const unsigned self = static_cast<unsigned>(os::processId());
  // Paths are collected first and removed only after the listing is closed, so the folder does not
  // change while it is being enumerated.
  std::vector<String_c> stale;
  DirEntry_s entry;
  while (listing->Next(entry)) {
    const size_t length = std::strlen(entry.name);
    if (entry.isDirectory || std::strncmp(entry.name, kTemporaryPrefix, prefixLength) != 0 ||
        !endsWith(entry.name, length, kTemporarySuffix))
      continue;
    if (saveFile) {
      String_c tail("-");
      tail += saveFile;
      tail += kTemporarySuffix;
      if (!endsWith(entry.name, length, tail.Data())) continue;
    }
    char* end = nullptr;
    // The process id was written with %x, hence base 16. A name without hex digits after the
    // prefix, or without '-' behind them, was not made by temporaryPathFor and is left alone.
    const unsigned long owner = std::strtoul(entry.name + prefixLength, &end, 16);
    if (end == entry.name + prefixLength || *end != '-') continue;
    // A file whose number now belongs to some other running process also stays, until a later
    // sweep finds that number free.
    if (owner != self && os::isProcessRunning(static_cast<int>(owner))) continue;
    stale.push_back(folder + entry.name);
  }
  listing.reset();
  for (const String_c& path : stale) mounts.Remove(path.Data());
}

}  // namespace

// The fields take 10, 6, 6, 5, 5 and 4 bits from the bottom, which puts the year at bit 36. With
// the largest unit on top, packed values of valid dates sort in time order. Anything below a
// millisecond is dropped: 250999 microseconds are stored as 250 and come back as 250000.
uint64_t packDateTime(const DateTime_s& t) {
  return (static_cast<uint64_t>(t.year) << 36) | (static_cast<uint64_t>(t.month & 0xF) << 32) |
         (static_cast<uint64_t>(t.day & 0x1F) << 27) |
         (static_cast<uint64_t>(t.hour & 0x1F) << 22) |
         (static_cast<uint64_t>(t.minute & 0x3F) << 16) |
         (static_cast<uint64_t>(t.second & 0x3F) << 10) | ((t.microseconds / 1000) & 0x3FF);
}

DateTime_s unpackDateTime(uint64_t packed) {
  DateTime_s t;
  t.year = static_cast<uint16_t>(packed >> 36);
  t.month = static_cast<uint16_t>((packed >> 32) & 0xF);
  t.day = static_cast<uint16_t>((packed >> 27) & 0x1F);
  t.hour = static_cast<uint16_t>((packed >> 22) & 0x1F);
  t.minute = static_cast<uint16_t>((packed >> 16) & 0x3F);
  t.second = static_cast<uint16_t>((packed >> 10) & 0x3F);
  t.microseconds = static_cast<uint32_t>(packed & 0x3FF) * 1000;
  return t;
}

// The date-time is not touched and keeps its old value.
void SaveGameDesc_c::Reset() {
  for (int i = 0; i < kTextCount - 1; ++i) m_texts[i].Clear();
  m_texts[kTextCount - 1] = kDefaultCode;
}

void SaveGameDesc_c::Assign(const SaveGameDesc_c& other) {
  for (int i = 0; i < kTextCount; ++i) m_texts[i] = other.m_texts[i];
}

SaveGameRequest_c::~SaveGameRequest_c() {
  // The job writes into this request, so it has to be finished before the buffer and the members
  // go.
  m_jobCounter.Wait();
  ResetBuffer();
}

void SaveGameRequest_c::ResetBuffer() {
  // The buffer of READ_INTO_BUFFER belongs to the caller; that of the other operations came from
  // new[] here. The test needs the old operation, so it comes before the reset to IDLE. Loaded
  // bytes therefore last only until the request is reset, queued again or destroyed.
  if (m_operation != READ_INTO_BUFFER) delete[] m_data;
  m_data = nullptr;
  m_length = 0;
  m_result = SAVEGAME_FAILED;
  m_operation = IDLE;
  m_timeStamp = DateTime_s();
}

SaveGame_c* SaveGame_c::GetInstance() {
  return g_instance;
}

SaveGame_c::SaveGame_c() {
  // An empty path skips the folder check and the sweep, so construction touches no files and save
  // names carry no folder until SetFolder is called.
  SetFolder(String_c());
}

SaveGame_c::~SaveGame_c() {
  if (g_instance == this) g_instance = nullptr;
}

// The lock keeps the key from changing in the middle of a read or write. The key must be the one a
// file was saved with: the checksum covers the scrambled bytes, so it says nothing about the key.
void SaveGame_c::SetScrambleKey(uint8_t seed, uint8_t multiplier, uint8_t addend) {
  ScopedLock_c lock(&m_storeLock);
  m_scrambleSeed = seed;
  m_scrambleMultiplier = multiplier;
  m_scrambleAddend = addend;
}

int32_t SaveGame_c::Scramble(uint8_t* data, int32_t length, uint8_t seed) {
  uint8_t key = seed;
  // With an even multiplier different keys can step to the same next key, so the stream need not
  // return to its start and the table below would not hold. The key is stepped for each byte
  // instead.
  if ((m_scrambleMultiplier & 1) == 0) {
    for (int32_t i = 0; i < length; ++i) {
      data[i] ^= key;
      key = static_cast<uint8_t>(key * m_scrambleMultiplier + m_scrambleAddend);
    }
    return length;
  }
  // With an odd multiplier the key step is a bijection of the 256 byte
  // values whose cycles have power-of-two lengths, so the key stream repeats
  // every 256 bytes: one table of it lets the XOR run word by word.
  alignas(8) uint8_t keys[256];
  // With the default key the table starts 0xA7, 0x1E: 167 * 101 + 59 = 16926, whose low byte is
  // 30.
  for (uint8_t& k : keys) {
    k = key;
    key = static_cast<uint8_t>(key * m_scrambleMultiplier + m_scrambleAddend);
  }
  int32_t i = 0;
  for (; i + 256 <= length; i += 256) {
    for (int32_t j = 0; j < 256; j += 8) {
      uint64_t word, mask;
      std::memcpy(&word, data + i + j, 8);
      std::memcpy(&mask, keys + j, 8);
      word ^= mask;
      std::memcpy(data + i + j, &word, 8);
    }
  }
  // i is a multiple of 256 here, so i & 255 starts again at the table's first key. For 600 bytes
  // the loop above covers 0 to 511 and this one the last 88, with keys 0 to 87.
  for (; i < length; ++i) data[i] ^= keys[i & 255];
  return length;
}

int32_t SaveGame_c::SetFolder(const String_c& path) {
  ScopedLock_c lock(&m_storeLock);
  MountManager_c* mounts = MountManager_c::GetInstance();
  // CreateDirectory is tried only when the folder is not there yet. On failure the previous folder
  // stays in use.
  if (!path.IsEmpty() && (!mounts || !mounts->IsDirectory(path.Data())) &&
      (!mounts || !mounts->CreateDirectory(path.Data())))
    return SAVEGAME_FAILED;
  m_folder = path;
  // A mount prefix ("name:") is a folder by itself.
  if (!m_folder.IsEmpty() && m_folder[m_folder.Length() - 1] != ':') m_folder.AppendChar('/');
  if (mounts && !m_folder.IsEmpty()) removeStaleTemporaries(*mounts, m_folder, nullptr);
  return SAVEGAME_OK;
}

// With folder "saves/", text 1 "camp" and text 0 "slot1" the result is "saves/camp_slot1". The
// folder already ends in its separator or is empty.
String_c SaveGame_c::GetFileName(const SaveGameDesc_c& descriptor) const {
  return m_folder + descriptor.m_texts[1] + "_" + descriptor.m_texts[0];
}

String_c SaveGame_c::GetDefaultFolder(const String_c&) {
  return String_c("savegame");
}

// Leaves the bytes in the buffer as stored, still scrambled, since the checksum is taken over that
// form; the derived override unscrambles them after success.
int32_t SaveGame_c::ReadVerify(SaveGameDesc_c& descriptor, uint8_t* buffer, int32_t length) {
  ScopedLock_c lock(&m_storeLock);
  MountManager_c* mounts = MountManager_c::GetInstance();
  std::unique_ptr<Stream_c> stream(
      mounts ? mounts->OpenRead(GetFilePath(descriptor).Data(), SHARE_READ, 0) : nullptr);
  if (!stream) return SAVEGAME_MISSING;
  // The size must match exactly, so a cut-off or overlong file fails before anything is read. The
  // sum is made in 64 bits and cannot overflow.
  if (length < 0 || (length > 0 && !buffer) ||
      stream->GetSize() != static_cast<int64_t>(length) + kHeaderSize)
    return SAVEGAME_CORRUPT;
  uint8_t header[kHeaderSize];
  if (stream->Read(header, kHeaderSize) != kHeaderSize) return SAVEGAME_CORRUPT;
  const bool complete = length == 0 || stream->Read(buffer, length) == length;
  uint64_t stamp;
  std::memcpy(&stamp, header + 16, sizeof(stamp));
  // The date is handed over even when a check below fails, as long as the header could be read.
  descriptor.m_dateTime = unpackDateTime(stamp);
  // The short-read test comes first, so the checksum never runs over a partly filled buffer.
  if (!complete || wordAt(header) != kVersion ||
      wordAt(header + 8) != static_cast<uint32_t>(length) ||
      wordAt(header + 4) != crcOf(buffer, length))
    return SAVEGAME_CORRUPT;
  return SAVEGAME_OK;
}

// Opens the file once to learn the size and again in ReadVerify to read it; the store lock held
// throughout keeps this store's own writes from coming between. The outputs are cleared first, so
// delete[] on the returned pointer works for every result.
int32_t SaveGame_c::Load(SaveGameDesc_c& descriptor, uint8_t** data, int32_t* length) {
  ScopedLock_c lock(&m_storeLock);
  *data = nullptr;
  *length = 0;
  MountManager_c* mounts = MountManager_c::GetInstance();
  Stream_c* stream =
      mounts ? mounts->OpenRead(GetFilePath(descriptor).Data(), SHARE_READ, 0) : nullptr;
  if (!stream) return SAVEGAME_MISSING;
  const int64_t size = stream->GetSize() - kHeaderSize;
  delete stream;
  // A file of just the 24-byte header gives size 0 and returns SAVEGAME_FAILED here, although
  // ReadVerify accepts a length of 0.
  if (size <= 0 || size > 0x7FFFFFFF - kHeaderSize) return SAVEGAME_FAILED;
  uint8_t* buffer = new (std::nothrow) uint8_t[size];
  if (!buffer) return SAVEGAME_FAILED;
  *data = buffer;
  *length = static_cast<int32_t>(size);
  return ReadVerify(descriptor, buffer, *length);
}

bool SaveGame_c::Remove(const SaveGameDesc_c& descriptor) {
  ScopedLock_c lock(&m_storeLock);
  MountManager_c* mounts = MountManager_c::GetInstance();
  return mounts && mounts->Remove(GetFilePath(descriptor).Data());
}

bool SaveGame_c::Exists(const SaveGameDesc_c& descriptor) {
  ScopedLock_c lock(&m_storeLock);
  MountManager_c* mounts = MountManager_c::GetInstance();
  return mounts && mounts->Exists(GetFilePath(descriptor).Data());
}

// With a null target the save is still read and checked. The buffer is freed for every result,
// because Load also hands one back after a failed check.
int32_t SaveGame_c::LoadToReader(SaveGameDesc_c& descriptor, Stream_c* target) {
  ScopedLock_c lock(&m_storeLock);
  uint8_t* data = nullptr;
  int32_t length = 0;
  const int32_t result = Load(descriptor, &data, &length);
  if (result == SAVEGAME_OK && target) target->Write(data, length);
  delete[] data;
  return result;
}

void SaveGame_c::Queue(const SaveGameDesc_c& descriptor, int32_t operation, uint8_t* data,
                       int32_t length, SaveGameCallback_t callback, SaveGameRequest_c& request) {
  ScopedLock_c lock(&m_requestLock);
  // The previous job may still use the old buffer, so it must end before ResetBuffer frees it.
  // From here on the request owns the new data.
  request.m_jobCounter.Wait();
  request.ResetBuffer();
  request.m_descriptor.Reset();
  request.m_descriptor.Assign(descriptor);
  request.m_data = data;
  request.m_length = length;
  request.m_operation = operation;
  request.m_callback = callback;
  // Raised before the job is handed over, since a worker may finish and lower the count before
  // AddJob returns. All request fields must be set by then for the same reason.
  m_pendingCount.fetch_add(1);
  JobManager_c* jobs = JobManager_c::GetInstance();
  // Without workers (tools, tests), or when no worker could be handed the job,
  // the request runs at once: it is never dropped with the store left busy.
  if (!jobs || !jobs->AddJob(kSaveJobPriority, &SaveGame_c::RunRequest, this, &request,
                             &request.m_jobCounter, "SaveGameRequest"))
    RunRequest(this, &request);
}

void SaveGame_c::SaveAsync(const SaveGameDesc_c& descriptor, const void* data, int32_t length,
                           SaveGameCallback_t callback, SaveGameRequest_c& request) {
  // The data is copied before the call returns, so the caller may reuse its buffer at once. A
  // negative length or a failed allocation leaves the copy null; the request is queued all the
  // same, and RunRequest reports SAVEGAME_FAILED through the usual callback.
  uint8_t* copy =
      length >= 0 ? new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1] : nullptr;
  if (copy && length > 0) std::memcpy(copy, data, length);
  Queue(descriptor, SaveGameRequest_c::SAVE, copy, copy ? length : 0, callback, request);
}

void SaveGame_c::LoadAsync(const SaveGameDesc_c& descriptor, SaveGameCallback_t callback,
                           SaveGameRequest_c& request) {
  Queue(descriptor, SaveGameRequest_c::LOAD, nullptr, 0, callback, request);
}

// The source need not outlive the call, because SaveAsync takes a copy of its bytes.
void SaveGame_c::SaveStreamAsync(const SaveGameDesc_c& descriptor, StringStream_c* source,
                                 SaveGameCallback_t callback, SaveGameRequest_c& request) {
  SaveAsync(descriptor, source->GetData(), static_cast<int32_t>(source->GetSize()), callback,
            request);
}

bool SaveGame_c::IsBusy(bool) const {
  // A request counts until its callback has returned, so this is still true when asked from inside
  // a callback.
  return m_pendingCount.load() > 0;
}

void SaveGame_c::RunRequest(void* storePointer, void* requestPointer) {
  SaveGame_c* store = static_cast<SaveGame_c*>(storePointer);
  SaveGameRequest_c* request = static_cast<SaveGameRequest_c*>(requestPointer);
  {
    // Held through the callback as well, so store calls from other threads wait until the callback
    // is done.
    ScopedLock_c lock(&store->m_storeLock);
    switch (request->m_operation) {
      case SaveGameRequest_c::READ_INTO_BUFFER:
        request->m_result =
            store->ReadVerify(request->m_descriptor, request->m_data, request->m_length);
        request->m_timeStamp = request->m_descriptor.m_dateTime;
        break;
      case SaveGameRequest_c::LOAD:
        request->m_result =
            store->Load(request->m_descriptor, &request->m_data, &request->m_length);
        request->m_timeStamp = request->m_descriptor.m_dateTime;
        break;
      case SaveGameRequest_c::SAVE:
        // A save is stamped with the local time at which it runs, not the time it was queued.
        getLocalDateTime(request->m_descriptor.m_dateTime);
        request->m_result = request->m_data ? store->Write(request->m_descriptor, request->m_data,
                                                           request->m_length)
                                            : static_cast<int32_t>(SAVEGAME_FAILED);
        request->m_timeStamp = request->m_descriptor.m_dateTime;
        // The copy is gone before the callback runs, which for a save sees a null m_data but the
        // original m_length.
        delete[] request->m_data;
        request->m_data = nullptr;
        break;
      default:
        break;
    }
    if (request->m_callback) request->m_callback(request);
  }
  // The store is used once more after the callback, so a callback must not delete it.
  store->m_pendingCount.fetch_sub(1);
}

SaveGameWin32_c* SaveGameWin32_c::Create() {
  // The cast holds because only this method sets g_instance, and always to a SaveGameWin32_c.
  if (g_instance) return static_cast<SaveGameWin32_c*>(g_instance);
  SaveGameWin32_c* store = new SaveGameWin32_c();
  if (ConfigSystem_c* config = ConfigSystem_c::GetInstance()) {
    const uint32_t seed =
        config->GetUInt("ScrambleSeed", "SaveGame", kDefaultScrambleSeed, false, false)->GetUInt();
    const uint32_t multiplier =
        config->GetUInt("ScrambleMultiplier", "SaveGame", kDefaultScrambleMultiplier, false, false)
            ->GetUInt();
    const uint32_t addend =
        config->GetUInt("ScrambleAddend", "SaveGame", kDefaultScrambleAddend, false, false)
            ->GetUInt();
    // Only the low 8 bits of each setting count: 0x1A7 acts as 0xA7. Without a config system the
    // member defaults stay in force.
    store->SetScrambleKey(static_cast<uint8_t>(seed), static_cast<uint8_t>(multiplier),
                          static_cast<uint8_t>(addend));
  }
  // Published last, so GetInstance does not return a store that still lacks its key.
  g_instance = store;
  return store;
}

SaveGameWin32_c::~SaveGameWin32_c() = default;

// The header date comes from the descriptor as it stands: RunRequest sets it for queued saves, a
// direct caller has to do so itself.
int32_t SaveGameWin32_c::Write(const SaveGameDesc_c& descriptor, const void* data, int32_t length) {
  ScopedLock_c lock(&m_storeLock);
  MountManager_c* mounts = MountManager_c::GetInstance();
  // The upper limit keeps length plus header within 32 bits for the total below.
  if (!mounts || length < 0 || (length > 0 && !data) || length > 0x7FFFFFFF - kHeaderSize)
    return SAVEGAME_FAILED;
  const String_c path = GetFilePath(descriptor);
  const String_c temporary = temporaryPathFor(path);
  const int32_t cut = folderLength(path);
  // The sweep also removes this process's own temporaries for the save, so it must run before the
  // new one is created.
  removeStaleTemporaries(*mounts, String_c(path.Data(), cut), path.Data() + cut);

  const int32_t total = length + kHeaderSize;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[total]);
  if (!buffer) return SAVEGAME_FAILED;
  uint8_t* stored = buffer.get() + kHeaderSize;
  // Scrambling works in place, so it is done on this copy and the caller's data stays as it was.
  if (length > 0) std::memcpy(stored, data, length);
  Scramble(stored, length, m_scrambleSeed);
  putWord(buffer.get(), kVersion);
  // Must follow Scramble, because ReadVerify checks the bytes before unscrambling them.
  putWord(buffer.get() + 4, crcOf(stored, length));
  putWord(buffer.get() + 8, static_cast<uint32_t>(length));
  putWord(buffer.get() + 12, 0);
  const uint64_t stamp = packDateTime(descriptor.m_dateTime);
  std::memcpy(buffer.get() + 16, &stamp, sizeof(stamp));

  // The old save stays untouched until the new one is whole on disk.
  Stream_c* stream = mounts->OpenWrite(temporary.Data(), false, 0);
  if (!stream) return SAVEGAME_FAILED;
  const bool written = stream->Write(buffer.get(), total) == total;
  stream->Flush();
  // The stream is closed before the rename; the memory file system, for one, refuses to rename an
  // open file.
  delete stream;
  // After a short write the rename is not tried, so the old save stays in place and only the
  // temporary file is removed.
  if (!written || !mounts->Rename(temporary.Data(), path.Data())) {
    mounts->Remove(temporary.Data());
    return SAVEGAME_FAILED;
  }
  return SAVEGAME_OK;
}

// XOR with the same key stream a second time restores the data, and only a verified buffer gets
// it. Load arrives here through the virtual call, so it must not unscramble again.
int32_t SaveGameWin32_c::ReadVerify(SaveGameDesc_c& descriptor, uint8_t* buffer, int32_t length) {
  ScopedLock_c lock(&m_storeLock);
  const int32_t result = SaveGame_c::ReadVerify(descriptor, buffer, length);
  if (result == SAVEGAME_OK) Scramble(buffer, length, m_scrambleSeed);
  return result;
}

String_c SaveGameWin32_c::GetDefaultFolder(const String_c& name) {
  String_c folder;
  // A variable that is set but empty counts as unset. XDG_DATA_HOME "/data" with name "game" gives
  // "/data/game"; HOME "/u" alone gives "/u/.local/share/game".
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    folder = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = home;
    folder += "/.local/share";
  }
  folder += "/";
  folder += name;
  return folder;
}

}  // namespace qvl
