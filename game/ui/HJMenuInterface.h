// HJMenuInterface: the base of the menu screens the front end shows pages
// on. It keeps the page bound to it, its intro and outro state, its screen
// group (0 for the ordinary menu screens; screens of one non-zero group are
// unloaded together when play moves to another group) and whether it
// manages its own showing. The screens renderer calls the slots below; the
// base answers are those of a plain screen without animations.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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
  // Without animations the intro and the outro finish at once.
  virtual void PlayInterfaceIntro() { m_introOutro = kIntroFinished; }
  virtual void PlayInterfaceOutro() { m_introOutro = kOutroFinished; }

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
  std::int32_t m_introOutro = 0;
  std::int32_t m_screenGroup = 0;
  bool m_selfManaged = false;

 private:
  FrontEndPage_c* m_page = nullptr;
  std::uint32_t m_pageHash = 0;
};
