// CutsceneInterface: plays one named cutscene movie
// ("QVLInterfaces/Cutscenes/<name>.gfx") with its own text table
// ("cutscene_<name>"), lets the movie play sounds and music, answers its
// string requests and tells its owner, the campaign hub, when it has ended.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/HJMenuInterface.h"

namespace qvl {
class LocalisationTable_c;
}

class CutsceneInterface;

// Who opened the cutscene and hears of its end.
class CutsceneOwner_c {
 public:
  virtual ~CutsceneOwner_c() = default;
  virtual void OnCutsceneFinished(CutsceneInterface& cutscene) = 0;
};

class CutsceneInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "Cutscene";

  ~CutsceneInterface() override;

  // The name's movie and text table; the table of an earlier name goes. A
  // name with "/" or ".." is refused (false): it would reach other folders.
  bool SetCutscene(const char* name);
  const std::string& GetCutscene() const { return m_name; }
  void SetOwner(CutsceneOwner_c* owner) { m_owner = owner; }
  // The localised text of an id, or of a key hashed without its trailing
  // carriage returns; "BAD_STR" when there is none.
  static std::string LookUpString(const uikit::Value& idOrKey);

  bool ShowsBackground() const override { return false; }

 protected:
  const char* GetMoviePath() const override { return m_path.empty() ? nullptr : m_path.c_str(); }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnPlaySoundCallback(const uikit::Value* args, unsigned count) override;
  void SetupInput() override;
  void OnUnloaded() override;

 private:
  void RemoveTable();

  std::string m_name;
  std::string m_path;
  qvl::LocalisationTable_c* m_table = nullptr;
  CutsceneOwner_c* m_owner = nullptr;
  bool m_releaseOnUnload = false;
};
