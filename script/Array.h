// Array: an ordered list of key/value pairs with a cursor, for the game's
// scripts. Keys are interned in the console's string table, so keys that
// differ only in letter case are the same key; values are private copies and
// compare exactly.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/memory/Vector.h"
#include "platform/script/SimObject.h"

class Array : public SimObject {
  DECLARE_CONSOLE_CLASS(Array, SimObject)

 public:
  struct Element_s {
    StringTableEntry key = nullptr;
    std::string value;
  };

  // Which part of the elements a sort compares, and how.
  enum class SortKind_e : uint8_t { ValueAlpha, KeyAlpha, ValueNumeric, KeyNumeric };

  static void initPersistFields() { SimObject::initPersistFields(); }
  void onRemove() override;

  int32_t count() const { return m_elements.Count(); }
  int32_t getCursor() const { return m_cursor; }
  const Element_s& at(int32_t index) const { return m_elements[index]; }
  bool isIndex(int32_t index) const { return index >= 0 && index < m_elements.Count(); }

  // First index at or after the cursor with that value (exact) or key (case
  // ignored); -1 when none.
  int32_t indexOfValue(const char* value) const;
  int32_t indexOfKey(const char* key) const;
  int32_t countValue(const char* value) const;
  int32_t countKey(const char* key) const;

  void setKey(int32_t index, const char* key);
  void setValue(int32_t index, const char* value);
  void pushBack(const char* key, const char* value);
  void pushFront(const char* key, const char* value);
  // Inserts before the index limited to the last element (an empty array
  // simply gets the element).
  void insert(const char* key, const char* value, int32_t index);
  void popBack();
  void popFront();
  void erase(int32_t index);
  void empty();
  void uniqueValue();
  void uniqueKey();
  void duplicate(const Array& target);
  // Removes every element whose key the target holds.
  void crop(const Array& target);
  void append(const Array& target);
  void sort(SortKind_e kind, bool descending);

  // Cursor moves; the new cursor, or -1 where the text says so.
  int32_t moveFirst();
  int32_t moveLast();
  int32_t moveNext();
  int32_t movePrev();

 private:
  void clampCursorAfterRemoval();
  template <typename Same>
  void removeLaterDuplicates(Same same);

  int32_t m_cursor = 0;
  qvl::Vector_c<Element_s> m_elements;
};
