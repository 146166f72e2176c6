// The game list's files: the list's own file and the match records in the
// save-game store, the "memory:" files the scripts exchange with the
// server, the turns sent to the server and the shared delete queue.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/core/io/StringStream.h"
#include "engine/core/thread/JobManager.h"
#include "engine/files/MountManager.h"
#include "engine/system/Engine.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/SavePaths.h"
#include "game/encounter/TurnArchive.h"
#include "game/online/MPGameList.h"
#include "game/online/ServerScript.h"
#include "platform/script/Console.h"

namespace {

// Match record versions that carry a header.
constexpr std::uint32_t kFirstHeaderVersion = 5;
constexpr int kDeleteJobPriority = 3;
// A blocking state loop that has not settled after this many steps gives up
// for the frame.
constexpr int kMaxStateSteps = 16;

qvl::FileSystem_c* memoryFiles() {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  return mounts ? mounts->GetMountedFileSystem("memory:") : nullptr;
}

// Null gives an empty name. Otherwise the result points into the caller's string: "memory:a.enc"
// gives "a.enc", and a name without the prefix comes back as it is.
const char* memoryName(const char* path) {
  if (!path) return "";
  return std::strncmp(path, "memory:", 7) == 0 ? path + 7 : path;
}

// False means only that there was no stream; an empty file gives true with empty bytes.
bool readStream(qvl::Stream_c* stream, std::string& bytes) {
  if (!stream) return false;
  bytes.clear();
  char chunk[8192];
  for (std::int32_t got; (got = stream->Read(chunk, sizeof chunk)) > 0;) bytes.append(chunk, got);
  return true;
}

// The file by its whole path, as an encounter saved to "memory:" keeps it,
// else by its name inside "memory:", as a file object or a download does.
bool readMemoryFile(const char* path, std::string& bytes) {
  qvl::FileSystem_c* memory = memoryFiles();
  if (!memory || !path) return false;
  std::unique_ptr<qvl::Stream_c> file(memory->OpenRead(path, qvl::SHARE_READ, 0));
  if (!file) file.reset(memory->OpenRead(memoryName(path), qvl::SHARE_READ, 0));
  return readStream(file.get(), bytes);
}

// Files are written under the name without "memory:", which readMemoryFile tries second. A short
// write counts as a failure.
bool writeMemoryFile(const char* path, std::string_view bytes) {
  qvl::FileSystem_c* memory = memoryFiles();
  std::unique_ptr<qvl::Stream_c> file(memory ? memory->OpenWrite(memoryName(path), false, 0)
                                             : nullptr);
  if (!file) return false;
  const auto size = static_cast<std::int32_t>(bytes.size());
  return file->Write(bytes.data(), size) == size;
}

std::string currentProfile() {
  const QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  return prefs ? prefs->ReadCurrentProfile() : std::string();
}

// A store file of the profile: text 0 names the file, text 1 the profile.
qvl::SaveGameDesc_c storeDescriptor(const std::string& file, const std::string& profile) {
  qvl::SaveGameDesc_c descriptor;
  descriptor.m_texts[0] = qvl::String_c(file.c_str());
  descriptor.m_texts[1] = qvl::String_c(escapeSaveName(profile.c_str()).c_str());
  return descriptor;
}

// Game 42 is kept as "MPMatch42.enc"; the profile is part of the descriptor, not of the file name.
qvl::SaveGameDesc_c matchDescriptor(std::int32_t gameId, const std::string& profile) {
  return storeDescriptor("MPMatch" + std::to_string(gameId) + ".enc", profile);
}

bool engineQuitting() {
  const qvl::Engine_c* engine = qvl::Engine_c::GetInstance();
  return engine && engine->GetQuit();
}

// Script answers arrive as text; null and anything but "1" or "true" count as no.
bool scriptAnswersTrue(const char* answer) {
  return answer && (std::strcmp(answer, "1") == 0 || std::strcmp(answer, "true") == 0);
}

// The match records to delete, shared by every list, and the one delete
// job that may run. The job reports its end; the list that started it
// applies that on the main thread.
struct DeleteQueue {
  // Guards all the fields below, since the job may run on another thread while lists queue more
  // ids.
  std::mutex lock;
  std::vector<std::int32_t> ids;
  // Set when a job is started and cleared by StartPendingDelete once it has seen finished, so two
  // deletes never overlap.
  bool busy = false;
  bool finished = false;
  bool emptiedQueue = false;
};

DeleteQueue& deleteQueue() {
  static DeleteQueue queue;
  return queue;
}

// Holds its own copy of the profile name, so a change of profile while the job runs doesn't
// redirect the delete.
struct DeleteJob {
  std::int32_t gameId;
  std::string profile;
};

// Takes ownership of the DeleteJob passed as user. The store is called before the lock is taken,
// so a slow delete doesn't hold up callers that queue ids.
void runDeleteJob(void* user, void*) {
  std::unique_ptr<DeleteJob> job(static_cast<DeleteJob*>(user));
  if (qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance()) {
    store->Remove(matchDescriptor(job->gameId, job->profile));
  }
  DeleteQueue& queue = deleteQueue();
  std::lock_guard<std::mutex> guard(queue.lock);
  // New ids are only appended, so the job's id is still at the front here. It leaves the queue
  // whatever Remove returned, so a failed delete is not repeated.
  if (!queue.ids.empty() && queue.ids.front() == job->gameId) queue.ids.erase(queue.ids.begin());
  queue.emptiedQueue = queue.ids.empty();
  queue.finished = true;
}

}  // namespace

// Uses the profile the list was loaded for rather than the current one, so a save after a profile
// change still goes to the file the games came from.
qvl::SaveGameDesc_c MPGameList_c::GameListDescriptor() const {
  return storeDescriptor("MPGameList_" + escapeSaveName(mLoadedProfile.c_str()) + ".txt",
                         mLoadedProfile);
}

// Loads synchronously. The profile is noted first because GameListDescriptor builds the file name
// from it. A failed load empties the games, so those of an earlier profile don't stay in the list.
bool MPGameList_c::LoadGameList() {
  mLoadedProfile = currentProfile();
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (!store) return false;
  qvl::SaveGameDesc_c descriptor = GameListDescriptor();
  mSaveGameState_GameList.SetState(SaveStateManager_c::kLoading);
  qvl::StringStream_c stream;
  const std::int32_t result = store->LoadToReader(descriptor, &stream);
  mSaveGameState_GameList.OnLoadFinished(result);
  if (result != qvl::SAVEGAME_OK) {
    mGames.clear();
    return false;
  }
  const auto* data = reinterpret_cast<const char*>(stream.GetData());
  return ReadGameList(std::string_view(data ? data : "", static_cast<std::size_t>(stream.GetSize())));
}

// Starts an asynchronous write if something changed and none is under way; FinishWrites picks up
// the result in a later Update. Without a store the list stays dirty and is tried again.
void MPGameList_c::SaveGameList() {
  if (!mDirty || mSaveGameState_GameList.GetState() == SaveStateManager_c::kSavingUnstepped) return;
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (!store) return;
  // Cleared before the write starts, so a change made while it runs sets the flag again and gets
  // its own save.
  mDirty = false;
  const std::string text = WriteGameList();
  if (!mListWrite) mListWrite = std::make_unique<qvl::SaveGameRequest_c>();
  mSaveGameState_GameList.SetState(SaveStateManager_c::kSavingUnstepped);
  mListWriteRunning = true;
  store->SaveAsync(GameListDescriptor(), text.data(), static_cast<std::int32_t>(text.size()),
                   nullptr, *mListWrite);
}

void MPGameList_c::DeleteGameListFile() {
  if (qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance()) store->Remove(GameListDescriptor());
}

void MPGameList_c::ReloadIfProfileChanged() {
  if (mLoadedProfile != currentProfile()) LoadGameList();
}

bool MPGameList_c::LoadActiveGamesFile(const char* path) {
  mLoadedProfile.clear();
  std::string text;
  return readMemoryFile(path, text) && ReadServerList(text);
}

// Looks in "memory:" by the short name first, then passes the whole path to the mounted file
// systems.
bool MPGameList_c::ReadGameHeader(const char* path) {
  std::unique_ptr<qvl::Stream_c> file;
  if (qvl::FileSystem_c* memory = memoryFiles()) {
    file.reset(memory->OpenRead(memoryName(path), qvl::SHARE_READ, 0));
  }
  if (!file) {
    if (qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance()) {
      file.reset(mounts->OpenRead(path, qvl::SHARE_READ, 0));
    }
  }
  if (!file) return false;
  return ParseGameHeader(readEncounterHeaderText(*file));
}

// Puts the game's record at path in "memory:", from the cached copy if it is this game's, else
// from the store. If the cached copy can't be read or written out, the store is still tried. A
// record from the store becomes the cached one, so asking again for the same game needs no load.
bool MPGameList_c::LoadMatchFile(std::int32_t gameId, const char* path) {
  if (!FindGame(gameId)) return false;
  if (gameId == mCachedGameId) {
    std::string cached;
    if (readMemoryFile(kCacheFile, cached) && writeMemoryFile(path, cached)) return true;
  }
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (!store) return false;
  qvl::SaveGameDesc_c descriptor = matchDescriptor(gameId, currentProfile());
  qvl::StringStream_c stream;
  const std::int32_t result = store->LoadToReader(descriptor, &stream);
  mSaveGameState_Encounter.OnLoadFinished(result);
  if (result != qvl::SAVEGAME_OK) return false;
  const auto* data = reinterpret_cast<const char*>(stream.GetData());
  if (!writeMemoryFile(path, std::string_view(data ? data : "",
                                              static_cast<std::size_t>(stream.GetSize())))) {
    return false;
  }
  CacheMatchFile(path, gameId);
  return true;
}

void MPGameList_c::CacheMatchFile(const char* path, std::int32_t gameId) {
  std::string bytes;
  if (!readMemoryFile(path, bytes)) return;
  // Forgotten before the file is overwritten, so a failed write can't leave the old id naming
  // damaged contents. If the source can't be read, the old cache stays valid.
  mCachedGameId = -1;
  if (writeMemoryFile(kCacheFile, bytes)) mCachedGameId = gameId;
}

// Accepts only a file whose header names one game that is in this list. True means the store write
// was started, not that it has succeeded.
bool MPGameList_c::StoreMatchFile(const char* path) {
  MPGameList_c header;
  if (!header.ReadGameHeader(path) || header.Count() != 1) return false;
  const MPGameRecord& named = header.Games()[0];
  MPGameRecord* game = FindGame(named.mGameId);
  if (!game) return false;
  // Another turn number starts a new turn: with turn 4 in the list and 5 in the file, both
  // submitted flags are cleared. Storing turn 4 again keeps them.
  if (named.mTurn != game->mTurn) {
    game->mTurn = named.mTurn;
    game->mPlayers[0].mTurnSubmitted = false;
    game->mPlayers[1].mTurnSubmitted = false;
    mDirty = true;
  }
  const char* current = callServerScript("GetCurrentMt");
  if (current && *current && std::atoi(current) == game->mGameId) {
    callServerScript("SetCurrMtOppUserId", named.mPlayers[1].mOnlineId.c_str());
  }
  // Cached before the store is needed, so LoadMatchFile can serve this record while the write is
  // still running.
  CacheMatchFile(path, game->mGameId);
  std::string bytes;
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (!store || !readMemoryFile(path, bytes)) return false;
  if (!mMatchWrite) mMatchWrite = std::make_unique<qvl::SaveGameRequest_c>();
  mSaveGameState_Encounter.SetState(SaveStateManager_c::kSavingUnstepped);
  mMatchWriteRunning = true;
  store->SaveAsync(matchDescriptor(game->mGameId, currentProfile()), bytes.data(),
                   static_cast<std::int32_t>(bytes.size()), nullptr, *mMatchWrite);
  return true;
}

bool MPGameList_c::DeleteMatchFile(std::int32_t gameId) {
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (!store) return false;
  const bool removed = store->Remove(matchDescriptor(gameId, currentProfile()));
  // Dropped even when Remove fails, so that LoadMatchFile doesn't bring the record back from the
  // cache.
  if (gameId == mCachedGameId) mCachedGameId = -1;
  return removed;
}

void MPGameList_c::QueueMatchFileDelete(std::int32_t gameId) {
  DeleteQueue& queue = deleteQueue();
  std::lock_guard<std::mutex> guard(queue.lock);
  // The id being deleted stays in the queue until its job ends, so queuing it again meanwhile adds
  // nothing.
  if (std::find(queue.ids.begin(), queue.ids.end(), gameId) == queue.ids.end()) {
    queue.ids.push_back(gameId);
  }
}

std::vector<std::int32_t> MPGameList_c::QueuedMatchFileDeletes() {
  DeleteQueue& queue = deleteQueue();
  std::lock_guard<std::mutex> guard(queue.lock);
  return queue.ids;
}

// First applies the end of the last job, then starts the next, so at most one id is taken per
// call. Nothing new is started while the engine is quitting.
void MPGameList_c::StartPendingDelete() {
  DeleteQueue& queue = deleteQueue();
  std::unique_ptr<DeleteJob> job;
  {
    // The lock must be released before the fallback below, because runDeleteJob locks the same
    // mutex and would otherwise deadlock.
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.finished) {
      queue.finished = false;
      queue.busy = false;
      // SaveGameList has already run in this Update, so the list is written in a later one.
      if (queue.emptiedQueue) mDirty = true;
    }
    if (queue.busy || queue.ids.empty() || engineQuitting()) return;
    queue.busy = true;
    job = std::make_unique<DeleteJob>(DeleteJob{queue.ids.front(), currentProfile()});
  }
  if (job->gameId == mCachedGameId) mCachedGameId = -1;
  qvl::JobManager_c* jobs = qvl::JobManager_c::GetInstance();
  // runDeleteJob frees the job. Without a job manager, or if it refuses the job, the delete runs
  // right here and its end is applied by the next call.
  DeleteJob* raw = job.release();
  if (!jobs || !jobs->AddJob(kDeleteJobPriority, &runDeleteJob, raw, nullptr, nullptr,
                             "MPGameList delete")) {
    runDeleteJob(raw, nullptr);
  }
}

// StoreMatchFile must come before the flags are set, because it clears the submitted flags when
// the file brings a new turn. The tag is set before SendTurn, so a turn that can't go out now is
// found later by ResendPendingTurns. True therefore doesn't mean the turn was sent.
bool MPGameList_c::SubmitTurn(const char* path) {
  MPGameList_c header;
  if (!header.ReadGameHeader(path) || header.Count() != 1) return false;
  const std::int32_t gameId = header.Games()[0].mGameId;
  if (!FindGame(gameId) || !StoreMatchFile(path)) return false;
  MPGameRecord* game = FindGame(gameId);
  game->mPendingTurnTag = "MT_TURN";
  game->mPlayers[0].mTurnSubmitted = true;
  mDirty = true;
  SendTurn(gameId, path);
  return true;
}

void MPGameList_c::SendTurn(std::int32_t gameId, const char* path) {
  // No answer (no script function) is no connection.
  const char* connected = callServerScript("GetIsConnected");
  if (!connected || !*connected || std::strcmp(connected, "0") == 0) return;
  const std::string id = std::to_string(gameId);
  // Game 12 is sent as "MPMatch12_12.enc", so the record at path is left unchanged.
  const std::string destination = "MPMatch" + id + "_" + id + ".enc";
  if (!MakeTurnFile(path, "MT_TURN\t" + id, destination.c_str())) return;
  mResendCountdown = kResendFrames;
  callServerScript("sendMTToGSIfOnline", destination.c_str());
}

// Inserts a length byte and the header after the four version bytes; the rest follows unchanged.
// "MT_TURN" with a tab and "12" is 10 characters, so the file grows by 11 bytes. One byte holds
// the length, hence the limit of 255.
bool MPGameList_c::MakeTurnFile(const char* source, const std::string& header,
                                const char* destination) {
  std::string bytes;
  if (!readMemoryFile(source, bytes) || bytes.size() < 4 || header.size() > 255) return false;
  std::uint32_t version = 0;
  // The version is stored lowest byte first: 05 00 00 00 reads as 5. The cast keeps bytes above
  // 127 from being sign-extended.
  for (int i = 3; i >= 0; --i) version = (version << 8) | static_cast<unsigned char>(bytes[i]);
  if (version < kFirstHeaderVersion) return false;
  std::string turn = bytes.substr(0, 4);
  turn += static_cast<char>(header.size());
  turn += header;
  turn.append(bytes, 4, std::string::npos);
  return writeMemoryFile(destination, turn);
}

// Counts calls, one per Update. The countdown starts at 0, so the first call checks at once; after
// that it takes kResendFrames calls, even if the script answers no.
void MPGameList_c::ResendPendingTurns() {
  if (--mResendCountdown > 0) return;
  mResendCountdown = kResendFrames;
  if (!scriptAnswersTrue(callServerScript("IsWaitingForOpponentTurn"))) return;
  // Walks a copy, so the loop stays valid whatever the calls inside do to mGames.
  for (const MPGameRecord& game : std::vector<MPGameRecord>(mGames)) {
    if (!game.HasPendingTurn()) continue;
    const std::string path = "MPMatch" + std::to_string(game.mGameId) + ".enc";
    if (LoadMatchFile(game.mGameId, path.c_str())) SendTurn(game.mGameId, path.c_str());
  }
}

// A result is read only once its job counter is idle, and the running flag hands it over once.
// Running before SaveGameList, it takes a result before the request object is reused.
void MPGameList_c::FinishWrites() {
  if (mListWriteRunning && !mListWrite->m_jobCounter.IsBusy()) {
    mListWriteRunning = false;
    mSaveGameState_GameList.OnSaveFinished(mListWrite->m_result);
  }
  if (mMatchWriteRunning && !mMatchWrite->m_jobCounter.IsBusy()) {
    mMatchWriteRunning = false;
    mSaveGameState_Encounter.OnSaveFinished(mMatchWrite->m_result);
  }
}

void MPGameList_c::StepGameListState() {
  for (int step = 0; step < kMaxStateSteps && mSaveGameState_GameList.NeedsUpdate(); ++step) {
    switch (mSaveGameState_GameList.Update()) {
      case SaveStateManager_c::kDeleteThenSave: DeleteGameListFile(); break;
      // Only marks the list; SaveGameList does the write in a later Update.
      case SaveStateManager_c::kSave: mDirty = true; break;
      case SaveStateManager_c::kLoad: LoadGameList(); break;
      default: break;
    }
    // Read after the action, so it already shows the outcome of a LoadGameList made above.
    const std::int32_t state = mSaveGameState_GameList.GetState();
    if (state == SaveStateManager_c::kLoaded) mSaveGameState_GameList.SetState(SaveStateManager_c::kIdle);
    if (state == SaveStateManager_c::kNoData) {
      // No file yet: the next save makes it, once there are games to keep
      // (a missing file reads as the empty list).
      if (!mGames.empty()) mDirty = true;
      mSaveGameState_GameList.SetState(SaveStateManager_c::kIdle);
    }
  }
}

void MPGameList_c::StepEncounterState() {
  for (int step = 0; step < kMaxStateSteps && mSaveGameState_Encounter.NeedsUpdate(); ++step) {
    const SaveStateManager_c::Action_e action = mSaveGameState_Encounter.Update();
    const std::int32_t state = mSaveGameState_Encounter.GetState();
    // Match records are not retried.
    if (action != SaveStateManager_c::kNoAction || state == SaveStateManager_c::kLoaded ||
        state == SaveStateManager_c::kNoData) {
      mSaveGameState_Encounter.SetState(SaveStateManager_c::kIdle);
    }
  }
}

// Without storage nothing here moves, not even the resend countdown. FinishWrites comes first so
// that SaveGameList sees the state after a finished write; changes marked by the later steps wait
// for the next call.
void MPGameList_c::Update() {
  const qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (!store || !store->IsStorageAvailable()) return;
  FinishWrites();
  SaveGameList();
  ResendPendingTurns();
  StartPendingDelete();
  StepGameListState();
  StepEncounterState();
}
