// PageManager_c: switches the menus' pages. It keeps a factory per page
// name hash, the current page and at most one pending switch with its
// context; each update carries the switch out and hands the current page
// to a page renderer, which shows it. PageContext_c is what a page hands
// the next one with a switch; the manager owns it until the new page has
// entered. PageRenderer_c is the base of the renderers that show pages.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "game/ui/FrontEndPage.h"

class PageContext_c {
 public:
  virtual ~PageContext_c() = default;
};

class PageRenderer_c {
 public:
  virtual ~PageRenderer_c() = default;
  // From the game's 2D drawing pass.
  virtual void Draw(FrontEndPage_c* page) { (void)page; }
  // At the end of every manager update.
  virtual void ShowPage(std::uint32_t pageHash, FrontEndPage_c* page) {
    (void)pageHash, (void)page;
  }
};

class PageManager_c {
 public:
  using Factory_t = std::function<std::unique_ptr<FrontEndPage_c>(PageManager_c& owner)>;

  // The hash of "MainPage".
  static constexpr std::uint32_t kMainMenuPage = 0x5040BCD7u;

  PageManager_c() = default;
  // The current page leaves and goes, with the pending context.
  virtual ~PageManager_c();
  PageManager_c(const PageManager_c&) = delete;
  PageManager_c& operator=(const PageManager_c&) = delete;

  // Registers (or replaces) the factory of the page hash.
  void RegisterPage(std::uint32_t pageHash, Factory_t factory);
  // Asks for a switch at the next update; a second request replaces the
  // first, and a pending context goes.
  void GotoPage(std::uint32_t pageHash);
  // The same, handing the new page the context (owned from now on).
  void GotoPageWithContext(std::uint32_t pageHash, std::unique_ptr<PageContext_c> context);
  // Null without a factory for the hash.
  std::unique_ptr<FrontEndPage_c> CreatePage(std::uint32_t pageHash);
  // Carries out a pending switch, then updates the current page and has
  // the renderer show it.
  void Update(PageRenderer_c& renderer);
  void Draw(PageRenderer_c& renderer);

  FrontEndPage_c* GetCurrentPage() const { return m_current.get(); }
  std::uint32_t GetCurrentPageHash() const { return m_currentHash; }
  std::uint32_t GetPreviousPageHash() const { return m_previousHash; }
  std::uint32_t GetPendingPage() const { return m_pending; }
  // What the page entering now was handed; null without a context.
  PageContext_c* GetPendingContext() const { return m_context.get(); }
  // Leaves whatever is shown for the main menu, as when the player's session
  // was taken over by another login.
  virtual void LeaveToMainMenu() { GotoPage(kMainMenuPage); }
  // Set while a page plays the match again from the pause, until the match
  // has started: the pause's end then leaves the hint bar alone.
  void SetRestarting(bool restarting) { m_restarting = restarting; }
  bool IsRestarting() const { return m_restarting; }

 protected:
  // The current page leaves and goes, with the pending context; for a
  // derived manager whose pages reach its members.
  void ClosePages();

 private:
  std::map<std::uint32_t, Factory_t> m_factories;
  std::unique_ptr<FrontEndPage_c> m_current;
  std::uint32_t m_pending = 0;
  std::unique_ptr<PageContext_c> m_context;
  std::uint32_t m_currentHash = 0;
  std::uint32_t m_previousHash = 0;
  bool m_restarting = false;
};
