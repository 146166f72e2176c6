// qvl::Localisation_c: the game's translated texts.
//
// Texts live in plain-text tables, one file per table and language
// ("<base>/<stem>_<language code>.txt"), and are looked up by a 32-bit id:
// the FNV-1 hash of a text tag (qvl::hashString) or a number given directly.
// Tables are searched in load order; each can be switched off without being
// unloaded. Texts are never used as printf formats as they stand:
// FormatString fills their conversions with the caller's typed arguments
// (see DataFormat.h). Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/DataFormat.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/String.h"
#include "engine/core/string/TextString.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

enum LocalisationLanguage_e : int {
  LANGUAGE_EN_GB = 0,
  LANGUAGE_EN_US = 1,
  LANGUAGE_FR_FR = 2,
  LANGUAGE_IT_IT = 3,
  LANGUAGE_DE_DE = 4,
  LANGUAGE_ES_ES = 5,
  LANGUAGE_JA_JP = 6,
  LANGUAGE_COUNT = 7,
};

// The code of a language in file names ("en_GB"), or null for an index
// outside the table.
const char* getLanguageCode(int language);

// One table of texts by id.
class LocalisationTable_c {
 public:
  explicit LocalisationTable_c(const char* name) : m_name(name) {}

  const String_c& GetName() const { return m_name; }
  std::int32_t Count() const { return m_texts.Count(); }

  // The text of the id, or null.
  const TextString_c* Find(std::uint32_t id) const;
  // Copies text and character count into out; false when the id is absent.
  bool CopyTo(std::uint32_t id, TextString_c& out) const;

  // Adds the entries of a table file's text (size bytes). The first line is
  // a header and text after the last newline is ignored; every other line
  // holds "[" any character, the decimal id, "]" a separator and the text,
  // in which \n stands for a newline and \\ for a backslash. Lines without
  // '[' and ']' are skipped; a later line with the same id wins.
  void Parse(const char* text, std::int64_t size);

 private:
  String_c m_name;
  THashTable_c<std::uint32_t, TextString_c, IntegerKeyHash_s> m_texts;
};

class Localisation_c : public TEngineSystem_c<Localisation_c> {
 public:
  // Makes the one instance (language 0, no base path, no tables) and
  // registers it with the engine without per-frame update.
  static Localisation_c* Create();

  Localisation_c() = default;
  ~Localisation_c() override;

  void SetBasePath(const char* path) { m_basePath = path; }
  const String_c& GetBasePath() const { return m_basePath; }
  int GetLanguage() const { return m_language; }

  // Sets the language and loads the table "main"; true when it loaded.
  bool Init(int language);
  // Loads a table, from the stem name + "_win" when that file exists in
  // en_GB, else from name. Null when the file is missing or empty.
  LocalisationTable_c* AddTable(const char* name);
  // Reads the table file of the stem in the current language.
  LocalisationTable_c* LoadTable(const char* name, const char* stem) const;
  // Unloads the first table of that name (or that table).
  void RemoveTable(const char* name);
  void RemoveTable(LocalisationTable_c* table);
  void UnloadAll();
  void SetTableEnabled(const char* name, bool enabled);
  // Reloads every table in another language, keeping order and flags. True
  // only when "main" and every other table loaded; when "main" fails no
  // table is left loaded. An unknown language changes nothing.
  bool SetLanguage(int language);
  // Whether the "main" table file of the language exists.
  bool HasLanguage(int language) const;

  // "<base>/<language code>/<name>" of the current language.
  void GetLanguageFilePath(const char* name, String_c& out) const;
  // Reads that file whole; false when it is missing or empty.
  bool LoadTextFile(const char* name, TextString_c& out) const;
  bool LoadTextFileForLanguage(const char* name, int language, TextString_c& out) const;

  // The text of the id from the first enabled table that has it, else
  // "{Unknown String}".
  const TextString_c& GetString(std::uint32_t id) const;
  // Copies the text into out; false (out unchanged) when no table has it.
  bool CopyString(std::uint32_t id, TextString_c& out) const;
  // The text of the id from the first enabled table that has it, or null.
  const TextString_c* FindString(std::uint32_t id) const { return FindText(id); }

  // The text of the id with its conversions filled from args in order;
  // false (out unchanged) when no enabled table has the id.
  template <typename... Args>
  bool FormatString(std::uint32_t id, TextString_c& out, const Args&... args) const {
    const TextString_c* text = FindText(id);
    if (text == nullptr) return false;
    String_c formatted;
    appendDataFormatArgs(formatted, text->Data(), args...);
    out = formatted.Data();
    return true;
  }

  // FormatString, then the "{{n...}}" blocks of out are put in the order
  // their numbers give (see ReorderBlocks). Returns whether the id was found.
  template <typename... Args>
  bool FormatStringOrdered(std::uint32_t id, TextString_c& out, const Args&... args) const {
    const bool found = FormatString(id, out, args...);
    ReorderBlocks(out);
    return found;
  }

  // Each "{{" digit text "}}" block is cut out and its slot remembered; then
  // slot j receives the text of block number (digit - 1) of slot j's block.
  // At most 9 blocks; a block whose number is out of range leaves its slot
  // empty; a "{{" without "}}" stays as text.
  static void ReorderBlocks(TextString_c& text);

  std::int32_t TableCount() const { return m_tables.Count(); }
  LocalisationTable_c* GetTable(std::int32_t index) const { return m_tables[index].table; }
  bool IsTableEnabled(std::int32_t index) const { return m_tables[index].enabled; }
  LocalisationTable_c* GetMainTable() const { return m_mainTable; }

 private:
  struct Entry_s {
    LocalisationTable_c* table;
    bool enabled;
  };

  const TextString_c* FindText(std::uint32_t id) const;
  void TablePath(const char* stem, int language, String_c& out) const;
  Entry_s* FindEntry(const char* name);
  void RemoveEntry(Entry_s* entry);

  int m_language = 0;
  String_c m_basePath;
  LocalisationTable_c* m_mainTable = nullptr;
  Vector_c<Entry_s> m_tables;
};

}  // namespace qvl
