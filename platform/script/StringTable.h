// The console's interned string table.
//
// Every name the console deals with (functions, variables, fields, object and
// class names) is interned here once, so that names compare by pointer. The
// table is case-insensitive by default: "Foo" and "FOO" intern to the same
// entry, and that entry keeps the spelling it was first interned with. A
// case-sensitive insert finds only an entry of exactly that spelling and adds a
// new one otherwise. Entries live until the process ends, unless a caller that
// knows nothing refers to them any more drops the newest ones (releaseSince).
#pragma once

#include <cstddef>
#include <string_view>

// An interned text; null only where a name is absent.
using StringTableEntry = const char*;

class StringTable {
 public:
  // Interns the text and returns its entry (never null).
  static StringTableEntry insert(std::string_view text, bool caseSensitive = false);
  // The entry of the text when it is interned already, else null.
  static StringTableEntry lookup(std::string_view text, bool caseSensitive = false);
  // Interns a text that is a string view into something else (same as insert).
  static StringTableEntry insertN(const char* text, std::size_t length,
                                  bool caseSensitive = false) {
    return insert(std::string_view(text, length), caseSensitive);
  }
  // The interned empty text.
  static StringTableEntry empty();

  // A point in the table's history. Entries interned after it are dropped by
  // releaseSince, which must only be called when nothing refers to them (a
  // fuzz run between two inputs); marks do not nest.
  struct Mark_s {
    std::size_t blocks = 0;
    std::size_t used = 0;
    char* current = nullptr;
  };
  static Mark_s mark();
  static void releaseSince(const Mark_s& mark);

  // Case-insensitive hash and comparison used by the table (ASCII letters fold).
  static std::size_t hashText(std::string_view text);
  static bool equalNoCase(std::string_view a, std::string_view b);
};
