// HJMenuInterface: the base of the menu screens the front end shows pages
// on. It keeps the page bound to it, its intro and outro state, its screen
// group (0 for the ordinary menu screens; screens of one non-zero group are
// unloaded together when play moves to another group) and whether it
// manages its own showing. It answers the calls every menu movie makes
// (back, a click sound, intro and outro done); a call no screen knows
// activates the bound page's item of that name. The screens renderer calls
// the slots below.
//
// playNewTurnSound and playResultSound play the menus' turn and result
// effects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/memory/Ref.h"
#include "engine/ui/QVLScaleformInterface.h"
#include "game/ui/FrontEndPage.h"

class HJMenuInterface : public qvl::QVLScaleformInterface_c {
 public:
  enum IntroOutro_e : std::int32_t {
    kIntroPlaying = 1,
    kIntroFinished = 2,
    kOutroPlaying = 3,
    kOutroFinished = 4,
  };
  static constexpr const char* kMoviePath = "QVLInterfaces/Flash/HJ_Menu.gfx";
  // The main menu's page: its back click is silent.
  static constexpr std::uint32_t kMainMenuPage = 0x5040BCD7u;

  HJMenuInterface() : m_callbackOwners(this) {}
  // The message-box callbacks bound to the screen call nothing once it
  // has gone.
  ~HJMenuInterface() override { m_callbackOwners.Clear(); }
  qvl::RefList_c& refList() { return m_callbackOwners; }

  // The page's items and texts, whenever they are built again.
  virtual void SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) {
    (void)items;
  }
  virtual void SetPageStrings(const std::vector<FrontEndPage_c::Text_s>& texts) { (void)texts; }
  // Shown at once, hidden, shown after a fade or an outro.
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnActivatedAfterTransition() {}
  // Whether the common background shows behind the screen.
  virtual bool ShowsBackground() const { return true; }
  virtual void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) {
    (void)pageHash, (void)page;
  }
  // Builds the screen's content from the bound page.
  virtual void OnPageRefreshed(std::uint32_t pageHash, FrontEndPage_c* page) {
    (void)pageHash, (void)page;
  }
  // Whether leaving for the screen of the key fades the picture out, or
  // waits for this screen's outro.
  virtual bool HidesOnLeave(std::uint32_t screenKey) const {
    (void)screenKey;
    return false;
  }
  virtual bool PlaysOutroOnLeave(std::uint32_t screenKey) const {
    (void)screenKey;
    return false;
  }
  // The movie plays them and answers IntroDone and OutroDone; an outro
  // already finished is not played again, and without a movie it finishes
  // at once.
  virtual void PlayInterfaceIntro();
  virtual void PlayInterfaceOutro();

  // The bindings: the page and its hash, then the screen built from it.
  void SetPage(std::uint32_t pageHash, FrontEndPage_c* page) {
    m_pageHash = pageHash;
    m_page = page;
  }
  void BindPage(std::uint32_t pageHash, FrontEndPage_c* page);
  // Builds the bound page's screen again.
  void RefreshPage();
  void ClearPage() {
    m_page = nullptr;
    m_pageHash = 0;
  }

  FrontEndPage_c* GetPage() const { return m_page; }
  std::uint32_t GetPageHash() const { return m_pageHash; }
  std::int32_t GetIntroOutroState() const { return m_introOutro; }
  void SetIntroOutroState(std::int32_t state) { m_introOutro = state; }
  std::int32_t GetScreenGroup() const { return m_screenGroup; }
  bool IsSelfManaged() const { return m_selfManaged; }

 protected:
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnUnhandledCallback(const char* name, std::uint32_t hash, const uikit::Value* args,
                           unsigned count) override;
  // The click sound the movie names; "Back" is silent on the main menu.
  void OnPlaySoundCallback(const uikit::Value* args, unsigned count) override;
  const char* GetMoviePath() const override { return kMoviePath; }
  // The menus' mouse, touch, pad and key input and their key map.
  void SetupInput() override;

  std::int32_t m_introOutro = kIntroFinished;
  std::int32_t m_screenGroup = 0;
  bool m_selfManaged = false;

 private:
  qvl::RefList_c m_callbackOwners;
  FrontEndPage_c* m_page = nullptr;
  std::uint32_t m_pageHash = 0;
};

// The "NewTurn" effect, when it is known.
void playNewTurnSound();
// Kind 0 "Success_sfx", 1 "Draw_sfx", 2 "Failure_sfx"; others play nothing.
void playResultSound(int kind);
