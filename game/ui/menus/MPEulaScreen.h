// MPEulaScreen_c: the screen of the multiplayer terms, made by the EULA
// prompt under the interface name "MPEulaInterface_c". It shows the terms
// text of the file the scripts name ("getClientEulaFilename"), without a
// UTF-8 byte-order mark and at most 256 KB of it, with accept and decline
// buttons; after its outro it hands the answer to the prompt. It takes
// input in group 0, the only group that has input while the prompt is open,
// and once unloaded it lets go of the UI system's reference to it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/QVLScaleformInterface.h"

class MPEulaScreen_c : public qvl::QVLScaleformInterface_c {
 public:
  static constexpr const char* kInterfaceName = "MPEulaInterface_c";
  static constexpr const char* kMoviePath = "QVLInterfaces/EULA_Multiplayer/EULA_Multiplayer.gfx";
  static constexpr const char* kMissingText = "COULD NOT GET EULA TEXT";
  static constexpr std::int64_t kMaxTextBytes = 256 * 1024;

  bool IsAccepted() const { return m_accepted; }
  // The terms text of the file: the whole file up to the limit, without a
  // leading byte-order mark; the missing text when it cannot be opened.
  static std::string ReadTermsText(const char* fileName);

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;
  void SetupInput() override;
  void OnUnloaded() override;

 private:
  void Answer(bool accepted);

  bool m_accepted = false;
};
