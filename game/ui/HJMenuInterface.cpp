/*
 * Joins a menu movie to the front-end page bound to it. Page content goes out through the
 * overridable slots, while the movie's calls come back in as hashes and become page actions,
 * sounds or the end of an intro or outro. The intro and outro state is shared by the play methods,
 * which start a phase, and the callbacks, which finish it.
 */
#include "game/ui/HJMenuInterface.h"

#include "engine/core/string/NameHash.h"
#include "game/sound/SoundEffect.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UISound.h"

void HJMenuInterface::BindPage(std::uint32_t pageHash, FrontEndPage_c* page) {
  // The page is stored before the slots run, because RefreshPage and any override that asks
  // GetPage read the stored one.
  SetPage(pageHash, page);
  OnPageAssigned(pageHash, page);
  RefreshPage();
}

void HJMenuInterface::RefreshPage() {
  if (!m_page) return;
  OnPageRefreshed(m_pageHash, m_page);
  SetPageItems(m_page->GetItems());
  SetPageStrings(m_page->GetTexts());
  // Cleared last, so a dirty mark set by the slots above during this rebuild is dropped with the
  // rest.
  m_page->SetDirty(false);
}

namespace {

constexpr std::uint32_t kPageBack = qvl::constHashString("PAGE_BACK");
constexpr std::uint32_t kPlayAudio = qvl::constHashString("PLAY_AUDIO");
constexpr std::uint32_t kIntroDone = qvl::constHashString("IntroDone");
constexpr std::uint32_t kOutroDone = qvl::constHashString("OutroDone");
constexpr std::uint32_t kBackSound = qvl::constHashString("Back");

// The effect of the id, played as a menu sound; nothing when it is unknown.
void playKnownEffect(const char* name) {
  SoundManager_c* sounds = SoundManager_c::GetInstance();
  if (!sounds) return;
  if (SoundEffect_c* effect = sounds->FindEffect(qvl::hashString(name))) {
    const float zero[4] = {0, 0, 0, 0};
    effect->Play(false, 1.0f, zero, zero);
  }
}

}  // namespace

bool HJMenuInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
  switch (hash) {
    case kPageBack:
      // Without a page the call still counts as handled.
      if (m_page) m_page->OnBack();
      return true;
    case kPlayAudio: OnPlaySoundCallback(args, count); return true;
    case kIntroDone:
      // The state changes before the slot runs, so an override already sees the finished phase and
      // may start the next one.
      m_introOutro = kIntroFinished;
      OnActivated();
      return true;
    case kOutroDone:
      m_introOutro = kOutroFinished;
      OnDeactivated();
      return true;
    default: return false;
  }
}

void HJMenuInterface::OnUnhandledCallback(const char*, std::uint32_t hash, const uikit::Value* args,
                                          unsigned count) {
  if (!m_page) return;
  double parameter = 0;
  // Only integer arguments are passed on; a string, a fraction or no argument leaves the parameter
  // at 0.
  if (count > 0 && (args[0].IsInt() || args[0].IsUInt())) parameter = args[0].ToNumber();
  m_page->ActivateItem(hash, parameter);
}

void HJMenuInterface::OnPlaySoundCallback(const uikit::Value* args, unsigned count) {
  if (count == 0 || !args[0].IsString()) return;
  const std::uint32_t sound = qvl::hashString(args[0].GetString().c_str());
  if (sound == kBackSound && m_pageHash == kMainMenuPage) return;
  playUIEffect(sound);
}

void HJMenuInterface::SetupInput() {
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetPadInput(true, true);
  SetKeyboardInput(true);
  SetDirectionRepeat(true);
  // Each pair is an input code and the code the movie gets. Two inputs may share one result: 28
  // and 43 both give 1003.
  const std::uint32_t map[][2] = {{28, 1003}, {29, 1004}, {30, 1005}, {31, 1006}, {36, 1001},
                                  {37, 1002}, {43, 1003}, {44, 1004}, {45, 1005}, {46, 1006}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
}

void HJMenuInterface::PlayInterfaceIntro() {
  m_introOutro = kIntroPlaying;
  if (uikit::Movie* movie = GetMovie()) movie->Invoke("PlayInterfaceIntro", nullptr, 0);
}

void HJMenuInterface::PlayInterfaceOutro() {
  if (m_introOutro == kOutroFinished) return;
  uikit::Movie* movie = GetMovie();
  if (!movie) {
    // With no movie, no OutroDone would ever arrive, so the outro ends here.
    m_introOutro = kOutroFinished;
    return;
  }
  // Set before the call, so that an OutroDone answered during Invoke is not overwritten.
  m_introOutro = kOutroPlaying;
  movie->Invoke("PlayInterfaceOutro", nullptr, 0);
}

void playNewTurnSound() { playKnownEffect("NewTurn"); }

void playResultSound(int kind) {
  static constexpr const char* kSounds[] = {"Success_sfx", "Draw_sfx", "Failure_sfx"};
  if (kind >= 0 && kind < 3) playKnownEffect(kSounds[kind]);
}
