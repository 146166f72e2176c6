/*
 * Queues score uploads and entry downloads and runs them one at a time against the service. Update
 * starts the front request, uploads before downloads; Begin claims the manager and, when the
 * leaderboard is not the current one, has Find look up its handle first. The answers arrive in
 * OnOnlineCallback, which resumes the waiting request or finishes it. Finishing pops the queue and
 * clears m_busy, which lets Update start the next request. A call id of 0 stands for a request
 * that the service did not start.
 */
#include "engine/online/LeaderboardsManager.h"

#include <algorithm>

#include "engine/online/SteamNetworkManager.h"

namespace qvl {

void LeaderboardsManager_c::SetEntriesCallback(void* context, EntriesCallback_t callback,
                                               void* user) {
  m_entriesContext = context;
  m_entriesCallback = callback;
  m_entriesUser = user;
}

SteamLeaderboardsManager_c::SteamLeaderboardsManager_c(::online::Service* service)
    : m_service(service) {
  if (m_service) m_service->AddListener(this);
}

SteamLeaderboardsManager_c::~SteamLeaderboardsManager_c() {
  if (m_service) m_service->RemoveListener(this);
}

SteamLeaderboardsManager_c* SteamLeaderboardsManager_c::Create() {
  NetworkManager_c* network = NetworkManager_c::GetInstance();
  // Without a network manager the service is null; Find then gets no call and fails the request.
  auto* leaderboards = new SteamLeaderboardsManager_c(network ? network->GetService() : nullptr);
  leaderboards->Register(true);
  return leaderboards;
}

void SteamLeaderboardsManager_c::RegisterLeaderboard(std::int32_t index, const char* name,
                                                     std::int32_t detailCount) {
  if (index < 0) return;
  // emplace keeps the first registration of an index: a repeat changes neither the name nor the
  // detail count, but it does reset the stored handle below.
  m_leaderboards.emplace(index,
                         Leaderboard_s{name ? name : "", std::clamp(detailCount, 0, kMaxDetails)});
  if (m_handles.size() < static_cast<std::size_t>(index) + 1)
    m_handles.resize(static_cast<std::size_t>(index) + 1);
  m_handles[static_cast<std::size_t>(index)] = 0;
}

void SteamLeaderboardsManager_c::UploadScore(std::int32_t index, const LeaderboardScore_s& score) {
  Upload_s upload;
  upload.index = index;
  upload.score = score;
  upload.score.detailCount = std::clamp(score.detailCount, 0, kMaxDetails);
  m_uploads.push_back(upload);
}

std::int32_t SteamLeaderboardsManager_c::GetLastRank(std::int32_t index) const {
  // -1 stands for no known rank, the same value StartUpload writes before it sends a score.
  if (index < 0 || static_cast<std::size_t>(index) >= m_lastRanks.size()) return -1;
  return m_lastRanks[static_cast<std::size_t>(index)];
}

bool SteamLeaderboardsManager_c::GetUserName(std::uint64_t steamId, std::string& out) {
  const char* name = m_service ? m_service->GetFriendPersonaName(steamId) : "[unknown]";
  out.assign(name ? name : "");
  if (out.size() > kNameLimit) out.resize(kNameLimit);
  return true;
}

void SteamLeaderboardsManager_c::RequestEntries(std::int32_t index, std::int32_t kind,
                                                std::int32_t first, std::int32_t second) {
  Download_s download;
  download.index = index;
  download.kind = kind;
  download.first = first;
  download.second = second;
  // The callback is copied into the request, so FinishDownload calls the one that was set when the
  // request was made, even if another has been set since.
  download.context = m_entriesContext;
  download.callback = m_entriesCallback;
  download.user = m_entriesUser;
  m_downloads.push_back(download);
}

void SteamLeaderboardsManager_c::Update(float) {
  if (IsBusy()) return;
  if (!m_uploads.empty()) {
    Upload_s& upload = m_uploads.front();
    // The request stays at the front until it is finished, and this mark keeps it from being sent
    // twice.
    if (upload.started) return;
    upload.started = true;
    StartUpload(upload.index, upload.score);
    return;
  }
  if (m_downloads.empty()) return;
  Download_s& download = m_downloads.front();
  if (download.started) return;
  SetEntriesCallback(download.context, download.callback, download.user);
  download.started = true;
  StartDownload(download.index, download.kind, download.first, download.second);
}

bool SteamLeaderboardsManager_c::Begin(std::int32_t index, Pending_e operation) {
  // m_resuming lets a request through on its second pass, while m_busy is still set from its
  // first.
  if (m_busy && !m_resuming) return false;
  m_busy = true;
  m_resuming = false;
  // On a change of leaderboard the caller stops here, and the operation is remembered. Once the
  // handle has arrived, OnOnlineCallback starts the same request again; the index then matches and
  // the result is true.
  if (index != m_currentIndex) {
    m_pendingAfterFind = operation;
    m_currentIndex = index;
    m_currentHandle = 0;
    Find(index);
    return false;
  }
  m_pendingAfterFind = kPendingNone;
  return true;
}

void SteamLeaderboardsManager_c::StartUpload(std::int32_t index, const LeaderboardScore_s& score) {
  // Copied before Begin, because a search that fails at once pops the queue entry that score may
  // refer to. The copy is also what the second pass sends.
  m_pendingScore = score;
  if (!Begin(index, kPendingUpload)) return;
  if (m_lastRanks.size() < static_cast<std::size_t>(index) + 1)
    m_lastRanks.resize(static_cast<std::size_t>(index) + 1, -1);
  // Cleared before sending, so that the rank of an earlier upload is not taken for the result of
  // this one.
  m_lastRanks[static_cast<std::size_t>(index)] = -1;
  m_uploadCall = m_service->UploadLeaderboardScore(m_currentHandle, true, score.score,
                                                   score.details, score.detailCount);
  // Without a call no answer will come, so the upload is finished here; otherwise m_busy would
  // hold up both queues.
  if (m_uploadCall == 0) FinishUpload(false, 0, 0);
}

void SteamLeaderboardsManager_c::StartDownload(std::int32_t index, std::int32_t kind,
                                               std::int32_t first, std::int32_t second) {
  m_pendingKind = kind;
  m_pendingFirst = first;
  m_pendingSecond = second;
  if (!Begin(index, kPendingDownload)) return;
  ::online::LeaderboardRequest request = ::online::LeaderboardRequest::Global;
  int start = first;
  int end = first + second;
  if (kind == kKindFriends) {
    request = ::online::LeaderboardRequest::Friends;
    m_rangeStart = m_rangeCount = -1;
    end = second;
  } else if (kind == kKindAroundUser) {
    request = ::online::LeaderboardRequest::AroundUser;
    m_rangeStart = -1;
    // Both bounds count, as offsets from the user's own place: -5 and 5 give 5 - (-5) + 1 = 11
    // entries. The absolute start is not known beforehand, hence the -1 above.
    m_rangeCount = second - first + 1;
    end = second;
  } else {
    m_rangeStart = first;
    m_rangeCount = second;
  }
  // Until the new answer is stored, m_entries still holds what an earlier download left there.
  m_entriesValid = false;
  m_requestIndex = index;
  m_requestKind = kind;
  m_downloadCall = m_service->DownloadLeaderboardEntries(m_currentHandle, request, start, end);
  if (m_downloadCall == 0) FinishDownload(true);
}

void SteamLeaderboardsManager_c::Find(std::int32_t index) {
  auto it = m_leaderboards.find(index);
  const std::string name = it == m_leaderboards.end() ? std::string() : it->second.name;
  m_findCall = m_service ? m_service->FindLeaderboard(name.c_str()) : 0;
  if (m_findCall == 0) FailPending();
}

void SteamLeaderboardsManager_c::FailPending() {
  // Forgets the leaderboard, or the next request for the same index would match in Begin, skip the
  // search and go out with handle 0.
  m_currentIndex = -1;
  const Pending_e pending = m_pendingAfterFind;
  m_pendingAfterFind = kPendingNone;
  if (pending == kPendingUpload) {
    if (!m_uploads.empty()) m_uploads.pop_front();
    m_busy = false;
  } else if (pending == kPendingDownload) {
    FinishDownload(true);
  } else {
    m_busy = false;
  }
}

void SteamLeaderboardsManager_c::FinishUpload(bool success, std::uint64_t leaderboard,
                                              std::int32_t rank) {
  m_busy = false;
  if (success) {
    // The answer names the leaderboard by its handle, so the index is found by searching the
    // handles stored when each search succeeded.
    for (std::size_t i = 0; i < m_handles.size(); ++i) {
      if (m_handles[i] != leaderboard) continue;
      if (m_lastRanks.size() < i + 1) m_lastRanks.resize(i + 1, -1);
      m_lastRanks[i] = rank;
      break;
    }
  }
  if (!m_uploads.empty()) m_uploads.pop_front();
}

void SteamLeaderboardsManager_c::FinishDownload(bool failed) {
  if (!m_downloads.empty()) {
    // Copied and popped before the callback runs, so that the callback can queue a further request
    // without disturbing this one. m_busy stays set until it returns.
    const Download_s download = m_downloads.front();
    m_downloads.pop_front();
    if (download.callback) download.callback(failed, download.context, download.user);
  }
  m_busy = false;
}

std::int32_t SteamLeaderboardsManager_c::DetailCountOf(std::int32_t index) const {
  auto it = m_leaderboards.find(index);
  return it == m_leaderboards.end() ? 0 : it->second.detailCount;
}

void SteamLeaderboardsManager_c::OnOnlineCallback(const ::online::Callback& callback) {
  // Call ids with nothing outstanding are 0, so a callback that carries no call would otherwise
  // match one of them.
  if (callback.call == 0) return;
  if (callback.kind == ::online::CallbackKind::LeaderboardFound && callback.call == m_findCall) {
    m_findCall = 0;
    if (callback.ioFailure || callback.result != 1) {
      FailPending();
      return;
    }
    m_currentHandle = callback.handle;
    // Stored by index as well, for FinishUpload to trace a handle back to its leaderboard.
    if (m_currentIndex >= 0 && static_cast<std::size_t>(m_currentIndex) < m_handles.size())
      m_handles[static_cast<std::size_t>(m_currentIndex)] = m_currentHandle;
    // Has to be set before the restart, since Begin refuses a request while m_busy is set without
    // it.
    m_resuming = true;
    if (m_pendingAfterFind == kPendingUpload) {
      StartUpload(m_currentIndex, m_pendingScore);
    } else if (m_pendingAfterFind == kPendingDownload) {
      StartDownload(m_currentIndex, m_pendingKind, m_pendingFirst, m_pendingSecond);
    } else {
      m_busy = m_resuming = false;
    }
  } else if (callback.kind == ::online::CallbackKind::ScoreUploaded &&
             callback.call == m_uploadCall) {
    m_uploadCall = 0;
    FinishUpload(!callback.ioFailure && callback.result == 1, callback.handle,
                 callback.values[2]);
  } else if (callback.kind == ::online::CallbackKind::ScoresDownloaded &&
             callback.call == m_downloadCall) {
    m_downloadCall = 0;
    // After an I/O failure the former entries and total stay in place, with m_entriesValid still
    // false from StartDownload.
    if (!callback.ioFailure) {
      m_totalEntries = m_service->GetLeaderboardEntryCount(m_currentHandle);
      m_entries.clear();
      const std::uint64_t local = m_service->GetLocalUserId();
      const int maxDetails = DetailCountOf(m_requestIndex);
      for (std::int32_t i = 0; i < callback.values[0]; ++i) {
        ::online::LeaderboardEntry found;
        LeaderboardEntry_s entry;
        // An entry that cannot be read is skipped, so m_entries can end up shorter than the
        // reported count.
        if (!m_service->GetDownloadedLeaderboardEntry(callback.handle2, i, &found, entry.details,
                                                      maxDetails))
          continue;
        entry.globalRank = found.globalRank;
        entry.score = found.score;
        entry.steamId = found.userId;
        entry.isLocalUser = found.userId == local;
        // The name as the service knows it now: an entry never waits for it.
        GetUserName(found.userId, entry.name);
        m_entries.push_back(std::move(entry));
      }
      m_entriesValid = true;
    }
    // Comes after the entries are stored, because it runs the requester's callback, which may read
    // them.
    FinishDownload(callback.ioFailure);
  }
}

}  // namespace qvl
