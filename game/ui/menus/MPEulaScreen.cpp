/*
 * Shows the multiplayer terms and passes the player's answer to the prompt. Once the movie is
 * loaded it receives the terms and button texts and plays its intro, and only IntroDone opens the
 * input. An answer is stored while the outro plays; OutroDone then closes the prompt with it, the
 * prompt requests this screen's unload, and OnUnloaded releases the handle.
 */
#include "game/ui/menus/MPEulaScreen.h"

#include <memory>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/online/ServerScript.h"
#include "game/ui/menus/MPEulaInterface.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kPageBack = qvl::constHashString("PAGE_BACK");
constexpr std::uint32_t kDecline = qvl::constHashString("Decline");
constexpr std::uint32_t kAccept = qvl::constHashString("Accept");
constexpr std::uint32_t kIntroDone = qvl::constHashString("IntroDone");
constexpr std::uint32_t kOutroDone = qvl::constHashString("OutroDone");

// The order is the argument order of SetEULAStrings.
constexpr std::uint32_t kTermsStrings[] = {qvl::constHashString("STR_EULA"), 0xB72C7DC2u,
                                           0xE60936E6u, 0xAC1E2E05u, 0xAAB47319u};

void invoke(uikit::Movie* movie, const char* method, const uikit::Value* args, unsigned count) {
  if (movie) movie->Invoke(method, args, count);
}

}  // namespace

std::string MPEulaScreen_c::ReadTermsText(const char* fileName) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  // A null or empty name, like a file that does not open, leads to kMissingText.
  std::unique_ptr<qvl::Stream_c> file(
      mounts && fileName && *fileName ? mounts->OpenRead(fileName, qvl::SHARE_READ, 0) : nullptr);
  if (!file) return kMissingText;
  std::string text;
  char chunk[4096];
  for (std::int32_t got; static_cast<std::int64_t>(text.size()) < kMaxTextBytes &&
                         (got = file->Read(chunk, sizeof chunk)) > 0;) {
    // Trims the last chunk to the limit: with 100 bytes of room and 4096 read, 100 are kept.
    const std::int64_t room = kMaxTextBytes - static_cast<std::int64_t>(text.size());
    text.append(chunk, static_cast<std::size_t>(got < room ? got : room));
  }
  // Must be taken before the byte order mark goes, as the text is three bytes shorter afterwards
  // and would no longer equal the limit.
  const bool cut = static_cast<std::int64_t>(text.size()) == kMaxTextBytes;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // A text cut at the limit ends on a whole UTF-8 character.
  if (cut) {
    // Steps back over continuation bytes to the lead byte. A text ending in E2 82, two of a
    // character's three bytes, stops at E2 and loses both; one ending in a plain ASCII letter
    // stays as it is.
    std::size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    if (end > 0 && static_cast<unsigned char>(text[end - 1]) >= 0xC0) text.resize(end - 1);
  }
  // The movie takes a terminated text: nothing after a zero byte shows.
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

void MPEulaScreen_c::OnMovieLoaded() {
  uikit::Movie* movie = GetMovie();
  const uikit::Value body(ReadTermsText(callServerScript("getClientEulaFilename")));
  invoke(movie, "setEULABodyText", &body, 1);
  // The names given to the movie must hash to kAccept and kDecline, or HandleCallback will not
  // know the answer when it comes back.
  const uikit::Value accept("Accept");
  invoke(movie, "setAcceptCB", &accept, 1);
  const uikit::Value decline("Decline");
  invoke(movie, "setDeclineCB", &decline, 1);
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  uikit::Value strings[5];
  for (int i = 0; i < 5; ++i)
    strings[i] = uikit::Value(texts ? texts->GetString(kTermsStrings[i]).Data() : "");
  invoke(movie, "SetEULAStrings", strings, 5);
  invoke(movie, "PlayInterfaceIntro", nullptr, 0);
}

void MPEulaScreen_c::SetupInput() {
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetPadInput(true, true);
  SetKeyboardInput(true);
  SetDirectionRepeat(true);
  const std::uint32_t map[][2] = {{28, 1003}, {29, 1004}, {30, 1005}, {31, 1006}, {36, 1001},
                                  {37, 1002}, {43, 1003}, {44, 1004}, {45, 1005}, {46, 1006}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
  // The prompt sets the active input level to 0 while it is open, so this screen has to be in
  // group 0 to be heard.
  SetInputGroup(0);
  SetAcceptsInput(false);
}

// Input goes off first, so that a second press during the outro cannot change the stored answer.
void MPEulaScreen_c::Answer(bool accepted) {
  SetAcceptsInput(false);
  m_accepted = accepted;
  invoke(GetMovie(), "PlayInterfaceOutro", nullptr, 0);
}

bool MPEulaScreen_c::HandleCallback(std::uint32_t hash, const uikit::Value*, unsigned) {
  switch (hash) {
    case kPageBack:
    case kDecline: Answer(false); return true;
    case kAccept: Answer(true); return true;
    case kIntroDone: SetAcceptsInput(true); return true;
    case kOutroDone:
      // Close deletes the prompt, so the pointer must not be used after it. This screen outlives
      // the call, because Close only requests its unload.
      if (MPEulaInterface_c* prompt = MPEulaInterface_c::Find()) prompt->Close(m_accepted);
      return true;
    default: return false;
  }
}

void MPEulaScreen_c::OnUnloaded() {
  // The last thing this screen does: the release may delete it.
  if (qvl::ScaleformSystem_c* ui = qvl::ScaleformSystem_c::GetInstance())
    ui->ReleaseHandle(GetHandle());
}
