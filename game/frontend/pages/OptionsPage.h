// OptionsPage: the page behind the options screen. Three volume sliders,
// the unit markers, the hints bar and the pad hints, and outside a match the
// display mode, full screen and the language. Every change applies at once;
// the preferences file is written when the page is left, and only when
// something differs from it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/GraphicsSystem.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/OptionsTarget.h"

namespace qvl {
class Voice_c;
}

namespace options_item {
inline constexpr std::uint32_t kMenuMusic = 0xA524CFD1u;
inline constexpr std::uint32_t kGameMusic = 0xE4FDA918u;
inline constexpr std::uint32_t kSfx = 0xA5B13970u;
inline constexpr std::uint32_t kUnitMarkers = 0x72B4D0BEu;
// The options screen shows the hints bar under this id.
inline constexpr std::uint32_t kHintsBar = 0x2304C790u;
inline constexpr std::uint32_t kPadHints = 0x9341662Cu;
inline constexpr std::uint32_t kDisplayMode = 0x424E82EAu;
inline constexpr std::uint32_t kFullScreen = 0x34A78E9Fu;
inline constexpr std::uint32_t kLanguage = 0xDE7D359Au;
}  // namespace options_item

class OptionsPage : public MenuPage_c, public OptionsTarget_c {
 public:
  // The hash of "SfxSlider", played when the effects volume moves.
  static constexpr std::uint32_t kSfxPreview = 0xBD28290Du;
  // The choice items' kind: a choice by index.
  static constexpr std::int32_t kChoice = 3;

  explicit OptionsPage(PageManager_c* owner);

  void OnEnter() override;
  void OnLeave() override;
  void OnBack() override;

  // The options screen moved the item by the step (the chosen index for
  // the choices); the item's own change follows.
  void ChangeOption(std::uint32_t id, std::int32_t instance, std::int32_t step) override;

  const std::vector<std::int32_t>& GetLanguages() const { return m_languages; }

 private:
  void AddItems(bool inMatch);
  void SetGroupVolume(const char* group, float volume);
  void PlaySfxPreview();
  void StopSfxPreview();
  void ApplyDisplayMode(std::int32_t index);
  void ApplyFullScreen(bool fullScreen);
  void ApplyLanguage(std::int32_t index);
  bool SavedDiffers();

  std::uint32_t m_returnPage;
  std::int32_t m_selectedDisplayMode = 0;
  std::int32_t m_language = 0;
  bool m_fullScreen = false;
  bool m_unitMarkers = true;
  bool m_hintsBar = true;
  bool m_padHints = false;
  std::vector<std::int32_t> m_languages;
  std::vector<qvl::DisplayMode_s> m_displayModes;
  // The last preview and its voice's generation: a voice reused by another
  // sound since has a new one and is left alone.
  qvl::Voice_c* m_preview = nullptr;
  std::uint32_t m_previewGeneration = 0;
};

void registerOptionsPage(PageManager_c& frontEnd);
