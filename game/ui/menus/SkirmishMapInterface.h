// SkirmishMapInterface: the level the generator builds for a skirmish: its
// eight options and preset as spinners, a new seed, the live preview the
// render view draws of it, and the level kept in named slots. The map page
// applies every change and rebuilds the preview; while it does, a wait
// popup shows.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/HJMenuInterface.h"

class SkirmishMapTarget_c;

class SkirmishMapInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "SkirmishMapInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/SkirmishMap/SkirmishMap.gfx";
  static constexpr std::uint32_t kSpinnerChangedCall = 0x33F9A42Du;
  static constexpr std::uint32_t kSlotChosenCall = 0x21F5FA02u;
  static constexpr std::uint32_t kTextEntryCall = 0xFDCE6585u;
  // The render target the preview is drawn into.
  static constexpr const char* kPreviewTarget = "MapPreview2";
  static constexpr std::int32_t kMaxNameLength = 16;

  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnPageRefreshed(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnActivated() override { SetAcceptsInput(true); }
  void OnNameEntered(bool unchanged, const std::string& text, int unused);

  std::int32_t GetChosenSlot() const { return m_slot; }
  const std::string& GetSlotName() const { return m_slotName; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnUpdate(float elapsed) override;

 private:
  SkirmishMapTarget_c* Target() const;
  void Invoke(const char* method, const uikit::Value* args = nullptr, unsigned count = 0);
  void UpdateValues();
  void OpenTextEntry();

  std::string m_slotName;
  std::int32_t m_slot = 0;
};

// Shows the image of the name, its size width by height, in the movie's
// "placeholderMap" at 480 by 272; nothing without the clip or with an
// empty size. Shared with the special skirmish map screen.
void showMapPreview(uikit::Movie* movie, const std::string& image, std::int32_t width, std::int32_t height);
