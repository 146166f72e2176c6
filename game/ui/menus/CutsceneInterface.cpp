/*
 * Plays one cutscene and passes its end on to the owner. SetCutscene has to come before the movie
 * loads, because it builds the path that GetMoviePath returns and adds the matching text table.
 * After that the movie drives the screen through hashed callbacks for music, strings and its end.
 * A reference taken when the end is reported keeps the screen alive through the owner's clean-up,
 * and OnUnloaded gives it back.
 */
#include "game/ui/menus/CutsceneInterface.h"

#include "engine/core/string/NameHash.h"
#include "engine/system/Localisation.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UISound.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kEndCutscene = qvl::constHashString("END_CUTSCENE");
constexpr std::uint32_t kStartMusic = qvl::constHashString("START_MUSIC");
constexpr std::uint32_t kGetString = qvl::constHashString("GetString");

}  // namespace

CutsceneInterface::~CutsceneInterface() { RemoveTable(); }

bool CutsceneInterface::SetCutscene(const char* name) {
  const std::string text = name ? name : "";
  if (text.empty() || text.find('/') != std::string::npos ||
      text.find("..") != std::string::npos) {
    return false;
  }
  m_name = text;
  m_path = "QVLInterfaces/Cutscenes/" + text + ".gfx";
  // The earlier table goes only once the new name has been accepted, so a refused name leaves
  // name, path and table as they were.
  RemoveTable();
  if (qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) {
    m_table = texts->AddTable(("cutscene_" + text).c_str());
  }
  return true;
}

// Runs on a new name, on unload and on destruction. The pointer is cleared even without a
// localisation system, so a repeated call does nothing.
void CutsceneInterface::RemoveTable() {
  if (!m_table) return;
  if (qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance()) texts->RemoveTable(m_table);
  m_table = nullptr;
}

std::string CutsceneInterface::LookUpString(const uikit::Value& idOrKey) {
  // The id stays 0 for a value that is neither unsigned nor a string, such as the empty value used
  // when GetString comes without arguments.
  std::uint32_t id = 0;
  if (idOrKey.IsUInt()) {
    id = static_cast<std::uint32_t>(idOrKey.ToNumber());
  } else if (idOrKey.IsString()) {
    std::string key = idOrKey.GetString();
    while (!key.empty() && key.back() == '\r') key.pop_back();
    id = qvl::hashString(key.c_str());
  }
  const qvl::Localisation_c* texts = qvl::Localisation_c::GetInstance();
  const qvl::TextString_c* text = texts ? texts->FindString(id) : nullptr;
  return text ? std::string(text->Data(), static_cast<std::size_t>(text->Length())) : "BAD_STR";
}

bool CutsceneInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                       unsigned count) {
  switch (hash) {
    case kEndCutscene:
      // A second END_CUTSCENE before the unload is ignored, which keeps one AddRef to the one
      // Release in OnUnloaded.
      if (m_owner && !m_releaseOnUnload) {
        // The owner closes the screen, and the layers' reference may be the
        // last one: the screen keeps one until it is unloaded.
        AddRef();
        m_releaseOnUnload = true;
        m_owner->OnCutsceneFinished(*this);
      }
      return true;
    case kStartMusic:
      if (SoundManager_c* sound = SoundManager_c::GetInstance(); sound && count > 0 &&
                                                                   args[0].IsString()) {
        sound->PlayMusic(args[0].GetString().c_str(), 1.0f, true, true, 5000, 3000);
      }
      return true;
    case kGetString:
      if (uikit::Movie* movie = GetMovie()) {
        movie->SetExternalInterfaceReturn(
            uikit::Value(LookUpString(count > 0 ? args[0] : uikit::Value())));
      }
      return true;
    default: return HJMenuInterface::HandleCallback(hash, args, count);
  }
}

void CutsceneInterface::OnPlaySoundCallback(const uikit::Value* args, unsigned count) {
  // Every effect plays here, the back click too.
  if (count == 0 || !args[0].IsString()) return;
  playUIEffect(qvl::hashString(args[0].GetString().c_str()));
}

void CutsceneInterface::SetupInput() {
  SetMouseInput(true, 4);
  SetTouchInput(true, true, 4);
  SetPadInput(true, true);
  SetKeyboardInput(true);
  SetDirectionRepeat(false);
  SetInputMapping(4, 36, 1001);
}

void CutsceneInterface::OnUnloaded() {
  RemoveTable();
  if (!m_releaseOnUnload) return;
  m_releaseOnUnload = false;
  // The last thing the screen does: the release may delete it.
  Release();
}
