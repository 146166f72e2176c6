// CreditsInterface: the credits roll. It loads the "credits" text table
// while it exists and sends its lines to the movie in order: those of
// "STR_QVL_CREDITS_00" on, then those of "STR_PELLWICK_CREDITS_00" on, each
// run ending at its first missing number. When the roll has ended the
// page goes back.
#pragma once

#include <cstdint>

#include "game/ui/HJMenuInterface.h"

namespace qvl {
class LocalisationTable_c;
}

class CreditsInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "CreditsInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/Credits/Credits.gfx";
  static constexpr int kMaxLines = 99;

  ~CreditsInterface() override;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;

 private:
  void RemoveTable();

  qvl::LocalisationTable_c* m_table = nullptr;
};
