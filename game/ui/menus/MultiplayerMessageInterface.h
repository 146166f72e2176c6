// MultiplayerMessageInterface: a fixed three-part message (a title, its
// text and a caption) shown for the online message page.
#pragma once

#include <cstdint>

#include "game/ui/HJMenuInterface.h"

class MultiplayerMessageInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "MultiplayerMessageInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/MultiplayerMessage/MultiplayerMessage.gfx";
  static constexpr std::uint32_t kMessagePage = 0x37F34488u;

  MultiplayerMessageInterface() { m_screenGroup = 2; }

  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnActivated() override { SetAcceptsInput(true); }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
};
