// A table of variables keyed by their own names, compared without regard to case.
//
// A name made of a stem and a number ("flag12": stem "flag", number 12, the number written
// without leading zeros and below kMaxIndex) is an element of the stem's array: elements
// sit in blocks indexed by their number, so that a script array such as $flag[%i] costs a
// few bytes per element and is reached by its number without building its name. Every
// other name is an entry of a hashed table. Either way a name has exactly one place, so
// "flag12" and the element 12 of "flag" are the same variable, whatever the case.
//
// A name keeps the spelling it was first stored with (an element the spelling its stem
// had when the element was made). A block's memory goes back to the heap when its last
// element is erased. Values never move: a pointer to one stays valid until it is erased.
#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/script/NameTable.h"

namespace script {

template <typename T>
class VariableMap {
 public:
  // Elements are numbered below this; larger numbers name hashed entries.
  static constexpr uint32_t kMaxIndex = 1u << 24;

  VariableMap() = default;
  VariableMap(const VariableMap& other) { *this = other; }
  VariableMap& operator=(const VariableMap& other) {
    if (this != &other) {
      clear();
      other.forEach([this](std::string_view name, const T& value) { findOrCreate(name) = value; });
    }
    return *this;
  }

  std::size_t size() const { return m_names.size() + m_elementCount; }
  // Whether any name is an element of an array.
  bool hasElements() const { return m_elementCount != 0; }

  // The value stored under the name, or null.
  T* find(std::string_view name) const {
    std::string_view stem;
    uint32_t index;
    if (SplitElement(name, stem, index)) return findElement(stem, index);
    return m_names.find(name);
  }

  // The value stored under the name, made with T's default when there is none.
  T& findOrCreate(std::string_view name) {
    std::string_view stem;
    uint32_t index;
    if (SplitElement(name, stem, index)) return findOrCreateElement(stem, index);
    return m_names.findOrCreate(name);
  }

  bool erase(std::string_view name) {
    std::string_view stem;
    uint32_t index;
    if (!SplitElement(name, stem, index)) return m_names.erase(name);
    std::unique_ptr<Array_s>* array = m_arrays.find(stem);
    if (!array || !(*array)->Erase(index)) return false;
    --m_elementCount;
    if ((*array)->count == 0) m_arrays.erase(stem);
    return true;
  }

  // Whether a text can be the stem of an element: not empty, not ending in a digit.
  static bool IsStem(std::string_view stem) {
    return !stem.empty() && !IsDigit(stem.back());
  }

  // The elements of one stem. A pointer to an array stays valid until an element is erased
  // or the table cleared.
  struct Array_s;

  // The array of a stem (IsStem), or null.
  Array_s* findArray(std::string_view stem) const {
    if (m_elementCount == 0) return nullptr;
    std::unique_ptr<Array_s>* array = m_arrays.find(stem);
    return array ? array->get() : nullptr;
  }
  // The array of a stem, made empty when there is none (to be given an element at once:
  // an array goes when its last element is erased).
  Array_s& findOrCreateArray(std::string_view stem) {
    std::unique_ptr<Array_s>& array = m_arrays.findOrCreate(stem);
    if (!array) array = std::make_unique<Array_s>();
    return *array;
  }

  // The element of an array and a number below kMaxIndex, or null.
  static T* findElement(const Array_s& array, uint32_t index) { return array.Find(index); }
  // The element, made with T's default when there is none; the stem is the array's, in
  // the spelling the element keeps.
  T& findOrCreateElement(Array_s& array, std::string_view stem, uint32_t index) {
    bool made = false;
    T& value = array.FindOrCreate(index, stem, made);
    if (made) ++m_elementCount;
    return value;
  }

  T* findElement(std::string_view stem, uint32_t index) const {
    Array_s* array = findArray(stem);
    return array ? array->Find(index) : nullptr;
  }
  T& findOrCreateElement(std::string_view stem, uint32_t index) {
    return findOrCreateElement(findOrCreateArray(stem), stem, index);
  }

  // Erases every entry for which keep(name, value) is false; returns how many went.
  template <typename Keep>
  std::size_t eraseUnless(Keep keep) {
    std::size_t erased = m_names.eraseUnless(keep);
    if (m_arrays.size() == 0) return erased;
    std::size_t elements = 0;
    m_arrays.eraseUnless([&](std::string_view, std::unique_ptr<Array_s>& array) {
      elements += array->EraseUnless(keep);
      return array->count != 0;
    });
    m_elementCount -= elements;
    return erased + elements;
  }


  // Calls visit(name, value) for every entry, in no particular order.
  template <typename Visit>
  void forEach(Visit visit) const {
    m_names.forEach(visit);
    m_arrays.forEach([&](std::string_view, const std::unique_ptr<Array_s>& array) {
      array->ForEach(visit);
    });
  }

  void clear() {
    m_names.clear();
    m_arrays.clear();
    m_elementCount = 0;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Splits a name into its stem and number when it names an element.
  static bool SplitElement(std::string_view name, std::string_view& stem, uint32_t& index) {
    std::size_t length = name.size();
    while (length > 0 && IsDigit(name[length - 1])) --length;
    const std::size_t digits = name.size() - length;
    // Eight digits hold every number below kMaxIndex; "07" is not the number 7's text.
    if (length == 0 || digits == 0 || digits > 8 || (digits > 1 && name[length] == '0'))
      return false;
    uint32_t number = 0;
    for (std::size_t i = length; i < name.size(); ++i)
      number = number * 10 + static_cast<uint32_t>(name[i] - '0');
    if (number >= kMaxIndex) return false;
    stem = name.substr(0, length);
    index = number;
    return true;
  }

 public:
  // Elements of one stem, in blocks of kBlock consecutive numbers.
  struct Array_s {
    static constexpr uint32_t kBlockBits = 8;
    static constexpr uint32_t kBlock = 1u << kBlockBits;

    // An element's value beside its spelling, so that reaching it touches one place. The
    // spelling takes the value's padding when it has some: an element is then no larger
    // than its value.
    struct Slot_s {
      [[no_unique_address]] T value{};
      uint16_t spelling = 0;  // 0: no element; else 1 + index into spellings
    };
    struct Block_s {
      Slot_s slots[kBlock];
      uint32_t count = 0;
    };

    std::vector<std::unique_ptr<Block_s>> blocks;
    std::vector<std::string> spellings;  // the stem as each element was first written
    std::size_t count = 0;

    T* Find(uint32_t index) const {
      const uint32_t b = index >> kBlockBits;
      if (b >= blocks.size() || !blocks[b]) return nullptr;
      Slot_s& slot = blocks[b]->slots[index & (kBlock - 1)];
      return slot.spelling ? &slot.value : nullptr;
    }

    T& FindOrCreate(uint32_t index, std::string_view stem, bool& made) {
      const uint32_t b = index >> kBlockBits;
      if (b >= blocks.size()) blocks.resize(b + 1);
      if (!blocks[b]) blocks[b] = std::make_unique<Block_s>();
      Block_s& block = *blocks[b];
      Slot_s& slot = block.slots[index & (kBlock - 1)];
      if (!slot.spelling) {
        slot.spelling = SpellingOf(stem);
        ++block.count;
        ++count;
        made = true;
      }
      return slot.value;
    }

    bool Erase(uint32_t index) {
      const uint32_t b = index >> kBlockBits;
      if (b >= blocks.size() || !blocks[b]) return false;
      const uint32_t i = index & (kBlock - 1);
      if (!blocks[b]->slots[i].spelling) return false;
      EraseAt(b, i);
      Trim();
      return true;
    }

    template <typename Keep>
    std::size_t EraseUnless(Keep& keep) {
      std::size_t erased = 0;
      std::string name;
      for (uint32_t b = 0; b < blocks.size(); ++b) {
        for (uint32_t i = 0; i < kBlock && blocks[b]; ++i) {
          Slot_s& slot = blocks[b]->slots[i];
          if (!slot.spelling || keep(NameOf(b, i, name), std::as_const(slot.value))) continue;
          EraseAt(b, i);
          ++erased;
        }
      }
      Trim();
      return erased;
    }

    template <typename Visit>
    void ForEach(Visit& visit) const {
      std::string name;
      for (uint32_t b = 0; b < blocks.size(); ++b) {
        if (!blocks[b]) continue;
        for (uint32_t i = 0; i < kBlock; ++i) {
          const Slot_s& slot = blocks[b]->slots[i];
          if (slot.spelling) visit(NameOf(b, i, name), slot.value);
        }
      }
    }

   private:
    // The element's name, made in out: its stem's spelling and its number.
    std::string_view NameOf(uint32_t b, uint32_t i, std::string& out) const {
      char digits[16];
      const char* end = std::to_chars(digits, digits + sizeof digits, (b << kBlockBits) | i).ptr;
      out = spellings[blocks[b]->slots[i].spelling - 1u];
      out.append(digits, static_cast<std::size_t>(end - digits));
      return out;
    }

    uint16_t SpellingOf(std::string_view stem) {
      for (std::size_t s = 0; s < spellings.size(); ++s) {
        if (spellings[s] == stem) return static_cast<uint16_t>(s + 1);
      }
      // More spellings of one stem than an element can tell apart: the first one serves.
      if (spellings.size() >= 0xFFFF) return 1;
      spellings.emplace_back(stem);
      return static_cast<uint16_t>(spellings.size());
    }

    // Empties a slot; a block left empty goes.
    void EraseAt(uint32_t b, uint32_t i) {
      Block_s& block = *blocks[b];
      block.slots[i] = Slot_s();
      --count;
      if (--block.count == 0) blocks[b].reset();
    }

    // Drops the places of the blocks gone from the end.
    void Trim() {
      while (!blocks.empty() && !blocks.back()) blocks.pop_back();
      if (blocks.empty()) std::vector<std::unique_ptr<Block_s>>().swap(blocks);
    }
  };

 private:
  NameTable<T> m_names;                          // names that are not elements
  NameTable<std::unique_ptr<Array_s>> m_arrays;  // by stem
  std::size_t m_elementCount = 0;
};

}  // namespace script
