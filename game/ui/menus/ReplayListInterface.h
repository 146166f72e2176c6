// ReplayListInterface: the matches that can be watched, by channel (the
// player's, friends', favourites, top, all, or one found by its search
// code), page by page as the replay page delivers them. The player filters
// and sorts through an options popup, types a five-character search code,
// watches the selected match or makes it a favourite.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/HJMenuInterface.h"
#include "game/ui/menus/ReplayListTarget.h"

class ReplayListInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "ReplayListInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/MultiplayerReplayList/MultiplayerReplayList.gfx";
  static constexpr std::uint32_t kEntrySelectedCall = 0xD5A8F54Bu;
  static constexpr std::uint32_t kSearchPopupCall = 0x0C4B1AF2u;
  static constexpr std::int32_t kCodeLength = 5;

  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnActivated() override { SetAcceptsInput(true); }
  void OnDataReceived(std::int32_t first, std::int32_t total, std::int32_t count,
                      const std::vector<ReplayEntry_s>& entries);
  void OnSearchFailedAnswer(bool cancelled, std::int32_t result, int unused);
  void OnCodeEntered(bool unchanged, const std::string& text, int unused);

  const std::string& GetSelectedCode() const { return m_selectedCode; }
  const std::string& GetTypedCode() const { return m_typedCode; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;

 private:
  ReplayListTarget_c* Target() const;
  void UpdateWidgets();
  void OnSearchPopup(std::int32_t action);
  void OnButton(std::int32_t button);
  void Invoke(const char* method, const uikit::Value* args = nullptr, unsigned count = 0);

  std::string m_selectedCode;
  std::string m_typedCode;
  bool m_favourites = true;
  // What the page's data callback holds of the screen.
  std::shared_ptr<ReplayListInterface*> m_self = std::make_shared<ReplayListInterface*>(this);
};
