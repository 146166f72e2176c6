// OptionsInterface: the options page as a column of widgets (buttons,
// switches, sliders and choices). Every change goes to the page, which
// applies it, and the changed option's text or index is sent back: "On" or
// "Off" for a switch, a percentage for a volume, the chosen index for a
// display mode or a language.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/HJMenuInterface.h"

class OptionsInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "OptionsInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/OptionsMenu/Options.gfx";

  void SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) override;
  void OnActivated() override { SetAcceptsInput(true); }
  // The common background goes behind the options only outside a match.
  bool ShowsBackground() const override;
  void PlayInterfaceOutro() override;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnMovieLoaded() override;
  void SetupInput() override;

 private:
  void RefreshOption(std::uint32_t id, std::int32_t instance);
  void Invoke(const char* method, const uikit::Value* args, unsigned count);
};
