// MenuPage_c: the base of the main front end's pages. On entering it plays
// its transition sound; each update it hands a text the on-screen keyboard
// finished to the string waiting for it and says in a text whether the
// scripts are connected to the game server. TextEntryRequest is what a page
// asks the text-entry popup for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/memory/Ref.h"
#include "engine/core/string/TextString.h"
#include "game/ui/FrontEndPage.h"

struct TextEntryRequest {
  std::int32_t kind = 0;
  std::int32_t flags = 0;
  std::int32_t password = 0;
  qvl::TextString_c title;
  qvl::TextString_c initialText;
  std::int32_t maximumLength = 256;
  std::int32_t userValue = 0;
  std::function<void(const char* text)> completion;
  // Applied to each text the popup reads (a search code is upper-cased);
  // none keeps the text as typed.
  std::function<std::string(const std::string& text)> filter;
};

class MenuPage_c : public FrontEndPage_c {
 public:
  // The hash of "MenuTrans".
  static constexpr std::uint32_t kTransitionSound = 0xBAF9E3CEu;
  // The text that says whether the game server is connected.
  static constexpr std::uint32_t kConnectionText = 0x0929021Eu;

  explicit MenuPage_c(PageManager_c* owner) : FrontEndPage_c(owner), m_callbackOwners(this) {}

  void OnEnter() override { PlayTransitionSound(); }
  void Update() override;
  // "LoggedOut" with "relog on" (another login of the player took the
  // session): a message box says so, and the owner leaves for the main menu.
  bool OnServerMessage(const char* name, const char* data) override;
  // A message box the page asked for was answered.
  virtual void OnPopupClosed(bool cancelled, std::int32_t result) { (void)cancelled, (void)result; }
  // The message-box callbacks bound to the page; they call nothing once it
  // has gone.
  qvl::RefList_c& refList() { return m_callbackOwners; }

  void PlayTransitionSound();
  void SetTransitionSound(std::uint32_t sound) { m_transitionSound = sound; }
  // The string the on-screen keyboard's text goes to; null for none.
  void SetTextTarget(qvl::String_c* target) { m_textTarget = target; }
  qvl::String_c* GetTextTarget() const { return m_textTarget; }
  // The target receives the text and is cleared.
  void DeliverText(const char* text);

  // The relog box's title, message and only button.
  static constexpr std::uint32_t kRelogTitle = 0x1C76BFC8u;
  static constexpr std::uint32_t kRelogMessage = 0x93A629E8u;
  static constexpr std::uint32_t kRelogButton = 0x99847D17u;

 private:
  void OnRelogBoxClosed(bool, std::int32_t, int) {}

  qvl::RefList_c m_callbackOwners;
  qvl::String_c* m_textTarget = nullptr;
  std::uint32_t m_transitionSound = kTransitionSound;
};
