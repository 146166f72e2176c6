// FrontEndPage_c: one page of the menus, its logical content only: the
// selectable items (id, instance, label, value, callback) and the texts it
// offers its screens, and how it reacts to the player's choices. A page
// renderer shows it (as UI screens or as text); the page manager that made
// it switches pages. Any change of items or texts sets the dirty flag the
// renderers rebuild on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/string/String.h"

class PageManager_c;

struct FrontEndPageItem {
  // What the item's activation calls: the item's id and the value chosen.
  using Callback_t = std::function<void(std::uint32_t id, double value)>;
  // Kinds the text renderer shows differently.
  enum Kind_e : std::int32_t { kPlain = 0, kSlider = 1, kSwitch = 2 };

  std::int32_t kind = kPlain;
  std::uint32_t id = 0;
  // Tells items of one id apart; a link item's is the hash of its page.
  std::int32_t instance = 0;
  qvl::String_c label;
  float value = 0.0f;
  Callback_t callback;
};

class FrontEndPage_c {
 public:
  struct Text_s {
    std::uint32_t id;
    qvl::String_c text;
  };

  explicit FrontEndPage_c(PageManager_c* owner);
  virtual ~FrontEndPage_c();
  FrontEndPage_c(const FrontEndPage_c&) = delete;
  FrontEndPage_c& operator=(const FrontEndPage_c&) = delete;

  virtual void OnEnter() = 0;
  virtual void OnLeave() = 0;
  virtual void Update() {}
  virtual void OnBack() {}
  // A file the game server sent has arrived in "memory:".
  virtual void OnFileReceived(const char* fileName) { (void)fileName; }
  // A status of the game server; true when the page handled it.
  virtual bool OnServerMessage(const char* name, const char* data) {
    (void)name, (void)data;
    return false;
  }

  // A new item, or for an existing (id, instance) only its new label.
  FrontEndPageItem* AddItem(std::uint32_t id, std::int32_t instance, const char* label,
                            FrontEndPageItem::Callback_t callback);
  FrontEndPageItem* AddTextItem(std::uint32_t id, std::int32_t instance, const char* label);
  // The first item of (id, instance), else (unless exactOnly) the first of
  // the id; index is its place, or the item count without one.
  FrontEndPageItem* FindItem(std::uint32_t id, std::int32_t instance, bool exactOnly,
                             std::size_t* index = nullptr) const;
  void SetItemLabel(std::uint32_t id, std::int32_t instance, const char* label);
  // Every item of the id goes; the last item takes each freed place.
  void RemoveItem(std::uint32_t id);
  // The item of (id, value as its instance), else the first of the id: its
  // callback gets (id, value); a link item without one switches to the page
  // its instance names. False without such an item.
  bool ActivateItem(std::uint32_t id, double value);
  // The text of the id, appended when missing; dirty only on a change.
  void SetText(std::uint32_t id, const char* text);
  // SetText with the text's own hash as id.
  void AddText(const char* text);

  const std::vector<std::unique_ptr<FrontEndPageItem>>& GetItems() const { return m_items; }
  const std::vector<Text_s>& GetTexts() const { return m_texts; }
  // Null when the page has no text of the id.
  const qvl::String_c* FindText(std::uint32_t id) const;
  bool IsDirty() const { return m_dirty; }
  void SetDirty(bool dirty) { m_dirty = dirty; }
  std::int32_t GetInstanceNumber() const { return m_instanceNumber; }
  PageManager_c* GetOwner() const { return m_owner; }

 private:
  bool m_dirty = false;
  std::int32_t m_instanceNumber;
  PageManager_c* m_owner;
  std::vector<std::unique_ptr<FrontEndPageItem>> m_items;
  std::vector<Text_s> m_texts;
};
