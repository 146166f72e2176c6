/*
 * Loads id-to-text tables for one language and looks texts up in them. Loading runs from AddTable
 * through the path builder and the file reader into the line parser, and takes the language from
 * shared state, so the language has to be set first. The entry list owns the tables, and the main
 * table pointer is a second reference to one of them. Lookups walk the enabled entries and return
 * pointers into the tables, which become invalid when the table is unloaded or the language
 * changes.
 */
#include "engine/system/Localisation.h"

#include <cstdlib>
#include <cstring>

#include "engine/files/MountManager.h"

namespace qvl {
namespace {

// Indexed by LocalisationLanguage_e, so the order here has to match the enum.
const char* const kLanguageCodes[LANGUAGE_COUNT] = {"en_GB", "en_US", "fr_FR", "it_IT",
                                                    "de_DE", "es_ES", "ja_JP"};

// The id that starts at text: a decimal number read as a floating-point
// value and truncated toward zero to 64 bits, of which the low 32 count.
std::uint32_t parseId(const char* text, const char* end) {
  // strtod needs a terminated string, so at most 63 characters are copied. It stops at the first
  // character that is not part of a number, which lets "12] Hi" give 12.
  char digits[64];
  std::size_t n = 0;
  while (text < end && n + 1 < sizeof(digits)) digits[n++] = *text++;
  digits[n] = '\0';
  const double value = std::strtod(digits, nullptr);
  // Values no 64-bit integer holds (and NaN) give the smallest one, as the
  // processor's conversion does; its low 32 bits are 0.
  if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0)) return 0;
  // Going through the signed 64-bit type makes the wrap well defined: -1 gives 4294967295 and
  // 4294967297 gives 1.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

bool readWholeFile(const char* path, String_c& out) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (mounts == nullptr) return false;
  char* buffer = nullptr;
  const std::int64_t size = mounts->ReadFile(path, &buffer, true);
  if (size > 0) out.Assign(buffer, static_cast<std::int32_t>(size));
  // Freed on success and failure alike; deleting null does nothing. When nothing was read, out
  // keeps its old content.
  delete[] buffer;
  return size > 0;
}

}  // namespace

const char* getLanguageCode(int language) {
  return language >= 0 && language < LANGUAGE_COUNT ? kLanguageCodes[language] : nullptr;
}

// ---------------------------------------------------------------------------

const TextString_c* LocalisationTable_c::Find(std::uint32_t id) const {
  auto* slot = m_texts.Find(id);
  return slot ? &slot->value : nullptr;
}

bool LocalisationTable_c::CopyTo(std::uint32_t id, TextString_c& out) const {
  const TextString_c* text = Find(id);
  if (text == nullptr) return false;
  out = *text;
  return true;
}

void LocalisationTable_c::Parse(const char* text, std::int64_t size) {
  const char* const end = text + size;
  const char* line = static_cast<const char*>(std::memchr(text, '\n', size));
  if (line == nullptr) return;
  ++line;  // the first line is never an entry
  while (line < end) {
    const char* newline = static_cast<const char*>(std::memchr(line, '\n', end - line));
    if (newline == nullptr) break;  // text after the last newline is not read
    const char* zero = static_cast<const char*>(std::memchr(line, '\0', newline - line));
    // A zero byte ends the line early, and what follows it up to the newline is dropped.
    const char* lineEnd = zero ? zero : newline;
    const char* open = static_cast<const char*>(std::memchr(line, '[', lineEnd - line));
    const char* close =
        open ? static_cast<const char*>(std::memchr(open, ']', lineEnd - open)) : nullptr;
    if (close != nullptr) {
      // One character follows '[' before the id and one separates ']' from
      // the text.
      const std::uint32_t id = open + 2 < lineEnd ? parseId(open + 2, lineEnd) : 0;
      // In "[#12] Hi" the id is read from offset 2, ']' is at offset 4 and the text starts at
      // offset 6.
      const char* start = close + 2 < lineEnd ? close + 2 : lineEnd;
      String_c raw;
      if (lineEnd > start) raw.Assign(start, static_cast<std::int32_t>(lineEnd - start));
      TextString_c value;
      value.AssignUnescaped(raw.Data());
      // An id that cannot be read comes out as 0, so a line with neither id nor text adds nothing.
      // An empty text under a real id is stored and counts as found.
      if (id != 0 || !value.IsEmpty()) m_texts[id] = value;
    }
    line = newline + 1;
  }
}

// ---------------------------------------------------------------------------

Localisation_c* Localisation_c::Create() {
  Localisation_c* system = GetInstance();
  if (system == nullptr) {
    system = new Localisation_c();
    system->Register(false);
  }
  return system;
}

Localisation_c::~Localisation_c() {
  UnloadAll();
}

// With base path "text", stem "main_win" and language 0 this gives "text/main_win_en_GB.txt".
void Localisation_c::TablePath(const char* stem, int language, String_c& out) const {
  out = m_basePath;
  const char last = out.IsEmpty() ? '\0' : out[out.Length() - 1];
  if (last != '/' && last != '\\') out.AppendChar('/');
  out.Append(stem);
  out.AppendChar('_');
  const char* code = getLanguageCode(language);
  out.Append(code ? code : "");
  out.Append(".txt");
}

bool Localisation_c::Init(int language) {
  if (getLanguageCode(language) == nullptr) return false;
  m_language = language;
  // AddTable builds its path from m_language, so the language is set before this call.
  m_mainTable = AddTable("main");
  return m_mainTable != nullptr;
}

LocalisationTable_c* Localisation_c::AddTable(const char* name) {
  String_c stem(name);
  stem.Append("_win");
  String_c probe;
  // The probe uses en_GB whatever the current language, so the choice of stem is the same for all
  // languages.
  TablePath(stem.Data(), LANGUAGE_EN_GB, probe);
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (mounts == nullptr || !mounts->Exists(probe.Data())) stem = name;
  // The table keeps the plain name without "_win", which is the name RemoveTable and
  // SetTableEnabled look for.
  LocalisationTable_c* table = LoadTable(name, stem.Data());
  if (table != nullptr) m_tables.PushBack({table, true});
  return table;
}

// The new table is not entered in m_tables: the caller owns it until it does that, as AddTable
// does.
LocalisationTable_c* Localisation_c::LoadTable(const char* name, const char* stem) const {
  String_c path;
  TablePath(stem, m_language, path);
  String_c text;
  if (!readWholeFile(path.Data(), text)) return nullptr;
  auto* table = new LocalisationTable_c(name);
  table->Parse(text.Data(), text.Length());
  return table;
}

Localisation_c::Entry_s* Localisation_c::FindEntry(const char* name) {
  for (Entry_s& entry : m_tables) {
    if (entry.table->GetName() == name) return &entry;
  }
  return nullptr;
}

void Localisation_c::RemoveEntry(Entry_s* entry) {
  // Cleared so that GetMainTable does not hand out a deleted table.
  if (entry->table == m_mainTable) m_mainTable = nullptr;
  delete entry->table;
  m_tables.Erase(entry);
}

void Localisation_c::RemoveTable(const char* name) {
  if (Entry_s* entry = FindEntry(name)) RemoveEntry(entry);
}

void Localisation_c::RemoveTable(LocalisationTable_c* table) {
  for (Entry_s& entry : m_tables) {
    if (entry.table == table) {
      // Removing the entry changes the vector being walked, so the loop ends right after it. A
      // table that is not in the list is not deleted.
      RemoveEntry(&entry);
      return;
    }
  }
}

void Localisation_c::UnloadAll() {
  for (Entry_s& entry : m_tables) delete entry.table;
  m_tables.RemoveAll();
  m_mainTable = nullptr;
}

void Localisation_c::SetTableEnabled(const char* name, bool enabled) {
  if (Entry_s* entry = FindEntry(name)) entry->enabled = enabled;
}

bool Localisation_c::SetLanguage(int language) {
  if (getLanguageCode(language) == nullptr) return false;
  struct Remembered_s {
    String_c name;
    bool enabled;
  };
  // Holds copies of the names, because UnloadAll deletes the tables that own them.
  Vector_c<Remembered_s> remembered;
  for (const Entry_s& entry : m_tables) {
    if (entry.table != m_mainTable) remembered.PushBack({entry.table->GetName(), entry.enabled});
  }
  UnloadAll();
  m_language = language;
  m_mainTable = AddTable("main");
  if (m_mainTable == nullptr) return false;
  bool all = true;
  for (const Remembered_s& old : remembered) {
    if (AddTable(old.name.Data()) == nullptr) {
      all = false;
      continue;
    }
    // AddTable appends with the table enabled, so the last entry is the one just loaded and takes
    // over the old switch.
    m_tables.Back().enabled = old.enabled;
  }
  return all;
}

bool Localisation_c::HasLanguage(int language) const {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (mounts == nullptr || getLanguageCode(language) == nullptr) return false;
  String_c path;
  TablePath("main", language, path);
  return mounts->Exists(path.Data());
}

void Localisation_c::GetLanguageFilePath(const char* name, String_c& out) const {
  out.Clear();
  // The code is not null here: m_language starts at 0, and Init and SetLanguage check a language
  // before storing it.
  out.AppendFormat("%s/%s/%s", m_basePath.Data(), getLanguageCode(m_language), name);
}

bool Localisation_c::LoadTextFile(const char* name, TextString_c& out) const {
  return LoadTextFileForLanguage(name, m_language, out);
}

bool Localisation_c::LoadTextFileForLanguage(const char* name, int language,
                                             TextString_c& out) const {
  const char* code = getLanguageCode(language);
  if (code == nullptr) return false;
  String_c path;
  path.AppendFormat("%s/%s/%s", m_basePath.Data(), code, name);
  String_c text;
  if (!readWholeFile(path.Data(), text)) return false;
  out = text.Data();
  return true;
}

const TextString_c* Localisation_c::FindText(std::uint32_t id) const {
  for (const Entry_s& entry : m_tables) {
    if (!entry.enabled) continue;
    if (const TextString_c* text = entry.table->Find(id)) return text;
  }
  return nullptr;
}

const TextString_c& Localisation_c::GetString(std::uint32_t id) const {
  // Static, so the returned reference stays valid after the call.
  static const TextString_c unknown("{Unknown String}");
  const TextString_c* text = FindText(id);
  return text ? *text : unknown;
}

bool Localisation_c::CopyString(std::uint32_t id, TextString_c& out) const {
  const TextString_c* text = FindText(id);
  if (text == nullptr) return false;
  out = *text;
  return true;
}

// Works in two passes: cut the blocks out, then insert their texts at the remembered slots.
// "{{2a}} {{1b}}" becomes a single space with slots 0 and 1; slot 0 gets "b" and slot 1 gets "a",
// giving "b a".
void Localisation_c::ReorderBlocks(TextString_c& out) {
  constexpr int kMaxBlocks = 9;
  struct Block_s {
    std::int32_t slot;
    int number;
    String_c text;
  };
  Block_s blocks[kMaxBlocks];
  int count = 0;
  String_c text(out);
  std::int32_t b = text.Find("{{", 0);
  while (b >= 0 && count < kMaxBlocks) {
    const std::int32_t c = text.Find("}}", b);
    if (c < 0) break;
    Block_s& block = blocks[count++];
    // The slot is a position in the text with the earlier blocks already removed.
    block.slot = b;
    const char digit = b + 2 < c ? text[b + 2] : '\0';
    // Digits 1 to 9 become block indexes 0 to 8; a 0 or a non-digit gives -1, which the second
    // pass skips.
    block.number = digit >= '0' && digit <= '9' ? digit - '0' - 1 : -1;
    if (b + 3 < c) block.text = text.SubString(b + 3, c - (b + 3));
    text.Remove(b, c - b + 2);
    // The rest of the text has moved down to b, so the search goes on from the same position.
    b = b < text.Length() ? text.Find("{{", b) : -1;
  }
  std::int32_t inserted = 0;
  for (int j = 0; j < count; ++j) {
    const int k = blocks[j].number;
    if (k < 0 || k >= count) continue;
    text.Insert(blocks[j].slot + inserted, blocks[k].text);
    // Slots were recorded from left to right, so each inserted text moves the later ones right by
    // its length.
    inserted += blocks[k].text.Length();
  }
  out = text.Data();
}

}  // namespace qvl
