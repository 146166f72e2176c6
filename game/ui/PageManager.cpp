#include "game/ui/PageManager.h"

#include "engine/input/InputInterfaceSystem.h"
#include "game/match/VorskManager.h"

namespace {

// The input group the front end's screens listen in.
constexpr int kFrontEndInputGroup = 1;

}  // namespace

PageManager_c::~PageManager_c() {
  ClosePages();
}

void PageManager_c::ClosePages() {
  if (m_current) m_current->OnLeave();
  m_current.reset();
  m_context.reset();
}

void PageManager_c::RegisterPage(std::uint32_t pageHash, Factory_t factory) {
  m_factories[pageHash] = std::move(factory);
}

void PageManager_c::GotoPage(std::uint32_t pageHash) {
  m_previousHash = m_currentHash;
  m_pending = pageHash;
  // The front end's group takes the input, unless a modal box is open: it
  // keeps the input until it closes.
  const VorskManager* match = VorskManager::getInstance();
  const bool modalOpen = match && match->getOpenDialogCount() > 0;
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input && !modalOpen) input->activeLevel = kFrontEndInputGroup;
  m_context.reset();
}

void PageManager_c::GotoPageWithContext(std::uint32_t pageHash,
                                        std::unique_ptr<PageContext_c> context) {
  GotoPage(pageHash);
  m_context = std::move(context);
}

std::unique_ptr<FrontEndPage_c> PageManager_c::CreatePage(std::uint32_t pageHash) {
  const auto it = m_factories.find(pageHash);
  return it == m_factories.end() ? nullptr : it->second(*this);
}

void PageManager_c::Update(PageRenderer_c& renderer) {
  if (m_pending) {
    if (m_current) {
      m_current->OnLeave();
      m_current.reset();
    }
    m_currentHash = m_pending;
    m_current = CreatePage(m_pending);
    // A hash without a factory keeps its context until the next request.
    if (m_current) {
      m_current->OnEnter();
      m_context.reset();
    }
    m_pending = 0;
  }
  if (m_current) {
    m_current->Update();
    renderer.ShowPage(m_currentHash, m_current.get());
  }
}

void PageManager_c::Draw(PageRenderer_c& renderer) {
  if (m_current) renderer.Draw(m_current.get());
}
