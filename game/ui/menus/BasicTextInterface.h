// BasicTextInterface: the screen of every page without a screen of its own.
// It shows the page's items as widgets (a text field for the items
// "username" and "password", a button for any other) and the page's texts
// as a list of labels. A button comes back as ButtonCB and activates its
// item; a text field as SUBMIT_TEXT_FIELD, which activates its item and
// then hands the text to the string the page waits for input in (none
// waiting: the text goes nowhere). The text is never logged.
#pragma once

#include <cstdint>

#include "game/ui/HJMenuInterface.h"

class BasicTextInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "BasicTextInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/BasicTextList/BasicTextList.gfx";
  static constexpr std::uint32_t kUserNameItem = 0xFAE0227Du;  // "username"
  static constexpr std::uint32_t kPasswordItem = 0x9B693732u;  // "password"

  void SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) override;
  void SetPageStrings(const std::vector<FrontEndPage_c::Text_s>& texts) override;
  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;

 private:
  // The root member of the name as an array, made when the movie has none.
  uikit::Value RootArray(const char* name);
};
