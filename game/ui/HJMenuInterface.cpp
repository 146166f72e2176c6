#include "game/ui/HJMenuInterface.h"

void HJMenuInterface::BindPage(std::uint32_t pageHash, FrontEndPage_c* page) {
  SetPage(pageHash, page);
  OnPageAssigned(pageHash, page);
  RefreshPage();
}

void HJMenuInterface::RefreshPage() {
  if (!m_page) return;
  OnPageRefreshed(m_pageHash, m_page);
  SetPageItems(m_page->GetItems());
  SetPageStrings(m_page->GetTexts());
  m_page->SetDirty(false);
}
